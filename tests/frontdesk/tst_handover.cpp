// The shift handover: the figures of the shift from the previous handover
// (per department), the finance / carried-on rule, the checks of the
// successor and the handover row with the switch to him.

#include <QtTest>

#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/SessionServices.h"
#include "frontdesk/Handover.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::At;

namespace {

// Takes the parsed value without a check, so the text must be a valid number.
Decimal handoverMoney(const char* text) { return *Decimal::Parse(QString::fromLatin1(text)); }

// Remembers whom the program switched to.
class SwitchRecorder final : public core::SessionServices {
 public:
  // Registers itself for the time it lives and clears the registration when it goes. It must exist
  // before SaveHandover is called, and a second one alive at the same time would replace it.
  SwitchRecorder() { core::SetSessionServices(this); }
  ~SwitchRecorder() override { core::SetSessionServices(nullptr); }
  // Name and ID are kept as one text, for example B#7, so that one comparison checks both.
  void SetCurrentUser(const core::LoginUser& user) override { switched << user.name + QStringLiteral("#") + QString::number(user.loginID); }
  QStringList switched;
};

bool addSuccessor(roomstest::Desk& d) {
  const QString pw = core::PasswordHash::Make(QStringLiteral("b-pass"), 1000);
  return d.insert("Sys_Users", {{"ID", 7}, {"Code", "07"}, {"Name", "B"}, {"ParentID", 1}, {"Pwd", pw}}) &&
         d.insert("Sys_Users", {{"ID", 8}, {"Code", "08"}, {"Name", "C"}, {"ParentID", 1}, {"Pwd", pw}});
}

}  // namespace

class TestHandover : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Set again before every test and data row, since a handover changes the current user and the
  // value is global.
  void init() { core::gLoginTime = QStringLiteral("2026-12-12 07:00:00"); }
  void emptyTableStartsIn1900_data() { testsupport::AddEngineRows(); }
  void emptyTableStartsIn1900();
  void figuresOfTheShift_data() { testsupport::AddEngineRows(); }
  void figuresOfTheShift();
  void financeAndCarriedOnStayComplementary_data();
  void financeAndCarriedOnStayComplementary();
  void successorChecks_data();
  void successorChecks();
  void handoverWritesOneRowThenSwitches_data() { testsupport::AddEngineRows(); }
  void handoverWritesOneRowThenSwitches();
  void settlementAfterOpeningCountsNextShift_data() { testsupport::AddEngineRows(); }
  void settlementAfterOpeningCountsNextShift();
};

void TestHandover::emptyTableStartsIn1900() {
  ROOMS_OPEN(d);
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(d.db(), {}, At(12, 20));
  QVERIFY(shift);
  // With no handover stored there is nothing to begin from, so the shift starts on a fixed early
  // date and all money so far belongs to it.
  QVERIFY(!shift->hasPrevious);
  QCOMPARE(shift->begin.date(), QDate(1900, 1, 1));
  QCOMPARE(shift->total().toString(), QStringLiteral("0"));
  QCOMPARE(frontdesk::CarriedOn(shift->total(), shift->total(), {}).toString(), QStringLiteral("0"));
  // The start appears as a date alone and the end with its time. With no department the caption
  // ends after the operator's name.
  QCOMPARE(frontdesk::ShiftCaption(*shift, QStringLiteral("A"), {}),
           QStringLiteral("当班时间：1900-01-01至%1当班操作员A").arg(At(12, 20).toString("yyyy-MM-dd HH:mm:ss")));
}

void TestHandover::figuresOfTheShift() {
  ROOMS_OPEN(d);
  // This handover at 08:00 is the start of the shift, and its 80 is the cash carried into it.
  QVERIFY(d.insert("Hotel_JBGL", {{"ID", 1}, {"OutDepartMent", ""}, {"BillDate", At(12, 8)},
                                  {"JJMoney", QVariant::fromValue(handoverMoney("80"))}}));
  // Before the shift: not counted.
  QVERIFY(d.deskMoney("Hotel_YJGL", 1, At(12, 7), "999", "现金"));
  // Falls exactly on the moment of the previous handover and is left out: the start itself does
  // not belong to the new shift.
  QVERIFY(d.deskMoney("Hotel_SFB", 1, At(12, 8), "999", "现金"));
  // In the shift: cash deposits 100 + 50, settlements 300 + 80 cash, 25 on account.
  QVERIFY(d.deskMoney("Hotel_YJGL", 2, At(12, 9), "100", "现金"));
  // An empty payment mode counts as cash, for deposits here and for settlements below.
  QVERIFY(d.deskMoney("Hotel_YJGL", 3, At(12, 10), "50", ""));
  QVERIFY(d.deskMoney("Hotel_SFB", 2, At(12, 11), "300", "现金"));
  QVERIFY(d.deskMoney("Hotel_SFB", 3, At(12, 12), "80", ""));
  QVERIFY(d.deskMoney("Hotel_SFB", 4, At(12, 13), "25", "挂账"));
  // Card and other payments are not counted.
  QVERIFY(d.deskMoney("Hotel_YJGL", 4, At(12, 14), "70", "储值卡扣除"));
  QVERIFY(d.deskMoney("Hotel_SFB", 5, At(12, 15), "60", "储值卡扣除"));
  // Another department's rows count only without a department.
  QVERIFY(d.deskMoney("Hotel_SFB", 6, At(12, 16), "1000", "现金", "二楼"));

  std::optional<frontdesk::ShiftFigures> all = frontdesk::LoadShift(d.db(), {}, At(12, 20));
  QVERIFY(all);
  QCOMPARE(all->carried.toString(), QStringLiteral("80"));
  QCOMPARE(all->deposits.toString(), QStringLiteral("150"));
  // 300 + 80 + 25 + 1000 makes 1405, and the 150 of deposits brings it to 1555: the figure already
  // has the deposits in it.
  QCOMPARE(all->settlements.toString(), QStringLiteral("1555"));

  // Gives the rows a department after the first check, so the same money can be counted once as a
  // whole and once per department.
  QVERIFY(d.exec("Update Hotel_SFB Set OutDepartMent='一楼' Where ID<>6"));
  QVERIFY(d.exec("Update Hotel_YJGL Set OutDepartMent='一楼'"));
  // A later handover of the other department. If the department were ignored, the first floor's
  // shift would begin at 17:00 and lose all its money.
  QVERIFY(d.insert("Hotel_JBGL", {{"ID", 2}, {"OutDepartMent", "二楼"}, {"BillDate", At(12, 17)},
                                  {"JJMoney", QVariant::fromValue(handoverMoney("5"))}}));
  QVERIFY(d.exec("Update Hotel_JBGL Set OutDepartMent='一楼' Where ID=1"));
  std::optional<frontdesk::ShiftFigures> first = frontdesk::LoadShift(d.db(), QStringLiteral("一楼"), At(12, 20));
  QVERIFY(first);
  QCOMPARE(first->begin, At(12, 8));
  QCOMPARE(first->carried.toString(), QStringLiteral("80"));
  QCOMPARE(first->deposits.toString(), QStringLiteral("150"));
  // The same sum without the other floor's 1000: 300 + 80 + 25 + 150 = 555.
  QCOMPARE(first->settlements.toString(), QStringLiteral("555"));
  // Carried cash plus settlements, 80 + 555 = 635. The deposits are not added again, being part of
  // the 555.
  QCOMPARE(first->total().toString(), QStringLiteral("635"));
  // What does not go to finance stays in the till: 635 - 450 = 185.
  QCOMPARE(frontdesk::CarriedOn(first->total(), handoverMoney("450"), {}).toString(), QStringLiteral("185"));
  QVERIFY(frontdesk::ShiftCaption(*first, QStringLiteral("A"), QStringLiteral("一楼")).endsWith(QStringLiteral("\r当前部门：一楼")));
  // The second floor's shift began at its own last handover: the 1000 is before it.
  std::optional<frontdesk::ShiftFigures> second = frontdesk::LoadShift(d.db(), QStringLiteral("二楼"), At(12, 20));
  QVERIFY(second);
  QCOMPARE(second->carried.toString(), QStringLiteral("5"));
  QCOMPARE(second->settlements.toString(), QStringLiteral("0"));
}

void TestHandover::financeAndCarriedOnStayComplementary_data() {
  QTest::addColumn<QString>("total");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("extra");
  QTest::addColumn<QString>("carried");
  QTest::addColumn<QString>("finance");
  // The finance column chooses the direction. Left empty, the typed amount goes to finance and the
  // rest is worked out: 1000 - 300 = 700. Filled in, the carried amount is given and finance is
  // expected: 1000 - 100 = 900.
  QTest::newRow("300 to finance of 1000") << "1000" << "300" << "" << "700" << "";
  QTest::newRow("100 carried on of 1000") << "1000" << "" << "" << "100" << "900";
  // The extra amount is added to what stays: 1000 + 20 - 300 = 720.
  QTest::newRow("extra box counts") << "1000" << "300" << "20" << "720" << "";
  // BoxValue reads the number at the start and ignores the text after it; a box without a number,
  // or an empty one, counts as 0.
  QTest::newRow("text after the number") << "1000" << "300元" << "" << "700" << "";
  QTest::newRow("no number is 0") << "1000" << "abc" << "" << "1000" << "";
}

void TestHandover::financeAndCarriedOnStayComplementary() {
  QFETCH(QString, total);
  QFETCH(QString, typed);
  QFETCH(QString, extra);
  QFETCH(QString, carried);
  QFETCH(QString, finance);
  const Decimal t = frontdesk::BoxValue(total);
  const Decimal x = frontdesk::BoxValue(extra);
  if (finance.isEmpty()) {
    QCOMPARE(frontdesk::CarriedOn(t, frontdesk::BoxValue(typed), x).toString(), carried);
  } else {
    QCOMPARE(frontdesk::ToFinance(t, frontdesk::BoxValue(carried), x).toString(), finance);
  }
}

void TestHandover::successorChecks_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const QString e = engine == 0 ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
    // The spaces around the name must be dropped before it is compared with the current user. The
    // password is empty, yet the result is SamePerson and not BadUser.
    QTest::newRow(qPrintable(e + "oneself")) << engine << " 张三 " << "" << int(frontdesk::HandoverResult::SamePerson)
                                             << "交接班为同一个人！请重新输入";
    QTest::newRow(qPrintable(e + "wrong password")) << engine << "B" << "B-PASS" << int(frontdesk::HandoverResult::BadUser)
                                                    << "用户B不存在或者密码错误！请重新输入";
    // The quotes belong to the name, so it finds no user and comes back unchanged in the message.
    QTest::newRow(qPrintable(e + "no such user")) << engine << "B' Or '1'='1" << "b-pass"
                                                  << int(frontdesk::HandoverResult::BadUser)
                                                  << "用户B' Or '1'='1不存在或者密码错误！请重新输入";
  }
}

void TestHandover::successorChecks() {
  QFETCH(QString, name);
  QFETCH(QString, password);
  QFETCH(int, result);
  QFETCH(QString, message);
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  SwitchRecorder switches;
  QVERIFY(addSuccessor(d));
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(d.db(), {}, At(12, 20));
  QVERIFY(shift);
  QCOMPARE(int(frontdesk::SaveHandover(d.session(), *shift, {}, {name, password, {}, {}})), result);
  QCOMPARE(prompter.lastMessage(), message);
  // A failed check leaves no handover row and, as verified below, no change of user.
  QCOMPARE(d.scalar("Select Count(*) From Hotel_JBGL").toInt(), 0);
  QVERIFY(switches.switched.isEmpty());
}

void TestHandover::handoverWritesOneRowThenSwitches() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  SwitchRecorder switches;
  QVERIFY(addSuccessor(d));
  // A log row tied to the login time, with Resultion 1; the check further down expects the
  // handover to leave that value alone.
  QVERIFY(d.insert("Sys_Log", {{"ID", 1}, {"BillCode", core::gLoginTime}, {"Resultion", "1"}}));
  QVERIFY(d.deskMoney("Hotel_SFB", 1, At(12, 11), "300", "现金", "一楼"));
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(d.db(), QStringLiteral("一楼"), At(12, 20));
  QVERIFY(shift);
  // The spaces around the name and after the password must be trimmed, or neither would match the
  // stored user. The two amounts are 250 for finance and 50 carried on.
  const frontdesk::HandoverEntry entry{QStringLiteral(" B "), QStringLiteral("b-pass "), handoverMoney("250"),
                                       handoverMoney("50")};
  QCOMPARE(frontdesk::SaveHandover(d.session(), *shift, QStringLiteral("一楼"), entry), frontdesk::HandoverResult::Done);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("交班成功！当前当班人员为[B]"));
  QCOMPARE(switches.switched, QStringList{QStringLiteral("B#7")});
  QCOMPARE(d.scalar("Select Count(*) From Hotel_JBGL").toInt(), 1);
  // JBMan is the one who leaves and BillMan the one who takes over. The name is stored trimmed.
  QCOMPARE(d.scalar("Select JBMan || '>' || BillMan || '@' || OutDepartMent From Hotel_JBGL").toString(),
           QStringLiteral("张三>B@一楼"));
  // The shift's total, which the two amounts below divide: 250 + 50 = 300. JJMoney is the column
  // the next shift takes its carried cash from.
  QCOMPARE(Decimal::FromVariant(d.scalar("Select BBHJMoney From Hotel_JBGL")).toString(), QStringLiteral("300"));
  QCOMPARE(Decimal::FromVariant(d.scalar("Select SJMoney From Hotel_JBGL")).toString(), QStringLiteral("250"));
  QCOMPARE(Decimal::FromVariant(d.scalar("Select JJMoney From Hotel_JBGL")).toString(), QStringLiteral("50"));
  QCOMPARE(d.scalar("Select Resultion From Sys_Log Where ID=1").toString(), QStringLiteral("1"));
  const qint64 last = frontdesk::LastHandoverID(d.db(), QStringLiteral("一楼"));
  // The ID found for the department must be that of the row just written, the only one in the
  // table.
  QCOMPARE(d.scalar("Select Max(ID) From Hotel_JBGL").toLongLong(), last);
  QVERIFY(last > 0);
}

void TestHandover::settlementAfterOpeningCountsNextShift() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  SwitchRecorder switches;
  QVERIFY(addSuccessor(d));
  QVERIFY(d.deskMoney("Hotel_SFB", 1, At(12, 11), "300", "现金"));
  // The dialog opened at 12:00; a settlement at 12:05 comes in before the handover is saved.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(d.db(), {}, At(12, 12));
  QVERIFY(shift);
  QVERIFY(d.deskMoney("Hotel_SFB", 2, At(12, 12, 5), "40", "现金"));
  QCOMPARE(frontdesk::SaveHandover(d.session(), *shift, {}, {"B", "b-pass", {}, {}}), frontdesk::HandoverResult::Done);
  // The row gets the time up to which the figures were loaded, not the time of saving. With a
  // later time the 40 would fall between the shifts: missing from the figures of this one and
  // before the start of the next.
  QCOMPARE(d.scalar("Select BillDate From Hotel_JBGL").toDateTime(), At(12, 12));
  const std::optional<frontdesk::ShiftFigures> next = frontdesk::LoadShift(d.db(), {}, At(12, 18));
  QVERIFY(next);
  QCOMPARE(next->begin, At(12, 12));
  // Only the 40 is left: the 300 of 11:00 lies before the new start at 12:00 and is not counted
  // twice.
  QCOMPARE(next->settlements.toString(), QStringLiteral("40"));
}

TV_TEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
