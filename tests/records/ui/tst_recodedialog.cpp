// The re-coding options window: the choices it hands over, and the re-coding
// of a list it runs.

#include <QtTest>

#include <QDialog>
#include <QDir>
#include <QRadioButton>

#include "grid/FlexGridModel.h"
#include "records/helpers/RecordsDb.h"
#include "records/ui/dlgReCode.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ScriptedPrompter.h"
#include "support/ui/DialogDriver.h"

namespace {

// A failed QVERIFY in here marks the test as failed but returns only from this helper, so the
// caller goes on.
void SaveRecodeShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w.grab().save(dir + QLatin1Char('/') + name));
}

}  // namespace

class TestReCodeDialog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void recodesTheSelectedRowsFromTheChoices_data() { testsupport::AddEngineRows(); }
  void recodesTheSelectedRowsFromTheChoices();
  void copyFromAbsentColumnIsRefusedWithItsReason();
};

void TestReCodeDialog::recodesTheSelectedRowsFromTheChoices() {
  testsupport::TempProgramFolder folder;
  // The macro leaves both b and engine in scope. The latter names the screenshot below, so the two
  // engines do not overwrite each other's file.
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TRd (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 3; ++id) QVERIFY(b.insert("TRd", {{"ID", id}, {"Code", QStringLiteral("x%1").arg(id)}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "x1", ""}, {2, "x2", ""}, {3, "x3", ""}});
  // Rows 1 and 3 stay selected, which leaves a gap in the middle for the "selected rows" choice to
  // respect.
  grid.setIsSelected(2, false);
  testsupport::DialogScript script;
  bool shown = false;
  // The script has to be registered before RunReCode, which opens the dialog and returns only
  // after it is answered. The shown flag proves that the dialog really appeared.
  script.on("dlgReCode", [&](QDialog& d) {
    shown = true;
    auto* selected = d.findChild<QRadioButton*>("optRange1");
    QVERIFY(selected);
    selected->setChecked(true);
    QVERIFY(testsupport::SetText(d, "txtPreCode", "M"));
    QVERIFY(testsupport::SetText(d, "txtCodeLen", "4"));
    QVERIFY(testsupport::SetChecked(d, "chkStartNo", true));
    // With prefix "M", length 4 and start 98, the number is padded to four digits and the prefix
    // is not counted in the length: the first code is M0098.
    QVERIFY(testsupport::SetText(d, "txtStartNo", "98"));
    d.show();
    SaveRecodeShot(d, QStringLiteral("dlgReCode-%1.png").arg(engine == 0 ? QStringLiteral("sqlite") : QStringLiteral("pg")));
    QVERIFY(testsupport::Click(d, "cmdOk"));
  });
  QVERIFY(records::ui::RunReCode(nullptr, b.db(), grid, "TRd"));
  QVERIFY(shown);
  QCOMPARE(b.scalar("Select Code From TRd Where ID = 1").toString(), QStringLiteral("M0098"));
  QCOMPARE(b.scalar("Select Code From TRd Where ID = 2").toString(), QStringLiteral("x2"));
  // The deselected row 2 keeps its code and uses up no number, so row 3 gets 99 and not 100.
  QCOMPARE(b.scalar("Select Code From TRd Where ID = 3").toString(), QStringLiteral("M0099"));
  // Cancelled: nothing changes.
  script.on("dlgReCode", [](QDialog& d) { QVERIFY(testsupport::Click(d, "cmdCancel")); });
  // A cancel returns false, and the code given by the first run stays.
  QVERIFY(!records::ui::RunReCode(nullptr, b.db(), grid, "TRd"));
  QCOMPARE(b.scalar("Select Code From TRd Where ID = 1").toString(), QStringLiteral("M0098"));
}

// The rule "Code from CodeEx" on a list that shows no CodeEx: the user is
// told why and no code changes (it used to blank every code of the list).
void TestReCodeDialog::copyFromAbsentColumnIsRefusedWithItsReason() {
  testsupport::TempProgramFolder folder;
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // The table does have CodeEx, but the grid below is filled with ID, code and name only. The
  // refusal therefore depends on the columns of the list, not on those of the table.
  QVERIFY(b.exec("CREATE TABLE TRd (ID INTEGER, Code VARCHAR(20), CodeEx VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 2; ++id)
    QVERIFY(b.insert("TRd", {{"ID", id}, {"Code", QStringLiteral("x%1").arg(id)}, {"CodeEx", "e"}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "x1", ""}, {2, "x2", ""}});
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgReCode", [&](QDialog& d) {
    auto* rule = d.findChild<QRadioButton*>("optReCodeType1");
    QVERIFY(rule);
    // This rule copies the code from CodeEx, the column the grid does not show.
    rule->setChecked(true);
    QVERIFY(testsupport::Click(d, "cmdOk"));
  });
  // The dialog was closed with OK, yet the result is false because the re-coding was refused. The
  // one message caught by the prompter has to name the column.
  QVERIFY(!records::ui::RunReCode(nullptr, b.db(), grid, "TRd"));
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.messageTexts().first().contains(QStringLiteral("CodeEx")));
  // Both codes still begin with "x". A copy from CodeEx would have made them "e", and a blanked
  // code would not match either.
  QCOMPARE(b.count("Select Count(*) From TRd Where Code Like 'x%'"), 2);
}

TV_TEST_MAIN(TestReCodeDialog)
#include "tst_recodedialog.moc"
