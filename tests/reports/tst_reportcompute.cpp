// Computing a report: the detail zone repeats per record, fields read the
// zone's record or the header, formulas follow the rows the zone became,
// page functions take the printed page, and pages are cut by row heights.

#include <QtTest>

#include "reports/templates/Pages.h"
#include "reports/templates/Report.h"
#include "support/TestRegistry.h"

using namespace reports;
using core::Decimal;

namespace {

// Line i has the code Li, the amount i and a SumP of i times 1.5, since 1'500'000 raw units are
// 1.5: L3 has 4.5. Lines(0) still has its three columns, only no records.
DataTable Lines(int count) {
  DataTable t({QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("SumP")});
  for (int i = 1; i <= count; ++i)
    t.AppendRecord({QStringLiteral("L%1").arg(i), i, QVariant::fromValue(Decimal::FromRaw(i * 1'500'000))});
  return t;
}

// Code is a column here and in Lines too. The different values, XF001 against L1, show which
// record a field was read from.
DataTable BillHeader() {
  DataTable t({QStringLiteral("Code"), QStringLiteral("BillDate")});
  t.AppendRecord({QStringLiteral("XF001"), QDateTime(QDate(2026, 3, 10), QTime(14, 5))});
  return t;
}

// Title row 1, header field row 2, caption row 3, zone row 4, total row 5, page row 6.
Sheet BillSheet() {
  // Rows and columns count from 1. Inserting a template row means changing the references in the
  // formulas, the zone and the row numbers in the tests together.
  Sheet s(6, 3);
  s.SetText(1, 1, QStringLiteral("消费单"));
  s.SetFormula(2, 1, QStringLiteral("=[Code]"));
  s.SetFormula(2, 2, QStringLiteral("=[BillDate]"));
  s.SetText(3, 1, QStringLiteral("编码"));
  s.SetFormula(4, 1, QStringLiteral("=[Code]"));
  s.SetFormula(4, 2, QStringLiteral("=[Amount]"));
  s.SetFormula(4, 3, QStringLiteral("=[SumP]*2"));
  // C4:C0 spans the rows that zone row 4 turned into, whatever their number. With three lines
  // these hold 3, 6 and 9, so the sum is 18.
  s.SetFormula(5, 3, QStringLiteral("=Sum(C4:C0)"));
  s.SetFormula(5, 2, QStringLiteral("=B4"));
  s.SetFormula(6, 1, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  // Adds up the field SumP over the records of the printed page. It reads the field and not column
  // C, so the doubling in C4 has no part in it.
  s.SetFormula(6, 3, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
  s.SetDetailZone(4, 4);
  return s;
}

}  // namespace

// The tests need no database: each builds a sheet and tables in memory, computes a Report from
// them and reads the displayed texts.
class TestReportCompute : public QObject {
  Q_OBJECT

 private slots:
  void zoneRepeatsPerRecord() {
    const Report r(BillSheet(), BillHeader(), Lines(3), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // Six template rows, of which one is replaced by three: 6 - 1 + 3 = 8. Output rows 4 to 6 are
    // the records 0 to 2, and template row 5 moves down to row 7.
    QCOMPARE(r.Rows(), 8);
    QCOMPARE(r.Source(5).templateRow, 4);
    QCOMPARE(r.Source(5).record, 1);
    QCOMPARE(r.Source(7).templateRow, 5);
    // XF001 and not L1: outside the zone the header record wins when there is one.
    QCOMPARE(r.DisplayText(2, 1), QStringLiteral("XF001"));
    QCOMPARE(r.DisplayText(2, 2), QStringLiteral("2026-03-10 14:05:00"));
    QCOMPARE(r.DisplayText(4, 1), QStringLiteral("L1"));
    QCOMPARE(r.DisplayText(6, 1), QStringLiteral("L3"));
    QCOMPARE(r.DisplayText(6, 3), QStringLiteral("9"));
    // The total under the zone sums every record's row; a single reference
    // into the zone from outside reads the first record.
    QCOMPARE(r.DisplayText(7, 3), QStringLiteral("18"));
    QCOMPARE(r.DisplayText(7, 2), QStringLiteral("1"));
  }

  void fieldsOutsideTheZoneReadTheFirstRecordWithoutHeader() {
    const Report r(BillSheet(), DataTable(), Lines(2), QDateTime());
    QCOMPARE(r.DisplayText(2, 1), QStringLiteral("L1"));
  }

  void noRecordsRemovesTheZone() {
    const Report r(BillSheet(), BillHeader(), Lines(0), QDateTime());
    // The zone row disappears and does not stay as a blank line, so 6 - 1 = 5 and the total moves
    // up to row 4. Its sum over no rows is 0 and not an error. RowOf answers 0 for a row that does
    // not exist, which is free as rows count from 1.
    QCOMPARE(r.Rows(), 5);
    QCOMPARE(r.Source(4).templateRow, 5);
    QCOMPARE(r.DisplayText(4, 3), QStringLiteral("0"));
    QCOMPARE(r.RowOf(4, 0), 0);
  }

  void formulas_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shown");
    QTest::newRow("join") << "=\"共\"&3&\"行\"" << "共3行";
    QTest::newRow("arithmetic") << "=(1+2)*4-10/4" << "9.5";
    QTest::newRow("round") << "=Round(2/3,2)" << "0.67";
    QTest::newRow("divide by zero") << "=1/0" << "#ERROR";
    QTest::newRow("unknown function") << "=Foo(1)" << "#ERROR";
    QTest::newRow("bad text") << "=1+" << "#ERROR";
    // Now() is the time handed to the Report and not the system clock, so the expected text can be
    // fixed.
    QTest::newRow("now") << "=Now()" << "2026-03-10 09:00:00";
    QTest::newRow("cell of a text") << "=A1&\"!\"" << "消费单!";
    QTest::newRow("count and avg") << "=Count(C4:C0)&\"/\"&Avg(B4:B0)" << "3/2";
    QTest::newRow("max min") << "=Max(B4:B0)-Min(B4:B0)" << "2";
  }
  void formulas() {
    QFETCH(QString, formula);
    QFETCH(QString, shown);
    Sheet s = BillSheet();
    // The formula goes into template row 5, and is read back from row 7 because three lines push
    // it down by two.
    s.SetFormula(5, 1, formula);
    const Report r(s, BillHeader(), Lines(3), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    QCOMPARE(r.DisplayText(7, 1), shown);
  }

  void aCellThatReadsItselfIsAnError() {
    // A1 reads B1 and B1 reads A1. The evaluation has to notice that a cell is already being
    // computed, or it would recurse without end.
    Sheet s(2, 2);
    s.SetFormula(1, 1, QStringLiteral("=B1"));
    s.SetFormula(1, 2, QStringLiteral("=A1+1"));
    const Report r(s, DataTable(), DataTable(), QDateTime());
    QCOMPARE(r.DisplayText(1, 1), QStringLiteral("#ERROR"));
  }

  void numberStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << 5 << 2 << "1234.5" << "1,234.50";
    QTest::newRow("plain") << 1 << 1 << "3.14159" << "3.1";
    // 0.125 is 12.5 percent, and without decimals the half is rounded up to 13.
    QTest::newRow("percent") << 4 << 0 << "0.125" << "13%";
    QTest::newRow("percent 2") << 4 << 2 << "0.125" << "12.50%";
    // The leading zeros survive, so the value is not turned into a number on the way.
    QTest::newRow("text stays") << 8 << 0 << "0012" << "0012";
    QTest::newRow("not a number") << 5 << 2 << "合计" << "合计";
    QTest::newRow("formatted already") << 5 << 2 << "1,234.50" << "1,234.50";
  }
  void numberStyles() {
    QFETCH(int, style);
    QFETCH(int, decimals);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    Sheet s(1, 1);
    s.SetText(1, 1, value);
    s.SetNumberStyle(CellRange::Single(1, 1), NumberStyle(style), decimals);
    const Report r(s, DataTable(), DataTable(), QDateTime());
    QCOMPARE(r.DisplayText(1, 1), shown);
  }

  void pagesAreCutByRowHeights() {
    Sheet s = BillSheet();
    s.SetHeaderRows(3);
    s.Page().footerRows = 1;
    s.Page().preFooterRows = 1;
    // A4 portrait with 15 mm margins leaves about 1009 px of height: the
    // three header rows, the total and the page row take 5 × 22, so each
    // page holds (1009 - 110) / 22 = 40 lines.
    const Report r(s, BillHeader(), Lines(100), QDateTime());
    // The 100 lines fall into pages of 40, 40 and 20. Pages and records count from 0 and the last
    // record is included, so page 0 holds records 0 to 39 in rows 4 to 43, and page 2 ends with
    // record 99.
    const Pagination p(r, s.Page());
    QCOMPARE(p.PageCount(), 3);
    QCOMPARE(p.Page(0).bodyFirst, 4);
    QCOMPARE(p.Page(0).bodyLast, 43);
    QCOMPARE(p.Page(0).info.firstRecord, 0);
    QCOMPARE(p.Page(0).info.lastRecord, 39);
    QCOMPARE(p.Page(2).info.lastRecord, 99);
    // The page row and the page subtotal of the footer follow the page.
    const int footerRow = r.Rows();
    QCOMPARE(r.DisplayText(footerRow, 1, &p.Page(1).info), QStringLiteral("第2页  共3页"));
    Decimal pageSum;
    for (int i = 41; i <= 80; ++i) pageSum += Decimal::FromRaw(i * 1'500'000);
    QCOMPARE(r.DisplayText(footerRow, 3, &p.Page(1).info), pageSum.toString());
  }

  void rowsPerPageCutsEarlier() {
    Sheet s = BillSheet();
    // 25 lines make 6 - 1 + 25 = 30 rows. No header rows are set here, so the three rows above the
    // zone count towards the ten of the first page, and the second starts at row 11.
    s.Page().detailRowsPerPage = 10;
    const Report r(s, BillHeader(), Lines(25), QDateTime());
    const Pagination p(r, s.Page());
    QCOMPARE(p.PageCount(), 3);
    QCOMPARE(p.Page(1).bodyFirst, 11);
  }

  void aMergedBlockIsNotCut() {
    Sheet s(60, 2);
    for (int r = 1; r <= 60; ++r) s.SetRowHeight(r, 30);
    // Three rows of the block would still fit below row 30. Cutting there would split the merged
    // cell, so the page ends early.
    s.Merge(CellRange(31, 1, 36, 1));
    const Report r(s, DataTable(), DataTable(), QDateTime());
    const Pagination p(r, s.Page());
    // 1009 / 30 = 33 rows would fit; the block 31..36 starts the next page.
    QCOMPARE(p.Page(0).bodyLast, 30);
    QCOMPARE(p.Page(1).bodyFirst, 31);
  }

  void wideSheetsAreScaledToThePaper() {
    Sheet s(3, 20);
    const Report r(s, DataTable(), DataTable(), QDateTime());
    const Pagination p(r, s.Page());
    QVERIFY(p.Scale() < 1.0);
    // The scale is exactly what makes 20 default columns as wide as the printable area; the
    // tolerance only covers floating point.
    QVERIFY(qAbs(p.Scale() * 20 * Sheet::kDefaultColWidth - PrintableRect(s.Page()).width()) < 0.01);
  }
};

// The class has Q_OBJECT in a source file, so its moc output has to be included after it.
TV_TEST_GUILESS_MAIN(TestReportCompute)
#include "tst_reportcompute.moc"
