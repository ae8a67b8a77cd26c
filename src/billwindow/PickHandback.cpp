/*
 * Takes what a picker returned and spreads it over the order and the bill's header controls. The
 * base name of the picked field selects the branch, which stores the pick in the order, looks up
 * the full record where one is needed and shows its columns in the header. Header goods are
 * handled apart: they fill the header and come back as a new line. A null header or an absent
 * control is passed over, so one routine serves bills with different header layouts.
 */
#include "billwindow/PickHandback.h"

#include "billwindow/PartnerFill.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "params/ValueLists.h"

namespace billwindow {

namespace {

void PickShowIn(bills::HeaderControls* header, const QString& field, const QString& text) {
  if (bills::HeaderControl* c = header ? header->GetItem(field) : nullptr) c->SetText(text);
}

void PickShowAll(bills::HeaderControls* header, const HeaderValues& values) {
  for (const auto& [field, text] : values) PickShowIn(header, field, text);
}

// A failed query and an empty result both give an empty code.
QString PickCodeOf(const core::RecordsetPtr& rs) {
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("Code")) : QString();
}

}  // namespace

void SetPickedRecord(core::DbTool& db, int softID, bills::clsOrder& order, bills::HeaderControls* header,
                     const PickedRecord& p) {
  PickShowIn(header, p.pickKey, p.text);
  // Lower-cased, so the comparisons below must use lower-case names.
  const QString base = params::BaseFieldName(p.pickKey.toLower()).toLower();
  if (base == QLatin1String("vender")) {
    order.Vender = p.text;
    const core::RecordsetPtr rs = FindPartner(db, QStringLiteral("Pub_Vender"), p.code, p.text);
    // Written even when no partner is found: the code becomes empty, so the previous partner's
    // code does not stay beside the new name. Vendors and customers share this field.
    order.CustomerCode = PickCodeOf(rs);
    if (rs && !rs->Eof()) PickShowAll(header, VendorHeaderValues(*rs));
  } else if (base == QLatin1String("customer")) {
    order.Customer = p.text;
    // Here the partner comes from Member and only its code is taken; the early return keeps the
    // record from filling further header fields.
    if (softID == 22) {
      order.CustomerCode = PickCodeOf(FindPartner(db, QStringLiteral("Member"), p.code, p.text));
      return;
    }
    const core::RecordsetPtr rs = FindPartner(db, QStringLiteral("Pub_Customer"), p.code, p.text);
    order.CustomerCode = PickCodeOf(rs);
    if (rs && !rs->Eof()) PickShowAll(header, CustomerHeaderValues(*rs));
  } else if (base == QLatin1String("empman")) {
    // The phone number is the only thing looked up for an employee, so without a control to show
    // it the query is skipped.
    if (!header || !header->GetItem(QStringLiteral("custom3"))) return;
    const core::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("Select * From RS_Employee Where Name=? Order By ID"), {p.text});
    if (rs && !rs->Eof() && rs->HasField(QStringLiteral("Tel")))
      PickShowIn(header, QStringLiteral("custom3"), rs->Text(QStringLiteral("Tel")));
  } else if (base == QLatin1String("htcode") || base == QLatin1String("projname")) {
    order.HTCode = p.code;
    order.ProjName = p.text;
    // The contract by its ID, by name when the ID names none.
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From HTB Where ID=?"), {p.id});
    // Runs only when the ID query worked but found no row; a failed query is not repeated by name.
    // The order keeps the picked code and name, while the header shows those of the row found.
    if (rs && rs->Eof()) rs = db.OpenRecordset(QStringLiteral("Select * From HTB Where Name=? Order By ID"), {p.text});
    if (rs && !rs->Eof()) {
      PickShowIn(header, QStringLiteral("htcode"), rs->Text(QStringLiteral("Code")));
      PickShowIn(header, QStringLiteral("projname"), rs->Text(QStringLiteral("Name")));
    }
  } else if (base == QLatin1String("oldcode")) {
    order.OldCode = p.code;
    // Replaces the picked text shown at the start with the code, which is what the order stores.
    PickShowIn(header, p.pickKey, order.OldCode);
  }
}

// Shows the goods in the header and returns a separate copy for the caller. The passed line is
// changed too: its amount ends as 1.
std::shared_ptr<goods::clsMtl> SetHeaderGoods(bills::HeaderControls* header, goods::clsMtl& line) {
  const auto has = [header](const char* field) { return header && header->GetItem(QLatin1String(field)); };
  if (has("CLCode")) {
    PickShowIn(header, QStringLiteral("CLCode"), line.Code);
  } else {
    PickShowIn(header, QStringLiteral("Custom10"), line.Code);
    // Only this layout turns a zero amount into 1 before showing it; a header with CLCode shows
    // the 0.
    if (line.Amount().isZero()) line.SetAmount(core::Decimal(1));
    PickShowIn(header, QStringLiteral("Custom9"), line.Amount().toString());
    PickShowIn(header, QStringLiteral("Custom8"), line.name);
  }
  PickShowIn(header, QStringLiteral("CLName"), line.name);
  PickShowIn(header, QStringLiteral("Unit"), line.Unit);
  PickShowIn(header, QStringLiteral("XHType"), line.XHType);
  PickShowIn(header, QStringLiteral("JGAmount"), line.Amount().toString());
  PickShowIn(header, QStringLiteral("Amount"), line.Amount().toString());
  // Comes after the amounts are shown: a line of 5 leaves 5 in the header, while the returned copy
  // carries 1.
  line.SetAmount(core::Decimal(1));
  return line.Clone();
}

// A guest discount of 0.8 applies to goods with catalogue flag 1 and to room lines whatever their
// flag. Goods with another flag, bills outside consumption and a guest discount of 0 get 1.
core::Decimal InsertedLineAgio(bool consumption, const core::Decimal& guestAgio, int catalogueAgioFlag, bool roomLine) {
  if (!consumption) return core::Decimal(1);
  const int flag = roomLine ? 1 : catalogueAgioFlag;
  if (flag != 1) return core::Decimal(1);
  return guestAgio.isZero() ? core::Decimal(1) : guestAgio;
}

}  // namespace billwindow
