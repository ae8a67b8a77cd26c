/*
 * Carries a choice in a header combo box, or a click on the hourly-charge check box, over to the
 * bill, the room record, the header boxes and the lines. HeaderComboClick compares the lower-cased
 * field name and takes one branch; discount types and member grades go on to DiscountChoice, which
 * gets its rate from DiscountOfType. What the window itself must do runs through callbacks in the
 * context and the hooks, and an unset callback is skipped. The false result of a combo choice
 * means that the reaction ended early.
 */
#include "billwindow/HeaderClicks.h"

#include "billwindow/DiscountRight.h"
#include "billwindow/PartnerFill.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "rooms/clsHotel.h"

namespace billwindow {

namespace {

using core::Decimal;

// Null without a header, so callers need one test for a missing header and a missing box.
bills::HeaderControl* ClickBox(const HeaderKeyContext& ctx, const char* field) {
  return ctx.header ? ctx.header->GetItem(QLatin1String(field)) : nullptr;
}

// Values whose field has no box in this header are skipped.
void ClickShowAll(const HeaderKeyContext& ctx, const HeaderValues& values) {
  for (const auto& [field, text] : values)
    if (bills::HeaderControl* c = ctx.header ? ctx.header->GetItem(field) : nullptr) c->SetText(text);
}

core::RecordsetPtr ClickTypeRow(core::DbTool& db, qint64 id) {
  return db.OpenRecordset(QStringLiteral("Select * From Pub_TypeDetail Where ID=?"), {id});
}

// The right is asked before anything is written, so a refusal leaves bill, room and lines as they
// were.
bool DiscountChoice(HeaderKeyContext& ctx, const HeaderClickHooks& hooks, const HeaderChoice& c) {
  if (!ctx.order) return false;
  if (ctx.mayDiscount && !ctx.mayDiscount()) return false;
  Decimal agio = 1;
  // A chosen entry with a negative number has no dictionary row to read, so the rate is 1 without
  // a query.
  if (c.index >= 0 && c.itemData < 0) {
    agio = 1;
  } else {
    ctx.order->AgioType = c.text;
    if (c.index < 0) return false;
    // Starts as a null string, and DiscountOfType writes it only from a row that has a Remark
    // column. While it is still null the bill keeps its own remark.
    QString remark;
    agio = ctx.db ? DiscountOfType(*ctx.db, c.itemData, c.text, &remark) : Decimal(1);
    if (!remark.isNull()) ctx.order->Remark = remark;
  }
  ctx.order->Agio = agio;
  // Order types 60 to 2000, both ends included, have their fee prices recalculated instead of a
  // rate written into each line. That callback receives only the key and not the rate, so Agio is
  // set on the bill beforehand.
  const bool feeBill = hooks.orderType >= 60 && hooks.orderType <= 2000;
  if (feeBill) {
    if (ctx.calcFeePrice) ctx.calcFeePrice(QStringLiteral("agio"));
  } else if (ctx.updateLinesAll) {
    ctx.updateLinesAll(QStringLiteral("Agio"), agio);
  }
  if (bills::HeaderControl* box = ClickBox(ctx, "Agio")) box->SetText(agio.toString());
  if (ctx.room) ctx.room->Agio = agio;
  return true;
}

}  // namespace

// The remark is handed over before the rate is looked at, so a row with an empty rate still
// delivers its remark while the discount becomes 1.
Decimal DiscountOfType(core::DbTool& db, qint64 typeID, const QString& text, QString* remark) {
  const core::RecordsetPtr rs = ClickTypeRow(db, typeID);
  if (!rs) return Decimal::LeadingNumber(text);
  if (rs->Eof()) return 1;
  if (remark && rs->HasField(QStringLiteral("Remark"))) *remark = rs->Text(QStringLiteral("Remark"));
  const QString value = rs->HasField(QStringLiteral("Agio")) ? rs->Text(QStringLiteral("Agio")).trimmed() : QString();
  const Decimal agio = Decimal::LeadingNumber(value);
  return value.isEmpty() ? Decimal(1) : agio;
}

bool HeaderComboClick(HeaderKeyContext& ctx, const HeaderClickHooks& hooks, HeaderChoice c) {
  // The blanking entry empties the box and this function's own copy of the choice, then the
  // field's branch still runs. Choosing it for the vendor therefore stores an empty Vender on the
  // bill.
  if (c.text.trimmed() == QStringLiteral("...置空")) {
    c.text.clear();
    if (bills::HeaderControl* box = ctx.header ? ctx.header->GetItem(c.fieldName) : nullptr) box->SetText({});
  }
  const QString f = c.fieldName.toLower();
  if (f == QLatin1String("sktype") || f == QLatin1String("fktype")) {
    // Entry number 1 hides the three columns; any other number shows them again.
    if (hooks.hideColumns) hooks.hideColumns({"YSFMoney", "YTMoney", "WSFMoney"}, c.itemData == 1);
  } else if (f == QLatin1String("changetype")) {
    if (!ctx.order || c.index < 0) return false;
    ctx.order->ChangeType = c.text;
    // If the row cannot be read or lacks the column, InOutType keeps its former value, and the box
    // below is set from that.
    const core::RecordsetPtr rs = ctx.db ? ClickTypeRow(*ctx.db, c.itemData) : nullptr;
    if (rs && !rs->Eof() && rs->HasField(QStringLiteral("InOutType")))
      ctx.order->InOutType = int(Decimal::LeadingNumber(rs->Text(QStringLiteral("InOutType"))).toInt64());
    if (bills::HeaderControl* box = ClickBox(ctx, "InOutType")) {
      if (bills::HeaderCombo* list = box->Combo()) {
        // Direction 1 selects the first entry and any other value the second, which is why the
        // list must hold more than one.
        if (list->ListCount() > 1) list->SetListIndex(ctx.order->InOutType == 1 ? 0 : 1);
      }
      // The direction follows from the change type, so the user may not set it separately.
      box->SetEnabled(false);
    }
  } else if (f == QLatin1String("jstype")) {
    if (bills::HeaderControl* box = ClickBox(ctx, "inaccount")) {
      // Number 0 empties the account box and 1 picks its first entry; other numbers leave it
      // alone.
      if (c.itemData == 0) box->SetText({});
      else if (c.itemData == 1 && box->Combo() && box->Combo()->ListCount() > 0) box->Combo()->SetListIndex(0);
    }
  } else if (f == QLatin1String("invoicetype")) {
    if (!ctx.order) return false;
    // Entry number 2 means a rate of 17 and every other entry 0. Box, bill and lines all take the
    // same figure.
    const Decimal rate = c.itemData == 2 ? Decimal(17) : Decimal(0);
    if (bills::HeaderControl* box = ClickBox(ctx, "Cess")) box->SetText(rate.toString());
    ctx.order->Cess = rate;
    if (ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Cess"), rate);
  } else if (f == QLatin1String("agiotype") || f == QLatin1String("memgrade")) {
    return DiscountChoice(ctx, hooks, c);
  } else if (f == QLatin1String("vender")) {
    if (!ctx.order) return false;
    ctx.order->Vender = c.text;
    const core::RecordsetPtr rs = ctx.db ? FindPartner(*ctx.db, QStringLiteral("Pub_Vender"), {}, c.text) : nullptr;
    // Without a matching row the code is cleared, so the former vendor's code does not stay beside
    // the new name.
    ctx.order->CustomerCode = rs && !rs->Eof() ? rs->Text(QStringLiteral("Code")) : QString();
    if (rs && !rs->Eof()) ClickShowAll(ctx, VendorHeaderValues(*rs));
  } else if (f == QLatin1String("customer")) {
    if (!ctx.order) return false;
    // For these two values the lookup uses the name already on the bill, not the chosen text, and
    // changes only CustomerCode.
    if (hooks.softID == 21 || hooks.softID == 22) {
      const QString table = hooks.softID == 21 ? QStringLiteral("Pub_Customer") : QStringLiteral("Member");
      const core::RecordsetPtr rs = ctx.db ? FindPartner(*ctx.db, table, {}, ctx.order->Customer) : nullptr;
      ctx.order->CustomerCode = rs && !rs->Eof() ? rs->Text(QStringLiteral("Code")) : QString();
    } else {
      // The comparison needs the old name, so it must come before Customer is overwritten.
      // Choosing the same customer again keeps the lines.
      if (c.text != ctx.order->Customer && ctx.order->HasRelOrder && hooks.clearLines) hooks.clearLines();
      ctx.order->Customer = c.text;
      const core::RecordsetPtr rs = ctx.db ? FindPartner(*ctx.db, QStringLiteral("Pub_Customer"), {}, c.text) : nullptr;
      if (rs && !rs->Eof()) {
        ctx.order->CustomerCode = rs->Text(QStringLiteral("Code"));
        ClickShowAll(ctx, CustomerHeaderValues(*rs));
      }
    }
  } else if (f == QLatin1String("moneytype")) {
    // The currency of this bill; the program's base currency stays.
    if (ctx.order) ctx.order->MoneyType = c.text;
    if (hooks.setLinesMoneyType) hooks.setLinesMoneyType(c.text);
  } else if (f == QLatin1String("inck") || f == QLatin1String("outck")) {
    // An unset billStored counts as a bill that is not stored yet.
    if (hooks.warehouseChosen) hooks.warehouseChosen(hooks.billStored && hooks.billStored());
  } else if (f == QLatin1String("inouttype") || f == QLatin1String("agio") || f == QLatin1String("member") ||
             f == QLatin1String("realsfmoney") || f == QLatin1String("ydsd")) {
    // Nothing further.
  } else if (hooks.generic) {
    // The fields named in the empty branch above are listed there to keep them away from this
    // generic reaction.
    hooks.generic();
  }
  return true;
}

// Switches the room between hourly and daily charging and works out the price again. With a day
// price of 200 and a rate of 0.9, unchecking the box gives 180.
void HeaderCheckClick(HeaderKeyContext& ctx, const QString& fieldName, bool checked) {
  if (fieldName.compare(QLatin1String("hourjf"), Qt::CaseInsensitive) != 0 || !ctx.room) return;
  rooms::clsHotel& r = *ctx.room;
  r.HourJF = checked ? 1 : 0;
  r.OriginPrice = r.HourJF == 1 ? r.PriceHour : r.PriceDay;
  // A rate of zero would make the price zero, so it is replaced by 1 before the multiplication.
  if (r.Agio.isZero()) r.Agio = 1;
  r.Price = r.Agio * r.OriginPrice;
  if (bills::HeaderControl* box = ClickBox(ctx, "Price")) {
    box->SetText(r.Price.toString());
    box->SetTextBoxEnabled(false);
  }
}

// Names are compared without regard to case, and a field not listed here opens the value
// dictionary.
HeaderPicker HeaderPickerOf(const QString& baseName) {
  const QString b = baseName.toLower();
  if (b == QLatin1String("vender")) return HeaderPicker::Vender;
  if (b == QLatin1String("customer")) return HeaderPicker::Customer;
  if (b == QLatin1String("oldcode")) return HeaderPicker::OldCode;
  if (b == QLatin1String("clcode") || b == QLatin1String("custom10")) return HeaderPicker::Goods;
  if (b == QLatin1String("htcode") || b == QLatin1String("projname")) return HeaderPicker::FieldDictionary;
  if (b == QLatin1String("empman")) return HeaderPicker::Employee;
  return HeaderPicker::ValueDictionary;
}

bool DictionaryNeedsRight(int typeListID) { return typeListID == 41 || typeListID == 42; }

}  // namespace billwindow
