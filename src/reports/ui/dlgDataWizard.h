#pragma once
// The data-fetch wizard of the template window: the rows of the detail zone
// (repeated once per detail record) and a field of the header or detail
// rows to show in the current cell.

#include <QDialog>

class QListWidget;
class QSpinBox;

namespace reports::ui {

class dlgDataWizard : public QDialog {
  Q_OBJECT

 public:
  dlgDataWizard(int zoneFirst, int zoneLast, int rows, const QStringList& headerFields,
                const QStringList& detailFields, QWidget* parent = nullptr);
  int ZoneFirst() const;
  int ZoneLast() const;
  // "=[Field]" for the chosen field, empty when none is chosen.
  QString FieldFormula() const;

 private:
  QSpinBox* updFirst_;
  QSpinBox* updLast_;
  QListWidget* lstFields_;
};

}  // namespace reports::ui
