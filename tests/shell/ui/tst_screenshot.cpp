// The main window after the login as Admin, with a board of tiles painted in
// the state colours of the account set, grabbed into a PNG kept as a test
// artefact: build/test-artifacts/main_window.png. The test checks what the
// picture must show; open the file to look at it.

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "helpers/ShellFixture.h"
#include "shell/WinCmdTarget.h"
#include "shell/mdlColor.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {
QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// A stand-in board: one tile per room state, in the state colours.
class TileBoard final : public QWidget, public shell::WinCmdTarget {
 public:
  TileBoard() {
    setObjectName(QStringLiteral("frmHotel"));
    setWindowTitle(QStringLiteral("前台营业"));
    auto* grid = new QGridLayout(this);
    const QStringList states{"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
    for (int i = 0; i < 14; ++i) {
      const int state = i % 7;
      auto* tile = new QLabel(QStringLiteral("A%1\n%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(states[state]), this);
      tile->setObjectName(QStringLiteral("tile%1").arg(i));
      tile->setAlignment(Qt::AlignCenter);
      tile->setAutoFillBackground(true);
      tile->setMinimumSize(90, 64);
      QPalette p = tile->palette();
      p.setColor(QPalette::Window, shell::StateBackColor(state));
      p.setColor(QPalette::WindowText, shell::StateForeColor(state));
      tile->setPalette(p);
      grid->addWidget(tile, i / 7, i % 7);
    }
  }
  void WinCmdMsg(int, const QString&, const QString&) override {}
};
}  // namespace

class TestScreenshot : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void mainWindowAfterLogin();
};

void TestScreenshot::mainWindowAfterLogin() {
  if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
  shelltest::ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  shell::Hooks().newFrontDesk = [] { return new TileBoard; };
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  w->showNormal();
  w->resize(1100, 640);
  QMdiSubWindow* sub = w->Workspace()->subWindowList().value(0);
  QVERIFY(sub);
  sub->setGeometry(10, 10, 760, 220);
  QApplication::processEvents();

  const QImage shot = w->grab().toImage();
  QVERIFY(shot.save(ArtifactPath(QStringLiteral("main_window.png"))));
  QVERIFY(shot.width() >= 1000);

  // The bars are laid out from the top: menus, then the toolbar, with the status bar at the bottom.
  QVERIFY(w->menuBar()->isVisible());
  QVERIFY(w->StandardToolBar()->isVisible());
  QVERIFY(w->menuBar()->geometry().bottom() <= w->StandardToolBar()->geometry().top());
  QVERIFY(w->statusBar()->geometry().top() > w->Workspace()->geometry().top());
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel3"))->text(), QStringLiteral("单机版"));
  // The open-bill tile shows the colour of state 1 of the shipped colour rows (crimson).
  auto* tile = w->findChild<QLabel*>(QStringLiteral("tile1"));
  QVERIFY(tile);
  const QPoint at = tile->mapTo(w, QPoint(4, 4));
  QCOMPARE(QColor(shot.pixel(at)), QColor(220, 20, 60));
  QCOMPARE(shell::StateBackColor(0), QColor(144, 238, 144));
}

TV_TEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
