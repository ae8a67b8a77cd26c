/*
 * Builds the page in the constructor but fills it only when it is first shown, from the page
 * number and caption that Init stored before. Each icon carries its key as item data; a click
 * turns that key into a command id and sends it through WinCmdMsg. Arrange mode is one flag that
 * both icon lists share: it blocks their commands, allows dragging, and decides at closing whether
 * the places are saved. The two lists use the same load and save code and differ only in the table
 * name held as a property.
 */
#include "shell/ui/dlgCommand.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/mdlSysSetting.h"
#include "shell/CommandPagePlaces.h"
#include "shell/mdlNav.h"
#include "core/ui/CommandIcons.h"

namespace shell {

namespace {
// Places are stored in twips while the widgets work in pixels: loading divides by this factor and
// saving multiplies by it. An icon at pixel 100 is saved as 100 * kTwips and read back as 100.
constexpr int kTwips = core::mdlReg::kTwipsPerPixel;
// Holds the row's key text, such as "1221K", from which the command id is taken.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

// Spreads a title by putting a blank between its characters: "ABC" becomes "A B C", with none at
// either end.
QString spaced(const QString& text) {
  QStringList chars;
  for (const QChar c : text) chars << QString(c);
  return chars.join(QLatin1Char(' '));
}
}  // namespace

PlaceList::PlaceList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setIconSize(QSize(32, 32));
  setGridSize(QSize(96, 72));
  // The icons follow the page's width: a wide page shows them all, none cut.
  setResizeMode(QListView::Adjust);
  setWordWrap(true);
  setMouseTracking(true);
  viewport()->setCursor(Qt::PointingHandCursor);
}

void PlaceList::SetItemPlace(QListWidgetItem* item, const QPoint& pixels) {
  setPositionForIndex(pixels, indexFromItem(item));
}

// visualItemRect counts from the visible corner of the list, so the scroll offsets are added to
// get a place that does not depend on scrolling. An item seen at y 10 in a list scrolled down by
// 40 gives 50.
QPoint PlaceList::ItemPlace(QListWidgetItem* item) const {
  return visualItemRect(item).topLeft() + QPoint(horizontalOffset(), verticalOffset());
}

dlgCommand::dlgCommand(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dlgCommand"));
  setWindowTitle(QStringLiteral("商品管理"));
  resize(10740 / kTwips, 6948 / kTwips);
  auto* grid = new QGridLayout(this);
  auto* banner = new QWidget(this);
  banner->setObjectName(QStringLiteral("Image1"));
  banner->setAutoFillBackground(true);
  QPalette p = banner->palette();
  p.setColor(QPalette::Window, QColor(0x2e, 0x6d, 0xb4));
  banner->setPalette(p);
  auto* bannerLayout = new QVBoxLayout(banner);
  lblSoftTitle_ = new QLabel(banner);
  lblSoftTitle_->setObjectName(QStringLiteral("lblSoftTitle"));
  QFont title(QStringLiteral("黑体"));
  title.setPointSizeF(21.6);
  title.setBold(true);
  lblSoftTitle_->setFont(title);
  lblSlogan_ = new QLabel(banner);
  lblSlogan_->setObjectName(QStringLiteral("lblSlogan"));
  QFont slogan(QStringLiteral("黑体"));
  slogan.setPointSizeF(15.6);
  slogan.setBold(true);
  lblSlogan_->setFont(slogan);
  for (QLabel* l : {lblSoftTitle_, lblSlogan_}) {
    QPalette lp = l->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(lp);
    bannerLayout->addWidget(l);
  }
  lstNav_ = new PlaceList(this);
  lstNav_->setObjectName(QStringLiteral("lstNav"));
  // LoadListViewPos and SaveListViewPos read the table name from this property, so each icon list
  // needs it before it is filled.
  lstNav_->setProperty("placeTable", QStringLiteral("ListViewPos"));
  lstRelFunc_ = new PlaceList(this);
  lstRelFunc_->setObjectName(QStringLiteral("lstRelFunc"));
  lstRelFunc_->setProperty("placeTable", QStringLiteral("ListRelViewPos"));
  auto* lblRpt = new QLabel(QStringLiteral("相关报表"), this);
  lblRpt->setObjectName(QStringLiteral("lblRpt"));
  lstRpt_ = new QListWidget(this);
  lstRpt_->setObjectName(QStringLiteral("lstRpt"));
  // The two columns split at different rows: the board takes rows 1 and 2 with the related
  // functions in row 3, while the report label takes row 1 and the report list rows 2 and 3. Spare
  // width is shared 3 to 1 between the columns, spare height 3 to 1 between rows 2 and 3.
  grid->addWidget(banner, 0, 0, 1, 2);
  grid->addWidget(lstNav_, 1, 0, 2, 1);
  grid->addWidget(lblRpt, 1, 1);
  grid->addWidget(lstRpt_, 2, 1, 2, 1);
  grid->addWidget(lstRelFunc_, 3, 0);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 3);
  grid->setRowStretch(3, 1);

  connect(lstNav_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { itemChosen(it, false); });
  connect(lstRelFunc_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { itemChosen(it, true); });
  connect(lstRpt_, &QListWidget::itemClicked, this, [](QListWidgetItem* it) {
    // Reports open in arrange mode too.
    const int id = it->data(kTagRole).toInt();
    // The report service is a hook that may be empty; calling an empty std::function would throw.
    if (mdlNav::Services().showReport) mdlNav::Services().showReport(id, false);
  });
  lstNav_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstNav_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(0); });
}

dlgCommand::~dlgCommand() = default;

// Only stores the values. It has to run before the page is first shown, since FormLoad reads them
// once and a later call does not refill the lists.
void dlgCommand::Init(int page, int showNav, const QString& caption) {
  mcurPage_ = page;
  mlngHideNav_ = showNav;
  mbCanDrag_ = false;
  mstrCaption_ = caption;
}

void dlgCommand::showEvent(QShowEvent* event) {
  // A window can receive several show events, for example when it is shown again after being
  // hidden. Loading each time would clear the lists and lose places dragged but not yet saved.
  if (!loaded_) {
    loaded_ = true;
    FormLoad();
  }
  QWidget::showEvent(event);
}

void dlgCommand::FormLoad() {
  if (!mstrCaption_.isEmpty()) setWindowTitle(mstrCaption_);
  SetCanDrag(false);
  if (mlngHideNav_ == 1) {
    LoadListViewPos(lstNav_, mcurPage_);
    LoadListViewPos(lstRelFunc_, mcurPage_);
    LoadRptListView(lstRpt_, mcurPage_);
  }
  lblSoftTitle_->setText(spaced(core::gSoftName.isEmpty() ? core::gAppTitle : core::gSoftName));
  lblSlogan_->setText(QStringLiteral("简单 易用 灵活 自定义功能强大"));
  core::mdlReg::LoadFormPosition(this, false);
}

void dlgCommand::itemChosen(QListWidgetItem* item, bool related) {
  // In arrange mode a click belongs to moving the icon, so it must not start the command as well.
  if (!item || mbCanDrag_) return;
  const int id = CommandIdOfKey(item->data(kKeyRole).toString());
  if (related) WinCmdMsg(id, item->data(kTagRole).toString(), QString());
  else WinCmdMsg(id, QString(), QString());
}

void dlgCommand::WinCmdMsg(int id, const QString& wParam, const QString& lParam) {
  if (id == 57665) {
    // Closing passes through closeEvent, so this way out also saves the window position and, in
    // arrange mode, the icon places.
    close();
    return;
  }
  mdlNav::WinCmdMsg(id, wParam, lParam);
}

// Switches both lists together and keeps the flag that itemChosen and closeEvent test.
void dlgCommand::SetCanDrag(bool on) {
  mbCanDrag_ = on;
  for (PlaceList* l : {lstNav_, lstRelFunc_}) {
    l->setMovement(on ? QListView::Free : QListView::Static);
    l->setDragEnabled(on);
  }
}

void dlgCommand::ShowPopupMenu(int type) {
  QMenu popup(this);
  popup.setObjectName(QStringLiteral("Popup"));
  if (type != 0) return;
  QAction* drag = popup.addAction(QStringLiteral("设置拖动"));
  drag->setCheckable(true);
  drag->setChecked(mbCanDrag_);
  // Dismissing the menu returns null, which leaves the mode alone. The new mode comes from the
  // stored flag, not from the action, whose check mark has already flipped when it was chosen.
  if (popup.exec(QCursor::pos()) == drag) SetCanDrag(!mbCanDrag_);
}

void dlgCommand::closeEvent(QCloseEvent* event) {
  core::mdlReg::WriteAppSetting(QStringLiteral("CurTab"), -1);
  core::mdlReg::SaveFormPosition(this);
  // The places are written only if arrange mode is still on at this moment. The results of saving
  // are not used, so the page closes even when a save is refused.
  if (mlngHideNav_ == 1 && mbCanDrag_) {
    SaveListViewPos(lstNav_, mcurPage_);
    SaveListViewPos(lstRelFunc_, mcurPage_);
  }
  event->accept();
}

// The shell:: prefix selects the free function; without it the name would find this member and
// call itself without end.
int dlgCommand::ReportParent(int page) { return shell::ReportParent(page); }

void dlgCommand::LoadListViewPos(PlaceList* list, int page) {
  list->clear();
  if (!core::gDbSys) return;
  const std::optional<QList<IconPlace>> places =
      LoadIconPlaces(*core::gDbSys, list->property("placeTable").toString(), page);
  // No result from the place table is treated like an empty one: the list stays empty and the
  // captions are still applied.
  for (const IconPlace& p : places.value_or(QList<IconPlace>())) {
    auto* item = new QListWidgetItem(core::CommandIcon(CommandIdOfKey(p.key), p.name), p.name, list);
    item->setData(kKeyRole, p.key);
    list->SetItemPlace(item, QPoint(p.left / kTwips, p.top / kTwips));
  }
  // The code starts with the page number, so page 162 uses "162lstView"; both icon lists of a page
  // share it.
  core::mdlReg::InitLan(list, QString::number(page) + QStringLiteral("lstView"),
                        QString::number(page) + QStringLiteral("列表设置"));
}

bool dlgCommand::SaveListViewPos(PlaceList* list, int page) {
  if (!core::gDbSys) return false;
  // Gathers every icon first and hands over the full set in one call, so the save is not split
  // into one write per icon.
  QList<IconPlace> icons;
  for (int n = 0; n < list->count(); ++n) {
    QListWidgetItem* item = list->item(n);
    const QPoint at = list->ItemPlace(item);
    icons << IconPlace{item->data(kKeyRole).toString(), item->text(), at.x() * kTwips, at.y() * kTwips};
  }
  return SaveIconPlaces(*core::gDbSys, list->property("placeTable").toString(), page, icons);
}

void dlgCommand::LoadRptListView(QListWidget* list, int page) {
  list->clear();
  if (!core::gDbSys) return;
  // Adds the filter on hidden reports unless the setting is 1. Both texts begin with blanks
  // because they are joined directly to the "?" of the query, and both sort by OrderNo.
  const QString order = params::gShowHideRpt == 1 ? QStringLiteral("    Order By OrderNo")
                                                  : QStringLiteral("  And IsHide<>1   Order By OrderNo");
  core::RecordsetPtr rs = core::gDbSys->OpenRecordset(QStringLiteral("Select * From AnlyList Where ParentID=?") + order,
                                                      {ReportParent(page)});
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto* item = new QListWidgetItem(rs->Text(QStringLiteral("Name")), list);
    // Report 12 gets the key "12K" and the number 12; a click uses the number.
    item->setData(kKeyRole, rs->Text(QStringLiteral("ID")) + QLatin1Char('K'));
    item->setData(kTagRole, int(rs->Int(QStringLiteral("ID"))));
  }
  core::mdlReg::InitLan(list, QString::number(page) + QStringLiteral("lstRpt"),
                        QString::number(page) + QStringLiteral("报表设置"));
}

}  // namespace shell
