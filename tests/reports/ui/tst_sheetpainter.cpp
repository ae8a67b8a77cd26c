// Painting a filled sheet: text wider than its cell runs on into empty
// cells, as a sheet shows it. A page line in the sheet's last column lost its
// last characters at the sheet's edge. Painting on paper leaves the text of
// the program's windows as it was.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "reports/helpers/ScreenGlyphs.h"
#include "reports/templates/Pages.h"
#include "reports/templates/Report.h"
#include "reports/templates/SheetPainter.h"
#include "reports/templates/TabFormat.h"
#include "support/TestRegistry.h"

namespace {

// One row; the long text stands in column `textCol`. A sheet of `cols`
// columns, the first two of 60 px and any third of 400 px, its last column
// given a right border when asked.
QImage PaintedSheet(int cols, int textCol, const QString& text, const QString& align, bool edgeBorder) {
  QString tab = QStringLiteral("tvbath-report 1\nsheet rows=1 cols=%1\npage paper=A5 fit-width=0 center=0\n").arg(cols);
  for (int c = 1; c <= cols; ++c) tab += QStringLiteral("col %1 width=%2\n").arg(c).arg(c <= 2 ? 60 : 400);
  tab += QStringLiteral("style 1 size=12 align=%1\n").arg(align);
  tab += QStringLiteral("style 2 size=12 border-right=thin,#000000\n");
  if (!text.isEmpty()) tab += QStringLiteral("cell %1 style=1 text=\"%2\"\n").arg(QString(QChar('A' + textCol - 1)) + '1', text);
  if (edgeBorder) tab += QStringLiteral("cell %1 style=2\n").arg(QString(QChar('A' + cols - 1)) + '1');
  reports::Sheet sheet;
  const auto read = reports::tabformat::Read(tab.toUtf8(), sheet);
  if (!read.ok) {
    qWarning() << read.error;
    return {};
  }
  const reports::Report report(sheet, {}, {}, QDateTime());
  const reports::Pagination pages(report, sheet.Page());
  return reports::RenderPage(report, pages, 0, 1.0);
}

// The rightmost and leftmost columns of the image holding dark pixels.
std::pair<int, int> InkSpan(const QImage& img) {
  int left = img.width(), right = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

}  // namespace

class TestSheetPainter : public QObject {
  Q_OBJECT

 private slots:
  // The long text in the last column paints as it does with an empty
  // column after it, and reaches past the sheet's right edge.
  void textRunsOnPastTheLastColumn() {
    const QString text = QStringLiteral("第1页 共12页 WWWW");
    const QImage last = PaintedSheet(2, 2, text, QStringLiteral("left"), false);
    const QImage roomy = PaintedSheet(3, 2, text, QStringLiteral("left"), false);
    const QImage edge = PaintedSheet(2, 2, QString(), QStringLiteral("left"), true);
    QVERIFY(!last.isNull() && !roomy.isNull() && !edge.isNull());
    QCOMPARE(last, roomy);
    const int sheetEdge = InkSpan(edge).second;
    QVERIFY(sheetEdge > 0);
    QVERIFY2(InkSpan(last).second > sheetEdge + 20,
             qPrintable(QStringLiteral("ink ends at %1, the sheet at %2").arg(InkSpan(last).second).arg(sheetEdge)));
  }

  // Text that is not left-aligned stays where the sheet's cells allow:
  // right-aligned text in the first column has no empty cell to its left.
  void otherAlignmentsKeepTheirCells_data() {
    QTest::addColumn<QString>("align");
    QTest::newRow("right") << QStringLiteral("right");
    QTest::newRow("center") << QStringLiteral("center");
  }
  void otherAlignmentsKeepTheirCells() {
    QFETCH(QString, align);
    const QString text = QStringLiteral("WWWWWWWWWWWWWWWW");
    const QImage first = PaintedSheet(2, 1, text, align, false);
    const QImage edge = PaintedSheet(2, 2, QString(), align, true);
    const QImage left = PaintedSheet(2, 1, text, QStringLiteral("left"), false);
    QVERIFY(!first.isNull() && !edge.isNull() && !left.isNull());
    // Left-aligned, the text runs into the empty column B; otherwise it is
    // held inside column A, well left of the sheet's edge.
    const int sheetEdge = InkSpan(edge).second;
    QVERIFY(InkSpan(left).second > InkSpan(first).second);
    QVERIFY(InkSpan(first).second < sheetEdge - 40);
  }

  // On paper a sheet asks the point sizes of its cells scaled to the paper's
  // resolution (9 pt is 2.88 pt on a 300 dpi PDF, the pixel size the screen's
  // 9 pt has) and its chart's pixel sizes at that resolution. It once left
  // the program's menus and windows drawing their text at 2.88 pt for the rest of
  // the run. Cells and a chart, into the exported PDF and at a printer's resolution.
  void paperLeavesTheScreenTextAlone_data() {
    QTest::addColumn<int>("dpi");  // 0: the PDF export
    QTest::addColumn<bool>("chart");
    // A size of its own in each row, so that no row meets the glyphs of another
    // (a chart's text is at most 16 px).
    QTest::addColumn<double>("points");
    QTest::newRow("PDF export, cells") << 0 << false << 9.0;
    QTest::newRow("PDF export, chart") << 0 << true << 10.5;
    QTest::newRow("printer, cells") << 1200 << false << 9.75;
    QTest::newRow("printer, chart") << 1200 << true << 12.0;
  }
  void paperLeavesTheScreenTextAlone() {
    QFETCH(int, dpi);
    QFETCH(bool, chart);
    QFETCH(double, points);
    QLabel label(QStringLiteral("切换用户 1234"));  // in the application's font, as the menus are
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    label.setFont(font);
    label.adjustSize();
    const QImage before = label.grab().toImage();
    QCOMPARE(QFontInfo(label.font()).pointSizeF(), points);
    QVERIFY(reportstest::TextRows(before) > 0);
    QVERIFY(reportstest::DropUnheldGlyphs());

    // The cells in the label's point size; the chart's text (an 18th of its
    // smaller side) in the label's pixel size.
    const int pixels = QFontInfo(label.font()).pixelSize();
    QString tab = QStringLiteral("tvbath-report 1\nsheet rows=4 cols=4 default-font=\"宋体\"\npage paper=A4 fit-width=0\n");
    tab += QStringLiteral("col 4 width=%1\nrow 4 height=%2\n").arg(27 * pixels).arg(18 * pixels);
    tab += QStringLiteral("style 1 size=%1\n").arg(points);
    const char* rows[][2] = {{"客源", "房数"}, {"散客", "3"}, {"协议", "5"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c)
        tab += QStringLiteral("cell %1%2 style=1 text=\"%3\"\n").arg(QChar('A' + c)).arg(r + 1).arg(QString::fromUtf8(rows[r][c]));
    if (chart) tab += QStringLiteral("chart D4:D4 kind=column data=A1:B3 title=\"客源\"\n");
    reports::Sheet sheet;
    const auto read = reports::tabformat::Read(tab.toUtf8(), sheet);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(int(sheet.Charts().size()), chart ? 1 : 0);
    const reports::Report report(sheet, {}, {}, QDateTime());
    const reports::Pagination pages(report, sheet.Page());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    if (dpi == 0) {
      QVERIFY(reports::WritePdf(report, pages, path));
    } else {  // as the print target paints on the printer
      QPdfWriter writer(path);
      writer.setResolution(dpi);
      writer.setPageSize(reports::PaperPageSize(pages.Setup()));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter painter(&writer);
      reports::PaintPage(painter, report, pages, 0, QRectF(0, 0, writer.width(), writer.height()));
      QVERIFY(painter.end());
    }
    QVERIFY(QFileInfo(path).size() > 0);

    QCOMPARE(QFontInfo(label.font()).pointSizeF(), points);
    QCOMPARE(label.grab().toImage(), before);
  }
};

TV_TEST_MAIN(TestSheetPainter)
#include "tst_sheetpainter.moc"
