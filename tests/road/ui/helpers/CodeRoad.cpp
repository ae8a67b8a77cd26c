/*
 * Drives the demo program through its own windows and reads the results back with SQL, so the
 * tests compare what the screen did with what the database holds. The window helpers need a
 * successful program() first, because they use the main window and the open database it leaves
 * behind. A list from vendorList() is what receipt() and recode() then work on, and receipt()
 * types its line through typeLine(). Helpers that can fail report it by an empty string, false or
 * nullptr instead of asserting, so the caller must check.
 */
#include "road/ui/helpers/CodeRoad.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "catalogue/ui/frmGoods.h"
#include "doclist/ui/frmDocument.h"
#include "finder/ui/dlgFindOrder.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "road/ui/helpers/DeskWindows.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using shelltest::ShellFixture;

namespace coderoad {

const QString kSaved = QStringLiteral("已经成功保存到数据库中!");

// A null result converts to 0 here and to an empty string in text(), so a sum over no rows reads
// the same as a real zero.
double number(const QString& sql, const QVariantList& params) { return ShellFixture::scalar(sql, params).toDouble(); }
QString text(const QString& sql, const QVariantList& params) { return ShellFixture::scalar(sql, params).toString(); }
int count(const QString& sql, const QVariantList& params) { return ShellFixture::scalar(sql, params).toInt(); }

bool program(ShellFixture& f, int engine) {
  // Stays set for the whole process until the calling test's cleanup() unsets it.
  qputenv("TVBATH_DEMO", "1");
  if (!f.start(engine)) return false;
  app::InstallFrontDesk();
  if (!f.loginAs(QStringLiteral("Admin"))) return false;
  if (shell::frmMain* main = shell::frmMain::Instance()) main->resize(1280, 800);
  return shell::frmMain::Instance() != nullptr;
}

QString typeLine(dlgOrder& w, const QString& code, const QString& amount) {
  // Clicked only while the strip is hidden, so a second line typed into the same window leaves it
  // open.
  if (!w.EntryStrip()->isVisible()) w.chkShowFZInPut()->click();
  w.findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  QTest::keyClicks(w.InputCodeBox(), code);
  QTest::keyClick(w.InputCodeBox(), Qt::Key_Return);
  // Read between the two Enters: the code has been entered, the amount not yet.
  const QString offered = w.InputPriceBox()->text();
  // This setting is global to the process, so it is put back once the amount's Enter has been
  // handled.
  const int keyEnter = params::gKeyEnter;
  params::gKeyEnter = 0;
  QTest::keyClicks(w.InputAmountBox(), amount);
  QTest::keyClick(w.InputAmountBox(), Qt::Key_Return);
  params::gKeyEnter = keyEnter;
  return offered;
}

QString receipt(doclist::frmDocument& vendors, const QString& vendor, const QString& amount,
                testsupport::ScriptedPrompter& prompter, const QString& goods, const QString& price) {
  if (!modroad::ClickRecord(vendors, vendor) || !modroad::ClickTab(vendors, QStringLiteral("采购入库单"))) return {};
  if (!modroad::ClickPropButton(vendors, QStringLiteral("Add"))) return {};
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  if (!bill) return {};
  bill->resize(1100, 640);
  if (bills::HeaderControl* ck = bill->Header() ? bill->Header()->GetItem(QStringLiteral("inck")) : nullptr)
    ck->SetText(QStringLiteral("吧台"));
  const QString offered = typeLine(*bill, goods, amount);
  if (!price.isEmpty() && offered != price) return {};
  // Without this, the saved message of an earlier receipt could pass for this one's.
  prompter.clear();
  QTest::keyClick(bill.data(), Qt::Key_F9);
  // The code is taken before close(), since the window and its boxes are gone afterwards.
  const QString code = prompter.lastMessage() == kSaved ? bill->CodeBox()->text() : QString();
  bill->close();
  // The QPointer turns null when the window is destroyed. A saved bill still returns empty if that
  // does not happen before the wait times out.
  return QTest::qWaitFor([&bill] { return !bill; }) ? code : QString();
}

bool recode(doclist::frmDocument& list, const QString& prefix, const QString& length) {
  bool confirmed = false;
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgReCode"), [&](QDialog& d) {
    auto* selected = d.findChild<QRadioButton*>(QStringLiteral("optRange1"));
    if (!selected) return;
    selected->setChecked(true);
    // The chain stops at the first field that refuses its value, so OK is pressed only on a
    // complete form. Prefix G with length 3 turns V01 into G001: the length counts the digits
    // after the prefix.
    confirmed = testsupport::SetText(d, "txtPreCode", prefix) && testsupport::SetText(d, "txtCodeLen", length) &&
                testsupport::SetChecked(d, "chkStartNo", true) && testsupport::SetText(d, "txtStartNo", "1") &&
                testsupport::Click(d, "cmdOk");
  });
  // The menu click must stay on the left: the script sets confirmed while that call runs.
  return modroad::ClickRecordMenu(list, QStringLiteral("重新编码")) && confirmed;
}

double barStock(const QString& code) {
  // IOType gives each movement its sign, so 10 bought and 2 sold add 8.
  return number(QStringLiteral("Select Sum(Amount*IOType) From v_cjkcYL Where CKName='吧台' And CLCode=?"), {code});
}

doclist::frmDocument* vendorList(const QString& code) {
  return modroad::ListOnRecord(QStringLiteral("1243K"), true, 1, code);
}

catalogue::ui::frmGoods* catalogueOn(const QString& code) {
  // A command page an earlier program left open is not this one's.
  for (QWidget* page : QApplication::allWidgets())
    if (page->objectName() == QStringLiteral("dlgCommand")) page->hide();
  shell::frmMain::Instance()->Execute(1175, QStringLiteral("商品管理"));
  QCoreApplication::processEvents();
  // The page shows once its icons are loaded.
  if (!QTest::qWaitFor([] { return testsupport::ClickPageIcon(QStringLiteral("1245K")); })) return nullptr;
  catalogue::ui::frmGoods* w = nullptr;
  // The catalogue shows once its list is loaded.
  QTest::qWaitFor([&w] {
    for (QWidget* top : QApplication::allWidgets())
      if (auto* g = qobject_cast<catalogue::ui::frmGoods*>(top); g && g->isVisible()) w = g;
    return w != nullptr;
  });
  if (!w) return nullptr;
  w->resize(1100, 600);
  // The goods' group clicked in the tree lists it.
  const qint64 group = ShellFixture::scalar(QStringLiteral("Select GroupID From Pub_CJB Where Code=?"), {code}).toLongLong();
  // The tree's key is the group's ID followed by K, so group 12 is 12K.
  w->ClickGroup(QString::number(group) + QLatin1Char('K'));
  grid::FlexGrid* g = w->List();
  const int col = g->ColIndex(QStringLiteral("Code"));
  // A negative column skips the loop, and the result is nullptr as for a missing row.
  for (int r = g->FixedRows(); col >= 0 && r < g->Rows(); ++r)
    if (g->TextMatrix(r, col) == code) return testsupport::ClickCell(*g, r, col) ? w : nullptr;
  return nullptr;
}

bool delivery(const QString& customerCode, const QString& customer, const QString& code, int total) {
  // An empty table gives ID 1.
  const QVariant id = ShellFixture::scalar(QStringLiteral("Select Coalesce(Max(ID), 0) + 1 From JXC_IOCK"));
  // Both statements carry the same total, keeping header and customer in step. The customer must
  // already exist under this code and name, or his totals stay as they were. Coalesce matters
  // there, as null plus 300 would remain null.
  return ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, Customer, CustomerCode, "
                                           "TotalPrice, BillDate, FlagE) Values (?, ?, 41, -1, ?, ?, ?, ?, 0)"),
                            {id, code, customer, customerCode, total, platform::Now()}) &&
         ShellFixture::exec(QStringLiteral("Update Pub_Customer Set TotalJE=Coalesce(TotalJE,0)+?, "
                                           "TotalWSFMoney=Coalesce(TotalWSFMoney,0)+? Where Code=? And Name=?"),
                            {total, total, customerCode, customer});
}

finder::dlgFindOrder* finder() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<finder::dlgFindOrder*>(w); f && f->isVisible()) return f;
  return nullptr;
}

}  // namespace coderoad
