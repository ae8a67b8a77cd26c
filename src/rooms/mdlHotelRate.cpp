/*
 * Reads the time rates of YL_RateList into an object kept by the session and converts between
 * clock texts and seconds. RateOf and RateItems go through RateListsOf, which reads the table at
 * first use and afterwards answers from memory. The rates belong to one session, but the
 * "ratetype" drop-down text goes into the global gComboDict and so follows the lists read last.
 */
#include "rooms/mdlHotelRate.h"

#include <cmath>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "params/ValueDicts.h"
#include "params/ValueLists.h"
#include "rooms/HotelLog.h"

namespace rooms::mdlHotel {

namespace {

const QString kDefaultName = QStringLiteral("缺省计费");

int whole(const QVariant& v) { return goods::values::WholeOr0(goods::values::NumberOf(v)); }

void logError(const QString& text) { kHotelLog.Error(QStringLiteral("InitRateList"), QString(), text); }

void load(params::AccountSession& session, RateLists& lists) {
  lists.dict.Clear();
  // The default entry goes in before the table is opened, so rate type 0 is found even when the
  // read fails.
  auto def = std::make_shared<clsRate>();
  def->name = kDefaultName;
  lists.dict.Add(QStringLiteral("0K"), def);
  lists.listText = QStringLiteral("#0;") + kDefaultName;
  core::DbTool& db = session.db();
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From YL_RateList Order By OrderNo"));
  if (!rs) return logError(db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    auto r = std::make_shared<clsRate>();
    r->ID = whole(rs->Field(QStringLiteral("ID")));
    r->Code = rs->Text(QStringLiteral("Code"));
    r->name = rs->Text(QStringLiteral("Name"));
    r->JFUnit = whole(rs->Field(QStringLiteral("JFUnit")));
    r->JFPiece = whole(rs->Field(QStringLiteral("JFPiece")));
    r->Price0 = goods::values::NumberOf(rs->Field(QStringLiteral("Price0")));
    r->Price1 = goods::values::NumberOf(rs->Field(QStringLiteral("Price1")));
    r->Price2 = goods::values::NumberOf(rs->Field(QStringLiteral("Price2")));
    r->Price3 = goods::values::NumberOf(rs->Field(QStringLiteral("Price3")));
    r->PointTimeA = TimeTextToSeconds(rs->Text(QStringLiteral("PointTimeA")));
    r->PointTimeB = TimeTextToSeconds(rs->Text(QStringLiteral("PointTimeB")));
    r->PointTimeC = TimeTextToSeconds(rs->Text(QStringLiteral("PointTimeC")));
    // The key is the ID with K, so ID 3 becomes "3K". A repeated ID, or an ID of 0 that meets the
    // default entry, ends the read: the rates before it stay, and the drop-down keeps its former
    // text.
    if (!lists.dict.Add(QString::number(r->ID) + QLatin1Char('K'), r))
      return logError(QStringLiteral("关键字已经与该集合中的一个元素相关联。"));
    lists.listText += QStringLiteral("|#") + QString::number(r->ID) + QLatin1Char(';') + r->name;
  }
  // The drop-down list of the field follows the lists just read.
  params::clsCalcParm parm;
  parm.Key = QStringLiteral("ratetype");
  parm.Func = lists.listText;
  // Add refuses a key that is already there; then only the text of the existing entry is replaced
  // and its other settings stay.
  if (!params::mdlSystem::gComboDict.Add(QStringLiteral("ratetype"), parm)) {
    if (params::clsCalcParm* old = params::mdlSystem::gComboDict.Item(QStringLiteral("ratetype")))
      old->Func = lists.listText;
  }
}

}  // namespace

RateLists& InitRateList(params::AccountSession& session) {
  if (RateLists* lists = session.extension<RateLists>()) {
    logError(QStringLiteral("关键字已经与该集合中的一个元素相关联。"));
    return *lists;
  }
  return ReloadRateList(session);
}

RateLists& ReloadRateList(params::AccountSession& session) {
  // The session owns the new object before load fills it. A failed read therefore still counts as
  // read: RateListsOf will not try again, only another ReloadRateList does.
  RateLists& lists = session.SetExtension(std::make_unique<RateLists>());
  load(session, lists);
  return lists;
}

RateLists& RateListsOf(params::AccountSession& session) {
  RateLists* lists = session.extension<RateLists>();
  return lists ? *lists : ReloadRateList(session);
}

RatePtr RateOf(params::AccountSession& session, int rateType) {
  const RatePtr* r = RateListsOf(session).dict.Item(QString::number(rateType) + QLatin1Char('K'));
  // Returns a shared pointer, so a caller's rate stays valid when the lists are read again.
  return r ? *r : nullptr;
}

QList<params::ListCombo::Item> RateItems(params::AccountSession& session) {
  QList<params::ListCombo::Item> items;
  const RateLists& lists = RateListsOf(session);
  for (const QString& key : lists.dict.Keys())
    if (const RatePtr* r = lists.dict.Item(key); r && *r) items.append({(*r)->name, (*r)->ID});
  if (items.isEmpty()) items.append({kDefaultName, 0});
  return items;
}

// The parts are taken from fixed places, so the hour needs two digits. "2024-01-05 08:30:15" is
// cut to "08:30:15" and gives 28800 + 1800 + 15 = 30615. Ranges are not checked, and an empty text
// gives 0.
int TimeTextToSeconds(const QString& text) {
  const QString t = text.size() > 8 ? text.right(8) : text;
  auto part = [](const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
  };
  return part(t.left(2)) * 3600 + part(t.mid(3, 2)) * 60 + part(t.right(2));
}

QString SecondsToTimeText(double seconds) {
  // Infinity and NaN have no whole-number value to round to, so they give an empty text.
  if (!std::isfinite(seconds)) return QString();
  const long long s = std::llrint(seconds);  // halves to even under the default rounding mode
  const long long rest = s % 3600;
  // Taking off the rounded rest leaves whole hours apart from the lost fraction, which this second
  // rounding removes. 3599.6 rounds to 3600 with rest 0, and 3599.6 / 3600 rounds to 1, so the
  // text is "01:00:00" and never shows 60 seconds.
  const long long hours = std::llrint((seconds - double(rest)) / 3600.0);
  const long long secs = rest % 60;
  const long long minutes = (rest - secs) / 60;
  // Two is the least width, not a limit: 100 hours are written with three digits.
  auto two = [](long long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

}  // namespace rooms::mdlHotel
