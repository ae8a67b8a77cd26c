#pragma once
// Numbers kept as text (parameters, codes, permission lists) read the one way
// the system reads them: the number at the start of the text, 0 when none.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariant>

#include "core/Decimal.h"

namespace params {

inline core::Decimal NumberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return core::Decimal::LeadingNumber(value.toString());
  return core::Decimal::FromVariant(value);
}

// Rounded to a whole number; null and text without a number give 0.
inline qint64 WholeNumber(const QVariant& value) { return NumberOf(value).round(0).toInt64(); }
inline qint64 WholeNumber(const QString& text) { return WholeNumber(QVariant(text)); }

// A comma list of whole numbers from configuration ("1,27") as bound values:
// returns "?,?" and appends the numbers to `params`; other pieces are left
// out. Empty when the list holds no number.
inline QString BindNumberList(const QString& list, QVariantList& params) {
  QStringList marks;
  for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = part.trimmed().toLongLong(&ok);
    if (!ok) continue;
    params << n;
    marks << QStringLiteral("?");
  }
  return marks.join(QLatin1Char(','));
}

}  // namespace params
