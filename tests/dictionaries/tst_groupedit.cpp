// Adding, renaming, hiding, deleting and moving groups in the tree and the
// table together, with the rights of command 1034; on both engines.

#include <deque>

#include <QtTest>

#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexTree.h"
#include "helpers/TreeDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

using dictionaries::IndexTree;
using dictionaries::Node;
namespace gidx = dictionaries::mdlIndex;

// Rights and answers of the code-and-name prompt, set by each test.
struct EditScript {
  // Operations of command 1034 to refuse; when empty, everything is allowed.
  QSet<int> deniedOps;
  // Handed out front first, one for each prompt. An empty queue acts as a cancelled prompt, and an
  // answer left over shows that no prompt was opened.
  std::deque<std::optional<core::CodeName>> answers;
  QStringList asked;  // "caption|code|name"

  // The callbacks hold a pointer to this script, so the services must not outlive it. They read
  // its fields when called, not when built.
  gidx::EditServices services() {
    gidx::EditServices svc;
    svc.userName = QStringLiteral("小王");
    // True means refused. Commands other than 1034 pass, so a check made against another command
    // would show up as a missing refusal.
    svc.operDenied = [this](int command, int oper) { return command == 1034 && deniedOps.contains(oper); };
    svc.inputCodeName = [this](const QString& caption, const QString& code, const QString& name) {
      // Noted before an answer is picked, so a cancelled prompt is recorded too.
      asked << caption + '|' + code + '|' + name;
      if (answers.empty()) return std::optional<core::CodeName>();
      auto a = answers.front();
      answers.pop_front();
      return a;
    };
    return svc;
  }
};

std::optional<core::CodeName> typed(const QString& code, const QString& name) { return core::CodeName{code, name}; }

// A null node asks for the top level. The keys come in tree order, so comparing the lists checks
// positions as well as presence.
QStringList keysUnder(const IndexTree& tree, const Node* node) {
  QStringList keys;
  for (const Node* n : node ? IndexTree::Children(node) : tree.TopNodes()) keys << IndexTree::Key(n);
  return keys;
}

}  // namespace

// Edits groups through the mdlIndex functions and checks that tree and table agree afterwards. A
// case fills a tree from a newly created database, queues answers in EditScript for the
// code-and-name prompt and in ScriptedPrompter for message and input boxes, selects a node and
// calls the function. The selection has to come first, because the edits act on the selected node.
// Node keys are the row ID followed by K, so 2K is row 2, and a node's tag holds its level. The
// tree's own tag names the table to write to.
class TestGroupEdit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { db_ = std::make_unique<core::DbTool>(); }
  void cleanup() { db_.reset(); }
  void emptyTreeGetsItsRoot_data() { testsupport::AddEngineRows(); }
  void emptyTreeGetsItsRoot();
  void addChecksParentNameAndRights_data() { testsupport::AddEngineRows(); }
  void addChecksParentNameAndRights();
  void addWritesRelKeyAndOrder_data() { testsupport::AddEngineRows(); }
  void addWritesRelKeyAndOrder();
  void renameWritesNameCodeAndMembersByGroupId_data() { testsupport::AddEngineRows(); }
  void renameWritesNameCodeAndMembersByGroupId();
  void renameByBoxKeepsShownCodeOutOfName_data() { testsupport::AddEngineRows(); }
  void renameByBoxKeepsShownCodeOutOfName();
  void deleteMovesMembersOfLargeIds_data() { testsupport::AddEngineRows(); }
  void deleteMovesMembersOfLargeIds();
  void failedMemberMoveKeepsGroupMembersAndNode_data() { testsupport::AddEngineRows(); }
  void failedMemberMoveKeepsGroupMembersAndNode();
  void deleteAndHideRefusals_data() { testsupport::AddEngineRows(); }
  void deleteAndHideRefusals();
  void renumberSkipsPlaceholdersAndItems_data() { testsupport::AddEngineRows(); }
  void renumberSkipsPlaceholdersAndItems();
  void movesUpDownInOut_data() { testsupport::AddEngineRows(); }
  void movesUpDownInOut();
  void failedMoveChangesNeither_data() { testsupport::AddEngineRows(); }
  void failedMoveChangesNeither();
  void dragOver();

 private:
  // QFETCH reads the engine column of the current data row, so this may be called only from slots
  // that have a _data partner.
  bool open() {
    QFETCH(int, engine);
    return treetest::OpenTreeDb(*db_, engine, dir_.path());
  }
  // Grp with 所有 (1) holding 饮料 (2, with 果汁 4) and 香烟 (3); loaded level by level and opened.
  void loadSample(IndexTree& tree) {
    QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,,所有,1", "2,1,A,饮料,0", "3,1,B,香烟,1", "4,2,A1,果汁,0"}));
    tree.SetTag("Grp");
    gidx::LoadIndex(tree, *db_, nullptr);
    // A null node loads the top level, this second call the children of 1K. 果汁 is not loaded: 2K
    // holds just a placeholder, which later checks rely on.
    gidx::LoadIndex(tree, *db_, tree.Find("1K"));
  }
  QVariant cell(const QString& sql) { return db_->Scalar(sql); }

  // Shared by the runs of this object; OpenTreeDb keeps their files apart with a running number.
  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
};

// A macro and not a function, because QVERIFY2 leaves only the function it is written in and a
// failed open must end the slot itself. Engine 1 needs PostgreSQL, which is checked before
// opening.
#define EDIT_OPEN()                                 \
  do {                                              \
    QFETCH(int, engine);                            \
    if (engine == 1) TV_REQUIRE_PG();               \
    QVERIFY2(open(), qPrintable(db_->LastError())); \
  } while (0)

// With no node to add to, IndexAdd makes the root by itself: no prompt and no message, the name
// 所有, ParentID 0.
void TestGroupEdit::emptyTreeGetsItsRoot() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  tree.SetTag("Grp");
  Node* root = gidx::IndexAdd(tree, *db_, 1, script.services());
  QVERIFY(root);
  QVERIFY(script.asked.isEmpty());
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(IndexTree::Text(root), QStringLiteral("所有"));
  // This root has level 0 and its children 1. Top groups that are loaded from the table count from
  // 1 instead, as the levels in movesUpDownInOut show.
  QCOMPARE(IndexTree::NodeTag(root).toInt(), 0);
  QCOMPARE(cell("Select Count(*) From Grp").toInt(), 1);
  QCOMPARE(cell("Select Name From Grp Where ParentID = 0").toString(), QStringLiteral("所有"));
  // The ID is given out by the call, so it is read back from the row and not assumed.
  QCOMPARE(IndexTree::Key(root), cell("Select ID From Grp").toString() + "K");
  // Level 0: never renamed, never deleted.
  tree.SetSelectedItem(root);
  QVERIFY(!gidx::IndexReName(tree, *db_, {}, script.services()));
  // Still empty: the level is checked before the prompt opens.
  QVERIFY(script.asked.isEmpty());
}

// The third argument of IndexAdd picks the place: 0 beside the selected node, 1 below it. The
// refusals run one after another on the same tree, and the row count near the end shows that none
// of them wrote anything.
void TestGroupEdit::addChecksParentNameAndRights() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  loadSample(tree);
  // A sibling of a top node.
  tree.SetSelectedItem(tree.Find("1K"));
  QVERIFY(!gidx::IndexAdd(tree, *db_, 0, script.services()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该节点为根节点，不能增加同级节点！"));
  // A name another parent's group carries.
  tree.SetSelectedItem(tree.Find("3K"));
  script.answers.push_back(typed("X", "饮料"));
  QVERIFY(!gidx::IndexAdd(tree, *db_, 1, script.services()));
  // The prompt opens with the code of the selected parent, B, and an empty name.
  QCOMPARE(script.asked.last(), QStringLiteral("分组维护|B|"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("分组[饮料]已经存在，请重新输入！"));
  // An empty name; a cancelled prompt adds nothing silently.
  script.answers.push_back(typed("X", "  "));
  // A name of blanks alone counts as empty.
  QVERIFY(!gidx::IndexAdd(tree, *db_, 1, script.services()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("分组名称不能为空！"));
  // The answers are used up, so the next prompt acts as cancelled; clearing the messages lets the
  // test show that nothing is said about it.
  prompter.clear();
  QVERIFY(!gidx::IndexAdd(tree, *db_, 1, script.services()));
  QVERIFY(prompter.asked().isEmpty());
  // Without operation 2 of 1034: the message, no prompt.
  script.deniedOps = {2};
  const int asked = int(script.asked.size());
  QVERIFY(!gidx::IndexAdd(tree, *db_, 1, script.services()));
  QCOMPARE(script.asked.size(), asked);
  QCOMPARE(prompter.lastMessage(), gidx::DeniedMessage("小王"));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("用户小王没有对该操作的权限，请联系管理员为您开通权限！\n\n")));
  QCOMPARE(cell("Select Count(*) From Grp").toInt(), 4);
  // Under a window's own root "0K" there is no row: nothing happens.
  script.deniedOps.clear();
  IndexTree rooted;
  rooted.SetTag("Grp");
  Node* zero = rooted.Add(nullptr, "0K", "所有房间", 1, 2);
  rooted.SetSelectedItem(zero);
  script.answers.push_back(typed("Z", "新"));
  QVERIFY(!gidx::IndexAdd(rooted, *db_, 1, script.services()));
  // The answer is still queued, so the call gave up before asking.
  QCOMPARE(script.answers.size(), size_t(1));
}

// Checks OrderNo and RelKey of new groups. RelKey is the parent's chain, a comma and the row's own
// ID: if the first child gets ID 2 and its child ID 5, they carry \",2\" and \",2,5\", as the root
// adds nothing.
void TestGroupEdit::addWritesRelKeyAndOrder() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  tree.SetTag("Grp");
  Node* root = gidx::IndexAdd(tree, *db_, 1, script.services());
  QVERIFY(root);
  const qint64 rootId = IndexTree::NodeID(root);
  tree.SetSelectedItem(root);
  for (const char* name : {"饮料", "香烟", "O'Brien"}) {
    script.answers.push_back(typed("C", name));
    // An added group becomes the selected one, so the root has to be selected again; otherwise
    // each name would land below the one before it.
    tree.SetSelectedItem(root);
    QVERIFY(gidx::IndexAdd(tree, *db_, 1, script.services()));
  }
  const QList<Node*> kids = IndexTree::Children(root);
  QCOMPARE(kids.size(), 3);
  QCOMPARE(tree.SelectedItem(), kids.last());
  QCOMPARE(IndexTree::Text(kids.last()), QStringLiteral("O'Brien"));
  QCOMPARE(IndexTree::NodeTag(kids.last()).toInt(), 1);
  for (int i = 0; i < kids.size(); ++i) {
    const qint64 id = IndexTree::NodeID(kids[i]);
    // Below a parent the numbers start at 0 and follow the order of adding.
    QCOMPARE(db_->Scalar("Select OrderNo From Grp Where ID = ?", {id}).toInt(), i);
    QCOMPARE(db_->Scalar("Select ParentID From Grp Where ID = ?", {id}).toLongLong(), rootId);
    // Under 所有, which has no RelKey: a comma and the row's own ID.
    QCOMPARE(db_->Scalar("Select RelKey From Grp Where ID = ?", {id}).toString(), "," + QString::number(id));
  }
  // The doubled quote is SQL spelling; the name is stored with a single one.
  QCOMPARE(cell("Select Count(*) From Grp Where Name = 'O''Brien'").toInt(), 1);
  // A sibling of the selected group, a level further down: the chain grows.
  tree.SetSelectedItem(kids[0]);
  script.answers.push_back(typed("C1", "果汁"));
  Node* juice = gidx::IndexAdd(tree, *db_, 1, script.services());
  QVERIFY(juice);
  QCOMPARE(db_->Scalar("Select RelKey From Grp Where ID = ?", {IndexTree::NodeID(juice)}).toString(),
           QStringLiteral(",%1,%2").arg(IndexTree::NodeID(kids[0])).arg(IndexTree::NodeID(juice)));
  script.answers.push_back(typed("C2", "茶"));
  // 果汁 is selected after its own add, so mode 0 puts 茶 beside it and 饮料 ends up with two children.
  QVERIFY(gidx::IndexAdd(tree, *db_, 0, script.services()));
  QCOMPARE(IndexTree::ChildCount(kids[0]), 2);
  // Top-level groups count from 1.
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"90,0,,甲,7", "91,0,,乙,8"}));
  // The two top rows were written by SQL and the first tree does not know them, so a second tree
  // is loaded.
  IndexTree top;
  top.SetTag("Grp");
  gidx::LoadIndex(top, *db_, nullptr);
  // 90K only points out which siblings to number. They are numbered by place: the root first with
  // 1, then 7 becomes 2 and 8 becomes 3.
  QVERIFY(gidx::RenumberSiblings(top, top.Find("90K"), *db_));
  QCOMPARE(cell("Select OrderNo From Grp Where ID = " + QString::number(rootId)).toInt(), 1);
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 90").toInt(), 2);
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 91").toInt(), 3);
}

// IndexReName takes code and name from the prompt, IndexReNameEx just a name from an input box.
// Both change the node, the group row and the GroupName copies in the member table.
void TestGroupEdit::renameWritesNameCodeAndMembersByGroupId() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  loadSample(tree);
  // Two groups' members carry the name 饮料; only group 2's follow.
  QVERIFY(db_->Execute("Insert Into Goods (ID, GroupID, GroupName, Name) Values (1, 2, '饮料', '可乐'), "
                       "(2, 3, '饮料', '旧名的烟')"));
  tree.SetSelectedItem(tree.Find("2K"));
  script.answers.push_back(typed("D", "酒水"));
  QVERIFY(gidx::IndexReName(tree, *db_, "Goods", script.services()));
  // The prompt opens with the group's present code and name.
  QCOMPARE(script.asked.last(), QStringLiteral("分组维护|A|饮料"));
  QCOMPARE(IndexTree::Text(tree.Find("2K")), QStringLiteral("酒水"));
  QCOMPARE(cell("Select Name From Grp Where ID = 2").toString(), QStringLiteral("酒水"));
  QCOMPARE(cell("Select Code From Grp Where ID = 2").toString(), QStringLiteral("D"));
  QCOMPARE(cell("Select GroupName From Goods Where ID = 1").toString(), QStringLiteral("酒水"));
  QCOMPARE(cell("Select GroupName From Goods Where ID = 2").toString(), QStringLiteral("饮料"));
  // By input box: a "code." prefix of the text stays, the code column too.
  IndexTree::SetText(tree.Find("3K"), QStringLiteral("B.香烟"));
  tree.SetSelectedItem(tree.Find("3K"));
  prompter.answerInput(QStringLiteral("O'Brien's"));
  QVERIFY(gidx::IndexReNameEx(tree, *db_, "Goods", script.services()));
  // The code prefix is split off for the question, which names 香烟 alone, and put back in front of
  // the typed name for the node text.
  QCOMPARE(prompter.asked().last().text, QStringLiteral("请输入目录 [香烟] 的新名称："));
  QCOMPARE(IndexTree::Text(tree.Find("3K")), QStringLiteral("B.O'Brien's"));
  QCOMPARE(cell("Select Name From Grp Where ID = 3").toString(), QStringLiteral("O'Brien's"));
  QCOMPARE(cell("Select Code From Grp Where ID = 3").toString(), QStringLiteral("B"));
  // This member still carried 饮料, not the former name of group 3, and is brought into line all the
  // same, because GroupID decides.
  QCOMPARE(cell("Select GroupName From Goods Where ID = 2").toString(), QStringLiteral("O'Brien's"));
  // Without operation 3: refused.
  script.deniedOps = {3};
  QVERIFY(!gidx::IndexReName(tree, *db_, "Goods", script.services()));
  QCOMPARE(prompter.lastMessage(), gidx::DeniedMessage("小王"));
}

// A tree showing codes ("code|name", as the goods catalogue does) used to
// have its shown text written into Name by the input-box rename.
void TestGroupEdit::renameByBoxKeepsShownCodeOutOfName() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,,所有,1", "2,1,A,饮料,0", "3,1,B,香烟,1", "4,2,A1,果汁,0"}));
  tree.SetTag("Grp");
  // With codes on, nodes read code, bar, name. The rename has to split at the bar as it does at
  // the point in B.香烟.
  bool codes = true;
  QString where;
  gidx::LoadIndex(tree, *db_, nullptr, 0, codes, {}, where);
  gidx::LoadIndex(tree, *db_, tree.Find("1K"), 0, codes, {}, where);
  // Each level needs its own load; 4K is in the tree only after 2K has been filled.
  gidx::LoadIndex(tree, *db_, tree.Find("2K"), 0, codes, {}, where);
  QCOMPARE(IndexTree::Text(tree.Find("4K")), QStringLiteral("A1|果汁"));
  tree.SetSelectedItem(tree.Find("4K"));
  prompter.answerInput(QStringLiteral("鲜榨果汁"));
  QVERIFY(gidx::IndexReNameEx(tree, *db_, "Goods", script.services()));
  QCOMPARE(prompter.asked().last().text, QStringLiteral("请输入目录 [果汁] 的新名称："));
  QCOMPARE(IndexTree::Text(tree.Find("4K")), QStringLiteral("A1|鲜榨果汁"));
  // Only the typed part goes into Name. The node text keeps its A1 in front, and the Code column
  // is left as it was.
  QCOMPARE(cell("Select Name From Grp Where ID = 4").toString(), QStringLiteral("鲜榨果汁"));
  QCOMPARE(cell("Select Code From Grp Where ID = 4").toString(), QStringLiteral("A1"));
}

// The group ID went through a 16-bit integer: groups above 32767 could not be deleted.
void TestGroupEdit::deleteMovesMembersOfLargeIds() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"1,0,,所有,1", "40000,1,X,大号,0", "5,1,Y,小号,1"}));
  // Group 40000 has two members to move; the single member of group 5 is the control that must
  // stay where it is.
  QVERIFY(db_->Execute("Insert Into Goods (ID, GroupID, Name) Values (1, 40000, 'a'), (2, 40000, 'b'), (3, 5, 'c')"));
  tree.SetTag("Grp");
  gidx::LoadIndex(tree, *db_, nullptr);
  gidx::LoadIndex(tree, *db_, tree.Find("1K"));
  tree.SetSelectedItem(tree.Find("40000K"));
  // Cancelled: nothing.
  prompter.answerMessage(platform::Cancel);
  QVERIFY(!gidx::IndexDel(tree, *db_, "Goods", true, false, script.services()));
  // A cancelled question leaves the node in place, so the same selection serves for the second
  // try.
  QVERIFY(tree.Contains("40000K"));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("确实要删除分组：\n\n大号吗？删除后该分组所属的信息将会转移到所有分组下！"));
  prompter.answerMessage(platform::Ok);
  QVERIFY(gidx::IndexDel(tree, *db_, "Goods", true, false, script.services()));
  QVERIFY(!tree.Contains("40000K"));
  QCOMPARE(cell("Select Count(*) From Grp Where ID = 40000").toInt(), 0);
  // Members are not deleted with their group: both go to GroupID 0.
  QCOMPARE(cell("Select Count(*) From Goods Where GroupID = 0").toInt(), 2);
  QCOMPARE(cell("Select GroupID From Goods Where ID = 3").toInt(), 5);
  // Without operation 4: the message, nothing asked.
  script.deniedOps = {4};
  // The group selected until now has been deleted, so another one has to be chosen.
  tree.SetSelectedItem(tree.Find("5K"));
  prompter.clear();
  QVERIFY(!gidx::IndexDel(tree, *db_, "Goods", true, false, script.services()));
  QCOMPARE(prompter.messageTexts(), QStringList{gidx::DeniedMessage("小王")});
  // Details linked by ObjID move by that column.
  script.deniedOps.clear();
  QVERIFY(db_->ExecuteScript("CREATE TABLE Detail (ID INTEGER PRIMARY KEY, ObjID INTEGER, GroupID INTEGER);\n"));
  // ObjID 5 and GroupID 9 differ on purpose: after the delete ObjID must be 0 and GroupID still 9,
  // which shows that the column named in the last argument was used for both the search and the
  // move.
  QVERIFY(db_->Execute("Insert Into Detail (ID, ObjID, GroupID) Values (1, 5, 9)"));
  prompter.answerMessage(platform::Ok);
  QVERIFY(gidx::IndexDel(tree, *db_, "Detail", true, false, script.services(), "ObjID"));
  QCOMPARE(cell("Select ObjID From Detail Where ID = 1").toInt(), 0);
  QCOMPARE(cell("Select GroupID From Detail Where ID = 1").toInt(), 9);
}

// The members' move failed after the group row was gone and its node removed.
void TestGroupEdit::failedMemberMoveKeepsGroupMembersAndNode() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  // The check forbids 0, the very value members are moved to. So the database refuses that step,
  // while deleting the group row alone would succeed.
  QVERIFY(db_->ExecuteScript("CREATE TABLE Strict (ID INTEGER PRIMARY KEY, GroupID INTEGER,\n"
                             "  CONSTRAINT ck_strict CHECK (GroupID <> 0));\n"));
  QVERIFY(db_->Execute("Insert Into Strict (ID, GroupID) Values (1, 3)"));
  IndexTree tree;
  loadSample(tree);
  tree.SetSelectedItem(tree.Find("3K"));
  prompter.answerMessage(platform::Ok);
  QVERIFY(!gidx::IndexDel(tree, *db_, "Strict", true, false, script.services()));
  // Node, group row and member must all be as before: the two database changes stand or fall
  // together, and the node may go only when both have succeeded.
  QVERIFY(tree.Contains("3K"));
  QCOMPARE(cell("Select Count(*) From Grp Where ID = 3").toInt(), 1);
  QCOMPARE(cell("Select GroupID From Strict Where ID = 1").toInt(), 3);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("分组[香烟]删除失败！")));
}

// Goes through the reasons for refusing a delete or a hide, then through showing and hiding a
// group that may be changed. The sample is used as loaded, with 2K not opened.
void TestGroupEdit::deleteAndHideRefusals() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  loadSample(tree);
  // Root group (level 1) unless allowed; a group with children; a disabled delete.
  tree.SetSelectedItem(tree.Find("1K"));
  QVERIFY(!gidx::IndexDel(tree, *db_, {}, true, false, script.services()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("根目录不能删除！"));
  QVERIFY(!gidx::IndexHide(tree, *db_, 1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("根目录不能隐藏！"));
  // 饮料 holds 果汁, not opened yet: its placeholder alone is no proof, the table is.
  tree.SetSelectedItem(tree.Find("2K"));
  QVERIFY(!gidx::IndexDel(tree, *db_, {}, true, false, script.services()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("不能删除此目录,请先删除该目录的子目录!\n\n"));
  tree.SetSelectedItem(tree.Find("3K"));
  // 3K has no children. The refusal comes from the false in fourth place, which turns deleting
  // off, and uses the same text as for a group with children.
  QVERIFY(!gidx::IndexDel(tree, *db_, {}, false, false, script.services()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("不能删除此目录,请先删除该目录的子目录!\n\n"));
  // Hide and show ask the same question; showing keeps the node.
  prompter.answerMessage(platform::Ok);
  // The last argument is the new state, 0 for shown and 1 for hidden. Both ask first, so each call
  // needs its own queued answer.
  QVERIFY(gidx::IndexHide(tree, *db_, 0));
  QVERIFY(tree.Contains("3K"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("确实要隐藏分组：\n\n香烟吗？隐藏后该分组所属的信息将会转移到所有分组下！"));
  prompter.answerMessage(platform::Ok);
  QVERIFY(gidx::IndexHide(tree, *db_, 1));
  // Hiding takes the node out of the tree but keeps the row, marked with IsHide 1.
  QVERIFY(!tree.Contains("3K"));
  QCOMPARE(cell("Select IsHide From Grp Where ID = 3").toInt(), 1);
}

// Only group nodes take a number. The item 1K77C stands first under 所有 without using one up, so 2K
// gets 0 and 3K gets 1, not 1 and 2.
void TestGroupEdit::renumberSkipsPlaceholdersAndItems() {
  EDIT_OPEN();
  IndexTree tree;
  loadSample(tree);
  Node* all = tree.Find("1K");
  // An item row among the groups and the placeholder below 饮料.
  tree.AddBefore(tree.Find("2K"), "1K77C", "商品", 1, 2, "G77");
  // A 9 in each row makes it visible which rows the numbering has written.
  QVERIFY(db_->Execute("Update Grp Set OrderNo = 9"));
  QVERIFY(gidx::RenumberSiblings(tree, tree.Find("3K"), *db_));
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 2").toInt(), 0);
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 3").toInt(), 1);
  // The parent's own row is never numbered through its item or placeholder.
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 1").toInt(), 9);
  // The item is passed over for numbering but keeps its place in the tree.
  QCOMPARE(keysUnder(tree, all), (QStringList{"1K77C", "2K", "3K"}));
}

// IndexMove goes up with 0 and down with 1. IndexMoveLevel goes in with 0, under the sibling
// before, and out with 1, to the place right behind the former parent. Each step starts from the
// order the previous one left, so the steps cannot be swapped.
void TestGroupEdit::movesUpDownInOut() {
  EDIT_OPEN();
  testsupport::ScriptedPrompter prompter;
  EditScript script;
  IndexTree tree;
  loadSample(tree);
  QVERIFY(treetest::AddGroups(*db_, "Grp", {"5,1,C,茶,2"}));
  // Row 5 was added after the sample had been loaded, so the tree is emptied and read again.
  tree.Clear();
  gidx::LoadIndex(tree, *db_, nullptr);
  // Looked up after the reload, because nodes from before Clear no longer exist.
  Node* all = tree.Find("1K");
  gidx::LoadIndex(tree, *db_, all);
  QCOMPARE(keysUnder(tree, all), (QStringList{"2K", "3K", "5K"}));
  // Up: 5 before 3; the branch travels with its placeholder.
  tree.SetSelectedItem(tree.Find("5K"));
  QVERIFY(gidx::IndexMove(tree, *db_, 0, script.services()));
  QCOMPARE(keysUnder(tree, all), (QStringList{"2K", "5K", "3K"}));
  // Rows 5 and 3 trade places: 5 goes from 2 to 1 and 3 from 1 to 2.
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 5").toInt(), 1);
  QCOMPARE(cell("Select OrderNo From Grp Where ID = 3").toInt(), 2);
  QCOMPARE(tree.SelectedItem(), tree.Find("5K"));
  // Down with the placeholder of 饮料 carried along.
  tree.SetSelectedItem(tree.Find("2K"));
  QVERIFY(gidx::IndexMove(tree, *db_, 1, script.services()));
  QCOMPARE(keysUnder(tree, all), (QStringList{"5K", "2K", "3K"}));
  QCOMPARE(keysUnder(tree, tree.Find("2K")), QStringList{gidx::GetDummyNodeKey("2K")});
  // Loading replaces the carried placeholder with the real child, so a branch moved unopened can
  // still be opened afterwards.
  gidx::LoadIndex(tree, *db_, tree.Find("2K"));
  QCOMPARE(keysUnder(tree, tree.Find("2K")), QStringList{"4K"});
  // The last one down, the first one up: nothing.
  tree.SetSelectedItem(tree.Find("3K"));
  QVERIFY(!gidx::IndexMove(tree, *db_, 1, script.services()));
  tree.SetSelectedItem(tree.Find("5K"));
  QVERIFY(!gidx::IndexMove(tree, *db_, 0, script.services()));
  QCOMPARE(keysUnder(tree, all), (QStringList{"5K", "2K", "3K"}));
  // In: 2 goes under 5; out: back after 5, then out of 所有 to the top.
  tree.SetSelectedItem(tree.Find("2K"));
  QVERIFY(gidx::IndexMoveLevel(tree, *db_, 0, script.services()));
  // 5K stands right before 2K, so it becomes the parent.
  QCOMPARE(IndexTree::Parent(tree.Find("2K")), tree.Find("5K"));
  QCOMPARE(cell("Select ParentID From Grp Where ID = 2").toInt(), 5);
  // 1K is level 1 and 5K level 2, so 2K is now 3 and its child 4K is 4: the levels of the whole
  // branch change with the move.
  QCOMPARE(IndexTree::NodeTag(tree.Find("2K")).toInt(), 3);
  QCOMPARE(IndexTree::NodeTag(tree.Find("4K")).toInt(), 4);
  QVERIFY(gidx::IndexMoveLevel(tree, *db_, 1, script.services()));
  // Back right behind 5K, not at the end after 3K.
  QCOMPARE(keysUnder(tree, all), (QStringList{"5K", "2K", "3K"}));
  QCOMPARE(cell("Select ParentID From Grp Where ID = 2").toInt(), 1);
  QVERIFY(gidx::IndexMoveLevel(tree, *db_, 1, script.services()));
  // The second step out puts 2K behind 1K at the top, with ParentID 0 and level 1.
  QCOMPARE(keysUnder(tree, nullptr), (QStringList{"1K", "2K"}));
  QCOMPARE(cell("Select ParentID From Grp Where ID = 2").toInt(), 0);
  QCOMPARE(IndexTree::NodeTag(tree.Find("2K")).toInt(), 1);
  // A top node does not go further out; the first sibling does not go in.
  QVERIFY(!gidx::IndexMoveLevel(tree, *db_, 1, script.services()));
  tree.SetSelectedItem(tree.Find("1K"));
  // 1K has no sibling before it that could take it in.
  QVERIFY(!gidx::IndexMoveLevel(tree, *db_, 0, script.services()));
  // The window's root is never moved; without operation 3 the move message.
  IndexTree rooted;
  rooted.SetTag("Grp");
  Node* zero = rooted.Add(nullptr, "0K", "所有", 1, 2);
  // Gives the root a neighbour below, so the refused move down is not owed to a missing sibling.
  rooted.Add(nullptr, "9K", "九");
  rooted.SetSelectedItem(zero);
  QVERIFY(!gidx::IndexMove(rooted, *db_, 1, script.services()));
  QCOMPARE(rooted.TopNodes().first(), zero);
  script.deniedOps = {3};
  tree.SetSelectedItem(tree.Find("2K"));
  // 2K stands second at the top, so there is room to move up and the refusal comes from the
  // missing right. Moving needs operation 3, as renaming does, but has a message of its own.
  QVERIFY(!gidx::IndexMove(tree, *db_, 0, script.services()));
  QCOMPARE(prompter.lastMessage(), gidx::MoveDeniedMessage("小王"));
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("需要有分组管理修改权限！")));
}

// The tree showed the new place while the table kept the old one.
void TestGroupEdit::failedMoveChangesNeither() {
  EDIT_OPEN();
  EditScript script;
  IndexTree tree;
  loadSample(tree);
  tree.SetTag("Grp");
  // The new Grp has no OrderNo, so the order cannot be written, while the tree still holds the
  // nodes read before.
  QVERIFY(db_->ExecuteScript("DROP TABLE Grp;\nCREATE TABLE Grp (ID INTEGER PRIMARY KEY, ParentID INTEGER, Name VARCHAR(50));\n"));
  // 3K has a sibling before it, so the move is a valid one and can fail only at the table.
  tree.SetSelectedItem(tree.Find("3K"));
  QVERIFY(!gidx::IndexMove(tree, *db_, 0, script.services()));
  QCOMPARE(keysUnder(tree, tree.Find("1K")), (QStringList{"2K", "3K"}));
  QVERIFY(!db_->TableExists("NoSuchTable"));
  // Points the next move at a table that does not exist, as the line before has made sure.
  tree.SetTag("NoSuchTable");
  QVERIFY(!gidx::IndexMoveLevel(tree, *db_, 0, script.services()));
  // Going in would have put 3K under 2K.
  QCOMPARE(IndexTree::Parent(tree.Find("3K")), tree.Find("1K"));
}

// IndexDragOver returns 2 for a node that takes the drop and 0 for one that does not, and sets or
// clears the highlight to match. The last argument is the effect so far; in these calls it differs
// from the expected result, except where it has to be passed through.
void TestGroupEdit::dragOver() {
  IndexTree tree;
  Node* zero = tree.Add(nullptr, "0K", "所有");
  Node* a = tree.Add(zero, "1K", "a");
  Node* b = tree.Add(zero, "2K", "b");
  tree.SetSelectedItem(a);
  const gidx::DragSource rows{true, false};
  QCOMPARE(gidx::IndexDragOver(tree, b, rows, 0), 2);
  QCOMPARE(tree.DropHighlight(), b);
  // a is the selected node, so rows cannot be dropped on it, and the highlight on b is taken away.
  QCOMPARE(gidx::IndexDragOver(tree, a, rows, 2), 0);
  QCOMPARE(tree.DropHighlight(), nullptr);
  // Four more refusals: the 0K root, a source with the second flag set, one with the first flag
  // unset, and no node under the pointer.
  QCOMPARE(gidx::IndexDragOver(tree, zero, rows, 2), 0);
  QCOMPARE(gidx::IndexDragOver(tree, b, gidx::DragSource{true, true}, 2), 0);
  QCOMPARE(gidx::IndexDragOver(tree, b, gidx::DragSource{false, false}, 2), 0);
  QCOMPARE(gidx::IndexDragOver(tree, nullptr, rows, 2), 0);
  // No drag from a record grid: effect and highlight stay.
  QCOMPARE(gidx::IndexDragOver(tree, b, rows, 0), 2);
  // 7 is returned in no other case, so it can only be the value passed in. The highlight set on b
  // by the call before must outlast this one.
  QCOMPARE(gidx::IndexDragOver(tree, a, std::nullopt, 7), 7);
  QCOMPARE(tree.DropHighlight(), b);
}

TV_TEST_GUILESS_MAIN(TestGroupEdit)
#include "tst_groupedit.moc"
