#pragma once
// The print dialog of the template window: the printer (the machine's
// printers, this program's current one chosen), copies and pages. With
// pages hidden it is the printer set-up.

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace reports::ui {

class dlgPrintSet : public QDialog {
  Q_OBJECT

 public:
  dlgPrintSet(const QStringList& printers, const QString& current, int pageCount, bool withPages,
              QWidget* parent = nullptr);

  QString Printer() const;
  int Copies() const;
  int FromPage() const;
  int ToPage() const;

 private:
  QComboBox* cmbPrinter_;
  QSpinBox* updCopies_;
  QSpinBox* updFrom_;
  QSpinBox* updTo_;
};

}  // namespace reports::ui
