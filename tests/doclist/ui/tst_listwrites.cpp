// What the list window writes and opens on the real program road: 删空 asks
// the same rights from its button as from the menu, a view-only list writes
// nothing through any of its record commands, and a bill list opens the
// current bill under its bill type's own right, not under the right that
// carries the bill type's number.

#include <QAction>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "core/ui/ModalDialog.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/helpers/AnswerEditor.h"
#include "records/RecordEditor.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Members 1..3 in group 1, the second with a blank name.
bool AddWriteMembers() {
  using shelltest::ShellFixture;
  if (!ShellFixture::exec(QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (1, 0, 'G1', '组', 1)")))
    return false;
  const QList<QVariantList> rows = {{1, "M1", "甲"}, {2, "M2", ""}, {3, "M3", "丙"}};
  for (const QVariantList& r : rows)
    if (!ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values (?, ?, ?, 1)"), r))
      return false;
  return true;
}

QString MemberState() {
  QStringList out;
  const QVariant n = shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member"));
  out << n.toString();
  for (int id : {1, 2, 3})
    out << shelltest::ShellFixture::scalar(QStringLiteral("Select GroupID From Member Where ID=?"), {id}).toString();
  return out.join(QLatin1Char(' '));
}

doclist::ListConfig MemberListOf(int browState) {
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  c.loadAll = 1;  // the members have no groups: the whole list at opening
  c.browState = browState;
  c.mdiChild = false;  // the top band with its buttons
  return c;
}

int RowOfWriteCode(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

}  // namespace

class TestListWrites : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void delNullAsksTheMenusRights_data();
  void delNullAsksTheMenusRights();
  void viewOnlyListWritesNothing_data();
  void viewOnlyListWritesNothing();
  void billOpensUnderItsOrderTypesRight_data();
  void billOpensUnderItsOrderTypesRight();
  void commonListRightDeniesDeleteAndExecuteUntilGranted();
  void savedAddReadTheWholeListAgain();
  void copyAddAsksTheAddRight_data();
  void copyAddAsksTheAddRight();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestListWrites::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

void TestListWrites::cleanup() {
  bills::SetBillWindowOpener({});
  f_.reset();
  clock_.reset();
}

void TestListWrites::delNullAsksTheMenusRights_data() {
  QTest::addColumn<QString>("how");        // "button" or "menu"
  QTest::addColumn<QString>("listRight");  // operation string of the list's own right
  QTest::addColumn<QString>("commonRight");  // of the lists' common right 1133
  QTest::addColumn<bool>("deleted");
  for (const char* how : {"button", "menu"}) {
    const QByteArray h(how);
    QTest::newRow(h + ": both rights") << how << "AAAAAAAAAAAAAAA" << "AAAAAAAAAAAAAAA" << true;
    QTest::newRow(h + ": no delete of the list") << how << "AAAXAAAAAAAAAAA" << "AAAAAAAAAAAAAAA" << false;
    QTest::newRow(h + ": no common delete") << how << "AAAAAAAAAAAAAAA" << "AAAXAAAAAAAAAAA" << false;
  }
}

void TestListWrites::delNullAsksTheMenusRights() {
  QFETCH(QString, how);
  QFETCH(QString, listRight);
  QFETCH(QString, commonRight);
  QFETCH(bool, deleted);
  QVERIFY(AddWriteMembers());
  doclist::frmDocument w(app::CurrentSession(), MemberListOf(0));
  QVERIFY(w.GetMsgID() > 0);
  QVERIFY(doclisttest::GiveRight(w.GetMsgID(), listRight));
  QVERIFY(doclisttest::GiveRight(1133, commonRight));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  prompter.answerMessage(platform::Ok);
  if (how == QLatin1String("button")) w.ButtonClick(QStringLiteral("DelNull"));
  else w.WinCmdMsg(1138, QString(), QString());
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member Where ID=2")).toInt(), deleted ? 0 : 1);
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), deleted ? 2 : 3);
}

void TestListWrites::viewOnlyListWritesNothing_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("browState");
  QTest::addColumn<bool>("writes");
  const QStringList commands{"delete", "delnull", "drop"};
  for (const QString& cmd : commands) {
    QTest::newRow(qPrintable(cmd + QStringLiteral(": view-only"))) << cmd << 1 << false;
    // The same command in a plain list writes, so the view-only row shows
    // the refusal and not a command that does nothing anyway.
    QTest::newRow(qPrintable(cmd + QStringLiteral(": plain list"))) << cmd << 0 << true;
  }
}

void TestListWrites::viewOnlyListWritesNothing() {
  QFETCH(QString, command);
  QFETCH(int, browState);
  QFETCH(bool, writes);
  QVERIFY(AddWriteMembers());
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (2, 0, 'G2', '二组', 2)")));
  doclist::frmDocument w(app::CurrentSession(), MemberListOf(browState));
  // Group 2 opens first (no group kept); 查询 lists every member.
  QVERIFY(doclisttest::ShowAllRecords(w));
  grid::FlexGrid* g = w.GetActiveGrid();
  const int row = RowOfWriteCode(*g, command == QLatin1String("delete") ? QStringLiteral("M1") : QStringLiteral("M3"));
  QVERIFY(row >= g->FixedRows());
  g->setRow(row);
  g->setIsSelected(row, true);
  const QString before = MemberState();
  testsupport::ScriptedPrompter prompter;
  for (int i = 0; i < 4; ++i) prompter.answerMessage(platform::Yes);
  if (command == QLatin1String("delete")) w.WinCmdMsg(1137, QString(), QString());
  else if (command == QLatin1String("delnull")) w.WinCmdMsg(1138, QString(), QString());
  else if (command == QLatin1String("drop")) w.DropOnGroup({3}, 2);
  QCOMPARE(MemberState() != before, writes);
}

void TestListWrites::billOpensUnderItsOrderTypesRight_data() {
  QTest::addColumn<QString>("typeRight");    // the sales order's own right 1083
  QTest::addColumn<QString>("numberRight");  // the right whose id is the order type's number
  QTest::addColumn<bool>("opens");
  QTest::newRow("own right allows") << "AAAAAAAAAAAAAAA" << "XXXXXXXXXXXXXXX" << true;
  QTest::newRow("own right denies") << "XAAAAAAAAAAAAAA" << "AAAAAAAAAAAAAAA" << false;
}

void TestListWrites::billOpensUnderItsOrderTypesRight() {
  QFETCH(QString, typeRight);
  QFETCH(QString, numberRight);
  QFETCH(bool, opens);
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, Customer) Values (1, 'XSDD001', 2, '客户甲')")));
  QVERIFY(doclisttest::GiveRight(1083, typeRight));
  QVERIFY(doclisttest::GiveRight(2, numberRight));
  QList<bills::clsOrder> opened;
  bills::SetBillWindowOpener([&](const bills::clsOrder& order, int, bool, int, bills::SeeMode) { opened << order; });
  doclist::ListConfig c;
  QString table = QStringLiteral("OrderList");
  doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, 2, table, false);
  QCOMPARE(c.orderType, 2);
  QCOMPARE(c.tableName, QStringLiteral("JXC_Order"));
  doclist::frmDocument w(app::CurrentSession(), c);
  QVERIFY2(w.Pages().Loaded(), qPrintable(w.Pages().LastError()));
  grid::FlexGrid* g = w.GetActiveGrid();
  const int row = RowOfWriteCode(*g, QStringLiteral("XSDD001"));
  QVERIFY2(row >= g->FixedRows(), qPrintable(QStringLiteral("%1 records, %2 rows, Code column %3")
                                                  .arg(w.Pages().RecordCount())
                                                  .arg(g->Rows())
                                                  .arg(g->ColIndex(QStringLiteral("Code")))));
  g->setRow(row);
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  w.OpenCurrentRecord(QStringLiteral("Code"));
  QCOMPARE(opened.size(), opens ? 1 : 0);
  if (opens) {
    QCOMPARE(opened[0].Code, QStringLiteral("XSDD001"));
    QCOMPARE(opened[0].OperType, 3);
  }
}

void TestListWrites::commonListRightDeniesDeleteAndExecuteUntilGranted() {
  // A user without rights rows of their own takes the node's template: the
  // lists' common right lets them look, add and change, not delete or
  // execute; the shipped administrator holds all of it.
  QVERIFY(!params::mdlSystem::IsOperDenied(1133, 4));
  QVERIFY(!params::mdlSystem::IsOperDenied(1133, 6));
  QVERIFY(shelltest::ShellFixture::addUser(70, QStringLiteral("前台7"), QStringLiteral("7")));
  // Switching the user, as the main window does.
  shelltest::ShellFixture::answerLogin(QStringLiteral("前台7"), QStringLiteral("7"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("前台7"));
  for (int oper : {1, 2, 3}) QVERIFY2(!params::mdlSystem::IsOperDenied(1133, oper), qPrintable(QString::number(oper)));
  QVERIFY(params::mdlSystem::IsOperDenied(1133, 4));
  QVERIFY(params::mdlSystem::IsOperDenied(1133, 6));
  QVERIFY(AddWriteMembers());
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), MemberListOf(0));
  grid::FlexGrid* g = w.GetActiveGrid();
  const int r = RowOfWriteCode(*g, QStringLiteral("M1"));
  g->setRow(r);
  g->setIsSelected(r, true);
  w.WinCmdMsg(1137, QString(), QString());
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.messageTexts().first().contains(QStringLiteral("前台7")));
  QCOMPARE(MemberState().left(1), QStringLiteral("3"));
}

// A saved add read the whole list again: the new member went to its sorted
// place and the cursor back to the first row. The editor puts the member
// into the list under the current row, where the user was.
void TestListWrites::savedAddReadTheWholeListAgain() {
  QVERIFY(AddWriteMembers());
  doclist::frmDocument w(app::CurrentSession(), MemberListOf(0));
  // A member is added into a chosen group.
  w.SelectGroup(1);
  grid::FlexGrid* g = w.GetActiveGrid();
  const int m3 = RowOfWriteCode(*g, QStringLiteral("M3"));
  const int m1 = RowOfWriteCode(*g, QStringLiteral("M1"));
  QVERIFY(m1 >= g->FixedRows() && m3 > m1);
  g->setRow(m1);
  const int rows = g->Rows();
  testsupport::ScriptedPrompter prompter;
  QStringList shown;
  {
    core::Modal::ScopedHandler answer(editortest::AnswerEditor(
        {{"Code", "880017"}, {"Name", "王五"}, {"MemCardType", "储值卡"}, {"Pwd", "7351"}, {"PwdEx", "7351"}},
        QStringLiteral("OK"), &shown));
    QVERIFY(doclisttest::PressToolButton(w.TopToolbar(1), QStringLiteral("Add")));
  }
  QCOMPARE(shown.size(), 1);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Name From Member Where Code='880017'")).toString(),
           QStringLiteral("王五"));
  QCOMPARE(g->Rows(), rows + 1);
  QCOMPARE(RowOfWriteCode(*g, QStringLiteral("880017")), m1 + 1);
  QCOMPARE(g->TextMatrix(m1 + 1, g->ColIndex(QStringLiteral("Name"))), QStringLiteral("王五"));
  QCOMPARE(RowOfWriteCode(*g, QStringLiteral("M3")), m3 + 1);
}

void TestListWrites::copyAddAsksTheAddRight_data() {
  QTest::addColumn<QString>("listRight");
  QTest::addColumn<bool>("opens");
  // The permission window never sets position 8: asking it as the copy's
  // right refused every user whose rights were saved.
  QTest::newRow("saved rights, add allowed") << "AAAAAAAXAAXXXXX" << true;
  QTest::newRow("add denied") << "AXAAAAAAAAXXXXX" << false;
}

void TestListWrites::copyAddAsksTheAddRight() {
  QFETCH(QString, listRight);
  QFETCH(bool, opens);
  QVERIFY(AddWriteMembers());
  doclist::frmDocument w(app::CurrentSession(), MemberListOf(0));
  QVERIFY(doclisttest::GiveRight(w.GetMsgID(), listRight));
  grid::FlexGrid* g = w.GetActiveGrid();
  g->setRow(RowOfWriteCode(*g, QStringLiteral("M3")));
  QList<int> modes;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int, int mode, qint64) {
    modes << mode;
    return false;
  });
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  QVERIFY(doclisttest::PressToolButton(w.TopToolbar(1), QStringLiteral("AddLike")));
  records::SetRecordEditorOpener({});
  QCOMPARE(modes, opens ? QList<int>{8} : QList<int>{});
  QCOMPARE(prompter.messageTexts().size(), opens ? 0 : 1);
}

TV_TEST_MAIN(TestListWrites)
#include "tst_listwrites.moc"
