/*
 * Lets the user edit the four values of a database server connection and hands them to mdlLoginDB
 * to be tested or saved. Init or InitEx must run before the first show: they put the values in
 * plain strings, and the first showEvent copies those into the boxes. From then on the boxes hold
 * the current values, and testing, applying and confirming all read them through the text getters.
 */
#include "core/ui/frmLoginDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/DbTool.h"
#include "core/mdlLoginDB.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"

namespace core {

namespace {
// Returns the widget with its own type, so one expression can create it, name it and assign it,
// for example to a QLineEdit pointer.
template <class W>
W* namedInLoginDB(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QLabel* blue(QLabel* l) {
  l->setStyleSheet(QStringLiteral("color: blue"));
  // The notes are long single lines; wrapping keeps them from stretching the dialog.
  l->setWordWrap(true);
  return l;
}
}  // namespace

frmLoginDB::frmLoginDB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLoginDB"));
  setWindowTitle(QStringLiteral("数据库连接设置"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* lblMsg = blue(namedInLoginDB(new QLabel(QStringLiteral("说明：数据库服务器填写那台安装SQLServer的机器的机器名称 或者IP地址 用户名和密码填写登陆那台安装SQL Server机器登陆 SQL Server的用户名及密码    "), this), "lblMsg"));
  auto* label2 = blue(namedInLoginDB(new QLabel(QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"), this), "Label2"));
  auto* frame = new QGroupBox(QStringLiteral("数据库连接设置"), this);
  txtServer_ = namedInLoginDB(new QLineEdit(frame), "txtServer");
  txtUserName_ = namedInLoginDB(new QLineEdit(frame), "txtUserName");
  txtPwd_ = namedInLoginDB(new QLineEdit(frame), "txtPwd");
  txtPwd_->setEchoMode(QLineEdit::Password);
  txtDBName_ = namedInLoginDB(new QLineEdit(frame), "txtDBName");
  auto* cmdTest = namedInLoginDB(new QPushButton(QStringLiteral("测试连接"), frame), "cmdTest");
  auto* boxes = new QGridLayout(frame);
  boxes->addWidget(namedInLoginDB(new QLabel(QStringLiteral("数据库服务器:"), frame), "Label1"), 0, 0);
  boxes->addWidget(txtServer_, 0, 1);
  boxes->addWidget(namedInLoginDB(new QLabel(QStringLiteral("用户名："), frame), "lblUserName"), 1, 0);
  boxes->addWidget(txtUserName_, 1, 1);
  boxes->addWidget(namedInLoginDB(new QLabel(QStringLiteral("密码："), frame), "lblPwd"), 2, 0);
  boxes->addWidget(txtPwd_, 2, 1);
  boxes->addWidget(namedInLoginDB(new QLabel(QStringLiteral("数据库："), frame), "lblDBName"), 3, 0);
  boxes->addWidget(txtDBName_, 3, 1);
  boxes->addWidget(cmdTest, 4, 1, Qt::AlignRight);

  auto* cmdOK = namedInLoginDB(new QPushButton(QStringLiteral("确  定"), this), "cmdOK");
  auto* cmdCancel = namedInLoginDB(new QPushButton(QStringLiteral("取  消"), this), "cmdCancel");
  auto* cmdApply = namedInLoginDB(new QPushButton(QStringLiteral("应用(&A)"), this), "cmdApply");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMsg);
  layout->addWidget(label2);
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdApply);
  layout->addLayout(buttons);

  connect(cmdTest, &QPushButton::clicked, this, &frmLoginDB::cmdTest_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmLoginDB::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLoginDB::cmdCancel_Click);
  connect(cmdApply, &QPushButton::clicked, this, &frmLoginDB::cmdApply_Click);
}

// The server box takes its value from the connection's FileName().
void frmLoginDB::Init(const DbTool& conn) {
  InitEx(conn.FileName(), conn.UserName(), conn.Password(), conn.DBName());
}

// The strings are copied, so the connection need not outlive the call. A call after the first show
// no longer reaches the boxes.
void frmLoginDB::InitEx(const QString& server, const QString& user, const QString& password, const QString& dbName) {
  server_ = server;
  user_ = user;
  password_ = password;
  dbName_ = dbName;
}

void frmLoginDB::showEvent(QShowEvent* event) {
  // Filled once: hiding and showing the dialog again must not overwrite what the user typed.
  if (!loaded_) {
    loaded_ = true;
    txtUserName_->setText(user_);
    txtPwd_->setText(password_);
    txtServer_->setText(server_);
    txtDBName_->setText(dbName_);
    mdlReg::LoadFormPosition(this, false);
  }
  QDialog::showEvent(event);
}

// The getters read the boxes and not the kept strings, so before the first show they return empty
// text even after Init.
QString frmLoginDB::ServerText() const { return txtServer_->text(); }
QString frmLoginDB::UserText() const { return txtUserName_->text(); }
QString frmLoginDB::PasswordText() const { return txtPwd_->text(); }
QString frmLoginDB::DBNameText() const { return txtDBName_->text(); }

// Tests what is in the boxes now, saved or not, and saves nothing here.
void frmLoginDB::cmdTest_Click() {
  mdlLoginDB::TestConnection({ServerText(), UserText(), PasswordText(), DBNameText()});
}

// The values are passed by position as server, user, password, database. All four are strings, so
// a swapped pair would still compile.
void frmLoginDB::SaveSettings() { mdlLoginDB::SaveSettings({ServerText(), UserText(), PasswordText(), DBNameText()}); }

void frmLoginDB::cmdApply_Click() { SaveSettings(); }

void frmLoginDB::cmdOK_Click() {
  // Set before accept, so the result is in place when the caller's modal loop returns.
  Modal = 1;
  SaveSettings();
  accept();
}

// Saves nothing, but does not take back values already stored with Apply.
void frmLoginDB::cmdCancel_Click() {
  Modal = 2;
  reject();
}

}  // namespace core
