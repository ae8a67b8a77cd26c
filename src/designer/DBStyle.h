#pragma once
// The entry-form designer without its window: the types of a module (bill
// kinds of OrderList / OrderField or record types of DBTblList / DBTblField),
// the layout raster of the current type, its cells and their property
// sheet, type derivation and deletion, layout rows, the type properties and
// report templates, and the automatic layout. Everything runs on the system
// database and is written the moment it is edited; work that belongs
// together is one transaction. The window (ui/dlgDBStyle) shows the four
// grid models and hands the user's edits to this class.

#include <map>
#include <optional>

#include <QList>
#include <QString>
#include <QVector>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace designer {

inline constexpr int kBillKindGrid = 114;    // type grid of bill kinds
inline constexpr int kRecordTypeGrid = 115;  // type grid of record types
inline constexpr int kTemplateGrid = 116;    // report-template grid

// What the caller chose before the window is shown (Init, InitEx, SetGroupType).
struct DesignerSpec {
  int mlngListGridType = kRecordTypeGrid;
  QString mstrListTable = QStringLiteral("DBTblList");
  QString mstrFieldTable = QStringLiteral("DBTblField");
  QString mstrDftRptTable = QStringLiteral("DBTblDftRpt");
  int mlngObjID = 0;
  int mlngCurSoftID = 0;
  int mlngGroupMode = 0;
  int mlngGroupGridType = 0;
  QString mstrGroupName;
  int programSoftID = 27;  // the running edition (117 designs type 7001 only)
};
DesignerSpec Init(int orderType, int softID, const QString& dftRptTable);    // bill kinds
DesignerSpec InitEx(int gridType, int softID, const QString& dftRptTable);   // record types
void SetGroupType(DesignerSpec& spec, int gridType, int gridTypeSel, const QString& groupName);

struct Module {
  QString name;
  int softID = 0;
};

// The field a content cell may show: a GridDisp column of the type's grid.
struct FieldEntry {
  QString key;   // GridDisp ID + "K", "-1K" for the remark line
  QString code;  // GridDisp Key
  QString name;  // caption
};

// The texts of the designer's messages.
QString RemarkCaption();  // "备注说明行"
QString RemarkField();    // "@备注说明行"

class DBStyle {
 public:
  struct Grids {
    grid::FlexGridModel* page = nullptr;    // grdPage: the types
    grid::FlexGridModel* field = nullptr;   // grdField: the layout raster
    grid::FlexGridModel* propEx = nullptr;  // grdPropEx: the property sheet of a cell
    grid::FlexGridModel* prop = nullptr;    // grdProp: the report templates
  };

  DBStyle(core::DbTool& sys, DesignerSpec spec, Grids grids);

  const DesignerSpec& Spec() const { return spec_; }
  core::DbTool& Db() { return db_; }
  int ObjID() const { return spec_.mlngObjID; }
  int CurSoftID() const { return spec_.mlngCurSoftID; }
  QString TblName() const { return mstrTblName_; }
  int FieldGridType() const { return mlngFieldGridType_; }
  QString ReportFolder() const { return reportFolder_; }
  void SetReportFolder(const QString& folder) { reportFolder_ = folder; }

  // ---- window setup and lists ----
  // Lays the type and template grids out (layouts 114 / 115 and 116) and
  // shapes the sheet.
  void InitGrids();
  // The module list, and the index of the current type's module (-1: none).
  QList<Module> LoadSoftList(int* selected);
  // Lists the types of a module (or of the group's base in pick-a-type mode);
  // the current type's row, or -1, and loads that type.
  int LoadTableList(int softID);
  // The type grid's row change: that row's type becomes current and loads.
  void SelectTypeRow(int row);
  int RowOfType(int id) const;

  // ---- layout raster and cells ----
  void LoadTableField(int typeID);
  void LoadFieldList(int gridType);
  const std::map<QString, FieldEntry>& FieldDict() const { return mdicField_; }
  QString FieldComboList() const { return mstrFieldComboList_; }
  QString FieldCaptionList() const { return mstrFieldCaptionList_; }
  static bool IsContentCol(const grid::FlexGridModel& g, int c);
  static bool IsTitleCol(const grid::FlexGridModel& g, int c);
  // A field chosen in a content cell (key "12K", "-1K"); an empty key clears
  // the cell. False when nothing was stored (the cell then shows what is stored).
  bool PlaceField(int row, int col, const QString& key);
  // A caption typed into a title cell; stored on the record beside it.
  bool SetCellTitle(int row, int col, const QString& title);
  int CellID(int row, int col) const;  // hidden id of a content cell, 0 when none

  // ---- property sheet ----
  void LoadFieldProp(int cellID);
  int SheetCellID() const { return sheetCellID_; }
  static bool SheetRowEditable(const QString& name);
  // The editor's list of a sheet row ("" plain text).
  static QString SheetList(const QString& name);
  // A value typed or chosen in the sheet (row of the sheet, the editor's
  // text; a coded row takes the code of the chosen entry). False when
  // refused: the row then shows the stored value again.
  bool EditSheetValue(int row, const QString& text);

  // ---- duplicate check (OK) ----
  bool HasSame();

  // ---- type properties ----
  static bool TypeColumnEditable(const QString& key);
  // The type grid's edit of (row, col) to text; false when refused or not
  // stored (the cell then shows the stored value again).
  bool EditTypeProperty(int row, int col, const QString& text);
  // The default template of the type of that row, from a chosen file path.
  bool SetDefaultTemplate(int row, const QString& chosenPath);
  // The template file of a row of the template grid: checked, copied into
  // the type's report folder and stored. False when refused or failed.
  bool CopyTemplate(int propRow, const QString& chosenPath);
  void LoadDftRptList(int typeID);

  // ---- type management ----
  // The derived number of a parent and the first free candidate (0 when none
  // can be made: a parent of more than four digits).
  static qint64 DerivedNumber(qint64 parent, int counter);
  qint64 GenNewType(const QString& table, qint64 parent, QString* why = nullptr);
  // Adds a derived type of the type grid's first row; the new grid row or -1.
  int AddDerivedType();
  // Deletes the types of these grid rows (the base row is never deleted).
  bool DeleteTypes(QVector<int> rows);

  // ---- layout rows ----
  bool InsertLayoutRow(int row);
  bool DeleteLayoutRows(QVector<int> rows);
  bool ClearFieldCell(int row, int col);
  // Rebuilds the layout from the type's grid columns; asks first.
  bool AutoFillLayout();

 private:
  QString CellTableQuoted() const;
  QString ListTableQuoted() const;
  QVariant StoredTypeValue(int typeID, const QString& key);
  void RestoreTypeCell(int row, int col);
  void RestoreSheetRow(int row);

  core::DbTool& db_;
  DesignerSpec spec_;
  Grids g_;
  QString mstrTblName_;
  int mlngFieldGridType_ = 0;
  QString mstrFieldComboList_;
  QString mstrFieldCaptionList_;
  std::map<QString, FieldEntry> mdicField_;
  int sheetCellID_ = 0;
  QString reportFolder_;
};

}  // namespace designer
