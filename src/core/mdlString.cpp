/*
 * Converts texts for storage, lookup and URLs, without keeping state between calls. EncodePassword
 * and DecodePassword are a pair tied together by the order of kAlphabet and by the way two indices
 * pack one byte, so a change to one needs the same change in the other. The other functions stand
 * alone: initials go character by character through initialOf and the GBK codec, and the URL
 * encoder builds its UTF-8 bytes arithmetically.
 */
#include "core/mdlString.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtCore5Compat/QTextCodec>

namespace core::mdlString {

namespace {

// Fixed for ever: every stored scrambled text depends on this order.
const QString kAlphabet = QStringLiteral("6NVhyvsdYRZwpODbe93m0fB2gClITWjAaLcGzKto8nkFr4xQqMSEuH5XJiUP17");

// The table must stay in ascending order of code, because initialOf keeps the last start that is
// not above the character. I, U and V are absent, as no pinyin syllable begins with them.
struct PinyinStart {
  int code;
  char letter;
};
// The first character of each initial in the pinyin-ordered block of GB2312.
constexpr PinyinStart kPinyinStarts[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};

QChar initialOf(QChar c, QTextCodec* gbk) {
  if (c.unicode() < 0x80) return c.isLetter() ? c : QChar('*');
  // Half of a surrogate pair cannot be converted alone, so a character outside the basic plane
  // yields two asterisks.
  if (!gbk || c.isSurrogate()) return QChar('*');
  const QByteArray bytes = gbk->fromUnicode(QString(c));
  // Anything but a two-byte code (a character GBK cannot hold) is no Chinese character.
  if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) < 0x81) return QChar('*');
  const int code = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
  // Codes below the first start keep the asterisk. 0xB0C4 still falls under A, while 0xB0C5 is
  // already B.
  QChar letter('*');
  for (const PinyinStart& s : kPinyinStarts)
    if (code >= s.code) letter = QChar(s.letter);
  return letter;
}

void appendPercent(QString& out, int byte) {
  out += '%' + QStringLiteral("%1").arg(byte, 2, 16, QChar('0')).toUpper();
}

}  // namespace

QString PasswordAlphabet() { return kAlphabet; }

QString EncodePassword(const QString& plain) {
  if (plain.isEmpty()) return {};
  const QByteArray bytes = plain.toUtf8();
  QString out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    // The mask is 0 to 5 and touches only the low three bits, so x stays within 0 to 255. The
    // second index is then at most 8 * 4 + 5 = 37, inside the alphabet. Byte 65 with mask 3 gives
    // x = 66 and the indices 4 and 11.
    const int r = static_cast<int>(QRandomGenerator::global()->bounded(6));
    const int x = static_cast<unsigned char>(ch) ^ r;
    out += kAlphabet[x % 62];
    out += kAlphabet[8 * (x / 62) + r];
  }
  return out;
}

QString DecodePassword(const QString& scrambled) {
  QByteArray bytes;
  for (qsizetype i = 0; i < scrambled.size(); i += 2) {
    const qsizetype a = kAlphabet.indexOf(scrambled[i]);
    const qsizetype b = i + 1 < scrambled.size() ? kAlphabet.indexOf(scrambled[i + 1]) : 0;
    if (a < 0 || b < 0) return {};
    // Undoes the packing: indices 4 and 11 give d = 1, x = 66 and mask 3, and 66 ^ 3 is 65 again.
    const qsizetype d = b / 8;
    const qsizetype x = 62 * d + a;
    // Two alphabet characters can express up to 62 * 7 + 61 = 495, but a scrambled byte never
    // exceeds 255.
    if (x > 255) return {};
    bytes += static_cast<char>(x ^ (b - 8 * d));
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  return utf8.hasError() ? QString() : text;
}

QString GetPinyinInitials(const QString& text) {
  QTextCodec* gbk = QTextCodec::codecForName("GBK");
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) out += initialOf(c, gbk);
  return out;
}

QString StripLineBreaks(const QString& text) {
  QString out = text;
  out.remove('\n');
  out.remove('\r');
  return out;
}

QString IncrementCodeNumber(const QString& code) {
  qsizetype first = 0;
  while (first < code.size() && !(code[first] >= '0' && code[first] <= '9')) ++first;
  if (first == code.size()) return QStringLiteral("1");
  const QString prefix = code.left(first);
  // The width covers everything after the prefix, not just the digits. In "A01B" it is 3, so the
  // result is "A002" and the B is dropped.
  const qsizetype width = code.size() - first;
  qsizetype end = first;
  while (end < code.size() && code[end] >= '0' && code[end] <= '9') ++end;
  // Counting in decimal text keeps codes of any length exact.
  QString digits = code.mid(first, end - first);
  qsizetype i = digits.size() - 1;
  // Trailing nines turn to zero and the carry moves left: "099" becomes "000" with i at 0, then
  // "100". If i runs below 0, all digits were nines and a 1 goes in front.
  for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
  if (i < 0)
    digits.prepend('1');
  else
    digits[i] = QChar(digits[i].unicode() + 1);
  while (digits.size() > 1 && digits[0] == '0') digits.remove(0, 1);
  // Padding only fills up and does not cut, so "A99" grows to "A100".
  return prefix + digits.rightJustified(width, '0');
}

QString UrlEncodeUtf8(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const int u = c.unicode();
    if (u <= 127) {
      out += c;
    } else if (u <= 2047) {
      appendPercent(out, 0xC0 + u / 64);
      appendPercent(out, 0x80 + u % 64);
    } else {
      // U+540D (21517) splits into 5, 16 and 13, which gives E5, 90 and 8D.
      appendPercent(out, 0xE0 + u / 4096);
      appendPercent(out, 0x80 + (u / 64) % 64);
      appendPercent(out, 0x80 + u % 64);
    }
  }
  return out;
}

}  // namespace core::mdlString
