#pragma once
// The chart wizard of the template window: the kind of chart, the block of
// cells its figures come from, the cells it is drawn over and its title. A
// chart already there is edited, or deleted with 删除图表.

#include <QDialog>

#include "reports/templates/Sheet.h"

class QComboBox;
class QLineEdit;

namespace reports::ui {

class dlgChartWizard : public QDialog {
  Q_OBJECT

 public:
  dlgChartWizard(const SheetChart& chart, bool existing, QWidget* parent = nullptr);
  ChartKind Kind() const;
  QString DataText() const;
  QString PlaceText() const;
  QString Title() const;
  // 删除图表 closed the dialog.
  bool Removed() const { return removed_; }

 private:
  QComboBox* cmbKind_;
  QLineEdit* txtData_;
  QLineEdit* txtPlace_;
  QLineEdit* txtTitle_;
  bool removed_ = false;
};

}  // namespace reports::ui
