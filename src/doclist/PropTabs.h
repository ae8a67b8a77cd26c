#pragma once
// The property tabs under a list's record grid: the two tab rows read from
// the system database (TabPropM, TabPropInfo, or record types of DBTblList),
// the tab made current at opening, the statements a tab loads for the
// current record, the property toolbar per tab kind, and the tab settings
// the settings dialog writes. Table names come from configuration and are
// checked; record values are bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace doclist {

// One tab of a row.
struct clsProp {
  int ID = 0;
  int TabIndex = 0;  // position in its row, from 0
  QString TabCaption;
  int TabData = 0;
  bool TabVisible = false;
  int GridType = 0;
  bool HasToolBar = false;
  int GridChild = 0;
  QString TableName;
  QString ChildTableName;
  QString ViewName;
  int GridChildWidth = 0;
  int ControlType = 0;
  int OrderType = 0;
  QString SqlFieldList;  // the column list of a grid tab, looked up at its first load

  // "0K" for the first tab.
  QString Key() const { return QString::number(TabIndex) + QLatin1Char('K'); }
};

// The tab position a key names: its leading number (-1 without one).
int PositionOfKey(const QString& key);

// Tab kinds (ControlType), which are also the page that shows them.
enum PropKind { kPropForm = 0, kPropPhoto = 2, kPropDetail = 4, kPropGrid = 5, kPropPictures = 6, kPropRemark = 7 };

// The module whose tabs a list shows: the set property module, else the
// list's own number; the approval list 4213 shows module 34's tabs.
int PropModuleOf(int softID, int propID);

struct TabRow {
  bool ok = true;  // false when the rows could not be read (logged)
  QList<clsProp> tabs;
};

// The first row of a module ("Select * From TabPropM Where SoftID=? Order By
// OrderNo").
TabRow ReadTabRowM(core::DbTool& sys, int module);
// The second row: the module's rows of `table` ("TabPropInfo"), only those
// of the first-row set `objID` when it is above 0; for module -1 the record
// types of DBTblList named in `propIDList`, in ID order, all shown.
TabRow ReadTabRowEx(core::DbTool& sys, const QString& table, int module, int objID, const QString& propIDList);

// The tab made current at opening from the remembered position: that tab
// when shown, else the next shown tab, else the last shown one before it;
// -1 when no tab is shown.
int OpeningTabPosition(const QList<clsProp>& tabs, int saved);

// Settings keys of the remembered tabs of a list window.
QString CurTabKeyM(int softID);
QString CurTabKeyEx(int softID);

// Stores the child-grid width of a grid tab in its own row (by ID). Tabs
// read from DBTblList record types keep no width: nothing is written and
// true is returned.
bool SaveChildWidth(core::DbTool& sys, const QString& table, int module, const clsProp& tab, int width);

// The tables of the tabs whose rows hang on the list's record through ObjID
// alone, in tab order: what a copy of the list's table group takes along
// (tabs keyed otherwise, such as the settlements of a member by card code,
// are left out, since their ObjID is not the record's).
QStringList PropCopyTables(const QList<clsProp>& tabs);

struct PropStatement {
  bool ok = false;       // false: no statement (a name that is no identifier, no record)
  QString sql;
  QVariantList params;
};

// What a grid tab reads for the record `id` with the record's `code` and
// `name`: by the tab's OrderType, or ObjID over the tab's view or table
// (`fieldList` the source's column list, "*" when empty); settlement rows
// (Hotel_SFB) by the record's code; approval steps limited to the list's
// grid type. `orderBy` (" Order By …" or empty) is appended.
PropStatement PropGridStatement(const clsProp& tab, qint64 id, const QString& code, const QString& name,
                                int listGridType, const QString& fieldList, const QString& orderBy);

// What an attachment tab reads for the record `id`; `browMode` 2 adds the
// file date and note.
PropStatement AttachmentStatement(const clsProp& tab, qint64 id, int browMode, const QString& orderBy);

// The buttons of the property toolbar for a tab.
// The front desk's money rows (guest bills and their lines, settlements,
// deposit movements) and the stock bills with their goods lines are written
// by their bills' own operations only: a property tab over one of these
// tables deletes none of its rows, and adds or changes them only as bills,
// through the bill window.
bool IsBillOnlyTable(const QString& table);
// Whether a tab's rows may be added and changed / deleted from the list.
bool PropMayAddEdit(const clsProp& tab);
bool PropMayDelete(const clsProp& tab);
// Whether a tab's rows may be typed into its table or copied to other
// records: not a tab of money rows (fieldrules::IsMoneyRowTable).
bool PropMayWriteRaw(const clsProp& tab);

struct PropToolbar {
  // The toolbar row: shown, collapsed, or left at the height it has (a tab
  // without toolbar where the program runs from its parent folder).
  enum class Row { Shown, Collapsed, Kept };
  Row row = Row::Collapsed;
  bool add = false, edit = false, del = false, rename = false, find = false, importRows = false, exportRows = false,
       design = false, showSum = false;
  QString editCaption = QStringLiteral("修改");
};
// `runInfo` is the installation layout flag (0: data beside the program).
PropToolbar PropToolbarOf(const clsProp& tab, int browMode, int runInfo = 0);

// One row of the tab settings dialog.
struct PropSetRow {
  qint64 id = 0;
  QString caption;
  QString visible;  // the cell's text
};
// 1 for a text that reads as true, an empty one, or one that reads as
// nothing; 0 for one that reads as false ("0", "False").
int PropVisibleValue(const QString& text);
// Writes caption and visibility of every row by ID, in one transaction.
// False (logged, nothing written) when a write fails.
bool SavePropSettings(core::DbTool& sys, const QString& table, const QList<PropSetRow>& rows);

}  // namespace doclist
