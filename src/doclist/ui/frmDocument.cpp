#include "doclist/ui/frmDocument.h"

#include <algorithm>
#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <QLabel>
#include <QCursor>
#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/Progress.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "core/ModuleLog.h"
#include "core/ui/ModalDialog.h"
#include "core/db/Recordset.h"
#include "core/mdlSystemSysDb.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcLookup.h"
#include "core/ChangeHub.h"
#include "bills/mdlJxcNextOrder.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/AssetScrap.h"
#include "doclist/BlankRecord.h"
#include "doclist/GroupEntryType.h"
#include "doclist/GroupMove.h"
#include "doclist/ListActions.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ui/dlgAdvSql.h"
#include "doclist/ListQuery.h"
#include "doclist/MemberCard.h"
#include "doclist/ListSearch.h"
#include "doclist/NavTree.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "doclist/ui/dlgPropSet.h"
#include "doclist/PropRecords.h"
#include "params/ParamGlobals.h"
#include "core/db/ScopedTransaction.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSerial.h"
#include "fields/ui/mdlControlSplitter.h"
#include "records/AttachmentGrid.h"
#include "records/FileStore.h"
#include "records/ui/PictureListView.h"
#include <QScrollArea>
#include <QListWidget>
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExTree.h"
#include "grid/mdlGridExTotals.h"
#include "params/mdlSysSetting.h"
#include "params/mdlSystemLists.h"
#include "records/RecordDetail.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExSetup.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlNavGrid.h"
#include "grid/mdlGridExRunCols.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "params/DateRange.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "records/RecordDelete.h"
#include "records/FlowBatch.h"
#include "records/FlowSteps.h"
#include "records/ui/dlgReCode.h"
#include "shell/DesignerOpener.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "records/RecordEditor.h"
#include "records/ListPickers.h"
#include "records/AssetAmounts.h"
#include "records/PictureList.h"
#include "records/ui/GalleryView.h"
#include "core/Globals.h"
#include "shell/CommandRegistry.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace doclist {

namespace {

// Toolbar buttons named by their key (the object name tests and settings
// use), each handing its key to `pressed`.
void AddKeyedActions(QToolBar* bar, const QList<std::pair<QString, QString>>& keyAndCaption,
                     const std::function<void(const QString&)>& pressed) {
  for (const auto& [key, caption] : keyAndCaption) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    QObject::connect(a, &QAction::triggered, bar, [pressed, key = key] { pressed(key); });
  }
}

const core::ModuleLog kLog("frmDocument");

constexpr int kDefaultPageSize = 600;
constexpr int kPicGridType = 1002;  // the attachment grid's layout
// Stored pane widths are twips.
constexpr int kTwipsPerPixel = 15;
const QString kRecordIdsMime = QStringLiteral("application/x-tvbath-record-ids");
// The group tree's top node: every record.
const QString kGroupRootKey = QStringLiteral("0K");

}  // namespace

frmDocument::frmDocument(params::AccountSessionPtr session, ListConfig config, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), config_(std::move(config)) {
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
  const bool navigation = config_.showNav && !ParseIdList(config_.navIndex).isEmpty();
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
  // A bill or member saved elsewhere shows in the current record's rows.
  session_->changes().Listen(this, core::ChangeKind::Bill,
                             [this](const core::Change& c) { LoadOrderToGridByRow(c.key); });
  session_->changes().Listen(this, core::ChangeKind::Member, [this](const core::Change& c) {
    const int code = grdPage_->ColIndex(QStringLiteral("Code")), r = grdPage_->Row();
    if (code >= 0 && r >= grdPage_->FixedRows() && r < grdPage_->Rows() && grdPage_->TextMatrix(r, code) == c.key)
      refreshCurRecord();
  });
  const bool groupTree =
      config_.showNav && !config_.tableGroup.isEmpty() && config_.hideTreeGroup != 1 && config_.needAuth != 1;
  if (!groupTree) {
    treeGroup_->hide();
    if (!navigation) treeGroup_->parentWidget()->hide();
  }
  // Approval lists and lists without their group tree have nothing to
  // combine the navigation with.
  if (config_.needAuth == 1 || config_.hideTreeGroup == 1) chkSqlUnion_->hide();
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
  navCol->addWidget(chkSqlUnion_);
  treeNavigate_ = new QTreeWidget(navPane);
  treeNavigate_->setObjectName(QStringLiteral("treeNavigate"));
  treeNavigate_->setHeaderHidden(true);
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
      GridAuthSel(*grdPage_->model(), grdPage_->ColKey(col), row, config_.authState == 1);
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

void frmDocument::loadGroupTree() {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  tree.Clear();
  if (!core::DbTool::IsValidIdentifier(config_.tableGroup)) return;
  // Only the groups the user may see (with the groups above them).
  groupScope_ = params::mdlSystem::GetGroupPermWhere(config_.tableGroup, QStringLiteral("ID"), 0, 1);
  dictionaries::Node* root =
      tree.Add(nullptr, kGroupRootKey, config_.caption.isEmpty() ? QStringLiteral("全部") : config_.caption);
  tree.Add(root, dictionaries::IndexTree::DummyKey(kGroupRootKey), QString());
  dictionaries::mdlIndex::LoadIndex(tree, session_->db(), root, 0, false, {}, groupScope_);
  // Every level at once: a group's records are those of its whole branch.
  for (bool more = true; more;) {
    more = false;
    for (dictionaries::Node* n : tree.AllNodes()) {
      if (!dictionaries::IndexTree::IsDummy(n)) continue;
      dictionaries::mdlIndex::LoadIndex(tree, session_->db(), dictionaries::IndexTree::Parent(n), 0, false, {},
                                        groupScope_);
      more = true;
      break;
    }
  }
  dictionaries::mdlIndex::ExpandNode(tree);
  tree.SetSelectedItem(root);
  curGroup_ = 0;
}

void frmDocument::restoreGroup() {
  // The group shown last time (group 2 when none was kept) opens again; the
  // root, or a group gone since, shows nothing until a group is clicked,
  // unless the caller asked for the whole list.
  const qint64 saved = core::mdlReg::ReadAppSetting(
                           config_.formName + QStringLiteral("CurGroupIndex") + QString::number(config_.gridType), 2)
                           .toLongLong();
  dictionaries::IndexTree& tree = treeGroup_->tree();
  dictionaries::Node* node =
      saved < 0 ? nullptr : tree.Find(saved == 0 ? kGroupRootKey : QString::number(saved) + QLatin1Char('K'));
  curGroup_ = -1;
  groupShown_ = false;
  if (node) {
    tree.SetSelectedItem(node);
    dictionaries::Node* root = node;
    while (dictionaries::Node* up = dictionaries::IndexTree::Parent(root)) root = up;
    if (node != root && dictionaries::IndexTree::Text(node) != dictionaries::IndexTree::Text(root)) {
      onGroupClicked(node);
      return;
    }
  } else {
    tree.SetSelectedItem(nullptr);
  }
  if (config_.loadAll == 1) LoadMainGrid({});
}

void frmDocument::loadSearchFields() {
  searchFields_.clear();
  cmbField_->clear();
  if (!core::gDbSys) return;
  const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"), {config_.gridType});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    SearchColumn f{rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption")),
                  int(rs->Int(QStringLiteral("DataType")))};
    if (!core::DbTool::IsValidIdentifier(f.key)) continue;
    searchFields_ << f;
    cmbField_->addItem(f.caption);
  }
  // The entry remembered under the form's name (shared by every list of
  // that kind of window) is chosen first.
  QString key = config_.formName + QStringLiteral("cmbField");
  fields::mdlControl::SelectRememberedIndex(cmbField_, key);
}

void frmDocument::onSearchFieldChosen(int index) {
  if (index < 0 || index >= searchFields_.size()) return;
  cmbValue_->clear();
  cmbValue_->addItem(QStringLiteral("所有"));
  const SearchColumn& f = searchFields_[index];
  const bool date = SearchTypeOf(f.dataType) == SearchType::Date;
  if (!date) {
    // The values the field takes (its dictionary or list), after 所有.
    params::QComboTarget values(cmbValue_);
    params::mdlSystem::LoadCmbList(session_->db(), &values, f.key, false, 0);
  }
  cmbValue_->setCurrentIndex(0);
  frameDate_->setVisible(date);
  cmbValue_->setVisible(!date);
  // 查询 offers the date ranges once a field is chosen.
  if (QAction* find = tbrTop_[2]->findChild<QAction*>(QStringLiteral("Find")); find && find->menu()) {
    QMenu* menu = find->menu();
    for (QAction* a : menu->actions())
      if (a->objectName() != QLatin1String("AdvSql")) delete a;
    for (const params::DateMenuItem& item : params::DateMenuItems()) {
      QAction* a = menu->addAction(item.caption);
      a->setObjectName(item.key);
      const QString key = item.key;
      connect(a, &QAction::triggered, this, [this, key] { ButtonMenuClick(key); });
    }
  }
}

fields::SqlCondition frmDocument::GetSqlContent() const {
  const int i = cmbField_->currentIndex();
  if (i < 0 || i >= searchFields_.size()) return {};
  SearchBarInput in;
  in.field = searchFields_[i].key;
  in.type = SearchTypeOf(searchFields_[i].dataType);
  in.start = dtpStart_->date();
  in.end = dtpEnd_->date();
  in.value = cmbValue_->currentText().trimmed();
  // An entry of the field's list, picked or typed as it reads, stands for
  // its stored number (a card type's id); 所有 is no entry.
  const int item = in.value.isEmpty() ? -1 : cmbValue_->findText(in.value);
  if (item > 0 && cmbValue_->itemData(item).isValid()) in.itemData = cmbValue_->itemData(item).toLongLong();
  // "仅显示选定组": the search stays inside the selected group.
  return SearchBarCondition(in, config_.parentKey, chkShowSelGroup_->isChecked() ? nodeIds_ : QList<qint64>{});
}

bool frmDocument::LoadMainGrid(const fields::SqlCondition& cond, int top) {
  const QScopedValueRollback<bool> filling(fillingGrid_, true);
  const core::Progress::Scope progress(QStringLiteral("正在加载数据"));
  const LoadStatement st = BuildLoadStatement(config_, cond, nodeIds_, top, DataScopeOf(config_));
  grdPage_->setRows(grdPage_->FixedRows());
  clearPropArea();
  if (config_.showTree == 1 && st.ok) {
    // A tree table: its top records by the list's statement, each with the
    // records under it; not paged.
    QString children = QStringLiteral("Select * From ") + config_.tableName;
    grid::mdlGridEx::LoadGridIndexEx(*grdPage_->model(), session_->db(), st.Sql(), children, QStringLiteral("ParentID"),
                                     QStringLiteral("ID"), false, st.params);
    if (const int code = grdPage_->ColIndex(QStringLiteral("Code")); code > 0) grdPage_->setOutlineCol(code);
    grid::mdlNav::GridSetColor(*grdPage_->model(), config_.gridType);
    if (grdPage_->Rows() > grdPage_->FixedRows()) grdPage_->setRow(grdPage_->FixedRows());
    followCurrentRow();
    return true;
  }
  if (!pages_.Load(session_->db(), st, PageSizeOf(txtPageSize_->text()))) {
    lblPageInfo_->setText(QStringLiteral("当前页"));
    platform::Warn(QStringLiteral("列表加载失败，请查看错误日志！"));
    return false;
  }
  showPage(pages_.CurrentPage());
  return true;
}

void frmDocument::showPage(const core::RecordsetPtr& page) {
  if (!page) return;
  const QScopedValueRollback<bool> filling(fillingGrid_, true);
  page->MoveFirst();
  grid::mdlGridEx::LoadGridByRsSum(*grdPage_, *page, false, false, true);
  // The layout's colour columns paint each row by its dictionary entry.
  grid::mdlNav::GridSetColor(*grdPage_->model(), config_.gridType);
  // The select-all row and cleared ticks after every page.
  if (config_.authBatch == 1) records::ResetGridAuthCols(config_.authState, *grdPage_->model(), navText_);
  if (grdPage_->Rows() > grdPage_->FixedRows()) grdPage_->setRow(grdPage_->FixedRows());
  followCurrentRow();
  lblPageInfo_->setText(PageInfo());
  updateSumRow();
}

void frmDocument::updateSumRow() {
  if (!chkShowSum_->isChecked()) return;
  grid::mdlGridEx::GridUpdateFooterTotal(*grdPage_->model(), *grdSum_->model());
  grdSum_->setColWidth(0, grdPage_->ColWidth(0));
}

QString frmDocument::PageInfo() const { return pages_.Caption(); }

void frmDocument::clearPropArea() {
  // The property area belongs to the current record: a new list has none
  // until a row becomes current (a list that found nothing keeps it empty).
  curID_ = -1;
  grdProp_->setRows(grdProp_->FixedRows());
  grdPropEx_->setRows(grdPropEx_->FixedRows());
  grdPropPic_->setRows(grdPropPic_->FixedRows());
  lstProp_->ShowItems({});
  txtDetail_->clear();
  txtDetailEx_->clear();
  rtfProp_->clear();
  rtfProp_->document()->setModified(false);
  if (ctrlItems_) ctrlItems_->ClearText();
}

void frmDocument::PageButton(const QString& key) {
  // An empty list says so; the move still goes on.
  if (grdPage_->Rows() <= grdPage_->FixedRows()) platform::Info(QStringLiteral("无数据库记录"));
  ListPages::Move move = ListPages::Move::Refresh;
  if (key == QLatin1String("First")) move = ListPages::Move::First;
  else if (key == QLatin1String("Pre")) move = ListPages::Move::Pre;
  else if (key == QLatin1String("Next")) move = ListPages::Move::Next;
  else if (key == QLatin1String("Last")) move = ListPages::Move::Last;
  const ListPages::Moved m = pages_.MoveTo(move);
  if (!m.message.isEmpty()) {
    platform::Info(m.message);
    return;
  }
  showPage(m.page);
}

QList<qint64> frmDocument::subtreeIds(const dictionaries::Node* node) const {
  return ParseIdList(dictionaries::mdlIndex::GetNodeChildIndexS(node));
}

void frmDocument::onGroupClicked(dictionaries::Node* node) {
  if (!node || !dictionaries::IndexTree::IsGroupKey(dictionaries::IndexTree::Key(node))) return;
  const qint64 id = dictionaries::IndexTree::NodeID(node);
  // The group shown already is not read again.
  if (id == curGroup_ && groupShown_) return;
  curGroup_ = id;
  groupShown_ = true;
  // The root lists every record, the others their branch's.
  nodeIds_ = dictionaries::IndexTree::Key(node) == kGroupRootKey ? QList<qint64>{} : subtreeIds(node);
  LoadMainGrid({});
}

void frmDocument::SelectGroup(qint64 id) {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  dictionaries::Node* node = tree.Find(id == 0 ? kGroupRootKey : QString::number(id) + QLatin1Char('K'));
  if (!node) return;
  tree.SetSelectedItem(node);
  onGroupClicked(node);
}

qint64 frmDocument::CurrentGroupId() const { return curGroup_ > 0 ? curGroup_ : 0; }

void frmDocument::SetGroupGridType(int mode) {
  const dictionaries::Node* item = treeGroup_->tree().SelectedItem();
  const bool root = item && dictionaries::IndexTree::Key(item) == kGroupRootKey;
  GroupEntryTarget target;
  target.table = config_.tableGroup;
  target.selected = item != nullptr;
  target.root = root;
  target.group = item && !root ? dictionaries::IndexTree::NodeID(item) : 0;
  target.subtree = item && !root ? subtreeIds(item) : QList<qint64>{};
  if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
    platform::Warn(params::mdlSystem::OperDeniedMessage());
    return;
  }
  shell::DesignerRequest design;
  design.objID = config_.gridType;
  design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
  design.dftRptTable = QStringLiteral("DBTblDftRpt");
  design.groupMode = true;
  design.groupGridType = config_.gridTypeInit ? config_.gridTypeInit : config_.gridType;
  design.groupGridTypeSel = target.group > 0 ? GroupEntryType(session_->db(), target.table, target.group) : 0;
  design.groupName = dictionaries::IndexTree::Text(item);
  const shell::DesignerResult chosen = shell::OpenDesigner(this, design);
  if (chosen.mRet != 1 || chosen.selObj <= 0) return;
  const GroupEntryWrite w = WriteGroupEntryType(session_->db(), target, mode == 1, chosen.selObj);
  if (!w.ok) platform::Warn(w.error);
}

PickInput frmDocument::pickInput() const {
  PickInput in;
  const grid::FlexGrid& g = *grdPage_;
  const int code = g.ColIndex(QStringLiteral("Code")), name = g.ColIndex(QStringLiteral("Name")),
            idCol = g.ColIndex(QStringLiteral("ID"));
  auto rowAt = [&](int r) {
    PickRow p;
    p.row = r;
    if (code >= 0) p.code = g.TextMatrix(r, code);
    if (name >= 0) p.name = g.TextMatrix(r, name);
    if (idCol >= 0) p.id = g.TextMatrix(r, idCol).toLongLong();
    return p;
  };
  const int cur = g.Row();
  if (cur >= g.FixedRows() && cur < g.Rows()) in.current = rowAt(cur);
  for (int i = 0; i < g.SelectedRows(); ++i) {
    const int r = g.SelectedRow(i);
    if (r >= g.FixedRows() && r < g.Rows()) in.selected << rowAt(r);
  }
  // Nothing highlighted: the current row is the selection.
  if (in.selected.isEmpty() && in.current) in.selected << *in.current;
  return in;
}

void frmDocument::ProcSelInsert(int operation) {
  PickResult r;
  if (operation == 1) {
    r = PickGroup(config_, caller_, CurrentGroupId(), dictionaries::IndexTree::Text(treeGroup_->tree().SelectedItem()));
  } else if (operation == 0) {
    r = PickRecords(session_->db(), config_, caller_, pickInput());
  } else {
    return;
  }
  if (!r.warning.isEmpty()) {
    platform::Warn(r.warning);
    return;
  }
  for (int row : r.removeRows)
    if (row >= grdPage_->FixedRows() && row < grdPage_->Rows()) grdPage_->RemoveItem(row);
  if (r.close) emit pickDone();
}

namespace {

// The card password, typed into a masked box; nothing when cancelled.
std::optional<QString> AskCardPassword(const QString& prompt, QWidget* owner) {
  QDialog box(owner ? owner->window() : nullptr);
  box.setObjectName(QStringLiteral("dlgCardPassword"));
  box.setWindowTitle(QStringLiteral("请输入密码"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(prompt, &box));
  auto* text = new QLineEdit(&box);
  text->setObjectName(QStringLiteral("txtPassword"));
  text->setEchoMode(QLineEdit::Password);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (core::Modal::Exec(box) != QDialog::Accepted) return std::nullopt;
  return text->text();
}

void AddItems(QMenu* menu, const QList<ListMenuItem>& items, QObject* context,
              const std::function<void(int, QString)>& run) {
  for (const ListMenuItem& m : items) {
    if (m.group && !menu->actions().isEmpty()) menu->addSeparator();
    if (!m.sub.isEmpty()) {
      AddItems(menu->addMenu(m.caption), m.sub, context, run);
      continue;
    }
    QAction* a = menu->addAction(m.caption);
    a->setData(m.id);
    const int id = m.id;
    const QString caption = m.caption;
    // Queued: the command runs once the menu has finished with the click
    // (the menu deletes itself when it closes), never under it.
    QObject::connect(a, &QAction::triggered, context, [run, id, caption] { run(id, caption); }, Qt::QueuedConnection);
  }
}

}  // namespace

QMenu* frmDocument::BuildPopupMenu(ListMenuKind kind) {
  ListMenuState s;
  s.softID = config_.softID;
  s.programSoftID = core::gSoftID;
  s.gridType = config_.gridType;
  s.tableName = config_.tableName;
  s.treeMode = config_.showTree == 1;
  s.filePathCol = grdPage_->ColIndex(QStringLiteral("FilePath"));
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    s.propGridType = colProp_[curPropPage_].GridType;
    s.propMayAdd = PropMayAddEdit(colProp_[curPropPage_]);
    s.propMayDelete = PropMayDelete(colProp_[curPropPage_]);
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  QPointer<frmDocument> self(this);
  const QList<ListMenuItem> items = VisibleMenu(PopupMenu(kind, s), config_.showProp, IsReadOnlyList(config_));
  AddItems(menu, items, this, [self](int id, const QString& caption) {
    if (self) self->runMenuCommand(id, caption);
  });
  return menu;
}

void frmDocument::ShowPopupMenu(ListMenuKind kind) {
  QMenu* menu = BuildPopupMenu(kind);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(QCursor::pos());
}

void frmDocument::ProcCardState(bool lost) {
  if (config_.softID != 3) return;
  grid::FlexGrid& g = *grdPage_;
  const int r = g.Row();
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (r < g.FixedRows() || r >= g.Rows() || idCol < 0) return;
  const auto cell = [&](const char* key) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g.TextMatrix(r, c);
  };
  const std::optional<QString> entry = AskCardPassword(CardPasswordPrompt(cell("Code"), cell("Name")), this);
  if (!entry) return;
  const CardChange c =
      ChangeCardState(session_->db(), g.TextMatrix(r, idCol).toLongLong(), lost, *entry, session_->user().loginID);
  if (!c.changed) {
    platform::Warn(c.message);
    return;
  }
  if (const int flag = g.ColIndex(QStringLiteral("UseFlag")); flag >= 0) g.setTextMatrix(r, flag, c.useFlag);
}

void frmDocument::ObjectAddDelEx(int oper, bool child) {
  // A list opened to look at or to approve adds and changes nothing.
  if (IsReadOnlyList(config_)) return;
  // A copy is asked as an add: the rights have no copy operation (the
  // permission window never sets position 8), so asking 8 would refuse
  // every user whose rights are stored.
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), oper == 8 ? 2 : oper)) return;
  if (config_.cfgTable == QLatin1String("OrderList")) {
    openBill(oper);
    return;
  }
  records::AddEditRequest r;
  r.mode = static_cast<records::EditMode>(oper);
  r.groupID = CurrentGroupId();
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = config_.gridType;
  r.table = config_.tableName;
  r.groupTable = config_.tableGroup;
  r.msgID = ListRight(config_);
  r.addChild = child && oper == 2;
  r.needAuth = config_.needAuth;
  r.showSelObj = config_.showSelObj;
  r.parent = this;
  // The editor writes the saved record into the list itself: a new one as a
  // row under the current row, a modified one over its row.
  records::ObjectAddEdit(*session_, r);
}

void frmDocument::ObjectAddDel() {
  if (config_.hasParent || IsReadOnlyList(config_) || config_.showTree == 1) return;
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 2)) return;
  const BlankRecord b = AddBlankRecord(session_->db(), config_, true, CurrentGroupId());
  if (!b.added) {
    if (!b.refusal.isEmpty()) platform::Warn(b.refusal);
    return;
  }
  grid::FlexGrid& g = *grdPage_;
  // Below the current row; at the end from the header or an empty list.
  const int cur = g.Row();
  const bool atEnd = cur < g.FixedRows() || g.Rows() <= g.FixedRows() || cur + 1 >= g.Rows();
  const int at = g.AddItem(QString(), atEnd ? -1 : cur + 1);
  g.setTextMatrix(at, 0, QString::number(at));
  if (const int idCol = g.ColIndex(QStringLiteral("ID")); idCol >= 0) g.setTextMatrix(at, idCol, QString::number(b.id));
  g.setRowData(at, b.id);
  g.setRow(at);
  g.ShowCell(at, std::min(1, g.Cols() - 1));
  // The list's order is the grid's: every row's OrderNo follows it.
  int first = g.FixedRows(), last = g.Rows() - 1;
  if (session_->db().TableColumns(config_.tableName).contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive))
    grid::mdlGridEx::RefreshOrderNo(*g.model(), first, last, true, &session_->db(), config_.tableName);
  followCurrentRow();
}

void frmDocument::OpenCurrentRecord(const QString& columnKey, bool outsideColumns) {
  const OpenAction a = DblClickAction(config_, session_->user().name, columnKey, outsideColumns);
  switch (a.kind) {
    case OpenKind::None:
      return;
    case OpenKind::Pick:
      ProcSelInsert(0);
      return;
    case OpenKind::Bill:
      openBill(a.mode);
      return;
    case OpenKind::Record: {
      records::AddEditRequest r;
      r.mode = static_cast<records::EditMode>(a.mode);
      r.groupID = CurrentGroupId();
      r.grid = grdPage_->model();
      r.currentRow = grdPage_->Row();
      r.gridType = config_.gridType;
      r.table = config_.tableName;
      r.groupTable = config_.tableGroup;
      r.msgID = a.msgID;
      r.needAuth = config_.needAuth;
      r.parent = this;
      records::ObjectAddEdit(*session_, r);
      if (a.reload) LoadMainGrid({});
      return;
    }
    case OpenKind::CombinedApprove:
    case OpenKind::CombinedView: {
      // A row of a combined list names its record and record type.
      const int r = grdPage_->Row();
      const int objCol = grdPage_->ColIndex(QStringLiteral("ObjID")), dbCol = grdPage_->ColIndex(QStringLiteral("DBID"));
      if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || objCol < 0 || dbCol < 0) return;
      const qint64 record = grdPage_->TextMatrix(r, objCol).toLongLong();
      const int type = grdPage_->TextMatrix(r, dbCol).toInt();
      if (record <= 0 || !core::gDbSys) return;
      const core::RecordsetPtr rs =
          core::gDbSys->OpenRecordset(QStringLiteral("Select * From DBTblList Where GridType=?"), {type});
      records::AddEditRequest q;
      q.mode = static_cast<records::EditMode>(a.mode);
      q.groupID = -1;
      q.grid = grdPage_->model();
      q.currentRow = r;
      q.gridType = type;
      if (rs && !rs->Eof()) {
        q.table = rs->Text(QStringLiteral("tblName"));
        q.groupTable = rs->Text(QStringLiteral("TableGroup"));
      }
      q.recordID = record;
      q.parent = this;
      if (q.table.isEmpty()) return;
      records::ObjectAddEdit(*session_, q);
      if (a.reload) LoadMainGrid({});
      return;
    }
  }
}

void frmDocument::openBill(int oper) {
  // The bill type's own right, not the type number taken as a right.
  const int right = params::mdlSystem::GetOrderTypeMsgID(config_.orderType);
  if (right > 0 && params::mdlSystem::IsOperDeniedMsg(right, 1)) return;
  bills::clsOrder order;
  if (oper == 3 || oper == 5) {
    const int r = grdPage_->Row(), code = grdPage_->ColIndex(QStringLiteral("Code"));
    if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || code < 0) return;
    order.Code = grdPage_->TextMatrix(r, code);
    order.SetOrderType(config_.orderType);
    order.OperType = oper;
  } else {
    order.SetOrderType(config_.orderType);
    order.OperType = 2;
  }
  bills::OpenBillWindow(order, config_.softID, true, 0);
}

bool frmDocument::ProcAdvSearch(int) {
  // The query panel of the left pane is not part of this window: both
  // kinds ask through the dialog. The current row's record tells the
  // dialog which fields are numbers.
  core::RecordsetPtr listed;
  const int r = grdPage_->Row(), idCol = grdPage_->ColIndex(QStringLiteral("ID"));
  if (core::DbTool::IsValidIdentifier(config_.tableName)) {
    const qint64 id = r >= grdPage_->FixedRows() && r < grdPage_->Rows() && idCol >= 0
                          ? grdPage_->TextMatrix(r, idCol).toLongLong()
                          : -1;
    listed = session_->db().OpenRecordset(
        QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  }
  dlgAdvSql dlg(window());
  dlg.Init(config_.gridType, config_.msgID, listed, config_.tableGroup);
  core::Modal::Exec(dlg);
  if (dlg.mRet != 1) return false;
  const fields::SqlCondition c = dlg.SqlCont();
  // An empty query lists every record.
  return LoadMainGrid(c.isEmpty() ? fields::SqlCondition{QStringLiteral(" and 1=1"), {}} : c);
}

void frmDocument::buildTopToolbars(QWidget* parent) {
  frameTop_ = new QWidget(parent);
  frameTop_->setObjectName(QStringLiteral("frameTop"));
  auto* band = new QHBoxLayout(frameTop_);
  band->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    auto* bar = new QToolBar(frameTop_);
    bar->setObjectName(QStringLiteral("tbrTop%1").arg(i));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Buttons that do not fit go to the bar's overflow: the bars never
    // widen the window beyond its designed size.
    bar->setMinimumWidth(24);
    tbrTop_ << bar;
  }
  // The main toolbar on the left, the right-hand one at the right; the
  // search toolbars go to the search bar (buildUi).
  band->addWidget(tbrTop_[1]);
  band->addStretch();
  band->addWidget(tbrTop_[0]);
  frameTop_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  for (const ToolButton& b : TopToolbars(config_)) {
    QToolBar* bar = tbrTop_[b.bar];
    QAction* a = b.separator ? bar->addSeparator() : bar->addAction(b.caption);
    a->setObjectName(b.key.isEmpty() ? QString() : b.key);
    a->setVisible(!b.hidden);
    if (b.separator) continue;
    if (!b.tip.isEmpty()) a->setToolTip(b.tip);
    const QString key = b.key;
    connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
    if (b.items.isEmpty()) continue;
    auto* menu = new QMenu(bar);
    for (const ToolItem& item : b.items) {
      QAction* m = menu->addAction(item.caption);
      m->setObjectName(item.key);
      const QString itemKey = item.key;
      connect(m, &QAction::triggered, this, [this, itemKey] { ButtonMenuClick(itemKey); });
    }
    a->setMenu(menu);
  }
  // The report templates of the list's record type, beside 打印.
  cmbFile_ = new QComboBox(tbrTop_[0]);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(120);
  tbrTop_[0]->addWidget(cmbFile_);
  connect(cmbFile_, &QComboBox::activated, this, [this] { rptFileName_ = cmbFile_->currentText(); });
  // The MDI window takes its commands from the main window's bars unless
  // its caller keeps the band; the picker keeps it unless told to hide it.
  bool shown = !config_.mdiChild || config_.showToolBarTop == 1;
  if (config_.hideToolBarTop == 1) shown = false;
  frameTop_->setVisible(shown);
}

void frmDocument::closeWindow() {
  // The MDI child closes its sub-window, the dialog build its dialog.
  if (QWidget* w = parentWidget()) w->close();
  else close();
}

void frmDocument::exportGrid(bool oneColumn) {
  if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
  if (!oneColumn) {
    const QString refusal = ExportRefusal(config_, session_->user().name, [](int perm, int oper) {
      return params::mdlSystem::IsOperDenied(perm, oper);
    });
    if (!refusal.isEmpty()) {
      platform::Warn(refusal);
      return;
    }
  }
  grid::GridExportRequest r;
  r.mode = oneColumn ? grid::GridExportRequest::Mode::Column : grid::GridExportRequest::Mode::All;
  r.window = this;
  r.grid = grdPage_->model();
  r.caption = config_.caption;
  r.formName = config_.formName;
  r.groupTable = config_.tableGroup;
  r.mainTable = config_.tableName;
  r.propTables = PropCopyTables(colProp_);
  r.rightId = config_.msgID;
  grid::ExportGrid(r);
}

void frmDocument::importRows(int kind) {
  grid::GridImportRequest r;
  r.mode = kind == 0   ? grid::GridImportRequest::Mode::Records
           : kind == 1 ? grid::GridImportRequest::Mode::TableGroup
                       : grid::GridImportRequest::Mode::Table;
  r.window = this;
  r.parentID = CurrentGroupId();
  r.gridType = config_.gridType;
  r.groupTable = config_.tableGroup;
  r.table = config_.tableName;
  r.propTables = PropCopyTables(colProp_);
  r.caption = windowTitle();
  r.msgID = ListRight(config_);
  QPointer<frmDocument> self(this);
  r.imported = [self](const QList<qint64>&) {
    if (self) self->LoadMainGrid(self->GetSqlContent());
  };
  grid::ImportRows(r);
}

void frmDocument::deleteRecords(bool blankNames) {
  if (IsReadOnlyList(config_)) return;
  if (blankNames) {
    records::ObjectDelNull(*session_, ListRight(config_), *grdPage_->model(), config_.tableName);
    return;
  }
  records::DeleteRequest d;
  d.gridType = config_.gridType;
  d.msgID = ListRight(config_);
  d.table = config_.tableName;
  records::ObjectDel(*session_, d, *grdPage_->model());
}

void frmDocument::ButtonClick(const QString& key) {
  const TopAction a = ButtonAction(key);
  switch (a.command) {
    case TopCommand::None:
      return;
    case TopCommand::Accrue:
      LoadMainGrid({});
      return;
    case TopCommand::Add:
      ObjectAddDelEx(2);
      return;
    case TopCommand::AddLike:
      ObjectAddDelEx(8);
      return;
    case TopCommand::Edit:
      ObjectAddDelEx(3);
      return;
    case TopCommand::Delete:
      deleteRecords(false);
      return;
    case TopCommand::DelNull:
      // The same rights as the menu's delete of blank records.
      WinCmdMsg(1138, QString(), QString());
      return;
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::Command:
      WinCmdMsg(a.commandId, QString(), QString());
      return;
    case TopCommand::GotoPos:
      if (!IsReadOnlyList(config_)) grid::mdlGridEx::GridGotoPos(*grdPage_, a.word, session_->db(), config_.tableName);
      return;
    case TopCommand::PrintPreview:
      if (shell::mdlNav::Services().showReport) shell::mdlNav::Services().showReport(-1, true);
      else shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("打印"));
      return;
    case TopCommand::Design:
      if (params::mdlSystem::IsOperDenied(config_.msgID, 6)) {
        platform::Warn(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
        return;
      }
      {
        shell::DesignerRequest design;
        design.objID = config_.gridType;
        design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
        design.dftRptTable = QStringLiteral("DBTblDftRpt");
        shell::OpenDesigner(this, design);
      }
      return;
    case TopCommand::Find: {
      fields::SqlCondition c = GetSqlContent();
      // An empty search lists every record of the scope, whatever group is selected.
      if (c.isEmpty()) c.text = QStringLiteral(" and 1=1");
      LoadMainGrid(c);
      return;
    }
    case TopCommand::AdvSearch:
      ProcAdvSearch(0);
      return;
    case TopCommand::AdvSearchFind:
      ProcAdvSearch(1);
      return;
    case TopCommand::Exit:
      closeWindow();
      return;
    case TopCommand::ProjectHistory:
      // The project picked lists the assets issued to it (SetControlText).
      curField_ = QStringLiteral("projname");
      records::OpenListPicker(this, *this, records::PickFromList4139());
      return;
    case TopCommand::BatchSubmit:
      if (records::RunBatchApproval(this, *session_, config_.authState, config_.caption, *grdPage_->model(),
                                    config_.gridType, config_.tableName)) {
        // The navigation entry shown (its approval view) is read again.
        if (QTreeWidgetItem* node = treeNavigate_->currentItem()) onNavigationClicked(node);
        else LoadMainGrid({});
      }
      return;
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable:
    case TopCommand::DateRange:
      ButtonMenuClick(key);
      return;
  }
}

void frmDocument::ButtonMenuClick(const QString& key) {
  const TopAction a = MenuItemAction(key);
  switch (a.command) {
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::AdvSearch:
      ButtonClick(key);
      return;
    case TopCommand::ProjectHistory: {
      // The project named in the search value: the assets issued to it.
      const QList<qint64> ids =
          ParseIdList(records::GetProjEquipIDs(session_->db(), cmbValue_->currentText().trimmed()));
      const QString in = IdInPiece(QStringLiteral("ID"), ids);
      LoadMainGrid({in.isEmpty() ? QStringLiteral(" and 1=0") : in, {}});
      return;
    }
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable: {
      if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
      const QString refusal = ImportRefusal(session_->user().name, [](int perm, int oper) {
        return params::mdlSystem::IsOperDenied(perm, oper);
      });
      if (!refusal.isEmpty()) {
        platform::Warn(refusal);
        return;
      }
      importRows(a.command == TopCommand::ImportGroup ? 1 : 2);
      return;
    }
    case TopCommand::DateRange: {
      const std::optional<params::DateRange> range =
          params::MenuPresetRange(a.word, platform::Clock::instance().now().date(), params::DayTimeStart());
      if (!range) return;
      dtpStart_->setDate(range->start.date());
      dtpEnd_->setDate(range->end.date());
      LoadMainGrid(GetSqlContent());
      return;
    }
    default:
      return;
  }
}

ListModuleCall frmDocument::moduleCall() const {
  return ListModuleCall{session_.get(), config_.tableName, config_.gridType, currentRowId()};
}

void frmDocument::setNavigate() {
  // The dictionary lists the navigation shows, ticked in the dictionary
  // window; stored with the list's configuration.
  dictionaries::ui::dlgTypeSet d(shell::frmMain::Instance() ? static_cast<QWidget*>(shell::frmMain::Instance()) : window());
  d.Init(QStringLiteral("1K"), &session_->db(), QStringLiteral("Pub_TypeDetail"), true);
  d.SetParm(true, config_.navIndex);
  core::Modal::Exec(d);
  if (d.ModalResult != 1 || !core::gDbSys) return;
  if (!SaveNavIndex(*core::gDbSys, core::gSysVer, config_.softID, config_.gridType,
                    config_.cfgTable == QLatin1String("OrderList"), config_.orderType, d.mstrNavIndex)) {
    platform::Warn(QStringLiteral("导航设置保存失败，请查看错误日志！"));
    return;
  }
  QStringList ids;
  for (qint64 n : ParseIdList(d.mstrNavIndex)) ids << QString::number(n);
  config_.navIndex = ids.join(QLatin1Char(','));
  LoadNavigate();
  treeNavigate_->parentWidget()->setVisible(!config_.navIndex.isEmpty());
  if (!config_.navIndex.isEmpty()) treeGroup_->parentWidget()->show();
}

// ---- property tabs ----

void frmDocument::buildPropArea(QWidget* parent) {
  elcPropEx_ = new QWidget(parent);
  elcPropEx_->setObjectName(QStringLiteral("elcPropEx"));
  auto* col = new QVBoxLayout(elcPropEx_);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* tabs = new QHBoxLayout;
  auto* rows = new QVBoxLayout;
  tabPropM_ = new QTabBar(elcPropEx_);
  tabPropM_->setObjectName(QStringLiteral("TabPropM"));
  tabPropM_->hide();
  tabPropEx_ = new QTabBar(elcPropEx_);
  tabPropEx_->setObjectName(QStringLiteral("TabPropEx"));
  tabPropEx_->setContextMenuPolicy(Qt::CustomContextMenu);
  rows->addWidget(tabPropM_);
  rows->addWidget(tabPropEx_);
  tabs->addLayout(rows, 1);
  tbrTab_ = new QToolBar(elcPropEx_);
  tbrTab_->setObjectName(QStringLiteral("tbrTab"));
  tbrTab_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* set = tbrTab_->addAction(QStringLiteral("设置"));
  set->setObjectName(QStringLiteral("Set"));
  connect(set, &QAction::triggered, this, [this] { WinCmdMsg(1150, QString(), QString()); });
  tabs->addWidget(tbrTab_);
  col->addLayout(tabs);
  connect(tabPropM_, &QTabBar::currentChanged, this, [this](int i) { onPropMTabChanged(i); });
  connect(tabPropEx_, &QTabBar::currentChanged, this, [this](int i) { onPropTabChanged(i); });
  connect(tabPropEx_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(ListMenuKind::Tab); });

  auto* bar = new QHBoxLayout;
  tbrPropEx_ = new QToolBar(elcPropEx_);
  tbrPropEx_->setObjectName(QStringLiteral("tbrPropEx"));
  tbrPropEx_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AddKeyedActions(tbrPropEx_,
                  {{QStringLiteral("Add"), QStringLiteral("增加")},
                   {QStringLiteral("Edit"), QStringLiteral("修改")},
                   {QStringLiteral("ReName"), QStringLiteral("更名")},
                   {QStringLiteral("Delete"), QStringLiteral("删除")},
                   {QStringLiteral("Find"), QStringLiteral("查看")},
                   {QStringLiteral("Import"), QStringLiteral("导入")},
                   {QStringLiteral("Export"), QStringLiteral("导出")},
                   {QStringLiteral("Design"), QStringLiteral("设计")}},
                  [this](const QString& k) { propButton(k); });
  for (const auto& [key, tip] : {std::pair{"Add", "增加记录"}, std::pair{"Edit", "修改记录"}, std::pair{"Delete", "删除记录"},
                                 std::pair{"Find", "点击查看大图"}, std::pair{"Export", "导出到Excel"},
                                 std::pair{"Design", "设计输入框形式"}})
    if (QAction* a = tbrPropEx_->findChild<QAction*>(QString::fromLatin1(key))) a->setToolTip(QString::fromUtf8(tip));
  // The Find button's menu chooses how a file tab is browsed.
  if (QAction* find = tbrPropEx_->findChild<QAction*>(QStringLiteral("Find"))) {
    auto* menu = new QMenu(tbrPropEx_);
    menu->setObjectName(QStringLiteral("mnuFind"));
    for (const auto& [key, caption] : {std::pair{"FindHttp", "网页模式浏览"}, std::pair{"FindGrid", "表格式浏览"}}) {
      QAction* item = menu->addAction(QString::fromUtf8(caption));
      item->setObjectName(QString::fromLatin1(key));
      const QString k = QString::fromLatin1(key);
      connect(item, &QAction::triggered, this, [this, k] { PropFindMenu(k); });
    }
    find->setMenu(menu);
  }
  bar->addWidget(tbrPropEx_);
  chkShowPropSum_ = new QCheckBox(QStringLiteral("显示汇总"), elcPropEx_);
  chkShowPropSum_->setObjectName(QStringLiteral("chkShowPropSum"));
  bar->addWidget(chkShowPropSum_);
  bar->addStretch();
  col->addLayout(bar);

  // One page per tab kind, chosen by the tab, not by headers.
  tabProp_ = new QStackedWidget(elcPropEx_);
  tabProp_->setObjectName(QStringLiteral("TabProp"));
  // The record form: its controls are placed inside the frame by their
  // twips, so the frame scrolls rather than lays them out.
  formPage_ = new QWidget(tabProp_);
  formPage_->setObjectName(QStringLiteral("framePropForm"));
  auto* formCol = new QVBoxLayout(formPage_);
  formCol->setContentsMargins(0, 0, 0, 0);
  auto* formScroll = new QScrollArea(formPage_);
  formScroll->setWidgetResizable(false);
  frameProp_ = new QWidget;
  frameProp_->setObjectName(QStringLiteral("frameProp2"));
  formScroll->setWidget(frameProp_);
  formCol->addWidget(formScroll, 1);
  fields::ControlItems::CreateRemarkBoxes(frameProp_, 3);
  tabProp_->addWidget(formPage_);
  tabProp_->addWidget(new QWidget(tabProp_));
  tabProp_->addWidget(buildPhotoPage(tabProp_));
  tabProp_->addWidget(new QWidget(tabProp_));
  auto* detail = new QWidget(tabProp_);
  auto* detailRow = new QHBoxLayout(detail);
  txtDetail_ = new QPlainTextEdit(detail);
  txtDetail_->setObjectName(QStringLiteral("txtDetail"));
  txtDetail_->setReadOnly(true);
  txtDetailEx_ = new QPlainTextEdit(detail);
  txtDetailEx_->setObjectName(QStringLiteral("txtDetailEx"));
  txtDetailEx_->setReadOnly(true);
  detailRow->addWidget(txtDetail_);
  detailRow->addWidget(txtDetailEx_);
  tabProp_->addWidget(detail);
  elcGrid_ = new QSplitter(Qt::Horizontal, tabProp_);
  elcGrid_->setObjectName(QStringLiteral("elcGrid"));
  auto* main = new QWidget(elcGrid_);
  auto* mainCol = new QVBoxLayout(main);
  mainCol->setContentsMargins(0, 0, 0, 0);
  mainCol->setSpacing(0);
  grdProp_ = new grid::FlexGrid(main);
  grdProp_->setObjectName(QStringLiteral("grdProp"));
  grdPropSum_ = new grid::FlexGrid(main);
  grdPropSum_->setObjectName(QStringLiteral("grdPropSum"));
  grdPropSum_->setMaximumHeight(24);
  mainCol->addWidget(grdProp_, 1);
  mainCol->addWidget(grdPropSum_);
  // The property grid is never edited in place: a double click edits the
  // row through its action.
  connect(grdProp_, &grid::FlexGrid::DblClick, this, [this] { ProcProp(3); });
  // The stock of the goods whose name is chosen.
  lblTip_ = new QLabel(QStringLiteral("提示"), grdProp_);
  lblTip_->setObjectName(QStringLiteral("lblTip"));
  lblTip_->setStyleSheet(QStringLiteral("background-color: #ffff00; border: 1px solid gray;"));
  lblTip_->hide();
  connect(grdProp_, &grid::FlexGrid::SelChange, this, [this] { showStockTip(); });
  // The property grid's sums keep its column widths and scroll with it.
  connect(grdProp_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    if (col > 0 && col < grdPropSum_->Cols()) grdPropSum_->setColWidth(col, grdProp_->ColWidth(col));
  });
  if (auto* propView = grdProp_->findChild<QAbstractItemView*>()) {
    if (auto* sumView = grdPropSum_->findChild<QAbstractItemView*>()) {
      connect(propView->horizontalScrollBar(), &QScrollBar::valueChanged, sumView->horizontalScrollBar(),
              &QScrollBar::setValue);
      connect(sumView->horizontalScrollBar(), &QScrollBar::valueChanged, propView->horizontalScrollBar(),
              &QScrollBar::setValue);
    }
  }
  connect(grdProp_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(ListMenuKind::PropGrid);
  });
  // The side grid follows the chosen row: a bill's lines, a row's children.
  connect(grdProp_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (newRow == oldRow || newRow < grdProp_->FixedRows() || curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
    const clsProp& tab = colProp_[curPropPage_];
    const auto cell = [&](const QString& key) {
      const int c = grdProp_->ColIndex(key);
      return c >= 0 ? grdProp_->TextMatrix(newRow, c) : QString();
    };
    const PropStatement st = PropSideStatement(tab, cell(QStringLiteral("Code")), cell(QStringLiteral("ID")).toLongLong());
    if (st.ok) grid::mdlGridEx::LoadGridBySQL(*grdPropEx_->model(), session_->db(), st.sql, true, 0, false, st.params);
  });
  grdPropEx_ = new grid::FlexGrid(elcGrid_);
  grdPropEx_->setObjectName(QStringLiteral("grdPropEx"));
  connect(grdPropEx_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(ListMenuKind::SideGrid);
  });
  tabProp_->addWidget(elcGrid_);
  tabProp_->addWidget(buildPicturePages(tabProp_));
  rtfProp_ = new QTextEdit(tabProp_);
  rtfProp_->setObjectName(QStringLiteral("rtfProp"));
  // A changed remark is stored when the box loses the focus.
  rtfProp_->installEventFilter(this);
  tabProp_->addWidget(rtfProp_);
  tabProp_->addWidget(new QWidget(tabProp_));
  col->addWidget(tabProp_, 1);
  connect(chkShowPropSum_, &QCheckBox::toggled, grdPropSum_, &QWidget::setVisible);
  chkShowPropSum_->setChecked(core::mdlReg::ReadAppSetting(config_.formName + QStringLiteral("chkShowPropSum"), 0).toInt() == 1);
  grdPropSum_->setVisible(chkShowPropSum_->isChecked());
}

void frmDocument::InitTabProp() {
  propModule_ = PropModuleOf(config_.softID, config_.propID);
  hasTabPropM_ = false;
  colPropM_.clear();
  if (!core::gDbSys) return;
  const TabRow first = propModule_ == -1 ? TabRow{} : ReadTabRowM(*core::gDbSys, propModule_);
  if (first.tabs.isEmpty()) {
    tabPropM_->hide();
    InitTabPropEx(0);
    return;
  }
  hasTabPropM_ = true;
  colPropM_ = first.tabs;
  int saved = core::mdlReg::ReadAppSetting(CurTabKeyM(config_.softID), 0).toInt();
  saved = OpeningTabPosition(colPropM_, saved);
  if (saved < 0 || saved >= colPropM_.size()) saved = 0;
  {
    const QSignalBlocker block(tabPropM_);
    while (tabPropM_->count() > 0) tabPropM_->removeTab(0);
    for (const clsProp& p : colPropM_) {
      const int i = tabPropM_->addTab(p.TabCaption);
      if (!p.TabVisible) tabPropM_->setTabVisible(i, false);
      tabPropM_->setTabData(i, p.TabData);
    }
    tabPropM_->setCurrentIndex(saved);
  }
  tabPropM_->setMinimumHeight(tabPropM_->sizeHint().height());
  tabPropM_->show();
  onPropMTabChanged(saved);
}

void frmDocument::onPropMTabChanged(int index) {
  if (!hasTabPropM_ || index < 0 || index >= colPropM_.size()) return;
  if (colPropM_[index].TabData > 0) {
    InitTabPropEx(colPropM_[index].TabData);
    return;
  }
  // A first-row tab without a set shows no second-row tab.
  const QSignalBlocker block(tabPropEx_);
  while (tabPropEx_->count() > 0) tabPropEx_->removeTab(0);
}

void frmDocument::InitTabPropEx(int objID) {
  if (!core::gDbSys) return;
  if (propModule_ == 0) propModule_ = PropModuleOf(config_.softID, config_.propID);
  const TabRow row = ReadTabRowEx(*core::gDbSys, config_.tabPropTable, propModule_, objID, config_.propIDList);
  colProp_.clear();
  if (row.tabs.isEmpty()) return;
  colProp_ = row.tabs;
  tbrTab_->setVisible(propModule_ != -1);
  int saved = core::mdlReg::ReadAppSetting(CurTabKeyEx(config_.softID), 0).toInt();
  saved = OpeningTabPosition(colProp_, saved);
  {
    const QSignalBlocker block(tabPropEx_);
    while (tabPropEx_->count() > 0) tabPropEx_->removeTab(0);
    for (const clsProp& p : colProp_) {
      const int i = tabPropEx_->addTab(p.TabCaption);
      if (!p.TabVisible) tabPropEx_->setTabVisible(i, false);
    }
    if (saved >= 0 && saved < tabPropEx_->count()) tabPropEx_->setCurrentIndex(saved);
  }
  // The strip keeps the height of its tabs however small the area gets.
  tabPropEx_->setMinimumHeight(tabPropEx_->sizeHint().height());
  tabPropEx_->updateGeometry();
  curPropPage_ = saved;
  if (curID_ <= 0) curID_ = currentRowId();
  loadProp(curPropPage_, curID_, true);
}

void frmDocument::onPropTabChanged(int index) {
  if (index == curPropPage_) return;
  leavePropTab();
  if (curID_ <= 0) curID_ = currentRowId();
  curPropPage_ = index;
  if (index < 0) return;
  loadProp(index, curID_, true);
}

void frmDocument::SelectPropTab(int position) {
  if (position >= 0 && position < tabPropEx_->count()) tabPropEx_->setCurrentIndex(position);
}

void frmDocument::leavePropTab() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
  clsProp& p = colProp_[curPropPage_];
  if (p.ControlType != kPropGrid) return;
  // A grid tab keeps its column widths and the width of its child grid.
  grid::mdlGridEx::SaveGridColWidth(grdProp_, p.GridType);
  if (p.GridChild != 0) grid::mdlGridEx::SaveGridColWidth(grdPropEx_, p.GridChild);
  const QList<int> sizes = elcGrid_->sizes();
  if (sizes.size() < 2 || !grdPropEx_->isVisible()) return;
  p.GridChildWidth = sizes[1] * kTwipsPerPixel;
  if (core::gDbSys) SaveChildWidth(*core::gDbSys, config_.tabPropTable, propModule_, p, p.GridChildWidth);
}

void frmDocument::loadPropDisp(const clsProp& tab) {
  grid::mdlGridEx::InitGrid(*grdProp_, tab.GridType);
  grid::mdlGridEx::InitGrid(*grdPropSum_, tab.GridType, false);
  grdPropSum_->setFixedRows(0);
  grid::mdlGridEx::InitGridComboList(*grdProp_->model(), tab.GridType);
  if (tab.GridChild != 0) {
    grid::mdlGridEx::InitGrid(*grdPropEx_, tab.GridChild);
    grid::mdlGridEx::InitGridComboList(*grdPropEx_->model(), tab.GridChild);
    grdPropEx_->show();
    const int total = std::max(elcGrid_->width(), 400);
    const int child = tab.GridChildWidth > 0 ? tab.GridChildWidth / kTwipsPerPixel : total / 3;
    elcGrid_->setSizes({std::max(total - child, 1), child});
  } else {
    grdPropEx_->hide();
  }
  const PropToolbar b = PropToolbarOf(tab, params::gImgBrowMode.toInt(), core::gRunInfo);
  const auto show = [this](const char* key, bool on) {
    if (QAction* a = tbrPropEx_->findChild<QAction*>(QString::fromLatin1(key))) a->setVisible(on);
  };
  show("Add", b.add);
  show("Edit", b.edit);
  show("Delete", b.del);
  show("ReName", b.rename);
  show("Find", b.find);
  show("Import", b.importRows);
  show("Export", b.exportRows);
  show("Design", b.design);
  if (QAction* edit = tbrPropEx_->findChild<QAction*>(QStringLiteral("Edit"))) edit->setText(b.editCaption);
  if (b.row != PropToolbar::Row::Kept) tbrPropEx_->setVisible(b.row == PropToolbar::Row::Shown);
  chkShowPropSum_->setVisible(!tbrPropEx_->isHidden() && b.showSum);
  // Kinds without a page of their own show the empty one.
  tabProp_->setCurrentIndex(tab.ControlType >= 0 && tab.ControlType < tabProp_->count() ? tab.ControlType
                                                                                        : tabProp_->count() - 1);
}

void frmDocument::loadProp(int position, qint64 id, bool display) {
  core::DbTool& db = session_->db();
  core::RecordsetPtr record;
  if (core::DbTool::IsValidIdentifier(config_.tableName))
    record = db.OpenRecordset(QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (position < 0 || position >= colProp_.size()) return;
  clsProp& tab = colProp_[position];
  curPropType_ = tab.TabData;
  if (display) loadPropDisp(tab);
  const int perm = params::mdlSystem::GetPropPermID(tab.ID, tab.ControlType, tab.GridType);
  if (perm != 0 && params::mdlSystem::IsOperDenied(perm, 1)) return;
  const bool hasRow = record && !record->Eof();
  const auto text = [&](const QString& field) {
    return hasRow && record->HasField(field) ? record->Text(field) : QString();
  };
  switch (tab.ControlType) {
    case kPropDetail: {
      core::RecordsetPtr shown = record;
      int layout = config_.gridType;
      if (!config_.viewName.isEmpty() && core::DbTool::IsValidIdentifier(config_.viewName))
        shown = db.OpenRecordset(QStringLiteral("Select * From ") + config_.viewName + QStringLiteral(" Where ID=?"), {id});
      if (!tab.ViewName.isEmpty()) {
        if (!shown || !core::DbTool::IsValidIdentifier(tab.ViewName)) return;
        shown = db.OpenRecordset(QStringLiteral("Select * From ") + tab.ViewName + QStringLiteral(" Where ID=?"), {id});
        layout = tab.GridType;
      }
      if (!shown || shown->Eof()) return;
      if (const std::optional<records::DetailTexts> t = records::FillDetailInfo(shown.get(), layout)) {
        txtDetail_->setPlainText(t->first);
        txtDetailEx_->setPlainText(t->second);
      }
      return;
    }
    case kPropGrid: {
      if (id == 0) {
        grdProp_->setRows(grdProp_->FixedRows());
        return;
      }
      if (!hasRow && (tab.OrderType != 0 || tab.TableName == QLatin1String("Hotel_SFB"))) {
        kLog.Error(QStringLiteral("LoadProp"), QString::number(id), QStringLiteral("the record no longer exists"));
        return;
      }
      if (tab.OrderType == 0 && tab.SqlFieldList.isEmpty())
        tab.SqlFieldList = params::mdlSystem::GetTableFieldList(tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName);
      const PropStatement st =
          PropGridStatement(tab, id, text(QStringLiteral("Code")), text(QStringLiteral("Name")), config_.gridType,
                            tab.SqlFieldList, grid::mdlGridEx::GetGridOrderBy(tab.GridType, true));
      if (!st.ok) {
        kLog.Error(QStringLiteral("LoadProp"), tab.TableName, QStringLiteral("no valid table name"));
        return;
      }
      grid::mdlGridEx::LoadGridBySQL(*grdProp_->model(), db, st.sql, true, 0, false, st.params);
      grid::mdlGridEx::GridUpdateFooterTotal(*grdProp_->model(), *grdPropSum_->model());
      return;
    }
    case kPropPictures: {
      qint64 owner = id;
      // A payment's attachments are those of its contract.
      if (config_.tableName.toUpper() == QLatin1String("HT_FKB")) owner = text(QStringLiteral("ObjID")).toLongLong();
      loadPictures(tab, owner);
      return;
    }
    case kPropRemark:
      rtfProp_->setPlainText(text(QStringLiteral("Remark")));
      rtfProp_->document()->setModified(false);
      return;
    case 0: {
      // The form of the list's own record type (or the tab's), built when a
      // form tab first shows.
      initDynamicControl(tab.GridType > 0 ? tab.GridType : config_.gridType);
      if (ctrlItems_ && hasRow) fields::mdlControl::SerialAdoRs(ctrlItems_, record.get(), true);
      else if (ctrlItems_) ctrlItems_->ClearText();
      return;
    }
    default:
      return;
  }
}

void frmDocument::initDynamicControl(int recordType) {
  if (ctrlItems_ || !core::gDbSys || recordType <= 0) return;
  auto* items = new fields::ControlItems(this);
  items->SetForm(formPage_, frameProp_);
  items->SetRemarkTextBox(frameProp_, 3);
  if (!fields::mdlControl::InitControlsOfType(*items, *core::gDbSys, recordType)) {
    // A type without cells leaves the page empty; the next showing tries again.
    kLog.Error(QStringLiteral("InitDynamicControl"), QString::number(recordType), QStringLiteral("no form cells"));
    items->Clear();
    delete items;
    return;
  }
  ctrlItems_ = items;
  // The form's record type names the navigation lists the window offers.
  if (core::gSysVer > 1) {
    const core::RecordsetPtr type = core::gDbSys->OpenRecordset(
        QStringLiteral("Select StrNavIndex From DBTblList Where ID=?"), {recordType});
    if (type && !type->Eof()) config_.navIndex = type->Text(QStringLiteral("StrNavIndex"));
  }
  QRect extent;
  for (QWidget* w : frameProp_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) extent = extent.united(w->geometry());
  frameProp_->resize(extent.right() + 12, extent.bottom() + 12);
  connect(items, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) {
    if (!item) return;
    curField_ = item->FieldName;
    fieldrules::ui::CtrlItems_Click(*ctrlItems_, *item);
  });
  connect(items, &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) {
    fields::mdlControl::CtrlItems_GotFocus(*ctrlItems_, item, 0);
  });
  connect(items, &fields::ControlItems::Validate, this,
          [this](fields::ControlItem* item, bool&) { formItemValidated(item); });
}

void frmDocument::formItemValidated(fields::ControlItem* item) {
  // The list row shows what the form holds.
  if (!item) return;
  const int r = grdPage_->Row(), c = grdPage_->ColIndex(item->FieldName);
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || c <= 0) return;
  if (item->ControlType == fields::ctTextBox || item->ControlType == fields::ctComboBox ||
      item->ControlType == fields::ctDTPicker)
    grdPage_->setTextMatrix(r, c, item->Text());
}

bool frmDocument::saveRecordForm() {
  // Without a form there is nothing to write.
  if (!ctrlItems_) return true;
  if (!core::DbTool::IsValidIdentifier(config_.tableName) || curID_ <= 0) return false;
  core::DbTool& db = session_->db();
  core::ScopedTransaction tx(db);
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {curID_});
  bool ok = tx.ok() && rs && !rs->Eof();
  if (ok) rs->SetTable(config_.tableName);
  ok = ok && fields::mdlControl::SerialAdoRs(ctrlItems_, rs.get(), false) && rs->Update() && tx.Commit();
  if (!ok) {
    kLog.Error(QStringLiteral("SerialControls"), QString::number(curID_),
               rs && !rs->LastError().isEmpty() ? rs->LastError() : db.LastError());
    return false;
  }
  // The list row shows the saved values.
  for (const auto& item : *ctrlItems_) formItemValidated(item.get());
  return true;
}

void frmDocument::PropFindMenu(const QString& key) {
  int mode = 0;
  if (key == QLatin1String("FindHttp")) mode = 1;
  // The dialog build keeps its grid choice as 3: shown as the grid, but the
  // grid's rename and delete ask for 列表模式 (2) chosen on the page bar.
  else if (key == QLatin1String("FindGrid")) mode = config_.mdiChild ? 2 : 3;
  else return;
  params::gImgBrowMode = QString::number(mode);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), mode);
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) loadProp(curPropPage_, curID_, true);
}

void frmDocument::propButton(const QString& key) {
  if (key == QStringLiteral("Design") && curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    // The entry form of the tab's record type.
    shell::DesignerRequest design;
    design.objID = colProp_[curPropPage_].GridType;
    design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
    design.dftRptTable = QStringLiteral("DBTblDftRpt");
    shell::OpenDesigner(this, design);
    return;
  }
  const QString k = key.toLower();
  if (k == QLatin1String("add")) return WinCmdMsg(1124, QString(), QString());
  if (k == QLatin1String("edit")) return WinCmdMsg(1125, QString(), QString());
  if (k == QLatin1String("delete")) return WinCmdMsg(1126, QString(), QString());
  if (k == QLatin1String("export")) return WinCmdMsg(1129, QString(), QString());
  if (k == QLatin1String("rename") && curPropPage_ >= 0 && curPropPage_ < colProp_.size() &&
      colProp_[curPropPage_].ControlType == kPropPictures && params::gImgSaveMode == 0) {
    if (!IsReadOnlyList(config_)) lstProp_->RenameSelected();
    return;
  }
  if (k == QLatin1String("find")) {
    // The chosen file: from the grid page in the grid browse mode, else as
    // a double click on the thumbnails opens it.
    if (params::gImgBrowMode.toInt() == 2) WinCmdMsg(1131, QString(), QString());
    else lstProp_->OpenSelected();
    return;
  }
  if (k == QLatin1String("import") && curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    importPropRows(colProp_[curPropPage_]);
    return;
  }
  const QAction* a = tbrPropEx_->findChild<QAction*>(key);
  shell::CommandRegistry::ShowFunctionNotAvailable(a ? a->text() : key);
}

void frmDocument::importPropRows(const clsProp& tab) {
  // A list opened to look at or to approve writes nothing of its records.
  if (IsReadOnlyList(config_)) return;
  if (params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_)), 2)) return;
  if (currentRowId() <= 0) {
    platform::Warn(QStringLiteral("没有选择主表内容！"));
    return;
  }
  curID_ = currentRowId();
  grid::GridImportRequest r;
  r.mode = grid::GridImportRequest::Mode::Property;
  r.window = this;
  r.parentID = curID_;
  r.gridType = tab.GridType;
  r.parentTable = config_.tableName;
  r.table = tab.TableName;
  r.caption = tab.TabCaption;
  QPointer<frmDocument> self(this);
  r.imported = [self](const QList<qint64>&) {
    if (self) self->reloadCurrentProp();
  };
  grid::ImportRows(r);
}

void frmDocument::reloadCurrentProp() {
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) loadProp(curPropPage_, curID_, false);
}

void frmDocument::ProcProp(int oper) {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
  const clsProp tab = colProp_[curPropPage_];
  const PropAction action = PropActionOf(tab, oper);
  if (action == PropAction::None) return;
  // A list opened to look at or to approve writes nothing of its records.
  if (IsReadOnlyList(config_)) return;
  // A bill tab's bill window and delete ask the bill type's right themselves.
  if (tab.OrderType == 0 && params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, action, ListRight(config_)), oper))
    return;
  const int r = grdPage_->Row();
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || currentRowId() <= 0) {
    platform::Warn(QStringLiteral("没有选择主表内容！"));
    return;
  }
  curID_ = currentRowId();
  switch (action) {
    case PropAction::SaveForm:
      if (!saveRecordForm()) platform::Warn(QStringLiteral("保存失败，请查看错误日志！"));
      return;
    case PropAction::AddEditBill:
    case PropAction::AddEditRecord:
      propAddEdit(tab, oper);
      return;
    case PropAction::DeleteRows:
      propDelete(tab);
      return;
    case PropAction::Pictures:
      propPictures(tab, oper);
      return;
    case PropAction::SaveRemark:
      if (SavePropRemark(session_->db(), config_.tableName, curID_, rtfProp_->toPlainText()))
        rtfProp_->document()->setModified(false);
      else
        platform::Warn(QStringLiteral("保存失败，请查看错误日志！"));
      return;
    case PropAction::None:
      return;
  }
}

void frmDocument::propAddEdit(const clsProp& tab, int oper) {
  const int pr = grdProp_->Row();
  const bool hasPropRow = pr >= grdProp_->FixedRows() && pr < grdProp_->Rows();
  const auto propCell = [&](const QString& key) {
    const int c = grdProp_->ColIndex(key);
    return hasPropRow && c >= 0 ? grdProp_->TextMatrix(pr, c) : QString();
  };
  const auto mainCell = [&](const QString& key) {
    const int c = grdPage_->ColIndex(key);
    return c >= 1 ? grdPage_->TextMatrix(grdPage_->Row(), c) : QString();
  };
  if (tab.OrderType == 0) {
    records::AddEditRequest q;
    q.mode = static_cast<records::EditMode>(oper);
    // A new row belongs to the current record (its ObjID).
    q.groupID = curID_;
    q.grid = grdProp_->model();
    q.currentRow = pr;
    q.gridType = tab.GridType;
    q.table = tab.TableName;
    q.detailText = GetDetailInfo();
    q.msgID = PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_));
    q.parent = this;
    if (oper == 3 && !hasPropRow) return;
    if (records::ObjectAddEdit(*session_, q) == 1) reloadCurrentProp();
    return;
  }
  // A bill of the tab's kind for the current record, under the bill type's own right.
  const int right = PropActionRight(tab, PropAction::AddEditBill, ListRight(config_));
  if (oper != 3 && params::mdlSystem::IsWriteDeniedMsg(right, 2)) return;
  if (oper == 3 && params::mdlSystem::IsOperDeniedMsg(right, 1)) return;
  bills::clsOrder order;
  if (oper == 3) {
    order.Code = propCell(QStringLiteral("Code"));
    if (order.Code.isEmpty()) return;
  }
  order.ObjID = int(curID_);
  order.CustomerCode = mainCell(QStringLiteral("Code"));
  const int orderType = PropBillOrderType(tab, propCell(QStringLiteral("OrderType")), hasPropRow);
  const PropBillPartner partner = PropBillPartnerOf(orderType, mainCell(QStringLiteral("Name")), order.CustomerCode);
  order.Vender = partner.vender;
  order.Customer = partner.customer;
  order.OldCode = partner.oldCode;
  order.SetOrderType(orderType);
  order.OperType = oper;
  const core::RecordsetPtr member =
      core::DbTool::IsValidIdentifier(config_.tableName)
          ? session_->db().OpenRecordset(QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"),
                                         {curID_})
          : nullptr;
  if (member && !member->Eof() && (orderType == 46 || orderType == 47)) {
    order.MemGrade = member->Text(QStringLiteral("MemGrade"));
    order.OrderCaption = MemberCaption(orderType, order.Customer, order.MemGrade, member->Text(QStringLiteral("TotalJE")),
                                       member->Text(QStringLiteral("TotalJF")));
  }
  bills::OpenBillWindow(order, orderType, true, right);
  reloadCurrentProp();
}

void frmDocument::propDelete(const clsProp& tab) {
  records::DeleteRequest q;
  q.gridType = tab.GridType;
  q.msgID = PropActionRight(tab, PropAction::DeleteRows, ListRight(config_));
  q.table = tab.TableName;
  q.detailTable = PropDependentTable(tab);
  if (!core::DbTool::IsValidIdentifier(q.table)) return;
  q.afterDelete = [this, table = tab.TableName] {
    return fieldrules::UpdateTableAfterSave(*session_, {table, config_.tableName, curID_, 0});
  };
  const records::DeleteResult d = records::ObjectDel(*session_, q, *grdProp_->model());
  if (d.ok) reloadCurrentProp();
  grid::mdlGridEx::GridUpdateFooterTotal(*grdProp_->model(), *grdPropSum_->model());
}

void frmDocument::propPictures(const clsProp& tab, int oper) {
  if (params::gImgSaveMode == 0) {
    switch (oper) {
      case 2:
        lstProp_->AddPics();
        return;
      case 3:
        lstProp_->RenameSelected();
        return;
      case 4:
        lstProp_->DeleteSelected();
        return;
      default:
        return;
    }
  }
  // Files for the server: copied into the picture folder (the shared
  // folder while sharing is on) and listed; edited in the grid page only.
  if (oper == 2) {
    records::PicListTarget t;
    t.table = tab.TableName;
    t.objId = curID_;
    t.groupId = curPicGroup_;
    t.tag = tab.Key();
    if (!records::AddPictures(session_->db(), records::FoldersOf(*session_), t).isEmpty()) reloadCurrentProp();
    return;
  }
  if (params::gImgBrowMode.toInt() != 2) {
    platform::Warn(QStringLiteral("请切换预览模式为列表模式执行此操作！"));
    return;
  }
  if (oper == 3) records::FtpEditFile(*grdPropPic_->model(), grdPropPic_->Row(), session_->db(), tab.TableName);
  else if (oper == 4) records::FtpDelFile(*grdPropPic_->model(), grdPropPic_->Row(), session_->db(), tab.TableName);
}

void frmDocument::PropPropCopy() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size() || IsReadOnlyList(config_)) return;
  const clsProp tab = colProp_[curPropPage_];
  if (tab.ControlType != kPropGrid || !PropMayWriteRaw(tab)) return;
  if (params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_)), 2)) return;
  QList<qint64> sources, targets;
  const int propId = grdProp_->ColIndex(QStringLiteral("ID"));
  for (int i = 0; propId >= 0 && i < grdProp_->SelectedRows(); ++i)
    if (const qint64 id = grdProp_->TextMatrix(grdProp_->SelectedRow(i), propId).toLongLong(); id > 0) sources << id;
  for (const PickRow& row : pickInput().selected)
    if (row.id > 0) targets << row.id;
  PropCopyResult c;
  {
    const core::Progress::Scope progress(QStringLiteral("开始拷贝属性内容"));
    c = CopyPropRows(session_->db(), tab.TableName, sources, targets, currentRowId());
  }
  if (!c.ok) {
    platform::Warn(QStringLiteral("拷贝失败：") + c.error);
    return;
  }
  if (c.written > 0) platform::Info(QStringLiteral("拷贝成功!"));
}

int frmDocument::PropPageIndex() const { return tabProp_->currentIndex(); }
QString frmDocument::DetailText() const { return txtDetail_->toPlainText() + txtDetailEx_->toPlainText(); }
QString frmDocument::RemarkText() const { return rtfProp_->toPlainText(); }

qint64 frmDocument::currentRowId() const {
  const int r = grdPage_->Row(), idCol = grdPage_->ColIndex(QStringLiteral("ID"));
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || idCol < 0) return 0;
  return grdPage_->TextMatrix(r, idCol).toLongLong();
}

void frmDocument::followCurrentRow() {
  const qint64 id = currentRowId();
  if (id == curID_) return;
  curID_ = id;
  if (config_.showProp && id > 0) loadProp(curPropPage_, id, true);
}

// ---- moving records between groups ----

bool frmDocument::DropOnGroup(const QList<qint64>& ids, qint64 group) {
  GroupMove m;
  m.ids = ids;
  m.target = group;
  m.mayChange = !params::mdlSystem::IsOperDenied(ListRight(config_), 3);
  const int base = params::mdlSystem::GetGroupPermBase(config_.tableGroup);
  m.scope = base > 0 ? params::mdlSystem::GetScopeIDList(base, 0) : QStringLiteral("all");
  const GroupMoveResult r = MoveToGroup(session_->db(), config_, m);
  if (!r.moved) {
    platform::Warn(r.refusal);
    return false;
  }
  SelectGroup(group);
  return true;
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

bool frmDocument::eventFilter(QObject* watched, QEvent* event) {
  if (cmbValue_ && watched == cmbValue_->lineEdit()) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    LoadMainGrid(GetSqlContent());
    return true;
  }
  if (watched == rtfProp_) {
    if (event->type() == QEvent::FocusOut && rtfProp_->document()->isModified() && !IsReadOnlyList(config_) &&
        curID_ > 0 && currentRowId() == curID_) {
      if (SavePropRemark(session_->db(), config_.tableName, curID_, rtfProp_->toPlainText()))
        rtfProp_->document()->setModified(false);
      else
        platform::Warn(QStringLiteral("保存失败，请查看错误日志！"));
    }
    return false;
  }
  if (watched == gridViewport_) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // A press on a chosen row may start a drag; elsewhere it chooses.
      dragArmed_ = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && !treeGroup_->isHidden() &&
                   !IsReadOnlyList(config_);
      if (dragArmed_) {
        const int r = grdPage_->Row();
        bool chosen = false;
        for (int i = 0; i < grdPage_->SelectedRows(); ++i) chosen = chosen || grdPage_->SelectedRow(i) == r;
        dragArmed_ = chosen && grdPage_->SelectedRows() > 0;
      }
      dragStart_ = e->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && dragArmed_) {
      auto* e = static_cast<QMouseEvent*>(event);
      if ((e->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance()) return false;
      dragArmed_ = false;
      QStringList ids;
      for (const PickRow& row : pickInput().selected)
        if (row.id > 0) ids << QString::number(row.id);
      if (ids.isEmpty()) return false;
      auto* mime = new QMimeData;
      mime->setData(kRecordIdsMime, ids.join(QLatin1Char(',')).toLatin1());
      auto* drag = new QDrag(grdPage_);
      drag->setMimeData(mime);
      drag->exec(Qt::MoveAction);
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      dragArmed_ = false;
    }
    return false;
  }
  if (watched == treeGroup_->viewport()) {
    const auto target = [this](const QPoint& pos) {
      const dictionaries::Node* node = treeGroup_->HitTest(pos);
      // Records go to a group, never to the root.
      return node && dictionaries::IndexTree::Key(node) != kGroupRootKey &&
                     dictionaries::IndexTree::IsGroupKey(dictionaries::IndexTree::Key(node))
                 ? dictionaries::IndexTree::NodeID(node)
                 : qint64(0);
    };
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* e = static_cast<QDropEvent*>(event);
      const bool ok = e->mimeData()->hasFormat(kRecordIdsMime) && target(e->position().toPoint()) > 0;
      if (ok) e->acceptProposedAction();
      else e->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      const qint64 group = target(e->position().toPoint());
      const QList<qint64> ids = ParseIdList(QString::fromLatin1(e->mimeData()->data(kRecordIdsMime)));
      // The list moves the rows itself: the drag source removes nothing.
      e->setDropAction(Qt::IgnoreAction);
      e->accept();
      if (group > 0 && !ids.isEmpty()) DropOnGroup(ids, group);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- navigation tree ----

void frmDocument::LoadNavigate() {
  treeNavigate_->clear();
  bool ok = true;
  const QList<NavList> lists = LoadNavigationLists(session_->db(), config_.navIndex, &ok);
  // The shared tree pictures: a folder on each node, an open folder on the
  // value chosen.
  const QList<QIcon> pictures = dictionaries::ui::TreeIcons();
  QIcon valueIcon;
  if (pictures.size() >= 2) {
    const int side = treeNavigate_->style()->pixelMetric(QStyle::PM_SmallIconSize);
    valueIcon.addPixmap(pictures[0].pixmap(side), QIcon::Normal);
    valueIcon.addPixmap(pictures[1].pixmap(side), QIcon::Selected);
  }
  for (const NavList& l : lists) {
    auto* node = new QTreeWidgetItem(treeNavigate_, {l.name});
    node->setData(0, Qt::UserRole, QString::number(l.id) + QLatin1Char('K'));
    node->setData(0, Qt::UserRole + 1, l.code);
    node->setIcon(0, pictures.value(0));
    for (const NavValue& v : l.values) {
      auto* value = new QTreeWidgetItem(node, {v.name});
      value->setIcon(0, valueIcon);
      value->setData(0, Qt::UserRole, QString::number(l.id) + QLatin1Char('K') + QString::number(v.id) + QLatin1Char('C'));
    }
  }
  treeNavigate_->expandAll();
}

void frmDocument::onNavigationClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const QString key = item->data(0, Qt::UserRole).toString();
  const bool listNode = key.endsWith(QLatin1Char('K'));
  if (!listNode && !key.endsWith(QLatin1Char('C'))) return;
  const QTreeWidgetItem* list = listNode ? item : item->parent();
  const QString field = list ? list->data(0, Qt::UserRole + 1).toString() : QString();
  // With the box ticked the navigation keeps the selected group.
  const QList<qint64> groups = chkSqlUnion_->isChecked() ? nodeIds_ : QList<qint64>{};
  fields::SqlCondition c =
      NavigationCondition(config_.tableName, field, item->text(0), listNode, config_.parentKey, groups);
  // A list node shows everything (of the group, when kept).
  if (c.isEmpty()) c.text = QStringLiteral(" and 1=1");
  navText_ = item->text(0);
  updateAuthUI();
  LoadMainGrid(c);
}

void frmDocument::updateAuthUI() {
  if (config_.needAuth != 1) return;
  // The approval view chosen in the navigation: submitting belongs to the
  // records not submitted or sent back.
  const bool submit = navText_ == QStringLiteral("未提交/未通过");
  const bool done = navText_ == QStringLiteral("等待办理") || navText_ == QStringLiteral("办理审结");
  if (QAction* a = tbrTop_[0]->findChild<QAction*>(QStringLiteral("BatchSubmit"))) {
    if (submit) a->setVisible(true);
    else if (done) a->setVisible(false);
  }
  if (const int c = grdPage_->ColIndex(QStringLiteral("@AuthSubmit")); c >= 0) grdPage_->setColHidden(c, !submit);
}

bool frmDocument::ClickNavigation(const QString& text) {
  for (QTreeWidgetItemIterator it(treeNavigate_); *it; ++it) {
    if (text.isEmpty() || (*it)->text(0) == text) {
      treeNavigate_->setCurrentItem(*it);
      onNavigationClicked(*it);
      return true;
    }
  }
  return false;
}

void frmDocument::loadReportFiles() {
  rptFileName_ = config_.rptFileName;
  cmbFile_->clear();
  cmbFile_->setEditText(rptFileName_);
  const core::RecordsetPtr rs =
      core::gDbSys ? core::gDbSys->OpenRecordset(
                         QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By OrderNo"), {config_.gridType})
                   : nullptr;
  for (; rs && !rs->Eof(); rs->MoveNext())
    cmbFile_->addItem(rs->Text(QStringLiteral("FileName")), rs->Field(QStringLiteral("ID")));
  if (cmbFile_->count() > 0) {
    // The template chosen last time; one past the end takes the last.
    const int saved = core::mdlReg::ReadAppSetting(
                          config_.formName + QStringLiteral("cmbFile") + QString::number(config_.gridType), 0)
                          .toInt();
    cmbFile_->setCurrentIndex(std::clamp(saved, 0, cmbFile_->count() - 1));
    rptFileName_ = cmbFile_->currentText();
  }
  // Only the list of grid type 4247 prints from here (as an Excel export);
  // every other list hides the button and its templates.
  QAction* print = tbrTop_[0]->findChild<QAction*>(QStringLiteral("PrintPreview"), Qt::FindDirectChildrenOnly);
  if (config_.gridType == 4247) {
    if (print) print->setText(QStringLiteral("导出Excel"));
    cmbFile_->setVisible(print && print->isVisible());
  } else {
    if (print) print->setVisible(false);
    for (QAction* a : tbrTop_[0]->actions())
      if (tbrTop_[0]->widgetForAction(a) == cmbFile_) a->setVisible(false);
  }
}

QString frmDocument::GetDetailInfo() const {
  const int r = grdPage_->Row();
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows()) return {};
  const qint64 id = currentRowId();
  if (id <= 0 || !core::DbTool::IsValidIdentifier(config_.tableName)) return {};
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof()) return {};
  return bills::mdlJxc::GetTextFromRs(config_.gridType, *rs, 0);
}

void frmDocument::refreshCurRecord() {
  // The current record's row as the list reads it now (totals a bill or
  // payment changed).
  const int r = grdPage_->Row();
  const qint64 id = currentRowId();
  const QString source = ListSource(config_);
  if (id <= 0 || !core::DbTool::IsValidIdentifier(source)) return;
  const core::RecordsetPtr rs =
      session_->db().OpenRecordset(QStringLiteral("Select * From ") + source + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof()) return;
  grid::mdlGridEx::RefreshGridRowByRs(grdPage_->model(), *rs, r);
}

void frmDocument::LoadOrderToGridByRow(const QString& billCode) {
  if (billCode.isEmpty()) return;
  // A bill tab of the current record shows the saved bill; the record's own
  // row its new totals.
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size() && colProp_[curPropPage_].OrderType != 0 && curID_ > 0)
    reloadCurrentProp();
  refreshCurRecord();
}

void frmDocument::execPlan() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size() || !PropMayAddEdit(colProp_[curPropPage_])) return;
  const int r = grdProp_->Row();
  if (r < grdProp_->FixedRows() || r >= grdProp_->Rows()) {
    platform::Warn(QStringLiteral("请选择要执行的计划！"));
    return;
  }
  if (records::ObjectAddExec(*session_, grdProp_->model(), r, colProp_[curPropPage_].TableName, curID_, GetDetailInfo(),
                             this) == 1)
    reloadCurrentProp();
}

void frmDocument::ProcEquipScrap() {
  const qint64 id = currentRowId();
  if (id <= 0) {
    platform::Warn(QStringLiteral("请选定要报废的资产设备！"));
    return;
  }
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 4)) return;
  records::AddEditRequest r;
  r.mode = records::EditMode::Modify;
  r.groupID = CurrentGroupId();
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = 5010;
  r.table = config_.tableName;
  r.detailText = GetDetailInfo();
  r.groupTable = config_.tableGroup;
  r.parent = this;
  // The register keeps the asset as the scrapping form saved it.
  if (records::ObjectAddEdit(*session_, r) != 1) return;
  const ScrapCopy c = CopyAssetToScrapped(session_->db(), id);
  if (!c.ok) platform::Warn(QStringLiteral("资产报废记录保存失败：") + c.error);
}

frmDocument* NewDocument(const params::AccountSessionPtr& session, int softID) {
  if (!session) return nullptr;
  ListConfig c;
  Init(c, core::gDbSys.get(), core::gSysVer, softID, false);
  return new frmDocument(session, c);
}

}  // namespace doclist
