#pragma once
// The database server dialog ("数据库连接设置") of the network edition:
// server, login, password and project database; test, apply, confirm.
// Original names: LoginDB the database-server login, DBProj the management
// (project) database.

#include <QDialog>
#include <QString>

class QLineEdit;

namespace core {

class DbTool;

class frmLoginDB final : public QDialog {
  Q_OBJECT
 public:
  explicit frmLoginDB(QWidget* parent = nullptr);

  // Keeps the connection's server, login, password and database for the boxes.
  void Init(const DbTool& conn);
  void InitEx(const QString& server, const QString& user, const QString& password, const QString& dbName);

  // 1 after OK, 2 after Cancel, 0 otherwise.
  int Modal = 0;

  QString ServerText() const;
  QString UserText() const;
  QString PasswordText() const;
  QString DBNameText() const;

 public Q_SLOTS:
  void cmdTest_Click();
  void cmdApply_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SaveSettings();

  QString server_, user_, password_, dbName_;
  bool loaded_ = false;
  QLineEdit* txtServer_ = nullptr;
  QLineEdit* txtUserName_ = nullptr;
  QLineEdit* txtPwd_ = nullptr;
  QLineEdit* txtDBName_ = nullptr;
};

}  // namespace core
