#pragma once
// A control set seen as form fields, for the widget-free field fills.

#include "fieldrules/LookupFills.h"

namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace fieldrules::ui {

class ControlFields : public FormFields {
 public:
  explicit ControlFields(fields::ControlItems& items) : items_(items) {}
  bool Has(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetText(const QString& field, const QString& text) override;
  void SetTag(const QString& field, const QString& tag) override;

 private:
  fields::ControlItems& items_;
};

// The item data of a combo's chosen entry; 0 with nothing chosen.
qint64 ChosenEntryId(const fields::ControlItem& item);

}  // namespace fieldrules::ui
