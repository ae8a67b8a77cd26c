#pragma once
// Next row numbers for any table: the largest number of a column + 1
// (optionally within one accounting month), its largest and smallest value.
//
// GetNextID draws from the layer's atomic counter (core::DrawIds), so two
// workstations asking at once get different numbers, and every call gives a
// new number: a caller writing several rows asks once per row or takes a
// block with GetNextIDs. No message is shown and nothing is logged. A number
// that cannot be drawn (no database, the table or column cannot be read, the
// value does not fit a 32-bit integer) is 0: the caller writes no row with it.
// Max and min give 0 when the table or column cannot be read.

#include <QString>

namespace core {
class DbTool;
}

namespace dictionaries::mdlIndex {

// Larger than every number of the column (ID when strField is empty); 1 on an
// empty table; 0 when no number could be drawn.
qint32 GetNextID(core::DbTool* db, const QString& strTable, const QString& strField = {});
// `count` consecutive new numbers; returns the first.
qint32 GetNextIDs(core::DbTool* db, const QString& strTable, const QString& strField, int count);
qint32 GetMaxID(core::DbTool* db, const QString& strTable, const QString& strField = {});
qint32 GetMinID(core::DbTool* db, const QString& strTable, const QString& strField = {});
// The next number among the rows whose BillDate lies in the accounting year
// and month (gKJYear, gKJMonth of the system parameters).
qint32 GetNextIDInMonth(core::DbTool* db, const QString& strTable, const QString& strField, int kjYear, int kjMonth);

}  // namespace dictionaries::mdlIndex
