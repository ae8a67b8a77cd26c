/*
 * Translates what the user picks in the search bar, the navigation tree or the duplicate check
 * into condition pieces for the list's statement. Column names are checked as identifiers because
 * they are joined into the text, while search values travel as bound parameters. An empty
 * condition means no restriction, so input that can match nothing has to yield an explicit false
 * condition. The remaining functions supply the searchable columns and the navigation tree's
 * query.
 */
#include "doclist/ListSearch.h"

#include <QDateTime>
#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/ListQuery.h"
#include "grid/LikeMatch.h"

namespace doclist {

namespace {

const core::ModuleLog kListSearchLog("frmDocument");

bool ValidNameInListSearch(const QString& name) { return core::DbTool::IsValidIdentifier(name); }

void AddGroup(fields::SqlCondition& c, const QString& parentKey, const QList<qint64>& groupIds) {
  c.text += IdInPiece(parentKey, groupIds);
}

// With an empty condition BuildLoadStatement would fall back to the selected groups or to all
// records; 1=0 gives an empty list.
fields::SqlCondition Nothing() { return {QStringLiteral(" and 1=0"), {}}; }

}  // namespace

SearchType SearchTypeOf(int gridDataType) {
  if (gridDataType == 7) return SearchType::Date;
  if (gridDataType == 3 || gridDataType == 5) return SearchType::Number;
  return SearchType::Text;
}

fields::SqlCondition SearchBarCondition(const SearchBarInput& in, const QString& parentKey,
                                        const QList<qint64>& groupIds) {
  fields::SqlCondition c;
  if (in.field.isEmpty()) return c;
  if (!ValidNameInListSearch(in.field)) {
    kListSearchLog.Error(QStringLiteral("GetSqlContent"), in.field, QStringLiteral("no valid field name"));
    return c;
  }
  const QString f = in.field;
  const QString value = in.value.trimmed();
  if (in.type == SearchType::Date) {
    if (!in.start.isValid() || !in.end.isValid()) return c;
    c.text = QStringLiteral(" and ") + f + QStringLiteral(">=? and ") + f + QStringLiteral("<=?");
    // The end runs to 23:59:59, so the same date in both boxes finds records from any hour of that
    // day.
    c.params << QDateTime(in.start, QTime(0, 0, 0)) << QDateTime(in.end, QTime(23, 59, 59));
  } else if (value == QStringLiteral("所有")) {
  } else if (f.compare(QLatin1String("memcardtype"), Qt::CaseInsensitive) == 0) {
    // A member keeps its card type by name: the name picked or typed is
    // compared whole.
    if (!value.isEmpty()) {
      c.text = QStringLiteral(" and ") + f + QStringLiteral("=?");
      c.params << value;
    }
  } else if (value.isEmpty()) {
  } else if (in.type == SearchType::Text) {
    c.text = QStringLiteral(" and ") + f + QStringLiteral(" like ?") + grid::LikeEscapeClause();
    c.params << grid::LikeContainsPattern(value);
  } else if (in.itemData) {
    // A picked entry is matched by its stored data, not its caption; only typed text goes on to
    // number parsing.
    c.text = QStringLiteral(" and ") + f + QStringLiteral("=?");
    c.params << *in.itemData;
  } else {
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok) {
      // Text that is no number, such as "12a", matches no record instead of being ignored.
      c = Nothing();
    } else {
      c.text = QStringLiteral(" and ") + f + QStringLiteral("=?");
      c.params << n;
    }
  }
  if (!groupIds.isEmpty()) AddGroup(c, parentKey, groupIds);
  return c;
}

fields::SqlCondition NavigationCondition(const QString& mainTable, const QString& field, const QString& value,
                                         bool listNode, const QString& parentKey, const QList<qint64>& groupIds) {
  fields::SqlCondition c;
  // A list node adds only the group piece; other nodes also compare their column with the value.
  if (!listNode) {
    const QString column = NavigationColumn(mainTable, field);
    if (!ValidNameInListSearch(column)) {
      kListSearchLog.Error(QStringLiteral("treeNavigate_NodeClick"), field, QStringLiteral("no valid field name"));
      return Nothing();
    }
    c.text = QStringLiteral(" and ") + column + QStringLiteral("=?");
    c.params << value;
  }
  if (!groupIds.isEmpty()) AddGroup(c, parentKey, groupIds);
  return c;
}

// Two tables keep the department under another column name. Field and table are compared without
// case, and other fields pass unchanged.
QString NavigationColumn(const QString& mainTable, const QString& field) {
  if (field.compare(QLatin1String("department"), Qt::CaseInsensitive) == 0) {
    const QString table = mainTable.toLower();
    if (table == QLatin1String("equipment")) return QStringLiteral("UseDepartMent");
    if (table == QLatin1String("rs_employee")) return QStringLiteral("NewDepartMent");
  }
  return field;
}

// Tests the mapped column, the one NavigationCondition would compare, so for the equipment table a
// department node needs UseDepartMent among the columns.
bool NavigationFilters(const QString& mainTable, const QString& field, const QStringList& columns) {
  const QString column = NavigationColumn(mainTable, field);
  return ValidNameInListSearch(column) && columns.contains(column, Qt::CaseInsensitive);
}

// Ids pass through ParseIdList, so "3,x,7" asks for 3 and 7; without a usable number the result is
// empty and there is no query to run.
QString NavigationListSql(const QString& navIndex) {
  const QList<qint64> ids = ParseIdList(navIndex);
  if (ids.isEmpty()) return {};
  QStringList parts;
  for (qint64 id : ids) parts << QString::number(id);
  return QStringLiteral("Select * From Pub_TypeList Where ID In (") + parts.join(QLatin1Char(',')) +
         QStringLiteral(") Order By ParentID, OrderNo");
}

// Doubles are counted over the whole main table, so a record is listed even when its twin lies
// outside the current group or scope. The field must match the list exactly, case included;
// anything else returns an empty condition, which restricts nothing. Alias M prefixes only the
// outer column: M.Code In (Select Code From …).
fields::SqlCondition DuplicateCondition(const QString& field, const QString& mainTable, const QString& alias) {
  static const QStringList fields = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Mobile"),
                                     QStringLiteral("Email"), QStringLiteral("CorpName")};
  if (!fields.contains(field) || !ValidNameInListSearch(mainTable)) return {};
  const QString own = alias.isEmpty() ? field : alias + QLatin1Char('.') + field;
  return {QStringLiteral(" and ") + own + QStringLiteral(" In (Select ") + field + QStringLiteral(" From ") + mainTable +
              QStringLiteral(" Group By ") + field + QStringLiteral(" Having Count(*)>1)"),
          {}};
}

QList<SearchColumn> SearchColumns(core::DbTool& sys, int gridType) {
  QList<SearchColumn> columns;
  const core::RecordsetPtr rs = sys.OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"), {gridType});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    SearchColumn f{rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption")),
                   int(rs->Int(QStringLiteral("DataType")))};
    // Keys that are no valid name are dropped here, since SearchBarCondition would refuse to
    // search by them.
    if (core::DbTool::IsValidIdentifier(f.key)) columns << f;
  }
  return columns;
}

}  // namespace doclist
