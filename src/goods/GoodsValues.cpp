#include "goods/GoodsValues.h"

#include <limits>

namespace goods::values {

using core::Decimal;

Decimal NumberOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QString) return Decimal::LeadingNumber(v.toString());
  return Decimal::FromVariant(v);
}

bool WholeNumber(Decimal v, int& out) {
  const qint64 n = v.round(0, Decimal::Rounding::HalfEven).toInt64();
  if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) return false;
  out = int(n);
  return true;
}

int WholeOr0(Decimal v) {
  int n = 0;
  return WholeNumber(v, n) ? n : 0;
}

QDateTime DateOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  const QString t = v.toString().trimmed();
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
    const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  return {};
}

QVariant Text(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

QString IntText(int v) { return QString::number(v); }

QString NumberText(Decimal v) { return v.toString(); }

QString RoundedText(Decimal v, int decimals) {
  return v.round(decimals, Decimal::Rounding::HalfEven).toString();
}

QString StockNumberText(Decimal v) { return v.isNegative() ? v.toString() : ' ' + v.toString(); }

QString DateText(const QDateTime& d) {
  if (!d.isValid()) return {};
  return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                 : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace goods::values
