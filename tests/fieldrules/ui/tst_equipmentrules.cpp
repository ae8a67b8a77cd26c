// The equipment forms' click rules on a form of their fields: a one-off
// plan locks its three period fields, the period gives the next date by the
// calendar (31 January plus a month is 29 February 2024) and leaves it for
// what is no date, the repair's state and kind switch their fields.

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include "fieldrules/PlanRules.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItems.h"
#include "support/TestRegistry.h"

namespace {

// Puts values into a hand-built form of text boxes, combos and a check box, clicks one field and
// reads what its rule did to the others. Each test makes its own PlanForm, so no state passes from
// one test or data row to the next. The rules are registered once, in initTestCase, before any
// click reaches CtrlItems_Click. Fields are found by name, so a test can use just the names the
// constructor adds.
struct PlanForm {
  QWidget form;
  // A child of form, so Qt deletes it with form. form has to stay declared above it, because this
  // initialiser takes its address.
  QWidget* frame = new QWidget(&form);
  fields::ControlItems items;
  PlanForm() {
    items.SetForm(&form, frame);
    for (const char* f : {"DateL", "Period", "DateN", "BYType", "WXEndDate", "PZMan", "JHEndDate", "EndDate"})
      add(fields::ctTextBox, f);
    auto* type = qobject_cast<QComboBox*>(add(fields::ctComboBox, "JHType"));
    // Each entry's data equals its index, so setCurrentIndex(2) in the lock test means 单次计划
    // whether a rule reads the index or the data.
    type->addItem(QStringLiteral("固定时间循环"), 0);
    type->addItem(QStringLiteral("按运转时间循环"), 1);
    type->addItem(QStringLiteral("单次计划"), 2);
    auto* unit = qobject_cast<QComboBox*>(add(fields::ctComboBox, "PeriodUnit"));
    unit->setEditable(true);
    for (const char* u : {"日", "月", "年", "小时", "公里"}) unit->addItem(QString::fromUtf8(u));
    // No entries are added here, so the box has to be editable to hold the texts 维修 and 保养 that
    // the repair test gives it.
    qobject_cast<QComboBox*>(add(fields::ctComboBox, "WXType"))->setEditable(true);
    add(fields::ctCheckBox, "wxcorptype");
  }
  QWidget* add(int type, const char* field) {
    return items.AddCtrl(type, QLatin1String(field), QLatin1String(field), 0, 0, 1200, 300, 0, 0, 0, 0);
  }
  fields::ControlItem* item(const char* f) { return items.GetItem(QLatin1String(f)); }
  // Runs the rule directly, without a signal or a mouse event, so its effect can be read on the
  // next line. The item is dereferenced: f must name a field of this form.
  void click(const char* f) { fieldrules::ui::CtrlItems_Click(items, *item(f)); }
};

}  // namespace

class TestEquipmentRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterEquipmentFieldRules(); }
  void nextDueDate_data();
  void nextDueDate();
  void oneOffPlanLocksItsPeriodFields();
  void repairFieldsFollowKindAndSwitch();
};

void TestEquipmentRules::nextDueDate_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("next");  // empty: DateN stays
  QTest::newRow("month end by the calendar") << "2024-01-31" << "1" << "月" << "2024-02-29";
  // 2025 has no 29 February, so the day is cut back to the 28th and does not run over into March.
  QTest::newRow("years") << "2024-02-29" << "1" << "年" << "2025-02-28";
  QTest::newRow("days") << "2026-03-15" << "20" << "日" << "2026-04-04";
  // 10:00 plus 30 hours is 16:00 on the next day; the result keeps its time of day because the
  // start has one.
  QTest::newRow("hours") << "2026-03-15 10:00:00" << "30" << "小时" << "2026-03-16 16:00:00";
  // 1.6 rounds to 2 months and gives 1 March; cutting off the fraction would give 1 February.
  QTest::newRow("a fraction rounds") << "2026-01-01" << "1.6" << "月" << "2026-03-01";
  QTest::newRow("distance is no interval") << "2026-01-01" << "5" << "公里" << "";
  QTest::newRow("period 0") << "2026-01-01" << "0" << "月" << "";
  QTest::newRow("negative period") << "2026-01-01" << "-2" << "月" << "";
  QTest::newRow("period no number") << "2026-01-01" << "abc" << "月" << "";
  QTest::newRow("no start date") << "" << "1" << "月" << "";
}

void TestEquipmentRules::nextDueDate() {
  QFETCH(QString, from);
  QFETCH(QString, period);
  QFETCH(QString, unit);
  QFETCH(QString, next);
  PlanForm f;
  f.item("DateL")->SetText(from);
  f.item("Period")->SetText(period);
  // A date that no row computes, so an untouched DateN can be told from one that was rewritten or
  // cleared.
  f.item("DateN")->SetText(QStringLiteral("2000-01-01"));
  f.item("PeriodUnit")->SetText(unit);
  f.click("PeriodUnit");
  QCOMPARE(f.item("DateN")->Text(), next.isEmpty() ? QStringLiteral("2000-01-01") : next);
}

void TestEquipmentRules::oneOffPlanLocksItsPeriodFields() {
  PlanForm f;
  QComboBox* type = f.item("JHType")->cmbBox;
  type->setCurrentIndex(2);
  f.click("JHType");
  for (const char* field : {"DateL", "PeriodUnit", "Period"}) QVERIFY2(!f.item(field)->Enabled(), field);
  QVERIFY(f.item("DateN")->Enabled());
  // Back to a recurring plan on the same form: a rule that locks the fields but does not release
  // them fails here.
  type->setCurrentIndex(0);
  f.click("JHType");
  for (const char* field : {"DateL", "PeriodUnit", "Period"}) QVERIFY2(f.item(field)->Enabled(), field);
}

void TestEquipmentRules::repairFieldsFollowKindAndSwitch() {
  PlanForm f;
  f.item("WXType")->SetText(QStringLiteral("维修"));
  f.click("WXType");
  QVERIFY(!f.item("BYType")->Enabled());
  f.item("WXType")->SetText(QStringLiteral("保养"));
  f.click("WXType");
  QVERIFY(f.item("BYType")->Enabled());
  QVERIFY(f.item("WXEndDate")->Enabled());
  f.item("wxcorptype")->SetValue(1);
  f.click("wxcorptype");
  QVERIFY(!f.item("PZMan")->Enabled());
  QVERIFY(!f.item("WXEndDate")->Enabled());
  QVERIFY(f.item("JHEndDate")->Enabled());
  // Clearing the box has to undo the lock on PZMan and close JHEndDate, which was open while the
  // box was set.
  f.item("wxcorptype")->SetValue(0);
  f.click("wxcorptype");
  QVERIFY(f.item("PZMan")->Enabled());
  QVERIFY(!f.item("JHEndDate")->Enabled());
}

TV_TEST_MAIN(TestEquipmentRules)
#include "tst_equipmentrules.moc"
