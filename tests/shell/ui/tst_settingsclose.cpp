// The modal settings windows of the main toolbar closed the way a window
// manager closes them (the title bar's close box sends a close event to the
// window, or the window is minimised first): each ends as 取消, nothing is
// left modal, and the main window takes the next toolbar click.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

#include "core/ui/ModalDialog.h"
#include "helpers/ShellFixture.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

namespace {
QWidget* toolButton(const QString& caption) {
  QToolBar* bar = shell::frmMain::Instance()->StandardToolBar();
  for (QAction* a : bar->actions())
    if (a->text() == caption) return bar->widgetForAction(a);
  return nullptr;
}

// What the window manager's close box does: a close event to the window.
void closeByTitleBar(QDialog& dialog) {
  QCloseEvent close;
  QCoreApplication::sendEvent(dialog.windowHandle(), &close);
}

QStringList modalWindowsLeft() {
  QStringList out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) out << w->objectName();
  if (QWidget* m = QApplication::activeModalWidget()) out << m->objectName();
  return out;
}
}  // namespace

class TestSettingsClose : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void closeBoxEndsLikeCancel_data();
  void closeBoxEndsLikeCancel();
};

void TestSettingsClose::closeBoxEndsLikeCancel_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("window");
  QTest::addColumn<bool>("minimiseFirst");
  for (const bool minimise : {false, true}) {
    const char* how = minimise ? " minimised then closed" : " closed";
    QTest::newRow(qPrintable(QStringLiteral("客房设置") + how)) << "客房设置" << "dlgTypeSetEx" << minimise;
    QTest::newRow(qPrintable(QStringLiteral("包房设置") + how)) << "包房设置" << "dlgTypeSetEx" << minimise;
    QTest::newRow(qPrintable(QStringLiteral("手牌设置") + how)) << "手牌设置" << "dlgTypeSetEx" << minimise;
    QTest::newRow(qPrintable(QStringLiteral("公司资料") + how)) << "公司资料" << "dlgSysInfo" << minimise;
  }
}

void TestSettingsClose::closeBoxEndsLikeCancel() {
  QFETCH(QString, caption);
  QFETCH(QString, window);
  QFETCH(bool, minimiseFirst);
  testsupport::FakeClock clock;
  testsupport::FakeShell desktop;
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();

  QStringList met;
  QList<int> results;
  QList<bool> cameBack;
  core::Modal::ScopedHandler handler([&](QDialog& dialog) {
    met << dialog.objectName();
    if (minimiseFirst) {
      dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      cameBack << (dialog.isVisible() && !dialog.isMinimized());
    }
    closeByTitleBar(dialog);
    results << (dialog.isVisible() ? -1 : dialog.result());
  });
  QWidget* button = toolButton(caption);
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(met, QStringList{window});
  QCOMPARE(results, QList<int>{QDialog::Rejected});
  if (minimiseFirst) QCOMPARE(cameBack, QList<bool>{true});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(modalWindowsLeft(), QStringList());
  QVERIFY(main->isEnabled());
  QVERIFY(!main->isMinimized());

  // The main window takes the next click: the same command opens again.
  QTest::mouseClick(toolButton(caption), Qt::LeftButton);
  QCOMPARE(met, (QStringList{window, window}));
  QCOMPARE(modalWindowsLeft(), QStringList());
}

TV_TEST_MAIN(TestSettingsClose)
#include "tst_settingsclose.moc"
