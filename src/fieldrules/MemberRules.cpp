/*
 * Supplies discount rates as text, a grade's read from the database on each call and a discount
 * type's from a dictionary in memory.
 */
#include "fieldrules/MemberRules.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/ValueDicts.h"

namespace fieldrules {

QString GradeAgioText(core::DbTool& db, qint64 gradeId) {
  const QString none = QStringLiteral("1");
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Agio From Mem_Grade Where ID=?"), {gradeId});
  if (!rs || rs->Eof()) return none;
  const QVariant agio = rs->Field(QStringLiteral("Agio"));
  if (agio.isNull() || agio.toString().trimmed().isEmpty()) return none;
  return rs->Dec(QStringLiteral("Agio")).toString();
}

std::optional<QString> DiscountTypeAgioText(qint64 discountTypeId) {
  // The dictionary's keys are the letter K followed by the id, so type 12 is found under K12.
  const params::clsCalcParm* type = params::mdlSystem::gYHTypeDict.Item(QStringLiteral("K") + QString::number(discountTypeId));
  if (!type) return std::nullopt;
  return type->Value.toString();
}

}  // namespace fieldrules
