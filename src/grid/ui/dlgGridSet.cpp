// The grid settings dialog: the window, opening, loading the column rows,
// editing rules, row commands, formula check and closing. Saving and
// applying are in dlgGridSetSave.cpp.

#include "grid/ui/dlgGridSet.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "core/mdlSystemSysDb.h"
#include "grid/CellText.h"
#include "grid/GridFormula.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExOrder.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace grid {

namespace {

// Each entry pairs a number with its caption. The cells hold the number, as LoadRows writes it, so
// 8 stands for 字符串.
const QString kDataTypes = QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
const QString kAlignments = QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
const QString kSortModes = QStringLiteral("Asc|Desc");
const QString kEditTypes = QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck");

// One column of the settings grid. The key becomes the column key through which the rest of the
// dialog finds the column, so renaming one here means changing each lookup of it.
struct SettingsCol {
  const char* key;
  QString header;
  int width;
  int type;
};

// The settings grid's columns in order (column 0 is the order number).
const QList<SettingsCol>& SettingsCols() {
  // Positions matter for the first two entries: buildControls hides column 1 (ID) by index,
  // prepareSettingsGrid makes it the outline column, and column 0 has no key at all. New columns
  // belong after them.
  static const QList<SettingsCol> cols{
      {"", QString(), 600, TypeLong},          {"ID", QString(), 552, 0},
      {"IsShow", "显示", 552, TypeBoolean},     {"Key", "编码", 1248, 0},
      {"Name", "名称", 1260, 0},                {"Caption", "显示标题", 1680, 0},
      {"SqlNo", "排序次序", 900, 0},            {"SortMode", "升降序", 864, 0},
      {"Width", "宽度", 852, 0},                {"DataType", "数据类型", 948, 0},
      {"Format", "格式", 828, 0},               {"EditType", "编辑方式", 1380, 0},
      {"Alignment", "对齐方式", 852, 0},        {"SQLFlag", "查询标志", 828, TypeBoolean},
  };
  return cols;
}

QString BoolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

QString Key(const FlexGrid& g, int c) { return g.ColKey(c); }

}  // namespace

// The global connections are read once, here. The dialog keeps plain pointers, so both databases
// must outlive it; either may be null, and loading checks for that.
dlgGridSet::dlgGridSet(QWidget* parent) : dlgGridSet(core::gDbSys.get(), core::gDbAdo.get(), parent) {}

dlgGridSet::dlgGridSet(core::DbTool* systemDb, core::DbTool* accountDb, QWidget* parent)
    : QDialog(parent), sys_(systemDb), account_(accountDb) {
  setObjectName(QStringLiteral("dlgGridSet"));
  setWindowTitle(QStringLiteral("表格设置"));
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowMinMaxButtonsHint);
  buildControls();
  resize(TwipsToPixels(12300), TwipsToPixels(5928));
}

dlgGridSet::~dlgGridSet() = default;

void dlgGridSet::buildControls() {
  auto* top = new QHBoxLayout;
  lblGrid = new QLabel(QStringLiteral("当前表格："), this);
  lblGrid->setObjectName(QStringLiteral("lblGrid"));
  cmbGrid = new QComboBox(this);
  cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
  cmbGrid->setMinimumWidth(260);
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const QList<QPair<QString, QString>> buttons{{"顶部", "Top"},   {"向上", "Up"},     {"向下", "Down"},
                                               {"底部", "Bottom"}, {"增加", "Add"},    {"删除", "Delete"},
                                               {"确定", "OK"},     {"应用", "Apply"},  {"取消", "Cancel"}};
  for (const auto& [caption, key] : buttons) {
    QAction* a = tbrTop->addAction(caption);
    a->setObjectName(key);
    // The key is captured by value because the button list is local and gone by the time an action
    // fires.
    connect(a, &QAction::triggered, this, [this, k = key] { ButtonClick(k); });
  }
  top->addWidget(lblGrid);
  top->addWidget(cmbGrid);
  top->addStretch();
  top->addWidget(tbrTop);

  grdCols = new FlexGrid(this);
  grdCols->setObjectName(QStringLiteral("grdCols"));
  grdCols->setEditable(EditKeyboardMouse);
  grdCols->setCols(SettingsCols().size());
  grdCols->setRows(1);
  grdCols->setFixedRows(1);
  for (int c = 0; c < SettingsCols().size(); ++c) {
    const SettingsCol& sc = SettingsCols()[c];
    grdCols->setColKey(c, QString::fromLatin1(sc.key));
    grdCols->setTextMatrix(0, c, sc.header);
    grdCols->setColWidth(c, sc.width);
    grdCols->setColDataType(c, sc.type);
  }
  grdCols->setColHidden(1, true);
  grdCols->setColHidden(grdCols->ColIndex(QStringLiteral("EditType")), true);
  // grdBeforeEdit decides which cells may be edited, and grdValidateEdit notes that something
  // changed.
  connect(grdCols, &FlexGrid::BeforeEdit, this, &dlgGridSet::grdBeforeEdit);
  connect(grdCols, &FlexGrid::ValidateEdit, this, &dlgGridSet::grdValidateEdit);

  cmdCheck = new QPushButton(QStringLiteral("检查公式"), this);
  cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
  Label1 = new QLabel(QStringLiteral("执行参数等式注意用;分开"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txtFuncList = new QPlainTextEdit(this);
  txtFuncList->setObjectName(QStringLiteral("txtFuncList"));
  txtFuncList->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFuncList->setMaximumHeight(70);
  // Checks the text as it stands in the box, saved or not. It needs the account database; without
  // the system database the loaded table name is used directly. An empty verdict shows no message.
  connect(cmdCheck, &QPushButton::clicked, this, [this] {
    const QString formulas = txtFuncList->toPlainText();
    if (!account_) return;
    const QString table = sys_ ? GridFormula::FormulaTable(*sys_, tableName_) : tableName_;
    const QStringList failures = GridFormula::CheckFuncList(*account_, table, formulas);
    const QString verdict = GridFormula::CheckVerdict(failures, formulas);
    if (verdict.isEmpty()) return;
    platform::MsgBox(verdict, platform::Buttons::Ok,
                     failures.isEmpty() ? platform::Icon::Information : platform::Icon::Warning);
  });
  auto* formula = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(cmdCheck);
  left->addWidget(Label1);
  formula->addLayout(left);
  formula->addWidget(txtFuncList, 1);

  chkShow = new QCheckBox(QStringLiteral("隐藏不显示的列"), this);
  chkShow->setObjectName(QStringLiteral("chkShow"));
  connect(chkShow, &QCheckBox::toggled, this, &dlgGridSet::chkShowClick);
  chkWordWrap = new QCheckBox(QStringLiteral("表格宽度不够时文字自动换行"), this);
  chkWordWrap->setObjectName(QStringLiteral("chkWordWrap"));
  lblRowHeight = new QLabel(QStringLiteral("行高"), this);
  lblRowHeight->setObjectName(QStringLiteral("lblRowHeight"));
  // The texts here and in txtFixRows are only starting values; LoadRows replaces them with those
  // of the grid style.
  txtRowHeigh = new QLineEdit(QStringLiteral("300"), this);
  txtRowHeigh->setObjectName(QStringLiteral("txtRowHeigh"));
  lblFixRows = new QLabel(QStringLiteral("列表头行数"), this);
  lblFixRows->setObjectName(QStringLiteral("lblFixRows"));
  txtFixRows = new QLineEdit(QStringLiteral("1"), this);
  txtFixRows->setObjectName(QStringLiteral("txtFixRows"));
  for (QLineEdit* e : {txtRowHeigh, txtFixRows}) e->setMaximumWidth(70);
  auto* bottom = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{chkShow, chkWordWrap, lblRowHeight, txtRowHeigh, lblFixRows,
                                                    txtFixRows})
    bottom->addWidget(w);
  bottom->addStretch();

  auto* main = new QVBoxLayout(this);
  main->setObjectName(QStringLiteral("elcMain"));
  main->addLayout(top);
  main->addWidget(grdCols, 1);
  main->addLayout(formula);
  main->addLayout(bottom);
}

// Must be called before the dialog is shown, since the first showEvent loads the settings for
// currentType_. That value later follows the combo box, while givenType_ keeps the type passed in
// here. A non-zero lShowSqlNo selects the view for sort settings.
void dlgGridSet::Init(FlexGrid* Grid, int lGridType, int lShowSqlNo, FlexGrid* GridSum) {
  grid_ = Grid;
  gridSum_ = GridSum;
  currentType_ = lGridType;
  givenType_ = lGridType;
  showSqlNo_ = lShowSqlNo;
  followCallersWindow();
}

// The dialog sets the grid of the window it was opened from, and is often a
// child of it: when that window is closed (its list, form or sub-window), the
// dialog closes too. Left open, it edited a grid that was going away, and the
// window's deletion, run by the events a command lets through (the progress
// display of 上移), took the dialog along in the middle of the command.
void dlgGridSet::followCallersWindow() {
  for (QWidget* w = grid_ ? grid_->parentWidget() : nullptr; w; w = w->parentWidget()) {
    // Walks up from the grid to its top-level window and watches that window and each
    // delete-on-close widget on the way. For a grid in such a sub-window, both the sub-window and
    // the main window are watched.
    if (w->isWindow() || w->testAttribute(Qt::WA_DeleteOnClose)) w->installEventFilter(this);
    if (w->isWindow()) break;
  }
  if (grid_)
    connect(grid_, &QObject::destroyed, this, [this] {
      if (isVisible()) close();
    });
}

bool dlgGridSet::eventFilter(QObject* watched, QEvent* e) {
  if (watched != this) {
    // A close the window takes hides it at once; one it refuses leaves it
    // shown, and a later hide (a sub-window minimised) is no close.
    if (e->type() == QEvent::Close) {
      callerClosing_ = watched;
      // The timer runs only once control is back in the event loop. The Hide of an accepted close
      // comes before that and still finds the mark; after a refused close the mark is gone by the
      // time of any later Hide.
      QTimer::singleShot(0, this, [this] { callerClosing_ = nullptr; });
    } else if (e->type() == QEvent::Hide && callerClosing_ == watched && isVisible()) {
      close();
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Loads before the first display and again when the dialog is reopened, because FormUnload clears
// loaded_.
void dlgGridSet::showEvent(QShowEvent* e) {
  if (!loaded_) FormLoad();
  QDialog::showEvent(e);
}

// Restores the dialog's state for the current type, then fills it. Both the check box and the
// window position are stored per grid type: type 12 uses the setting "chkShow12".
void dlgGridSet::FormLoad() {
  loaded_ = true;
  unloaded_ = false;
  // With a type given, the dialog is bound to that grid and the combo box can't be changed.
  cmbGrid->setEnabled(currentType_ <= 0);
  core::mdlSystem::InitToolBarIcons(tbrTop);
  chkShow->setChecked(core::mdlReg::ReadAppSetting(QStringLiteral("chkShow") + QString::number(currentType_), 0).toInt() != 0);
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(currentType_));
  InitSetting();
}

void dlgGridSet::InitSetting() {
  if (!sys_) return;
  const core::RecordsetPtr rs =
      sys_->OpenRecordset(QStringLiteral("Select * From GridList where GridType =?"), {currentType_});
  if (!rs) {
    core::mdlFile::WriteErrorLog(this, QStringLiteral("InitSetting"), QString(), sys_->LastError());
    return;
  }
  // Clearing and filling the combo box would otherwise run cmbGridClick for half-filled lists. The
  // selection below is silent too, so the rows are loaded by the direct call that follows it.
  const QSignalBlocker quiet(cmbGrid);
  cmbGrid->clear();
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString type = rs->Text(QStringLiteral("GridType"));
    setWindowTitle(QStringLiteral("列设置[") + rs->Text(QStringLiteral("ChineseName")) + QStringLiteral("][GridType=") +
                   QString::number(currentType_) + QLatin1Char(']'));
    cmbGrid->addItem(rs->Text(QStringLiteral("ChineseName")) + rs->Text(QStringLiteral("TblName")) +
                         QStringLiteral(" GridType=") + type,
                     type.toInt());
  }
  const int i = cmbGrid->findData(currentType_);
  // A type that GridList doesn't contain leaves the settings grid without rows loaded.
  if (i < 0) return;
  cmbGrid->setCurrentIndex(i);
  cmbGridClick();
  // InitSetting runs again when the dialog is reopened; the unique connection keeps one change of
  // the combo box from loading the rows twice.
  connect(cmbGrid, &QComboBox::currentIndexChanged, this, &dlgGridSet::cmbGridClick, Qt::UniqueConnection);
}

void dlgGridSet::cmbGridClick() {
  const int type = cmbGrid->currentData().toInt();
  // The conditions are evaluated in order, so the question appears only for a different type with
  // pending edits, and the save runs only after Yes. On No the edits are dropped by the reload
  // below.
  if (type != currentType_ && IsChangeGrid &&
      platform::MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"), platform::Buttons::YesNo,
                       platform::Icon::Question) == platform::Yes &&
      !SaveGridSetting()) {
    // The edits were refused: stay on them rather than drop them.
    const QSignalBlocker quiet(cmbGrid);
    cmbGrid->setCurrentIndex(cmbGrid->findData(currentType_));
    return;
  }
  // Set only after the save above, so that until then currentType_ still names the grid whose
  // edits are being saved.
  currentType_ = type;
  LoadRows(type);
}

void dlgGridSet::prepareSettingsGrid() {
  FlexGrid& g = *grdCols;
  g.setWordWrap(true);
  // Cutting the grid back to its fixed rows drops the rows of the type shown before.
  g.setRows(g.FixedRows());
  g.setColComboList(g.ColIndex(QStringLiteral("DataType")), kDataTypes);
  g.setColComboList(g.ColIndex(QStringLiteral("Alignment")), kAlignments);
  g.setColComboList(g.ColIndex(QStringLiteral("SortMode")), kSortModes);
  // The grid has two views. With showSqlNo_ set it shows SqlNo and SortMode and hides Width,
  // DataType, Alignment and Format; otherwise the reverse.
  const bool sortView = showSqlNo_ != 0;
  for (const char* k : {"SqlNo", "SortMode"}) g.setColHidden(g.ColIndex(QString::fromLatin1(k)), !sortView);
  for (const char* k : {"Width", "DataType", "Alignment", "Format"})
    g.setColHidden(g.ColIndex(QString::fromLatin1(k)), sortView);
  g.setColHidden(g.ColIndex(QStringLiteral("Name")), true);
  g.setColWidth(0, 600);
  g.setColDataType(0, TypeLong);
  g.setOutlineCol(1);
  g.setOutlineBar(OutlineBarSimpleLeaf);
}

// Fills the controls from the cached grid style and the rows from GridDisp, one row per column of
// the target grid. When the style or the query is missing, the error is logged and the rows shown
// before stay, since the settings grid is cleared only after both succeed.
void dlgGridSet::LoadRows(int gridType) {
  const QString proc = QStringLiteral("cmbGrid_Click");
  const clsGridDispPtr disp = mdlGridEx::CachedGridDisp(gridType);
  if (!disp) {
    core::mdlFile::WriteErrorLog(this, proc, QString(), QStringLiteral("没有表格样式 ") + QString::number(gridType));
    return;
  }
  txtRowHeigh->setText(QString::number(disp->GetRowHeightMin()));
  chkWordWrap->setChecked(disp->GetWordWrap() != 0);
  txtFixRows->setText(QString::number(disp->GetFixRows()));
  txtFuncList->setPlainText(disp->GetFuncList());
  if (!sys_) return;
  core::DbTool& sys = *sys_;
  tableName_ = sys.Scalar(QStringLiteral("Select TblName From GridList Where GridType=? "), {gridType}).toString();
  fields_.reset();
  // A table name can't be bound as a parameter, so it is joined into the SQL only when it is a
  // valid identifier. The condition 1=-1 matches no row: the recordset just describes the table's
  // fields.
  if (!tableName_.isEmpty() && account_ && core::DbTool::IsValidIdentifier(tableName_))
    fields_ = account_->OpenRecordset(QStringLiteral("Select * From ") + tableName_ + QStringLiteral(" Where 1=-1"));
  const core::RecordsetPtr rs =
      sys.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
  if (!rs) {
    core::mdlFile::WriteErrorLog(this, proc, QString(), sys.LastError());
    return;
  }
  // Adds the field when GridDisp lacks it; later loads then find it and skip this step.
  if (!rs->HasField(QStringLiteral("SortMode"))) sys.Execute(QStringLiteral(" alter table GridDisp add SortMode varchar(50) "));
  prepareSettingsGrid();
  FlexGrid& g = *grdCols;
  const bool withName = core::gDBSysVer >= 2 && g.ColIndex(QStringLiteral("Name")) > 0;
  // Redrawing stays off while rows are added. A return placed inside the loop would leave it off.
  g.setRedraw(0);
  for (; !rs->Eof(); rs->MoveNext()) {
    // Rows are added as outline nodes of level 0, all siblings; AddRecordRow relies on this when
    // it adds a next sibling.
    const int r = g.InsertSubtotalRow(g.Rows(), 0);
    // Skips keys that have no column in the settings grid.
    auto put = [&](const char* key, const QString& text) {
      const int c = g.ColIndex(QString::fromLatin1(key));
      if (c >= 0) g.setTextMatrix(r, c, text);
    };
    const QString id = QString::number(rs->Int(QStringLiteral("ID")));
    put("ID", id);
    g.setTextMatrix(r, 0, QString::number(rs->Int(QStringLiteral("OrderNo"))));
    put("SqlNo", QString::number(rs->Int(QStringLiteral("SqlNo"))));
    put("Key", rs->Text(QStringLiteral("Key")));
    if (withName) put("Name", rs->Text(QStringLiteral("Name")));
    const QString caption = rs->Text(QStringLiteral("Caption"));
    put("Caption", caption);
    put("Width", QString::number(rs->Int(QStringLiteral("Width"))));
    put("DataType", QString::number(rs->Int(QStringLiteral("DataType"))));
    put("Alignment", QString::number(rs->Int(QStringLiteral("Alignment"))));
    put("Format", rs->Text(QStringLiteral("Format")));
    put("EditType", rs->Text(QStringLiteral("EditType")));
    // The grid shows the opposite of the stored field: IsHidden 0 becomes True and 1 becomes
    // False.
    put("IsShow", BoolText(rs->Int(QStringLiteral("IsHidden")) == 0));
    put("SQLFlag", BoolText(rs->Int(QStringLiteral("SQLFlag")) != 0));
    put("SortMode", rs->Text(QStringLiteral("SortMode")));
    // A caption with a line break gets a taller row so that its lines have room.
    if (caption.contains(QLatin1Char('\r'))) g.setRowHeight(r, 600);
    // The record's ID is kept twice, as row data and in the hidden ID column.
    g.setRowData(r, rs->Int(QStringLiteral("ID")));
  }
  g.setRedraw(1);
}

// Hides or brings back the rows whose IsShow is off. An empty cell is first filled with False, and
// text that can't be read as a boolean counts as off. Rows marked as shown are not touched.
void dlgGridSet::chkShowClick() {
  FlexGrid& g = *grdCols;
  const int c = g.ColIndex(QStringLiteral("IsShow"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (g.TextMatrix(r, c).isEmpty()) g.setTextMatrix(r, c, BoolText(false));
    if (!TextBool(g.TextMatrix(r, c)).value_or(false)) g.setRowHidden(r, chkShow->isChecked());
  }
}

// Works as a list of permitted columns: some are typed directly, others get their choices set just
// before the editor opens, and the rest, such as the order number, ID and Name, are refused. A new
// column stays read-only until its key is added here.
void dlgGridSet::grdBeforeEdit(int /*row*/, int col, bool& cancel) {
  FlexGrid& g = *grdCols;
  const QString key = Key(g, col);
  static const QStringList direct{"Key", "IsShow", "Caption", "Format", "Width", "SqlNo", "SQLFlag"};
  if (direct.contains(key)) return;
  if (key == QLatin1String("SortMode")) g.setColComboList(col, kSortModes);
  else if (key == QLatin1String("DataType")) g.setColComboList(col, kDataTypes);
  else if (key == QLatin1String("Alignment")) g.setColComboList(col, kAlignments);
  else if (key == QLatin1String("EditType")) g.setColComboList(col, kEditTypes);
  else cancel = true;
}

void dlgGridSet::grdValidateEdit(int /*row*/, int col, bool& cancel) {
  // cmbGridClick reads this flag to decide whether to offer saving before it switches grids.
  IsChangeGrid = true;
  if (Key(*grdCols, col) != QLatin1String("SQLFlag")) return;
  // Being denied either of the two rights is enough to refuse a change of SQLFlag.
  if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
    platform::Warn(QStringLiteral("只有管理员权限才能设置查询标志！"));
    cancel = true;
  }
}

// Receives the object names of the toolbar actions and compares them in lower case, so "OK"
// matches "ok". The four move keys are looked up first and passed on as numbers to ProcGridMove; a
// key that is not known does nothing.
void dlgGridSet::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  static const QHash<QString, int> moves{{"top", 4}, {"up", 2}, {"down", 3}, {"bottom", 5}};
  if (moves.contains(k)) {
    mdlGridEx::ProcGridMove(*grdCols, moves.value(k), true, sys_, QStringLiteral("GridDisp"));
  } else if (k == QLatin1String("add")) {
    AddRecordRow();
  } else if (k == QLatin1String("delete")) {
    DeleteRows();
  } else if (k == QLatin1String("ok")) {
    // A refused save keeps the dialog open with the user's edits.
    if (ApplySetting()) close();
  } else if (k == QLatin1String("apply")) {
    ApplySetting();
  } else if (k == QLatin1String("cancel")) {
    // Set before closing, so that it is already in place for whatever runs during the close.
    ModalResult = 2;
    close();
  }
}

// Returns the new row, or -1 without a system database. The record starts with Width 1000,
// Alignment 1 (左对齐) and the type currently shown, which ties it to this grid.
int dlgGridSet::AddRecordRow() {
  if (!sys_) return -1;
  const int row = mdlGridEx::GridAddNewRecordEx(
      *grdCols, NodeNextSibling, *sys_, QStringLiteral("GridDisp"),
      {{QStringLiteral("Width"), 1000}, {QStringLiteral("Alignment"), 1}, {QStringLiteral("GridType"), currentType_}},
      0);
  // The order cell shows the row's index, so a column added at row 6 reads 6. A negative row means
  // nothing was added.
  if (row >= 0) grdCols->setTextMatrix(row, 0, QString::number(row));
  return row;
}

void dlgGridSet::DeleteRows() {
  FlexGrid& g = *grdCols;
  // The heading row can't be deleted, and neither can anything while no row is current.
  if (!sys_ || g.Row() < g.FixedRows()) return;
  static const QStringList system{"id", "groupid", "orderno", "code", "name", "seqno"};
  // The key is compared in lower case, so "OrderNo" is recognised as well as "orderno".
  if (system.contains(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("Key"))).toLower())) {
    platform::Warn(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                                  "因为删除可能会导致意外的错误！"));
    return;
  }
  mdlGridEx::GridDelFromDB(g, *sys_, QStringLiteral("GridDisp"), true, false, 0);
}

// Saves position and check box once per load. closeEvent and done both call it, and closing a
// visible QDialog passes through both, so the flags make the second call return at once. Clearing
// loaded_ lets the next showEvent load afresh.
void dlgGridSet::FormUnload() {
  if (unloaded_ || !loaded_) return;
  unloaded_ = true;
  loaded_ = false;
  // Stored under the type current at closing, which is the one last chosen in the combo box.
  core::mdlReg::SaveFormPositionKeyed(this, QString::number(currentType_));
  core::mdlReg::WriteAppSetting(QStringLiteral("chkShow") + QString::number(currentType_), chkShow->isChecked() ? 1 : 0);
}

void dlgGridSet::closeEvent(QCloseEvent* e) {
  // Runs before the base class, so the position is stored while the window is still shown.
  FormUnload();
  QDialog::closeEvent(e);
}

// Escape ends the dialog through done without a call to close(), so the state has to be saved here
// as well.
void dlgGridSet::done(int r) {
  FormUnload();
  QDialog::done(r);
}

}  // namespace grid
