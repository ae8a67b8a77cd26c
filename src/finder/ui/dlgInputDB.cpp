/*
 * Lets the user enter or edit a code and a name. Init only stores the starting values, the first
 * showing copies them into the text boxes, and OK writes them back after CheckCodeName has
 * accepted them. Modal carries the answer: it stays 2 unless OK succeeds, so the close box reads
 * as a cancel. Ask runs the whole sequence on a box of its own.
 */
#include "finder/ui/dlgInputDB.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/ModalDialog.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/PromptService.h"
#include "finder/CodeName.h"

namespace finder {

dlgInputDB::dlgInputDB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgInputDB"));
  setWindowTitle(QStringLiteral("新建帐套"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  txtCode_ = new QLineEdit(this);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  txtName_ = new QLineEdit(this);
  txtName_->setObjectName(QStringLiteral("txtName"));
  auto* cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("代号"), this), 0, 0);
  grid->addWidget(txtCode_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("名称"), this), 1, 0);
  grid->addWidget(txtName_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);

  connect(cmdOK, &QPushButton::clicked, this, &dlgInputDB::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDB::cmdCancel_Click);
}

void dlgInputDB::Init(const QString& strCaption, const QString& strCode, const QString& strName) {
  caption_ = strCaption;
  mstrCode = strCode;
  mstrName = strName;
  // Clearing loaded_ below makes the next showing copy these values, so a box can be used again
  // after another Init.
  Modal = 2;
  loaded_ = false;
}

void dlgInputDB::showEvent(QShowEvent* event) {
  // Runs once per Init: a second show event must not overwrite what the user has typed since.
  if (!loaded_) {
    loaded_ = true;
    txtCode_->setText(mstrCode);
    txtName_->setText(mstrName);
    setWindowTitle(caption_);
    core::mdlReg::LoadFormPosition(this);
  }
  QDialog::showEvent(event);
}

void dlgInputDB::cmdOK_Click() {
  const CodeNameCheck check = CheckCodeName(txtCode_->text(), txtName_->text());
  // A refused entry keeps the box open with Modal still 2 and the stored pair untouched.
  if (!check.accepted) {
    platform::MsgBox(check.reason, platform::Buttons::Ok, platform::Icon::Warning);
    txtName_->setFocus();
    return;
  }
  mstrCode = check.accepted->code;
  mstrName = check.accepted->name;
  Modal = 1;
  accept();
}

void dlgInputDB::cmdCancel_Click() {
  Modal = 2;
  reject();
}

void dlgInputDB::done(int result) {
  // Without a showing no stored position was loaded, so there is none to save back.
  if (loaded_) core::mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

std::optional<core::CodeName> dlgInputDB::Ask(QWidget* owner, const QString& caption, const QString& code,
                                              const QString& name) {
  dlgInputDB dlg(owner);
  dlg.Init(caption, code, name);
  core::Modal::Exec(dlg);
  // Only Modal is asked here: Exec's own result is not used, and a cancelled box yields no value.
  if (dlg.Modal != 1) return std::nullopt;
  return core::CodeName{dlg.mstrCode, dlg.mstrName};
}

}  // namespace finder
