#pragma once
// The permission window: users on the left, the reports they may open in
// the middle, one row per function with its operation ticks on the right.
// A click on a user loads the rights it works under; Save writes the user's
// own rights (admin/PermRights.h). Users are added, deleted and given
// passwords from the toolbar.

#include <QDialog>
#include <QList>
#include <QPointer>

#include "admin/PermRights.h"
#include "params/AccountSession.h"

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace admin::ui {

class dlgPerm : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPerm(params::AccountSessionPtr session, QWidget* parent = nullptr);

  // The open window or a new one; nullptr (after the warning) for a user
  // who is no administrator. Modal for the menu's command.
  static dlgPerm* Show(params::AccountSessionPtr session, QWidget* owner, bool modal);
  static dlgPerm* Current();

  // Selects the user with that ID and loads its rights; false when absent.
  bool SelectUser(int userID);
  // Saves the selected user's rights; false (after saying why) when not.
  bool SavePermission();
  // The select commands: "SelAll", "UnSelAll", "UnSel" on every function row.
  void SelectPerm(const QString& selType);
  // Ticks or clears one operation cell (row 0 is the select-all row).
  void SetTick(int row, int position, bool ticked);
  bool Tick(int row, int position) const;
  // The grid row of a function (its command id), -1 when not listed.
  int RowOfFunction(int msgID) const;
  void SetReportTicked(int reportID, bool ticked);
  QTableWidget* Grid() const { return grid_; }

 private:
  void loadUsers();
  void loadReports();
  void loadPerm();
  void cellChanged(int row, int col);
  void addUser();
  void deleteUser();
  void editPassword();
  int columnOf(int position) const;

  params::AccountSessionPtr session_;
  QTreeWidget* users_ = nullptr;
  QTreeWidget* reports_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QList<PermRow> rows_;
  int userID_ = 0;
  QString userName_;
  bool filling_ = false;
};

}  // namespace admin::ui
