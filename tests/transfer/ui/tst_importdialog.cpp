// The import dialog on the program's road: the member list's import command
// opens it for the list's table; a CSV's rows, mapped by the grid type's
// captions, reach the table and show in the list; a second caller's set-up
// replaces the first one's table and group.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/AccountSessions.h"
#include "doclist/ui/frmDocument.h"
#include "params/AccountSession.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSystemLists.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "transfer/CsvText.h"
#include "transfer/ui/dlgImpData.h"

namespace {

doclist::frmDocument* OpenListForImport() {
  testsupport::ScriptedPrompter opening;
  shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) {
      main->Workspace()->setActiveSubWindow(sub);
      return d;
    }
  return nullptr;
}

transfer::ui::dlgImpData* ShownImportDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

QString CaptionOf(const params::CalcParmDict& fields, const QString& key) {
  const auto item = fields.Item(key);
  return item ? item->name : QString();
}

}  // namespace

class TestImportDialog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void memberListImportsCsvRows();
  void secondCallerResetsTableAndGroup();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
  QTemporaryDir dir_;
};

void TestImportDialog::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

void TestImportDialog::cleanup() {
  if (auto* d = ShownImportDialog()) d->close();
  if (shell::frmMain* main = shell::frmMain::Instance()) main->Workspace()->closeAllSubWindows();
  f_.reset();
  clock_.reset();
}

void TestImportDialog::memberListImportsCsvRows() {
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '老会员')")));
  doclist::frmDocument* list = OpenListForImport();
  QVERIFY(list);
  {
    testsupport::ScriptedPrompter quiet;
    shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  }
  transfer::ui::dlgImpData* d = ShownImportDialog();
  QVERIFY(d);
  const QString code = CaptionOf(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOf(d->Fields(), QStringLiteral("Name"));
  QVERIFY2(!code.isEmpty() && !name.isEmpty(), "the member grid type has captions for Code and Name");
  transfer::Sheet rows;
  rows.rows.push_back({code, name});
  rows.rows.push_back({QStringLiteral("M1"), QStringLiteral("O'Brien, Jr.")});
  rows.rows.push_back({QStringLiteral("M9"), QStringLiteral("新会员")});
  const QString path = dir_.filePath(QStringLiteral("members.csv"));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  QCOMPARE(d->grdTbl()->model()->TextMatrix(2, 1), QStringLiteral("M1"));
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Name From Member Where Code='M1_B'")).toString(),
           QStringLiteral("O'Brien, Jr."));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 3);
  // The list shows the new records.
  grid::FlexGrid* g = list->GetActiveGrid();
  const int col = g->ColIndex(QStringLiteral("Code"));
  QVERIFY(col >= 0);
  QStringList shown;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) shown << g->TextMatrix(r, col);
  QVERIFY2(shown.contains(QStringLiteral("M9")), qPrintable(shown.join(',')));
}

void TestImportDialog::secondCallerResetsTableAndGroup() {
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (31, 0, 'G31', '金卡', 1)")));
  core::DbTool* db = &app::CurrentSession()->db();
  transfer::ui::dlgImpData d;
  d.Init(nullptr, db, 31, 0, QStringLiteral("Mem_Group"), QStringLiteral("Member"), QStringLiteral("会员"), {});
  QCOMPARE(d.CurrentGroup(), 31);
  QCOMPARE(d.cmbGroup()->currentText(), QStringLiteral("金卡"));
  d.Init(nullptr, db, 0, 0, QString(), QStringLiteral("Pub_CJB"), QStringLiteral("商品资料"), {});
  QCOMPARE(d.CurrentGroup(), 0);
  QCOMPARE(d.cmbGroup()->count(), 0);
  QCOMPARE(d.windowTitle(), QStringLiteral("导入记录[商品资料]"));
}

TV_TEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
