// The sheet model and its ".tab" text file: what a template holds survives a
// save and a load, row and column changes carry merges, formulas and the
// detail zone along, and a file that is no template is refused.

#include <QTemporaryDir>
#include <QtTest>

#include "reports/templates/Formula.h"
#include "reports/templates/TabFormat.h"
#include "support/TestRegistry.h"

using namespace reports;

namespace {

// One sheet with a sample of each thing the file format has to carry. Several tests count on its
// exact places: the merge A1:E1, the detail zone in row 5, the formula in C6 and the borders
// around A4:E6.
Sheet SampleSheet() {
  Sheet s(8, 5);
  s.SetText(1, 1, QStringLiteral("客房营业统计表"));
  s.Merge(CellRange(1, 1, 1, 5));
  s.SetUserString(CellRange::Single(1, 1), QStringLiteral("1001"));
  // This cell is covered by the merge A1:E1 but keeps a value of its own, which must survive the
  // save as well.
  s.SetUserNumber(CellRange::Single(1, 2), 4);
  // A colon, quotes and a line break in one text: in a file with one item per line and quoted
  // texts, these break first if escaping is wrong.
  s.SetText(2, 1, QStringLiteral("日期:\"从\"\n到"));
  s.SetFormula(5, 3, QStringLiteral("=[SumP]"));
  s.SetFormula(6, 3, QStringLiteral("=Sum(C5:C0)"));
  s.SetDetailZone(5, 5);
  s.SetHeaderRows(2);
  s.SetColWidth(2, 140);
  s.SetRowHeight(1, 40);
  s.SetNumberStyle(CellRange(5, 3, 6, 3), NumberStyle::Thousands, 2);
  s.ModifyStyle(CellRange::Single(1, 1), [](CellStyle& st) {
    st.bold = true;
    st.fontName = QStringLiteral("黑体");
    st.fontSize = 16;
    st.hAlign = HAlign::Center;
  });
  s.DrawBorder(CellRange(4, 1, 6, 5), BorderKind::All, LineStyle::Thin, 0xff000000);
  // Must come after the thin lines, since it replaces them on the outer edge only: A4 ends up with
  // a medium left side, while the top of B5 stays thin.
  s.DrawBorder(CellRange(4, 1, 6, 5), BorderKind::Outer, LineStyle::Medium, 0xff123456);
  s.Page().landscape = true;
  s.Page().footerRows = 1;
  s.Page().detailRowsPerPage = 30;
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  s.SetPicture(7, 2, std::make_shared<CellPicture>(CellPicture{img, QStringLiteral("/tmp/logo.png")}));
  // Building the sheet counts as changing it, so the mark is taken back last.
  s.SetModified(false);
  return s;
}

}  // namespace

class TestTabFormat : public QObject {
  Q_OBJECT

 private slots:
  void roundTripKeepsEverything() {
    const Sheet original = SampleSheet();
    Sheet loaded;
    // Reads into an empty sheet, so whatever is found below can only have come from the text.
    const auto r = tabformat::Read(tabformat::Write(original), loaded);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.version, tabformat::kVersion);
    QCOMPARE(loaded.Rows(), 8);
    QCOMPARE(loaded.Cols(), 5);
    QCOMPARE(loaded.Text(1, 1), QStringLiteral("客房营业统计表"));
    QCOMPARE(loaded.Text(2, 1), QStringLiteral("日期:\"从\"\n到"));
    QCOMPARE(loaded.UserString(1, 1), QStringLiteral("1001"));
    QCOMPARE(loaded.UserNumber(1, 2), 4);
    QCOMPARE(loaded.Formula(6, 3), QStringLiteral("=Sum(C5:C0)"));
    // Asked for a cell in the middle of the merge, it answers with the whole range.
    QCOMPARE(loaded.MergedRange(1, 4), CellRange(1, 1, 1, 5));
    QCOMPARE(loaded.DetailFirst(), 5);
    QCOMPARE(loaded.HeaderRows(), 2);
    QCOMPARE(loaded.ColWidth(2), 140);
    QCOMPARE(loaded.RowHeight(1), 40);
    QCOMPARE(loaded.Style(1, 1).fontName, QStringLiteral("黑体"));
    QVERIFY(loaded.Style(1, 1).bold);
    QCOMPARE(loaded.Style(5, 3).numberStyle, NumberStyle::Thousands);
    QCOMPARE(loaded.Style(4, 1).borders[kLeft].style, LineStyle::Medium);
    QCOMPARE(loaded.Style(4, 1).borders[kLeft].color, QRgb(0xff123456));
    QCOMPARE(loaded.Style(5, 2).borders[kTop].style, LineStyle::Thin);
    QVERIFY(loaded.Page().landscape);
    QCOMPARE(loaded.Page().footerRows, 1);
    QCOMPARE(loaded.Page().detailRowsPerPage, 30);
    QVERIFY(loaded.Picture(7, 2));
    QCOMPARE(loaded.Picture(7, 2)->image.size(), QSize(4, 3));
    QCOMPARE(loaded.Picture(7, 2)->source, QStringLiteral("/tmp/logo.png"));
    // Reading fills the sheet but must not leave it marked as changed.
    QVERIFY(!loaded.Modified());
    // A second write gives the same text: the format is stable for version control.
    QCOMPARE(tabformat::Write(loaded), tabformat::Write(original));
  }

  // Charts keep kind, place, data and title in the file, follow inserted and
  // deleted rows and columns, and go with the cells they were drawn over.
  void chartsAreKeptAndFollowTheirCells() {
    Sheet s = SampleSheet();
    s.AddChart({ChartKind::Pie, CellRange(2, 4, 8, 5), CellRange(4, 1, 5, 3), QStringLiteral("客源\"占比\"")});
    s.AddChart({ChartKind::Line, CellRange(7, 1, 8, 2), CellRange(5, 2, 5, 3), QString()});
    Sheet loaded;
    const auto r = tabformat::Read(tabformat::Write(s), loaded);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(loaded.Charts(), s.Charts());
    // E3 lies within D2:E8, the first chart, and A8 within A7:B8, the second. The answer is an
    // index into Charts(), or -1 where no chart stands.
    QCOMPARE(loaded.ChartAt(3, 5), 0);
    QCOMPARE(loaded.ChartAt(8, 1), 1);
    QCOMPARE(loaded.ChartAt(1, 1), -1);
    // Two rows go in before row 5. Rows 1 to 4 keep their numbers and those from 5 on move down by
    // 2, so the data A4:C5 becomes A4:C7.
    loaded.InsertRows(5, 2);
    QCOMPARE(loaded.Charts()[0].place, CellRange(2, 4, 10, 5));  // grows round the new rows
    QCOMPARE(loaded.Charts()[0].data, CellRange(4, 1, 7, 3));
    QCOMPARE(loaded.Charts()[1].place, CellRange(9, 1, 10, 2));  // moves down
    // Columns A and B go. D:E becomes B:C, and the data A:C shrinks to what is left of it, the old
    // column C, now A.
    loaded.DeleteCols(1, 2);
    // The second chart stood on the deleted columns; the first moves left.
    QCOMPARE(loaded.Charts().size(), size_t(1));
    QCOMPARE(loaded.Charts()[0].place, CellRange(2, 2, 10, 3));
    QCOMPARE(loaded.Charts()[0].data, CellRange(4, 1, 7, 1));
    // A chart of a kind this version does not draw is passed over; a broken place is refused.
    QVERIFY(tabformat::Read("tvbath-report 1\nsheet rows=2 cols=2\nchart A1:B2 kind=radar data=A1:A2\n", loaded).ok);
    // The two charts from before are gone as well: a successful read replaces the old contents
    // instead of adding to them.
    QVERIFY(loaded.Charts().empty());
    // The end of the range, "B", has no row number.
    QVERIFY(!tabformat::Read("tvbath-report 1\nsheet rows=2 cols=2\nchart A1:B kind=pie data=A1:A2\n", loaded).ok);
  }

  void ledgerCellKindsAreKept() {
    Sheet s = SampleSheet();
    s.ModifyStyle(CellRange(4, 1, 4, 2), [](CellStyle& c) { c.kind = CellKind::FinanceHead; });
    // C5 already has a number style; setting the kind must leave it in place, which is checked
    // after loading.
    s.ModifyStyle(CellRange::Single(5, 3), [](CellStyle& c) { c.kind = CellKind::Finance; });
    Sheet loaded;
    QVERIFY(tabformat::Read(tabformat::Write(s), loaded).ok);
    QCOMPARE(loaded.Style(4, 2).kind, CellKind::FinanceHead);
    QCOMPARE(loaded.Style(5, 3).kind, CellKind::Finance);
    QCOMPARE(loaded.Style(5, 3).numberStyle, NumberStyle::Thousands);
    QCOMPARE(loaded.Style(6, 3).kind, CellKind::Normal);
  }

  void unknownItemsOfALaterMinorVersionArePassedOver() {
    // Has an unknown line, sparkline, and an unknown property, glow, on a known line. Only these
    // two are skipped; the cell's text is still read.
    const QByteArray text =
        "tvbath-report 7\nsheet rows=2 cols=2 header-rows=0\nsparkline A1 kind=bar\ncell A1 text=\"x\" glow=3\n";
    Sheet s;
    const auto r = tabformat::Read(text, s);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(s.Text(1, 1), QStringLiteral("x"));
  }

  void refusedFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("old binary control file") << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("newer major version") << QByteArray("tvbath-report 200\nsheet rows=1 cols=1\n");
    QTest::newRow("open quote") << QByteArray("tvbath-report 1\nsheet rows=1 cols=1\ncell A1 text=\"abc\n");
  }
  void refusedFiles() {
    QFETCH(QByteArray, text);
    // The sheet has contents before the read, to show that a refused file leaves them untouched
    // and does not half replace them.
    Sheet s(3, 3);
    s.SetText(1, 1, QStringLiteral("keep"));
    const auto r = tabformat::Read(text, s);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(s.Text(1, 1), QStringLiteral("keep"));
  }

  void saveFileIsWholeOrNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.tab"));
    QVERIFY(tabformat::SaveFile(path, SampleSheet()));
    Sheet s;
    QVERIFY(tabformat::LoadFile(path, s).ok);
    QCOMPARE(s.Text(1, 1), QStringLiteral("客房营业统计表"));
    QString error;
    // The folder does not exist and is not created; the save fails and gives its reason through
    // the last argument.
    QVERIFY(!tabformat::SaveFile(dir.filePath(QStringLiteral("missing/b.tab")), s, &error));
    QVERIFY(!error.isEmpty());
  }

  void insertedRowsMoveMergesFormulasAndZone() {
    Sheet s = SampleSheet();
    s.Merge(CellRange(3, 1, 3, 2));
    // Two rows go in before row 3, with row 3 as the pattern. The formula moves from C6 to C8, its
    // C5 becomes C7, and the zone moves from 5 to 7.
    s.InsertRows(3, 2, 3);
    QCOMPARE(s.Rows(), 10);
    QCOMPARE(s.Formula(8, 3), QStringLiteral("=Sum(C7:C0)"));  // row 0 stays the open end
    QCOMPARE(s.DetailFirst(), 7);
    QCOMPARE(s.MergedRange(1, 3), CellRange(1, 1, 1, 5));
    // The pattern row's one-row merge repeats on the new rows.
    QCOMPARE(s.MergedRange(3, 2), CellRange(3, 1, 3, 2));
    // The original merge, pushed down from row 3 to 5; the one in row 3 is the copy.
    QCOMPARE(s.MergedRange(5, 1), CellRange(5, 1, 5, 2));
    // Deleting the same two rows has to bring the formula and the zone back to where they began.
    s.DeleteRows(3, 2);
    QCOMPARE(s.Formula(6, 3), QStringLiteral("=Sum(C5:C0)"));
    QCOMPARE(s.DetailFirst(), 5);
  }

  void shiftedReferences_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("expected");
    // References from row 3 on move by 2: B5 becomes B7, while A1 above stays.
    QTest::newRow("rows below move") << "=A1+B5*2" << true << 3 << 2 << "=A1+B7*2";
    QTest::newRow("texts untouched") << "=\"C5\"&C5" << true << 1 << 1 << "=\"C5\"&C6";
    // Only the end of the range lies at or below row 6, so C9 becomes C10 and C5 stays: the range
    // grows round the new row.
    QTest::newRow("functions untouched") << "=Sum(C5:C9)+Page()" << true << 6 << 1 << "=Sum(C5:C10)+Page()";
    // A delta of -3 at row 4 takes out rows 4 to 6. C5 was one of them and is set to row 4, the
    // first row after the gap.
    QTest::newRow("deleted rows land after") << "=C5" << true << 4 << -3 << "=C4";
    QTest::newRow("columns") << "=B2+D2" << false << 3 << 1 << "=B2+E2";
  }
  void shiftedReferences() {
    QFETCH(QString, formula);
    QFETCH(bool, rows);
    QFETCH(int, at);
    QFETCH(int, delta);
    QFETCH(QString, expected);
    QCOMPARE(ShiftFormulaRefs(formula, rows, at, delta), expected);
  }

  void headerRowsRefusedAcrossAMerge() {
    Sheet s(6, 3);
    s.Merge(CellRange(2, 1, 3, 1));
    // Two header rows would cut the merge A2:A3 in half. The call is refused and the old count of
    // 0 stays; three rows hold the merge whole and are accepted.
    QVERIFY(!s.SetHeaderRows(2));
    QCOMPARE(s.HeaderRows(), 0);
    QVERIFY(s.SetHeaderRows(3));
    QVERIFY(s.SetHeaderRows(0));
  }

  void clearingABorderClearsTheNeighboursSide() {
    Sheet s(4, 4);
    s.DrawBorder(CellRange(1, 1, 4, 4), BorderKind::All, LineStyle::Thin, 0xff000000);
    // The line between B1 and B2 is stored twice, as the bottom of one and the top of the other.
    // Clearing only one side would leave it visible.
    s.ClearBorder(CellRange(2, 2, 2, 2), BorderKind::Top);
    QCOMPARE(s.Style(2, 2).borders[kTop].style, LineStyle::None);
    QCOMPARE(s.Style(1, 2).borders[kBottom].style, LineStyle::None);
    QCOMPARE(s.Style(2, 2).borders[kBottom].style, LineStyle::Thin);
  }

  void columnLetters_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("letters");
    QTest::newRow("A") << 1 << "A";
    QTest::newRow("Z") << 26 << "Z";
    QTest::newRow("AA") << 27 << "AA";
    // Letters count in 26s without a zero: B is 2 and C is 3, so BC is 2 * 26 + 3 = 55.
    QTest::newRow("BC") << 55 << "BC";
  }
  void columnLetters() {
    QFETCH(int, col);
    QFETCH(QString, letters);
    QCOMPARE(ColumnLetters(col), letters);
    QCOMPARE(ColumnFromLetters(letters), col);
  }
};

TV_TEST_GUILESS_MAIN(TestTabFormat)
#include "tst_tabformat.moc"
