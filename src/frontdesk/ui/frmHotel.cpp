#include "frontdesk/ui/frmHotel.h"

#include "frontdesk/ui/BoardGrid.h"
#include "frontdesk/ui/dlgHotelEdit.h"
#include "frontdesk/ui/dlgOrderMng.h"
#include "frontdesk/ui/dlgWzdList.h"

#include <QAction>
#include <QSet>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/ui/dlgGridSet.h"
#include "frontdesk/BoardMenus.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelUpkeep.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandTable.h"
#include "shell/ui/frmMain.h"
#include "params/ui/SessionWindows.h"

namespace frontdesk {

namespace {

const core::ModuleLog kHotelLog(QStringLiteral("frmHotel"));
const QString kHotelForm = QStringLiteral("frmHotel");
constexpr int kLinesGridType = 2104;
constexpr int kStatusGridType = 2155;

int settingInt(const QString& name, int dft) {
  return int(core::Decimal::LeadingNumber(core::mdlReg::SettingText(core::mdlReg::ReadAppSetting(name, dft)))
                 .round(0, core::Decimal::Rounding::HalfEven)
                 .toInt64());
}

QString rootKey(int id) { return QString::number(id) + QLatin1Char('K'); }
// A tree item whose groups were read.
constexpr int kLevelLoaded = Qt::UserRole + 1;

}  // namespace

frmHotel::frmHotel(params::AccountSessionPtr session, QWidget* parent) : QWidget(parent), session_(std::move(session)) {
  setObjectName(kHotelForm);
  setWindowTitle(QStringLiteral("营业操作"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildWindow();
  // A new editor for every use: it shows the tile it is opened on.
  windows_.editState = [this](const rooms::clsHotel& tile, const QString& word) {
    return dlgHotelEdit::Ask(tile, word, session_->colors(), this);
  };
  windows_.pickReservation = [this](const QString& code) {
    return dlgWzdList::PickReservation(session_->db(), code, this);
  };
  loadSettings();
  for (int p : {kOwnPage, kRoomPage}) fillGroupTree(p);
  LoadMainRs();
  // A tile or bill changed by any window of the account set (a save of the
  // bill window, the bill manager) shows at the next turn of the event loop,
  // one reload for all the changes of a save.
  session_->changes().Listen(this, [this](const core::Change& change) {
    if (change.kind == core::ChangeKind::Member || reloadQueued_) return;
    reloadQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      reloadQueued_ = false;
      LoadMainRs();
    });
  });
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &frmHotel::Tick);
  timer1_->start();
  // The board and its clock go with the account set's session.
  params::ui::CloseWithSession(this, *session_);
}

frmHotel::~frmHotel() = default;

void frmHotel::buildWindow() {
  auto* top = new QHBoxLayout;
  // F3 opens 会员查询 from anywhere in the main window: the box names no key.
  auto* findLabel = new QLabel(QStringLiteral("快速定位"), this);
  top->addWidget(findLabel);
  txtCode_ = new QLineEdit(this);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  findLabel->setBuddy(txtCode_);
  connect(txtCode_, &QLineEdit::returnPressed, this, &frmHotel::ProcFind);
  top->addWidget(txtCode_);
  top->addWidget(new QLabel(QStringLiteral("自动刷新时间(秒)"), this));
  txtAutoRefreshTimes_ = new QLineEdit(QStringLiteral("30"), this);
  txtAutoRefreshTimes_->setObjectName(QStringLiteral("txtAutoRefreshTimes"));
  txtAutoRefreshTimes_->setMaximumWidth(60);
  connect(txtAutoRefreshTimes_, &QLineEdit::textChanged, this,
          [this](const QString& t) { clock_.SetAutoRefresh(BoardClock::ParseAutoRefresh(t)); });
  top->addWidget(txtAutoRefreshTimes_);
  cmbSQLState_ = new QComboBox(this);
  cmbSQLState_->setObjectName(QStringLiteral("cmbSQLState"));
  const std::pair<const char*, int> states[] = {{"显示所有", -1}, {"显示可供", 0}, {"显示营业中", 1}, {"显示清理中", 3},
                                                {"显示维修", 4},  {"显示保留", 5}, {"显示停用", 6}};
  for (const auto& [text, state] : states) cmbSQLState_->addItem(QString::fromUtf8(text), state);
  // The filter applies at the next load.
  connect(cmbSQLState_, &QComboBox::currentIndexChanged, this,
          [this](int) { stateFilter_ = cmbSQLState_->currentData().toInt(); });
  top->addWidget(cmbSQLState_);
  cmdRefresh_ = new QPushButton(QStringLiteral("刷新"), this);
  cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
  connect(cmdRefresh_, &QPushButton::clicked, this, &frmHotel::LoadMainRs);
  top->addWidget(cmdRefresh_);
  top->addStretch(1);

  tabMain_ = new QTabWidget(this);
  tabMain_->setObjectName(QStringLiteral("TabMain"));
  const QString captions[] = {QStringLiteral("手牌管理"), QStringLiteral("客房管理")};
  for (int p : {kOwnPage, kRoomPage}) {
    Page& page = pages_[size_t(p)];
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("elcProp%1").arg(p));
    elcProp_[size_t(p)] = split;
    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    page.tree = new QTreeWidget;
    page.tree->setObjectName(QStringLiteral("treeGroup%1").arg(p));
    page.tree->setHeaderHidden(true);
    leftBox->addWidget(page.tree, 1);
    clockCaptions_[size_t(p)] = new QLabel;
    clockCaptions_[size_t(p)]->setObjectName(QStringLiteral("shortCapttionTime%1").arg(p));
    leftBox->addWidget(clockCaptions_[size_t(p)]);
    // A free note pad of the desk; nothing reads it.
    leftBox->addWidget(new QLabel(QStringLiteral("便签")));
    auto* note = new QPlainTextEdit;
    note->setObjectName(QStringLiteral("txtNote%1").arg(p));
    note->setMaximumHeight(80);
    leftBox->addWidget(note);
    split->addWidget(left);
    auto* right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("elcRight%1").arg(p));
    elcRight_[size_t(p)] = right;
    page.tiles = new grid::FlexGrid;
    page.tiles->setObjectName(QStringLiteral("grdPage%1").arg(p));
    page.tiles->setEditable(0);
    InitBoardGrid(*page.tiles, rowHeightMin_);
    page.lines = new grid::FlexGrid;
    page.lines->setObjectName(QStringLiteral("grdProp%1").arg(p));
    page.lines->setEditable(0);
    grid::mdlGridEx::InitGrid(*page.lines->model(), kLinesGridType, true, 0);
    page.tiles->installEventFilter(this);
    right->addWidget(page.tiles);
    right->addWidget(page.lines);
    // The tiles take what the window gains or loses: the lines pane keeps
    // the height it was given (or kept), whenever the window comes to its
    // size.
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 0);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    tabMain_->addTab(split, captions[p]);

    connect(page.tiles, &grid::FlexGrid::AfterRowColChange, this,
            [this, p](int, int, int r, int c) { cellChanged(p, r, c); });
    connect(page.tiles, &grid::FlexGrid::DblClick, this, [this, p] { runDefault(p); });
    connect(page.tiles, &grid::FlexGrid::KeyDown, this, [this, p](int& key, int) {
      if (key == 13) runDefault(p);
    });
    connect(page.tree, &QTreeWidget::itemExpanded, this, [this, p](QTreeWidgetItem* item) {
      if (item->data(0, kLevelLoaded).toBool()) return;
      addGroupLevel(p, item, int(core::Decimal::LeadingNumber(item->data(0, Qt::UserRole).toString()).toInt64()));
    });
    connect(page.tree, &QTreeWidget::itemClicked, this, [this, p](QTreeWidgetItem* item) {
      const int group = int(core::Decimal::LeadingNumber(item->data(0, Qt::UserRole).toString()).toInt64());
      if (group == pages_[size_t(p)].group) return;
      pages_[size_t(p)].group = group;
      LoadMainRs();
    });
  }
  connect(tabMain_, &QTabWidget::currentChanged, this, [this](int i) {
    curPage_ = i == kRoomPage ? kRoomPage : kOwnPage;
    // A page shown for the first time shows its tiles at once, not at the
    // next timed reload.
    if (!pages_[size_t(curPage_)].loaded && isVisible()) LoadMainRs();
  });

  auto* side = new QTabWidget(this);
  side->setObjectName(QStringLiteral("TabRight"));
  auto* jsPage = new QWidget;
  auto* jsBox = new QVBoxLayout(jsPage);
  jsBox->addWidget(new QLabel(QStringLiteral("技师状态")));
  cmbJSState_ = new QComboBox;
  cmbJSState_->setObjectName(QStringLiteral("cmbJSState"));
  cmbJSState_->addItems({QStringLiteral("显示所有"), QStringLiteral("显示上钟"), QStringLiteral("显示空闲")});
  jsBox->addWidget(cmbJSState_);
  grdStatus_ = new grid::FlexGrid;
  grdStatus_->setObjectName(QStringLiteral("grdStatus"));
  grdStatus_->setEditable(0);
  grid::mdlGridEx::InitGrid(*grdStatus_->model(), kStatusGridType, true, 0);
  jsBox->addWidget(grdStatus_, 1);
  side->addTab(jsPage, QStringLiteral("技师房态"));
  auto* statePage = new QWidget;
  auto* stateBox = new QVBoxLayout(statePage);
  const QString word = ObjectWord(session_->softID());
  // The guest-room edition keeps the panel's own captions.
  const bool roomEdition = session_->softID() == 21;
  stateBox->addWidget(new QLabel(roomEdition ? QStringLiteral("当前选中房态")
                                             : QStringLiteral("当前选中") + word + QStringLiteral("状态")));
  lblStatus_ = new QLabel;
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setStyleSheet(QStringLiteral("color: #0000FF"));
  lblStatus_->setWordWrap(true);
  stateBox->addWidget(lblStatus_);
  stateBox->addWidget(new QLabel(roomEdition ? QStringLiteral("总房态") : QStringLiteral("所有") + word));
  lblTotalMsg_ = new QLabel;
  lblTotalMsg_->setObjectName(QStringLiteral("lblTotalMsg"));
  lblTotalMsg_->setStyleSheet(QStringLiteral("color: #0000FF"));
  stateBox->addWidget(lblTotalMsg_);
  stateBox->addStretch(1);
  side->addTab(statePage, QStringLiteral("房态"));
  connect(cmbJSState_, &QComboBox::currentIndexChanged, this, [this](int) { LoadGridStatus(); });

  auto* main = new QSplitter(Qt::Horizontal);
  main->setObjectName(QStringLiteral("elcMain"));
  elcMain_ = main;
  main->addWidget(tabMain_);
  main->addWidget(side);
  // The side panel keeps its width; the pages take the rest.
  main->setStretchFactor(0, 1);
  main->setStretchFactor(1, 0);
  // The quick toolbar is built by edition but stays hidden: its keys are
  // reached through its actions.
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  for (const ToolbarButton& b : QuickToolbarButtons(session_->softID())) {
    QAction* a = tbrTop_->addAction(b.caption);
    a->setObjectName(b.key);
    connect(a, &QAction::triggered, this, [this, key = b.key] { ButtonClick(key); });
  }
  tbrTop_->hide();
  auto* box = new QVBoxLayout(this);
  box->addWidget(tbrTop_);
  box->addLayout(top);
  box->addWidget(main, 1);
  // A right click opens the menu of the area it was made on.
  auto popupOn = [this](QWidget* w, BoardMenuKind kind) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, kind] { ShowPopupMenu(kind); });
  };
  for (Page& p : pages_) {
    popupOn(p.tiles, BoardMenuKind::Tiles);
    popupOn(p.lines, BoardMenuKind::Lines);
    popupOn(p.tree, BoardMenuKind::Tree);
  }
  popupOn(tabMain_->tabBar(), BoardMenuKind::Tabs);
  popupOn(grdStatus_, BoardMenuKind::Technicians);
}

void frmHotel::loadSettings() {
  pages_[0].group = settingInt(kHotelForm + QStringLiteral("CurObjID0"), 0);
  pages_[1].group = settingInt(kHotelForm + QStringLiteral("CurObjID1"), 0);
  showState_ = settingInt(QStringLiteral("ShowState"), 1);
  const QString font = core::mdlReg::SettingText(core::mdlReg::ReadAppSetting(QStringLiteral("grdFontSize"), 12));
  if (ParseFontSize(font)) fontSize_ = font;  // a stored size that is no number keeps the default
  fontBold_ = settingInt(QStringLiteral("grdFontBold"), 1);
  rowHeightMin_ = settingInt(QStringLiteral("grdRowHeightMin"), 1000);
  colWidth_ = settingInt(QStringLiteral("grdColWidth"), 1200);
  gridWidth_ = settingInt(kHotelForm + QStringLiteral("grdPageWidth"), 12000);
  const int filterIndex = settingInt(QStringLiteral("HotelSqlState"), 0);
  cmbSQLState_->setCurrentIndex(filterIndex >= 0 && filterIndex < cmbSQLState_->count() ? filterIndex : 0);
  stateFilter_ = cmbSQLState_->currentData().toInt();
  const int jsIndex = settingInt(QStringLiteral("YLJSState"), 1);
  {
    const QSignalBlocker quiet(cmbJSState_);
    cmbJSState_->setCurrentIndex(jsIndex >= 0 && jsIndex < cmbJSState_->count() ? jsIndex : 1);
  }
  const int refresh = settingInt(QStringLiteral("AutoRefreshTimes"), 30);
  txtAutoRefreshTimes_->setText(QString::number(refresh));
  clock_.SetAutoRefresh(refresh);
  for (Page& p : pages_) p.tiles->setRowHeightMin(rowHeightMin_);
  applyTileFont();
  SetCurrentPage(settingInt(kHotelForm + QStringLiteral("CurTab"), 0));
  applyShowTab();
}

void frmHotel::applyShowTab() {
  // The page captions of the workstation's SysInfo.ini, the design ones by default.
  for (int p : {kOwnPage, kRoomPage}) {
    const QString caption = core::gSysIni
                                .ReadStringEx(QStringLiteral("SysInfo"), QStringLiteral("TabCaption%1").arg(p),
                                              tabMain_->tabText(p))
                                .toString();
    if (!caption.isEmpty()) tabMain_->setTabText(p, caption);
  }
  const int showTab = settingInt(QStringLiteral("ShowTab"), -1);
  if (showTab != kOwnPage && showTab != kRoomPage) return;
  // Only one page: it is shown, current, and may carry a caption of its own.
  const QString caption =
      core::mdlReg::SettingText(core::mdlReg::ReadAppSetting(QStringLiteral("TabCaption%1").arg(showTab), QString()));
  SetCurrentPage(showTab);
  tabMain_->setTabVisible(showTab, true);
  tabMain_->setTabVisible(showTab == kOwnPage ? kRoomPage : kOwnPage, false);
  if (!caption.isEmpty()) tabMain_->setTabText(showTab, caption);
}

QString frmHotel::paneRow(const QString& panel, int index) const {
  return kHotelForm + QString::number(session_->softID()) + panel + QString::number(index);
}

void frmHotel::restorePanes() {
  // The side panel and the lines pane keep their sizes whatever the window
  // does (the tiles take the rest); their first sizes, until the user sets
  // his own: the side panel 2400 twips wide, the lines 2115 twips high.
  constexpr int kFirstSideWidth = 2400;
  constexpr int kFirstLinesHeight = 2115;
  int state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(paneRow(QStringLiteral("elcMain"), 0), elcMain_, fields::kElasticColWidth,
                                            1, state, kFirstSideWidth);
  for (int p : {kOwnPage, kRoomPage}) {
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(paneRow(QStringLiteral("elcProp"), p), elcProp_[size_t(p)],
                                              fields::kElasticColWidth, 0, state);
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(paneRow(QStringLiteral("elcRight"), p), elcRight_[size_t(p)],
                                              fields::kElasticRowHeight, 1, state, kFirstLinesHeight);
  }
}

void frmHotel::savePanes() {
  fields::mdlControl::RegSaveElasticPos(paneRow(QStringLiteral("elcMain"), 0), elcMain_, fields::kElasticColWidth, 1, 1);
  for (int p : {kOwnPage, kRoomPage}) {
    fields::mdlControl::RegSaveElasticPos(paneRow(QStringLiteral("elcProp"), p), elcProp_[size_t(p)],
                                          fields::kElasticColWidth, 0, 1);
    fields::mdlControl::RegSaveElasticPos(paneRow(QStringLiteral("elcRight"), p), elcRight_[size_t(p)],
                                          fields::kElasticRowHeight, 1, 1);
  }
}

void frmHotel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (panesRestored_) return;
  panesRestored_ = true;
  restorePlace();
  // The panes take their kept sizes once the window has laid them out.
  QTimer::singleShot(0, this, [this] { restorePanes(); });
}

QMdiSubWindow* frmHotel::mdiWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void frmHotel::restorePlace() {
  QMdiSubWindow* sub = mdiWindow();
  if (!sub) return;
  // The board fills the main window the first time (its columns all shown),
  // and then opens as it was left: maximised, or where and as large as it
  // was.
  sub->setObjectName(kHotelForm + QStringLiteral("Window"));
  // Maximised before the kept place is read: a first showing keeps (and,
  // with the places kept in the system database, stores) this state.
  sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
  core::mdlReg::LoadFormPosition(sub, false, 0, 0, 0, 0, 2);
}

void frmHotel::showColumns(grid::FlexGrid* grid, int gridType) {
  auto* set = new grid::dlgGridSet(this);
  set->setAttribute(Qt::WA_DeleteOnClose);
  set->Init(grid, gridType, 0, nullptr);
  set->show();
}

void frmHotel::checkRoomCodes() {
  core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("select code,count(*) as sumcount from hotel group by code having count(*)>1"));
  // Without a room table there is nothing to check.
  if (!rs) return;
  QString codes;
  for (; !rs->Eof(); rs->MoveNext()) codes += QStringLiteral("   ") + rs->Text(0);
  if (!codes.isEmpty())
    platform::Warn(QStringLiteral("以下房间号出现相同情况，请及时修改，否则无法保证计算结果正确！") + codes);
}

void frmHotel::saveSettings() {
  using core::mdlReg::WriteAppSetting;
  WriteAppSetting(kHotelForm + QStringLiteral("CurObjID0"), pages_[0].group);
  WriteAppSetting(kHotelForm + QStringLiteral("CurObjID1"), pages_[1].group);
  WriteAppSetting(kHotelForm + QStringLiteral("ShowKD"), stateFilter_);
  WriteAppSetting(QStringLiteral("HotelSqlState"), cmbSQLState_->currentIndex());
  WriteAppSetting(QStringLiteral("YLJSState"), cmbJSState_->currentIndex());
  WriteAppSetting(kHotelForm + QStringLiteral("CurTab"), curPage_);
  WriteAppSetting(kHotelForm + QStringLiteral("grdPageWidth"), gridWidth_);
  WriteAppSetting(QStringLiteral("AutoRefreshTimes"), clock_.AutoRefresh());
}

void frmHotel::SetCurrentPage(int page) {
  curPage_ = page == kRoomPage ? kRoomPage : kOwnPage;
  tabMain_->setCurrentIndex(curPage_);
}

void frmHotel::fillGroupTree(int page) {
  QTreeWidget* tree = pages_[size_t(page)].tree;
  tree->clear();
  auto* root = new QTreeWidgetItem(tree, {TreeRootCaption(session_->softID())});
  root->setData(0, Qt::UserRole, rootKey(0));
  // Each page's tree holds the groups of its own group table; a group's
  // own groups load when it is expanded.
  addGroupLevel(page, root, 0);
  if (pages_[size_t(page)].group == 0) tree->setCurrentItem(root);
  root->setExpanded(true);
}

void frmHotel::addGroupLevel(int page, QTreeWidgetItem* parent, int parentID) {
  QTreeWidget* tree = pages_[size_t(page)].tree;
  for (const TileGroup& g : LoadChildGroups(session_->db(), PageTablesOf(session_->softID(), page).groupTable, parentID)) {
    auto* item = new QTreeWidgetItem(parent, {g.name});
    item->setData(0, Qt::UserRole, rootKey(g.id));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (g.id == pages_[size_t(page)].group) tree->setCurrentItem(item);
  }
  parent->setData(0, kLevelLoaded, true);
  if (parent->childCount() == 0) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TileLook frmHotel::look(int page) const {
  TileLook l;
  l.colWidth = colWidth_ == 0 ? 600 : colWidth_;
  l.columns = columnsOf(page);
  l.showState = showState_;
  l.leisureRooms = PageTablesOf(session_->softID(), page).view.compare(QStringLiteral("v_yl_hotel"), Qt::CaseInsensitive) == 0;
  l.now = platform::Now();
  return l;
}

int frmHotel::columnsOf(int page) const {
  const grid::FlexGrid* tiles = pages_[size_t(page)].tiles;
  if (!tiles->isVisible() || tiles->width() <= 0) return ColumnCount(gridWidth_, colWidth_);
  // Shown, the page takes the columns its width holds whole, with room kept
  // for a vertical scroll bar: a width kept from another layout would cut
  // the last column (or leave a row's worth of tiles in one long row).
  const int colPixels = qMax(1, (colWidth_ == 0 ? 600 : colWidth_) / 15);
  const int room = tiles->width() - 2 * tiles->view()->frameWidth() -
                   tiles->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tiles);
  return qMax(8, room / colPixels);
}

bool frmHotel::eventFilter(QObject* watched, QEvent* event) {
  // A page whose width now holds another number of columns is laid out anew.
  if (event->type() == QEvent::Resize && watched == pages_[size_t(curPage_)].tiles && pages_[size_t(curPage_)].loaded &&
      !relayoutQueued_ && columnsOf(curPage_) != pages_[size_t(curPage_)].tiles->model()->Cols()) {
    relayoutQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      relayoutQueued_ = false;
      if (pages_[size_t(curPage_)].loaded && columnsOf(curPage_) != pages_[size_t(curPage_)].tiles->model()->Cols())
        LoadMainRs();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void frmHotel::LoadMainRs() {
  Page& page = pages_[size_t(curPage_)];
  std::vector<rooms::HotelPtr> tiles;
  if (!LoadTiles(*session_, {curPage_, page.group, stateFilter_}, tiles)) return;
  page.loaded = true;
  FillTileGrid(*page.tiles->model(), tiles, session_->colors(), look(curPage_));
  // The current tile stays current across a reload, with its fresh record,
  // so that an operation started after a timer reload acts on what it shows.
  int row = -1;
  int col = -1;
  if (curTile_ && !curTile_->Code.isEmpty() && FindTileCell(*page.tiles->model(), curTile_->Code, row, col)) {
    curTile_ = wholeRecord(TileAt(*page.tiles->model(), row, col));
    if (curPage_ == kRoomPage) curTile_->IsHotel = 1;
    page.tiles->Select(row, col);
    // Its text and lines as they are now: a tile settled elsewhere showed
    // the lines of its closed bill until another tile was clicked.
    lblStatus_->setText(curTile_->GetDetailText(session_->softID()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    loadProp();
  } else {
    page.tiles->setRow(-1);
    page.tiles->setCol(-1);
    page.lines->setRows(page.lines->model()->FixedRows());
  }
  UpdateTotalMsg();
  LoadGridStatus();
}

void frmHotel::UpdateTotalMsg() {
  const auto counts = CountStates(session_->db(), CountedTable(session_->softID(), curPage_));
  if (!counts) return;
  const QString text = frontdesk::TotalsText(session_->softID(), *counts);
  if (!text.isEmpty()) lblTotalMsg_->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void frmHotel::LoadGridStatus() {
  grid::mdlGridEx::LoadGridBySQL(*grdStatus_->model(), session_->db(),
                                 TechniciansSql(static_cast<TechnicianFilter>(cmbJSState_->currentIndex())), true, 0,
                                 false, TechniciansParams(platform::Now()));
}

void frmHotel::cellChanged(int page, int row, int col) {
  if (row < 0) return;
  rooms::HotelPtr tile = TileAt(*pages_[size_t(page)].tiles->model(), row, col);
  if (!tile) return;
  curTile_ = wholeRecord(tile, page);
  if (page == kRoomPage) curTile_->IsHotel = 1;
  lblStatus_->setText(curTile_->GetDetailText(session_->softID()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  loadProp();
}

rooms::HotelPtr frmHotel::wholeRecord(const rooms::HotelPtr& tile, int page) {
  if (!tile) return tile;
  // The page's cells hold the columns of the tiles' text; what an operation
  // acts on is the tile's whole record, read now.
  rooms::HotelPtr whole = LoadTileRecord(*session_, page < 0 ? curPage_ : page, tile->Code);
  return whole ? whole : tile;
}

void frmHotel::SelectCell(int row, int col) {
  grid::FlexGrid* g = pages_[size_t(curPage_)].tiles;
  g->Select(row, col);
  cellChanged(curPage_, row, col);
}

void frmHotel::loadProp() {
  grid::FlexGrid* lines = pages_[size_t(curPage_)].lines;
  if (!curTile_ || curTile_->BillCode.isEmpty()) {
    lines->setRows(lines->model()->FixedRows());
    return;
  }
  grid::mdlGridEx::LoadGridBySQL(*lines->model(), session_->db(),
                                 QStringLiteral("Select * From Hotel_XFMX Where BillCode=?"), true, 0, false,
                                 {curTile_->BillCode});
  grid::mdlGridEx::GridRefreshTotalRow(*lines->model());
}

void frmHotel::runDefault(int page) {
  grid::FlexGrid* g = pages_[size_t(page)].tiles;
  rooms::HotelPtr tile = TileAt(*g->model(), g->Row(), g->Col());
  if (!tile) return;  // an empty cell beyond the last tile
  // The record read when the tile became current (or at the last reload).
  if (!curTile_ || curTile_->Code != tile->Code) curTile_ = wholeRecord(tile, page);
  int id = 0;
  ProcOper(id);
}

void frmHotel::ProcOper(int& id) {
  OpContext ctx;
  ctx.tile = curTile_;
  ctx.page = curPage_;
  ctx.redrawTile = [this](const rooms::HotelPtr& t) { redrawTile(t); };
  ctx.refreshTotals = [this] { UpdateTotalMsg(); };
  RunOperation(*session_, id, ctx, windows_);
}

QMenu* frmHotel::PopupMenu(BoardMenuKind kind) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<MenuEntry> entries =
      BoardMenu(kind, session_->softID(), curPage_, curTile_.get(), showState_);
  std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* into,
                                                                        const std::vector<MenuEntry>& list) {
    for (const MenuEntry& e : list) {
      if (e.separatorBefore) into->addSeparator();
      if (!e.entries.empty()) {
        QMenu* sub = into->addMenu(e.caption);
        sub->setEnabled(e.enabled);
        fill(sub, e.entries);
        continue;
      }
      QAction* a = into->addAction(e.caption);
      a->setData(e.id);
      a->setEnabled(e.enabled);
      a->setCheckable(e.checkable);
      a->setChecked(e.checked);
      const int id = e.id;
      // Queued: the command (which may open windows and pump events) runs
      // once the menu has finished with the click and gone, never under it.
      connect(a, &QAction::triggered, this, [this, id] { WinCmdMsg(id, {}, {}); }, Qt::QueuedConnection);
    }
  };
  fill(menu, entries);
  return menu;
}

void frmHotel::ShowPopupMenu(BoardMenuKind kind) { PopupMenu(kind)->popup(QCursor::pos()); }

void frmHotel::ProcDelOrder() {
  OpContext ctx;
  ctx.tile = curTile_;
  ctx.page = curPage_;
  ctx.redrawTile = [this](const rooms::HotelPtr& t) { redrawTile(t); };
  ctx.refreshTotals = [this] { UpdateTotalMsg(); };
  if (!DeleteOpenBill(*session_, ctx, windows_)) return;
  grid::FlexGridModel& lines = *pages_[size_t(curPage_)].lines->model();
  lines.setRows(lines.FixedRows());
}

void frmHotel::redrawTile(const rooms::HotelPtr& tile) {
  grid::FlexGridModel& m = *pages_[size_t(curPage_)].tiles->model();
  int row = -1;
  int col = -1;
  if (FindTileCell(m, tile->Code, row, col)) DrawTile(m, row, col, tile, session_->colors(), look(curPage_));
}

void frmHotel::ProcFind() {
  const QString t = txtCode_->text();
  if (t.isEmpty()) return;
  const PageTables tables = PageTablesOf(session_->softID(), curPage_);
  core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select ObjID From %1 Where Code=? Or Code=? Order By GroupOrderNo, OrderNo").arg(tables.view),
      {t, t.toUpper()});
  if (!rs || rs->Eof()) return;
  const int group = int(rs->Int(QStringLiteral("ObjID")));
  Page& page = pages_[size_t(curPage_)];
  if (group != page.group) {
    page.group = group;
    fillGroupTree(curPage_);
    LoadMainRs();
  }
  int row = -1;
  int col = -1;
  page.tiles->setFocus();
  if (FindTileCell(*page.tiles->model(), t, row, col)) {
    SelectCell(row, col);
    txtCode_->clear();
  } else {
    platform::Warn(QStringLiteral("未查找到[") + t + QStringLiteral("]"));
  }
}

void frmHotel::Tick() {
  const BoardClock::Step step = clock_.Tick(session_->db().DbType());
  bool reload = step.reload;
  if (step.upkeep) {
    bool freed = false;
    rooms::mdlHotel::UpdateAmountDays(*session_, freed);
    rooms::mdlHotel::UpdateJSStateAll(*session_);
    rooms::mdlHotel::UpdateHotelOrder(*session_, QStringLiteral("Hotel"));
    reload = reload || freed;
  }
  const QString now = platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  for (QLabel* l : clockCaptions_) l->setText(now);
  if (reload) LoadMainRs();
}

QString frmHotel::TotalsText() const { return lblTotalMsg_->text(); }
QString frmHotel::StatusText() const { return lblStatus_->text(); }

void frmHotel::applyTileFont() {
  const std::optional<double> size = ParseFontSize(fontSize_);
  for (Page& p : pages_) {
    QFont f = p.tiles->font();
    if (size) f.setPointSizeF(*size);
    f.setBold(fontBold_ != 0);
    p.tiles->setFont(f);
  }
}

void frmHotel::askFont() {
  std::optional<QString> text;
  if (windows_.askFont) {
    const std::optional<std::pair<QString, int>> chosen = windows_.askFont(fontSize_, fontBold_);
    if (!chosen) return;
    text = chosen->first;
    fontBold_ = chosen->second;
  } else {
    text = platform::InputBox(QStringLiteral("请选择字体"), QStringLiteral("字体"), fontSize_);
  }
  if (!text) return;
  // A size that is no number would stop every later start-up of the board.
  if (!ParseFontSize(*text)) {
    platform::Warn(QStringLiteral("字体大小必须是数字！"));
    return;
  }
  fontSize_ = text->trimmed();
  applyTileFont();
  core::mdlReg::WriteAppSetting(QStringLiteral("grdFontSize"), fontSize_);
  core::mdlReg::WriteAppSetting(QStringLiteral("grdFontBold"), fontBold_);
}

void frmHotel::askWholeNumber(int& value, const QString& setting, bool widths) {
  const std::optional<QString> text =
      platform::InputBox(QStringLiteral("请输入数据"), QString(), QString::number(value));
  if (!text) return;
  bool ok = false;
  const int n = text->trimmed().toInt(&ok);
  if (ok && n > 0) value = n;
  if (widths) {
    grid::FlexGridModel& m = *pages_[0].tiles->model();
    for (int c = m.FixedCols(); c < m.Cols(); ++c) m.setColWidth(c, value);
  } else {
    for (Page& p : pages_) p.tiles->setRowHeightMin(value);
  }
  core::mdlReg::WriteAppSetting(setting, value);
}

void frmHotel::toggleShowState() {
  showState_ = showState_ == 1 ? 0 : 1;
  core::mdlReg::WriteAppSetting(QStringLiteral("ShowState"), showState_);
  LoadMainRs();
}

void frmHotel::showTabs(int id) {
  if (params::mdlSystem::IsOperDenied(1249, 1) || params::mdlSystem::IsOperDenied(1073, 1)) {
    platform::Warn(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置"
                                  "权限管理！"));
    return;
  }
  for (int p : {kOwnPage, kRoomPage}) tabMain_->setTabVisible(p, true);
  if (id == 6) {
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowTab"), -1);
  } else {
    const int page = id == 7 ? kOwnPage : kRoomPage;
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowTab"), page);
    SetCurrentPage(page);
    tabMain_->setTabVisible(page == kOwnPage ? kRoomPage : kOwnPage, false);
  }
}

bool frmHotel::Serves(int id) {
  static const QSet<int> own{1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171, 1173,
                             1176, 1178, 1179, 1180, 1190, 1194, 1195, 1200, 1201};
  return own.contains(id) || shell::CommandRegistry::Has(id);
}

void frmHotel::WinCmdMsg(int id, const QString& wParam, const QString& lParam) {
  Q_UNUSED(lParam);
  switch (id) {
    case 2: askFont(); return;
    case 3: askWholeNumber(rowHeightMin_, QStringLiteral("grdRowHeightMin"), false); return;
    case 4: askWholeNumber(colWidth_, QStringLiteral("grdColWidth"), true); return;
    case 5: toggleShowState(); return;
    case 6:
    case 7:
    case 8: showTabs(id); return;
    case 1161: txtCode_->setFocus(); return;
    case 1178:
    case 1179:
    case 1195:
      // The on-account and settled lists need the history right as well.
      if (id != 1178 && params::mdlSystem::IsOperDeniedMsg(1195, 1)) return;
      if (const std::optional<ManagerOpening> o = ManagerOpeningFor(id, session_->softID())) OpenManager(*o);
      return;
    case 1137: ProcDelOrder(); return;
    case 1162:
    case 1163:
    case 1164:
    case 1165:
    case 1166:
    case 1167:
    case 1168:
    case 1170:
    case 1171:
    case 1173:
    case 1180:
    case 1194:
    case 1201: ProcOper(id); return;
    // The column settings of the technician grid and of the page's lines.
    case 1127: showColumns(grdStatus_, kStatusGridType); return;
    case 1261: showColumns(pages_[size_t(curPage_)].lines, kLinesGridType); return;
    // Room set-up: the window of the rooms (or hand cards), then the codes
    // checked and the board reloaded with what was set up.
    case 1176: {
      const std::optional<bool> ran = shell::CommandRegistry::Run(shell::CommandContext{id, wParam, QString(), QString()});
      if (!ran) shell::CommandRegistry::ShowNotAvailable(id, wParam);
      if (!ran || !*ran) return;
      checkRoomCodes();
      fillGroupTree(curPage_);
      LoadMainRs();
      return;
    }
    // The customer and rate lists: floating list windows of their own.
    case 1190:
    case 1200: shell::CommandRegistry::Run(shell::CommandContext{id, wParam, QString(), QString()}); return;
    // The data scope of the first page's groups, in the permission window.
    case 1034:
      if (!shell::CommandRegistry::Run(
              shell::CommandContext{id, wParam, PageTablesOf(session_->softID(), 0).groupTable, QString()}))
        shell::CommandRegistry::ShowNotAvailable(id, QStringLiteral("查看权限设置"));
      return;
    default:
      // The other commands (the dictionaries, the room statistics, the
      // member window…) are the program's own: a registered window runs,
      // and only a front-desk command nobody serves says it is not there.
      if (!shell::CommandRegistry::Run(shell::CommandContext{id, wParam, QString(), QString()}) &&
          shell::CommandTable::IsFrontDeskCommand(id))
        shell::CommandRegistry::ShowNotAvailable(id, wParam);
      return;
  }
}

void frmHotel::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("bkkd")) WinCmdMsg(1162, {}, {});
  else if (k == QLatin1String("zjxf")) WinCmdMsg(1164, {}, {});
  else if (k == QLatin1String("kcwm")) WinCmdMsg(1180, {}, {});
  else if (k == QLatin1String("cfzd")) WinCmdMsg(1168, {}, {});
  else if (k == QLatin1String("fjsz")) WinCmdMsg(1176, QStringLiteral("客房设置"), {});
  else if (k == QLatin1String("xtsz")) WinCmdMsg(1174, {}, {});
  else if (k == QLatin1String("bbcx")) WinCmdMsg(1177, {}, {});
  else if (k == QLatin1String("gzgl")) OpenManager(ToolbarOnAccountOpening());
  else if (k == QLatin1String("spgl")) {
    if (windows_.openGoods) windows_.openGoods();
    else shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("商品管理"));
  }
}

void frmHotel::OpenManager(const ManagerOpening& opening) {
  shell::frmMain* main = shell::frmMain::Instance();
  dlgOrderMng::Open(session_, opening, main ? static_cast<QWidget*>(main) : this);
}

void frmHotel::closeEvent(QCloseEvent* event) {
  // The board stays for the whole run; it closes only with the program.
  shell::frmMain* main = shell::frmMain::Instance();
  if (main && main->UnLoadMe() != 1) {
    event->ignore();
    return;
  }
  gridWidth_ = qRound(pages_[0].tiles->width() * 15.0);
  if (QMdiSubWindow* sub = mdiWindow(); sub && panesRestored_) core::mdlReg::SaveFormPosition(sub);
  saveSettings();
  savePanes();
  grid::mdlGridEx::SaveGridColWidth(grdStatus_->model(), kStatusGridType);
  for (Page& p : pages_) grid::mdlGridEx::SaveGridColWidth(p.lines->model(), kLinesGridType);
  timer1_->stop();
  event->accept();
}

}  // namespace frontdesk
