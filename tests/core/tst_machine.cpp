/*
 * Checks the functions of mdlMachine that tell the user name, the computer name and an IPv4
 * address. The user name test changes the environment of the whole process, so EnvGuard saves the
 * variables first and restores them at the end of each row. The address tests ask the machine's
 * own resolver, and their results are checked by form or against names with a fixed meaning.
 */
#include <QHostAddress>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include "core/mdlMachine.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Sets or removes environment variables for one test and puts them back.
class EnvGuard {
 public:
  explicit EnvGuard(QList<QByteArray> names) : names_(std::move(names)) {
    for (const QByteArray& n : names_) saved_ << (qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt);
  }
  // Runs also when a failed QCOMPARE leaves the test early, so later rows and tests still find the
  // old environment. A variable that was not set is removed again, not left as an empty one.
  ~EnvGuard() {
    for (int i = 0; i < names_.size(); ++i) {
      if (saved_[i])
        qputenv(names_[i], *saved_[i]);
      else
        qunsetenv(names_[i]);
    }
  }

 private:
  QList<QByteArray> names_;
  // Runs parallel to names_: the same index in both belongs to one variable, and nullopt means it
  // was not set.
  QList<std::optional<QByteArray>> saved_;
};

bool isDottedIPv4(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
  const auto m = re.match(s);
  if (!m.hasMatch()) return false;
  // The pattern alone would accept 999 or 01. A part may be at most 255 and may start with 0 only
  // when it is the single digit 0.
  for (int i = 1; i <= 4; ++i)
    if (m.captured(i).toInt() > 255 || (m.captured(i).size() > 1 && m.captured(i).startsWith('0'))) return false;
  return true;
}
}  // namespace

class TestMachine : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void winUserFallsBackThroughTheUsualVariables_data();
  void winUserFallsBackThroughTheUsualVariables();
  void computerName();
  void localAddress();
  void namedHostIsTrimmed();
  void unknownHostGivesEmptyText();
};

// An empty cell means the variable is not set at all. The first one set wins in the order USER,
// USERNAME, LOGNAME, and with none the name is empty.
void TestMachine::winUserFallsBackThroughTheUsualVariables_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("username");
  QTest::addColumn<QString>("logname");
  QTest::addColumn<QString>("expected");
  QTest::newRow("USER first") << "cashier" << "other" << "third" << "cashier";
  QTest::newRow("USERNAME next") << "" << QStringLiteral("收银") << "third" << QStringLiteral("收银");
  QTest::newRow("LOGNAME last") << "" << "" << "night" << "night";
  QTest::newRow("none") << "" << "" << "" << "";
}

void TestMachine::winUserFallsBackThroughTheUsualVariables() {
  QFETCH(QString, user);
  QFETCH(QString, username);
  QFETCH(QString, logname);
  QFETCH(QString, expected);
  // Must stand before the first change below, as it saves the values it finds when it is made.
  EnvGuard guard({"USER", "USERNAME", "LOGNAME"});
  const auto set = [](const char* name, const QString& v) {
    if (v.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, v.toUtf8());
  };
  set("USER", user);
  set("USERNAME", username);
  set("LOGNAME", logname);
  QCOMPARE(mdlMachine::GetWinUserName(), expected);
}

void TestMachine::computerName() {
  const QString name = mdlMachine::GetComputerName();
  QVERIFY(!name.isEmpty());
  QCOMPARE(name, QSysInfo::machineHostName());
  QVERIFY(!name.contains(QChar(0)));
}

void TestMachine::localAddress() {
  const QString ip = mdlMachine::GetLocalIP();
  QVERIFY2(isDottedIPv4(ip), qPrintable(ip));
  // An empty host name means this machine, the same as no argument.
  QCOMPARE(mdlMachine::GetLocalIP(QString()), ip);
}

void TestMachine::namedHostIsTrimmed() { QCOMPARE(mdlMachine::GetLocalIP("  localhost  "), QStringLiteral("127.0.0.1")); }

// Names under .invalid are reserved and never resolve, so the lookup must fail and give an empty
// text.
void TestMachine::unknownHostGivesEmptyText() {
  QCOMPARE(mdlMachine::GetLocalIP("no-such-host.invalid"), QString());
  QString message = "kept";
  // Success must leave the caller's message as it was.
  QVERIFY(mdlMachine::SocketsInitialize(message));
  QCOMPARE(message, QStringLiteral("kept"));
}

TV_TEST_GUILESS_MAIN(TestMachine)
#include "tst_machine.moc"
