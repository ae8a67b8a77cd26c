/*
 * Asks for a user name and password and checks them against Sys_Users in the open database. The
 * constructor fills the name list, and cmdOK_Click does the check; a failed check warns and keeps
 * the window open for another try. A success fills the public result fields and sets Modal to 1,
 * which RunLogin tests after exec returns.
 */
#include "shell/dlgLoginStandIn.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"

namespace shell {

dlgLoginStandIn::dlgLoginStandIn(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("登录"));
  setModal(true);
  cmbUser_ = new QComboBox(this);
  cmbUser_->setObjectName(QStringLiteral("cmbUser"));
  cmbUser_->setEditable(true);
  txtPwd_ = new QLineEdit(this);
  txtPwd_->setObjectName(QStringLiteral("txtPwd"));
  txtPwd_->setEchoMode(QLineEdit::Password);
  // Without a database the list stays empty. A null IsGroup counts as a user, here and in the
  // check of cmdOK_Click.
  if (core::gDbAdo) {
    if (core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(
            QStringLiteral("Select Name From Sys_Users Where IsGroup=0 Or IsGroup Is Null Order By OrderNo, ID"))) {
      for (; !rs->Eof(); rs->MoveNext()) cmbUser_->addItem(rs->Text(QStringLiteral("Name")));
    }
  }
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("用户名"), cmbUser_);
  form->addRow(QStringLiteral("密码"), txtPwd_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  form->addRow(buttons);
  connect(ok, &QPushButton::clicked, this, &dlgLoginStandIn::cmdOK_Click);
  // Cancelling leaves Modal at 2, so RunLogin returns no result.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgLoginStandIn::cmdOK_Click() {
  // The box is editable, so the name may be one that is not in the list; the query decides whether
  // it exists.
  const QString name = cmbUser_->currentText().trimmed();
  core::RecordsetPtr rs =
      core::gDbAdo ? core::gDbAdo->OpenRecordset(
                         QStringLiteral("Select ID, Pwd From Sys_Users Where Name=? And (IsGroup=0 Or IsGroup Is Null)"),
                         {name})
                   : nullptr;
  // No database, a failed query and an unknown name end in the same message.
  if (!rs || rs->Eof()) {
    platform::Warn(QStringLiteral("用户名不存在！"));
    return;
  }
  const QString stored = rs->Text(QStringLiteral("Pwd"));
  // A set made before passwords were hashed keeps an empty password for a user
  // that has none; any other stored text must be a hash that matches.
  const bool ok = stored.isEmpty() ? txtPwd_->text().isEmpty() : core::PasswordHash::Verify(txtPwd_->text(), stored);
  if (!ok) {
    platform::Warn(QStringLiteral("密码错误，请重新输入！"));
    txtPwd_->clear();
    return;
  }
  mstrUserName = name;
  mstrUserPwd = txtPwd_->text();
  mlngLoginID = rs->Text(QStringLiteral("ID"));
  Modal = 1;
  accept();
}

}  // namespace shell
