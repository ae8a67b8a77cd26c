// A member card reported lost and found: the password against its salted
// hash (an empty entry never passes), the state messages, and nothing
// written for a member deleted or changed meanwhile, on both engines.

#include <QtTest>

#include "core/PasswordHash.h"
#include "doclist/MemberCard.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Each row puts one member into a fresh state, calls ChangeCardState once and compares the
// message, the changed flag and what the table then holds. An empty message stands for success;
// with any other the stored state must be what it was before. A second member with the same
// password is there to show that the change is limited to the ID given.
class TestMemberCard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cardStates_data();
  void cardStates();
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
    // A card whose state was never set can be reported lost like a usable one.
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
  // Static, so the hash is made once and shared by all rows of the run.
  static const QString hash = core::PasswordHash::Make(QStringLiteral("8888"), 1000);
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 2}, {"Code", "M2"}, {"UseFlag", "可用"}, {"Pwd", hash}}));
  if (flag != QLatin1String("-")) {
    QVariantMap row{{"ID", 1}, {"Code", "M1"}, {"Pwd", hash}};
    // For an empty flag the column is left out of the insert instead of being set to an empty
    // text.
    if (!flag.isEmpty()) row.insert("UseFlag", flag);
    QVERIFY(b.insert(QStringLiteral("Member"), row));
  }
  const doclist::CardChange c = doclist::ChangeCardState(b.db(), 1, lost, password);
  QCOMPARE(c.message, message);
  QCOMPARE(c.changed, message.isEmpty());
  // A change leads to 不可用 for a lost card and 可用 for a found one; a refusal must leave the flag
  // the row started with.
  const QString expected = message.isEmpty() ? (lost ? QStringLiteral("不可用") : QStringLiteral("可用")) : flag;
  // Without member 1 there is no state to read. The count of 1 shows that the call did not create
  // the missing member.
  if (flag != QLatin1String("-"))
    QCOMPARE(b.scalar(QStringLiteral("Select UseFlag From Member Where ID=1")).toString(), expected);
  else
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member")), 1);
  // The other member is never touched.
  QCOMPARE(b.scalar(QStringLiteral("Select UseFlag From Member Where ID=2")).toString(), QStringLiteral("可用"));
}

TV_TEST_GUILESS_MAIN(TestMemberCard)
#include "tst_membercard.moc"
