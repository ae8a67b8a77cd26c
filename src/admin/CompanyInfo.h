#pragma once
// The company information of an account set (Sys_Info): one row per code,
// whose value every printout takes as the report parameter "l_" + code.
// Edits are stored by row ID; the list's order is OrderNo, which moves
// rewrite. The codes the program names cannot be deleted, "ZYLB"'s value
// and IsOrg cannot be edited.

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace admin {

struct InfoRow {
  int id = 0;
  QString code;
  QString name;
  QString cont;   // empty shown for RGNTYPE and PROJTYPE
  QString isOrg;
};

// The rows in display order; false with the reason when the read failed.
bool LoadCompanyInfo(core::DbTool& db, QList<InfoRow>& rows, QString* error = nullptr);
// Stores one edited cell ("Name" or "Cont") of row `id`; false with the
// reason (nothing stored) when the cell is not editable or the write failed.
bool SetInfoCell(core::DbTool& db, int id, const QString& column, const QString& value, QString* error = nullptr);
// Adds a row with a unique, non-empty code at the end of the list; its ID
// is returned (0 and the reason when refused).
int AddInfo(core::DbTool& db, const QString& code, const QString& name, QString* error = nullptr);
// Deletes row `id` unless its code is one the program names.
bool DeleteInfo(core::DbTool& db, int id, QString* error = nullptr);
// Writes OrderNo 1, 2, … in the order of `ids` (one transaction).
bool SaveInfoOrder(core::DbTool& db, const QList<int>& ids, QString* error = nullptr);
bool IsNamedInfoCode(const QString& code);

}  // namespace admin
