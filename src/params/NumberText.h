#pragma once
// Numbers kept as text (parameters, codes, permission lists) read the one way
// the system reads them: the number at the start of the text, 0 when none.

#include <QString>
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

}  // namespace params
