/*
 * Fills and reads a combo box on behalf of the value lists. The pointer to the combo becomes null
 * when the widget is destroyed, so the methods test it first and then do nothing or return an
 * empty result.
 */
#include "params/ui/ComboTargetQt.h"

#include <QComboBox>

#include "core/mdlReg.h"
#include "params/NumberText.h"

namespace params {

void QComboTarget::Clear() {
  if (combo_) combo_->clear();
}

int QComboTarget::AddItem(const QString& text) {
  if (!combo_) return -1;
  // The item data starts as 0; the returned index is what SetItemData takes to replace it.
  combo_->addItem(text, qint64(0));
  return combo_->count() - 1;
}

void QComboTarget::SetItemData(int index, qint64 data) {
  if (combo_ && index >= 0 && index < combo_->count()) combo_->setItemData(index, data);
}

int QComboTarget::ListCount() const { return combo_ ? combo_->count() : 0; }

void QComboTarget::SetListIndex(int index) {
  if (combo_ && index >= 0 && index < combo_->count()) combo_->setCurrentIndex(index);
}

QString QComboTarget::Text() const { return combo_ ? combo_->currentText() : QString(); }

void QComboTarget::SetText(const QString& text) {
  if (!combo_) return;
  // An exact, case-sensitive match selects the item. Other text is kept if the combo is editable
  // and ignored if not.
  const int i = combo_->findText(text);
  if (i >= 0) combo_->setCurrentIndex(i);
  else if (combo_->isEditable()) combo_->setEditText(text);
}

QString QComboTarget::Tag() const { return combo_ ? combo_->property("tag").toString() : QString(); }

void QComboTarget::SetTag(const QString& tag) {
  if (combo_) combo_->setProperty("tag", tag);
}

QString QComboTarget::ChoiceKey() const {
  if (!combo_) return QString();
  const QWidget* form = combo_->window();
  return (form ? form->objectName() : QString()) + combo_->objectName();
}

void QComboTarget::RestoreChoice() {
  if (!combo_ || combo_->count() == 0) return;
  // Needs a filled list. With 3 items a remembered 7 becomes 2 and -1 becomes 0.
  const int remembered = int(WholeNumber(core::mdlReg::ReadAppSetting(ChoiceKey(), 0)));
  combo_->setCurrentIndex(qBound(0, remembered, combo_->count() - 1));
}

}  // namespace params
