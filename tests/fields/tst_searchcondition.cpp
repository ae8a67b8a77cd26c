// The condition of a search panel from the values of its controls, built
// without any control: bounds, days, choices, typed wildcards, and field
// names that may not stand in a statement.

#include <QtTest>

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "fields/SearchCondition.h"
#include "fields/helpers/FieldsFixture.h"
#include "support/TestRegistry.h"

using namespace fields;

namespace {

// Builds a bound or range input; text and date stay empty unless given, since a number bound uses
// one and a date bound the other.
SearchInput Bound(SearchInput::Kind kind, const QString& code, const QString& column, const QString& text = {},
                  const QDate& date = {}) {
  SearchInput in;
  in.kind = kind;
  in.fieldCode = code;
  in.column = column;
  in.text = text;
  in.date = date;
  return in;
}

// Leaves the kind at its default. Without a chosen number the input carries only its text.
SearchInput Choice(const QString& code, const QString& text, std::optional<qint64> chosen = std::nullopt) {
  SearchInput in;
  in.fieldCode = code;
  in.text = text;
  in.chosenNumber = chosen;
  return in;
}

}  // namespace

class TestSearchCondition : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void inputsInTheirOrder();
  void numericChoicesCompareTheChosenNumber();
};

void TestSearchCondition::inputsInTheirOrder() {
  // Eight inputs give only four conditions. The blank upper amount, the choice 所有, the code
  // holding a semicolon and the range choice add nothing, and the rest keep the order of this
  // list.
  const QList<SearchInput> inputs{
      Bound(SearchInput::Kind::NumberBound, QStringLiteral("Amountstart"), QStringLiteral("Amount"), QStringLiteral("100x")),
      Bound(SearchInput::Kind::NumberBound, QStringLiteral("Amountend"), QStringLiteral("Amount"), QStringLiteral(" ")),
      Bound(SearchInput::Kind::DateBound, QStringLiteral("BillDatestart"), QStringLiteral("BillDate"), {}, QDate(2026, 3, 1)),
      Bound(SearchInput::Kind::DateBound, QStringLiteral("BillDateend"), QStringLiteral("BillDate"), {}, QDate(2026, 3, 10)),
      Choice(QStringLiteral("Name"), QStringLiteral("50%_a")),
      Choice(QStringLiteral("Code"), QStringLiteral("所有")),
      Choice(QStringLiteral("Code; Drop Table T"), QStringLiteral("x")),
      Bound(SearchInput::Kind::RangeChoice, QStringLiteral("BillDate"), {}, QStringLiteral("本月")),
  };
  // The last argument selects the comparison for text: 1 gives "like" here, and 0 gives "=" in the
  // call further down.
  const SqlCondition like = SearchConditionOf(inputs, nullptr, 1);
  QCOMPARE(like.text, QStringLiteral(" and \"Amount\">=? and \"BillDate\">=? and \"BillDate\"<=? and \"Name\" like ? ESCAPE '\\'"));
  QCOMPARE(like.params.size(), 4);
  // The typed "100x" counts as 100: the number at its start is used and the rest dropped.
  QCOMPARE(like.params[0].value<core::Decimal>(), core::Decimal(100));
  QCOMPARE(like.params[1].toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  // The upper day runs to its last second, so a bill made at 15:00 on 10 March still passes "<=".
  QCOMPARE(like.params[2].toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
  // The typed % and _ are escaped so that they match themselves, and only the outer % signs are
  // wildcards: 50%_a becomes %50\%\_a%.
  QCOMPARE(like.params[3].toString(), QStringLiteral("%50\\%\\_a%"));
  const SqlCondition equal = SearchConditionOf({Choice(QStringLiteral("Name"), QStringLiteral("O'Brien"))}, nullptr, 0);
  QCOMPARE(equal.text, QStringLiteral(" and \"Name\"=?"));
  // The apostrophe needs no doubling, because the value travels as a parameter and never stands in
  // the statement text.
  QCOMPARE(equal.params, QVariantList{QStringLiteral("O'Brien")});
  QVERIFY(SearchConditionOf({}, nullptr, 1).isEmpty());
}

void TestSearchCondition::numericChoicesCompareTheChosenNumber() {
  FIELDS_OPEN_DBS(0);
  // "Where 1=0" returns no rows but still describes the columns, which is how the condition learns
  // that GroupID is numeric.
  const core::RecordsetPtr listed = dbs.ado().OpenRecordset(QStringLiteral("Select * From T_Search Where 1=0"));
  QVERIFY(listed);
  // A numeric field compares the chosen entry's number, never the text.
  const SqlCondition chosen = SearchConditionOf({Choice(QStringLiteral("GroupID"), QStringLiteral("乙"), 20)}, listed.get(), 1);
  QCOMPARE(chosen.text, QStringLiteral(" and \"GroupID\"=?"));
  QCOMPARE(chosen.params, QVariantList{qint64(20)});
  // The text "20" looks like a number, but with no entry chosen the numeric field adds no
  // condition at all.
  QVERIFY(SearchConditionOf({Choice(QStringLiteral("GroupID"), QStringLiteral("20"))}, listed.get(), 1).isEmpty());
}

TV_TEST_GUILESS_MAIN(TestSearchCondition)
#include "tst_searchcondition.moc"
