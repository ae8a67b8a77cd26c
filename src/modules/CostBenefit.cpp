/*
 * Rebuilds the per-asset totals of a period in EquipMent from the Equip_Days and Equip_FY records,
 * then lists the assets with income from those stored totals. The final select takes no period of
 * its own: it sees the period only through the three columns just committed, so a run for another
 * period replaces what the previous one left.
 */
#include "modules/CostBenefit.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace modules {

namespace {

const core::ModuleLog kCostBenefitLog(QStringLiteral("mdlRpt"));

// " and …" in front of a condition that does not begin with "and".
QString AndCondition(const fields::SqlCondition& cond) {
  const QString text = cond.text.trimmed();
  if (text.isEmpty()) return {};
  return text.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0 ? QStringLiteral("  ") + text
                                                                               : QStringLiteral(" and ") + text;
}

}  // namespace

CostBenefitRun AnlySBTJ(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond) {
  CostBenefitRun run;
  const QString where = AndCondition(cond);
  const auto sum = [&](const QString& expr, const QString& table, const QString& date) {
    // Coalesce gives an asset without matching records 0 instead of null. The multi-argument arg
    // fills its markers in one pass, so a %1 inside the condition text is not taken for a marker.
    return QStringLiteral("Coalesce((Select Sum(%1) From %2 As S Where S.ObjID = EquipMent.ID And S.%3 >= ? And S.%3 <= ?%4), 0)")
        .arg(expr, table, date, where);
  };
  QVariantList params;
  // Each of the three subqueries binds its own begin, end and condition values, in that order; two
  // condition values make 12 parameters.
  for (int i = 0; i < 3; ++i) params << begin << end << cond.params;
  const QString cost = QStringLiteral("ZJF+GPSF+RYFY+RANYOU+WXF+RHYF+WXHJXF+WXCLF");
  core::ScopedTransaction tx(db);
  const bool ok = tx.ok() && db.Execute(QStringLiteral("Update EquipMent Set LJYZHours = 0, InMoney = 0, OutMoney = 0")) &&
                  db.Execute(QStringLiteral("Update EquipMent Set LJYZHours = %1, InMoney = %2, OutMoney = %3")
                                 .arg(sum(QStringLiteral("LJYZHours"), QStringLiteral("Equip_Days"), QStringLiteral("MonthN")),
                                      sum(QStringLiteral("YZMoney"), QStringLiteral("Equip_Days"), QStringLiteral("MonthN")),
                                      sum(cost, QStringLiteral("Equip_FY"), QStringLiteral("TJDate"))),
                             params) &&
                  tx.Commit();
  if (!ok) {
    run.error = QStringLiteral("可能有数据字段溢出") + db.LastError();
    kCostBenefitLog.Error(QStringLiteral("AnlySBTJ"), db.LastSql(), run.error);
    return run;
  }
  // Income 200 and cost 150 give YKMoney 50 and PerYK 0.25; the filter keeps out an income of
  // zero, which would be the divisor.
  run.result = db.OpenRecordset(QStringLiteral("Select *, InMoney - OutMoney As YKMoney, (InMoney - OutMoney) / InMoney As PerYK "
                                               "From EquipMent Where InMoney > 0 Order By ID"));
  if (!run.result) {
    run.error = db.LastError();
    kCostBenefitLog.Error(QStringLiteral("AnlySBTJ"), db.LastSql(), run.error);
  }
  return run;
}

}  // namespace modules
