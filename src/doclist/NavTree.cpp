/*
 * Loads the navigation lists with their values, works out which of them fit a document list, and
 * stores the user's choice. LoadNavigationLists reads the dictionary rows, then runs one more
 * query per list for its values. ListColumns gets the real column names from the list's load
 * statement; NavigableLists and FilteringLists test each list's code against such names through
 * NavigationFilters. SaveNavIndex works on the system database and writes the choice in one
 * transaction.
 */
#include "doclist/NavTree.h"

#include <QSet>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "doclist/ListConfig.h"
#include "doclist/ListQuery.h"
#include "doclist/ListSearch.h"
#include "params/ScopeFilters.h"

namespace doclist {

namespace {

const core::ModuleLog kNavTreeLog("frmDocument");

// The statement of a list's values: its own table, or the shared value table.
QString NavValuesSql(const QString& table) {
  // This statement has a placeholder for the list's ID. LoadNavigationLists repeats the same blank
  // test to know when to bind it, so the two tests must stay alike.
  if (table.trimmed().isEmpty())
    return QStringLiteral("Select * From Pub_TypeDetail Where ObjID=? Order By OrderNo, ID");
  // The entry holds a condition as well as a table name, so it is matched as a whole, ahead of the
  // check for plain names below.
  if (table == QLatin1String("HTB Where SBIOType<>1")) {
    // Contracts only within the user's groups (whole-number ids only).
    const QString scope = params::mdlSystem::GetGroupPermWhere(QStringLiteral("HTB"), QStringLiteral("GroupID"), 82, 0);
    return QStringLiteral("Select * From HTB Where SBIOType<>1") + (scope.isEmpty() ? QString() : QStringLiteral(" and ") + scope);
  }
  if (table == QLatin1String("Equip_TypeX"))
    return QStringLiteral("Select * From Equip_TypeX Where Data<>1 Order By OrderNo");
  // A table name cannot be bound as a parameter and is joined into the text, hence the check. An
  // empty result tells the caller that there is no statement to run.
  if (!core::DbTool::IsValidIdentifier(table)) return {};
  return QStringLiteral("Select * From ") + table;
}

}  // namespace

QList<NavList> LoadNavigationLists(core::DbTool& db, const QString& navIndex, bool* ok) {
  if (ok) *ok = true;
  QList<NavList> lists;
  const QString sql = NavigationListSql(navIndex);
  if (sql.isEmpty()) return lists;
  const core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) {
    kNavTreeLog.Error(QStringLiteral("LoadNavigate"), sql, db.LastError());
    if (ok) *ok = false;
    return lists;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    NavList l;
    l.id = rs->Int(QStringLiteral("ID"));
    l.code = rs->Text(QStringLiteral("Code"));
    l.name = rs->Text(QStringLiteral("Name"));
    const QString table = rs->HasField(QStringLiteral("TblName")) ? rs->Text(QStringLiteral("TblName")) : QString();
    const QString valuesSql = NavValuesSql(table);
    // A list with a refused table name, or with values that cannot be read, is still added, just
    // without values. `ok` stays true then, as it reports only on reading the lists themselves.
    if (valuesSql.isEmpty()) {
      kNavTreeLog.Error(QStringLiteral("LoadNavigate"), table, QStringLiteral("no valid table name"));
    } else {
      const bool shared = table.trimmed().isEmpty();
      const core::RecordsetPtr values = shared ? db.OpenRecordset(valuesSql, {l.id}) : db.OpenRecordset(valuesSql);
      if (!values) kNavTreeLog.Error(QStringLiteral("LoadNavigate"), valuesSql, db.LastError());
      QSet<qint64> seen;
      for (; values && !values->Eof(); values->MoveNext()) {
        const qint64 id = values->Int(QStringLiteral("ID"));
        // The first row of an ID wins: rows with IDs 5, 7, 5 give two values, and the name in the
        // third row is dropped.
        if (seen.contains(id)) continue;
        seen.insert(id);
        l.values << NavValue{id, values->Text(QStringLiteral("Name"))};
      }
    }
    lists << l;
  }
  return lists;
}

QStringList ListColumns(core::DbTool& db, const ListConfig& config) {
  const LoadStatement st = BuildLoadStatement(config, {}, {}, 0, {});
  if (!st.ok) {
    kNavTreeLog.Error(QStringLiteral("LoadNavigate"), config.tableName, st.error);
    return {};
  }
  // The condition is false for every row, so the query yields the column names without data. It is
  // appended directly, so `st.select` must not bring a Where of its own.
  const QString sql = st.select + QStringLiteral(" Where 1=0");
  const core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) {
    kNavTreeLog.Error(QStringLiteral("LoadNavigate"), sql, db.LastError());
    return {};
  }
  return rs->FieldNames();
}

QSet<qint64> NavigableLists(core::DbTool& db, const ListConfig& config) {
  QSet<qint64> ids;
  const QStringList columns = ListColumns(db, config);
  // Without known columns no code can be matched, so no list is offered.
  if (columns.isEmpty()) return ids;
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Code From Pub_TypeList"));
  if (!rs) {
    kNavTreeLog.Error(QStringLiteral("SetNavigate"), QStringLiteral("Pub_TypeList"), db.LastError());
    return ids;
  }
  for (; !rs->Eof(); rs->MoveNext())
    if (NavigationFilters(config.tableName, rs->Text(QStringLiteral("Code")), columns))
      ids.insert(rs->Int(QStringLiteral("ID")));
  return ids;
}

QList<NavList> FilteringLists(const QList<NavList>& lists, const QString& mainTable, const QStringList& columns) {
  QList<NavList> kept;
  for (const NavList& l : lists)
    if (NavigationFilters(mainTable, l.code, columns)) kept << l;
  return kept;
}

bool SaveNavIndex(core::DbTool& sys, int sysVer, int softID, int gridType, bool billList, int orderType,
                  const QString& navIndex) {
  QStringList ids;
  // The text is rebuilt from the parsed numbers, so nothing else of the input reaches the
  // database; 3 and 7 are stored as "3,7".
  for (qint64 id : ParseIdList(navIndex)) ids << QString::number(id);
  const QString list = ids.join(QLatin1Char(','));
  core::ScopedTransaction tx(sys);
  // `ok` runs through all the steps: after the first failure the remaining updates and the commit
  // are skipped, so the type or module row and the OrderList row change together or not at all.
  bool ok = tx.ok();
  if (ok && sysVer > 1)
    ok = sys.Execute(QStringLiteral("Update DBTblList Set StrNavIndex=? Where GridType=?"), {list, gridType});
  else if (ok)
    ok = sys.Execute(QStringLiteral("Update SoftParm Set StrNavIndex=? Where SoftID=?"), {list, softID});
  if (ok && billList)
    ok = sys.Execute(QStringLiteral("Update OrderList Set StrNavIndex=? Where OrderType=?"), {list, orderType});
  if (ok) ok = tx.Commit();
  if (!ok) kNavTreeLog.Error(QStringLiteral("LoadNavigate"), list, sys.LastError());
  return ok;
}

}  // namespace doclist
