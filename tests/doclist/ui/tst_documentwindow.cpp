// The member list through the module dispatcher's list command on the real
// program road: its group tree, search bar and pages, and the refused page
// moves at either end.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

#include "doclist/ui/frmDocument.h"
#include "grid/mdlGridExRows.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "records/RecordEditor.h"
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
            QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values (?, ?, ?, ?)"),
            {i, QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')),
             i == 7 ? QStringLiteral("O'Brien") : QStringLiteral("会员%1").arg(i), i % 5 + 1}))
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
  void addCommandsOpenTheRecordEditor();
  void recordAddedInPlaceIsCounted();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
  // The member list of the command page, over that many members; null when
  // the road did not get there.
  doclist::frmDocument* memberList(int members) {
    if (!f_->start() || !f_->loginAs(QStringLiteral("Admin")) || !AddMembers(members)) return nullptr;
    testsupport::ScriptedPrompter opening;
    shell::mdlNav::WinCmdMsg(1704, QString(), QString());
    return OpenList();
  }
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
  // No group kept yet: group 2 opens; the root lists every member.
  QCOMPARE(w->CurrentGroupId(), 2);
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[1]页：共[50]条记录"));
  w->SelectGroup(0);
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

// 增加 and 复制增加 of the member list open the record editor on the list's
// record type: a new member under the selected group, a copy of the current
// row's member. The program's editor is a modal window; the test stands in
// for it and records what it was asked.
void TestDocumentWindow::addCommandsOpenTheRecordEditor() {
  doclist::frmDocument* w = memberList(12);
  QVERIFY(w);
  struct Call {
    int type = 0, mode = 0;
    qint64 record = 0, group = 0;
  };
  QList<Call> calls;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int type, int mode, qint64 record) {
    calls << Call{type, mode, record, records::CurrentLaunch().groupID};
    return calls.size() == 1;  // the first one saved, the second was cancelled
  });
  w->SelectGroup(2);
  grid::FlexGrid* g = w->GetActiveGrid();
  QVERIFY(g->Rows() > g->FixedRows());
  w->WinCmdMsg(1134, QString(), QString());
  g->setRow(g->FixedRows());
  const qint64 current = g->TextMatrix(g->FixedRows(), g->ColIndex("ID")).toLongLong();
  QVERIFY(current > 0);
  w->WinCmdMsg(1135, QString(), QString());
  QCOMPARE(calls.size(), 2);
  QCOMPARE(calls[0].type, 3001);
  QCOMPARE(calls[0].mode, 2);
  QCOMPARE(calls[0].record, 0);
  QCOMPARE(calls[0].group, 2);
  QCOMPARE(calls[1].mode, 8);
  QCOMPARE(calls[1].record, current);
}

// The member list said 共[1]条记录 under two rows after a member was added:
// the editor puts the saved record into the list's grid, and the page line
// did not follow.
void TestDocumentWindow::recordAddedInPlaceIsCounted() {
  doclist::frmDocument* w = memberList(12);
  QVERIFY(w);
  w->SelectGroup(0);
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[1]页：共[12]条记录"));
  // What the editor does with the caller's grid when it saves a new record.
  records::SetRecordEditorOpener([](QWidget*, params::AccountSession&, int, int, qint64) {
    const records::EditorLaunch& launch = records::CurrentLaunch();
    if (launch.grid) grid::mdlGridEx::GridAddRow(*launch.grid, launch.currentRow, true);
    return true;
  });
  w->WinCmdMsg(1134, QString(), QString());
  grid::FlexGrid* g = w->GetActiveGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 13);
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[1]页：共[13]条记录"));
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPageInfo"))->text(), w->PageInfo());
  // A reload counts afresh (the added row was not stored by this stand-in).
  QVERIFY(w->LoadMainGrid({}));
  QCOMPARE(w->PageInfo(), QStringLiteral("当前页[1]共[1]页：共[12]条记录"));
}

TV_TEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
