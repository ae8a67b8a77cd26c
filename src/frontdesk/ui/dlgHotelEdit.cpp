/*
 * Builds a small form from one tile and returns the state picked in it. Ask makes the dialog, runs
 * it modally and reads mRet and mlngState once it has closed. The OK handler sets both before
 * accept, and cancelling leaves mRet at 2.
 */
#include "frontdesk/ui/dlgHotelEdit.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "grid/ColorCode.h"

namespace frontdesk {

dlgHotelEdit::dlgHotelEdit(const rooms::clsHotel& tile, const QString& word, const params::StateColors& colors,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("dlgHotelEdit"));
  setWindowTitle(QStringLiteral("房态更改"));
  auto* box = new QVBoxLayout(this);
  lblMsg_ = new QLabel(QStringLiteral("当前") + word + QStringLiteral("号：") + tile.Code + QLatin1Char('\n') +
                       QStringLiteral("当前状态：") + tile.GetStrState());
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  box->addWidget(lblMsg_);
  auto* frame = new QGroupBox(QStringLiteral("房态修改"));
  auto* grid = new QGridLayout(frame);
  auto* group = new QButtonGroup(this);
  // The order is the state number: index i is the button id, the place in both arrays and the
  // argument to colors.Back, so a moved word would be returned as another state.
  const char* words[] = {"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
  for (int i = 0; i < 7; ++i) {
    options_[size_t(i)] = new QRadioButton(QString::fromUtf8(words[i]));
    options_[size_t(i)]->setObjectName(QStringLiteral("optState%1").arg(i));
    group->addButton(options_[size_t(i)], i);
    swatches_[size_t(i)] = new QLabel;
    swatches_[size_t(i)]->setObjectName(QStringLiteral("lblState%1").arg(i));
    swatches_[size_t(i)]->setMinimumSize(60, 18);
    // Without this the label would not paint the Window colour set below.
    swatches_[size_t(i)]->setAutoFillBackground(true);
    QPalette pal = swatches_[size_t(i)]->palette();
    pal.setColor(QPalette::Window, grid::ColorFromCode(quint32(colors.Back(i)), pal));
    swatches_[size_t(i)]->setPalette(pal);
    grid->addWidget(options_[size_t(i)], i, 0);
    grid->addWidget(swatches_[size_t(i)], i, 1);
  }
  // The open state belongs to the bill: only checkout leaves it.
  options_[1]->setEnabled(false);
  // A State outside 0 to 6 leaves every option unchecked. Code can check the disabled option 1, so
  // an open tile still shows its own state.
  if (tile.State >= 0 && tile.State < 7) options_[size_t(tile.State)]->setChecked(true);
  box->addWidget(frame);
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(ok, &QPushButton::clicked, this, [this, group] {
    mRet = 1;
    // checkedId is -1 when no option is checked, as for a tile with State 9 and no click; that
    // confirms as state 0.
    mlngState = group->checkedId() < 0 ? 0 : group->checkedId();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  box->addWidget(buttons);
}

QString dlgHotelEdit::Message() const { return lblMsg_->text(); }

std::optional<int> dlgHotelEdit::Ask(const rooms::clsHotel& tile, const QString& word,
                                     const params::StateColors& colors, QWidget* parent) {
  dlgHotelEdit dlg(tile, word, colors, parent);
  core::Modal::Exec(dlg);
  // Tests mRet, as mlngState 0 is both the default and a valid choice.
  if (dlg.mRet != 1) return std::nullopt;
  return dlg.mlngState;
}

}  // namespace frontdesk
