// Time-rate lists: the charge of a span by periods of the day, its breakdown
// text, the billing pieces, the clock texts, and loading the lists.

#include <QtTest>

#include "params/ValueDicts.h"
#include "params/ValueLists.h"
#include "rooms/clsRate.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelRate.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::D;
using rooms::clsRate;
namespace mdlHotel = rooms::mdlHotel;

namespace {

// Separates the pieces in a rate's Remark.
const QChar CR(13);

// The three change points cut the day into four periods: Price0 holds until 08:00, Price1 until
// 12:00, Price2 until 18:00 and Price3 until midnight. The distinct prices make a piece charged in
// the wrong period change the sum.
clsRate dayRate() {
  clsRate r;
  r.PointTimeA = 8 * 3600;
  r.PointTimeB = 12 * 3600;
  r.PointTimeC = 18 * 3600;
  r.Price0 = 10;
  r.Price1 = 20;
  r.Price2 = 30;
  r.Price3 = 15;
  return r;
}

}  // namespace

// Checks a rate from the clock texts up to the loaded lists. GetSumPrice cuts a span at midnight
// and at the change points, rounds each piece up to billing units, adds up the charges and leaves
// the breakdown in Remark. The list tests then load rates from the database into the session, from
// where lookups and the drop-down take them.
class TestRates : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void fullDayBreakdown();
  void spans_data();
  void spans();
  void billingPieces_data();
  void billingPieces();
  void defaultRateChargesNothing();
  void clockTexts_data();
  void clockTexts();
  void loadsListsInOrder_data() { testsupport::AddEngineRows(); }
  void loadsListsInOrder();
};

// The four periods add up to 80 + 80 + 180 + 90 = 430. The last piece ends at 24:00:00, not
// 00:00:00, so its length stays six hours.
void TestRates::fullDayBreakdown() {
  clsRate r = dayRate();
  const auto sum = r.GetSumPrice(QStringLiteral("2026-12-12 00:00:00"), QStringLiteral("2026-12-13 00:00:00"));
  QVERIFY(sum);
  QCOMPARE(*sum, Decimal(430));
  QCOMPARE(r.Remark, QStringLiteral("[开始:00:00:00 结束:08:00:00(：8*10=80)]") + CR +
                         QStringLiteral("[开始:08:00:00 结束:12:00:00(：4*20=80)]") + CR +
                         QStringLiteral("[开始:12:00:00 结束:18:00:00(：6*30=180)]") + CR +
                         QStringLiteral("[开始:18:00:00 结束:24:00:00(：6*15=90)]"));
}

// In the expected texts, a piece that runs to the end of its period has a full-width colon before
// the product; a piece that stops inside a period has none.
void TestRates::spans_data() {
  QTest::addColumn<QString>("begin");
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("sum");
  QTest::addColumn<QString>("remark");
  QTest::newRow("inside one period") << "2026-12-12 10:00:00" << "2026-12-12 11:00:00" << "20"
                                     << "[开始:10:00:00 结束:11:00:00(1*20=20)]";
  // Rounding happens per piece, not on the whole span: each half hour becomes three units of 12
  // minutes, or 0.6 hours. That makes 0.6*10 + 0.6*20 = 18, although the guest stayed one hour.
  QTest::newRow("across a change point, each piece rounded")
      << "2026-12-12 07:30:00" << "2026-12-12 08:30:00" << "18"
      << "[开始:07:30:00 结束:08:00:00(：0.6*10=6)]\r[开始:08:00:00 结束:08:30:00(0.6*20=12)]";
  QTest::newRow("over midnight") << "2026-12-12 22:00:00" << "2026-12-13 02:00:00" << "50"
                                 << "[开始:22:00:00 结束:24:00:00(：2*15=30)]\r[开始:00:00:00 结束:02:00:00(2*10=20)]";
  // The next day would contribute a piece of no length, so it must not appear in the text.
  QTest::newRow("ends at midnight") << "2026-12-12 22:00:00" << "2026-12-13 00:00:00" << "30"
                                    << "[开始:22:00:00 结束:24:00:00(：2*15=30)]";
}

void TestRates::spans() {
  QFETCH(QString, begin);
  QFETCH(QString, end);
  QFETCH(QString, sum);
  QFETCH(QString, remark);
  clsRate r = dayRate();
  const auto got = r.GetSumPrice(begin, end);
  QVERIFY(got);
  QCOMPARE(*got, *Decimal::Parse(sum));
  QCOMPARE(r.Remark, QString(remark).replace(QLatin1Char('\r'), CR));
  // A span two days long takes one whole day in between.
  clsRate two = dayRate();
  // Two hours at 15 and two at 10 make 50, and the whole 13th between them adds 430.
  QCOMPARE(*two.GetSumPrice(QStringLiteral("2026-12-12 22:00:00"), QStringLiteral("2026-12-14 02:00:00")),
           Decimal(50 + 430));
}

// Started units count in full. With 15 minutes, 61 minutes take five units, or 1.25 hours; with
// the fallback of 12 minutes, 65 minutes take six units, or 1.2 hours.
void TestRates::billingPieces_data() {
  QTest::addColumn<int>("piece");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<QString>("hours");
  QTest::newRow("15: 50 min") << 15 << 50 << "1";
  QTest::newRow("15: 61 min") << 15 << 61 << "1.25";
  QTest::newRow("unset: 50 min") << 0 << 50 << "1";
  QTest::newRow("unset: 65 min") << 0 << 65 << "1.2";
}

void TestRates::billingPieces() {
  QFETCH(int, piece);
  QFETCH(int, minutes);
  QFETCH(QString, hours);
  clsRate r;
  r.JFPiece = piece;
  QCOMPARE(r.GetDiffHourEx(3600, 3600 + minutes * 60), *Decimal::Parse(hours));
  // The call writes the fallback of 12 into the rate itself, so an unset piece length does not
  // stay 0 afterwards.
  QCOMPARE(r.JFPiece, piece == 0 ? 12 : piece);
}

void TestRates::defaultRateChargesNothing() {
  clsRate r;
  r.name = QStringLiteral("缺省计费");
  QCOMPARE(*r.GetSumPrice(QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("2026-12-13 11:00:00")), Decimal(0));
  QVERIFY(r.Remark.isEmpty());
  // An unreadable start yields no value at all, which callers can tell from a charge of 0.
  QVERIFY(!r.GetSumPrice(QStringLiteral("morgen"), QStringLiteral("2026-12-13 11:00:00")));
}

// The end of the day must read as 86400, because 0 would turn a span up to midnight around. A
// leading date is dropped, so 9:05:30 gives 32400 + 300 + 30 = 32730. Missing seconds count as 0,
// and so does text without digits.
void TestRates::clockTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("seconds");
  QTest::newRow("midnight end") << "24:00:00" << 86400;
  QTest::newRow("date-time") << "2026-12-12 9:05:30" << 32730;
  QTest::newRow("short clock") << "06:00" << 21600;
  QTest::newRow("no number") << "ab:cd:ef" << 0;
}

void TestRates::clockTexts() {
  QFETCH(QString, text);
  QFETCH(int, seconds);
  QCOMPARE(mdlHotel::TimeTextToSeconds(text), seconds);
  QCOMPARE(mdlHotel::SecondsToTimeText(86400), QStringLiteral("24:00:00"));
  QCOMPARE(mdlHotel::SecondsToTimeText(45296), QStringLiteral("12:34:56"));
}

// The later rate is inserted first, so the expected order cannot come from the order of insertion.
void TestRates::loadsListsInOrder() {
  ROOMS_OPEN(d);
  QVERIFY(d.insert("YL_RateList", {{"ID", 7}, {"Code", "N"}, {"Name", "Night rate"}, {"OrderNo", 2}, {"JFPiece", 0},
                                   {"Price0", QVariant::fromValue(D("30"))}, {"PointTimeA", "06:00:00"}}));
  QVERIFY(d.insert("YL_RateList", {{"ID", 3}, {"Code", "D"}, {"Name", "Day rate"}, {"OrderNo", 1}, {"JFPiece", 15},
                                   {"Price1", QVariant::fromValue(D("20"))}, {"PointTimeA", "08:00:00"},
                                   {"PointTimeB", "12:00:00"}, {"PointTimeC", "18:00:00"}}));
  // The dictionary is global; removing the entry makes sure the text checked below was put there
  // by this load.
  params::mdlSystem::gComboDict.Remove(QStringLiteral("ratetype"));
  const rooms::RateLists& lists = mdlHotel::InitRateList(d.session());
  // Keys are the ID followed by K. The default list 0K is there although no row was stored for it.
  QCOMPARE(lists.dict.Keys(), QStringList({"0K", "3K", "7K"}));
  QCOMPARE(lists.listText, QStringLiteral("#0;缺省计费|#3;Day rate|#7;Night rate"));
  QCOMPARE(params::mdlSystem::gComboDict.Item(QStringLiteral("ratetype"))->Func, lists.listText);
  QCOMPARE(d.session().extension<rooms::RateLists>(), &lists);  // the lists live in the session
  const rooms::RatePtr day = mdlHotel::RateOf(d.session(), 3);
  QVERIFY(day);
  QCOMPARE(day->JFPiece, 15);
  QCOMPARE(day->PointTimeC, 18 * 3600);
  QCOMPARE(day->Price1, Decimal(20));
  // An unknown ID gives null and does not fall back to the default list.
  QVERIFY(!mdlHotel::RateOf(d.session(), 99));

  // The field's drop-down lists the dictionary, default first.
  params::SetRateListSource([&] { return mdlHotel::RateItems(d.session()); });
  params::ListCombo combo;
  params::mdlSystem::LoadCmbList(&combo, QStringLiteral("RateType"), true, 0);
  // The source set above captures the local desk by reference, so it has to be cleared before the
  // desk goes out of scope.
  params::SetRateListSource({});
  QCOMPARE(combo.items.size(), 3);
  QCOMPARE(combo.items.at(0).text, QStringLiteral("缺省计费"));
  QCOMPARE(combo.items.at(1).data, 3);

  // Loaded once per session: a second load changes nothing; reading them
  // again does.
  QVERIFY(d.exec("Delete From YL_RateList"));
  // The rows are gone, but the session still holds its three lists. After the reload the default
  // is the one left.
  QCOMPARE(mdlHotel::InitRateList(d.session()).dict.Count(), 3);
  QCOMPARE(mdlHotel::ReloadRateList(d.session()).dict.Count(), 1);
}

TV_TEST_GUILESS_MAIN(TestRates)
#include "tst_rates.moc"
