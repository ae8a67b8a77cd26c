#pragma once
// The login window: user name and password, checked against Sys_Users of
// an account set (the open one unless the opener names another). It sets no
// global itself; the opener reads the public results after it closed.
// Original names: cmbUserID the user box, chkLoadDB "list the users of the
// set" (else the remembered names), mstr/mlng members (string, long).

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

class DbTool;

class frmLogin final : public QDialog {
  Q_OBJECT
 public:
  // The login to the account set `db`.
  explicit frmLogin(DbTool& db, QWidget* parent = nullptr);

  // 0 while open or closed by its close box, 1 confirmed, 2 cancelled.
  int Modal = 0;
  QString mstrUserName;
  // The typed password, trimmed (stored passwords are hashes and are never
  // decoded); openers that keep it must not write it anywhere.
  QString mstrUserPwd;
  // The user's Sys_Users.ID as decimal text.
  QString mlngLoginID;

  int LoginID() const { return mlngLoginID.toInt(); }

 public Q_SLOTS:
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdClear_Click();
  void chkLoadDB_Click();

 protected:
  void done(int result) override;

 private:
  void FormLoad();
  void addToHistory(const QString& name);

  DbTool* db_ = nullptr;
  int loaded_ = 0;
  QLabel* lblNote_ = nullptr;
  QComboBox* cmbUserID_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QLineEdit* txtPwd_ = nullptr;
  QCheckBox* chkIsSave_ = nullptr;
  QCheckBox* chkLoadDB_ = nullptr;
};

}  // namespace core
