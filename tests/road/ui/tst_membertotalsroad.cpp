// A member's totals count his bills and only his, through the program's
// windows on the demo bath house, on both engines: a member bill made on his
// own tab (会员查询 › 会员单据 › 增加, two drinks, 确定) moves his spending; a
// vendor's receipt made from the vendor's tab is never counted as the
// member's whose ID the vendor's record happens to share; and a top-up
// deleted on 充值记录 shows his balance as it is now.

#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "core/DbGlobals.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "road/ui/helpers/DeskWindows.h"
#include "road/ui/helpers/OfficeRoads.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using shelltest::ShellFixture;

namespace membertotals {

double number(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toDouble(); }

// The member's totals as stored and as the books see them.
struct Totals {
  double balance, spent, byCard;
};
Totals totalsOf(int member) {
  return {number(QStringLiteral("Select TotalJE From Member Where ID=?"), {member}),
          number(QStringLiteral("Select TotalXF From Member Where ID=?"), {member}),
          number(QStringLiteral("Select TotalXFCZK From Member Where ID=?"), {member})};
}

// The cell of the list's current record in the column keyed `key`.
QString currentCell(doclist::frmDocument& list, const QString& key) {
  grid::FlexGrid* g = list.GetActiveGrid();
  const int c = g->ColIndex(key);
  return c >= 0 ? g->TextMatrix(g->Row(), c) : QString();
}

// 会员查询 › 充值记录: the top-up of that code chosen by a click on its row
// and deleted with the tab's 删除 (the question answered yes).
bool deleteTopUp(doclist::frmDocument& lookup, const QString& code, testsupport::ScriptedPrompter& prompter) {
  if (!modroad::ClickTab(lookup, QStringLiteral("充值记录"))) return false;
  const int row = modroad::PropRow(lookup, QStringLiteral("BillCode"), code);
  if (row < 0) return false;
  grid::FlexGrid* prop = lookup.PropGrid();
  if (!testsupport::ClickCell(*prop, row, prop->ColIndex(QStringLiteral("BillCode")))) return false;
  prompter.answerMessage(platform::Yes);
  return modroad::ClickPropButton(lookup, QStringLiteral("Delete"));
}

// The newest top-up of the member.
QString newestTopUp(int member) {
  return ShellFixture::scalar(QStringLiteral("Select BillCode From Mem_Pay Where ObjID=? Order By ID Desc"), {member}).toString();
}

// A press of the bill window's toolbar button of that key.
bool pressToolbar(dlgOrder& w, const QString& key) {
  QAction* a = w.Action(key);
  if (!a || !a->isVisible() || !a->isEnabled()) return false;
  for (QToolButton* b : w.findChildren<QToolButton*>())
    if (b->defaultAction() == a && b->isVisible()) {
      QTest::mouseClick(b, Qt::LeftButton);
      return true;
    }
  return false;
}

}  // namespace membertotals

class TestMemberTotalsRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void memberBillOnHisTabLeftHisSpendingAt0_data() { testsupport::AddEngineRows(); }
  void memberBillOnHisTabLeftHisSpendingAt0();
  void vendorsReceiptCountedAsTheMembers_data() { testsupport::AddEngineRows(); }
  void vendorsReceiptCountedAsTheMembers();
  void deletedTopUpLeftTheOldBalanceShown_data() { testsupport::AddEngineRows(); }
  void deletedTopUpLeftTheOldBalanceShown();
  void cleanup() { qunsetenv("TVBATH_DEMO"); }
};

// Used to go wrong: two drinks on a bill made on member 8001's own tab were
// stored and his 消费总额 stayed 0 (no caller told the save whose bill it
// was).
void TestMemberTotalsRoad::memberBillOnHisTabLeftHisSpendingAt0() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(roadtest::DemoProgram(f, engine));
  const membertotals::Totals before = membertotals::totalsOf(1);

  QPointer<doclist::frmDocument> lookup = roadtest::MemberLookup(QStringLiteral("8001"));
  QVERIFY(lookup);
  QVERIFY(modroad::ClickTab(*lookup, QStringLiteral("会员单据")));
  QVERIFY(modroad::ClickPropButton(*lookup, QStringLiteral("Add")));
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  // The drinks go out of the bar.
  bills::HeaderControl* warehouse = bill->Header() ? bill->Header()->GetItem(QStringLiteral("outck")) : nullptr;
  QVERIFY(warehouse);
  warehouse->SetText(QStringLiteral("吧台"));
  QVERIFY(!roadtest::TypeLine(*bill, QStringLiteral("0511"), QStringLiteral("1")).isEmpty());
  QVERIFY(!roadtest::TypeLine(*bill, QStringLiteral("0512"), QStringLiteral("1")).isEmpty());
  QVERIFY(modroad::Shot(*bill, QStringLiteral("member-bill.png"), engine));
  prompter.clear();
  QVERIFY(membertotals::pressToolbar(*bill, QStringLiteral("OK")));
  QTRY_VERIFY2(!bill || !bill->isVisible(), qPrintable(prompter.messageTexts().join('|')));
  const QString code =
      ShellFixture::scalar(QStringLiteral("Select Code From JXC_IOCK Where OrderType=46 And ObjID=1 Order By ID Desc")).toString();
  QVERIFY2(!code.isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  const double total = membertotals::number(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code=?"), {code});
  QVERIFY(total > 0);

  const membertotals::Totals after = membertotals::totalsOf(1);
  QCOMPARE(after.spent, before.spent + total);
  // Paid in cash: his card keeps what it held.
  QCOMPARE(after.balance, before.balance);
  QCOMPARE(after.byCard, before.byCard);
  modroad::CloseList(lookup);
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

// Used to go wrong: in a fresh set the first vendor and the first member are
// both ID 1; the vendor's receipt of 1000 carried his ID, and the member's
// totals recomputed after a top-up was deleted took it as his (消费总额
// -1000).
void TestMemberTotalsRoad::vendorsReceiptCountedAsTheMembers() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(16, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(roadtest::DemoProgram(f, engine));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = modroad::ListOnRecord(QStringLiteral("1243K"), true, 1, QStringLiteral("V01"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));
  const QString receipt = roadtest::Receipt(*vendors, QStringLiteral("V01"), QStringLiteral("250"), prompter);
  QVERIFY2(!receipt.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ObjID From JXC_IOCK Where Code=?"), {receipt}).toInt(), 1);
  modroad::CloseList(vendors);
  const membertotals::Totals before = membertotals::totalsOf(1);

  // 充值记录 › 增加 100, then 删除 of it: the member's totals are recomputed from his rows.
  QVERIFY2(roadtest::TopUp(QStringLiteral("8001"), QStringLiteral("100")), qPrintable(prompter.lastMessage()));
  QPointer<doclist::frmDocument> lookup = roadtest::MemberLookup(QStringLiteral("8001"));
  QVERIFY(lookup);
  QVERIFY(membertotals::deleteTopUp(*lookup, membertotals::newestTopUp(1), prompter));
  prompter.clear();
  modroad::CloseList(lookup);

  const membertotals::Totals after = membertotals::totalsOf(1);
  QCOMPARE(after.spent, before.spent);
  QCOMPARE(after.balance, before.balance);
  QCOMPARE(after.byCard, before.byCard);
  QCOMPARE(membertotals::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=1")), 1000.0);
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

// Used to go wrong: 删除 of a top-up on 充值记录 stored the member's new
// balance, but his row in the list kept showing the old one (only 增加 and
// 修改 refreshed it).
void TestMemberTotalsRoad::deletedTopUpLeftTheOldBalanceShown() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(17, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(roadtest::DemoProgram(f, engine));
  const double before = membertotals::totalsOf(1).balance;
  QVERIFY2(roadtest::TopUp(QStringLiteral("8001"), QStringLiteral("300")), qPrintable(prompter.lastMessage()));
  QCOMPARE(membertotals::totalsOf(1).balance, before + 300);

  QPointer<doclist::frmDocument> lookup = roadtest::MemberLookup(QStringLiteral("8001"));
  QVERIFY(lookup);
  QCOMPARE(membertotals::currentCell(*lookup, QStringLiteral("TotalJE")).toDouble(), before + 300);
  QVERIFY(membertotals::deleteTopUp(*lookup, membertotals::newestTopUp(1), prompter));
  prompter.clear();
  QCOMPARE(membertotals::totalsOf(1).balance, before);
  QCOMPARE(membertotals::currentCell(*lookup, QStringLiteral("TotalJE")).toDouble(), before);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("member-topup-deleted.png"), engine));
  modroad::CloseList(lookup);
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

TV_TEST_MAIN(TestMemberTotalsRoad)
#include "tst_membertotalsroad.moc"
