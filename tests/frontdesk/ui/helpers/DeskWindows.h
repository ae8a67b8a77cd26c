#pragma once
// The demo bath house's evening with the board's road to the bill window:
// the board's operation on a tile opens the real window in its desk mode,
// and OK is the window's own button.

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QPointer>
#include <QtTest>

#include "admin/helpers/AdminSettings.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/Globals.h"
#include "core/ShippedData.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/OrderMng.h"
#include "frontdesk/ui/dlgOrderMng.h"
#include "goods/clsMtl.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "rooms/mdlHotelOps.h"
#include "params/AccountSession.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

namespace desktest {

using billwindow::ui::dlgOrder;

// The text of a PDF file.
inline QString PdfText(const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return QStringLiteral("<pdftotext (poppler-utils) is not installed>");
  QProcess p;
  p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The demo's coconut juice at 10, as the pick tree hands it to the window.
inline goods::clsMtl Juice(int count) {
  goods::clsMtl juice;
  juice.Code = QStringLiteral("0511");
  juice.name = QStringLiteral("椰汁");
  juice.SalePrice = 10;
  juice.SetOriginPrice(10);
  juice.SetAmount(count);
  return juice;
}

// Types over a box's text as the operator does.
inline void typeOver(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

// The row of the line named so in the window's line grid; -1: none.
inline int lineRow(dlgOrder& w, const QString& name) {
  grid::FlexGrid& g = *w.LineGrid();
  const int col = g.ColIndex(QStringLiteral("CLName"));
  for (int row = g.FixedRows(); row < g.Rows(); ++row)
    if (g.TextMatrix(row, col) == name) return row;
  return -1;
}

// The desk's sales move the bar's stock while it lives.
struct BarStock {
  BarStock() {
    core::gUseYLStockView = 1;
    params::gDftCK = QStringLiteral("吧台");
  }
  ~BarStock() {
    core::gUseYLStockView = stockView;
    params::gDftCK = warehouse;
  }
  const int stockView = core::gUseYLStockView;
  const QString warehouse = params::gDftCK;
};
inline const char* const kBarJuice = "Select Amount From JXC_CKCJB Where CKName='吧台' And CLCode='0511'";

class DeskWindows {
 public:
  ~DeskWindows() {
    delete bill;
    billwindow::desk::DeskMode::SetWindowHooks({});
    billwindow::SetConsumptionModeFactory({});
  }
  bool open(int engine) {
    if (!b.open(engine)) return false;
    b.clock().set(QDateTime(QDate(2026, 12, 14), QTime(14, 0)));
    QString error;
    if (!core::ShippedData::LoadDemoRows(b.db(), &error)) return false;
    core::gDftPathRpt = QDir(QStringLiteral(TV_SOURCE_DIR) + QStringLiteral("/data/reports")).absolutePath();
    billwindow::desk::InstallDeskMode();
    billwindow::desk::DeskMode::SetWindowHooks([](billwindow::BillEditor& editor) {
      billwindow::desk::CheckHooks hooks;
      editor.FillDeskHooks(hooks);
      return hooks;
    });
    params::AccountSession::Parts parts;
    parts.user = b.session().user();
    parts.params = b.session().params();
    parts.softID = 27;
    params::LoadStateColors(b.db(), QStringLiteral("Sys_Color"), 27, parts.colors);
    session = std::make_shared<params::AccountSession>(b.dbPtr(), parts);
    windows.openBill = [this](const rooms::HotelPtr& tile, int orderType, int op) {
      if (bill) bill->close();
      bill = new dlgOrder(*session, b.sys());
      bill->setObjectName(QStringLiteral("dlgOrder"));
      bill->InitEx(*tile, orderType, 0, 0, {});
      bill->SetMsgID(op);
      bill->LoadWindow();
      bill->resize(1000, 600);
      bill->show();
    };
    return true;
  }
  // The board's operation on a tile of the page.
  dlgOrder* board(int op, const QString& code, int page = frontdesk::kOwnPage) {
    frontdesk::OpContext context;
    context.tile = frontdesk::LoadTileRecord(*session, page, code);
    context.page = page;
    int id = op;
    frontdesk::RunOperation(*session, id, context, windows);
    return bill;
  }
  bool pressOK() {
    if (!bill) return false;
    QAction* ok = bill->Action(QStringLiteral("OK"));
    if (!ok || !ok->isVisible()) return false;
    ok->trigger();
    return true;
  }

  // The workstation's settings in a throwaway Config.ini.
  admintest::WorkstationStores settings_;
  billstest::Books b;
  params::AccountSessionPtr session;
  frontdesk::OpWindows windows;
  QPointer<dlgOrder> bill;
};

// The bill manager as the main window's command opens it (1179 挂帐管理,
// 1195 历史明细), the bill window it opens being the fixture's.
struct Manager {
  explicit Manager(desktest::DeskWindows& r, int command) : kept(rooms::mdlHotel::NextStep()), command(command) {
    rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
    next.unloadDlg = nullptr;
    next.showConsumptionBill = [&r](const rooms::HotelPtr& h, int orderType, int cmd) { r.windows.openBill(h, orderType, cmd); };
    if (const std::optional<frontdesk::ManagerOpening> o = frontdesk::ManagerOpeningFor(command, 27))
      window = frontdesk::dlgOrderMng::Open(r.session, *o, nullptr);
  }
  ~Manager() {
    rooms::mdlHotel::NextStep() = kept;
    delete window.data();
  }
  // The list row of the settlement, made current by a click; -1: not listed.
  int click(const QString& settlement) {
    grid::FlexGrid& list = *window->grdLeft();
    const int col = list.model()->ColIndex(QStringLiteral("BillCode"));
    for (int i = list.model()->FixedRows(); i < list.model()->Rows(); ++i)
      if (list.model()->TextMatrix(i, col) == settlement) return testsupport::ClickCell(list, i, col) ? i : -1;
    return -1;
  }
  // The settlement opened for settling: double-clicked in 挂帐管理, 修改账单
  // (answered Yes) in 历史明细.
  bool settle(testsupport::ScriptedPrompter& prompter, const QString& settlement) {
    const int row = click(settlement);
    if (row < 0) return false;
    grid::FlexGrid& list = *window->grdLeft();
    if (command == 1179) return testsupport::DoubleClickCell(list, row, list.model()->ColIndex(QStringLiteral("BillCode")));
    QAction* edit = window->findChild<QAction*>(QStringLiteral("orderedit"));
    if (!edit || !edit->isVisible()) return false;
    prompter.answerMessage(platform::Yes);
    edit->trigger();
    return true;
  }
  // 删除账单 from the settlement's pop-up, answered Yes.
  bool remove(testsupport::ScriptedPrompter& prompter, const QString& settlement) {
    const int row = click(settlement);
    grid::FlexGrid& list = *window->grdLeft();
    if (row < 0 || !testsupport::RightClickCell(list, row, list.model()->ColIndex(QStringLiteral("BillCode")))) return false;
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("Popup"));
    if (!menu || !menu->isVisible()) return false;
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("删除账单")) entry = a;
    if (!entry) return false;
    prompter.answerMessage(platform::Yes);
    entry->trigger();
    menu->close();
    return true;
  }
  const rooms::mdlHotel::NextStepWindows kept;
  const int command;
  QPointer<frontdesk::dlgOrderMng> window;
};

}  // namespace desktest

#define DESK_OPEN(r)                \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  desktest::DeskWindows r;          \
  QVERIFY2(r.open(engine), qPrintable(r.b.error()))
