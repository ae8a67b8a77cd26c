// The export wizard and the export commands: the wizard's defaults, checks
// and remembered kind; the member list's export command of the main window
// writing a CSV that reads back; the bill window's grid refused for a
// database copy before any file is written.

#include <QAction>
#include <QToolBar>
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/mdlReg.h"
#include "core/ui/ComboBoxList.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ui/frmDocument.h"
#include "grid/FlexGridModel.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "transfer/CsvText.h"
#include "transfer/ui/ExportCommands.h"
#include "transfer/ui/dlgExport.h"

namespace {

// The folder is under the build directory and is not removed after the run, unlike the temporary
// folder of the tests.
QString WizardArtifact(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// Answers the wizard: the kind's list row, the folder and the file name, then 确定.
core::Modal::Handler AnswerWizard(int kindRow, const QString& folder, const QString& name, int* shown) {
  // The lambda copies the row, folder and name, but shown is copied as a pointer, so the caller's
  // counter must outlive the handler.
  return [=](QDialog& d) {
    auto* w = qobject_cast<transfer::ui::dlgExport*>(&d);
    // Other dialogs are left alone and not counted, so a count of 1 means the wizard itself was
    // shown, and shown once.
    if (!w) return;
    ++*shown;
    // The kind must be chosen before the name is typed, because changing the kind empties the name
    // field (see anotherKindEmptiesTheName).
    w->lstType()->setCurrentRow(kindRow);
    w->cmbFilePath()->setCurrentIndex(core::AddToComboBoxList(w->cmbFilePath(), folder));
    w->txtFileName()->setText(name);
    w->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
  };
}

// Opens the list and returns its window, or null when there is no main window or no such list in
// it. The prompter here lives only until the return, so a test sets up its own afterwards.
doclist::frmDocument* OpenMemberList() {
  testsupport::ScriptedPrompter opening;
  shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) {
      // The export command is later run on the main window without naming a list, so this one is
      // made the active window first.
      main->Workspace()->setActiveSubWindow(sub);
      // No group kept: the members show once 查询 runs.
      if (QAction* find = d->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      return d;
    }
  return nullptr;
}

}  // namespace

class TestExportWizard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void defaultNameAndStoredKind_data();
  void defaultNameAndStoredKind();
  void cancelAtOverwriteKeepsItOpen();
  void anotherKindEmptiesTheName();
  void memberListExportsThroughTheMainWindowCommand();
  void billWindowGridRefusedForADatabaseCopy();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
  QTemporaryDir out_;
};

// The clock is set before the fixture starts, so everything the fixture creates sees 30 November
// 2025. The 20251130 in the expected file names comes from here.
void TestExportWizard::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

// Undoes init in reverse. The windows are closed while the fixture still exists, and the clock
// goes last because the fixture was started under it.
void TestExportWizard::cleanup() {
  if (shell::frmMain* main = shell::frmMain::Instance()) main->Workspace()->closeAllSubWindows();
  f_.reset();
  clock_.reset();
}

void TestExportWizard::defaultNameAndStoredKind_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::newRow("technicians, csv kept") << "技师列表" << 2 << "技师列表20251130" << "导出到 CSV 文件";
  // The bar cannot be part of a Windows file name. The stored 3 is past the last kind, so the
  // wizard falls back to Excel, which is kind 0.
  QTest::newRow("bar removed, 3 gives Excel") << "A|B" << 3 << "AB20251130" << "Excel文件";
  // The copy is named for what it is: a database file of this system.
  QTest::newRow("database copy") << "会员" << 1 << "会员20251130" << "导出到 数据库文件";
}

void TestExportWizard::defaultNameAndStoredKind() {
  QFETCH(QString, caption);
  QFETCH(int, stored);
  QFETCH(QString, name);
  QFETCH(QString, kind);
  // Must be written before Init, which picks the list row from the remembered kind.
  core::mdlReg::WriteAppSetting(QStringLiteral("ExportType"), stored);
  transfer::ui::dlgExport w;
  w.Init(1, nullptr, caption);
  QCOMPARE(w.txtFileName()->text(), name);
  QCOMPARE(w.lstType()->currentItem()->text(), kind);
  QVERIFY(!w.cmbFilePath()->currentText().isEmpty());
  QVERIFY(!w.chkExcelType()->isChecked());
  // The dialog has not been shown yet, so isVisible() would be false for every kind. isVisibleTo()
  // tells whether the box would appear once the dialog does.
  QCOMPARE(w.chkExcelType()->isVisibleTo(&w), kind == QStringLiteral("Excel文件"));
  // Only the Excel row is drawn. It is the one with the check box on view, and all rows would save
  // to the same picture file.
  if (stored == 3) {
    w.show();
    QVERIFY(w.grab().save(WizardArtifact(QStringLiteral("transfer_export_wizard.png"))));
  }
}

void TestExportWizard::cancelAtOverwriteKeepsItOpen() {
  core::mdlReg::WriteAppSetting(QStringLiteral("ExportType"), 0);
  transfer::ui::dlgExport w;
  w.Init(1, nullptr, QStringLiteral("报表"));
  w.cmbFilePath()->setCurrentIndex(core::AddToComboBoxList(w.cmbFilePath(), out_.path()));
  w.txtFileName()->setText(QStringLiteral("report.txt"));
  const QString target = out_.filePath(QStringLiteral("report.xlsx"));
  // The kind decides the extension: the typed .txt is replaced by .xlsx. The file that has to
  // exist for the question to come up is therefore report.xlsx.
  QCOMPARE(w.TargetPath(), target);
  QFile existing(target);
  QVERIFY(existing.open(QIODevice::WriteOnly));
  existing.close();
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Cancel);
  // The slot is called directly instead of running the dialog, so the same wizard can be answered
  // a second time. The answer has to be queued before the call, since the question comes up inside
  // it.
  w.cmdOk_Click();
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("文件") + target + QStringLiteral("已经存在！确实要覆盖吗？")});
  QCOMPARE(w.mRet, 0);
  QCOMPARE(w.result(), int(QDialog::Rejected));
  // OK at the question confirms.
  prompter.answerMessage(platform::Ok);
  w.cmdOk_Click();
  QCOMPARE(w.mRet, 1);
  // The name is kept as it was typed. The extension is exchanged only in the path that
  // TargetPath() builds.
  QCOMPARE(w.mstrFileName, QStringLiteral("report.txt"));
  QCOMPARE(w.mlngExportType, 0);
}

void TestExportWizard::anotherKindEmptiesTheName() {
  transfer::ui::dlgExport w;
  w.Init(1, nullptr, QStringLiteral("会员"));
  QVERIFY(!w.txtFileName()->text().isEmpty());
  // The starting row depends on the remembered kind, so the test moves to whichever of rows 0 and
  // 2 is not current. Choosing the current row again would send no change signal, and the name
  // would stay.
  w.lstType()->setCurrentRow(w.lstType()->currentRow() == 2 ? 0 : 2);
  QVERIFY(w.txtFileName()->text().isEmpty());
  testsupport::ScriptedPrompter prompter;
  w.cmdOk_Click();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("文件名不能为空！请重新输入！"));
  QCOMPARE(w.mRet, 0);
}

void TestExportWizard::memberListExportsThroughTheMainWindowCommand() {
  // The names hold an apostrophe, a comma and double quotes, which test the quoting of the CSV.
  // They are inserted as bound values, so the apostrophe does not end the SQL string.
  const QStringList names{QStringLiteral("O'Brien, Jr."), QStringLiteral("王\"小\"二"), QStringLiteral("李四")};
  for (int i = 0; i < names.size(); ++i)
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"),
                                          {i + 1, QStringLiteral("M%1").arg(i + 1), names[i]}));
  // Opened after the inserts, because the list fetches its rows while OpenMemberList runs.
  doclist::frmDocument* list = OpenMemberList();
  QVERIFY(list);
  int shown = 0;
  // The handler stays in place until the end of the test. Execute below shows the wizard as a
  // modal dialog and returns only after the handler has answered it; row 2 is CSV.
  const core::Modal::ScopedHandler answer(AnswerWizard(2, out_.path(), QStringLiteral("members"), &shown));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::No);  // do not open the folder
  shell::frmMain::Instance()->Execute(1075, QStringLiteral("导出数据"));
  QCOMPARE(shown, 1);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"));
  QString error;
  const auto csv = transfer::ReadCsvSheet(out_.filePath(QStringLiteral("members.csv")), &error);
  QVERIFY2(csv, qPrintable(error));
  // One header row and one row per member, so a doubled or dropped row fails here even if every
  // name is found.
  QCOMPARE(csv->RowCount(), 1 + names.size());
  QStringList found;
  // The names are searched for in all cells, so the test does not depend on which column of the
  // list shows them.
  for (int r = 1; r < csv->RowCount(); ++r)
    for (int c = 0; c < csv->ColCount(); ++c) found << csv->Text(r, c);
  for (const QString& n : names) QVERIFY2(found.contains(n), qPrintable(n));
}

void TestExportWizard::billWindowGridRefusedForADatabaseCopy() {
  grid::FlexGridModel lines;
  lines.setCols(2);
  lines.setRows(2);
  lines.setFixedRows(1);
  lines.setTextMatrix(1, 1, QStringLiteral("足浴"));
  grid::GridExportRequest r;
  // The request holds only a pointer, so lines must live until ProcExport has returned.
  r.grid = &lines;
  r.caption = QStringLiteral("消费单");
  r.formName = QStringLiteral("dlgOrder");
  // A folder of its own, since out_ may already hold files from the other tests and could not show
  // that nothing was written.
  QTemporaryDir empty;
  int shown = 0;
  const core::Modal::ScopedHandler answer(AnswerWizard(1, empty.path(), QStringLiteral("bill"), &shown));
  testsupport::ScriptedPrompter prompter;
  transfer::ui::ProcExport(r, nullptr);
  // The wizard still appears once: the refusal depends on the kind, which is known only after it
  // has been answered.
  QCOMPARE(shown, 1);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("当前窗体的内容不支持导出到Access 操作！")});
  // Hidden files are listed too, because a plain file listing would pass over a leftover hidden
  // one.
  QCOMPARE(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TV_TEST_MAIN(TestExportWizard)
#include "tst_exportwizard.moc"
