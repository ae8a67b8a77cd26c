#pragma once
// What one document list shows and how it behaves, read from the module's
// configuration row before the window is built. The same core serves the
// MDI list window ("frmDocument") and its modal picker build ("dlgCustomer");
// the form name goes into every settings key of the window.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace doclist {

struct ListConfig {
  QString formName = QStringLiteral("frmDocument");
  bool mdiChild = true;

  int softID = 0;          // software number (Init) or configuration row id (InitEx); 0 = none
  bool hasParent = false;  // opened as a picker by another window
  QString caption;
  QString tableGroup;  // group table (ID / ParentID tree); empty = no group tree
  QString tableName;   // main table
  QString viewName;    // view read instead of the main table
  QString parentKey;   // column compared with the selected group's ids
  QString tgField;     // column of the main table holding the group id
  QString cfgTable;    // "TypeList", "DBTblList", "OrderList"; empty after Init
  QString strIndex;
  QString navIndex;  // comma list of Pub_TypeList ids of the navigation tree
  QString parentPath;
  QString rptFileName;
  QString propIDList;
  QString tabPropTable;
  QString groupList;
  // The caller's extra condition: pieces beginning with " and ", values bound.
  QString sqlCont;
  QVariantList sqlContParams;

  int gridType = 0;
  int gridTypeInit = 0;
  int gridTypeG = 0;
  int orderType = 0;
  int msgID = 0;

  bool showNav = false;
  bool showProp = false;
  int hideToolBarTop = 0;
  int showToolBarTop = 0;
  int hideTreeGroup = 0;
  int authState = 0;  // 1 approval list, 2 reminder list
  int authStateZH = 0;
  int authBatch = 0;
  int browState = 0;  // 1 or more: view only
  int needAuth = 0;
  int showSelObj = 0;
  int propID = 0;
  int showTree = 0;
  int loadAll = 0;
  int isMulInsert = 0;
};

// Configures from the SoftParm row of a software number (system database
// `sys`; null or a missing row leaves the row's members as they were).
void Init(ListConfig& c, core::DbTool* sys, int sysVer, int softID, bool hasParent);
// Configures from row `id` of `table` ("TypeList" when empty; the caller's
// text is set to it). Only "DBTblList" and "OrderList" spelled exactly so
// read their own column names; any other table reads the TypeList columns.
void InitEx(ListConfig& c, core::DbTool* sys, int sysVer, int id, QString& table, bool hasParent);
// The record-type row of the grid type (system database version above 1).
void InitDBTbl(ListConfig& c, core::DbTool* sys, int sysVer);

// The window caption: "[查看]" for a view-only list, else "[审批]" /
// "[提醒]" for an approval / reminder list.
QString WindowCaption(const ListConfig& c);
// The tables of the property tabs joined by "|" (empty names skipped at the
// front, kept after).
QString TablePropList(const QStringList& tabTables);
// True when the list may not change records (view-only or approval list).
bool IsReadOnlyList(const ListConfig& c);
// The right the list's writes answer to: its own where the user's rights
// know it, else the lists' common right 1133 (a list opened from a command
// page carries that command's number, which may have no node in the function
// tree, and a right nobody can be denied guards nothing).
int ListRight(const ListConfig& c);
// The source the list reads: the view, else the main table.
QString ListSource(const ListConfig& c);
// The suffix of the dialog's remembered place after its form name: the grid
// type, and for a picker the calling window's form name too, so a picker
// keeps one place per grid type and caller.
QString PlaceSuffix(int gridType, bool picker, const QString& callerForm);

// A report template of a record type (a DBTblDftRpt row).
struct ReportTemplate {
  QString fileName;
  QVariant id;
};
// The report templates of grid type `gridType` in their order, read from the
// system database `sys`.
QList<ReportTemplate> ReportTemplates(core::DbTool& sys, int gridType);
// The main and group tables of the record type with grid type `gridType`
// (its DBTblList row); empty names when there is no such row.
struct RecordTypeTables {
  QString table;
  QString groupTable;
};
RecordTypeTables TablesOfRecordType(core::DbTool& sys, int gridType);
// A bill kind whose approval flows run under `gridType` (its OrderList row's
// GridType): the row's ID, order type and header table; nothing when no
// bill kind has that grid type.
struct BillKindOfType {
  int listID = 0;
  int orderType = 0;
  QString table;
};
std::optional<BillKindOfType> BillKindOfRecordType(core::DbTool& sys, int gridType);
// The navigation lists named by record type `id` (its DBTblList row's
// StrNavIndex); nothing when there is no such row.
std::optional<QString> NavIndexOfRecordType(core::DbTool& sys, qint64 id);

}  // namespace doclist
