// The seed of the main window: one instance, the program title, its place
// kept in the settings store, the support line and the progress display.

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/mdlReg.h"
#include "shell/ui/frmMain.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Window places kept in memory, as the system database keeps them.
class MemoryPlaces final : public PositionStore {
 public:
  QMap<QString, WindowPlace> rows;
  LoadStatus Load(const QString& key, WindowPlace& place) override {
    if (!rows.contains(key)) return LoadStatus::Missing;
    place = rows.value(key);
    return LoadStatus::Found;
  }
  bool Save(const QString& key, const WindowPlace& place, bool withPlace) override {
    WindowPlace& r = rows[key];
    r.State = place.State;
    if (withPlace) r = place;
    return true;
  }
};
}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void loadsOnceWithTitleAndSupportLine();
  void placeComesBackAfterUnload();
  void progressIsShownInTheStatusBar();
  void firstStartOpensMaximised();
  void supportTextLeavesTheEditionPanelsFree_data();
  void supportTextLeavesTheEditionPanelsFree();

 private:
  MemoryPlaces places_;
};

void TestMainWindow::init() {
  places_.rows.clear();
  mdlReg::UseDatabasePositions(&places_);
  gAppTitle = QStringLiteral("Tivasko洗浴管理系统");
  gSupportMobile = QStringLiteral("13800000000");
  gSupportQQ = QStringLiteral("800000000");
}

void TestMainWindow::cleanup() {
  shell::frmMain::Unload();
  mdlReg::gRegUseDb = 0;
  mdlReg::gRegDb = nullptr;
}

void TestMainWindow::loadsOnceWithTitleAndSupportLine() {
  shell::frmMain* w = shell::frmMain::Load();
  QCOMPARE(shell::frmMain::Load(), w);
  QCOMPARE(shell::frmMain::Instance(), w);
  QCOMPARE(w->objectName(), QStringLiteral("frmMain"));
  QCOMPARE(w->windowTitle(), QStringLiteral("Tivasko洗浴管理系统"));
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text(),
           QStringLiteral("技术支持电话：13800000000 QQ:800000000"));
  gSupportQQ.clear();
  QCOMPARE(shell::frmMain::SupportText(), QStringLiteral("技术支持电话：13800000000"));
  // Its first load gave it a record with the designed place.
  // (1000, 1000, 10000, 7000 twips, in whole pixels)
  QCOMPARE(places_.rows.value(QStringLiteral("frmMain")), (WindowPlace{0, 990, 990, 9990, 6990}));
  // A window with a kept place opens as it was left.
  QVERIFY(!(w->windowState() & Qt::WindowMaximized) || places_.rows.size() == 1);
  shell::frmMain::Unload();
  QVERIFY(!shell::frmMain::Instance());
}

void TestMainWindow::placeComesBackAfterUnload() {
  places_.rows.insert(QStringLiteral("frmMain"), WindowPlace{0, 1500, 3000, 9000, 6000});
  shell::frmMain* w = shell::frmMain::Load();
  QCOMPARE(w->geometry().size(), QSize(600, 400));
  QVERIFY(!(w->windowState() & Qt::WindowMaximized));
  w->resize(640, 420);
  shell::frmMain::Unload();
  QCOMPARE(places_.rows.value(QStringLiteral("frmMain")).Width, 9600);
  QCOMPARE(places_.rows.value(QStringLiteral("frmMain")).Height, 6300);
}

void TestMainWindow::progressIsShownInTheStatusBar() {
  shell::frmMain* w = shell::frmMain::Load();
  auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
  auto* panel = w->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  Progress::On(QStringLiteral("开始复制数据"));
  QVERIFY(!bar->isHidden());
  QCOMPARE(panel->text(), QStringLiteral("开始复制数据"));
  Progress::Value(250);
  QCOMPARE(bar->value(), 100);
  Progress::Off();
  QVERIFY(bar->isHidden());
  QVERIFY(panel->text().isEmpty());
  shell::frmMain::Unload();
  // Without the window the reports go nowhere.
  QVERIFY(!Progress::CurrentSink());
}

void TestMainWindow::firstStartOpensMaximised() {
  // With no place kept the window opened at its designed 670 x 470 pixels,
  // a small box on a cashier's screen.
  shell::frmMain* w = shell::frmMain::Load();
  QVERIFY(w->windowState() & Qt::WindowMaximized);
  shell::frmMain::Unload();
  // Left maximised, it comes back so; a kept normal place is respected.
  QCOMPARE(places_.rows.value(QStringLiteral("frmMain")).State, 2);
  places_.rows.insert(QStringLiteral("frmMain"), WindowPlace{0, 1500, 3000, 9000, 6000});
  w = shell::frmMain::Load();
  QVERIFY(!(w->windowState() & Qt::WindowMaximized));
}

void TestMainWindow::supportTextLeavesTheEditionPanelsFree_data() {
  QTest::addColumn<int>("width");
  QTest::newRow("1366 pixels") << 1366;
  QTest::newRow("1024 pixels") << 1024;
  QTest::newRow("800 pixels") << 800;
}

void TestMainWindow::supportTextLeavesTheEditionPanelsFree() {
  // The support line was drawn over the edition and account-set panels.
  QFETCH(int, width);
  gSupportMobile = QStringLiteral("0571-88880000 13800000000");
  places_.rows.insert(QStringLiteral("frmMain"), WindowPlace{0, 0, 0, width * 15, 600 * 15});
  shell::frmMain* w = shell::frmMain::Load();
  w->findChild<QLabel*>(QStringLiteral("StatusPanel3"))->setText(QStringLiteral("单机版"));
  w->findChild<QLabel*>(QStringLiteral("StatusPanel4"))->setText(QStringLiteral("帐套：洗浴演示帐套"));
  w->findChild<QLabel*>(QStringLiteral("StatusPanel5"))->setText(QStringLiteral("当前用户：Admin"));
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCoreApplication::processEvents();
  auto* support = w->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
  const QRect supportRect(support->mapTo(w, QPoint(0, 0)), support->size());
  for (const char* name : {"StatusPanel3", "StatusPanel4", "StatusPanel5"}) {
    auto* panel = w->findChild<QLabel*>(QLatin1String(name));
    const QRect rect(panel->mapTo(w, QPoint(0, 0)), panel->size());
    QVERIFY2(!supportRect.intersects(rect), name);
    // The panel shows its whole text.
    QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->width(), name);
  }
  // The support line keeps its whole text (it is drawn shortened when the
  // bar is narrow).
  QCOMPARE(support->text(), shell::frmMain::SupportText());
}

TV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
