/*
 * Carries the record editor's calls on an entry form over to a set of run-time controls, looking
 * each control up by field name at the moment of the call. A field the layout lacks is no error:
 * reads give an empty value and writes do nothing. Checking the whole form and moving it to or
 * from a recordset go to fields::mdlControl, over the same set.
 */
#include "recordeditor/ui/ControlItemsForm.h"

#include <QComboBox>
#include <QLineEdit>

#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlSerial.h"
#include "params/NumberText.h"

namespace recordeditor::ui {

bool ControlItemsForm::Has(const QString& field) const { return items_.GetItem(field) != nullptr; }

QString ControlItemsForm::Text(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  return item ? item->Text() : QString();
}

void ControlItemsForm::SetText(const QString& field, const QString& text) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetText(text);
}

// A combo box is judged by its list index, where 0 is already a choice; other controls by having
// text.
bool ControlItemsForm::IsChosen(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  if (!item) return false;
  if (item->cmbBox) return item->ListIndex() >= 0;
  return !item->Text().isEmpty();
}

// Looks for the id in the rows' item data. Without a match the selection stays as it was; of
// several rows with the same id the last one ends up selected.
void ControlItemsForm::ChooseId(const QString& field, qint64 id) {
  fields::ControlItem* item = items_.GetItem(field);
  if (!item || !item->cmbBox) return;
  for (int i = 0; i < item->cmbBox->count(); ++i)
    if (params::WholeNumber(item->cmbBox->itemData(i)) == id) item->cmbBox->setCurrentIndex(i);
}

// nullopt means no such field, no combo box or no selected row.
std::optional<qint64> ControlItemsForm::ChosenId(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  if (!item || !item->cmbBox || item->cmbBox->currentIndex() < 0) return std::nullopt;
  return params::WholeNumber(item->cmbBox->currentData());
}

QVariant ControlItemsForm::TagOf(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  return item ? item->Tag() : QVariant();
}

void ControlItemsForm::SetTagOf(const QString& field, const QVariant& tag) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetTag(tag);
}

void ControlItemsForm::Focus(const QString& field) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetFocus();
}

void ControlItemsForm::SetEnabled(const QString& field, bool enabled) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetEnabled(enabled);
}

// A text box stays visible and disabled, its content masked but unchanged; a control without one
// cannot mask its value, so it is hidden.
void ControlItemsForm::Protect(const QString& field) {
  fields::ControlItem* item = items_.GetItem(field);
  if (!item) return;
  item->SetEnabled(false);
  if (item->txtBox) item->txtBox->setEchoMode(QLineEdit::Password);
  else item->SetVisible(false);
}

bool ControlItemsForm::IsValidData() { return fields::mdlControl::IsValidData(items_); }

bool ControlItemsForm::Serial(bool load, core::Recordset& rs) {
  return fields::mdlControl::SerialAdoRs(&items_, &rs, load);
}

void ControlItemsForm::LoadFields(core::Recordset& rs, const QStringList& fields) {
  fields::mdlControl::LoadAdoFields(&items_, &rs, fields);
}

}  // namespace recordeditor::ui
