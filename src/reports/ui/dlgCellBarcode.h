#pragma once
// The cell barcode type of the template designer: none, or Code 128 (the
// cell's text drawn as bars with the text below).

#include <QDialog>

class QComboBox;

namespace reports::ui {

class dlgCellBarcode : public QDialog {
  Q_OBJECT

 public:
  dlgCellBarcode(bool barcode, QWidget* parent = nullptr);
  bool Barcode() const;

 private:
  QComboBox* cmbBarcode_;
};

}  // namespace reports::ui
