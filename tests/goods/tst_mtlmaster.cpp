// Goods master rows written from goods lines, on both engines.

#include <QtTest>

#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlMtlMaster.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods::mdlMtl;

namespace {
// The prices all differ, so a value in the wrong column shows up. AgioFlag is 0 because a new line
// starts with 1, and a flag that was not written would otherwise go unnoticed.
goods::clsMtl goodsLine(const QString& code, const QString& name) {
  goods::clsMtl m;
  m.ID = -1;
  m.Code = code;
  m.name = name;
  m.Unit = QStringLiteral("瓶");
  m.SalePrice = Decimal(12);
  m.CostPrice = Decimal(7);
  m.Price1 = Decimal(11);
  m.AgioFlag = 0;
  m.DefaultCK = QStringLiteral("吧台");
  return m;
}
}  // namespace

// Both tests write a line and then read the row back with plain SQL, so the check does not lean on
// the goods lookups. AddEditMtl writes the goods master; AddEditRsMtl writes a table given by name
// and touches fewer columns.
class TestMtlMaster : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void newAndExistingGoods_data() { testsupport::AddEngineRows(); }
  void newAndExistingGoods();
  void namedTableTakesItsFifteenColumns_data() { testsupport::AddEngineRows(); }
  void namedTableTakesItsFifteenColumns();
};

void TestMtlMaster::newAndExistingGoods() {
  GOODS_OPEN_ACCOUNT_SET(a);
  // The highest ID in the table is now 40, so the next new goods have to get 41.
  QVERIFY(a.addGoods("E1", "已有", {{"ID", 40}}));
  goods::clsMtl n = goodsLine("N1", "新商品");
  QVERIFY(AddEditMtl(n));
  // The new ID is put on the line as well as in the row.
  QCOMPARE(n.ID, 41);
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code = 'N1'"));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int("ID"), 41);
  QCOMPARE(rs->Text("Name"), QStringLiteral("新商品"));
  QCOMPARE(rs->Dec("Price1"), Decimal(11));
  QCOMPARE(rs->Int("AgioFlag"), 0);

  // The same code again: the row is rewritten in place and keeps its ID.
  goods::clsMtl again = goodsLine("N1", "改名");
  // A wrong ID on purpose. The row is found by its code, so the row keeps 41, and the line keeps
  // 999 because nothing is written back on a rewrite.
  again.ID = 999;
  again.Price1 = Decimal(10);
  QVERIFY(AddEditMtl(again));
  QCOMPARE(again.ID, 999);
  rs = a.db().OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code = 'N1'"));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int("ID"), 41);
  QCOMPARE(rs->Text("Name"), QStringLiteral("改名"));
  QCOMPARE(rs->Dec("Price1"), Decimal(10));

  // A code with an apostrophe is a code like any other.
  goods::clsMtl q = goodsLine("Q'1", "引号");
  QVERIFY(AddEditMtl(q));
  QCOMPARE(a.db().Scalar(QStringLiteral("Select Name From Pub_CJB Where Code = ?"), {"Q'1"}).toString(),
           QStringLiteral("引号"));
}

void TestMtlMaster::namedTableTakesItsFifteenColumns() {
  // Keeps the error log of this test apart, so that its entries can be counted at the end.
  testsupport::TempProgramFolder folder;
  folder.sub(QStringLiteral("Log"));
  GOODS_OPEN_ACCOUNT_SET(a);
  // Both values differ from those on the line below, which has Price1 11 and MtlType 0. If either
  // column were written, the old value would be lost.
  QVERIFY(a.addGoods("E1", "已有", {{"Price1", 5}, {"MtlType", 3}}));
  goods::clsMtl e = goodsLine("E1", "改名");
  e.MtlType = 0;
  QVERIFY(AddEditRsMtl(e, "Pub_CJB"));
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code = 'E1'"));
  QCOMPARE(rs->Text("Name"), QStringLiteral("改名"));
  QCOMPARE(rs->Dec("SalePrice"), Decimal(12));
  QCOMPARE(rs->Text("DefaultCK"), QStringLiteral("吧台"));
  // Not among the fifteen: kept.
  QCOMPARE(rs->Dec("Price1"), Decimal(5));
  QCOMPARE(rs->Int("MtlType"), 3);

  // A goods table without CustomerID, JF and AgioFlag gets the others.
  QVERIFY(a.db().ExecuteScript(QStringLiteral(
      "CREATE TABLE T_Goods (ID INTEGER PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100), Unit VARCHAR(20),\n"
      "  SalePrice MONEY, Remark VARCHAR(250));\n")));
  goods::clsMtl t = goodsLine("T1", "别表");
  t.Remark = QStringLiteral("备注");
  QVERIFY(AddEditRsMtl(t, "T_Goods"));
  // The table was empty, so numbering starts at 1.
  QCOMPARE(t.ID, 1);
  rs = a.db().OpenRecordset(QStringLiteral("Select * From T_Goods"));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Text("Unit"), QStringLiteral("瓶"));
  QCOMPARE(rs->Text("Remark"), QStringLiteral("备注"));

  // A table that does not exist: one logged error, false.
  QVERIFY(!AddEditRsMtl(t, "No_Such_Table"));
  const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")));
  // The count covers the whole test, so it also shows that the columns missing from T_Goods were
  // passed over without an entry of this kind.
  QCOMPARE(log.count(QStringLiteral("clsMtl.AddEditRsMtl()")), 1);
}

TV_TEST_GUILESS_MAIN(TestMtlMaster)
#include "tst_mtlmaster.moc"
