// The year-and-month prompt: it opens on the clock's year and month, reads
// leading numbers, tells an empty year before an empty month, and a close
// box reads as cancelled.

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "finder/ui/dlgInputDate.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

// Shows finder::dlgInputDate through core::Modal::Exec while a DialogScript types into txtYear and
// cmbPeriod and presses a button. After each showing the tests read Modal, which is 1 for OK and 2
// for cancelled, and the strings mlngYear and mlngMonth. FakeClock has to exist before Init
// wherever the opening date matters, and ScriptedPrompter records the messages.
class TestInputDate : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test calls this once before the first test, so the settings are already directed to a file
  // in the temporary folder when a dialog is built.
  void initTestCase() { core::mdlReg::UseIniSettings(tmp_.path() + "/Config.ini"); }
  void answers_data();
  void answers();
  void emptyYearToldBeforeMonth();
  void spinButtonKeepsItsOwnYear();
  void closeBoxReadsAsCancelled();

 private:
  // A member rather than a local, so that the folder holding Config.ini lasts through all the
  // tests.
  testsupport::TempProgramFolder tmp_;
};

void TestInputDate::answers_data() {
  QTest::addColumn<QString>("year");   // "-" keeps what the box opened with
  QTest::addColumn<QString>("month");
  QTest::addColumn<QString>("gotYear");
  QTest::addColumn<QString>("gotMonth");
  QTest::newRow("opens on the clock's year and month") << "-" << "-" << "2026" << "3";
  QTest::newRow("year with a word after it") << "2024年" << "5" << "2024" << "5";
  QTest::newRow("blanks around") << " 2025 " << " 12 " << "2025" << "12";
  QTest::newRow("no range is checked") << "2025" << "13" << "2025" << "13";
  // Text without a leading number gives "0" and not an empty string, and a typed month of 0 counts
  // as filled in, so no message appears.
  QTest::newRow("no number") << "明年" << "0" << "0" << "0";
}

void TestInputDate::answers() {
  QFETCH(QString, year);
  QFETCH(QString, month);
  QFETCH(QString, gotYear);
  QFETCH(QString, gotMonth);
  // Fixes the opening values at "2026" and "3"; the month has no leading zero.
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgInputDate", [&](QDialog& d) {
    QCOMPARE(d.windowTitle(), QStringLiteral("新建工资期间"));
    if (year != QLatin1String("-")) testsupport::SetText(d, "txtYear", year);
    if (month != QLatin1String("-")) testsupport::SetText(d, "cmbPeriod", month);
    testsupport::Click(d, "cmdOK");
  });
  finder::dlgInputDate dlg;
  dlg.Init();
  dlg.SetCaption(QStringLiteral("新建工资期间"));
  core::Modal::Exec(dlg);
  QCOMPARE(dlg.Modal, 1);
  QCOMPARE(dlg.mlngYear, gotYear);
  QCOMPARE(dlg.mlngMonth, gotMonth);
  QVERIFY(prompter.asked().isEmpty());
}

// OK is pressed three times. With both fields empty just the year is told and gets the focus; with
// 2024 filled in the month is told; with month 2 the box closes. Hence two messages in that order.
void TestInputDate::emptyYearToldBeforeMonth() {
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgInputDate", [&](QDialog& d) {
    testsupport::SetText(d, "txtYear", QString());
    testsupport::SetText(d, "cmbPeriod", QString());
    testsupport::Click(d, "cmdOK");
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget()->objectName(), QStringLiteral("txtYear"));
    testsupport::SetText(d, "txtYear", QStringLiteral("2024"));
    testsupport::Click(d, "cmdOK");
    QVERIFY(d.isVisible());
    testsupport::SetText(d, "cmbPeriod", QStringLiteral("2"));
    testsupport::Click(d, "cmdOK");
  });
  finder::dlgInputDate dlg;
  dlg.Init();
  core::Modal::Exec(dlg);
  QCOMPARE(prompter.messageTexts(), (QStringList{"年份不能为空!", "月份不能为空!"}));
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  QCOMPARE(dlg.Modal, 1);
  QCOMPARE(dlg.mlngYear, QStringLiteral("2024"));
}

// The spin button counts from its own value, not from the typed text: the clock sets it to 2026,
// 2010 is typed, and one step up writes 2027 over it, not 2011.
void TestInputDate::spinButtonKeepsItsOwnYear() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
  testsupport::DialogScript script;
  script.on("dlgInputDate", [&](QDialog& d) {
    testsupport::SetText(d, "txtYear", QStringLiteral("2010"));
    d.findChild<QSpinBox*>("UpDownYear")->stepUp();
    QCOMPARE(testsupport::Text(d, "txtYear"), QStringLiteral("2027"));
    testsupport::Click(d, "cmdOK");
  });
  finder::dlgInputDate dlg;
  dlg.Init();
  core::Modal::Exec(dlg);
  QCOMPARE(dlg.mlngYear, QStringLiteral("2027"));
}

// The close box used to leave Modal at 1 after an earlier confirmed showing.
void TestInputDate::closeBoxReadsAsCancelled() {
  testsupport::DialogScript script;
  script.on("dlgInputDate", [](QDialog& d) { testsupport::Click(d, "cmdOK"); });
  script.on("dlgInputDate", [](QDialog&) {});
  finder::dlgInputDate dlg;
  dlg.Init();
  core::Modal::Exec(dlg);
  QCOMPARE(dlg.Modal, 1);
  // The same dialog is shown again without a new Init, so the 1 of the first showing is still in
  // Modal until closing sets it to 2.
  core::Modal::Exec(dlg);
  QCOMPARE(dlg.Modal, 2);
}

TV_TEST_MAIN(TestInputDate)
#include "tst_inputdate.moc"
