#pragma once
// The code-and-name prompt: a code (may stay empty) and a name (may not).
// Callers Init it, show it modally and read Modal, mstrCode and mstrName.

#include <optional>

#include <QDialog>
#include <QString>

#include "core/SessionServices.h"

class QLineEdit;

namespace finder {

class dlgInputDB final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgInputDB(QWidget* parent = nullptr);

  // 1 confirmed with OK; 2 cancelled (also set by Init).
  int Modal = 2;
  QString mstrCode;
  QString mstrName;

  void Init(const QString& strCaption, const QString& strCode, const QString& strName);

  // The prompt shown modally; the trimmed code and name when confirmed.
  static std::optional<core::CodeName> Ask(QWidget* owner, const QString& caption, const QString& code,
                                           const QString& name);

 public Q_SLOTS:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QString caption_;
  bool loaded_ = false;
  QLineEdit* txtCode_ = nullptr;
  QLineEdit* txtName_ = nullptr;
};

}  // namespace finder
