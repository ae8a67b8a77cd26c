#pragma once
// The cell settings of the template window: number display, date format,
// alignment, wrapping, font and the diagonal line, taken from the current
// cell and applied to the selection.

#include <QDialog>

#include "reports/templates/CellStyle.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace reports::ui {

class dlgCellFormat : public QDialog {
  Q_OBJECT

 public:
  enum Page { NumberPage = 0, AlignPage = 1, FontPage = 2, LinePage = 3 };
  dlgCellFormat(const CellStyle& style, const QString& defaultFont, Page page, QWidget* parent = nullptr);
  // The look with the dialog's choices; borders and colours stay as they were.
  CellStyle Apply(CellStyle style) const;

 private:
  QTabWidget* tabs_;
  QComboBox* cmbNumber_;
  QSpinBox* updDecimals_;
  QLineEdit* txtDateFormat_;
  QComboBox* cmbHAlign_;
  QComboBox* cmbVAlign_;
  QCheckBox* chkWrap_;
  QFontComboBox* cmbFont_;
  QDoubleSpinBox* txtSize_;
  QCheckBox* chkBold_;
  QCheckBox* chkItalic_;
  QCheckBox* chkUnderline_;
  QComboBox* cmbDiagonal_;
};

}  // namespace reports::ui
