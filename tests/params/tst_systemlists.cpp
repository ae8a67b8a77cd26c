// Bar lists, caption and name dictionaries, field lists, on both engines.

#include <QtTest>

#include "core/DbGlobals.h"
#include "params/mdlSystemLists.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace params::mdlSystem;
using params::CalcParmDict;
using params::clsCalcParm;

namespace {

// Builds a small set of tables on each engine and checks the lists and dictionaries read from
// them. The rows carry the awkward cases: empty and null names, a repeated key, a missing caption,
// and rows inserted out of their OrderNo. The tests that need tables call OPEN first, which
// creates a new database and puts it in the two globals that functions without a database argument
// depend on. A bar list of "|" means nothing was found, while empty text means the table could not
// be read.
const char* const kSchema = R"SQL(
CREATE TABLE Pub_TypeList (ID INTEGER PRIMARY KEY, Code VARCHAR(30), DataField VARCHAR(30), tblName VARCHAR(30));
CREATE TABLE Pub_TypeDetail (ID INTEGER PRIMARY KEY, ObjID INTEGER, Name VARCHAR(50), OrderNo INTEGER);
CREATE TABLE JXC_CK (ID INTEGER PRIMARY KEY, Name VARCHAR(50), OrderNo INTEGER, Pic BLOB, Memo MEMO);
CREATE TABLE GridDisp (ID INTEGER PRIMARY KEY, GridType INTEGER, OrderNo INTEGER, Key VARCHAR(50), Caption VARCHAR(50), Width INTEGER);
INSERT INTO Pub_TypeList VALUES (1, 'PayMode', '', '');
INSERT INTO Pub_TypeList VALUES (2, 'Empty', '', '');
INSERT INTO Pub_TypeDetail VALUES (10, 1, '现金', 2);
INSERT INTO Pub_TypeDetail VALUES (11, 1, '', 1);
INSERT INTO Pub_TypeDetail VALUES (12, 1, '刷卡', 3);
INSERT INTO Pub_TypeDetail VALUES (13, 1, NULL, 4);
INSERT INTO JXC_CK (ID, Name, OrderNo) VALUES (12, '主仓', 2);
INSERT INTO JXC_CK (ID, Name, OrderNo) VALUES (7, NULL, 1);
INSERT INTO GridDisp VALUES (1, 5, 2, 'Code', '编码', 900);
INSERT INTO GridDisp VALUES (2, 5, 1, 'Name', '名称', 1200);
INSERT INTO GridDisp VALUES (3, 5, 3, 'Remark', '', NULL);
INSERT INTO GridDisp VALUES (4, 5, 4, 'Code', '编码2', 500);
)SQL";

}  // namespace

class TestSystemLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void typeNameList_data() { engines(); }
  void typeNameList();
  void gridDispList_data() { engines(); }
  void gridDispList();
  void keyByCaption();
  void idNameDict_data() { engines(); }
  void idNameDict();
  void tableFieldList_data() { engines(); }
  void tableFieldList();

 private:
  void engines() { testsupport::AddEngineRows(); }
  bool open(int engine);
  QTemporaryDir dir_;
};

void TestSystemLists::init() {}

void TestSystemLists::cleanup() {
  // Both globals hold the same DbTool, so the database is let go only when both are reset.
  core::gDbAdo.reset();
  core::gDbSys.reset();
}

bool TestSystemLists::open(int engine) {
  // The folder is shared by the whole run. A new number for each open (l1.sys, l2.sys) keeps the
  // script from meeting tables that already exist.
  static int n = 0;
  auto db = std::make_shared<core::DbTool>();
  if (!testsupport::OpenFreshDatabase(*db, engine, dir_.path() + QStringLiteral("/l%1.sys").arg(++n))) return false;
  if (!db->ExecuteScript(QString::fromUtf8(kSchema))) {
    qWarning() << db->LastError();
    return false;
  }
  // Set only after the script has run, so a failed open leaves no half-built database in the
  // globals.
  core::gDbAdo = db;
  core::gDbSys = db;
  return true;
}

// A macro, because QFETCH declares a variable in the test itself and a failing QVERIFY returns
// only from the function it stands in. Engine 1 is PostgreSQL.
#define OPEN()                      \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  QVERIFY(open(engine))

void TestSystemLists::typeNameList() {
  OPEN();
  // The list starts as "|" and gains a bar and a name for each filled name. Details 11 (empty) and
  // 13 (null) add nothing, which leaves "|" + "|现金" + "|刷卡".
  QCOMPARE(GetTypeNameList(QStringLiteral("PayMode")), QStringLiteral("||现金|刷卡"));
  // The grids' lists ask by the lower-case column key; it once found nothing
  // on engines that compare text by case.
  QCOMPARE(GetTypeNameList(QStringLiteral("paymode")), QStringLiteral("||现金|刷卡"));
  QCOMPARE(GetTypeNameList(QStringLiteral("Empty")), QStringLiteral("|"));
  // The quote must stay part of the text sought. Read as SQL, the Or would match the stored types
  // and bring back their names.
  QCOMPARE(GetTypeNameList(QStringLiteral("x' Or '1'='1")), QStringLiteral("|"));
  QCOMPARE(GetTypeNameList(QString(), QStringLiteral("JXC_CK")), QStringLiteral("||主仓"));
  QCOMPARE(GetTypeNameList(QString(), QStringLiteral("NoTable")), QString());
}

void TestSystemLists::gridDispList() {
  OPEN();
  CalcParmDict dict;
  // Already in the dictionary under a key that the table also has, with another caption, to show
  // that loading does not overwrite it.
  auto kept = std::make_shared<clsCalcParm>();
  kept->Key = QStringLiteral("Name");
  kept->name = QStringLiteral("old");
  dict.Add(QStringLiteral("Name"), kept);
  // OrderNo decides the order, so row 2 comes before row 1. The list keeps the repeated Code,
  // while the dictionary holds it once.
  QCOMPARE(GetGridDispList(5, dict, QStringLiteral("Key")), QStringLiteral("|Name|Code|Remark|Code"));
  // Name and Code only: Remark has no caption and gets no entry.
  QCOMPARE(dict.Count(), 2);
  QCOMPARE(dict.Item(QStringLiteral("Name"))->name, QStringLiteral("old"));  // never replaced
  QCOMPARE(dict.Item(QStringLiteral("Code"))->name, QStringLiteral("编码"));    // first row wins
  // The null width of Remark leaves an empty place, so positions still match those of the key
  // list: the fourth entry, 500, belongs to the second Code.
  QCOMPARE(GetGridDispList(5, dict, QStringLiteral("Width")), QStringLiteral("|1200|900||500"));
  QCOMPARE(GetGridDispList(99, dict, QStringLiteral("Key")), QStringLiteral("|"));
  // A column the table lacks adds nothing for its rows; the captions still come.
  CalcParmDict fresh;
  QCOMPARE(GetGridDispList(5, fresh, QStringLiteral("NoColumn")), QStringLiteral("|"));
  QCOMPARE(fresh.Count(), 2);
}

void TestSystemLists::keyByCaption() {
  CalcParmDict dict;
  // Code and Code2 share a caption, so the lookup must settle on the one added first.
  for (const auto& [k, n] : {std::pair{"Code", "编码"}, std::pair{"Name", "名称"}, std::pair{"Code2", "编码"}}) {
    auto item = std::make_shared<clsCalcParm>();
    item->Key = QString::fromUtf8(k);
    item->name = QString::fromUtf8(n);
    dict.Add(item->Key, item);
  }
  QCOMPARE(GetFieldKeyByCaption(dict, QStringLiteral("编码")), QStringLiteral("Code"));
  QCOMPARE(GetFieldKeyByCaption(dict, QStringLiteral("名称")), QStringLiteral("Name"));
  QCOMPARE(GetFieldKeyByCaption(dict, QStringLiteral("name")), QString());  // exact
  QCOMPARE(GetFieldKeyByCaption(dict, QString()), QString());
}

void TestSystemLists::idNameDict() {
  OPEN();
  CalcParmDict dict;
  QCOMPARE(LoadIDNameDict(*core::gDbAdo, QStringLiteral("JXC_CK"), dict), QString());
  QCOMPARE(dict.Count(), 2);
  // The key is the ID followed by "K". Row 12 was inserted first, so 7K at the front proves the
  // sorting.
  QCOMPARE(dict.KeyAt(0), QStringLiteral("7K"));  // OrderNo order
  // A null name still gets an entry here, whereas the bar list of the same table leaves it out.
  QCOMPARE(dict.Item(QStringLiteral("7K"))->name, QString());
  QCOMPARE(dict.Item(QStringLiteral("12K"))->name, QStringLiteral("主仓"));
  // Loading again into a filled dictionary must not double its entries.
  LoadIDNameDict(*core::gDbAdo, QStringLiteral("JXC_CK"), dict);
  QCOMPARE(dict.Count(), 2);
  QCOMPARE(GetFieldKeyByCaption(dict, QStringLiteral("主仓")), QStringLiteral("12K"));
}

void TestSystemLists::tableFieldList() {
  OPEN();
  // The BLOB column Pic is left out, while the memo column stays.
  QCOMPARE(GetTableFieldList(QStringLiteral("JXC_CK")), QStringLiteral("ID,Name,OrderNo,Memo"));
  QCOMPARE(GetTableFieldList(QString()), QString());
  QCOMPARE(GetTableFieldList(QStringLiteral("NoTable")), QString());
}

TV_TEST_GUILESS_MAIN(TestSystemLists)
#include "tst_systemlists.moc"
