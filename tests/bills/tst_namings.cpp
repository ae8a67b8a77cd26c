// The registry of what names a keyed record (bills::Namings) against the
// shipped account-set template, on both engines: every table and column it
// names is there, the statements built from it run for every kind, and a
// record's rows are read as what keeps it or as its own parts.

#include <QtTest>

#include "bills/Namings.h"
#include "bills/helpers/BillsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestNamings : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyNamingIsInTheTemplate_data() { testsupport::AddEngineRows(); }
  void everyNamingIsInTheTemplate();
  void everyWarehouseColumnIsNamed_data() { testsupport::AddEngineRows(); }
  void everyWarehouseColumnIsNamed();
  void statementsRunForEveryKind_data() { testsupport::AddEngineRows(); }
  void statementsRunForEveryKind();
  void stockThatHoldsNothingIsAPart_data() { testsupport::AddEngineRows(); }
  void stockThatHoldsNothingIsAPart();
};

// A table or a column spelt wrong names nothing, silently: the carry, the
// delete and the books would all pass over it.
void TestNamings::everyNamingIsInTheTemplate() {
  BILLS_OPEN(b);
  for (const bills::RecordKind kind : bills::AllKinds()) {
    const bills::KindInfo& k = bills::InfoOf(kind);
    const QStringList columns = b.db().TableColumns(QString::fromLatin1(k.table));
    QVERIFY2(columns.contains(QString::fromLatin1(k.keyColumn), Qt::CaseInsensitive), k.table);
    QVERIFY2(!k.nameColumn || columns.contains(QString::fromLatin1(k.nameColumn), Qt::CaseInsensitive), k.table);
    QStringList lacking;
    const QList<bills::Naming> there = bills::NamingsIn(b.db(), kind);
    for (const bills::Naming& n : bills::NamingsOf(kind)) {
      bool found = false;
      for (const bills::Naming& t : there)
        found = found || (qstrcmp(t.table, n.table) == 0 && t.keyColumn == n.keyColumn && t.idColumn == n.idColumn);
      if (!found) lacking << QString::fromLatin1(n.table);
    }
    QVERIFY2(lacking.isEmpty(), qPrintable(bills::KindTable(kind) + QStringLiteral(": ") + lacking.join(',')));
  }
}

// Rows name a warehouse by its name in a column of one of three names; a
// table of the set with such a column that the registry leaves out keeps no
// warehouse: the value list deleted one its assets still lay in.
void TestNamings::everyWarehouseColumnIsNamed() {
  BILLS_OPEN(b);
  QStringList lacking;
  for (const char* name : {"CKName", "InCK", "OutCK"}) {
    const QString column = QString::fromLatin1(name);
    const QStringList tables = b.db().TablesWithColumn(column);
    QVERIFY(!tables.isEmpty());
    for (const QString& table : tables) {
      bool named = false;
      for (const bills::Naming& n : bills::NamingsOf(bills::RecordKind::Warehouse))
        named = named || (table.compare(QString::fromLatin1(n.table), Qt::CaseInsensitive) == 0 && n.keyColumn &&
                          column.compare(QString::fromLatin1(n.keyColumn), Qt::CaseInsensitive) == 0);
      if (!named) lacking << table + QLatin1Char('.') + column;
    }
  }
  QVERIFY2(lacking.isEmpty(), qPrintable(lacking.join(',')));
}

// What keeps a record, its refusal and its parts, for a record of every kind.
void TestNamings::statementsRunForEveryKind() {
  BILLS_OPEN(b);
  for (const bills::RecordKind kind : bills::AllKinds()) {
    const QString table = bills::KindTable(kind);
    const QVariant kept = b.scalar(QStringLiteral("Select Count(*) From %1 Where %2").arg(table, bills::KeptCondition(b.db(), kind, table)));
    QVERIFY2(kept.isValid(), qPrintable(table + QStringLiteral(": ") + b.error()));
    const bills::RecordKey record{99, QStringLiteral("K99"), QStringLiteral("名")};
    QVERIFY2(bills::KeepersOf(b.db(), kind, record), qPrintable(table + QStringLiteral(": ") + b.error()));
    QVERIFY2(bills::DeleteParts(b.db(), kind, record), qPrintable(table + QStringLiteral(": ") + b.db().LastError()));
    QVERIFY2(bills::RowsNamingKey(b.db(), kind, QStringLiteral("K99"), QStringLiteral("名"), true) == 0, qPrintable(table));
  }
}

// Goods 0501: a stock row of 3 in 吧台 keeps it; a row of its limits alone
// (nothing in stock) and its picture are its own parts and go with it.
void TestNamings::stockThatHoldsNothingIsAPart() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("0501", "矿泉水"));
  const qint64 id = b.scalar("Select ID From Pub_CJB Where Code='0501'").toLongLong();
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "0501"}, {"Amount", testsupport::V("3")}}));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 2}, {"CKName", "总仓库"}, {"CLCode", "0501"}, {"UpAmount", testsupport::V("9")}}));
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 1}, {"ObjID", id}}));
  const bills::RecordKey goods{id, QStringLiteral("0501"), {}};
  auto keepers = bills::KeepersOf(b.db(), bills::RecordKind::Goods, goods);
  QVERIFY(keepers && keepers->size() == 1);
  QCOMPARE(keepers->first().table, QStringLiteral("JXC_CKCJB"));
  QCOMPARE(keepers->first().rows, 1);
  QCOMPARE(bills::KeptRefusal(bills::RecordKind::Goods, goods, *keepers),
           QStringLiteral("商品资料[0501]已被库存(JXC_CKCJB)使用，不能删除！"));
  QVERIFY(b.exec("Update JXC_CKCJB Set Amount=0 Where ID=1"));
  keepers = bills::KeepersOf(b.db(), bills::RecordKind::Goods, goods);
  QVERIFY(keepers && keepers->isEmpty());
  QVERIFY(bills::DeleteParts(b.db(), bills::RecordKind::Goods, goods));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode='0501'"), 0);
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg"), 0);
}

TV_TEST_GUILESS_MAIN(TestNamings)
#include "tst_namings.moc"
