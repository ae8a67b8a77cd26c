#pragma once
// The page set-up of a template: paper, orientation, margins and fitting.

#include <QDialog>

#include "reports/templates/Sheet.h"

class QComboBox;
class QCheckBox;
class QDoubleSpinBox;

namespace reports::ui {

class dlgPageSetup : public QDialog {
  Q_OBJECT

 public:
  explicit dlgPageSetup(const PageSetup& page, QWidget* parent = nullptr);
  // The set-up with the dialog's choices (the row rules kept).
  PageSetup Result() const;

 private:
  PageSetup page_;
  QComboBox* cmbPaper_;
  QComboBox* cmbOrientation_;
  QDoubleSpinBox* margins_[4];
  QDoubleSpinBox* txtWidth_;
  QDoubleSpinBox* txtHeight_;
  QCheckBox* chkFitWidth_;
  QCheckBox* chkCenter_;
};

}  // namespace reports::ui
