/*
 * Decides what a key typed into a header field does and carries out the effects of Enter on the
 * bill or room record, the header boxes and the lines. HeaderKeyPress asks for the discount right,
 * lets keys other than Enter through, then takes one branch by field name. A typed customer or
 * vendor goes through HeaderPartnerByName to ApplyPartnerRecord, which also serves callers that
 * already hold a record. The HeaderKey result tells the window whether the key is dropped, the
 * focus stays or it moves on.
 */
#include "billwindow/HeaderEvents.h"

#include <QDateTime>

#include "billwindow/DiscountRight.h"
#include "billwindow/PartnerFill.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/ValueLists.h"
#include "rooms/clsHotel.h"

namespace billwindow {

namespace {

using core::Decimal;

Decimal HeaderNum(const QString& text) { return Decimal::LeadingNumber(text); }

bills::HeaderControl* HeaderBox(const HeaderKeyContext& ctx, const char* field) {
  return ctx.header ? ctx.header->GetItem(QLatin1String(field)) : nullptr;
}

void HeaderShow(const HeaderKeyContext& ctx, const char* field, const QString& text) {
  if (bills::HeaderControl* c = HeaderBox(ctx, field)) c->SetText(text);
}

void HeaderShowAll(const HeaderKeyContext& ctx, const HeaderValues& values) {
  for (const auto& [field, text] : values)
    if (bills::HeaderControl* c = ctx.header ? ctx.header->GetItem(field) : nullptr) c->SetText(text);
}

void HeaderShowRoom(const HeaderKeyContext& ctx) {
  if (ctx.room && ctx.header) ctx.room->SerialControls(true, ctx.header);
}

// A customer or vendor by the typed name; the pick list when nobody has it.
// The row found by name is the partner: a code that differs from the name
// must not lose it.
HeaderKey HeaderPartnerByName(HeaderKeyContext& ctx, const QString& field, const QString& text) {
  // A case-sensitive comparison, so the caller must pass the field name already in lower case.
  const bool vender = field == QLatin1String("vender");
  const PartnerTable t = PartnerTableOf(vender, ctx.consumption, ctx.memberAsCustomer);
  // The database pointer is used without a test here; HeaderKeyPress has checked it before
  // calling.
  core::RecordsetPtr rs = FindPartnerByName(*ctx.db, t, text, ctx.scope);
  if (!rs) return HeaderKey::Ended;
  if (rs->Eof()) {
    // Without a pick list, or when the user cancels it, nothing is filled and the focus stays on
    // the box.
    const std::optional<QString> code = ctx.pickPartner ? ctx.pickPartner(text, t) : std::nullopt;
    if (!code) return HeaderKey::Ended;
    rs = FindPartnerByCode(*ctx.db, t, *code);
    if (!rs) return HeaderKey::Ended;
    // The typed text may be only part of a name, so the box gets the full name of the partner
    // picked.
    if (!rs->Eof()) HeaderShow(ctx, vender ? "vender" : "customer", rs->Text(QStringLiteral("Name")));
  }
  if (rs->Eof()) return HeaderKey::SteppedOn;
  ApplyPartnerRecord(ctx, *rs, vender);
  return HeaderKey::SteppedOn;
}

// The reference is the room's own YZDays or XZDays, so the count is stored in the record as well.
// With a PriceYJ of 100, a typed 3 sets both TotalPrice and YJMoney to 300.
void HeaderBookedDays(HeaderKeyContext& ctx, int& days, const QString& text) {
  if (!ctx.room) return;
  days = WholeDays(text);
  const Decimal amount = ctx.room->PriceYJ * Decimal(days);
  ctx.room->TotalPrice = amount;
  ctx.room->YJMoney = amount;
  HeaderShow(ctx, "TotalPrice", amount.toString());
  HeaderShow(ctx, "YJMoney", amount.toString());
}

// Both figures come from methods of the room record, so the amount typed must be stored there
// before this runs.
void HeaderPaidAmounts(HeaderKeyContext& ctx) {
  if (!ctx.room) return;
  HeaderShow(ctx, "ZLMoney", ctx.room->GetZLMoney().toString());
  HeaderShow(ctx, "SSMoney", ctx.room->SSMoney().toString());
}

}  // namespace

// Takes the field name in any letter case; a field other than these two changes nothing and shows
// nothing again.
void HeaderPaidTyped(HeaderKeyContext& ctx, const QString& fieldName, const QString& text) {
  if (!ctx.room) return;
  const QString field = fieldName.toLower();
  if (field == QLatin1String("bkzfmoney")) ctx.room->BKZFMoney = HeaderNum(text);
  else if (field == QLatin1String("djqmoney")) ctx.room->DJQMoney = HeaderNum(text);
  else return;
  HeaderPaidAmounts(ctx);
}

// Needs a recordset standing on a row and does nothing at its end. Consumption mode with a room
// record fills the room; otherwise the bill header is filled, if there is one.
void ApplyPartnerRecord(HeaderKeyContext& ctx, core::Recordset& rs, bool vender) {
  if (rs.Eof()) return;
  bool discount = false;
  Decimal agio;
  if (ctx.consumption && ctx.room) {
    // The member's discount goes to the lines that take discounts; without a
    // discount column the header shows the member instead.
    agio = FillRoomFromMember(*ctx.room, rs);
    if (!ctx.linesHaveAgio) HeaderShowRoom(ctx);
    if (ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Agio"), agio);
    discount = true;
  } else if (ctx.order) {
    FillOrderFromPartner(*ctx.order, rs, vender);
    HeaderShow(ctx, vender ? "vender" : "customer", vender ? ctx.order->Vender : ctx.order->Customer);
    HeaderShow(ctx, "customercode", ctx.order->CustomerCode);
    if (!vender && rs.HasField(QStringLiteral("HomeAddress"))) HeaderShow(ctx, "JHAddress", ctx.order->JHAddress);
    agio = ctx.order->Agio;
    // A vendor brings no discount, so the discount box and the lines keep their rate.
    discount = !vender;
  }
  // The header's discount box shows the partner's discount, which the lines take.
  if (discount && HeaderBox(ctx, "Agio")) {
    HeaderShow(ctx, "Agio", agio.toString());
    // In consumption mode the lines have already taken the rate above, so only those of an
    // ordinary bill are updated here.
    if (!ctx.consumption && ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Agio"), agio);
  }
  // Runs last, so a value from this list replaces what was shown above for the same box.
  HeaderShowAll(ctx, vender ? VendorHeaderValues(rs) : CustomerHeaderValues(rs));
}

// Halves go to the even neighbour: 2.5 gives 2 days and 3.5 gives 4.
int WholeDays(const QString& text) {
  return int(HeaderNum(text).round(0, Decimal::Rounding::HalfEven).toInt64());
}

// With step 1, a box reading 5 becomes 6 or 4, and 0 goes down to -1 because nothing limits the
// result.
QString StepNumberText(const QString& boxText, int step, bool up) {
  return (HeaderNum(boxText) + Decimal(up ? step : -step)).toString();
}

// The right is checked on the base field name, while the branches compare the full name in lower
// case. After Enter, a text, combo or date field without a branch of its own still returns
// SteppedOn.
HeaderKey HeaderKeyPress(HeaderKeyContext& ctx, const QString& fieldName, int controlType, const QString& text,
                         int& keyAscii) {
  // Every discount field, in any letter case, needs the discount right for
  // every key typed.
  const QString base = params::BaseFieldName(fieldName);
  if (NeedsDiscountRight(DiscountPlace::Header, base, ctx.consumption) && ctx.mayDiscount && !ctx.mayDiscount()) {
    keyAscii = 0;
    return HeaderKey::Dropped;
  }
  // Tested after the discount right, so a refused user cannot get ordinary characters into a
  // discount box either.
  if (keyAscii != 13) return HeaderKey::Passed;
  if (controlType != bills::kTextBox && controlType != bills::kComboBox && controlType != bills::kDatePicker)
    return HeaderKey::Ended;
  // Done before the branches, so that what they write to the room record comes last.
  if (ctx.room && ctx.header) ctx.room->SerialControls(false, ctx.header);
  const QString field = fieldName.toLower();
  const Decimal n = HeaderNum(text);
  if (field == QLatin1String("customercode")) {
    if (ctx.updateByCustomerCode) ctx.updateByCustomerCode(text);
  } else if (field == QLatin1String("empcode")) {
    if (ctx.fillEmpByCode) ctx.fillEmpByCode(text.trimmed());
  } else if (field == QLatin1String("amount") || field == QLatin1String("jgamount") || field == QLatin1String("custom9")) {
    if (ctx.headerQuantity) ctx.headerQuantity(n);
  } else if (field == QLatin1String("clcode") || field == QLatin1String("custom10")) {
    if (ctx.headerGoods) ctx.headerGoods(text.trimmed());
  } else if (field == QLatin1String("customer") || field == QLatin1String("vender")) {
    if (!ctx.db) return HeaderKey::Ended;
    return HeaderPartnerByName(ctx, field, text);
  } else if (field == QLatin1String("cess")) {
    if (ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Cess"), n);
  } else if (field == QLatin1String("yzdays")) {
    if (ctx.room) HeaderBookedDays(ctx, ctx.room->YZDays, text);
  } else if (field == QLatin1String("xzdays")) {
    if (ctx.room) HeaderBookedDays(ctx, ctx.room->XZDays, text);
  } else if (field == QLatin1String("bkzfmoney") || field == QLatin1String("djqmoney")) {
    HeaderPaidTyped(ctx, field, text);
  } else if (field == QLatin1String("agio")) {
    if (ctx.consumption && ctx.room) {
      ctx.room->Agio = n;
      // The base price is the hourly or the daily one, depending on how the room is charged. A day
      // price of 300 with a typed 0.8 gives a Price of 240, and the lines take the same rate.
      ctx.room->OriginPrice = ctx.room->HourJF == 1 ? ctx.room->PriceHour : ctx.room->PriceDay;
      ctx.room->Price = ctx.room->OriginPrice * n;
      HeaderShow(ctx, "Price", ctx.room->Price.toString());
      if (ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Agio"), ctx.room->Agio);
    } else if (ctx.order) {
      ctx.order->Agio = n;
      if (ctx.updateLinesAll) ctx.updateLinesAll(QStringLiteral("Agio"), n);
    }
  } else if (field == QLatin1String("yhmoney")) {
    if (ctx.consumption && ctx.room) {
      ctx.room->SetYHMoney(n);
      HeaderShowRoom(ctx);
    } else if (ctx.order) {
      ctx.order->SetYHMoney(n);
      // The callback is told only which field changed, so the amount is put on the bill first.
      if (ctx.feeLines && ctx.calcFeePrice) ctx.calcFeePrice(QStringLiteral("yhmoney"));
    }
  } else if (field == QLatin1String("totalprice")) {
    if (ctx.consumption && ctx.room) {
      ctx.room->TotalPrice = n;
      HeaderShowRoom(ctx);
    }
    if (ctx.order && ctx.feeLines && ctx.calcFeePrice) ctx.calcFeePrice(QStringLiteral("totalprice"));
  } else if (field == QLatin1String("realsfmoney")) {
    if (ctx.order) {
      ctx.order->RealSFMoney = n;
      // The total is read from its box, so that it agrees with what the header shows beside the
      // amount just typed.
      if (bills::HeaderControl* total = HeaderBox(ctx, "TotalPrice")) ctx.order->TotalPrice = HeaderNum(total->Text());
    }
  } else if (field == QLatin1String("begindate")) {
    bills::HeaderControl* remain = HeaderBox(ctx, "RemainTimes");
    QDateTime begin = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A bare date counts from midnight, so RemainTimes then shows 00:28:48 of that day. Text that
    // fits neither form leaves the box unchanged.
    if (!begin.isValid()) begin = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")).startOfDay();
    // 0.02 day: 28 minutes 48 seconds.
    if (remain && begin.isValid())
      remain->SetText(begin.addSecs(1728).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  return HeaderKey::SteppedOn;
}

}  // namespace billwindow
