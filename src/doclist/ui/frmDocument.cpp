// The list window's set-up: the panes, the search bar, the record grid with
// its sum row and page bar, the keys, and the sizes and choices it keeps
// between sessions.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/mdlRegPlaces.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ListQuery.h"
#include "doclist/ui/KeyedActions.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExRunCols.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "records/FlowSteps.h"
#include "params/ui/SessionWindows.h"

namespace doclist {

namespace {

constexpr int kDefaultPageSize = 600;

}  // namespace

frmDocument::frmDocument(params::AccountSessionPtr session, ListConfig config, QWidget* parent)
    : frmDocument(std::move(session), core::gDbSys.get(), std::move(config), parent) {}

frmDocument::frmDocument(params::AccountSessionPtr session, core::DbTool* systemDb, ListConfig config, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), sys_(systemDb), config_(std::move(config)) {
  // A list without a right of its own answers to the lists' common right in
  // every check: the delete, the batch commands, the editor, the grid settings.
  if (config_.msgID == 0) config_.msgID = 1133;
  // Records hang under each other only in the tree tables; any other table
  // lists all its records.
  if (!records::IsTreeTable(config_.tableName)) config_.showTree = 0;
  setObjectName(config_.formName);
  setWindowTitle(WindowCaption(config_));
  buildUi();
  loadSearchFields();
  // Every list with a left pane shows its navigation tree, empty while the
  // list names no dictionaries: its pop-up is the road to 导航显示设置.
  const bool navigation = config_.showNav;
  if (navigation) LoadNavigate();
  else treeNavigate_->parentWidget()->hide();
  if (config_.showProp) InitTabProp();
  // Values that age with the calendar are brought up to date before the
  // list first shows them.
  RunListLoadHook(moduleCall());
  // A module without property tabs shows no property area.
  if (colProp_.isEmpty() && !hasTabPropM_) elcPropEx_->hide();
  restoreSettings();
  loadReportFiles();
  // F3 puts the cursor into the search value. In the main window the list
  // takes the key before the main window's own F3 (see event()).
  if (!config_.mdiChild) {
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { WinCmdMsg(65532, QString(), QString()); });
    f3->setContext(Qt::WidgetWithChildrenShortcut);
  }
  // A bill or member saved elsewhere shows in the current record's rows;
  // a list that was closed and waits to be deleted reads nothing more.
  session_->changes().Listen(this, core::ChangeKind::Bill, [this](const core::Change& c) {
    if (!closed_) LoadOrderToGridByRow(c.key);
  });
  session_->changes().Listen(this, core::ChangeKind::Member, [this](const core::Change& c) {
    if (closed_) return;
    const int code = grdPage_->ColIndex(QStringLiteral("Code")), r = grdPage_->Row();
    if (code >= 0 && r >= grdPage_->FixedRows() && r < grdPage_->Rows() && grdPage_->TextMatrix(r, code) == c.key)
      refreshCurRecord();
  });
  params::ui::CloseWithSession(this, *session_);
  const bool groupTree =
      config_.showNav && !config_.tableGroup.isEmpty() && config_.hideTreeGroup != 1 && config_.needAuth != 1;
  if (!groupTree) {
    treeGroup_->hide();
    if (!navigation) treeGroup_->parentWidget()->hide();
  }
  // Approval lists and lists without their group tree have nothing to
  // combine the navigation with.
  if (!groupTree || config_.needAuth == 1 || config_.hideTreeGroup == 1) chkSqlUnion_->hide();
  if (config_.showNav) {
    if (groupTree) loadGroupTree();
    restoreGroup();
  } else {
    // Without the left pane the newest 50 show at once, unless the caller
    // gave a condition.
    LoadMainGrid({}, config_.sqlCont.isEmpty() ? 50 : 0);
  }
}

frmDocument::~frmDocument() { saveSettings(); }

void frmDocument::restoreSettings() {
  const QString gt = QString::number(config_.gridType);
  // The search field chosen last time (shared by the list and the picker).
  const int field = core::mdlReg::ReadAppSetting(QStringLiteral("cmbField") + gt, 0).toInt();
  if (field >= 0 && field < cmbField_->count()) cmbField_->setCurrentIndex(field);
  onSearchFieldChosen(cmbField_->currentIndex());
}

QMdiSubWindow* frmDocument::mdiFrame() const {
  return config_.mdiChild ? qobject_cast<QMdiSubWindow*>(parentWidget()) : nullptr;
}

void frmDocument::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (panesRestored_) return;
  panesRestored_ = true;
  // The workspace window takes the place and size that lists of its grid
  // type were left with.
  if (QMdiSubWindow* frame = mdiFrame()) {
    if (frame->objectName().isEmpty()) frame->setObjectName(config_.formName);
    core::mdlReg::LoadFormPositionKeyed(frame, QString::number(config_.gridType));
  }
  // The panes as they were left (once they have their first sizes): the
  // left pane's width, the group tree's height (apart for plain, approval
  // and reminder lists), the property area.
  const QString base = config_.formName + QString::number(config_.gridType);
  int state = 1;
  if (config_.showNav && !split_->isHidden())
    fields::mdlControl::RegLoadSaveElasticPos(base + QStringLiteral("elcMain"), split_, fields::kElasticColWidth, 0, state);
  if (config_.needAuth < 1) {
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(base + QStringLiteral("elcLeft") + QString::number(config_.needAuth) +
                                                  QLatin1Char('N') + QString::number(config_.authState) + QLatin1Char('S'),
                                              elcLeft_, fields::kElasticRowHeight, 0, state);
  }
  // The property area as it was left; a picker opened collapsed stays so
  // until the user has once opened it.
  if (config_.showProp && !elcPropEx_->isHidden()) {
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(base + QStringLiteral("elcRight"), elcRight_, fields::kElasticRowHeight, 1,
                                              state);
    elcState_ = state == 1 ? 1 : 0;
  }
}

void frmDocument::closeEvent(QCloseEvent* event) {
  // Kept while the workspace frame still stands.
  if (QMdiSubWindow* frame = mdiFrame(); frame && panesRestored_)
    core::mdlReg::SaveFormPositionKeyed(frame, QString::number(config_.gridType));
  QWidget::closeEvent(event);
  if (event->isAccepted()) closed_ = true;
}

void frmDocument::saveSettings() {
  // The record grid's column widths go back into its layout.
  grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), config_.gridType);
  if (panesRestored_) saveSettingsOfPanes();
  saveSettingsOfChoices();
}

void frmDocument::saveSettingsOfPanes() {
  const QString base = config_.formName + QString::number(config_.gridType);
  if (config_.showNav && !split_->isHidden())
    fields::mdlControl::RegSaveElasticPos(base + QStringLiteral("elcMain"), split_, fields::kElasticColWidth, 0, 1);
  if (config_.showProp && !elcPropEx_->isHidden())
    fields::mdlControl::RegSaveElasticPos(base + QStringLiteral("elcRight"), elcRight_, fields::kElasticRowHeight, 1,
                                          elcState_);
  if (config_.needAuth < 1 && !treeGroup_->isHidden())
    fields::mdlControl::RegSaveElasticPos(base + QStringLiteral("elcLeft") + QString::number(config_.needAuth) +
                                              QLatin1Char('N') + QString::number(config_.authState) + QLatin1Char('S'),
                                          elcLeft_, fields::kElasticRowHeight, 0, 1);
}

void frmDocument::saveSettingsOfChoices() {
  const QString gt = QString::number(config_.gridType);
  // The tab shown last opens again next time.
  if (!colProp_.isEmpty()) core::mdlReg::WriteAppSetting(CurTabKeyEx(config_.softID), curPropPage_);
  core::mdlReg::WriteAppSetting(QStringLiteral("cmbField") + gt, cmbField_->currentIndex());
  if (!treeGroup_->isHidden() && curGroup_ >= 0)
    core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("CurGroupIndex") + gt, curGroup_);
  const auto box = [](const QCheckBox* b) { return b->isChecked() ? 1 : 0; };
  core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("chkShowSum"), box(chkShowSum_));
  core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("chkShowPropSum"), box(chkShowPropSum_));
  core::mdlReg::WriteAppSetting(config_.formName + QString::number(config_.softID) + QStringLiteral("chkShowSelGroup"),
                                box(chkShowSelGroup_));
  core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("chkSqlUnion"), box(chkSqlUnion_));
  core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("PageSize"), PageSizeOf(txtPageSize_->text()));
  if (cmbFile_->count() > 0)
    core::mdlReg::WriteAppSetting(config_.formName + QStringLiteral("cmbFile") + gt, cmbFile_->currentIndex());
}

void frmDocument::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildTopToolbars(this);
  outer->addWidget(frameTop_);
  split_ = new QSplitter(Qt::Horizontal, this);
  split_->setObjectName(QStringLiteral("split"));
  outer->addWidget(split_, 1);

  // The left pane: the group tree above the navigation tree.
  auto* elcLeft = new QSplitter(Qt::Vertical, split_);
  elcLeft_ = elcLeft;
  elcLeft->setObjectName(QStringLiteral("elcLeft"));
  treeGroup_ = new dictionaries::ui::IndexTreeView(elcLeft);
  treeGroup_->setObjectName(QStringLiteral("treeGroup"));
  treeGroup_->tree().SetTag(config_.tableGroup);
  connect(treeGroup_, &dictionaries::ui::IndexTreeView::nodeClicked, this,
          [this](dictionaries::Node* node) { onGroupClicked(node); });
  connect(treeGroup_, &dictionaries::ui::IndexTreeView::nodeExpanding, this, [this](dictionaries::Node* node) {
    dictionaries::mdlIndex::LoadIndex(treeGroup_->tree(), session_->db(), node, 0, false, {}, groupScope_);
  });
  treeGroup_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup_, &QWidget::customContextMenuRequested, this,
          [this] { ShowPopupMenu(GroupMenuKind(config_.hasParent)); });
  auto* navPane = new QWidget(elcLeft);
  navPane->setObjectName(QStringLiteral("elcLeftBottom"));
  auto* navCol = new QVBoxLayout(navPane);
  navCol->setContentsMargins(0, 0, 0, 0);
  chkSqlUnion_ = new QCheckBox(QStringLiteral("导航自动组合分组查询"), navPane);
  chkSqlUnion_->setObjectName(QStringLiteral("chkSqlUnion"));
  chkSqlUnion_->setChecked(core::mdlReg::ReadAppSetting(config_.formName + QStringLiteral("chkSqlUnion"), 0).toInt() == 1 &&
                           config_.hideTreeGroup != 1);
  // The box gives way before the record column when the window is narrow.
  chkSqlUnion_->setMinimumWidth(1);
  navCol->addWidget(chkSqlUnion_);
  treeNavigate_ = new QTreeWidget(navPane);
  treeNavigate_->setObjectName(QStringLiteral("treeNavigate"));
  treeNavigate_->setHeaderHidden(true);
  // The left pane gives way too: a picker keeps its designed size.
  treeNavigate_->setMinimumWidth(1);
  navCol->addWidget(treeNavigate_, 1);
  connect(treeNavigate_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onNavigationClicked(item); });
  treeNavigate_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeNavigate_, &QWidget::customContextMenuRequested, this,
          [this] { ShowPopupMenu(ListMenuKind::Navigation); });

  auto* right = new QWidget(split_);
  auto* col = new QVBoxLayout(right);
  col->setContentsMargins(2, 2, 2, 2);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("查询字段"), right));
  cmbField_ = new QComboBox(right);
  cmbField_->setObjectName(QStringLiteral("cmbField"));
  bar->addWidget(cmbField_);
  frameDate_ = new QWidget(right);
  auto* dates = new QHBoxLayout(frameDate_);
  dates->setContentsMargins(0, 0, 0, 0);
  const QDate today = platform::Clock::instance().now().date();
  dtpStart_ = new QDateEdit(today.addDays(-365), frameDate_);
  dtpStart_->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd_ = new QDateEdit(today, frameDate_);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
  dates->addWidget(new QLabel(QStringLiteral("起始日期"), frameDate_));
  dates->addWidget(dtpStart_);
  dates->addWidget(new QLabel(QStringLiteral("终止日期"), frameDate_));
  dates->addWidget(dtpEnd_);
  bar->addWidget(frameDate_);
  bar->addWidget(new QLabel(QStringLiteral("查询条件"), right));
  cmbValue_ = new QComboBox(right);
  cmbValue_->setObjectName(QStringLiteral("cmbValue"));
  cmbValue_->setEditable(true);
  cmbValue_->setMinimumWidth(140);
  bar->addWidget(cmbValue_);
  chkShowSum_ = new QCheckBox(QStringLiteral("显示汇总"), right);
  chkShowSum_->setObjectName(QStringLiteral("chkShowSum"));
  chkShowSum_->setChecked(core::mdlReg::ReadAppSetting(config_.formName + QStringLiteral("chkShowSum"), 0).toInt() == 1);
  bar->addWidget(chkShowSum_);
  chkShowSelGroup_ = new QCheckBox(QStringLiteral("仅显示选定组"), right);
  chkShowSelGroup_->setObjectName(QStringLiteral("chkShowSelGroup"));
  chkShowSelGroup_->setChecked(core::mdlReg::ReadAppSetting(config_.formName + QString::number(config_.softID) +
                                                               QStringLiteral("chkShowSelGroup"),
                                                           0)
                                   .toInt() == 1);
  bar->addWidget(chkShowSelGroup_);
  // The boxes give way before the search fields when the window is narrow.
  chkShowSum_->setMinimumWidth(1);
  chkShowSelGroup_->setMinimumWidth(1);
  bar->addStretch();
  // The search toolbars sit at the top of the record column: 查询 runs
  // the search bar.
  tbrTop_[2]->setParent(right);
  tbrTop_[3]->setParent(right);
  bar->addWidget(tbrTop_[2]);
  bar->addWidget(tbrTop_[3]);
  col->addLayout(bar);
  connect(cmbField_, &QComboBox::activated, this, [this](int i) { onSearchFieldChosen(i); });
  // Enter searches once: the combo hands the key back to its line edit,
  // whose returnPressed then came twice and read the list twice.
  cmbValue_->lineEdit()->installEventFilter(this);

  // The record grid with its page bar above the property area.
  elcRight_ = new QSplitter(Qt::Vertical, right);
  elcRight_->setObjectName(QStringLiteral("elcRight"));
  col->addWidget(elcRight_, 1);
  auto* gridPane = new QWidget(elcRight_);
  auto* gridCol = new QVBoxLayout(gridPane);
  gridCol->setContentsMargins(0, 0, 0, 0);
  grdPage_ = new grid::FlexGrid(gridPane);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  // A record the editor saved into the list, or a row deleted from it, is
  // counted in the page line at once.
  const auto rowsChanged = [this](int first, int last, int sign) {
    if (fillingGrid_ || !pages_.Loaded()) return;
    pages_.RowsChanged(sign * qint64(last - first + 1));
    lblPageInfo_->setText(PageInfo());
  };
  connect(grdPage_->model(), &QAbstractItemModel::rowsInserted, this,
          [rowsChanged](const QModelIndex&, int first, int last) { rowsChanged(first, last, 1); });
  connect(grdPage_->model(), &QAbstractItemModel::rowsRemoved, this,
          [rowsChanged](const QModelIndex&, int first, int last) { rowsChanged(first, last, -1); });
  gridCol->addWidget(grdPage_, 1);
  // The sum row: the totals of the page, column by column under the grid.
  grdSum_ = new grid::FlexGrid(gridPane);
  grdSum_->setObjectName(QStringLiteral("grdSum"));
  grdSum_->setMaximumHeight(26);
  gridCol->addWidget(grdSum_);
  // Rows are chosen like list entries (Ctrl and Shift add to the choice):
  // the pick, delete and e-mail commands work on every chosen row.
  grdPage_->setSelectionMode(grid::SelListBox);
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    const int c = grdPage_->MouseCol();
    OpenCurrentRecord(c >= 0 ? grdPage_->ColKey(c) : QString(), c < 0);
  });
  connect(grdPage_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(RecordMenuKind(config_.hasParent));
  });
  // Insert (alone or with Ctrl) adds a blank record below the current row;
  // Down on the last row does too when the user setting asks for it.
  connect(grdPage_, &grid::FlexGrid::KeyDown, this, [this](int& key, int shift) {
    const bool insert = key == 45 && (shift == 0 || (shift & 2) != 0);
    const bool append = key == 40 && grdPage_->Row() == grdPage_->Rows() - 1 &&
                        grdPage_->Row() >= grdPage_->FixedRows() && params::gKeyDownAppend != 0;
    if (!insert && !append) return;
    key = 0;
    ObjectAddDel();
  });

  auto* pageBar = new QHBoxLayout;
  auto* tbrPage = new QToolBar(gridPane);
  tbrPage_ = tbrPage;
  tbrPage->setObjectName(QStringLiteral("tbrPage"));
  AddKeyedActions(tbrPage,
                  {{QStringLiteral("First"), QStringLiteral("首页")},
                   {QStringLiteral("Pre"), QStringLiteral("前页")},
                   {QStringLiteral("Next"), QStringLiteral("后页")},
                   {QStringLiteral("Last"), QStringLiteral("末页")}},
                  [this](const QString& k) { PageButton(k); });
  core::mdlSystem::InitToolBarIcons(tbrPage);
  // The small bars keep their height: a small picture beside the caption.
  tbrPage->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbrPage->setIconSize(QSize(12, 12));
  pageBar->addWidget(tbrPage);
  lblPageInfo_ = new QLabel(QStringLiteral("当前页"), gridPane);
  lblPageInfo_->setObjectName(QStringLiteral("lblPageInfo"));
  pageBar->addWidget(lblPageInfo_);
  pageBar->addStretch();
  pageBar->addWidget(new QLabel(QStringLiteral("每页记录数"), gridPane));
  // Each kind of window (form name) keeps its own page size.
  const int savedPageSize = core::mdlReg::ReadAppSetting(config_.formName + QStringLiteral("PageSize"), 0).toInt();
  txtPageSize_ = new QLineEdit(QString::number(savedPageSize > 0 ? savedPageSize : kDefaultPageSize), gridPane);
  txtPageSize_->setObjectName(QStringLiteral("txtPageSize"));
  txtPageSize_->setMaximumWidth(60);
  pageBar->addWidget(txtPageSize_);
  gridCol->addLayout(pageBar);
  // A tree is not paged: no page row.
  if (config_.showTree == 1)
    for (int i = 0; i < pageBar->count(); ++i)
      if (QWidget* w = pageBar->itemAt(i)->widget()) w->hide();
  buildPropArea(elcRight_);
  elcRight_->setStretchFactor(0, 3);
  elcRight_->setStretchFactor(1, 2);
  // The picker opens with its property area collapsed; a list without
  // property tabs shows none.
  if (!config_.showProp) elcPropEx_->hide();
  else if (config_.hasParent) elcRight_->setSizes({1, 0});
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this, [this](int, int, int, int) { followCurrentRow(); });

  split_->setStretchFactor(1, 1);
  split_->setSizes({180, 620});
  // The list's right decides which secret columns ("fieldcrypt" + grid type) a user sees.
  grid::mdlGridEx::InitGrid(*grdPage_, config_.gridType, true, config_.msgID);
  grid::mdlGridEx::InitGrid(*grdSum_, config_.gridType, false, config_.msgID);
  grdSum_->setFixedRows(0);
  grdSum_->setVisible(chkShowSum_->isChecked());
  connect(chkShowSum_, &QCheckBox::toggled, this, [this](bool on) {
    grdSum_->setVisible(on);
    // The totals follow at the next load; an open list shows them at once.
    if (on) updateSumRow();
  });
  // The sum row keeps the grid's column widths and scrolls sideways with it.
  connect(grdPage_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    if (col > 0 && col < grdSum_->Cols()) grdSum_->setColWidth(col, grdPage_->ColWidth(col));
  });
  if (auto* pageView = grdPage_->findChild<QAbstractItemView*>()) {
    if (auto* sumView = grdSum_->findChild<QAbstractItemView*>()) {
      connect(pageView->horizontalScrollBar(), &QScrollBar::valueChanged, sumView->horizontalScrollBar(),
              &QScrollBar::setValue);
      connect(sumView->horizontalScrollBar(), &QScrollBar::valueChanged, pageView->horizontalScrollBar(),
              &QScrollBar::setValue);
    }
  }
  // A click in column 0 marks or unmarks the chosen rows' records.
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2 || grdPage_->MouseCol() != 0 || grdPage_->MouseRow() < grdPage_->FixedRows() ||
        IsReadOnlyList(config_))
      return;
    grid::mdlGridEx::GridToggleMark(*grdPage_->model(), session_->db(), config_.tableName);
  });
  // A picker of attached assets says what its double click does.
  if (config_.hasParent && config_.gridType == 5114)
    grdPage_->setToolTip(QStringLiteral("双击资产记录，自动添加到附属资产列表中"));
  // A batch-approval list carries its tick columns; only their cells, on
  // rows that are not locked, take edits.
  if (config_.authBatch == 1) {
    grid::mdlGridEx::GridAddAuthCols(*grdPage_->model(), config_.authState);
    grdPage_->setEditable(grid::EditKeyboardMouse);
  }
  // Coded columns (审核, 状态, 性别 ...) show their words, not their codes.
  grid::mdlGridEx::InitGridComboList(*grdPage_->model(), config_.gridType, false);
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
    cancel = !IsAuthCellEditable(*grdPage_->model(), row, grdPage_->ColKey(col));
  });
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    const QString key = grdPage_->ColKey(col).toLower();
    if (key == QLatin1String("@authpass") || key == QLatin1String("@authnopass") ||
        key == QLatin1String("@authsubmit"))
      GridAuthSel(*grdPage_->model(), grdPage_->ColKey(col), row, authSwitchRow_);
  });
  frameDate_->hide();
  // Chosen records are dragged from the grid onto a group of the tree.
  if (auto* view = grdPage_->findChild<QAbstractItemView*>()) {
    gridViewport_ = view->viewport();
    gridViewport_->installEventFilter(this);
  }
  treeGroup_->setAcceptDrops(true);
  treeGroup_->viewport()->setAcceptDrops(true);
  treeGroup_->viewport()->installEventFilter(this);
}

// Inside the main window F3 belongs to the list that has the focus: the
// main window's quick find must not take it first.
bool frmDocument::event(QEvent* event) {
  if (config_.mdiChild && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void frmDocument::keyPressEvent(QKeyEvent* event) {
  if (config_.mdiChild && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
    WinCmdMsg(65532, QString(), QString());
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

frmDocument* NewDocument(const params::AccountSessionPtr& session, int softID) {
  if (!session) return nullptr;
  ListConfig c;
  Init(c, core::gDbSys.get(), core::gSysVer, softID, false);
  return new frmDocument(session, c);
}

}  // namespace doclist
