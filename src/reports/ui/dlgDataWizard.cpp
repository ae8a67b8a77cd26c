/*
 * Lets the user set the first and last row of the detail zone and pick a field, listed under 主表 or
 * 明细 according to its source. The bare field name travels with the list item as user data, and
 * FieldFormula() builds the formula from that, not from the caption.
 */
#include "reports/ui/dlgDataWizard.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

dlgDataWizard::dlgDataWizard(int zoneFirst, int zoneLast, int rows, const QStringList& headerFields,
                             const QStringList& detailFields, QWidget* parent)
    : QDialog(parent), updFirst_(new QSpinBox(this)), updLast_(new QSpinBox(this)), lstFields_(new QListWidget(this)) {
  setObjectName(QStringLiteral("dlgDataWizard"));
  setWindowTitle(QStringLiteral("设置取数向导"));
  updFirst_->setObjectName(QStringLiteral("updZoneFirst"));
  updLast_->setObjectName(QStringLiteral("updZoneLast"));
  // The ranges come before the values because a spin box cuts a value to its current range: with
  // the default maximum of 99, a zone starting at row 120 would become 99. A negative row count is
  // treated as 0.
  updFirst_->setRange(0, std::max(0, rows));
  updLast_->setRange(0, std::max(0, rows));
  updFirst_->setValue(zoneFirst);
  updLast_->setValue(zoneLast);
  lstFields_->setObjectName(QStringLiteral("lstFields"));
  for (const QString& f : headerFields) {
    auto* item = new QListWidgetItem(QStringLiteral("主表.") + f, lstFields_);
    // The prefix is for display only: 主表.Name yields =[Name], and a detail field called Name
    // yields the same formula.
    item->setData(Qt::UserRole, f);
  }
  for (const QString& f : detailFields) {
    auto* item = new QListWidgetItem(QStringLiteral("明细.") + f, lstFields_);
    item->setData(Qt::UserRole, f);
  }
  auto* form = new QFormLayout(this);
  form->addRow(new QLabel(QStringLiteral("明细区的行按每条明细记录重复一次(0表示没有明细区)。"), this));
  form->addRow(QStringLiteral("明细区从第几行"), updFirst_);
  form->addRow(QStringLiteral("到第几行"), updLast_);
  form->addRow(QStringLiteral("当前单元显示字段"), lstFields_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  // The first click of a double click has already selected the item, so FieldFormula() finds it
  // after the dialog closes.
  connect(lstFields_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  form->addRow(buttons);
}

int dlgDataWizard::ZoneFirst() const { return updFirst_->value(); }
int dlgDataWizard::ZoneLast() const { return updLast_->value(); }

QString dlgDataWizard::FieldFormula() const {
  const QListWidgetItem* item = lstFields_->currentItem();
  // Keyboard focus alone can make an item current without selecting it, so both tests are needed
  // to tell that no field was chosen.
  if (!item || !item->isSelected()) return {};
  return QStringLiteral("=[") + item->data(Qt::UserRole).toString() + ']';
}

}  // namespace reports::ui
