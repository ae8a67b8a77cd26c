#pragma once
// The permission window: rights holders on the left (users, or permission
// groups when rights are given by group), the reports they may open in the
// middle, one row per function with its operation ticks on the right. A
// click on a holder loads the rights it works under; Save writes them
// (admin/PermRights.h).
//
// Group-scope mode (SetGroupSet before the window opens, from the windows
// that show a group tree): the middle tree lists the groups of that table,
// and Save stores which of them the holder's lists show.

#include <QDialog>
#include <QList>
#include <QPointer>

#include "admin/PermRights.h"
#include "dictionaries/IndexTree.h"
#include "params/AccountSession.h"

class QCheckBox;
class QLabel;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace dictionaries::ui {
class IndexTreeView;
}

namespace admin::ui {

class dlgPerm : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPerm(params::AccountSessionPtr session, QWidget* parent = nullptr);
  ~dlgPerm() override;

  // The open window or a new one; nullptr (after the warning) for a user
  // who is no administrator. Modal for the menu's command.
  static dlgPerm* Show(params::AccountSessionPtr session, QWidget* owner, bool modal);
  static dlgPerm* Current();
  // The next opening shows the data scope of `groupTable`'s groups. Refused
  // (false, nothing changes) while the window is open: its trees belong to
  // the mode it was opened in.
  static bool SetGroupSet(const QString& groupTable);
  // The group-scope command of a window with a group tree: both
  // administrator rights, then this window modal in group-scope mode.
  static void ShowGroupScope(params::AccountSessionPtr session, QWidget* owner, const QString& groupTable);

  bool GroupScopeMode() const { return !scopeTable_.isEmpty(); }
  bool PermGroupMode() const { return permGroups_; }

  // Selects the holder with that ID (a user, or a permission group in
  // permission-group mode) and loads its rights; false when absent.
  bool SelectUser(int id);
  // Saves the selected holder's rights (the scope in group-scope mode);
  // false (after saying why) when not.
  bool SavePermission();
  // "selall", "unselall", "unsel" on every function row and the middle
  // tree; "selrow", "unselrow" on the current row.
  void SelectPerm(const QString& selType);
  // The window's command ids: 5-8 (grid menu), 9, 11-14, 1035-1038, 1041,
  // 1042 (user-tree menu); 14 asks for the template in the input box.
  void RunCommand(int id);
  // Ticks or clears one operation cell (row 0 is the select-all row).
  void SetTick(int row, int position, bool ticked);
  bool Tick(int row, int position) const;
  // The grid row of a function (its command id), -1 when not listed.
  int RowOfFunction(int msgID) const;
  void SetReportTicked(int reportID, bool ticked);
  // Group-scope mode: a group's tick, as the user makes it (children and
  // ancestors follow).
  void SetGroupTicked(int groupID, bool ticked);
  bool GroupTicked(int groupID) const;
  // The function tree's tick of a folder (its Sys_Roles ID).
  bool RoleTicked(int roleID) const;
  QTableWidget* Grid() const { return grid_; }
  dictionaries::IndexTree& UserTree();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void loadUsers();
  void loadReports();
  void loadPerm();
  void loadScope();
  void clicked(dictionaries::Node* node);
  void cellChanged(int row, int col);
  void addUser(bool group);
  void deleteUser();
  void editPassword();
  void copyFromGroup();
  void markGroups();
  void chooseTemplate();
  void userSet();
  void loadRoles();
  void roleClicked(dictionaries::Node* node);
  // A tick on a node of the function tree: every function below it gets
  // (or loses) every operation, as the row's 全选 does.
  void roleTicked(dictionaries::Node* node);
  // The function tree's ticks shown from the grid: a node is ticked while
  // every function below it has every operation.
  void showRoleTicks();
  void showUserMenu();
  void showGridMenu();
  int columnOf(int position) const;
  // The node the tree commands act on; nullptr after a warning.
  dictionaries::Node* selectedUser(const QString& warning) const;
  int holderOf(int id) const;

  params::AccountSessionPtr session_;
  dictionaries::ui::IndexTreeView* users_ = nullptr;
  QTreeWidget* reports_ = nullptr;
  dictionaries::ui::IndexTreeView* groups_ = nullptr;
  // The product's functions, two levels: a click reloads the grid.
  dictionaries::ui::IndexTreeView* roles_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QCheckBox* chkPermGroup_ = nullptr;
  QLabel* label1_ = nullptr;
  QList<PermRow> rows_;
  int userID_ = -1;
  int roleID_ = 0;
  QString userName_;
  bool permGroups_ = false;
  QString scopeTable_;
  int scopeBase_ = 0;
  bool filling_ = false;
  // The node whose box the current click ticked: that click does not read
  // the grid again, which would drop the ticks it just gave.
  dictionaries::Node* roleTickClick_ = nullptr;
  // The shown rights could not be read: saving them would overwrite the
  // stored ones with what the window never showed.
  bool loadFailed_ = false;
};

}  // namespace admin::ui
