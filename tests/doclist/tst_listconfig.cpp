// A list's configuration from the shipped module rows: the module row, the
// record-type row that follows it, the defaults that Init / InitEx reset, and
// the caption and property-table texts, on both engines.

#include <QtTest>

#include "doclist/ListConfig.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using doclist::ListConfig;

// Tests that read a configuration go through Init or InitEx on the system database b.sys(), or
// through the record-type lookups. The caption and property-table tests need no database and work
// on plain values. Slots that need just the engine take their rows from AddEngineRows.
class TestListConfig : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void moduleRows_data();
  void moduleRows();
  void initExTables_data() { testsupport::AddEngineRows(); }
  void initExTables();
  void settersBeforeInitAreReset_data() { testsupport::AddEngineRows(); }
  void settersBeforeInitAreReset();
  void pickerGridTypeWithoutRowValue_data() { testsupport::AddEngineRows(); }
  void pickerGridTypeWithoutRowValue();
  void captionSuffix_data();
  void captionSuffix();
  void tablePropList_data();
  void recordTypeRows_data() { testsupport::AddEngineRows(); }
  void recordTypeRows();
  void tablePropList();
};

// soft and sysVer go into Init; the other columns after engine are what the configuration must
// hold afterwards.
void TestListConfig::moduleRows_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("soft");
  QTest::addColumn<int>("sysVer");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("view");
  QTest::addColumn<QString>("group");
  QTest::addColumn<int>("gridType");
  QTest::addColumn<int>("msgID");
  QTest::addColumn<QString>("navIndex");
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "members") << engine << 3 << 3 << "Member" << "v_member" << "Mem_Group" << 3001 << 1189 << "";
    QTest::newRow(e + "customers") << engine << 2 << 3 << "Pub_Customer" << "v_pub_customer" << "Pub_CusGroup" << 2013
                                   << 1190 << "";
    // Two empty results in one row: this module has no view name, and its right id stays 0.
    QTest::newRow(e + "vendors") << engine << 1 << 3 << "Pub_Vender" << "" << "Pub_VenGroup" << 1001 << 0 << "";
    QTest::newRow(e + "staff") << engine << 7 << 3 << "RS_Employee" << "v_rs_employee" << "RS_EmpGroup" << 7001 << 1192
                               << "51";
    // An old system database reads no record-type row: no right id.
    QTest::newRow(e + "members, version 1") << engine << 3 << 1 << "Member" << "v_member" << "Mem_Group" << 3001 << 0
                                            << "";
  }
}

void TestListConfig::moduleRows() {
  QFETCH(int, soft);
  QFETCH(int, sysVer);
  DOCLIST_OPEN(b);
  ListConfig c;
  // The last argument is the picker flag; false means that the list is opened as a module window.
  doclist::Init(c, &b.sys(), sysVer, soft, false);
  QTEST(c.tableName, "table");
  QTEST(c.viewName, "view");
  QTEST(c.tableGroup, "group");
  QTEST(c.gridType, "gridType");
  // gridTypeInit is checked against the same column, because right after Init both must hold the
  // same number.
  QTEST(c.gridTypeInit, "gridType");
  QTEST(c.msgID, "msgID");
  QTEST(c.navIndex, "navIndex");
  // From here on the values are the same for every module: navigation and property area on, the
  // standard property table, and no configuration table, which only InitEx fills in.
  QCOMPARE(c.softID, soft);
  QVERIFY(c.showNav);
  QVERIFY(c.showProp);
  QCOMPARE(c.tabPropTable, QStringLiteral("TabPropInfo"));
  QVERIFY(c.cfgTable.isEmpty());
}

void TestListConfig::initExTables() {
  DOCLIST_OPEN(b);
  // An empty table name reads the TypeList row and hands "TypeList" back.
  {
    ListConfig c;
    // The name is left empty and passed as a variable, since InitEx writes the table it really
    // used back into it.
    QString table;
    doclist::InitEx(c, &b.sys(), 3, 261, table, false);
    QCOMPARE(table, QStringLiteral("TypeList"));
    QCOMPARE(c.cfgTable, QStringLiteral("TypeList"));
    QCOMPARE(c.tableName, QStringLiteral("YL_SP"));
    QCOMPARE(c.viewName, QStringLiteral("v_YL_SP"));
    QCOMPARE(c.parentKey, QStringLiteral("ID"));
    QCOMPARE(c.gridType, 2602);
    QCOMPARE(c.gridTypeG, 2601);
    QCOMPARE(c.caption, QStringLiteral("手牌设置"));
    // InitEx leaves the navigation area off here, whereas Init turns it on.
    QVERIFY(!c.showNav);
  }
  // The record-type table by its own column names, and its right id.
  {
    ListConfig c;
    QString table = QStringLiteral("DBTblList");
    doclist::InitEx(c, &b.sys(), 3, 3001, table, false);
    QCOMPARE(c.tableName, QStringLiteral("Member"));
    QCOMPARE(c.viewName, QStringLiteral("v_member"));
    // One column of the record-type row feeds both fields, so they must agree.
    QCOMPARE(c.tgField, QStringLiteral("GroupID"));
    QCOMPARE(c.parentKey, QStringLiteral("GroupID"));
    QCOMPARE(c.caption, QStringLiteral("会员资料"));
    QCOMPARE(c.msgID, 1189);
  }
  // Another spelling of the name is no record-type table: TypeList columns.
  {
    ListConfig c;
    QString table = QStringLiteral("dbtbllist");
    doclist::InitEx(c, &b.sys(), 3, 3001, table, false);
    QVERIFY(c.tableName.isEmpty());
    QVERIFY(c.parentKey.isEmpty());
    // The name is kept exactly as passed even though no list data was found under it.
    QCOMPARE(c.cfgTable, QStringLiteral("dbtbllist"));
  }
  // A table that is no configuration table reads nothing.
  {
    ListConfig c;
    QString table = QStringLiteral("Sys_Users");
    doclist::InitEx(c, &b.sys(), 3, 1, table, false);
    QVERIFY(c.tableName.isEmpty());
    // With no row read the grid type stays at 0, although the id passed was 1.
    QCOMPARE(c.gridType, 0);
  }
}

void TestListConfig::settersBeforeInitAreReset() {
  DOCLIST_OPEN(b);
  ListConfig c;
  // Every value set here is the opposite of its default, so a field that Init failed to reset
  // would show up below.
  c.showNav = false;
  c.showProp = false;
  c.sqlCont = QStringLiteral(" and GroupID=?");
  c.sqlContParams = {4};
  c.hideToolBarTop = 1;
  c.browState = 1;  // not reset
  doclist::Init(c, &b.sys(), 3, 3, false);
  QVERIFY(c.showNav);
  QVERIFY(c.showProp);
  QVERIFY(c.sqlCont.isEmpty());
  // The condition and its bound values must be cleared together; a leftover 4 would have no
  // placeholder to go to.
  QVERIFY(c.sqlContParams.isEmpty());
  QCOMPARE(c.hideToolBarTop, 0);
  QCOMPARE(c.browState, 1);
  // A software number 0 stores the number and nothing else.
  ListConfig zero;
  zero.showNav = false;
  doclist::Init(zero, &b.sys(), 3, 0, true);
  // The picker flag gives 0 + 10 = 10. That showNav is still false proves that the defaults were
  // not reset on this path.
  QCOMPARE(zero.gridType, 10);
  QVERIFY(!zero.showNav);
}

void TestListConfig::pickerGridTypeWithoutRowValue() {
  DOCLIST_OPEN(b);
  // QVariant() binds a Null for GridType, while the table name is filled in, so the row exists but
  // has no number to offer.
  QVERIFY2(b.sysExec(QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableName) Values (?,?,?,?)"),
                     {61, QStringLiteral("测试"), QVariant(), QStringLiteral("Member")}),
           qPrintable(b.error()));
  ListConfig c;
  doclist::Init(c, &b.sys(), 3, 61, true);
  QCOMPARE(c.gridType, 71);  // a Null grid type keeps the picker's number + 10
  ListConfig module;
  doclist::Init(module, &b.sys(), 3, 3, true);
  // Module 3 has a number in its row, and that replaces the picker's 3 + 10 = 13.
  QCOMPARE(module.gridType, 3001);
  QVERIFY(module.hasParent);
}

void TestListConfig::captionSuffix_data() {
  QTest::addColumn<int>("authState");
  QTest::addColumn<int>("browState");
  QTest::addColumn<QString>("caption");
  QTest::newRow("plain") << 0 << 0 << "会员";
  QTest::newRow("approval") << 1 << 0 << "会员[审批]";
  QTest::newRow("reminder") << 2 << 0 << "会员[提醒]";
  QTest::newRow("view only") << 0 << 2 << "会员[查看]";
  // Both suffixes would apply here; the view state is decided first and just one suffix is added.
  QTest::newRow("view only wins") << 1 << 1 << "会员[查看]";
}

void TestListConfig::captionSuffix() {
  QFETCH(int, authState);
  QFETCH(int, browState);
  ListConfig c;
  c.caption = QStringLiteral("会员");
  c.authState = authState;
  c.browState = browState;
  QTEST(doclist::WindowCaption(c), "caption");
  // The approval list and any view state from 1 up are read-only. A reminder list, authState 2,
  // gets a suffix but stays writable.
  QCOMPARE(doclist::IsReadOnlyList(c), authState == 1 || browState >= 1);
}

void TestListConfig::tablePropList_data() {
  QTest::addColumn<QStringList>("tables");
  QTest::addColumn<QString>("list");
  QTest::newRow("none") << QStringList{} << "";
  QTest::newRow("three") << QStringList{"A", "B", "C"} << "A|B|C";
  // An empty name in front leaves no separator, but an empty one at the end does: "", "B" gives
  // "B" and "A", "" gives "A|". A plain join would give "|B" for the first.
  QTest::newRow("empty first") << QStringList{"", "B"} << "B";
  QTest::newRow("empty last") << QStringList{"A", ""} << "A|";
}

void TestListConfig::tablePropList() {
  QFETCH(QStringList, tables);
  QTEST(doclist::TablePropList(tables), "list");
}

// The rows a list reads of a record type: its report templates in their
// order, its tables by grid type, its navigation lists by id.
void TestListConfig::recordTypeRows() {
  DOCLIST_OPEN(b);
  // ID and GridType differ on purpose. The templates and tables are looked up by 99002 and the
  // navigation list by 99001, so a query on the wrong column finds nothing.
  QVERIFY2(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, TableGroup, StrNavIndex) "
                                    "Values (?,?,?,?,?)"),
                     {99001, 99002, QStringLiteral("Member"), QStringLiteral("MemberGroup"), QStringLiteral("5,7")}),
           qPrintable(b.error()));
  // The template with order 2 goes in first and has the lower id, so neither insertion order nor
  // id order could pass for the sort by OrderNo.
  for (const auto& [id, file, order] : {std::tuple{99011, "b.rpt", 2}, std::tuple{99012, "a.rpt", 1}})
    QVERIFY2(b.sysExec(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values (?,?,?,?)"),
                       {id, 99002, QString::fromLatin1(file), order}),
             qPrintable(b.error()));
  const QList<doclist::ReportTemplate> t = doclist::ReportTemplates(b.sys(), 99002);
  QCOMPARE(t.size(), 2);
  QCOMPARE(t[0].fileName, QStringLiteral("a.rpt"));
  QCOMPARE(t[0].id.toInt(), 99012);
  QCOMPARE(t[1].fileName, QStringLiteral("b.rpt"));
  QVERIFY(doclist::ReportTemplates(b.sys(), 99003).isEmpty());
  const doclist::RecordTypeTables tables = doclist::TablesOfRecordType(b.sys(), 99002);
  QCOMPARE(tables.table, QStringLiteral("Member"));
  QCOMPARE(tables.groupTable, QStringLiteral("MemberGroup"));
  QVERIFY(doclist::TablesOfRecordType(b.sys(), 99003).table.isEmpty());
  // The fallback text makes a missing value fail as a readable mismatch instead of reading an
  // empty optional.
  QCOMPARE(doclist::NavIndexOfRecordType(b.sys(), 99001).value_or(QStringLiteral("none")), QStringLiteral("5,7"));
  // An unknown id gives no value at all here, while the two lookups above answer with empty data.
  QVERIFY(!doclist::NavIndexOfRecordType(b.sys(), 99003));
}

TV_TEST_GUILESS_MAIN(TestListConfig)
#include "tst_listconfig.moc"
