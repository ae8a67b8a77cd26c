// The goods list: the search strip's conditions, a search over every group,
// the data scope in every mode, the warehouse option and the pages in the
// layout's order, on both engines.

#include <QtTest>

#include "catalogue/GoodsList.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using catalogue::ListFilter;
using catalogue::SearchInput;

namespace {

// Reads one page, counted from 1, and returns its codes in list order. When there is no statement
// or the query fails, it returns a single marker entry instead, so the cause shows up in the
// failed QCOMPARE.
QStringList ListedCodes(findertest::Books& b, const ListFilter& f, int page = 1, int size = 100) {
  const auto list = catalogue::ListStatement(f);
  if (!list) return {QStringLiteral("NOTHING")};
  const core::RecordsetPtr rs = catalogue::OpenListPage(b.db(), *list, page, size);
  if (!rs) return {QStringLiteral("ERROR ") + b.db().LastError()};
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("Code"));
  return codes;
}

// Groups 3, 7, 8 and goods in each of them and outside every group.
bool Shelves(findertest::Books& b) {
  using cataloguetest::Goods;
  using cataloguetest::Group;
  // Group 9 lies beneath group 3, and goods 0401 has group 0, outside every group. The names are
  // chosen for the searches: "ab" occurs inside "Kebab" and at the start of "abc", and "500" sits
  // beside "50%".
  return Group(b, 3, 0, "03", "饮料") && Group(b, 7, 0, "07", "食品") && Group(b, 8, 0, "08", "服务") &&
         Group(b, 9, 3, "0301", "矿泉水类") && Goods(b, 1, "0101", "矿泉水", 9) && Goods(b, 2, "0102", "Kebab", 3) &&
         Goods(b, 3, "0201", "abc 饼干", 7) && Goods(b, 4, "0301", "xyz 足浴", 8) &&
         Goods(b, 5, "0401", "O'Brien 啤酒", 0) && Goods(b, 6, "0402", "50% 果汁", 3) &&
         Goods(b, 7, "0403", "500 毫升", 3);
}

SearchInput Typed(const QString& key, const QString& text) {
  SearchInput in;
  in.key = key;
  in.text = text;
  return in;
}

}  // namespace

class TestGoodsList : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void searchConditions_data();
  void searchConditions();
  void typedSearchSpansGroupsAndIsBound_data() { testsupport::AddEngineRows(); }
  void typedSearchSpansGroupsAndIsBound();
  void dateRangeIncludesBothDays_data() { testsupport::AddEngineRows(); }
  void dateRangeIncludesBothDays();
  void groupScopeAppliesInEveryMode_data() { testsupport::AddEngineRows(); }
  void groupScopeAppliesInEveryMode();
  void warehouseOptionOnCrowdedRootLoadsNothing();
  void pagesFollowLayoutOrder_data() { testsupport::AddEngineRows(); }
  void pagesFollowLayoutOrder();
  void fewMatchesReadThroughTheirIds_data();
  void fewMatchesReadThroughTheirIds();
};

void TestGoodsList::searchConditions_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("fromList");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("condition");
  QTest::addColumn<QVariantList>("params");
  // The C++ literal '\\' is a single backslash in the SQL. The typed text goes only into the bound
  // value, wrapped in a percent sign on each side.
  QTest::newRow("typed") << "Name" << false << "ab" << "Name Like ? ESCAPE '\\'" << QVariantList{"%ab%"};
  // The typed percent sign is escaped, so 50% becomes %50\%%, where only the first and last signs
  // are wildcards.
  QTest::newRow("wildcard typed") << "Name" << false << "50%" << "Name Like ? ESCAPE '\\'"
                                  << QVariantList{"%50\\%%"};
  QTest::newRow("empty box") << "Name" << false << "" << "" << QVariantList{};
  // The list entry for everything acts like an empty box: no text and no parameters, hence no
  // narrowing.
  QTest::newRow("所有 in the list") << "MtlType" << true << "所有" << "" << QVariantList{};
  QTest::newRow("list entry") << "Unit" << true << "瓶" << "Unit Like ? ESCAPE '\\'" << QVariantList{"%瓶%"};
  // The bound value is the entry's item data, 12, and not its caption; the comparison is exact
  // instead of Like.
  QTest::newRow("card type by item data") << "MemCardType" << true << "金卡" << "MemCardType = ?"
                                          << QVariantList{12};
  // A column name cannot be bound as a parameter, so a key that is no column name must yield no
  // condition at all.
  QTest::newRow("key no column") << "Name; Drop Table Pub_CJB" << false << "ab" << "" << QVariantList{};
}

void TestGoodsList::searchConditions() {
  QFETCH(QString, key);
  QFETCH(bool, fromList);
  QFETCH(QString, text);
  QFETCH(QString, condition);
  QFETCH(QVariantList, params);
  SearchInput in = Typed(key, text);
  in.fromList = fromList;
  // Set for every row, though just the card type row expects it back; the others show that it is
  // ignored.
  in.itemData = 12;
  const catalogue::SqlPiece c = catalogue::SearchCondition(in);
  QCOMPARE(c.text, condition);
  QCOMPARE(c.params, params);
}

void TestGoodsList::typedSearchSpansGroupsAndIsBound() {
  FINDER_OPEN(b);
  QVERIFY2(Shelves(b), qPrintable(b.error()));
  ListFilter f;
  f.groupIds = {8};  // the group selected in the tree does not narrow a search
  f.condition = catalogue::SearchCondition(Typed("Name", "ab"));
  // Both hits lie in groups 3 and 7, although group 8 is the selected one.
  QCOMPARE(ListedCodes(b, f), (QStringList{"0102", "0201"}));
  f.condition = catalogue::SearchCondition(Typed("Name", "O'Brien"));
  QCOMPARE(ListedCodes(b, f), QStringList{"0401"});
  // A typed "%" is a percent sign, not "anything".
  f.condition = catalogue::SearchCondition(Typed("Name", "50%"));
  // With the sign left as a wildcard, 0403 ("500 毫升") would be listed too.
  QCOMPARE(ListedCodes(b, f), QStringList{"0402"});
  // Without a condition the selected group (and those beneath it) is listed.
  f.condition = {};
  f.groupIds = {3, 9};
  // The caller passes the child group 9 itself; 0101 is listed because of it.
  QCOMPARE(ListedCodes(b, f), (QStringList{"0101", "0102", "0402", "0403"}));
}

void TestGoodsList::dateRangeIncludesBothDays() {
  FINDER_OPEN(b);
  using cataloguetest::Goods;
  QVERIFY(Goods(b, 1, "A1", "before", 0, {{"BillDate", QDateTime(QDate(2024, 1, 4), QTime(23, 59, 59))}}));
  QVERIFY(Goods(b, 2, "A2", "first", 0, {{"BillDate", QDateTime(QDate(2024, 1, 5), QTime(0, 0, 0))}}));
  QVERIFY(Goods(b, 3, "A3", "last", 0, {{"BillDate", QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59))}}));
  QVERIFY2(Goods(b, 4, "A4", "after", 0, {{"BillDate", QDateTime(QDate(2024, 2, 1), QTime(0, 0, 0))}}), qPrintable(b.error()));
  SearchInput in;
  in.key = QStringLiteral("BillDate");
  in.dateRange = true;
  in.start = QDate(2024, 1, 5);
  in.end = QDate(2024, 1, 31);
  ListFilter f;
  f.condition = catalogue::SearchCondition(in);
  // A1 ends one second before the first day and A4 starts at midnight after the last. An upper
  // bound of 31 January at 00:00 would lose A3.
  QCOMPARE(ListedCodes(b, f), (QStringList{"A2", "A3"}));
}

void TestGoodsList::groupScopeAppliesInEveryMode() {
  FINDER_OPEN(b);
  QVERIFY2(Shelves(b), qPrintable(b.error()));
  ListFilter f;
  f.scope = {3, 7};
  // Goods without a group stay visible under a scope, so 0401 is listed. 0101 is left out because
  // its group 9 is not named in the scope, even though its parent 3 is.
  QCOMPARE(ListedCodes(b, f), (QStringList{"0102", "0201", "0401", "0402", "0403"}));
  f.condition = catalogue::SearchCondition(Typed("Name", "z"));
  // Only 0301 ("xyz 足浴") matches, and its group 8 is outside the scope: a search widens the
  // selected group but not the scope.
  QCOMPARE(ListedCodes(b, f), QStringList{});
  // The goods with stock limits: the scope applies there too.
  for (const auto& [id, code] : {std::pair{1, "0102"}, {2, "0301"}, {3, "0401"}, {4, "0201"}})
    QVERIFY2(b.insert("JXC_CKCJB", {{"ID", id}, {"CKName", "总仓库"}, {"CLCode", code}, {"DownAmount", 2}}),
             qPrintable(b.error()));
  // A limit of 0 counts as no limit, so 0402 must stay off the warehouse list.
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 5}, {"CKName", "总仓库"}, {"CLCode", "0402"}, {"UpAmount", 0}}));
  f.condition = {};
  f.warehouseOnly = true;
  // 0301 has a lower limit as well, but the scope removes it.
  QCOMPARE(ListedCodes(b, f), (QStringList{"0102", "0201", "0401"}));
  f.userWarehouses = {QStringLiteral("前台")};
  // All stock rows above belong to another warehouse, so nothing remains for this user.
  QCOMPARE(ListedCodes(b, f), QStringList{});
}

// Needs no database or engine rows, since ListStatement only builds the statement. With no group
// selected, 20 children are still accepted and 21 give no statement; once a group is selected,
// even 30 are accepted.
void TestGoodsList::warehouseOptionOnCrowdedRootLoadsNothing() {
  ListFilter f;
  f.warehouseOnly = true;
  f.selectedChildCount = 21;
  QVERIFY(!catalogue::ListStatement(f).has_value());
  f.selectedChildCount = 20;
  QVERIFY(catalogue::ListStatement(f).has_value());
  f.selectedChildCount = 30;
  f.groupIds = {4};
  QVERIFY(catalogue::ListStatement(f).has_value());
}

void TestGoodsList::pagesFollowLayoutOrder() {
  FINDER_OPEN(b);
  using cataloguetest::Goods;
  // IDs run against the codes: the layout sorts by code.
  QVERIFY(Goods(b, 1, "C", "c", 0) && Goods(b, 2, "B", "b", 0) && Goods(b, 3, "A", "a", 0) &&
          Goods(b, 4, "D", "d", 0) && Goods(b, 5, "E", "e", 0));
  ListFilter f;
  // Sorting by ID would put C and B on this page.
  QCOMPARE(ListedCodes(b, f, 1, 2), (QStringList{"A", "B"}));
  QCOMPARE(ListedCodes(b, f, 2, 2), (QStringList{"C", "D"}));
  QCOMPARE(ListedCodes(b, f, 3, 2), QStringList{"E"});
  // The count covers the whole list, not one page.
  QCOMPARE(catalogue::CountList(b.db(), *catalogue::ListStatement(f)), 5);
}

void TestGoodsList::fewMatchesReadThroughTheirIds_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("warehouseOnly");
  QTest::addColumn<bool>("byIds");  // the page statement reads the ids first
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("typed text" + e) << engine << "饼" << false << true;
    QTest::newRow("text with a quote" + e) << engine << "O'B" << false << true;
    QTest::newRow("no condition" + e) << engine << "" << false << false;
    // Just one goods is expected here, yet the plain statement is used: a small count alone does
    // not switch to reading by ids, a search condition is needed.
    QTest::newRow("warehouse goods" + e) << engine << "" << true << false;
  }
}

// A page read through the ids of the goods a condition keeps holds the same
// goods in the same order as the plain statement, on every page.
void TestGoodsList::fewMatchesReadThroughTheirIds() {
  FINDER_OPEN(b);
  QFETCH(QString, text);
  QFETCH(bool, warehouseOnly);
  QFETCH(bool, byIds);
  QVERIFY2(Shelves(b), qPrintable(b.error()));
  // More goods whose codes run against their IDs, every third one matching.
  for (int i = 0; i < 30; ++i) {
    const QString name = i % 3 ? QStringLiteral("水%1").arg(i) : QStringLiteral("饼%1 O'Brien").arg(i);
    // IDs 100 to 129 get codes Z99 down to Z70, so a page that kept ID order would be seen at
    // once. Even numbers go to group 7 and odd ones to 3, both within the scope below.
    QVERIFY(cataloguetest::Goods(b, 100 + i, QStringLiteral("Z%1").arg(99 - i), name, i % 2 ? 3 : 7));
  }
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "总仓库"}, {"CLCode", "Z99"}, {"DownAmount", 2}}));
  ListFilter f;
  f.scope = {3, 7, 9};
  f.warehouseOnly = warehouseOnly;
  if (!text.isEmpty()) f.condition = catalogue::SearchCondition(Typed("Name", text));
  const auto list = catalogue::ListStatement(f);
  QVERIFY(list);
  // Either typed text finds 11 goods: the ten added above whose number divides by three, plus 0201
  // for "饼" or 0401 for "O'B".
  const qint64 count = catalogue::CountList(b.db(), *list);
  QVERIFY(count > 0);
  const catalogue::SqlPiece page = catalogue::PageStatement(*list, count);
  QCOMPARE(page.text != list->text, byIds);
  // The rewritten text must take the same values in the same order, as the parameters are bound
  // unchanged.
  QCOMPARE(page.params, list->params);
  // Many matches are read in the list's own order.
  QCOMPARE(catalogue::PageStatement(*list, catalogue::kFewListedGoods + 1).text, list->text);
  // A count of -1 means it is not known, and the plain statement is kept.
  QCOMPARE(catalogue::PageStatement(*list, -1).text, list->text);
  // Eleven matches at four a page give 4, 4 and 3, so the last, partly filled page is compared
  // too.
  for (int pageNo = 1; pageNo <= 3; ++pageNo) {
    QStringList plain, narrowed;
    // Reads the same page twice: -1 forces the plain statement, while the real count allows the
    // one through the ids. The explicit qint64 gives both pairs the same type, which the braced
    // list needs.
    for (const auto& [known, codes] : {std::pair{qint64(-1), &plain}, std::pair{count, &narrowed}}) {
      const core::RecordsetPtr rs = catalogue::OpenListPage(b.db(), *list, pageNo, 4, known);
      QVERIFY2(rs, qPrintable(b.db().LastError()));
      for (; !rs->Eof(); rs->MoveNext()) *codes << rs->Text(QStringLiteral("Code"));
    }
    QCOMPARE(narrowed, plain);
    // Later pages may rightly be empty, as with the single warehouse goods; the first must not be,
    // or two empty lists would pass as equal.
    if (pageNo == 1) QVERIFY(!plain.isEmpty());
  }
}

TV_TEST_GUILESS_MAIN(TestGoodsList)
#include "tst_goodslist.moc"
