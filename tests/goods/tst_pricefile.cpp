// Price files: the prices of a bill's lines out to a copy of the goods
// exchange file template and back into the lines.

#include <QtTest>

#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlPriceFile.h"
#include "support/RowWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods;

namespace {
using testsupport::D;

// All prices follow from the deal price: the cost price is half of it and the sale price is 1
// more. For "8" with tax 25 that gives cost 4, sale 9 and taxed price 10. The amount is always 2,
// so SumP is twice the taxed price.
MtlPtr line(const char* code, const char* unit, const char* cjPrice, const char* cess = "0") {
  auto m = std::make_shared<clsMtl>();
  m->Code = QLatin1String(code);
  m->name = QStringLiteral("名称") + m->Code;
  m->Unit = QString::fromUtf8(unit);
  m->Cess = D(cess);
  m->SetAmount(Decimal(2));
  m->SetCJPrice(D(cjPrice));
  m->CostPrice = D(cjPrice) / Decimal(2);
  m->SalePrice = D(cjPrice) + Decimal(1);
  return m;
}

std::unique_ptr<LineTable> gridOf(const std::vector<MtlPtr>& lines) {
  auto g = std::make_unique<LineTable>(QStringList{"CLCode", "Unit", "Amount", "CJPrice", "Price", "SumP"});
  // Row 0 is the heading, so n lines need n + 1 rows and line i goes to row i + 1. The grid has no
  // columns for cost and sale price; a test that finds these changed knows they came through the
  // line and not through a cell. A null entry leaves its row without a line.
  g->setRows(1 + int(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) g->setRowMtl(int(i) + 1, lines[i]);
  return g;
}

// "Code/Unit CJPrice Price" per row of the file, in row order.
QStringList fileRows(const QString& path) {
  core::DbTool db;
  db.SetFileName(path);
  // A price file is opened like any other database. The marker keeps a file that cannot be opened
  // apart from one with an empty price table, which gives an empty list.
  if (!db.Open()) return {QStringLiteral("<cannot open>")};
  QStringList out;
  // Sorting by PriceID returns the rows in the order of the export. This matters when the same
  // code and unit occur twice with different prices.
  auto rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Order By PriceID"));
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << rs->Text("Code") + '/' + rs->Text("Unit") + ' ' + rs->Dec("CJPrice").toString() + ' ' +
               rs->Dec("Price").toString();
  return out;
}
}  // namespace

// Each test works in a program folder of its own with a freshly built template. Qt Test calls
// init() before and cleanup() after every test, also after a failed one, so no price file is
// carried over.
class TestPriceFile : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup() { folder_.reset(); }
  void exportIntoANewFile();
  void exportIntoAnExistingFileHoldsOnlyTheExportedLines();
  void exportRefusesAFileThatIsNoPriceFile();
  void exportStopsAtARowWithoutLine();
  void importSetsPricesByCodeAndUnit();
  void menuItems_data();
  void menuItems();
  void templateUnderTheParentFolder();

 private:
  std::unique_ptr<testsupport::TempProgramFolder> folder_;
  QString file(const char* name) const { return folder_->path() + '/' + QLatin1String(name); }
};

void TestPriceFile::init() {
  folder_ = std::make_unique<testsupport::TempProgramFolder>();
  // The place of the template depends on this global, as the last test shows, so it has to be set
  // before the template path is asked for below.
  core::gRunInfo = 0;
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SOURCE_DIR "/data"));
  // The folder must exist first, because SQLite creates a database file but not the directories
  // above it.
  QDir().mkpath(folder_->path() + QStringLiteral("/Data"));
  QString error;
  QVERIFY2(core::ShippedData::CreateSqliteFile(mdlMtl::PriceFileTemplatePath(), core::ShippedData::kExchange, &error),
           qPrintable(error));
}

void TestPriceFile::exportIntoANewFile() {
  auto g = gridOf({line("A01", "瓶", "10", "10"), line("B02", "条", "5"), line("C03", "位", "58")});
  QString error;
  QVERIFY2(mdlMtl::ExportPriceFile(*g, file("p.mtl"), &error), qPrintable(error));
  // A01 has the tax rate 10, so its second number is 10 × 1.1 = 11. The other two lines have no
  // tax, and both prices are equal.
  QCOMPARE(fileRows(file("p.mtl")), (QStringList{"A01/瓶 10 11", "B02/条 5 5", "C03/位 58 58"}));
  // The template itself stays empty.
  QCOMPARE(fileRows(mdlMtl::PriceFileTemplatePath()), QStringList{});
}

// Exporting into an existing price file merged the new lines into the old
// ones, so the file held goods that were never exported.
void TestPriceFile::exportIntoAnExistingFileHoldsOnlyTheExportedLines() {
  auto first = gridOf({line("A01", "瓶", "10"), line("B02", "条", "5"), line("C03", "位", "58")});
  QVERIFY(mdlMtl::ExportPriceFile(*first, file("p.mtl")));
  // B02 is in the old file and also occurs twice here. Neither the old price 5 nor a merging of
  // the two new rows may show in the result.
  auto second = gridOf({line("B02", "条", "6"), line("D04", "个", "3"), line("B02", "条", "7")});
  QString error;
  QVERIFY2(mdlMtl::ExportPriceFile(*second, file("p.mtl"), &error), qPrintable(error));
  QCOMPARE(fileRows(file("p.mtl")), (QStringList{"B02/条 6 6", "D04/个 3 3", "B02/条 7 7"}));
  // The pattern also matches names that continue after p.mtl, so a working copy left behind by the
  // export, such as p.mtl.part, would fail this comparison.
  QCOMPARE(QDir(folder_->path()).entryList({"p.mtl*"}, QDir::Files), QStringList{"p.mtl"});
}

void TestPriceFile::exportRefusesAFileThatIsNoPriceFile() {
  const QString other = file("other.mtl");
  {
    // The database object lives in a block of its own, so the file is closed before the export
    // tries to use it. The file is a proper database that merely lacks the price table, which
    // makes the refusal depend on its content and not on its name or format.
    core::DbTool db;
    db.SetFileName(other);
    QVERIFY(db.CreateNew());
    QVERIFY(db.ExecuteScript(QStringLiteral("CREATE TABLE Pub_CJB (ID INTEGER PRIMARY KEY, Code VARCHAR(20));\n")));
    QVERIFY(db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code) Values (1, 'keep')")));
  }
  auto g = gridOf({line("A01", "瓶", "10")});
  QString error;
  QVERIFY(!mdlMtl::ExportPriceFile(*g, other, &error));
  QVERIFY2(error.contains(QStringLiteral("不是商品价格文件")), qPrintable(error));
  core::DbTool db;
  db.SetFileName(other);
  QVERIFY(db.Open());
  QCOMPARE(db.Scalar(QStringLiteral("Select Code From Pub_CJB")).toString(), QStringLiteral("keep"));
  // Refusing must come before any change: the foreign table keeps its row, and no price table has
  // been added to the file.
  QVERIFY(!db.TableExists(QStringLiteral("Pub_CJPrice")));
}

void TestPriceFile::exportStopsAtARowWithoutLine() {
  // The first row is good and the second has no line, so the export fails only after it has met a
  // row it could write. That is the case in which a half-written file could stay behind.
  auto g = gridOf({line("A01", "瓶", "10"), nullptr});
  QVERIFY(!mdlMtl::ExportPriceFile(*g, file("new.mtl")));
  QVERIFY(!QFile::exists(file("new.mtl")));
  // Into an existing file nothing of the failed export stays.
  auto ok = gridOf({line("B02", "条", "5")});
  QVERIFY(mdlMtl::ExportPriceFile(*ok, file("p.mtl")));
  QVERIFY(!mdlMtl::ExportPriceFile(*g, file("p.mtl")));
  // The earlier export is still complete, with neither A01 added nor B02 removed, and the working
  // copy beside it is gone.
  QCOMPARE(fileRows(file("p.mtl")), QStringList{"B02/条 5 5"});
  QVERIFY(!QFile::exists(file("p.mtl.part")));
}

void TestPriceFile::importSetsPricesByCodeAndUnit() {
  // The file: A01 瓶 twice (the first counts), B02 in another unit.
  auto out = gridOf({line("A01", "瓶", "8", "25"), line("B02", "箱", "50"), line("A01", "瓶", "1")});
  QVERIFY(mdlMtl::ExportPriceFile(*out, file("p.mtl")));
  QCOMPARE(fileRows(file("p.mtl")), (QStringList{"A01/瓶 8 10", "B02/箱 50 50", "A01/瓶 1 1"}));

  // The grid shares these line objects with the test, so prices set by the import can be read
  // through a and b directly.
  MtlPtr a = line("A01", "瓶", "3", "25");
  MtlPtr b = line("B02", "条", "5");
  auto g = gridOf({a, b});
  QString error;
  QVERIFY2(mdlMtl::ImportPriceFile(*g, file("p.mtl"), &error), qPrintable(error));
  // The deal price 8 comes from the first A01 row; had the last one counted, it would be 1. Cost 4
  // and sale price 9 come from the same row, and the total in the grid is 10 × 2 = 20.
  QCOMPARE(a->CJPrice(), Decimal(8));
  QCOMPARE(a->Price(), Decimal(10));
  QCOMPARE(a->CostPrice, Decimal(4));
  QCOMPARE(a->SalePrice, Decimal(9));
  QCOMPARE(g->TextMatrix(1, g->ColIndex("SumP")), QStringLiteral("20"));
  // Another unit keeps its prices; its derived columns are written all the same.
  QCOMPARE(b->CJPrice(), Decimal(5));
  // B02 is in the file only with the unit 箱, so the line in 条 finds no match. Its total of 5 × 2 =
  // 10 is still expected in the cell.
  QCOMPARE(g->TextMatrix(2, g->ColIndex("SumP")), QStringLiteral("10"));

  // An empty price table changes no price.
  QFile::copy(mdlMtl::PriceFileTemplatePath(), file("empty.mtl"));
  QVERIFY(mdlMtl::ImportPriceFile(*g, file("empty.mtl")));
  QCOMPARE(a->CJPrice(), Decimal(8));
}

// Only 1 imports. Both 0 and -1 export, so the mode must not be read as a plain true or false,
// where -1 would count as true.
void TestPriceFile::menuItems_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("imports");
  QTest::newRow("1 imports") << 1 << true;
  QTest::newRow("0 exports") << 0 << false;
  QTest::newRow("-1 exports") << -1 << false;
}

void TestPriceFile::menuItems() {
  QFETCH(int, mode);
  QFETCH(bool, imports);
  // File and line start with different prices, 8 and 3, so the direction can be read from both
  // ends: after an import both hold 8, after an export both hold 3.
  auto seed = gridOf({line("A01", "瓶", "8")});
  QVERIFY(mdlMtl::ExportPriceFile(*seed, file("p.mtl")));
  MtlPtr a = line("A01", "瓶", "3");
  auto g = gridOf({a});
  testsupport::ScriptedPrompter prompter;
  prompter.answerFiles({file("p.mtl")});
  mdlMtl::ImpExpPriceFile(*g, mode);
  QCOMPARE(prompter.asked().first().save, !imports);
  QCOMPARE(prompter.asked().first().title, QStringLiteral("商品价格文件"));
  QCOMPARE(prompter.lastMessage(), imports ? QStringLiteral("已经成功导入！") : QStringLiteral("已经成功导出！"));
  QCOMPARE(a->CJPrice(), imports ? Decimal(8) : Decimal(3));
  QCOMPARE(fileRows(file("p.mtl")), QStringList{imports ? "A01/瓶 8 8" : "A01/瓶 3 3"});

  // Cancelled: nothing happens, nothing is claimed.
  prompter.clear();
  // No file answer is left after clear(), which stands for a cancelled dialog. The user gets no
  // message, neither of success nor of failure; the function's name is found in the log instead.
  mdlMtl::ImpExpPriceFile(*g, mode);
  QCOMPARE(prompter.messageTexts(), QStringList{});
  QVERIFY(QString::fromUtf8(folder_->readFile("Log/ErrorOper.log")).contains(QStringLiteral("mdlMtlImpExpPriceFile()")));
}

void TestPriceFile::templateUnderTheParentFolder() {
  core::gRunInfo = 1;
  // With this setting the Data folder is looked for beside the program folder, one level up. Only
  // the path is compared, so no template has to exist there.
  const QString parent = QFileInfo(folder_->path()).absolutePath();
  QCOMPARE(mdlMtl::PriceFileTemplatePath(), parent + QStringLiteral("/Data/tvMtl.mtl"));
  // A failed comparison leaves the function before this line is reached; init() sets the value to
  // 0 again for the next test in any case.
  core::gRunInfo = 0;
}

TV_TEST_GUILESS_MAIN(TestPriceFile)
#include "tst_pricefile.moc"
