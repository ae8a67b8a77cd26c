/*
 * Shows a navigation page: icon lists of commands and related functions beside a list of reports,
 * loaded from the database by page number. Init stores the page before the first show, and
 * showEvent then runs FormLoad once to fill the lists and restore the window place. A click on an
 * icon takes the number that starts its key and sends it through WinCmdMsg to mdlNav, while a
 * report click goes to the showReport service. In arrange mode icons can be dragged and their
 * clicks are ignored, and closing the window in that mode writes their places back.
 */
#include "shell/dlgCommand.h"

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
#include "shell/CommandIcons.h"
#include "shell/mdlNav.h"

namespace shell {

namespace {
// Places are stored in twips and shown in pixels, so loading divides by this and saving multiplies
// by it.
constexpr int kTwips = core::mdlReg::kTwipsPerPixel;
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

// The command id at the start of a key: "1221K" gives 1221, no digits give 0.
int idOfKey(const QString& key) {
  static const QRegularExpression digits(QStringLiteral("^\\d+"));
  const auto m = digits.match(key);
  return m.hasMatch() ? m.captured(0).toInt() : 0;
}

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
  setWordWrap(true);
  setMouseTracking(true);
  viewport()->setCursor(Qt::PointingHandCursor);
}

void PlaceList::SetItemPlace(QListWidgetItem* item, const QPoint& pixels) {
  setPositionForIndex(pixels, indexFromItem(item));
}

// visualItemRect is relative to the viewport, so the scroll offsets are added to get the contents
// position that SetItemPlace takes. An item seen at 10 pixels in a list scrolled down by 40 lies
// at 50; without the offsets a scrolled list would save shifted places.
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
  // LoadListViewPos and SaveListViewPos read the table name from this property, which lets one
  // pair of methods serve both lists.
  lstNav_->setProperty("placeTable", QStringLiteral("ListViewPos"));
  lstRelFunc_ = new PlaceList(this);
  lstRelFunc_->setObjectName(QStringLiteral("lstRelFunc"));
  lstRelFunc_->setProperty("placeTable", QStringLiteral("ListRelViewPos"));
  auto* lblRpt = new QLabel(QStringLiteral("相关报表"), this);
  lblRpt->setObjectName(QStringLiteral("lblRpt"));
  lstRpt_ = new QListWidget(this);
  lstRpt_->setObjectName(QStringLiteral("lstRpt"));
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
    if (mdlNav::Services().showReport) mdlNav::Services().showReport(id, false);
  });
  lstNav_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstNav_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(0); });
}

dlgCommand::~dlgCommand() = default;

// Call it before the first show: FormLoad reads these values once, so a later call does not refill
// the lists or change the title. Despite the field's name, showNav 1 is the value that loads the
// lists; other values leave them empty.
void dlgCommand::Init(int page, int showNav, const QString& caption) {
  mcurPage_ = page;
  mlngHideNav_ = showNav;
  mbCanDrag_ = false;
  mstrCaption_ = caption;
}

void dlgCommand::showEvent(QShowEvent* event) {
  // A window that is hidden and shown again gets further show events, and the flag keeps them from
  // reloading the lists over places the user has moved.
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
  // In arrange mode a click belongs to dragging an icon and must not start its command.
  if (!item || mbCanDrag_) return;
  const int id = idOfKey(item->data(kKeyRole).toString());
  if (related) WinCmdMsg(id, item->data(kTagRole).toString(), QString());
  else WinCmdMsg(id, QString(), QString());
}

void dlgCommand::WinCmdMsg(int id, const QString& wParam, const QString& lParam) {
  // This id closes the page itself and is not sent on; frmMain uses the same number to close the
  // main window.
  if (id == 57665) {
    close();
    return;
  }
  mdlNav::WinCmdMsg(id, wParam, lParam);
}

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
  // exec returns null when the menu is dismissed, so the mode then stays as it was.
  if (popup.exec(QCursor::pos()) == drag) SetCanDrag(!mbCanDrag_);
}

void dlgCommand::closeEvent(QCloseEvent* event) {
  core::mdlReg::WriteAppSetting(QStringLiteral("CurTab"), -1);
  core::mdlReg::SaveFormPosition(this);
  // Places are written if arrange mode is still on at this point; a page closed outside it keeps
  // its stored rows.
  if (mlngHideNav_ == 1 && mbCanDrag_) {
    SaveListViewPos(lstNav_, mcurPage_);
    SaveListViewPos(lstRelFunc_, mcurPage_);
  }
  event->accept();
}

// Maps a page to the ParentID of its reports. The listed pages have fixed parents, such as 162 to
// 2; other pages from 131 to 155 lose their 150, 140 or 130, so 153 gives 3, 145 gives 5 and 150
// gives 10. After one subtraction the value is 10 at most, so the later tests cannot match again.
// The remaining pages come back unchanged.
int dlgCommand::ReportParent(int page) {
  int m = page;
  switch (m) {
    case 162: return 2;
    case 172: return 20;
    case 161: return 1;
    case 171: return 20;
    case 181: return 1;
    case 182: return 11;
    default: break;
  }
  if (m < 156) {
    if (m > 150) m -= 150;
    if (m > 140) m -= 140;
    if (m > 130) m -= 130;
  }
  return m;
}

void dlgCommand::LoadListViewPos(PlaceList* list, int page) {
  list->clear();
  const QString table = list->property("placeTable").toString();
  // The table name becomes part of the SQL text, where a parameter cannot stand, so it must pass
  // as an identifier first. The list is already cleared, so a failed check leaves it empty.
  if (!core::gDbSys || !core::DbTool::IsValidIdentifier(table)) return;
  core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select * From %1 Where CurPage=?").arg(core::DbTool::QuoteIdentifier(table)), {page});
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString key = rs->Text(QStringLiteral("Key"));
    const QString name = rs->Text(QStringLiteral("Name"));
    // The constructor adds the item to the list, which must happen before SetItemPlace because
    // that works through the item's index.
    auto* item = new QListWidgetItem(CommandIcon(idOfKey(key), name), name, list);
    item->setData(kKeyRole, key);
    list->SetItemPlace(item, QPoint(int(rs->Dec(QStringLiteral("Left")).toDouble()) / kTwips,
                                    int(rs->Dec(QStringLiteral("Top")).toDouble()) / kTwips));
  }
  core::mdlReg::InitLan(list, QString::number(page) + QStringLiteral("lstView"),
                        QString::number(page) + QStringLiteral("列表设置"));
}

void dlgCommand::SaveListViewPos(PlaceList* list, int page) {
  const QString table = list->property("placeTable").toString();
  if (!core::gDbSys || !core::DbTool::IsValidIdentifier(table)) return;
  const QString quoted = core::DbTool::QuoteIdentifier(table);
  // The page's rows are replaced as a whole: the old ones go first, then the list is written anew,
  // so items no longer in it leave no row behind.
  core::gDbSys->Execute(QStringLiteral("Delete From %1 Where CurPage =?").arg(quoted), {page});
  core::RecordsetPtr rs = core::gDbSys->OpenRecordset(QStringLiteral("Select * From %1 Where 1=2").arg(quoted));
  if (!rs) return;
  for (int n = 0; n < list->count(); ++n) {
    QListWidgetItem* item = list->item(n);
    const QPoint at = list->ItemPlace(item);
    if (!rs->AddNew()) continue;
    rs->SetField(QStringLiteral("CurPage"), page);
    rs->SetField(QStringLiteral("No"), n + 1);
    rs->SetField(QStringLiteral("Key"), item->data(kKeyRole).toString());
    rs->SetField(QStringLiteral("Name"), item->text());
    rs->SetField(QStringLiteral("Left"), double(at.x() * kTwips));
    rs->SetField(QStringLiteral("Top"), double(at.y() * kTwips));
    rs->Update();
  }
}

void dlgCommand::LoadRptListView(QListWidget* list, int page) {
  list->clear();
  if (!core::gDbSys) return;
  const QString order = params::gShowHideRpt == 1 ? QStringLiteral("    Order By OrderNo")
                                                  : QStringLiteral("  And IsHide<>1   Order By OrderNo");
  core::RecordsetPtr rs = core::gDbSys->OpenRecordset(QStringLiteral("Select * From AnlyList Where ParentID=?") + order,
                                                      {ReportParent(page)});
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto* item = new QListWidgetItem(rs->Text(QStringLiteral("Name")), list);
    item->setData(kKeyRole, rs->Text(QStringLiteral("ID")) + QLatin1Char('K'));
    item->setData(kTagRole, int(rs->Int(QStringLiteral("ID"))));
  }
  core::mdlReg::InitLan(list, QString::number(page) + QStringLiteral("lstRpt"),
                        QString::number(page) + QStringLiteral("报表设置"));
}

}  // namespace shell
