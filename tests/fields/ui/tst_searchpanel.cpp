// Search panels from the search fields of a grid layout: where their
// controls go, and the condition they stand for, which must find exactly
// the matching rows on both engines whatever the user typed.

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/FormLayout.h"
#include "fields/helpers/FieldsFixture.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/mdlControlSearch.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

using namespace fields;

// Plans, builds and reads search panels. PlanSearchPanel and PlanSearchPanelSingle turn a list of
// fields into places; InitDynamicControlSql builds a panel from the layout of a type;
// GetDynamicControlSql turns its contents into a condition text with ? marks and a matching list
// of values. The text starts with " and ", so the tests put it after Where 1=1. Several controls
// may stand for one field: a start and an end box, and for dates also a list of ready ranges. The
// fake clock fixes today, on which the default and the ready date ranges depend.
class TestSearchPanel : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void layoutByMode_data();
  void layoutByMode();
  void panelFromGridLayout_data() { fieldstest::AddEngineColumn(); }
  void panelFromGridLayout();
  void conditionFindsExactRows_data();
  void conditionFindsExactRows();
  void datePresetBecomesBoundRange_data() { fieldstest::AddEngineColumn(); }
  void datePresetBecomesBoundRange();
  void fieldNamesComeOnlyFromLayout();

 private:
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
};

namespace {

const QString kNumber = QStringLiteral("N");
const QString kChoice = QStringLiteral("C");
const QString kDate = QStringLiteral("D");

// Makes one field for each letter: N becomes type 5, D type 7 and other letters type 8. NCC gives
// F1 as a number and F2 and F3 as choices.
QList<SearchField> FieldsOf(const QString& kinds) {
  QList<SearchField> out;
  int n = 0;
  for (const QChar k : kinds) {
    const int type = k == QLatin1Char('N') ? 5 : k == QLatin1Char('D') ? 7 : 8;
    // A braced list is evaluated from left to right, so ++n takes effect before the title reads n
    // and both get the same number.
    out << SearchField{QStringLiteral("F%1").arg(++n), QStringLiteral("字段%1").arg(n), type};
  }
  return out;
}

// "code@left,top" for every control of the plan (width and height apart).
QStringList Places(const QList<ControlSpec>& specs) {
  QStringList out;
  for (const ControlSpec& s : specs) out << QStringLiteral("%1@%2,%3").arg(s.code).arg(s.place.x()).arg(s.place.y());
  return out;
}

struct Panel {
  QWidget form;
  QWidget* frame;
  ControlItems items;
  Panel() {
    form.setObjectName(QStringLiteral("dlgSearch"));
    frame = new QWidget(&form);
    // This name comes back as the prefix of the controls' object names, as in fraSearchName, while
    // item() looks them up without it.
    frame->setObjectName(QStringLiteral("fraSearch"));
  }
  ControlItem* item(const QString& field) const { return items.GetItem(field); }
};

}  // namespace

void TestSearchPanel::layoutByMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("kinds");
  // Columns start at 120, 3520 and 6920 in mode 2, and a box starts 1200 after its caption. A
  // number range fills two columns, so in NCC F2 takes the third and F3 wraps to the next row, 300
  // + 100 = 400 lower: 670 after 270.
  QTest::addColumn<QStringList>("places");
  // Mode 2: label 1300, column 2000, gaps 100, row 300: pitch 3400.
  QTest::newRow("report: number, two choices")
      << 2 << "NCC"
      << QStringList{"F1@120,270",  "F1start@1320,220", "F1end@3520,220", "F1end@4720,220",
                     "F2@6920,270", "F2@8120,220",      "F3@120,670",     "F3@1320,620"};
  // F1 leaves the third column free, but a range needs two, so that place stays empty and F2
  // starts a new row.
  QTest::newRow("report: a range never starts in the third column")
      << 2 << "NNN"
      << QStringList{"F1@120,270", "F1start@1320,220", "F1end@3520,220", "F1end@4720,220",
                     "F2@120,670", "F2start@1320,620", "F2end@3520,620", "F2end@4720,620",
                     "F3@120,1070", "F3start@1320,1020", "F3end@3520,1020", "F3end@4720,1020"};
  // Mode 0 with the type's values 1000 / 2000 / 300 / 100 / 100: pitch 3100.
  QTest::newRow("two columns: choice then number reaches past")
      << 0 << "CNC"
      << QStringList{"F1@120,270", "F1@1020,220", "F2@3220,270", "F2start@4120,220", "F2end@6320,220",
                     "F2end@7220,220", "F3@120,670", "F3@1020,620"};
  // A date makes five controls: caption, list of ready ranges, start picker, end caption and end
  // picker. The last two share the left and top 4120,220.
  QTest::newRow("two columns: date range")
      << 0 << "D"
      << QStringList{"F1@120,270", "F1@1020,220", "F1start@2320,220", "F1end@4120,220", "F1end@4120,220"};
  QTest::newRow("one column") << 1 << "NCD"
                              << QStringList{"F1@120,270",  "F1start@1020,220", "F1end@2170,220", "F1end@2020,220",
                                             "F2@120,670",  "F2@1020,620",      "F2@3120,620",    "F3@120,1070",
                                             "F3@1020,1020", "F3start@2320,1020", "F3end@220,1420", "F3end@1020,1420"};
}

void TestSearchPanel::layoutByMode() {
  QFETCH(int, mode);
  QFETCH(QString, kinds);
  QFETCH(QStringList, places);
  const QDate tomorrow(2026, 3, 11);
  // Mode 1 has a planner of its own that takes no metrics. Mode 2 gets the same metrics as mode 0,
  // yet its boxes start at 1320 and not 1020, since it brings its own caption width of 1300.
  const QList<ControlSpec> specs = mode == 1 ? PlanSearchPanelSingle(FieldsOf(kinds), tomorrow)
                                             : PlanSearchPanel(FormMetrics{1000, 2000, 300, 100, 100}, mode,
                                                               FieldsOf(kinds), tomorrow);
  QCOMPARE(Places(specs), places);
}

void TestSearchPanel::panelFromGridLayout() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  Panel p;
  mdlControl::InitDynamicControlSql(dbs.sys(), &p.items, &p.form, p.frame, 9001, 0);
  QStringList names;
  // A text or choice field gives one wrapper, a number range two and a date three; captions are
  // not among them. 1 + 2 + 3 + 1 + 1 makes eight.
  for (const auto& item : p.items) names << item->mCtrl->objectName();
  QCOMPARE(names, QStringList({"fraSearchName", "fraSearchAmountstart", "fraSearchAmountend", "fraSearchBillDate",
                               "fraSearchBillDatestart", "fraSearchBillDateend", "fraSearchCode", "fraSearchGroupID"}));
  QCOMPARE(qobject_cast<QLabel*>(p.form.findChild<QWidget*>(QStringLiteral("lblfraSearchAmountend")))->text(),
           QStringLiteral("至"));
  QCOMPARE(qobject_cast<QLabel*>(p.form.findChild<QWidget*>(QStringLiteral("lblfraSearchName")))->text(),
           QStringLiteral("名称"));
  QCOMPARE(p.item(QStringLiteral("Name"))->cmbBox->itemText(0), QStringLiteral("所有"));
  QCOMPARE(p.item(QStringLiteral("Name"))->Text(), QStringLiteral("所有"));
  ControlItem* selector = p.item(QStringLiteral("BillDate"));
  // The list of ready ranges is marked as such and adds no limit of its own to the condition; the
  // two pickers beside it do that.
  QVERIFY(selector->IsRangeSelector);
  QCOMPARE(selector->Text(), QStringLiteral("所有"));
  QCOMPARE(selector->cmbBox->count(), 4);
  // The box is named after its end of the range, so the tag holds the real column name for the
  // condition.
  QCOMPARE(p.item(QStringLiteral("Amountstart"))->Tag(), QVariant(QStringLiteral("Amount")));
  QCOMPARE(p.item(QStringLiteral("BillDatestart"))->dtp->date(), QDate(1900, 1, 1));
  QCOMPARE(p.item(QStringLiteral("BillDateend"))->dtp->date(), QDate(2026, 3, 11));
  QVERIFY(!p.item(QStringLiteral("ID")));  // not a search field
  // Row top 120 + the type's row gap of 60; the caption sits 50 lower.
  QCOMPARE(TwipsRect(p.form.findChild<QWidget*>(QStringLiteral("lblfraSearchName"))).topLeft(), QPoint(120, 230));
  QCOMPARE(TwipsRect(p.form.findChild<QWidget*>(QStringLiteral("fraSearchAmountstart"))).topLeft(), QPoint(4120, 180));

  // The untouched panel limits the date to its default range only.
  const SqlCondition c = mdlControl::GetDynamicControlSql(p.items, nullptr, 1);
  const QString date = core::DbTool::QuoteIdentifier(QStringLiteral("BillDate"));
  QCOMPARE(c.text, QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?"));
  QCOMPARE(c.params, QVariantList({QDate(1900, 1, 1).startOfDay(), QDateTime(QDate(2026, 3, 11), QTime(23, 59, 59))}));

  // Type 4242 yields no controls, and the empty panel must give an empty condition, which leaves a
  // query unlimited.
  Panel empty;
  mdlControl::InitDynamicControlSql(dbs.sys(), &empty.items, &empty.form, empty.frame, 4242, 2);
  QCOMPARE(empty.items.Count(), 0);
  QVERIFY(mdlControl::GetDynamicControlSql(empty.items, nullptr, 1).isEmpty());
}

// Each row names the ids that must be found. An empty name or code leaves that control alone;
// group -1 does the same, -2 types a number into the combo, and a value from 0 up chooses an entry
// by index.
void TestSearchPanel::conditionFindsExactRows_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("like");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("amountFrom");
  QTest::addColumn<QString>("amountTo");
  QTest::addColumn<QDate>("dateFrom");
  QTest::addColumn<QDate>("dateTo");
  QTest::addColumn<int>("group");
  QTest::addColumn<QString>("ids");
  const QDate all1(1900, 1, 1), all2(2026, 3, 11);
  for (int engine : {0, 1}) {
    const QString e = engine == 0 ? QStringLiteral("sqlite ") : QStringLiteral("pg ");
    // Puts the engine first, so the cases go on with the like flag, and puts its name in front to
    // keep row names unique.
    const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(e + QString::fromUtf8(name))) << engine; };
    row("apostrophe, contains, any case") << 1 << "O'Brien" << "" << "" << "" << all1 << all2 << -1 << "1,2";
    row("apostrophe, equal") << 0 << "O'Brien" << "" << "" << "" << all1 << all2 << -1 << "1";
    // As a wildcard, the percent sign would also find 500 off in row 4.
    row("percent typed") << 1 << "50%" << "" << "" << "" << all1 << all2 << -1 << "3";
    // As a wildcard, the underscore would also find axb in row 6.
    row("underscore typed") << 1 << "a_b" << "" << "" << "" << all1 << all2 << -1 << "5";
    row("underscore in code") << 1 << "" << "B_" << "" << "" << all1 << all2 << -1 << "3";
    // The typed 所有 sets no limit on the name, and C% must find row 5 but not C1 in row 6.
    row("percent in code") << 1 << "所有" << "C%" << "" << "" << all1 << all2 << -1 << "5";
    // A backslash at the end of the text could escape a wildcard added behind it if it were not
    // escaped itself.
    row("backslash typed") << 1 << "c:\\" << "" << "" << "" << all1 << all2 << -1 << "10";
    row("chinese") << 1 << "洗浴" << "" << "" << "" << all1 << all2 << -1 << "7,8";
    row("letter case") << 1 << "abc" << "" << "" << "" << all1 << all2 << -1 << "9,11";
    row("equal keeps case") << 0 << "abc汉字" << "" << "" << "" << all1 << all2 << -1 << "";
    row("amount range") << 1 << "" << "" << "100" << "200" << all1 << all2 << -1 << "2,3,6";
    // Text that is no number is taken as 0, not as no limit, so the range 0 to 0 finds row 8.
    row("letters count as 0") << 1 << "" << "" << "abc" << "0" << all1 << all2 << -1 << "8";
    // Row 4 at 18:30 on the last day is in, row 6 at midnight of the next day is out.
    row("end day runs to 23:59:59") << 1 << "" << "" << "" << "" << QDate(2026, 3, 1) << QDate(2026, 3, 10) << -1
                                     << "3,4,7,9";
    row("chosen group") << 1 << "" << "" << "" << "" << all1 << all2 << 2 << "2,4";
    // Typed text that chooses no entry sets no limit, so all eleven rows come back.
    row("typed group is no choice") << 1 << "" << "" << "" << "" << all1 << all2 << -2 << "1,2,3,4,5,6,7,8,9,10,11";
    // Rows 3 and 4 contain off, but 200 is below 210; the empty upper box leaves the range open.
    row("together") << 1 << "off" << "" << "210" << "" << all1 << all2 << -1 << "4";
  }
}

void TestSearchPanel::conditionFindsExactRows() {
  QFETCH(int, engine);
  QFETCH(int, like);
  QFETCH(QString, name);
  QFETCH(QString, code);
  QFETCH(QString, amountFrom);
  QFETCH(QString, amountTo);
  QFETCH(QDate, dateFrom);
  QFETCH(QDate, dateTo);
  QFETCH(int, group);
  QFETCH(QString, ids);
  FIELDS_OPEN_DBS(engine);
  // Several rows come in near pairs, such as 50% off and 500 off or a_b and axb, so a pattern that
  // matches too much finds an extra id.
  const struct {
    int id;
    const char* name;
    const char* code;
    const char* amount;
    QDateTime date;
    int group;
  } rows[] = {
      {1, "O'Brien", "A1", "50", QDateTime(QDate(2026, 1, 5), QTime(10, 0)), 10},
      {2, "o'brien & co", "A2", "150", QDateTime(QDate(2026, 2, 28), QTime(23, 30)), 20},
      {3, "50% off", "B_1", "200", QDate(2026, 3, 1).startOfDay(), 10},
      {4, "500 off", "B11", "250", QDateTime(QDate(2026, 3, 10), QTime(18, 30)), 20},
      {5, "a_b", "C%", "99.99", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), 30},
      {6, "axb", "C1", "100", QDate(2026, 3, 11).startOfDay(), 30},
      {7, "洗浴中心", "D1", "300", QDateTime(QDate(2026, 3, 9), QTime(12, 0)), 10},
      {8, "足疗洗浴", "D2", "0", QDate(2025, 6, 1).startOfDay(), 0},
      {9, "ABC汉字", "E1", "10", QDate(2026, 3, 5).startOfDay(), 0},
      {10, "c:\\tmp", "E2", "20", QDate(2025, 1, 1).startOfDay(), 0},
      {11, "xabcx", "E3", "30", QDate(2025, 1, 2).startOfDay(), 0},
  };
  for (const auto& r : rows)
    QCOMPARE(fieldstest::Exec(dbs.ado(),
                              QStringLiteral("Insert Into T_Search (ID, Name, Code, Amount, BillDate, GroupID) Values (?,?,?,?,?,?)"),
                              {r.id, QString::fromUtf8(r.name), QString::fromUtf8(r.code),
                               QVariant::fromValue(core::Decimal::Parse(QString::fromLatin1(r.amount)).value()), r.date, r.group}),
             QString());

  Panel p;
  mdlControl::InitDynamicControlSql(dbs.sys(), &p.items, &p.form, p.frame, 9001, 2);
  QComboBox* groups = p.item(QStringLiteral("GroupID"))->cmbBox;
  AppendComboItem(groups, QStringLiteral("甲"), 10);
  AppendComboItem(groups, QStringLiteral("乙"), 20);
  if (group >= 0) groups->setCurrentIndex(group);
  if (group == -2) p.item(QStringLiteral("GroupID"))->SetText(QStringLiteral("20"));
  if (!name.isEmpty()) p.item(QStringLiteral("Name"))->SetText(name);
  if (!code.isEmpty()) p.item(QStringLiteral("Code"))->SetText(code);
  p.item(QStringLiteral("Amountstart"))->SetText(amountFrom);
  p.item(QStringLiteral("Amountend"))->SetText(amountTo);
  p.item(QStringLiteral("BillDatestart"))->dtp->setDate(dateFrom);
  p.item(QStringLiteral("BillDateend"))->dtp->setDate(dateTo);

  const core::RecordsetPtr listed = dbs.ado().OpenRecordset(QStringLiteral("Select * From T_Search Where 1=0"));
  QVERIFY(listed);
  const SqlCondition c = mdlControl::GetDynamicControlSql(p.items, listed.get(), like);
  // Every text contains the empty one, so an empty name is replaced here by a character that does
  // not occur in the condition.
  QVERIFY(!c.text.contains(name.isEmpty() ? QStringLiteral("\x01") : name));  // typed text never enters the statement
  const core::RecordsetPtr found =
      dbs.ado().OpenRecordset(QStringLiteral("Select ID From T_Search Where 1=1") + c.text + QStringLiteral(" Order By ID"), c.params);
  QVERIFY2(found, qPrintable(dbs.ado().LastError() + QStringLiteral(" | ") + c.text));
  QStringList got;
  for (; !found->Eof(); found->MoveNext()) got << found->Text(QStringLiteral("ID"));
  QCOMPARE(got.join(QLatin1Char(',')), ids);
}

// Rows 1 and 4 lie just outside the range, one second before March 1 and at the first moment of
// March 11, so a bound that is slightly off shows up in the ids.
void TestSearchPanel::datePresetBecomesBoundRange() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {QStringLiteral("Insert Into T_Search (ID, Name, BillDate) Values (1, 'a', #2026-02-28 23:59:59#)"),
                                        QStringLiteral("Insert Into T_Search (ID, Name, BillDate) Values (2, 'b', #2026-03-01 00:00:00#)"),
                                        QStringLiteral("Insert Into T_Search (ID, Name, BillDate) Values (3, 'c', #2026-03-10 21:15:00#)"),
                                        QStringLiteral("Insert Into T_Search (ID, Name, BillDate) Values (4, 'd', #2026-03-11 00:00:00#)")}),
           QString());
  Panel p;
  mdlControl::InitDynamicControlSql(dbs.sys(), &p.items, &p.form, p.frame, 9001, 2);
  QComboBox* selector = p.item(QStringLiteral("BillDate"))->cmbBox;
  const int month = selector->findText(QStringLiteral("本月至今"));
  QVERIFY(month >= 0);
  selector->setCurrentIndex(month);
  // setCurrentIndex does not emit activated, which Qt sends for a choice by the user, so it is
  // emitted by hand to make the pickers follow.
  Q_EMIT selector->activated(month);

  const SqlCondition c = mdlControl::GetDynamicControlSql(p.items, nullptr, 1);
  const QString date = core::DbTool::QuoteIdentifier(QStringLiteral("BillDate"));
  QCOMPARE(c.text, QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?"));
  QCOMPARE(c.params, QVariantList({QDate(2026, 3, 1).startOfDay(), QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))}));
  QCOMPARE(fieldstest::Rows(dbs.ado(), QStringLiteral("Select ID From T_Search Where 1=1") + c.text + QStringLiteral(" Order By ID"),
                            c.params),
           QStringLiteral("2;3"));
}

// A column name cannot be bound like a value, so a tag has to pass as a field name before it
// enters the text. The bad tag is dropped and logged, while the condition on Name remains.
void TestSearchPanel::fieldNamesComeOnlyFromLayout() {
  testsupport::TempProgramFolder folder;
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  items.AddCtrl(ctComboBox, QStringLiteral("Name"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctTextBox, QStringLiteral("Amountstart"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("x"));
  items.GetItem(QStringLiteral("Amountstart"))->SetText(QStringLiteral("5"));
  items.GetItem(QStringLiteral("Amountstart"))->SetTag(QStringLiteral("Amount) or (1=1"));
  const SqlCondition c = mdlControl::GetDynamicControlSql(items, nullptr, 0);
  QCOMPARE(c.text, QStringLiteral(" and ") + core::DbTool::QuoteIdentifier(QStringLiteral("Name")) + QStringLiteral("=?"));
  QCOMPARE(c.params, QVariantList{QStringLiteral("x")});
  QVERIFY(QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")))
              .contains(QStringLiteral("mdlControlGetDynamicControlSql(Amount) or (1=1) Err(0):not a field name")));
}

TV_TEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
