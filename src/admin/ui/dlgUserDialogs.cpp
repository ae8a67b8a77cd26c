/*
 * Runs the modal windows for user accounts: a user list, a form that adds a user and a form that
 * changes a password. Each form's ok() reads its boxes by object name, passes the texts to a
 * function that answers with a UserAnswer, and closes only when that answer is ok. A refusal
 * leaves the form open with the focus in the box it names. The list creates both forms on the
 * stack, calls Init before Run, and reads ModalResult afterwards to decide whether to reload.
 */
#include "admin/ui/dlgUserDialogs.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/Users.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/PromptService.h"

namespace admin::ui {

namespace {

// Twips per pixel at 96 dpi (1440 / 96). The add-user window's 4785 by 3210 twips become 319 by
// 214 pixels.
constexpr int kUserDialogsTwips = 15;

// The object name is the link to the rest of the form: text() reads the box by it and refuse()
// matches UserAnswer::focus against it, so renaming a box means changing those places too.
QLineEdit* passwordBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setEchoMode(QLineEdit::Password);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// A name without a box reads as an empty string, exactly like a box left blank.
QString text(const QWidget* w, const char* name) {
  auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
  return e ? e->text() : QString();
}

// Shows the refusal and puts the focus in the box it names.
void refuse(QWidget* w, const UserAnswer& a, platform::Icon icon) {
  platform::MsgBox(a.message, platform::Buttons::Ok, icon, core::gAppTitle);
  if (auto* box = w->findChild<QLineEdit*>(a.focus)) box->setFocus();
}

// The default button also answers Enter typed in a line edit. The returned layout has no parent
// until the caller adds it to its own layout, which then owns it.
QHBoxLayout* okCancel(QDialog* d, QPushButton* ok, QPushButton* cancel) {
  ok->setDefault(true);
  auto* h = new QHBoxLayout;
  h->addStretch();
  h->addWidget(ok);
  h->addWidget(cancel);
  return h;
}

}  // namespace

dlgAddUser::dlgAddUser(core::DbTool& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("dlgAddUser"));
  setWindowTitle(QStringLiteral("增加用户"));
  setFixedSize(4785 / kUserDialogsTwips, 3210 / kUserDialogsTwips);
  auto* name = new QLineEdit(this);
  name->setObjectName(QStringLiteral("txtUserName"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("用 户 名"), name);
  form->addRow(QStringLiteral("密    码"), passwordBox(this, "txtPwdNew"));
  form->addRow(QStringLiteral("确认密码"), passwordBox(this, "txtPwdCheck"));
  auto* frame = new QGroupBox(this);
  frame->setLayout(form);
  QPushButton* ok = button(this, "cmdOk", QStringLiteral("确定"));
  QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("取消"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(frame);
  v->addLayout(okCancel(this, ok, cancel));
  connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    // Set only by this button. Esc or the title bar also rejects the dialog but leaves the 0 that
    // Run put there, so callers should test for 1 rather than for "not 2".
    ModalResult = 2;
    reject();
  });
}

int dlgAddUser::Run() {
  // Cleared first so that a result from an earlier run can't be taken for this one.
  ModalResult = 0;
  core::mdlReg::LoadFormPosition(this, true);
  const int r = core::Modal::Exec(*this);
  core::mdlReg::SaveFormPosition(this);
  return r;
}

void dlgAddUser::ok() {
  // This class has no member called AddUser, so the call reaches the namespace function, not
  // dlgUserSet::AddUser. The parent id is the one given to Init, or 0 without it.
  const UserAnswer a = AddUser(db_, text(this, "txtUserName"), text(this, "txtPwdNew"), text(this, "txtPwdCheck"),
                               parentID_);
  if (!a.ok) {
    // A refusal that points at the confirmation box is shown as information, every other one as a
    // warning.
    refuse(this, a, a.focus == QLatin1String("txtPwdCheck") ? platform::Icon::Information : platform::Icon::Warning);
    return;
  }
  // The results are filled in before accept() ends the dialog, because the caller reads them once
  // Run returns.
  mstrUserName = a.name;
  mlngUserID = a.id;
  ModalResult = 1;
  accept();
}

dlgPwd::dlgPwd(core::DbTool& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("dlgPwd"));
  setFixedSize(5265 / kUserDialogsTwips, 4110 / kUserDialogsTwips);
  auto* note = new QLabel(QStringLiteral("原密码为当前用户登陆密码，如果输入的新密码为空，则表示取消密码"), this);
  note->setObjectName(QStringLiteral("lblNote"));
  note2_ = new QLabel(QStringLiteral("对于具有用户设置管理员权限的无需输入原密码"), this);
  note2_->setObjectName(QStringLiteral("lblNote2"));
  for (QLabel* l : {note, note2_}) {
    l->setStyleSheet(QStringLiteral("color: red"));
    l->setWordWrap(true);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("原  密  码"), passwordBox(this, "txtPwdOld"));
  form->addRow(QStringLiteral("新  密  码"), passwordBox(this, "txtPwdNew"));
  form->addRow(QStringLiteral("确认新密码"), passwordBox(this, "txtPwdCheck"));
  auto* frame = new QGroupBox(this);
  frame->setLayout(form);
  QPushButton* ok = button(this, "cmdOk", QStringLiteral("确定"));
  QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("取消"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(note);
  v->addWidget(note2_);
  v->addWidget(frame);
  v->addLayout(okCancel(this, ok, cancel));
  connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before Run: the constructor sets no title and leaves the user name empty. With
// lPermType 1 the second note is visible and ok() passes false for the old-password argument; with
// 0 the note is hidden and ok() passes true.
void dlgPwd::Init(const QString& strUsrName, int lPermType) {
  userName_ = strUsrName;
  permType_ = lPermType;
  setWindowTitle(QStringLiteral("修改密码") + userName_);
  note2_->setVisible(lPermType == 1);
}

int dlgPwd::Run() { return core::Modal::Exec(*this); }

dlgUserSet::dlgUserSet(core::DbTool& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("dlgUserSet"));
  setWindowTitle(QStringLiteral("用户设置"));
  setFixedSize(6795 / kUserDialogsTwips, 4245 / kUserDialogsTwips);
  grid_ = new QTableWidget(0, 1, this);
  grid_->setObjectName(QStringLiteral("grdUser"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("用户名")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* frame = new QGroupBox(this);
  auto* inFrame = new QVBoxLayout(frame);
  inFrame->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = button(this, "cmdAddUser", QStringLiteral("增加用户"));
  QPushButton* del = button(this, "cmdDelUser", QStringLiteral("删除用户"));
  QPushButton* pwd = button(this, "cmdEditPwd", QStringLiteral("修改密码"));
  QPushButton* close = button(this, "cmdCancel", QStringLiteral("关闭"));
  // Closing is the default, so a stray Enter neither adds nor deletes a user.
  close->setDefault(true);
  for (QPushButton* b : {add, del, pwd, close}) buttons->addWidget(b);
  auto* v = new QVBoxLayout(this);
  v->addWidget(frame, 1);
  v->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { AddUser(); });
  connect(del, &QPushButton::clicked, this, [this] { DelUser(); });
  connect(pwd, &QPushButton::clicked, this, [this] { EditPwd(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Comes last because load() writes into grid_, which has to exist by then.
  load();
}

int dlgUserSet::Run() {
  const int r = core::Modal::Exec(*this);
  core::mdlReg::SaveFormPosition(this);
  return r;
}

// Rebuilds the list from the database. Each item carries the user's id under UserRole and the
// parent id under UserRole + 1; DelUser and AddUser take them from there, so the two roles must
// stay in step with those methods. The grid owns the items and frees the old ones when the row
// count drops to 0.
void dlgUserSet::load() {
  grid_->setRowCount(0);
  for (const UserEntry& u : ListUsers(db_)) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    auto* item = new QTableWidgetItem(u.name);
    item->setData(Qt::UserRole, u.id);
    item->setData(Qt::UserRole + 1, u.parentID);
    grid_->setItem(r, 0, item);
  }
}

void dlgUserSet::AddUser() {
  // The new user joins the group of the chosen one.
  const QTableWidgetItem* current = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
  dlgAddUser d(db_, this);
  // Passes on the chosen user's parent id, not their own id: if user 12 has parent 3, the new user
  // gets 3. With no current row the parent is 0.
  d.Init(current ? current->data(Qt::UserRole + 1).toInt() : 0);
  d.Run();
  if (d.ModalResult == 1) load();
}

void dlgUserSet::DelUser() {
  const QTableWidgetItem* current = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
  if (!current) {
    platform::Warn(QStringLiteral("请选中删除的用户！"));
    return;
  }
  if (!platform::AskYesNo(DeleteUserQuestion(current->text()))) return;
  // Deletes by the id stored in the item; the name shown serves only for the question.
  const UserAnswer a = DeleteUser(db_, current->data(Qt::UserRole).toInt(), params::gLoginID);
  if (!a.ok) {
    platform::Warn(a.message);
    return;
  }
  // The row goes only after the delete succeeded, so a refused user stays listed. Removing it
  // frees the item that current points to, so current must not be used after this.
  grid_->removeRow(grid_->currentRow());
}

void dlgUserSet::EditPwd() {
  const QTableWidgetItem* current = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
  if (!current) {
    platform::Warn(QStringLiteral("还未选择用户，请选择用户！"));
    return;
  }
  dlgPwd d(db_, this);
  // Type 0, so the old password is required even when the change starts from this list.
  d.Init(current->text(), 0);
  d.Run();
}

void dlgPwd::ok() {
  const UserAnswer a = ChangePassword(db_, userName_, text(this, "txtPwdOld"), text(this, "txtPwdNew"),
                                      text(this, "txtPwdCheck"), permType_ == 0);
  if (!a.ok) {
    refuse(this, a, platform::Icon::Warning);
    return;
  }
  // accept() hides the form before the success message appears, and the slot still runs to its
  // end, so the members remain valid here.
  ModalResult = 1;
  accept();
  platform::MsgBox(a.message, platform::Buttons::Ok, platform::Icon::Information);
}

// Returns nothing: the form itself reports success or refusal, and a cancelled change leaves no
// trace for the caller.
void ChangeOwnPassword(core::DbTool& db, const QString& userName, QWidget* owner) {
  dlgPwd d(db, owner);
  d.Init(userName, 0);
  d.Run();
}

}  // namespace admin::ui
