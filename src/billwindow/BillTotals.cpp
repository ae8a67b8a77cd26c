/*
 * Sums line grid columns into the order, and in consumption mode the guest bill, then writes the
 * results to the header boxes. Goods and room bills go through CalcOrderMtlPrice, fee bills
 * through CalcOrderFeePrice, which also settles total, discount amount and rate against each
 * other. UpdateMtlValueAll changes the lines first and their cells next, and totals last, because
 * the sums are taken from the cells and not from the line objects. A header box that is absent is
 * mostly just skipped, so one routine serves differing header layouts.
 */
#include "billwindow/BillTotals.h"

#include "billwindow/PaymentKinds.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "core/ModuleLog.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "rooms/clsHotel.h"

namespace billwindow {

namespace {
const core::ModuleLog kTotalsLog("dlgOrder");
using core::Decimal;

// A header without this field is left alone, so callers need not know which boxes a bill kind has.
void Show(bills::HeaderControls& controls, const QString& field, Decimal v) {
  if (bills::HeaderControl* c = controls.GetItem(field)) c->SetText(NumberText(v));
}
}  // namespace

Decimal ColumnSum(const goods::LineGrid& grid, const QString& key) {
  const int c = grid.BoundCol(key);
  Decimal sum;
  if (c < 0) return sum;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) sum += grid.DecimalMatrix(r, c);
  return sum;
}

QString NumberText(Decimal v) { return v.toString(); }

void CalcOrderMtlPrice(const goods::LineGrid& grid, const TotalsTarget& t) {
  if (!t.controls || !t.order) return;
  bills::HeaderControls& controls = *t.controls;
  const Decimal p = ColumnSum(grid, QStringLiteral("SumP"));
  const Decimal hkSummed = ColumnSum(grid, QStringLiteral("SumHK"));
  // A SumHK column that is missing or adds up to 0 falls back to the price total: SumP cells 30
  // and 20 with no SumHK give h = 50.
  const Decimal h = hkSummed.isZero() ? p : hkSummed;
  t.order->TotalPrice = p;
  Show(controls, QStringLiteral("TotalPrice"), p);
  if (bills::HeaderControl* c = controls.GetItem(QStringLiteral("TotalSumHK"))) {
    // Stopping here leaves the order with its new TotalPrice but its old TotalSumHK, and neither
    // the unit price nor the guest bill is touched.
    if (!c->HasTextBox()) {
      kTotalsLog.Error(QStringLiteral("CalcOrderMtlPrice"), QStringLiteral("TotalSumHK"), QStringLiteral("no text box"));
      return;
    }
    c->SetTextBoxText(NumberText(h));
  }
  t.order->TotalSumHK = h;
  if (controls.GetItem(QStringLiteral("Price"))) {
    Decimal amount = 1;
    if (bills::HeaderControl* a = controls.GetItem(QStringLiteral("Amount"))) {
      // Blanks are removed first, so "1 200" reads as 1200. A zero amount becomes 1 to keep the
      // division below valid; a total of 100 with amount 4 shows 25.
      amount = Decimal::LeadingNumber(QString(a->Text()).remove(QLatin1Char(' ')));
      if (amount.isZero()) amount = 1;
    }
    Show(controls, QStringLiteral("Price"), p / amount);
  }
  if (t.orderType == 47) {
    const Decimal j = ColumnSum(grid, QStringLiteral("SumJF"));
    t.order->TotalJF = j;
    Show(controls, QStringLiteral("TotalJF"), j);
  }
  if (t.room) {
    t.room->TotalPrice = p;
    // The guest bill takes the plain column sum, without the fallback to the price total that the
    // order gets.
    t.room->TotalSumHK = hkSummed;
    if (t.payment) {
      t.payment->Recompute();
    } else {
      PaymentKinds fresh(*t.room);
      fresh.Recompute();
    }
    t.room->SerialControls(true, t.controls);
  }
}

// The grid sum is stored before `key` is looked at, so a false return still leaves the new
// TotalSumHK in the order.
bool CalcOrderFeePrice(const goods::LineGrid& grid, const TotalsTarget& t, const QString& key) {
  if (!t.controls || !t.order) return false;
  bills::HeaderControls& controls = *t.controls;
  bills::clsOrder& o = *t.order;
  const Decimal sum = ColumnSum(grid, QStringLiteral("BCSFMoney"));
  o.TotalSumHK = sum;
  if (bills::HeaderControl* c = controls.GetItem(QStringLiteral("TotalSumHK"))) {
    if (!c->HasTextBox()) {
      kTotalsLog.Error(QStringLiteral("CalcOrderFeePrice"), QStringLiteral("TotalSumHK"), QStringLiteral("no text box"));
      return false;
    }
    c->SetTextBoxText(NumberText(sum));
  }
  const QString k = key.toLower();
  if (k == QLatin1String("totalprice")) {
    bills::HeaderControl* c = controls.GetItem(QStringLiteral("TotalPrice"));
    // Parsed strictly, unlike the discount amount below: a missing box or text that is no number
    // ends the call before TotalPrice changes.
    const std::optional<Decimal> typed = c ? Decimal::Parse(c->Text().trimmed()) : std::nullopt;
    if (!typed) {
      kTotalsLog.Error(QStringLiteral("CalcOrderFeePrice"), QStringLiteral("TotalPrice"),
                       c ? c->Text() : QStringLiteral("no box"));
      return false;
    }
    o.TotalPrice = *typed;
    Show(controls, QStringLiteral("YHMoney"), o.YHMoney());
  } else if (k == QLatin1String("yhmoney")) {
    const bills::HeaderControl* c = controls.GetItem(QStringLiteral("YHMoney"));
    // The order works out its own total from the discount amount, which is why TotalPrice is shown
    // only afterwards. A missing box counts as 0.
    o.SetYHMoney(c ? Decimal::LeadingNumber(QString(c->Text()).remove(QLatin1Char(' '))) : Decimal());
    Show(controls, QStringLiteral("TotalPrice"), o.TotalPrice);
  } else if (k == QLatin1String("agio")) {
    // The rate comes from the order, not from its box, so the caller must have stored it there
    // first. A rate of 0.9 on a sum of 200 gives 180.
    o.TotalPrice = o.Agio * o.TotalSumHK;
    Show(controls, QStringLiteral("TotalSumHK"), o.TotalSumHK);
    Show(controls, QStringLiteral("YHMoney"), o.YHMoney());
    Show(controls, QStringLiteral("TotalPrice"), o.TotalPrice);
  } else {
    // With any other key the lines rule: the total returns to the full sum and the discount amount
    // shown goes back to 0.
    o.TotalPrice = sum;
    Show(controls, QStringLiteral("TotalPrice"), o.TotalPrice);
    Show(controls, QStringLiteral("TotalSumHK"), o.TotalSumHK);
    if (bills::HeaderControl* c = controls.GetItem(QStringLiteral("YHMoney"))) c->SetText(QStringLiteral("0"));
  }
  o.RealSFMoney = o.TotalPrice;
  if (!o.Agio.isZero()) Show(controls, QStringLiteral("RealSFMoney"), o.Agio * sum);
  return true;
}

Decimal AgioFromList(const QString& group, Decimal agio, const QString& list) {
  // Entries "group:rate;" matched on the whole group name: a group that is
  // only part of another's name (饮 in 饮料) takes no rate of it.
  if (group.isEmpty()) return agio;
  // The first entry naming the group decides. If its rate is no number the result is `agio`, even
  // when a later entry repeats the group; entries without a colon are passed over.
  for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0 || entry.left(colon).trimmed() != group) continue;
    const std::optional<Decimal> rate = Decimal::Parse(entry.mid(colon + 1).trimmed());
    return rate ? *rate : agio;
  }
  return agio;
}

void UpdateMtlValueAll(goods::LineGrid& grid, LineKind kind, const QString& key, Decimal value,
                       const TotalsTarget& t, const AgioFlagFn& agioFlagOf, const RoomOfRowFn& roomOfRow) {
  const int col = grid.ColIndex(key);
  if (col < 0) return;
  const bool cess = key == QLatin1String("Cess");
  const bool agio = key == QLatin1String("Agio");
  const bool amount = key == QLatin1String("Amount");
  if (kind == LineKind::Goods) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      const goods::MtlPtr line = grid.RowMtl(r);
      if (!line) continue;
      if (cess) {
        line->Cess = value;
      } else if (agio) {
        line->AgioFlag = agioFlagOf ? agioFlagOf(line->Code) : 0;
        if (t.room && line->IsRoom == 1) line->AgioFlag = 1;
        const Decimal rate = line->AgioFlag == 1 ? value : Decimal(1);
        // The list outranks the permission flag. With value 0.85 and a list "水果:0.8;", a 水果 line
        // gets 0.8 even when its flag is 0, while another group gets 0.85 with flag 1 and 1
        // otherwise.
        line->SetAgio(t.order ? AgioFromList(line->GroupName, rate, t.order->Remark) : rate);
      } else if (amount) {
        // `value` is a factor here, not a new amount: 3 times 2 gives 6, and a second call
        // multiplies again.
        line->SetAmount(line->Amount() * value);
      }
      line->IsSaved = false;
      grid.setRowMtl(r, line);
      goods::mdlMtl::UpdateTailGridByRow(grid, r);
    }
  } else if (kind == LineKind::Rooms && roomOfRow) {
    const int priceCol = grid.ColIndex(QStringLiteral("Price"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      rooms::clsHotel* room = roomOfRow(r);
      if (!room) continue;
      if (cess) {
        room->Cess = value;
        grid.setTextMatrix(r, col, NumberText(value));
      } else if (agio) {
        room->Agio = value;
        room->UpdatePrice();
        grid.setTextMatrix(r, col, NumberText(value));
        // Rounding to four places affects the cell only; the room keeps its unrounded price.
        if (priceCol > 0) grid.setTextMatrix(r, priceCol, NumberText(room->Price.round(4, Decimal::Rounding::HalfEven)));
      }
    }
  }
  // Runs for every line kind once the column exists, even when no line was changed.
  CalcOrderMtlPrice(grid, t);
}

}  // namespace billwindow
