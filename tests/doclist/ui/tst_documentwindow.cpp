// The member list through the module dispatcher's list command on the real
// program road: its group tree, search bar and pages, and the refused page
// moves at either end.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

doclist::frmDocument* OpenList() {
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) return d;
  return nullptr;
}

bool AddMembers(int n) {
  for (int g = 1; g <= 5; ++g)
    if (!shelltest::ShellFixture::exec(QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) "
                                                      "Values (?, ?, ?, ?, ?)"),
                                       {g, g == 5 ? 1 : 0, QStringLiteral("G%1").arg(g), QStringLiteral("分组%1").arg(g), g}))
      return false;
  for (int i = 1; i <= n; ++i)
    if (!shelltest::ShellFixture::exec(
            QStringLiteral("Insert Into Member (ID, Code, Name, GroupID, TotalJE) Values (?, ?, ?, ?, ?)"),
            {i, QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')),
             i == 7 ? QStringLiteral("O'Brien") : QStringLiteral("会员%1").arg(i), i % 5 + 1, i}))
      return false;
  return true;
}

}  // namespace

class TestDocumentWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void memberListPagesAndSearch();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestDocumentWindow::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
}

void TestDocumentWindow::cleanup() {
  if (auto* w = OpenList()) w->parentWidget()->close();
  f_.reset();
  clock_.reset();
}

void TestDocumentWindow::memberListPagesAndSearch() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddMembers(250));

  {
    testsupport::ScriptedPrompter opening;
    shell::mdlNav::WinCmdMsg(1704, QString(), QString());
    QVERIFY2(opening.messageTexts().isEmpty(), qPrintable(opening.messageTexts().join('|')));
  }
  doclist::frmDocument* w = OpenList();
  QVERIFY2(w, shell::frmMain::Instance() ? "no list window" : "no main window");
  QCOMPARE(w->objectName(), QStringLiteral("frmDocument"));
  QCOMPARE(w->GetTableName(), QStringLiteral("Member"));
  QCOMPARE(w->GetGridTye(), 3001);
  QCOMPARE(w->GetMsgID(), 1704);  // the command's own id after Init
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[1]页：共[250]条记录"));
  grid::FlexGrid* g = w->GetActiveGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 250);
  QCOMPARE(g->TextMatrix(g->FixedRows(), g->ColIndex("Code")), QStringLiteral("M0001"));

  // Sixty rows a page: five pages, and the moves beyond either end refused.
  w->findChild<QLineEdit*>("txtPageSize")->setText(QStringLiteral("60"));
  QVERIFY(w->LoadMainGrid({}));
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[5]页：共[250]条记录"));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  w->PageButton(QStringLiteral("Pre"));
  w->PageButton(QStringLiteral("Last"));
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[5]共[5]页：共[250]条记录"));
  QCOMPARE(g->Rows() - g->FixedRows(), 10);
  prompter.answerMessage(platform::Ok);
  w->PageButton(QStringLiteral("Next"));
  QCOMPARE(prompter.messageTexts(), (QStringList{"已经是最前页了", "已经是最末页了"}));
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[5]共[5]页：共[250]条记录"));

  // A group and its subgroup (group 5 lies under group 1).
  w->SelectGroup(1);
  QCOMPARE(w->Pages().RecordCount(), 100);

  // The search bar: a name typed with a quote matches literally.
  w->SelectGroup(0);
  QComboBox* field = w->SearchField();
  const int name = field->findText(QStringLiteral("姓名"));
  QVERIFY(name >= 0);
  field->setCurrentIndex(name);
  QMetaObject::invokeMethod(field, "activated", Q_ARG(int, name));
  w->SearchValue()->setEditText(QStringLiteral("O'Brien"));
  QVERIFY(w->LoadMainGrid(w->GetSqlContent()));
  QCOMPARE(w->Pages().RecordCount(), 1);
  QCOMPARE(g->TextMatrix(g->FixedRows(), g->ColIndex("Code")), QStringLiteral("M0007"));

  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  w->SelectGroup(0);
  w->parentWidget()->resize(900, 520);
  QVERIFY(w->parentWidget()->grab().save(dir + QStringLiteral("/doclist_members.png")));
}

TV_TEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
