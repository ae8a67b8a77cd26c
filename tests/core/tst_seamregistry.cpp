// Seams: a declared service that nobody installed is listed as missing and,
// when used, writes an error-log line each time and tells the user once per
// run which service is missing; an installed one answers.

#include <functional>

#include <QtTest>

#include "core/SeamRegistry.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

namespace {
core::Seam<std::function<int(int)>> gDoubler("seamtest", "SetDoubler");

int useDoubler(int v) {
  const auto* doubler = gDoubler.Use();
  return doubler ? (*doubler)(v) : -1;
}
}  // namespace

class TestSeamRegistry : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    gDoubler.Reset();
    core::seams::ResetReported();
  }
  void cleanupTestCase() { core::seams::ResetReported(); }
  void declaredSeamIsListedUntilInstalled();
  void missingSeamFailsLoudly();
  void installedSeamAnswers();
  void secondDeclarationReplacesTheFirst();

 private:
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 1, 5), QTime(8, 3, 9))};
};

void TestSeamRegistry::declaredSeamIsListedUntilInstalled() {
  bool declared = false;
  for (const core::SeamInfo& s : core::seams::Declared()) declared |= s.id() == QLatin1String("seamtest.SetDoubler");
  QVERIFY(declared);
  QVERIFY(core::seams::Missing().contains(QStringLiteral("seamtest.SetDoubler")));
  gDoubler.Install([](int v) { return 2 * v; });
  QVERIFY(!core::seams::Missing().contains(QStringLiteral("seamtest.SetDoubler")));
}

void TestSeamRegistry::missingSeamFailsLoudly() {
  testsupport::TempProgramFolder folder;
  testsupport::ScriptedPrompter prompter;
  QCOMPARE(useDoubler(4), -1);
  QCOMPARE(useDoubler(5), -1);
  // One message naming the service, one log line per use.
  QCOMPARE(prompter.messageTexts(), QStringList{core::seams::MissingMessage("seamtest", "SetDoubler")});
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("seamtest.SetDoubler")));
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")));
  QCOMPARE(log.count(QStringLiteral("seamtestSetDoubler(seam) Err(0):服务未安装")), 2);
}

void TestSeamRegistry::installedSeamAnswers() {
  testsupport::ScriptedPrompter prompter;
  gDoubler.Install([](int v) { return 2 * v; });
  QCOMPARE(useDoubler(21), 42);
  QVERIFY(prompter.asked().isEmpty());
}

void TestSeamRegistry::secondDeclarationReplacesTheFirst() {
  const int before = int(core::seams::Declared().size());
  bool installed = false;
  core::seams::Declare("seamtest", "Flag", [&installed] { return installed; });
  core::seams::Declare("seamtest", "Flag", [] { return true; });
  QCOMPARE(int(core::seams::Declared().size()), before + 1);
  QVERIFY(!core::seams::Missing().contains(QStringLiteral("seamtest.Flag")));
  // Leave nothing behind that points into this test.
  core::seams::Declare("seamtest", "Flag", [] { return true; });
}

TV_TEST_GUILESS_MAIN(TestSeamRegistry)
#include "tst_seamregistry.moc"
