/*
 * Adapts a form's controls to the FormFields interface and holds the combo helpers that the field
 * rules share. ControlFields keeps only a reference to the items, so it must not outlive them;
 * callers create it on the stack for one fill. Each access looks the field up by name again, and
 * writes to a field the form lacks are dropped.
 */
#include "fieldrules/ui/ControlFields.h"

#include <QComboBox>

#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "params/NumberText.h"

namespace fieldrules::ui {

bool ControlFields::Has(const QString& field) const { return items_.GetItem(field) != nullptr; }

QString ControlFields::Text(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  // An absent field reads the same as an empty one; Has tells the two apart.
  return item ? item->Text() : QString();
}

void ControlFields::SetText(const QString& field, const QString& text) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetText(text);
}

void ControlFields::SetTag(const QString& field, const QString& tag) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetTag(tag);
}

qint64 ChosenEntryId(const fields::ControlItem& item) {
  // Typed text without a chosen entry has index -1 and gives 0, as does a control without a combo.
  if (!item.cmbBox || item.cmbBox->currentIndex() < 0) return 0;
  return params::WholeNumber(item.cmbBox->currentData());
}

void ReloadDependentCombo(fields::ControlItem& combo, core::DbTool* db, const QString& sql, const QString& textField,
                          bool selectRemembered, const QVariantList& values) {
  if (!combo.cmbBox || !db) return;
  // The old entries go first, so that choices of the former parent value do not linger.
  combo.cmbBox->clear();
  QString key;
  fields::mdlControl::LoadComboListBySql(combo.cmbBox, db, sql, textField, key, selectRemembered, values);
  // Set after loading; otherwise the next focus could replace the filtered list with the general
  // one.
  combo.IsLoadList = true;
}

bool EmpCodeKeyDown(fields::ControlItems& items, const fields::ControlItem& item, int keyCode, core::DbTool* db) {
  // The field name is compared without case. A missing database also gives false, leaving the key
  // unhandled.
  if (keyCode != 13 || !db || item.FieldName.compare(QLatin1String("empcode"), Qt::CaseInsensitive) != 0) return false;
  ControlFields form(items);
  return FillEmpByCode(*db, form, item.Text().trimmed());
}

}  // namespace fieldrules::ui
