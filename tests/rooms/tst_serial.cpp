// The room record in and out of rows (a tile view, Hotel_BKKD) on both
// engines, and in and out of the header controls of the bill window.

#include <QtTest>

#include "bills/HeaderControls.h"
#include "params/SettleWords.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::At;
using roomstest::D;
using rooms::clsHotel;

namespace {

// Writes the record as a new Hotel_BKKD row.
bool writeBill(roomstest::Desk& d, clsHotel& h) {
  // The condition matches no row, so this fetches just the columns, ready for AddNew.
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
  if (!rs || !rs->AddNew()) return false;
  // Serial(false) fills the new row, and Update then stores it. The record is passed without const
  // because saving also fills its empty dates.
  h.Serial(false, *rs);
  return rs->Update();
}

// Without a matching row the caller gets a new record, not an error, so tests have to compare a
// field that differs from its default.
clsHotel readBill(roomstest::Desk& d, const QString& billCode) {
  clsHotel h;
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), {billCode});
  if (rs && !rs->Eof()) h.Serial(true, *rs);
  return h;
}

}  // namespace

// Serial moves a record between its fields and a row, SerialControls between its fields and the
// header controls; in both, true loads the target named by the direction and false goes the other
// way, from record to row or from controls to record. Columns and controls are matched by name,
// and what has no counterpart is passed over. The row tests run once per engine. Saving is not
// neutral: it derives money columns and fills empty dates in the record itself.
class TestSerial : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void roundTrip_data() { testsupport::AddEngineRows(); }
  void roundTrip();
  void emptyDatesAreFilled_data() { testsupport::AddEngineRows(); }
  void emptyDatesAreFilled();
  void reservationHoldRunsFromArrival_data() { testsupport::AddEngineRows(); }
  void reservationHoldRunsFromArrival();
  void boardViewRow_data() { testsupport::AddEngineRows(); }
  void boardViewRow();
  void wholeNumbersHalfToEven_data() { testsupport::AddEngineRows(); }
  void wholeNumbersHalfToEven();
  void controlsShowTheRecord();
  void controlsReadBack();
  void strictControlStopsTheTransfer();
  void noControlSet();
};

// Writes a well-filled bill, checks the derived columns directly in the table, then loads it into
// a second record. Fields that are not carried by the row are set here too, so that their absence
// after loading proves something.
void TestSerial::roundTrip() {
  ROOMS_OPEN(d);
  clsHotel h;
  h.ID = 7;
  h.BillCode = QStringLiteral("SPKD20261212001");
  h.Code = QStringLiteral("A08");
  h.name = QStringLiteral("手牌A08");
  h.GroupName = QStringLiteral("男宾");
  h.OrderType = 2602;
  h.ObjID = 2;
  h.ParentID = 5;
  h.ParentCode = QStringLiteral("A05");
  h.State = 1;
  h.IsHotel = 0;
  h.RateType = 3;
  h.BeginDate = rooms::dates::Parse("2026-12-12 14:00:00");
  h.BillDate = rooms::dates::Parse("2026-12-12 14:00:05");
  h.EndDate = rooms::dates::Parse("2026-12-13 14:00:00");
  h.YDLKDate = rooms::dates::Parse("2026-12-13 12:00:00");
  h.RemainTimes = rooms::dates::Parse("2026-12-12 20:00:00");
  h.YZDays = 1;
  // Set to 2 so that the 0 found after loading shows that the row did not supply it.
  h.XZDays = 2;
  h.HourJF = 1;
  h.CanHourJF = 1;
  h.RZState = params::Word(params::StayWord::Staying);
  h.SKMode = QStringLiteral("现金");
  h.InvoiceFlag = QStringLiteral("否");
  h.PriceDay = 300;
  h.PriceHour = 40;
  h.PriceYJ = 100;
  h.Agio = D("0.8");
  // Must follow HourJF, PriceHour and Agio: it produces the OriginPrice of 40 and the Price of 32
  // expected after loading.
  h.UpdatePrice();
  // Three decimals bring out the rounding: the amount due is 80.125 - 30 = 50.125 and is stored as
  // 50.12. The discount column gets 100.125 - 80.125 = 20.
  h.TotalSumHK = D("100.125");
  h.TotalPrice = D("80.125");
  h.YJMoney = 30;
  h.Customer = QStringLiteral("李四");
  h.Tel = QStringLiteral("13800000000");
  h.Custom3 = QStringLiteral("VIP");
  h.GateKeyCode = QStringLiteral("K-1");
  h.BKZFMoney = 100;
  QVERIFY2(writeBill(d, h), qPrintable(d.db().LastError()));
  // The hand card holds the bill, and the deposit was taken on a deposit slip.
  QVERIFY(d.insert("YL_SP", {{"ID", 8}, {"Code", "A08"}, {"Name", "A08"}, {"State", 1}, {"BillCode", h.BillCode}}));
  QVERIFY(d.insert("Hotel_YJGL", {{"ID", 1}, {"BillCode", "YJ1"}, {"RelBillCode", h.BillCode}, {"TotalPrice", 30}}));

  // The money rules go into their columns, rounded; the door key never does.
  QCOMPARE(d.dec("Select SSMoney From Hotel_BKKD Where ID=7"), D("50.12"));
  QCOMPARE(d.dec("Select YHMoney From Hotel_BKKD Where ID=7"), D("20"));
  // The record does hold K-1 at this point, so an empty column means that saving left it out.
  QVERIFY(d.scalar("Select GateKeyCode From Hotel_BKKD Where ID=7").toString().isEmpty());

  const clsHotel r = readBill(d, h.BillCode);
  QCOMPARE(r.ID, 7);
  QCOMPARE(r.Code, h.Code);
  QCOMPARE(r.name, h.name);
  QCOMPARE(r.GroupName, h.GroupName);
  QCOMPARE(r.OrderType, 2602);
  QCOMPARE(r.ObjID, 2);
  QCOMPARE(r.ParentID, 5);
  QCOMPARE(r.ParentCode, h.ParentCode);
  QCOMPARE(r.State, 1);
  QCOMPARE(r.RateType, 3);
  QCOMPARE(r.BeginDate, h.BeginDate);
  QCOMPARE(r.BillDate, h.BillDate);
  QCOMPARE(r.EndDate, h.EndDate);
  QCOMPARE(r.YDLKDate, h.YDLKDate);
  QCOMPARE(r.RemainTimes, h.RemainTimes);
  QCOMPARE(r.XZDays, 0);  // never read from a row
  QCOMPARE(r.HourJF, 1);
  QCOMPARE(r.CanHourJF, 1);
  QCOMPARE(r.RZState, h.RZState);
  QCOMPARE(r.SKMode, h.SKMode);
  QCOMPARE(r.PriceDay, Decimal(300));
  QCOMPARE(r.PriceYJ, Decimal(100));
  QCOMPARE(r.OriginPrice, Decimal(40));
  QCOMPARE(r.Price, Decimal(32));
  QCOMPARE(r.Agio, D("0.8"));
  // The totals come back with their three decimals; rounding applies to the derived columns, not
  // to these.
  QCOMPARE(r.TotalSumHK, h.TotalSumHK);
  QCOMPARE(r.TotalPrice, h.TotalPrice);
  QCOMPARE(r.YJMoney, Decimal(30));
  QCOMPARE(r.Customer, h.Customer);
  QCOMPARE(r.Tel, h.Tel);
  QCOMPARE(r.Custom3, h.Custom3);
  QVERIFY(r.BKZFMoney.isZero());  // the tendered amount is not a bill column
  QVERIFY(r.mSSMoney.isZero());   // the stored amount is skipped on loading
}

// Saving a record without dates sets the start to the current time, the hold to one day after the
// start and the planned departure to YZDays days after it.
void TestSerial::emptyDatesAreFilled() {
  ROOMS_OPEN(d);
  d.clock().set(At(12, 10));
  clsHotel h;
  h.ID = 1;
  h.BillCode = QStringLiteral("B1");
  // Two days keep the dates apart: the hold ends on the 13th and the departure falls on the 14th.
  // With one day they would coincide.
  h.YZDays = 2;
  QVERIFY2(writeBill(d, h), qPrintable(d.db().LastError()));
  // The dates are read from the saved record first: they were filled in there, not merely in the
  // row.
  QCOMPARE(h.BeginDate, rooms::dates::Parse("2026-12-12 10:00:00"));
  QCOMPARE(h.RemainTimes, rooms::dates::Parse("2026-12-13 10:00:00"));
  QCOMPARE(h.YDLKDate, rooms::dates::Parse("2026-12-14 10:00:00"));
  const clsHotel r = readBill(d, "B1");
  QCOMPARE(r.BeginDate, h.BeginDate);
  QCOMPARE(r.RemainTimes, h.RemainTimes);
  QCOMPARE(r.YDLKDate, h.YDLKDate);
  // An empty end date or bill date leaves the row's column alone.
  QVERIFY(d.scalar("Select EndDate From Hotel_BKKD Where ID=1").isNull());
  QVERIFY(d.scalar("Select BillDate From Hotel_BKKD Where ID=1").isNull());
}

// The hold of a booking used to run a day from the moment it was typed, so a
// booking for the evening had expired before the guest arrived.
void TestSerial::reservationHoldRunsFromArrival() {
  ROOMS_OPEN(d);
  d.clock().set(At(12, 10));
  clsHotel h;
  h.ID = 1;
  h.BillCode = QStringLiteral("YD1");
  h.Code = QStringLiteral("R101");
  // The arrival lies three days after the clock, so the two ways of counting differ: from arrival
  // the hold ends on the 16th at 18:00, from the present it would end on the 13th at 10:00.
  h.BeginDate = rooms::dates::Parse("2026-12-15 18:00:00");
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select * From Hotel_Order Where 1=-1"));
  QVERIFY(rs && rs->AddNew());
  // The same call serves the booking table, as the columns of the row decide what is written.
  h.Serial(false, *rs);
  QVERIFY2(rs->Update(), qPrintable(d.db().LastError()));
  QCOMPARE(h.RemainTimes, rooms::dates::Parse("2026-12-16 18:00:00"));
  QCOMPARE(d.scalar("Select RemainTimes From Hotel_Order Where BillCode='YD1'").toDateTime(), h.RemainTimes);
}

// One row of the view draws on three tables: the tile, its group found through ObjID 2, and the
// open bill found through BillCode B8. Tile and bill have different IDs, 8 and 90, so a mix-up
// shows.
void TestSerial::boardViewRow() {
  ROOMS_OPEN(d);
  QVERIFY(d.insert("YL_SPGroup", {{"ID", 2}, {"Name", "男宾"}, {"OrderNo", 1}}));
  QVERIFY(d.insert("YL_SP", {{"ID", 8}, {"Code", "A08"}, {"Name", "A08"}, {"ObjID", 2}, {"State", 1},
                             {"BillCode", "B8"}, {"GateKeyCode", "K8"}, {"PriceDay", 58}}));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 90}, {"BillCode", "B8"}, {"Code", "A08"}, {"Customer", "王五"},
                                  {"RZState", params::Word(params::StayWord::Staying)}, {"HourJF", 1},
                                  {"BeginDate", At(12, 14)}, {"TotalPrice", 128}}));
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select * From v_YL_SP Where Code='A08'"));
  QVERIFY(rs && !rs->Eof());
  clsHotel h;
  h.Serial(true, *rs);
  QCOMPARE(h.ID, 8);  // the tile's id, not the bill's
  QCOMPARE(h.GroupName, QStringLiteral("男宾"));
  QCOMPARE(h.State, 1);
  // The door key does load from a tile row, although saving a bill leaves it out.
  QCOMPARE(h.GateKeyCode, QStringLiteral("K8"));
  QCOMPARE(h.Customer, QStringLiteral("王五"));
  QCOMPARE(h.HourJF, 1);
  QCOMPARE(h.BeginDate, rooms::dates::Parse("2026-12-12 14:00:00"));
  QCOMPARE(h.TotalPrice, Decimal(128));
  QCOMPARE(h.PriceDay, Decimal(58));

  // Column names count in any case.
  rs = d.db().OpenRecordset(QStringLiteral("Select Code, State+2 As STATE From YL_SP"));
  clsHotel upper;
  upper.Serial(true, *rs);
  // The tile's stored state is 1, so 3 can come only from the computed column in capitals.
  QCOMPARE(upper.State, 3);
}

// The decimal Price is selected under the name of a whole-number field to force a conversion.
// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and an empty column gives 0.
void TestSerial::wholeNumbersHalfToEven() {
  ROOMS_OPEN(d);
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "A"}, {"Price", QVariant::fromValue(D("2.5"))}}));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 2}, {"BillCode", "B"}, {"Price", QVariant::fromValue(D("3.5"))}}));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 3}, {"BillCode", "C"}}));
  const int expected[] = {2, 4, 0};
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select Price As YZDays, Code From Hotel_BKKD Order By ID"));
  for (int k = 0; k < 3; ++k, rs->MoveNext()) {
    // A new record for each row keeps an earlier value from standing in for one that was not
    // loaded.
    clsHotel h;
    h.Serial(true, *rs);
    QCOMPARE(h.YZDays, expected[k]);
  }
  // A row without most columns loads and saves what it has.
  rs = d.db().OpenRecordset(QStringLiteral("Select ID, BillCode, Customer From Hotel_BKKD Where ID=1"));
  clsHotel h;
  h.Serial(true, *rs);
  QCOMPARE(h.BillCode, QStringLiteral("A"));
  h.Customer = QStringLiteral("赵六");
  // Saving must skip the columns this narrow row lacks; the update then changes the customer.
  h.Serial(false, *rs);
  QVERIFY(rs->Update());
  QCOMPARE(d.scalar("Select Customer From Hotel_BKKD Where ID=1").toString(), QStringLiteral("赵六"));
}

// Fills the controls from a record and covers those that get special treatment: a drop-down, a
// rounded sum, a derived amount, a duration and a name the record does not know.
void TestSerial::controlsShowTheRecord() {
  roomstest::Desk d;  // the value lists come from the account set
  QVERIFY2(d.open(0), qPrintable(d.error()));
  d.clock().set(At(12, 10));
  bills::MemoryHeaderControls set;
  set.Add("lblCode", bills::kLabel);
  // The references returned by Add are read after further controls were added, so the set must
  // keep its controls at a fixed place.
  auto& sex = set.Add("Sex", bills::kComboBox);
  auto& code = set.Add("Code", bills::kTextBox);
  auto& days = set.Add("YZDays", bills::kTextBox);
  auto& sum = set.Add("TotalSumHK", bills::kTextBox);
  auto& ss = set.Add("SSMoney", bills::kTextBox);
  auto& mode = set.Add("SKMode", bills::kTextBox);
  auto& hold = set.Add("RemainTimes", bills::kTextBox);
  auto& other = set.Add("Unknown", bills::kTextBox);
  // The text is set in advance because the record's own mode is empty; it has to survive the
  // transfer.
  mode.text = QStringLiteral("挂账");
  other.text = QStringLiteral("keep");
  clsHotel h;
  h.Code = QStringLiteral("A01");
  h.YZDays = 3;
  h.TotalSumHK = D("10.125");
  h.TotalPrice = 100;
  h.YJMoney = 30;
  h.BeginDate = rooms::dates::Parse("2026-12-12 10:00:00");
  // The control shows a duration, not a date: from 10:00 to 15:00 makes 5.
  h.RemainTimes = rooms::dates::Parse("2026-12-12 15:00:00");
  QVERIFY(h.SerialControls(true, &set));
  QCOMPARE(sex.combo.listIndex, 0);  // empty value: the first entry
  QCOMPARE(sex.combo.entries.size(), 2);
  QVERIFY(sex.IsLoadList());
  QCOMPARE(code.Text(), QStringLiteral("A01"));
  QCOMPARE(days.Text(), QStringLiteral("3"));
  QCOMPARE(sum.Text(), QStringLiteral("10.12"));
  // Derived on the spot from the total and the deposit: 100 - 30 = 70.
  QCOMPARE(ss.Text(), QStringLiteral("70"));
  QCOMPARE(mode.Text(), QStringLiteral("挂账"));  // an empty mode leaves the control
  QCOMPARE(hold.Text(), QStringLiteral("5"));     // hours from the start
  QCOMPARE(other.Text(), QStringLiteral("keep"));

  // With a value present, the drop-down follows the record instead of falling back to its first
  // entry.
  h.Sex = QStringLiteral("女");
  QVERIFY(h.SerialControls(true, &set));
  QCOMPARE(sex.Text(), QStringLiteral("女"));
}

// The opposite direction: texts become typed values. Durations turn back into dates, three days
// giving the departure on the 15th and five hours the hold until 15:00.
void TestSerial::controlsReadBack() {
  testsupport::FakeClock clock(At(12, 10));
  bills::MemoryHeaderControls set;
  set.Add("YZDays", bills::kTextBox).text = QStringLiteral("3");
  // The number is taken from the front of the text, so the currency sign behind it does no harm.
  set.Add("Price", bills::kTextBox).text = QStringLiteral("12.5元");
  set.Add("RemainTimes", bills::kTextBox).text = QStringLiteral("5");
  set.Add("Customer", bills::kTextBox).text = QStringLiteral("李四");
  set.Add("State", bills::kTextBox).text = QStringLiteral("4");
  clsHotel h;
  // Both dates are counted from the start, so it has to be set before the controls are read.
  h.BeginDate = rooms::dates::Parse("2026-12-12 10:00:00");
  QVERIFY(h.SerialControls(false, &set));
  QCOMPARE(h.YZDays, 3);
  QCOMPARE(h.YDLKDate, rooms::dates::Parse("2026-12-15 10:00:00"));
  QCOMPARE(h.Price, D("12.5"));
  QCOMPARE(h.RemainTimes, rooms::dates::Parse("2026-12-12 15:00:00"));
  QCOMPARE(h.Customer, QStringLiteral("李四"));
  QCOMPARE(h.State, 0);  // the state is never typed
}

// Controls are read in the order they were added, and the empty SKMoney ends the run. The customer
// before it has been taken over by then, while the phone number after it keeps its old value: a
// stopped transfer leaves the record partly changed.
void TestSerial::strictControlStopsTheTransfer() {
  testsupport::TempProgramFolder folder;
  bills::MemoryHeaderControls set;
  set.Add("Customer", bills::kTextBox).text = QStringLiteral("李四");
  set.Add("SKMoney", bills::kTextBox).text = QString();
  set.Add("Tel", bills::kTextBox).text = QStringLiteral("123");
  clsHotel h;
  h.Tel = QStringLiteral("old");
  // The result is true even for a stopped transfer, so a caller learns of it from the log and not
  // from the return value.
  QVERIFY(h.SerialControls(false, &set));
  QCOMPARE(h.Customer, QStringLiteral("李四"));
  QCOMPARE(h.Tel, QStringLiteral("old"));
  QFile log(core::mdlFile::ErrorLogPath());
  QVERIFY(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // One entry for the whole transfer, not one for each control left unread.
  QCOMPARE(text.count(QStringLiteral("SerialControls")), 1);
}

// A null set counts as nothing to do: both directions report success and the record stays as it
// was.
void TestSerial::noControlSet() {
  clsHotel h;
  h.Code = QStringLiteral("A01");
  QVERIFY(h.SerialControls(false, nullptr));
  QVERIFY(h.SerialControls(true, nullptr));
  QCOMPARE(h.Code, QStringLiteral("A01"));
}

TV_TEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
