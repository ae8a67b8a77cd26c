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

class TestEditorRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void changeRules_data();
  void changeRules();
  void failingRuleWritesNothingMore();
  void pickedGoodsFillTheirFields();
};

void TestEditorRules::changeRules_data() {
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QString>("changed");
  QTest::addColumn<bool>("isDate");
  QTest::addColumn<QStringList>("given");  // field=text
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("expected");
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
  QTest::newRow("guarantee from the total") << 0 << "bzrate" << false
                                            << QStringList{"bzrate=5", "authmoney=0", "totalprice=2000", "bzmoney="}
                                            << "bzmoney" << "100";
  QTest::newRow("guarantee from the approved amount")
      << 0 << "bzrate" << false << QStringList{"bzrate=5", "authmoney=1000", "totalprice=2000", "bzmoney="} << "bzmoney"
      << "50";
  QTest::newRow("working days") << 0 << "enddate" << true << QStringList{"BeginDate=2024-01-01", "EndDate=2024-01-31", "GCDays="}
                                << "GCDays" << "30";
  QTest::newRow("working days of 4171 count both ends")
      << 4171 << "begindate" << true << QStringList{"BeginDate=2024-01-01", "EndDate=2024-01-31", "GCDays="} << "GCDays"
      << "31";
  QTest::newRow("a start after the end counts back")
      << 0 << "enddate" << true << QStringList{"BeginDate=2024-02-10", "EndDate=2024-02-01", "GCDays="} << "GCDays" << "-9";
  QTest::newRow("probation ends three months on, at a month's end")
      << 0 << "rzdate" << true << QStringList{"rzdate=2024-11-30", "syenddate="} << "syenddate" << "2025-02-28";
  QTest::newRow("a man retires at sixty") << 0 << "birthday" << true
                                          << QStringList{"birthday=1970-05-01", "sex=男", "txdate="} << "txdate"
                                          << "2030-05-01";
  QTest::newRow("a woman at fifty") << 0 << "birthday" << true << QStringList{"birthday=1970-05-01", "sex=女", "txdate="}
                                    << "txdate" << "2020-05-01";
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
  QStringList names;
  for (const QString& g : given) names << g.section(QLatin1Char('='), 0, 0);
  MapForm form(names);
  for (const QString& g : given) form.SetText(g.section(QLatin1Char('='), 0, 0), g.section(QLatin1Char('='), 1));
  core::DbTool noDb;
  const recordeditor::ChangeRuleResult r = recordeditor::RunChangeRule(form, changed, isDate, recordType, noDb);
  QVERIFY2(r.ok, qPrintable(r.error));
  QCOMPARE(form.Text(target), expected);
}

// A rate that is no number, or a date that is none: the rule stops and
// says why (for the error log); the target keeps its text.
void TestEditorRules::failingRuleWritesNothingMore() {
  MapForm form({"bzrate", "totalprice", "bzmoney", "BeginDate", "EndDate", "GCDays"});
  form.SetText("bzrate", "");
  form.SetText("totalprice", "2000");
  form.SetText("bzmoney", "7");
  core::DbTool noDb;
  recordeditor::ChangeRuleResult r = recordeditor::RunChangeRule(form, "bzrate", false, 0, noDb);
  QVERIFY(!r.ok);
  QCOMPARE(form.Text("bzmoney"), QStringLiteral("7"));
  form.SetText("BeginDate", "");
  form.SetText("EndDate", "2024-01-31");
  form.SetText("GCDays", "3");
  r = recordeditor::RunChangeRule(form, "enddate", true, 0, noDb);
  QVERIFY(!r.ok);
  QCOMPARE(form.Text("GCDays"), QStringLiteral("3"));
  // Without the field to fill the rule has nothing to do.
  MapForm bare({"useyears"});
  bare.SetText("useyears", "3");
  QVERIFY(recordeditor::RunChangeRule(bare, "useyears", false, 0, noDb).ok);
}

void TestEditorRules::pickedGoodsFillTheirFields() {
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

TV_TEST_GUILESS_MAIN(TestEditorRules)
#include "tst_editorrules.moc"
