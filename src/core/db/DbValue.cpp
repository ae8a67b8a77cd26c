/*
 * Converts values between QVariant and the two database engines. On the way in, ToSqlite fills a
 * reusable SqliteValue and ToPgParam a PgParam with its type oid, and both turn null values into
 * NULL. On the way out, FromPgText reads the server's text by oid, while FromEngine shapes a raw
 * value by the Kind of its column, which comes from the declared type or the oid. A Decimal
 * travels to PostgreSQL as exact text but to SQLite as a double, and FromEngine makes it a Decimal
 * again when the column's Kind says so.
 */
#include "core/db/DbValue.h"

#include <climits>
#include <cmath>
#include <mutex>

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringEncoder>

#include "core/Decimal.h"
#include "core/db/DateFuncs.h"

namespace core {

void RegisterDbMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    qRegisterMetaType<Decimal>();
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
    QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
    QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) { return qlonglong(d.toInt64()); });
    QMetaType::registerConverter<Decimal, int>([](const Decimal& d) { return int(d.toInt64()); });
  });
}

namespace dbvalue {

Kind KindFromSqliteDecl(const char* declType) {
  // SQLite gives no declared type for a column that is an expression, so such a column has no Kind
  // of its own.
  if (!declType) return Kind::Other;
  const QByteArray d = QByteArray(declType).toUpper();
  // These are substring tests, so their order decides. Dates and decimals are picked out before
  // the rest, which follows the order of SQLite's own affinity rules. For example, "nvarchar(50)"
  // contains CHAR and is Text, and "decimal(18,4)" is Decimal. DATE has to match the whole
  // declaration.
  if (d.contains("DATETIME") || d.contains("TIMESTAMP") || d == "DATE") return Kind::DateTime;
  if (d.contains("DECIMAL") || d.contains("MONEY") || d.contains("NUMERIC") || d.contains("CURRENCY"))
    return Kind::Decimal;
  if (d.contains("INT")) return Kind::Integer;
  if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT")) return Kind::Text;
  if (d.contains("BLOB")) return Kind::Bytes;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB")) return Kind::Double;
  return Kind::Other;
}

namespace {
// PostgreSQL type oids the layer tells apart.
enum PgType : unsigned int {
  kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
  kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114,
  kTimestamptz = 1184, kNumeric = 1700
};
}  // namespace

Kind KindFromPgType(unsigned int type) {
  switch (type) {
    case kNumeric: return Kind::Decimal;
    case kTimestamp: case kTimestamptz: case kDate: return Kind::DateTime;
    case kInt8: case kInt2: case kInt4: case kOid: return Kind::Integer;
    case kFloat4: case kFloat8: return Kind::Double;
    case kBytea: return Kind::Bytes;
    case kText: case kVarchar: case kBpchar: return Kind::Text;
    // Bool and time end here as well: they have no Kind, though FromPgText does read bool by its
    // oid.
    default: return Kind::Other;
  }
}

Kind KindFromPgField(const QSqlField& f) {
  // The oid decides wherever it is known; the Qt type the driver chose is only the fallback.
  if (const Kind k = KindFromPgType(unsigned(f.typeID())); k != Kind::Other) return k;
  switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::ULongLong: return Kind::Integer;
    case QMetaType::QDateTime: case QMetaType::QDate: return Kind::DateTime;
    case QMetaType::QString: return Kind::Text;
    case QMetaType::QByteArray: return Kind::Bytes;
    default: return Kind::Other;
  }
}

bool IsNullValue(const QVariant& v) {
  // In Qt 6 a QVariant holding a null QString or an invalid date is not itself null, so the switch
  // below looks inside the value. QString() therefore counts as NULL, while an empty text that is
  // not null stays a text.
  if (!v.isValid() || v.isNull()) return true;
  // Read in place: this runs for every value a statement binds.
  switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
  }
}

namespace {
// A text as UTF-8 into the buffer kept for its place, reusing its room: plain
// ASCII (codes, dates, numbers) is copied as it is, the rest from its first
// other character encoded in place.
void utf8Into(QStringView text, QByteArray& out) {
  const qsizetype n = text.size();
  // The buffer may share its data with a caller's QByteArray, because ToSqlite assigns byte values
  // without a deep copy. Resizing it would first copy contents that are about to be overwritten,
  // so a new array is taken. A null buffer has nothing to share and goes on below.
  if (!out.isDetached() && !out.isNull()) {
    out = text.toUtf8();
    return;
  }
  out.resize(n);
  char* to = out.data();
  const char16_t* from = text.utf16();
  qsizetype i = 0;
  // An ASCII character is one UTF-16 unit and one byte, so n bytes are enough for this loop.
  for (; i < n && from[i] < 0x80; ++i) to[i] = char(from[i]);
  if (i == n) return;
  QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // requiredSpace is an upper bound, and the last resize cuts the array to what was written. The
  // resize may move the data, so the pointer is fetched again instead of using "to". For "A1é" the
  // loop stops at i = 2, the encoder adds two bytes, and the final size is 4.
  out.resize(i + utf8.requiredSpace(n - i));
  const char* end = utf8.appendToBuffer(out.data() + i, text.mid(i));
  out.resize(end - out.constData());
}
}  // namespace

void ToSqlite(const QVariant& v, SqliteValue& out) {
  using T = SqliteValue::Type;
  // Texts and numbers first, read in place: most values bound are these. A
  // null text is NULL (a typed NULL holds a null text too); a typed NULL
  // number is NULL.
  const QMetaType type = v.metaType();
  // Only the member that belongs to the chosen type is written. The others keep what an earlier
  // value left in them, so out must be read by its type.
  if (type == QMetaType::fromType<QString>()) {
    const auto* text = static_cast<const QString*>(v.constData());
    if (text->isNull()) {
      out.type = T::Null;
    } else {
      out.type = T::Text;
      utf8Into(*text, out.bytes);
    }
    return;
  }
  const bool decimal = type == QMetaType::fromType<Decimal>();
  if (decimal || type == QMetaType::fromType<int>()) {
    if (v.isNull()) {
      out.type = T::Null;
    } else if (decimal) {
      out.type = T::Double;
      out.real = static_cast<const Decimal*>(v.constData())->toDouble();
    } else {
      out.type = T::Integer;
      out.integer = *static_cast<const int*>(v.constData());
    }
    return;
  }
  // Catches an invalid variant and the null forms of the remaining types, so the switch below sees
  // real values only.
  if (IsNullValue(v)) {
    out.type = T::Null;
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
      out.type = T::Integer;
      out.integer = v.toBool() ? 1 : 0;
      return;
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::ULongLong:
      out.type = T::Integer;
      out.integer = v.toLongLong();
      return;
    case QMetaType::Double: case QMetaType::Float:
      out.type = T::Double;
      out.real = v.toDouble();
      return;
    case QMetaType::QByteArray:
      out.type = T::Bytes;
      // A shared copy, not a deep one; utf8Into checks for this when the same SqliteValue later
      // takes a text.
      out.bytes = *static_cast<const QByteArray*>(v.constData());
      return;
    // SQLite has no date type, so dates are kept as text in the form of datefn::ToStored, which
    // ToText uses as well.
    case QMetaType::QDate: out.type = T::Text; utf8Into(datefn::ToStored(v.toDate()), out.bytes); return;
    case QMetaType::QDateTime:
      out.type = T::Text;
      utf8Into(datefn::ToStored(*static_cast<const QDateTime*>(v.constData())), out.bytes);
      return;
    case QMetaType::QTime: out.type = T::Text; out.bytes = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8(); return;
    default:
      out.type = T::Text;
      out.bytes = v.toString().toUtf8();
      return;
  }
}

bool ToPgParam(const QVariant& v, PgParam& out) {
  // Clears whatever an earlier value left, so each branch sets only what differs from a fresh
  // PgParam.
  out = PgParam();
  if (IsNullValue(v)) {
    out.null = true;
    return true;
  }
  // Numbers keep the type a bare literal of them had, so arithmetic and
  // comparisons resolve as before; texts and dates are typed by their place.
  if (v.userType() == qMetaTypeId<Decimal>()) {
    out.data = v.value<Decimal>().toString().toLatin1();
    out.type = kNumeric;
    return true;
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
      // Sent as an integer because PostgreSQL does not cast a boolean to an integer column by
      // itself. FromEngine likewise turns a Bool into 1 or 0.
      out.data = v.toBool() ? "1" : "0";
      out.type = kInt4;
      return true;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UShort: case QMetaType::UChar:
      out.data = QByteArray::number(v.toLongLong());
      out.type = kInt4;
      return true;
    case QMetaType::LongLong: case QMetaType::Long: case QMetaType::UInt: case QMetaType::ULong: {
      const qlonglong x = v.toLongLong();
      out.data = QByteArray::number(x);
      // The size of the value picks the type, not its C++ type: 2147483647 goes as int4 and
      // 2147483648 as int8.
      out.type = x >= INT_MIN && x <= INT_MAX ? kInt4 : kInt8;
      return true;
    }
    case QMetaType::ULongLong:
      out.data = QByteArray::number(v.toULongLong());
      // The upper half of the unsigned range does not fit int8, which ends at 9223372036854775807,
      // so numeric is used.
      out.type = kNumeric;
      return true;
    case QMetaType::Double: case QMetaType::Float: {
      const double d = v.toDouble();
      // NaN and the infinities are stored as NULL.
      if (!std::isfinite(d)) {
        out.null = true;
        return true;
      }
      // Seventeen significant digits are enough to restore any double exactly; 0.1 goes out as
      // 0.10000000000000001.
      out.data = QByteArray::number(d, 'g', 17);
      out.type = kFloat8;
      return true;
    }
    case QMetaType::QDate: out.data = datefn::ToStored(v.toDate()).toLatin1(); out.type = kTimestamp; return true;
    case QMetaType::QDateTime: out.data = datefn::ToStored(v.toDateTime()).toLatin1(); out.type = kTimestamp; return true;
    case QMetaType::QTime: out.data = v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1(); return true;
    case QMetaType::QByteArray:
      out.data = v.toByteArray();
      out.type = kBytea;
      // Raw bytes in the binary format need no escaping and may contain zero bytes.
      out.binary = true;
      return true;
    default: break;
  }
  const QString s = v.toString();
  // PostgreSQL text cannot hold a zero character, so the value is refused instead of being cut
  // short there. This is the one case that returns false.
  if (s.contains(QChar(0))) return false;
  out.data = s.toUtf8();
  return true;
}

namespace {

// Reads count digits starting at from, or gives -1 when one of them is not a digit, so that a real
// 0 stays distinct. The caller has to make sure the range lies inside the text.
int digitsAt(const char* t, int from, int count) {
  int v = 0;
  for (int i = from; i < from + count; ++i) {
    if (t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// "yyyy-MM-dd HH:mm:ss" as the server writes a timestamp(0); invalid for
// any other form (fractions, an era, infinity), which the general reading takes.
QDateTime plainTimestamp(const char* t, int length) {
  // The length is tested first, which keeps every index below inside the text.
  if (length != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return {};
  const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
  const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), sec = digitsAt(t, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0) return {};
  const QDate date(y, mo, d);
  const QTime time(h, mi, sec);
  // Digits alone do not make a date: month 13 or 30 February passes the checks above and is
  // stopped here.
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

}  // namespace

QVariant FromPgText(const char* text, int length, unsigned int type) {
  // The common kinds are read straight from the server's text: a result of
  // many rows reads one value per cell.
  switch (type) {
    case kText: case kVarchar: case kBpchar: return QString::fromUtf8(text, length);
    case kNumeric:
      // Money and quantities come typed, so that reading a field again does
      // not parse it again.
      if (auto d = Decimal::Parse(QString::fromLatin1(text, length))) return QVariant::fromValue(*d);
      // Text that does not parse as a Decimal is handed on as it came, so nothing is lost.
      return QString::fromLatin1(text, length);
    case kTimestamp:
      if (const QDateTime dt = plainTimestamp(text, length); dt.isValid()) return dt;
      // Goes on to the second switch, which also reads fractions of a second.
      break;
    default: break;
  }
  const QByteArray raw(text, length);
  switch (type) {
    case kInt8: case kInt2: case kInt4: case kOid: return raw.toLongLong();
    case kFloat4: case kFloat8: {
      bool ok = false;
      const double d = raw.toDouble(&ok);
      return ok ? QVariant(d) : QVariant(QString::fromLatin1(raw));
    }
    case kBool: return raw == "t";
    // The server's hex form starts with \x, two digits to a byte: \x4142 gives the bytes "AB".
    // Text without that prefix is returned unchanged.
    case kBytea: return raw.startsWith("\\x") ? QByteArray::fromHex(raw.mid(2)) : raw;
    case kDate: return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case kTimestamp: case kTimestamptz: {
      QString t = QString::fromLatin1(raw);
      // Position 10 is the space between date and time, which becomes the ISO "T". With the offset
      // step below, "2024-03-05 14:07:09.5+05" turns into "2024-03-05T14:07:09.5+05:00". An offset
      // such as "+05:30" does not match the pattern and stays.
      t.replace(10, 1, QLatin1Char('T'));
      // "+05" is how the server writes a whole-hour offset.
      static const QRegularExpression shortOffset(QStringLiteral("([+-]\\d\\d)$"));
      t.replace(shortOffset, QStringLiteral("\\1:00"));
      const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
      // A value with no calendar date, such as "infinity", comes back as the server's own text,
      // not the altered copy.
      if (!dt.isValid()) return QString::fromLatin1(raw);
      // Only timestamptz names a moment in a zone, so only it is moved to local time.
      return type == kTimestamptz ? dt.toLocalTime() : dt;
    }
    default: return QString::fromUtf8(raw);
  }
}

QVariant FromEngine(const QVariant& raw, Kind kind) {
  // A null keeps the type of its column, so a caller can still tell an empty number from an empty
  // text; a Kind without a case of its own gives a null QString.
  if (raw.isNull()) {
    switch (kind) {
      case Kind::Integer: return QVariant(QMetaType::fromType<int>());
      case Kind::Decimal: return QVariant(QMetaType::fromType<Decimal>());
      case Kind::Double: return QVariant(QMetaType::fromType<double>());
      case Kind::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
      case Kind::Bytes: return QVariant(QMetaType::fromType<QByteArray>());
      default: return QVariant(QMetaType::fromType<QString>());
    }
  }
  switch (raw.typeId()) {
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Int: case QMetaType::UInt: {
      // SQLite stores a whole number in a NUMERIC column as an integer, so an amount of 5.00 can
      // arrive as 5 and still has to become a Decimal.
      if (kind == Kind::Decimal) return QVariant::fromValue(Decimal(static_cast<long long>(raw.toLongLong())));
      const qlonglong x = raw.toLongLong();
      // Values that fit are narrowed to int, so the type depends on the value and not on the width
      // of the column. 3000000000 stays a qlonglong.
      if (x >= INT_MIN && x <= INT_MAX) return int(x);
      return x;
    }
    case QMetaType::Double:
      if (kind == Kind::Decimal) return QVariant::fromValue(Decimal::FromDouble(raw.toDouble()));
      return raw;
    case QMetaType::QString:
      if (kind == Kind::Decimal) {
        if (auto d = Decimal::Parse(raw.toString())) return QVariant::fromValue(*d);
        // Text that cannot be read as the column's Kind is returned unchanged, here and for dates
        // below.
        return raw;
      }
      if (kind == Kind::DateTime) {
        const QDateTime dt = datefn::Parse(raw.toString());
        return dt.isValid() ? QVariant(dt) : raw;
      }
      return raw;
    case QMetaType::QDateTime: {
      // timestamp(0) carries no fractions: the engine's value is already ours.
      const QDateTime dt = raw.toDateTime();
      if (dt.time().msec() == 0) return raw;
      // Fractions are cut off, not rounded: 14:07:09.900 becomes 14:07:09.
      return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    }
    // A date becomes a QDateTime at midnight, so date and timestamp columns give callers one type.
    case QMetaType::QDate: return QDateTime(raw.toDate(), QTime(0, 0));
    case QMetaType::Bool: return raw.toBool() ? 1 : 0;
    default: return raw;
  }
}

QString ToText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
  switch (v.typeId()) {
    case QMetaType::QDateTime: return datefn::ToStored(v.toDateTime());
    case QMetaType::QDate: return datefn::ToStored(v.toDate());
    // Takes the same route through Decimal as FromEngine, so a double and the Decimal read from it
    // show the same text.
    case QMetaType::Double: return Decimal::FromDouble(v.toDouble()).toString();
    default: return v.toString();
  }
}

}  // namespace dbvalue
}  // namespace core
