// A member's card through the program's windows: the member is entered in
// 会员管理, tops up in 会员查询, pays at the desk with the card on the reader,
// gets a new card number (会员卡换卡: a number another member holds is
// refused, naming him) and tops up again; then 重新编码 numbers him anew. His
// payments at the desk used to be found only under the old number: the
// balance jumped by all he had paid by card and his 消费记录 emptied. On both
// engines, on the demo bath house.

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/DbGlobals.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "doclist/ui/frmDocument.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "road/ui/helpers/DeskWindows.h"
#include "road/ui/helpers/OfficeRoads.h"
#include "rooms/clsHotel.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;
using recordeditor::ui::dlgInputEx;
using shelltest::ShellFixture;

namespace cardroad {

double number(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toDouble(); }

}  // namespace cardroad

class TestMemberCardRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aCardChangeKeepsTheMembersMoney_data() { testsupport::AddEngineRows(); }
  void aCardChangeKeepsTheMembersMoney();
  void cleanup() {
    core::mdlICCard::CloseCardReader();
    core::mdlICCard::UseCardReader(nullptr);
    qunsetenv("TVBATH_DEMO");
  }
};

void TestMemberCardRoad::aCardChangeKeepsTheMembersMoney() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
  testsupport::ScriptedPrompter prompter;
  qputenv("TVBATH_DEMO", "1");
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  main->resize(1280, 800);
  auto* reader = dynamic_cast<core::SimCardReader*>(core::mdlICCard::Reader());
  QVERIFY(reader);
  reader->TakeCard();

  // 会员管理 › 增加: the new member 1001 with a stored-value card.
  main->Execute(1189, QStringLiteral("会员管理"));
  QPointer<doclist::frmDocument> members = modroad::ListOf(3);
  QVERIFY2(members, qPrintable(prompter.lastMessage()));
  {
    bool typed = false;
    modroad::EditorAnswers editors;
    editors.then([&](dlgInputEx& e) {
      typed = modroad::TypeField(e, QStringLiteral("Code"), QStringLiteral("1001")) &&
              modroad::TypeField(e, QStringLiteral("Name"), QStringLiteral("李先生")) &&
              modroad::ChooseField(e, QStringLiteral("MemCardType"), QStringLiteral("储值卡")) && modroad::PressOK(e);
    });
    QVERIFY(modroad::ClickRecordMenu(*members, QStringLiteral("增加")));
    QVERIFY2(typed && editors.allUsed(), qPrintable(prompter.lastMessage()));
  }
  const qint64 member = ShellFixture::scalar(QStringLiteral("Select ID From Member Where Code='1001'")).toLongLong();
  QVERIFY2(member > 0, qPrintable(prompter.lastMessage()));

  // 会员查询 › 充值记录: 500 in cash.
  QVERIFY2(roadtest::TopUp(QStringLiteral("1001"), QStringLiteral("500")), qPrintable(prompter.lastMessage()));
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {member}), 500.0);

  // The room of the evening checks out with the card on the reader.
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  const core::CardKey transport{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  reader->PutCard(0x1001, transport, {{4, QByteArray::fromHex("00000000000000000000000000001001")}});
  board->SetCurrentPage(frontdesk::kRoomPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("201")));
  const QString room = ShellFixture::scalar(QStringLiteral("Select BillCode From Hotel Where Code='201'")).toString();
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QTRY_COMPARE(bill->editor().Room()->CustomerCode, QStringLiteral("1001"));
  QComboBox* mode = nullptr;
  for (QComboBox* c : bill->findChildren<QComboBox*>())
    if (c->objectName().endsWith(QStringLiteral("skmode"))) mode = c;
  QVERIFY(mode);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  QCOMPARE(mode->currentText(), QStringLiteral("储值卡扣除"));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  reader->TakeCard();
  const QString settled =
      ShellFixture::scalar(QStringLiteral("Select RelBillCode From Hotel_BKKD Where BillCode=?"), {room}).toString();
  QVERIFY2(!settled.isEmpty(), qPrintable(prompter.lastMessage()));
  const double paid = cardroad::number(QStringLiteral("Select SSMoney From Hotel_SFB Where BillCode=?"), {settled});
  QVERIFY(paid > 0);
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {member}), 500.0 - paid);

  // 会员管理 › 会员卡换卡: the demo member's number is refused by his name;
  // then the new card 1002.
  QVERIFY(members);
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("1001")));
  {
    QString refusal;
    bool changed = false;
    modroad::EditorAnswers editors;
    editors.then([&](dlgInputEx& e) {
      QCOMPARE(e.windowTitle().left(5), QStringLiteral("会员卡换卡"));
      QVERIFY(modroad::TypeField(e, QStringLiteral("Code"), QStringLiteral("8001")));
      QVERIFY(modroad::PressOK(e));
      refusal = prompter.lastMessage();
      QVERIFY(e.isVisible());
      changed = modroad::TypeField(e, QStringLiteral("Code"), QStringLiteral("1002")) && modroad::PressOK(e);
    });
    QVERIFY(modroad::ClickRecordMenu(*members, QStringLiteral("会员卡换卡")));
    QVERIFY(editors.allUsed());
    QCOMPARE(refusal, QStringLiteral("卡号[8001]已被会员[王先生]使用，不能保存！"));
    QVERIFY2(changed, qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Code From Member Where ID=?"), {member}).toString(),
           QStringLiteral("1002"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Member Where Code='8001'")).toInt(), 1);

  // 100 more on the new card: 500 - what the card paid + 100.
  QVERIFY2(roadtest::TopUp(QStringLiteral("1002"), QStringLiteral("100")), qPrintable(prompter.lastMessage()));
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {member}), 600.0 - paid);
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalXFCZK From Member Where ID=?"), {member}), paid);

  // His 消费记录 in 会员查询 still lists the desk payment.
  main->Execute(1161, QString());
  doclist::frmDocument* lookup = modroad::ListOf(4018);
  QVERIFY(lookup);
  QVERIFY(modroad::ClickRecord(*lookup, QStringLiteral("1002")));
  QVERIFY(modroad::ClickTab(*lookup, QStringLiteral("消费记录")));
  QVERIFY(modroad::PropRow(*lookup, QStringLiteral("BillCode"), settled) > 0);
  modroad::CloseList(lookup);

  // 会员管理 › 重新编码 gives him the number M0001: his money and his
  // 消费记录 follow him again.
  QVERIFY(members);
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("1002")));
  {
    bool recoded = false;
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgReCode"), [&](QDialog& d) {
      auto* selected = d.findChild<QRadioButton*>(QStringLiteral("optRange1"));
      QVERIFY(selected);
      selected->setChecked(true);
      QVERIFY(testsupport::SetText(d, "txtPreCode", "M"));
      QVERIFY(testsupport::SetText(d, "txtCodeLen", "4"));
      QVERIFY(testsupport::SetChecked(d, "chkStartNo", true));
      QVERIFY(testsupport::SetText(d, "txtStartNo", "1"));
      recoded = testsupport::Click(d, "cmdOk");
    });
    QVERIFY(modroad::ClickRecordMenu(*members, QStringLiteral("重新编码")));
    QVERIFY2(recoded, qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Code From Member Where ID=?"), {member}).toString(),
           QStringLiteral("M0001"));
  QVERIFY2(roadtest::TopUp(QStringLiteral("M0001"), QStringLiteral("50")), qPrintable(prompter.lastMessage()));
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {member}), 650.0 - paid);
  QCOMPARE(cardroad::number(QStringLiteral("Select TotalXFCZK From Member Where ID=?"), {member}), paid);
  main->Execute(1161, QString());
  lookup = modroad::ListOf(4018);
  QVERIFY(lookup);
  QVERIFY(modroad::ClickRecord(*lookup, QStringLiteral("M0001")));
  QVERIFY(modroad::ClickTab(*lookup, QStringLiteral("消费记录")));
  QVERIFY(modroad::PropRow(*lookup, QStringLiteral("BillCode"), settled) > 0);
  modroad::CloseList(lookup);
  modroad::CloseList(members);
}

TV_TEST_MAIN(TestMemberCardRoad)
#include "tst_membercardroad.moc"
