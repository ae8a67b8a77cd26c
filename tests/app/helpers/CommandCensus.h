#pragma once
// The census of commands a user can meet: it fires every entry of the main
// window's menus, toolbar and function keys, every icon of the command pages
// and every node of the function tree, and, in each window those open, every
// toolbar button, drop-down item and pop-up menu entry (a right click on the
// window's grids, trees and lists, as a user makes it). Each firing is
// watched: the windows it opened (each new kind is walked in turn, down to a
// depth), the questions it asked, the programs it started, and whether it
// told the user that the function is not available. Every question gets its
// cancelling answer, so a walk changes as little as the commands allow.

#include <functional>
#include <map>
#include <memory>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace shell {
class frmMain;
}

namespace censustest {

struct Listed;
// Whether `place` ("surface|id" or "surface|key", as the census prints it)
// is an entry of the list: "surface|*" stands for every entry of a surface,
// "*|id" for the id on any surface. The entry's reason goes to `reason`.
bool ListedAt(const QList<Listed>& list, const QString& place, QString* reason = nullptr);

struct Hit {
  QString surface;  // where the entry sits: "主菜单/工具(&T)", "frmHotel/grdTiles 菜单" …
  int id = 0;       // the command id when the entry carries one
  QString key;      // else the key (object name) of a toolbar button
  QString caption;
  enum Outcome { Window, Asked, Shell, Silent, Disabled, NotAvailable, Hung, Threw, NotFired } outcome = Silent;
  QString detail;  // the windows opened, the question asked, the refusal shown

  // The window the entry sits in ("主窗口", "frmHotel", "dlgOrder" …).
  QString window() const;
  // The window and the id, or the key or caption of an entry without one:
  // "frmHotel|1176", "dlgOrder|ImpPrice". Ids are the window's own.
  QString name() const;
  QString describe() const;
  // "surface|id", or "surface|key" of an entry without an id.
  QString place() const;
};

class Census {
 public:
  // Windows opened below this depth are walked; deeper ones only counted.
  explicit Census(int maxDepth = 3);
  ~Census();
  Census(const Census&) = delete;
  Census& operator=(const Census&) = delete;

  // The main window's menus, toolbar and function keys, fired with the
  // active window as it stands.
  void WalkMain(shell::frmMain& main, const QString& surface = QStringLiteral("主窗口"));
  // Fires a command by any other road (a function-tree node, a page icon).
  void Fire(const QString& surface, int id, const QString& key, const QString& caption,
            const std::function<void()>& fire);
  // Walks a window's toolbars and pop-up menus (once per kind of window).
  void WalkWindow(QWidget& window, const QString& surface);
  // The whole program as a user meets it: the board, the main window's
  // menus, toolbar and keys, every node of the function tree and page icon
  // no surface carried, then the main window again with each kind of list
  // window active. Returns the tree's commands (its nodes that are not
  // rights or headings).
  QList<int> WalkProgram(shell::frmMain& main, QWidget& board);
  // The MDI windows of each kind the walk has met, still open: the main
  // window's commands are fired again with each of them active.
  QList<QPointer<QWidget>> KeptWindows() const { return kept_; }

  // Entries not to fire, as "surface|id" or "surface|key": the reason, or
  // an empty text to fire it.
  std::function<QString(const QString& place)> notFired;
  // Questions are answered yes (OK, the offered text) instead of with
  // their cancelling answer.
  bool answerYes = false;
  // The push and tool buttons a walked window shows (OK, 保存, 删除 …) are
  // pressed too, after its toolbars and pop-ups; windows met at the depth
  // limit, otherwise only counted, have their buttons pressed as well.
  bool pressButtons = false;
  // Called after each firing with what it saw.
  std::function<void(const Hit&)> afterFire;

  const QList<Hit>& hits() const { return hits_; }
  // Toolbar buttons of walked windows whose key names a shared picture:
  // "window/bar|key" of those shown without it, and the windows met with
  // at least one such button.
  const QSet<QString>& pictureless() const { return pictureless_; }
  const QSet<QString>& picturedWindows() const { return picturedWindows_; }
  // Every id any surface carried.
  QSet<int> ids() const;

 private:
  struct Context;
  // How far the walk of one kind of window got: a command that closes the
  // window ends a pass, and the window is opened again for the rest.
  struct WalkState {
    int next = 0;       // entries fired so far, counted over actions, menu entries and icons
    bool done = false;
  };
  // True when the window stayed open for the whole pass.
  bool runWalk(QWidget& window, const QString& surface, WalkState& state);
  QList<QPointer<QWidget>> runOnce(const std::function<void()>& fire, Context& context, QString& thrown);

  void fireAction(QAction* action, const QString& surface);
  // Whether a window met at `depth` is walked (see pressButtons).
  bool walksAt(int depth) const;
  // An entry not fired (greyed out, or kept from firing): noted.
  void noteUnfired(const QString& surface, int id, const QString& key, const QString& caption, Hit::Outcome outcome,
                   const QString& detail = {});
  void settle();
  void closeNewWindows(const QList<QPointer<QWidget>>& windows, bool keepOne);
  QString signature(QWidget& w) const;
  void onModal(QWidget& dialog);
  void pollPopups();

  int maxDepth_;
  int depth_ = 0;
  QList<Hit> hits_;
  std::map<QString, WalkState> walks_;
  QSet<QString> keptKinds_;
  QList<QPointer<QWidget>> kept_;
  QList<Context*> stack_;
  std::unique_ptr<struct CensusServices> services_;
  std::function<void(QMenu&)> popupHandler_;
  QSet<QString> pictureless_;
  QSet<QString> picturedWindows_;
};

}  // namespace censustest
