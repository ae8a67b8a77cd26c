#pragma once
// The year-and-month prompt ("时间选择"). Callers Init it, optionally set a
// caption, show it through core::Modal and, when Modal is 1, read mlngYear
// and mlngMonth (numbers as texts). It opens on the clock's year and month.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace finder {

class dlgInputDate final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgInputDate(QWidget* parent = nullptr);

  // 1 confirmed with OK; 2 cancelled or closed.
  int Modal = 2;
  QString mlngYear;
  QString mlngMonth;

  void Init();
  void SetCaption(const QString& strCaption) { caption_ = strCaption; }

 public Q_SLOTS:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QString caption_;
  QLineEdit* txtYear_ = nullptr;
  QSpinBox* UpDownYear_ = nullptr;
  QComboBox* cmbPeriod_ = nullptr;
};

}  // namespace finder
