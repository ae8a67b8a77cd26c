#pragma once
// The header's typed lookups: a partner by the name typed into "customer" or
// "vender", a member by the code typed into "customercode". Typed text is
// always a bound value, never part of the statement.

#include <QString>

#include "core/db/DbTool.h"

namespace bills {
class clsOrder;
}

namespace billwindow {

struct PartnerTable {
  QString table;
  QString groupTable;
};
// Vendors for "vender"; members for "customer" in consumption mode or when
// members stand for customers, else customers.
PartnerTable PartnerTableOf(bool vender, bool consumption, bool memberAsCustomer);

// The partner named exactly `name`, within `scope` (a condition on GroupID
// built from ids only, empty for no limit). Null when the query failed;
// an empty recordset when nobody has that name.
core::RecordsetPtr FindPartnerByName(core::DbTool& db, const PartnerTable& t, const QString& name,
                                     const QString& scope = {});
core::RecordsetPtr FindPartnerByCode(core::DbTool& db, const PartnerTable& t, const QString& code);

// Copies the found partner into the header: code, name, the delivery
// address and, for a member or customer, grade and discount.
void FillOrderFromPartner(bills::clsOrder& order, core::Recordset& rs, bool vender);

// The member of that code (card number). Null when the query failed, or
// after the warning "编号…不存在，请重新输入!" when nobody has it.
core::RecordsetPtr MemberByCode(core::DbTool& db, const QString& code);

}  // namespace billwindow
