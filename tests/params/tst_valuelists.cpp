// Drop-down lists by field code (fixed lists, master tables, dictionaries),
// the dictionary lookup of a field, and the lookup dictionaries built when an
// account set opens, on both engines.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "params/ValueLists.h"
#include "params/helpers/ParamsFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

// Runs the drop-down code against two account sets, engine 0 on SQLite and engine 1 on PostgreSQL.
// Most tests take engine from a data column, call use() to lend the matching set to core::gDbAdo,
// fill a ListCombo or a dictionary and compare the result. A set outlives the test that borrowed
// it, so a test that adds or alters rows puts them back at its end. Two tests open account sets of
// their own instead, one because it needs two connections, the other because it drops a column.
class TestValueLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest calls init() before each data row as well, so a row that changes core::gDBVer or
  // gLoginID goes through the reset before the next one starts.
  void init() { paramstest::ResetGlobals(false); }
  void cleanupTestCase();
  void baseFieldNames();
  void lists_data();
  void lists();
  void recordTypesFromTheSystemDatabase();
  void restrictedWarehouses_data() { paramstest::AddEngineColumn(); }
  void restrictedWarehouses();
  void typeListLookup_data() { paramstest::AddEngineColumn(); }
  void typeListLookup();
  void headerNumbersAreNeverHandedOutTwice_data() { paramstest::AddEngineColumn(); }
  void headerNumbersAreNeverHandedOutTwice();
  void refusedHeaderIsReported_data() { paramstest::AddEngineColumn(); }
  void refusedHeaderIsReported();
  void comboDictionary_data() { paramstest::AddEngineColumn(); }
  void comboDictionary();
  void unitsAndCurrencies_data() { paramstest::AddEngineColumn(); }
  void unitsAndCurrencies();
  void memberGrades_data() { paramstest::AddEngineColumn(); }
  void memberGrades();

 private:
  // The account set of an engine, built once and installed as core::gDbAdo.
  core::DbTool* use(int engine);

  // Holds the copy of the system database and the Log folder that unitsAndCurrencies() reads back.
  testsupport::TempProgramFolder folder_;
  // Fixes today as 15 January 2026. The tjyear case depends on it: its list runs from 2026 to
  // 2038.
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0))};
  // Indexed by engine. The slot of the installed set is empty, because use() moves the pointer
  // into core::gDbAdo instead of sharing it.
  std::shared_ptr<core::DbTool> sets_[2];
  // Index of the set now held by core::gDbAdo, or -1 when none is lent out. It tells use() which
  // slot gets the pointer back.
  int installed_ = -1;
};

// use(-1) must come first: it takes the lent set back from core::gDbAdo, so that the two resets
// below really drop both sets.
void TestValueLists::cleanupTestCase() {
  use(-1);
  sets_[0].reset();
  sets_[1].reset();
  paramstest::ResetGlobals();
}

// Returns the lent set to its slot, builds the wanted one if its slot is empty, then lends that.
// Asking for the same engine twice moves the set back and out again without a rebuild. A negative
// engine only returns the lent set. A failed build logs a warning and returns null with nothing
// installed, which callers must check.
core::DbTool* TestValueLists::use(int engine) {
  // Without this step the slot would still be empty, and the template would be opened and seeded a
  // second time.
  if (installed_ >= 0) sets_[installed_] = std::move(core::gDbAdo);
  // Cleared before the early returns below. If the old index stayed after a failed build, the next
  // call would move an empty pointer over a set that is safely back in its slot.
  installed_ = -1;
  if (engine < 0) return nullptr;
  if (!sets_[engine]) {
    QString error;
    sets_[engine] = paramstest::OpenTemplate(engine, &error);
    if (!sets_[engine]) {
      qWarning() << error;
      return nullptr;
    }
    // A dictionary is a header in Pub_TypeList plus values in Pub_TypeDetail whose ObjID is the
    // header's ID. The headers added here start at 60, so the smallest ID stays 51, the number
    // typeListLookup() counts down from. The values under ObjID 72 get no header here; the
    // changetype cases read them and tell in from out by InOutType 1 and -1.
    const QString failed = paramstest::Exec(*sets_[engine], {
        "Insert Into Pub_TypeList (ID, Code, Name, TblName) Values (60, 'agiotype', '折扣类型', '')",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (60, 61, '会员折扣', 1)",
        "Insert Into Pub_TypeList (ID, Code, Name) Values (62, 'emptylist', '空')",
        "Insert Into Pub_TypeList (ID, Code, Name, TblName) Values (63, 'alldetail', '全部', 'pub_TYPEdetail')",
        "Insert Into Pub_TypeList (ID, Code, Name, TblName) Values (64, 'storelist', '仓库表', 'JXC_CK')",
        "Insert Into Pub_TypeList (ID, Code, Name) Values (65, 'vender', '供应商')",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (65, 66, '其他供应商', 1)",
        "Insert Into Pub_TypeList (ID, Code, Name) Values (67, 'memcerttype', '证件')",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, Data) Values (67, 68, '身份证', 1, '11')",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, Data) Values (67, 69, '护照', 2, '12')",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, InOutType) Values (72, 73, '采购入库', 1, 1)",
        "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, InOutType) Values (72, 74, '销售出库', 2, -1)",
        "Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '供应商甲')",
        "Delete From Mem_YHType",
        "Insert Into Mem_YHType (ID, Name, Agio, YHType, OrderNo) Values (1, '九折卡', 0.9, 1, 1)",
    });
    if (!failed.isEmpty()) {
      qWarning() << failed;
      // Drops the partly seeded set, so the next call starts again from a new template instead of
      // finding the slot filled.
      sets_[engine].reset();
      return nullptr;
    }
  }
  core::gDbAdo = std::move(sets_[engine]);
  installed_ = engine;
  return core::gDbAdo.get();
}

// Several field codes share one dictionary code. The match ignores case, as LRMan gives empman,
// while a code without a mapping comes back with its own spelling, as Sex does.
void TestValueLists::baseFieldNames() {
  QCOMPARE(BaseFieldName(QStringLiteral("LRMan")), QStringLiteral("empman"));
  QCOMPARE(BaseFieldName(QStringLiteral("jsdw")), QStringLiteral("vender"));
  QCOMPARE(BaseFieldName(QStringLiteral("InDepartment")), QStringLiteral("department"));
  QCOMPARE(BaseFieldName(QStringLiteral("linkman")), QStringLiteral("bgman"));
  QCOMPARE(BaseFieldName(QStringLiteral("Sex")), QStringLiteral("Sex"));
}

namespace {
// One string lets a single comparison cover number, order and wording, and a failure prints the
// whole list. An empty list and one empty text look alike here, but Data() tells them apart:
// nothing against a number.
QString Joined(const ListCombo& c) { return c.Texts().join('|'); }
QString Data(const ListCombo& c) {
  QStringList out;
  for (const auto& i : c.items) out << QString::number(i.data);
  return out.join(',');
}
// Builds the expected text of number lists, both ends included. Numbers(0, 24, ":00:00", 2) gives
// 00:00:00|01:00:00 and so on to 24:00:00, while width 0 leaves the numbers unpadded, as in 1|2 up
// to 12.
QString Numbers(int from, int to, const QString& suffix = {}, int width = 0) {
  QStringList out;
  for (int n = from; n <= to; ++n) out << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + suffix;
  return out.join('|');
}
}  // namespace

// Writes the cases once and adds each for both engines, so a list has to come out the same on
// SQLite and PostgreSQL.
void TestValueLists::lists_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("clearFirst");
  QTest::addColumn<int>("context");
  QTest::addColumn<int>("dbVer");
  QTest::addColumn<QString>("texts");
  QTest::addColumn<QString>("data");      // "*" = not compared
  QTest::addColumn<QString>("selected");  // the combo's text afterwards
  QTest::addColumn<QString>("tag");       // "T" = untouched
  // The selected text goes through fromUtf8() below because it can be Chinese. Field, data and tag
  // go through fromLatin1() and must stay plain ASCII.
  struct Case {
    const char* name;
    const char* field;
    bool clear;
    int context;
    int ver;
    QString texts;
    const char* data;
    const char* selected;
    const char* tag;
  };
  // Department texts expected from two sources: the department list from version 15 on, and
  // dictionary 51 before it. Both must give the same names in the same order.
  const QString depts = QStringLiteral("前厅部|洗浴部|足疗部|客房部|餐饮部|财务部|行政部");
  const QString payModes = QStringLiteral("现金|银行卡|微信支付|支付宝|会员卡|储值卡扣除");
  const QString headships = QStringLiteral("经理|领班|收银员|技师|服务员|搓澡工");
  // Three columns need reading together. The tag shows the source: a list filled from dictionary
  // values carries the header's ID, such as 53 for headship, while T means no dictionary set it.
  // The selected text shows the use of remembered = 1, an index from 0: department ends on its
  // second text, 洗浴部. Where changetype has one item left, index 1 does not exist and that item is
  // chosen. The data is usually the row's ID, but memcerttype takes 11 and 12 from the Data
  // column, not IDs 68 and 69.
  const Case cases[] = {
      {"sex", "sex", true, 0, 18, "男|女", "0,0", "男", "T"},
      {"periodunit 6060", "periodunit", true, 6060, 18, "小时|公里", "*", "小时", "T"},
      {"periodunit", "PeriodUnit", true, 0, 18, "日|月|年|小时|公里", "*", "日", "T"},
      {"agiotype then its dictionary", "agiotype", true, 0, 18, " |会员折扣", "-1,61", " ", "60"},
      {"jcflag without dictionary", "jcflag", true, 0, 18, "奖励|惩罚|请假", "1,-1,-2", "奖励", "T"},
      {"action", "action", true, 0, 18, "Login|增加操作|修改操作|删除操作", "1,2,2,2", "", "T"},
      {"agioflag", "agioflag", true, 0, 18, "1 不启用打折|0 启用打折", "0,1", "1 不启用打折", "T"},
      {"tjyear from today", "tjyear", true, 0, 18, Numbers(2026, 2038), "*", "", "T"},
      {"tjmonth after 所有", "tjmonth", false, 0, 18, QStringLiteral("所有|") + Numbers(1, 12), "*", "", "T"},
      {"pointtimeb", "pointtimeb", true, 0, 18, Numbers(0, 24, QStringLiteral(":00:00"), 2), "*", "", "T"},
      {"headship", "HeadShip", true, 0, 18, headships, "13,14,15,16,17,18", "", "53"},
      {"newheadship", "newheadship", true, 0, 18, headships, "*", "", "53"},
      {"pyzw looks up headship in any case", "pyzw", true, 0, 18, headships, "*", "", "53"},
      {"skmode selects the first", "skmode", true, 0, 18, payModes, "8,9,10,11,12,2801", "现金", "52"},
      {"sfkmode selects the first", "sfkmode", true, 0, 18, payModes, "*", "现金", "52"},
      {"clcode lists nothing", "clcode", true, 0, 18, "", "", "", "T"},
      {"unknown field", "nosuchfield", true, 0, 18, "", "", "", "T"},
      {"dictionary without values", "emptylist", true, 0, 18, "", "", "", "0"},
      {"dictionary naming another table", "storelist", true, 0, 18, "总仓库|吧台", "0,0", "", "0"},
      {"vendors, then the vender dictionary", "Vender", true, 0, 18, "供应商甲|其他供应商", "1,66", "供应商甲", "65"},
      {"memcerttype numbers by Data", "memcerttype", true, 0, 18, "身份证|护照", "11,12", "", "67"},
      {"changetype all", "changetype", true, 0, 18, "采购入库|销售出库", "73,74", "销售出库", "T"},
      {"changetype in", "changetype", true, 1, 18, "采购入库", "73", "采购入库", "T"},
      {"department from version 15", "department", true, 0, 18, depts, "1,2,3,4,5,6,7", "洗浴部", "T"},
      {"indepartment from version 15", "indepartment", true, 0, 18, depts, "*", "洗浴部", "T"},
      {"indepartment before 15: own dictionary", "indepartment", true, 0, 14, "", "", "", "T"},
      {"department before 15: dictionary", "department", true, 0, 14, depts, "1,2,3,4,5,6,7", "", "51"},
      {"warehouses, remembered choice", "inck", true, 0, 18, "总仓库|吧台", "1,2", "吧台", "T"},
      {"discount types", "yhtype", true, 0, 18, "九折卡", "1", "九折卡", "T"},
      {"member grades", "memgrade", true, 0, 18, "普通会员|银卡会员|金卡会员|钻石会员", "1,2,3,4", "银卡会员", "T"},
      {"size groups", "sizegroupid", true, 0, 18, "无尺码组设置", "0", "", "T"},
      {"rates", "ratetype", true, 0, 18, "缺省计费", "0", "缺省计费", "T"},
      {"lrman lists users", "lrman", true, 0, 18, "系统管理员|Admin", "1,2", "Admin", "T"},
  };
  // The engine prefix keeps row names distinct, so one case can be run or found in a log for one
  // engine.
  for (int engine : {0, 1})
    for (const Case& c : cases)
      QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(engine == 0 ? "sqlite" : "pg", c.name)))
          << engine << QString::fromLatin1(c.field) << c.clear << c.context << c.ver << c.texts
          << QString::fromLatin1(c.data) << QString::fromUtf8(c.selected) << QString::fromLatin1(c.tag);
}

// Starts from a combo that already has an item, a tag and a remembered index, so that the
// comparisons show what LoadCmbList() replaced and what it left alone.
void TestValueLists::lists() {
  QFETCH(int, engine);
  QFETCH(QString, field);
  QFETCH(bool, clearFirst);
  QFETCH(int, context);
  QFETCH(int, dbVer);
  QFETCH(QString, texts);
  QFETCH(QString, data);
  QFETCH(QString, selected);
  QFETCH(QString, tag);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(use(engine));
  core::gDBVer = dbVer;
  ListCombo combo;
  combo.tag = QStringLiteral("T");
  combo.remembered = 1;
  // This item must disappear when clearFirst is set, so sex gives 男|女. When it is not set, the
  // item stays in front, as in the tjmonth case: 所有|1|2 up to 12.
  combo.AddItem(QStringLiteral("所有"));
  mdlSystem::LoadCmbList(&combo, field, clearFirst, context);
  QCOMPARE(Joined(combo), texts);
  // Rows marked with a star check the texts only; the numbers stored with their items are left
  // open.
  if (data != QLatin1String("*")) QCOMPARE(Data(combo), data);
  QCOMPARE(combo.Text(), selected);
  QCOMPARE(combo.Tag(), tag);
}

// The DBID list takes captions from core::gDbSys, not from the account set, and is limited to the
// IDs named in gDBIDIndex.
void TestValueLists::recordTypesFromTheSystemDatabase() {
  // The system database is a local SQLite file in both editions.
  QVERIFY(use(0));
  auto sys = std::make_unique<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*sys, 0, folder_.sub(QStringLiteral("sysdb")), QStringLiteral("sys")));
  // The test's own record types in place of any shipped under those ids.
  QCOMPARE(paramstest::Exec(*sys, {"Delete From DBTblList Where ID In (604, 4018, 700)",
                                   "Insert Into DBTblList (ID, Caption) Values (604, '技师设置')",
                                   "Insert Into DBTblList (ID, Caption) Values (4018, '快速查询')",
                                   "Insert Into DBTblList (ID, Caption) Values (700, '其他')"}),
           QString());
  core::gDbSys = std::move(sys);
  // The index mixes a plain number, one with a leading space and an entry that is no number. The
  // first two must be read and the last passed over. Record type 700 exists in the table but is
  // not named here, so it must not be listed.
  gDBIDIndex = QStringLiteral("604, 4018,x");
  ListCombo combo;
  mdlSystem::LoadCmbList(&combo, QStringLiteral("DBID"), true, 0);
  QStringList texts = combo.Texts();
  // Sorted before comparing, so the test does not depend on the order in which the rows are read.
  texts.sort();
  QCOMPARE(texts, (QStringList{QStringLiteral("快速查询"), QStringLiteral("技师设置")}));
  for (const auto& item : combo.items) QVERIFY(item.data == 604 || item.data == 4018);
  // Takes the system database out of the global again, so later tests do not run with the record
  // types planted here.
  core::gDbSys.reset();
}

// Checks that a permission row narrows the warehouse list, then that the BillMan list preselects
// the logged-in user by name.
void TestValueLists::restrictedWarehouses() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = use(engine);
  QVERIFY(db);
  // Admin (2) may use warehouse 2 only: the list is cleared even when asked
  // to keep its items, and the first allowed warehouse is chosen.
  QCOMPARE(paramstest::Exec(*db, "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (2, 102027, '|2|')", {}),
           QString());
  // The permission row and the login must both be in place before InitUserPermAll() runs, since
  // the limit expected below comes from that user's row.
  gLoginID = 2;
  mdlSystem::InitUserPermAll(0);
  ListCombo combo;
  combo.AddItem(QStringLiteral("所有"));
  // Index 5 lies outside the single item that remains, so the choice has to fall back to the first
  // one.
  combo.remembered = 5;
  mdlSystem::LoadCmbList(&combo, QStringLiteral("outck"), false, 0);
  QCOMPARE(Joined(combo), QStringLiteral("吧台"));
  QCOMPARE(combo.Text(), QStringLiteral("吧台"));
  // The list of allowed warehouses is kept as quoted names, not as IDs: warehouse 2 appears as
  // '吧台'.
  QCOMPARE(gUserCKList, QStringLiteral("'吧台'"));
  // billman: every user below a group, and the logged-in user's name shown.
  gUserName = QStringLiteral("Admin");
  ListCombo men;
  mdlSystem::LoadCmbList(&men, QStringLiteral("BillMan"), true, 0);
  QCOMPARE(Joined(men), QStringLiteral("Admin"));
  QCOMPARE(men.Text(), QStringLiteral("Admin"));
  // The set is shared with other tests, and the row would go on limiting user 2 there.
  QCOMPARE(paramstest::Exec(*db, "Delete From Sys_Permission Where UserID=2 And RoleID=102027", {}), QString());
}

// Follows GetTypeListID() through its outcomes: found by a mapped code, missing and refused,
// missing and created, then found again.
void TestValueLists::typeListLookup() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = use(engine);
  QVERIFY(db);
  testsupport::ScriptedPrompter prompter;
  // These codes reach their headers through the mapping: InDepartment is looked up as department
  // and gives 51. The prompter must stay unasked, since a question belongs to a missing header
  // only.
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("InDepartment")), 51);
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("fkmode")), 52);
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("ckname")), 54);
  QVERIFY(prompter.asked().isEmpty());
  // No header: Cancel writes nothing.
  prompter.answerMessage(platform::Cancel);
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("sex")), 0);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("系统中不存在 字段 【sex】的下拉内容！单击确定将会自动添加下拉内容"));
  QCOMPARE(prompter.asked().last().buttons, platform::Buttons::OkCancel);
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From Pub_TypeList Where Code='sex'")).toInt(), 0);
  // OK creates it below the smallest ID (51).
  prompter.answerMessage(platform::Ok);
  // The smallest ID is 51, so the new header gets 51 - 1 = 50. The field code serves as both Code
  // and Name.
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("sex")), 50);
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ID=50"));
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("sex"));
  QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("sex"));
  QCOMPARE(rs->Int(QStringLiteral("GridType")), 12);
  // The second lookup finds the row written above. No answer is scripted for it, because no
  // question is expected.
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("sex")), 50);
  // The question names the looked-up code.
  prompter.answerMessage(platform::Cancel);
  // The field asked for is zzmm, but the question shows Visage, the code it is mapped to. An
  // operator who confirms would create a header under that code.
  QCOMPARE(mdlSystem::GetTypeListID(QStringLiteral("zzmm")), 0);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("系统中不存在 字段 【Visage】的下拉内容！单击确定将会自动添加下拉内容"));
  // Removes the created header, so the shared set is left with 51 as its smallest ID.
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_TypeList Where ID=50"}), QString());
}

void TestValueLists::headerNumbersAreNeverHandedOutTwice() {
  // New headers were numbered Min(ID) - 1 read and written in two steps, so
  // a number could come round again while another workstation held it.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  std::unique_ptr<core::DbTool> first = paramstest::OpenTemplate(engine);
  QVERIFY(first);
  // Stands for a second workstation: another connection to the same database, so both sides see
  // each other's headers.
  std::unique_ptr<core::DbTool> second = paramstest::SecondConnection(*first);
  QVERIFY(second);
  testsupport::ScriptedPrompter prompter;
  // One OK for each of the three headers created below.
  for (int i = 0; i < 3; ++i) prompter.answerMessage(platform::Ok);
  // The first connection takes 50 and the second deletes that row, so the smallest ID in the table
  // is 51 again. The next header must still get 49, not 50, and the one after it, created on the
  // first connection, 48.
  QCOMPARE(mdlSystem::GetTypeListID(*first, QStringLiteral("sex")), 50);
  QCOMPARE(paramstest::Exec(*second, {"Delete From Pub_TypeList Where ID=50"}), QString());
  QCOMPARE(mdlSystem::GetTypeListID(*second, QStringLiteral("zzmm")), 49);
  QCOMPARE(mdlSystem::GetTypeListID(*first, QStringLiteral("certtype")), 48);
  // Counts the headers that remain: 49 and 48, as 50 was deleted.
  QCOMPARE(second->Scalar(QStringLiteral("Select Count(*) From Pub_TypeList Where ID<=50")).toInt(), 2);
}

void TestValueLists::refusedHeaderIsReported() {
  // The operator's OK used to end in a silent 0 when the header could not be
  // written.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // A set of its own, because dropping a column would spoil the shared one for later tests.
  std::unique_ptr<core::DbTool> db = paramstest::OpenTemplate(engine);
  QVERIFY(db);
  // A new header fills GridType, so without that column the insert must fail on either engine.
  QCOMPARE(paramstest::Exec(*db, {"Alter Table Pub_TypeList Drop Column GridType"}), QString());
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  QCOMPARE(mdlSystem::GetTypeListID(*db, QStringLiteral("sex")), 0);
  // Two messages are expected: the question that was answered with OK, then the warning about the
  // failed write.
  QCOMPARE(prompter.messageTexts().size(), 2);
  // Compares the text up to the line break only; what follows it is left open.
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("增加字段 【sex】的下拉内容失败！\n")));
  QCOMPARE(prompter.asked().last().icon, platform::Icon::Warning);
}

// InitSysComboList() takes a snapshot of the headers into gComboDict, so the dictionary has to be
// built again after a change to the rows or to core::gDBVer.
void TestValueLists::comboDictionary() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = use(engine);
  QVERIFY(db);
  // Sets up two conflicts. DEPARTMENT with ID 70 differs from header 51 in case only and has Code
  // as its DataField, so the Key found later shows which row won. Header 53, headship, is marked
  // as not for drop-downs.
  QCOMPARE(paramstest::Exec(*db, {"Insert Into Pub_TypeList (ID, Code, Name, DataField) Values (70, 'DEPARTMENT', 'x', 'Code')",
                                  "Update Pub_TypeList Set NotDropDown=1 Where ID=53"}),
           QString());
  mdlSystem::InitSysComboList(*db);
  using mdlSystem::gComboDict;
  QVERIFY(gComboDict.Exists(QStringLiteral("department")));
  QVERIFY(gComboDict.Exists(QStringLiteral("sfkmode")));
  QVERIFY(!gComboDict.Exists(QStringLiteral("headship")));  // NotDropDown from version 13 on
  // ckset stands for a dictionary over a master table: name holds the table, Key the field that
  // supplies the number.
  const clsCalcParm* ck = gComboDict.Item(QStringLiteral("ckset"));
  QVERIFY(ck);
  QCOMPARE(ck->name, QStringLiteral("JXC_CK"));
  QCOMPARE(ck->Key, QStringLiteral("ID"));
  QCOMPARE(ck->Func, QStringLiteral("null"));
  // The row with the lower ID wins among codes that differ in case.
  QCOMPARE(gComboDict.Item(QStringLiteral("department"))->Key, QStringLiteral("ID"));
  QCOMPARE(mdlSystem::gSubVersion, 6);
  // A dictionary naming Pub_TypeDetail itself (any case) lists the whole
  // table with the values' IDs; the tag is the list of the last value.
  ListCombo all;
  mdlSystem::LoadCmbList(&all, QStringLiteral("alldetail"), true, 0);
  QCOMPARE(all.ListCount(), db->Scalar(QStringLiteral("Select Count(*) From Pub_TypeDetail")).toInt());
  for (const auto& item : all.items) QVERIFY(item.data > 0);
  // Which value is read last is not fixed here, so any header that owns values is accepted as the
  // tag.
  QVERIFY((QStringList{"51", "52", "53", "60", "65", "67", "72"}).contains(all.tag));
  // Below version 13 the NotDropDown mark is ignored. Header 53 is still marked, yet headship must
  // appear once the dictionary is rebuilt.
  core::gDBVer = 12;
  mdlSystem::InitSysComboList(*db);
  QVERIFY(gComboDict.Exists(QStringLiteral("headship")));
  // Undoes both changes, since the lists test expects headship and a single department header in
  // the shared set.
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_TypeList Where ID=70", "Update Pub_TypeList Set NotDropDown=0 Where ID=53"}),
           QString());
}

// Loads units, currencies and discount types into their dictionaries, whose keys are the letter K
// followed by a name or an ID.
void TestValueLists::unitsAndCurrencies() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = use(engine);
  QVERIFY(db);
  // The folder must exist before the load, because the clash of unit names below is reported in a
  // log file inside it.
  QVERIFY(QDir().mkpath(folder_.sub(QStringLiteral("Log"))));
  // A second unit named 箱, with another base unit and a factor of 12. Its key K箱 is already taken,
  // so the first entry with 瓶 and 24 must stay and the clash must be logged.
  QCOMPARE(paramstest::Exec(*db, {"Insert Into Sys_UnitTran (ID, BaseUnit, Name, XS, OrderNo) Values (3, '个', '箱', 12, 3)"}),
           QString());
  // Set to a value other than the expected 2, so the later check proves that the load really wrote
  // it.
  gAmountLen = 0;
  mdlSystem::InitSysParms(*core::gDbAdo);
  using mdlSystem::gUnitDict;
  QCOMPARE(gUnitDict.Keys(), (QStringList{QStringLiteral("K箱"), QStringLiteral("K条")}));
  QCOMPARE(gUnitDict.Item(QStringLiteral("K箱"))->BaseUnit, QStringLiteral("瓶"));
  QCOMPARE(gUnitDict.Item(QStringLiteral("K箱"))->dXS, core::Decimal(24));
  QVERIFY(QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log"))).contains(QStringLiteral("mdlSystemInitSysParms(")));
  QCOMPARE(mdlSystem::gBaseMoney, QStringLiteral("人民币"));
  QVERIFY(mdlSystem::gMoneyDict.Exists(QStringLiteral("K人民币")));
  // The system parameters are loaded with them.
  QCOMPARE(gAmountLen, 2);
  // Code 02 belongs to warehouse 2. An unknown code gives 0, and so does a table argument that
  // holds more than a table name, although the code exists.
  QCOMPARE(mdlSystem::GetIDByCode(*core::gDbAdo, QStringLiteral("02"), QStringLiteral("JXC_CK")), 2);
  QCOMPARE(mdlSystem::GetIDByCode(*core::gDbAdo, QStringLiteral("99"), QStringLiteral("JXC_CK")), 0);
  QCOMPARE(mdlSystem::GetIDByCode(*core::gDbAdo, QStringLiteral("02"), QStringLiteral("JXC_CK Where 1=1 --")), 0);
  mdlSystem::InitYHType(*core::gDbAdo);
  // Raw values count millionths: the discount 0.9 seeded in use() is 900000.
  QCOMPARE(mdlSystem::gYHTypeDict.Item(QStringLiteral("K1"))->Value, core::Decimal::FromRaw(900000));
  QCOMPARE(mdlSystem::gYHTypeDict.Item(QStringLiteral("K1"))->Code, QStringLiteral("1"));
  QCOMPARE(paramstest::Exec(*db, {"Delete From Sys_UnitTran Where ID=3", "Delete From Sys_MoneyTran"}), QString());
  // A different currency is planted and the table is empty, so the 人民币 expected after the load can
  // come from neither: it is the fallback.
  mdlSystem::gBaseMoney = QStringLiteral("美元");
  mdlSystem::InitSysParms(*core::gDbAdo);
  QVERIFY(mdlSystem::gMoneyDict.IsEmpty());
  QCOMPARE(mdlSystem::gBaseMoney, QStringLiteral("人民币"));
  // Gives the shared set a base currency again, with a rate of 1.
  QCOMPARE(paramstest::Exec(*db, {"Insert Into Sys_MoneyTran (ID, BaseUnit, Name, XS, OrderNo) Values (1, '人民币', '人民币', 1, 1)"}),
           QString());
}

// Moves one member up through the grades by amount and checks the grade and discount written to
// its row.
void TestValueLists::memberGrades() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = use(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Delete From Member", "Insert Into Member (ID, Code, Name) Values (1, '0001', '张三')"}),
           QString());
  const auto grade = [db] {
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select MemGrade, YHAgio From Member Where ID=1"));
    return rs->Text(QStringLiteral("MemGrade")) + '@' + rs->Dec(QStringLiteral("YHAgio")).toString();
  };
  // An amount of 0 reaches no grade: the call returns false and the row keeps its empty grade and
  // discount 1.
  QVERIFY(!mdlSystem::UpdateMemberGrade(*core::gDbAdo, 1, core::Decimal(0)));
  QCOMPARE(grade(), QStringLiteral("@1"));
  QVERIFY(mdlSystem::UpdateMemberGrade(*core::gDbAdo, 1, core::Decimal(2000)));
  QCOMPARE(grade(), QStringLiteral("普通会员@1"));
  // 2000010000 millionths is 2000.01. Exactly 2000 still belongs to the lowest grade, and one
  // hundredth more reaches the next, so the upper bound of a grade is inclusive.
  QVERIFY(mdlSystem::UpdateMemberGrade(*core::gDbAdo, 1, core::Decimal::FromRaw(2000010000)));
  QCOMPARE(grade(), QStringLiteral("银卡会员@0.95"));
  QVERIFY(mdlSystem::UpdateMemberGrade(*core::gDbAdo, 1, core::Decimal(30000)));
  QCOMPARE(grade(), QStringLiteral("钻石会员@0.85"));
  // Read once per run: later edits of the grades are not seen.
  QCOMPARE(paramstest::Exec(*db, {"Update Mem_Grade Set Agio=0.5 Where ID=4"}), QString());
  QVERIFY(mdlSystem::UpdateMemberGrade(*core::gDbAdo, 1, core::Decimal(30000)));
  QCOMPARE(grade(), QStringLiteral("钻石会员@0.85"));
  // Restores the discount in the table, which the shared set keeps for later tests.
  QCOMPARE(paramstest::Exec(*db, {"Update Mem_Grade Set Agio=0.85 Where ID=4"}), QString());
}

TV_TEST_GUILESS_MAIN(TestValueLists)
#include "tst_valuelists.moc"
