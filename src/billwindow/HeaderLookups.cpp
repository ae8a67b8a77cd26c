/*
 * Finds the partner or member that a typed name or code stands for, and copies a found partner
 * into the bill header. PartnerTableOf chooses the table, FindPartnerByName and FindPartnerByCode
 * query it, and FillOrderFromPartner takes over the row. From these two queries null means failure
 * and an empty recordset means no match, so callers test for null before asking Eof.
 */
#include "billwindow/HeaderLookups.h"

#include "bills/clsOrder.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"

namespace billwindow {

PartnerTable PartnerTableOf(bool vender, bool consumption, bool memberAsCustomer) {
  // The vendor test comes first, so neither of the other two flags affects a vendor lookup.
  if (vender) return {QStringLiteral("Pub_Vender"), QStringLiteral("Pub_VenGroup")};
  if (consumption || memberAsCustomer) return {QStringLiteral("Member"), QStringLiteral("Mem_Group")};
  return {QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup")};
}

core::RecordsetPtr FindPartnerByName(core::DbTool& db, const PartnerTable& t, const QString& name,
                                     const QString& scope) {
  // A table name cannot be a bound value, so it is inserted as text, as is the scope; neither may
  // ever come from typed input.
  QString sql = QStringLiteral("Select * From %1 Where Name=?").arg(t.table);
  if (!scope.trimmed().isEmpty()) sql += QStringLiteral(" And ") + scope;
  return db.OpenRecordset(sql, {name});
}

core::RecordsetPtr FindPartnerByCode(core::DbTool& db, const PartnerTable& t, const QString& code) {
  return db.OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(t.table), {code});
}

void FillOrderFromPartner(bills::clsOrder& order, core::Recordset& rs, bool vender) {
  if (rs.Eof()) return;
  // A column that the table lacks reads as empty text.
  const auto text = [&](const char* column) {
    return rs.HasField(QLatin1String(column)) ? rs.Text(QLatin1String(column)) : QString();
  };
  order.CustomerCode = text("Code");
  if (vender) {
    order.Vender = text("Name");
    if (rs.HasField(QStringLiteral("HomeAddress"))) order.JHAddress = text("HomeAddress");
  } else {
    order.Customer = text("Name");
    // A member's or customer's home address is where the goods go.
    if (rs.HasField(QStringLiteral("HomeAddress"))) order.JHAddress = text("HomeAddress");
    // Partner tables differ in their columns; where grade or rate is absent, the bill keeps its
    // present value.
    if (rs.HasField(QStringLiteral("MemGrade"))) order.MemGrade = text("MemGrade");
    if (rs.HasField(QStringLiteral("YHAgio"))) {
      // No rate stored is no discount: a rate of 0 would give the goods away.
      const core::Decimal agio = rs.Dec(QStringLiteral("YHAgio"));
      order.Agio = agio.isZero() ? core::Decimal(1) : agio;
    }
  }
}

// A recordset returned from here stands on a row, so callers need only the null test.
core::RecordsetPtr MemberByCode(core::DbTool& db, const QString& code) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Member Where Code=?"), {code});
  if (!rs) return nullptr;
  if (rs->Eof()) {
    platform::Warn(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"));
    return nullptr;
  }
  return rs;
}

}  // namespace billwindow
