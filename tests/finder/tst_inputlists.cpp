// The input box without its window: the layout of each mode and the lists
// the modes read, on both engines.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/InputModes.h"
#include "finder/helpers/FinderDb.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using finder::InputItem;
using finder::InputLayout;

// Checks, without opening the window, which controls and texts an input mode gets and what the
// lists behind the modes hold. The layout, key and opinion checks call the finder functions with
// fixed values. The list checks write rows into a test database, call a loader on it and compare
// the returned items in order. A slot with a _data partner runs once per row of that partner, and
// engine rows repeat it on each engine. Tests that compare whole lists first clear the rows they
// read, because rows already present would change the result.
class TestInputLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void layouts_data();
  void layouts();
  void passwordModesStartEmpty_data();
  void passwordModesStartEmpty();
  void keysStandWhole_data();
  void keysStandWhole();
  void opinionIsTheLastMatch_data();
  void opinionIsTheLastMatch();
  void flowsNameTheUserWhole_data();
  void flowsNameTheUserWhole();
  void usersAndTemplates_data() { testsupport::AddEngineRows(); }
  void usersAndTemplates();
  void gridFieldsTickListedKeys();
  void hiddenKindsTicked();
  void hiddenKindsWrittenTogether();
  void groupTableMustBeAName_data() { testsupport::AddEngineRows(); }
  void groupTableMustBeAName();
  void rememberedFieldPerGridType();
};

// The shown column works both ways: a letter demands its control and a missing letter demands that
// the control is off. "vt" therefore needs valueCombo and textBox true, and fieldCombo and
// checkList false.
void TestInputLists::layouts_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("prompt");  // "-" keeps the designed prompt
  QTest::addColumn<QString>("shown");   // f field combo, v value combo, t text box, l check-list
  QTest::addColumn<bool>("tall");
  QTest::newRow("0") << 0 << "" << "输入框" << "请输入相应的信息" << "vt" << false;
  // Here and in mode 7 the message itself becomes the prompt. Modes 3, 9, 10 and 13 also get a
  // message, but must keep their fixed prompt, so the message must not leak into it.
  QTest::newRow("2 password") << 2 << "请输入会员密码" << "请输入密码" << "请输入会员密码" << "t" << false;
  QTest::newRow("3 batch edit") << 3 << "1001" << "输入框" << "请选择对应的字段信息进行批量修改" << "fv" << false;
  QTest::newRow("4 rates") << 4 << "" << "请选择计费方法" << "请选择计费方法" << "v" << false;
  QTest::newRow("7 check-list over the prompt") << 7 << "请选择颜色" << "请选择颜色" << "请选择颜色" << "l" << false;
  QTest::newRow("9 export") << 9 << "12" << "输入框" << "请选择要导出的字段,在下面输入每行的列数" << "ft" << false;
  QTest::newRow("10 delete") << 10 << "张三" << "删除单据"
                             << "请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！" << "ft" << false;
  QTest::newRow("13 number") << 13 << "300" << "输入框" << "请输入数据" << "t" << false;
  // The only row that expects a tall box.
  QTest::newRow("14 kinds") << 14 << "" << "隐藏下拉订单列表" << "选择不想显示的订单形式" << "l" << true;
  QTest::newRow("16 opinion") << 16 << "" << "请输入评审意见" << "请输入评审意见" << "v" << false;
  QTest::newRow("21 flows") << 21 << "" << "请选择审核流程" << "请选择审核流程" << "v" << false;
  // This row and the three after it share one fallback: both combos and the text box on, the
  // check-list off, the prompt left alone. Numbers below zero and past the known modes land there
  // too, so an unexpected mode still gets a defined layout.
  QTest::newRow("1 as designed") << 1 << "x" << "输入框" << "-" << "fvt" << false;
  QTest::newRow("8 as designed") << 8 << "x" << "输入框" << "-" << "fvt" << false;
  QTest::newRow("negative as designed") << -4 << "x" << "输入框" << "-" << "fvt" << false;
  QTest::newRow("23 as designed") << 23 << "x" << "输入框" << "-" << "fvt" << false;
}

void TestInputLists::layouts() {
  QFETCH(int, mode);
  QFETCH(QString, message);
  QFETCH(QString, caption);
  QFETCH(QString, prompt);
  QFETCH(QString, shown);
  QFETCH(bool, tall);
  const InputLayout l = finder::InputLayoutOf(mode, message);
  QCOMPARE(l.caption, caption);
  // An unset prompt and an empty one mean different things, so "-" demands that the optional holds
  // nothing. In the other branch value_or turns a missing prompt into an empty string, and the row
  // then fails as an ordinary comparison.
  if (prompt == QLatin1String("-"))
    QVERIFY(!l.prompt);
  else
    QCOMPARE(l.prompt.value_or(QString()), prompt);
  QCOMPARE(l.fieldCombo, shown.contains(QLatin1Char('f')));
  QCOMPARE(l.valueCombo, shown.contains(QLatin1Char('v')));
  QCOMPARE(l.textBox, shown.contains(QLatin1Char('t')));
  QCOMPARE(l.checkList, shown.contains(QLatin1Char('l')));
  QCOMPARE(l.tall, tall);
}

// Mode 11 is checked only here; layouts_data has no row for it.
void TestInputLists::passwordModesStartEmpty_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("2") << 2;
  QTest::newRow("10") << 10;
  QTest::newRow("11") << 11;
}

// Mode 10 used to show the password typed into an earlier box.
void TestInputLists::passwordModesStartEmpty() {
  QFETCH(int, mode);
  // The message is a real name rather than an empty text, so the layout has something it could
  // wrongly offer as the starting text.
  const InputLayout l = finder::InputLayoutOf(mode, QStringLiteral("张三"));
  QVERIFY(l.masked);
  // Starting empty and taking the text from the message are separate flags. Both are checked,
  // since a password box must do the first and not the second.
  QVERIFY(l.emptyText);
  QVERIFY(!l.textFromMessage);
}

// The keys are one string with "|" between them, and a key counts as listed only when it equals a
// whole part.
void TestInputLists::keysStandWhole_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("listed");
  QTest::newRow("first") << "Code|Name" << "Code" << true;
  QTest::newRow("last") << "Code|Name" << "Name" << true;
  QTest::newRow("longer key") << "Code|Name" << "CodeEx" << false;
  // The row a plain substring search would get wrong: "CodeEx" contains "Code", but the part is a
  // different key.
  QTest::newRow("shorter key") << "CodeEx" << "Code" << false;
  QTest::newRow("empty keys") << "" << "Code" << false;
}

void TestInputLists::keysStandWhole() {
  QFETCH(QString, keys);
  QFETCH(QString, key);
  QFETCH(bool, listed);
  QCOMPARE(finder::KeyListed(keys, key), listed);
}

void TestInputLists::opinionIsTheLastMatch_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("index");
  QTest::newRow("empty: the first") << "" << 0;
  QTest::newRow("no match: the first") << "再议" << 0;
  QTest::newRow("two matches: the last") << "同意" << 2;
  // The message 不同意 contains the item 同意, so matching by containment would run on to index 2. Only
  // equality gives 1.
  QTest::newRow("one match") << "不同意" << 1;
}

void TestInputLists::opinionIsTheLastMatch() {
  QFETCH(QString, message);
  QFETCH(int, index);
  // The second value of each item is its position plus one, so the expected 2 for 同意 can only be
  // the position; the data there is 3.
  const QList<InputItem> items{{"同意", 1, false}, {"不同意", 2, false}, {"同意", 3, false}};
  QCOMPARE(finder::OpinionIndex(items, message), index);
  // An empty list has no first entry to fall back on, so the result is -1 for each message. A
  // caller must test for that before using it as an index.
  QCOMPARE(finder::OpinionIndex({}, message), -1);
}

void TestInputLists::flowsNameTheUserWhole_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QStringList>("flows");
  // The engine rows are written out by hand because each needs a user and the expected flows
  // beside it. The engine name in front keeps the row names distinct.
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + " 李四")) << engine << "李四" << QStringList{"李四的流程", "公开流程"};
    // LIKE '%李%' gave 李 the flow of 李四.
    QTest::newRow(qPrintable(e + " 李")) << engine << "李" << QStringList{"公开流程"};
    // The apostrophe would end an SQL text literal if the name were pasted in as it stands, so
    // this row fails unless the name is bound or escaped.
    QTest::newRow(qPrintable(e + " O'Brien")) << engine << "O'Brien" << QStringList{"公开流程", "O'Brien的流程"};
  }
}

void TestInputLists::flowsNameTheUserWhole() {
  // The body does not fetch the engine column itself; the macro that declares b stands where the
  // engine has to be chosen.
  FINDER_OPEN(b);
  QFETCH(QString, user);
  QFETCH(QStringList, flows);
  // UserListPerm holds names separated by commas. 李四 must match the first part of "李四,王五", while 李
  // is only a piece of that part and must not.
  QVERIFY2(b.insert("OA_FlowList", {{"ID", 1}, {"Name", "李四的流程"}, {"DBID", 31}, {"UserListPerm", "李四,王五"}, {"StepS", 1}}),
           qPrintable(b.error()));
  QVERIFY(b.insert("OA_FlowList", {{"ID", 2}, {"Name", "公开流程"}, {"DBID", 31}, {"UserListPerm", "[所有人]"}, {"StepS", 2}}));
  QVERIFY(b.insert("OA_FlowList", {{"ID", 3}, {"Name", "O'Brien的流程"}, {"DBID", 31}, {"UserListPerm", "O'Brien"}, {"StepS", 3}}));
  // Open to everybody but for kind 41, while the test asks for 31. With StepS 0 it has the lowest
  // step, so it would show up in the names if the kind were not checked.
  QVERIFY(b.insert("OA_FlowList", {{"ID", 4}, {"Name", "别的单据"}, {"DBID", 41}, {"UserListPerm", "[所有人]"}, {"StepS", 0}}));
  const auto got = finder::LoadStartableFlows(b.db(), 31, user);
  QVERIFY(got);
  QStringList names;
  for (const InputItem& i : *got) names << i.text;
  QCOMPARE(names, flows);
  // The item carries the flow's ID, which is 1 here, and not its place in the list, which is 0.
  if (user == QStringLiteral("李四")) QCOMPARE(got->first().data, 1);
}

void TestInputLists::usersAndTemplates() {
  FINDER_OPEN(b);
  // The lists are compared whole, so users already in the database have to go first.
  QVERIFY(b.exec("Delete From Sys_Users"));
  // The group row has ParentID 0 and must not appear among the users, though it lies in the same
  // table.
  QVERIFY(b.insert("Sys_Users", {{"ID", 1}, {"Name", "管理组"}, {"ParentID", 0}, {"OrderNo", 0}}));
  QVERIFY(b.insert("Sys_Users", {{"ID", 7}, {"Name", "李四"}, {"ParentID", 1}, {"OrderNo", 2}}));
  // 张三 has the higher ID but the lower OrderNo, so finding 8 before 7 rules out an order by ID.
  // IsTemp puts the row in the template list without taking it out of the user list.
  QVERIFY(b.insert("Sys_Users", {{"ID", 8}, {"Name", "张三"}, {"ParentID", 1}, {"OrderNo", 1}, {"IsTemp", 1}}));
  const auto users = finder::LoadUsers(b.db());
  QVERIFY(users);
  QCOMPARE(*users, (QList<InputItem>{{"张三", 8, false}, {"李四", 7, false}}));
  const auto templates = finder::LoadPermTemplates(b.db());
  QVERIFY(templates);
  QCOMPARE(*templates, (QList<InputItem>{{"张三", 8, false}}));
}

void TestInputLists::gridFieldsTickListedKeys() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // Clearing grid type 9901 makes the count of three below depend on this test's own rows alone.
  QVERIFY(b.sysExec("Delete From GridDisp Where GridType=9901"));
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9901}, {"OrderNo", 2}, {"Key", "Code"}, {"Caption", "编号"}}));
  // Inserted second but with OrderNo 1, so it must come first. Its key also starts with the listed
  // key "Code", and it must still stay unticked.
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9901}, {"OrderNo", 1}, {"Key", "CodeEx"}, {"Caption", "辅助编号"}}));
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9901}, {"OrderNo", 3}, {"Key", "Name"}, {"Caption", "名称"}}));
  const auto inOrder = finder::LoadGridFields(b.sys(), 9901, QStringLiteral("Code|Name"), true);
  QVERIFY(inOrder);
  QCOMPARE(inOrder->size(), 3);
  QCOMPARE(inOrder->at(0).text, QStringLiteral("CodeEx|辅助编号"));
  QVERIFY(!inOrder->at(0).ticked);
  QVERIFY(inOrder->at(1).ticked);
  QVERIFY(inOrder->at(2).ticked);
  // An empty key list ticks nothing. The last argument is false here, and the order is left
  // unchecked for that case.
  const auto none = finder::LoadGridFields(b.sys(), 9901, QString(), false);
  QVERIFY(none);
  for (const InputItem& i : *none) QVERIFY(!i.ticked);
}

void TestInputLists::hiddenKindsTicked() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.sysExec("Delete From OrderList"));
  QVERIFY(b.sysInsert("OrderList", {{"ID", 41}, {"SoftID", 1}, {"Name", "销售出库单"}, {"IsHide", 0}}));
  QVERIFY(b.sysInsert("OrderList", {{"ID", 31}, {"SoftID", 1}, {"Name", "采购入库单"}, {"IsHide", 1}}));
  // IsHide -1 counts as hidden just as 1 does. This kind has the lowest ID but is expected last,
  // which fits an order by SoftID first and ID second.
  QVERIFY(b.sysInsert("OrderList", {{"ID", 9}, {"SoftID", 2}, {"Name", "零售单"}, {"IsHide", -1}}));
  const auto kinds = finder::LoadHideableKinds(b.sys());
  QVERIFY(kinds);
  QCOMPARE(*kinds, (QList<InputItem>{{"采购入库单", 31, true}, {"销售出库单", 41, false}, {"零售单", 9, true}}));
}

// Every kind is written, ticked or not, in one transaction.
void TestInputLists::hiddenKindsWrittenTogether() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.sysExec("Delete From OrderList"));
  for (int id : {9, 31, 41}) QVERIFY(b.sysInsert("OrderList", {{"ID", id}, {"SoftID", 1}, {"Name", "k"}, {"IsHide", 0}}));
  const QList<InputItem> ticks{{"k", 9, true}, {"k", 31, false}, {"k", 41, true}};
  QVERIFY(finder::SaveHiddenKinds(b.sys(), ticks));
  // Reads the state back from the table rather than trusting the return value of the save. A query
  // that fails gives an empty list, which neither comparison below accepts.
  auto hidden = [&] {
    const core::RecordsetPtr rs = b.sys().OpenRecordset(QStringLiteral("Select ID From OrderList Where IsHide=1 Order By ID"));
    QStringList ids;
    for (; rs && !rs->Eof(); rs->MoveNext()) ids << rs->Text(QStringLiteral("ID"));
    return ids;
  };
  QCOMPARE(hidden(), (QStringList{"9", "41"}));
  // Turns each tick round. Writing only the ticked kind would leave 9 and 41 at 1 and give 9, 31,
  // 41; the expected 31 alone needs the zeros written as well.
  QVERIFY(finder::SaveHiddenKinds(b.sys(), {{"k", 9, false}, {"k", 31, true}, {"k", 41, false}}));
  QCOMPARE(hidden(), QStringList{"31"});
}

void TestInputLists::groupTableMustBeAName() {
  FINDER_OPEN(b);
  // A table name cannot be bound as a parameter and has to stand in the statement itself, so a
  // text that is more than a name must give no result at all.
  QVERIFY(!finder::LoadGroupRows(b.db(), QStringLiteral("Sys_UGroup; Delete From Sys_Users")));
  // Shows that the second statement did not run. The test inserts no users, so it needs the opened
  // database to hold some already.
  QVERIFY(b.count("Select Count(*) From Sys_Users") > 0);
  QVERIFY2(b.insert("Sys_UGroup", {{"ID", 93}, {"Name", "前台"}}), qPrintable(b.error()));
  const auto rows = finder::LoadGroupRows(b.db(), QStringLiteral("Sys_UGroup"));
  QVERIFY(rows);
  // The group table is not cleared first, so the test looks for its own row instead of comparing
  // the whole list.
  QVERIFY(rows->contains(InputItem{"前台", 93, false}));
}

void TestInputLists::rememberedFieldPerGridType() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // This has to run before RememberField, since it covers the state with nothing stored for the
  // grid type.
  QCOMPARE(finder::RememberedField(1001, 5), std::optional<int>(0));  // nothing stored: the first
  finder::RememberField(1001, 3);
  QCOMPARE(finder::RememberedField(1001, 5), std::optional<int>(3));
  // With three fields the valid positions are 0 to 2, so the stored 3 no longer fits. The result
  // is unset rather than 0, which keeps it apart from the case where nothing was stored.
  QVERIFY(!finder::RememberedField(1001, 3));  // beyond the list
  QCOMPARE(finder::RememberedField(1002, 5), std::optional<int>(0));  // another grid type
  // Takes the part before "|", which undoes the "key|caption" text that LoadGridFields gives its
  // items. A text without the separator comes back whole.
  QCOMPARE(finder::FieldKeyOf(QStringLiteral("GroupID|分组")), QStringLiteral("GroupID"));
  QCOMPARE(finder::FieldKeyOf(QStringLiteral("Name")), QStringLiteral("Name"));
  // Reads the digits at the start and stops at the first other character. Without leading digits
  // the result is 0, so a caller cannot tell that from a real 0.
  QCOMPARE(finder::LeadingWhole(QStringLiteral("319abc")), 319);
  QCOMPARE(finder::LeadingWhole(QStringLiteral("abc")), 0);
}

// The Q_OBJECT class is defined in this .cpp, so its generated .moc has to be included after it.
// Without that include the class has no meta-object code and does not link.
TV_TEST_GUILESS_MAIN(TestInputLists)
#include "tst_inputlists.moc"
