// The record editor's own rules of a changed field (years and months of
// use, sums and differences, an amount from a rate, day counts, the end of
// a probation, the retirement date) and the goods fields a picked item
// fills; each a row of one table.

#include <QtTest>

#include "goods/clsMtl.h"
#include "recordeditor/FieldRules.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/TestRegistry.h"

using editortest::MapForm;

namespace {

// A form of the named fields, each "name=text".
MapForm RuleForm(const QStringList& given) {
  // The form takes its field list when it is built, so the names are gathered first and the texts
  // set in a second pass. An entry such as "usemonths=" gives a field that exists but is empty,
  // which a rule treats differently from a field that is absent. The text is everything after the
  // first '=', so it may itself hold an '='.
  QStringList names;
  for (const QString& g : given) names << g.section(QLatin1Char('='), 0, 0);
  MapForm form(names);
  for (const QString& g : given) form.SetText(g.section(QLatin1Char('='), 0, 0), g.section(QLatin1Char('='), 1));
  return form;
}

}  // namespace

// Each test builds a small in-memory form, runs one rule function on it and reads the form back;
// no database is opened for any of them. The class is declared in a .cpp file, so its Q_OBJECT
// needs the moc include at the end.
class TestEditorRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void changeRules_data();
  void changeRules();
  void failingRuleWritesNothingMore();
  void pickedGoodsFillTheirFields();
  void enterRules_data();
  void enterRules();
  void typedCharacters_data();
  void typedCharacters();
  void leaveRules();
};

// The changed field is named in lower case while the form may spell it otherwise, as with
// "enddate" and EndDate, so these rows also hold the rules to ignoring case.
void TestEditorRules::changeRules_data() {
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QString>("changed");
  QTest::addColumn<bool>("isDate");
  QTest::addColumn<QStringList>("given");  // field=text
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("expected");
  // 3 years times 12 gives 36; the next row goes the other way, 30 / 12 = 2.5, so part years are
  // kept.
  QTest::newRow("years of use give months") << 0 << "useyears" << false << QStringList{"useyears=3", "usemonths="}
                                            << "usemonths" << "36";
  QTest::newRow("months of use give years") << 0 << "usemonths" << false << QStringList{"useyears=", "usemonths=30"}
                                            << "useyears" << "2.5";
  QTest::newRow("received money is the sum of its parts")
      << 0 << "ssmoney2" << false << QStringList{"ssmoney1=100", "ssmoney2=50", "ssmoney="} << "ssmoney" << "150";
  QTest::newRow("running hours between two readings")
      << 0 << "ymz" << false << QStringList{"ycz=120", "ymz=200", "ljyz="} << "ljyz" << "80";
  QTest::newRow("payable after the advance")
      << 0 << "rkmoney" << false << QStringList{"rkmoney=1000", "YUFUMoney=300", "YINFUMoney="} << "YINFUMoney" << "700";
  // An approved amount of 0 counts as none, so the rate applies to the total: 2000 * 5 / 100 =
  // 100.
  QTest::newRow("guarantee from the total") << 0 << "bzrate" << false
                                            << QStringList{"bzrate=5", "authmoney=0", "totalprice=2000", "bzmoney="}
                                            << "bzmoney" << "100";
  // Both amounts are filled and the approved one wins: 1000 * 5 / 100 = 50, where the total would
  // have given 100.
  QTest::newRow("guarantee from the approved amount")
      << 0 << "bzrate" << false << QStringList{"bzrate=5", "authmoney=1000", "totalprice=2000", "bzmoney="} << "bzmoney"
      << "50";
  // The plain difference of the dates, 31 - 1 = 30, so one of the two end days is not counted.
  QTest::newRow("working days") << 0 << "enddate" << true << QStringList{"BeginDate=2024-01-01", "EndDate=2024-01-31", "GCDays="}
                                << "GCDays" << "30";
  // The same dates give 31 for this record type. The changed field is the start here, so either
  // date sets off the count.
  QTest::newRow("working days of 4171 count both ends")
      << 4171 << "begindate" << true << QStringList{"BeginDate=2024-01-01", "EndDate=2024-01-31", "GCDays="} << "GCDays"
      << "31";
  // The result keeps its sign: 1 February minus 10 February is -9, neither clamped to 0 nor turned
  // positive.
  QTest::newRow("a start after the end counts back")
      << 0 << "enddate" << true << QStringList{"BeginDate=2024-02-10", "EndDate=2024-02-01", "GCDays="} << "GCDays" << "-9";
  // Three months after 30 November would be 30 February; the day is cut back to the month's last,
  // the 28th in 2025, and does not run over into March.
  QTest::newRow("probation ends three months on, at a month's end")
      << 0 << "rzdate" << true << QStringList{"rzdate=2024-11-30", "syenddate="} << "syenddate" << "2025-02-28";
  // The text in sex picks the age: 1970 + 60 = 2030 here, 1970 + 50 = 2020 in the next row. Day
  // and month stay those of the birthday.
  QTest::newRow("a man retires at sixty") << 0 << "birthday" << true
                                          << QStringList{"birthday=1970-05-01", "sex=男", "txdate="} << "txdate"
                                          << "2030-05-01";
  QTest::newRow("a woman at fifty") << 0 << "birthday" << true << QStringList{"birthday=1970-05-01", "sex=女", "txdate="}
                                    << "txdate" << "2020-05-01";
  // Both ends count, 29 - 1 + 1 = 29, even for record type 0, unlike GCDays above.
  QTest::newRow("days of a leap February")
      << 0 << "monthn" << true << QStringList{"MonthL=2024-02-01", "MonthN=2024-02-29", "ZDDays="} << "ZDDays" << "29";
}

void TestEditorRules::changeRules() {
  QFETCH(int, recordType);
  QFETCH(QString, changed);
  QFETCH(bool, isDate);
  QFETCH(QStringList, given);
  QFETCH(QString, target);
  QFETCH(QString, expected);
  MapForm form = RuleForm(given);
  // A tool that was never connected is enough, since the rules in these rows work from the form's
  // texts alone.
  core::DbTool noDb;
  const recordeditor::ChangeRuleResult r = recordeditor::RunChangeRule(form, changed, isDate, recordType, noDb);
  QVERIFY2(r.ok, qPrintable(r.error));
  QCOMPARE(form.Text(target), expected);
}

// A rate that is no number, or a date that is none: the rule stops and
// says why (for the error log); the target keeps its text.
void TestEditorRules::failingRuleWritesNothingMore() {
  // There is no authmoney field on this form, and the targets start with the marker texts 7 and 3,
  // so a rule that cleared them or wrote 0 before failing would show.
  MapForm form({"bzrate", "totalprice", "bzmoney", "BeginDate", "EndDate", "GCDays"});
  form.SetText("bzrate", "");
  form.SetText("totalprice", "2000");
  form.SetText("bzmoney", "7");
  core::DbTool noDb;
  recordeditor::ChangeRuleResult r = recordeditor::RunChangeRule(form, "bzrate", false, 0, noDb);
  QVERIFY(!r.ok);
  QCOMPARE(form.Text("bzmoney"), QStringLiteral("7"));
  // Only the start is empty; one unreadable date is enough to stop the day count.
  form.SetText("BeginDate", "");
  form.SetText("EndDate", "2024-01-31");
  form.SetText("GCDays", "3");
  r = recordeditor::RunChangeRule(form, "enddate", true, 0, noDb);
  QVERIFY(!r.ok);
  QCOMPARE(form.Text("GCDays"), QStringLiteral("3"));
  // Without the field to fill the rule has nothing to do.
  MapForm bare({"useyears"});
  // The form has no usemonths, and that must count as success, not as a failure like the two cases
  // above.
  bare.SetText("useyears", "3");
  QVERIFY(recordeditor::RunChangeRule(bare, "useyears", false, 0, noDb).ok);
}

void TestEditorRules::pickedGoodsFillTheirFields() {
  // The form has a name and an amount but no field for the code, so the picked item's A01 has
  // nowhere to go; it must be skipped without adding a CLCode field.
  MapForm form({"CLName", "Amount"});
  goods::clsMtl line;
  line.Code = QStringLiteral("A01");
  line.name = QStringLiteral("阀门");
  line.SetAmount(core::Decimal::LeadingNumber(QStringLiteral("2.5")));
  recordeditor::RecordEditor::SetMtl(form, line);
  QCOMPARE(form.Text("CLName"), QStringLiteral("阀门"));
  QCOMPARE(form.Text("Amount"), QStringLiteral("2.5"));
  QVERIFY(!form.Has("CLCode"));
}

void TestEditorRules::enterRules_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QStringList>("given");
  QTest::addColumn<bool>("ownRule");
  QTest::addColumn<QStringList>("expected");  // field=text after Enter
  // One product goes into two fields: 3 * 2.5 = 7.5 in both sump and OriginValue.
  QTest::newRow("quantity times price") << "amount" << QStringList{"amount=3", "price=2.5", "sump=", "OriginValue="}
                                        << true << QStringList{"sump=7.5", "OriginValue=7.5"};
  // With no price field on the form, the old 9 in totalprice is overwritten by 0 and not left
  // standing.
  QTest::newRow("without a price the product is 0")
      << "amount" << QStringList{"amount=3", "totalprice=9"} << true << QStringList{"totalprice=0"};
  // The three products are 10 * 5 = 50, 2 * 10 = 20 and 1 * 20 = 20; sykk is taken off and jcf
  // added: 50 + 20 + 20 - 15 + 5 = 80.
  QTest::newRow("settlement")
      << "jcf"
      << QStringList{"bqamount=10", "bqprice=5", "cqamount1=2", "cqprice1=10", "cqamount2=1", "cqprice2=20", "sykk=15",
                     "jcf=5", "bqsump=", "cqje1=", "cqje2=", "sumjs="}
      << true << QStringList{"bqsump=50", "cqje1=20", "cqje2=20", "sumjs=80"};
  // The form lacks sykk altogether, which counts as 0: 50 + 20 + 20 + 5 = 95. Enter in bqamount
  // sets off the same sum as Enter in jcf.
  QTest::newRow("settlement without deduction")
      << "bqamount"
      << QStringList{"bqamount=10", "bqprice=5", "cqamount1=2", "cqprice1=10", "cqamount2=1", "cqprice2=20", "jcf=5",
                     "bqsump=", "cqje1=", "cqje2=", "sumjs="}
      << true << QStringList{"sumjs=95"};
  // The days of the period less both kinds of absence: 30 - 2 - 3 = 25.
  QTest::newRow("days of attendance") << "wxdays" << QStringList{"zddays=30", "dgdays=2", "wxdays=3", "cqdays="} << true
                                      << QStringList{"cqdays=25"};
  // True only says that the field has a rule of its own; the text is left as typed.
  QTest::newRow("a customer code only moves on") << "customercode" << QStringList{"customercode=C1"} << true
                                                 << QStringList{"customercode=C1"};
  QTest::newRow("other fields go to the shared rules") << "remark" << QStringList{"remark=x", "sump=1"} << false
                                                       << QStringList{"sump=1"};
}

void TestEditorRules::enterRules() {
  QFETCH(QString, field);
  QFETCH(QStringList, given);
  QFETCH(bool, ownRule);
  QFETCH(QStringList, expected);
  MapForm form = RuleForm(given);
  core::DbTool noDb;
  // The return value tells whether the key was dealt with here. On false the form must be
  // untouched, which the "remark" row checks through sump.
  QCOMPARE(recordeditor::RunEnterRule(form, field, noDb), ownRule);
  for (const QString& e : expected) QCOMPARE(form.Text(e.section(QLatin1Char('='), 0, 0)), e.section(QLatin1Char('='), 1));
}

// Characters pass as integer codes; the filter returns the code to keep it and 0 to drop it.
void TestEditorRules::typedCharacters_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("typed");
  QTest::addColumn<int>("kept");
  QTest::newRow("a digit in a number field") << "price" << true << "1" << int('7') << int('7');
  // In ASCII '.', '/', the ten digits and ':' follow one another as codes 46 to 58; this row types
  // the last of them.
  QTest::newRow("the full stop, slash and colon") << "price" << true << "1" << int(':') << int(':');
  QTest::newRow("no minus sign") << "price" << true << "" << int('-') << 0;
  QTest::newRow("no letter") << "price" << true << "" << int('a') << 0;
  QTest::newRow("no blank") << "price" << true << "" << int(' ') << 0;
  QTest::newRow("the Enter that moved on is dropped") << "price" << true << "" << 13 << 0;
  QTest::newRow("backspace") << "price" << true << "12" << 8 << 8;
  QTest::newRow("a text field takes letters") << "remark" << false << "" << int('a') << int('a');
  // The limit hangs on the field's name, not on the number flag, which is false here: four
  // characters are in, so a fifth is dropped.
  QTest::newRow("period holds four") << "period" << false << "1234" << int('5') << 0;
  QTest::newRow("period below four") << "period" << false << "123" << int('4') << int('4');
  // Code 8 must pass even when the field is full, or a wrong period could not be corrected.
  QTest::newRow("a number period still erases") << "period" << true << "1234" << 8 << 8;
}

void TestEditorRules::typedCharacters() {
  QFETCH(QString, field);
  QFETCH(bool, number);
  QFETCH(QString, text);
  QFETCH(int, typed);
  QFETCH(int, kept);
  QCOMPARE(recordeditor::FilterTypedCharacter(field, number, text, typed), kept);
}

// Leaving a field: the progress stays between 0 and 100, a debit clears
// the credit and back, a rate fills the value under a parent, the period
// adds to the asset's running hours.
void TestEditorRules::leaveRules() {
  recordeditor::LeaveContext none;
  // Both bounds are allowed values: 0 and 100 pass, while 120 and -1 keep the user in the field
  // and give the message.
  for (const auto& [value, refused] : QList<std::pair<QString, bool>>{{"120", true}, {"-1", true}, {"0", false}, {"100", false}}) {
    MapForm form = RuleForm({"perexec=" + value});
    const recordeditor::LeaveRuleResult r = recordeditor::RunLeaveRule(form, "perexec", none);
    QCOMPARE(r.cancel, refused);
    QCOMPARE(r.message, refused ? QStringLiteral("进度描述在0到100之间，请正确输入！") : QString());
  }
  // DebitMoney is empty when it is left, and CreditMoney is cleared all the same: leaving the
  // field is enough, no amount is needed.
  MapForm money = RuleForm({"DebitMoney=", "CreditMoney=40"});
  QVERIFY(!recordeditor::RunLeaveRule(money, "debitmoney", none).cancel);
  QCOMPARE(money.Text("CreditMoney"), QString());
  money.SetText("DebitMoney", "5");
  recordeditor::RunLeaveRule(money, "CreditMoney", none);
  QCOMPARE(money.Text("DebitMoney"), QString());

  // The same form is used twice. Without a parent row JFValue stays empty; with one it takes the
  // rate's text.
  MapForm price = RuleForm({"jfprice=12.5", "JFValue="});
  recordeditor::RunLeaveRule(price, "jfprice", none);
  QCOMPARE(price.Text("JFValue"), QString());
  recordeditor::LeaveContext parent;
  parent.hasParentRow = true;
  recordeditor::RunLeaveRule(price, "jfprice", parent);
  QCOMPARE(price.Text("JFValue"), QStringLiteral("12.5"));

  MapForm hours = RuleForm({"period=5", "LJYZHours="});
  // The hours so far come through a callback, so the test can supply them without a database: 20 +
  // 5 = 25.
  parent.runningHours = [] { return std::optional<core::Decimal>(core::Decimal(20)); };
  QVERIFY(recordeditor::RunLeaveRule(hours, "Period", parent).ok);
  QCOMPARE(hours.Text("LJYZHours"), QStringLiteral("25"));
  // An empty optional means that the hours could not be had. The rule then reports failure and
  // leaves the 3, and does not count from 0.
  parent.runningHours = [] { return std::optional<core::Decimal>(); };
  hours.SetText("LJYZHours", "3");
  QVERIFY(!recordeditor::RunLeaveRule(hours, "period", parent).ok);
  QCOMPARE(hours.Text("LJYZHours"), QStringLiteral("3"));
}

TV_TEST_GUILESS_MAIN(TestEditorRules)
#include "tst_editorrules.moc"
