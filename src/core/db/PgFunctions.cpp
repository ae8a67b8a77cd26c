// What a PostgreSQL database needs for the translated dialect: the tv_*
// functions (same answers as the SQLite ones in SqliteFunctions.cpp), the
// next-id counter and the table of name spellings.

#include "core/db/Dialect.h"

namespace core {

// The number ends up in the database itself, as the comment on tv_iv that closes the script, so
// one installed set of functions can be told from another by reading that comment. A change to the
// SQL that keeps the number cannot be noticed that way.
int Dialect::PostgresFunctionsVersion() { return 1; }

// The whole script comes back as one text and can be run again on a database that already has it:
// the functions are replaced and the two tables keep their rows. CREATE TABLE IF NOT EXISTS leaves
// an existing table as it is, so a column changed here does not reach it. CREATE OR REPLACE
// refuses a new return type or new parameter names for an existing function; such a change needs a
// DROP first.
QString Dialect::PostgresFunctionsSql() {
  // tv_iv folds the spellings of an interval into one code; an unknown one gives NULL, which makes
  // tv_datediff and tv_dateadd NULL too. Years and hours are counted by boundaries crossed, not
  // time elapsed: 10:59 to 11:00 is one hour. From a Saturday to the next day 'ww' gives 1, as
  // both dates are first moved back to their Sunday, while 'w' gives 0, as it counts full seven
  // days. tv_instr searches from st but answers in places of the whole text: 'a' in 'abcabc' from
  // 3 is at 2 of 'cabc', so 2 + 3 - 1 = 4.
  static const char* const kSql = R"SQL(
CREATE OR REPLACE FUNCTION tv_iv(iv text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE lower(trim(iv))
    WHEN 'yyyy' THEN 'yyyy' WHEN 'yy' THEN 'yyyy' WHEN 'year' THEN 'yyyy'
    WHEN 'q' THEN 'q' WHEN 'qq' THEN 'q' WHEN 'quarter' THEN 'q'
    WHEN 'm' THEN 'm' WHEN 'mm' THEN 'm' WHEN 'month' THEN 'm'
    WHEN 'y' THEN 'y' WHEN 'dy' THEN 'y' WHEN 'dayofyear' THEN 'y'
    WHEN 'd' THEN 'd' WHEN 'dd' THEN 'd' WHEN 'day' THEN 'd'
    WHEN 'w' THEN 'w' WHEN 'dw' THEN 'w' WHEN 'weekday' THEN 'w'
    WHEN 'ww' THEN 'ww' WHEN 'wk' THEN 'ww' WHEN 'week' THEN 'ww'
    WHEN 'h' THEN 'h' WHEN 'hh' THEN 'h' WHEN 'hour' THEN 'h'
    WHEN 'n' THEN 'n' WHEN 'mi' THEN 'n' WHEN 'minute' THEN 'n'
    WHEN 's' THEN 's' WHEN 'ss' THEN 's' WHEN 'second' THEN 's'
  END $$;

CREATE OR REPLACE FUNCTION tv_datediff(iv text, a timestamp, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE tv_iv(iv)
    WHEN 'yyyy' THEN extract(year FROM b) - extract(year FROM a)
    WHEN 'q' THEN (extract(year FROM b) * 4 + floor((extract(month FROM b) - 1) / 3))
                - (extract(year FROM a) * 4 + floor((extract(month FROM a) - 1) / 3))
    WHEN 'm' THEN (extract(year FROM b) * 12 + extract(month FROM b)) - (extract(year FROM a) * 12 + extract(month FROM a))
    WHEN 'd' THEN b::date - a::date
    WHEN 'y' THEN b::date - a::date
    WHEN 'w' THEN (b::date - a::date) / 7
    WHEN 'ww' THEN ((b::date - extract(dow FROM b)::int) - (a::date - extract(dow FROM a)::int)) / 7
    WHEN 'h' THEN (b::date - a::date) * 24 + extract(hour FROM b) - extract(hour FROM a)
    WHEN 'n' THEN (b::date - a::date) * 1440 + (extract(hour FROM b) * 60 + extract(minute FROM b))
                - (extract(hour FROM a) * 60 + extract(minute FROM a))
    WHEN 's' THEN (b::date - a::date) * 86400 + floor(extract(epoch FROM b::time)) - floor(extract(epoch FROM a::time))
  END)::bigint $$;

CREATE OR REPLACE FUNCTION tv_dateadd(iv text, n numeric, x timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE tv_iv(iv)
    WHEN 'yyyy' THEN x + make_interval(years => trunc(n)::int)
    WHEN 'q' THEN x + make_interval(months => 3 * trunc(n)::int)
    WHEN 'm' THEN x + make_interval(months => trunc(n)::int)
    WHEN 'd' THEN x + make_interval(days => trunc(n)::int)
    WHEN 'y' THEN x + make_interval(days => trunc(n)::int)
    WHEN 'w' THEN x + make_interval(days => trunc(n)::int)
    WHEN 'ww' THEN x + make_interval(days => 7 * trunc(n)::int)
    WHEN 'h' THEN x + make_interval(hours => trunc(n)::int)
    WHEN 'n' THEN x + make_interval(mins => trunc(n)::int)
    WHEN 's' THEN x + make_interval(secs => trunc(n))
  END)::timestamp(0) $$;

CREATE OR REPLACE FUNCTION tv_dateadd(iv text, n double precision, x timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT tv_dateadd(iv, n::numeric, x) $$;

CREATE OR REPLACE FUNCTION tv_year(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year FROM x)::integer $$;
CREATE OR REPLACE FUNCTION tv_month(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month FROM x)::integer $$;
CREATE OR REPLACE FUNCTION tv_day(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day FROM x)::integer $$;
CREATE OR REPLACE FUNCTION tv_hour(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(hour FROM x)::integer $$;
CREATE OR REPLACE FUNCTION tv_minute(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(minute FROM x)::integer $$;
CREATE OR REPLACE FUNCTION tv_second(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT floor(extract(second FROM x))::integer $$;
CREATE OR REPLACE FUNCTION tv_weekday(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(dow FROM x)::integer + 1 $$;

CREATE OR REPLACE FUNCTION tv_cstr(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION tv_cstr(x numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(x)::text $$;
CREATE OR REPLACE FUNCTION tv_cstr(x double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN abs(x) < 1e12 THEN trim_scale(round(x::numeric, 6))::text ELSE x::text END $$;
CREATE OR REPLACE FUNCTION tv_cstr(x timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(x, 'YYYY-MM-DD HH24:MI:SS') $$;

CREATE OR REPLACE FUNCTION tv_instr(st integer, s text, sub text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN s IS NULL OR sub IS NULL OR st IS NULL THEN NULL
    WHEN st < 1 THEN NULL
    WHEN sub = '' THEN st
    WHEN st > length(s) THEN 0
    ELSE (SELECT CASE WHEN p = 0 THEN 0 ELSE p + st - 1 END
            FROM (SELECT strpos(lower(substr(s, st)), lower(sub)) AS p) q)
  END $$;

CREATE OR REPLACE FUNCTION tv_val(x text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(trim(x) FROM '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)')::numeric, 0) $$;
CREATE OR REPLACE FUNCTION tv_val(x numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(x, 0) $$;

CREATE TABLE IF NOT EXISTS tv_idcounter (
  tbl varchar(128) NOT NULL,
  fld varchar(128) NOT NULL,
  period integer NOT NULL,
  val bigint NOT NULL,
  PRIMARY KEY (tbl, fld, period)
);

CREATE TABLE IF NOT EXISTS tv_names (
  lname varchar(128) PRIMARY KEY,
  name varchar(128) NOT NULL
);
)SQL";
  // The mark comes last, so a script that stops at an error part-way does not get to it. arg()
  // belongs to this last literal alone, which keeps a percent sign in the SQL above from being
  // read as a place marker. With version 1 the comment reads 'tvbath 1'.
  return QString::fromUtf8(kSql) + QStringLiteral("\nCOMMENT ON FUNCTION tv_iv(text) IS 'tvbath %1';\n")
                                       .arg(PostgresFunctionsVersion());
}

}  // namespace core
