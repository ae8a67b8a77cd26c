/*
 * Helpers that choose the sales view, join conditions to SQL, read a decimal and count days.
 */
#include "analyses/AnlyCommon.h"

#include <cmath>

#include <QDateTime>

#include "core/Globals.h"

namespace analyses {

QString SaleLineView() { return core::gUseYLStockView == 1 ? QStringLiteral("v_cjSaleYL") : QStringLiteral("v_cjSale"); }

QString AndCondition(const fields::SqlCondition& cond) {
  const QString text = cond.text.trimmed();
  if (text.isEmpty()) return {};
  // The fourth character must end the word: "and x=1" counts as starting with it, "Android=1"
  // doesn't.
  const bool startsWithAnd =
      text.startsWith(QLatin1String("and"), Qt::CaseInsensitive) && (text.size() == 3 || !text.at(3).isLetterOrNumber());
  return (startsWithAnd ? QStringLiteral("  ") : QStringLiteral(" and ")) + text;
}

core::Decimal ScalarDecimal(core::DbTool& db, const QString& sql, const QVariantList& params, const QString& procedure) {
  const QVariant v = db.Scalar(sql, params);
  if (!v.isValid() && !db.LastError().isEmpty()) kAnlyLog.Error(procedure, QString(), db.LastError());
  return core::Decimal::FromVariant(v);
}

int PeriodDays(const QDateTime& begin, const QDateTime& end) {
  // The end second is included: 06:00:00 to 05:59:59 next day is 86399 + 1 seconds, exactly one
  // day; one second more rounds up to 2.
  const qint64 secs = begin.secsTo(end) + 1;
  if (secs <= 0) return 1;
  return std::max<int>(1, int(std::ceil(double(secs) / 86400.0)));
}

}  // namespace analyses
