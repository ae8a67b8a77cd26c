// The pop-up value editor's logic: list items and what they yield, the goods
// of a group, and the stock by warehouse with a missing row added once and
// the goods code bound.

#include <QtTest>

#include "records/PopParms.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using records::PopListItem;
using records::PopMode;

// Covers three separate parts: splitting a comma-separated text into items and turning a chosen
// item into its result, the query for goods, and the stock rows of one article. PopGoodsQuery only
// builds a statement with its parameters, which the test runs itself. LoadPopStock in contrast
// writes to the table while it loads, so calling it twice is part of the test.
class TestPopParms : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void numberedListItems();
  void goodsOfAGroup_data() { testsupport::AddEngineRows(); }
  void goodsOfAGroup();
  void stockRowsAddedOnceWithTheCodeBound_data() { testsupport::AddEngineRows(); }
  void stockRowsAddedOnceWithTheCodeBound();
};

void TestPopParms::numberedListItems() {
  const QList<PopListItem> items = records::PopListItems(QStringLiteral("12 现金,无号,abc 挂账"), PopMode::NumberedList);
  // The part before the blank is the number. "无号" has no blank, so it gets 0 and keeps its whole
  // text; "abc" is no number, so it gives 0 and is dropped from the text.
  QCOMPARE(items, (QList<PopListItem>{{12, "现金"}, {0, "无号"}, {0, "挂账"}}));
  QCOMPARE(records::PopListResult(items[0], PopMode::NumberedList), QStringLiteral("12"));
  // Number 0 means none, and the result is empty rather than "0".
  QCOMPARE(records::PopListResult(items[1], PopMode::NumberedList), QString());
  QCOMPARE(records::PopListResult(items[2], PopMode::NumberedList), QString());
  const QList<PopListItem> plain = records::PopListItems(QStringLiteral("12 现金,b"), PopMode::List);
  // In List mode nothing is split off, so a leading number stays in the text and the text itself
  // is the result.
  QCOMPARE(plain, (QList<PopListItem>{{0, "12 现金"}, {0, "b"}}));
  QCOMPARE(records::PopListResult(plain[1], PopMode::List), QStringLiteral("b"));
  QVERIFY(records::PopListItems(QString(), PopMode::List).isEmpty());
}

void TestPopParms::goodsOfAGroup() {
  RECORDS_OPEN(b);
  for (const auto& [id, code, group] : QList<std::tuple<int, QString, int>>{{1, "B2", 5}, {2, "A1", 5}, {3, "C3", 6}})
    QVERIFY(b.insert("Pub_CJB", {{"ID", id}, {"Code", code}, {"Name", code}, {"GroupID", group}}));
  QVERIFY(b.insert("JXC_CK", {{"ID", 9}, {"Code", "09"}, {"Name", "主库"}, {"OrderNo", 9}}));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "主库"}, {"CLCode", "B2"}, {"UpAmount", 10}}));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 2}, {"CKName", "吧台"}, {"CLCode", "C3"}, {"DownAmount", 1}}));
  // This row has neither an upper nor a lower amount, so A1 is missing from the results whenever
  // the second argument is true.
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 3}, {"CKName", "主库"}, {"CLCode", "A1"}}));
  auto codes = [&](const records::PopQuery& q) {
    QStringList out;
    const core::RecordsetPtr rs = b.db().OpenRecordset(q.sql, q.params);
    // Returning the error as the only entry makes a failed statement readable in the comparison.
    if (!rs) return QStringList{b.db().LastError()};
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Text("Code");
    return out;
  };
  QCOMPARE(codes(records::PopGoodsQuery(5, false, {})), (QStringList{"A1", "B2"}));
  // Group 1 brings the goods of groups 5 and 6 alike, so it does not narrow the list.
  QCOMPARE(codes(records::PopGoodsQuery(1, false, {})), (QStringList{"A1", "B2", "C3"}));
  QCOMPARE(codes(records::PopGoodsQuery(0, true, {})), (QStringList{"B2", "C3"}));
  QCOMPARE(codes(records::PopGoodsQuery(0, true, {QStringLiteral("吧台")})), QStringList{"C3"});
  // B2 of group 5 has its limit in the other warehouse and C3 belongs to group 6, so nothing meets
  // both conditions.
  QCOMPARE(codes(records::PopGoodsQuery(5, true, {QStringLiteral("吧台")})), QStringList());
}

void TestPopParms::stockRowsAddedOnceWithTheCodeBound() {
  RECORDS_OPEN(b);
  // The row counts below hold only if these two are the sole warehouses.
  QVERIFY(b.exec("Delete From JXC_CK"));
  QVERIFY(b.insert("JXC_CK", {{"ID", 1}, {"Code", "01"}, {"Name", "主库"}, {"OrderNo", 2}}));
  QVERIFY(b.insert("JXC_CK", {{"ID", 2}, {"Code", "02"}, {"Name", "吧台"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 7}, {"CKName", "主库"}, {"CLCode", "O'K"}, {"Amount", 3}, {"UpAmount", 9}}));
  const QString code = QStringLiteral("O'K");
  QList<records::PopStockRow> rows = records::LoadPopStock(b.db(), code, {});
  QCOMPARE(rows.size(), 2);
  // 吧台 comes first by its OrderNo of 1. It had no stock row for this code, so the load added one
  // with amount 0.
  QCOMPARE(rows[0].ckName, QStringLiteral("吧台"));
  QCOMPARE(rows[0].amount, core::Decimal(0));
  QCOMPARE(rows[1].amount, core::Decimal(3));
  QCOMPARE(rows[1].upAmount, core::Decimal(9));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode = 'O''K'"), 2);
  // The second load finds both rows and adds none, as the unchanged count below confirms.
  QCOMPARE(records::LoadPopStock(b.db(), code, {}), rows);
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode = 'O''K'"), 2);
  // The user's warehouses only.
  rows = records::LoadPopStock(b.db(), code, QStringLiteral("ID In (1)"));
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].ckName, QStringLiteral("主库"));
}

TV_TEST_GUILESS_MAIN(TestPopParms)
#include "tst_popparms.moc"
