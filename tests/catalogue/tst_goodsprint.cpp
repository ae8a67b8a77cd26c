// Printing a goods: the template's path in the warehouse folder and the
// message when it is missing, the company parameters in lower case, and the
// rows handed to the report (the components from the bill-of-material page,
// none for a goods without them), on both engines.

#include <QtTest>

#include "catalogue/GoodsPrint.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestGoodsPrint : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pathAndMessage();
  void rowsAndParameters_data() { testsupport::AddEngineRows(); }
  void rowsAndParameters();
};

void TestGoodsPrint::pathAndMessage() {
  const QString path = catalogue::GoodsReportPath("/opt/tv/Report", catalogue::kBomReportName);
  QCOMPARE(path, QStringLiteral("/opt/tv/Report/仓库管理/物料结构清单.tab"));
  QCOMPARE(catalogue::MissingReportMessage(path),
           QStringLiteral("报表文件[/opt/tv/Report/仓库管理/物料结构清单.tab]不存在，请在样式设计中选择相应的报表文件！"));
}

void TestGoodsPrint::rowsAndParameters() {
  FINDER_OPEN(b);
  QVERIFY(b.exec("Delete From Sys_Info"));
  QVERIFY(b.insert("Sys_Info", {{"ID", 1}, {"Code", "CorpName"}, {"Cont", "O'Brien 浴场"}}));
  QVERIFY(b.insert("Sys_Info", {{"ID", 2}, {"Code", "Tel"}}));
  const QHash<QString, QString> parms = catalogue::CompanyParms(b.db());
  QCOMPARE(parms.value("l_corpname"), QStringLiteral("O'Brien 浴场"));
  QVERIFY(parms.contains("l_tel"));
  QCOMPARE(parms.value("l_tel"), QString());
  QCOMPARE(parms.size(), 2);

  QVERIFY(cataloguetest::Goods(b, 3, "0900", "套餐", 0) && cataloguetest::Goods(b, 4, "0501", "矿泉水", 0));
  QVERIFY(b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "0900"}, {"Code", "0502"}, {"OrderNo", 2}}));
  QVERIFY(b.insert("SC_BOM", {{"ID", 2}, {"ParentCode", "0900"}, {"Code", "0501"}, {"OrderNo", 1}}));
  auto rows = catalogue::LoadGoodsPrintRows(b.db(), 3, "0900", true);
  QVERIFY(rows.header && rows.detail);
  QCOMPARE(rows.header->Text("Code"), QStringLiteral("0900"));
  QCOMPARE(rows.detail->RecordCount(), 2);
  QCOMPARE(rows.detail->Text("Code"), QStringLiteral("0501"));
  // A goods without components passes an empty detail; off that page the header serves.
  rows = catalogue::LoadGoodsPrintRows(b.db(), 4, "0501", true);
  QCOMPARE(rows.detail->RecordCount(), 0);
  rows = catalogue::LoadGoodsPrintRows(b.db(), 3, "0900", false);
  QCOMPARE(rows.detail, rows.header);
  QVERIFY(rows.header->HasField("CostPrice"));
  // The header of a user who may not see cost prices used to carry them.
  rows = catalogue::LoadGoodsPrintRows(b.db(), 3, "0900", false, false);
  QVERIFY(rows.header && !rows.header->Eof());
  QCOMPARE(rows.header->Text("Code"), QStringLiteral("0900"));
  QVERIFY(rows.header->HasField("SalePrice"));
  QVERIFY(!rows.header->HasField("CostPrice"));
}

TV_TEST_GUILESS_MAIN(TestGoodsPrint)
#include "tst_goodsprint.moc"
