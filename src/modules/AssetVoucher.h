#pragma once
// The accounting voucher of selected asset records: one Equip_LSM row with
// the records' summed quantity and value and their accounting descriptors;
// the voucher's code (the text of its ID) is stamped into the records'
// CWCode.

#include <functional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace modules {

// The record tables that carry voucher codes (compared in lower case):
// EquipMent, Equip_ZCIO, Equip_ZCCZ, Equip_ZCBG, Equip_FS.
bool IsVoucherTable(const QString& table);

// Builds the voucher of the records `ids` of `table`, summed through
// `source` (a view or the table), for record type `gridType` (its caption
// and table from DBTblList of `sys`). One transaction: the new code, or
// empty text with nothing written (no record found, an unknown table, a
// failure). Totals sum every group of descriptors; the descriptors are the
// first group's. `billMan` is the logged-in user. `alsoInside` runs after
// the stamp, inside the same transaction: false undoes the voucher.
QString BuildEquipVoucher(core::DbTool& db, core::DbTool& sys, int gridType, const QString& source, const QString& table,
                          const QList<qint64>& ids, const QString& billMan,
                          const std::function<bool(core::DbTool&)>& alsoInside = {});

}  // namespace modules
