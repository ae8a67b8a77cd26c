#pragma once
// A control set seen as form fields, for the widget-free field fills.

#include <QVariantList>

#include "fieldrules/LookupFills.h"

namespace core {
class DbTool;
}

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

// A dependent combo refilled from `sql` with `values` after the field it
// hangs on was chosen, and marked as loaded so that its next focus keeps the
// list. Nothing when the combo or the database is missing.
void ReloadDependentCombo(fields::ControlItem& combo, core::DbTool* db, const QString& sql, const QString& textField,
                          bool selectRemembered, const QVariantList& values);

// Enter (key code 13) in the field empcode: the employee of the typed code
// fills the form's EmpMan and DepartMent. False for any other key or field.
bool EmpCodeKeyDown(fields::ControlItems& items, const fields::ControlItem& item, int keyCode, core::DbTool* db);

}  // namespace fieldrules::ui
