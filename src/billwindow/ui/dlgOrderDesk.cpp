// The bill window in the consumption mode (a front-desk bill on a tile): the
// layout of the mode, the header read into the working record, the
// payment-kind boxes with the on-account amount, and the card reader's poll
// during a checkout.

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "billwindow/BillTotals.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/WindowOptions.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcLog.h"
#include "core/card/mdlICCard.h"
#include "core/mdlReg.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemComboTarget.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExCopy.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/ScopeFilters.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::ui {

namespace {

constexpr int kOpenOp = 1162;
constexpr int kBookingOp = 1163;
constexpr int kMergeOp = 1167;
constexpr int kCheckoutOp = 1166;
constexpr int kAddConsumptionOp = 1164;
constexpr int kQuickBillOp = 1180;
constexpr int kSplitOp = 1168;
constexpr int kChangeOp = 1171;
constexpr int kCardPollMs = 1000;

const char* const kFkTypeTexts[] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};

QLineEdit* TextBoxOf(QWidget* w) {
  if (!w) return nullptr;
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  return w->findChild<QLineEdit*>();
}

}  // namespace

void dlgOrder::buildDeskPanel(QWidget* top, QWidget* options) {
  // The payment kinds of a checkout; the on-account amount and the sign-for
  // boxes a kind shows go on a line under them, so that a tick makes the
  // header taller, not the window wider.
  frameFkType_ = new QWidget(top);
  frameFkType_->setObjectName(QStringLiteral("frameFkType"));
  auto* kindLines = new QVBoxLayout(frameFkType_);
  kindLines->setContentsMargins(0, 0, 0, 0);
  kindLines->setSpacing(2);
  auto* row = new QHBoxLayout;
  auto* shown = new QHBoxLayout;
  kindLines->addLayout(row);
  kindLines->addLayout(shown);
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
  gz->addWidget(new QLabel(QStringLiteral("请输入挂账金额"), frameGZ_));
  txtGZMoney_ = new QLineEdit(frameGZ_);
  txtGZMoney_->setObjectName(QStringLiteral("txtGZMoney"));
  txtGZMoney_->installEventFilter(this);
  connect(txtGZMoney_, &QLineEdit::textEdited, this, [this] { txtGZMoney_Change(); });
  gz->addWidget(txtGZMoney_);
  shown->addWidget(frameGZ_);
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
  shown->addWidget(frameQD_);
  shown->addStretch();
  frameQD_->hide();
  frameFkType_->hide();
  static_cast<QBoxLayout*>(top->layout())->addWidget(frameFkType_);

  // At the desk the date picker gives way to a running clock, and the bill's
  // date and maker are shown beside it.
  auto* desk = new QWidget(options);
  desk->setObjectName(QStringLiteral("frameDeskStatus"));
  auto* deskRow = new QHBoxLayout(desk);
  deskRow->setContentsMargins(0, 0, 0, 0);
  auto* clock = new QLabel(desk);
  clock->setObjectName(QStringLiteral("lblDate"));
  deskRow->addWidget(clock);
  auto* dateCaption = new QLabel(QStringLiteral("制单时间"), desk);
  dateCaption->setObjectName(QStringLiteral("lblBillDate"));
  deskRow->addWidget(dateCaption);
  for (const char* name : {"txtBillDate", "txtBillMan"}) {
    if (QLatin1String(name) == QLatin1String("txtBillMan")) deskRow->addWidget(new QLabel(QStringLiteral("制单人"), desk));
    auto* box = new QLineEdit(desk);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    fitToText(box);
    deskRow->addWidget(box);
  }
  desk->hide();
  options->layout()->addWidget(desk);

  // The options of an opening or a checkout, the moves of the tile list and
  // the tip of a room change.
  auto* deskOptions = new QWidget(options);
  deskOptions->setObjectName(QStringLiteral("frameDeskOptions"));
  auto* optionRow = new QHBoxLayout(deskOptions);
  optionRow->setContentsMargins(0, 0, 0, 0);
  auto* tip = new QLabel(deskOptions);
  tip->setObjectName(QStringLiteral("lblTipMsg"));
  tip->setStyleSheet(QStringLiteral("color: #FF0000"));
  tip->hide();
  optionRow->addWidget(tip);
  options->layout()->addWidget(deskOptions);

  tmrCard_ = new QTimer(this);
  tmrCard_->setObjectName(QStringLiteral("Timer1"));
  tmrCard_->setInterval(kCardPollMs);
  connect(tmrCard_, &QTimer::timeout, this, [this] {
    showDeskClock();
    if (editor_.GetMsgID() == kCheckoutOp) ReadICCard();
  });
  cardPoll_ = std::make_unique<desk::CardPoll>();

  editor_.SetDeskHooks([this](desk::CheckHooks& hooks) {
    hooks.readHeader = [this](rooms::clsHotel& work) { return readRoomHeader(work); };
    // The follow-on choice of an opening or a checkout is kept for the next one.
    hooks.storeFollowOn = [this](int op) {
      auto* box = findChild<QCheckBox*>(QStringLiteral("chkRelOper"));
      if (!box || box->isHidden()) return;
      mlngRelOper = box->isChecked() ? 1 : 0;
      core::mdlReg::WriteAppSetting(QStringLiteral("chkRelOper") + QString::number(op), mlngRelOper);
    };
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
    const int msgID = editor_.GetMsgID();
    const bool movesTiles = left.Cols() > 1 && (msgID == kMergeOp || msgID == kSplitOp);
    if (movesTiles) {
      showOfferedTiles(*bill);
      grdLeft_->show();
    } else if (left.Cols() > 1) {
      ShowDeskTiles(*left_, *bill);
      if (msgID == kCheckoutOp) outlineCheckoutBills();
      grdLeft_->show();
    }
    if (lines_ && editor_.PropType() == LineKind::Goods && !movesTiles) {
      lines_->setRows(lines_->FixedRows());
      for (const goods::MtlPtr& line : bill->lines) {
        const int r = lines_->Rows();
        lines_->setRows(r + 1);
        goods::mdlMtl::UpdateMtlToGrid(*lines_, line, r, true);
      }
      grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
    }
  }
  // The account and payment-mode lists open on their first entry where the
  // bill names none (cash heads the payment modes).
  for (const char* code : {"inaccount", "skmode"}) {
    fields::ControlItem* c = controls_ ? controls_->GetItem(QString::fromLatin1(code)) : nullptr;
    if (!c || !c->cmbBox || !c->Text().isEmpty()) continue;
    fields::ItemComboTarget target(c->cmbBox);
    params::mdlSystem::LoadCmbList(session_.db(), &target, c->FieldName, true, 0);
    c->IsLoadList = true;
    if (c->cmbBox->count() > 0) c->cmbBox->setCurrentIndex(0);
  }
  if (Header() && Header()->GetItem(QStringLiteral("BKZFMoney"))) OpeningTendered(*room);
  // Adding consumption and the quick bill take their lines from the kind's
  // pick tree (goods and services by group).
  const int op = editor_.GetMsgID();
  if ((op == kAddConsumptionOp || op == kQuickBillOp) && !tableGroup.isEmpty() && !itemTable.isEmpty())
    LoadPickTree(tableGroup, itemTable, 1, editor_.Desk() ? editor_.Desk()->word : QString());
  // An opening or a booking takes more tiles from the tree of tile groups;
  // a merge or a split moves them over from the open tiles it offers.
  const bool tileList = left.Cols() > 1;
  if ((op == kOpenOp || op == kBookingOp) && tileList && !tableGroup.isEmpty() && !itemTable.isEmpty())
    LoadPickTree(tableGroup, itemTable, 3, editor_.Desk() ? editor_.Desk()->word : QString());
  // ">>" and "<<" move tiles in and out of the bill's list; adding
  // consumption takes the tree's goods with ">>".
  deskMovesShown_ = (tileList && (op == kOpenOp || op == kBookingOp || op == kMergeOp || op == kSplitOp)) ||
                    (op == kAddConsumptionOp && treeNavigate_->isVisibleTo(this));
  if (const desk::DeskBill* bill = editor_.Desk()) {
    setDeskOptions(op, *bill);
    // A settlement made again: no going on account again; a reopened one may
    // have its total corrected.
    payment_->SetOnAccountEnabled(!bill->settlesAgain);
    if (bill->totalEditable && controls_)
      if (fields::ControlItem* total = controls_->GetItem(QStringLiteral("TotalPrice"))) total->SetLocked(false);
  }
  // The prices of the tiles an opening takes are typed into its list.
  if (op == kOpenOp && tileList) {
    grid::FlexGrid::EditRules rules;
    rules.onlyKeys = {QStringLiteral("Agio"), QStringLiteral("OriginPrice"), QStringLiteral("Price")};
    rules.writable = [this] { return !locked_; };
    grdLeft_->SetEditRules(rules);
    connect(grdLeft_, &grid::FlexGrid::AfterEdit, this, &dlgOrder::grdLeft_AfterEdit, Qt::UniqueConnection);
  }
  // Adding consumption and the quick bill edit their lines from the related
  // bar, which then carries the consumption keys only.
  if (op == kAddConsumptionOp || op == kQuickBillOp) addConsumptionButtons(op);
  const bool checkout = op == kCheckoutOp;
  frameFkType_->setVisible(checkout);
  syncFkTypeBoxes();
  dtpDate_->hide();
  if (QWidget* label = dtpDate_->property("label").value<QWidget*>()) label->hide();
  chkShowFZInPut_->setVisible(op == kAddConsumptionOp);
  chkShowCode_->setVisible(op == kAddConsumptionOp);
  if (auto* desk = findChild<QWidget*>(QStringLiteral("frameDeskStatus"))) desk->show();
  fitHeaderHeight();
  showDeskClock();
  tmrCard_->start();
}

void dlgOrder::showDeskClock() {
  if (auto* clock = findChild<QLabel*>(QStringLiteral("lblDate")))
    clock->setText(QStringLiteral("时间:\n") + platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void dlgOrder::addConsumptionButtons(int op) {
  // The consumption lines are added, refunded, deleted (and the new ones
  // printed) from the related-operation toolbar; its own buttons stay hidden.
  for (QAction* a : tbrRelOper_->actions()) a->setVisible(false);
  const bool adding = op == kAddConsumptionOp;
  const std::pair<const char*, QString> buttons[] = {{"Add", QStringLiteral("增加消费")},
                                                     {"AddLike", QStringLiteral("消费退单")},
                                                     {"Delete", adding ? QStringLiteral("删除消费") : QStringLiteral("删除")},
                                                     {"PrintNew", QStringLiteral("打印")}};
  for (const auto& [key, text] : buttons) {
    const QString k = QLatin1String(key);
    if (k == QLatin1String("PrintNew") && !adding) continue;
    QAction* a = tbrRelOper_->addAction(text);
    a->setObjectName(QStringLiteral("rel") + k);
    if (k == QLatin1String("PrintNew")) a->setToolTip(QStringLiteral("打印新增加的消费(Ctrl+P)"));
    actions_.insert(QStringLiteral("rel") + k, a);
    connect(a, &QAction::triggered, this, [this, k] { tbrRelOper_ButtonClick(k); });
  }
  tbrRelOper_->show();
}

void dlgOrder::setDeskOptions(int op, const desk::DeskBill& bill) {
  Q_UNUSED(bill);
  QCheckBox* relOper = chkRelOper_;
  QCheckBox* printOrder = chkPrintOrder_;
  if (!relOper || !printOrder) return;
  const QSignalBlocker quietRel(relOper);
  const QSignalBlocker quietPrint(printOrder);
  const auto stored = [](const QString& name, int dft) {
    return core::mdlReg::ReadAppSetting(name, dft).toString().trimmed().toInt() == 1;
  };
  const int soft = session_.softID();
  if (op == kOpenOp) {
    if (soft == 22 || soft == 24 || soft == 26 || soft == 27 || soft == 29) {
      relOper->setText(QStringLiteral("开单后立即增加消费"));
      relOper->setChecked(stored(QStringLiteral("chkRelOper1162"), 1));
      relOper->show();
    }
    printOrder->setText(QStringLiteral("开单后立即打印单据"));
    printOrder->setChecked(stored(KindSettingKey(QStringLiteral("chkPrintOrder"), editor_.ListID()), 0));
    printOrder->show();
  } else if (op == kCheckoutOp) {
    relOper->setText(QStringLiteral("结帐后立刻打印账单"));
    relOper->setChecked(stored(QStringLiteral("chkRelOper1166"), 0));
    relOper->show();
  }
  mlngRelOper = relOper->isVisibleTo(this) && relOper->isChecked() ? 1 : 0;
  mlngPrintOrder = printOrder->isVisibleTo(this) && printOrder->isChecked() ? 1 : 0;
}

void dlgOrder::showDeskState() {
  const desk::DeskBill* bill = editor_.Desk();
  if (!bill) return;
  lblFlag_->setText(bill->status);
  if (const rooms::clsHotel* room = editor_.Room()) {
    if (auto* date = findChild<QLineEdit*>(QStringLiteral("txtBillDate")))
      date->setText(room->BillDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (auto* man = findChild<QLineEdit*>(QStringLiteral("txtBillMan"))) man->setText(room->BillMan);
  }
  QFont f = lblFlag_->font();
  f.setPointSize(bill->statusFontSize);
  lblFlag_->setFont(f);
  if (auto* tip = findChild<QLabel*>(QStringLiteral("lblTipMsg"))) {
    tip->setText(bill->tip);
    tip->setVisible(!bill->tip.isEmpty());
  }
  // The consumption mode is confirmed with OK; adding consumption may go on
  // to the checkout at once.
  const int op = editor_.GetMsgID();
  actions_[QStringLiteral("JZ")]->setVisible(op == kAddConsumptionOp);
  actions_[QStringLiteral("SaveAdd")]->setVisible(false);
  actions_[QStringLiteral("OK")]->setText(op == kCheckoutOp    ? QStringLiteral("结账")
                                          : op == kQuickBillOp ? QStringLiteral("开始结账")
                                                               : QStringLiteral("确定"));
}

void dlgOrder::showOfferedTiles(const desk::DeskBill& bill) {
  // The open tiles on offer fill the left list as a tree; the line grid,
  // laid out as the same list, holds the tiles taken. ">>" and "<<" move
  // rows between the two.
  grid::FlexGridModel& offered = *grdLeft_->model();
  ShowOfferedTiles(offered, bill);
  // The tree's lines take their room in the code column.
  if (const int codeCol = offered.ColIndex(QStringLiteral("Code")); codeCol > 0)
    offered.setColWidth(codeCol, offered.ColWidth(codeCol) + 500);
  grid::FlexGridModel& page = *grid_->model();
  grid::mdlGridEx::InitGrid(page, editor_.Info().RelGridType);
  goods::ModelLineGrid taken(page);
  ShowDeskTiles(taken, bill);
  // The rows are tiles, not goods lines: nothing is typed into them and
  // they have no sums.
  grid::FlexGrid::EditRules rules;
  rules.mode = grid::EditNone;
  grid_->SetEditRules(rules);
  grdSum_->hide();
  for (grid::FlexGrid* g : {grdLeft_, grid_}) {
    g->setAllowSelection(true);
    g->setSelectionMode(grid::SelListBox);
  }
  treeNavigate_->hide();
}

void dlgOrder::deskSelect_Click(int index) {
  desk::DeskBill* bill = editor_.Desk();
  if (!bill || !left_ || locked_) return;
  const int op = editor_.GetMsgID();
  if (op == kMergeOp || op == kSplitOp) {
    grid::FlexGridModel& offered = *grdLeft_->model();
    grid::FlexGridModel& taken = *grid_->model();
    if (index == 0) {
      // A merge may take any open tile (it stays in the list, hidden); a
      // split takes the attached tiles out of their groups.
      grid::mdlGridEx::GridSelSrcToDst(offered, taken, op == kMergeOp, op == kSplitOp);
    } else {
      // The tile the merge was asked on stays: it is the main tile.
      const int codeCol = taken.ColIndex(QStringLiteral("Code"));
      for (int r = taken.FixedRows(); op == kMergeOp && codeCol > 0 && r < taken.Rows(); ++r)
        if (taken.TextMatrix(r, codeCol) == bill->tile.Code) taken.setIsSelected(r, false);
      grid::mdlGridEx::GridSelSrcToDst(taken, offered, true, true);
    }
    TakeListedTiles(taken, *bill);
    editor_.SetChanged();
    return;
  }
  if (index == 0) {
    treeNavigate_DblClick();
    return;
  }
  const int i = grdLeft_->Row() - left_->FixedRows();
  if (i < 0 || i >= int(bill->tiles.size())) return;
  // The tile the window was opened on is the bill's main tile: it stays.
  if (op == kOpenOp && bill->tiles[size_t(i)].code == bill->tile.Code) return;
  bill->tiles.erase(bill->tiles.begin() + i);
  ShowDeskTiles(*left_, *bill);
  editor_.SetChanged();
}

void dlgOrder::grdLeft_AfterEdit(int row, int col) {
  desk::DeskBill* bill = editor_.Desk();
  if (!bill || !left_) return;
  const int i = row - left_->FixedRows();
  if (i < 0 || i >= int(bill->tiles.size())) return;
  desk::TileLine& t = bill->tiles[size_t(i)];
  const QString key = grdLeft_->ColKey(col);
  const core::Decimal value = core::Decimal::LeadingNumber(left_->TextMatrix(row, col));
  if (!TypeTilePrice(t, key, value)) return;
  ShowDeskTiles(*left_, *bill);
  editor_.SetChanged();
}

void dlgOrder::outlineCheckoutBills() {
  grid::FlexGridModel& left = *grdLeft_->model();
  const int first = left.FixedRows();
  if (left.Rows() - first < 2) return;
  // The first bill is the group's main bill; the others were merged into it.
  for (int r = first; r < left.Rows(); ++r) {
    left.setIsSubtotal(r, true);
    left.setRowOutlineLevel(r, r == first ? 0 : 1);
  }
  pickBills_ = true;
}

void dlgOrder::grdLeft_AfterRowColChange(int oldRow, int newRow) {
  const grid::FlexGridModel& left = *grdLeft_->model();
  if (oldRow == newRow || !pickBills_ || newRow < left.FixedRows() || newRow >= left.Rows()) return;
  // The main bill shows every line of the checkout.
  const int codeCol = left.ColIndex(QStringLiteral("BillCode"));
  const QString billCode =
      left.NodeChildren(newRow) > 0 || codeCol < 0 ? QString() : left.TextMatrix(newRow, codeCol).trimmed();
  rooms::mdlHotel::UpdateGridShow(*grid_->model(), billCode);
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
  fitHeaderHeight();
  if (!txtGZMoney_->hasFocus()) txtGZMoney_->setText(NumberText(payment_->OnAccountText()));
}

// The payment mode chosen in the header goes into the bill before a payment
// kind shows the bill again: showing it would put back the mode the bill
// had, and the checkout would book a card payment as cash.
void dlgOrder::keepPayMode() {
  rooms::clsHotel* room = editor_.Room();
  fields::ControlItem* mode = controls_ ? controls_->GetItem(QStringLiteral("skmode")) : nullptr;
  if (room && mode) room->SKMode = mode->Text();
}

void dlgOrder::chkFkType_Click(int index) {
  QCheckBox* box = FkTypeBox(index);
  if (!payment_ || !box || locked_) return;
  keepPayMode();
  payment_->Set(PayKind(index), box->isChecked());
  syncFkTypeBoxes();
  showRoom();
  editor_.SetChanged();
}

bool dlgOrder::cmdSignForOK_Click() {
  rooms::clsHotel* room = editor_.Room();
  if (!payment_ || !room) return false;
  keepPayMode();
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
  keepPayMode();
  payment_->TypeOnAccount(core::Decimal::LeadingNumber(txtGZMoney_->text()));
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
  if ((watched == dtPick_ || watched == lblTip_) && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    holdLinesUnderAids();
  if (watched == cmbUnit_ && event->type() == QEvent::FocusIn && cmbUnit_->count() == 0) {
    const QString typed = cmbUnit_->currentText();
    params::QComboTarget target(cmbUnit_);
    params::mdlSystem::LoadCmbList(session_.db(), &target, QStringLiteral("unit"), true, 0);
    cmbUnit_->setEditText(typed);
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
  if (!room && !editor_.Order()) return false;
  core::RecordsetPtr rs = MemberByCode(session_.db(), code);
  if (!rs) return false;
  // As a member chosen by name: the member, the discount on the lines and
  // in the discount box.
  HeaderKeyContext ctx = headerContext();
  ApplyPartnerRecord(ctx, *rs, false);
  if (room) {
    keepPayMode();
    if (payment_) payment_->Recompute();
    showRoom();
  }
  editor_.SetChanged();
  return true;
}

}  // namespace billwindow::ui
