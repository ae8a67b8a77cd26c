/*
 * Asks for a cell's barcode type through a two-entry combo box: the bool given to the constructor
 * picks the starting entry, and Barcode() turns the chosen position back into a bool.
 */
#include "reports/ui/dlgCellBarcode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

dlgCellBarcode::dlgCellBarcode(bool barcode, QWidget* parent) : QDialog(parent), cmbBarcode_(new QComboBox(this)) {
  setObjectName(QStringLiteral("dlgCellBarcode"));
  setWindowTitle(QStringLiteral("设置单元条形码"));
  cmbBarcode_->setObjectName(QStringLiteral("cmbBarcode"));
  cmbBarcode_->addItems({QStringLiteral("无"), QStringLiteral("Code 128")});
  // Position carries the meaning: 0 is no barcode, 1 is Code 128. Barcode() compares with 1, so
  // moving the entries means changing both places.
  cmbBarcode_->setCurrentIndex(barcode ? 1 : 0);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("条形码类型"), cmbBarcode_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  form->addRow(buttons);
}

bool dlgCellBarcode::Barcode() const { return cmbBarcode_->currentIndex() == 1; }

}  // namespace reports::ui
