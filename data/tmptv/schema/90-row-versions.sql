-- Row versions: a whole-number column RowVer that the database raises at
-- every change of a row, whoever writes it. A window reads it with the row;
-- the save expects it in its Where clause (or checks it first) and refuses
-- when another desk changed the row meanwhile (core/db/RowAsRead.h).
-- Run last: the triggers compare the columns the tables have by then.
-- An account set made before versions gets them when it is opened.

-- The guest bill: its own columns (guest, deposit, state, totals) and the
-- lines it holds (added, deleted, moved, their goods, technician,
-- quantities, prices, sums and refund mark), not their timing, printed mark
-- or place in the list: a line stopped or restarted meanwhile changes
-- nothing a checkout collects (it stops every line and frees their
-- technicians itself). A checkout compares the group's bills' versions
-- with those its window read instead of summing their lines again.
CREATE ROW VERSION ON Hotel_BKKD;
CREATE ROW VERSION ON Hotel_BKKD (BillCode) FROM Hotel_XFMX (BillCode) WHEN (CLCode, MtlType, IsRoom, CodeEx, Amount, Agio, OriginPrice, CJPrice, Price, SumP, TDFlag);
