// Filling a template before it is computed: parameter cells, the grid copy,
// binding with blank records, sub-tables from record types and image cells.

#include <QTemporaryDir>
#include <QtTest>

#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/templates/TemplateFill.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;

namespace {

// Lookup lower-cases the cell's key but matches the stored keys exactly, so the keys here are
// lower case except BeginDate, which exists to show a key that can't be reached. zfjs is an int on
// purpose, to check the conversion to text.
Parms CompanyParms() {
  Parms p;
  p.insert(QStringLiteral("billman"), QStringLiteral("张三"));
  p.insert(QStringLiteral("l_corpname"), QStringLiteral("Tivasko软件"));
  p.insert(QStringLiteral("l_corptel"), QStringLiteral("0571-88880000"));
  p.insert(QStringLiteral("BeginDate"), QStringLiteral("2026-03-01"));
  p.insert(QStringLiteral("zfjs"), 9);
  return p;
}

// A count of 0 gives a table with a Code column and no records, which is not the same as the null
// DataTable() used elsewhere for "no recordset".
DataTable Records(int count) {
  DataTable t({QStringLiteral("Code")});
  for (int i = 0; i < count; ++i) t.AppendRecord({QStringLiteral("C%1").arg(i)});
  return t;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data builds the rows for the slot of
// the same name, and QFETCH reads the current row by column name, so names and types must agree in
// both.
class TestTemplateFill : public QObject {
  Q_OBJECT

 private slots:
  // A bill's print query puts the window's amounts ahead of the stored row
  // ("Select 200 As SSMoney, Hotel_BKKD.*"); the printed bill showed the
  // stored 0 instead.
  void aRepeatedColumnReadsItsFirst() {
    // The first and third columns differ only in case. Field lookup ignores case, so both answer
    // to the same name and the leftmost, with 200, must win over the 0.
    DataTable t({QStringLiteral("SSMoney"), QStringLiteral("Code"), QStringLiteral("ssmoney")});
    t.AppendRecord({200, QStringLiteral("101"), 0});
    QCOMPARE(t.FieldIndex(QStringLiteral("SSMoney")), 0);
    QCOMPARE(t.Value(0, QStringLiteral("SsMoney")).toInt(), 200);
    QCOMPARE(t.Value(0, QStringLiteral("Code")).toString(), QStringLiteral("101"));
  }

  void parameterCells_data() {
    QTest::addColumn<QString>("userString");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks around a key") << " BillMan " << "张三";
    QTest::newRow("two keys joined") << "l_corpname|l_corptel" << "Tivasko软件0571-88880000";
    QTest::newRow("only the first key") << "l_corpname|l_corpfax" << "Tivasko软件";
    QTest::newRow("neither key") << "l_corpfax|l_corpweb" << "";
    // Blanks are trimmed at the ends of the whole string, not around the bar. This splits into
    // "l_corpname " and " l_corptel", and neither is a stored key.
    QTest::newRow("blanks beside the bar stay in the keys") << "l_corpname | l_corptel" << "";
    QTest::newRow("a key stored with capitals is never found") << "begindate" << "设计文字";
    QTest::newRow("a missing key keeps the design text") << "enddate" << "设计文字";
    QTest::newRow("numbers as text") << "ZFJS" << "9";
    // Without a bar the whole text is one unknown key, so the cell keeps its design text. With a
    // bar the parts are looked up and joined, and two misses join to an empty text that replaces
    // the design text.
    QTest::newRow("a single sub-table entry is left") << "2,7010" << "设计文字";
    QTest::newRow("two sub-table entries empty the cell") << "2,7010|15,7012" << "";
  }
  void parameterCells() {
    QFETCH(QString, userString);
    QFETCH(QString, shown);
    Sheet s(3, 3);
    // The cell starts with a text of its own so that "left alone" and "emptied" give different
    // results.
    s.SetText(2, 2, QStringLiteral("设计文字"));
    s.SetUserString(CellRange::Single(2, 2), userString);
    mdlRpt::CalcRptUserValue(s, CompanyParms());
    QCOMPARE(s.Text(2, 2), shown);
  }

  void mergeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("merged");
    // The two lines around the carriage return are equal and collapse into one. Lines that differ
    // are kept as they are, as the next row shows.
    QTest::newRow("repeated") << QStringLiteral("金额\r金额") << QStringLiteral("金额");
    QTest::newRow("two lines") << QStringLiteral("期初\r期末") << QStringLiteral("期初\r期末");
    QTest::newRow("one line") << QStringLiteral("编码") << QStringLiteral("编码");
  }
  void mergeText() {
    QFETCH(QString, text);
    QFETCH(QString, merged);
    QCOMPARE(fill::MergeText(text), merged);
  }

  void blankRecordsFillThePage_data() {
    QTest::addColumn<int>("mainSub");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("withHeader");
    QTest::addColumn<int>("bound");
    QTest::addColumn<bool>("headerBound");
    // With a header bound, detail records are padded to the next multiple of the page size: 7 by 5
    // gives 10, 6 by 4 gives 8. A count that is already a multiple, 10 or 0, gets no padding.
    QTest::newRow("7 by 5") << 1 << 5 << 7 << true << 10 << true;
    QTest::newRow("6 by 4") << 1 << 4 << 6 << true << 8 << true;
    QTest::newRow("a full page") << 1 << 5 << 10 << true << 10 << true;
    QTest::newRow("no filling") << 1 << 0 << 7 << true << 7 << true;
    QTest::newRow("no records") << 1 << 5 << 0 << true << 0 << true;
    // Padding needs both a header table and a main-sub template. Here the header is missing; in
    // the next row the template's number is 0, which also turns the supplied header into a null
    // table.
    QTest::newRow("no header: detail alone") << 1 << 5 << 7 << false << 7 << false;
    QTest::newRow("detail template") << 0 << 5 << 7 << true << 7 << false;
  }
  void blankRecordsFillThePage() {
    QFETCH(int, mainSub);
    QFETCH(int, perPage);
    QFETCH(int, records);
    QFETCH(bool, withHeader);
    QFETCH(int, bound);
    QFETCH(bool, headerBound);
    Sheet s(4, 2);
    // BindRecordsets reads its settings from the sheet itself: the user number of cell (1,1) says
    // main-sub, that of (1,2) gives the records per page.
    s.SetUserNumber(CellRange::Single(1, 1), mainSub);
    s.SetUserNumber(CellRange::Single(1, 2), perPage);
    DataTable header = withHeader ? Records(1) : DataTable();
    DataTable detail = Records(records);
    // Both tables are changed in place: detail may grow and header may become null, so the checks
    // below look at the same variables that were passed in.
    fill::BindRecordsets(s, header, detail);
    QCOMPARE(detail.RecordCount(), bound);
    QCOMPARE(!header.IsNull(), headerBound);
    // The added records carry null values, not empty texts or zeros. The last one is enough to
    // tell padding from data.
    if (bound > records) QVERIFY(detail.Value(bound - 1, 0).isNull());
  }

  void gridCopy() {
    grid::FlexGridModel g;
    g.setCols(6);
    g.setRows(5);
    g.setFixedRows(2);
    g.setFixedCols(1);
    // Repeated captions drive the merging: equal texts above each other (编码) join down, equal
    // neighbours (期初) join across. The \r text also checks that a doubled line is reduced to one.
    const QStringList top{"", "编码", "名称", "隐藏", "期初", "期初"};
    const QStringList bottom{"", "编码", "名称", "隐藏", "数量", "金额\r金额"};
    for (int c = 0; c < 6; ++c) {
      g.setTextMatrix(0, c, top[c]);
      g.setTextMatrix(1, c, bottom[c]);
      g.setColWidth(c, 1500);
    }
    // Fixed column 0 and hidden column 3 are left out of the copy, so grid columns 1, 2, 4 and 5
    // become sheet columns 1 to 4.
    g.setColHidden(3, true);
    g.setColDataType(4, 3);
    g.setColDataType(5, 5);
    g.setColFormat(5, QStringLiteral("0,000.00"));
    for (int r = 2; r < 5; ++r) {
      g.setTextMatrix(r, 1, QStringLiteral("A%1").arg(r));
      g.setTextMatrix(r, 2, QStringLiteral("名%1").arg(r));
      g.setTextMatrix(r, 4, QString::number(r));
      g.setTextMatrix(r, 5, QString::number(r) + QStringLiteral("234.5"));
    }
    Sheet s(6, 8);
    s.SetUserString(CellRange::Single(1, 1), QStringLiteral("1000"));
    s.SetText(1, 1, QStringLiteral("标题"));
    s.SetUserString(CellRange::Single(1, 1), QStringLiteral("1000"));
    s.Merge(CellRange(1, 1, 1, 8));
    s.SetText(6, 1, QStringLiteral("制表人"));
    Parms parms;
    // The sheet is rebuilt in place. It drops from 8 columns to the 4 copied ones, and a title
    // that isn't empty is handed back through parms as rpttitle.
    QVERIFY(fill::BuildGridRptData(s, &g, QStringLiteral("客房统计"), parms));
    QCOMPARE(parms.value(QStringLiteral("rpttitle")).toString(), QStringLiteral("客房统计"));
    QCOMPARE(s.Cols(), 4);
    // Widths are converted on the way: 1500 in the grid becomes 100 in the sheet, a fifteenth.
    QCOMPARE(s.ColWidth(1), 100);
    QCOMPARE(s.MergedRange(1, 2), CellRange(1, 1, 1, 4));  // the title spans the copy
    // (2,1) holds 0: the captions start on row 3.
    QCOMPARE(s.Text(3, 1), QStringLiteral("编码"));
    QCOMPARE(s.Text(4, 4), QStringLiteral("金额"));
    QCOMPARE(s.MergedRange(4, 1), CellRange(3, 1, 4, 1));
    QCOMPARE(s.MergedRange(3, 4), CellRange(3, 3, 3, 4));
    QCOMPARE(s.Text(5, 1), QStringLiteral("A2"));
    // The copy keeps the grid's raw text. Its column format becomes a number style, and the
    // separators and two decimals appear when a Report displays the cell, as the last check shows.
    QCOMPARE(s.Text(7, 4), QStringLiteral("4234.5"));
    QCOMPARE(s.Style(7, 4).numberStyle, NumberStyle::Thousands);
    QCOMPARE(s.Style(7, 1).numberStyle, NumberStyle::Text);
    // What the template held below the copy moved down with every column.
    QCOMPARE(s.Text(9, 1), QStringLiteral("制表人"));
    QCOMPARE(s.Style(3, 2).hAlign, HAlign::Center);
    QCOMPARE(s.Style(9, 1).borders[kBottom].style, LineStyle::Medium);
    QCOMPARE(s.Style(5, 2).borders[kTop].style, LineStyle::Thin);
    const Report r(s, DataTable(), DataTable(), QDateTime());
    QCOMPARE(r.DisplayText(7, 4), QStringLiteral("4,234.50"));
  }

  void gridCopyOfCaptionsOnly() {
    grid::FlexGridModel g;
    g.setCols(3);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 1, QStringLiteral("编码"));
    g.setTextMatrix(0, 2, QStringLiteral("名称"));
    Sheet s(4, 3);
    // The user number of (2,1) chooses the row where the captions start, here 4. The sheet already
    // has that row and the grid has no data rows, so the row count stays 4.
    s.SetUserNumber(CellRange::Single(2, 1), 4);
    Parms parms;
    // An empty title adds no rpttitle entry, so a caller can tell from parms that there was none.
    // A null grid, tried last, makes the function return false.
    QVERIFY(fill::BuildGridRptData(s, &g, QString(), parms));
    QVERIFY(!parms.contains(QStringLiteral("rpttitle")));
    QCOMPARE(s.Text(4, 2), QStringLiteral("名称"));
    QCOMPARE(s.Rows(), 4);
    QVERIFY(!fill::BuildGridRptData(s, nullptr, QString(), parms));
  }

  void subTables_data() { testsupport::AddEngineRows(); }
  void subTables() {
    REPORTS_OPEN(b);
    QVERIFY(b.db().ExecuteScript(QStringLiteral(
        "CREATE TABLE RS_Edu (\n ID INTEGER,\n ObjID INTEGER,\n School VARCHAR(50),\n Major VARCHAR(50)\n);\n"
        "CREATE TABLE RS_Work (\n ID INTEGER,\n ObjID INTEGER,\n Corp VARCHAR(50),\n Years INTEGER\n);\n"
        "CREATE VIEW v_Work AS SELECT ID, ObjID, Corp, Years FROM RS_Work;\n")));
    QVERIFY(b.insert("RS_Edu", {{"ID", 1}, {"ObjID", 9}, {"School", "浙大"}, {"Major", "数学"}}));
    QVERIFY(b.insert("RS_Edu", {{"ID", 2}, {"ObjID", 9}, {"School", "北大"}, {"Major", "化学"}}));
    // This record belongs to ObjID 8 while the header's ID is 9. It must not reach the sheet, or
    // the inserted row count below would be wrong too.
    QVERIFY(b.insert("RS_Edu", {{"ID", 3}, {"ObjID", 8}, {"School", "别人"}, {"Major", "x"}}));
    for (int i = 1; i <= 3; ++i)
      QVERIFY(b.insert("RS_Work", {{"ID", i}, {"ObjID", 9}, {"Corp", QStringLiteral("公司%1").arg(i)}, {"Years", i}}));
    QVERIFY(b.insertSys("DBTblList", {{"ID", 7010}, {"tblName", "RS_Edu"}}));
    QVERIFY(b.insertSys("DBTblList", {{"ID", 7012}, {"tblName", "RS_Work"}, {"TableView", "v_Work"}}));

    Sheet s(20, 3);
    // Entries are "row,record type" and are worked from last to first. Filling row 2 first would
    // insert a row and push the template row at 15 down to 16, where the entry's number no longer
    // fits. "abc" has no comma and is passed over without an error.
    s.SetUserString(CellRange::Single(2, 2), QStringLiteral("2,7010|15,7012|abc"));
    // The texts of the template row are field names, which the values of the first record replace.
    // Further records go into inserted rows.
    s.SetText(2, 1, QStringLiteral("School"));
    s.SetText(2, 2, QStringLiteral("Major"));
    s.SetText(15, 1, QStringLiteral("Corp"));
    s.SetText(15, 2, QStringLiteral("Salary"));
    s.SetText(15, 3, QStringLiteral("Years"));
    DataTable header({QStringLiteral("ID")});
    header.AppendRecord({9});
    const fill::SubTableResult r = fill::BuildSubRptList(s, header, {&b.sys(), &b.db()});
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
    // 7012 first from row 15 (two rows inserted), then 7010 from row 2, whose
    // inserted row moves the 7012 rows down by one.
    QCOMPARE(s.Text(2, 1), QStringLiteral("浙大"));
    QCOMPARE(s.Text(3, 2), QStringLiteral("化学"));
    QCOMPARE(s.Text(16, 1), QStringLiteral("公司1"));
    QCOMPARE(s.Text(18, 3), QStringLiteral("3"));
    // The field the table lacks warns once per record; the other cells are filled.
    QCOMPARE(r.warnings.size(), 3);
    QVERIFY(r.warnings.first().contains(QStringLiteral("字段名[Salary]不存在")));
    // 20 rows, plus 2 inserted for the three RS_Work records and 1 for the two RS_Edu records,
    // make 23.
    QCOMPARE(s.Rows(), 23);
  }

  void subTableFailuresAreLogged_data() { testsupport::AddEngineRows(); }
  void subTableFailuresAreLogged() {
    REPORTS_OPEN(b);
    Sheet s(5, 2);
    s.SetText(2, 1, QStringLiteral("School"));
    DataTable header({QStringLiteral("ID")});
    header.AppendRecord({9});
    // A record type without a DBTblList row.
    fill::SubTableResult r = fill::BuildSubRpt(s, 2, 7999, header, {&b.sys(), &b.db()});
    QCOMPARE(r.errors.size(), 1);
    // When the record type can't be resolved, the template row keeps its field names.
    QCOMPARE(s.Text(2, 1), QStringLiteral("School"));
    // A row text that is no number stops the list.
    s.SetUserString(CellRange::Single(2, 2), QStringLiteral("x,7010|2,7999"));
    r = fill::BuildSubRptList(s, header, {&b.sys(), &b.db()});
    QCOMPARE(r.errors.size(), 2);  // 7999 (last entry first), then the bad row ends the list
  }

  void imageCells() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(file));
    Sheet s(3, 2);
    s.SetText(1, 1, file);
    s.SetText(2, 1, QString());
    s.SetFormula(3, 1, QStringLiteral("=[Photo]"));
    // The user number marks a cell as an image cell. The range takes in a literal path, an empty
    // text and a formula whose result is a path.
    s.SetUserNumber(CellRange(1, 1, 3, 1), kImageCellNumber);
    DataTable detail({QStringLiteral("Photo")});
    detail.AppendRecord({file});
    Report r(s, DataTable(), detail, QDateTime());
    fill::ImageOptions files;
    const QStringList missing = fill::LoadCellImages(r, files);
    // An empty image cell doesn't count as a missing file.
    QVERIFY(missing.isEmpty());
    QVERIFY(r.Picture(1, 1));
    QVERIFY(r.Picture(3, 1));  // a path from a bound field
    QVERIFY(!r.Picture(2, 1));
    // Once its picture is loaded, the cell's path must no longer be displayed.
    QCOMPARE(r.DisplayText(1, 1), QString());
    QCOMPARE(r.DisplayText(3, 1), QString());
  }

  void imageCellsInServerMode() {
    Sheet s(2, 1);
    s.SetText(1, 1, QStringLiteral("照片/张三.jpg"));
    s.SetUserNumber(CellRange(1, 1, 2, 1), kImageCellNumber);
    Report r(s, DataTable(), DataTable(), QDateTime());
    QStringList asked;
    fill::ImageOptions server;
    server.serverMode = true;
    server.webAddress = [](const QString& path) { return QStringLiteral("http://img.example/") + path; };
    // This stands in for the download and records what it is asked for. isAddress tells a web
    // address from a plain path.
    server.load = [&](const QString& source, bool isAddress) {
      asked << source + (isAddress ? QStringLiteral(" (web)") : QString());
      QImage i(2, 2, QImage::Format_RGB32);
      i.fill(Qt::green);
      return i;
    };
    fill::LoadCellImages(r, server);
    // webAddress merely puts the host in front, so the percent-encoding comes from LoadCellImages:
    // UTF-8 bytes are escaped and the slash between folder and name is kept.
    QCOMPARE(asked, QStringList{QStringLiteral("http://img.example/%E7%85%A7%E7%89%87/%E5%BC%A0%E4%B8%89.jpg (web)")});
    QVERIFY(r.Picture(1, 1));
    // An empty text in server mode asks for nothing and stays empty.
    QVERIFY(!r.Picture(2, 1));
    QCOMPARE(r.DisplayText(2, 1), QString());
  }
};

TV_TEST_GUILESS_MAIN(TestTemplateFill)
#include "tst_templatefill.moc"
