// The quantity columns of an asset recounted from its movement rows.

#include <QtTest>

#include "core/Decimal.h"
#include "records/AssetAmounts.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

// Inserts movement, ZCBG and FS rows for asset 1, lets CalcEquipSBAmount total them, and checks
// both the returned sums and the columns written back to EquipMent. A second call on the same rows
// leaves one attached row out of the sums. The last part looks up asset IDs by project name
// through GetProjEquipIDs.
class TestAssetAmounts : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void recountsTheRegisterRow_data() { testsupport::AddEngineRows(); }
  void recountsTheRegisterRow();
};

void TestAssetAmounts::recountsTheRegisterRow() {
  RECORDS_OPEN(b);
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}, {"AmountDJ", 10}, {"Price", 2}}));
  int n = 0;
  // Posted stock-in 6, unposted stock-in 2, stock-out 1, direct use 3.
  for (const auto& [type, cw, amount] : QList<std::tuple<QString, QString, int>>{
           {"入库", "P1", 6}, {"入库", "", 2}, {"出库", "", 1}, {"直接领用", "", 3}})
    QVERIFY(b.insert("Equip_ZCIO", {{"ID", ++n}, {"ObjID", 1}, {"ZCIOType", type}, {"CWCode", cw}, {"AmountEx", amount}}));
  QVERIFY(b.insert("Equip_ZCBG", {{"ID", 1}, {"ObjID", 1}, {"AmountEx", 1}}));
  QVERIFY(b.insert("Equip_FS", {{"ID", 1}, {"PID", 50}, {"ObjID", 1}, {"AmountEx", 2}}));
  // This row names asset 2, so its 9 must stay out of asset 1's sums.
  QVERIFY(b.insert("Equip_FS", {{"ID", 2}, {"PID", 50}, {"ObjID", 2}, {"AmountEx", 9}}));
  const auto a = records::CalcEquipSBAmount(b.db(), 1, 0, 0);
  QVERIFY(a);
  // Direct use counts on both sides: in is 6 + 2 + 3 = 11 and out is 1 + 3 = 4, while kc is the
  // posted 6 less 4.
  QCOMPARE(a->in, Decimal(11));
  QCOMPARE(a->out, Decimal(4));
  QCOMPARE(a->kc, Decimal(2));
  QCOMPARE(b.dec("Select AmountInReal From EquipMent Where ID = 1"), Decimal(6));
  QCOMPARE(b.dec("Select Amount From EquipMent Where ID = 1"), Decimal(7));  // 10 - 2 - 0 - 1
  QCOMPARE(b.dec("Select SumP From EquipMent Where ID = 1"), Decimal(14));
  // With the attached row being edited left out nothing is written.
  QVERIFY(b.exec("Update EquipMent Set AmountHB = 0 Where ID = 1"));
  const auto left = records::CalcEquipSBAmount(b.db(), 1, 5106, 1);
  QVERIFY(left);
  QCOMPARE(left->hb, Decimal(0));
  QCOMPARE(left->in, Decimal(11));
  QCOMPARE(b.dec("Select AmountHB From EquipMent Where ID = 1"), Decimal(0));
  QVERIFY(b.insert("Equip_IODOut", {{"ID", 1}, {"ObjID", 4}, {"ProjName", "一期"}}));
  QVERIFY(b.insert("Equip_IODOut", {{"ID", 2}, {"ObjID", 4}, {"ProjName", "一期"}}));
  // Duplicates are kept: an asset named by two rows is listed twice.
  QCOMPARE(records::GetProjEquipIDs(b.db(), "一期"), QStringLiteral("4,4"));
  // The quote must stay part of the name; if it ended the literal, '1'='1' would match both rows
  // and give 4,4.
  QCOMPARE(records::GetProjEquipIDs(b.db(), "二期' Or '1'='1"), QString());
}

TV_TEST_GUILESS_MAIN(TestAssetAmounts)
#include "tst_assetamounts.moc"
