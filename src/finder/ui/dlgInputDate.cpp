/*
 * Asks for a year and a month, starting each showing from the clock's date. showEvent refills both
 * boxes and sets Modal back to 2, so a box can be shown repeatedly without keeping an old answer.
 * OK passes the texts through CheckYearMonth, and only an accepted pair reaches mlngYear and
 * mlngMonth with Modal 1.
 */
#include "finder/ui/dlgInputDate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/ui/mdlRegPlaces.h"
#include "finder/YearMonth.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace finder {

dlgInputDate::dlgInputDate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgInputDate"));
  setWindowTitle(QStringLiteral("时间选择"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  txtYear_ = new QLineEdit(this);
  txtYear_->setObjectName(QStringLiteral("txtYear"));
  UpDownYear_ = new QSpinBox(this);
  UpDownYear_->setObjectName(QStringLiteral("UpDownYear"));
  UpDownYear_->setRange(0, 3000);
  UpDownYear_->setFixedWidth(20);  // only its arrows show: the year box beside it shows the year
  cmbPeriod_ = new QComboBox(this);
  cmbPeriod_->setObjectName(QStringLiteral("cmbPeriod"));
  cmbPeriod_->setEditable(true);
  // Enter in an editable combo would otherwise add the typed text to the twelve months.
  cmbPeriod_->setInsertPolicy(QComboBox::NoInsert);
  auto* cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* grid = new QGridLayout(this);
  auto* lblYear = new QLabel(QStringLiteral("年份："), this);
  lblYear->setObjectName(QStringLiteral("lblYear"));
  auto* lblPeriod = new QLabel(QStringLiteral("月份："), this);
  lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
  auto* year = new QHBoxLayout;
  year->setSpacing(0);
  year->addWidget(txtYear_);
  year->addWidget(UpDownYear_);
  grid->addWidget(lblYear, 0, 0);
  grid->addLayout(year, 0, 1);
  grid->addWidget(lblPeriod, 1, 0);
  grid->addWidget(cmbPeriod_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);

  // The spin button keeps its own value: typing a year does not move it.
  connect(UpDownYear_, &QSpinBox::valueChanged, this, [this](int v) { txtYear_->setText(QString::number(v)); });
  connect(cmdOK, &QPushButton::clicked, this, &dlgInputDate::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDate::cmdCancel_Click);
}

// The boxes are filled on showing, not here, so the controls hold no usable date until then.
void dlgInputDate::Init() { Modal = 2; }

void dlgInputDate::showEvent(QShowEvent* event) {
  // A box closed by its close box reads as cancelled, whatever the earlier
  // showing answered.
  Modal = 2;
  // Without the clear each further showing would append another twelve months.
  cmbPeriod_->clear();
  for (int m = 1; m <= 12; ++m) cmbPeriod_->addItem(QString::number(m));
  // Read once, so year and month belong to the same day even if midnight passes in between.
  const QDate today = platform::Today();
  mlngYear = QString::number(today.year());
  mlngMonth = QString::number(today.month());
  {
    // Blocks the handler that copies the spin value into the year box; that box is filled directly
    // below.
    const QSignalBlocker quiet(UpDownYear_);
    UpDownYear_->setValue(today.year());
  }
  txtYear_->setText(mlngYear);
  // Replaces only the shown text: the current index stays on the first entry, so in July the text
  // is 7 while the index is 0. That is why OK reads currentText and not the index.
  cmbPeriod_->setEditText(mlngMonth);
  if (!caption_.isEmpty()) setWindowTitle(caption_);
  core::mdlReg::LoadFormPosition(this);
  QDialog::showEvent(event);
}

void dlgInputDate::cmdOK_Click() {
  const YearMonthCheck check = CheckYearMonth(txtYear_->text(), cmbPeriod_->currentText());
  // Only the year is tested, yet both values are read below, so CheckYearMonth must fill the month
  // whenever it fills the year. On refusal the focus goes to the box the check names, and the box
  // stays open.
  if (!check.year) {
    platform::MsgBox(check.reason, platform::Buttons::Ok, platform::Icon::Warning);
    if (check.focus == YearMonthCheck::Field::Year)
      txtYear_->setFocus();
    else
      cmbPeriod_->setFocus();
    return;
  }
  mlngYear = *check.year;
  mlngMonth = *check.month;
  Modal = 1;
  accept();
}

void dlgInputDate::cmdCancel_Click() {
  Modal = 2;
  reject();
}

void dlgInputDate::done(int result) {
  core::mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

}  // namespace finder
