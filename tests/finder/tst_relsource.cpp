// The related-bill picker's search: the source of each bill kind, the
// search panel's conditions with every typed text bound, and the source
// query run on both engines.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/RelSource.h"
#include "finder/helpers/FinderDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using finder::QueryFieldInput;
using finder::RelSource;
using finder::SqlPiece;

namespace {

// Checks how the related-bill picker finds its source, builds its conditions and reads the bills.
// RelSourceOf turns the order type and related kind into a table with a partner condition,
// FieldConditionsOf turns the typed fields into conditions, and PanelCondition puts the date range
// before them. RelSourceQuery joins these into one statement, which CodesOf runs to get the codes.
// Values are bound by position, so text and parameters have to be passed on together and in the
// same order. A failed query gives an ERROR entry, so it cannot pass for an empty result.
QStringList CodesOf(core::DbTool& db, const SqlPiece& q) {
  QStringList codes;
  const core::RecordsetPtr rs = db.OpenRecordset(q.text, q.params);
  if (!rs) return {QStringLiteral("ERROR ") + db.LastError()};
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("Code"));
  return codes;
}

// The fixed fields are set after the extra ones and replace them. The date, 10 March 2024, lies
// inside the March range that typedTextsAreBound searches, so the panel's dates do not hide these
// bills.
bool AddIOCK(findertest::Books& b, int id, const QString& code, int type, const QVariantMap& more) {
  QVariantMap row = more;
  row.insert("ID", id);
  row.insert("Code", code);
  row.insert("OrderType", type);
  row.insert("BillDate", QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
  return b.insert("JXC_IOCK", row);
}

}  // namespace

// Only the three slots with engine rows open a database. The others compare the built text and
// parameters and run nothing.
class TestRelSource : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sources_data();
  void sources();
  void kindWithoutSources();
  void relationTableMustBeAName();
  void fieldConditions_data();
  void fieldConditions();
  void departmentOfTheUser();
  void panelWithoutDateFieldIsEmpty();
  void vendorSourcesOnBothEngines_data() { testsupport::AddEngineRows(); }
  void vendorSourcesOnBothEngines();
  void returnsListSettledSources_data() { testsupport::AddEngineRows(); }
  void returnsListSettledSources();
  void typedTextsAreBound_data() { testsupport::AddEngineRows(); }
  void typedTextsAreBound();
  void acceptanceBillsOrderedById();
};

void TestRelSource::sources_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("relKind");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("partner");
  QTest::addColumn<int>("kept");
  QTest::addColumn<QString>("lineTable");
  QTest::addColumn<int>("lineGridType");
  QTest::newRow("1 from 2") << 1 << 2 << "JXC_Order" << "(OrderType = 2)" << 2 << "JXC_OrderCJB" << 120;
  // This source takes approved bills only, so the status is a bound value and the row expects one
  // parameter although no partner is named.
  QTest::newRow("1 from 9: approved") << 1 << 9 << "JXC_Order" << "AuthStatus = ? And (OrderType = 9)" << 9
                                      << "JXC_OrderCJB" << 120;
  // A related kind of 0 selects the default source of the order type, here kind 5 of the same
  // vendor.
  QTest::newRow("1 default") << 1 << 0 << "JXC_Order" << "Vender = ? And (OrderType = 5)" << 5 << "JXC_OrderCJB" << 120;
  QTest::newRow("2") << 2 << 0 << "JXC_Order" << "Customer = ? And (OrderType = 3)" << 3 << "JXC_OrderCJB" << 120;
  QTest::newRow("31") << 31 << 0 << "JXC_Order" << "Vender = ? And (OrderType = 1)" << 1 << "JXC_OrderCJB" << 120;
  // The kept kind need not be the one searched: bills of kind 4 are read while 1 is kept, the same
  // value as in the default row above.
  QTest::newRow("31 from 4") << 31 << 4 << "JXC_Order" << "(OrderType = 4)" << 1 << "JXC_OrderCJB" << 120;
  // The brackets matter because And binds tighter than Or. Without them bills of kind 36 would be
  // found for each vendor, not only the given one.
  QTest::newRow("33") << 33 << 0 << "JXC_IOCK" << "Vender = ? And (OrderType = 31 Or OrderType = 36)" << 31
                      << "JXC_IOCKCJB" << 120;
  QTest::newRow("41") << 41 << 0 << "JXC_Order" << "Customer = ? And (OrderType = 2)" << 2 << "JXC_OrderCJB" << 120;
  QTest::newRow("42") << 42 << 0 << "JXC_IOCK" << "Customer = ? And (OrderType = 41 Or OrderType = 44)" << 41
                      << "JXC_IOCKCJB" << 120;
  QTest::newRow("51 from 11") << 51 << 11 << "JXC_Order" << "(OrderType = 11)" << 11 << "JXC_OrderCJB" << 120;
  QTest::newRow("71") << 71 << 0 << "JXC_IOCK" << "Vender = ? And (OrderType = 31)" << 31 << "JXC_IOCKCJB" << 120;
  // The lines of this source come from a view with a grid layout of its own, 37 instead of the 120
  // of the other line tables.
  QTest::newRow("71 from 101") << 71 << 101 << "JXC_SQD" << "(OrderType = 101)" << 101 << "v_JXC_SQDetail" << 37;
  QTest::newRow("81") << 81 << 0 << "JXC_IOCK" << "Customer = ? And (OrderType = 41 Or OrderType = 45)" << 41
                      << "JXC_IOCKCJB" << 120;
  // A source may have no partner condition, no kept kind and no line table. Such a row expects
  // empty texts and zeros, not an unset source.
  QTest::newRow("4702 plans") << 4702 << 4701 << "SC_JHD" << "" << 0 << "" << 0;
  // The column carries the prefix C because this source joins two tables, with C naming the
  // header; acceptanceBillsOrderedById checks that join.
  QTest::newRow("4703") << 4703 << 0 << "SC_YSD" << "C.SCCJ = ? " << 0 << "" << 0;
}

void TestRelSource::sources() {
  QFETCH(int, orderType);
  QFETCH(int, relKind);
  QFETCH(QString, table);
  QFETCH(QString, partner);
  QFETCH(int, kept);
  QFETCH(QString, lineTable);
  QFETCH(int, lineGridType);
  const auto s = finder::RelSourceOf(orderType, relKind, QStringLiteral("V"), QStringLiteral("C"));
  QVERIFY(s);
  QCOMPARE(s->table, table);
  QCOMPARE(s->partner.text, partner);
  QCOMPARE(s->keptKind, kept);
  QCOMPARE(s->lineTable, lineTable);
  QCOMPARE(s->lineGridType, lineGridType);
  // Each placeholder needs its own value. "Vender = ? And (OrderType = 5)" must bring one
  // parameter and "(OrderType = 2)" none, or the query could not be bound.
  QCOMPARE(s->partner.params.size(), int(partner.count(QLatin1Char('?'))));
}

void TestRelSource::kindWithoutSources() {
  // A kind with no related bills gives an unset optional rather than an empty source, so a caller
  // has to test it before use.
  QVERIFY(!finder::RelSourceOf(35, 0, {}, {}));
  QCOMPARE(finder::NoSourceMessage(), QStringLiteral("该类型订单无相关订单信息"));
}

void TestRelSource::relationTableMustBeAName() {
  QVERIFY(!finder::RelSourceOf(-1, -1, {}, {}, QStringLiteral("HTB; Drop Table HTB")));
  // With -1 for both kinds the table comes by name from the last argument, and it is accepted only
  // when it is a plain name.
  const auto s = finder::RelSourceOf(-1, -1, {}, {}, QStringLiteral("HTB"));
  QVERIFY(s);
  // Where 1=1 keeps the statement valid when there is neither a partner nor a panel condition to
  // put after Where.
  QCOMPARE(finder::RelSourceQuery(*s, {}, {}).text, QStringLiteral("Select * From HTB Where 1=1 Order By ID"));
}

void TestRelSource::fieldConditions_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("chosen");  // -1 none
  QTest::addColumn<int>("kind");    // 0 text, 1 number, 2 boolean
  QTest::addColumn<bool>("fuzzy");
  QTest::addColumn<QString>("condition");
  QTest::addColumn<QVariantList>("params");
  QTest::newRow("all adds nothing") << "Vender" << "所有" << -1 << 0 << false << "" << QVariantList{};
  QTest::newRow("empty adds nothing") << "Vender" << "" << -1 << 0 << false << "" << QVariantList{};
  QTest::newRow("equal") << "Vender" << "O'Brien" << -1 << 0 << false << " And Vender = ? " << QVariantList{"O'Brien"};
  // The typed % and _ are escaped so that they count as plain characters, and the wildcards around
  // them are added afterwards: 50%_x becomes %50\%\_x%.
  QTest::newRow("fuzzy contains, wildcards escaped")
      << "Vender" << "50%_x" << -1 << 0 << true << " And Vender like ? ESCAPE '\\' " << QVariantList{"%50\\%\\_x%"};
  // A semicolon splits the text, and each part is searched by containment even though fuzzy is
  // off. The brackets keep the Or inside the group when other conditions follow.
  QTest::newRow("parts make one group") << "Customer" << "a;b" << -1 << 0 << false
                                        << " And (Customer like ? ESCAPE '\\' Or Customer like ? ESCAPE '\\')"
                                        << QVariantList{"%a%", "%b%"};
  // For a number column the value of the chosen entry is compared, 7 here, and the caption 现金 is
  // not used.
  QTest::newRow("number by the chosen entry") << "FKType" << "现金" << 7 << 1 << false << " And FKType = ? "
                                              << QVariantList{7};
  // The column kind is text here, yet the entry's value 3 is used. GroupID is therefore treated by
  // its key, whatever kind is given.
  QTest::newRow("group by the chosen entry") << "GroupID" << "饮品" << 3 << 0 << false << " And GroupID = ? "
                                             << QVariantList{3};
  // No entry was chosen, so the typed text has no value to compare. 1=0 makes the search find
  // nothing, where dropping the condition would have listed everything.
  QTest::newRow("a text naming no entry finds nothing") << "GroupID" << "1 or 1=1" << -1 << 0 << false << " And 1=0 "
                                                        << QVariantList{};
  QTest::newRow("boolean skipped") << "IsOK" << "是" << 1 << 2 << false << "" << QVariantList{};
  // The key stands in the statement as a column name and cannot be bound, so a key that is not a
  // plain name loses its whole condition.
  QTest::newRow("a key that is no name is left out") << "Code;--" << "x" << -1 << 0 << false << "" << QVariantList{};
}

void TestRelSource::fieldConditions() {
  QFETCH(QString, key);
  QFETCH(QString, text);
  QFETCH(int, chosen);
  QFETCH(int, kind);
  QFETCH(bool, fuzzy);
  QFETCH(QString, condition);
  QFETCH(QVariantList, params);
  // A chosen value of -1 in the row becomes an unset optional. The kind is cast from the number,
  // so the enum must keep the order text, number, boolean.
  QueryFieldInput f{key, text, chosen >= 0 ? std::optional<qint64>(chosen) : std::nullopt,
                    QueryFieldInput::ColumnKind(kind)};
  finder::FieldConditionOptions o;
  o.fuzzy = fuzzy;
  const auto got = finder::FieldConditionsOf({f}, o);
  QCOMPARE(got.condition.text, condition);
  // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps the
  // loop from reading past the end of the shorter list.
  QCOMPARE(got.condition.params.size(), params.size());
  // Compared as text, so the int 7 of the row and the wider integer of the field count as equal.
  for (int i = 0; i < params.size(); ++i) QCOMPARE(got.condition.params[i].toString(), params[i].toString());
}

void TestRelSource::departmentOfTheUser() {
  finder::FieldConditionOptions o;
  o.ownDepartment = QStringLiteral("前厅部");
  o.allDepartments = false;
  // The user may see only 前厅部 but typed 洗浴部. The typed name is replaced by the user's own
  // department, and the flag tells the caller that this happened.
  auto got = finder::FieldConditionsOf({{"OutDepartment", "洗浴部", {}, {}}}, o);
  QVERIFY(got.departmentRestricted);
  // The department is matched by containment, with % on both sides, although fuzzy was not asked
  // for.
  QCOMPARE(got.condition.params, QVariantList{QStringLiteral("%前厅部%")});
  // Typing the own department changes nothing, so the flag stays off.
  got = finder::FieldConditionsOf({{"OutDepartment", "前厅部", {}, {}}}, o);
  QVERIFY(!got.departmentRestricted);
  // With the right to all departments the typed name is kept, and the own department plays no
  // part.
  o.allDepartments = true;
  got = finder::FieldConditionsOf({{"OutDepartment", "洗浴部", {}, {}}}, o);
  QVERIFY(!got.departmentRestricted);
  QCOMPARE(got.condition.params, QVariantList{QStringLiteral("%洗浴部%")});
  // Two fields with parts give two groups.
  got = finder::FieldConditionsOf({{"Vender", "a;b", {}, {}}, {"Customer", "c;d", {}, {}}}, {});
  QCOMPARE(got.condition.text.count(QStringLiteral(" And (")), 2);
}

void TestRelSource::panelWithoutDateFieldIsEmpty() {
  const SqlPiece fields{QStringLiteral(" And Vender = ? "), {QStringLiteral("v")}};
  // Without a date field the whole condition is empty: the vendor condition passed in is dropped
  // along with the dates.
  QVERIFY(finder::PanelCondition({}, QDate(2024, 3, 1), QDate(2024, 3, 31), fields).isEmpty());
  const SqlPiece p = finder::PanelCondition(QStringLiteral("BillDate"), QDate(2024, 3, 1), QDate(2024, 3, 31), fields);
  // The date placeholders come first, so their two values must stand before the vendor's in the
  // parameters.
  QCOMPARE(p.text, QStringLiteral(" BillDate >= ? And BillDate <= ?  And Vender = ? "));
  QCOMPARE(p.params.at(0).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  // The end is the last second of the end day, so bills made during that day are still found.
  QCOMPARE(p.params.at(1).toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
}

void TestRelSource::vendorSourcesOnBothEngines() {
  FINDER_OPEN(b);
  QVERIFY2(b.insert("JXC_Order", {{"ID", 1}, {"Code", "CG-1"}, {"OrderType", 1}, {"Vender", "O'Brien"}}), qPrintable(b.error()));
  // This bill and the next two each break one rule: another vendor, FlagE -1, and FlagF 1. None
  // may appear, so each condition is tested on its own.
  QVERIFY(b.insert("JXC_Order", {{"ID", 2}, {"Code", "CG-2"}, {"OrderType", 1}, {"Vender", "别家"}}));
  QVERIFY(b.insert("JXC_Order", {{"ID", 3}, {"Code", "CG-3"}, {"OrderType", 1}, {"Vender", "O'Brien"}, {"FlagE", -1}}));
  QVERIFY(b.insert("JXC_Order", {{"ID", 4}, {"Code", "CG-4"}, {"OrderType", 1}, {"Vender", "O'Brien"}, {"FlagF", 1}}));
  QVERIFY(b.insert("JXC_Order", {{"ID", 5}, {"Code", "CG-5"}, {"OrderType", 1}, {"Vender", "O'Brien"}, {"BillMan", "李四"}}));
  const auto s = finder::RelSourceOf(31, 0, QStringLiteral("O'Brien"), {});
  QVERIFY(s);
  QCOMPARE(CodesOf(b.db(), finder::RelSourceQuery(*s, {}, {})), (QStringList{"CG-1", "CG-5"}));
  finder::RelQueryOptions o;
  // Narrows the same source to one bill maker. CG-1 has no bill maker set and drops out, which
  // leaves CG-5.
  o.billMan = QStringLiteral("李四");
  QCOMPARE(CodesOf(b.db(), finder::RelSourceQuery(*s, {}, o)), QStringList{"CG-5"});
}

void TestRelSource::returnsListSettledSources() {
  FINDER_OPEN(b);
  QVERIFY2(AddIOCK(b, 1, "RK-1", 31, {{"Vender", "V"}, {"TotalPrice", 100}, {"YSFMoney", 100}}), qPrintable(b.error()));
  QVERIFY(AddIOCK(b, 2, "RK-2", 31, {{"Vender", "V"}, {"TotalPrice", 100}, {"YSFMoney", 40}}));
  // Nothing is entered in YSFMoney here, but YUSFK covers the full 100. The amount still open has
  // to count both fields.
  QVERIFY(AddIOCK(b, 3, "RK-3", 31, {{"Vender", "V"}, {"TotalPrice", 100}, {"YUSFK", 100}}));
  const auto returns = finder::RelSourceOf(33, 0, QStringLiteral("V"), {});
  // Returns may refer to a bill whether it is settled or not, so all three are listed.
  QCOMPARE(CodesOf(b.db(), finder::RelSourceQuery(*returns, {}, {})), (QStringList{"RK-1", "RK-2", "RK-3"}));
  const auto payments = finder::RelSourceOf(71, 0, QStringLiteral("V"), {});
  // Payments list only bills with something open: RK-1 leaves 100 - 100 = 0, RK-3 is covered by
  // YUSFK, and RK-2 still has 100 - 40 = 60.
  QCOMPARE(CodesOf(b.db(), finder::RelSourceQuery(*payments, {}, {})), QStringList{"RK-2"});
}

void TestRelSource::typedTextsAreBound() {
  FINDER_OPEN(b);
  QVERIFY2(AddIOCK(b, 1, "XS-1", 41, {{"Customer", "O'Brien"}, {"TotalPrice", 10}, {"Remark", "a"}}), qPrintable(b.error()));
  QVERIFY(AddIOCK(b, 2, "XS-2", 41, {{"Customer", "O'Brien"}, {"TotalPrice", 10}, {"Remark", "b"}}));
  QVERIFY(AddIOCK(b, 3, "XS-3", 41, {{"Customer", "O'Brien"}, {"TotalPrice", 10}, {"Remark", "50%"}}));
  QVERIFY(AddIOCK(b, 4, "XS-4", 41, {{"Customer", "O'Brien"}, {"TotalPrice", 10}, {"Remark", "500"}}));
  const auto s = finder::RelSourceOf(81, 0, {}, QStringLiteral("O'Brien"));
  QVERIFY(s);
  // Runs the full chain of typed fields, date range and source query, so a parameter lost or
  // swapped at any step changes the codes found.
  auto run = [&](const QList<QueryFieldInput>& fields, bool fuzzy) {
    finder::FieldConditionOptions o;
    o.fuzzy = fuzzy;
    const SqlPiece panel = finder::PanelCondition(QStringLiteral("BillDate"), QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                  finder::FieldConditionsOf(fields, o).condition);
    return CodesOf(b.db(), finder::RelSourceQuery(*s, panel, {}));
  };
  // The base case without typed fields. It shows that the partner and the dates let all four bills
  // through, so later gaps come from the fields alone.
  QCOMPARE(run({}, false), (QStringList{"XS-1", "XS-2", "XS-3", "XS-4"}));
  QCOMPARE(run({{"Remark", "a;b", {}, {}}}, false), (QStringList{"XS-1", "XS-2"}));
  // Remark 500 differs from 50% only in its last character. It would match if the typed % were a
  // wildcard, so finding XS-3 alone proves the escaping on the engine itself.
  QCOMPARE(run({{"Remark", "50%", {}, {}}}, true), QStringList{"XS-3"});
  QCOMPARE(run({{"Remark", "' or '1'='1", {}, {}}}, false), QStringList{});
  // No entry is chosen for GroupID, so the condition becomes 1=0 and the result is empty without
  // the text reaching the statement.
  QCOMPARE(run({{"GroupID", "1 or 1=1", {}, {}}}, false), QStringList{});
}

void TestRelSource::acceptanceBillsOrderedById() {
  const auto s = finder::RelSourceOf(4703, 0, {}, QStringLiteral("一车间"));
  QVERIFY(s);
  const SqlPiece q = finder::RelSourceQuery(*s, {}, {});
  QVERIFY(q.text.startsWith(QStringLiteral("Select C.*, D.* From SC_YSD As C Inner Join SC_YSDetail As D")));
  // Two tables are joined, so the order column names its table; a bare ID would be ambiguous if
  // both have one.
  QVERIFY(q.text.endsWith(QStringLiteral(" Order By C.ID")));
  // The workshop name is passed as the customer argument and is the only parameter, since no panel
  // condition was given.
  QCOMPARE(q.params, QVariantList{QStringLiteral("一车间")});
}

TV_TEST_GUILESS_MAIN(TestRelSource)
#include "tst_relsource.moc"
