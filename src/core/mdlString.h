#pragma once
// Text helpers: the password scrambler for secrets that must be read back,
// pinyin initials, line-break removal, next codes and URL encoding.

#include <QString>

namespace core::mdlString {

// The scrambled form of a secret that the program must read back (the
// database server password of SysInfo.ini): two characters of a fixed
// 62-character alphabet per UTF-8 byte, with a random mask, so one text
// scrambles differently each time. It is no protection against a reader of
// the file: keep such files private. User passwords are never stored this
// way (see PasswordHash).
QString EncodePassword(const QString& plain);
// The plain text, or "" for an empty or damaged scrambled text.
QString DecodePassword(const QString& scrambled);
// The scrambler's alphabet, in its fixed order.
QString PasswordAlphabet();

// One character per input character: the pinyin initial (capital) of a
// GB2312 Chinese character, ASCII letters unchanged, "*" for everything else.
QString GetPinyinInitials(const QString& text);
// The text without CR and LF.
QString StripLineBreaks(const QString& text);
// The next code: "A099" -> "A100", "001" -> "002", "A01B" -> "A002", no digit -> "1".
QString IncrementCodeNumber(const QString& code);
// Every non-ASCII UTF-16 unit percent-encoded as UTF-8 ("%E5%90%8D"); ASCII stays.
QString UrlEncodeUtf8(const QString& text);

}  // namespace core::mdlString
