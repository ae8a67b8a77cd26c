/*
 * Presents the controls of a ControlItems set through the header-control interface of the bills
 * code. ItemHeaderControls hands out one cached ItemHeaderControl per wrapper, which in turn holds
 * an ItemHeaderCombo when the wrapper has a combo box. Calls are passed on to the ControlItem, and
 * without one they do nothing or return a neutral value.
 */
#include "fields/ui/ItemHeaderControls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"

namespace fields {

ItemHeaderCombo::ItemHeaderCombo(ControlItem* item) : item_(item), list_(item ? item->cmbBox.data() : nullptr) {}

int ItemHeaderCombo::ListIndex() const { return item_ ? item_->ListIndex() : -1; }

// Returns 0 for an index outside the list, and also for an item whose data is not a number.
qint64 ItemHeaderCombo::ItemData(int index) const {
  if (!item_ || !item_->cmbBox || index < 0 || index >= item_->cmbBox->count()) return 0;
  return item_->cmbBox->itemData(index).toLongLong();
}

QString ItemHeaderCombo::ItemText(int index) const {
  if (!item_ || !item_->cmbBox || index < 0 || index >= item_->cmbBox->count()) return {};
  return item_->cmbBox->itemText(index);
}

void ItemHeaderCombo::SetFocus() {
  if (item_) item_->SetFocus();
}

void ItemHeaderCombo::SetEnabled(bool on) {
  if (item_) item_->SetEnabled(on);
}

ItemHeaderControl::ItemHeaderControl(ControlItem* item) : item_(item) {
  // Decided once, at construction: a control without a combo box at this point has no combo part.
  if (item && item->cmbBox) combo_ = std::make_unique<ItemHeaderCombo>(item);
}

QString ItemHeaderControl::FieldName() const { return item_ ? item_->FieldName : QString(); }
int ItemHeaderControl::ControlType() const { return item_ ? item_->ControlType : int(bills::kLabel); }
bool ItemHeaderControl::IsLoadList() const { return item_ && item_->IsLoadList; }

void ItemHeaderControl::SetIsLoadList(bool on) {
  if (item_) item_->IsLoadList = on;
}

QString ItemHeaderControl::Text() const { return item_ ? item_->Text() : QString(); }

void ItemHeaderControl::SetText(const QString& text) {
  if (item_) item_->SetText(text);
}

void ItemHeaderControl::SetFocus() {
  if (item_) item_->SetFocus();
}

void ItemHeaderControl::SetEnabled(bool on) {
  if (item_) item_->SetEnabled(on);
}

bool ItemHeaderControl::HasTextBox() const { return item_ && item_->txtBox; }

// Writes straight to the line edit instead of going through the wrapper's SetText, and does
// nothing for other kinds.
void ItemHeaderControl::SetTextBoxText(const QString& text) {
  if (HasTextBox()) item_->txtBox->setText(text);
}

void ItemHeaderControl::SetTextBoxEnabled(bool on) {
  if (HasTextBox()) item_->txtBox->setEnabled(on);
}

bool ItemHeaderControl::HasDatePicker() const { return item_ && item_->dtp; }

QDateTime ItemHeaderControl::DateValue() const { return HasDatePicker() ? item_->dtp->dateTime() : QDateTime(); }

void ItemHeaderControl::SetDateValue(const QDateTime& value) {
  // An invalid date leaves the picker as it is.
  if (HasDatePicker() && value.isValid()) item_->dtp->setDateTime(value);
}

ItemHeaderControls::ItemHeaderControls(ControlItems& items) : items_(&items) {}

int ItemHeaderControls::Count() const { return items_ ? items_->Count() : 0; }

// The index is the 1-based position of ControlItems::Item. The returned object stays owned by
// made_, and repeated calls for the same wrapper give the same one.
bills::HeaderControl* ItemHeaderControls::Item(int index) {
  ControlItem* item = items_ ? items_->Item(index) : nullptr;
  if (!item) return nullptr;
  // The table is keyed by address, and a lookup adds an empty entry for a new one; the check below
  // fills it, or replaces an entry that no longer refers to this wrapper.
  auto& made = made_[item];
  // A new control may take the place of one the set dropped.
  if (!made || made->Item() != item) made = std::make_unique<ItemHeaderControl>(item);
  return made.get();
}

}  // namespace fields
