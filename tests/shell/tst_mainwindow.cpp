// The seed of the main window: one instance, the program title, its place
// kept in the settings store, the support line and the progress display.

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/mdlReg.h"
#include "shell/frmMain.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Window places kept in memory, as the system database keeps them.
class MemoryPlaces final : public PositionStore {
 public:
  // Keyed by window name; the tests read and fill it directly to check or prepare a saved place.
  QMap<QString, WindowPlace> rows;
  LoadStatus Load(const QString& key, WindowPlace& place) override {
    if (!rows.contains(key)) return LoadStatus::Missing;
    place = rows.value(key);
    return LoadStatus::Found;
  }
  // Without withPlace only State changes and a stored position and size survive. An unknown key
  // gets a default record first, through operator[].
  bool Save(const QString& key, const WindowPlace& place, bool withPlace) override {
    WindowPlace& r = rows[key];
    r.State = place.State;
    if (withPlace) r = place;
    return true;
  }
};
}  // namespace

// Each test loads the main window itself; init() and cleanup() run around every one, so no window
// or stored place carries over.
class TestMainWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void loadsOnceWithTitleAndSupportLine();
  void placeComesBackAfterUnload();
  void progressIsShownInTheStatusBar();

 private:
  MemoryPlaces places_;
};

// The store is handed over by address, so places_ has to outlive its registration; cleanup() ends
// that. The titles and support numbers are set before a test loads the window, which shows them.
void TestMainWindow::init() {
  places_.rows.clear();
  mdlReg::UseDatabasePositions(&places_);
  gAppTitle = QStringLiteral("Tivasko洗浴管理系统");
  gSupportMobile = QStringLiteral("13800000000");
  gSupportQQ = QStringLiteral("800000000");
}

// Unloading comes first because it writes the window's place, which needs the store still
// registered. Only then is the pointer to places_ dropped.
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
  // The text is built from the globals at each call, so clearing the QQ number drops its part
  // without a reload.
  gSupportQQ.clear();
  QCOMPARE(shell::frmMain::SupportText(), QStringLiteral("技术支持电话：13800000000"));
  // Its first load gave it a record with the designed place.
  // (1000, 1000, 10000, 7000 twips, in whole pixels)
  QCOMPARE(places_.rows.value(QStringLiteral("frmMain")), (WindowPlace{0, 990, 990, 9990, 6990}));
  shell::frmMain::Unload();
  QVERIFY(!shell::frmMain::Instance());
}

// Places are stored in twips, 15 to a pixel: 9000 by 6000 opens as 600 by 400, and the resized 640
// by 420 must come back as 9600 by 6300.
void TestMainWindow::placeComesBackAfterUnload() {
  places_.rows.insert(QStringLiteral("frmMain"), WindowPlace{0, 1500, 3000, 9000, 6000});
  shell::frmMain* w = shell::frmMain::Load();
  QCOMPARE(w->geometry().size(), QSize(600, 400));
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
  // isHidden() reports only the bar's own hidden flag, so the check does not depend on the main
  // window being on screen.
  QVERIFY(!bar->isHidden());
  QCOMPARE(panel->text(), QStringLiteral("开始复制数据"));
  // A report above the top of the scale must show as a full bar: 250 becomes 100.
  Progress::Value(250);
  QCOMPARE(bar->value(), 100);
  Progress::Off();
  QVERIFY(bar->isHidden());
  QVERIFY(panel->text().isEmpty());
  shell::frmMain::Unload();
  // Without the window the reports go nowhere.
  QVERIFY(!Progress::CurrentSink());
}

TV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
