// The notification-area icon: shown once, tip cut to 63 characters, changes
// reaching a shown icon one field at a time, and failures reported.

#include <QSignalSpy>
#include <QtTest>

#include "shell/ui/CSystrayIcon.h"
#include "support/TestRegistry.h"

namespace {
// The tests declare it before the icon, so it outlives the icon and still takes the calls made
// while the icon is destroyed.
struct Log {
  QStringList calls;
  bool works = true;
};

class RecordingTray final : public shell::TrayBackend {
 public:
  explicit RecordingTray(Log& log) : log_(log) {}
  bool add(const QIcon&, const QString& tip) override { return note(QStringLiteral("add ") + tip); }
  bool remove() override { return note(QStringLiteral("remove")); }
  bool modify(int flags, const QIcon&, const QString& tip) override {
    return note(QStringLiteral("modify %1 ").arg(flags) + tip);
  }
  int error() const override { return 1400; }

 private:
  // Records the call before answering with works, so a failing backend still leaves a trace and
  // one switch fails add, modify and remove alike.
  bool note(const QString& c) {
    log_.calls << c;
    return log_.works;
  }
  Log& log_;
};
}  // namespace

class TestTrayIcon : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsOnceAndSendsSingleFieldChanges();
  void failuresAreReported();
};

void TestTrayIcon::showsOnceAndSendsSingleFieldChanges() {
  Log log;
  {
    shell::CSystrayIcon tray(std::make_unique<RecordingTray>(log));
    // 100 characters against a limit of 63, so the cut must show in TipText().
    const QString longTip(100, QLatin1Char('x'));
    QCOMPARE(tray.Initialize(nullptr, QIcon(), longTip, 0x400), 0);
    QCOMPARE(tray.TipText().size(), 63);
    tray.SetTipText(QStringLiteral("hidden"));  // only stored while hidden
    QVERIFY(log.calls.isEmpty());
    QVERIFY(tray.ShowIcon());
    // A second call is refused and reaches no backend; the list at the end holds a single add.
    QVERIFY(!tray.ShowIcon());
    QVERIFY(tray.Visible());
    // Update on change is still on, so this goes out at once as a modify with flag 4.
    tray.SetTipText(QStringLiteral("营业中"));
    QCOMPARE(tray.Flags(), shell::CSystrayIcon::kAll);
    // From here SetTipText() only stores; Update() then sends the stored tip with flags 7.
    tray.SetUpdateOnChange(false);
    tray.SetTipText(QStringLiteral("交班"));
    QVERIFY(tray.Update());
  }
  // The end of the object takes the icon away.
  QCOMPARE(log.calls, (QStringList{"add hidden", "modify 4 营业中", "modify 7 交班", "remove"}));
}

void TestTrayIcon::failuresAreReported() {
  Log log;
  log.works = false;
  shell::CSystrayIcon tray(std::make_unique<RecordingTray>(log));
  tray.Initialize(nullptr, QIcon(), QStringLiteral("tip"), 0);
  QSignalSpy errors(&tray, &shell::CSystrayIcon::NIError);
  QVERIFY(!tray.ShowIcon());
  QVERIFY(!tray.Visible());
  QCOMPARE(errors.size(), 1);
  // The number comes from RecordingTray::error().
  QCOMPARE(errors.first().first().toInt(), 1400);
}

TV_TEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
