/*
 * Sorts ADO type codes into the few kinds the forms handle, reads truth values from text and
 * builds picture addresses.
 */
#include "fields/FieldKinds.h"

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"

namespace fields {

bool IsNumericType(int t) { return (t >= 2 && t <= 6) || t == 14 || (t >= 16 && t <= 21) || t == 131; }

int GetFieldKind(int adoType) {
  if (IsNumericType(adoType)) return 1;
  if (adoType == 7 || (adoType >= 133 && adoType <= 135)) return 2;
  if (adoType == 11) return 3;
  return 0;
}

// Keeps a missing field (nullopt) apart from kind 0, which means a field that is there but neither
// number, date nor boolean.
std::optional<int> FieldKindOf(const core::Recordset& rs, const QString& field) {
  const int index = rs.FieldIndex(field);
  if (index < 0) return std::nullopt;
  return GetFieldKind(rs.FieldAdoType(index));
}

std::optional<bool> TruthValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  // Any parsed number counts, so "-1" is true and "0.00" is false.
  if (const auto n = core::Decimal::Parse(t)) return !n->isZero();
  return std::nullopt;
}

bool StrToBool(const QString& text) { return TruthValue(text).value_or(false); }

QString GetHttpUrl(const QString& storedPath) {
  // A copy, because the steps below change it and the global must stay as it is.
  QString server = params::gServerHTTP;
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  if (!server.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) server.prepend(QStringLiteral("http://"));
  return server + QLatin1Char('/') + storedPath;
}

}  // namespace fields
