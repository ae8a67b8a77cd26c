#pragma once
// One time-rate list: an hourly price in each of four periods of the day,
// cut at three change points (seconds of the day). GetSumPrice charges a span
// and leaves its breakdown in Remark. The object keeps working fields, so one
// object serves one charge at a time.

#include <memory>
#include <optional>

#include <QString>

#include "core/Decimal.h"

namespace rooms {

class clsRate {
 public:
  using Decimal = core::Decimal;

  int ID = 0;
  QString Code;
  QString name;
  Decimal Price;  // working: the hourly price of the period being charged
  int JFUnit = 0;
  int JFPiece = 0;  // minutes of a billing piece; 0 is taken as 12
  int JFType = 0;
  Decimal Price0;
  Decimal Price1;
  Decimal Price2;
  Decimal Price3;
  int PointTimeA = 0;
  int PointTimeB = 0;
  int PointTimeC = 0;
  int PointTimeBegin = 0;  // working: the part still to be charged
  int PointTimeEnd = 0;
  QString Remark;  // breakdown of the last charge

  // Charge of the span between two date-times; nullopt when either is no
  // date-time.
  std::optional<Decimal> GetSumPrice(const QString& sBeginTime, const QString& sEndTime);
  // Billable hours of a part, rounded up to whole billing pieces.
  Decimal GetDiffHourEx(int lPointS, int lPointE);
  // Charge of a part inside one day, period by period.
  Decimal GetDaySumPrice(int start, int end);
  // Charge of the piece of the remaining part before the period end point P
  // at the current Price; done becomes -1 when the part ends in it.
  Decimal GetPeriodPrice(int P, int& done);

 private:
  void AddEntry(int endTime, const QString& mark, Decimal hours, Decimal amount);
};

using RatePtr = std::shared_ptr<clsRate>;

}  // namespace rooms
