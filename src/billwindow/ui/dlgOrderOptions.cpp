// The option boxes of the bill window, its bill date picker, and the
// choices and place it keeps per bill kind between sessions.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>

#include "billwindow/DetailGrid.h"
#include "billwindow/WindowOptions.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "platform/Clock.h"
#include "rooms/clsHotel.h"

namespace billwindow::ui {

namespace {

QCheckBox* OptionBox(QWidget* parent, const QString& name, const QString& caption, bool shown) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setVisible(shown);
  return box;
}

}  // namespace

void dlgOrder::buildOptionBoxes(QWidget* top, QWidget* options) {
  auto* row = static_cast<QHBoxLayout*>(top->layout());
  auto* dateLabel = new QLabel(QStringLiteral("日期"), top);
  row->addWidget(dateLabel);
  dtpDate_ = new QDateTimeEdit(top);
  dtpDate_->setProperty("label", QVariant::fromValue<QWidget*>(dateLabel));
  dtpDate_->setObjectName(QStringLiteral("dtpDate"));
  dtpDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpDate_->setCalendarPopup(true);
  row->addWidget(dtpDate_);
  connect(dtpDate_, &QDateTimeEdit::dateTimeChanged, this, [this] { dtpDate_Change(); });
  chkPrintGroup_ = OptionBox(options, QStringLiteral("chkPrintGroup"), QStringLiteral("按照商品类别打印"), false);
  chkBCard_ = OptionBox(options, QStringLiteral("chkBCard"), QStringLiteral("开单时制作门卡"), false);
  chkRelOper_ = OptionBox(options, QStringLiteral("chkRelOper"), QStringLiteral("开单后添加消费"), false);
  chkPrintOrder_ = OptionBox(options, QStringLiteral("chkPrintOrder"), QStringLiteral("确定后打印"), false);
  for (QCheckBox* b : {chkPrintGroup_, chkBCard_, chkRelOper_, chkPrintOrder_}) options->layout()->addWidget(b);
  connect(chkRelOper_, &QCheckBox::toggled, this, [this](bool on) { mlngRelOper = on ? 1 : 0; });
  // At the desk the print choice of an opening is kept as soon as it changes.
  connect(chkPrintOrder_, &QCheckBox::toggled, this, [this](bool on) {
    mlngPrintOrder = on ? 1 : 0;
    if (editor_.Desk()) core::mdlReg::WriteAppSetting(KindSettingKey(QStringLiteral("chkPrintOrder"), editor_.ListID()), mlngPrintOrder);
  });
  chkShowFZInPut_ = OptionBox(top, QStringLiteral("chkShowFZInPut"), QStringLiteral("辅助输入"), true);
  chkGCLInPutType_ = OptionBox(top, QStringLiteral("chkGCLInPutType"), QStringLiteral("显示尺码"), false);
  chkShowCode_ = OptionBox(top, QStringLiteral("chkShowCode"), QStringLiteral("显示编码"), false);
  connect(chkShowFZInPut_, &QCheckBox::toggled, this, [this](bool on) {
    entryStrip_->setVisible(on);
    showDetailGrid();
  });
}

QDateTimeEdit* dlgOrder::BillDatePicker() const {
  // The kind's own header date field is the bill date the user sees.
  if (controls_)
    if (fields::ControlItem* c = controls_->GetItem(QStringLiteral("billdate")); c && c->dtp) return c->dtp;
  return dtpDate_;
}

void dlgOrder::dtpDate_Change() {
  if (!loaded_) return;
  const bills::OrderPtr o = editor_.Order();
  // A stored bill keeps its date and code.
  if (!o || o->ID != 0 || editor_.ConsumptionModeOn()) return;
  const QDateTimeEdit* picker = BillDatePicker();
  // Showing the bill puts its own date there: only another date renumbers it.
  if (!picker || picker->date() == o->BillDate.date()) return;
  o->BillDate = picker->dateTime();
  QString date = o->BillDate.toString(QStringLiteral("yyyy-MM-dd"));
  const QString code =
      params::mdlSystem::GetOrderCode(session_.db(), editor_.OrderType(), editor_.Info().PreCode, editor_.Info().Format, date);
  if (code.isEmpty()) return;
  o->Code = code;
  txtCode_->setText(code);
  editor_.SetChanged();
}

void dlgOrder::applyWindowOptions() {
  const WindowOptions o = ReadWindowOptions(editor_.ListID());
  {
    const QSignalBlocker b(cmbSep_);
    // Only a separator the box offers is taken; anything else leaves its choice alone.
    if (const int i = cmbSep_->findText(o.barCodeSep); i >= 0) cmbSep_->setCurrentIndex(i);
  }
  chkPrintDirect_->setChecked(o.printDirect == 1);
  chkShowFZInPut_->setChecked(o.showFZInput == 1);
  entryStrip_->setVisible(o.showFZInput == 1);
  chkPrintGroup_->setChecked(o.printGroup == 1);
  chkMergeCode_->setChecked(o.mergeCode == 1);
  chkGCLInPutType_->setChecked(o.gclInputType == 1);
  chkBCard_->setChecked(o.bCard == 1);
  chkShowCode_->setChecked(o.showCode == 1);
  // Merging equal codes is a goods bills' print; grouping by goods group the restaurant edition's.
  chkMergeCode_->setVisible(editor_.PropType() == LineKind::Goods);
  chkPrintGroup_->setVisible(core::gSoftID == 22);
  showDetailGrid();
  // The window's place: one for editing, one for viewing.
  core::mdlReg::LoadFormPositionKeyed(this, PlaceSuffix(editor_.ListID(), editor_.SeeMode()));
}

void dlgOrder::showDetailGrid() {
  // Code details show while scans carry codes with the input row open;
  // review opinions always. The attachments beside them stay.
  const bool shown = DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout ||
                     (chkBarCodeMode_->isChecked() && chkShowFZInPut_->isChecked());
  grdDetail_->setVisible(shown);
  grdDetailSum_->setVisible(shown);
}

void dlgOrder::saveWindowOptions() {
  WindowOptions o;
  o.showFZInput = chkShowFZInPut_->isChecked() ? 1 : 0;
  o.printDirect = chkPrintDirect_->isChecked() ? 1 : 0;
  o.mergeCode = chkMergeCode_->isChecked() ? 1 : 0;
  o.printGroup = chkPrintGroup_->isChecked() ? 1 : 0;
  // A window that does not offer the print choice leaves the kept one alone.
  o.printOrder = chkPrintOrder_->isVisibleTo(this) ? mlngPrintOrder : ReadWindowOptions(editor_.ListID()).printOrder;
  o.bCard = chkBCard_->isChecked() ? 1 : 0;
  o.showCode = chkShowCode_->isChecked() ? 1 : 0;
  o.barCodeMode = chkBarCodeMode_->isChecked() ? 1 : 0;
  o.barCodeSep = cmbSep_->currentText();
  o.gclInputType = chkGCLInPutType_->isChecked() ? 1 : 0;
  o.inputMode = optInputMode_[0]->isChecked() ? 0 : optInputMode_[1]->isChecked() ? 1 : -1;
  WriteWindowOptions(editor_.ListID(), o);
  core::mdlReg::SaveFormPositionKeyed(this, PlaceSuffix(editor_.ListID(), editor_.SeeMode()));
}

namespace {

// Panes of the line area: the desk's pick list first, the details last.
constexpr int kPickPane = 0;
constexpr int kDetailPane = 4;

}  // namespace

void dlgOrder::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (panesRestored_) return;
  panesRestored_ = true;
  // The panes take their kept sizes once the window has laid them out.
  QTimer::singleShot(0, this, [this] { restorePanes(); });
}

void dlgOrder::restorePanes() {
  // Laid out now, the header knows the height of its lines.
  fitHeaderHeight();
  const int id = editor_.ListID();
  int state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcRight"), id), split_,
                                            fields::kElasticRowHeight, 1, state);
  if (editor_.ConsumptionModeOn() && grdLeft_->isVisibleTo(this)) {
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcBottom"), id), elcLines_,
                                              fields::kElasticColWidth, kPickPane, state);
  }
  if (elcLines_->widget(kDetailPane)->isVisibleTo(this)) {
    state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcGrid"), id), elcLines_,
                                              fields::kElasticColWidth, kDetailPane, state);
  }
}

void dlgOrder::savePanes() {
  const int id = editor_.ListID();
  const int lineLayout = editor_.Info().ChildGridType;
  if (lineLayout != 0) {
    grid::mdlGridEx::SaveGridColWidth(grid_, lineLayout);
    grid::mdlGridEx::SaveGridColWidth(grdDetail_, DetailGridTypeOf(editor_.OrderType()));
  }
  // Only panes the user saw: a pane never laid out has no size to keep.
  if (!panesRestored_) return;
  fields::mdlControl::RegSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcRight"), id), split_,
                                        fields::kElasticRowHeight, 1, 1);
  if (elcLines_->widget(kDetailPane)->isVisibleTo(this))
    fields::mdlControl::RegSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcGrid"), id), elcLines_,
                                          fields::kElasticColWidth, kDetailPane, 1);
  if (editor_.ConsumptionModeOn() && grdLeft_->isVisibleTo(this))
    fields::mdlControl::RegSaveElasticPos(sysDb_, KindSettingKey(QStringLiteral("elcBottom"), id), elcLines_,
                                          fields::kElasticColWidth, kPickPane, 1);
}

}  // namespace billwindow::ui
