/*
 * Serves as two dialogs in one: with pages it asks for printer, copies and page range, without
 * them only for the printer. The withPages flag decides the object name, the title and which rows
 * appear, while all the boxes exist and hold valid numbers in both forms, so the getters work
 * either way.
 */
#include "reports/ui/dlgPrintSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

dlgPrintSet::dlgPrintSet(const QStringList& printers, const QString& current, int pageCount, bool withPages,
                         QWidget* parent)
    : QDialog(parent),
      cmbPrinter_(new QComboBox(this)),
      updCopies_(new QSpinBox(this)),
      updFrom_(new QSpinBox(this)),
      updTo_(new QSpinBox(this)) {
  setObjectName(withPages ? QStringLiteral("dlgPrint") : QStringLiteral("dlgPrintSet"));
  setWindowTitle(withPages ? QStringLiteral("打印") : QStringLiteral("打印设置"));
  cmbPrinter_->setObjectName(QStringLiteral("cmbPrinter"));
  cmbPrinter_->addItems(printers);
  // If the current printer is not in the list, indexOf() gives -1, which clears the selection, and
  // Printer() returns an empty string until one is picked.
  cmbPrinter_->setCurrentIndex(int(printers.indexOf(current)));
  updCopies_->setObjectName(QStringLiteral("updCopies"));
  updCopies_->setRange(1, 99);
  updFrom_->setObjectName(QStringLiteral("updFrom"));
  updTo_->setObjectName(QStringLiteral("updTo"));
  // A page count of 0 still gives the valid range 1 to 1. The first page starts at its minimum and
  // the last at its maximum, so 7 pages start out as 1 to 7.
  updFrom_->setRange(1, std::max(1, pageCount));
  updTo_->setRange(1, std::max(1, pageCount));
  updTo_->setValue(std::max(1, pageCount));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("打印机"), cmbPrinter_);
  if (withPages) {
    form->addRow(QStringLiteral("份数"), updCopies_);
    form->addRow(QStringLiteral("从第几页"), updFrom_);
    form->addRow(QStringLiteral("到第几页"), updTo_);
  } else {
    // These boxes are children of the dialog but in no layout row here; unless hidden, they would
    // appear on top of the form.
    updCopies_->hide();
    updFrom_->hide();
    updTo_->hide();
  }
  QDialogButtonBox* buttons = OkCancelButtons(this);
  form->addRow(buttons);
}

QString dlgPrintSet::Printer() const { return cmbPrinter_->currentText(); }
int dlgPrintSet::Copies() const { return updCopies_->value(); }
int dlgPrintSet::FromPage() const { return updFrom_->value(); }
int dlgPrintSet::ToPage() const { return updTo_->value(); }

}  // namespace reports::ui
