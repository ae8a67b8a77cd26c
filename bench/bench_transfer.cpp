// Import and export at volume: a grid of N rows x 12 columns written as a
// workbook, the workbook read back into the import dialog's source grid, and
// the N rows imported into a table in one transaction. Each figure comes
// with a raw baseline of the same run (libxlsxwriter alone, the bare unzip
// of the sheet and bare XML passes over it, bound INSERTs in one
// transaction).
// Usage: bench_transfer [sqlite|pg] [rows] [runs]

#include <algorithm>
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <expat.h>
#include <xlsxwriter.h>

#include "BenchMedian.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "params/clsCalcParm.h"
#include "support/TestDatabases.h"
#include "transfer/GridExport.h"
#include "transfer/ImportSource.h"
#include "transfer/RecordImport.h"
#include "transfer/XlsxWriter.h"
#include "transfer/ZipArchive.h"

namespace {

// Times three stages that feed one another: a generated grid goes out as a workbook, that workbook
// is read back into a source grid, and the source grid left by the last read is imported into a
// database table. Within a stage, the baseline and the measured code take turns run by run, and
// the single-run samples gather in vectors whose medians and ratios are printed at the end of the
// stage. The stages can't be reordered, because the reader needs the file of the first and the
// import needs the rows and matched columns of the second.
constexpr int kCols = 12;

// Row 0 holds the captions and column 0 stays a fixed column without data, so the data starts at
// (1, 1). Even columns get numbers and odd ones text: row 2, column 4 is 2 * 1.25 + 4 = 6.5, while
// row 3, column 1 is 文本3-1. The captions must stay equal to the ones main builds for matching the
// columns before the import.
void FillBenchGrid(grid::FlexGridModel& g, int rows) {
  g.setCols(kCols + 1);
  g.setFixedCols(1);
  g.setRows(rows + 1);
  g.setFixedRows(1);
  for (int c = 1; c <= kCols; ++c) {
    g.setColKey(c, QStringLiteral("F%1").arg(c));
    g.setTextMatrix(0, c, QStringLiteral("字段%1").arg(c));
    // The even columns typed here are the same ones that receive numbers below and become MONEY
    // columns in the import tables.
    if (c % 2 == 0) g.setColDataType(c, 5);
  }
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kCols; ++c)
      g.setTextMatrix(r, c, c % 2 == 0 ? QString::number(r * 1.25 + c) : QStringLiteral("文本%1-%2").arg(r).arg(c));
}

// Writes the same cells straight through the library and returns the milliseconds of one run.
// Reading the cell texts and converting them counts towards the time.
double RawXlsxMs(const grid::FlexGridModel& g, const QString& path) {
  return bench::MedianMs(1, [&] {
    // A named array, since the pointer from constData lives no longer than the array behind it.
    const QByteArray name = QFile::encodeName(path);
    // The empty braces zero the remaining options; without them they would hold stray values.
    lxw_workbook_options o{};
    // In this mode the library keeps just the current row in memory and flushes it when a later
    // row begins, so cells must arrive row by row. Swapping the two loops below would lose data.
    o.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(name.constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 0; r < g.Rows(); ++r)
      for (int c = 1; c < g.Cols(); ++c) {
        const QString t = g.TextMatrix(r, c);
        // Row 0 is excluded because the captions of the even columns are text and would turn into
        // 0 as numbers. The column is written as c - 1, so grid column 1 lands in sheet column A.
        if (r > 0 && c % 2 == 0) {
          worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c - 1), t.toDouble(), nullptr);
        } else {
          const QByteArray u = t.toUtf8();
          worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), u.constData(), nullptr);
        }
      }
    // Closing assembles the file and frees the workbook, so it belongs inside the timed part.
    workbook_close(wb);
  });
}

}  // namespace

// Any first argument other than "pg", or none, selects SQLite; rows default to 100000 and runs to
// 3. A workbook that can't be read or a database that can't be set up ends the program with 1,
// because the later steps have nothing to work on.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
  const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 3;
  QTemporaryDir dir;
  grid::FlexGridModel g;
  FillBenchGrid(g, rows);
  const QString path = dir.filePath(QStringLiteral("bench.xlsx"));

  std::vector<double> raw, ours;
  for (int i = 0; i < runs; ++i) {
    raw.push_back(RawXlsxMs(g, dir.filePath(QStringLiteral("raw.xlsx"))));
    // Building the sheet from the grid is timed together with writing it, as the raw baseline also
    // starts from the grid.
    ours.push_back(bench::MedianMs(1, [&] {
      transfer::Workbook b;
      b.sheets << transfer::SheetFromGrid(g);
      if (!transfer::WriteXlsx(b, path)) std::fprintf(stderr, "write failed\n");
    }));
  }
  // The factor is the measured median over the raw one: 300 ms against 200 ms prints as 1.50x.
  std::printf("write %d x %d to xlsx: %.0f ms (raw libxlsxwriter %.0f ms, %.2fx)\n", rows, kCols, bench::Median(ours),
              bench::Median(raw), bench::Median(ours) / bench::Median(raw));

  // Both vectors are reused by the next stage; without clearing them the write samples would enter
  // the read medians.
  raw.clear();
  ours.clear();
  std::vector<double> reading;  // the workbook read alone, before the grid is filled
  std::vector<double> scan;     // unzip and one bare pass of the stream reader over the sheet
  std::vector<double> sax;      // unzip and one bare expat pass over the sheet
  std::vector<double> onePass;  // the import dialog's road: straight into the grid
  // Declared outside the loop because the import stage further down takes its rows from here.
  grid::FlexGridModel src;
  for (int i = 0; i < runs; ++i) {
    QByteArray xml;
    // The unzipped sheet stays in xml, so the two bare parser passes below work from memory and
    // don't unzip again.
    raw.push_back(bench::MedianMs(1, [&] {
      transfer::ZipArchive zip;
      if (!zip.Open(path) || !zip.Read(QStringLiteral("xl/worksheets/sheet1.xml"), &xml)) std::fprintf(stderr, "unzip\n");
    }));
    // The pass itself runs on bytes already unzipped, so this run's unzip time is added: 40 ms of
    // unzip and 60 ms of parsing count as 100 ms.
    scan.push_back(raw.back() + bench::MedianMs(1, [&] {
      // atEnd also turns true on a parse error, so the loop ends on malformed XML too.
      QXmlStreamReader x(xml);
      while (!x.atEnd()) x.readNext();
    }));
    sax.push_back(raw.back() + bench::MedianMs(1, [&] {
      // The namespace variant joins namespace URI and local name with the given character. The
      // handlers are empty, which leaves expat's own parsing and its callbacks as the measured
      // work.
      XML_Parser p = XML_ParserCreateNS(nullptr, '\x01');
      XML_SetElementHandler(p, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
      XML_SetCharacterDataHandler(p, [](void*, const XML_Char*, int) {});
      // Fed in the pieces the reader uses.
      for (qsizetype at = 0; at < xml.size(); at += 256 * 1024) {
        // The last piece may be shorter, and its call must carry the final flag so that expat can
        // report an unfinished document. A sheet of 614400 bytes goes in as 262144, 262144 and
        // 90112, with the flag set on the third.
        const qsizetype n = std::min<qsizetype>(256 * 1024, xml.size() - at);
        if (XML_Parse(p, xml.constData() + at, int(n), at + n >= xml.size()) != XML_STATUS_OK) std::fprintf(stderr, "expat\n");
      }
      XML_ParserFree(p);
    }));
    std::optional<transfer::Sheet> sheet;
    reading.push_back(bench::MedianMs(1, [&] { sheet = transfer::ReadImportSource(path, {}); }));
    // Has to come before the fill below, which dereferences the optional.
    if (!sheet) {
      std::fprintf(stderr, "read failed\n");
      return 1;
    }
    ours.push_back(reading.back() + bench::MedianMs(1, [&] { transfer::FillSourceGrid(src, *sheet); }));
    // Releases the sheet's values before the one-pass read is timed, so that read doesn't run
    // beside them in memory.
    sheet.reset();
    onePass.push_back(bench::MedianMs(1, [&] {
      if (!transfer::ReadSourceGrid(src, path, {})) std::fprintf(stderr, "one pass failed\n");
    }));
  }
  const double unzip = bench::Median(raw);
  std::printf("read %d-row xlsx: raw unzip %.0f ms; unzip and a bare stream-reader pass %.0f ms (%.2fx); "
              "unzip and a bare expat pass %.0f ms (%.2fx)\n",
              rows, unzip, bench::Median(scan), bench::Median(scan) / unzip, bench::Median(sax), bench::Median(sax) / unzip);
  std::printf("  through a sheet of values: %.0f ms (%.2fx), of which reading the workbook %.0f ms\n", bench::Median(ours),
              bench::Median(ours) / unzip, bench::Median(reading));
  std::printf("  in one pass into the source grid (the import dialog): %.0f ms (%.2fx)\n", bench::Median(onePass),
              bench::Median(onePass) / unzip);

  // Keys F1 to F12 equal the column names of the tables created below, and the names equal the
  // captions FillBenchGrid wrote. That is what lets the matching calls tie a source column to a
  // field.
  params::CalcParmDict captions;
  for (int c = 1; c <= kCols; ++c) {
    auto item = std::make_shared<params::clsCalcParm>();
    item->Key = QStringLiteral("F%1").arg(c);
    item->name = QStringLiteral("字段%1").arg(c);
    captions.Add(item->Key, item);
  }
  transfer::MatchSourceHeaders(src, captions, false);
  transfer::AutoMatchColumns(src, captions);
  // The %1 for the table name stays open while the columns are appended, since their own numbers
  // are filled in before they are joined on. The finished text then serves for both tables, which
  // keeps their structure identical.
  QString ddl = QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY");
  for (int c = 1; c <= kCols; ++c)
    ddl += c % 2 == 0 ? QStringLiteral(", F%1 MONEY").arg(c) : QStringLiteral(", F%1 VARCHAR(50)").arg(c);
  ddl += QStringLiteral(");");
  raw.clear();
  ours.clear();
  for (int i = 0; i < runs; ++i) {
    // A new database for each run, under its own file name, so both tables start empty and the IDs
    // can't collide with those of an earlier run.
    core::DbTool db;
    if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, dir.filePath(QStringLiteral("imp%1.sys").arg(i)))) {
      std::fprintf(stderr, "no database: %s\n", qPrintable(db.LastError()));
      return 1;
    }
    if (!db.ExecuteScript(ddl.arg(QStringLiteral("RawRows")) + QLatin1Char('\n') + ddl.arg(QStringLiteral("ImpRows"))))
      return 1;
    raw.push_back(bench::MedianMs(1, [&] {
      core::ScopedTransaction tx(db);
      // Built once for the whole run: 13 columns, ID and F1 to F12, with 13 placeholders to match.
      QString sql = QStringLiteral("INSERT INTO RawRows (ID");
      for (int c = 1; c <= kCols; ++c) sql += QStringLiteral(",F%1").arg(c);
      sql += QStringLiteral(") VALUES (?") + QStringLiteral(",?").repeated(kCols) + QStringLiteral(")");
      // The first two rows of the source grid are left out. The row number doubles as the primary
      // key, so IDs start at 2 and are unique.
      for (int r = 2; r < src.Rows(); ++r) {
        QVariantList v{r};
        for (int c = 1; c <= kCols; ++c) v << src.TextMatrix(r, c);
        db.Execute(sql, v);
      }
      // The commit is part of the measured time, since the import is timed as a whole transaction
      // too.
      tx.Commit();
    }));
    transfer::RecordImportSpec spec;
    spec.table = QStringLiteral("ImpRows");
    ours.push_back(bench::MedianMs(1, [&] {
      const auto r = transfer::ImportRecords(db, src, spec, {});
      if (!r.ok) std::fprintf(stderr, "%s\n", qPrintable(r.message));
    }));
  }
  std::printf("%s: import %d rows in one transaction: %.0f ms (raw bound INSERTs %.0f ms, %.2fx)\n",
              pg ? "PostgreSQL" : "SQLite", rows, bench::Median(ours), bench::Median(raw),
              bench::Median(ours) / bench::Median(raw));
  return 0;
}
