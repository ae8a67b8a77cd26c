// The handover dialog on a shipped account set: the shift's figures in
// their boxes, the split kept complementary while typing, the handover to
// another user once, and a picture (test-artifacts/handover.png).

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/SessionServices.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

namespace {

params::AccountSessionPtr handoverSession(roomstest::Desk& d) {
  params::AccountSession::Parts parts;
  parts.user = d.session().user();
  parts.softID = 27;
  return std::make_shared<params::AccountSession>(d.db(), parts);
}

bool handoverRows(roomstest::Desk& d) {
  auto money = [](const char* text) { return QVariant::fromValue(*core::Decimal::Parse(QString::fromLatin1(text))); };
  const QString pw = core::PasswordHash::Make(QStringLiteral("b-pass"), 1000);
  return d.insert("Sys_Users", {{"ID", 7}, {"Code", "07"}, {"Name", "B"}, {"ParentID", 1}, {"Pwd", pw}}) &&
         d.insert("Hotel_JBGL", {{"ID", 1}, {"OutDepartMent", ""}, {"BillDate", At(12, 8)}, {"JJMoney", money("80")}}) &&
         d.insert("Hotel_YJGL", {{"ID", 1}, {"BillDate", At(12, 9)}, {"TotalPrice", money("150")}, {"SKMode", "现金"}}) &&
         d.insert("Hotel_SFB", {{"ID", 1}, {"BillDate", At(12, 10)}, {"SSMoney", money("380")}, {"SKMode", "现金"}}) &&
         d.insert("Hotel_SFB", {{"ID", 2}, {"BillDate", At(12, 11)}, {"SSMoney", money("25")}, {"SKMode", "挂账"}});
}

}  // namespace

class TestHandoverWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void figuresSplitAndHandover_data() { testsupport::AddEngineRows(); }
  void figuresSplitAndHandover();
};

void TestHandoverWindow::figuresSplitAndHandover() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handoverRows(d));
  d.clock().set(At(12, 20));
  frontdesk::dlgHotelJBGL dialog(handoverSession(d), {});
  QCOMPARE(dialog.mRet, 2);
  QStringList shown;
  for (int i : {0, 1, 2, 3, 4, 6}) shown << dialog.Box(i)->text();
  QCOMPARE(shown.join(QLatin1Char('/')), QStringLiteral("80/150/555/635/635/0"));
  QVERIFY(dialog.lblMsg()->text().startsWith(QStringLiteral("当班时间：2026-12-12 08:00:00至")));

  dialog.Box(4)->setText(QStringLiteral("450"));
  QCOMPARE(dialog.Box(6)->text(), QStringLiteral("185"));
  dialog.Box(6)->setText(QStringLiteral("100"));
  QCOMPARE(dialog.Box(4)->text(), QStringLiteral("535"));

  dialog.resize(420, 360);
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  if (engine == 0) QVERIFY(dialog.grab().save(dir + QStringLiteral("/handover.png")));

  dialog.cmbUserID()->setEditText(QStringLiteral("B"));
  dialog.txtPwd()->setText(QStringLiteral("wrong"));
  QVERIFY(!dialog.SaveSetting());
  QCOMPARE(dialog.mRet, 2);
  dialog.txtPwd()->setText(QStringLiteral("b-pass"));
  QVERIFY(dialog.SaveSetting());
  QCOMPARE(dialog.mRet, 1);
  QVERIFY(dialog.SaveSetting());
  QCOMPARE(d.scalar("Select Count(*) From Hotel_JBGL").toInt(), 2);
  QCOMPARE(core::Decimal::FromVariant(d.scalar("Select SJMoney From Hotel_JBGL Where ID<>1")).toString(),
           QStringLiteral("535"));
}

TV_TEST_MAIN(TestHandoverWindow)
#include "tst_handoverwindow.moc"
