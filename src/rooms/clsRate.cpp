/*
 * Charges a time span at hourly prices that change at three points of the day. A span is cut at
 * midnight into day parts and each day part at the change points into periods, and each period is
 * rounded up to whole billing pieces by itself. PointTimeBegin moves forward as the periods are
 * charged, and Price holds the price in force; the breakdown text is written from both. The change
 * points must therefore rise through the day.
 */
#include "rooms/clsRate.h"

#include "rooms/RoomDates.h"
#include "rooms/mdlHotelRate.h"

namespace rooms {

using core::Decimal;

namespace {
constexpr int kDaySecs = 86400;
int secondOfDay(const QDateTime& t) { return t.time().msecsSinceStartOfDay() / 1000; }
}  // namespace

std::optional<Decimal> clsRate::GetSumPrice(const QString& sBeginTime, const QString& sEndTime) {
  const QDateTime b = dates::Parse(sBeginTime), e = dates::Parse(sEndTime);
  if (!b.isValid() || !e.isValid()) return std::nullopt;
  Remark.clear();
  if (e.date() <= b.date()) {
    PointTimeBegin = secondOfDay(b);
    PointTimeEnd = secondOfDay(e);
    return GetDaySumPrice(secondOfDay(b), secondOfDay(e));
  }
  Decimal sum = GetDaySumPrice(secondOfDay(b), kDaySecs);
  // From the 1st to the 4th daysTo gives 3, so two full days lie between the first and the last
  // part.
  for (qint64 d = b.date().daysTo(e.date()) - 1; d > 0; --d) sum += GetDaySumPrice(0, kDaySecs);
  sum += GetDaySumPrice(0, secondOfDay(e));
  return sum;
}

Decimal clsRate::GetDiffHourEx(int lPointS, int lPointE) {
  // Whole minutes, halves to even.
  const qint64 m = (Decimal(lPointE - lPointS) / Decimal(60)).round(0, Decimal::Rounding::HalfEven).toInt64();
  if (JFPiece == 0) JFPiece = 12;
  qint64 minutes = m;
  // With pieces of 12, 50 minutes leave 2 over and grow by 10 to 60, which is 1 hour; 48 minutes
  // stay as they are.
  if (minutes % JFPiece != 0) minutes += JFPiece - minutes % JFPiece;
  return Decimal(static_cast<long long>(minutes)) / Decimal(60);
}

Decimal clsRate::GetDaySumPrice(int start, int end) {
  PointTimeBegin = start;
  PointTimeEnd = end;
  int done = 0;
  Price = Price0;
  Decimal sum = GetPeriodPrice(PointTimeA, done);
  const Decimal later[3] = {Price1, Price2, Price3};
  const int points[3] = {PointTimeB, PointTimeC, kDaySecs};
  for (int k = 0; k < 3 && done != -1; ++k) {
    Price = later[k];
    sum += GetPeriodPrice(points[k], done);
  }
  return sum;
}

Decimal clsRate::GetPeriodPrice(int P, int& done) {
  const int b = PointTimeBegin, e = PointTimeEnd;
  // The part starts after this period, so it costs nothing here and the next period is tried.
  if (b >= P) {
    done = 0;
    return 0;
  }
  if (e < P) {
    const Decimal hours = GetDiffHourEx(b, e);
    const Decimal amount = hours * Price;
    if (!amount.isZero()) AddEntry(e, QStringLiteral("("), hours, amount);
    done = -1;
    return amount;
  }
  const Decimal hours = GetDiffHourEx(b, P);
  const Decimal amount = hours * Price;
  if (!amount.isZero()) AddEntry(P, QStringLiteral("(："), hours, amount);
  // Moves on only after AddEntry, which prints PointTimeBegin as the start of the period.
  PointTimeBegin = P;
  return amount;
}

void clsRate::AddEntry(int endTime, const QString& mark, Decimal hours, Decimal amount) {
  if (!Remark.isEmpty()) Remark += QChar(13);
  Remark += QStringLiteral("[开始:") + mdlHotel::SecondsToTimeText(PointTimeBegin) + QStringLiteral(" 结束:") +
            mdlHotel::SecondsToTimeText(endTime) + mark + hours.toString() + QLatin1Char('*') + Price.toString() +
            QLatin1Char('=') + amount.toString() + QStringLiteral(")]");
}

}  // namespace rooms
