#include "rooms/RoomCharging.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelRate.h"

namespace rooms::charging {

using core::Decimal;

namespace {

// Whole minutes of a parameter (grace, limits), rounded half to even.
int wholeJF(int index) { return goods::values::WholeOr0(JFValue(index)); }

QString num(Decimal d) { return d.toString(); }

// Running lines: StopJS 1 stops the timing.
const char* const kRunning = "StopJS<>1";

Step run(core::DbTool& db, const QString& sql, const QVariantList& params) {
  Step s;
  s.sql = sql;
  if (!db.Execute(sql, params)) {
    s.ok = false;
    s.error = db.LastError();
  }
  return s;
}

// Minutes from the line's start to now, counting minute boundaries.
const QString kMinutes = QStringLiteral("datediff('n',XFDate,now())");

// The day count of a day line, as an expression of its XFDate; the part that
// depends on now alone is computed here once.
QString dayExpr() {
  const int grace = wholeJF(3);
  const int t0 = dates::MinuteOfDay(params::gJFTime[0]) + grace;
  const int t1 = dates::MinuteOfDay(params::gJFTime[1]) + grace;
  const int t2 = dates::MinuteOfDay(params::gJFTime[2]) + grace;
  const int n = dates::MinuteOfDay(platform::Now());
  QString nowPart = QStringLiteral("0");
  if (t1 <= n && n < t2)
    nowPart = QStringLiteral("0.5");
  else if (n >= t2)
    nowPart = QStringLiteral("1");
  const QString days = QStringLiteral("(datediff('d',XFDate,now())+iif(hour(XFDate)*60+minute(XFDate)<%1,1,0)+%2)")
                           .arg(t0)
                           .arg(nowPart);
  // A day count that ends in .5 can only come from the half-day part.
  const QString plusHalf = params::gJFEnable[3] == 1 && nowPart == QLatin1String("0.5") ? QStringLiteral("+0.5") : QString();
  if (params::gJFEnable[0] == 1) return QStringLiteral("iif(%1<1,1,%1%2)").arg(days, plusHalf);
  return QStringLiteral("(%1%2)").arg(days, plusHalf);
}

// Billable hours of an hourly line without a rate list (GetHourAmount in SQL).
QString hourExpr() {
  const QString rest = QStringLiteral("(%1-(%1/60)*60)").arg(kMinutes);
  const QString h = QStringLiteral("((%1-%2)/60+iif(%2<>0 And %2>%3,1,0))").arg(kMinutes, rest, num(JFValue(7)));
  return QStringLiteral("iif(%1=0,1,%1)").arg(h);
}

// Service units of a technician line.
QString unitExpr() {
  const int unit = params::gHourMinutes < 1 ? 60 : params::gHourMinutes;
  const QString d = QStringLiteral("(%1-%2)").arg(kMinutes).arg(wholeJF(7));
  const QString rest = QStringLiteral("(%1-(%1/%2)*%2)").arg(d).arg(unit);
  const QString u = QStringLiteral("(%1/%2+iif(%3>0,1,0))").arg(d).arg(unit).arg(rest);
  return QStringLiteral("iif(%1=0,%2,%1)").arg(u, num(JFValue(4)));
}

}  // namespace

Decimal JFValue(int index) {
  if (index < 0 || index >= int(params::gJFTime.size())) return 0;
  return Decimal::LeadingNumber(params::gJFTime[size_t(index)].trimmed());
}

Scope OneBill(const QString& billCode) { return {QStringLiteral("BillCode=?"), {billCode}}; }

Scope RunningRoomBills() {
  return {QStringLiteral("BillCode In (Select L.BillCode From Hotel_XFMX AS L Inner Join Hotel_BKKD AS B "
                         "On L.BillCode=B.BillCode Where L.StopJS<>1 And L.IsRoom=1 And L.MtlType=6 "
                         "And B.RZState='正在消费')"),
          {}};
}

Step RechargeRoomLines(core::DbTool& db, const Scope& scope) {
  const QString running = QStringLiteral(" Where IsRoom=1 And %1 And XFDate Is Not Null And ").arg(kRunning);
  // Day lines. Only running lines take the day count: a stopped line keeps
  // what it was charged when it stopped.
  const QString days = dayExpr();
  Step s = run(db,
               QStringLiteral("Update Hotel_XFMX Set Amount=%1,SumP=(%1)*Price").arg(days) + running +
                   QStringLiteral("HourJF=0 And RateType=0 And ") + scope.where,
               scope.params);
  if (!s.ok) return s;
  // Hourly lines without a rate list: the line's own price per hour.
  const QString hours = hourExpr();
  s = run(db,
          QStringLiteral("Update Hotel_XFMX Set Amount=%1,OriginPrice=Price,CJPrice=Price,SumP=Price*(%1),Remark=''")
                  .arg(hours) +
              running + QStringLiteral("HourJF=1 And RateType=0 And ") + scope.where,
          scope.params);
  if (!s.ok) return s;
  // Rate-list lines, one by one for their breakdown.
  s.sql = QStringLiteral("Select ID,XFDate,RateType From Hotel_XFMX") + running + QStringLiteral("RateType<>0 And ") +
          scope.where;
  core::RecordsetPtr rs = db.OpenRecordset(s.sql, scope.params);
  if (!rs) return {false, s.sql, db.LastError()};
  const QString now = dates::NowText();
  for (; !rs->Eof(); rs->MoveNext()) {
    const int rateType = int(rs->Int(QStringLiteral("RateType")));
    const RatePtr rate = mdlHotel::RateOf(rateType);
    if (!rate) return {false, s.sql, QStringLiteral("计费方式不存在: %1").arg(rateType)};
    const QString begin = dates::Text(rs->Date(QStringLiteral("XFDate")));
    Decimal h = mdlHotel::GetHourAmount(begin, now);
    const std::optional<Decimal> sum = rate->GetSumPrice(begin, now);
    if (!sum) return {false, s.sql, QStringLiteral("日期无效: ") + begin};
    if (h.isZero()) h = 1;
    const Decimal unit = *sum / h;
    s = run(db,
            QStringLiteral("Update Hotel_XFMX Set Amount=?,OriginPrice=?,CJPrice=?,Price=?,SumP=?,Remark=? Where ID=?"),
            {h.toVariant(), unit.toVariant(), unit.toVariant(), unit.toVariant(), sum->toVariant(), rate->Remark,
             rs->Field(QStringLiteral("ID"))});
    if (!s.ok) return s;
  }
  return {};
}

Step RechargeServiceLines(core::DbTool& db, const Scope& scope) {
  return run(db,
             QStringLiteral("Update Hotel_XFMX Set Amount=%1,SumP=Price*(%1),Remark='' Where MtlType=1 And %2 "
                            "And XFDate Is Not Null And ")
                     .arg(unitExpr(), kRunning) +
                 scope.where,
             scope.params);
}

Step WriteTotals(core::DbTool& db, const Scope& scope) {
  return run(db,
             QStringLiteral("Update Hotel_BKKD Set "
                            "TotalSumHK=(Select nz(Sum(X.Amount*X.OriginPrice),0) From Hotel_XFMX AS X "
                            "Where X.BillCode=Hotel_BKKD.BillCode),"
                            "TotalPrice=(Select nz(Sum(X.SumP),0) From Hotel_XFMX AS X "
                            "Where X.BillCode=Hotel_BKKD.BillCode) Where ") +
                 scope.where,
             scope.params);
}

Step SwitchHourlyToDay(core::DbTool& db) {
  QStringList limits;
  if (params::gJFEnable[1] == 1) limits << QStringLiteral("datediff('h',XFDate,now())>%1").arg(num(JFValue(5)));
  const int switchAt = dates::MinuteOfDay(params::gJFTime[6]) + wholeJF(3);
  if (params::gJFEnable[2] == 1 && dates::MinuteOfDay(platform::Now()) > switchAt)
    limits << QStringLiteral("datediff('d',XFDate,now())>0");
  if (limits.isEmpty()) return {};
  const QString due = QStringLiteral("StopJS<>1 And IsRoom=1 And MtlType=6 And HourJF=1 And XFDate Is Not Null And (") +
                      limits.join(QStringLiteral(" Or ")) +
                      QStringLiteral(") And BillCode In (Select BillCode From Hotel_BKKD Where RZState='正在消费')");
  Step s = run(db,
               QStringLiteral("Update Hotel_BKKD Set HourJF=0 Where BillCode In (Select BillCode From Hotel_XFMX "
                              "Where ") + due + QStringLiteral(")"),
               {});
  if (!s.ok) return s;
  // The line is what is charged: it turns into a day line at the bill's day
  // price (its own price when the bill has none).
  return run(db,
             QStringLiteral("Update Hotel_XFMX Set HourJF=0,RateType=0,"
                            "Price=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),Price),"
                            "OriginPrice=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),OriginPrice),"
                            "CJPrice=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),CJPrice) Where ") +
                 due,
             {});
}

}  // namespace rooms::charging
