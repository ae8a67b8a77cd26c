/*
 * Reads and writes single INI values through platform::Profile, using the path bound by
 * SpecifyIni. The string calls pass CheckFile first, which refuses an empty path with a message
 * and otherwise clears ErrorMsg. ReadInt goes straight to the profile and sets ErrorMsg only when
 * the value is empty.
 */
#include "core/clsIniFile.h"

#include <limits>

#include "core/Decimal.h"
#include "platform/Profile.h"

namespace core {

namespace {
constexpr int kReadStringBytes = 255;
constexpr int kReadStringExBytes = 511;

int utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
}  // namespace

// Adds up the UTF-8 length of whole characters and stops before the first that would pass the
// limit. Three Chinese characters of 3 bytes each with maxBytes 8 keep two, 6 bytes.
QString clsIniFile::CutToBytes(const QString& text, int maxBytes) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    // A surrogate pair is taken as one 4-byte character, so the cut cannot fall between its
    // halves.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    const int n = utf8Length(c);
    if (bytes + n > maxBytes) break;
    bytes += n;
    i += pair ? 2 : 1;
  }
  return text.left(i);
}

void clsIniFile::SpecifyIni(const QString& path, bool allowWrite) {
  path_ = path.trimmed();
  allowWrite_ = allowWrite;
}

bool clsIniFile::CheckFile() {
  if (path_.isEmpty()) {
    ErrorMsg = QStringLiteral("没有指定 INI 文件");
    return false;
  }
  ErrorMsg.clear();
  return true;
}

bool clsIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  if (!CheckFile()) {
    // Allowed writes without a file store nothing: there is no file to hold them.
    if (allowWrite_) ErrorMsg = QStringLiteral("写入失败");
    return false;
  }
  if (!platform::Profile::Write(path_, section, key, value)) {
    ErrorMsg = QStringLiteral("写入失败");
    return false;
  }
  return true;
}

QString clsIniFile::ReadString(const QString& section, const QString& key) {
  if (!CheckFile()) return {};
  return CutToBytes(platform::Profile::Read(path_, section, key).value_or(QString()), kReadStringBytes);
}

QVariant clsIniFile::ReadStringEx(const QString& section, const QString& key, const QVariant& dft) {
  if (!CheckFile()) return QString();
  const QString value = platform::Profile::Read(path_, section, key).value_or(QString());
  // Tested before trimming, so a value of blanks alone would give "" and not dft.
  if (value.isEmpty()) return dft;
  QString text = CutToBytes(value, kReadStringExBytes);
  // trimmed() does not count NUL as a blank, so NULs are turned into blanks first.
  text.replace(QChar(0), QChar(' '));
  return text.trimmed();
}

qint32 clsIniFile::ReadInt(const QString& section, const QString& key) {
  // A key with an empty value counts as missing, as with the classic profile call.
  const QString value = platform::Profile::Read(path_, section, key).value_or(QString());
  if (value.isEmpty()) {
    ErrorMsg = QStringLiteral("不能读取");
    return 0;
  }
  const std::int64_t n = Decimal::LeadingNumber(value).toInt64();
  // Clamped in 64 bits before narrowing: 3000000000 gives 2147483647 instead of wrapping to a
  // negative number.
  if (n > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
  if (n < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
  return static_cast<qint32>(n);
}

}  // namespace core
