// Colour and size groups with their members, on both engines.

#include <QtTest>

#include "goods/clsMtlSL.h"
#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlJxcColorSize.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace goods;

namespace {
// Renders members in dictionary order as key=code/name, so a comparison covers their sorting as
// well.
QStringList keys(const MemberDict& d) {
  QStringList out;
  for (int i = 0; i < d.Count(); ++i) out << d.KeyAt(i) + '=' + d.ItemAt(i)->Code + '/' + d.ItemAt(i)->name;
  return out;
}
QStringList keys(const ColorSizeDict& d) {
  QStringList out;
  for (int i = 0; i < d.Count(); ++i) out << d.KeyAt(i);
  return out;
}
}  // namespace

// InitColorSizeDicAll reads the open account set into the globals gColorDict, gColorList,
// gSizeGroupDict and gSizeList. They outlive a test, so each database test calls it after its
// inserts and compares only then.
class TestColorSize : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void groupsAndMembers_data() { testsupport::AddEngineRows(); }
  void groupsAndMembers();
  void anotherAccountSetReplacesEverything_data() { testsupport::AddEngineRows(); }
  void anotherAccountSetReplacesEverything();
  void quantityKey();
};

void TestColorSize::groupsAndMembers() {
  GOODS_OPEN_ACCOUNT_SET(a);
  // With no groups stored, the load must leave an empty dictionary and an empty list text.
  mdlJxc::InitColorSizeDicAll();
  QCOMPARE(gColorDict.Count(), 0);
  QCOMPARE(gColorList, QString());

  // Group 1 comes first by OrderNo although its ID is the smaller one of two
  // inserted in the other order.
  QVERIFY(a.insert("FZ_ColorGroup", {{"ID", 3}, {"Name", "冬季"}, {"OrderNo", 2}}));
  QVERIFY(a.insert("FZ_ColorGroup", {{"ID", 1}, {"Name", "夏季"}, {"OrderNo", 1}}));
  QVERIFY(a.insert("FZ_ColorGroup", {{"ID", 5}, {"Name", "空组"}, {"OrderNo", 3}}));
  // Red has the smaller ID but OrderNo 2, and white has OrderNo 1, so group 1 has to list 11
  // before 10.
  QVERIFY(a.insert("FZ_Color", {{"ID", 10}, {"Code", "R"}, {"Name", "红"}, {"OrderNo", 2}}));
  QVERIFY(a.insert("FZ_Color", {{"ID", 11}, {"Code", "W"}, {"Name", "白"}, {"OrderNo", 1}}));
  QVERIFY(a.insert("FZ_Color", {{"ID", 12}, {"Code", "B"}, {"Name", "黑"}, {"OrderNo", 3}}));
  // Red in both groups; group 5 only points at a colour that is gone.
  for (auto [member, group] : {std::pair{10, 1}, {11, 1}, {10, 3}, {12, 3}, {99, 5}})
    QVERIFY(a.insert("FZ_ColorRel", {{"ID", member}, {"ObjID", group}}));
  QVERIFY(a.insert("FZ_SizeGroup", {{"ID", 2}, {"Name", "鞋码"}, {"OrderNo", 1}}));
  QVERIFY(a.insert("FZ_Size", {{"ID", 40}, {"Code", "40"}, {"Name", "四十"}, {"OrderNo", 1}}));
  QVERIFY(a.insert("FZ_SizeRel", {{"ID", 40}, {"ObjID", 2}}));

  mdlJxc::InitColorSizeDicAll();
  // A key is the ID followed by K, and groups come by OrderNo. The list text joins entries of the
  // form #ID;name with a bar. Group 5 stays in both although its only member does not exist.
  QCOMPARE(keys(gColorDict), (QStringList{"1K", "3K", "5K"}));
  QCOMPARE(gColorList, QStringLiteral("#1;夏季|#3;冬季|#5;空组"));
  QCOMPARE(keys(*gColorDict.Item("1K")), (QStringList{"11K=W/白", "10K=R/红"}));
  QCOMPARE(keys(*gColorDict.Item("3K")), (QStringList{"10K=R/红", "12K=B/黑"}));
  QCOMPARE(gColorDict.Item("5K")->Count(), 0);
  QCOMPARE(keys(gSizeGroupDict), (QStringList{"2K"}));
  QCOMPARE(gSizeList, QStringLiteral("#2;鞋码"));
  QCOMPARE(keys(*gSizeGroupDict.Item("2K")), (QStringList{"40K=40/四十"}));
  // Consumers read the member ID back from the key.
  QCOMPARE(gColorDict.Item("1K")->ItemAt(0)->Key.chopped(1).toInt(), 11);

  // Only the two kinds name tables.
  MemberDict d;
  // An unknown kind must load nothing, and the check that FZ_Color still exists shows that its
  // text was not run as SQL.
  mdlJxc::InitColorSizeDicChild(QStringLiteral("Color; Drop Table FZ_Color"), 1, d);
  QCOMPARE(d.Count(), 0);
  QVERIFY(a.db().TableExists(QStringLiteral("FZ_Color")));
}

void TestColorSize::anotherAccountSetReplacesEverything() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // Taken from the first set and held past its end: the shared pointer must keep the members
  // readable after the global dictionary is refilled.
  std::shared_ptr<MemberDict> keptByAConsumer;
  {
    goodstest::AccountSet first;
    QVERIFY2(first.open(engine), qPrintable(first.error()));
    QVERIFY(first.insert("FZ_ColorGroup", {{"ID", 1}, {"Name", "旧"}, {"OrderNo", 1}}));
    QVERIFY(first.insert("FZ_Color", {{"ID", 10}, {"Code", "R"}, {"Name", "红"}, {"OrderNo", 1}}));
    QVERIFY(first.insert("FZ_ColorRel", {{"ID", 10}, {"ObjID", 1}}));
    mdlJxc::InitColorSizeDicAll();
    keptByAConsumer = gColorDict.Item("1K");
    QCOMPARE(keptByAConsumer->Count(), 1);
  }
  // The first set is destroyed by now, so the reload must drop group 1 and show only group 7,
  // which has no members.
  goodstest::AccountSet second;
  QVERIFY2(second.open(engine), qPrintable(second.error()));
  QVERIFY(second.insert("FZ_ColorGroup", {{"ID", 7}, {"Name", "新"}, {"OrderNo", 1}}));
  mdlJxc::InitColorSizeDicAll();
  QCOMPARE(keys(gColorDict), QStringList{"7K"});
  QCOMPARE(gColorList, QStringLiteral("#7;新"));
  QCOMPARE(keptByAConsumer->Count(), 1);
}

// The key is ColorID, an underscore and SizeID, both 0 by default: 3 and 12 give 3_12.
void TestColorSize::quantityKey() {
  clsMtlSL q;
  QCOMPARE(q.Key(), QStringLiteral("0_0"));
  q.ColorID = 3;
  q.SizeID = 12;
  QCOMPARE(q.Key(), QStringLiteral("3_12"));
}

TV_TEST_GUILESS_MAIN(TestColorSize)
#include "tst_colorsize.moc"
