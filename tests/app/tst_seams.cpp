// The composition root: the program's real start-up road, logged in as a
// new user would, leaves every seam the modules declare installed (the list
// is the modules' own, so a seam added later is checked here unchanged), and
// the open account set has its session.

#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/SeamRegistry.h"
#include "helpers/RoadFixture.h"
#include "params/ParamGlobals.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

class TestSeams : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startUpInstallsEverySeam();
  void openedSetHasItsSession();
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

TV_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
