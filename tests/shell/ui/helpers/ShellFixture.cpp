/*
 * Runs the start-up road inside a test, on the single-user set (engine 0) or on a set made on the
 * PostgreSQL cluster (engine 1), and then works the main window as a user would. start() must come
 * first, then loginAs(), which leaves the open set in core::gDbAdo for the statement helpers.
 * Windows that block in their own loop are answered by handlers or timers armed before the call
 * that opens them. Much of the state is global, so reset() clears it before and after each
 * fixture.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/mdlString.h"
#include "core/mdlSystemInitMtl.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/dlgWzdFile.h"
#include "core/ui/mdlSystemWzd.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/dlgCustomize.h"
#include "shell/ui/frmMain.h"
#include "support/BooksCheck.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/ui/DialogDriver.h"

namespace shelltest {

void ShellFixture::reset() {
  apptest::ResetRoadState();
  core::gDbAdo.reset();
  core::gDbMng.reset();
  params::gUserName.clear();
  params::gLoginID = 0;
  params::mdlSystem::ClearUserPermissions();
  shell::CommandRegistry::Clear();
  shell::Hooks() = shell::ModuleHooks{};
}

// The latest fixture constructed, not owned. The static answerLogin() reaches the road's dialog
// handlers through it.
ShellFixture* ShellFixture::current_ = nullptr;

ShellFixture::ShellFixture() {
  current_ = this;
  reset();
}

// The books are checked while the connection is still there, since reset() drops it. current_ is
// cleared only if it still points here, so a newer fixture keeps its place.
ShellFixture::~ShellFixture() {
  if (core::gDbAdo) testsupport::CheckBooksAtEnd(*core::gDbAdo);
  reset();
  if (current_ == this) current_ = nullptr;
}

// Has to run before the road, which reads the settings written here. A failure is logged with
// qWarning and returns false, so start() stops before the road runs.
bool ShellFixture::prepareServerSet() {
  // The set and the management database are made as the account-set window
  // makes them on a server: copies of the shipped databases, the set listed
  // in DBList with no server of its own (the management database's one).
  core::DbTool set;
  core::DbTool mng;
  QString error;
  if (!testsupport::OpenShippedDb(set, 1, road_.parent(), QStringLiteral("tmptv"), &error) ||
      !testsupport::OpenShippedDb(mng, 1, road_.parent(), QStringLiteral("mng"), &error)) {
    qWarning("ShellFixture: %s", qPrintable(error));
    return false;
  }
  // Kept because loginAs() later compares the opened connection's database name with it.
  serverSet_ = set.DBName();
  if (!mng.Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime) Values (?, ?, ?, ?)"),
                   {serverSet_, QStringLiteral("网络店"), QStringLiteral(""), platform::Now()})) {
    qWarning("ShellFixture: %s", qPrintable(mng.LastError()));
    return false;
  }
  const auto& pg = testsupport::PgCluster::instance();
  const QString section = QStringLiteral("DBSet");
  road_.setIni(section, QStringLiteral("DBType"), QStringLiteral("1"));
  road_.setIni(section, QStringLiteral("DBSource"), pg.address());
  road_.setIni(section, QStringLiteral("DBUser"), pg.user());
  road_.setIni(section, QStringLiteral("DBPwd"), core::mdlString::EncodePassword(pg.password()));
  road_.setIni(section, QStringLiteral("DBProj"), mng.DBName());
  return true;
}

// The order matters: the files are installed, the server settings written, the globals cleared,
// and only then the road is run. For engine 1 the new set is initialised afterwards, and demo rows
// are loaded last.
bool ShellFixture::start(int engine) {
  engine_ = engine;
  if (!road_.install()) return false;
  if (engine == 1 && !prepareServerSet()) return false;
  reset();
  // A command-line token skips the account-set selection, so each test opens
  // the set itself as the user it needs.
  const auto r = road_.run(QStringLiteral("shelltest"));
  // The shell's own tests open no front-desk board at login; a test that
  // needs one gives its own.
  shell::Hooks().newFrontDesk = nullptr;
  if (r.ended || !shell::frmMain::Instance()) return false;
  if (engine == 1) {
    // What a new set gets once it is made (the server's login is the one the
    // road read from the settings), then the demo evening when asked for.
    const auto& pg = testsupport::PgCluster::instance();
    core::mdlSystem::DBInitMtl(pg.address(), pg.user(), serverSet_);
    if (platform::DemoRequested()) {
      core::DbTool set;
      pg.configure(set, serverSet_);
      QString error;
      // A failed Open() leaves error empty, so the warning then takes the connection's own
      // message.
      if (!set.Open() || !core::ShippedData::LoadDemoRows(set, &error)) {
        qWarning("ShellFixture: demo rows: %s", qPrintable(error.isEmpty() ? set.LastError() : error));
        return false;
      }
    }
  }
  return true;
}

// Registers the answer and returns; the handler runs when frmLogin opens, so the arguments are
// captured by copy. With no fixture alive it does nothing.
void ShellFixture::answerLogin(const QString& user, const QString& password, bool cancel) {
  if (!current_) return;
  current_->road_.dialogs().on(QStringLiteral("frmLogin"), [=](QDialog& d) {
    if (cancel) testsupport::Click(d, QStringLiteral("cmdCancel"));
    else testsupport::AnswerLogin(d, user, password);
  });
}

// The login answer is armed before either path, because both block until the login window is done.
bool ShellFixture::loginAs(const QString& user, const QString& password) {
  answerLogin(user, password);
  if (engine_ == 0) return shell::OpenAccountSet(0);
  // The network edition: the account-set window lists the one set; choosing
  // it connects, asks for the login and opens it in the main window.
  road_.dialogs().on(QStringLiteral("dlgWzdFile"), [](QDialog& d) {
    // The cast is not checked at run time; it relies on the handler being registered under this
    // window's name.
    auto& wzd = static_cast<core::dlgWzdFile&>(d);
    wzd.grid()->setCurrentCell(0, 0);
    wzd.tbrTop_ButtonClick(QStringLiteral("OK"));
  });
  // Success also requires the connection to be on the set start() made, not merely that the window
  // was confirmed.
  return core::mdlSystem::ShowWzdFile(0) && core::gDbAdo && core::gDbAdo->DBName() == serverSet_;
}

// Both loops walk lists returned by value, so closing a window does not disturb them. Events the
// closing posted are handled before the caller goes on.
void ShellFixture::closeWindows() {
  if (shell::frmMain* main = shell::frmMain::Instance())
    for (QMdiSubWindow* sub : main->Workspace()->subWindowList()) sub->close();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("dlgCommand") && w->isVisible()) w->close();
  QApplication::processEvents();
}

// Needs a main window, so call it after start(). The result is judged by the logged-in name, not
// by what the command returns.
bool ShellFixture::switchUser(const QString& user, const QString& password) {
  closeWindows();
  answerLogin(user, password);
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  return params::gUserName == user;
}

QVariant ShellFixture::scalar(const QString& sql, const QVariantList& params) {
  return core::gDbAdo ? core::gDbAdo->Scalar(sql, params) : QVariant();
}

bool ShellFixture::exec(const QString& sql, const QVariantList& params) {
  return core::gDbAdo && core::gDbAdo->Execute(sql, params);
}

// The key is sent only once the window is really active; if the wait runs out, nothing is pressed
// and the result is false.
bool ShellFixture::pressKey(int key) {
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return false;
  main->show();
  main->activateWindow();
  if (!QTest::qWaitForWindowActive(main)) return false;
  QTest::keyClick(main, Qt::Key(key));
  return true;
}

bool ShellFixture::addUser(int id, const QString& name, const QString& password) {
  return exec(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, OrderNo, Pwd, IsGroup) "
                             "Values (?, ?, ?, 1, ?, ?, 0)"),
              {id, name, name, id, core::PasswordHash::Make(password, 1000)});
}

// An existing code counts as success, and its name and type are left as they are. A new row gets
// the highest ID plus one; in an empty table Coalesce turns the null into 0, so the first ID is 1.
bool ShellFixture::fileGoods(const QString& code, const QString& name, int mtlType) {
  if (scalar(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {code}).toInt() > 0) return true;
  const qint64 id = scalar(QStringLiteral("Select Coalesce(Max(ID), 0) + 1 From Pub_CJB")).toLongLong();
  return exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, MtlType) Values (?, ?, ?, ?)"), {id, code, name, mtlType});
}

bool ShellFixture::rightClickToolBar(shell::frmMain& w, const QString& entry, QStringList* seen) {
  QToolBar* bar = w.StandardToolBar();
  bool clicked = false;
  // Queued before the menu is asked for, because a pop-up run in its own loop would block the code
  // below. If none opens, the timer fires in processEvents() at the latest, while the locals
  // captured by reference still exist.
  QTimer::singleShot(0, &w, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      if (seen && !a->isSeparator()) seen->append(a->text() + (a->isCheckable() && a->isChecked() ? "*" : ""));
      // Only the first entry with that caption is clicked; the loop goes on so that seen gets the
      // remaining captions too.
      if (!clicked && a->text() == entry) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        clicked = true;
      }
    }
    // With no matching entry the menu has to be closed here, or its loop would keep waiting for a
    // choice.
    if (!clicked) menu->close();
  });
  // The empty end of the bar, past its buttons.
  const QPoint spot(bar->width() - 4, bar->height() / 2);
  // The right button as the platform reports it: pressed, the context
  // menu asked for, released.
  QTest::mousePress(bar, Qt::RightButton, {}, spot);
  QContextMenuEvent request(QContextMenuEvent::Mouse, spot, bar->mapToGlobal(spot));
  QApplication::sendEvent(bar, &request);
  QTest::mouseRelease(bar, Qt::RightButton, {}, spot);
  QApplication::processEvents();
  return clicked;
}

// Scrolling comes first so that the row's rectangle lies inside the viewport, which is where an
// item view takes its mouse clicks. The result tells whether the click made the row current, not
// just that the text was found.
bool ShellFixture::clickRow(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  list->scrollToItem(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
  return list->currentItem() == found.first();
}

bool ShellFixture::addToToolBar(shell::frmMain& w, const QString& category, const QString& command) {
  bool added = false;
  int shown = 0;
  // Stays registered until the function returns, so it also covers a dialog that opens only after
  // the menu click has been handled.
  core::Modal::ScopedHandler answer([&](QDialog& d) {
    auto* dlg = qobject_cast<shell::dlgCustomize*>(&d);
    if (!dlg) return;
    ++shown;
    // The last row is selected so that the command lands behind it. With 8 rows, row 7 is clicked
    // and success means 9 rows with the new command current. The list must hold at least one row.
    const int before = dlg->lstToolBar->count();
    if (clickRow(dlg->lstCategories, category) && clickRow(dlg->lstCommands, command) &&
        clickRow(dlg->lstToolBar, dlg->lstToolBar->item(before - 1)->text())) {
      QTest::mouseClick(dlg->cmdAdd, Qt::LeftButton);
      added = dlg->lstToolBar->count() == before + 1 && dlg->lstToolBar->currentItem() &&
              dlg->lstToolBar->currentItem()->text() == command;
    }
    // Clicked even when a step above failed, since the modal dialog would otherwise stay open and
    // hold up the test.
    QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
  });
  if (!rightClickToolBar(w, QStringLiteral("自定义..."))) return false;
  // Waits, within qWaitFor's time limit, for the dialog to have been handled exactly once; added
  // then tells whether the command arrived.
  return QTest::qWaitFor([&] { return shown == 1; }) && added;
}

}  // namespace shelltest
