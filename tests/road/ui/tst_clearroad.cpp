// 清空数据 of each shipped group through the main window's command on the
// demo bath house after an evening's writes (a purchase receipt, drinks at
// the desk, a top-up, a room settled from a member's card), on both
// engines: what other rows keep of the cleared tables (the board's tiles,
// the technicians, the stock cache, members' and partners' totals) follows
// in the same transaction, and the books balance after it.

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/DbGlobals.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "doclist/ui/frmDocument.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/frmHotel.h"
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
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;
using shelltest::ShellFixture;

namespace clearroad {

double number(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toDouble(); }
int count(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toInt(); }

frontdesk::frmHotel* board() {
  return qobject_cast<frontdesk::frmHotel*>(shell::frmMain::Instance()->GetActiveFormByName(QStringLiteral("frmHotel")));
}

// An evening's writes through the windows: 10 bottles of 0510 bought from
// V01 into the bar, two 椰汁 added to hand card A001 (F5), 100 topped up on
// 8001, room 201 settled from 8001's card on the reader (F7).
QString evening(testsupport::ScriptedPrompter& prompter) {
  if (!ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")))
    return QStringLiteral("vendor");
  QPointer<doclist::frmDocument> vendors = modroad::ListOnRecord(QStringLiteral("1243K"), true, 1, QStringLiteral("V01"));
  if (!vendors) return QStringLiteral("vendor list");
  const QString receipt = roadtest::Receipt(*vendors, QStringLiteral("V01"), QStringLiteral("10"), prompter);
  modroad::CloseList(vendors);
  if (receipt.isEmpty()) return QStringLiteral("receipt: ") + prompter.lastMessage();

  shell::frmMain* main = shell::frmMain::Instance();
  frontdesk::frmHotel* desk = board();
  if (!desk || !roadtest::SelectTile(*desk, QStringLiteral("A001")) || !roadtest::PressOn(*main, Qt::Key_F5))
    return QStringLiteral("F5 on A001");
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  if (!bill) return QStringLiteral("add window");
  bill->resize(1100, 640);
  if (!QTest::qWaitForWindowExposed(bill.data()) || !roadtest::Pick(*bill, QStringLiteral("酒水饮料"), QStringLiteral("椰汁")) ||
      !roadtest::Pick(*bill, QStringLiteral("酒水饮料"), QStringLiteral("椰汁")) || !roadtest::PressOn(*bill, Qt::Key_F8) ||
      !QTest::qWaitFor([&bill] { return !bill; }))
    return QStringLiteral("drinks: ") + prompter.lastMessage();

  if (!roadtest::TopUp(QStringLiteral("8001"), QStringLiteral("100"))) return QStringLiteral("top-up: ") + prompter.lastMessage();

  auto* reader = dynamic_cast<core::SimCardReader*>(core::mdlICCard::Reader());
  if (!reader) return QStringLiteral("reader");
  const core::CardKey transport{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  reader->PutCard(0x8001, transport, {{4, QByteArray::fromHex("00000000000000000000000000008001")}});
  desk->SetCurrentPage(frontdesk::kRoomPage);
  if (!roadtest::SelectTile(*desk, QStringLiteral("201")) || !roadtest::PressOn(*main, Qt::Key_F7))
    return QStringLiteral("F7 on 201");
  bill = roadtest::OpenBillWindow();
  if (!bill || !QTest::qWaitFor([&bill] { return bill->editor().Room()->CustomerCode == QStringLiteral("8001"); }))
    return QStringLiteral("checkout window");
  QComboBox* mode = nullptr;
  for (QComboBox* c : bill->findChildren<QComboBox*>())
    if (c->objectName().endsWith(QStringLiteral("skmode"))) mode = c;
  if (!mode) return QStringLiteral("payment mode");
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  if (!roadtest::PressOn(*bill, Qt::Key_F8) || !QTest::qWaitFor([&bill] { return !bill; }))
    return QStringLiteral("checkout: ") + prompter.lastMessage();
  reader->TakeCard();
  return {};
}

// 清空数据 (the main window's command): the group of that caption ticked,
// 清  除, the question answered OK, 关  闭. The message it showed.
QString clearGroup(const QString& caption, testsupport::ScriptedPrompter& prompter) {
  bool ticked = false;
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgDBClear"), [&](QDialog& d) {
    auto* list = d.findChild<QListWidget*>(QStringLiteral("lstTable"));
    for (int i = 0; list && i < list->count(); ++i)
      if (list->item(i)->text() == caption) {
        list->item(i)->setCheckState(Qt::Checked);
        ticked = true;
      }
    testsupport::Click(d, "cmdOK");
    testsupport::Click(d, "cmdCancel");
  });
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  shell::frmMain::Instance()->Execute(1184, QStringLiteral("清空数据"));
  return ticked ? prompter.lastMessage() : QStringLiteral("no group ") + caption;
}

}  // namespace clearroad

class TestClearRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void clearingLeftTheDeskHalfCleared_data();
  void clearingLeftTheDeskHalfCleared();
  void cleanup() {
    core::mdlICCard::CloseCardReader();
    core::mdlICCard::UseCardReader(nullptr);
    qunsetenv("TVBATH_DEMO");
  }
};

void TestClearRoad::clearingLeftTheDeskHalfCleared_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("group");
  for (const auto& [engine, name] : {std::pair{0, "sqlite"}, std::pair{1, "pg"}})
    for (const char* group : {"营业单据", "交班记录", "会员消费记录", "进销存单据", "操作日志"})
      QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QString::fromUtf8(group))))
          << engine << QString::fromUtf8(group);
}

// Used to go wrong: 清空数据 of 营业单据 emptied the bills and said
// "清除数据成功！", but the hand cards and room 201 stayed occupied, room 203
// reserved, two technicians 忙 and the drinks' stock rows where the desk's
// sales had left them; clearing 进销存单据 left the vendor owed what no bill
// said any more, and 会员消费记录 the balances the top-ups had made.
void TestClearRoad::clearingLeftTheDeskHalfCleared() {
  QFETCH(int, engine);
  QFETCH(QString, group);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(roadtest::DemoProgram(f, engine));
  const QString failed = clearroad::evening(prompter);
  QVERIFY2(failed.isEmpty(), qPrintable(failed));
  const double balance = clearroad::number(QStringLiteral("Select TotalJE From Member Where ID=1"));
  QVERIFY(clearroad::count(QStringLiteral("Select Count(*) From Hotel_SFB Where SKMode='储值卡扣除'")) == 1);

  QCOMPARE(clearroad::clearGroup(group, prompter), QStringLiteral("清除数据成功！"));

  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
  if (group == QStringLiteral("营业单据")) {
    QCOMPARE(clearroad::count(QStringLiteral("Select Count(*) From Hotel_BKKD")), 0);
    for (const char* tiles : {"YL_SP", "Hotel", "YL_Hotel"})
      QCOMPARE(clearroad::count(QStringLiteral("Select Count(*) From %1 Where State In (1, 2) Or BillCode<>''").arg(QLatin1String(tiles))), 0);
    QCOMPARE(clearroad::count(QStringLiteral("Select Count(*) From YL_JS Where JSState='忙'")), 0);
    // His card's money is his still: the balance stays, the history went.
    QCOMPARE(clearroad::number(QStringLiteral("Select TotalJE From Member Where ID=1")), balance);
    QCOMPARE(clearroad::number(QStringLiteral("Select TotalXFCZK From Member Where ID=1")), 0.0);
    // The board shows every card free, and a card opens again.
    frontdesk::frmHotel* desk = clearroad::board();
    QVERIFY(desk);
    QVERIFY(roadtest::SelectTile(*desk, QStringLiteral("A001")));
    QCOMPARE(desk->CurrentTile()->State, 0);
  }
  if (group == QStringLiteral("会员消费记录")) {
    QCOMPARE(clearroad::count(QStringLiteral("Select Count(*) From Mem_Pay")), 0);
    QVERIFY(clearroad::number(QStringLiteral("Select TotalJE From Member Where ID=1")) < 0);
  }
  if (group == QStringLiteral("进销存单据")) {
    QCOMPARE(clearroad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=71")), 0.0);
    QCOMPARE(clearroad::count(QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='0510'")), 0);
  }
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("clear-%1.png").arg(QString::number(qHash(group))), engine));
}

TV_TEST_MAIN(TestClearRoad)
#include "tst_clearroad.moc"
