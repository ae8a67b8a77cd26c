/*
 * Starts the real program as separate processes to check that one program folder admits one
 * running instance, and checks in-process the identity values, the raising of a minimised window
 * and the replies of the headless prompter. The processes are steered through their environment,
 * where TVBATH_HOME names the folder, and are judged by standard error and exit code. The second
 * start has to wait until the first reports that it runs, or either of them could win the folder.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "core/Globals.h"
#include "platform/HeadlessPrompter.h"
#include "core/mdlMain.h"
#include "core/ui/TopWindow.h"
#include "core/mdlSoftParm.h"
#include "platform/PromptService.h"
#include "support/TestRegistry.h"

using namespace core;

class TestSingleInstance : public QObject {
  Q_OBJECT
 private:
  static QString program() { return QStringLiteral(TV_BINARY_DIR "/bin/tvbath"); }
  static QProcessEnvironment environment(const QString& home, int holdMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TVBATH_HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    // The copied system environment may already carry a hold time; without this removal a call
    // with holdMs 0 would inherit it.
    env.remove("TVBATH_TEST_HOLD_MS");
    if (holdMs > 0) env.insert("TVBATH_TEST_HOLD_MS", QString::number(holdMs));
    return env;
  }

 private Q_SLOTS:
  void identity();
  void secondStartShowsTheMessageAndEnds();
  void raiseRestoresAMinimisedWindow();
  void headlessPrompterAnswersTheCancellingButton();
};

void TestSingleInstance::identity() {
  mdlSoftParm::InitSoftInfo();
  QCOMPARE(gSoftID, 27);
  QCOMPARE(gSoftCorp, QStringLiteral("Tivasko"));
  QCOMPARE(gSoftCorpName, QStringLiteral("Tivasko软件"));
  QCOMPARE(gSoftCorpFolder, QStringLiteral("Tivasko软件"));
  QCOMPARE(gSoftName, QStringLiteral("洗浴管理系统"));
  QCOMPARE(gAppTitle, QStringLiteral("Tivasko洗浴管理系统"));
  QCOMPARE(gUseYLStockView, 1);
  QCOMPARE(gEditionFlags[0], 1);
  QCOMPARE(platform::PromptService::defaultTitle(), gAppTitle);
  QCOMPARE(AppVersion(), QStringLiteral("3.7.2"));
}

void TestSingleInstance::secondStartShowsTheMessageAndEnds() {
  QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
  QTemporaryDir home;
  QProcess first;
  // The hold of 60 s outlasts the 20 s waits below, so the first instance normally still owns the
  // folder when the second starts.
  first.setProcessEnvironment(environment(home.path(), 60000));
  // A command line skips the account-set selection and its login, which
  // nobody could answer here.
  first.start(program(), {"set"});
  QVERIFY(first.waitForStarted());
  // The first instance says when it holds the program folder.
  QByteArray firstErr;
  // Each read empties the process buffer, so the pieces are added up; the text may arrive split
  // over two polls.
  QTRY_VERIFY_WITH_TIMEOUT((firstErr += first.readAllStandardError()).contains("tvbath: running"), 20000);

  QProcess second;
  second.setProcessEnvironment(environment(home.path(), 60000));
  second.start(program(), {});
  QVERIFY(second.waitForFinished(20000));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  const QString err = QString::fromUtf8(second.readAllStandardError());
  QVERIFY2(err.contains(QStringLiteral("MsgBox[icon=16][Tivasko洗浴管理系统] 程序tvbath 已经运行！")), qPrintable(err));
  QVERIFY2(!err.contains("tvbath: running"), qPrintable(err));
  // The refused start must leave the running instance alone, not just end itself.
  QCOMPARE(first.state(), QProcess::Running);

  // Another program folder is another program (it runs its own road and
  // stops after the hold).
  QTemporaryDir otherHome;
  QProcess other;
  other.setProcessEnvironment(environment(otherHome.path(), 100));
  other.start(program(), {"set"});
  QVERIFY(other.waitForFinished(20000));
  QCOMPARE(other.exitCode(), 0);
  const QByteArray otherErr = other.readAllStandardError();
  QVERIFY2(otherErr.contains("tvbath: running") && !otherErr.contains("MsgBox"), otherErr.constData());

  // Ends the first instance at once instead of sitting out the rest of its hold.
  first.kill();
  QVERIFY(first.waitForFinished(10000));
}

void TestSingleInstance::raiseRestoresAMinimisedWindow() {
  QWidget login;
  login.setObjectName("frmLogin");
  login.showMinimized();
  // A second, normally shown window is there so that the minimised one has to be picked out and
  // not just be the only candidate.
  QWidget other;
  other.show();
  QVERIFY(login.isMinimized());
  mdlMain::RaiseTopWindow();
  QVERIFY(!login.isMinimized());
  QVERIFY(login.isVisible());
}

void TestSingleInstance::headlessPrompterAnswersTheCancellingButton() {
  platform::HeadlessPrompter p;
  platform::MessageRequest r;
  r.text = QStringLiteral("确定要删除吗？");
  r.buttons = platform::Buttons::YesNo;
  r.icon = platform::Icon::Question;
  // With no user to ask, a question gets the reply that does nothing: No for YesNo, Cancel for
  // OkCancel. Ok comes back only where it is the sole button.
  QCOMPARE(p.message(r), platform::No);
  r.buttons = platform::Buttons::OkCancel;
  QCOMPARE(p.message(r), platform::Cancel);
  r.buttons = platform::Buttons::Ok;
  QCOMPARE(p.message(r), platform::Ok);
  QCOMPARE(platform::HeadlessPrompter::MessageLine(r),
           QStringLiteral("MsgBox[icon=32][%1] 确定要删除吗？").arg(platform::PromptService::defaultTitle()));
  // Input and file requests count as cancelled too: no value, and an empty list.
  QVERIFY(!p.input({}).has_value());
  QVERIFY(p.files({}).isEmpty());
}

TV_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
