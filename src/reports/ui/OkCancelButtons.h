#pragma once
// The 确定 / 取消 row of the template window's dialogs: buttons named cmdOK
// and cmdCancel (as tests and language captions find them) that accept and
// reject the dialog.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace reports::ui {

inline QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace reports::ui
