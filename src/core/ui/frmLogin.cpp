/*
 * Asks for a user name and password and lets mdlLogin::CheckLogin decide on them. The user box is
 * filled in one of two ways, by chkLoadDB_: from the users of the account set, or from the names
 * remembered in the settings store. A successful check fills the public results, logs the login,
 * stores the settings and closes; a failed one leaves the window open for another try. The tick of
 * chkLoadDB_ is stored in done, so it survives a cancelled login too.
 */
#include "core/ui/frmLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/ComboBoxList.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/SessionServices.h"
#include "core/WaitCursor.h"
#include "core/mdlLogin.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/PromptService.h"

namespace core {

namespace {
// The object name set here and in button identifies the widget; the parent owns it.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}
}  // namespace

frmLogin::frmLogin(DbTool& db, QWidget* parent) : QDialog(parent), db_(&db) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("登录"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(12);
  setFont(f);

  lblNote_ = label(this, "lblNote", QStringLiteral("第一次登录用户名Admin，密码为空，为了安全请在成功登录后设置用户及密码"));
  QFont small = f;
  small.setPointSize(9);
  lblNote_->setFont(small);
  lblNote_->setWordWrap(true);
  lblNote_->setVisible(false);

  cmbUserID_ = new QComboBox(this);
  // The combo's object name is also the value name its history is stored under, and the window's
  // object name is part of the key, so renaming either loses the remembered names.
  cmbUserID_->setObjectName(QStringLiteral("cmbUserID"));
  cmbUserID_->setEditable(true);
  cmbUserID_->setEditText(QStringLiteral("Admin"));
  cmdClear_ = button(this, "cmdClear", QStringLiteral("清空"));
  txtPwd_ = new QLineEdit(this);
  txtPwd_->setObjectName(QStringLiteral("txtPwd"));
  txtPwd_->setEchoMode(QLineEdit::Password);
  txtPwd_->setMaxLength(20);
  chkIsSave_ = new QCheckBox(QStringLiteral("记住密码"), this);
  chkIsSave_->setObjectName(QStringLiteral("chkIsSave"));
  // Passwords are not remembered: only the user name is (see the header).
  chkIsSave_->setVisible(false);
  chkLoadDB_ = new QCheckBox(QStringLiteral("从帐套中读用户名"), this);
  chkLoadDB_->setObjectName(QStringLiteral("chkLoadDB"));
  auto* cmdOK = button(this, "cmdOK", QStringLiteral("确定(&Y)"));
  auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("取消(&C)"));
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblNote_, 0, 0, 1, 3);
  grid->addWidget(label(this, "lblUser", QStringLiteral("用户名：")), 1, 0);
  grid->addWidget(cmbUserID_, 1, 1);
  grid->addWidget(cmdClear_, 1, 2);
  grid->addWidget(label(this, "lblPwd", QStringLiteral("密  码：")), 2, 0);
  grid->addWidget(txtPwd_, 2, 1, 1, 2);
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkIsSave_);
  checks->addWidget(chkLoadDB_);
  checks->addStretch();
  grid->addLayout(checks, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 4, 0, 1, 3);

  connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
  connect(cmdClear_, &QPushButton::clicked, this, &frmLogin::cmdClear_Click);
  connect(chkLoadDB_, &QCheckBox::clicked, this, &frmLogin::chkLoadDB_Click);
  FormLoad();
}

void frmLogin::FormLoad() {
  Modal = 0;
  // While this is 0, chkLoadDB_Click returns at once, so the list is not filled a second time
  // during loading.
  loaded_ = 0;
  // Defaults to 1: with nothing stored yet, the box lists the users of the set.
  chkLoadDB_->setChecked(mdlReg::ReadAppSetting(mdlLogin::LoadDbSetting(), 1).toInt() != 0);
  if (chkLoadDB_->isChecked()) {
    if (db_) cmbUserID_->addItems(mdlLogin::UserNames(*db_, false));
    cmdClear_->setVisible(false);
  } else {
    cmdClear_->setVisible(true);
    mdlReg::LoadComboHistory(this, cmbUserID_);
  }
  // Has to follow the filling, because adding items to an empty combo box selects the first one
  // and replaces the edit text.
  cmbUserID_->setEditText(mdlReg::ReadAppSetting(mdlLogin::UserNameSetting(), QStringLiteral("Admin")).toString());
  // The box is hidden, so what is read here is what cmdOK_Click writes back, as 0 or 1.
  chkIsSave_->setChecked(mdlReg::ReadAppSetting(mdlLogin::IsSaveSetting(), 1).toInt() != 0);
  lblNote_->setVisible(true);
  loaded_ = 1;
  // Both calls go to hooks and do nothing when none is installed.
  mdlReg::InitLan(this, objectName(), windowTitle());
  mdlReg::LoadCtrlFont(this);
  txtPwd_->setFocus();
}

void frmLogin::cmdOK_Click() {
  if (!db_) return;
  const mdlLogin::CheckResult r = mdlLogin::CheckLogin(*db_, cmbUserID_->currentText(), txtPwd_->text());
  // A refusal changes no result and stores nothing; an outcome without a message is passed over
  // silently.
  if (r.outcome != mdlLogin::CheckResult::Ok) {
    if (!r.message.isEmpty()) platform::MsgBox(r.message, platform::Buttons::Ok, platform::Icon::Warning, gAppTitle);
    return;
  }
  // The opener and the login log get the name the check returned, while the setting and the
  // history below keep the text as typed.
  mstrUserName = r.userName;
  mstrUserPwd = txtPwd_->text().trimmed();
  mlngLoginID = QString::number(r.loginID);
  Modal = 1;
  Session().UpdateLoginLog(*db_, mstrUserName, 1);
  mdlReg::WriteAppSetting(mdlLogin::UserNameSetting(), cmbUserID_->currentText());
  mdlReg::WriteAppSetting(mdlLogin::IsSaveSetting(), chkIsSave_->isChecked() ? 1 : 0);
  // With chkLoadDB_ ticked the box holds the set's users, and saving the history writes every item
  // of the box, so they would all end up among the remembered names.
  if (!chkLoadDB_->isChecked()) addToHistory(cmbUserID_->currentText());
  accept();
}

void frmLogin::addToHistory(const QString& name) {
  // The text is put back after the list changes, so the box still shows what the user typed.
  // Saving comes last because it writes the whole list, new name included.
  const QString typed = cmbUserID_->currentText();
  AddToComboBoxList(cmbUserID_, name);
  cmbUserID_->setEditText(typed);
  mdlReg::SaveComboHistory(this, cmbUserID_);
}

void frmLogin::cmdCancel_Click() {
  // Set by the Cancel button alone; Escape and the close box go straight to reject and leave Modal
  // at 0.
  Modal = 2;
  reject();
}

void frmLogin::cmdClear_Click() { mdlReg::ClearComboHistory(this, cmbUserID_); }

void frmLogin::chkLoadDB_Click() {
  if (loaded_ != 1) return;
  if (chkLoadDB_->isChecked()) {
    WaitCursor wait;
    if (db_) cmbUserID_->addItems(mdlLogin::UserNames(*db_, true));
  } else {
    // LoadComboHistory appends, so the set's users must be removed first.
    cmbUserID_->clear();
    mdlReg::LoadComboHistory(this, cmbUserID_);
  }
  // Refilling can change the edit text, so the stored user name is shown again; a name typed but
  // not confirmed is replaced.
  cmbUserID_->setEditText(mdlReg::ReadAppSetting(mdlLogin::UserNameSetting(), QStringLiteral("Admin")).toString());
}

void frmLogin::done(int result) {
  mdlReg::WriteAppSetting(mdlLogin::LoadDbSetting(), chkLoadDB_->isChecked() ? 1 : 0);
  QDialog::done(result);
}

}  // namespace core
