// The list window's property area: its two rows of tabs, the page each tab
// kind shows, and the current record's properties loaded into it.

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ToolBarIcons.h"
#include "doclist/PropRecords.h"
#include "doclist/ui/KeyedActions.h"
#include "doclist/ui/frmDocument.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSerial.h"
#include "recordeditor/RecordRead.h"
#include "recordeditor/ui/RecordFormSave.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "params/mdlSystemLists.h"
#include "records/RecordDetail.h"

namespace doclist {

namespace {

// Builds the property area under the list and fills it for the current record. A first-row tab,
// where the module has any, names the set that InitTabPropEx reads into colProp_; the second-row
// tab at curPropPage_ then decides the page and the query. loadPropDisp arranges grids, buttons
// and page for a tab, and loadProp fetches the data for curID_. buildPropArea has to run before
// the rest, since the other methods work on the widgets it creates. Tab bars are refilled with
// their signals blocked, and the chosen tab is then loaded by an explicit call.
const core::ModuleLog kLog("frmDocument");
// Stored pane widths are twips.
constexpr int kTwipsPerPixel = 15;

}  // namespace

// Creates the widgets and their connections but loads no record. The tab bars are still empty when
// this ends; InitTabProp fills them. Handlers that read colProp_ check curPropPage_ against its
// size first, so a signal that comes before any tab is loaded does nothing.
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
  core::mdlSystem::InitToolBarIcons(tbrTab_);
  tbrTab_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbrTab_->setIconSize(QSize(12, 12));
  tabs->addWidget(tbrTab_);
  col->addLayout(tabs);
  // Qt emits currentChanged for clicks and for changes made in code, including the first tab added
  // to an empty bar and the removal of the current one. That is why the methods that refill these
  // bars put a QSignalBlocker on them.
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
  // The buttons are looked up by their key as object name, here and again in loadPropDisp, so a
  // renamed key has to change in both places. A key that finds no action is skipped silently.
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
      // The slot runs long after the loop has ended, so the lambda captures its own QString rather
      // than the loop's binding, which C++17 does not allow a lambda to capture.
      const QString k = QString::fromLatin1(key);
      connect(item, &QAction::triggered, this, [this, k] { PropFindMenu(k); });
    }
    find->setMenu(menu);
  }
  core::mdlSystem::InitToolBarIcons(tbrPropEx_);
  // The tab bars keep their height: a small picture beside the caption.
  tbrPropEx_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbrPropEx_->setIconSize(QSize(12, 12));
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
  // Created without a parent because setWidget below hands the frame to the scroll area, which
  // then owns it. Its size stays as set by hand, and initDynamicControl resizes it once the
  // controls are placed.
  frameProp_ = new QWidget;
  frameProp_->setObjectName(QStringLiteral("frameProp2"));
  formScroll->setWidget(frameProp_);
  formCol->addWidget(formScroll, 1);
  // The same frame and the same number 3 are passed to SetRemarkTextBox in initDynamicControl;
  // keep the two calls in step.
  fields::ControlItems::CreateRemarkBoxes(frameProp_, 3);
  // From here the order of the addWidget calls is the page number, and loadPropDisp uses a tab's
  // ControlType directly as that number: 0 form, 2 photo, 4 detail texts, 5 grids, 6 pictures, 7
  // remark. The bare widgets hold places 1 and 3, and the last one, 8, is the fallback. Inserting
  // or dropping a page shifts all later kinds onto the wrong page.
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
  // Moving the cursor with the keys moves the selection with it: the tip
  // follows the current cell too.
  connect(grdProp_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int oldCol, int newRow, int newCol) {
    if (oldRow != newRow || oldCol != newCol) showStockTip();
  });
  // The property grid's sums keep its column widths and scroll with it.
  connect(grdProp_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    // The sum grid may have fewer columns than the property grid, hence the upper bound; column 0
    // is left as it is.
    if (col > 0 && col < grdPropSum_->Cols()) grdPropSum_->setColWidth(col, grdProp_->ColWidth(col));
  });
  if (auto* propView = grdProp_->findChild<QAbstractItemView*>()) {
    if (auto* sumView = grdPropSum_->findChild<QAbstractItemView*>()) {
      // The two bars drive each other. This does not loop, because setValue emits valueChanged
      // only when the value really changes: the second bar's echo finds the first already in
      // place.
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
    // Moving sideways within a row keeps the side grid as it is, and header rows load nothing. The
    // range check on curPropPage_ is needed because the signal can also come while no tab is
    // chosen.
    if (newRow == oldRow || newRow < grdProp_->FixedRows() || curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
    const clsProp& tab = colProp_[curPropPage_];
    // A missing column gives an empty string, which toLongLong turns into 0, so PropSideStatement
    // can be asked for any tab whatever columns its grid has. If it has no statement to offer, the
    // side grid keeps its rows.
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
  // setChecked emits toggled only on a change. A stored 0 leaves the new box unchecked with no
  // signal, so the next line has to hide the sum grid itself.
  chkShowPropSum_->setChecked(core::mdlReg::ReadAppSetting(config_.formName + QStringLiteral("chkShowPropSum"), 0).toInt() == 1);
  grdPropSum_->setVisible(chkShowPropSum_->isChecked());
}

// Reads the first row of tabs for the window's module and opens the one last used. With module -1
// or no first-row tabs, that row is hidden and the second row is loaded for set 0.
void frmDocument::InitTabProp() {
  propModule_ = PropModuleOf(config_.softID, config_.propID);
  hasTabPropM_ = false;
  colPropM_.clear();
  if (!sys_) return;
  const TabRow first = propModule_ == -1 ? TabRow{} : ReadTabRowM(*sys_, propModule_);
  if (first.tabs.isEmpty()) {
    tabPropM_->hide();
    InitTabPropEx(0);
    return;
  }
  // Has to be set, together with colPropM_, before onPropMTabChanged is called below, which
  // returns at once without them.
  hasTabPropM_ = true;
  colPropM_ = first.tabs;
  int saved = core::mdlReg::ReadAppSetting(CurTabKeyM(config_.softID), 0).toInt();
  // OpeningTabPosition can give a negative position when no tab suits; the first row then falls
  // back to tab 0, while InitTabPropEx below keeps the negative value and loads nothing.
  saved = std::max(0, OpeningTabPosition(colPropM_, saved));
  {
    // Without the block, removing and adding tabs would fire onPropMTabChanged along the way and
    // load second rows that are thrown away at once. The wanted one is loaded by the call at the
    // end.
    const QSignalBlocker block(tabPropM_);
    while (tabPropM_->count() > 0) tabPropM_->removeTab(0);
    for (const clsProp& p : colPropM_) {
      const int i = tabPropM_->addTab(p.TabCaption);
      // A hidden tab still gets its place in the bar, so positions in the bar and in the list stay
      // equal; the handlers index the list by the bar's position.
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
  // TabData is the number of the set whose tabs form the second row; for example 7 makes
  // InitTabPropEx read the tabs with objID 7, and 0 means the tab has no set.
  if (colPropM_[index].TabData > 0) {
    InitTabPropEx(colPropM_[index].TabData);
    return;
  }
  // A first-row tab without a set shows no second-row tab.
  const QSignalBlocker block(tabPropEx_);
  while (tabPropEx_->count() > 0) tabPropEx_->removeTab(0);
}

// Replaces the second row with the tabs of one set and loads the opening tab for the current
// record. objID 0 is what InitTabProp passes when there is no first row.
void frmDocument::InitTabPropEx(int objID) {
  if (!sys_) return;
  // 0 means the module has not been worked out yet, as when this runs before InitTabProp; -1 is a
  // real answer and is kept.
  if (propModule_ == 0) propModule_ = PropModuleOf(config_.softID, config_.propID);
  const TabRow row = ReadTabRowEx(*sys_, config_.tabPropTable, propModule_, objID, config_.propIDList);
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
  // Set by hand because the blocked bar did not call onPropTabChanged. It also makes a later
  // signal for the same tab return early instead of loading it twice.
  curPropPage_ = saved;
  if (saved < 0) return;
  // No record chosen yet: take the one on the list's current row. An id already chosen is left
  // alone.
  if (curID_ <= 0) curID_ = currentRowId();
  loadProp(curPropPage_, curID_, true);
}

void frmDocument::onPropTabChanged(int index) {
  if (index == curPropPage_) return;
  // Has to come before curPropPage_ changes, since it stores the widths of the tab that
  // curPropPage_ still points to.
  leavePropTab();
  if (curID_ <= 0) curID_ = currentRowId();
  curPropPage_ = index;
  if (index < 0) return;
  loadProp(index, curID_, true);
}

void frmDocument::SelectPropTab(int position) {
  // Goes through the bar, so onPropTabChanged does the saving and loading. Choosing the tab that
  // is already current emits nothing and reloads nothing.
  if (position >= 0 && position < tabPropEx_->count()) tabPropEx_->setCurrentIndex(position);
}

void frmDocument::leavePropTab() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
  // A reference, so the new child width below also lands in colProp_ and the tab reopens with it
  // without being read again.
  clsProp& p = colProp_[curPropPage_];
  if (p.ControlType != kPropGrid) return;
  // A grid tab keeps its column widths and the width of its child grid.
  grid::mdlGridEx::SaveGridColWidth(grdProp_, p.GridType);
  if (p.GridChild != 0) grid::mdlGridEx::SaveGridColWidth(grdPropEx_, p.GridChild);
  const QList<int> sizes = elcGrid_->sizes();
  // Without a visible side grid the splitter has no meaningful width for it, and saving would
  // overwrite the stored one.
  if (sizes.size() < 2 || !grdPropEx_->isVisible()) return;
  // Pixels to twips: a side grid 200 pixels wide is stored as 3000, and loadPropDisp divides by
  // the same 15 to get 200 back.
  p.GridChildWidth = sizes[1] * kTwipsPerPixel;
  if (sys_) SaveChildWidth(*sys_, config_.tabPropTable, propModule_, p, p.GridChildWidth);
}

// Arranges the page for a tab without reading its record: columns, combo lists, splitter, buttons
// and page. loadProp calls it only when asked to display, so a plain refresh keeps the columns as
// the user has them.
void frmDocument::loadPropDisp(const clsProp& tab) {
  grid::mdlGridEx::InitGrid(*grdProp_, tab.GridType);
  grid::mdlGridEx::InitGrid(*grdPropSum_, tab.GridType, false);
  // The sum grid takes the same columns as the property grid so the sums line up, but it has no
  // header row of its own.
  grdPropSum_->setFixedRows(0);
  grid::mdlGridEx::InitGridComboList(*grdProp_->model(), tab.GridType);
  if (tab.GridChild != 0) {
    grid::mdlGridEx::InitGrid(*grdPropEx_, tab.GridChild);
    grid::mdlGridEx::InitGridComboList(*grdPropEx_->model(), tab.GridChild);
    grdPropEx_->show();
    // Before the window is laid out the splitter may be very narrow, so at least 400 is assumed.
    // At width 800 a stored 3000 twips gives 600 and 200; with nothing stored the side grid gets a
    // third, 534 and 266. The lower limit of 1 keeps the main grid's size positive when the stored
    // width exceeds the total.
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
  // Kept leaves the toolbar as the previous tab had it, so what is shown can depend on the tab
  // visited before.
  if (b.row != PropToolbar::Row::Kept) tbrPropEx_->setVisible(b.row == PropToolbar::Row::Shown);
  // isHidden tells whether the toolbar itself was hidden; isVisible would also be false while the
  // window is not yet on screen, and the box would vanish. It has to follow the line above, which
  // decides the toolbar's state.
  chkShowPropSum_->setVisible(!tbrPropEx_->isHidden() && b.showSum);
  // Kinds without a page of their own show the empty one.
  tabProp_->setCurrentIndex(tab.ControlType >= 0 && tab.ControlType < tabProp_->count() ? tab.ControlType
                                                                                        : tabProp_->count() - 1);
}

// Loads one tab for the record id. The list's own record is read first, because several kinds take
// fields from it. With display the page is arranged before the permission check, so a user without
// the right sees the page but gets no data loaded by this call.
void frmDocument::loadProp(int position, qint64 id, bool display) {
  core::DbTool& db = session_->db();
  core::RecordsetPtr record;
  // The table name is joined into the SQL text and cannot be a parameter, so it has to pass as an
  // identifier; the id is bound. An invalid name leaves record null, which counts as no row below.
  if (core::DbTool::IsValidIdentifier(config_.tableName))
    record = db.OpenRecordset(QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (position < 0 || position >= colProp_.size()) return;
  clsProp& tab = colProp_[position];
  curPropType_ = tab.TabData;
  if (display) loadPropDisp(tab);
  // A permission id of 0 means the tab has none of its own and is loaded without a check.
  const int perm = params::mdlSystem::GetPropPermID(tab.ID, tab.ControlType, tab.GridType);
  if (perm != 0 && params::mdlSystem::IsOperDenied(perm, 1)) return;
  const bool hasRow = record && !record->Eof();
  // Gives an empty string for a missing record as well as a missing field, so callers need not
  // tell the two apart.
  const auto text = [&](const QString& field) {
    return hasRow && record->HasField(field) ? record->Text(field) : QString();
  };
  switch (tab.ControlType) {
    case kPropDetail: {
      // The source is chosen in steps: the list's table, then the list's view if it has a valid
      // one, then the tab's own view. Only the tab's view brings its own layout, tab.GridType; the
      // others are laid out by the list's grid type. Both views are searched by an ID column.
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
      // No record: cutting the rows back to the header rows empties the grid but keeps its
      // columns.
      if (id == 0) {
        grdProp_->setRows(grdProp_->FixedRows());
        return;
      }
      // These tabs cannot be loaded without the record. For the others a missing record passes,
      // and the statement is built from the id with empty Code and Name.
      if (!hasRow && (tab.OrderType != 0 || tab.TableName == QLatin1String("Hotel_SFB"))) {
        kLog.Error(QStringLiteral("LoadProp"), QString::number(id), QStringLiteral("the record no longer exists"));
        return;
      }
      // tab refers into colProp_, so the field list is fetched once and reused until the tab row
      // is read again. The view's fields are taken where the tab has a view.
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
      // Has to follow the load, as the sums are made from the rows now in the grid.
      grid::mdlGridEx::GridUpdateFooterTotal(*grdProp_->model(), *grdPropSum_->model());
      return;
    }
    case kPropPictures: {
      // For HT_FKB the owner is the record's ObjID. If the record or the field is missing, this
      // becomes 0 and loadPictures shows an empty page.
      qint64 owner = id;
      // A payment's attachments are those of its contract.
      if (config_.tableName.toUpper() == QLatin1String("HT_FKB")) owner = text(QStringLiteral("ObjID")).toLongLong();
      loadPictures(tab, owner);
      return;
    }
    case kPropPhoto:
      // Passing 0 makes loadPhoto clear the previous picture and stop.
      loadPhoto(hasRow ? id : 0);
      return;
    case kPropRemark:
      rtfProp_->setPlainText(text(QStringLiteral("Remark")));
      // Marks the loaded text as unchanged, so that the document's modified flag stands for the
      // user's typing and not for this load.
      rtfProp_->document()->setModified(false);
      return;
    case 0: {
      // The form of the list's own record type (or the tab's), built when a
      // form tab first shows.
      initDynamicControl(tab.GridType > 0 ? tab.GridType : config_.gridType);
      formRead_ = hasRow ? recordeditor::RecordRead::Of(*record) : recordeditor::RecordRead();
      if (ctrlItems_ && hasRow) {
        fields::mdlControl::SerialAdoRs(ctrlItems_, record.get(), true);
        // As the record editor shows a record: the form saves through it.
        recordeditor::ui::PrepareRecordForm(*session_, formType_, ListRight(config_), *ctrlItems_);
      } else if (ctrlItems_) {
        ctrlItems_->ClearText();
      }
      return;
    }
    default:
      return;
  }
}

// Builds the form's controls once per window. ctrlItems_ is set only after the controls were
// created, so a failed attempt leaves it null.
void frmDocument::initDynamicControl(int recordType) {
  if (ctrlItems_ || !sys_ || recordType <= 0) return;
  auto* items = new fields::ControlItems(this);
  items->SetAccountDb(&session_->db());
  items->SetForm(formPage_, frameProp_);
  items->SetRemarkTextBox(frameProp_, 3);
  if (!fields::mdlControl::InitControlsOfType(*items, *sys_, recordType)) {
    // A type without cells leaves the page empty; the next showing tries again.
    kLog.Error(QStringLiteral("InitDynamicControl"), QString::number(recordType), QStringLiteral("no form cells"));
    items->Clear();
    delete items;
    return;
  }
  // Assigned before the connections below, whose handlers use ctrlItems_.
  ctrlItems_ = items;
  formType_ = recordType;
  // The form's record type names the navigation lists the window offers.
  if (core::gSysVer > 1) {
    if (const std::optional<QString> nav = NavIndexOfRecordType(*sys_, recordType)) config_.navIndex = *nav;
  }
  QRect extent;
  // Only direct children count, because a nested widget's geometry is relative to its own parent.
  // isHidden is used since the page may not be on screen yet. Controls reaching right 599 and
  // bottom 299 give a frame of 611 by 311; with none, the empty rectangle's -1 gives 11 by 11.
  for (QWidget* w : frameProp_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) extent = extent.united(w->geometry());
  frameProp_->resize(extent.right() + 12, extent.bottom() + 12);
  connect(items, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) {
    if (!item) return;
    // Remembers which field was clicked; SetControlText uses it to decide what to do with the
    // value a picker hands back.
    curField_ = item->FieldName;
    fieldrules::ui::CtrlItems_Click(*ctrlItems_, *item);
  });
  connect(items, &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) {
    fields::mdlControl::CtrlItems_GotFocus(*ctrlItems_, item, 0);
  });
  // The flag passed by reference is left untouched, so this handler does not influence the outcome
  // of the validation.
  connect(items, &fields::ControlItems::Validate, this,
          [this](fields::ControlItem* item, bool&) { formItemValidated(item); });
}

void frmDocument::formItemValidated(fields::ControlItem* item) {
  // The list row shows what the form holds.
  if (!item) return;
  const int r = grdPage_->Row(), c = grdPage_->ColIndex(item->FieldName);
  // Column 0 and fields the list does not show (ColIndex below 0) are skipped, as is a cursor on a
  // header row or outside the rows.
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || c <= 0) return;
  // Of the control kinds, just text boxes, combo boxes and date pickers are copied. This changes
  // the text in the list, not the database.
  if (item->ControlType == fields::ctTextBox || item->ControlType == fields::ctComboBox ||
      item->ControlType == fields::ctDTPicker)
    grdPage_->setTextMatrix(r, c, item->Text());
}

// Equals the tab's ControlType, except that a kind outside the pages gives the last page.
int frmDocument::PropPageIndex() const { return tabProp_->currentIndex(); }

// The two texts are joined with nothing between them.
QString frmDocument::DetailText() const { return txtDetail_->toPlainText() + txtDetailEx_->toPlainText(); }

QString frmDocument::RemarkText() const { return rtfProp_->toPlainText(); }

}  // namespace doclist
