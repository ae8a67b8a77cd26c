// A member card reported lost and found: the password against its salted
// hash (an empty entry never passes), the state messages, and nothing
// written for a member deleted or changed meanwhile, on both engines.

#include <QtTest>

#include "core/PasswordHash.h"
#include "doclist/MemberCard.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestMemberCard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cardStates_data();
  void cardStates();
  void passwordClearTextAndEmptyEntryFail_data();
  void passwordClearTextAndEmptyEntryFail();
};

void TestMemberCard::cardStates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("flag");  // the card's state; "-" = no member
  QTest::addColumn<bool>("lost");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("message");  // "" = changed
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "lost") << engine << "可用" << true << "8888" << "";
    QTest::newRow(e + "found") << engine << "不可用" << false << "8888" << "";
    QTest::newRow(e + "never set, lost") << engine << "" << true << "8888" << "";
    QTest::newRow(e + "found on a usable card") << engine << "可用" << false << "8888" << "该卡还未挂失!";
    QTest::newRow(e + "lost twice") << engine << "不可用" << true << "8888" << "该卡已经挂失!";
    QTest::newRow(e + "wrong password") << engine << "可用" << true << "1234" << "密码错误，请重新输入！";
    QTest::newRow(e + "empty password") << engine << "可用" << true << "" << "密码错误，请重新输入！";
    QTest::newRow(e + "member deleted meanwhile")
        << engine << "-" << true << "8888" << "该会员已经不存在，没有修改任何记录！";
  }
}

void TestMemberCard::cardStates() {
  QFETCH(QString, flag);
  QFETCH(bool, lost);
  QFETCH(QString, password);
  QFETCH(QString, message);
  DOCLIST_OPEN(b);
  static const QString hash = core::PasswordHash::Make(QStringLiteral("8888"), 1000);
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 2}, {"Code", "M2"}, {"UseFlag", "可用"}, {"Pwd", hash}}));
  if (flag != QLatin1String("-")) {
    QVariantMap row{{"ID", 1}, {"Code", "M1"}, {"Pwd", hash}};
    if (!flag.isEmpty()) row.insert("UseFlag", flag);
    QVERIFY(b.insert(QStringLiteral("Member"), row));
  }
  const doclist::CardChange c = doclist::ChangeCardState(b.db(), 1, lost, password);
  QCOMPARE(c.message, message);
  QCOMPARE(c.changed, message.isEmpty());
  const QString expected = message.isEmpty() ? (lost ? QStringLiteral("不可用") : QStringLiteral("可用")) : flag;
  if (flag != QLatin1String("-"))
    QCOMPARE(b.scalar(QStringLiteral("Select UseFlag From Member Where ID=1")).toString(), expected);
  else
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member")), 1);
  // The other member is never touched.
  QCOMPARE(b.scalar(QStringLiteral("Select UseFlag From Member Where ID=2")).toString(), QStringLiteral("可用"));
}

void TestMemberCard::passwordClearTextAndEmptyEntryFail_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("stored");  // the member's Pwd: "hash" = hash of "8888", "-" = no member
  QTest::addColumn<QString>("entry");
  QTest::addColumn<int>("result");  // doclist::CardPassword
  const int passed = int(doclist::CardPassword::Passed), wrong = int(doclist::CardPassword::Wrong);
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "member's password") << engine << "hash" << "8888" << passed;
    QTest::newRow(e + "wrong password") << engine << "hash" << "8889" << wrong;
    QTest::newRow(e + "empty entry on a card with password") << engine << "hash" << "" << wrong;
    QTest::newRow(e + "clear text stored, typed the same") << engine << "8888" << "8888" << wrong;
    QTest::newRow(e + "operator's password on a card with password") << engine << "hash" << "op-pass" << wrong;
    QTest::newRow(e + "no card password: operator's password") << engine << "" << "op-pass" << passed;
    QTest::newRow(e + "no card password: empty entry") << engine << "" << "" << wrong;
    QTest::newRow(e + "no card password: other text") << engine << "" << "8888" << wrong;
    QTest::newRow(e + "no member") << engine << "-" << "8888" << int(doclist::CardPassword::NoMember);
  }
}

void TestMemberCard::passwordClearTextAndEmptyEntryFail() {
  QFETCH(QString, stored);
  QFETCH(QString, entry);
  QFETCH(int, result);
  DOCLIST_OPEN(b);
  QVERIFY(b.insert(QStringLiteral("Sys_Users"), {{"ID", 30}, {"Code", "op"}, {"Name", "收银员"},
                                                 {"ParentID", 1}, {"Pwd", core::PasswordHash::Make("op-pass", 1000)}}));
  if (stored != QLatin1String("-")) {
    const QString pwd = stored == QLatin1String("hash") ? core::PasswordHash::Make("8888", 1000) : stored;
    QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 1}, {"Code", "M1"}, {"Pwd", pwd}}));
  }
  QCOMPARE(int(doclist::CheckMemberPassword(b.db(), 1, entry, 30)), result);
}

TV_TEST_GUILESS_MAIN(TestMemberCard)
#include "tst_membercard.moc"
