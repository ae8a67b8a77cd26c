// What the code-and-name prompt accepts: a name of only blanks is refused
// (it used to pass, being tested before the trim), and both parts are kept
// without their outer blanks.

#include <QtTest>

#include "finder/CodeName.h"
#include "support/TestRegistry.h"

class TestCodeName : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void blankNameIsRefused_data();
  void blankNameIsRefused();
};

void TestCodeName::blankNameIsRefused_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("keptCode");
  QTest::addColumn<QString>("keptName");
  QTest::newRow("empty name") << "01" << "" << false << "" << "";
  QTest::newRow("name of blanks") << "01" << "   " << false << "" << "";
  QTest::newRow("name of a tab and an ideographic blank") << "01" << QStringLiteral("\t\u3000") << false << "" << "";
  QTest::newRow("trimmed both") << " 01 " << "  总店 " << true << "01" << QStringLiteral("总店");
  QTest::newRow("empty code is fine") << "" << "x" << true << "" << "x";
}

void TestCodeName::blankNameIsRefused() {
  QFETCH(QString, code);
  QFETCH(QString, name);
  QFETCH(bool, accepted);
  QFETCH(QString, keptCode);
  QFETCH(QString, keptName);
  const finder::CodeNameCheck check = finder::CheckCodeName(code, name);
  QCOMPARE(check.accepted.has_value(), accepted);
  if (accepted) {
    QCOMPARE(check.accepted->code, keptCode);
    QCOMPARE(check.accepted->name, keptName);
    QVERIFY(check.reason.isEmpty());
  } else {
    QCOMPARE(check.reason, QStringLiteral("名称不能为空!"));
  }
}

TV_TEST_APPLESS_MAIN(TestCodeName)
#include "tst_codename.moc"
