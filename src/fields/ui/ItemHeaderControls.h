#pragma once
// The bill header's view of a run-time control set: bills::HeaderControls
// over the controls of a ControlItems set, so that the bill header reads and
// writes the header fields of a real form the way it does those of the
// in-memory set. The set stays the owner of its controls; the adapters made
// here follow it (a control the set has dropped is no longer offered).

#include <map>
#include <memory>

#include <QPointer>

#include "bills/HeaderControls.h"
#include "fields/ui/ItemComboTarget.h"

namespace fields {

class ControlItem;
class ControlItems;

// The combo box of one control as the bill header fills and reads it.
class ItemHeaderCombo final : public bills::HeaderCombo {
 public:
  explicit ItemHeaderCombo(ControlItem* item);
  void Clear() override { list_.Clear(); }
  int AddItem(const QString& text) override { return list_.AddItem(text); }
  void SetItemData(int index, qint64 data) override { list_.SetItemData(index, data); }
  int ListCount() const override { return list_.ListCount(); }
  void SetListIndex(int index) override { list_.SetListIndex(index); }
  QString Text() const override { return list_.Text(); }
  void SetText(const QString& text) override { list_.SetText(text); }
  QString Tag() const override { return list_.Tag(); }
  void SetTag(const QString& tag) override { list_.SetTag(tag); }
  void RestoreChoice() override { list_.RestoreChoice(); }
  int ListIndex() const override;
  qint64 ItemData(int index) const override;
  QString ItemText(int index) const override;
  void SetFocus() override;
  void SetEnabled(bool on) override;

 private:
  QPointer<ControlItem> item_;
  ItemComboTarget list_;
};

// One control of the set.
class ItemHeaderControl final : public bills::HeaderControl {
 public:
  explicit ItemHeaderControl(ControlItem* item);
  ControlItem* Item() const { return item_; }

  QString FieldName() const override;
  int ControlType() const override;
  bool IsLoadList() const override;
  void SetIsLoadList(bool on) override;
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetFocus() override;
  void SetEnabled(bool on) override;
  bills::HeaderCombo* Combo() override { return combo_.get(); }
  bool HasTextBox() const override;
  void SetTextBoxText(const QString& text) override;
  void SetTextBoxEnabled(bool on) override;
  bool HasDatePicker() const override;
  QDateTime DateValue() const override;
  void SetDateValue(const QDateTime& value) override;

 private:
  QPointer<ControlItem> item_;
  std::unique_ptr<ItemHeaderCombo> combo_;
};

class ItemHeaderControls final : public bills::HeaderControls {
 public:
  explicit ItemHeaderControls(ControlItems& items);
  int Count() const override;
  // Position 1 to Count, labels excluded; null outside.
  bills::HeaderControl* Item(int index) override;

 private:
  QPointer<ControlItems> items_;
  std::map<const ControlItem*, std::unique_ptr<ItemHeaderControl>> made_;
};

}  // namespace fields
