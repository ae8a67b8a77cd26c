// The books checker of the test library: a small set of books that add up
// passes, and each break made by one row is reported as the identities it
// breaks, and as no other, on both engines.

#include <functional>

#include <QtTest>

#include "core/Globals.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/BooksCheck.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::BooksIdentity;
using testsupport::D;
using testsupport::V;

namespace {

using Change = std::function<bool(roomstest::Desk&)>;

// A hand card open with a drink and a running massage by technician J1; a
// second card settled in cash with a deposit of 50 applied, and again with a
// deposit above its bill; a member who topped up 500 and paid 80 by card; a
// vendor with one receipt of 300; 10 bottles bought into 吧台 and 2 sold at
// the desk.
bool balancedBooks(roomstest::Desk& d) {
  const QDateTime at = roomstest::At(12, 14);
  return d.insert("YL_SP", {{"ID", 1}, {"Code", "A01"}, {"State", 1}, {"BillCode", "K1"}}) &&
         d.insert("YL_SP", {{"ID", 2}, {"Code", "A02"}, {"State", 1}, {"BillCode", "K2"}, {"ParentID", 1}, {"ParentCode", "A01"}}) &&
         d.insert("YL_SP", {{"ID", 3}, {"Code", "A03"}, {"State", 0}, {"BillCode", ""}}) &&
         d.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "K1"}, {"Code", "A01"}, {"RZState", "正在消费"}}) &&
         d.insert("Hotel_BKKD", {{"ID", 2}, {"BillCode", "K2"}, {"Code", "A02"}, {"RZState", "正在消费"}}) &&
         d.addLine(10, "K1", 0, at, "20", {{"CLCode", "D1"}, {"CKName", "吧台"}, {"Amount", V("2")}, {"SumP", V("40")}}) &&
         d.addLine(11, "K2", 1, at, "98", {{"CodeEx", "J1"}}) &&
         d.insert("YL_JS", {{"ID", 1}, {"Code", "J1"}, {"JSState", "忙"}}) &&
         d.insert("YL_JS", {{"ID", 2}, {"Code", "J2"}, {"JSState", "闲"}}) &&
         // Settled: 120 of lines, 50 of deposit, 70 received.
         d.insert("Hotel_BKKD", {{"ID", 3}, {"BillCode", "K3"}, {"Code", "A03"}, {"RZState", "已经离店"},
                                 {"RelBillCode", "S1"}, {"YJMoney", V("50")}}) &&
         d.insert("Hotel_YJGL", {{"ID", 1}, {"BillCode", "Y1"}, {"RelBillCode", "K3"}, {"TotalPrice", V("50")}}) &&
         d.addLine(12, "K3", 0, at, "60", {{"CLCode", "S9"}, {"Amount", V("2")}, {"SumP", V("120")}, {"StopJS", 1}}) &&
         d.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "S1"}, {"Code", "A03"}, {"JSState", "已结账"}, {"SKMode", "现金"},
                                {"TotalPrice", V("120")}, {"TotalSumHK", V("120")}, {"YJMoney", V("50")}, {"SSMoney", V("70")}}) &&
         // A member's card: 500 in, 80 paid by card.
         d.insert("Member", {{"ID", 1}, {"Code", "8001"}, {"TotalJE", V("420")}, {"TotalXF", V("80")},
                             {"TotalXFCZK", V("80")}, {"TotalJF", V("5")}}) &&
         d.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 1}, {"JFValue", V("500")}, {"JF", V("5")}}) &&
         d.insert("Hotel_BKKD", {{"ID", 4}, {"BillCode", "K4"}, {"Code", "A03"}, {"RZState", "已经离店"}, {"RelBillCode", "S2"}}) &&
         d.addLine(13, "K4", 0, at, "80", {{"CLCode", "S8"}, {"StopJS", 1}}) &&
         d.insert("Hotel_SFB", {{"ID", 2}, {"BillCode", "S2"}, {"Code", "A03"}, {"JSState", "已结账"}, {"SKMode", "储值卡扣除"},
                                {"CustomerCode", "8001"}, {"TotalPrice", V("80")}, {"TotalSumHK", V("80")}, {"SSMoney", V("80")}}) &&
         // A deposit of 100 on a bill of 60: its 40 go back.
         d.insert("Hotel_BKKD", {{"ID", 5}, {"BillCode", "K5"}, {"Code", "A03"}, {"RZState", "已经离店"},
                                 {"RelBillCode", "S3"}, {"YJMoney", V("100")}}) &&
         d.insert("Hotel_YJGL", {{"ID", 2}, {"BillCode", "Y2"}, {"RelBillCode", "K5"}, {"TotalPrice", V("100")}}) &&
         d.addLine(14, "K5", 0, at, "60", {{"CLCode", "S8"}, {"StopJS", 1}}) &&
         d.insert("Hotel_SFB", {{"ID", 3}, {"BillCode", "S3"}, {"Code", "A03"}, {"JSState", "已结账"}, {"SKMode", "现金"},
                                {"TotalPrice", V("60")}, {"TotalSumHK", V("60")}, {"YJMoney", V("100")}, {"SSMoney", V("-40")}}) &&
         // A vendor owed 300; 10 bottles into 吧台, 2 sold at the desk.
         d.insert("Pub_Vender", {{"ID", 1}, {"Code", "V1"}, {"Name", "水业"}, {"TotalJE", V("300")}, {"TotalYSFMoney", V("0")},
                                 {"TotalWSFMoney", V("300")}}) &&
         d.insert("JXC_IOCK", {{"ID", 1}, {"Code", "P1"}, {"OrderType", 31}, {"CustomerCode", "V1"}, {"Vender", "水业"},
                               {"TotalPrice", V("300")}, {"InOutType", 1}}) &&
         d.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "P1"}, {"CLCode", "D1"}, {"CKName", "吧台"}, {"IOType", 1},
                                  {"Amount", V("10")}}) &&
         d.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "D1"}, {"Amount", V("8")}, {"GG", "1"}}) &&
         // A second vendor with nothing owed.
         d.insert("Pub_Vender", {{"ID", 2}, {"Code", "V2"}, {"Name", "石业"}, {"TotalJE", V("0")}, {"TotalYSFMoney", V("0")},
                                 {"TotalWSFMoney", V("0")}});
}

}  // namespace

class TestBooksCheck : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The edition's stock view counts the desk's sales.
  void init() { core::gUseYLStockView = 1; }
  void cleanup() { core::gUseYLStockView = 0; }
  void balancedBooksPass_data() { testsupport::AddEngineRows(); }
  void balancedBooksPass();
  void eachBreakIsNamed_data();
  void eachBreakIsNamed();
};

void TestBooksCheck::balancedBooksPass() {
  ROOMS_OPEN(d);
  QVERIFY2(balancedBooks(d), qPrintable(d.error()));
  const testsupport::BooksReport report = testsupport::CheckBooks(d.db());
  QVERIFY2(report.read && report.breaks.empty(), qPrintable(report.text()));
}

void TestBooksCheck::eachBreakIsNamed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<int>>("identities");
  QTest::addColumn<Change>("change");
  const auto sql = [](const char* text) -> Change { return [text](roomstest::Desk& d) { return d.exec(QString::fromUtf8(text)); }; };
  using Ids = QList<int>;
  const auto only = [](BooksIdentity i) { return Ids{int(i)}; };
  const struct {
    const char* name;
    Ids identities;
    Change change;
  } cases[] = {
      // A line charged at checkout but never stored.
      {"settlement above its lines", only(BooksIdentity::Settlements),
       sql("Update Hotel_SFB Set TotalPrice=130, TotalSumHK=130, YHMoney=0, SSMoney=80 Where BillCode='S1'")},
      {"settled with money missing", only(BooksIdentity::Settlements), sql("Update Hotel_SFB Set SSMoney=60 Where BillCode='S1'")},
      {"on account owing nothing", only(BooksIdentity::Settlements), sql("Update Hotel_SFB Set JSState='挂账' Where BillCode='S1'")},
      {"free but received", only(BooksIdentity::Settlements), sql("Update Hotel_SFB Set JSState='免费' Where BillCode='S1'")},
      // 1000 put on account of a bill of 120: 900 paid out of the drawer.
      {"on account above the bill", only(BooksIdentity::PaidOut),
       sql("Update Hotel_SFB Set JSState='挂账', SSMoney=-880 Where BillCode='S1'")},
      // Signed for on top of a deposit that covers the bill: more than its excess goes back.
      {"signed for beyond the deposit's excess", only(BooksIdentity::PaidOut),
       sql("Update Hotel_SFB Set QDMoney=30, SSMoney=-70 Where BillCode='S3'")},
      {"settlement of no bill", only(BooksIdentity::Settlements), sql("Update Hotel_BKKD Set RelBillCode='' Where BillCode='K4'")},
      {"open tile without a bill", only(BooksIdentity::Tiles), sql("Update Hotel_BKKD Set RZState='已经离店' Where BillCode='K1'")},
      {"free tile holding an open bill", only(BooksIdentity::Tiles), sql("Update YL_SP Set State=0 Where Code='A02'")},
      // A main tile freed while a tile stays attached to it.
      {"attached under a freed tile", only(BooksIdentity::Tiles),
       sql("Update YL_SP Set State=0, BillCode='' Where Code='A01'")},
      // A leisure room is held under another tile's bill only as a line of it.
      {"leisure room under a bill without its line", only(BooksIdentity::Tiles),
       sql("Insert Into YL_Hotel (ID, Code, State, BillCode) Values (1, 'R1', 1, 'K1')")},
      {"busy with no service", only(BooksIdentity::Technicians), sql("Update YL_JS Set JSState='忙' Where Code='J2'")},
      {"idle while serving", only(BooksIdentity::Technicians), sql("Update YL_JS Set JSState='闲' Where Code='J1'")},
      // Lines of a cancelled bill deleted before the technician was freed.
      {"busy after the service stopped", only(BooksIdentity::Technicians), sql("Update Hotel_XFMX Set StopJS=1 Where ID=11")},
      {"stock cache behind its movements", only(BooksIdentity::StockCache), sql("Delete From Hotel_XFMX Where ID=10")},
      {"two stock rows", only(BooksIdentity::StockCache),
       sql("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, GG) Values (2, '吧台', 'D1', 0, '')")},
      // A receipt re-saved under another vendor without recomputing the first.
      {"vendor total of another's bill", only(BooksIdentity::Partners),
       sql("Update JXC_IOCK Set CustomerCode='V2', Vender='石业' Where Code='P1'")},
      // A card change that leaves the card payments under the old number.
      // His balance loses the card payments, and they name a card nobody holds.
      {"card payment of no member", Ids{int(BooksIdentity::Members), int(BooksIdentity::Codes)},
       sql("Update Member Set Code='8002' Where ID=1")},
      {"balance off its rows", only(BooksIdentity::Members), sql("Update Member Set TotalJE=500 Where ID=1")},
      // The second holder's balance takes the first one's card payments too.
      {"one card, two members", Ids{int(BooksIdentity::Cards), int(BooksIdentity::Members)},
       sql("Insert Into Member (ID, Code, TotalJE, TotalXF, TotalXFCZK, TotalJF) Values (2, '8001', 0, 0, 0, 0)")},
      {"top-up of no member", only(BooksIdentity::Codes), sql("Delete From Member Where ID=1")},
      // A goods re-coded in its record while the lines keep the old code.
      {"lines of a goods that is gone", only(BooksIdentity::Codes), sql("Update Pub_CJB Set Code='D1A' Where Code='D1'")},
      {"receipt of a vendor that is gone", Ids{int(BooksIdentity::Codes), int(BooksIdentity::Partners)},
       sql("Update Pub_Vender Set Code='V9' Where ID=1")},
      // A technician re-coded while his service ran: the line names nobody,
      // and he is busy with no service of his own.
      {"service of a technician who is gone", Ids{int(BooksIdentity::Codes), int(BooksIdentity::Technicians)},
       sql("Update YL_JS Set Code='J9' Where Code='J1'")},
      {"stock of a warehouse that is gone", only(BooksIdentity::Codes), sql("Delete From JXC_CK Where Name='吧台'")},
      // The card of an open bill deleted: its bill names nobody, no tile holds it.
      {"open bill of a hand card that is gone", Ids{int(BooksIdentity::Codes), int(BooksIdentity::Tiles)},
       sql("Delete From YL_SP Where Code='A01'")},
      {"deposit off its rows", only(BooksIdentity::Deposits), sql("Update Hotel_YJGL Set TotalPrice=60 Where ID=1")},
      {"deposit of a deleted bill", only(BooksIdentity::Deposits),
       sql("Update Hotel_YJGL Set RelBillCode='K9' Where ID=1")},
  };
  for (int engine : {0, 1})
    for (const auto& c : cases)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + QLatin1Char(':') + QString::fromUtf8(c.name)))
          << engine << c.identities << c.change;
}

void TestBooksCheck::eachBreakIsNamed() {
  QFETCH(QList<int>, identities);
  QFETCH(Change, change);
  ROOMS_OPEN(d);
  QVERIFY2(balancedBooks(d) && change(d), qPrintable(d.error()));
  const testsupport::BooksReport report = testsupport::CheckBooks(d.db());
  QVERIFY2(report.read, qPrintable(report.text()));
  QVERIFY2(!report.breaks.empty(), "the break was not found");
  QSet<int> found;
  for (const testsupport::BooksBreak& b : report.breaks) found.insert(int(b.identity));
  QCOMPARE(found, QSet<int>(identities.cbegin(), identities.cend()));
  for (int identity : identities) testsupport::BooksBrokenOnPurpose(BooksIdentity(identity), "each row breaks its identities");
}

TV_TEST_GUILESS_MAIN(TestBooksCheck)
#include "tst_bookscheck.moc"
