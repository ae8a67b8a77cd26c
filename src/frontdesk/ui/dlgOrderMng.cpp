/*
 * Runs a bill list window: a list of bookings or bills, a totals strip below it and the lines of
 * the current row. Open reuses or builds the single window, then Init reads the configuration,
 * SetBKKD takes the flag and Setup builds from both, so the three run in that order. LoadGridGroup
 * turns range and filter into a statement, fills list and totals and selects the first row, which
 * loads its lines through rowChanged. Toolbar and menu commands work from the list rows and hand
 * records to the bill window through openRecord. Published bill changes queue a reload, and
 * closeEvent stores the layout.
 */
#include "frontdesk/ui/dlgOrderMng.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Dialect.h"
#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "fields/ui/mdlControlSplitter.h"
#include "frontdesk/BillList.h"
#include "frontdesk/BillManager.h"
#include "frontdesk/BoardOps.h"
#include "grid/FlexGridModel.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExDelete.h"
#include "params/Permissions.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "params/ValueLists.h"
#include "params/clsCalcParm.h"
#include "params/mdlSystemLists.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/mdlHotelOps.h"
#include "grid/ui/GridExportHook.h"

namespace frontdesk {

namespace {

const core::ModuleLog kOrderMngLog(QStringLiteral("dlgOrderMng"));
const QString kForm = QStringLiteral("dlgOrderMng");
const QString kAll = QStringLiteral("所有");

// Holds the single window without owning it. The QPointer turns null by itself when the widget is
// destroyed, so Instance and Open do not return a dangling pointer.
QPointer<dlgOrderMng>& instance() {
  static QPointer<dlgOrderMng> w;
  return w;
}

// The key does double duty: it becomes the action's object name, which Setup matches against
// ManagerToolbarKeys, and toolbarClicked compares it in lower case. A renamed key has to change in
// all of these places.
struct Button {
  const char* caption;
  const char* key;
};
// Every button in toolbar order; the mode shows some of them.
const Button kButtons[] = {{"增加", "Add"},       {"查询", "Find"},   {"删除账单", "orderdel"}, {"修改账单", "orderedit"},
                           {"修改", "Edit"},      {"删除", "Delete"}, {"结账", "bkjz"},         {"开单", "bkkd"},
                           {"导出", "Export"},    {"设置", "Set"},    {"退出", "Exit"}};

bool isNumberType(int type) { return type == 3 || type == 5; }

}  // namespace

dlgOrderMng::dlgOrderMng(params::AccountSessionPtr session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(std::move(session)) {
  setObjectName(kForm);
  setWindowTitle(QStringLiteral("订单管理"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(960, 640);
  buildWindow();
  // A bill saved, settled or deleted anywhere shows at the next turn of the
  // event loop, once, however many changes the save published.
  session_->changes().Listen(this, core::ChangeKind::Bill, [this](const core::Change&) {
    // Changes that arrive before Setup are dropped, since Setup loads the list itself. While a
    // reload is queued, further changes ride on it: three changes published in one save lead to
    // one LoadGridGroup.
    if (!setUp_ || reloadQueued_) return;
    reloadQueued_ = true;
    // With this as the context object, Qt drops the pending call if the window is destroyed first.
    // The flag is cleared before loading so that a change published from then on queues a new
    // reload.
    QTimer::singleShot(0, this, [this] {
      reloadQueued_ = false;
      LoadGridGroup();
    });
  });
}

dlgOrderMng::~dlgOrderMng() = default;

dlgOrderMng* dlgOrderMng::Instance() { return instance().data(); }

// The session is used only when a window is built; one that is already open keeps the session it
// was created with and just takes the new opening.
dlgOrderMng* dlgOrderMng::Open(params::AccountSessionPtr session, const ManagerOpening& opening, QWidget* parent) {
  dlgOrderMng* w = instance().data();
  if (!w) {
    w = new dlgOrderMng(std::move(session), parent);
    instance() = w;
  }
  w->Init(opening.typeId, opening.command);
  w->SetBKKD(opening.isHotel);
  w->Setup();
  w->show();
  // The list's height is restored once the panes have their place.
  if (w->config_.gridType != 0) {
    int state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(w->paneRowName(), w->elcMain_, fields::kElasticRowHeight, 0, state);
  }
  w->raise();
  w->activateWindow();
  return w;
}

void dlgOrderMng::buildWindow() {
  tbrGroup_ = new QToolBar(this);
  tbrGroup_->setObjectName(QStringLiteral("tbrGroup"));
  for (const Button& b : kButtons) {
    // The separator has no object name, which is how Setup and VisibleButtons tell it from a
    // button.
    if (QLatin1String(b.key) == QLatin1String("Set")) tbrGroup_->addSeparator();
    QAction* a = tbrGroup_->addAction(QString::fromUtf8(b.caption));
    const QString key = QString::fromLatin1(b.key);
    a->setObjectName(key);
    // Until Setup knows the mode, just the two buttons that need no list row are shown.
    a->setVisible(key == QLatin1String("Find") || key == QLatin1String("Exit"));
    connect(a, &QAction::triggered, this, [this, key] { toolbarClicked(key); });
  }

  auto* range = new QGroupBox(QStringLiteral("查询条件"), this);
  range->setObjectName(QStringLiteral("frameSql0"));
  auto* rangeBox = new QHBoxLayout(range);
  rangeBox->addWidget(new QLabel(QStringLiteral("起始日期："), range));
  dtpStart_ = new QDateTimeEdit(range);
  dtpStart_->setObjectName(QStringLiteral("dtpStart0"));
  rangeBox->addWidget(dtpStart_);
  rangeBox->addWidget(new QLabel(QStringLiteral("终止日期："), range));
  dtpEnd_ = new QDateTimeEdit(range);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd0"));
  rangeBox->addWidget(dtpEnd_);
  for (QDateTimeEdit* e : {dtpStart_, dtpEnd_}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    e->setCalendarPopup(true);
  }
  auto* row0 = new QHBoxLayout;
  row0->addWidget(range);
  row0->addWidget(tbrGroup_, 1);

  auto* filter = new QGroupBox(this);
  filter->setObjectName(QStringLiteral("Frame1"));
  auto* filterBox = new QHBoxLayout(filter);
  filterBox->addWidget(new QLabel(QStringLiteral("查询字段"), filter));
  cmbField_ = new QComboBox(filter);
  cmbField_->setObjectName(QStringLiteral("cmbField"));
  cmbField_->setMinimumWidth(120);
  filterBox->addWidget(cmbField_);
  filterBox->addWidget(new QLabel(QStringLiteral("查询条件"), filter));
  cmbValue_ = new QComboBox(filter);
  cmbValue_->setObjectName(QStringLiteral("cmbValue"));
  cmbValue_->setEditable(true);
  cmbValue_->setMinimumWidth(160);
  filterBox->addWidget(cmbValue_);
  txtValue_ = new QLineEdit(filter);
  txtValue_->setObjectName(QStringLiteral("txtValue"));
  txtValue_->setMinimumWidth(160);
  txtValue_->hide();
  filterBox->addWidget(txtValue_);
  filterBox->addStretch(1);
  connect(cmbField_, &QComboBox::currentIndexChanged, this, [this](int) { fieldChosen(); });

  // The grids and the pane are created without a parent; adding them to the pane's layout and to
  // the splitter gives them one, and with it an owner that deletes them.
  grdLeft_ = new grid::FlexGrid;
  grdLeft_->setObjectName(QStringLiteral("grdLeft"));
  grdSum_ = new grid::FlexGrid;
  grdSum_->setObjectName(QStringLiteral("grdSum"));
  grdSum_->setEditable(0);
  grdSum_->setMaximumHeight(48);
  grdPage_ = new grid::FlexGrid;
  grdPage_->setObjectName(QStringLiteral("grdPage0"));
  auto* listPane = new QWidget;
  auto* listBox = new QVBoxLayout(listPane);
  listBox->setContentsMargins(0, 0, 0, 0);
  listBox->setSpacing(0);
  listBox->addWidget(grdLeft_, 1);
  listBox->addWidget(grdSum_);
  elcMain_ = new QSplitter(Qt::Vertical, this);
  elcMain_->setObjectName(QStringLiteral("elcMain"));
  elcMain_->addWidget(listPane);
  elcMain_->addWidget(grdPage_);
  elcMain_->setStretchFactor(0, 3);
  elcMain_->setStretchFactor(1, 2);

  auto* box = new QVBoxLayout(this);
  box->addLayout(row0);
  box->addWidget(filter);
  box->addWidget(elcMain_, 1);

  // The list is read only; the lines only where a line table is configured.
  connect(grdLeft_, &grid::FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
  // Moving between columns of one row also raises this signal. The comparison keeps such a move
  // from querying the same lines again.
  connect(grdLeft_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int row, int) {
    if (row != oldRow) rowChanged(row);
  });
  connect(grdLeft_, &grid::FlexGrid::DblClick, this, [this] {
    // A mode without a double-click command yields 0, and the click then does nothing.
    if (const int cmd = DoubleClickCommand(Mode())) ProcOrder(cmd);
  });
  connect(grdLeft_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) PopupMenu(ListMenuKind(Mode()))->popup(QCursor::pos());
  });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) PopupMenu(1)->popup(QCursor::pos());
  });
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    const QString key = grdPage_->model()->ColKey(col);
    if (config_.tableName.isEmpty() || key.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
      cancel = true;
  });
  // The slot answers through the cancel reference, so it has to finish before the emitting grid
  // reads it. A direct connection guarantees that; a queued one would answer too late.
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgOrderMng::validateLine, Qt::DirectConnection);
  connect(grdLeft_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    // The totals grid has the same layout as the list, so a resized list column passes its width
    // on and the totals stay under their columns. Column 0 is left out, as are columns the totals
    // grid does not have.
    if (col > 0 && col < grdSum_->model()->Cols()) grdSum_->model()->setColWidth(col, grdLeft_->model()->ColWidth(col));
  });
}

bool dlgOrderMng::Init(int typeId, int openingCommand) {
  openingCommand_ = openingCommand;
  if (!core::gDbSys) return false;
  const std::optional<ManagerConfig> c = LoadManagerConfig(*core::gDbSys, typeId);
  if (!c) {
    kOrderMngLog.Error(QStringLiteral("Init"), QString::number(typeId), QStringLiteral("no TypeList row"));
    // Open goes on to Setup whatever Init returns, so the configuration of an earlier row is
    // replaced here by an empty one that carries just the type number.
    config_ = ManagerConfig{};
    config_.typeId = typeId;
    return false;
  }
  config_ = *c;
  // codeNames_ maps a code to its name. validateLine passes it to WriteLineCell, which can hand
  // back the name that belongs to an edited code. Names of the previous configuration are dropped
  // first.
  codeNames_.clear();
  params::CalcParmDict dict;
  mstrCodeList = config_.gridTypeCmb ? params::mdlSystem::GetGridDispList(config_.gridTypeCmb, dict, QStringLiteral("Key"))
                                     : QString();
  // A lone "|" is a list without entries. It is turned into an empty string so that the line
  // columns get no drop-down list from it.
  if (mstrCodeList == QLatin1String("|")) mstrCodeList.clear();
  for (int i = 0; i < dict.Count(); ++i)
    if (dict.ItemAt(i)) codeNames_.insert(dict.KeyAt(i), dict.ItemAt(i)->name);
  return true;
}

void dlgOrderMng::Setup() {
  mstrItemTable = ManagerItemTable(session_->softID(), mlngIsHotel);
  const QDate today = platform::Now().date();
  // The default range runs from today to tomorrow: on 10 May the fields read 10 May 00:00 and 11
  // May 00:00, and currentFilter passes on the two dates.
  dtpStart_->setDateTime(QDateTime(today, QTime(0, 0)));
  dtpEnd_->setDateTime(QDateTime(today.addDays(1), QTime(0, 0)));
  // List and totals share layout gridTypeG so that their columns match one to one; the lines have
  // a layout of their own.
  grid::mdlGridEx::InitGrid(*grdPage_->model(), config_.gridType, true, 0);
  grid::mdlGridEx::InitGrid(*grdLeft_->model(), config_.gridTypeG, true, 0);
  grid::mdlGridEx::InitGrid(*grdSum_->model(), config_.gridTypeG, false, 0);
  grdPage_->setEditable(config_.tableName.isEmpty() ? 0 : 2);
  // A row without lines shows the list alone.
  grdPage_->setVisible(config_.gridType != 0);
  {
    // The first addItem into an empty combo box makes it current and would emit
    // currentIndexChanged, running fieldChosen in the middle of the refill. The blocker covers
    // just this block.
    const QSignalBlocker quiet(cmbField_);
    cmbField_->clear();
    cmbValue_->clear();
    txtValue_->clear();
    // With no key set, the load below runs without a filter field from the previous configuration.
    fieldKey_.clear();
    if (const grid::clsGridDispPtr disp = grid::mdlGridEx::CachedGridDisp(config_.gridTypeG)) {
      for (const grid::clsGridColPtr& col : *disp)
        if (col && col->SQLFlag == 1) cmbField_->addItem(col->Caption, col->Key);
    }
  }
  // LoadGridGroup returns at once while this is false, so it has to be set before the call.
  setUp_ = true;
  LoadGridGroup();
  const int remembered =
      core::mdlReg::ReadAppSetting(QStringLiteral("cmbField") + QString::number(config_.gridTypeG), 0).toInt();
  if (cmbField_->count() > 0) {
    // A remembered index can be too large for the present layout: with 4 fields, 6 falls back to
    // 0.
    cmbField_->setCurrentIndex(remembered >= 0 && remembered < cmbField_->count() ? remembered : 0);
    // setCurrentIndex emits nothing when the index is already current, which is the case for 0
    // after the refill. The direct call makes sure the value editor fits the field.
    fieldChosen();
  }
  const QStringList shown = ManagerToolbarKeys(Mode());
  for (QAction* a : tbrGroup_->actions())
    if (!a->objectName().isEmpty()) a->setVisible(shown.contains(a->objectName()));
  // Bookings and bills with lines show pictures; the settled bills' list,
  // set up on the same window, does not.
  if (Mode() != ManagerMode::Settled) {
    core::mdlSystem::InitToolBarIcons(tbrGroup_);
  } else {
    for (QAction* a : tbrGroup_->actions()) a->setIcon(QIcon());
    tbrGroup_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  grid::FlexGridModel& lines = *grdPage_->model();
  for (const char* key : {"Code", "Name"}) {
    const int c = lines.ColIndex(QLatin1String(key));
    // Code and Name take the same list. A layout may lack either column, in which case ColIndex
    // does not give a positive number and nothing is set.
    if (c > 0) lines.setColComboList(c, mstrCodeList);
  }
  if (const int c = lines.ColIndex(QStringLiteral("TypeF")); c > 0)
    lines.setColComboList(c, QStringLiteral("|#0;输入项目|#1;计算项目|#-1;所得税项目"));
  setWindowTitle(config_.name.isEmpty() ? QStringLiteral("订单管理") : config_.name);
}

// Refills the value editor for the chosen field and decides between the combo box and the text
// box. currentFilter later reads that decision back from the combo's hidden state.
void dlgOrderMng::fieldChosen() {
  fieldKey_ = cmbField_->currentData().toString();
  cmbValue_->clear();
  // This entry always sits at index 0, so currentFilter can treat an index above 0 as a real list
  // value.
  cmbValue_->addItem(kAll);
  const grid::clsGridDispPtr disp = grid::mdlGridEx::CachedGridDisp(config_.gridTypeG);
  int type = 0;
  if (disp)
    if (const grid::clsGridColPtr col = disp->Item(fieldKey_)) type = col->DataType;
  params::ListCombo values;
  // A column of DataType 7 skips the lookup, leaves the values empty and therefore always gets the
  // text box.
  if (type != 7) params::mdlSystem::LoadCmbList(session_->db(), &values, fieldKey_.toLower(), false, 0);
  for (const params::ListCombo::Item& item : values.items) cmbValue_->addItem(item.text, item.data);
  // A field with a value list filters by the list; others by typed text.
  const bool typed = values.items.isEmpty();
  cmbValue_->setVisible(!typed);
  txtValue_->setVisible(typed);
  txtValue_->clear();
}

BillListFilter dlgOrderMng::currentFilter() const {
  BillListFilter f;
  f.start = dtpStart_->date();
  f.end = dtpEnd_->date();
  f.key = fieldKey_;
  // isHidden reports the flag fieldChosen set on the combo itself. isVisible would also be false
  // while the window is not yet shown, and so would mistake a list field for a typed one.
  f.typed = cmbValue_->isHidden();
  f.text = f.typed ? txtValue_->text() : cmbValue_->currentText();
  // The combo is editable, so its text may differ from the entry last selected; the text is looked
  // up instead of trusting the current index. Text outside the list gives -1 and 所有 gives 0, and
  // neither carries item data.
  const int index = cmbValue_->findText(f.text);
  if (!f.typed && index > 0) f.itemData = cmbValue_->itemData(index);
  const int col = grdLeft_->model()->ColIndex(fieldKey_);
  // A field without a column in the list gives a negative index and counts as not numeric.
  f.numericColumn = col >= 0 && isNumberType(grdLeft_->model()->ColDataType(col));
  return f;
}

void dlgOrderMng::LoadGridGroup() {
  if (!setUp_) return;
  // The statement is built before anything is cleared, so a refused one is logged and the rows
  // already shown stay.
  const BillListStatement s = BillListQuery(config_.tableGroup, Mode() == ManagerMode::Settled, currentFilter());
  if (!s.ok) {
    kOrderMngLog.Error(QStringLiteral("LoadGridGroup"), QString(), s.error);
    return;
  }
  grid::FlexGridModel& list = *grdLeft_->model();
  list.setRows(list.FixedRows());
  grid::mdlGridEx::LoadGridBySQL(list, session_->db(), s.sql, true, 0, false, s.params);
  grid::mdlGridEx::GridUpdateFooterTotal(list, *grdSum_->model());
  grid::FlexGridModel& lines = *grdPage_->model();
  // The old lines go even when the new list is empty, because no row is then selected that would
  // replace them. With one fixed row, a row count of 1 means an empty list.
  lines.setRows(lines.FixedRows());
  if (list.Rows() > list.FixedRows()) SelectRow(list.FixedRows());
}

// The signal handler skips a selection that leaves the row number unchanged, as can happen after a
// reload, so the lines are loaded here directly as well.
void dlgOrderMng::SelectRow(int row) {
  grdLeft_->Select(row, 1);
  rowChanged(row);
}

// Gives an empty string for a missing column, for column 0 and for a row outside the data rows.
// Callers can therefore read columns that some layouts lack, and toLongLong turns the empty text
// into 0.
QString dlgOrderMng::cellOf(int row, const QString& key) const {
  const grid::FlexGridModel& m = *grdLeft_->model();
  const int c = m.ColIndex(key);
  return c > 0 && row >= m.FixedRows() && row < m.Rows() ? m.TextMatrix(row, c) : QString();
}

void dlgOrderMng::rowChanged(int row) {
  const grid::FlexGridModel& m = *grdLeft_->model();
  if (row < m.FixedRows() || row >= m.Rows()) return;
  mlngCurTypeID = 0;
  const std::optional<DetailStatement> lines =
      DetailLines(session_->db(), config_, cellOf(row, config_.parentKey), cellOf(row, QStringLiteral("BillCode")));
  if (!lines) return;
  grid::mdlGridEx::LoadGridBySQL(*grdPage_->model(), session_->db(), lines->sql, true, 0, false, lines->params);
}

// Writes an edited line cell to the configured table before the grid accepts it, so that grid and
// table do not drift apart when the write is refused.
void dlgOrderMng::validateLine(int row, int col, bool& cancel) {
  grid::FlexGridModel& lines = *grdPage_->model();
  if (config_.tableName.isEmpty()) return;
  QString text = grdPage_->EditText();
  // In a column whose list pairs codes with captions the editor holds the caption. It is replaced
  // by the stored code, so both the comparison below and the write work on the value the table
  // keeps.
  if (const grid::ComboList& combo = lines.ColCombo(col); combo.hasCodes())
    if (const std::optional<QString> stored = combo.storedFor(text)) text = *stored;
  // An edit that ends with the same value causes no write.
  if (text == lines.TextMatrix(row, col)) return;
  const int idCol = lines.ColIndex(QStringLiteral("ID"));
  LineCellEdit e;
  e.table = config_.tableName;
  e.key = lines.ColKey(col);
  e.dataType = lines.ColDataType(col);
  e.text = text;
  // Without an ID column, or with an ID cell that is no number, the id passed on is 0.
  e.id = idCol >= 0 ? lines.TextMatrix(row, idCol).toLongLong() : 0;
  QString name;
  // A refused or failed write keeps the cell as the table has it.
  if (!WriteLineCell(*session_, openingCommand_, e, codeNames_, &name)) {
    cancel = true;
    return;
  }
  // The write can return a name for the edited line, and the Name cell then follows without
  // reloading the lines.
  if (!name.isEmpty())
    if (const int c = lines.ColIndex(QStringLiteral("Name")); c >= 0) lines.setTextMatrix(row, c, name);
}

QStringList dlgOrderMng::VisibleButtons() const {
  QStringList keys;
  for (QAction* a : tbrGroup_->actions())
    if (a->isVisible() && !a->objectName().isEmpty()) keys << a->objectName();
  return keys;
}

void dlgOrderMng::toolbarClicked(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("add")) WinCmdMsg(11);
  else if (k == QLatin1String("find")) LoadGridGroup();
  else if (k == QLatin1String("orderdel")) WinCmdMsg(15);
  else if (k == QLatin1String("orderedit")) WinCmdMsg(16);
  else if (k == QLatin1String("edit")) WinCmdMsg(1163);
  else if (k == QLatin1String("delete")) WinCmdMsg(12);
  else if (k == QLatin1String("bkjz")) ProcOrder(1166);
  else if (k == QLatin1String("bkkd")) ProcOrder(1162);
  else if (k == QLatin1String("export")) {
    grid::GridExportRequest r;
    r.window = this;
    r.grid = grdPage_->model();
    r.caption = windowTitle();
    grid::ExportGrid(r);
  } else if (k == QLatin1String("exit")) close();
}

// Common entry for menu entries, which carry these numbers as their ids, and for several toolbar
// buttons. An unknown number is ignored.
void dlgOrderMng::WinCmdMsg(int id) {
  switch (id) {
    case 5:
    case 14: {
      // The settings window is shown without blocking, so it lives on the heap and deletes itself
      // when closed.
      auto* set = new grid::dlgGridSet(this);
      set->setAttribute(Qt::WA_DeleteOnClose);
      set->Init(id == 5 ? grdPage_ : grdLeft_, id == 5 ? config_.gridType : config_.gridTypeG, 0, nullptr);
      set->show();
      return;
    }
    case 11: {
      // A new booking starts from a blank record and needs no list row. It does not pass through
      // PlanRowOpening, so the gate is asked here.
      if (!DeskOperationAllowed(1163, {})) return;
      auto record = std::make_shared<rooms::clsHotel>();
      openRecord(record, rooms::mdlHotel::GetOrderTypeByCmd(1163, mlngIsHotel), 1163, false);
      return;
    }
    case 12: deleteBookings(); return;
    case 15: ProcOrderEx(4); return;
    case 16: ProcOrderEx(3); return;
    case 1162:
    case 1163: ProcOrder(id); return;
    default: return;
  }
}

// The bill window is reached through hooks that may be unset, so each is tested before its call.
// An open bill is unloaded first when the caller asks for it, before the new record is shown.
void dlgOrderMng::openRecord(const rooms::HotelPtr& record, int orderType, int command, bool closeOpenBill) {
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  if (closeOpenBill && next.unloadDlg) next.unloadDlg(QStringLiteral("dlgOrder"));
  if (!next.showConsumptionBill) {
    kOrderMngLog.Error(QStringLiteral("ProcOrder"), QString::number(command), QStringLiteral("no bill window"));
    return;
  }
  next.showConsumptionBill(record, orderType, command);
}

void dlgOrderMng::ProcOrder(int command) {
  const int row = grdLeft_->Row();
  const grid::FlexGridModel& m = *grdLeft_->model();
  if (row < m.FixedRows() || row >= m.Rows()) return;
  // Stays unset when the list has no GZMoney column, which PlanRowOpening can thus tell apart from
  // an amount of zero.
  std::optional<core::Decimal> onAccount;
  if (m.ColIndex(QStringLiteral("GZMoney")) > 0)
    onAccount = core::Decimal::LeadingNumber(cellOf(row, QStringLiteral("GZMoney")));
  // Refused rows were told through the desk's gate.
  const RowOpening o = PlanRowOpening(config_, mstrItemTable, mlngIsHotel, command, cellOf(row, QStringLiteral("Code")),
                                      cellOf(row, QStringLiteral("BillCode")), onAccount);
  if (!o.record) return;
  openRecord(o.record, o.orderType, command, true);
}

// Operation 4 deletes the settled bill of the current row and operation 3 settles it again; other
// values do nothing.
void dlgOrderMng::ProcOrderEx(int operation) {
  const int row = grdLeft_->Row();
  const grid::FlexGridModel& m = *grdLeft_->model();
  if (row < m.FixedRows() || row >= m.Rows()) return;
  if (operation != 3 && operation != 4) return;
  const QString settlement = cellOf(row, QStringLiteral("BillCode"));
  const QString code = cellOf(row, QStringLiteral("Code"));
  if (operation == 4) {
    // The values come from the cells as displayed, not from a fresh read, so the result can tell
    // that the bill has changed since the list was loaded.
    const SettledRow shown{cellOf(row, QStringLiteral("ID")).toLongLong(), settlement,
                           cellOf(row, QStringLiteral("KDBillCode")), code, cellOf(row, QStringLiteral("JSState"))};
    const ManagerResult r = DeleteSettledBill(*session_, shown);
    if (r == ManagerResult::Denied) close();
    // The list shows the bill gone, with the totals that follow; or, when
    // another desk changed it meanwhile, as it stands now.
    if (r == ManagerResult::Done || r == ManagerResult::Overtaken) LoadGridGroup();
    return;
  }
  if (RefuseNonAdministrator()) {
    close();
    return;
  }
  const rooms::HotelPtr s = SettlementToReopen(session_->db(), settlement);
  // No settlement found for this bill code ends the operation before the operator is asked
  // anything.
  if (!s) return;
  if (!platform::AskYesNo(QStringLiteral("重新结账[") + s->BillCode +
                          QStringLiteral("],将清除以前的结账单信息，不会产生重复结账信息！")))
    return;
  // Settling again is a checkout: the desk's gate asks its right.
  if (!DeskOperationAllowed(1166, {})) return;
  // The order type follows the settlement's own IsHotel, not the flag the window was opened with.
  openRecord(s, rooms::mdlHotel::GetOrderTypeByCmd(1166, s->IsHotel), 1166, true);
  bills::mdlJxc::AddLogInfoEx(session_->db(), s->BillCode + QLatin1Char('|') + s->Code, QStringLiteral("修改账单"),
                              QStringLiteral("修改"), 0);
}

void dlgOrderMng::deleteBookings() {
  grid::FlexGridModel& m = *grdLeft_->model();
  const bool freeItems = config_.typeId == 34;
  // tableGroup is passed to DeleteBookings as the table to work on. A list source that is more
  // than a plain name is logged and refused before any question is asked.
  if (!core::IsValidIdentifier(config_.tableGroup)) {
    kOrderMngLog.Error(QStringLiteral("ProcDelBook"), QStringLiteral("strTablName:=") + config_.tableGroup,
               QStringLiteral("the list source is no table"));
    return;
  }
  // Deleting bookings is the list's delete: operation 4 of the command that
  // opened the manager.
  if (params::mdlSystem::IsWriteDeniedMsg(openingCommand_, 4)) return;
  // With nothing selected, the current row is marked, so that deleting works on it without a
  // separate selection.
  if (m.SelectedRows() == 0 && grdLeft_->Row() >= m.FixedRows()) m.setIsSelected(grdLeft_->Row(), true);
  QString caption;
  QVector<int> rows;
  if (!grid::mdlGridEx::ShowDelMsg(m, caption, rows)) return;
  QVector<BookingRow> bookings;
  for (int r : rows) {
    BookingRow b;
    b.id = cellOf(r, QStringLiteral("ID")).toLongLong();
    b.code = cellOf(r, QStringLiteral("Code"));
    b.billCode = cellOf(r, QStringLiteral("BillCode"));
    const QString sys = cellOf(r, QStringLiteral("IsSys"));
    // The cell holds text, and a flag may read as 1 or as true in any letter case. An absent
    // column reads as empty and counts as false.
    b.isSys = sys == QLatin1String("1") || sys.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    bookings << b;
  }
  if (DeleteBookings(*session_, bookings, config_.tableGroup, mstrItemTable, freeItems) != ManagerResult::Done) return;
  // Rows are removed from the highest number down, because each removal moves the rows below it
  // up. With rows 3 and 5, removing 3 first would turn 5 into 4 and the second call would hit the
  // wrong row.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int r : rows) m.RemoveItem(r);
}

// Builds a fresh menu for each call; it belongs to the window and deletes itself on closing. A
// separator is not added while the menu is still empty.
QMenu* dlgOrderMng::PopupMenu(int kind) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const ManagerMenuEntry& e : ManagerMenu(kind)) {
    if (e.groupStart && !menu->isEmpty()) menu->addSeparator();
    QAction* a = menu->addAction(e.caption);
    a->setData(e.id);
    // The id is captured by value, since the loop entry is gone by the time the operator clicks.
    connect(a, &QAction::triggered, this, [this, id = e.id] { WinCmdMsg(id); });
  }
  return menu;
}

// Open restores and closeEvent saves under this name, so both must use it unchanged. A line layout
// of 7 gives dlgOrderMngelcMain7H2.
QString dlgOrderMng::paneRowName() const {
  return QStringLiteral("dlgOrderMngelcMain") + QString::number(config_.gridType) + QStringLiteral("H2");
}

void dlgOrderMng::closeEvent(QCloseEvent* event) {
  core::mdlReg::WriteAppSetting(QStringLiteral("ObjID"), mlngCurTypeID);
  // A window closed before Setup has no layouts worth keeping, and saving then would overwrite the
  // stored sizes.
  if (setUp_) {
    // A list without lines has no pane of its own to keep.
    if (config_.gridType != 0)
      fields::mdlControl::RegSaveElasticPos(paneRowName(), elcMain_, fields::kElasticRowHeight, 0, 1);
    grid::mdlGridEx::SaveGridColWidth(grdLeft_->model(), config_.gridTypeG);
    if (config_.gridType) grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), config_.gridType);
  }
  event->accept();
  // A closed window is deleted at the next turn of the event loop: the next
  // opening builds a new one instead of setting up the one going away.
  if (instance().data() == this) instance() = nullptr;
}

}  // namespace frontdesk
