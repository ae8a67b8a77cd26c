/*
 * Deletes chosen groups of data from an account set. ShowFor admits administrators only, hands the
 * connection to the dialog and runs it modally. The groups come from the system database and
 * appear as tickable rows; cmdOK_Click collects the ticked row numbers and passes them with the
 * group list to mdlDBClear, which does the deleting. The outcome decides which message follows and
 * whether the open session is renewed.
 */
#include "core/ui/dlgDBClear.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/SessionServices.h"
#include "core/WaitCursor.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/PromptService.h"

namespace core {

dlgDBClear::dlgDBClear(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDBClear"));
  setWindowTitle(QStringLiteral("数据清除"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  lstTable_ = new QListWidget(this);
  lstTable_->setObjectName(QStringLiteral("lstTable"));
  auto* cmdOK = new QPushButton(QStringLiteral("清  除"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  auto* cmdCancel = new QPushButton(QStringLiteral("关  闭"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstTable_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &dlgDBClear::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Can run before Init because the list is read from gDbSys, not from the connection to be
  // cleared.
  FormLoad();
}

void dlgDBClear::Init(DbToolPtr conn) { conn_ = std::move(conn); }

void dlgDBClear::FormLoad() {
  // Without a system database the list stays empty and there is nothing to tick.
  groups_ = gDbSys ? mdlDBClear::ParseTableList(mdlDBClear::ReadTableList(*gDbSys, gSoftID)) : QList<mdlDBClear::Group>{};
  // Row i must stay groups_[i], since cmdOK_Click hands over row numbers as positions in groups_.
  // Sorting or filtering the list widget would clear the wrong groups.
  for (const mdlDBClear::Group& g : groups_) {
    auto* item = new QListWidgetItem(g.name, lstTable_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  mdlReg::LoadFormPosition(this);
}

// The right is checked before the dialog is built, so a refused user sees only the warning.
void dlgDBClear::ShowFor(DbToolPtr conn, QWidget* owner) {
  if (!Session().IsCurrentUserAdministrator()) {
    platform::Warn(mdlDBClear::DeniedMessage());
    return;
  }
  // The dialog can live on the stack because Exec returns only after it is finished.
  dlgDBClear dlg(owner ? owner : QApplication::activeWindow());
  dlg.Init(std::move(conn));
  Modal::Exec(dlg);
}

void dlgDBClear::cmdOK_Click() {
  if (platform::MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return;
  if (!conn_) return;
  QList<int> ticked;
  for (int i = 0; i < lstTable_->count(); ++i)
    if (lstTable_->item(i)->checkState() == Qt::Checked) ticked << i;
  mdlDBClear::ClearResult r;
  {
    // The inner block ends the wait cursor before a message box opens.
    WaitCursor busy;
    r = mdlDBClear::ClearGroups(*conn_, groups_, ticked);
  }
  // The session is renewed only after a successful clearing with at least one ticked group on the
  // open set. Clearing another set leaves the open windows alone.
  switch (r.outcome) {
    case mdlDBClear::ClearResult::Cleared:
      // The windows of the open set showed rows that are gone: they open
      // again on a new session.
      if (!ticked.isEmpty() && conn_ == gDbAdo) Session().RenewAccountSet();
      platform::Info(QStringLiteral("清除数据成功！"));
      break;
    case mdlDBClear::ClearResult::Denied:
      platform::Warn(mdlDBClear::DeniedMessage());
      break;
    case mdlDBClear::ClearResult::Failed:
      // The table and the error text go to the log as well as to the user, so the failure can be
      // traced after the message is closed.
      mdlFile::WriteErrorLog(this, QStringLiteral("cmdOK_Click"), r.table, r.error);
      platform::Warn(QStringLiteral("清除数据失败，没有删除任何资料！") + QLatin1Char('\n') + r.table +
                     QLatin1Char(' ') + r.error);
      break;
  }
}

void dlgDBClear::done(int result) {
  // Needs no check for a loaded form, unlike dlgBackRestore, because the constructor has already
  // restored the position.
  mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

}  // namespace core
