// Loading group trees level by level, whole and with items; finding rows,
// tick lists and parent chains; on both engines.

#include <QtTest>

#include "core/SeamRegistry.h"
#include "dictionaries/mdlIndexTree.h"
#include "helpers/TreeDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

using dictionaries::IndexTree;
using dictionaries::Node;
namespace idx = dictionaries::mdlIndex;

// A null node stands for the top level. Keys come in sibling order, so a comparison with an
// expected list checks the order of the rows as well as which rows are there.
QStringList childKeys(const IndexTree& tree, const Node* node) {
  QStringList keys;
  for (const Node* n : node ? IndexTree::Children(node) : tree.TopNodes()) keys << IndexTree::Key(n);
  return keys;
}

// The same walk for the captions, which show how code and name were joined.
QStringList childTexts(const IndexTree& tree, const Node* node) {
  QStringList texts;
  for (const Node* n : node ? IndexTree::Children(node) : tree.TopNodes()) texts << IndexTree::Text(n);
  return texts;
}

// Suffix of a placeholder's key: the parent's key, then a carriage return and T. It is spelled out
// here, so a changed suffix makes these tests fail. The placeholder below 1K has the key "1K" +
// kDummy.
const QString kDummy = QString(QChar(13)) + QLatin1Char('T');

}  // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it for each row that slot
// adds. The rows carry the engine number. emptyTreeOperations has no _data slot and runs once,
// without opening a database.
class TestIndexTree : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs before each data row, not once per slot, so no open connection passes from one engine's
  // run to the next.
  void init() { db_ = std::make_unique<core::DbTool>(); }
  void cleanup() { db_.reset(); }
  void levelByLevel_data() { testsupport::AddEngineRows(); }
  void levelByLevel();
  void conditionsAndIdLists_data() { testsupport::AddEngineRows(); }
  void conditionsAndIdLists();
  void codesOverTableWithoutCode_data() { testsupport::AddEngineRows(); }
  void codesOverTableWithoutCode();
  void loadIndexExAndAll_data() { testsupport::AddEngineRows(); }
  void loadIndexExAndAll();
  void itemsBelowGroups_data() { testsupport::AddEngineRows(); }
  void itemsBelowGroups();
  void childIndexAndTicks_data() { testsupport::AddEngineRows(); }
  void childIndexAndTicks();
  void parentChains_data() { testsupport::AddEngineRows(); }
  void parentChains();
  void loopingParentChainEnds_data() { testsupport::AddEngineRows(); }
  void loopingParentChainEnds();
  void findRowDeepDown_data() { testsupport::AddEngineRows(); }
  void findRowDeepDown();
  void emptyTreeOperations();

 private:
  // QFETCH reads the engine from the current data row, so this works only while a test with a
  // _data slot is running.
  bool open() {
    QFETCH(int, engine);
    return treetest::OpenTreeDb(*db_, engine, dir_.path());
  }
  // One directory serves the whole run and is removed with the test object. Members are destroyed
  // in reverse order, so db_ goes before the directory that its files may lie in.
  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
};

// A macro, not a function, because QVERIFY2 leaves the function it stands in: from a helper it
// would return to the test, which would go on with a database that is not open. The do block keeps
// the name engine out of the test body.
#define TREE_OPEN()                    \
  do {                                 \
    QFETCH(int, engine);               \
    if (engine == 1) TV_REQUIRE_PG();  \
    QVERIFY2(open(), qPrintable(db_->LastError())); \
  } while (0)

// Follows one tree through a user's clicks: top level, first opening of a branch, second opening,
// and a branch that has lost its rows. The steps build on each other, so their order matters.
void TestIndexTree::levelByLevel() {
  TREE_OPEN();
  // The fields are ID, ParentID, Code, Name, OrderNo. ParentID 0 marks a top row, so 1 and 7 are
  // on top, 2 and 3 below 1, and 4 below 2.
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,A,所有,1", "2,1,B,饮料,1", "3,1,C,香烟,0", "4,2,D,果汁,0",
                                            "7,0,G,其它,2"}));
  IndexTree tree;
  tree.SetTag("Grp");
  // Both are variables because LoadIndex writes to them: it clears codes when the table has no
  // Code column and trims where.
  bool codes = true;
  QString where;
  idx::LoadIndex(tree, *db_, nullptr, 0, codes, {}, where);
  QCOMPARE(childKeys(tree, nullptr), (QStringList{"1K", "7K"}));
  QCOMPARE(childTexts(tree, nullptr), (QStringList{"A|所有", "G|其它"}));
  QVERIFY(codes);
  Node* all = tree.Find("1K");
  // The tag holds the level, counted from 1 here. LoadIndexEx below starts at 0.
  QCOMPARE(IndexTree::NodeTag(all).toInt(), 1);
  QCOMPARE(IndexTree::Image(all), 1);
  QCOMPARE(IndexTree::SelectedImage(all), 0);
  // Row 1 has children: a placeholder; row 7 has none.
  QCOMPARE(childKeys(tree, all), QStringList{"1K" + kDummy});
  QCOMPARE(IndexTree::ChildCount(tree.Find("7K")), 0);

  // Opening the branch: siblings in OrderNo order, level 2, selected image 2.
  codes = false;
  idx::LoadIndex(tree, *db_, all, 0, codes, {}, where);
  // Row 3 has OrderNo 0 and row 2 has OrderNo 1, so 3K comes first despite its larger ID. The
  // placeholder is gone: real children replace it.
  QCOMPARE(childKeys(tree, all), (QStringList{"3K", "2K"}));
  QCOMPARE(childTexts(tree, all), (QStringList{"香烟", "饮料"}));
  QCOMPARE(IndexTree::NodeTag(tree.Find("2K")).toInt(), 2);
  QCOMPARE(IndexTree::SelectedImage(tree.Find("2K")), 2);
  QVERIFY(tree.Expanded(all));
  // Row 4 names 2 as its parent, so 2K gets a placeholder of its own although row 4 is not loaded
  // yet.
  QCOMPARE(childKeys(tree, tree.Find("2K")), QStringList{"2K" + kDummy});

  // A branch opened twice queries once: a row added meanwhile does not show.
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"9,1,X,新加,5"}));
  idx::LoadIndex(tree, *db_, all, 0, codes, {}, where);
  // Row 9 would come last with OrderNo 5. What tells a loaded branch from a fresh one is that the
  // placeholder is missing.
  QCOMPARE(childKeys(tree, all), (QStringList{"3K", "2K"}));

  // A group whose children went after it was loaded: opening it leaves it empty and open.
  QVERIFY(db_->Execute("Delete From Grp Where ID = 4"));
  // 2K got its placeholder while row 4 existed. Opening it finds no rows, and the placeholder must
  // go all the same, or the branch would show an empty line.
  Node* drinks = tree.Find("2K");
  idx::LoadIndex(tree, *db_, drinks, 0, codes, {}, where);
  QCOMPARE(IndexTree::ChildCount(drinks), 0);
  QVERIFY(tree.Expanded(drinks));
}

// Covers what narrows a load: a condition, a list of IDs, one given row, and table names or lists
// that must not become part of a query.
void TestIndexTree::conditionsAndIdLists() {
  TREE_OPEN();
  // Rows 8 and 9 lie below 7, the others are top rows. Hiding 6 and 9 puts one hidden row on each
  // level, so a condition dropped on either level shows up as an extra key.
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"3,0,C,三,1", "5,0,E,五,2", "6,0,F,六,3", "7,0,G,七,4", "8,7,H,八,0",
                                            "9,7,I,九,1"}));
  QVERIFY(db_->Execute("Update Grp Set IsHide=1 Where ID In (6, 9)"));
  // " And IsHide=0" and "IsHide=0" both join with one And.
  for (const QString& condition : {QStringLiteral(" And IsHide=0 "), QStringLiteral("IsHide=0"),
                                   QStringLiteral("and IsHide=0")}) {
    IndexTree tree;
    tree.SetTag("Grp");
    bool codes = false;
    QString where = condition;
    idx::LoadIndex(tree, *db_, nullptr, 0, codes, {}, where);
    // The caller's text is trimmed in place but keeps its leading And: " And IsHide=0 " comes back
    // as "And IsHide=0". The next call gets this form and must accept it as well.
    QCOMPARE(where, condition.trimmed());
    QCOMPARE(childKeys(tree, nullptr), (QStringList{"3K", "5K", "7K"}));
    idx::LoadIndex(tree, *db_, tree.Find("7K"), 0, codes, {}, where);
    QCOMPARE(childKeys(tree, tree.Find("7K")), QStringList{"8K"});
  }
  // An ID list limits the top level only.
  IndexTree listed;
  listed.SetTag("Grp");
  idx::LoadIndex(listed, *db_, nullptr, 0, false, "3,7");
  QCOMPARE(childKeys(listed, nullptr), (QStringList{"3K", "7K"}));
  // 9K is expected here although row 9 is hidden: without a condition IsHide plays no part, and
  // neither 8 nor 9 is in the list "3,7".
  idx::LoadIndex(listed, *db_, listed.Find("7K"));
  QCOMPARE(childKeys(listed, listed.Find("7K")), (QStringList{"8K", "9K"}));
  // A list that is no list of numbers shows nothing instead of reaching the query.
  IndexTree junk;
  junk.SetTag("Grp");
  idx::LoadIndex(junk, *db_, nullptr, 0, false, "0) Or (1=1");
  QCOMPARE(junk.Count(), 0);
  // Parent 7 alone, whatever the ID list says.
  IndexTree alone;
  alone.SetTag("Grp");
  // The fourth argument picks row 7 as the one top node. The list "3,5" does not contain 7, so had
  // the list been applied too, the tree would be empty.
  idx::LoadIndex(alone, *db_, nullptr, 7, false, "3,5");
  QCOMPARE(childKeys(alone, nullptr), QStringList{"7K"});
  QCOMPARE(childKeys(alone, alone.Find("7K")), QStringList{"7K" + kDummy});
  // A table name that is no name loads nothing.
  IndexTree bad;
  bad.SetTag("Grp; Drop Table Grp");
  // The tag is the table name and ends up in the query text. The check that Grp still exists shows
  // that the part after the semicolon was not run.
  idx::LoadIndex(bad, *db_, nullptr);
  QCOMPARE(bad.Count(), 0);
  QVERIFY(db_->TableExists("Grp"));
}

// Codes are asked for, but the table has none. The load falls back to the plain name, "甲" and not
// "|甲", and tells the caller by clearing the flag.
void TestIndexTree::codesOverTableWithoutCode() {
  TREE_OPEN();
  QVERIFY(treetest::AddGroups(*db_, "NoCode", {"1,0,,甲,1", "2,0,,乙,2"}));
  IndexTree tree;
  tree.SetTag("NoCode");
  bool codes = true;
  QString where;
  idx::LoadIndex(tree, *db_, nullptr, 0, codes, {}, where);
  QCOMPARE(childTexts(tree, nullptr), (QStringList{"甲", "乙"}));
  QVERIFY(!codes);
}

// Compares the two other loaders over the same four rows: LoadIndexEx goes level by level,
// LoadIndexAll brings the whole depth in one call.
void TestIndexTree::loadIndexExAndAll() {
  TREE_OPEN();
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,A,甲,1", "2,1,B,乙,0", "3,2,C,丙,0", "4,0,D,丁,2"}));
  IndexTree ex;
  ex.SetTag("Grp");
  idx::LoadIndexEx(ex, *db_, nullptr, 0, true);
  // Code and name are joined without a separator here, "A甲", where LoadIndex writes "A|甲".
  QCOMPARE(childTexts(ex, nullptr), (QStringList{"A甲", "D丁"}));
  QCOMPARE(IndexTree::NodeTag(ex.Find("1K")).toInt(), 0);
  // Every node shows as openable, the leaf 4 too; opening it shows nothing.
  QCOMPARE(childKeys(ex, ex.Find("4K")), QStringList{"4K" + kDummy});
  idx::LoadIndexEx(ex, *db_, ex.Find("4K"));
  QCOMPARE(IndexTree::ChildCount(ex.Find("4K")), 0);
  // The flag for codes has to be passed again for each level. Without it 2K would carry the name
  // alone.
  idx::LoadIndexEx(ex, *db_, ex.Find("1K"), 0, true);
  QCOMPARE(IndexTree::NodeTag(ex.Find("2K")).toInt(), 2);
  QCOMPARE(IndexTree::Text(ex.Find("2K")), QStringLiteral("B乙"));

  IndexTree all;
  all.SetTag("Grp");
  idx::LoadIndexAll(all, *db_, nullptr, 0, true);
  // Count includes placeholders, so exactly 4 for four rows already means that none was added. The
  // loop further down states it for each node.
  QCOMPARE(all.Count(), 4);
  QCOMPARE(IndexTree::Text(all.Find("1K")), QStringLiteral("A甲"));
  QCOMPARE(IndexTree::Text(all.Find("3K")), QStringLiteral("丙"));  // lower levels: names only
  QCOMPARE(IndexTree::Parent(all.Find("3K")), all.Find("2K"));
  QVERIFY(all.Expanded(all.Find("2K")));
  for (const Node* n : all.AllNodes()) QVERIFY(!IndexTree::IsDummy(n));
  // Below a given node only its branch.
  IndexTree part;
  part.SetTag("Grp");
  // A root made by hand. Its key 0K gives the number 0, and rows with ParentID 0 are the top rows,
  // so its branch is the whole table.
  Node* root = part.Add(nullptr, "0K", "所有房间", 1, 2, QVariant());
  part.Add(root, idx::GetDummyNodeKey("0K"), {});
  idx::LoadIndexAll(part, *db_, root);
  // LoadIndexAll adds behind what the node already has. The placeholder put there by hand
  // therefore stays, and stays first.
  QCOMPARE(childKeys(part, root), (QStringList{idx::GetDummyNodeKey("0K"), "1K", "4K"}));
  QVERIFY(part.Contains("3K"));
}

// Items hang below a group with keys made of the group's key, the item's ID and C: item 30 below
// 1K is 1K30C.
void TestIndexTree::itemsBelowGroups() {
  TREE_OPEN();
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,A,饮料,1"}));
  // The sort orders differ on purpose: by ID 10, 20, 30; by OrderNo 20, 30, 10; by Code downwards
  // 10, 30, 20. Each result therefore tells which order was used. Row 40 belongs to group 2 and
  // must stay out.
  QVERIFY(db_->Execute("Insert Into Pub_CJB (ID, GroupID, Code, Name, OrderNo, Unit) Values "
                       "(30, 1, 'C2', '可乐', 2, '瓶'), (10, 1, 'C3', '雪碧', 3, '听'), (20, 1, 'C1', '橙汁', 1, '杯'), "
                       "(40, 2, 'X', '别组', 0, '个')"));
  IndexTree tree;
  tree.SetTag("Grp");
  idx::LoadIndex(tree, *db_, nullptr);
  Node* group = tree.Find("1K");
  // The goods layout's sort.
  idx::SetGoodsItemOrder([] { return QStringLiteral(" Order By Code Desc"); });
  // With codes on and a unit column given, the caption is code, bar, name and the unit in
  // brackets. The tag is the item's code, not a level as for groups.
  idx::LoadIndexChild(tree, *db_, "Pub_CJB", "GroupID", group, true, "Name", "Unit");
  QCOMPARE(childKeys(tree, group), (QStringList{"1K10C", "1K30C", "1K20C"}));
  QCOMPARE(IndexTree::Text(tree.Find("1K30C")), QStringLiteral("C2|可乐[瓶]"));
  QCOMPARE(IndexTree::NodeTag(tree.Find("1K30C")).toString(), QStringLiteral("C2"));
  // No sort columns in the layout: by ID.
  IndexTree byId;
  byId.SetTag("Grp");
  idx::LoadIndex(byId, *db_, nullptr);
  idx::SetGoodsItemOrder([] { return QString(); });
  // The table name is written in small letters and must still count as the goods table. If it did
  // not, OrderNo would decide and 橙汁 would come first instead of 雪碧.
  idx::LoadIndexChild(byId, *db_, "pub_cjb", "GroupID", byId.Find("1K"), false, "Name");
  QCOMPARE(childTexts(byId, byId.Find("1K")), (QStringList{"雪碧", "橙汁", "可乐"}));
  // Twice: only what is not shown yet.
  QVERIFY(db_->Execute("Insert Into Pub_CJB (ID, GroupID, Code, Name, OrderNo) Values (50, 1, 'C5', '奶茶', 5)"));
  idx::LoadIndexChild(byId, *db_, "Pub_CJB", "GroupID", byId.Find("1K"), false, "Name");
  QCOMPARE(childTexts(byId, byId.Find("1K")), (QStringList{"雪碧", "橙汁", "可乐", "奶茶"}));
  // Another item table by OrderNo; a complete query adds all its rows.
  IndexTree sql;
  sql.SetTag("Grp");
  idx::LoadIndex(sql, *db_, nullptr);
  // A whole Select takes the place of the table name, with no group column to filter by. Item 40
  // of group 2 therefore appears below group 1 as 1K40C, which makes five children.
  idx::LoadIndexChild(sql, *db_, "Select * From Pub_CJB Order By ID", "", sql.Find("1K"), false, "Name");
  QCOMPARE(IndexTree::ChildCount(sql.Find("1K")), 5);
  QVERIFY(sql.Contains("1K40C"));
  // The order function is set for the namespace, not for one tree, so it is cleared to keep it
  // from reaching later loads.
  idx::SetGoodsItemOrder({});
}

// Works on trees built by hand; no row is read from a table.
void TestIndexTree::childIndexAndTicks() {
  TREE_OPEN();
  IndexTree tree;
  tree.SetTag("Grp");
  Node* two = tree.Add(nullptr, "2K", "二");
  Node* five = tree.Add(two, "5K", "五");
  tree.Add(five, "8K", "八");
  tree.Add(two, "6K", "六");
  // Children come before their parent and the node itself comes last: 5 gives "8,5", then 6
  // follows, then 2.
  QCOMPARE(idx::GetNodeChildIndexS(two), QStringLiteral("8,5,6,2"));
  Node* leaf = tree.Add(nullptr, "12K", "十二");
  QCOMPARE(idx::GetNodeChildIndexS(leaf), QStringLiteral("12"));
  tree.Add(leaf, idx::GetDummyNodeKey("12K"), {});
  // A placeholder's key begins with its parent's number, so it counts as another 12. The same
  // number can thus occur twice in the list.
  QCOMPARE(idx::GetNodeChildIndexS(leaf), QStringLiteral("12,12"));

  IndexTree ticks;
  ticks.SetCheckboxes(true);
  // 39 and 93 contain the digits 3 and 9. A search for the digits as mere text would tick them
  // too; the numbers must match whole.
  for (const char* key : {"3K", "39K", "9K", "93K"}) ticks.Add(nullptr, key, key);
  QVERIFY(idx::GetSelectNodeIndex(ticks).isEmpty());
  IndexTree::SetChecked(ticks.Find("93K"), true);
  idx::SetSelectNodeIndex(ticks, "3,9");
  QVERIFY(IndexTree::Checked(ticks.Find("3K")));
  QVERIFY(IndexTree::Checked(ticks.Find("9K")));
  QVERIFY(!IndexTree::Checked(ticks.Find("39K")));
  QVERIFY(IndexTree::Checked(ticks.Find("93K")));  // never unticked
  // 93 was ticked first but stands last, so the list does not follow the order of ticking.
  QCOMPARE(idx::GetSelectNodeIndex(ticks), QStringLiteral("3,9,93"));
}

void TestIndexTree::parentChains() {
  TREE_OPEN();
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"2,0,B,二,1", "7,2,G,七,0", "15,7,O,十五,0"}));
  // The chain runs from the nearest parent upwards, without the row itself: 15 has parent 7, 7 has
  // parent 2, and 2 has parent 0, which ends it.
  QCOMPARE(idx::GetParentIDList(*db_, 15, "Grp"), QStringLiteral("7,2"));
  // A top row and an unknown row both give an empty list, so the result does not tell a caller
  // whether the row exists.
  QVERIFY(idx::GetParentIDList(*db_, 2, "Grp").isEmpty());
  QVERIFY(idx::GetParentIDList(*db_, 99, "Grp").isEmpty());
  QString name = "keep";
  // For an unknown row there is no value, and the name passed in keeps its old text.
  QVERIFY(!idx::GetParentIDName(*db_, 99, "Grp", &name));
  QCOMPARE(name, QStringLiteral("keep"));
  // The number is the parent's, the name is the row's own: row 7 gives 2 and 七, not 二. The -1 is
  // no parent ID in this table, so a missing result fails the comparison.
  QCOMPARE(idx::GetParentIDName(*db_, 7, "Grp", &name).value_or(-1), 2);
  QCOMPARE(name, QStringLiteral("七"));
}

// A row that is its own ancestor made the chain walk forever.
void TestIndexTree::loopingParentChainEnds() {
  TREE_OPEN();
  // Rows 4 and 5 are each other's parent, and 6 hangs below 4.
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"4,5,D,四,0", "5,4,E,五,0", "6,4,F,六,0"}));
  // The walk stops at a row it has met before, the starting row included. From 4 it takes 5 and
  // stops at 4; from 6 it takes 4 and 5 and stops at the second 4.
  QCOMPARE(idx::GetParentIDList(*db_, 4, "Grp"), QStringLiteral("5"));
  QCOMPARE(idx::GetParentIDList(*db_, 6, "Grp"), QStringLiteral("4,5"));
  IndexTree tree;
  tree.SetTag("Grp");
  // The parents of 6 never lead to a top row, so there is no branch to open and the search gives
  // up with null.
  QCOMPARE(idx::FindNodeByDB(*db_, tree, 6), nullptr);
  // The whole-tree load below a row of the loop ends too.
  QVERIFY(db_->Execute("Update Grp Set ParentID = 6 Where ID = 5"));
  IndexTree all;
  all.SetTag("Grp");
  // The ring now has three rows. Downwards, 4 leads to 6, 6 to 5, and 5 back to 4. A count of 3
  // means that each row was added once and the return to 4 was dropped.
  idx::LoadIndexAll(all, *db_, nullptr, 4);
  QCOMPARE(all.Count(), 3);
  QCOMPARE(IndexTree::Parent(all.Find("5K")), all.Find("6K"));
}

// A chain 1, 2, 3, 4 with a second child 5 below 3, which is hidden.
void TestIndexTree::findRowDeepDown() {
  TREE_OPEN();
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,A,一,0", "2,1,B,二,0", "3,2,C,三,0", "4,3,D,四,0", "5,3,E,五,1"}));
  QVERIFY(db_->Execute("Update Grp Set IsHide=1 Where ID = 5"));
  IndexTree tree;
  tree.SetTag("Grp");
  idx::LoadIndex(tree, *db_, nullptr);
  QCOMPARE(tree.Count(), 2);  // 1K and its placeholder
  // Nothing below 1K is loaded yet. The search has to open 1, 2 and 3 in turn before 4K exists,
  // and then selects it.
  Node* found = idx::FindNodeByDB(*db_, tree, 4, "IsHide=0");
  QVERIFY(found);
  QCOMPARE(IndexTree::Key(found), QStringLiteral("4K"));
  QCOMPARE(tree.SelectedItem(), found);
  QCOMPARE(IndexTree::NodeTag(found).toInt(), 4);
  // A row the condition hides: nothing, the selection rests on its parent.
  QCOMPARE(idx::FindNodeByDB(*db_, tree, 5, "IsHide=0"), nullptr);
  // A failed search still moves the selection: it was on 4K before the call. The branches down to
  // 3 are open, but the condition keeps row 5 from being loaded.
  QCOMPARE(IndexTree::Key(tree.SelectedItem()), QStringLiteral("3K"));
  // A group added before its branch was opened takes its place in order.
  IndexTree early;
  early.SetTag("Grp");
  idx::LoadIndex(early, *db_, nullptr);
  Node* one = early.Find("1K");
  // Stands for a group just created by the user: 2K is in the tree while its branch still has the
  // placeholder and was never read.
  early.Add(one, "2K", "二", 1, 2, 2);
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"9,1,Z,九,-1"}));
  idx::LoadIndex(early, *db_, one);
  // Row 9 has OrderNo -1 and goes before row 2 with 0. 2K keeps its single node, and its place
  // follows the table, not the time it was added.
  QCOMPARE(childKeys(early, one), (QStringList{"9K", "2K"}));
}

// Expanding, collapsing and clearing must do nothing on an empty tree, and must not ask the user
// anything either.
void TestIndexTree::emptyTreeOperations() {
  testsupport::ScriptedPrompter prompter;
  IndexTree tree;
  idx::ExpandNode(tree);
  idx::ColapseNode(tree);
  idx::ClearNodes(tree);
  QCOMPARE(tree.Count(), 0);
  QVERIFY(prompter.asked().isEmpty());
  Node* a = tree.Add(nullptr, "1K", "a");
  tree.Add(a, "2K", "b");
  // Keys are unique over the whole tree, not per parent: 2K exists below 1K, so adding it at the
  // top returns null.
  QCOMPARE(tree.Add(nullptr, "2K", "again"), nullptr);  // keys stay unique
  idx::ExpandNodeAll(tree);
  QVERIFY(tree.Expanded(a));
  idx::ColapseNode(tree);
  QVERIFY(!tree.Expanded(a));
  QVERIFY(idx::NodeKeyExists("2K", tree));
  // Keys are compared with case, so 2k is not 2K.
  QVERIFY(!idx::NodeKeyExists("2k", tree));
  idx::ClearNodes(tree);
  QCOMPARE(tree.Count(), 0);
  QVERIFY(!idx::NodeKeyExists("2K", tree));
  // Only the leading digits count. In an item's key this is the group's number, 12, not the item's
  // 345.
  QCOMPARE(IndexTree::NodeID("12K345C"), 12);
  QCOMPARE(IndexTree::NodeID("0K"), 0);
  // A placeholder yields its parent's number. 40000 does not fit a signed 16-bit number and must
  // come back whole.
  QCOMPARE(IndexTree::NodeID(idx::GetDummyNodeKey("40000K")), 40000);
}

TV_TEST_GUILESS_MAIN(TestIndexTree)
#include "tst_indextree.moc"
