-- Front desk: what the checkout and the upkeep look up often.

-- A technician is freed only when none of his services still runs.
CREATE INDEX ix_Hotel_XFMX_CodeEx ON Hotel_XFMX (CodeEx);
