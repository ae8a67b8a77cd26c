/*
 * Edits a cell's look on four tabs: the constructor copies a CellStyle into the widgets, and
 * Apply() writes the widgets' values over the style it is handed. Combo box positions stand for
 * enum values, through a table for the number style, with an offset of one for vertical alignment
 * and directly for the others, so both functions must agree on each mapping. The style given to
 * the constructor is not changed; the choices reach the caller through Apply().
 */
#include "reports/ui/dlgCellFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

namespace {

// The NumberStyle value behind each entry of cmbNumber_, by position. The values skip 7, so the
// last entry, at position 7, stands for 8. The order must match the captions added in the
// constructor, and the length must match the loop there and the clamp in Apply().
const int kNumberCodes[] = {0, 1, 2, 3, 4, 5, 6, 8};

// Adds a tab and hands its empty form back through the reference, so the constructor reuses one
// variable for page after page. Widgets created without a parent get one when they are added to
// that form.
QWidget* page(QTabWidget* tabs, const QString& caption, QFormLayout*& form) {
  auto* w = new QWidget(tabs);
  form = new QFormLayout(w);
  tabs->addTab(w, caption);
  return w;
}

}  // namespace

dlgCellFormat::dlgCellFormat(const CellStyle& s, const QString& defaultFont, Page start, QWidget* parent)
    : QDialog(parent),
      tabs_(new QTabWidget(this)),
      cmbNumber_(new QComboBox),
      updDecimals_(new QSpinBox),
      txtDateFormat_(new QLineEdit),
      cmbHAlign_(new QComboBox),
      cmbVAlign_(new QComboBox),
      chkWrap_(new QCheckBox(QStringLiteral("文字自动换行"))),
      cmbFont_(new QFontComboBox),
      txtSize_(new QDoubleSpinBox),
      chkBold_(new QCheckBox(QStringLiteral("粗体"))),
      chkItalic_(new QCheckBox(QStringLiteral("斜体"))),
      chkUnderline_(new QCheckBox(QStringLiteral("下划线"))),
      cmbDiagonal_(new QComboBox) {
  setObjectName(QStringLiteral("dlgCellFormat"));
  setWindowTitle(QStringLiteral("单元设置"));
  QFormLayout* form = nullptr;
  page(tabs_, QStringLiteral("数字"), form);
  cmbNumber_->setObjectName(QStringLiteral("cmbNumberStyle"));
  cmbNumber_->addItems({QStringLiteral("常规"), QStringLiteral("数值"), QStringLiteral("货币"), QStringLiteral("科学记数"),
                        QStringLiteral("百分比"), QStringLiteral("千分位"), QStringLiteral("日期"), QStringLiteral("文本")});
  // A style value that is not in the table matches nothing and leaves the first entry chosen,
  // which Apply() then stores as 0.
  for (int i = 0; i < 8; ++i)
    if (kNumberCodes[i] == int(s.numberStyle)) cmbNumber_->setCurrentIndex(i);
  updDecimals_->setObjectName(QStringLiteral("updDecimals"));
  // Values outside the range are pulled into it: a style with 8 decimals shows 6, and Apply()
  // returns 6.
  updDecimals_->setRange(0, 6);
  updDecimals_->setValue(s.decimals);
  txtDateFormat_->setObjectName(QStringLiteral("txtDateFormat"));
  txtDateFormat_->setText(s.dateFormat);
  txtDateFormat_->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
  form->addRow(QStringLiteral("显示格式"), cmbNumber_);
  form->addRow(QStringLiteral("小数位数"), updDecimals_);
  form->addRow(QStringLiteral("日期格式"), txtDateFormat_);

  page(tabs_, QStringLiteral("对齐"), form);
  cmbHAlign_->setObjectName(QStringLiteral("cmbHAlign"));
  cmbHAlign_->addItems({QStringLiteral("常规"), QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")});
  cmbHAlign_->setCurrentIndex(int(s.hAlign));
  cmbVAlign_->setObjectName(QStringLiteral("cmbVAlign"));
  cmbVAlign_->addItems({QStringLiteral("居上"), QStringLiteral("居中"), QStringLiteral("居下")});
  // VAlign counts from 1 and the combo box from 0: a stored 3 selects entry 2, and Apply() adds
  // the one back. A stored 0 would give -1, no selection, which Apply() turns into 1.
  cmbVAlign_->setCurrentIndex(int(s.vAlign) - 1);
  chkWrap_->setObjectName(QStringLiteral("chkWrap"));
  chkWrap_->setChecked(s.wrap);
  form->addRow(QStringLiteral("水平"), cmbHAlign_);
  form->addRow(QStringLiteral("垂直"), cmbVAlign_);
  form->addRow(chkWrap_);

  page(tabs_, QStringLiteral("字体"), form);
  cmbFont_->setObjectName(QStringLiteral("cmbFont"));
  // An empty font name is shown as the default font. Apply() stores the family shown, so the name
  // comes back filled in even if the user never touched this page.
  cmbFont_->setCurrentFont(QFont(s.fontName.isEmpty() ? defaultFont : s.fontName));
  txtSize_->setObjectName(QStringLiteral("txtFontSize"));
  txtSize_->setRange(1, 400);
  txtSize_->setValue(s.fontSize);
  chkBold_->setChecked(s.bold);
  chkItalic_->setChecked(s.italic);
  chkUnderline_->setChecked(s.underline);
  form->addRow(QStringLiteral("字体"), cmbFont_);
  form->addRow(QStringLiteral("字号(磅)"), txtSize_);
  form->addRow(chkBold_);
  form->addRow(chkItalic_);
  form->addRow(chkUnderline_);

  page(tabs_, QStringLiteral("斜线"), form);
  cmbDiagonal_->setObjectName(QStringLiteral("cmbDiagonal"));
  cmbDiagonal_->addItems({QStringLiteral("无"), QStringLiteral("左上到右下"), QStringLiteral("左下到右上")});
  cmbDiagonal_->setCurrentIndex(int(s.diagonal));
  form->addRow(QStringLiteral("斜线"), cmbDiagonal_);

  // The Page values are tab positions, so the page() calls above must stay in the order of that
  // enum.
  tabs_->setCurrentIndex(int(start));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
}

// Works on its own copy, so one dialog can be applied to several styles in turn. Each call
// overwrites every setting the dialog offers, including those the user left alone.
CellStyle dlgCellFormat::Apply(CellStyle s) const {
  // With no selection currentIndex() is -1; the clamp makes that 0 and keeps the index inside the
  // table.
  s.numberStyle = NumberStyle(kNumberCodes[std::clamp(cmbNumber_->currentIndex(), 0, 7)]);
  s.decimals = updDecimals_->value();
  // The placeholder is only a hint and is not returned: a blank field gives an empty format.
  s.dateFormat = txtDateFormat_->text().trimmed();
  s.hAlign = HAlign(std::clamp(cmbHAlign_->currentIndex(), 0, 3));
  s.vAlign = VAlign(std::clamp(cmbVAlign_->currentIndex() + 1, 1, 3));
  s.wrap = chkWrap_->isChecked();
  s.fontName = cmbFont_->currentFont().family();
  s.fontSize = txtSize_->value();
  s.bold = chkBold_->isChecked();
  s.italic = chkItalic_->isChecked();
  s.underline = chkUnderline_->isChecked();
  s.diagonal = Diagonal(std::clamp(cmbDiagonal_->currentIndex(), 0, 2));
  return s;
}

}  // namespace reports::ui
