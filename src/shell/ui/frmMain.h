#pragma once
// The main window: the frame of every module window, with the menus and the
// standard toolbar (every control carries a command id), the function keys,
// the status bar with the progress display, and two timers. It opens the
// account set (OpenFile: connection, login, per-login dictionaries, module
// window, login record), routes every command after the user's right is
// checked (Execute), and shuts down with the closing question.
//
// Later windows take part through:
//  - CommandRegistry (shell/CommandRegistry.h): openers of their command ids;
//  - WinCmdTarget / DocumentWindow (shell/WinCmdTarget.h): the front-desk
//    board ("frmHotel") and document list windows ("frmDocument") receive
//    the ids the main window passes on;
//  - ModuleHooks (shell/ModuleHooks.h): the module windows OpenFile creates
//    and the services its timers call;
//  - the progress service and the window lookups below.

#include <QMainWindow>

#include "core/Progress.h"
#include "shell/WinCmdTarget.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace core {
class DbTool;
}

namespace shell {

namespace CommandTable {
struct Item;
}

class frmMain final : public QMainWindow, public core::Progress::Sink {
  Q_OBJECT
 public:
  // Loads the one main window (its load handler runs once) and returns it.
  static frmMain* Load();
  // The loaded main window, or null.
  static frmMain* Instance();
  // Saves its place (unless the program ended at once) and releases it.
  static void Unload();

  ~frmMain() override;

  QMdiArea* Workspace() const { return mdi_; }
  // Shows a module window as a child window of the workspace.
  QMdiSubWindow* ShowMdiChild(QWidget* window);

  // 1 once the user confirmed closing; the front-desk board closes only then.
  int UnLoadMe() const { return unLoadMe_; }
  void SetUnLoadMe(int v) { unLoadMe_ = v; }
  bool IsLoggedIn() const { return mbLogin_; }

  void LoadTip() {}
  void HideTip() {}
  void SetWorkSpaceClose() {}

  // ---- progress service ----
  // Panel 1 shows the text, the bar (0..100) lies over panel 2; the status bar
  // is shown even when the user hid it; waiting events run once.
  void SetProgressOn(const QString& text);
  // Values of 100 and more show 100; a negative value leaves the bar as it is.
  void SetProgressValue(int value) override;
  void SetProgressStep(int step);
  int GetProgressValue() const;
  void SetProgressCaption(const QString&) {}
  void SetProgressOff(const QString& text);
  // The sink of core::Progress.
  void SetProgressOn(const QString& caption, const QString& text) override;
  void SetProgressOff() override;

  // ---- window lookups ----
  // The active child window when it is a document list window.
  DocumentWindow* GetActiveDoc() const;
  // The first document list window of the software number, or (message id
  // not 0) of that message id and approval state; 1550 with a grid type in
  // wParam compares the grid's permission id.
  DocumentWindow* GetActiveDocEx(int softID, int msgID, int authState, const QString& wParam = {}) const;
  // The first loaded window of that object name (exact case), child windows first.
  QWidget* GetActiveFormByName(const QString& name) const;
  QWidget* GetActiveFrmIO(int, int) const { return nullptr; }
  void UnloadAllFroms();
  // The open account set closes: its document windows and the windows shown
  // beside the main window go (their timers stopped at once); a modal window
  // on screen (the account-set window, a question) stays.
  void CloseAccountWindows();
  void UnloadDlg(const QString& name);

  // ---- account set ----
  // 0 means the running software number and is replaced by it. False when a
  // document window was only brought to the front or the connection failed.
  bool OpenFile(int& softID);
  // The set stays open on a new session (its data changed under the old
  // one's windows): the module window opens again.
  void ReopenModuleWindow();

  // ---- command bars ----
  void InitMenuTheme();
  void InitToolBarTherme(int iconSize);
  void SetToolBarIconSize(int size);
  void SaveToolBarLayout();
  void LoadToolBarLayout();
  void ShowPopupMenu(int type);
  QToolBar* StandardToolBar() const { return toolBar_; }
  // Every control of the menus and the standard toolbar with this id.
  QList<QAction*> CommandActions(int id) const;
  // Where the menus show a command now, as a message names the road:
  // "【文件】-【用户登录】"; empty when no shown menu entry carries the id.
  QString MenuRoad(int id) const;

  // ---- toolbar customisation ----
  // The standard toolbar's buttons in order, hidden ones included.
  QList<QAction*> ToolBarCommands() const;
  // Puts a command on the standard toolbar before `before` (at the end
  // without one) and returns its button.
  QAction* AddToolBarCommand(int id, const QString& caption, QAction* before = nullptr);
  // Takes a button off the standard toolbar.
  void RemoveToolBarCommand(QAction* button);
  // Moves a button `step` places along the toolbar.
  void MoveToolBarCommand(QAction* button, int step);
  // Hides a button the way customisation hides one: it stays on the
  // toolbar, saved as hidden, until it is shown again.
  void SetToolBarCommandVisible(QAction* button, bool visible);
  bool ToolBarCommandHidden(const QAction* button) const;
  // True when the command does something in this edition: the library
  // offers only those.
  bool ServesCommand(int id) const;
  // The customise window over the command library (自定义).
  void ShowCustomize();

  // ---- command routing ----
  // What every menu item, toolbar button and function key raises.
  void Execute(int id, const QString& caption);
  // The refresh rules (tooltips, hidden commands, check marks, 1078's caption).
  void UpdateCommands();

  // ---- timers (the timers call them; tests may too) ----
  void timUpdate_Timer();
  void timDog_Timer();
  int UpdateTicks() const { return updateTicks_; }
  bool UpdateTimerActive() const;

  // "技术支持电话：" + mobile, and " QQ:" + QQ when there is one.
  static QString SupportText();

 Q_SIGNALS:
  // Another user logged in while the account set stays open (切换用户, the
  // handover's switch): windows that show or hide by rights apply them again.
  void userSwitched();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The right click on the toolbar: the toolbars, each with its check mark,
  // the standard toolbar's buttons to show or hide, and 自定义....
  QMenu* createPopupMenu() override;

 private:
  frmMain();
  // The account set just opened and logged into: its per-login data, the
  // status bar and the module window.
  bool openedSet(core::DbTool& set, int& softID);
  void MDIFormLoad();
  void buildStatusBar();
  void buildCommandBars();
  void bindKeys();
  void addItems(QWidget* bar, const QList<CommandTable::Item>& items);
  QAction* makeCommand(QWidget* bar, int id, const QString& caption, bool beginGroup);
  void fillWindowList(QMenu* menu);
  void fillToolbarList(QMenu* menu);
  QMenu* menuOf(int id) const;
  void showStatusLogin();
  void openModuleWindow(int softID);
  bool runOwnCase(int id, const QString& caption, DocumentWindow* activeDoc, bool& ends);
  bool runRegistered(int id, const QString& caption, bool* ends);
  void switchUser(int id);
  void forcedLogOff();
  void unloadSequence();
  void refreshClock();

  QMdiArea* mdi_ = nullptr;
  QLabel* panels_[7] = {};
  QStackedWidget* panel2Stack_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QTimer* timDog_ = nullptr;
  QTimer* timUpdate_ = nullptr;
  QTimer* timDogRetry_ = nullptr;
  QTimer* clock_ = nullptr;
  int unLoadMe_ = 0;
  bool mbLogin_ = false;
  int updateTicks_ = 0;
  bool placeSaved_ = false;
  bool endedAtOnce_ = false;
};

// frmMain::OpenFile on the loaded main window with a software number passed
// by value (0 = the running one); false without a main window.
bool OpenAccountSet(int softID = 0);

}  // namespace shell
