/*
 * Edits the layout of entry forms, which is kept in two tables: a list table with a row per type
 * and a field table with a row per placed cell. A DesignerSpec from Init or InitEx names the
 * tables and the type, and DBStyle shows them in its grids. Selecting a type row sets
 * spec_.mlngObjID, fills the list of fields on offer and then draws the raster, whose content
 * cells carry their record number as cell data. Placing a field, changing a title or editing a
 * property writes to the database at once by that number. InitGrids therefore comes first, then a
 * load, then the edits.
 */
#include "designer/DBStyle.h"

#include <QSet>

#include "admin/AdminRights.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExSetup.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace designer {

namespace {

const core::ModuleLog kDBStyleLog(QStringLiteral("dlgDBStyle"));

// The type row's columns the type grid shows, in the order they are read.
const char* const kTypeCols[] = {"ID",       "ParentID",  "GridType",  "tblName",  "Caption",     "ParentPath",
                                 "Rows",     "Cols",      "RowHeight", "ColWidth", "lblWidth",    "AutoCode",
                                 "DateField", "PreCode",  "Format",    "RptFileName", "SpaceColWidth",
                                 "SpaceRowHeight", "Name", "SoftID"};

// The property sheet's rows, in order.
const char* const kSheetNames[] = {"ID",    "Title",     "Code",        "Row",     "Col",
                                   "RowCount", "ColCount", "Style",     "HasButton", "IsMultiLine",
                                   "CmbStyle", "IsLocked", "NotNull",   "DataFormat", "DataType"};

QString StyleList() {
  return QStringLiteral("|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#5;图片型|#5;上传图片型|#7;富文本|#8;备注说明行");
}
QString HasButtonList() { return QStringLiteral("|#0;无按钮|#1;Button按钮|#2;UpDown按钮|"); }
QString DataFormatList() { return QStringLiteral("|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|"); }
QString DataTypeList() { return QStringLiteral("|#0;普通文本型|#1;数字型|"); }

// The entries of a coded list ("|#0;a|#1;b|"): code and caption.
QList<QPair<int, QString>> CodedEntries(const QString& list) {
  // For "|#0;普通文本型|#1;数字型|" the second part is "#1;数字型": the semicolon is at 2, so one character
  // after the # gives code 1 and the rest is the caption. Parts without # or a semicolon are
  // skipped.
  QList<QPair<int, QString>> out;
  for (const QString& part : list.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    if (!part.startsWith(QLatin1Char('#'))) continue;
    const int semi = part.indexOf(QLatin1Char(';'));
    if (semi < 0) continue;
    out.append({part.mid(1, semi - 1).toInt(), part.mid(semi + 1)});
  }
  return out;
}

// An empty value counts as code 0, so an empty DataType shows 普通文本型. Text that is not a number
// comes back unchanged, and a code the list lacks, such as 9, is shown as "9".
QString CaptionOfCode(const QString& list, const QString& stored) {
  const int code = stored.trimmed().isEmpty() ? 0 : stored.trimmed().toInt();
  bool numeric = true;
  if (!stored.trimmed().isEmpty()) stored.trimmed().toInt(&numeric);
  if (!numeric) return stored;
  for (const auto& e : CodedEntries(list))
    if (e.first == code) return e.second;
  return QString::number(code);
}

// The number a text begins with ("12ab" 12, "abc" 0).
int LeadingNumber(const QString& text) {
  // A sign is accepted only in front. A sign alone, or digits too large for an int, give 0, just
  // as text without a leading number does.
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
  while (end < t.size() && t[end].isDigit()) ++end;
  bool ok = false;
  const int v = t.left(end).toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

QString RemarkCaption() { return QStringLiteral("备注说明行"); }
// Must stay "@" followed by RemarkCaption(): PlaceField builds the stored field text that way, and
// HasSame compares against this value to leave remark cells out.
QString RemarkField() { return QStringLiteral("@备注说明行"); }

// Sets up the designer for orders. The table names chosen here also steer later code: LoadSoftList
// uses its fixed module list for "OrderList", and PlaceField also fills OrderType for
// "OrderField".
DesignerSpec Init(int orderType, int softID, const QString& dftRptTable) {
  DesignerSpec s;
  s.mlngCurSoftID = softID;
  s.mlngObjID = orderType;
  s.mlngListGridType = kBillKindGrid;
  s.mstrListTable = QStringLiteral("OrderList");
  s.mstrFieldTable = QStringLiteral("OrderField");
  s.mstrDftRptTable = dftRptTable;
  return s;
}

// Leaves the table names and the list's grid type at the DesignerSpec defaults, unlike Init.
DesignerSpec InitEx(int gridType, int softID, const QString& dftRptTable) {
  DesignerSpec s;
  s.mlngCurSoftID = softID;
  s.mlngObjID = gridType;
  s.mstrDftRptTable = dftRptTable;
  return s;
}

// Turns on group mode, in which LoadTableList lists the type gridType and those whose ParentID is
// gridType instead of a module's types. A gridTypeSel of 0 or less keeps the type already chosen.
// Call it before the spec is given to DBStyle, which keeps its own copy.
void SetGroupType(DesignerSpec& spec, int gridType, int gridTypeSel, const QString& groupName) {
  spec.mlngGroupGridType = gridType;
  if (gridTypeSel > 0) spec.mlngObjID = gridTypeSel;
  spec.mlngGroupMode = 1;
  spec.mstrGroupName = groupName;
}

// A grid may be left null: the methods test the grid they draw on and skip the work when it is not
// there.
DBStyle::DBStyle(core::DbTool& sys, DesignerSpec spec, Grids grids) : db_(sys), spec_(std::move(spec)), g_(grids) {
  // The template tables are configuration: only the two known names are used.
  if (spec_.mstrDftRptTable.compare(QStringLiteral("OrderDftRpt"), Qt::CaseInsensitive) != 0)
    spec_.mstrDftRptTable = QStringLiteral("DBTblDftRpt");
  else
    spec_.mstrDftRptTable = QStringLiteral("OrderDftRpt");
}

// A table name cannot be bound as a parameter, so it goes into the statement quoted, while the
// values are bound with question marks.
QString DBStyle::CellTableQuoted() const { return core::DbTool::QuoteIdentifier(spec_.mstrFieldTable); }
QString DBStyle::ListTableQuoted() const { return core::DbTool::QuoteIdentifier(spec_.mstrListTable); }

// The loaders find columns by key and start at FixedRows, so the grids must be set up here before
// anything is loaded.
void DBStyle::InitGrids() {
  if (g_.page) {
    grid::mdlGridEx::InitGrid(*g_.page, spec_.mlngListGridType, true, 0);
    const int format = g_.page->ColIndex(QStringLiteral("Format"));
    if (format >= 0)
      g_.page->setColComboList(format, QStringLiteral("|yyyymmdd|yymmdd|yyyy0000|_yyyymmdd_|yyyymm0000|yyyymm-0000|"
                                                      "yyyymmdd-0000|main000|main0000|main00000|00000|000000|"
                                                      "00000000||000000000"));
    const int rpt = g_.page->ColIndex(QStringLiteral("RptFileName"));
    if (rpt >= 0) g_.page->setColComboList(rpt, QStringLiteral("..."));
  }
  if (g_.prop) {
    grid::mdlGridEx::InitGrid(*g_.prop, kTemplateGrid, true, 0);
    const int file = g_.prop->ColIndex(QStringLiteral("FileName"));
    if (file >= 0) g_.prop->setColComboList(file, QStringLiteral("..."));
  }
  if (g_.propEx) {
    grid::FlexGridModel& s = *g_.propEx;
    // Column 0 is the narrow fixed margin, 1 the property name and 2 its value. The sheet methods
    // address 1 and 2 by number, so the order must not change.
    s.setCols(3);
    s.setFixedCols(1);
    s.setRows(1);
    s.setFixedRows(1);
    s.setTextMatrix(0, 1, QStringLiteral("属性"));
    s.setTextMatrix(0, 2, QStringLiteral("值"));
    s.setColKey(1, QStringLiteral("Code"));
    s.setColKey(2, QStringLiteral("Value"));
    s.setColWidth(0, 315);
    s.setColWidth(1, 1575);
    s.setColWidth(2, 1725);
  }
  if (g_.field) {
    // Leaves just the fixed row and column; LoadTableField gives the raster its size once a type
    // is known.
    g_.field->setRows(1);
    g_.field->setFixedRows(1);
    g_.field->setCols(1);
    g_.field->setFixedCols(1);
  }
}

QList<Module> DBStyle::LoadSoftList(int* selected) {
  QList<Module> out;
  // Set before any return, so the caller reads -1 when the list is empty or no module matches. The
  // pointer itself may be null.
  if (selected) *selected = -1;
  if (spec_.mstrListTable != QStringLiteral("OrderList")) {
    const core::RecordsetPtr rs =
        spec_.programSoftID == 117
            ? db_.OpenRecordset(QStringLiteral("Select * From SoftParm Where SoftID=7"))
            : db_.OpenRecordset(QStringLiteral("Select * From SoftParm Order By SoftID"));
    if (!rs || rs->RecordCount() == 0) return out;
    for (; !rs->Eof(); rs->MoveNext()) out.append({rs->Text(QStringLiteral("Name")), int(rs->Int(QStringLiteral("SoftID")))});
  } else {
    out = {{QStringLiteral("所有单据"), 0},  {QStringLiteral("进货管理"), 1}, {QStringLiteral("销售管理"), 2},
           {QStringLiteral("仓库管理"), 3},  {QStringLiteral("现金银行"), 5}, {QStringLiteral("酒店管理"), 21},
           {QStringLiteral("娱乐管理"), 26}};
  }
  const core::RecordsetPtr type =
      db_.OpenRecordset(QStringLiteral("Select * From ") + ListTableQuoted() + QStringLiteral(" Where ID=?"), {spec_.mlngObjID});
  // The type's own module replaces the one given in the spec, so the list opens on the module the
  // type really belongs to. When the type is not found, the given module stays.
  if (type && !type->Eof()) spec_.mlngCurSoftID = int(type->Int(QStringLiteral("SoftID")));
  for (int i = 0; i < out.size(); ++i)
    if (out[i].softID == spec_.mlngCurSoftID) {
      if (selected) *selected = i;
      break;
    }
  return out;
}

// Returns the grid row of the current type, or -1 when it is not in the list. In group mode softID
// is remembered but does not filter the rows.
int DBStyle::LoadTableList(int softID) {
  spec_.mlngCurSoftID = softID;
  if (!g_.page) return -1;
  grid::FlexGridModel& g = *g_.page;
  core::RecordsetPtr rs;
  const QString from = QStringLiteral("Select * From ") + ListTableQuoted();
  if (spec_.mlngGroupMode == 1)
    rs = db_.OpenRecordset(from + QStringLiteral(" Where (GridType=? Or ParentID=?) Order By ID"),
                           {spec_.mlngGroupGridType, spec_.mlngGroupGridType});
  else if (spec_.programSoftID == 117)
    rs = db_.OpenRecordset(from + QStringLiteral(" Where SoftID=? And ID=7001 Order By ID"), {softID});
  else
    rs = db_.OpenRecordset(from + QStringLiteral(" Where SoftID=? Order By ID"), {softID});
  // The rows are emptied before the query's result is tested, so a failed or empty query leaves no
  // types of the previous module on show.
  g.setRows(g.FixedRows());
  const int parentCol = g.ColIndex(QStringLiteral("ParentID"));
  if (parentCol >= 0) {
    // The parent number is of use only in group mode, where its column carries the outline.
    g.setColHidden(parentCol, spec_.mlngGroupMode != 1);
    if (spec_.mlngGroupMode == 1) g.setOutlineCol(parentCol);
  }
  if (!rs) {
    kDBStyleLog.Error(QStringLiteral("LoadTableList"), db_.LastError());
    return -1;
  }
  if (rs->RecordCount() == 0) return -1;
  int current = -1;
  {
    // The block closes the bulk change before SelectTypeRow below starts loading the other grids.
    grid::BulkChange bulk(g);
    g.setRows(g.FixedRows() + rs->RecordCount());
    int r = g.FixedRows();
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
      const int id = int(rs->Int(QStringLiteral("ID")));
      // RowOfType and SelectTypeRow identify the type by this row data, not by the text of the ID
      // column.
      g.setRowData(r, id);
      for (const char* name : kTypeCols) {
        const QString key = QString::fromLatin1(name);
        const int c = g.ColIndex(key);
        // A column missing from the grid or from the table is passed over, so the one name list
        // serves both list tables.
        if (c < 0 || !rs->HasField(key)) continue;
        g.setTextMatrix(r, c, rs->IsNull(key) ? QString() : rs->Text(key));
      }
      // The outline of base and derived types is drawn when a group picks its type.
      if (spec_.mlngGroupMode == 1) g.setIsSubtotal(r, true);
      // A type with a parent is drawn one level below its base: ParentID 0 gives level 0, ParentID
      // 7001 gives level 1.
      g.setRowOutlineLevel(r, rs->Int(QStringLiteral("ParentID")) > 0 ? 1 : 0);
      if (id == spec_.mlngObjID) current = r;
    }
  }
  if (current >= 0) SelectTypeRow(current);
  return current;
}

int DBStyle::RowOfType(int id) const {
  if (!g_.page) return -1;
  for (int r = g_.page->FixedRows(); r < g_.page->Rows(); ++r)
    if (g_.page->RowData(r).toInt() == id) return r;
  return -1;
}

// Makes the row's type the current one and reloads what depends on it. A row outside the list
// changes no selection, but the raster and the templates are still reloaded for the type already
// current.
void DBStyle::SelectTypeRow(int row) {
  if (!g_.page) return;
  grid::FlexGridModel& g = *g_.page;
  if (row >= g.FixedRows() && row < g.Rows()) {
    spec_.mlngObjID = g.RowData(row).toInt();
    const int tbl = g.ColIndex(QStringLiteral("tblName"));
    if (tbl >= 0) mstrTblName_ = g.TextMatrix(row, tbl);
    const int gt = g.ColIndex(QStringLiteral("GridType"));
    // The grid type decides which GridDisp rows are offered as fields; an empty cell or a missing
    // column gives 0.
    mlngFieldGridType_ = gt >= 0 ? g.TextMatrix(row, gt).trimmed().toInt() : 0;
    LoadFieldList(mlngFieldGridType_);
  }
  LoadTableField(spec_.mlngObjID);
  LoadDftRptList(spec_.mlngObjID);
}

// ---- layout raster -------------------------------------------------------

bool DBStyle::IsContentCol(const grid::FlexGridModel& g, int c) {
  // Tests the keys LoadTableField gives the columns, such as "Field1" or "Title1". PlaceField
  // accepts content columns only, SetCellTitle title columns only.
  return g.ColKey(c).left(5) == QStringLiteral("Field");
}
bool DBStyle::IsTitleCol(const grid::FlexGridModel& g, int c) {
  return g.ColKey(c).left(5) == QStringLiteral("Title");
}

// Returns 0 for a cell outside the grid and for one without a record, so callers test for a number
// above 0 before they use it.
int DBStyle::CellID(int row, int col) const {
  if (!g_.field || !g_.field->IsValidRow(row) || !g_.field->IsValidCol(col)) return 0;
  return g_.field->Cell(grid::CellData, row, col, row, col).toInt();
}

void DBStyle::LoadTableField(int typeID) {
  if (!g_.field) return;
  const core::RecordsetPtr type =
      db_.OpenRecordset(QStringLiteral("Select * From ") + ListTableQuoted() + QStringLiteral(" Where ID=?"), {typeID});
  if (!type || type->Eof()) return;
  const int rows = int(type->Int(QStringLiteral("Rows")));
  const int cols = int(type->Int(QStringLiteral("Cols")));
  mstrTblName_ = type->Text(QStringLiteral("tblName"));
  const core::RecordsetPtr cells = db_.OpenRecordset(
      QStringLiteral("Select * From ") + CellTableQuoted() + QStringLiteral(" Where ObjID=? Order By [Row],Col"), {typeID});
  grid::FlexGridModel& g = *g_.field;
  grid::BulkChange bulk(g);
  // Shrinking to the fixed rows first drops the texts and record numbers of the type shown before;
  // otherwise an edit could reach another type's record.
  g.setRows(g.FixedRows());
  g.setRows(g.FixedRows() + std::max(0, rows));
  g.setCols(g.FixedCols() + std::max(0, cols));
  // Columns come in pairs, title on the left and content on the right. With one fixed column and
  // Cols 4, c is 2 and then 4, so columns 1 and 2 become pair 1, and columns 3 and 4 pair 2.
  for (int c = g.FixedCols() + 1; c <= g.Cols() - 1; c += 2) {
    const int n = c / 2;
    g.setTextMatrix(0, c - 1, QStringLiteral("标题") + QString::number(n));
    g.setTextMatrix(0, c, QStringLiteral("内容") + QString::number(n));
    g.setColKey(c - 1, QStringLiteral("Title") + QString::number(n));
    g.setColKey(c, QStringLiteral("Field") + QString::number(n));
  }
  if (!cells) {
    kDBStyleLog.Error(QStringLiteral("LoadTableField"), db_.LastError());
    return;
  }
  for (; !cells->Eof(); cells->MoveNext()) {
    // Row and Col are stored as grid positions with the fixed ones counted, so the first cell is
    // on row 1. Col is the content column, and the title goes one to its left.
    const int r = int(cells->Int(QStringLiteral("Row")));
    const int c = int(cells->Int(QStringLiteral("Col")));
    if (r < g.FixedRows()) continue;
    // A cell on the row just below the raster adds that row; one further
    // down stays unshown.
    if (r == g.Rows()) g.setRows(g.Rows() + 1);
    // Records arrive ordered by Row, so the raster can grow step by step. With rows 1 to 3 drawn,
    // records on 4 and 5 both get a row, but one on 7 with none on 6 is skipped.
    if (r >= g.Rows()) continue;
    if (c >= g.FixedCols() + 1 && c <= g.Cols() - 1) {
      g.setTextMatrix(r, c - 1, cells->Text(QStringLiteral("Title")));
      g.setTextMatrix(r, c, cells->Text(QStringLiteral("Field")));
      // This number ties the cell to its record; CellID reads it for each later edit.
      g.setCell(grid::CellData, r, c, r, c, int(cells->Int(QStringLiteral("ID"))));
    }
    g.setTextMatrix(r, 0, QString::number(r));
  }
}

void DBStyle::LoadFieldList(int gridType) {
  mstrFieldCaptionList_.clear();
  mstrFieldComboList_.clear();
  mdicField_.clear();
  const core::RecordsetPtr rs =
      db_.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString id = rs->Text(QStringLiteral("ID"));
      const QString caption = rs->Text(QStringLiteral("Caption"));
      // A field with ID 12 and caption 单价 adds "|#12;@单价" here and is kept in mdicField_ under
      // "12K", the form of key PlaceField expects.
      mstrFieldComboList_ += QStringLiteral("|#") + id + QStringLiteral(";@") + caption;
      mstrFieldCaptionList_ += QStringLiteral("|") + caption;
      const QString key = id + QStringLiteral("K");
      mdicField_[key] = {key, rs->Text(QStringLiteral("Key")), caption};
    }
  }
  // Added outside the query's test, so a remark line is on offer even when no fields were found.
  // Its code is empty because PlaceField makes one from the position.
  mstrFieldComboList_ += QStringLiteral("|#-1;") + RemarkField();
  mstrFieldCaptionList_ += QStringLiteral("|") + RemarkCaption();
  mdicField_[QStringLiteral("-1K")] = {QStringLiteral("-1K"), QString(), RemarkCaption()};
}

// An empty key clears the cell, a known key updates the cell's record or inserts one, and an
// unknown key changes nothing. The grid is touched only after the database has accepted the
// change, so the two stay in step.
bool DBStyle::PlaceField(int row, int col, const QString& key) {
  if (!g_.field) return false;
  grid::FlexGridModel& g = *g_.field;
  if (row < g.FixedRows() || !g.IsValidRow(row) || !IsContentCol(g, col)) return false;
  const int id = CellID(row, col);
  const QString table = CellTableQuoted();
  if (key.isEmpty()) {
    if (id > 0 && !db_.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=? And ObjID=?"),
                               {id, spec_.mlngObjID})) {
      kDBStyleLog.Error(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
      return false;
    }
    // The cleared cell forgets its record: a later title beside it or a
    // field placed in it never reaches the deleted number.
    g.setTextMatrix(row, col, QString());
    g.setCell(grid::CellData, row, col, row, col, QVariant());
    return true;
  }
  const auto it = mdicField_.find(key);
  if (it == mdicField_.end()) return false;
  const FieldEntry& p = it->second;
  const bool remark = key == QStringLiteral("-1K");
  const bool orderField = spec_.mstrFieldTable == QStringLiteral("OrderField");
  const QString fieldText = QStringLiteral("@") + p.name;
  // A remark has no field code of its own, so one is built from its place: row 3, column 4 gives
  // "rem_ark34".
  const QString code = remark ? QStringLiteral("rem_ark") + QString::number(row) + QString::number(col) : p.code;

  core::ScopedTransaction tx(db_);
  if (!tx.ok()) return kDBStyleLog.Fail(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
  // A remark does not take over the cell's old record. Whatever is stored at this position is
  // deleted and a new record inserted, so no properties of the former field remain.
  if (remark && !db_.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where [Row]=? And Col=? And ObjID=?"),
                             {row, col, spec_.mlngObjID}))
    return kDBStyleLog.Fail(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
  qint64 cellID = 0;
  // The number in the grid may be out of date. If its record no longer exists for this type,
  // cellID stays 0 and a new record is inserted, where an update would change no row and still
  // appear to succeed.
  if (!remark && id > 0) {
    const QVariant found = db_.Scalar(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ID=? And ObjID=?"),
                                      {id, spec_.mlngObjID});
    if (found.isValid() && !found.isNull()) cellID = id;
  }
  bool ok = false;
  if (cellID > 0) {
    QString sql = QStringLiteral("Update ") + table +
                  QStringLiteral(" Set ObjID=?, GridType=?, [Row]=?, Col=?, Title=?, Field=?, Code=?");
    QVariantList values{spec_.mlngObjID, spec_.mlngObjID, row, col, p.name, fieldText, code};
    // OrderField has an OrderType column besides ObjID and GridType, and all three take the type's
    // number. The insert below does the same.
    if (orderField) {
      sql += QStringLiteral(", OrderType=?");
      values << spec_.mlngObjID;
    }
    sql += QStringLiteral(" Where ID=?");
    values << cellID;
    ok = db_.Execute(sql, values);
  } else {
    // The number is drawn inside the same transaction that inserts the record.
    const std::optional<qint64> next = core::DrawIds(db_, spec_.mstrFieldTable, QStringLiteral("ID"));
    if (!next) return kDBStyleLog.Fail(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
    cellID = *next;
    QString cols = QStringLiteral("ID, ObjID, GridType, [Row], Col, Title, Field, Code");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{cellID, spec_.mlngObjID, spec_.mlngObjID, row, col, p.name, fieldText, code};
    if (orderField) {
      cols += QStringLiteral(", OrderType");
      marks += QStringLiteral(", ?");
      values << spec_.mlngObjID;
    }
    if (remark) {
      cols += QStringLiteral(", Style");
      marks += QStringLiteral(", ?");
      // 8 is the code of 备注说明行 in StyleList; HasSame also recognises a remark by it.
      values << 8;
    }
    ok = db_.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + cols + QStringLiteral(") Values (") +
                         marks + QStringLiteral(")"),
                     values);
  }
  if (!ok || !tx.Commit()) return kDBStyleLog.Fail(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
  // Placing a field resets the title to the field's caption, in the record as well as here, so a
  // title typed earlier is replaced.
  g.setTextMatrix(row, col - 1, p.name);
  g.setTextMatrix(row, col, fieldText);
  g.setCell(grid::CellData, row, col, row, col, int(cellID));
  g.setTextMatrix(row, 0, QString::number(row));
  return true;
}

bool DBStyle::SetCellTitle(int row, int col, const QString& title) {
  if (!g_.field || row < g_.field->FixedRows() || !IsTitleCol(*g_.field, col)) return false;
  // The record belongs to the content cell, one column to the right of the title.
  const int id = CellID(row, col + 1);
  if (id <= 0) return false;  // a caption beside an empty cell has no record
  if (!db_.Execute(QStringLiteral("Update ") + CellTableQuoted() + QStringLiteral(" Set Title=? Where ID=? And ObjID=?"),
                   {title, id, spec_.mlngObjID}))
    return kDBStyleLog.Fail(QStringLiteral("grdField_ValidateEdit"), db_.LastError());
  g_.field->setTextMatrix(row, col, title);
  return true;
}

// ---- property sheet -----------------------------------------------------------

QString DBStyle::SheetList(const QString& name) {
  // An empty result means the property has no coded list. The sheet then shows the stored value as
  // it is, and EditSheetValue takes a title or a number instead of an entry.
  const QString n = name.toLower();
  if (n == QStringLiteral("style")) return StyleList();
  if (n == QStringLiteral("dataformat")) return DataFormatList();
  if (n == QStringLiteral("hasbutton")) return HasButtonList();
  if (n == QStringLiteral("datatype")) return DataTypeList();
  return QString();
}

bool DBStyle::SheetRowEditable(const QString& name) {
  // These name the record, its field and its place in the raster, which PlaceField sets; changing
  // them in the sheet would part the record from the cell that shows it.
  static const QSet<QString> fixed{QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("row"),
                                   QStringLiteral("col")};
  return !name.isEmpty() && !fixed.contains(name.toLower());
}

void DBStyle::LoadFieldProp(int cellID) {
  if (!g_.propEx) return;
  grid::FlexGridModel& s = *g_.propEx;
  s.setRows(s.FixedRows());
  // Reset before the lookup, so the sheet refuses edits while no record is loaded instead of
  // writing to the previous one.
  sheetCellID_ = 0;
  if (cellID <= 0) return;
  const core::RecordsetPtr rs =
      db_.OpenRecordset(QStringLiteral("Select * From ") + CellTableQuoted() + QStringLiteral(" Where ID=?"), {cellID});
  if (!rs || rs->Eof()) return;
  sheetCellID_ = cellID;
  for (const char* n : kSheetNames) {
    const QString name = QString::fromLatin1(n);
    const int r = s.Rows();
    s.setRows(r + 1);
    s.setTextMatrix(r, 1, name);
    // A property the table lacks and one that is null both count as empty; a coded property then
    // shows the caption of code 0.
    const QString value = rs->HasField(name) && !rs->IsNull(name) ? rs->Text(name) : QString();
    const QString list = SheetList(name);
    s.setTextMatrix(r, 2, list.isEmpty() ? value : CaptionOfCode(list, value));
  }
}

// Reads the value back from the database, so the row shows what is really stored after a refused,
// failed or successful edit.
void DBStyle::RestoreSheetRow(int row) {
  if (!g_.propEx || sheetCellID_ <= 0) return;
  grid::FlexGridModel& s = *g_.propEx;
  const QString name = s.TextMatrix(row, 1);
  // Some sheet names may have no column in this field table, and selecting such a column would
  // fail; the row is then left as it is.
  if (!db_.TableColumns(spec_.mstrFieldTable).contains(name, Qt::CaseInsensitive)) return;
  const QVariant v = db_.Scalar(QStringLiteral("Select ") + core::DbTool::QuoteIdentifier(name) + QStringLiteral(" From ") +
                                    CellTableQuoted() + QStringLiteral(" Where ID=?"),
                                {sheetCellID_});
  const QString value = v.isNull() ? QString() : v.toString();
  const QString list = SheetList(name);
  s.setTextMatrix(row, 2, list.isEmpty() ? value : CaptionOfCode(list, value));
}

// Stores one property of the loaded record. Titles are kept as typed, coded properties as their
// code, and the rest as whole numbers. The result is true only when the update succeeded.
bool DBStyle::EditSheetValue(int row, const QString& text) {
  if (!g_.propEx || sheetCellID_ <= 0 || row < g_.propEx->FixedRows() || row >= g_.propEx->Rows()) return false;
  const QString name = g_.propEx->TextMatrix(row, 1);
  const QString lower = name.toLower();
  // Only the sheet's own names reach a statement, as column names.
  bool known = false;
  for (const char* n : kSheetNames) known = known || name == QString::fromLatin1(n);
  if (!known || !SheetRowEditable(name)) {
    RestoreSheetRow(row);
    return false;
  }
  QVariant value;
  const QString list = SheetList(name);
  if (lower == QStringLiteral("title")) {
    value = text;
  } else if (!list.isEmpty()) {
    const QString t = text.trimmed();
    // Either the caption or the code is accepted: for DataType both "数字型" and "1" store 1.
    for (const auto& e : CodedEntries(list))
      if (e.second == t || QString::number(e.first) == t) {
        value = e.first;
        break;
      }
    if (!value.isValid()) {  // no entry of the list: nothing is stored
      RestoreSheetRow(row);
      return false;
    }
  } else {
    // The remaining properties are stored as numbers, so "3行" is saved as 3 and text without a
    // leading number as 0.
    value = LeadingNumber(text);
  }
  const bool ok = db_.Execute(QStringLiteral("Update ") + CellTableQuoted() + QStringLiteral(" Set ") +
                                  core::DbTool::QuoteIdentifier(name) + QStringLiteral("=? Where ID=?"),
                              {value, sheetCellID_});
  if (!ok) kDBStyleLog.Error(QStringLiteral("grdPropEx_ValidateEdit"), db_.LastError());
  RestoreSheetRow(row);
  if (ok && lower == QStringLiteral("title") && g_.field) {
    // The title cell beside the record follows at once.
    for (int r = g_.field->FixedRows(); r < g_.field->Rows(); ++r)
      for (int c = g_.field->FixedCols() + 1; c < g_.field->Cols(); c += 2)
        if (CellID(r, c) == sheetCellID_) g_.field->setTextMatrix(r, c - 1, text);
  }
  return ok;
}

// ---- duplicate check ----------------------------------------------------------

bool DBStyle::HasSame() {
  if (!g_.field) return false;
  grid::FlexGridModel& g = *g_.field;
  struct Stored {
    QString code, field;
    int style = 0;
  };
  // The type's records are read once and looked up by number, so the comparison rests on the
  // stored code and field, not on the text in the grid.
  std::map<int, Stored> stored;
  const core::RecordsetPtr rs = db_.OpenRecordset(
      QStringLiteral("Select ID, Code, Field, Style From ") + CellTableQuoted() + QStringLiteral(" Where ObjID=?"),
      {spec_.mlngObjID});
  if (!rs) {
    kDBStyleLog.Error(QStringLiteral("HasSame"), db_.LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext())
    stored[int(rs->Int(QStringLiteral("ID")))] = {rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Field")),
                                                  int(rs->Int(QStringLiteral("Style")))};
  bool result = false;
  QList<int> doomed;
  // The bound field decides what is a duplicate, not the caption shown:
  // two fields may carry the same caption.
  std::map<QString, QPair<int, int>> seen;
  for (int i = g.FixedRows(); i < g.Rows(); ++i) {
    // Cells are visited row by row and from left to right, so the first use of a field is kept and
    // later ones are reported and marked for deletion.
    for (int k = g.FixedCols() + 1; k < g.Cols(); k += 2) {
      const QString s = g.TextMatrix(i, k);
      if (s.isEmpty()) continue;
      const int id = CellID(i, k);
      const auto it = stored.find(id);
      // A cell without a record is judged by the text it shows.
      const QString field = it != stored.end() ? it->second.field : s;
      const QString code = it != stored.end() ? it->second.code.trimmed() : QString();
      const bool remark = field == RemarkField() || (it != stored.end() && it->second.style == 8);
      if (remark) continue;
      // The ID field is refused and its record marked for deletion, but this does not make the
      // result true; only a duplicate does.
      if (field == QStringLiteral("@ID") || code.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
        platform::MsgBox(QStringLiteral("ID不能放在设计录入界面！"));
        if (id > 0) doomed << id;
        continue;
      }
      // The code decides when there is one, without regard to case: "Price" and "PRICE" are the
      // same field. Without a code the field text is compared as it stands.
      const QString key = code.isEmpty() ? field : code.toLower();
      const auto first = seen.find(key);
      if (first != seen.end()) {
        platform::MsgBox(s + QStringLiteral(" 在第[") + QString::number(first->second.first) + QStringLiteral("行，第") +
                             QString::number(first->second.second) + QStringLiteral("列]和第[") + QString::number(i) +
                             QStringLiteral("行，第") + QString::number(k) +
                             QStringLiteral("列]已经有该字段 重复选择使用了！"),
                         platform::Buttons::Ok, platform::Icon::Warning);
        if (id > 0) doomed << id;
        result = true;
        continue;
      }
      seen[key] = {i, k};
    }
  }
  // The deletions wait until the walk is over, so no transaction stays open while a message box
  // waits for the user. They succeed or fail together, and a failure is logged without changing
  // the result.
  if (!doomed.isEmpty()) {
    core::ScopedTransaction tx(db_);
    bool ok = tx.ok();
    for (int id : doomed)
      ok = ok && db_.Execute(QStringLiteral("Delete From ") + CellTableQuoted() + QStringLiteral(" Where ID=? And ObjID=?"),
                             {id, spec_.mlngObjID});
    if (!ok || !tx.Commit()) kDBStyleLog.Error(QStringLiteral("HasSame"), db_.LastError());
  }
  return result;
}

}  // namespace designer
