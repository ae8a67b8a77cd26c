#pragma once
// A QComboBox as the target of the value lists. The tag is the combo's
// "tag" property; the remembered choice is the setting named by the form's
// object name followed by the combo's.

#include <QPointer>

#include "params/ComboTarget.h"

class QComboBox;

namespace params {

class QComboTarget final : public ComboTarget {
 public:
  explicit QComboTarget(QComboBox* combo) : combo_(combo) {}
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
  // The setting that remembers the choice.
  QString ChoiceKey() const;

 private:
  QPointer<QComboBox> combo_;
};

}  // namespace params
