// The room record's own rules: money of a checkout, prices, state words,
// time used, overtime of a leisure room, bill codes and copies.

#include <QtTest>

#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::D;
using rooms::clsHotel;

// Exercises the rules a room record applies to its own fields, without a database. Several readers
// derive their result from other fields and also store something: the discount and the amount due
// keep a member value, and the time used may set the start. Tests that depend on the present
// moment fix it with a fake clock, so the expected times hold on any day.
class TestRecord : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void newRecordDefaults();
  void discountReadsAndWrites();
  void amountToReceive_data();
  void amountToReceive();
  void amountToReceiveKeepsUnrounded();
  void changeToHandBack();
  void priceFollowsChargingMode_data();
  void priceFollowsChargingMode();
  void stateWords();
  void timeUsed_data();
  void timeUsed();
  void timeUsedSetsEmptyStart();
  void overTime_data();
  void overTime();
  void selfMadeBillCode();
  void cloneCopiesEveryField();
};

// Agio starts at 1, not 0, so a record without a discount keeps its full price.
void TestRecord::newRecordDefaults() {
  clsHotel h;
  QCOMPARE(h.YZDays, 1);
  QCOMPARE(h.Agio, Decimal(1));
  QCOMPARE(h.CusCount, 1);
  QCOMPARE(h.ID, 0);
  QCOMPARE(h.State, 0);
  QVERIFY(h.BillCode.isEmpty());
  QVERIFY(h.TotalPrice.isZero());
  QVERIFY(!h.IsKTV);
}

// The discount is the distance between TotalSumHK and TotalPrice: 100 and 120 read as 20. Writing
// it changes the total instead, 100 - 15 = 85, and keeps the 15 in mYHMoney as well.
void TestRecord::discountReadsAndWrites() {
  clsHotel h;
  h.TotalSumHK = 100;
  h.TotalPrice = 120;
  QCOMPARE(h.YHMoney(), Decimal(20));  // a surcharge reads as its magnitude
  h.SetYHMoney(15);
  QCOMPARE(h.TotalPrice, Decimal(85));
  QCOMPARE(h.YHMoney(), Decimal(15));
  QCOMPARE(h.mYHMoney, Decimal(15));
}

// The settlement word is looked at along with the payment mode, and cancelled or free bills come
// to 0. On account, nothing is due while GZMoney is 0. With 30 put on account, a kept deposit
// gives 100 - 30 - 50 = 20; with the refund flag set the deposit is not deducted, giving 70.
void TestRecord::amountToReceive_data() {
  QTest::addColumn<QString>("jsState");
  QTest::addColumn<QString>("skMode");
  QTest::addColumn<int>("tyj");
  QTest::addColumn<QString>("gz");
  QTest::addColumn<QString>("total");
  QTest::addColumn<QString>("deposit");
  QTest::addColumn<QString>("expected");
  QTest::newRow("cancelled") << "退单" << "现金" << 0 << "0" << "100" << "0" << "0";
  QTest::newRow("free word") << "免费" << "现金" << 0 << "0" << "100" << "0" << "0";
  QTest::newRow("on account, nothing put") << "挂账" << "现金" << 0 << "0" << "100" << "50" << "0";
  QTest::newRow("on account, deposit kept") << "挂账" << "现金" << 0 << "30" << "100" << "50" << "20";
  QTest::newRow("on account, deposit refunded") << "挂账" << "现金" << 1 << "30" << "100" << "50" << "70";
  QTest::newRow("free payment mode") << "" << "免费" << 0 << "0" << "100" << "0" << "0";
  // A deposit larger than the bill makes the result negative, 100 - 150 = -50, the amount to hand
  // back. Outside the on-account case the flag does not alter this.
  QTest::newRow("deposit above bill") << "" << "现金" << 0 << "0" << "100" << "150" << "-50";
  QTest::newRow("deposit above bill, refund flag") << "" << "现金" << 1 << "0" << "100" << "150" << "-50";
  QTest::newRow("settled") << "已结账" << "现金" << 0 << "0" << "100" << "30" << "70";
}

void TestRecord::amountToReceive() {
  QFETCH(QString, jsState);
  QFETCH(QString, skMode);
  QFETCH(int, tyj);
  QFETCH(QString, gz);
  QFETCH(QString, total);
  QFETCH(QString, deposit);
  QFETCH(QString, expected);
  clsHotel h;
  h.JSState = jsState;
  h.SKMode = skMode;
  h.mbTYJ = tyj;
  h.GZMoney = *Decimal::Parse(gz);
  h.TotalPrice = *Decimal::Parse(total);
  h.YJMoney = *Decimal::Parse(deposit);
  QCOMPARE(h.SSMoney(), *Decimal::Parse(expected));
}

// Callers get two decimals while mSSMoney holds the exact amount. The pair of values tells the
// rounding modes apart: 10.125 goes down to 10.12 and 10.375 up to 10.38, where plain half-up
// would give 10.13 for the first.
void TestRecord::amountToReceiveKeepsUnrounded() {
  clsHotel h;
  h.TotalPrice = D("10.125");
  QCOMPARE(h.SSMoney(), D("10.12"));  // halves to even
  QCOMPARE(h.mSSMoney, D("10.125"));
  h.TotalPrice = D("10.375");
  QCOMPARE(h.SSMoney(), D("10.38"));
}

// Change is the tendered amount less the total, so a negative result means the guest still owes:
// 50 - 80 = -30.
void TestRecord::changeToHandBack() {
  clsHotel h;
  h.TotalPrice = 80;
  h.BKZFMoney = 50;
  QCOMPARE(h.GetZLMoney(), Decimal(-30));
  h.BKZFMoney = 100;
  QCOMPARE(h.GetZLMoney(), Decimal(20));
}

// HourJF selects the hourly or the daily price as OriginPrice, and Agio scales it into Price: 40 *
// 0.8 = 32, 300 * 0.9 = 270. A rate of 0 is taken as no discount; otherwise the room would be
// free.
void TestRecord::priceFollowsChargingMode_data() {
  QTest::addColumn<int>("hourJF");
  QTest::addColumn<QString>("agio");
  QTest::addColumn<QString>("origin");
  QTest::addColumn<QString>("price");
  QTest::newRow("hourly, rate 0 counts as 1") << 1 << "0" << "40" << "40";
  QTest::newRow("hourly, 80%") << 1 << "0.8" << "40" << "32";
  QTest::newRow("by the day, 90%") << 0 << "0.9" << "300" << "270";
}

void TestRecord::priceFollowsChargingMode() {
  QFETCH(int, hourJF);
  QFETCH(QString, agio);
  QFETCH(QString, origin);
  QFETCH(QString, price);
  clsHotel h;
  h.HourJF = hourJF;
  h.PriceHour = 40;
  h.PriceDay = 300;
  h.Agio = *Decimal::Parse(agio);
  // Price and OriginPrice are worked out here from the fields set above, so the call has to come
  // after them.
  h.UpdatePrice();
  QCOMPARE(h.OriginPrice, *Decimal::Parse(origin));
  QCOMPARE(h.Price, *Decimal::Parse(price));
}

void TestRecord::stateWords() {
  clsHotel h;
  // The position in this list is the state number, so the order matters.
  const QStringList words{"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
  for (int s = 0; s < words.size(); ++s) {
    h.State = s;
    QCOMPARE(h.GetStrState(), words[s]);
  }
  for (int s : {7, -1}) {
    h.State = s;
    QVERIFY(h.GetStrState().isNull());  // no word at all, not an empty word
  }
}

// Edition 21 splits off whole days: 1500 minutes are 1 day and 1 hour. Edition 27 keeps counting
// hours, 25 in all. A start at or after the present gives an empty text.
void TestRecord::timeUsed_data() {
  QTest::addColumn<int>("minutes");
  QTest::addColumn<int>("edition");
  QTest::addColumn<QString>("expected");
  QTest::newRow("guest rooms, 1500 min") << 1500 << 21 << "1天1小时0分";
  QTest::newRow("bath house, 1500 min") << 1500 << 27 << "25小时0分";
  QTest::newRow("59 min") << 59 << 27 << "0小时59分";
  QTest::newRow("just begun") << 0 << 27 << "";
  QTest::newRow("starts in the future") << -30 << 27 << "";
}

void TestRecord::timeUsed() {
  QFETCH(int, minutes);
  QFETCH(int, edition);
  QFETCH(QString, expected);
  testsupport::FakeClock clock(roomstest::At(12, 20, 0));
  clsHotel h;
  // Negative minutes move the start forward: -30 puts it half an hour after the fixed time.
  h.BeginDate = clock.now().addSecs(-60 * minutes);
  QCOMPARE(h.GetYYTime(edition), expected);
}

// Asking for the time used is not a pure read: an empty start is set to the current time, and the
// text is empty because no time has passed yet.
void TestRecord::timeUsedSetsEmptyStart() {
  testsupport::FakeClock clock(roomstest::At(12, 20, 0));
  clsHotel h;
  QCOMPARE(h.GetYYTime(27), QString());
  QCOMPARE(h.BeginDate, rooms::dates::Parse("2026-12-12 20:00:00"));
}

// The warning comes before the booked time is up. Two hours are 120 minutes: after 100 there are
// 20 left and it stays off, after 101 there are 19 and it turns on. It also needs a leisure room,
// state 1 and booked hours above 0.
void TestRecord::overTime_data() {
  QTest::addColumn<bool>("ktv");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("hours");
  QTest::addColumn<int>("minutesAgo");
  QTest::addColumn<bool>("expected");
  QTest::newRow("100 minutes of 2 hours") << true << 1 << 2 << 100 << false;
  QTest::newRow("101 minutes of 2 hours") << true << 1 << 2 << 101 << true;
  QTest::newRow("reserved") << true << 2 << 2 << 300 << false;
  QTest::newRow("no leisure room") << false << 1 << 2 << 300 << false;
  QTest::newRow("no booked hours") << true << 1 << 0 << 300 << false;
}

void TestRecord::overTime() {
  QFETCH(bool, ktv);
  QFETCH(int, state);
  QFETCH(int, hours);
  QFETCH(int, minutesAgo);
  QFETCH(bool, expected);
  testsupport::FakeClock clock(roomstest::At(12, 20, 0));
  clsHotel h;
  h.IsKTV = ktv;
  h.State = state;
  // For a leisure room YZDays counts hours, not days.
  h.YZDays = hours;
  h.BeginDate = clock.now().addSecs(-60 * minutesAgo);
  QCOMPARE(h.IsOverTime(), expected);
}

// The code is the room code followed by two digits each for year, month, day, hour, minute and
// second: A01, 261212, 190509. Leading zeros must stay. The result is returned and stored in
// BillCode.
void TestRecord::selfMadeBillCode() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 12), QTime(19, 5, 9)));
  clsHotel h;
  h.Code = QStringLiteral("A01");
  QCOMPARE(h.GenNewBillCode(), QStringLiteral("A01261212190509"));
  QCOMPARE(h.BillCode, QStringLiteral("A01261212190509"));
}

// A copy used to lose the group, the rate list, the amount put on account and
// a dozen other fields, so a bill opened from a copy charged the default rate.
void TestRecord::cloneCopiesEveryField() {
  // The values differ from those of a new record, such as IsKTV true or a filled BillCode, because
  // a field left out of Clone would otherwise go unnoticed. A new field of the record needs a line
  // here and a comparison below.
  clsHotel h;
  h.ObjID = 5;
  h.RateType = 3;
  h.GZMoney = 10;
  h.TotalSumHK = 100;
  h.TotalPrice = 90;
  h.SetYHMoney(10);
  h.IsKTV = true;
  h.FJCount = 2;
  h.CusArea = QStringLiteral("国内");
  h.InCK = QStringLiteral("吧台");
  h.mbTYJ = 1;
  h.Cess = D("0.17");
  h.BillCode = QStringLiteral("SPKD1");
  h.BeginDate = rooms::dates::Parse("2026-12-12 10:00:00");
  const rooms::HotelPtr c = h.Clone();
  QVERIFY(c && c.get() != &h);
  QCOMPARE(c->ObjID, 5);
  QCOMPARE(c->RateType, 3);
  QCOMPARE(c->GZMoney, Decimal(10));
  QCOMPARE(c->TotalPrice, h.TotalPrice);
  QCOMPARE(c->TotalSumHK, h.TotalSumHK);
  // The discount is checked twice because YHMoney() derives it from the two totals, while mYHMoney
  // is a stored member that could be lost by itself.
  QCOMPARE(c->YHMoney(), h.YHMoney());
  QCOMPARE(c->mYHMoney, Decimal(10));
  QVERIFY(c->IsKTV);
  QCOMPARE(c->FJCount, 2);
  QCOMPARE(c->CusArea, h.CusArea);
  QCOMPARE(c->InCK, h.InCK);
  QCOMPARE(c->mbTYJ, 1);
  QCOMPARE(c->Cess, h.Cess);
  QCOMPARE(c->BillCode, h.BillCode);
  QCOMPARE(c->BeginDate, h.BeginDate);
  // A copy is its own record.
  c->State = 1;
  QCOMPARE(h.State, 0);
}

TV_TEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
