#pragma once
// The demo bath house's evening with the board's road to the bill window:
// the board's operation on a tile opens the real window in its desk mode,
// and OK is the window's own button.

#include <QDir>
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
#include "goods/clsMtl.h"
#include "params/AccountSession.h"
#include "support/TestRegistry.h"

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

}  // namespace desktest

#define DESK_OPEN(r)                \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  desktest::DeskWindows r;          \
  QVERIFY2(r.open(engine), qPrintable(r.b.error()))
