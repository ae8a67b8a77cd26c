// Loading 100,000 rows x 20 columns into the grid: the model alone, the
// widget with Redraw off, cell by cell as the loaders write, and the time to
// the first paint. Run by hand: build/bench/bench_grid_load [rows]

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include "grid/ui/FlexGrid.h"
#include "grid/FlexGridModel.h"

namespace {

constexpr int kCols = 20;

long RssKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The texts of row r as a loader makes them from record values.
QStringList RowTexts(int r) {
  QStringList t;
  t.reserve(kCols);
  t << QString::number(r + 1) << QStringLiteral("G%1").arg(r, 6, 10, QLatin1Char('0')) << QStringLiteral("汗蒸套餐 %1").arg(r % 97);
  for (int c = 3; c < kCols; ++c) t << QString::number((r * 31 + c * 7) % 10000 / 100.0);
  return t;
}

// A shown grid with a header row and 20 keyed columns, numbers formatted.
void LayOut(grid::FlexGrid& g) {
  g.resize(1200, 800);
  g.setCols(kCols);
  g.setRows(1);
  for (int c = 1; c < kCols; ++c) {
    g.setColKey(c, QStringLiteral("F%1").arg(c));
    g.setTextMatrix(0, c, QStringLiteral("字段%1").arg(c));
    if (c >= 3) {
      g.setColDataType(c, grid::TypeDouble);
      g.setColFormat(c, QStringLiteral("#,##0.00"));
    }
  }
  g.show();
  QApplication::processEvents();
}

void Report(const char* what, qint64 ms, long rssBefore) {
  // RSS is only meaningful for the first block: later ones reuse freed memory.
  std::printf("%-52s %7lld ms   RSS +%ld MB\n", what, static_cast<long long>(ms), (RssKb() - rssBefore) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
  std::printf("grid load: %d rows x %d columns\n", rows, kCols);
  QElapsedTimer t;
  {
    t.start();
    qsizetype chars = 0;
    for (int r = 0; r < rows; ++r) chars += RowTexts(r).join(QString()).size();
    std::printf("%-52s %7lld ms   (%lld chars)\n", "making the texts alone (no grid)", static_cast<long long>(t.elapsed()),
                static_cast<long long>(chars));
  }
  {
    // The usual road: texts made per record, Redraw off around the load.
    const long rss = RssKb();
    grid::FlexGrid g;
    LayOut(g);
    t.start();
    g.setRedraw(0);
    g.ReserveRows(rows + 1);
    for (int r = 0; r < rows; ++r) g.AppendRow(RowTexts(r));
    const qint64 appended = t.elapsed();
    g.setRedraw(1);
    const qint64 loaded = t.elapsed();
    g.repaint();
    app.processEvents();
    const qint64 painted = t.elapsed();
    Report("widget: Redraw 0, AppendRow (texts made), Redraw 1", loaded, rss);
    Report("widget: ... of which Redraw 1 (view reset and sync)", loaded - appended, rss);
    Report("widget: ... until the first paint is done", painted, rss);
    t.start();
    g.setTopRow(rows / 2);
    g.repaint();
    Report("widget: scroll to the middle and paint", t.elapsed(), rss);
    t.start();
    g.setRows(1);
    Report("widget: clear (Rows = FixedRows)", t.elapsed(), rss);
  }
  QVector<QStringList> data;
  data.reserve(rows);
  for (int r = 0; r < rows; ++r) data << RowTexts(r);
  {
    grid::FlexGridModel m;
    m.setCols(kCols);
    t.start();
    m.BeginBulk();
    m.ReserveRows(rows + 1);
    for (const QStringList& r : data) m.AppendRow(r);
    m.EndBulk();
    std::printf("%-52s %7lld ms\n", "model: AppendRow in bulk (texts ready)", static_cast<long long>(t.elapsed()));
  }
  {
    grid::FlexGridModel m;
    m.setCols(kCols);
    t.start();
    m.BeginBulk();
    m.setRows(rows + 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) m.setTextMatrix(r + 1, c, data[r][c]);
    m.EndBulk();
    std::printf("%-52s %7lld ms\n", "model: setRows + setTextMatrix per cell, bulk", static_cast<long long>(t.elapsed()));
  }
  {
    grid::FlexGrid g;
    LayOut(g);
    t.start();
    for (const QStringList& r : data) g.AppendRow(r);
    app.processEvents();
    g.repaint();
    std::printf("%-52s %7lld ms\n", "widget: AppendRow with Redraw on, then paint", static_cast<long long>(t.elapsed()));
  }
  return 0;
}
