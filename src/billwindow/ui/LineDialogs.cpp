/*
 * Builds three dialogs that each work on one goods line and leave the calculation to shared
 * functions. Init has to run before the dialog is used: it fills the boxes and sets mRet to 2, and
 * only the OK path changes that to 1. The price dialog recalculates a clone after each edited box,
 * while the other two write to the caller's line when OK is pressed.
 */
#include "billwindow/ui/LineDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/mdlHotelJS.h"

namespace billwindow::ui {

namespace {

// Only Cancel is wired here. Each dialog connects the accepted signal itself, because it has to
// set mRet, and in two of them apply the input, before it closes.
QDialogButtonBox* OkCancel(QDialog* d) {
  auto* box = new QDialogButtonBox(d);
  QPushButton* ok = box->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  QPushButton* cancel = box->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

// As the default serves only a missing setting, stored text without a number reads as 0, which
// leaves the option's box unticked.
int SettingInt(const QString& name, int dft) {
  return int(core::Decimal::LeadingNumber(core::mdlReg::ReadAppSetting(name, dft).toString()).toInt64());
}

}  // namespace

void PlacedLineDialog::showEvent(QShowEvent* event) {
  // Show events come again whenever a hidden dialog reappears; the flag keeps a later one from
  // moving it back to the stored place.
  if (!placed_) {
    placed_ = true;
    core::mdlReg::LoadFormPosition(this);
  }
  QDialog::showEvent(event);
}

void PlacedLineDialog::done(int result) {
  // Both accept and reject end in done, so this one call covers OK, Cancel and closing the window.
  core::mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

// ---- dlgPrice ------------------------------------------------------------------------------

dlgPrice::dlgPrice(QWidget* parent) : PlacedLineDialog(parent) {
  setObjectName(QStringLiteral("dlgPrice"));
  setWindowTitle(QStringLiteral("材料单价"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // The third value says whether the user may type in the box. An editable box also needs an entry
  // in the list of edits below and a name in ApplyBox, or its input changes nothing.
  const std::tuple<const char*, const char*, bool> boxes[] = {
      {"txtName", "商品名称：", false},     {"txtUnit", "单位：", false},        {"txtAmount", "数量：", false},
      {"txtOriginPrice", "原始单价：", true}, {"txtAgio", "折扣比例：", true},     {"txtCJPrice", "成交单价：", true},
      {"txtCess", "税率：", false},         {"txtPrice", "含税单价：", true},    {"txtHK", "货款：", false},
      {"txtSumCess", "税款：", false},      {"txtSumP", "价税合计：", false}};
  for (auto [name, label, editable] : boxes) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(!editable);
    form->addRow(QString::fromUtf8(label), e);
  }
  const std::pair<const char*, PriceBox> edits[] = {{"txtOriginPrice", PriceBox::OriginPrice},
                                                    {"txtAgio", PriceBox::Agio},
                                                    {"txtCJPrice", PriceBox::CJPrice},
                                                    {"txtPrice", PriceBox::Price}};
  // The init capture copies the enum value, since a structured binding cannot be captured by name
  // before C++20.
  for (auto [name, box] : edits)
    connect(Box(QLatin1String(name)), &QLineEdit::editingFinished, this, [this, b = box] { ApplyBox(b); });
  auto* buttons = OkCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    mRet = 1;
    accept();
  });
  layout->addWidget(buttons);
  // Read once at construction, so a later change of the global does not alter the decimals of an
  // existing dialog.
  moneyLen_ = params::gMoneyLen;
}

QLineEdit* dlgPrice::Box(const QString& name) const { return findChild<QLineEdit*>(name); }

void dlgPrice::Init(const goods::clsMtl& line) {
  // Edits go to a clone, so cancelling leaves the bill's line untouched.
  mcMtl = line.Clone();
  // The price at opening stays the reference for the discount check, even after the original price
  // is edited here.
  listPrice_ = line.OriginPrice();
  mRet = 2;
  showLine();
}

void dlgPrice::ApplyBox(PriceBox box) {
  if (!mcMtl) return;
  // The enum value is the index, so the names must stay in the order of PriceBox.
  static const char* const names[] = {"txtOriginPrice", "txtAgio", "txtCJPrice", "txtPrice"};
  QLineEdit* e = Box(QLatin1String(names[int(box)]));
  // The edit is tried on a second copy, because the check below compares the line before and after
  // it. A refusal simply drops the copy.
  goods::clsMtl trial = *mcMtl;
  ApplyPriceBox(trial, box, e->text());
  // The callback is asked only when the edit counts as a discount. It is tested before the call
  // because calling an empty std::function throws; without one the edit is applied.
  if (PriceEditIsDiscount(*mcMtl, trial, listPrice_, pricesAreDiscounts) && mayChangeDiscount && !mayChangeDiscount()) {
    showLine();
    return;
  }
  *mcMtl = trial;
  showLine();
}

// Every box is rewritten, as one edited figure can change others. setText does not raise
// editingFinished, so this does not lead back into ApplyBox. mcMtl must be set.
void dlgPrice::showLine() {
  const PriceFigures f = ShowPriceFigures(*mcMtl, moneyLen_);
  // The table points into f, which therefore has to live until the loop ends.
  const std::pair<const char*, const QString*> texts[] = {
      {"txtName", &f.name},       {"txtUnit", &f.unit},   {"txtAmount", &f.amount}, {"txtOriginPrice", &f.originPrice},
      {"txtAgio", &f.agio},       {"txtCJPrice", &f.cjPrice}, {"txtCess", &f.cess}, {"txtPrice", &f.price},
      {"txtHK", &f.hk},           {"txtSumCess", &f.sumCess}, {"txtSumP", &f.sumP}};
  for (auto [name, text] : texts) Box(QLatin1String(name))->setText(*text);
}

// ---- dlgFWS --------------------------------------------------------------------------------

dlgFWS::dlgFWS(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFWS"));
  setWindowTitle(QStringLiteral("技师选项"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtAmount = new QLineEdit(QStringLiteral("1"), this);
  txtAmount->setObjectName(QStringLiteral("txtAmount"));
  form->addRow(QStringLiteral("上钟数量"), txtAmount);
  optRotation = new QRadioButton(QStringLiteral("轮单"), this);
  optChosen = new QRadioButton(QStringLiteral("选单"), this);
  auto* opts = new QHBoxLayout;
  opts->addWidget(optRotation);
  opts->addWidget(optChosen);
  form->addRow(opts);
  txtHourMinutes = new QLineEdit(this);
  txtHourMinutes->setObjectName(QStringLiteral("txtHourMinutes"));
  form->addRow(QStringLiteral("一个钟缺省时间"), txtHourMinutes);
  chkStopJS = new QCheckBox(QStringLiteral("不启用自动计时计算上钟数量"), this);
  chkStopJS->setObjectName(QStringLiteral("chkStopJS"));
  chkJSState = new QCheckBox(QStringLiteral("上钟后自动变为忙状态"), this);
  chkJSState->setObjectName(QStringLiteral("chkJSState"));
  form->addRow(chkStopJS);
  form->addRow(chkJSState);
  layout->addWidget(new QLabel(QStringLiteral("如果是轮单将自动排序到最后，选单则不改变当前技师轮班顺序"), this));
  layout->addWidget(new QLabel(QStringLiteral("轮单将启用价格1作为技师提成，选单启用价格2作为技师提成"), this));
  // The busy option holds at once, even when the dialog is cancelled.
  connect(chkJSState, &QCheckBox::clicked, this, [](bool on) { rooms::gChageJSState = on ? 1 : 0; });
  connect(txtAmount, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  auto* buttons = OkCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { cmdOK_Click(); });
  layout->addWidget(buttons);
}

void dlgFWS::Init(goods::clsMtl* line, params::AccountSession* session) {
  // Both pointers are only borrowed until OK is pressed, so the line and the session must outlive
  // that moment.
  line_ = line;
  session_ = session;
  mRet = 2;
  optRotation->setChecked(true);
  // An open session's minutes take precedence over the global value.
  txtHourMinutes->setText(QString::number(session_ ? session_->charging().HourMinutes : params::gHourMinutes));
  chkStopJS->setChecked(SettingInt(QStringLiteral("StopJS"), 1) == 1);
  // Reading the stored value again discards a busy option that was clicked in a dialog later
  // cancelled.
  rooms::gChageJSState = SettingInt(QStringLiteral("ChageJSState"), 1);
  chkJSState->setChecked(rooms::gChageJSState == 1);
}

void dlgFWS::cmdOK_Click() {
  // Without a line OK does nothing and the dialog stays open.
  if (!line_) return;
  TechnicianOptions o;
  o.rotation = optRotation->isChecked();
  o.amountText = txtAmount->text();
  o.minutesText = txtHourMinutes->text();
  o.stopJS = chkStopJS->isChecked() ? 1 : 0;
  // The call changes the line and returns the minutes to use from now on. Global, session and
  // stored setting all take this result rather than the typed text, so they agree.
  params::gHourMinutes = ApplyTechnicianOptions(*line_, o, platform::Now());
  if (session_) {
    // SetParams takes the whole set, so a copy with one changed field keeps the other parameters.
    params::SystemParams changed = session_->params();
    changed.charging.HourMinutes = params::gHourMinutes;
    session_->SetParams(changed);
  }
  // The typed minutes are kept for the next start too.
  core::mdlReg::WriteAppSetting(QStringLiteral("HourMinutes"), params::gHourMinutes);
  core::mdlReg::WriteAppSetting(QStringLiteral("StopJS"), o.stopJS);
  // The global is written, not the box, since the click handler keeps it current. A stored number
  // other than 1 shows unticked and is written back as it was unless the user clicks.
  core::mdlReg::WriteAppSetting(QStringLiteral("ChageJSState"), rooms::gChageJSState);
  mRet = 1;
  accept();
}

// ---- dlgEditAmount -------------------------------------------------------------------------

dlgEditAmount::dlgEditAmount(QWidget* parent) : PlacedLineDialog(parent) {
  setObjectName(QStringLiteral("dlgEditAmount"));
  setWindowTitle(QStringLiteral("修改数量"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtAmount = new QLineEdit(this);
  txtAmount->setObjectName(QStringLiteral("txtAmount"));
  txtAmount->setMaxLength(20);
  form->addRow(QStringLiteral("数  量："), txtAmount);
  txtRemark = new QPlainTextEdit(this);
  txtRemark->setObjectName(QStringLiteral("txtRemark"));
  form->addRow(QStringLiteral("修改原因："), txtRemark);
  auto* buttons = OkCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { cmdOK_Click(); });
  layout->addWidget(buttons);
}

void dlgEditAmount::Init(goods::clsMtl* line) {
  line_ = line;
  mRet = 2;
  // A null line gives empty boxes, and OK then has no effect.
  txtAmount->setText(line ? line->Amount().toString() : QString());
  txtRemark->setPlainText(line ? line->Remark : QString());
}

void dlgEditAmount::cmdOK_Click() {
  if (!line_) return;
  // An empty result means the change was applied. Otherwise it is the text of the refusal: the
  // dialog stays open with the input, and mRet stays 2.
  const QString refusal = ApplyAmountChange(*line_, txtAmount->text(), txtRemark->toPlainText());
  if (!refusal.isEmpty()) {
    platform::Warn(refusal);
    return;
  }
  mRet = 1;
  hide();
  accept();
}

}  // namespace billwindow::ui
