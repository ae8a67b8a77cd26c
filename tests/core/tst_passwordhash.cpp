/*
 * Checks that PasswordHash makes salted texts which Verify accepts for the right password and
 * refuses for others. A stored text carries its scheme, iteration count, salt and hash, separated
 * by dollar signs, so Verify needs nothing but that text and the typed password. The tests cover
 * fresh hashes, a fixed one from elsewhere and texts that are damaged or no hash at all. Many pass
 * 1000 iterations to Make, which costs less than a large count and changes nothing in the form.
 */
#include <QElapsedTimer>
#include <QtTest>

#include "core/PasswordHash.h"
#include "core/mdlString.h"
#include "support/TestRegistry.h"

using namespace core;

class TestPasswordHash : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void verifiesTheRightPasswordOnly_data();
  void verifiesTheRightPasswordOnly();
  void twoHashesOfOnePasswordDiffer();
  void defaultHashDescribesItself();
  void hashesStoredEarlierStillVerify();
  void textsThatAreNoHashNeverVerify_data();
  void textsThatAreNoHashNeverVerify();
};

void TestPasswordHash::verifiesTheRightPasswordOnly_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("ok");
  QTest::newRow("same") << "Front#1" << "Front#1" << true;
  QTest::newRow("case differs") << "Front#1" << "front#1" << false;
  QTest::newRow("one more character") << "Front#1" << "Front#12" << false;
  QTest::newRow("chinese") << QStringLiteral("收银员") << QStringLiteral("收银员") << true;
  // An empty password is hashed like any other: it verifies against its own hash, while the empty
  // stored text further down never does.
  QTest::newRow("empty against empty") << "" << "" << true;
  QTest::newRow("text against empty") << "" << "x" << false;
  QTest::newRow("empty against text") << "x" << "" << false;
}

void TestPasswordHash::verifiesTheRightPasswordOnly() {
  QFETCH(QString, password);
  QFETCH(QString, typed);
  QFETCH(bool, ok);
  const QString stored = PasswordHash::Make(password, 1000);
  QVERIFY(PasswordHash::IsHash(stored));
  QCOMPARE(PasswordHash::Verify(typed, stored), ok);
}

// The salt is the third part, index 2 for section(). As it is new each time, equal passwords
// cannot be found by comparing stored texts; they have to go through Verify.
void TestPasswordHash::twoHashesOfOnePasswordDiffer() {
  const QString a = PasswordHash::Make("same", 1000);
  const QString b = PasswordHash::Make("same", 1000);
  QVERIFY(a != b);
  QVERIFY(a.section('$', 2, 2) != b.section('$', 2, 2));  // fresh salt each time
  QVERIFY(PasswordHash::Verify("same", a));
  QVERIFY(PasswordHash::Verify("same", b));
}

void TestPasswordHash::defaultHashDescribesItself() {
  const QString stored = PasswordHash::Make("admin");
  const QStringList parts = stored.split('$');
  QCOMPARE(parts.size(), 4);
  QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
  QCOMPARE(parts[1].toInt(), PasswordHash::kIterations);
  // The sizes are those of the decoded bytes: 16 of salt and 32 of hash, the full output of
  // SHA-256.
  QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
  QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
  QVERIFY(PasswordHash::Verify("admin", stored));
  // Raising the work factor later must not break stored hashes.
  QVERIFY(PasswordHash::Verify("admin", PasswordHash::Make("admin", 5000)));
}

// A hash made by another PBKDF2-HMAC-SHA256 implementation (salt 00..0f,
// 1,000 iterations, the password as UTF-8): the stored texts of existing
// account sets must keep verifying whichever library computes the hash.
void TestPasswordHash::hashesStoredEarlierStillVerify() {
  // Verify must take the 1000 and the salt from this text and not from today's defaults, and must
  // turn the typed password into UTF-8, or the Chinese one would no longer match.
  const QString stored = QStringLiteral("pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$KyG7VnaDU9/gFZ/WwAJsUIWeGYNBrNN+tl9VcJD4Wyg=");
  QVERIFY(PasswordHash::Verify(QStringLiteral("收银员-1"), stored));
  QVERIFY(!PasswordHash::Verify(QStringLiteral("收银员-2"), stored));
  QVERIFY(!PasswordHash::Verify(QString(), stored));
}

void TestPasswordHash::textsThatAreNoHashNeverVerify_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("wellFormed");
  const QString good = PasswordHash::Make("pw", 1000);
  QString tampered = good;
  // The 32 bytes of hash end in one padding sign, so the third character from the end is real data
  // and changing it changes the decoded hash. The choice between A and B makes sure it really
  // differs.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  QTest::newRow("empty") << "" << "" << false;
  // A stored plain password must not match by simple equality, even when the typed text is the
  // same.
  QTest::newRow("plain text") << "pw" << "pw" << false;
  QTest::newRow("scrambled form") << mdlString::EncodePassword("pw") << "pw" << false;
  QTest::newRow("tampered hash") << tampered << "pw" << true;
  QTest::newRow("other scheme") << QString(good).replace("pbkdf2-sha256", "md5") << "pw" << false;
  QTest::newRow("zero iterations") << QString(good).replace("$1000$", "$0$") << "pw" << false;
  // The count is read from the stored text, so one this large must be refused before any hashing,
  // or a single Verify would run for two billion rounds.
  QTest::newRow("absurd iterations") << QString(good).replace("$1000$", "$2000000000$") << "pw" << false;
  QTest::newRow("missing part") << good.section('$', 0, 2) << "pw" << false;
}

// IsHash judges the form alone: the tampered text still passes as a hash and fails only in Verify,
// while the other rows fail both.
void TestPasswordHash::textsThatAreNoHashNeverVerify() {
  QFETCH(QString, stored);
  QFETCH(QString, typed);
  QFETCH(bool, wellFormed);
  QVERIFY(!PasswordHash::Verify(typed, stored));
  QCOMPARE(PasswordHash::IsHash(stored), wellFormed);
}

TV_TEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
