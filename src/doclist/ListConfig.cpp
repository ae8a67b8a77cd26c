/*
 * Fills a ListConfig from the configuration tables and answers questions about it. Init reads a
 * SoftParm row and InitEx a row of one of three named tables; both start with Begin, set the same
 * defaults and end with InitDBTbl, which looks up further settings by the grid type found so far.
 * The functions after that derive captions, rights, sources and suffixes from a filled config, or
 * read small facts about a record type straight from the database.
 */
#include "doclist/ListConfig.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/Permissions.h"

namespace doclist {

namespace {

// Each column is read on its own: an older configuration table that lacks
// one leaves the member as it was.
void ReadText(const core::Recordset& rs, const char* column, QString& member) {
  const QString name = QString::fromLatin1(column);
  if (rs.HasField(name)) member = rs.Text(name);
}

// A Null keeps the member; any other value gives its numeric value (0 for
// text that is no number).
void ReadNumber(const core::Recordset& rs, const char* column, int& member, bool nullKeeps) {
  const QString name = QString::fromLatin1(column);
  if (!rs.HasField(name)) return;
  if (rs.IsNull(name)) {
    if (!nullKeeps) member = 0;
    return;
  }
  // "12" is taken as an integer; "12.7" fails there and is cut to 12 by way of double; "abc" and
  // empty text end as 0.
  bool ok = false;
  const int v = rs.Text(name).trimmed().toInt(&ok);
  member = ok ? v : int(rs.Text(name).trimmed().toDouble());
}

void ReadTextUnlessNull(const core::Recordset& rs, const char* column, QString& member) {
  const QString name = QString::fromLatin1(column);
  if (rs.HasField(name) && !rs.IsNull(name)) member = rs.Text(name);
}

// A picker with ID 20 starts with grid type 30, which a GridType in its configuration row may
// replace. Runs before the callers' test for ID 0, so these members are set even when nothing is
// loaded.
void Begin(ListConfig& c, int id, bool hasParent) {
  c.softID = id;
  c.hasParent = hasParent;
  if (hasParent) c.gridType = id + 10;
}

}  // namespace

void Init(ListConfig& c, core::DbTool* sys, int sysVer, int softID, bool hasParent) {
  Begin(c, softID, hasParent);
  if (softID == 0) return;
  c.cfgTable.clear();
  if (sys) {
    const core::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("select * From SoftParm where SoftID=?"), {softID});
    if (rs && !rs->Eof()) {
      ReadText(*rs, "Caption", c.caption);
      ReadText(*rs, "TableGroup", c.tableGroup);
      ReadText(*rs, "TableName", c.tableName);
      ReadText(*rs, "ViewName", c.viewName);
      ReadText(*rs, "ParentKey", c.parentKey);
      // A Null keeps the grid type from Begin here, while InitEx turns a Null into 0.
      ReadNumber(*rs, "GridType", c.gridType, true);
      ReadTextUnlessNull(*rs, "StrIndex", c.strIndex);
      ReadTextUnlessNull(*rs, "StrNavIndex", c.navIndex);
    }
  }
  c.tabPropTable = QStringLiteral("TabPropInfo");
  c.showNav = true;
  c.showProp = true;
  c.sqlCont.clear();
  c.sqlContParams.clear();
  c.hideToolBarTop = 0;
  // Must come after the row is read, since it searches by c.gridType.
  InitDBTbl(c, sys, sysVer);
}

void InitEx(ListConfig& c, core::DbTool* sys, int sysVer, int id, QString& table, bool hasParent) {
  Begin(c, id, hasParent);
  if (id == 0) return;
  // The table name is passed by reference, so the caller sees the default that was filled in.
  if (table.isEmpty()) table = QStringLiteral("TypeList");
  c.cfgTable = table;
  const bool dbTbl = table == QLatin1String("DBTblList");
  const bool orderList = table == QLatin1String("OrderList");
  // The configuration tables the list knows; any other name reads nothing.
  const bool known = dbTbl || orderList || table.compare(QLatin1String("TypeList"), Qt::CaseInsensitive) == 0 ||
                     table.compare(QLatin1String("DBTblList"), Qt::CaseInsensitive) == 0 ||
                     table.compare(QLatin1String("OrderList"), Qt::CaseInsensitive) == 0;
  // The name is joined into the SQL text, and the list of known tables is what limits it. An
  // unknown name still gets the defaults below.
  if (sys && known) {
    const core::RecordsetPtr rs =
        sys->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" where ID=?"), {id});
    if (rs && !rs->Eof()) {
      ReadText(*rs, "Name", c.caption);
      ReadText(*rs, "TableGroup", c.tableGroup);
      if (dbTbl || orderList) {
        if (orderList) ReadNumber(*rs, "OrderType", c.orderType, false);
        // Replaces the Name read above if the table has a Caption column.
        ReadText(*rs, "Caption", c.caption);
        // The same column feeds both the parent key here and the group field further down.
        ReadText(*rs, "TGField", c.parentKey);
        ReadText(*rs, "tblName", c.tableName);
        // The shipped bill kinds name their table in TableName.
        if (orderList && c.tableName.isEmpty()) ReadText(*rs, "TableName", c.tableName);
        ReadText(*rs, "TableView", c.viewName);
        ReadText(*rs, "TGField", c.tgField);
        if (orderList) ReadText(*rs, "StrNavIndex", c.navIndex);
      } else {
        ReadText(*rs, "ParentKey", c.parentKey);
        ReadText(*rs, "TableName", c.tableName);
        ReadText(*rs, "ViewName", c.viewName);
      }
      ReadNumber(*rs, "GridType", c.gridType, false);
      ReadNumber(*rs, "GridTypeG", c.gridTypeG, false);
    }
  }
  c.tabPropTable = QStringLiteral("TabPropInfo");
  // The one default that differs from Init; DblClickAction branches on it.
  c.showNav = false;
  c.showProp = true;
  c.sqlCont.clear();
  c.sqlContParams.clear();
  c.hideToolBarTop = 0;
  InitDBTbl(c, sys, sysVer);
}

// Keeps the grid type as configured in gridTypeInit, then overlays the matching DBTblList row. If
// several rows share the grid type, the lowest ID counts. Without a row the values read earlier
// stay; with one, its columns replace them, and a Null MsgID becomes 0.
void InitDBTbl(ListConfig& c, core::DbTool* sys, int sysVer) {
  c.gridTypeInit = c.gridType;
  if (sysVer <= 1 || !sys) return;
  const core::RecordsetPtr rs =
      sys->OpenRecordset(QStringLiteral("select * From DBTblList where GridType=? Order By ID"), {c.gridType});
  if (!rs || rs->Eof()) return;
  ReadText(*rs, "StrNavIndex", c.navIndex);
  ReadNumber(*rs, "MsgID", c.msgID, false);
  ReadText(*rs, "ParentPath", c.parentPath);
  ReadText(*rs, "RptFileName", c.rptFileName);
  ReadText(*rs, "TGField", c.tgField);
  ReadText(*rs, "PropIDList", c.propIDList);
}

// View-only is tested first, so a list that is also in approval is captioned as view-only.
QString WindowCaption(const ListConfig& c) {
  if (c.browState >= 1) return c.caption + QStringLiteral("[查看]");
  if (c.authState == 1) return c.caption + QStringLiteral("[审批]");
  if (c.authState == 2) return c.caption + QStringLiteral("[提醒]");
  return c.caption;
}

// "A", "B" gives "A|B". Empty names at the front add no separator, but one in the middle does:
// "A", "", "B" gives "A||B".
QString TablePropList(const QStringList& tabTables) {
  QString out;
  for (const QString& t : tabTables) {
    if (out.isEmpty()) out = t;
    else out += QLatin1Char('|') + t;
  }
  return out;
}

// Falls back to the common right when the list has no right of its own or HasRight does not
// confirm it.
int ListRight(const ListConfig& c) {
  constexpr int kListsCommonRight = 1133;
  return c.msgID != 0 && params::mdlSystem::HasRight(c.msgID) ? c.msgID : kListsCommonRight;
}

// AddBlankRecord and MoveToGroup use this as their gate. The reminder state, authState 2, does not
// count as read-only.
bool IsReadOnlyList(const ListConfig& c) { return c.browState >= 1 || c.authState == 1; }

// Grid type 5076 gives "5076", and as a picker called from form "X" it gives "5076X".
QString PlaceSuffix(int gridType, bool picker, const QString& callerForm) {
  return QString::number(gridType) + (picker ? callerForm : QString());
}

// For reading only: the view may stand in for the table here, whereas the inserts and updates name
// tableName.
QString ListSource(const ListConfig& c) { return c.viewName.isEmpty() ? c.tableName : c.viewName; }

QList<ReportTemplate> ReportTemplates(core::DbTool& sys, int gridType) {
  QList<ReportTemplate> templates;
  const core::RecordsetPtr rs =
      sys.OpenRecordset(QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By OrderNo"), {gridType});
  // A failed query and a type without templates both give an empty list.
  for (; rs && !rs->Eof(); rs->MoveNext())
    templates << ReportTemplate{rs->Text(QStringLiteral("FileName")), rs->Field(QStringLiteral("ID"))};
  return templates;
}

RecordTypeTables TablesOfRecordType(core::DbTool& sys, int gridType) {
  const core::RecordsetPtr rs =
      sys.OpenRecordset(QStringLiteral("Select * From DBTblList Where GridType=?"), {gridType});
  // Both names stay empty when the type is unknown, so callers have to test them before use.
  if (!rs || rs->Eof()) return {};
  return {rs->Text(QStringLiteral("tblName")), rs->Text(QStringLiteral("TableGroup"))};
}

// Types of 0 or below are turned away without a query. If several bill kinds share a type, the one
// with the lowest ID is returned.
std::optional<BillKindOfType> BillKindOfRecordType(core::DbTool& sys, int gridType) {
  if (gridType <= 0) return std::nullopt;
  const core::RecordsetPtr rs = sys.OpenRecordset(
      QStringLiteral("Select ID, OrderType, TableName From OrderList Where GridType=? Order By ID"), {gridType});
  if (!rs || rs->Eof()) return std::nullopt;
  return BillKindOfType{int(rs->Int(QStringLiteral("ID"))), int(rs->Int(QStringLiteral("OrderType"))),
                        rs->Text(QStringLiteral("TableName"))};
}

// Searches by the row's ID, not by grid type. nullopt means there is no such row, which keeps it
// apart from a row whose text is empty.
std::optional<QString> NavIndexOfRecordType(core::DbTool& sys, qint64 id) {
  const core::RecordsetPtr type =
      sys.OpenRecordset(QStringLiteral("Select StrNavIndex From DBTblList Where ID=?"), {id});
  if (!type || type->Eof()) return std::nullopt;
  return type->Text(QStringLiteral("StrNavIndex"));
}

}  // namespace doclist
