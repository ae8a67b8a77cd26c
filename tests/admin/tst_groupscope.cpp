// Data scopes and the rights table on both engines: a holder's ticked groups
// stored as "|3|7|" under the holder (a permission group under its negative
// number), read back exactly, limiting the holder's lists at login; the
// tick commands of a group tree; the unique rights index made in an older
// account set that holds duplicate rows; a group's rights copied to a user.

#include <QtTest>

#include "admin/PermRights.h"
#include "admin/Users.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/mdlIndexScope.h"
#include "dictionaries/mdlIndexTree.h"
#include "params/Permissions.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Scopes travel from ticks on a group tree, through one bar-separated string in Sys_Permission,
// back to ticks or to the ID list that limits a holder. The tests call the save and load functions
// directly and read the table with plain SQL, so that the stored text is checked apart from the
// code that parses it. Tests with a _data slot run once for each engine row and start from their
// own opened database, while tickCommands builds its tree by hand and needs none.
constexpr int kScopeSoft = 27;
constexpr int kScopeRole = 176;  // function 1178

// Hotel_Group: 1 (children 11, 21), 2 (child 3), 7.
bool AddScopeGroups(roomstest::Desk& d) {
  // ID 1 is also a digit of 11 and 21, so a load that searched the stored string for a bare "1"
  // would tick the wrong group.
  const QList<QList<QVariant>> rows{{1, 0, "01", "一楼", 1}, {11, 1, "0101", "东区", 1}, {21, 1, "0102", "西区", 2},
                                    {2, 0, "02", "二楼", 2}, {3, 2, "0201", "贵宾", 1},  {7, 0, "07", "七楼", 3}};
  for (const QList<QVariant>& r : rows)
    if (!d.exec("Insert Into Hotel_Group (ID, ParentID, Code, Name, OrderNo) Values (?, ?, ?, ?, ?)", r)) return false;
  return true;
}

// The tag has to be set before the load, because LoadIndexAll is given no table name of its own.
void LoadScopeTree(roomstest::Desk& d, dictionaries::IndexTree& t) {
  t.SetTag(QStringLiteral("Hotel_Group"));
  t.SetCheckboxes(true);
  dictionaries::mdlIndex::LoadIndexAll(t, d.db(), nullptr, 0);
}

// Node keys are the ID followed by K, so group 11 is found as "11K" and cannot be confused with
// group 1.
bool TickedScope(const dictionaries::IndexTree& t, int id) {
  return dictionaries::IndexTree::Checked(t.Find(QString::number(id) + QLatin1Char('K')));
}

// Sets this one box without calling CheckNode, so parents and children keep their state. That is
// why ticking 3 later stores no 2, although 2 is its parent.
void TickScope(dictionaries::IndexTree& t, int id, bool on) {
  dictionaries::IndexTree::SetChecked(t.Find(QString::number(id) + QLatin1Char('K')), on);
}

}  // namespace

class TestGroupScope : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void scopeStoredUnderTheHolder_data() { testsupport::AddEngineRows(); }
  void scopeStoredUnderTheHolder();
  void tickCommands();
  void duplicateRightsRemovedBeforeTheUniqueIndex_data() { testsupport::AddEngineRows(); }
  void duplicateRightsRemovedBeforeTheUniqueIndex();
  void groupRightsCopiedToUser_data() { testsupport::AddEngineRows(); }
  void groupRightsCopiedToUser();
};

void TestGroupScope::scopeStoredUnderTheHolder() {
  ROOMS_OPEN(d);
  QVERIFY(AddScopeGroups(d));
  const int base = params::mdlSystem::GetGroupPermBase(QStringLiteral("Hotel_Group"));
  // The base is part of the stored RoleID: 310000 + 27 gives 310027. Scopes saved under that
  // number would no longer be found if the base changed.
  QCOMPARE(base, 310000);
  const int role = base + kScopeSoft;
  const int holder = params::PermGroupHolder(4);
  // User 4 has a scope of its own; group 4's lives under -4.
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, ?, '|2|')", {role}));

  dictionaries::IndexTree t;
  LoadScopeTree(d, t);
  QVERIFY(dictionaries::mdlIndex::LoadUserGroupPerm(t, d.db(), holder, role));
  for (int id : {1, 11, 21, 2, 3, 7}) QVERIFY(!TickedScope(t, id));
  // Nothing ticked: every group.
  QVERIFY(dictionaries::mdlIndex::SaveUserGroupPerm(t, d.db(), holder, role));
  // An empty selection is still stored as a row holding a lone bar, and GetScopeIDList turns that
  // into an empty string, meaning no limit.
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {holder, role}).toString(),
           QStringLiteral("|"));
  QCOMPARE(params::mdlSystem::GetScopeIDList(d.db(), holder, base, kScopeSoft), QString());

  TickScope(t, 3, true);
  TickScope(t, 7, true);
  QString why;
  QVERIFY2(dictionaries::mdlIndex::SaveUserGroupPerm(t, d.db(), holder, role, &why), qPrintable(why));
  // The save before this one already created the row for this holder and role, so this save has to
  // replace its text instead of adding a second row.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=? And RoleID=?", {holder, role}), 1);
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {holder, role}).toString(),
           QStringLiteral("|3|7|"));
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=4 And RoleID=?", {role}).toString(),
           QStringLiteral("|2|"));
  // What the holder's lists are limited to at login.
  QCOMPARE(params::mdlSystem::GetScopeIDList(d.db(), holder, base, kScopeSoft), QStringLiteral("3,7"));

  // Read back exactly: 1 is not ticked by 11 or 21.
  QVERIFY(d.exec("Update Sys_Permission Set PermString='|11|21|' Where UserID=? And RoleID=?", {holder, role}));
  // Boxes 3 and 7 are still ticked from the save above, so the load must clear old ticks as well
  // as set 11 and 21.
  QVERIFY(dictionaries::mdlIndex::LoadUserGroupPerm(t, d.db(), holder, role));
  QVERIFY(TickedScope(t, 11) && TickedScope(t, 21));
  QVERIFY(!TickedScope(t, 1) && !TickedScope(t, 3) && !TickedScope(t, 7));
  // A holder without a row: nothing ticked.
  QVERIFY(dictionaries::mdlIndex::LoadUserGroupPerm(t, d.db(), params::PermGroupHolder(9), role));
  QVERIFY(!TickedScope(t, 11));

  // A template's taker is saved under the template, so the window refuses it.
  const admin::UserAnswer tmpl = admin::AddUser(d.db(), "模板", "", "", 1);
  const admin::UserAnswer taker = admin::AddUser(d.db(), "收银2", "", "", 1);
  QVERIFY(admin::SetPermTemplate(d.db(), tmpl.id, true).ok);
  QVERIFY(admin::ChooseTemplate(d.db(), taker.id, tmpl.id).ok);
  // The refusal depends on the order above: the template is marked first, then chosen by the
  // taker. The template itself is accepted and comes back as its own holder.
  QVERIFY(!admin::SaveHolder(d.db(), taker.id, "收银2", 18, 0).refusal.isEmpty());
  QCOMPARE(admin::SaveHolder(d.db(), tmpl.id, "模板", 18, 0).holder, tmpl.id);
}

void TestGroupScope::tickCommands() {
  dictionaries::IndexTree t;
  t.SetCheckboxes(true);
  // The branch is three levels deep, 1 over 11 over 12, so that a step to the children can be told
  // from one to all descendants; 7 is a separate root that the branch must not affect.
  dictionaries::Node* one = t.Add(nullptr, QStringLiteral("1K"), QStringLiteral("一楼"));
  dictionaries::Node* east = t.Add(one, QStringLiteral("11K"), QStringLiteral("东区"));
  dictionaries::Node* room = t.Add(east, QStringLiteral("12K"), QStringLiteral("东一"));
  t.Add(nullptr, QStringLiteral("7K"), QStringLiteral("七楼"));
  using dictionaries::IndexTree;
  namespace mdlIndex = dictionaries::mdlIndex;

  // A tick reaches the children, not the grandchildren; ancestors follow it up.
  IndexTree::SetChecked(one, true);
  // CheckNode spreads the state the node already has, so SetChecked must come first.
  mdlIndex::CheckNode(t, one);
  QVERIFY(TickedScope(t, 11) && !TickedScope(t, 12));
  // Clears the ticks on 1 and 11, so that those found after the next step can only have come up
  // from 12. Command names ignore case: the same command is given below as "unselall".
  mdlIndex::SelectTree(t, QStringLiteral("UnSelAll"));
  IndexTree::SetChecked(room, true);
  mdlIndex::CheckNode(t, room);
  QVERIFY(TickedScope(t, 11) && TickedScope(t, 1) && !TickedScope(t, 7));
  // Unticking leaves the ancestors.
  IndexTree::SetChecked(east, false);
  mdlIndex::CheckNode(t, east);
  QVERIFY(!TickedScope(t, 12) && TickedScope(t, 1));
  // Before the untick 1, 11 and 12 were ticked; clearing 11 took its child 12 along and left only
  // 1.
  QCOMPARE(mdlIndex::TickedIDList(t), QStringLiteral("|1|"));

  mdlIndex::SelectTree(t, QStringLiteral("unsel"));
  // "unsel" inverts each box: 1 was the only tick, so 11, 12 and 7 are now ticked. IDs are listed
  // in tree order, with 7 after the whole first branch, not by number.
  QCOMPARE(mdlIndex::TickedIDList(t), QStringLiteral("|11|12|7|"));
  mdlIndex::SelectTree(t, QStringLiteral("selall"));
  QCOMPARE(mdlIndex::TickedIDList(t), QStringLiteral("|1|11|12|7|"));
  mdlIndex::SelectTree(t, QStringLiteral("selrow"));  // not a tree command
  QCOMPARE(mdlIndex::TickedIDList(t), QStringLiteral("|1|11|12|7|"));
  mdlIndex::SelectTree(t, QStringLiteral("unselall"));
  QCOMPARE(mdlIndex::TickedIDList(t), QStringLiteral("|"));
}

void TestGroupScope::duplicateRightsRemovedBeforeTheUniqueIndex() {
  ROOMS_OPEN(d);
  // The shipped template has the index; an older set did not.
  QVERIFY(admin::HasUniquePermissions(d.db()));
  // With the index in place the first row for user 5 is stored and a second one for the same role
  // is refused. Once the index is dropped the same insert succeeds, which is how the duplicates
  // are made.
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, ?, 'AAXXXXXXXXXXXXX')", {kScopeRole}));
  QVERIFY(!d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, ?, 'XXXXXXXXXXXXXXX')", {kScopeRole}));
  QVERIFY2(d.exec(QStringLiteral("Drop Index ") + QString::fromLatin1(admin::kPermUniqueIndex)), qPrintable(d.error()));
  QVERIFY(!admin::HasUniquePermissions(d.db()));
  // The first row of each pair is the one the window showed and saved.
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, ?, 'XXXXXXXXXXXXXXX')", {kScopeRole}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (6, ?, '|21|')", {kScopeSoft + 100000}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (6, ?, '|2|')", {kScopeSoft + 100000}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (6, ?, '|3|')", {kScopeSoft + 100000}));
  // Counted after the duplicates are in: user 5 has one surplus row and user 6 has two for role
  // 100027, so the clean-up must remove exactly three.
  const int before = d.count("Select Count(*) From Sys_Permission");

  QString why;
  QVERIFY2(admin::EnsureUniquePermissions(d.db(), &why), qPrintable(why));
  QVERIFY(admin::HasUniquePermissions(d.db()));
  QCOMPARE(d.count("Select Count(*) From Sys_Permission"), before - 3);
  // The surviving texts are those inserted first, so the rows are neither merged nor replaced by
  // later ones.
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=5 And RoleID=?", {kScopeRole}).toString(),
           QStringLiteral("AAXXXXXXXXXXXXX"));
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=6 And RoleID=?", {kScopeSoft + 100000}).toString(),
           QStringLiteral("|21|"));
  QVERIFY(!d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (6, ?, '|4|')", {kScopeSoft + 100000}));
  // Again: nothing to do.
  QVERIFY(admin::EnsureUniquePermissions(d.db(), &why));
  // A repeated call succeeds and removes no further rows, so it can be run on a set that already
  // has the index.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission"), before - 3);
}

void TestGroupScope::groupRightsCopiedToUser() {
  ROOMS_OPEN(d);
  const admin::UserAnswer user = admin::AddUser(d.db(), "收银3", "", "", 1);
  QVERIFY(user.ok);
  // A right that only the taker holds, for role 177. It must be gone afterwards, which shows that
  // copying replaces the taker's rights and does not merge them.
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'XXXXXXXXXXXXXXX')",
                 {user.id, kScopeRole + 1}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, ?, 'AAAXXXXXXXXXXXX')", {kScopeRole}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt) Values (1, ?, '|21|', 1)",
                 {kScopeSoft + 100000}));
  QString why;
  QVERIFY2(admin::CopyRights(d.db(), 1, user.id, &why), qPrintable(why));
  // Compared with the source's own count, not a fixed number, so rows user 1 may already have do
  // not matter.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {user.id}),
           d.count("Select Count(*) From Sys_Permission Where UserID=1"));
  QCOMPARE(d.scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {user.id, kScopeRole}).toString(),
           QStringLiteral("AAAXXXXXXXXXXXX"));
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=? And RoleID=?", {user.id, kScopeRole + 1}), 0);
  // The IsRpt flag is carried over with the text, whereas PermID is set to the taker's own ID.
  QCOMPARE(d.scalar("Select IsRpt From Sys_Permission Where UserID=? And RoleID=?", {user.id, kScopeSoft + 100000}).toInt(), 1);
  QCOMPARE(d.scalar("Select PermID From Sys_Permission Where UserID=? And RoleID=?", {user.id, kScopeRole}).toInt(), user.id);
}

TV_TEST_GUILESS_MAIN(TestGroupScope)
#include "tst_groupscope.moc"
