/*
 * Works out the derived figures of a tile's bill from the record's own fields: discount, amount to
 * receive, change, unit price, time used and state word. The discount and the amount to receive
 * both start from TotalPrice, and the change starts from the amount to receive, so TotalPrice must
 * be current before they are asked for. Money is rounded half-even to 2 decimals as it is
 * returned, while mSSMoney keeps the unrounded amount. Some of the getters also write fields, so
 * calling them can change the record.
 */
#include "rooms/clsHotel.h"

#include "params/SettleWords.h"
#include "platform/Clock.h"
#include "rooms/RoomDates.h"

namespace rooms {

using core::Decimal;

namespace {
Decimal money2(Decimal v) { return v.round(2, Decimal::Rounding::HalfEven); }
}  // namespace

Decimal clsHotel::YHMoney() const { return money2((TotalSumHK - TotalPrice).abs()); }

void clsHotel::SetYHMoney(Decimal dYHMoeny) {
  mYHMoney = dYHMoeny;
  TotalPrice = TotalSumHK - dYHMoeny;
}

Decimal clsHotel::SSMoney() {
  Decimal amount;
  const std::optional<params::SettleWord> settled = params::SettleWordOf(JSState);
  if (settled == params::SettleWord::Cancelled || settled == params::SettleWord::Free) {
    amount = 0;
  } else if (settled == params::SettleWord::OnAccount) {
    // A zero GZMoney gives 0; otherwise the deposit counts only while mbTYJ is not 1. Total 300,
    // deposit 100 and 150 on account leave 50, or 150 once the deposit is refunded.
    if (GZMoney.isZero())
      amount = 0;
    else if (mbTYJ == 1)
      amount = TotalPrice - QDMoney - DJQMoney - GZMoney;
    else
      amount = TotalPrice - YJMoney - QDMoney - DJQMoney - GZMoney;
  } else if (params::PayModeOf(SKMode) == params::PayMode::Free) {
    amount = 0;
  } else {
    amount = TotalPrice - YJMoney - QDMoney - DJQMoney;
  }
  mSSMoney = amount;
  return money2(amount);
}

Decimal clsHotel::GetZLMoney() { return money2(BKZFMoney - SSMoney()); }

QString clsHotel::HasXHSJ() const {
  if (!BeginDate.isValid()) return QString();
  const qint64 secs = BeginDate.secsTo(platform::Now());
  return (Decimal(qint64(secs)) / Decimal(86400)).round(4).toString();
}

QString clsHotel::GenNewBillCode() {
  BillCode = Code + platform::Now().toString(QStringLiteral("yyMMddHHmmss"));
  return BillCode;
}

Decimal clsHotel::GetOriginPrice() {
  OriginPrice = HourJF != 0 ? PriceHour : PriceDay;
  return OriginPrice;
}

void clsHotel::UpdatePrice() {
  GetOriginPrice();
  // A zero Agio means no discount, not a free room: 200 at 0.8 gives 160, at 0 it stays 200.
  Price = OriginPrice * (Agio.isZero() ? Decimal(1) : Agio);
}

QString clsHotel::GetStrState() const {
  switch (TileState(State)) {
    case TileState::Available: return QStringLiteral("可供");
    case TileState::Open: return QStringLiteral("开单");
    case TileState::Reserved: return QStringLiteral("预订");
    case TileState::Cleaning: return QStringLiteral("清洁");
    case TileState::Repair: return QStringLiteral("维修");
    case TileState::Kept: return QStringLiteral("保留");
    case TileState::Disabled: return QStringLiteral("停用");
    default: return QString();
  }
}

QString clsHotel::GetYYTime(int lType) {
  if (!BeginDate.isValid()) BeginDate = platform::Now();
  const qint64 m = dates::Minutes(BeginDate, platform::Now());
  if (m < 1) return QString();
  const qint64 h = m / 60;
  const qint64 d = h / 24;
  if (lType == 21)
    return QStringLiteral("%1天%2小时%3分").arg(d).arg(h % 24).arg(m % 60);
  return QStringLiteral("%1小时%2分").arg(h).arg(m % 60);
}

bool clsHotel::IsOverTime() const {
  // YZDays is taken as hours here: 3 booked hours give 3 * 60 - 20 = 160, so the tile is over time
  // from minute 161.
  if (!IsKTV || State != TileState::Open || YZDays == 0) return false;
  if (!BeginDate.isValid()) return false;
  // In 64 bits: a booked-hours value that overflowed 32 bits made the classic
  // test fail; here it simply is never over time.
  return dates::Minutes(BeginDate, platform::Now()) > qint64(YZDays) * 60 - 20;
}

HotelPtr clsHotel::Clone() const { return std::make_shared<clsHotel>(*this); }

}  // namespace rooms
