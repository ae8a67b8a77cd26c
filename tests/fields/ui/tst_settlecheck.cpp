// The account-set check of the settled amounts of stock bills (both
// engines), and the bill header's view of a run-time control set.

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QtTest>

#include "bills/mdlJxcFee.h"
#include "core/DbGlobals.h"
#include "core/ProgramEnd.h"
#include "fields/helpers/FieldsFixture.h"
#include "fields/mdlJxcSettleCheck.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/ItemHeaderControls.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using namespace fields;

// The first test runs once for each data row against opened databases; the second builds its
// controls in memory and needs no database.
class TestSettleCheck : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void missingColumnFoundAtOpening_data();
  void missingColumnFoundAtOpening();
  void headerControlsOverControlSet();
};

namespace {
// Compared as the complete list of prompts, word for word, so a second message or a changed
// character fails the test.
const QString kOld = QStringLiteral(
    "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！");
}

// Four rows for each engine. The drop column names what is removed, as Table.Column, and missing
// is the name the check has to report; the two differ only in the version 10 row.
void TestSettleCheck::missingColumnFoundAtOpening_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("dbVer");
  QTest::addColumn<QString>("drop");
  QTest::addColumn<QString>("missing");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "current")) << engine << 18 << "" << "";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "no settled amount"))
        << engine << 18 << "JXC_IOCK.YSFMoney" << "JXC_IOCK.YSFMoney";
    // The same column is dropped in this row and the next. Version 11 must report it and version
    // 10 must not, which pins the version from which the flag is required.
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "no void flag, version 11"))
        << engine << 11 << "JXC_SFDetail.EditFlag" << "JXC_SFDetail.EditFlag";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "no void flag, version 10")) << engine << 10
                                                                                  << "JXC_SFDetail.EditFlag" << "";
  }
}

void TestSettleCheck::missingColumnFoundAtOpening() {
  QFETCH(int, engine);
  QFETCH(int, dbVer);
  QFETCH(QString, drop);
  QFETCH(QString, missing);
  FIELDS_OPEN_DBS(engine);
  testsupport::ScriptedPrompter prompter;
  // Set before the check runs: the rows for versions 11 and 10 drop the same column and differ
  // only by this number.
  core::gDBVer = dbVer;
  if (!drop.isEmpty()) {
    // "JXC_IOCK.YSFMoney" gives the table in tc[0] and the column in tc[1]. Exec answers with an
    // error text, so an empty string means the column is gone.
    const QStringList tc = drop.split(QLatin1Char('.'));
    QCOMPARE(fieldstest::Exec(dbs.ado(), {QStringLiteral("Alter Table %1 Drop Column %2").arg(tc[0], tc[1])}), QString());
  }
  QCOMPARE(mdlJxc::MissingRelOrderColumns(dbs.ado()), missing);
  QCOMPARE(mdlJxc::CheckRelOrderColumns(dbs.ado()), missing.isEmpty());
  // Both functions have run by now, yet only one prompt is expected: just one of the two may tell
  // the user.
  QCOMPARE(prompter.messageTexts(), missing.isEmpty() ? QStringList() : QStringList{kOld});
  if (missing.isEmpty()) return;
  // The prompt does not name the column, so the log is where a maintainer finds out which one is
  // missing.
  QVERIFY(dbs.errorLog().contains(missing));
  // A save against such an account set fails and is undone; the program goes on.
  if (drop == QLatin1String("JXC_IOCK.YSFMoney")) {
    QVERIFY(!bills::mdlJxc::UpdateRelOrderByFee(QStringLiteral("RK001"), 81, 21, QString()));
    QVERIFY(!core::ProgramEnded());
  }
}

void TestSettleCheck::headerControlsOverControlSet() {
  // Declared before the set, which is given a pointer to it: locals are destroyed in reverse
  // order, so the form outlives the set.
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  items.AddCtrl(ctLabel, QStringLiteral("Code"), QStringLiteral("编号"), 0, 0, 1000, 300, 0, 0, 0, 0);
  // Has the same field name as the label above. Lookups of Code further down must find this text
  // box and not the label.
  items.AddCtrl(ctTextBox, QStringLiteral("Code"), QString(), 0, 0, 1000, 300, 0, 0, 1, 0);
  items.AddCtrl(ctComboBox, QStringLiteral("InCK"), QString(), 0, 400, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctDTPicker, QStringLiteral("BillDate"), QString(), 0, 800, 1000, 300, 0, 1, 0, 0);
  items.AddCtrl(ctCheckBox, QStringLiteral("IsOK"), QString(), 0, 1200, 1000, 300, 0, 0, 0, 0);
  ItemHeaderControls header(items);
  QCOMPARE(header.Count(), 4);  // the label is not counted
  // Positions run from 1 to Count(), so with four controls 0 and 5 lie just outside and must give
  // null.
  QVERIFY(!header.Item(0) && !header.Item(5));

  // The name is looked up without regard to case: "code" finds the control added as "Code".
  bills::HeaderControl* code = header.GetItem(QStringLiteral("code"));
  QVERIFY(code && code->HasTextBox() && !code->Combo() && !code->HasDatePicker());
  QCOMPARE(code->ControlType(), int(bills::kTextBox));
  code->SetText(QStringLiteral("RK001"));
  QCOMPARE(items.GetItem(QStringLiteral("Code"))->txtBox->text(), QStringLiteral("RK001"));
  code->SetTextBoxEnabled(false);
  QVERIFY(!items.GetItem(QStringLiteral("Code"))->txtBox->isEnabled());

  // The combo's list as the bill header fills it.
  bills::HeaderControl* store = header.GetItem(QStringLiteral("InCK"));
  bills::HeaderCombo* list = store->Combo();
  QVERIFY(list);
  // AddItem returns the row it added, and the number is attached to that row: 11 to row 0, 12 to
  // row 1.
  list->SetItemData(list->AddItem(QStringLiteral("总仓")), 11);
  list->SetItemData(list->AddItem(QStringLiteral("分仓")), 12);
  QCOMPARE(list->ListIndex(), -1);  // adding chooses nothing
  // Rows count from 0, unlike the header's positions, so 1 is the second entry, whose number is
  // 12.
  list->SetListIndex(1);
  QCOMPARE(store->Text(), QStringLiteral("分仓"));
  QCOMPARE(list->ItemData(list->ListIndex()), 12);
  store->SetText(QStringLiteral("没有的仓"));
  QCOMPARE(list->ListIndex(), -1);  // a typed text is no choice
  QVERIFY(!store->IsLoadList());
  // The flag is read back from the set's own item, which shows that the header keeps no separate
  // copy.
  store->SetIsLoadList(true);
  QVERIFY(items.GetItem(QStringLiteral("InCK"))->IsLoadList);

  bills::HeaderControl* date = header.GetItem(QStringLiteral("BillDate"));
  QVERIFY(date->HasDatePicker());
  date->SetDateValue(QDateTime(QDate(2026, 4, 1), QTime(9, 30, 5)));
  QCOMPARE(date->Text(), QStringLiteral("2026-04-01 09:30:05"));
  date->SetText(QStringLiteral("2026-02-30"));  // no such day: unchanged
  QCOMPARE(date->DateValue(), QDateTime(QDate(2026, 4, 1), QTime(9, 30, 5)));

  bills::HeaderControl* ok = header.GetItem(QStringLiteral("IsOK"));
  ok->SetText(QStringLiteral("1"));
  QCOMPARE(ok->Text(), QStringLiteral("1"));

  // A control the set drops is no longer offered.
  items.Clear();
  // The same header object is asked again after the set was emptied, so it must read the set each
  // time and not a list made at construction. Pointers fetched before Clear() are not used from
  // here on.
  QCOMPARE(header.Count(), 0);
  QVERIFY(!header.GetItem(QStringLiteral("Code")));
  items.AddCtrl(ctTextBox, QStringLiteral("Name"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  // Numbering starts at 1 again for the first control added after clearing.
  QCOMPARE(header.Item(1)->FieldName(), QStringLiteral("Name"));
}

TV_TEST_MAIN(TestSettleCheck)
#include "tst_settlecheck.moc"
