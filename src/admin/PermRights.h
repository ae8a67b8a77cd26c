#pragma once
// One rights holder's permissions as the permission window edits them: one
// row per function of the function tree (depth first, folders and the
// report node left out) with the tree's template string and the holder's
// saved one, the ticks of the operation columns, and the save that writes
// every row and the report list in one transaction.
//
// Operation columns are positions 1-7, 9 and 10 of the 15-character string;
// a position the administrator cannot tick stores "X"; an "S" (locked) stays
// whatever the tick says.

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

namespace core {
class DbTool;
}

namespace admin {

inline constexpr int kPermLength = 15;
// The operation positions the window shows as columns.
const QList<int>& PermColumns();

struct PermRow {
  int roleID = 0;      // Sys_Roles.ID
  int msgID = 0;       // the function's command id (Sys_Roles.Code)
  QString name;
  QString permString;  // saved string when the holder has a row, else the template
  bool saved = false;  // the holder has a row
  // The folders of the function tree above it, from the top down: a tick
  // on a folder of the role tree gives these rows every operation.
  QList<int> folders;
  // Ticks of positions 1..15 (index 0 unused); unset columns read as unticked.
  bool ticks[kPermLength + 1] = {};
};

// The rows of the function tree below the roots `roleStrIndex` ("" = every
// top row), with the holder's saved strings (read in one query). Ticks are
// set from the saved strings ("A"); a function without a saved row shows
// unticked. False with the reason when a read failed.
bool LoadPermRows(core::DbTool& db, const QString& roleStrIndex, int softID, int holder, QList<PermRow>& rows,
                  QString* error = nullptr);
// The report ids the holder may open (its report-rights row); nullopt with
// the reason when the row could not be read.
std::optional<QSet<int>> LoadReportRights(core::DbTool& db, int softID, int holder, QString* error = nullptr);

// The stored string of a row from its ticks and its previous string.
QString PermStringOf(const PermRow& row);
// "|21|23|" for reports 21 and 23 (ascending); "|" for none.
QString ReportList(const QSet<int>& reports);

// Who may be saved: a user taking a template's rights is refused with the
// message naming the template.
struct PermHolder {
  int holder = 0;
  QString refusal;  // empty: may be saved
};
PermHolder SaveHolder(core::DbTool& db, int userID, const QString& userName, int dbVer, int usePermGroup);

// Writes every row and the report list of `holder` in one transaction:
// every row of a function updated (a missing one added, numbered by the
// table's counter), the report row marked. False with the reason: nothing
// was written.
bool SavePermissions(core::DbTool& db, int holder, int softID, const QList<PermRow>& rows, const QSet<int>& reports,
                     QString* error = nullptr);

}  // namespace admin

namespace admin {

// The unique index on Sys_Permission (UserID, RoleID). An account set made
// before it may hold several rows of one holder and right: the first of
// them (the lowest ID) is the one the permission window showed and its
// saves updated, so it stays and the later copies go, in one transaction
// with the index. Nothing is done when the index exists. False with the
// reason when it could not be made; the table is unchanged then.
inline const char* const kPermUniqueIndex = "ux_Sys_Permission_UserRole";
bool EnsureUniquePermissions(core::DbTool& db, QString* error = nullptr);
bool HasUniquePermissions(core::DbTool& db);

// Copies every rights row of `fromHolder` (functions, reports, scopes) to
// `toHolder`, replacing all of toHolder's rows, in one transaction.
bool CopyRights(core::DbTool& db, int fromHolder, int toHolder, QString* error = nullptr);

}  // namespace admin
