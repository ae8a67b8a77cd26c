// The search bar, the navigation tree and the duplicate lists: conditions
// with bound values, run on both engines: a day's range, literal matches of
// quotes and wildcards, text in a number field, department columns, the
// selected group kept on request.

#include <QtTest>

#include "core/db/Recordset.h"
#include "doclist/ListConfig.h"
#include "doclist/ListQuery.h"
#include "doclist/ListSearch.h"
#include "doclist/helpers/DocListDb.h"
#include "support/BooksCheck.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using doclist::SearchBarInput;
using doclist::SearchType;

namespace {

// Sets neither view nor group table, so the statement reads the named table directly. The GroupID
// key is there for callers that pass it on to a condition.
doclist::ListConfig ListOf(const QString& table) {
  doclist::ListConfig c;
  c.tableName = table;
  c.parentKey = QStringLiteral("GroupID");
  return c;
}

// Runs a condition the way a list would and returns one column of the rows, in ID order as no
// layout is set. A refused statement or a failed query comes back as a single marked entry, so it
// shows up in the comparison and cannot pass for an empty result. The new recordset is read from
// where it stands, without a rewind.
QStringList Found(doclisttest::ListDb& b, const doclist::ListConfig& c, const fields::SqlCondition& cond,
                  const QString& column = QStringLiteral("Code")) {
  // No groups are passed here: whatever group filter a test expects must come from the condition
  // itself.
  const doclist::LoadStatement st = doclist::BuildLoadStatement(c, cond, {}, 0, {});
  if (!st.ok) return {QStringLiteral("REFUSED ") + st.error};
  const core::RecordsetPtr rs = b.db().OpenRecordset(st.Sql(), st.params);
  if (!rs) return {QStringLiteral("ERROR ") + b.db().LastError()};
  QStringList out;
  for (; !rs->Eof(); rs->MoveNext()) out << rs->Text(column);
  return out;
}

}  // namespace

// searchBarTexts checks the text of the conditions alone; the other tests run theirs or read the
// layout from a database. Most go through Found, which joins the condition builders to
// BuildLoadStatement and so checks text, bound values and result in one step.
class TestListSearch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void searchBarTexts_data();
  void searchBarTexts();
  void oneDaySpansTheDay_data() { testsupport::AddEngineRows(); }
  void oneDaySpansTheDay();
  void typedValuesMatchLiterally_data();
  void typedValuesMatchLiterally();
  void navigation_data() { testsupport::AddEngineRows(); }
  void navigation();
  void duplicates_data() { testsupport::AddEngineRows(); }
  void searchColumnsOfLayout_data() { testsupport::AddEngineRows(); }
  void searchColumnsOfLayout();
  void duplicates();
};

void TestListSearch::searchBarTexts_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("value");
  QTest::addColumn<qint64>("item");  // -1: none picked
  QTest::addColumn<bool>("keepGroup");
  QTest::addColumn<QString>("text");
  const int date = int(SearchType::Date), num = int(SearchType::Number), text = int(SearchType::Text);
  // Without a field the result is empty even though the group was to be kept.
  QTest::newRow("no field") << "" << text << "x" << qint64(-1) << true << "";
  // A date search ignores the typed value and binds two limits taken from start and end.
  QTest::newRow("date") << "BillDate" << date << "" << qint64(-1) << false << " and BillDate>=? and BillDate<=?";
  // The entry 所有 means all, so the field is not compared. If the group is to be kept, as in the
  // next row, the group filter is all that remains.
  QTest::newRow("all") << "Name" << text << "所有" << qint64(-1) << false << "";
  QTest::newRow("all keeps the group") << "Name" << text << "所有" << qint64(-1) << true << " and GroupID In (3,7)";
  QTest::newRow("empty") << "Name" << text << "" << qint64(-1) << false << "";
  // The backslash is doubled only for the C++ literal; the statement contains a single one as the
  // escape character.
  QTest::newRow("text") << "Name" << text << "王" << qint64(-1) << false << " and Name like ? ESCAPE '\\'";
  QTest::newRow("number typed") << "TotalJE" << num << "12" << qint64(-1) << false << " and TotalJE=?";
  // The shown text is no number, yet the picked item's 12 turns the search into a comparison
  // instead of 1=0.
  QTest::newRow("number picked") << "TotalJE" << num << "十二" << qint64(12) << false << " and TotalJE=?";
  // Text that is no number finds nothing. Dropping the condition instead would show the whole list
  // as if it were the result.
  QTest::newRow("text in a number field") << "TotalJE" << num << "1 or 1=1" << qint64(-1) << false << " and 1=0";
  // MemCardType is compared for equality although its type is Text, where other text fields use
  // like.
  QTest::newRow("card type picked") << "MemCardType" << text << "金卡" << qint64(4) << false << " and MemCardType=?";
  // The card type field is recognised in any letter case, and the spelling given goes into the
  // statement unchanged.
  QTest::newRow("card type typed keeps the group")
      << "memcardtype" << text << "铁卡" << qint64(-1) << true << " and memcardtype=? and GroupID In (3,7)";
  // A field that is no column name gives an empty condition here, whereas NavigationCondition
  // answers such a field with 1=0.
  QTest::newRow("field that is no name") << "Name) or (1=1" << text << "x" << qint64(-1) << false << "";
}

void TestListSearch::searchBarTexts() {
  QFETCH(QString, field);
  QFETCH(int, type);
  QFETCH(QString, value);
  QFETCH(qint64, item);
  QFETCH(bool, keepGroup);
  SearchBarInput in;
  in.field = field;
  in.type = SearchType(type);
  in.value = value;
  // The dates are set for each row but matter only to the date search.
  in.start = in.end = QDate(2026, 5, 4);
  // For -1 itemData stays unset, which is how an entry that was typed rather than picked looks.
  if (item >= 0) in.itemData = item;
  const QList<qint64> groups = keepGroup ? QList<qint64>{3, 7} : QList<qint64>{};
  const fields::SqlCondition c = doclist::SearchBarCondition(in, QStringLiteral("GroupID"), groups);
  QTEST(c.text, "text");
  // Each question mark needs its value; one too many or too few would break the query when it is
  // bound.
  QCOMPARE(c.params.size(), int(c.text.count(QLatin1Char('?'))));
}

void TestListSearch::oneDaySpansTheDay() {
  DOCLIST_OPEN(b);
  // The times lie on both sides of the two limits of 4 May: one second before midnight, midnight
  // itself, the last second of the day and the next midnight.
  const QList<QPair<QString, QDateTime>> bills = {
      {"before", QDateTime(QDate(2026, 5, 3), QTime(23, 59, 59))},
      {"midnight", QDateTime(QDate(2026, 5, 4), QTime(0, 0, 0))},
      {"noon", QDateTime(QDate(2026, 5, 4), QTime(12, 30, 0))},
      {"last second", QDateTime(QDate(2026, 5, 4), QTime(23, 59, 59))},
      {"after", QDateTime(QDate(2026, 5, 5), QTime(0, 0, 0))},
  };
  int id = 0;
  // Each a settlement of nothing owed, with the departed bill it settles.
  for (const auto& [code, at] : bills) {
    // The counter is raised here, before the inserts, so both rows of a pass share one ID and the
    // bill can name its settlement, JS1 to JS5.
    const QString settlement = QStringLiteral("JS%1").arg(++id);
    QVERIFY2(b.insert(QStringLiteral("Hotel_SFB"), {{"ID", id}, {"Code", code}, {"BillCode", settlement}, {"BillDate", at}}),
             qPrintable(b.error()));
    QVERIFY2(b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", id}, {"BillCode", QStringLiteral("SPKD%1").arg(id)},
                                                     {"RZState", QStringLiteral("已经离店")}, {"RelBillCode", settlement}}),
             qPrintable(b.error()));
  }
  SearchBarInput in;
  in.field = QStringLiteral("BillDate");
  in.type = SearchType::Date;
  in.start = in.end = QDate(2026, 5, 4);
  // Start and end are the same date, so the upper limit has to reach the end of that day. Taken as
  // midnight it would find only the second bill.
  QCOMPARE(Found(b, ListOf(QStringLiteral("Hotel_SFB")), doclist::SearchBarCondition(in, {}, {})),
           (QStringList{"midnight", "noon", "last second"}));
}

void TestListSearch::typedValuesMatchLiterally_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("codes");
  // The engine rows are written out here because each engine needs the full set of searches. The
  // test body does not fetch the column itself and leaves it to DOCLIST_OPEN.
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "quote") << engine << "Name" << int(SearchType::Text) << "O'Brien" << QStringList{"M2"};
    // As a wildcard the percent sign would also find M5, whose name starts with 500.
    QTest::newRow(e + "percent") << engine << "Name" << int(SearchType::Text) << "50%" << QStringList{"M3"};
    // As a wildcard the underscore would also match the axb in M5.
    QTest::newRow(e + "underscore") << engine << "Name" << int(SearchType::Text) << "a_b" << QStringList{"M4"};
    // The search ignores letter case, and it has to do so on both engines.
    QTest::newRow(e + "letter case") << engine << "Name" << int(SearchType::Text) << "o'brien" << QStringList{"M2"};
    QTest::newRow(e + "number") << engine << "TotalJE" << int(SearchType::Number) << "50" << QStringList{"M3"};
    QTest::newRow(e + "text in a number field")
        << engine << "TotalJE" << int(SearchType::Number) << "1 or 1=1" << QStringList{};
    // A card type typed by its name once searched nothing: the list fell back
    // to every member.
    QTest::newRow(e + "card type typed by name") << engine << "MemCardType" << int(SearchType::Text) << "储值卡"
                                                 << QStringList{"M1", "M3"};
  }
}

void TestListSearch::typedValuesMatchLiterally() {
  QFETCH(QString, field);
  QFETCH(int, type);
  QFETCH(QString, typed);
  DOCLIST_OPEN(b);
  // The rows are near misses of one another. Brien lacks the O', and 储值卡A only begins with the
  // searched card type, so a like search on MemCardType would wrongly add M2. M4 and M5 have no
  // card type.
  const QList<QVariantMap> rows = {
      {{"ID", 1}, {"Code", "M1"}, {"Name", "Brien"}, {"TotalJE", 1}, {"MemCardType", "储值卡"}},
      {{"ID", 2}, {"Code", "M2"}, {"Name", "Pat O'Brien"}, {"TotalJE", 2}, {"MemCardType", "储值卡A"}},
      {{"ID", 3}, {"Code", "M3"}, {"Name", "50% off"}, {"TotalJE", 50}, {"MemCardType", "储值卡"}},
      {{"ID", 4}, {"Code", "M4"}, {"Name", "a_b"}, {"TotalJE", 4}},
      {{"ID", 5}, {"Code", "M5"}, {"Name", "500 axb"}, {"TotalJE", 5}},
  };
  // Each balance is the member's top-up.
  for (const QVariantMap& r : rows) {
    QVERIFY2(b.insert(QStringLiteral("Member"), r), qPrintable(b.error()));
    QVERIFY2(b.insert(QStringLiteral("Mem_Pay"), {{"ID", r["ID"]}, {"ObjID", r["ID"]}, {"BillCode", "CZ" + r["Code"].toString()},
                                                  {"JFValue", r["TotalJE"]}, {"JF", 0}}),
             qPrintable(b.error()));
  }
  SearchBarInput in;
  in.field = field;
  in.type = SearchType(type);
  in.value = typed;
  QTEST(Found(b, ListOf(QStringLiteral("Member")), doclist::SearchBarCondition(in, {}, {})), "codes");
}

void TestListSearch::navigation() {
  DOCLIST_OPEN(b);
  // E4's department begins like the searched one and contains quotes: it must not turn up in the
  // plain search, yet be found by its own full text.
  const QList<QVariantMap> staff = {
      {{"ID", 1}, {"Code", "E1"}, {"Name", "甲"}, {"GroupID", 3}, {"NewDepartMent", "前厅部"}},
      {{"ID", 2}, {"Code", "E2"}, {"Name", "乙"}, {"GroupID", 5}, {"NewDepartMent", "前厅部"}},
      {{"ID", 3}, {"Code", "E3"}, {"Name", "丙"}, {"GroupID", 3}, {"NewDepartMent", "客房部"}},
      {{"ID", 4}, {"Code", "E4"}, {"Name", "丁"}, {"GroupID", 7}, {"NewDepartMent", "前厅部' or '1'='1"}},
  };
  for (const QVariantMap& r : staff) QVERIFY2(b.insert(QStringLiteral("RS_Employee"), r), qPrintable(b.error()));
  const doclist::ListConfig c = ListOf(QStringLiteral("RS_Employee"));
  // The department list filters staff by their current department.
  auto nav = [&](const QString& value, bool listNode, const QList<qint64>& groups) {
    // The field passed is Department, while the rows fill only NewDepartMent. The results
    // therefore depend on the condition switching columns for RS_Employee.
    return Found(b, c, doclist::NavigationCondition(QStringLiteral("RS_Employee"), QStringLiteral("Department"), value,
                                                    listNode, c.parentKey, groups));
  };
  QCOMPARE(nav(QStringLiteral("前厅部"), false, {}), (QStringList{"E1", "E2"}));
  // E2 has the right department but group 5, so keeping groups 3 and 7 leaves E1.
  QCOMPARE(nav(QStringLiteral("前厅部"), false, {3, 7}), (QStringList{"E1"}));
  // The list node itself stands for no value: it removes the department filter, and kept groups
  // still apply, which leaves out E2 in the next line.
  QCOMPARE(nav(QString(), true, {}), (QStringList{"E1", "E2", "E3", "E4"}));
  QCOMPARE(nav(QString(), true, {3, 7}), (QStringList{"E1", "E3", "E4"}));
  QCOMPARE(nav(QStringLiteral("前厅部' or '1'='1"), false, {}), (QStringList{"E4"}));
  // Other lists compare the dictionary list's own field.
  const fields::SqlCondition other = doclist::NavigationCondition(
      QStringLiteral("Member"), QStringLiteral("MemGrade"), QStringLiteral("金卡"), false, QStringLiteral("GroupID"), {});
  QCOMPARE(other.text, QStringLiteral(" and MemGrade=?"));
  const fields::SqlCondition bad = doclist::NavigationCondition(
      QStringLiteral("Member"), QStringLiteral("Code;drop"), QStringLiteral("x"), false, QStringLiteral("GroupID"), {});
  // A field that is no column name selects nothing, so a bad entry in the tree cannot show the
  // whole list.
  QCOMPARE(bad.text, QStringLiteral(" and 1=0"));

  // The dictionary lists of the tree, in tree order.
  const QString sql = doclist::NavigationListSql(QStringLiteral("12,5"));
  QCOMPARE(sql, QStringLiteral("Select * From Pub_TypeList Where ID In (12,5) Order By ParentID, OrderNo"));
  QVERIFY2(b.db().OpenRecordset(sql), qPrintable(b.db().LastError()));
  // Either an empty statement or one without the word passes. The comparison is case sensitive, so
  // the "Or" in Order By and OrderNo does not count.
  QVERIFY(doclist::NavigationListSql(QStringLiteral("1) or (1=1")).isEmpty() ||
          !doclist::NavigationListSql(QStringLiteral("1) or (1=1")).contains(QStringLiteral("or")));
}

void TestListSearch::duplicates() {
  DOCLIST_OPEN(b);
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Cards,
                                    "two members share card number A: the duplicates search is to find them");
  const QList<QVariantMap> rows = {
      {{"ID", 1}, {"Code", "A"}, {"Name", "张三"}, {"GroupID", 1}},
      {{"ID", 2}, {"Code", "B"}, {"Name", "李四"}, {"GroupID", 1}},
      {{"ID", 3}, {"Code", "A"}, {"Name", "王五"}, {"GroupID", 2}},
  };
  for (const QVariantMap& r : rows) QVERIFY2(b.insert(QStringLiteral("Member"), r), qPrintable(b.error()));
  // Only group 1 gets a row. Member 3 is in group 2 and must still be found, as the join keeps
  // members whose group is missing.
  QVERIFY(b.insert(QStringLiteral("Mem_Group"), {{"ID", 1}, {"Code", "G1"}, {"Name", "一组"}}));
  doclist::ListConfig joined = ListOf(QStringLiteral("Member"));
  joined.tableGroup = QStringLiteral("Mem_Group");
  joined.tgField = QStringLiteral("GroupID");
  // The alias M is passed because the list is read through the join. IDs are compared since both
  // hits have the same Code.
  QCOMPARE(Found(b, joined, doclist::DuplicateCondition(QStringLiteral("Code"), QStringLiteral("Member"), "M"), "ID"),
           (QStringList{"1", "3"}));
  QCOMPARE(Found(b, ListOf(QStringLiteral("Member")),
                 doclist::DuplicateCondition(QStringLiteral("Name"), QStringLiteral("Member"), {})),
           QStringList{});
  // Pwd is not searched for duplicates. The answer is an empty condition, which BuildLoadStatement
  // would turn into the full list, so a caller has to check for it first.
  QVERIFY(doclist::DuplicateCondition(QStringLiteral("Pwd"), QStringLiteral("Member"), {}).isEmpty());
}

// The search bar offers the layout's columns marked for searching, in the
// layout's order; a key that is no column name stays out of the statement.
void TestListSearch::searchColumnsOfLayout() {
  DOCLIST_OPEN(b);
  const QString insert =
      QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SQLFlag) Values (?,?,?,?,?,?)");
  // The first two rows are stored against their OrderNo to show that the result is sorted. Of the
  // rest, "a b" is marked for searching but is no column name, Code is not marked, and Mobile
  // belongs to another layout.
  const QList<QVariantList> rows{{99001, 2, QStringLiteral("Name"), QStringLiteral("名称"), 0, 1},
                                 {99001, 1, QStringLiteral("InDate"), QStringLiteral("日期"), 7, 1},
                                 {99001, 3, QStringLiteral("a b"), QStringLiteral("坏列"), 0, 1},
                                 {99001, 4, QStringLiteral("Code"), QStringLiteral("编号"), 0, 0},
                                 {99002, 1, QStringLiteral("Mobile"), QStringLiteral("手机"), 0, 1}};
  for (const QVariantList& r : rows) QVERIFY2(b.sysExec(insert, r), qPrintable(b.error()));
  const QList<doclist::SearchColumn> c = doclist::SearchColumns(b.sys(), 99001);
  // QCOMPARE leaves the test when it fails, so the entries below are read only if there are two.
  QCOMPARE(c.size(), 2);
  QCOMPARE(c[0].key, QStringLiteral("InDate"));
  QCOMPARE(c[0].caption, QStringLiteral("日期"));
  QCOMPARE(c[0].dataType, 7);
  QCOMPARE(c[1].key, QStringLiteral("Name"));
  QCOMPARE(c[1].dataType, 0);
}

TV_TEST_GUILESS_MAIN(TestListSearch)
#include "tst_listsearch.moc"
