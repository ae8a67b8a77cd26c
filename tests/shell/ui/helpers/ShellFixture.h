#pragma once
// A program folder with the build's shipped files, the start-up road run
// inside the test, and the login driven through the login window: what the
// main window needs to open the single-user account set, or (engine 1) a
// network account set on the PostgreSQL test cluster.

#include <QString>
#include <QStringList>
#include <QVariantList>

class QListWidget;
namespace shell {
class frmMain;
}

#include "app/helpers/RoadFixture.h"

namespace shelltest {

class ShellFixture {
 public:
  ShellFixture();
  ~ShellFixture();

  QString prog() const { return road_.prog(); }
  // Installs the shipped files and runs the road; false when it ended.
  // Engine 1 first makes a management database on the test cluster that
  // lists one account set made from the shipped template (with the demo rows
  // when TVBATH_DEMO=1, as a new single-user set gets them) and points the
  // program's settings at the server; check TV_REQUIRE_PG() before.
  bool start(int engine = 0);
  int engine() const { return engine_; }
  // Answers the next login window with this user and password (or cancels it).
  static void answerLogin(const QString& user, const QString& password, bool cancel = false);
  // Opens the account set of the running edition as this user (on the
  // server: chosen in the account-set window, then the login window).
  bool loginAs(const QString& user, const QString& password = {});

  // The windows of the main window's workspace and the command pages closed.
  static void closeWindows();
  // Another user takes over the workstation (文件 › 切换用户): the windows
  // closed first, then the login window answered; true when he is logged in.
  static bool switchUser(const QString& user, const QString& password);

  // Statements on the open account set.
  static QVariant scalar(const QString& sql, const QVariantList& params = {});
  static bool exec(const QString& sql, const QVariantList& params = {});
  // A user of the account set with that password (a hash is stored).
  static bool addUser(int id, const QString& name, const QString& password);
  // The goods (or service) on file under that code, as the catalogue files
  // it, unless it is there already: rows a test writes by hand name goods
  // that exist.
  static bool fileGoods(const QString& code, const QString& name, int mtlType = 0);

  // A right click on the main window's standard toolbar and a click on the
  // entry of that caption in the pop-up it shows; the pop-up's captions in
  // `seen` (a tick as "*"). False when the pop-up did not come or has no
  // such entry.
  static bool rightClickToolBar(shell::frmMain& w, const QString& entry, QStringList* seen = nullptr);
  // A click on the row of that text; false when the list has none.
  static bool clickRow(QListWidget* list, const QString& text);
  // The toolbar customised as a user does: 自定义... from the toolbar's
  // pop-up, the command of that category added at the toolbar's end.
  static bool addToToolBar(shell::frmMain& w, const QString& category, const QString& command);

  // The key pressed on the main window as the user does (the window shown
  // and made active first); false when there is no active main window.
  static bool pressKey(int key);

  // The road's state and what a login leaves behind.
  static void reset();

 private:
  bool prepareServerSet();

  static ShellFixture* current_;
  apptest::RoadFixture road_;
  int engine_ = 0;
  QString serverSet_;  // the network account set's database
};

}  // namespace shelltest
