// The system log viewer through the main window's command: the list of the
// last 30 days, and a user without the administrator's delete operation
// refused from the toolbar's buttons and the pop-up menu's entries alike.

#include <QDateTimeEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "grid/ui/FlexGrid.h"

#include "admin/SysLog.h"
#include "admin/ui/dlgSysLog.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "grid/ui/dlgGridSet.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

class TestSysLogWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void deleteNeedsTheAdministratorsOperation();
  void popupShowsHiddenColumnsInTheGridSettings();
};

void TestSysLogWindow::deleteNeedsTheAdministratorsOperation() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Delete From Sys_Log"));
  QVERIFY(ShellFixture::exec("Insert Into Sys_Log (BillCode, Operation, OccurTime) Values ('L1', 'x', ?)",
                             {QDateTime(QDate(2026, 12, 10), QTime(9, 0))}));
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  // The log opens; both commands of the permission window too, but not operation 4 of 1073.
  for (const auto& [code, perm] : {std::pair{"1031", "AXXXXXXXXXXXXXX"}, std::pair{"1073", "AAAXAAAXAAXXXXX"},
                                   std::pair{"1249", "AAAAAAAXAAXXXXX"}})
    QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                               "Select 3, ID, ? From Sys_Roles Where Code=?",
                               {QString::fromLatin1(perm), QString::fromLatin1(code)}));
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));

  prompter.clear();
  shell::frmMain::Instance()->Execute(1031, QStringLiteral("系统日志"));
  admin::ui::dlgSysLog* w = admin::ui::dlgSysLog::Current();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QCOMPARE(w->Start()->dateTime(), QDateTime(QDate(2026, 11, 14), QTime(0, 0)));
  // L1 and the login records, all within the last 30 days.
  grid::FlexGrid* g = w->Grid();
  QCOMPARE(g->Rows() - g->FixedRows(), ShellFixture::scalar("Select Count(*) From Sys_Log").toInt());
  QVERIFY(g->Rows() > g->FixedRows());
  // The columns of the log's layout, by their captions; hidden ones stay hidden.
  QStringList headers;
  for (int c = 0; c < g->Cols(); ++c)
    if (!g->ColHidden(c)) headers << g->TextMatrix(0, c);
  QVERIFY2(headers.contains(QStringLiteral("操作")) && headers.contains(QStringLiteral("时间")), qPrintable(headers.join(',')));
  QVERIFY(!headers.contains(QStringLiteral("Resultion")));
  g->setRow(g->FixedRows());
  g->setIsSelected(g->FixedRows(), true);
  // The toolbar's buttons, then the pop-up's entries: each refused alike.
  for (const char* key : {"Delete", "Export"}) {
    auto* button = w->findChild<QPushButton*>(QString::fromLatin1(key));
    QVERIFY(button);
    button->click();
  }
  QMenu popup;
  w->FillPopupMenu(popup);
  // 删除日志, 导出日志, a separator, 显示隐藏列 (which needs no right).
  QCOMPARE(popup.actions().size(), 4);
  for (QAction* entry : popup.actions().mid(0, 2)) entry->trigger();
  const QString noDelete = admin::LogDeniedMessage("cashier", true), noExport = admin::LogDeniedMessage("cashier", false);
  QVERIFY(noDelete != noExport);
  QCOMPARE(prompter.messageTexts(), (QStringList{noDelete, noExport, noDelete, noExport}));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Log Where BillCode='L1'").toInt(), 1);
  w->close();
}

// The pop-up's "显示隐藏列" opens the grid settings of the log's grid,
// modeless, so a hidden column can be shown again.
void TestSysLogWindow::popupShowsHiddenColumnsInTheGridSettings() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->Execute(1031, QStringLiteral("系统日志"));
  admin::ui::dlgSysLog* w = admin::ui::dlgSysLog::Current();
  QVERIFY(w);
  QMenu menu;
  w->FillPopupMenu(menu);
  QAction* columns = menu.findChild<QAction*>(QStringLiteral("ShowHiddenColumns"));
  QVERIFY(columns);
  QCOMPARE(columns->text(), QStringLiteral("显示隐藏列"));
  QVERIFY(menu.actions().indexOf(columns) > 0 && menu.actions().at(menu.actions().indexOf(columns) - 1)->isSeparator());
  columns->trigger();
  grid::dlgGridSet* set = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<grid::dlgGridSet*>(top); d && d->isVisible()) set = d;
  QVERIFY(set);
  QVERIFY(!set->isModal());
  set->close();
  w->close();
}

TV_TEST_MAIN(TestSysLogWindow)
#include "tst_syslogwindow.moc"
