// The bill window's logic on a large account set: a stored 2,000-line bill
// loaded and shown in the line grid model, one cell edit with its totals,
// first / next / last among many headers of the kind, and a 200-line save
// against the same writes made raw in one transaction; 1,000 scans into a
// 1,000-line bill (half of them new goods out of 100,000) and 10,000
// imported serial barcodes against 200,000 booked lines.
// Usage: bench_billwindow [sqlite|pg] [headers] [scans]   (default sqlite,
// 1,000,000; "scans" measures only the scans and the barcode import)

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "billwindow/BarcodeImport.h"
#include "billwindow/BillEditor.h"
#include "billwindow/ScanEntry.h"
#include "billwindow/BillTotals.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcBillSave.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlReg.h"
#include "goods/LineTable.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSetup.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "support/FakeClock.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "BenchMedian.h"
#include "BenchStats.h"

namespace {

// Purchase receipts (31) and sales deliveries (41), alternating, header only.
bool FillHeaders(core::DbTool& db, int headers) {
  // The inserts share one transaction, and Commit is reached only after the last insert has
  // succeeded. A failed insert prints its number with the database's error and returns before the
  // commit.
  core::ScopedTransaction tx(db);
  // IDs run from 1 to headers and the two kinds alternate: odd IDs are receipts (31, direction 1),
  // even ones deliveries (41, direction -1), so a step from receipt 5 to the next receipt passes
  // over header 6. The date moves on a day per 1,000 headers, which spreads 1,000,000 of them from
  // 2022-01-01 to 2024-09-27. The code is the ID padded to eight digits, as in H00000001, and main
  // builds its sample code the same way.
  for (int i = 1; i <= headers; ++i) {
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, TotalPrice, BillDate, "
                                   "FlagE, FlagF, CheckFlag, BillMan) Values (?, ?, ?, ?, 10, ?, 0, 0, 0, '张三')"),
                    {i, QStringLiteral("H%1").arg(i, 8, 10, QLatin1Char('0')), i % 2 ? 31 : 41, i % 2 ? 1 : -1,
                     QDateTime(QDate(2022, 1, 1).addDays(i / 1000), QTime(9, 0))})) {
      std::fprintf(stderr, "insert %d: %s\n", i, qPrintable(db.LastError()));
      return false;
    }
  }
  return tx.Commit();
}

// The 50 goods the saved bills' lines name (a line of goods the catalogue
// does not hold is refused).
bool FillGoods(core::DbTool& db) {
  core::ScopedTransaction tx(db);
  // The codes G0 to G49 must match those Line() makes with i % 50. A change to one count without
  // the other would leave lines whose goods are not in the catalogue.
  for (int i = 0; i < 50; ++i)
    if (!db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (?, ?, ?, '瓶')"),
                    {800000 + i, QStringLiteral("G%1").arg(i), QStringLiteral("商品%1").arg(i)})) {
      std::fprintf(stderr, "goods %d: %s\n", i, qPrintable(db.LastError()));
      return false;
    }
  return tx.Commit();
}

// The values cycle with i instead of being random, so each run books the same bill: i = 12 gives
// goods G12, amount 3 and price 8. Goods repeat after 50 lines, so a 2,000-line bill names each of
// them 40 times.
goods::MtlPtr Line(int i) {
  auto m = std::make_shared<goods::clsMtl>();
  m->ID = -1;
  m->Code = QStringLiteral("G%1").arg(i % 50);
  m->name = QStringLiteral("商品%1").arg(i % 50);
  m->Unit = QStringLiteral("瓶");
  m->SetAmount(1 + i % 5);
  m->SetOriginPrice(3 + i % 7);
  return m;
}

std::unique_ptr<goods::LineTable> Lines(int n) {
  auto g = std::make_unique<goods::LineTable>(
      QStringList{"CLCode", "CLName", "Unit", "Amount", "OriginPrice", "CJPrice", "SumP", "ID"});
  // Row 0 is left for the headings, so n lines need 1 + n rows and line i lands in row 1 + i. The
  // rows have to exist before the loop writes into them.
  g->setRows(1 + n);
  for (int i = 0; i < n; ++i) goods::mdlMtl::UpdateMtlToGrid(*g, Line(i), 1 + i, false);
  return g;
}

// Books one receipt through the program's own save path. The lines are built inside the call, so a
// caller that times it also times their building. The id, when asked for, is written after a
// failed save too, so the returned flag has to be checked first.
bool SaveBill(params::AccountSession& session, const QString& code, int lines, qint64* id = nullptr) {
  bills::clsOrder o;
  o.SetOrderType(31);
  o.Code = code;
  o.InOutType = 1;
  o.InCK = QStringLiteral("主仓库");
  o.BillMan = QStringLiteral("张三");
  o.BillDate = QDateTime(QDate(2026, 1, 15), QTime(9, 30));
  o.Agio = 1;
  auto grid = Lines(lines);
  // The save request holds plain pointers to the order and the grid. Both are locals of this
  // function and stay alive until SaveOrderPosted has returned.
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  const bool ok = bills::mdlJxc::SaveOrderPosted(session, s);
  if (!ok) std::fprintf(stderr, "save %s: %s\n", qPrintable(code), qPrintable(s.reason));
  if (id) *id = o.ID;
  return ok;
}

// 100,000 goods with barcodes "69" + 11 digits; 200,000 booked serial
// lines (barcodes "SN" + 7 digits, received) in the line table.
bool FillScanData(core::DbTool& db) {
  core::ScopedTransaction tx(db);
  for (int i = 0; i < 100000; ++i)
    if (!db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, BarCode, Unit, SalePrice) Values (?, ?, ?, ?, "
                                   "'瓶', 5)"),
                    {900000 + i, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("扫码商品%1").arg(i), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'))}))
      return false;
  for (int i = 0; i < 200000; ++i)
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, BarCode, Amount, IOType) Values "
                                   "(?, 'SNIN', 'K01', ?, 1, 1)"),
                    {8000000 + i, QStringLiteral("SN%1").arg(i, 7, 10, QLatin1Char('0'))}))
      return false;
  return tx.Commit();
}

// Takes the scan figure and then the import figure on the same filled data. Each run prepares its
// grid and context before the timer starts, so the figures cover the scan and import calls alone.
// The result is false only when the fill failed.
bool MeasureScans(core::DbTool& db) {
  QElapsedTimer fill;
  fill.start();
  if (!FillScanData(db)) {
    std::fprintf(stderr, "scan data: %s\n", qPrintable(db.LastError()));
    return false;
  }
  std::printf("100,000 goods and 200,000 serial lines filled in %.1f s\n", fill.nsecsElapsed() / 1e9);
  const QStringList keys{"CLCode", "CLName", "BarCode", "Unit", "Amount", "OriginPrice", "Price", "SumP"};
  // 1,000 lines of the first 1,000 goods; the scans alternate a goods on the
  // bill and a new one further down the catalogue.
  QStringList scans;
  // Even scans hit goods already on the bill: i = 2 gives goods 74. As 37 shares no factor with
  // 1,000, none of these 500 repeats. Odd scans start past the bill's goods: i = 1 gives 1097 and
  // i = 999 gives 97903, still below the 100,000 filled, so each barcode is found in the
  // catalogue. Changing a factor or a count means checking both ranges again.
  for (int i = 0; i < 1000; ++i)
    scans << (i % 2 ? QStringLiteral("69%1").arg(1000 + i * 97, 11, 10, QLatin1Char('0'))
                    : QStringLiteral("69%1").arg((i * 37) % 1000, 11, 10, QLatin1Char('0')));
  const QString text = scans.join(QStringLiteral("\r\n"));
  std::vector<double> runs;
  int added = 0;
  for (int run = 0; run < 3; ++run) {
    // Each run starts from a fresh 1,000-line grid because the insert callback appends to it. With
    // a shared grid the goods added in the first run would already be on the bill in the second,
    // and the runs would measure different work.
    goods::LineTable grid(keys);
    grid.setRows(1 + 1000);
    for (int i = 0; i < 1000; ++i) {
      auto m = std::make_shared<goods::clsMtl>();
      m->Code = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
      m->BarCode = QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'));
      m->SetAmount(1);
      goods::mdlMtl::UpdateMtlToGrid(grid, m, 1 + i, false);
    }
    billwindow::ScanContext ctx;
    ctx.orderType = 41;
    ctx.lookup = [](const QString& value, const QString& field) {
      return goods::mdlMtl::GetMtlFromDBByCode(value, 2, QString(), field);
    };
    // The grid is captured by reference, so the context must not outlive it; both belong to the
    // same pass of the loop. The old row count is the index of the new last row: with 1,001 rows
    // the grid grows to 1,002 and the line is written to row 1001.
    ctx.insert = [&grid](const goods::MtlPtr& l) {
      const int r = grid.Rows();
      grid.setRows(r + 1);
      goods::mdlMtl::UpdateMtlToGrid(grid, l, r, true);
    };
    QElapsedTimer t;
    t.start();
    billwindow::InsertMtlByCodeLines(grid, text, QChar(), ctx);
    runs.push_back(t.nsecsElapsed() / 1e6);
    // The heading row and the 1,000 starting lines are taken off, which leaves the lines the scans
    // appended. The value of the last run is the one printed.
    added = grid.Rows() - 1 - 1000;
  }
  std::printf("1,000 scans into a 1,000-line bill (%d new lines): %.1f ms\n", added, bench::Median(runs));

  // 10,000 serial barcodes of an incoming list: half booked before (refused), half new.
  QList<billwindow::BarcodeRow> rows;
  for (int i = 0; i < 10000; ++i)
    rows.append({i + 1, i % 2 ? QStringLiteral("SN%1").arg(i * 17 % 200000, 7, 10, QLatin1Char('0'))
                              : QStringLiteral("NEW%1").arg(i, 7, 10, QLatin1Char('0'))});
  // The vector still holds the scan times, which would otherwise enter the import's median.
  runs.clear();
  int imported = 0, refused = 0;
  for (int run = 0; run < 3; ++run) {
    goods::LineTable grid(keys);
    billwindow::BarcodeImportContext ctx;
    ctx.direction = 1;
    ctx.templateLine = std::make_shared<goods::clsMtl>();
    // K01 is also the goods code FillScanData gave the booked serial lines, so the imported
    // barcodes and the stored ones belong to the same goods.
    ctx.templateLine->Code = QStringLiteral("K01");
    ctx.templateLine->SetAmount(1);
    // Asks for the amount already received in the table FillScanData filled. SN0000017, the second
    // barcode of the list, was booked there with amount 1, while the NEW barcodes have no row in
    // it. The odd indexes reach 9999 * 17 = 169983, so they stay within the 200,000 booked serials
    // and do not repeat.
    ctx.receivedTotal = [](const QString& bc) {
      return goods::mdlMtl::GetSumAmountByBarCode(bc, QStringLiteral("JXC_IOCKCJB"), 1);
    };
    ctx.insert = [&grid](const goods::MtlPtr& l) {
      const int r = grid.Rows();
      grid.setRows(r + 1);
      goods::mdlMtl::UpdateMtlToGrid(grid, l, r, false);
    };
    QElapsedTimer t;
    t.start();
    const billwindow::BarcodeImportResult r = billwindow::ImportBarcodes(grid, rows, ctx);
    runs.push_back(t.nsecsElapsed() / 1e6);
    imported = r.imported;
    // Refusals are not counted separately: the figure is the number of messages the import
    // returned.
    refused = int(r.messages.size());
  }
  std::printf("10,000 imported barcodes against 200,000 booked lines (%d taken, %d refused): %.1f ms\n", imported,
              refused, bench::Median(runs));
  return true;
}

}  // namespace

// Opens the databases, sets up a session and then takes one of two paths: the scan measurements
// alone, or the header fill followed by the bill measurements. The second path builds on itself:
// the cell edits use the bill left in the grid by the load, and the raw writes continue the
// counter of the saves. The exit code is 1 when opening, filling or the raw writes failed.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shown as it is taken
  // Anything but "pg" selects SQLite, a misspelt name included. In the same way a header count
  // that is not a number becomes 0, as toInt returns 0 for it.
  const int engine = argc > 1 && QByteArray(argv[1]) == "pg" ? 1 : 0;
  const int headers = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
  testsupport::TempProgramFolder folder;
  testsupport::FakeClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
  QTemporaryDir dir;
  auto db = std::make_shared<core::DbTool>();
  auto sys = std::make_shared<core::DbTool>();
  QString why;
  // The system database is opened with engine 0 whichever engine is measured. The second open is
  // skipped when the first fails, so the text in why belongs to the open that went wrong.
  if (!testsupport::OpenShippedDb(*db, engine, dir.path(), QStringLiteral("tmptv"), &why) ||
      !testsupport::OpenShippedDb(*sys, 0, dir.path(), QStringLiteral("sys"), &why)) {
    std::fprintf(stderr, "open: %s\n", qPrintable(why));
    return 1;
  }
  core::gDbAdo = db;
  core::gDbSys = sys;
  // The connections close before the application goes, on every return.
  struct DropGlobals {
    // This gives up only the globals' share of the connections; db and sys still hold theirs. As
    // those two are declared after dir and app, they are released before the temporary folder is
    // removed and before the application ends.
    ~DropGlobals() {
      core::gDbAdo.reset();
      core::gDbSys.reset();
    }
  } dropGlobals;
  params::gUserName = QStringLiteral("张三");
  params::gLoginID = 1;
  params::AccountSession::Parts parts;
  parts.user.name = params::gUserName;
  parts.user.loginID = 1;
  parts.params.AllowZeroKC = 1;
  parts.params.MoneyLen = 2;
  parts.softID = 27;
  params::AccountSession session(db, parts);
  // The word is read as the third argument, so a header count must stand before it even though
  // this path fills no headers, as in "sqlite 0 scans".
  if (argc > 3 && QByteArray(argv[3]) == "scans") {
    std::printf("engine %s\n", engine ? "PostgreSQL" : "SQLite");
    return MeasureScans(*db) ? 0 : 1;
  }
  std::printf("engine %s, %d stock-bill headers\n", engine ? "PostgreSQL" : "SQLite", headers);
  std::fflush(stdout);

  QElapsedTimer fill;
  fill.start();
  // The order matters: the saved bill needs its goods in the catalogue, and the statistics are
  // gathered last so that they describe the filled tables. The chain stops at the first step that
  // fails.
  if (!FillHeaders(*db, headers) || !FillGoods(*db) || !SaveBill(session, QStringLiteral("BIG1"), 2000) ||
      !bench::GatherStatistics(*db, engine))
    return 1;
  std::printf("filled in %.1f s\n", fill.nsecsElapsed() / 1e9);
  // Both plans look at the middle of the table. With 1,000,000 headers, ID > 500000 leads to
  // 500001, which is odd and so a receipt, and the second query names the same header as
  // H00500001. A count whose half is odd would make that second header a delivery, and the query
  // by kind 31 would find nothing.
  bench::PrintPlan(*db, engine, "the step to the next receipt",
                   QStringLiteral("Select Top 1 * From JXC_IOCK Where OrderType=? And ID>? Order By ID"), {31, headers / 2});
  bench::PrintPlan(*db, engine, "a receipt read by kind and code",
                   QStringLiteral("Select * From JXC_IOCK Where OrderType=? And Code=?"),
                   {31, QStringLiteral("H%1").arg(headers / 2 + 1, 8, 10, QLatin1Char('0'))});

  // A stored 2,000-line bill loaded and shown in the window's grid model.
  grid::FlexGridModel model;
  grid::mdlGridEx::InitGrid(model, 5);
  // The line grid works on the model and the editor is handed a pointer to the line grid. Declared
  // in this order they are destroyed in reverse, so neither loses what it refers to.
  goods::ModelLineGrid lines(model);
  billwindow::BillEditor editor(session, *sys);
  editor.Init(nullptr, 31, 0, 0, {});
  editor.SetLineGrid(&lines);
  // The same editor and grid are loaded again in each run, so a run includes replacing the lines
  // of the one before. The last run leaves the 2,000 lines in place for the cell edits below.
  const double showMs = bench::MedianMs(5, [&] {
    editor.LoadOrder(QStringLiteral("BIG1"));
    editor.ShowStoredLines();
  });
  std::printf("2,000-line bill loaded and shown (%d rows): %.1f ms\n", lines.Rows() - lines.FixedRows(), showMs);

  // One cell edit: the row back into its line, the row redrawn, the totals.
  bills::MemoryHeaderControls header;
  // These stand in memory for the bill head's text boxes. TotalPrice must be among them, since its
  // text is read for the printed figure.
  header.Add(QStringLiteral("TotalPrice"), bills::kTextBox);
  header.Add(QStringLiteral("TotalSumHK"), bills::kTextBox);
  const int amountCol = lines.ColIndex(QStringLiteral("Amount"));
  int n = 0;
  const double editMs = bench::MedianMs(21, [&] {
    const int row = lines.FixedRows() + (n * 37) % 2000;
    lines.setTextMatrix(row, amountCol, QString::number(2 + n++ % 9));
    const goods::MtlPtr l = lines.RowMtl(row);
    // The typed amount must reach the line before the row is redrawn from it; the other way round,
    // the old amount would be written over the edit. The totals come last so that they see the
    // updated row.
    goods::mdlMtl::UpdateGridRowToMtl(lines, row, *l);
    goods::mdlMtl::UpdateMtlToGrid(lines, l, row, true);
    billwindow::CalcOrderMtlPrice(lines, {editor.Order().get(), &header, 31});
  });
  std::printf("one cell edit with the totals: %.2f ms (total %s)\n", editMs,
              qPrintable(header.Control(QStringLiteral("TotalPrice"))->Text()));

  // Stepping among the headers of the kind (no lines: header loads only).
  billwindow::BillEditor stepper(session, *sys);
  stepper.Init(nullptr, 31, 0, 0, {});
  using Move = billwindow::BillEditor::Move;
  for (auto [name, move] : {std::pair{"first", Move::First}, std::pair{"next", Move::Next},
                            std::pair{"last", Move::Last}, std::pair{"previous", Move::Previous}}) {
    // Each direction needs room to move: next starts from the first header and previous from the
    // last. This placing is done outside the timed part.
    if (move == Move::Next) stepper.FindOrder(Move::First);
    if (move == Move::Previous) stepper.FindOrder(Move::Last);
    const double ms = bench::MedianMs(11, [&] {
      // The ID before the move shows whether the step led anywhere; 0 stands for no order loaded.
      // When the ID is unchanged there is nothing to undo and the step back is left out. For next
      // and previous the time therefore covers two moves.
      const qint64 from = stepper.Order() ? stepper.Order()->ID : 0;
      stepper.FindOrder(move);
      // Back where it was, so every run moves the same step.
      if ((move == Move::Next || move == Move::Previous) && stepper.Order() && stepper.Order()->ID != from)
        stepper.FindOrder(move == Move::Next ? Move::Previous : Move::Next);
    });
    std::printf("%s among %d headers: %.2f ms%s\n", name, headers, ms,
                move == Move::Next || move == Move::Previous ? " (there and back)" : "");
  }

  // A 200-line save against the same writes raw in one transaction.
  int k = 0;
  // Each run needs a code of its own, so the counter gives S1, S2 and so on. It is not reset for
  // the raw writes, which carry on from the number reached here.
  const double saveMs = bench::MedianMs(5, [&] { SaveBill(session, QStringLiteral("S%1").arg(++k), 200); });
  // The raw writes share these lines, built once before their timing, while each timed save builds
  // its own inside SaveBill.
  auto columns = Lines(200);
  bool ok = true;
  const double rawMs = bench::MedianMs(5, [&] {
    core::ScopedTransaction tx(*db);
    // The counter keeps the keys of the runs apart. After five saves the first raw bill is R6 with
    // ID 5000006, and its lines take IDs 7006000 to 7006199. The factor of 1,000 leaves each bill
    // a range wider than its 200 lines.
    const qint64 id = 5000000 + ++k;
    const QString code = QStringLiteral("R%1").arg(k);
    ok = db->Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, InCK, TotalPrice, BillDate, "
                               "BillMan) Values (?, ?, 31, 1, '主仓库', 0, ?, '张三')"),
                {id, code, QDateTime(QDate(2026, 1, 15), QTime(9, 30))});
    for (int i = 0; ok && i < 200; ++i) {
      const goods::MtlPtr l = columns->RowMtl(1 + i);
      ok = db->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, "
                                      "OriginPrice, CJPrice, OrderNo) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {7000000 + k * 1000 + i, code, l->Code, l->name, l->Unit, l->Amount().toDouble(),
                   l->OriginPrice().toDouble(), l->CJPrice().toDouble(), i});
    }
    // The commit lies inside the timed part, so the cost of making the rows permanent counts in
    // the raw figure as well.
    tx.Commit();
  });
  if (!ok) {
    std::fprintf(stderr, "raw writes: %s\n", qPrintable(db->LastError()));
    return 1;
  }
  // The last figure is the save's time divided by that of the raw writes: 60 ms against 20 ms
  // prints 3.0x.
  std::printf("200-line save: %.1f ms; the same rows raw: %.1f ms (%.1fx)\n", saveMs, rawMs, saveMs / rawMs);
  return 0;
}
