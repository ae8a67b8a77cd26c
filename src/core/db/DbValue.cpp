#include "core/db/DbValue.h"

#include <cmath>
#include <mutex>

#include <QByteArray>
#include <QDateTime>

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
  if (!declType) return Kind::Other;
  const QByteArray d = QByteArray(declType).toUpper();
  if (d.contains("DATETIME") || d.contains("TIMESTAMP") || d == "DATE") return Kind::DateTime;
  if (d.contains("DECIMAL") || d.contains("MONEY") || d.contains("NUMERIC") || d.contains("CURRENCY"))
    return Kind::Decimal;
  if (d.contains("INT")) return Kind::Integer;
  if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT")) return Kind::Text;
  if (d.contains("BLOB")) return Kind::Bytes;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB")) return Kind::Double;
  return Kind::Other;
}

Kind KindFromPgField(const QSqlField& f) {
  switch (f.typeID()) {
    case 1700: return Kind::Decimal;                   // numeric
    case 1114: case 1184: case 1082: return Kind::DateTime;  // timestamp, timestamptz, date
    case 20: case 21: case 23: case 26: return Kind::Integer;
    case 700: case 701: return Kind::Double;
    case 17: return Kind::Bytes;
    case 25: case 1043: case 1042: return Kind::Text;
    default: break;
  }
  switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::ULongLong: return Kind::Integer;
    case QMetaType::QDateTime: case QMetaType::QDate: return Kind::DateTime;
    case QMetaType::QString: return Kind::Text;
    case QMetaType::QByteArray: return Kind::Bytes;
    default: return Kind::Other;
  }
}

bool IsNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
  }
}

QVariant ToSqlite(const QVariant& v) {
  if (IsNullValue(v)) return QVariant();
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toDouble();
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDate: return datefn::ToStored(v.toDate());
    case QMetaType::QDateTime: return datefn::ToStored(v.toDateTime());
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v;
  }
}

namespace {
QString wrapNegative(const QString& s) { return s.startsWith('-') ? '(' + s + ')' : s; }
}  // namespace

bool ToPgLiteral(const QVariant& v, QString& out) {
  if (IsNullValue(v)) {
    out = QStringLiteral("NULL");
    return true;
  }
  if (v.userType() == qMetaTypeId<Decimal>()) {
    // A bare numeric literal stays exact; negatives are parenthesised so that
    // "x -?" can never turn into a comment.
    out = wrapNegative(v.value<Decimal>().toString());
    return true;
  }
  switch (v.typeId()) {
    case QMetaType::Bool: out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0"); return true;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long:
      out = wrapNegative(QString::number(v.toLongLong()));
      return true;
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::ULong:
      out = QString::number(v.toULongLong());
      return true;
    case QMetaType::Double: case QMetaType::Float: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) {
        out = QStringLiteral("NULL");
        return true;
      }
      out = wrapNegative(QString::number(d, 'g', 17));
      return true;
    }
    case QMetaType::QDate: out = '\'' + datefn::ToStored(v.toDate()) + '\''; return true;
    case QMetaType::QDateTime: out = '\'' + datefn::ToStored(v.toDateTime()) + '\''; return true;
    case QMetaType::QTime: out = '\'' + v.toTime().toString(QStringLiteral("HH:mm:ss")) + '\''; return true;
    case QMetaType::QByteArray:
      out = QStringLiteral("'\\x") + QString::fromLatin1(v.toByteArray().toHex()) + QStringLiteral("'::bytea");
      return true;
    default: break;
  }
  QString s = v.toString();
  if (s.contains(QChar(0))) return false;
  // The session runs with standard_conforming_strings on, so a backslash is an
  // ordinary character and doubling the quote is the whole escaping.
  s.replace('\'', QLatin1String("''"));
  out = '\'' + s + '\'';
  return true;
}

QVariant FromEngine(const QVariant& raw, Kind kind) {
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
      if (kind == Kind::Decimal) return QVariant::fromValue(Decimal(static_cast<long long>(raw.toLongLong())));
      const qlonglong x = raw.toLongLong();
      if (x >= INT_MIN && x <= INT_MAX) return int(x);
      return x;
    }
    case QMetaType::Double:
      if (kind == Kind::Decimal) return QVariant::fromValue(Decimal::FromDouble(raw.toDouble()));
      return raw;
    case QMetaType::QString:
      if (kind == Kind::Decimal) {
        if (auto d = Decimal::Parse(raw.toString())) return QVariant::fromValue(*d);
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
      return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    }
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
    case QMetaType::Double: return Decimal::FromDouble(v.toDouble()).toString();
    default: return v.toString();
  }
}

}  // namespace dbvalue
}  // namespace core
