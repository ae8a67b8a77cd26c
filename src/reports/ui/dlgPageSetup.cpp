/*
 * Edits a page set-up: the constructor keeps a copy of it and fills the widgets, and Result() lays
 * the widgets' values over that copy, so settings without a widget come through unchanged. The
 * four margin boxes sit in an array whose order (left, top, right, bottom) is shared by the
 * constructor's tables and Result().
 */
#include "reports/ui/dlgPageSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

dlgPageSetup::dlgPageSetup(const PageSetup& page, QWidget* parent)
    : QDialog(parent),
      page_(page),
      cmbPaper_(new QComboBox(this)),
      cmbOrientation_(new QComboBox(this)),
      txtWidth_(new QDoubleSpinBox(this)),
      txtHeight_(new QDoubleSpinBox(this)),
      chkFitWidth_(new QCheckBox(QStringLiteral("缩放到纸张宽度"), this)),
      chkCenter_(new QCheckBox(QStringLiteral("水平居中"), this)) {
  setObjectName(QStringLiteral("dlgPageSetup"));
  setWindowTitle(QStringLiteral("页面设置"));
  cmbPaper_->setObjectName(QStringLiteral("cmbPaper"));
  cmbPaper_->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"), QStringLiteral("B5"),
                       QStringLiteral("Letter"), QStringLiteral("Custom")});
  // Selects the entry with exactly this text; an unknown name leaves the first entry, A4, chosen.
  // Result() stores the caption itself as the paper name, so these captions are data and not just
  // labels.
  cmbPaper_->setCurrentText(page.paper);
  cmbOrientation_->setObjectName(QStringLiteral("cmbOrientation"));
  cmbOrientation_->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
  cmbOrientation_->setCurrentIndex(page.landscape ? 1 : 0);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("纸张"), cmbPaper_);
  // This must come before setValue(): the default maximum of 99.99 would cut a width of 210 to
  // 99.99. The boxes keep two decimals by default, so finer values are rounded.
  for (QDoubleSpinBox* box : {txtWidth_, txtHeight_}) box->setRange(20, 5000);
  txtWidth_->setObjectName(QStringLiteral("txtPaperWidth"));
  txtHeight_->setObjectName(QStringLiteral("txtPaperHeight"));
  txtWidth_->setValue(page.paperWidth);
  txtHeight_->setValue(page.paperHeight);
  form->addRow(QStringLiteral("自定义宽(毫米)"), txtWidth_);
  form->addRow(QStringLiteral("自定义高(毫米)"), txtHeight_);
  form->addRow(QStringLiteral("方向"), cmbOrientation_);
  const char* names[] = {"txtMarginLeft", "txtMarginTop", "txtMarginRight", "txtMarginBottom"};
  const QString labels[] = {QStringLiteral("左边距(毫米)"), QStringLiteral("上边距(毫米)"),
                            QStringLiteral("右边距(毫米)"), QStringLiteral("下边距(毫米)")};
  const double values[] = {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
  // One index ties together the object name, label, starting value and box of each margin, so the
  // three tables must be reordered together, and Result() with them.
  for (int i = 0; i < 4; ++i) {
    margins_[i] = new QDoubleSpinBox(this);
    margins_[i]->setObjectName(QLatin1String(names[i]));
    margins_[i]->setRange(0, 200);
    margins_[i]->setValue(values[i]);
    form->addRow(labels[i], margins_[i]);
  }
  chkFitWidth_->setObjectName(QStringLiteral("chkFitWidth"));
  chkFitWidth_->setChecked(page.fitWidth);
  chkCenter_->setObjectName(QStringLiteral("chkCenter"));
  chkCenter_->setChecked(page.centerHorizontally);
  form->addRow(chkFitWidth_);
  form->addRow(chkCenter_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  form->addRow(buttons);
}

// Width and height are stored whichever paper is chosen, and they are not swapped for landscape;
// the orientation is returned only as a flag.
PageSetup dlgPageSetup::Result() const {
  PageSetup p = page_;
  p.paper = cmbPaper_->currentText();
  p.paperWidth = txtWidth_->value();
  p.paperHeight = txtHeight_->value();
  p.landscape = cmbOrientation_->currentIndex() == 1;
  p.marginLeft = margins_[0]->value();
  p.marginTop = margins_[1]->value();
  p.marginRight = margins_[2]->value();
  p.marginBottom = margins_[3]->value();
  p.fitWidth = chkFitWidth_->isChecked();
  p.centerHorizontally = chkCenter_->isChecked();
  return p;
}

}  // namespace reports::ui
