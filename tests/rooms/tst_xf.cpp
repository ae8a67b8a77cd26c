// Consumption lines of a front-desk bill: saving the lines of the bill
// window's line grid as the bill's lines (with what the lines cause), reading
// them back, the top-up line, showing one bill of several, and stopping or
// restarting timing.

#include <QtTest>

#include "bills/mdlJxcSaveMtls.h"
#include "goods/LineTable.h"
#include "goods/MtlRowObject.h"
#include "goods/mdlMtlGrid.h"
#include "grid/FlexGridModel.h"
#include "rooms/clsHotel.h"
#include "rooms/helpers/OpsBooks.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelRate.h"
#include "rooms/mdlHotelXF.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace rooms;
using core::Decimal;
using testsupport::D;
using goods::MtlPtr;
using opstest::kStart;

namespace {

MtlPtr Line(const QString& code, int kind, const char* amount, const char* price, const QString& tech = {},
            const QString& turn = {}) {
  auto m = std::make_shared<goods::clsMtl>();
  m->ID = -1;
  m->Code = code;
  m->name = QStringLiteral("项目") + code;
  m->MtlType = kind;
  m->IsRoom = kind == 2 || kind == 6 ? 1 : 0;
  m->SetAmount(D(amount));
  m->SetOriginPrice(D(price));
  m->CodeEx = tech;
  m->CusText1 = turn;
  return m;
}

std::unique_ptr<goods::LineTable> LineGrid(const std::vector<MtlPtr>& lines) {
  auto g = std::make_unique<goods::LineTable>(QStringList{"CLCode", "CLName", "MtlType", "CodeEx", "CusText1", "Amount",
                                                          "OriginPrice", "StopJS", "ID", "Remark", "BillCode"});
  for (const MtlPtr& m : lines) {
    const int r = g->Rows();
    g->setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(*g, m, r, false);
  }
  return g;
}

MtlPtr RowLine(goods::LineGrid& g, int r) { return g.RowMtl(r); }

// What the bill window does on saving: the grid's lines (rows with cells
// only get a line of their own), then the save.
bool Save(opstest::Books& b, goods::LineGrid& g, const clsHotel& bill) {
  const std::vector<goods::MtlPtr> lines = bills::mdlJxc::GridLines(g);
  // The window sells what the catalogue holds.
  for (const goods::MtlPtr& m : lines)
    if (m && m->IsRoom != 1 && m->MtlType != 2 && m->MtlType != 6 && !b.catalogueGoods(m->Code, m->name, m->MtlType))
      return false;
  return mdlHotel::SaveXFMX(b.session(), bill, lines).ok;
}

HotelPtr Bill(const QString& billCode, const QString& tile = QStringLiteral("K01")) {
  auto h = std::make_shared<clsHotel>();
  h->BillCode = billCode;
  h->Code = tile;
  return h;
}

}  // namespace

class TestXF : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void saveThenReload_data() { testsupport::AddEngineRows(); }
  void saveThenReload();
  void savedTwiceBeforeReloadMovesQueueOnce_data() { testsupport::AddEngineRows(); }
  void savedTwiceBeforeReloadMovesQueueOnce();
  void failedSaveKeepsOldLines_data();
  void failedSaveKeepsOldLines();
  void restartDoesNotChargeStoppedTime_data();
  void restartDoesNotChargeStoppedTime();
  void stopRefusals_data() { testsupport::AddEngineRows(); }
  void stopRefusals();
  void saveFailsWhenTheRechargeFails_data() { testsupport::AddEngineRows(); }
  void saveFailsWhenTheRechargeFails();
  void topUpLine_data() { testsupport::AddEngineRows(); }
  void topUpLine();
  void showOneBill();
};

void TestXF::saveThenReload() {
  OPS_OPEN(b);
  // A quote in the bill code is a value like any other.
  const QString code = QStringLiteral("K0'3");
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 7}, {"BillCode", code}, {"Code", "K02"}, {"RZState", "正在消费"}}));
  QVERIFY(b.exec("Update YL_SP Set State=1, BillCode=? Where Code='K02'", {code}));  // the card holds it
  auto grid = LineGrid({Line("G01", 0, "2", "10"), Line("S01", 1, "1", "100", "B", "轮单"),
                        Line("R01", 2, "1", "60"), Line("R02", 2, "1", "60")});
  // A row with cells only.
  const int cellsRow = grid->Rows();
  grid->setRows(cellsRow + 1);
  grid->setTextMatrix(cellsRow, grid->ColIndex("CLCode"), "G02");
  grid->setValueMatrix(cellsRow, grid->ColIndex("Amount"), QVariant::fromValue(D("3")));
  grid->setValueMatrix(cellsRow, grid->ColIndex("OriginPrice"), QVariant::fromValue(D("5")));

  const HotelPtr bill = Bill(code, "K02");
  QVERIFY(Save(b, *grid, *bill));
  auto rs = b.db().OpenRecordset("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo", {code});
  QVERIFY(rs);
  QStringList codes;
  for (int n = 1; !rs->Eof(); rs->MoveNext(), ++n) {
    codes << rs->Text("CLCode");
    QCOMPARE(rs->Int("OrderNo"), n);
    QCOMPARE(rs->Int("PrintFlag"), 0);
    QCOMPARE(rs->Text("BillMan"), QStringLiteral("张三"));
    QCOMPARE(rs->Text("CKName"), QStringLiteral("吧台"));
  }
  QCOMPARE(codes, (QStringList{"G01", "S01", "R01", "R02", "G02"}));
  QCOMPARE(RowLine(*grid, cellsRow)->Code, QStringLiteral("G02"));  // the object built stays in the row
  for (int r = 1; r < grid->Rows(); ++r) QVERIFY(RowLine(*grid, r)->IsSaved);
  // The new service's technician took his turn; a free leisure room is taken,
  // a reserved one keeps its state and bill.
  QCOMPARE(b.queue(), QStringLiteral("A,C,D,B"));
  QCOMPARE(b.states(), QStringLiteral("闲忙闲闲"));
  QCOMPARE(b.column("Select State From YL_Hotel Order By Code", ","), QStringLiteral("1,2"));
  QCOMPARE(b.column("Select BillCode From YL_Hotel Order By Code", ","), code + ",BOOKED");
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CkName='吧台' And CLCode='G01'"), 1);
  // The bill is totalled from its lines.
  const Decimal total = Decimal::FromVariant(b.scalar("Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {code}));
  QVERIFY(total > Decimal());
  QCOMPARE(Decimal::FromVariant(b.scalar("Select TotalPrice From Hotel_BKKD Where BillCode=?", {code})), total);

  auto again = LineGrid({});
  again->setRows(3);  // stale rows go first
  mdlHotel::LoadPropMtlRs(b.session(), *again, "v_HotelXF", code, true);
  QCOMPARE(again->Rows(), 6);
  QCOMPARE(RowLine(*again, 2)->CodeEx, QStringLiteral("B"));
  QCOMPARE(RowLine(*again, 5)->Amount(), D("3"));
  for (int r = 1; r < again->Rows(); ++r) QVERIFY(RowLine(*again, r)->IsSaved);
  // Appending without clearing keeps what is there.
  mdlHotel::LoadPropMtlRs(b.session(), *again, "Hotel_XFMX", "NONE", false);
  QCOMPARE(again->Rows(), 6);

  QVERIFY(Save(b, *again, *bill));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode=? And PrintFlag=1", {code}), 5);
  QCOMPARE(b.queue(), QStringLiteral("A,C,D,B"));

  // Rows the grid does not hold (another desk saved them meanwhile) stay:
  // an empty grid deletes nothing.
  auto empty = LineGrid({});
  QVERIFY(Save(b, *empty, *bill));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {code}), 5);
}

// A new service line saved twice before the grid was read again used to give
// its technician a second rotation turn.
void TestXF::savedTwiceBeforeReloadMovesQueueOnce() {
  OPS_OPEN(b);
  auto grid = LineGrid({Line("S01", 1, "1", "100", "B", "轮单")});
  const HotelPtr bill = Bill("K01");
  QVERIFY(Save(b, *grid, *bill));
  // C takes his turn on another guest's bill (hand card K02, opened).
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 902}, {"BillCode", "K02"}, {"Code", "K02"}, {"RZState", "正在消费"}}));
  QVERIFY(b.exec("Update YL_SP Set State=1, BillCode='K02' Where Code='K02'"));
  auto other = LineGrid({Line("S01", 1, "1", "100", "C", "轮单")});
  QVERIFY(Save(b, *other, *Bill("K02", QStringLiteral("K02"))));
  QCOMPARE(b.queue(), QStringLiteral("A,D,B,C"));
  QVERIFY(Save(b, *grid, *bill));
  QCOMPARE(b.queue(), QStringLiteral("A,D,B,C"));
  QCOMPARE(b.count("Select PrintFlag From Hotel_XFMX Where BillCode='K01'"), 1);
  // An edit in the grid clears the saved mark; the stored service keeps its turn.
  RowLine(*grid, 1)->IsSaved = false;
  QVERIFY(Save(b, *grid, *bill));
  QCOMPARE(b.queue(), QStringLiteral("A,D,B,C"));
  // Another technician on the stored line takes a turn of his own.
  RowLine(*grid, 1)->IsSaved = false;
  RowLine(*grid, 1)->CodeEx = QStringLiteral("A");
  QVERIFY(Save(b, *grid, *bill));
  QCOMPARE(b.queue(), QStringLiteral("D,B,C,A"));
  // B, who no longer serves anybody, is free again; A serves.
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(), QStringLiteral("闲"));
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='A'").toString(), QStringLiteral("忙"));
}

void TestXF::failedSaveKeepsOldLines_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("dropped");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    // The service cannot start.
    QTest::newRow(qPrintable(e + ": technicians")) << engine << QStringLiteral("YL_JS");
    // The goods line after the service cannot refresh its stock.
    QTest::newRow(qPrintable(e + ": stock cache")) << engine << QStringLiteral("JXC_CKCJB");
  }
}

// A failing save used to leave the bill with none or half of its lines, and
// the technicians and rooms of the lines written before the failure changed.
void TestXF::failedSaveKeepsOldLines() {
  OPS_OPEN(b);
  QFETCH(QString, dropped);
  const HotelPtr bill = Bill("K01");
  auto grid = LineGrid({Line("R02", 2, "1", "60")});
  QVERIFY(Save(b, *grid, *bill));
  const QString before = b.column("Select ID From Hotel_XFMX Where BillCode='K01'", ",");
  const QVariant totalBefore = b.scalar("Select TotalPrice From Hotel_BKKD Where BillCode='K01'");
  const int storedId = RowLine(*grid, 1)->ID;

  for (const MtlPtr& m : {Line("R01", 2, "1", "60"), Line("S01", 1, "1", "100", "B", "轮单"), Line("G02", 0, "1", "8")}) {
    const int r = grid->Rows();
    grid->setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(*grid, m, r, false);
  }
  QVERIFY(b.exec("Drop Table " + dropped));
  QVERIFY(!Save(b, *grid, *bill));
  QCOMPARE(b.column("Select ID From Hotel_XFMX Where BillCode='K01'", ","), before);
  QCOMPARE(b.scalar("Select TotalPrice From Hotel_BKKD Where BillCode='K01'"), totalBefore);
  QCOMPARE(b.count("Select State From YL_Hotel Where Code='R01'"), 0);  // the room stays free
  if (dropped != "YL_JS") {
    QCOMPARE(b.queue(), QStringLiteral("A,B,C,D"));
    QCOMPARE(b.states(), QStringLiteral("闲闲闲闲"));
  }
  QCOMPARE(RowLine(*grid, 1)->ID, storedId);
  QVERIFY(RowLine(*grid, 1)->IsSaved);
  QVERIFY(!RowLine(*grid, 3)->IsSaved);
}

void TestXF::restartDoesNotChargeStoppedTime_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("otherService");
  QTest::addColumn<QString>("stateAfterStop");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + ": only service")) << engine << false << QStringLiteral("闲");
    // Stopping one service used to free a technician who still served another.
    QTest::newRow(qPrintable(e + ": still serving elsewhere")) << engine << true << QStringLiteral("忙");
  }
}

// Restarting used to charge the time the line stood still.
void TestXF::restartDoesNotChargeStoppedTime() {
  OPS_OPEN(b);
  QFETCH(bool, otherService);
  QFETCH(QString, stateAfterStop);
  if (otherService) {
    QVERIFY(b.insert("Hotel_BKKD", {{"ID", 9}, {"BillCode", "K02"}, {"Code", "K02"}, {"RZState", "正在消费"}}));
    QVERIFY(b.exec("Update YL_SP Set State=1, BillCode='K02' Where Code='K02'"));
    auto other = LineGrid({Line("S02", 1, "3", "100", "B", "选单")});
    QVERIFY(Save(b, *other, *Bill("K02", "K02")));
  }
  const HotelPtr bill = Bill("K01");
  auto grid = LineGrid({Line("S01", 1, "1", "100", "B", "选单")});
  QVERIFY(Save(b, *grid, *bill));
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(), QStringLiteral("忙"));
  const int id = RowLine(*grid, 1)->ID;
  goods::clsMtl& line = *RowLine(*grid, 1);

  b.clock().advanceMinutes(30);  // 14:30
  goods::Outcome asked = mdlHotel::ProcEditStopJS(b.session(), line, true, false);
  QCOMPARE(asked.question, QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？"));
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=?", {id}), 0);
  goods::Outcome done = mdlHotel::ProcEditStopJS(b.session(), line, true, true);
  QVERIFY(done.ok);
  QCOMPARE(done.notes, QStringList{"信息修改成功!"});
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=?", {id}), 1);
  QCOMPARE(line.StopJS, 1);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(), stateAfterStop);

  b.clock().advanceMinutes(60);  // 15:30
  asked = mdlHotel::ProcEditStopJS(b.session(), line, false, false);
  QCOMPARE(asked.question, QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？"));
  done = mdlHotel::ProcEditStopJS(b.session(), line, false, true);
  QCOMPARE(done.notes, QStringList{"信息修改成功!"});
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=?", {id}), 0);
  QCOMPARE(b.scalar("Select XFDate From Hotel_XFMX Where ID=?", {id}).toDateTime(), kStart.addSecs(60 * 60));
  QCOMPARE(line.XFDate, kStart.addSecs(60 * 60));
  QVERIFY(b.prompter().asked().isEmpty());

  // 15:40: 40 minutes served, one unit, not the 100 minutes since the start.
  b.clock().advanceMinutes(10);
  mdlHotel::CalcHotel(b.session(), "K01", nullptr);
  QCOMPARE(Decimal::FromVariant(b.scalar("Select Amount From Hotel_XFMX Where ID=?", {id})), Decimal(1));

  // Restarted, the line keeps its technician busy.
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(), QStringLiteral("忙"));
  // 16:40, past its clock: the upkeep stops the line (and frees him) behind
  // the grid's back; saving the grid keeps it stopped.
  b.clock().advanceMinutes(60);
  mdlHotel::UpdateJSStateAll(b.session());
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=?", {id}), 1);
  QVERIFY(Save(b, *grid, *bill));
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where BillCode='K01'"), 1);
  QVERIFY(b.scalar("Select StopDate From Hotel_XFMX Where BillCode='K01'").toDateTime().isValid());
}

void TestXF::stopRefusals() {
  OPS_OPEN(b);
  const HotelPtr bill = Bill("K01");
  auto grid = LineGrid({Line("G01", 0, "1", "10"), Line("S01", 1, "1", "100", "B", "选单")});
  QVERIFY(Save(b, *grid, *bill));
  MtlPtr unsaved = Line("S02", 1, "1", "100", "C", "选单");

  goods::Outcome o = mdlHotel::ProcEditStopJS(b.session(), *unsaved, true, true);
  QVERIFY(!o.ok && !o.asks());
  QCOMPARE(o.reason, QStringLiteral("还未保存，不能停止计费！"));

  // A goods line: asked, then nothing.
  QVERIFY(mdlHotel::ProcEditStopJS(b.session(), *RowLine(*grid, 1), true, false).asks());
  o = mdlHotel::ProcEditStopJS(b.session(), *RowLine(*grid, 1), true, true);
  QVERIFY(o.ok && o.notes.isEmpty());
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS=1"), 0);

  // Not confirmed: nothing changes.
  QVERIFY(mdlHotel::ProcEditStopJS(b.session(), *RowLine(*grid, 2), true, false).asks());
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS=1"), 0);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(), QStringLiteral("忙"));
  QVERIFY(b.prompter().asked().isEmpty());
}

// The save reported success while the bill's totals stayed stale when the
// recharge inside it failed: the recharge rolled back its own part, which
// cleared the failure, and the lines were committed without their totals.
void TestXF::saveFailsWhenTheRechargeFails() {
  OPS_OPEN(b);
  const HotelPtr bill = Bill("K01");
  auto grid = LineGrid({Line("G01", 0, "2", "10")});
  QVERIFY(Save(b, *grid, *bill));
  const QString before = b.column("Select ID From Hotel_XFMX Where BillCode='K01'", ",");
  QCOMPARE(b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='K01'"), D("20"));

  MtlPtr room = Line("K01", 6, "1", "40");
  room->RateType = 99;  // no such rate list, not even when read again
  room->XFDate = kStart;
  grid->setRows(3);
  goods::mdlMtl::UpdateMtlToGrid(*grid, room, 2, false);
  const goods::Outcome saved = mdlHotel::SaveXFMX(b.session(), *bill, bills::mdlJxc::GridLines(*grid));
  QVERIFY(!saved.ok);
  QVERIFY(!saved.reason.isEmpty());
  QCOMPARE(b.column("Select ID From Hotel_XFMX Where BillCode='K01'", ","), before);
  QCOMPARE(b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='K01'"), D("20"));
  QVERIFY(!room->IsSaved);
  QCOMPARE(room->ID, -1);
}

void TestXF::topUpLine() {
  OPS_OPEN(b);
  clsHotel h;
  h.Code = "K01";
  h.BillCode = "K01";
  h.MinConsume = D("200");
  h.TotalPrice = D("50");
  QVERIFY(mdlHotel::AddMinConsumeLine(b.session(), h));
  const int first = b.count("Select ID From Hotel_XFMX Where CLName='最低消费补差价'");
  h.TotalPrice = D("80");
  QVERIFY(mdlHotel::AddMinConsumeLine(b.session(), h));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode='K01'"), 1);
  QVERIFY(b.count("Select ID From Hotel_XFMX Where CLName='最低消费补差价'") != first);
  auto rs = b.db().OpenRecordset("Select * From Hotel_XFMX Where BillCode='K01'");
  QCOMPARE(rs->Text("CLCode"), QStringLiteral("K01"));
  QCOMPARE(rs->Dec("OriginPrice"), D("120"));
  QCOMPARE(rs->Dec("Amount"), D("1"));
  QCOMPARE(rs->Dec("SumP"), D("120"));
  QVERIFY(mdlHotel::DelMinConsumeLine(b.session(), h));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode='K01'"), 0);
}

void TestXF::showOneBill() {
  grid::FlexGridModel grid;
  grid.setCols(2);
  grid.setRows(6);
  auto mk = [](const char* bill) {
    auto m = Line("G01", 0, "1", "1");
    m->BillCode = QString::fromLatin1(bill);
    return m;
  };
  int r = 1;
  for (const char* bill : {"K01", "K02", "K01", "K02", "K02"}) grid.setRowData(r++, goods::RowDataOfLine(mk(bill)));
  grid.setIsSubtotal(4, true);
  grid.setRowHidden(5, true);
  mdlHotel::UpdateGridShow(grid, "K01");
  QCOMPARE((QList<bool>{grid.RowHidden(1), grid.RowHidden(2), grid.RowHidden(3), grid.RowHidden(5)}),
           (QList<bool>{false, true, false, true}));
  mdlHotel::UpdateGridShow(grid, "");
  QCOMPARE((QList<bool>{grid.RowHidden(1), grid.RowHidden(2), grid.RowHidden(3), grid.RowHidden(5)}),
           (QList<bool>{false, false, false, true}));  // rows after the subtotal row keep theirs
}

TV_TEST_GUILESS_MAIN(TestXF)
#include "tst_xf.moc"
