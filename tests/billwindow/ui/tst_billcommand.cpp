// The bill window reached from the main window: the module command of the
// purchase receipt opens it on a new bill after the program's road and login.

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "app/AccountSessions.h"
#include "billwindow/ui/dlgOrder.h"
#include "shell/mdlNav.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

namespace {
billwindow::ui::dlgOrder* OpenBillWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<billwindow::ui::dlgOrder*>(w); d && d->isVisible()) return d;
  return nullptr;
}
}  // namespace

class TestBillCommand : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void purchaseReceiptCommandOpensTheWindow();
};

void TestBillCommand::purchaseReceiptCommandOpensTheWindow() {
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  // The program's road opens the session of the set it logged into.
  QVERIFY(app::OpenSession());
  testsupport::ScriptedPrompter prompter;
  shell::mdlNav::WinCmdMsg(1381);
  auto* w = OpenBillWindow();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().OrderType(), 31);
  QCOMPARE(w->GetMsgID(), 1381);
  QVERIFY(!w->CodeBox()->text().isEmpty());
  w->close();
}

TV_TEST_MAIN(TestBillCommand)
#include "tst_billcommand.moc"
