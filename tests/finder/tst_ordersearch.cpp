// The order finder's search: the period includes the start day's midnight,
// typed texts are bound, numeric panel fields compare numbers, and the
// money lists are ordered by partner, on both engines.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/FinderPages.h"
#include "finder/OrderSearch.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "finder/helpers/FinderDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using finder::FinderFilter;
using finder::PanelInput;

namespace {

// Checks the statement the order finder builds from a filter, and which bills that statement finds
// on each engine. March gives the base filter, kind 41 in JXC_IOCK from 1 to 31 March 2024, and a
// test changes only the fields it is about. Bill writes the bill headers, and Found runs the built
// text with its parameters and returns the codes in the order read. Conditions stay in a filter
// until it is reset, so tests start again from March between unrelated cases. The paging test goes
// through FinderPages and holds its rows against one uninterrupted read.
FinderFilter March(int orderType = 41) {
  FinderFilter f;
  f.orderType = orderType;
  f.table = QStringLiteral("JXC_IOCK");
  f.start = QDate(2024, 3, 1);
  f.end = QDate(2024, 3, 31);
  return f;
}

// A failed query comes back as one entry starting with ERROR. That keeps it apart from a search
// that finds nothing, which several tests expect, and shows the engine's message in the failed
// comparison.
QStringList Found(core::DbTool& db, const FinderFilter& f) {
  const finder::SqlPiece q = finder::FinderQuery(f);
  const core::RecordsetPtr rs = db.OpenRecordset(q.text, q.params);
  if (!rs) return {QStringLiteral("ERROR ") + db.LastError()};
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("Code"));
  return codes;
}

// Writes one bill header. ID, Code and BillDate are set after the extra fields are copied, so they
// replace entries of the same name in them.
bool Bill(findertest::Books& b, int id, const QString& code, const QDateTime& at, const QVariantMap& more = {}) {
  QVariantMap row = more;
  row.insert("ID", id);
  row.insert("Code", code);
  // The kind is filled in only when the caller gave none. The default 41 is also March's default,
  // so a plain bill falls within a plain search.
  if (!row.contains("OrderType")) row.insert("OrderType", 41);
  row.insert("BillDate", at);
  return b.insert("JXC_IOCK", row);
}

}  // namespace

// Qt Test runs a slot once for each row its _data partner adds. The statement, condition text and
// picker button tests need no database; the others open one per engine row.
class TestOrderSearch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void conditionTexts_data();
  void conditionTexts();
  void statementOfTheModes();
  void periodIncludesStartMidnight_data() { testsupport::AddEngineRows(); }
  void periodIncludesStartMidnight();
  void typedTextsAreBound_data() { testsupport::AddEngineRows(); }
  void typedTextsAreBound();
  void unpaidAndVoidFilters_data() { testsupport::AddEngineRows(); }
  void unpaidAndVoidFilters();
  void pagesKeepEveryBillOnceInOrder_data() { testsupport::AddEngineRows(); }
  void pagesKeepEveryBillOnceInOrder();
  void pickerListsLinesOfTheKind_data() { testsupport::AddEngineRows(); }
  void pickerListsLinesOfTheKind();
  void everyGoodsAndMoneyKindHasItsListLayout_data() { testsupport::AddEngineRows(); }
  void everyGoodsAndMoneyKindHasItsListLayout();
  void panelButtonsOpenTheirPickers_data();
  void panelButtonsOpenTheirPickers();
};

void TestOrderSearch::conditionTexts_data() {
  QTest::addColumn<int>("audit");
  QTest::addColumn<bool>("voidOnly");
  QTest::addColumn<QString>("text");
  // Even with nothing chosen the void bills are left out, because FlagE is -1 on them.
  QTest::newRow("all valid") << 0 << false << " And FlagE>-1";
  QTest::newRow("audited") << 1 << false << " And CheckFlag>0 And FlagE>-1";
  // Asking for void bills replaces the FlagE>-1 condition. Adding to it would ask for both at once
  // and find nothing.
  QTest::newRow("unaudited void") << 2 << true << " And CheckFlag=0 And FlagE=-1";
}

void TestOrderSearch::conditionTexts() {
  QFETCH(int, audit);
  QFETCH(bool, voidOnly);
  QFETCH(QString, text);
  FinderFilter f = March();
  f.auditIndex = audit;
  f.voidOnly = voidOnly;
  // 所有 stands for all bill makers and must add neither text nor a parameter.
  f.billMan = QStringLiteral("所有");
  // The filter has a kind and a period, yet neither appears in the expected text. FinderConditions
  // covers the remaining choices only, and FinderQuery has to add the rest.
  QCOMPARE(finder::FinderConditions(f).text, text);
  QVERIFY(finder::FinderConditions(f).params.isEmpty());
}

void TestOrderSearch::statementOfTheModes() {
  FinderFilter f = March();
  QVERIFY(!finder::FinderQuery(f).text.contains(QStringLiteral("Order By")));
  // Setting msgId to 1404 is the only change, so the order by partner and then date comes from
  // that number alone.
  f.msgId = 1404;
  QVERIFY(finder::FinderQuery(f).text.endsWith(QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate")));
  FinderFilter review = March(4089);
  review.table = QStringLiteral("HT_Auth");
  review.authMode = true;
  // The bill maker is set on purpose: in review mode the statement below has no condition for it,
  // nor for the kind or the void flag, only the period.
  review.billMan = QStringLiteral("张三");
  const finder::SqlPiece q = finder::FinderQuery(review);
  // The comparison is exact, including the two spaces before Order By, so a change of spacing in
  // the builder fails here too.
  QCOMPARE(q.text, QStringLiteral("Select * From HT_Auth Where BillDate >= ? And BillDate <= ?  Order By BillDate Desc"));
  FinderFilter bad = March();
  bad.table = QStringLiteral("JXC_IOCK; Delete From JXC_IOCK");
  // The table name is part of the text and cannot be bound. A name that is not a plain one gives
  // an empty piece, not a statement with something cut out.
  QVERIFY(finder::FinderQuery(bad).isEmpty());
}

void TestOrderSearch::periodIncludesStartMidnight() {
  FINDER_OPEN(b);
  // The bills sit one second either side of both ends. 2024 is a leap year, so 29 February
  // 23:59:59 is the last second before the period and must stay out.
  QVERIFY2(Bill(b, 1, "XS-0229", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))), qPrintable(b.error()));
  QVERIFY(Bill(b, 2, "XS-0301", QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0))));
  // Compared with the bare date, meaning midnight, this bill would be lost; the end of the period
  // has to reach 23:59:59 of the last day.
  QVERIFY(Bill(b, 3, "XS-0331", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))));
  QVERIFY(Bill(b, 4, "XS-0401", QDateTime(QDate(2024, 4, 1), QTime(0, 0, 0))));
  // Well inside the period but of kind 31, so only the kind condition can keep it out.
  QVERIFY(Bill(b, 5, "CG-0310", QDateTime(QDate(2024, 3, 10), QTime(8, 0)), {{"OrderType", 31}}));
  QCOMPARE(Found(b.db(), March()), (QStringList{"XS-0301", "XS-0331"}));
}

void TestOrderSearch::typedTextsAreBound() {
  FINDER_OPEN(b);
  const QDateTime at(QDate(2024, 3, 5), QTime(10, 0));
  QVERIFY2(Bill(b, 1, "XS-1", at, {{"BillMan", "O'Brien"}, {"FKType", 1}, {"Remark", "50%"}}), qPrintable(b.error()));
  QVERIFY(Bill(b, 2, "XS-2", at, {{"BillMan", "张三"}, {"FKType", 2}, {"Remark", "500"}}));
  FinderFilter f = March();
  f.billMan = QStringLiteral("O'Brien");
  QCOMPARE(Found(b.db(), f), QStringList{"XS-1"});
  f = March();
  // The spaces around the code must be trimmed before comparing, or XS-2 would not be found.
  f.code = QStringLiteral(" XS-2 ");
  QCOMPARE(Found(b.db(), f), QStringList{"XS-2"});
  // Pasted between quotes this would make the condition true for each bill. As a bound value it is
  // just a code that no bill has.
  f.code = QStringLiteral("' Or '1'='1");
  QCOMPARE(Found(b.db(), f), QStringList{});
  // Without this reset the code above would stay in the filter and empty each of the panel results
  // that follow.
  f = March();
  f.showPanel = true;
  // FKType is a number, and the text is not one, so nothing may be found. Reading only its leading
  // 1 would wrongly give XS-1.
  f.panel = {{"FKType", PanelInput::Kind::TextBox, "1 or 1=1", {}}};
  QCOMPARE(Found(b.db(), f), QStringList{});
  f.panel = {{"FKType", PanelInput::Kind::TextBox, "2", {}}};
  QCOMPARE(Found(b.db(), f), QStringList{"XS-2"});
  // For a combo box the entry's value 1 is compared and not its caption 现金, which the numeric
  // column could not match.
  f.panel = {{"FKType", PanelInput::Kind::ComboBox, "现金", 1}};
  QCOMPARE(Found(b.db(), f), QStringList{"XS-1"});
  // The percent sign has to count as a plain character. As a wildcard "50%" would also match the
  // remark "500" and bring in XS-2.
  f.panel = {{"Remark", PanelInput::Kind::TextBox, "50%", {}}};
  QCOMPARE(Found(b.db(), f), QStringList{"XS-1"});
  // A panel that is hidden takes no part.
  f.showPanel = false;
  QCOMPARE(Found(b.db(), f), (QStringList{"XS-1", "XS-2"}));
}

void TestOrderSearch::unpaidAndVoidFilters() {
  FINDER_OPEN(b);
  const QDateTime at(QDate(2024, 3, 5), QTime(10, 0));
  // The customers the deliveries name are on file.
  QVERIFY2(b.insert("Pub_Customer", {{"ID", 9001}, {"Code", "A"}, {"Name", "甲"}}) &&
               b.insert("Pub_Customer", {{"ID", 9002}, {"Code", "B"}, {"Name", "乙"}}),
           qPrintable(b.error()));
  QVERIFY2(Bill(b, 1, "XS-1", at, {{"TotalPrice", 100}, {"YSFMoney", 100}, {"CustomerCode", "B"}}), qPrintable(b.error()));
  QVERIFY(Bill(b, 2, "XS-2", at, {{"TotalPrice", 100}, {"YSFMoney", 40}, {"CustomerCode", "A"}}));
  // Void, and with no settled amount given, so it looks unpaid as well. It shows that the void
  // condition still holds when only unpaid bills are asked for.
  QVERIFY(Bill(b, 3, "XS-3", at, {{"TotalPrice", 100}, {"FlagE", -1}, {"CustomerCode", "A"}}));
  FinderFilter f = March();
  f.msgId = 1404;
  // XS-2 belongs to partner A and XS-1 to B, so the partner order puts the later ID first.
  QCOMPARE(Found(b.db(), f), (QStringList{"XS-2", "XS-1"}));
  f.unpaidOnly = true;
  // XS-2 has 100 - 40 = 60 open, while XS-1 has 100 - 100 = 0 and drops out.
  QCOMPARE(Found(b.db(), f), QStringList{"XS-2"});
  f.unpaidOnly = false;
  f.voidOnly = true;
  QCOMPARE(Found(b.db(), f), QStringList{"XS-3"});
}

// Bills that tie on partner and date are split across pages by their ID:
// read page by page, the list holds every found bill once, in the order of
// the whole search, and the sum row counts the bills not read yet.
void TestOrderSearch::pagesKeepEveryBillOnceInOrder() {
  FINDER_OPEN(b);
  QVERIFY2(b.insert("Pub_Customer", {{"ID", 9001}, {"Code", "A"}, {"Name", "甲"}}) &&
               b.insert("Pub_Customer", {{"ID", 9002}, {"Code", "B"}, {"Name", "乙"}}),
           qPrintable(b.error()));
  const QDateTime at(QDate(2024, 3, 5), QTime(10, 0));
  int total = 0;
  // Odd steps give 12 - id and even steps keep id, so the bills arrive as 11, 2, 9, 4, 7, 6, 5, 8,
  // 3, 10, 1. Each number occurs once, and total ends at 10 * 66 = 660.
  for (int id = 1; id <= 11; ++id) {
    // Inserted out of the order of their IDs, so the engine's own order is no help.
    const int bill = id % 2 ? 12 - id : id;
    // Bills 3, 6 and 9 are dated a day later, and bills 5 to 11 belong to A, the rest to B. The
    // money list therefore starts with A's earlier day, 5, 7, 8, 10, 11, then 6 and 9, before B's
    // bills begin.
    QVERIFY2(Bill(b, bill, QStringLiteral("XS-%1").arg(bill), bill % 3 ? at : at.addDays(1),
                  {{"TotalPrice", 10 * bill}, {"CustomerCode", bill > 4 ? "A" : "B"}, {"Customer", bill > 4 ? "甲" : "乙"}}),
             qPrintable(b.error()));
    total += 10 * bill;
  }
  for (const int msgId : {0, 1404}) {
    FinderFilter f = March();
    f.msgId = msgId;
    grid::FlexGridModel list;
    list.setCols(3);
    // Columns are tied to the query by key, so these must be names the query returns. Column 0
    // gets none, and the checks below read columns 1 and 2.
    list.setColKey(1, QStringLiteral("Code"));
    list.setColKey(2, QStringLiteral("TotalPrice"));
    list.setColDataType(2, grid::TypeDouble);
    grid::FlexGridModel footer;
    footer.setCols(3);
    // With no fixed rows, row 0 of the footer is the sum row itself, which is the row the checks
    // read.
    footer.setFixedRows(0);
    footer.setRows(1);
    finder::FinderPages pages;
    // The last argument is the page size: 11 bills come as 4, 4 and 3. A short last page shows
    // that the end is found without a full page.
    QVERIFY(pages.Open(b.db(), f, list, 4));
    QCOMPARE(list.Rows() - list.FixedRows(), 4);
    pages.UpdateFooter(list, footer);
    QCOMPARE(footer.TextMatrix(0, 2), QString::number(total));
    QCOMPARE(pages.LoadNext(list), 4);
    QCOMPARE(pages.LoadNext(list), 3);
    QVERIFY(pages.AllLoaded());
    // Calling again after the end adds nothing and returns 0, so a caller may go on asking.
    QCOMPARE(pages.LoadNext(list), 0);
    QStringList shown;
    for (int r = list.FixedRows(); r < list.Rows(); ++r) shown << list.TextMatrix(r, 1);
    // The same filter read in one go is the reference for the order, so the pages are compared
    // with the query and not with a list kept by hand.
    const finder::SqlPiece whole = finder::FinderPagedQuery(f);
    const core::RecordsetPtr rs = b.db().OpenRecordset(whole.text, whole.params);
    QVERIFY(rs);
    QStringList expected;
    for (; !rs->Eof(); rs->MoveNext()) expected << rs->Text(QStringLiteral("Code"));
    QCOMPARE(shown, expected);
    // The money list keeps its partner order; the plain finder reads by ID.
    if (msgId == 0)
      QCOMPARE(shown.first(), QStringLiteral("XS-1"));
    else
      QCOMPARE(shown.first(), QStringLiteral("XS-5"));
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 11);
    // The sum must still be 660 with all rows loaded; adding the loaded rows to a total that
    // already includes them would show here.
    pages.UpdateFooter(list, footer);
    QCOMPARE(footer.TextMatrix(0, 2), QString::number(total));
  }
}

void TestOrderSearch::pickerListsLinesOfTheKind() {
  FINDER_OPEN(b);
  const QDateTime at(QDate(2024, 3, 5), QTime(10, 0));
  QVERIFY2(Bill(b, 1, "RK-1", at, {{"OrderType", 31}, {"Vender", "O'Brien"}}), qPrintable(b.error()));
  QVERIFY(Bill(b, 2, "XS-1", at, {{"OrderType", 41}}));
  QVERIFY(Bill(b, 3, "RK-2", at, {{"OrderType", 31}, {"FlagE", -1}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 11}, {"BillCode", "RK-1"}, {"CLCode", "A1"}, {"Amount", 2}, {"Price", 5}}));
  // Of the four lines only the first may be listed. This one has EditFlag -1, the next belongs to
  // a bill of kind 41, and the last to a bill that is void.
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 12}, {"BillCode", "RK-1"}, {"CLCode", "A2"}, {"EditFlag", -1}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 13}, {"BillCode", "XS-1"}, {"CLCode", "A1"}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 14}, {"BillCode", "RK-2"}, {"CLCode", "A3"}}));
  const finder::PickerLines stock = finder::PickerLinesOf(31);
  QCOMPARE(stock.view, QStringLiteral("v_cjStock"));
  QCOMPARE(stock.gridType, 204);
  QCOMPARE(finder::PickerLinesOf(41).view, QStringLiteral("v_cjSale"));
  QCOMPARE(finder::PickerLinesOf(41).gridType, 319);
  FinderFilter f = March(31);
  // In pick mode the search runs on the view of lines instead of the header table, so one bill can
  // give several rows.
  f.table = stock.view;
  f.pickMode = true;
  const finder::SqlPiece q = finder::FinderQuery(f);
  const core::RecordsetPtr rs = b.db().OpenRecordset(q.text, q.params);
  QVERIFY2(rs, qPrintable(b.db().LastError()));
  QStringList lines;
  // Vender was written on the bill and CLCode on the line, so the joined text proves that a row
  // carries both.
  for (; !rs->Eof(); rs->MoveNext()) lines << rs->Text("Code") + "/" + rs->Text("CLCode") + "/" + rs->Text("Vender");
  QCOMPARE(lines, QStringList{"RK-1/A1/O'Brien"});
}

// The finder lists every shipped goods and money kind in a layout of its
// own: code and date first, every column one its header table has.
void TestOrderSearch::everyGoodsAndMoneyKindHasItsListLayout() {
  FINDER_OPEN(b);
  const core::RecordsetPtr kinds = b.sys().OpenRecordset(
      QStringLiteral("Select ID, GridType, TableName From OrderList Where TableName Like 'JXC%' Order By ID"));
  QVERIFY(kinds);
  int checked = 0;
  for (; !kinds->Eof(); kinds->MoveNext(), ++checked) {
    const QString kind = kinds->Text(QStringLiteral("ID"));
    const qint64 gridType = kinds->Int(QStringLiteral("GridType"));
    QVERIFY2(gridType > 0, qPrintable(kind));
    // Key is a reserved word in SQL, hence the brackets around the column name.
    const core::RecordsetPtr cols = b.sys().OpenRecordset(
        QStringLiteral("Select [Key] From GridDisp Where GridType=? Order By OrderNo"), {gridType});
    QVERIFY(cols);
    QStringList keys;
    // The unpaid amount and the settle columns are the money lists' own.
    for (; !cols->Eof(); cols->MoveNext())
      if (const QString key = cols->Text(QStringLiteral("Key"));
          !QStringList{"WSFMoney", "SFKFlag", "BCSFMoney"}.contains(key))
        keys << key;
    QVERIFY2(keys.size() > 2, qPrintable(kind));
    QCOMPARE(keys.mid(0, 2), (QStringList{"Code", "BillDate"}));
    const QString table = kinds->Text(QStringLiteral("TableName"));
    // Where 1=0 returns no rows, but the engine still has to resolve each column name. A layout
    // column missing from the table therefore fails the query, even when the table is empty.
    QVERIFY2(b.db().OpenRecordset(QStringLiteral("Select ") + keys.join(QLatin1Char(',')) + QStringLiteral(" From ") +
                                  table + QStringLiteral(" Where 1=0")),
             qPrintable(kind + QLatin1Char(' ') + b.db().LastError()));
  }
  // Without a lower bound the loop would also pass when the list of kinds came back empty.
  QVERIFY(checked >= 27);
}

// The "..." buttons of the filter panel: vendors, customers (members for
// edition 22) and goods; any other field opens nothing.
void TestOrderSearch::panelButtonsOpenTheirPickers_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("pickField");
  QTest::addColumn<int>("module");
  using K = finder::PanelPicker::Kind;
  // The field name is matched without regard to case, and pickField comes back in one fixed
  // spelling: "vender" and "Vender" both give "Vender".
  QTest::newRow("vendor") << "vender" << 0 << int(K::Record) << "Vender" << 1;
  QTest::newRow("vendor, any case") << "Vender" << 22 << int(K::Record) << "Vender" << 1;
  QTest::newRow("customer") << "customer" << 0 << int(K::Record) << "Customer" << 2;
  // Edition 22 changes only the module, from 2 to 3; the column picked from stays Customer.
  QTest::newRow("customer, edition 22") << "CUSTOMER" << 22 << int(K::Record) << "Customer" << 3;
  QTest::newRow("goods") << "CLCode" << 0 << int(K::Goods) << "clcode" << 0;
  QTest::newRow("other field") << "billman" << 0 << int(K::None) << "" << 0;
}

void TestOrderSearch::panelButtonsOpenTheirPickers() {
  QFETCH(QString, field);
  QFETCH(int, softID);
  QFETCH(int, kind);
  QFETCH(QString, pickField);
  QFETCH(int, module);
  const finder::PanelPicker p = finder::PanelPickerOf(field, softID);
  QCOMPARE(int(p.kind), kind);
  QCOMPARE(p.pickField, pickField);
  // Only a Record picker opens a module list, so the module 0 in the goods and other-field rows is
  // not compared with anything.
  if (p.kind == finder::PanelPicker::Kind::Record) {
    QCOMPARE(p.list.source, records::ListPick::Source::Module);
    QCOMPARE(p.list.id, module);
    QCOMPARE(p.list.mulInsert, 0);  // one pick closes the list
  }
}

TV_TEST_GUILESS_MAIN(TestOrderSearch)
#include "tst_ordersearch.moc"
