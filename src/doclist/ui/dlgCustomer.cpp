/*
 * Hosts a frmDocument list in a dialog of its own, in two uses. ShowPicker runs it modally for a
 * caller whose target receives the pick, and the list's pickDone signal closes it.
 * ShowFloatingList opens it without blocking and brings an already open window forward when its
 * configuration key is the same. Both set hasParent before the dialog is built, because the
 * constructor derives from it the suffix under which the window place is kept.
 */
#include "doclist/ui/dlgCustomer.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "doclist/Picking.h"
#include "doclist/ui/frmDocument.h"

namespace doclist {

namespace {

// The designed size of the dialog: 11880 × 9432 twips.
constexpr int kWidth = 11880 / 15;
// Whole-number division gives 792 × 628 pixels (628.8 is cut), so the constructor's kHeight * 15
// yields 9420 twips, not 9432.
constexpr int kHeight = 9432 / 15;

// Holds guarded pointers, which turn null when a dialog is destroyed; the list owns none of them.
QList<QPointer<dlgCustomer>>& OpenLists() {
  static QList<QPointer<dlgCustomer>> lists;
  return lists;
}

}  // namespace

// The separator keeps neighbouring numbers apart: 1 and 23 would otherwise read like 12 and 3.
// formName, mdiChild and hasParent are left out, so the key is the same before and after the
// constructor changes the config.
QString FloatingListKey(const ListConfig& c) {
  QStringList parts{c.cfgTable, QString::number(c.softID), QString::number(c.gridType), QString::number(c.msgID),
                    c.caption, c.sqlCont, QString::number(c.authState), QString::number(c.authStateZH),
                    QString::number(c.browState), QString::number(c.showNav), QString::number(c.showProp)};
  for (const QVariant& v : c.sqlContParams) parts << v.toString();
  return parts.join(QChar(0x1f));
}

dlgCustomer::dlgCustomer(params::AccountSessionPtr session, ListConfig config, fields::PickerTargetRef caller,
                         QWidget* owner, const QString& callerForm)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(kPickerForm);
  config.formName = kPickerForm;
  config.mdiChild = false;
  // Key and suffix have to be taken before config is moved into the list below.
  key_ = FloatingListKey(config);
  placeSuffix_ = PlaceSuffix(config.gridType, config.hasParent, callerForm);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new frmDocument(std::move(session), std::move(config), this);
  list_->SetCaller(std::move(caller));
  layout->addWidget(list_);
  setWindowTitle(list_->windowTitle());
  resize(kWidth, kHeight);
  core::mdlReg::LoadFormPositionKeyed(this, placeSuffix_, false, 0, 0, kWidth * 15, kHeight * 15);
  connect(list_, &frmDocument::pickDone, this, &QDialog::accept);
}

dlgCustomer::~dlgCustomer() = default;

void dlgCustomer::done(int result) {
  if (!placeSaved_) {
    placeSaved_ = true;
    core::mdlReg::SaveFormPositionKeyed(this, placeSuffix_);
  }
  QDialog::done(result);
}

void ShowPicker(const params::AccountSessionPtr& session, ListConfig config, const fields::PickerTargetRef& caller,
                QWidget* owner) {
  if (!session) return;
  config.hasParent = true;
  QString callerForm;
  // The name comes from the owner widget itself, while the dialog's parent is the owner's window.
  if (owner) callerForm = owner->objectName().isEmpty() ? QString::fromLatin1(owner->metaObject()->className())
                                                         : owner->objectName();
  dlgCustomer dialog(session, std::move(config), caller, owner ? owner->window() : nullptr, callerForm);
  core::Modal::Exec(dialog);
}

namespace {

void ShowRowPicker(const params::AccountSessionPtr& session, int row, const fields::PickerTargetRef& caller,
                   QWidget* owner) {
  ListConfig c;
  QString table;
  // InitEx fills the config, so the two settings below have to follow it.
  InitEx(c, core::gDbSys.get(), core::gSysVer, row, table, true);
  c.showNav = true;
  c.loadAll = 1;
  ShowPicker(session, std::move(c), caller, owner);
}

}  // namespace

void ShowTechnicianPicker(const params::AccountSessionPtr& session, const fields::PickerTargetRef& caller,
                          QWidget* owner) {
  ShowRowPicker(session, kTechnicianList, caller, owner);
}

void ShowRoomPicker(const params::AccountSessionPtr& session, const fields::PickerTargetRef& caller, QWidget* owner) {
  ShowRowPicker(session, kRoomList, caller, owner);
}

dlgCustomer* ShowFloatingList(const params::AccountSessionPtr& session, ListConfig config, QWidget* owner) {
  if (!session) return nullptr;
  config.hasParent = false;
  config.formName = kPickerForm;
  const QString key = FloatingListKey(config);
  QList<QPointer<dlgCustomer>>& open = OpenLists();
  // Entries of destroyed dialogs must go first, since the loop uses each pointer unchecked.
  open.removeAll(nullptr);
  for (const QPointer<dlgCustomer>& d : open) {
    // A closed dialog is deleted only later by the event loop, so it can still be listed; the
    // visibility test skips it.
    if (d->isVisible() && d->ListKey() == key) {
      d->raise();
      d->activateWindow();
      return d;
    }
  }
  auto* d = new dlgCustomer(session, std::move(config), {}, owner);
  // The window deletes itself on closing, so a caller should not hold the returned pointer beyond
  // that.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setModal(false);
  open << d;
  d->show();
  return d;
}

}  // namespace doclist
