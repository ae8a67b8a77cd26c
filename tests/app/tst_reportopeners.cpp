// The report browser's openers installed at start-up: the main window's
// commands 1177, 1077 and 1156, the module dispatcher's services and the
// reminder hook.

#include <QApplication>
#include "dictionaries/ui/IndexTreeView.h"
#include <QtTest>

#include "app/InstallServices.h"
#include "reports/ui/frmReport.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/mdlNav.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Checks that app::InstallReports connects the command registry, the module services and the
// reminder hook to the report browser. A check starts a command or service, looks for the window
// among the top-level widgets by object name, compares its title or state and closes it at the
// end, so that the next lookup cannot find an older window.
reports::frmReport* OpenReportWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("frmReport") && top->isVisible()) return qobject_cast<reports::frmReport*>(top);
  return nullptr;
}

// For a window that deletes itself on closing, close() only queues the deletion; sending the
// DeferredDelete events carries it out before the next check.
void CloseReportWindow() {
  if (reports::frmReport* w = OpenReportWindow()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestReportOpeners : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { app::InstallReports(); }
  void cleanupTestCase() { shell::CommandRegistry::Clear(); }

  void commandsOpenTheReportBrowser_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("anlyType");
    QTest::newRow("1177 report statistics") << 1177 << "报表统计" << 1;
    // The title equals that of 1177, so the type -1 is what tells the two commands apart.
    QTest::newRow("1077 no report") << 1077 << "报表统计" << -1;
    QTest::newRow("1156 reminders now") << 1156 << "提醒显示" << 1;
  }
  void commandsOpenTheReportBrowser() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(int, anlyType);
    testsupport::ScriptedPrompter prompter;
    QVERIFY(shell::CommandRegistry::Has(id));
    const std::optional<bool> ends = shell::CommandRegistry::Run({id, QString(), QString(), QString()});
    // An empty optional fails here before it is dereferenced; the command must also return true.
    QVERIFY(ends && *ends);
    reports::frmReport* w = OpenReportWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->AnlyType(), anlyType);
    CloseReportWindow();
  }

  void moduleServicesAndHookAreFilled() {
    QVERIFY(shell::mdlNav::Services().showReport);
    QVERIFY(shell::mdlNav::Services().showReportWindow);
    QVERIFY(shell::Hooks().showRemind);
    shell::mdlNav::Services().showReportWindow(3, QStringLiteral("AnlyListEx"), QString(), false, 1);
    reports::frmReport* w = OpenReportWindow();
    QVERIFY(w);
    QCOMPARE(w->AnlyType(), 3);
    // isHidden() reports the panel's own hidden state, whatever its parents show.
    QVERIFY(w->Tree()->parentWidget()->isHidden());
    CloseReportWindow();
  }
};

TV_TEST_MAIN(TestReportOpeners)
#include "tst_reportopeners.moc"
