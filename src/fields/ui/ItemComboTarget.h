#pragma once
// A combo box of a run-time form as the target of the value lists: like
// params::QComboTarget, except that adding items never chooses one (the list
// of a field loads without changing what the field shows) and a written text
// chooses the item it names.

#include <QPointer>

#include "params/ComboTarget.h"
#include "params/ui/ComboTargetQt.h"

class QComboBox;

namespace fields {

class ItemComboTarget final : public params::ComboTarget {
 public:
  explicit ItemComboTarget(QComboBox* combo);
  void Clear() override;
  int AddItem(const QString& text) override;
  void SetItemData(int index, qint64 data) override;
  int ListCount() const override;
  void SetListIndex(int index) override;
  QString Text() const override;
  void SetText(const QString& text) override;
  QString Tag() const override;
  void SetTag(const QString& tag) override;
  void RestoreChoice() override;

 private:
  QPointer<QComboBox> combo_;
  params::QComboTarget plain_;
};

}  // namespace fields
