// What a finished approval changes in the asset register and the bills, on
// both engines: an asset's registered quantity, the amounts of the assets
// an attached-rows record names, the single pieces a registration, a
// movement or an out-stock names (those pieces only), and the audited flag
// of the approved bill alone.

#include <QtTest>

#include "records/FlowEffects.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestFlowEffects : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void assetQuantitiesFollowTheApproval_data() { testsupport::AddEngineRows(); }
  void assetQuantitiesFollowTheApproval();
  void namedPiecesMoveAndNoOthers_data() { testsupport::AddEngineRows(); }
  void namedPiecesMoveAndNoOthers();
  void approvedBillIsAudited_data() { testsupport::AddEngineRows(); }
  void approvedBillIsAudited();
};

void TestFlowEffects::assetQuantitiesFollowTheApproval() {
  RECORDS_OPEN(b);
  for (const auto& [id, amount, price] : QList<std::tuple<int, int, int>>{{7, 7, 2}, {8, 3, 5}, {9, 4, 10}})
    QVERIFY(b.insert("EquipMent", {{"ID", id}, {"Code", QStringLiteral("SB%1").arg(id)}, {"Amount", amount},
                                   {"AmountDJ", 5}, {"Price", price}, {"SumP", 0}}));
  // The registration: the registered quantity becomes the approved one.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5101, "EquipMent", 7));
  QCOMPARE(b.scalar("Select AmountDJ From EquipMent Where ID=7").toDouble(), 7.0);
  QCOMPARE(b.scalar("Select AmountDJ From EquipMent Where ID=8").toDouble(), 5.0);
  // Attached rows: each named asset's amount, twice named or once; others not.
  for (const auto& [id, asset] : QList<std::pair<int, int>>{{21, 7}, {22, 7}, {23, 8}})
    QVERIFY(b.insert("Equip_FS", {{"ID", id}, {"PID", 20}, {"ObjID", asset}}));
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5106, "Equip_FS", 20));
  QCOMPARE(b.scalar("Select SumP From EquipMent Where ID=7").toDouble(), 14.0);
  QCOMPARE(b.scalar("Select SumP From EquipMent Where ID=8").toDouble(), 15.0);
  QCOMPARE(b.scalar("Select SumP From EquipMent Where ID=9").toDouble(), 0.0);
  // Without attached rows nothing changes.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5106, "Equip_FS", 99));
  QCOMPARE(b.scalar("Select SumP From EquipMent Where ID=9").toDouble(), 0.0);
}

void TestFlowEffects::namedPiecesMoveAndNoOthers() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TR_PieceMove (ID INTEGER, ObjID INTEGER, MXList VARCHAR(100), InCK VARCHAR(50), "
                 "Address VARCHAR(100), LYType VARCHAR(50))"));
  for (int id : {12, 13, 14})
    QVERIFY(b.insert("Equip_MX", {{"ID", id}, {"ObjID", 7}, {"DBState", "待办"}, {"LYType", "入库"}, {"CKName", "一库"},
                                  {"Address", "A区"}}));
  QVERIFY(b.insert("Equip_MX", {{"ID", 15}, {"ObjID", 8}, {"DBState", "待办"}, {"LYType", "", }, {"CKName", "一库"}}));
  // A movement: warehouse and place of the named pieces of its asset.
  QVERIFY(b.insert("TR_PieceMove", {{"ID", 1}, {"ObjID", 7}, {"MXList", "12,13"}, {"InCK", "二库"},
                                    {"Address", "O'Neil楼"}, {"LYType", "领用"}}));
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5302, "TR_PieceMove", 1));
  QCOMPARE(b.count("Select Count(*) From Equip_MX Where CKName='二库' And Address='O''Neil楼' And DBState='待办'"), 2);
  QCOMPARE(b.scalar("Select CKName From Equip_MX Where ID=14").toString(), QStringLiteral("一库"));
  // An out-stock with a leading comma also takes the kind and finishes them.
  QVERIFY(b.insert("TR_PieceMove", {{"ID", 2}, {"ObjID", 7}, {"MXList", ",13,14"}, {"InCK", "三库"}, {"Address", "B区"},
                                    {"LYType", "领用"}}));
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5303, "TR_PieceMove", 2));
  QCOMPARE(b.count("Select Count(*) From Equip_MX Where ObjID=7 And CKName='三库' And LYType='领用' And DBState='完成'"),
           2);
  QCOMPARE(b.scalar("Select CKName From Equip_MX Where ID=12").toString(), QStringLiteral("二库"));
  // A list that is no list of pieces changes nothing and says so.
  QVERIFY(b.insert("TR_PieceMove", {{"ID", 3}, {"ObjID", 7}, {"MXList", "12) Or (1=1"}, {"InCK", "四库"}}));
  QVERIFY(!records::SaveAuthInfoOneAfter(b.db(), 5302, "TR_PieceMove", 3));
  QCOMPARE(b.count("Select Count(*) From Equip_MX Where CKName='四库'"), 0);
  // A registration finishes every piece of its asset and puts them in stock.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 5301, "EquipMent", 8));
  QCOMPARE(b.scalar("Select DBState From Equip_MX Where ID=15").toString(), QStringLiteral("完成"));
  QCOMPARE(b.scalar("Select LYType From Equip_MX Where ID=15").toString(), QStringLiteral("入库"));
  QCOMPARE(b.scalar("Select DBState From Equip_MX Where ID=12").toString(), QStringLiteral("待办"));
}

void TestFlowEffects::approvedBillIsAudited() {
  RECORDS_OPEN(b);
  for (int id : {1, 2})
    QVERIFY(b.insert("JXC_IOCK", {{"ID", id}, {"Code", QStringLiteral("RK%1").arg(id)}, {"OrderType", 31},
                                  {"CheckFlag", 0}}));
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 9999, "JXC_IOCK", 2));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=2").toInt(), 1);
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=1").toInt(), 0);
  // The table is named with its letter case; another spelling audits nothing.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 9999, "jxc_iock", 1));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=1").toInt(), 0);
}

TV_TEST_GUILESS_MAIN(TestFlowEffects)
#include "tst_floweffects.moc"
