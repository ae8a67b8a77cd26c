#pragma once
// A plain login window used until the full one of the core services is wired
// in: a user of the open account set and the password, checked against the
// stored hash. Same public results as the full window.

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace shell {

class dlgLoginStandIn final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgLoginStandIn(QWidget* owner = nullptr);

  int Modal = 2;  // 1 = logged in
  QString mstrUserName;
  QString mstrUserPwd;
  QString mlngLoginID;

 private:
  void cmdOK_Click();
  QComboBox* cmbUser_ = nullptr;
  QLineEdit* txtPwd_ = nullptr;
};

}  // namespace shell
