/*
 * Shows a chart's kind, data block, place and title in a form and gives the edited values back
 * through getters. The blocks go in as cell ranges but come out as the text typed, neither parsed
 * nor checked here, so that is left to the caller. Deleting also ends the dialog as accepted, so
 * Removed() has to be asked before the other values are used.
 */
#include "reports/ui/dlgChartWizard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/templates/Chart.h"

namespace reports::ui {

namespace {
// Joins the addresses of the two corners with a colon, even when the block is one cell and both
// are the same.
QString blockText(const CellRange& r) { return CellAddress(r.r1, r.c1) + ':' + CellAddress(r.r2, r.c2); }
}  // namespace

dlgChartWizard::dlgChartWizard(const SheetChart& chart, bool existing, QWidget* parent)
    : QDialog(parent),
      cmbKind_(new QComboBox(this)),
      txtData_(new QLineEdit(blockText(chart.data), this)),
      txtPlace_(new QLineEdit(blockText(chart.place), this)),
      txtTitle_(new QLineEdit(chart.title, this)) {
  setObjectName(QStringLiteral("dlgChartWizard"));
  setWindowTitle(QStringLiteral("图表向导"));
  cmbKind_->setObjectName(QStringLiteral("cmbKind"));
  cmbKind_->addItems(ChartKindNames());
  // The kind's integer value is its position in ChartKindNames(), and Kind() casts the position
  // back, so names and enum must keep the same order.
  cmbKind_->setCurrentIndex(int(chart.kind));
  txtData_->setObjectName(QStringLiteral("txtData"));
  txtPlace_->setObjectName(QStringLiteral("txtPlace"));
  txtTitle_->setObjectName(QStringLiteral("txtTitle"));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("图表类型"), cmbKind_);
  form->addRow(QStringLiteral("数据区域"), txtData_);
  form->addRow(new QLabel(QStringLiteral("数据区域的首列为分类，其余各列为系列，首行为系列名称；饼图只画第一个系列。"), this));
  form->addRow(QStringLiteral("图表位置"), txtPlace_);
  form->addRow(QStringLiteral("图表标题"), txtTitle_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  if (existing) {
    // The destructive role triggers neither accepted nor rejected of the button box, so this
    // button needs its own connection. The flag is set before accept(), because accept() emits its
    // signals at once and their receivers may ask Removed().
    QPushButton* remove = buttons->addButton(QStringLiteral("删除图表"), QDialogButtonBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("cmdDelete"));
    connect(remove, &QPushButton::clicked, this, [this] {
      removed_ = true;
      accept();
    });
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

// No selection (-1) is read as the first kind.
ChartKind dlgChartWizard::Kind() const { return ChartKind(std::max(0, cmbKind_->currentIndex())); }
QString dlgChartWizard::DataText() const { return txtData_->text(); }
QString dlgChartWizard::PlaceText() const { return txtPlace_->text(); }
QString dlgChartWizard::Title() const { return txtTitle_->text().trimmed(); }

}  // namespace reports::ui
