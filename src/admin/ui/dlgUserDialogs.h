#pragma once
// The add-user and change-password dialogs: thin windows over admin/Users.h
// that ask, show the answer, and put the focus where it names.

#include <QDialog>

namespace core {
class DbTool;
}

class QLabel;
class QLineEdit;
class QTableWidget;

namespace admin::ui {

class dlgAddUser : public QDialog {
  Q_OBJECT
 public:
  // 1 after a row was added (and committed); 2 after "取消".
  int ModalResult = 0;
  QString mstrUserName;
  int mlngUserID = 0;

  explicit dlgAddUser(core::DbTool& db, QWidget* parent = nullptr);
  void Init(int lParentID) { parentID_ = lParentID; }
  // Shows the dialog modally (through the modal service).
  int Run();

 private:
  void ok();
  core::DbTool& db_;
  int parentID_ = 0;
};

class dlgPwd : public QDialog {
  Q_OBJECT
 public:
  // 1 after a change was stored.
  int ModalResult = 0;

  explicit dlgPwd(core::DbTool& db, QWidget* parent = nullptr);
  // The user whose password changes; `lPermType` 0 asks the old password.
  void Init(const QString& strUsrName, int lPermType);
  int Run();

 private:
  void ok();
  core::DbTool& db_;
  QString userName_;
  int permType_ = 0;
  QLabel* note2_ = nullptr;
};

// The plain list of users: adding, deleting (after asking, with the checks
// of the permission window's delete) and changing a password.
class dlgUserSet : public QDialog {
  Q_OBJECT
 public:
  explicit dlgUserSet(core::DbTool& db, QWidget* parent = nullptr);
  int Run();
  QTableWidget* Grid() const { return grid_; }
  // The buttons' commands, on the current row.
  void AddUser();
  void DelUser();
  void EditPwd();

 private:
  void load();
  core::DbTool& db_;
  QTableWidget* grid_ = nullptr;
};

// The change of the logged-in user's own password (the main window's and
// the module pages' command).
void ChangeOwnPassword(core::DbTool& db, const QString& userName, QWidget* owner);

}  // namespace admin::ui
