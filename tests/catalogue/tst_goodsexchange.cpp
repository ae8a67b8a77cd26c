// The goods exchange file: a catalogue exported and imported again keeps its
// ids, groups and codes; an import replaces groups, goods and bills of
// material all or nothing (never doubled); an existing file keeps its price
// list; a missing template and a user without the administrator rights are
// told; on both engines.

#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/GoodsExchange.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "core/ShippedData.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using cataloguetest::Goods;
using cataloguetest::Group;

namespace {

// Two groups, three goods (one outside every group), a bill of material.
bool SmallCatalogue(findertest::Books& b) {
  // Both tables are emptied first, so rows the fixture may hold cannot mix into the snapshot. The
  // chain stops at the first statement that fails, and the tests then print b.error(). Goods 13
  // carries group 0, which puts it outside both groups.
  return b.exec("Delete From Pub_CJB") && b.exec("Delete From Pub_CJGroup") && Group(b, 3, 0, "01", "饮料") &&
         Group(b, 9, 3, "0101", "水") && Goods(b, 11, "0501", "矿泉水", 9) && Goods(b, 12, "0502", "O'Brien 可乐", 3) &&
         Goods(b, 13, "0900", "套餐", 0) &&
         b.insert("SC_BOM", {{"ID", 5}, {"ParentCode", "0900"}, {"Code", "0501"}, {"Amount", 2}});
}

// Turns a database into text that one QCOMPARE can check: a line per goods such as "11 0501 9",
// then the group count and the bill of material count. It takes a DbTool, so it reads an opened
// exchange file as well as the account set. Names are not part of it.
QStringList Catalogue(core::DbTool& db) {
  QStringList out;
  const core::RecordsetPtr rs = db.OpenRecordset("Select ID, Code, GroupID From Pub_CJB Order By ID");
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << QStringLiteral("%1 %2 %3").arg(rs->Int("ID")).arg(rs->Text("Code")).arg(rs->Int("GroupID"));
  out << QStringLiteral("groups %1").arg(db.Scalar("Select Count(*) From Pub_CJGroup").toInt());
  out << QStringLiteral("bom %1").arg(db.Scalar("Select Count(*) From SC_BOM").toInt());
  return out;
}

// Gives a test its own temporary folder with a freshly built template in it. A constructor cannot
// end the test with QVERIFY, so the result is kept and each test checks ok() before using the
// files. The folder goes when the object does.
class ExchangeFiles {
 public:
  ExchangeFiles() {
    core::ShippedData::SetSourceRoot(QStringLiteral(TV_SOURCE_DIR "/data"));
    // Members are initialised before this body runs, so templ() can already use dir_ and error_
    // can take the message.
    ok_ = core::ShippedData::CreateSqliteFile(templ(), core::ShippedData::kExchange, &error_);
  }
  bool ok() const { return ok_; }
  QString error() const { return error_; }
  QString templ() const { return dir_.filePath("tvMtl.mtl"); }
  // Only builds a path and creates nothing; tests also use it to name files that must not exist.
  QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
  QString error_;
};

}  // namespace

class TestGoodsExchange : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test runs this after every data row, failed ones too. Without it the cashier login made in
  // refusalsAreTold would carry over into the next row.
  void cleanup() { cataloguetest::LoginAdmin(); }
  void roundTripKeepsIds_data() { testsupport::AddEngineRows(); }
  void roundTripKeepsIds();
  void failedImportLeavesCatalogue_data() { testsupport::AddEngineRows(); }
  void failedImportLeavesCatalogue();
  void existingFileKeepsItsPrices_data() { testsupport::AddEngineRows(); }
  void existingFileKeepsItsPrices();
  void refusalsAreTold_data() { testsupport::AddEngineRows(); }
  void refusalsAreTold();
};

void TestGoodsExchange::roundTripKeepsIds() {
  FINDER_OPEN(b);
  ExchangeFiles files;
  QVERIFY2(files.ok(), qPrintable(files.error()));
  QVERIFY2(SmallCatalogue(b), qPrintable(b.error()));
  const QStringList before = Catalogue(b.db());
  goods::Outcome o = catalogue::ExportCatalogue(b.db(), files.file("a.mtl"), files.templ());
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(o.notes, QStringList{"保存成功!"});

  // The catalogue changes, then the file comes back over it, twice.
  QVERIFY(b.exec("Delete From Pub_CJB Where ID = 12") && Goods(b, 14, "0601", "只在帐套", 3));
  // The first round must bring goods 12 back and drop goods 14. The second meets a catalogue that
  // already equals the file, where an import that added rows would double them or clash on the
  // codes.
  for (int round = 0; round < 2; ++round) {
    o = catalogue::ImportCatalogue(b.db(), files.file("a.mtl"));
    QVERIFY2(o.ok, qPrintable(o.reason));
    QCOMPARE(o.notes, QStringList{"导入成功，请退出该界面后，再重新开启！"});
    QCOMPARE(Catalogue(b.db()), before);
  }
  // The snapshot leaves names out, so the name with a quote is checked on its own.
  QCOMPARE(b.scalar("Select Name From Pub_CJB Where ID = 12").toString(), QStringLiteral("O'Brien 可乐"));

  // Opened in place of the account set: the file's list view is made.
  const auto file = catalogue::OpenExchangeFile(files.file("a.mtl"));
  QVERIFY(file);
  QCOMPARE(file->Scalar("Select GroupName From v_Pub_CJB Where Code = '0501'").toString(), QStringLiteral("水"));
  // The view now exists from the first opening, and opening again must still succeed.
  QVERIFY(catalogue::OpenExchangeFile(files.file("a.mtl")));
  QVERIFY(!catalogue::OpenExchangeFile(files.file("none.mtl")));
}

void TestGoodsExchange::failedImportLeavesCatalogue() {
  FINDER_OPEN(b);
  ExchangeFiles files;
  QVERIFY2(files.ok(), qPrintable(files.error()));
  QVERIFY2(SmallCatalogue(b), qPrintable(b.error()));
  const QStringList before = Catalogue(b.db());
  // A file whose second goods repeats a code: the account set refuses that row.
  core::DbTool bad;
  bad.SetFileName(files.file("bad.mtl"));
  QVERIFY(bad.CreateNew());
  QVERIFY(bad.Execute("Create Table Pub_CJGroup (ID INTEGER, ParentID INTEGER, Code VARCHAR(50), Name VARCHAR(50))"));
  // This table has no unique key on Code, so the file itself can hold X1 twice and the clash comes
  // up only when the rows reach the account set.
  QVERIFY(bad.Execute("Create Table Pub_CJB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), GroupID INTEGER)"));
  QVERIFY(bad.Execute("Create Table SC_BOM (ID INTEGER, ParentCode VARCHAR(50), Code VARCHAR(50))"));
  QVERIFY(bad.Execute("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (1, 'X1', 'x', 0)"));
  QVERIFY(bad.Execute("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (2, 'X1', 'y', 0)"));
  bad.Close();
  const goods::Outcome o = catalogue::ImportCatalogue(b.db(), files.file("bad.mtl"));
  QVERIFY(!o.ok);
  QVERIFY(o.notes.isEmpty());
  QVERIFY2(o.reason.startsWith("导入失败"), qPrintable(o.reason));
  // The file holds no groups and other goods, so any part of the import left behind would change
  // these lines or counts.
  QCOMPARE(Catalogue(b.db()), before);
}

void TestGoodsExchange::existingFileKeepsItsPrices() {
  FINDER_OPEN(b);
  ExchangeFiles files;
  QVERIFY2(files.ok(), qPrintable(files.error()));
  QVERIFY2(SmallCatalogue(b), qPrintable(b.error()));
  QVERIFY(QFile::copy(files.templ(), files.file("old.mtl")));
  {
    core::DbTool old;
    old.SetFileName(files.file("old.mtl"));
    QVERIFY(old.Open());
    QVERIFY(old.Execute("Insert Into Pub_CJPrice (Code, Unit, SalePrice) Values ('0501', '瓶', 4)"));
    // Goods 99 is unknown to the account set. The export has to remove it, or the last comparison
    // would find an extra line for it.
    QVERIFY(old.Execute("Insert Into Pub_CJB (ID, Code, Name) Values (99, '9999', '旧')"));
  }
  QVERIFY(catalogue::ExportCatalogue(b.db(), files.file("old.mtl"), files.templ()).ok);
  const auto file = catalogue::OpenExchangeFile(files.file("old.mtl"));
  QVERIFY(file);
  // Goods are replaced in an existing file, but its price row is neither dropped nor overwritten
  // with an empty list from the template.
  QCOMPARE(file->Scalar("Select Count(*) From Pub_CJPrice").toInt(), 1);
  QCOMPARE(Catalogue(*file), Catalogue(b.db()));
}

void TestGoodsExchange::refusalsAreTold() {
  FINDER_OPEN(b);
  ExchangeFiles files;
  QVERIFY2(files.ok(), qPrintable(files.error()));
  QVERIFY2(SmallCatalogue(b), qPrintable(b.error()));
  const QString missing = files.file("no-template.mtl");
  goods::Outcome o = catalogue::ExportCatalogue(b.db(), files.file("new.mtl"), missing);
  QCOMPARE(o.reason, QStringLiteral("商品库模板文件[") + missing + QStringLiteral("]不存在！"));
  // A refused export must not leave a new file behind.
  QVERIFY(!QFile::exists(files.file("new.mtl")));
  // Cancelled dialogs: nothing happens and nothing is said.
  QVERIFY(!catalogue::ExportCatalogue(b.db(), QString(), files.templ()).ok);
  // A cancelled dialog gives ok false with an empty reason, so a caller has to look at the reason
  // before showing a message.
  QVERIFY(catalogue::ExportCatalogue(b.db(), QString(), files.templ()).reason.isEmpty());

  // Exported while the administrator is still logged in, so the file is good and the later refusal
  // can come from the rights alone.
  QVERIFY(catalogue::ExportCatalogue(b.db(), files.file("c.mtl"), files.templ()).ok);
  // Emptied as a marker: an import that ran in spite of the refusal would bring the row back and
  // the count below would not be 0.
  QVERIFY(b.exec("Delete From SC_BOM"));
  QVERIFY2(cataloguetest::LoginCashier(b), qPrintable(b.error()));
  o = catalogue::ImportCatalogue(b.db(), files.file("c.mtl"));
  QCOMPARE(o.reason, QStringLiteral("需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
  QCOMPARE(b.count("Select Count(*) From SC_BOM"), 0);
}

TV_TEST_GUILESS_MAIN(TestGoodsExchange)
#include "tst_goodsexchange.moc"
