// The composition root: the program's real start-up road, logged in as a
// new user would, leaves every seam the modules declare installed (the list
// is the modules' own, so a seam added later is checked here unchanged), and
// the open account set has its session.

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/SeamRegistry.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "helpers/RoadFixture.h"
#include "params/ParamGlobals.h"
#include "platform/Profile.h"
#include "platform/ui/QtTranslation.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

class TestSeams : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startUpInstallsEverySeam();
  void openedSetHasItsSession();
  void cardReaderOpensAtStartUp();
  void standardButtonsSpeakChinese();
};

void TestSeams::startUpInstallsEverySeam() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QVERIFY(!core::seams::Declared().isEmpty());
  QCOMPARE(core::seams::Missing(), QStringList());
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

// Qt's own buttons and dialogs used to speak English (OK / Yes / Save).
void TestSeams::standardButtonsSpeakChinese() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QVERIFY(platform::QtTranslationInstalled());
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No |
                       QDialogButtonBox::Save | QDialogButtonBox::Open);
  const QList<QPair<QDialogButtonBox::StandardButton, QString>> expected{
      {QDialogButtonBox::Ok, QStringLiteral("确定")}, {QDialogButtonBox::Cancel, QStringLiteral("取消")},
      {QDialogButtonBox::Save, QStringLiteral("保存")}, {QDialogButtonBox::Open, QStringLiteral("打开")}};
  for (const auto& [button, text] : expected) QCOMPARE(box.button(button)->text().remove('&'), text);
  for (const auto button : {QDialogButtonBox::Yes, QDialogButtonBox::No})
    QVERIFY2(box.button(button)->text().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
             qPrintable(box.button(button)->text()));
}

void TestSeams::openedSetHasItsSession() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  const params::AccountSessionPtr s = app::CurrentSession();
  QVERIFY(s);
  QCOMPARE(&s->db(), core::gDbAdo.get());
  QCOMPARE(s->user().name, QStringLiteral("Admin"));
  QCOMPARE(s->user().loginID, 2);
  QCOMPARE(s->softID(), 27);
  QCOMPARE(s->charging().txtJF[0], QStringLiteral("06:00"));
  QCOMPARE(s->params().MoneyLen, params::gMoneyLen);
  // The board's colours come with the set (state 0 可供 of the shipped rows).
  QCOMPARE(s->colors().Back(0), qint32(9498256));
  // A closed set takes its session with it.
  core::gDbAdo->Close();
  QVERIFY(!app::CurrentSession());
}

void TestSeams::cardReaderOpensAtStartUp() {
  // Nothing opened the reader in the program (only the tests did): every
  // card read answered "设备还未连接!".
  apptest::RoadFixture f;
  QVERIFY(f.install());
  platform::Profile::Write(f.path(QStringLiteral("Config.ini")), QStringLiteral("SOFTWARE\\Orvasoft\\tvbath\\Setting"),
                           QStringLiteral("CardReaderKind"), QStringLiteral("sim"));
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  auto* sim = dynamic_cast<core::SimCardReader*>(core::mdlICCard::Reader());
  QVERIFY(sim);
  QCOMPARE(sim->Calls().mid(0, 2), (QStringList{"Init", "Beep"}));
  sim->PutCard(1, core::CardKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
               {{4, QByteArray::fromHex("00000000000000000000000000000123")}});
  QString number, message;
  QVERIFY2(core::mdlICCard::ReadCardNo(number, message), qPrintable(message));
  QCOMPARE(number, QStringLiteral("123"));
  QVERIFY(prompter.asked().isEmpty());
}

TV_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
