// The bill window in the consumption mode (a front-desk bill on a tile): the
// layout of the mode, the header read into the working record, the
// payment-kind boxes with the on-account amount, and the card reader's poll
// during a checkout.

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "billwindow/BillTotals.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PartnerFill.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcLog.h"
#include "core/card/mdlICCard.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"

namespace billwindow::ui {

namespace {

constexpr int kOpenOp = 1162;
constexpr int kBookingOp = 1163;
constexpr int kMergeOp = 1167;
constexpr int kCheckoutOp = 1166;
constexpr int kAddConsumptionOp = 1164;
constexpr int kQuickBillOp = 1180;
constexpr int kCardPollMs = 1000;

const char* const kFkTypeTexts[] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};

QLineEdit* TextBoxOf(QWidget* w) {
  if (!w) return nullptr;
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  return w->findChild<QLineEdit*>();
}

}  // namespace

void dlgOrder::buildDeskPanel(QWidget* top) {
  // The payment kinds of a checkout, with the on-account amount.
  frameFkType_ = new QWidget(top);
  frameFkType_->setObjectName(QStringLiteral("frameFkType"));
  auto* row = new QHBoxLayout(frameFkType_);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kFkTypeTexts[i]), frameFkType_);
    box->setObjectName(QStringLiteral("chkFkType%1").arg(i));
    connect(box, &QCheckBox::clicked, this, [this, i] { chkFkType_Click(i); });
    chkFkType_.append(box);
    row->addWidget(box);
  }
  chkFkType_[int(PayKind::DepositRefund)]->setEnabled(false);
  frameGZ_ = new QWidget(frameFkType_);
  frameGZ_->setObjectName(QStringLiteral("FrameGZ"));
  auto* gz = new QHBoxLayout(frameGZ_);
  gz->setContentsMargins(0, 0, 0, 0);
  gz->addWidget(new QLabel(QStringLiteral("挂账金额"), frameGZ_));
  txtGZMoney_ = new QLineEdit(frameGZ_);
  txtGZMoney_->setObjectName(QStringLiteral("txtGZMoney"));
  txtGZMoney_->installEventFilter(this);
  connect(txtGZMoney_, &QLineEdit::textEdited, this, [this] { txtGZMoney_Change(); });
  gz->addWidget(txtGZMoney_);
  row->addWidget(frameGZ_);
  frameGZ_->hide();
  // The sign-for frame: who signs, with the password, and how much.
  frameQD_ = new QWidget(frameFkType_);
  frameQD_->setObjectName(QStringLiteral("frameQD"));
  auto* qd = new QHBoxLayout(frameQD_);
  qd->setContentsMargins(0, 0, 0, 0);
  const auto addBox = [this, qd](const char* caption, const char* name) {
    qd->addWidget(new QLabel(QString::fromUtf8(caption), frameQD_));
    auto* box = new QLineEdit(frameQD_);
    box->setObjectName(QString::fromLatin1(name));
    qd->addWidget(box);
    return box;
  };
  txtUser_ = addBox("用户", "txtUser");
  txtPwd_ = addBox("密码", "txtPwd");
  txtPwd_->setEchoMode(QLineEdit::Password);
  txtQDMoney_ = addBox("签单金额", "txtQDMoney");
  auto* qdOK = new QPushButton(QStringLiteral("确定"), frameQD_);
  qdOK->setObjectName(QStringLiteral("cmdOK"));
  connect(qdOK, &QPushButton::clicked, this, [this] { cmdSignForOK_Click(); });
  qd->addWidget(qdOK);
  auto* qdExit = new QPushButton(QStringLiteral("退出"), frameQD_);
  qdExit->setObjectName(QStringLiteral("cmdExit"));
  connect(qdExit, &QPushButton::clicked, this, [this] { cmdSignForExit_Click(); });
  qd->addWidget(qdExit);
  row->addWidget(frameQD_);
  frameQD_->hide();
  frameFkType_->hide();
  static_cast<QBoxLayout*>(top->layout())->addWidget(frameFkType_);

  tmrCard_ = new QTimer(this);
  tmrCard_->setObjectName(QStringLiteral("Timer1"));
  tmrCard_->setInterval(kCardPollMs);
  connect(tmrCard_, &QTimer::timeout, this, [this] { ReadICCard(); });
  cardPoll_ = std::make_unique<desk::CardPoll>();

  editor_.SetDeskHooks([this](desk::CheckHooks& hooks) {
    hooks.readHeader = [this](rooms::clsHotel& work) { return readRoomHeader(work); };
  });
}

QCheckBox* dlgOrder::FkTypeBox(int index) const { return chkFkType_.value(index); }

void dlgOrder::InitDispEx() {
  // The mode has neither line toolbar nor related operations.
  if (auto* lineBar = findChild<QToolBar*>(QStringLiteral("tbrProp"))) lineBar->hide();
  tbrRelOper_->hide();
  QString tableGroup, itemTable;
  if (auto rs = sysDb_.OpenRecordset(QStringLiteral("Select TableGroup, TableGroupEx From OrderList Where ID=?"),
                                     {editor_.ListID()});
      rs && !rs->Eof()) {
    tableGroup = rs->Text(QStringLiteral("TableGroup"));
    itemTable = rs->Text(QStringLiteral("TableGroupEx"));
  }
  treeNavigate_->setProperty("tag", tableGroup);
  grid::FlexGridModel& left = *grdLeft_->model();
  if (!tableGroup.isEmpty() && editor_.Info().RelGridType > 0) grid::mdlGridEx::InitGrid(left, editor_.Info().RelGridType);
  left_ = std::make_unique<goods::ModelLineGrid>(left);
  if (rooms::clsHotel* room = editor_.Room()) ProposeTendered(*room);
  if (!editor_.LoadOrderEx()) return;
  rooms::clsHotel* room = editor_.Room();
  payment_ = std::make_unique<PaymentKinds>(*room);
  if (const desk::DeskBill* bill = editor_.Desk()) {
    if (left.Cols() > 1) {
      ShowDeskTiles(*left_, *bill);
      grdLeft_->show();
    }
    if (lines_ && editor_.PropType() == LineKind::Goods) {
      lines_->setRows(lines_->FixedRows());
      for (const goods::MtlPtr& line : bill->lines) {
        const int r = lines_->Rows();
        lines_->setRows(r + 1);
        goods::mdlMtl::UpdateMtlToGrid(*lines_, line, r, true);
      }
      grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
    }
  }
  if (Header() && Header()->GetItem(QStringLiteral("BKZFMoney"))) OpeningTendered(*room);
  // Adding consumption and the quick bill take their lines from the kind's
  // pick tree (goods and services by group).
  const int op = editor_.GetMsgID();
  if ((op == kAddConsumptionOp || op == kQuickBillOp) && !tableGroup.isEmpty() && !itemTable.isEmpty())
    LoadPickTree(tableGroup, itemTable, 1, editor_.Desk() ? editor_.Desk()->word : QString());
  // An opening, a booking or a merge takes more tiles from the tree of tile groups.
  if ((op == kOpenOp || op == kBookingOp || op == kMergeOp) && left.Cols() > 1 && !tableGroup.isEmpty() && !itemTable.isEmpty())
    LoadPickTree(tableGroup, itemTable, 3, editor_.Desk() ? editor_.Desk()->word : QString());
  const bool checkout = op == kCheckoutOp;
  frameFkType_->setVisible(checkout);
  syncFkTypeBoxes();
  if (checkout) tmrCard_->start();
}

void dlgOrder::showRoom() {
  rooms::clsHotel* room = editor_.Room();
  if (!room || !headerControls_) return;
  room->SerialControls(true, headerControls_.get());
  // Money boxes show plain numbers.
  const std::pair<const char*, core::Decimal> money[] = {{"BKZFMoney", room->BKZFMoney}, {"ZLMoney", room->ZLMoney}};
  for (auto [field, value] : money)
    if (bills::HeaderControl* c = headerControls_->GetItem(QLatin1String(field))) c->SetText(NumberText(value));
}

void dlgOrder::focusTendered() {
  if (!controls_) return;
  QLineEdit* box = TextBoxOf(controls_->GetItemCtrl(QStringLiteral("BKZFMoney")));
  if (!box) return;
  // The tendered amount is typed first.
  setTabOrder(box, txtCode_);
  box->setFocus();
  box->selectAll();
}

void dlgOrder::addDeskTile(const QString& code) {
  desk::DeskBill* bill = editor_.Desk();
  if (!bill || !left_) return;
  const QString refusal = desk::AddDeskTile(session_, *bill, code);
  if (!refusal.isEmpty()) {
    platform::Warn(refusal);
    return;
  }
  ShowDeskTiles(*left_, *bill);
  editor_.SetChanged();
}

bool dlgOrder::readRoomHeader(rooms::clsHotel& work) {
  if (headerControls_) work.SerialControls(false, headerControls_.get());
  return true;
}

void dlgOrder::syncFkTypeBoxes() {
  if (!payment_) return;
  for (int i = 0; i < chkFkType_.size(); ++i) {
    const QSignalBlocker block(chkFkType_[i]);
    chkFkType_[i]->setChecked(payment_->Checked(PayKind(i)));
  }
  chkFkType_[int(PayKind::DepositRefund)]->setEnabled(payment_->DepositRefundEnabled());
  frameGZ_->setVisible(payment_->OnAccountFrameShown());
  frameQD_->setVisible(payment_->SignForFrameShown());
  if (!txtGZMoney_->hasFocus()) txtGZMoney_->setText(NumberText(payment_->OnAccountText()));
}

void dlgOrder::chkFkType_Click(int index) {
  QCheckBox* box = FkTypeBox(index);
  if (!payment_ || !box || locked_) return;
  payment_->Set(PayKind(index), box->isChecked());
  syncFkTypeBoxes();
  showRoom();
  editor_.SetChanged();
}

bool dlgOrder::cmdSignForOK_Click() {
  rooms::clsHotel* room = editor_.Room();
  if (!payment_ || !room) return false;
  core::DbTool& db = session_.db();
  // The stored password of the user who signs (the logged-in one when the
  // box is empty); a wrong one is told by the check and changes nothing.
  const auto verify = [&db](const QString& user, const QString& password) {
    return params::mdlSystem::CheckAuthUser(db, user, password, 0, 0, nullptr);
  };
  QString note;
  if (!payment_->ConfirmSignFor(txtUser_->text(), txtPwd_->text(), core::Decimal::LeadingNumber(txtQDMoney_->text()),
                                session_.user().name, verify, &note))
    return false;
  txtPwd_->clear();
  bills::mdlJxc::AddLogInfoEx(db, room->BillCode, QStringLiteral("签单"), note, 1);
  syncFkTypeBoxes();
  showRoom();
  editor_.SetChanged();
  return true;
}

void dlgOrder::cmdSignForExit_Click() {
  if (!payment_) return;
  payment_->CancelSignFor();
  txtPwd_->clear();
  syncFkTypeBoxes();
}

void dlgOrder::txtGZMoney_Change() {
  if (!payment_) return;
  payment_->SetOnAccount(core::Decimal::LeadingNumber(txtGZMoney_->text()));
  showRoom();
  editor_.SetChanged();
}

bool dlgOrder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtGZMoney_ && event->type() == QEvent::KeyPress && editor_.Room()) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Left ||
        k->key() == Qt::Key_Right || k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->key() == Qt::Key_Return ||
        k->key() == Qt::Key_Enter || k->key() == Qt::Key_Delete)
      return false;
    const int typed = k->key() == Qt::Key_Backspace ? 8 : (k->text().isEmpty() ? 0 : int(k->text().at(0).unicode()));
    const int taken = OnAccountKey(txtGZMoney_->text(), typed, editor_.Room()->TotalPrice);
    if (taken == typed) return false;
    if (taken == 8) {
      txtGZMoney_->backspace();
      txtGZMoney_Change();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void dlgOrder::ReadICCard() {
  if (!core::mdlICCard::HasCardReader()) return;
  // Off while the card is read and its member loaded, messages included.
  tmrCard_->stop();
  QString cardNo, message;
  const bool read = core::mdlICCard::ReadCardNo(cardNo, message);
  if (cardPoll_->Tick(read ? std::optional<QString>(cardNo) : std::nullopt)) UpdateByCustomerCode(cardNo);
  if (isVisible()) tmrCard_->start();
}

bool dlgOrder::UpdateByCustomerCode(const QString& code) {
  rooms::clsHotel* room = editor_.Room();
  if (!room) return false;
  core::RecordsetPtr rs = session_.db().OpenRecordset(QStringLiteral("Select * From Member Where Code=?"), {code});
  if (!rs) return false;
  if (rs->Eof()) {
    platform::Warn(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"));
    return false;
  }
  FillRoomFromMember(*room, *rs);
  if (payment_) payment_->Recompute();
  showRoom();
  editor_.SetChanged();
  return true;
}

}  // namespace billwindow::ui
