// The bill manager's list statement: the whole-day range, the field filter
// by the kind of box and column, values bound (a quote in a typed value is
// searched for, not run), the key refused when it is not a plain name, and
// the statement by list source.

#include <QtTest>

#include "frontdesk/BillList.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using frontdesk::BillListFilter;

namespace {

// Both ends are plain dates. The tests expect them to be widened to 00:00:00 on the 14th and
// 23:59:59 on the 15th. No key is set here, so this filter used as it stands yields the range
// alone, with two parameters.
BillListFilter dayFilter() {
  BillListFilter f;
  f.start = QDate(2026, 12, 14);
  f.end = QDate(2026, 12, 15);
  return f;
}

}  // namespace

class TestBillList : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void fieldFilter_data();
  void fieldFilter();
  void statementBySource_data();
  void statementBySource();
  void filteredListOnEngine_data();
  void filteredListOnEngine();
};

void TestBillList::fieldFilter_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("typed");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QVariant>("itemData");
  QTest::addColumn<bool>("numeric");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("condition");  // after the range; "" = range alone
  // An invalid variant here means that no third parameter is expected after the two range bounds.
  QTest::addColumn<QVariant>("value");

  const QVariant none;
  QTest::newRow("typed text") << "Name" << true << "张" << none << false << true << " And Name like ?" << QVariant("%张%");
  QTest::newRow("typed box empty") << "Name" << true << "" << none << false << true << "" << none;
  // The text for "all" wins over the item data: 3 is present and the column is numeric, yet no
  // condition is added.
  QTest::newRow("all") << "Code" << false << "所有" << QVariant(3) << true << true << "" << none;
  QTest::newRow("list empty") << "Code" << false << "" << none << false << true << "" << none;
  // In a text column the shown text is searched for and the item data 7 plays no part.
  QTest::newRow("list text column") << "Code" << false << "A1" << QVariant(7) << false << true << " And Code like ?" << QVariant("%A1%");
  // In a number column the item data is compared for equality and the shown text is ignored.
  QTest::newRow("list number column") << "CusType" << false << "散客" << QVariant(2) << true << true << " And CusType=?" << QVariant(2);
  // Without item data there is no number to compare with, so the filter is refused, even though
  // the text "2" looks like one.
  QTest::newRow("number column typed over") << "CusType" << false << "2" << none << true << false << "" << none;
  // The card type goes by its item data alone: neither the empty text nor the unset numeric flag
  // keeps the condition out.
  QTest::newRow("card type empty box") << "MemCardType" << false << "" << QVariant(4) << false << true << " And MemCardType=?" << QVariant(4);
  // The key is recognised in any case. With nothing chosen it is refused, where the "list empty"
  // row for Code passes with the range alone.
  QTest::newRow("card type none chosen") << "memcardtype" << false << "" << none << false << false << "" << none;
  // A column name cannot be bound as a parameter and has to stand in the statement itself, hence
  // the refusal of anything but a name.
  QTest::newRow("key not a name") << "Code=1 Or 1" << true << "x" << none << false << false << "" << none;
}

void TestBillList::fieldFilter() {
  QFETCH(QString, key);
  QFETCH(bool, typed);
  QFETCH(QString, text);
  QFETCH(QVariant, itemData);
  QFETCH(bool, numeric);
  QFETCH(bool, ok);
  QFETCH(QString, condition);
  QFETCH(QVariant, value);
  BillListFilter f = dayFilter();
  f.key = key;
  f.typed = typed;
  f.text = text;
  f.itemData = itemData;
  f.numericColumn = numeric;
  const auto w = frontdesk::BillListWhere(f);
  QCOMPARE(w.ok, ok);
  if (!ok) {
    QVERIFY(!w.error.isEmpty());
    return;
  }
  // The range ends in a space and each condition starts with one, so the joined text holds two
  // spaces before the second And.
  QCOMPARE(w.sql, QStringLiteral(" BillDate>=? And BillDate<=? ") + condition);
  QCOMPARE(w.params.value(0).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0)));
  QCOMPARE(w.params.value(1).toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
  // This count must hold before at(2) is read below; a failed QCOMPARE leaves the function, so the
  // index is never out of range.
  QCOMPARE(w.params.size(), value.isValid() ? 3 : 2);
  if (value.isValid()) QCOMPARE(w.params.at(2), value);
  // Nothing typed or chosen is pasted into the text.
  if (!text.isEmpty()) QVERIFY(!w.sql.contains(text));
}

void TestBillList::statementBySource_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<bool>("settled");
  QTest::addColumn<QString>("sql");
  const QString where = " BillDate>=? And BillDate<=? ";
  // A bare name is wrapped into a full Select, newest bill first.
  QTest::newRow("view") << "v_HotelSFB" << false << "Select * From  v_HotelSFB  Where " + where + " Order By BillDate Desc";
  // A source that is already a Select is extended with And, so it has to bring its own Where; no
  // Order By is added to it.
  QTest::newRow("select kept as written")
      << "Select * From Hotel_Order Where IsSys=0" << false << "Select * From Hotel_Order Where IsSys=0 And " + where;
  QTest::newRow("select in any case") << "SELECT * FROM Hotel_Order WHERE 1=1" << false
                                      << "SELECT * FROM Hotel_Order WHERE 1=1 And " + where;
  QTest::newRow("settled reads a view") << "v_HotelSFB" << true
                                        << "Select * From  v_HotelSFB  Where " + where + " Order By BillDate Desc";
}

void TestBillList::statementBySource() {
  QFETCH(QString, source);
  QFETCH(bool, settled);
  QFETCH(QString, sql);
  const auto q = frontdesk::BillListQuery(source, settled, dayFilter());
  QVERIFY(q.ok);
  QCOMPARE(q.sql, sql);
  QCOMPARE(q.params.size(), 2);
  // Without a source there is nothing to select from, and the query reports failure.
  QVERIFY(!frontdesk::BillListQuery(QString(), false, dayFilter()).ok);
}

void TestBillList::filteredListOnEngine_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("bills");  // newest first
  const QList<QPair<QString, QStringList>> cases{
      {"", {"YD3", "YD2"}},
      {"王", {"YD2"}},
      {"x' Or '1'='1", {}},
  };
  // Every case runs once for each engine, 0 being SQLite and 1 PostgreSQL, with the engine put
  // into the row name to keep the names distinct.
  for (const auto& [typed, bills] : cases)
    for (int engine : {0, 1})
      QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(engine ? "pg" : "sqlite", typed))) << engine << typed << bills;
}

void TestBillList::filteredListOnEngine() {
  QFETCH(QString, typed);
  QFETCH(QStringList, bills);
  ROOMS_OPEN(d);
  // YD1 the day before the range, YD2 and YD3 on its first and last second.
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Name", "王一"}, {"BillDate", QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59))}}));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 2}, {"BillCode", "YD2"}, {"Name", "王二"}, {"BillDate", QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0))}}));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 3}, {"BillCode", "YD3"}, {"Name", "李三"}, {"BillDate", QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59))}}));
  BillListFilter f = dayFilter();
  f.key = "Name";
  f.typed = true;
  f.text = typed;
  // The source is a bare table name, so the statement gets its descending order from
  // BillListQuery.
  const auto q = frontdesk::BillListQuery("Hotel_Order", false, f);
  QVERIFY2(q.ok, qPrintable(q.error));
  auto rs = d.db().OpenRecordset(q.sql, q.params);
  QVERIFY(rs);
  QStringList got;
  for (; !rs->Eof(); rs->MoveNext()) got << rs->Field("BillCode").toString();
  // The list comparison checks the order too: YD3 has to come before YD2. For 王 only YD2 is left,
  // since YD1 has the name but lies one second before the range.
  QCOMPARE(got, bills);
}

TV_TEST_GUILESS_MAIN(TestBillList)
#include "tst_billlist.moc"
