/*
 * Checks the text helpers for pinyin initials, line breaks, running codes and URL encoding, and
 * the reversible password scrambler. Where a slot has a _data partner, QtTest fills the table from
 * it first and then runs the slot once per row. The scrambler turns each UTF-8 byte into two
 * alphabet characters, the first tied to the byte's remainder by 62 and the second to its quotient
 * plus a varying mask. Its tests therefore compare decoded text, lengths and index ranges, not
 * fixed scrambled strings.
 */
#include <QSet>
#include <QtTest>

#include "core/mdlString.h"
#include "support/TestRegistry.h"

using namespace core::mdlString;

class TestStrings : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pinyinInitials_data();
  void pinyinInitials();
  void stripLineBreaks();
  void incrementCodeNumber_data();
  void incrementCodeNumber();
  void urlEncodeUtf8_data();
  void urlEncodeUtf8();

  void scramblerRoundTrip_data();
  void scramblerRoundTrip();
  void scramblerUsesItsAlphabetOnly();
  void scrambledTextsDifferFromCallToCall();
  void damagedScrambledTextsDecodeToEmpty_data();
  void damagedScrambledTextsDecodeToEmpty();
  void oddLengthDecodesLastCharacterAlone();
};

void TestStrings::pinyinInitials_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("initials");
  QTest::newRow("empty") << "" << "";
  // Letters keep their case, while digits become stars like other characters without an initial.
  QTest::newRow("mixed name") << QStringLiteral("洗浴城Ab123") << "XYCAb***";
  QTest::newRow("range start A") << QStringLiteral("啊") << "A";
  QTest::newRow("range start B") << QStringLiteral("芭") << "B";
  QTest::newRow("last of A before B") << QStringLiteral("澳") << "A";
  QTest::newRow("range start Z") << QStringLiteral("匝") << "Z";
  // This character is read chu, yet Z is expected: past the pinyin-ordered part the lookup goes by
  // code position, not by reading.
  QTest::newRow("radical-ordered block") << QStringLiteral("亍") << "Z";
  QTest::newRow("full-width comma") << QStringLiteral("，") << "*";
  QTest::newRow("brackets and blank") << "[{ }" << "****";
  QTest::newRow("words") << QStringLiteral("足浴按摩技师") << "ZYAMJS";
  QTest::newRow("pinyin O and P") << QStringLiteral("哦啪") << "OP";
  // One emoji is two UTF-16 units, and each unit gives its own star.
  QTest::newRow("outside GBK") << QStringLiteral("😀") << "**";
}

void TestStrings::pinyinInitials() {
  QFETCH(QString, text);
  QFETCH(QString, initials);
  QCOMPARE(GetPinyinInitials(text), initials);
}

void TestStrings::stripLineBreaks() {
  QCOMPARE(StripLineBreaks("a\r\nb\rc\nd\te f"), QStringLiteral("abcd\te f"));
  QCOMPARE(StripLineBreaks(""), QString());
}

void TestStrings::incrementCodeNumber_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("next");
  QTest::newRow("zeros kept") << "001" << "002";
  QTest::newRow("carry into prefix width") << "A099" << "A100";
  QTest::newRow("grows beyond width") << "999" << "1000";
  // The width counts everything after the prefix: 01B is three characters, so 1 + 1 = 2 is padded
  // to 002.
  QTest::newRow("trailing letters dropped, width kept") << "A01B" << "A002";
  // Without a digit there is nothing to count from, so the text is dropped and the result starts
  // at 1.
  QTest::newRow("no digit") << "ABC" << "1";
  QTest::newRow("empty") << "" << "1";
  // The number exceeds the unsigned 64-bit maximum, so the carry has to work without a machine
  // integer.
  QTest::newRow("longer than 64 bits") << "K99999999999999999999" << "K100000000000000000000";
  QTest::newRow("chinese prefix") << QStringLiteral("房间09") << QStringLiteral("房间10");
}

void TestStrings::incrementCodeNumber() {
  QFETCH(QString, code);
  QFETCH(QString, next);
  QCOMPARE(IncrementCodeNumber(code), next);
}

void TestStrings::urlEncodeUtf8_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("encoded");
  // Blanks, percent signs and question marks pass through, so an existing %20 is not escaped
  // twice.
  QTest::newRow("ascii unchanged") << "C:/a b/%20x.jpg?" << "C:/a b/%20x.jpg?";
  QTest::newRow("two bytes") << QStringLiteral("é") << "%C3%A9";
  QTest::newRow("three bytes U+5000..5FFF") << QStringLiteral("图") << "%E5%9B%BE";
  QTest::newRow("mixed") << QStringLiteral("/照片/1.png") << "/%E7%85%A7%E7%89%87/1.png";
  // Each surrogate half takes the three-byte form, as with 16-bit units.
  QTest::newRow("surrogate halves") << QString::fromUcs4(U"\U0001F600") << "%ED%A0%BD%ED%B8%80";
}

void TestStrings::urlEncodeUtf8() {
  QFETCH(QString, text);
  QFETCH(QString, encoded);
  QCOMPARE(UrlEncodeUtf8(text), encoded);
}

void TestStrings::scramblerRoundTrip_data() {
  QTest::addColumn<QString>("plain");
  QTest::newRow("empty") << "";
  QTest::newRow("ascii") << "sa#Pass 123";
  QTest::newRow("chinese") << QStringLiteral("密码");
  QTest::newRow("mixed") << QStringLiteral("ab管理员9");
  QTest::newRow("high bytes") << QStringLiteral("ÿþ");
  QTest::newRow("more than 255 bytes") << QString(300, 'z') + QStringLiteral("洗浴");
}

void TestStrings::scramblerRoundTrip() {
  QFETCH(QString, plain);
  const QString scrambled = EncodePassword(plain);
  // Length follows bytes, not characters: the two Chinese characters of one row are 6 bytes and
  // give 12 characters.
  QCOMPARE(scrambled.size(), plain.toUtf8().size() * 2);
  QCOMPARE(DecodePassword(scrambled), plain);
}

void TestStrings::scramblerUsesItsAlphabetOnly() {
  const QString alphabet = PasswordAlphabet();
  QCOMPARE(alphabet.size(), 62);
  // No duplicates, so each character has one index. With the check below, 62 distinct ASCII
  // letters and digits are the whole set of 26 + 26 + 10.
  QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 62);
  for (QChar c : alphabet) QVERIFY(c.unicode() < 128 && c.isLetterOrNumber());
  const QString scrambled = EncodePassword(QString(80, QChar(0xFF)) + QStringLiteral("管理"));
  for (int i = 0; i < scrambled.size(); ++i) {
    QVERIFY(alphabet.contains(scrambled[i]));
    // Odd positions hold the quotient. A byte's highest is 255 / 62 = 4, and 4 * 8 plus a mask of
    // at most 5 gives index 37.
    if (i % 2 == 1) QVERIFY(alphabet.indexOf(scrambled[i]) <= 37);
  }
}

void TestStrings::scrambledTextsDifferFromCallToCall() {
  const QString plain = QStringLiteral("front-desk-01");
  const QString a = EncodePassword(plain);
  const QString b = EncodePassword(plain);
  QVERIFY(a != b);  // 13 independent masks: equal only with chance 6^-13
  QCOMPARE(DecodePassword(a), plain);
  QCOMPARE(DecodePassword(b), plain);
}

void TestStrings::damagedScrambledTextsDecodeToEmpty_data() {
  QTest::addColumn<QString>("scrambled");
  const QString a = PasswordAlphabet();
  // Index 2 is the first character of the second pair. One bad character empties the whole result,
  // including the intact a and c.
  QTest::newRow("blank") << EncodePassword("abc").replace(2, 1, " ");
  QTest::newRow("punctuation") << QStringLiteral("%1%2!").arg(a[1], a[2]);
  // 62 * 4 + 61 > 255: no encoder makes this pair.
  QTest::newRow("byte above 255") << QString(a[61]) + a[32];
  // Bytes that are no UTF-8 text: a lone continuation byte 0x80 (x = 128: 128 % 62 = 4, 128 / 62 = 2).
  QTest::newRow("not UTF-8") << QString(a[4]) + a[16];
}

void TestStrings::damagedScrambledTextsDecodeToEmpty() {
  QFETCH(QString, scrambled);
  QCOMPARE(DecodePassword(scrambled), QString());
}

void TestStrings::oddLengthDecodesLastCharacterAlone() {
  const QString a = PasswordAlphabet();
  QCOMPARE(DecodePassword(EncodePassword("ab") + a[49]), QStringLiteral("ab1"));  // value 49 = '1'
  // Letter case matters: the other case is another value, or none.
  const QString s = EncodePassword("Secret");
  // The first character may be a digit, which has no other case; the text then stays unchanged and
  // the check below is skipped.
  QString flipped = s;
  flipped[0] = flipped[0].isUpper() ? flipped[0].toLower() : flipped[0].toUpper();
  if (flipped[0] != s[0]) QVERIFY(DecodePassword(flipped) != QStringLiteral("Secret"));
}

TV_TEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
