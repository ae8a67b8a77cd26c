// The program itself, started with a fresh program folder: it makes its
// folders and databases from the shipped files, makes the single-user
// account set and shows the login window (which nobody answers here, so the
// program ends as after a refused login); a second start finds everything in
// place and rebuilds nothing. The login itself is driven in tst_accountsets.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "support/TestRegistry.h"

class TestStartup : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void freshFolderThenSecondStart();
  void lostSysInfoWarnedOnceThenStarts();

 private:
  static QString program() { return QStringLiteral(TV_BINARY_DIR "/bin/tvbath"); }
  // Runs the program until its hold ends; returns its stderr.
  static QByteArray start(const QString& home, const QStringList& args = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TVBATH_HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("TVBATH_TEST_HOLD_MS", "200");
    p.setProcessEnvironment(env);
    p.start(program(), args);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return "timed out";
    }
    const QByteArray err = p.readAllStandardError();
    return p.exitCode() == 0 ? err : err + "\nexit code " + QByteArray::number(p.exitCode());
  }
};

void TestStartup::freshFolderThenSecondStart() {
  QTemporaryDir tmp;
  const QString home = tmp.path() + "/home";
  QVERIFY(QDir().mkpath(home));

  const QByteArray first = start(home);
  QVERIFY2(first.contains("Dialog[frmLogin][登录]"), first.constData());
  QVERIFY2(!first.contains("tvbath: running"), first.constData());
  QVERIFY2(!first.contains("MsgBox"), first.constData());
  const QString set = QString::fromUtf8("Tivasko软件/Tivasko洗浴管理系统/tvbathData.sys");
  const QStringList files{"Data/tvcfg.sys", "Data/tmptv.sys", "Data/tvLan.sys", "Data/dbmng.sys",
                          "Data/tvDftMtl.sys", "SysInfo.ini", "web.ini", set};
  for (const QString& f : files) QVERIFY2(QFileInfo(home + '/' + f).isFile(), qPrintable(f));
  for (const char* d : {"Log", "Tivasko软件/Tivasko洗浴管理系统/Data", "Tivasko软件/Tivasko洗浴管理系统/Backup"})
    QVERIFY2(QFileInfo(home + '/' + QString::fromUtf8(d)).isDir(), d);
  QVERIFY(!QFileInfo::exists(home + "/Log/ErrorOper.log"));

  // The new set's first user has the salted hash of the empty password.
  {
    core::DbTool db;
    db.SetFileName(home + '/' + set);
    QVERIFY(db.Open());
    QVERIFY(core::PasswordHash::Verify(QString(), db.Scalar("Select Pwd From Sys_Users Where Name='Admin'").toString()));
  }

  // A mark in the system database and the files' times tell whether anything was rebuilt.
  {
    core::DbTool db;
    db.SetFileName(home + "/Data/tvcfg.sys");
    QVERIFY(db.Open());
    QVERIFY(db.Execute("Insert Into RegPostion (Name, State) Values ('marker', 0)"));
  }
  QHash<QString, QDateTime> times;
  for (const QString& f : files)
    if (f != "Data/tvcfg.sys") times.insert(f, QFileInfo(home + '/' + f).lastModified());
  const QByteArray sysInfo = [&] {
    QFile f(home + "/SysInfo.ini");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  const QByteArray second = start(home);
  QVERIFY2(second.contains("Dialog[frmLogin][登录]"), second.constData());
  QVERIFY2(!second.contains("MsgBox"), second.constData());
  // With a command line the selection and its login are skipped: the program runs.
  const QByteArray third = start(home, {"set"});
  QVERIFY2(third.contains("tvbath: running (account-set selection skipped)"), third.constData());
  for (auto it = times.cbegin(); it != times.cend(); ++it)
    QVERIFY2(QFileInfo(home + '/' + it.key()).lastModified() == it.value(), qPrintable(it.key()));
  QFile ini(home + "/SysInfo.ini");
  QVERIFY(ini.open(QIODevice::ReadOnly));
  QCOMPARE(ini.readAll(), sysInfo);
  core::DbTool db;
  db.SetFileName(home + "/Data/tvcfg.sys");
  QVERIFY(db.Open());
  QCOMPARE(db.Scalar("Select Count(*) From RegPostion Where Name='marker'").toInt(), 1);
  QCOMPARE(db.Scalar("Select Count(*) From RegPostion Where Name='frmMain'").toInt(), 1);
}

// Guards lostSysInfoWarnedOnceThenStarts: a start without SysInfo.ini
// warned and made the file empty, whose default RunInfo 1 looks for the data
// in the parent of the program folder; the next start then said
// "系统文件丢失【…/Data/tvcfg.sys】" and ended, and so did every start after.
void TestStartup::lostSysInfoWarnedOnceThenStarts() {
  QTemporaryDir tmp;
  const QString home = tmp.path() + "/prog";
  QVERIFY(QDir().mkpath(home));
  const QByteArray first = start(home);
  QVERIFY2(first.contains("Dialog[frmLogin][登录]"), first.constData());
  QVERIFY(QFile::remove(home + "/SysInfo.ini"));

  const QByteArray warned = start(home);
  QVERIFY2(warned.contains("SysInfo.ini 丢失"), warned.constData());
  QVERIFY2(warned.contains("Dialog[frmLogin][登录]"), warned.constData());
  QVERIFY(QFileInfo(home + "/SysInfo.ini").isFile());
  QVERIFY(!QFileInfo::exists(tmp.path() + "/Data"));

  const QByteArray next = start(home);
  QVERIFY2(!next.contains("MsgBox"), next.constData());
  QVERIFY2(next.contains("Dialog[frmLogin][登录]"), next.constData());
  QSettings ini(home + "/SysInfo.ini", QSettings::IniFormat);
  QCOMPARE(ini.value("SysInfo/RunInfo").toString(), QStringLiteral("0"));
  QCOMPARE(ini.value("DBSet/DBType").toString(), QStringLiteral("0"));
}

TV_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
