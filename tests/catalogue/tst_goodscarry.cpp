// An edited goods carried into bills of material and bill lines (its code
// into every row that names it), the carry on request, and the audit of a
// goods record judged by what is stored, on both engines.

#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/GoodsCarry.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using cataloguetest::Goods;

namespace {

// Goods 0501 on an executed and an open stock bill, an open order and a
// bill of material, with a stock cache row.
bool UsedWater(findertest::Books& b) {
  return Goods(b, 1, "0501", "矿泉水", 0) && Goods(b, 2, "0900", "套餐", 0) &&
         b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "0900"}, {"Code", "0501"}, {"Name", "矿泉水"}}) &&
         b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "R1"}, {"OrderType", 41}, {"FlagE", 1}}) &&
         b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "R2"}, {"OrderType", 41}, {"FlagE", 0}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "R1"}, {"CLCode", "0501"}, {"CLName", "矿泉水"}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "R2"}, {"CLCode", "0501"}, {"CLName", "矿泉水"}}) &&
         b.insert("JXC_Order", {{"ID", 1}, {"Code", "O1"}, {"OrderType", 9}, {"FlagE", 0}}) &&
         b.insert("JXC_OrderCJB", {{"ID", 1}, {"BillCode", "O1"}, {"CLCode", "0501"}, {"CLName", "矿泉水"}}) &&
         b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "总仓库"}, {"CLCode", "0501"}, {"Amount", 3}});
}

goods::clsMtl Renamed() {
  goods::clsMtl g;
  g.ID = 1;
  g.Code = QStringLiteral("0599");
  g.name = QStringLiteral("矿泉水大瓶");
  g.XHType = QStringLiteral("1.5L");
  g.PinPai = QStringLiteral("O'Brien");
  return g;
}

QString Line(findertest::Books& b, const char* table, int id) {
  return b.scalar(QStringLiteral("Select CLCode From %1 Where ID = ?").arg(QLatin1String(table)), {id}).toString() +
         QLatin1Char('/') +
         b.scalar(QStringLiteral("Select CLName From %1 Where ID = ?").arg(QLatin1String(table)), {id}).toString();
}

}  // namespace

class TestGoodsCarry : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { params::gAutoLog = 0; }
  void executedBillsKeptTheOldCode_data() { testsupport::AddEngineRows(); }
  void executedBillsKeptTheOldCode();
  void executedBillWithoutCodeStopsNoCodeChange_data() { testsupport::AddEngineRows(); }
  void executedBillWithoutCodeStopsNoCodeChange();
  void unusedGoodsOnlyTouchesBom_data() { testsupport::AddEngineRows(); }
  void unusedGoodsOnlyTouchesBom();
  void failedCarryLeavesEverything_data() { testsupport::AddEngineRows(); }
  void failedCarryLeavesEverything();
  void syncOnRequest_data() { testsupport::AddEngineRows(); }
  void syncOnRequest();
  void auditJudgedByStoredRecord_data() { testsupport::AddEngineRows(); }
  void auditJudgedByStoredRecord();
};

// The code used to change only on bills not executed, and the stock cache
// rows were dropped: the executed receipt kept its ten bottles under a code
// no goods had, and the ledger showed the goods twice.
void TestGoodsCarry::executedBillsKeptTheOldCode() {
  FINDER_OPEN(b);
  params::gAutoLog = 1;
  QVERIFY2(UsedWater(b), qPrintable(b.error()));
  QVERIFY(b.exec("Update Pub_CJB Set Code='0599' Where ID=1"));
  const goods::Outcome o = catalogue::CarryEditedGoods(b.db(), "0501", Renamed(), true);
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID = 1").toString(), QStringLiteral("0599"));
  QCOMPARE(Line(b, "JXC_IOCKCJB", 1), QStringLiteral("0599/矿泉水大瓶"));
  QCOMPARE(Line(b, "JXC_IOCKCJB", 2), QStringLiteral("0599/矿泉水大瓶"));
  QCOMPARE(Line(b, "JXC_OrderCJB", 1), QStringLiteral("0599/矿泉水大瓶"));
  QCOMPARE(b.scalar("Select PinPai From JXC_IOCKCJB Where ID = 1").toString(), QStringLiteral("O'Brien"));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode = '0501'"), 0);
  QCOMPARE(b.scalar("Select Amount From JXC_CKCJB Where CLCode = '0599'").toInt(), 3);
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where BillCode = '0501' And Action = '变更为 0599'"), 1);
}

// An executed bill with an empty (NULL) code used to keep every open bill's
// lines on the old code: a Not In over a list holding NULL is never true.
// Bill tables that take a bill without a code are those of an older account
// set, laid out here.
void TestGoodsCarry::executedBillWithoutCodeStopsNoCodeChange() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY(testsupport::OpenFreshDatabase(db, engine, dir.filePath(QStringLiteral("old.sys"))));
  QVERIFY2(db.ExecuteScript(QStringLiteral(
               "CREATE TABLE JXC_IOCK (ID INTEGER PRIMARY KEY, Code VARCHAR(50), FlagE INTEGER);\n"
               "CREATE TABLE JXC_Order (ID INTEGER PRIMARY KEY, Code VARCHAR(50), FlagE INTEGER);\n"
               "CREATE TABLE JXC_IOCKCJB (ID INTEGER PRIMARY KEY, BillCode VARCHAR(50), CLCode VARCHAR(50),\n"
               "  CLName VARCHAR(100), XHType VARCHAR(50), CodeEx VARCHAR(50), PinPai VARCHAR(50), Color VARCHAR(50));\n"
               "CREATE TABLE JXC_OrderCJB (ID INTEGER PRIMARY KEY, BillCode VARCHAR(50), CLCode VARCHAR(50),\n"
               "  CLName VARCHAR(100), XHType VARCHAR(50), CodeEx VARCHAR(50), PinPai VARCHAR(50), Color VARCHAR(50));\n"
               "CREATE TABLE SC_BOM (ID INTEGER PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100), XHType VARCHAR(50),\n"
               "  CodeEx VARCHAR(50), Unit VARCHAR(20), BarCode VARCHAR(50));\n"
               "CREATE TABLE JXC_CKCJB (ID INTEGER PRIMARY KEY, CLCode VARCHAR(50));\n"
               "CREATE TABLE Pub_CJB (ID INTEGER PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100));\n")),
           qPrintable(db.LastError()));
  for (const char* sql :
       {"Insert Into JXC_IOCK (ID, Code, FlagE) Values (1, 'R1', 1)", "Insert Into JXC_IOCK (ID, Code, FlagE) Values (2, 'R2', 0)",
        "Insert Into JXC_IOCK (ID, FlagE) Values (3, 1)", "Insert Into JXC_Order (ID, Code, FlagE) Values (1, 'O1', 0)",
        "Insert Into JXC_Order (ID, FlagE) Values (2, 1)",
        "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName) Values (1, 'R1', '0501', '矿泉水')",
        "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName) Values (2, 'R2', '0501', '矿泉水')",
        "Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName) Values (1, 'O1', '0501', '矿泉水')",
        "Insert Into Pub_CJB (ID, Code, Name) Values (1, '0599', '矿泉水大瓶')"})
    QVERIFY2(db.Execute(QString::fromUtf8(sql)), qPrintable(db.LastError()));
  // A set this old lacks the later tables and columns: they name nothing.
  QVERIFY(catalogue::CarryEditedGoods(db, "0501", Renamed(), true).ok);
  auto line = [&](const char* table, int id) {
    return db.Scalar(QStringLiteral("Select CLCode From %1 Where ID = ?").arg(QLatin1String(table)), {id}).toString();
  };
  QCOMPARE(line("JXC_IOCKCJB", 1), QStringLiteral("0599"));
  QCOMPARE(line("JXC_IOCKCJB", 2), QStringLiteral("0599"));
  QCOMPARE(line("JXC_OrderCJB", 1), QStringLiteral("0599"));
}

void TestGoodsCarry::unusedGoodsOnlyTouchesBom() {
  FINDER_OPEN(b);
  params::gAutoLog = 1;
  QVERIFY(Goods(b, 1, "0599", "矿泉水", 0) && Goods(b, 2, "0900", "套餐", 0) &&
          b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "0900"}, {"Code", "0501"}, {"Name", "矿泉水"}}));
  QVERIFY(catalogue::CarryEditedGoods(b.db(), "0501", Renamed(), false).ok);
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID = 1").toString(), QStringLiteral("0599"));
  QCOMPARE(b.scalar("Select Name From SC_BOM Where ID = 1").toString(), QStringLiteral("矿泉水大瓶"));
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where BillCode = '0501'"), 0);
}

void TestGoodsCarry::failedCarryLeavesEverything() {
  FINDER_OPEN(b);
  QVERIFY2(UsedWater(b), qPrintable(b.error()));
  // The order lines cannot take the new texts: nothing of the carry stays.
  QVERIFY(b.exec("Alter Table JXC_OrderCJB Drop Column Color"));
  QVERIFY(!catalogue::CarryEditedGoods(b.db(), "0501", Renamed(), true).ok);
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID = 1").toString(), QStringLiteral("0501"));
  QCOMPARE(Line(b, "JXC_IOCKCJB", 2), QStringLiteral("0501/矿泉水"));
  QCOMPARE(Line(b, "JXC_OrderCJB", 1), QStringLiteral("0501/矿泉水"));
}

void TestGoodsCarry::syncOnRequest() {
  FINDER_OPEN(b);
  QVERIFY2(UsedWater(b), qPrintable(b.error()));
  goods::clsMtl water = Renamed();
  water.Code = QStringLiteral("0501");
  water.Unit = QStringLiteral("箱");
  goods::clsMtl nameless;
  nameless.name = QStringLiteral("无编码");
  goods::Outcome o = catalogue::SyncBillLines(b.db(), {water, nameless}, false);
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(o.notes, QStringList{"同步完成!"});
  // Every bill, executed or not; the code stays.
  QCOMPARE(Line(b, "JXC_IOCKCJB", 1), QStringLiteral("0501/矿泉水大瓶"));
  QCOMPARE(Line(b, "JXC_OrderCJB", 1), QStringLiteral("0501/矿泉水大瓶"));
  QVERIFY(b.scalar("Select Unit From JXC_IOCKCJB Where ID = 1").toString() != QStringLiteral("箱"));
  QVERIFY(catalogue::SyncBillLines(b.db(), {water}, true).ok);
  QCOMPARE(b.scalar("Select Unit From JXC_IOCKCJB Where ID = 2").toString(), QStringLiteral("箱"));
  QCOMPARE(catalogue::SyncQuestions(true).size(), 2);
  QCOMPARE(catalogue::SyncQuestions(false).size(), 1);
}

void TestGoodsCarry::auditJudgedByStoredRecord() {
  FINDER_OPEN(b);
  QVERIFY(Goods(b, 1, "0501", "矿泉水", 0, {{"SalePrice", 5}}));
  const QDateTime now(QDate(2024, 3, 1), QTime(9, 30));
  goods::clsMtl m;
  m.ID = 1;
  m.Code = QStringLiteral("0501");
  m.SalePrice = core::Decimal(4);  // stale: another desk changed the price since
  goods::Outcome o = catalogue::AuditGoods(b.db(), m, 1, "张三", false, now);
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(o.notes, QStringList{"单据审核成功！"});
  QCOMPARE(b.scalar("Select CheckFlag From Pub_CJB Where ID = 1").toInt(), 1);
  QCOMPARE(b.scalar("Select AuthMan From Pub_CJB Where ID = 1").toString(), QStringLiteral("张三"));
  QCOMPARE(b.dec("Select SalePrice From Pub_CJB Where ID = 1"), core::Decimal(5));
  QCOMPARE(m.CheckFlag, 1);

  // A line read before the audit still says "not audited": the record decides.
  goods::clsMtl stale = m;
  stale.CheckFlag = 0;
  o = catalogue::AuditGoods(b.db(), stale, 1, "李四", false, now);
  QVERIFY(!o.ok);
  QCOMPARE(o.reason, QStringLiteral("已经审核不能再审核！"));

  o = catalogue::AuditGoods(b.db(), m, 0, "李四", true, now);
  QVERIFY(!o.ok);
  QCOMPARE(o.reason, QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[张三]审核，请联系[张三反审]"));
  QCOMPARE(b.scalar("Select CheckFlag From Pub_CJB Where ID = 1").toInt(), 1);
  o = catalogue::AuditGoods(b.db(), m, 0, "李四", false, now);
  QVERIFY(o.ok);
  QCOMPARE(o.notes, QStringList{"单据反审核成功！"});
  QCOMPARE(b.scalar("Select CheckFlag From Pub_CJB Where ID = 1").toInt(), 0);
  QVERIFY(b.scalar("Select AuthMan From Pub_CJB Where ID = 1").toString().isEmpty());

  goods::clsMtl unsaved;
  QCOMPARE(catalogue::AuditGoods(b.db(), unsaved, 1, "张三", false, now).reason,
           QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"));
}

TV_TEST_GUILESS_MAIN(TestGoodsCarry)
#include "tst_goodscarry.moc"
