// What the export decides without a screen: the wizard's kinds, default
// names and targets, the sheet a grid becomes (numbers from values, hidden
// and protected columns left out) and the places of the column export.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "support/TestRegistry.h"
#include "transfer/GridExport.h"

namespace {

// Two columns shown (caption, amount), one hidden, one protected.
void FillAmountGrid(grid::FlexGridModel& g) {
  // Row 0 holds the captions and column 0 is the fixed one, which leaves rows 1 and 2 as data.
  g.setCols(5);
  g.setFixedCols(1);
  g.setRows(3);
  g.setFixedRows(1);
  const QStringList keys{"No", "Name", "Amount", "Cost", "Secret"};
  const QStringList caps{"", "名称", "金额", "成本", "密码"};
  for (int c = 0; c < 5; ++c) {
    g.setColKey(c, keys[c]);
    g.setTextMatrix(0, c, caps[c]);
  }
  // Type and format make the shown text differ from the stored one, 1,234.50 against 1234.5;
  // numbersFromValuesNotShownText depends on that difference.
  g.setColDataType(2, grid::TypeDouble);
  g.setColFormat(2, QStringLiteral("#,##0.00"));
  // Only Cost is hidden. Secret stays visible in the grid and is left out only when the export
  // options name it.
  g.setColHidden(3, true);
  g.setTextMatrix(1, 1, QStringLiteral("O'Brien, Jr."));
  g.setTextMatrix(1, 2, QStringLiteral("1234.5"));
  g.setTextMatrix(1, 3, QStringLiteral("99"));
  g.setTextMatrix(1, 4, QStringLiteral("pw"));
  g.setTextMatrix(2, 1, QStringLiteral("技师"));
  g.setTextMatrix(2, 2, QStringLiteral("-3"));
}

}  // namespace

// Qt Test runs a slot ending in _data to fill the table for the slot of the same name without the
// ending. Each QFETCH must repeat a column's name and type exactly.
class TestGridExport : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void defaultNames_data();
  void defaultNames();
  void targets_data();
  void targets();
  void storedKind_data();
  void storedKind();
  void valuesPerRow_data();
  void valuesPerRow();
  void columnPlaces_data();
  void columnPlaces();
  void numbersFromValuesNotShownText();
  void hiddenAndProtectedColumnsLeftOut();
  void columnExportFillsEveryOtherColumn();
};

// The date is passed in, so the names do not depend on the day of the run. Month and day take two
// digits: 5 March 2024 gives 20240305.
void TestGridExport::defaultNames_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QDate>("today");
  QTest::addColumn<QString>("expected");
  QTest::newRow("caption and date") << "技师列表" << QDate(2025, 11, 30) << "技师列表20251130";
  QTest::newRow("bar taken out") << "A|B" << QDate(2024, 3, 5) << "AB20240305";
  QTest::newRow("no caption") << "" << QDate(2024, 3, 5) << "导出文件20240305";
}

void TestGridExport::defaultNames() {
  QFETCH(QString, caption);
  QFETCH(QDate, today);
  QFETCH(QString, expected);
  QCOMPARE(transfer::DefaultExportName(caption, today), expected);
}

// The kind decides the ending: 0 gives .xlsx, 1 gives .db and 2 gives .csv, whatever ending was
// typed.
void TestGridExport::targets_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("expected");
  QTest::newRow("txt becomes xlsx") << "/out" << "report.txt" << 0 << "/out/report.xlsx";
  QTest::newRow("folder with slash") << "/out/" << "report" << 2 << "/out/report.csv";
  // Only the last ending is replaced: a.b.c loses .c and becomes a.b.db.
  QTest::newRow("database copy") << "/out" << "a.b.c" << 1 << "/out/a.b.db";
  QTest::newRow("typed folder dropped") << "/out" << "sub/list.xls" << 0 << "/out/list.xlsx";
}

void TestGridExport::targets() {
  QFETCH(QString, folder);
  QFETCH(QString, name);
  QFETCH(int, kind);
  QFETCH(QString, expected);
  QCOMPARE(transfer::ExportTarget(folder, name, transfer::ExportKind(kind)), expected);
}

// A stored number outside the known kinds, on either side, falls back to 0.
void TestGridExport::storedKind_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("expected");
  QTest::newRow("csv kept") << 2 << 2;
  QTest::newRow("3 gives Excel") << 3 << 0;
  QTest::newRow("negative gives Excel") << -1 << 0;
}

void TestGridExport::storedKind() {
  QFETCH(int, stored);
  QFETCH(int, expected);
  QCOMPARE(transfer::StoredKindIndex(stored), expected);
  // The fallback, too, must be a kind the list has a text for.
  QCOMPARE(transfer::KindListText(transfer::ExportKind(expected)).isEmpty(), false);
}

// The text is rounded to a whole number, and whatever gives less than one, or no number, counts as
// 1, so a sheet row takes at least one value.
void TestGridExport::valuesPerRow_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");
  QTest::newRow("three") << "3" << 3;
  QTest::newRow("rounded") << "2.6" << 3;
  QTest::newRow("zero gives one") << "0" << 1;
  QTest::newRow("no number gives one") << "abc" << 1;
  QTest::newRow("empty gives one") << "" << 1;
  QTest::newRow("negative gives one") << "-4" << 1;
}

void TestGridExport::valuesPerRow() {
  QFETCH(QString, text);
  QFETCH(int, expected);
  QCOMPARE(transfer::ValuesPerRow(text), expected);
}

void TestGridExport::columnPlaces_data() {
  QTest::addColumn<int>("fixedRows");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("n");
  QTest::addColumn<QStringList>("cells");
  QTest::newRow("n 3 over 7 rows") << 1 << 8 << 3 << QStringList{"A1", "C1", "E1", "A2", "C2", "E2", "A3"};
  // A line ends after a grid row whose number divides by n, not after n values. Data starts at
  // grid row 2, so rows 2 and 3 take A1 and C1, and rows 4 to 6 fill A2, C2 and E2.
  QTest::newRow("two heading rows follow the row number")
      << 2 << 7 << 3 << QStringList{"A1", "C1", "A2", "C2", "E2"};
  QTest::newRow("one a row") << 1 << 4 << 1 << QStringList{"A1", "A2", "A3"};
  QTest::newRow("headings only") << 1 << 1 << 3 << QStringList{};
}

void TestGridExport::columnPlaces() {
  QFETCH(int, fixedRows);
  QFETCH(int, rows);
  QFETCH(int, n);
  QFETCH(QStringList, cells);
  QStringList got;
  // A place holds the column in x and the row in y, both from 0, hence the 1 added for the
  // address.
  for (const QPoint& p : transfer::ColumnExportPlaces(fixedRows, rows, n))
    got << transfer::ColumnLetters(p.x()) + QString::number(p.y() + 1);
  QCOMPARE(got, cells);
}

void TestGridExport::numbersFromValuesNotShownText() {
  grid::FlexGridModel g;
  FillAmountGrid(g);
  QCOMPARE(g.DisplayText(1, 2), QStringLiteral("1,234.50"));
  const transfer::Sheet s = transfer::SheetFromGrid(g);
  QCOMPARE(s.RowCount(), 3);
  // The fixed column is not exported, so grid column 2 is sheet column 1. Row 0 of the sheet holds
  // the captions, so data rows keep their grid numbers.
  const QVariant amount = s.Value(1, 1);
  QCOMPARE(amount.typeId(), int(QMetaType::Double));
  QCOMPARE(amount.toDouble(), 1234.5);
  QCOMPARE(s.Value(2, 1).toDouble(), -3.0);
  // A text column stays text even when it looks like a number.
  QCOMPARE(s.Value(1, 0).typeId(), int(QMetaType::QString));
}

void TestGridExport::hiddenAndProtectedColumnsLeftOut() {
  grid::FlexGridModel g;
  FillAmountGrid(g);
  transfer::GridSheetOptions o;
  // Written in lower case although the grid's key is "Secret": letter case must not matter.
  o.protectedColumns = {QStringLiteral("secret")};
  const transfer::Sheet s = transfer::SheetFromGrid(g, o);
  QCOMPARE(s.rows[0], (QVariantList{QStringLiteral("名称"), QStringLiteral("金额")}));
  QCOMPARE(s.ColCount(), 2);
  // Without options the protected column is exported, while the hidden one still is not.
  const transfer::Sheet all = transfer::SheetFromGrid(g);
  QCOMPARE(all.rows[0], (QVariantList{QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("密码")}));
}

void TestGridExport::columnExportFillsEveryOtherColumn() {
  grid::FlexGridModel g;
  g.setCols(2);
  g.setFixedCols(1);
  g.setFixedRows(1);
  g.setRows(8);
  g.setColKey(1, QStringLiteral("Name"));
  for (int r = 1; r < 8; ++r) g.setTextMatrix(r, 1, QStringLiteral("v%1").arg(r));
  transfer::Sheet s;
  // Cell F6 lies outside the places to be filled, which end at row 3 and column E, so it shows
  // that the export writes into the given sheet without clearing it.
  s.SetValue(5, 5, QStringLiteral("template cell"));
  // 1 is the grid column to export and 3 the number of values per sheet row.
  transfer::FillColumnExport(s, g, 1, 3);
  QCOMPARE(s.Text(0, 0), QStringLiteral("v1"));
  QCOMPARE(s.Text(0, 2), QStringLiteral("v2"));
  QCOMPARE(s.Text(0, 4), QStringLiteral("v3"));
  QCOMPARE(s.Text(1, 0), QStringLiteral("v4"));
  QCOMPARE(s.Text(2, 0), QStringLiteral("v7"));
  // The columns between the values get no value at all, not even an empty text.
  QVERIFY(!s.Value(0, 1).isValid());
  QCOMPARE(s.Text(5, 5), QStringLiteral("template cell"));
}

TV_TEST_GUILESS_MAIN(TestGridExport)
#include "tst_gridexport.moc"
