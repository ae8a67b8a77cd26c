#include "fieldrules/ui/ControlFields.h"

#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"

namespace fieldrules::ui {

bool ControlFields::Has(const QString& field) const { return items_.GetItem(field) != nullptr; }

QString ControlFields::Text(const QString& field) const {
  const fields::ControlItem* item = items_.GetItem(field);
  return item ? item->Text() : QString();
}

void ControlFields::SetText(const QString& field, const QString& text) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetText(text);
}

void ControlFields::SetTag(const QString& field, const QString& tag) {
  if (fields::ControlItem* item = items_.GetItem(field)) item->SetTag(tag);
}

}  // namespace fieldrules::ui
