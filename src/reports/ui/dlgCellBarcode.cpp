#include "reports/ui/dlgCellBarcode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace reports::ui {

dlgCellBarcode::dlgCellBarcode(bool barcode, QWidget* parent) : QDialog(parent), cmbBarcode_(new QComboBox(this)) {
  setObjectName(QStringLiteral("dlgCellBarcode"));
  setWindowTitle(QStringLiteral("设置单元条形码"));
  cmbBarcode_->setObjectName(QStringLiteral("cmbBarcode"));
  cmbBarcode_->addItems({QStringLiteral("无"), QStringLiteral("Code 128")});
  cmbBarcode_->setCurrentIndex(barcode ? 1 : 0);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("条形码类型"), cmbBarcode_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

bool dlgCellBarcode::Barcode() const { return cmbBarcode_->currentIndex() == 1; }

}  // namespace reports::ui
