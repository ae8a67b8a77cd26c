/*
 * Lets RecordEditor work on the controls through the EntryForm interface alone. The adapter keeps
 * no values of its own: each call goes to the control set, so what the user typed last is what the
 * next read gives.
 */
#pragma once
// The record editor's entry form over a run-time control set.

#include "recordeditor/EntryForm.h"

namespace fields {
class ControlItems;
}

namespace recordeditor::ui {

class ControlItemsForm final : public EntryForm {
 public:
  explicit ControlItemsForm(fields::ControlItems& items) : items_(items) {}
  bool Has(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetText(const QString& field, const QString& text) override;
  bool IsChosen(const QString& field) const override;
  void ChooseId(const QString& field, qint64 id) override;
  std::optional<qint64> ChosenId(const QString& field) const override;
  void Focus(const QString& field) override;
  QVariant TagOf(const QString& field) const override;
  void SetTagOf(const QString& field, const QVariant& tag) override;
  void SetEnabled(const QString& field, bool enabled) override;
  void Protect(const QString& field) override;
  bool IsValidData() override;
  bool Serial(bool load, core::Recordset& rs) override;
  void LoadFields(core::Recordset& rs, const QStringList& fields) override;

 private:
  // Not owned: the set must outlive this object, which may itself be short-lived, as in
  // SaveRecordForm, where it lasts one call.
  fields::ControlItems& items_;
};

}  // namespace recordeditor::ui
