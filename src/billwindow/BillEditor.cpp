#include "billwindow/BillEditor.h"

#include "billwindow/BillApproval.h"
#include "billwindow/ConsumptionDesk.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcGuards.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "bills/OrderTypes.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/LineGrid.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "shell/CommandRegistry.h"

namespace billwindow {

namespace {
const core::ModuleLog kLog("dlgOrder");
ConsumptionModeFactory& consumptionFactory() {
  static ConsumptionModeFactory f;
  return f;
}
const QString kConsumptionCaption = QStringLiteral("消费模式");
// The sum of a voucher column over the lines (a column the layout lacks sums to 0).
core::Decimal voucherColumnSum(const goods::LineGrid& grid, const QString& key) {
  core::Decimal sum;
  const int c = grid.ColIndex(key);
  for (int r = grid.FixedRows(); c >= 0 && r < grid.Rows(); ++r) sum += grid.DecimalMatrix(r, c);
  return sum;
}
}  // namespace

void SetConsumptionModeFactory(ConsumptionModeFactory factory) { consumptionFactory() = std::move(factory); }
bool HasConsumptionMode() { return static_cast<bool>(consumptionFactory()); }

BillEditor::BillEditor(params::AccountSession& session, core::DbTool& sysDb) : session_(session), sysDb_(sysDb) {}
BillEditor::~BillEditor() = default;

void BillEditor::Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message) {
  modal_ = modal;
  objID_ = objID;
  listID_ = listID;
  seeMode_ = 0;
  info_ = {};
  bills::mdlJxc::InitOrderInfo(sysDb_, listID, info_);
  orderType_ = listID;
  if (auto rs = sysDb_.OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {listID});
      rs && !rs->Eof() && rs->HasField(QStringLiteral("OrderType"))) {
    bool ok = false;
    const int t = rs->Text(QStringLiteral("OrderType")).trimmed().toInt(&ok);
    if (ok) orderType_ = t;
    gridType_ = rs->HasField(QStringLiteral("GridType")) ? int(rs->Int(QStringLiteral("GridType"))) : 0;
  } else {
    gridType_ = 0;
  }
  headerTable_ = bills::mdlJxc::GetTableName(orderType_);
  lineTable_ = bills::mdlJxc::GetTableProp(orderType_);
  changed_ = false;
  order_ = std::move(order);
  loaded_.reset();
  message_ = message;
  propType_ = GetPropType(orderType_);
  kdMode_ = false;
  room_.reset();
  consumption_.reset();
  mRet = 2;
  locked_ = order_ && StatusLocks(*order_);
  if (order_ && order_->OperType == 5) approvalMode_ = 1;
}

void BillEditor::ReloadOrderInfo() {
  info_ = {};
  bills::mdlJxc::InitOrderInfo(sysDb_, listID_, info_);
}

void BillEditor::InitEx(const rooms::clsHotel& room, int orderType, int modal, int objID, const QString& message) {
  Init(nullptr, orderType, modal, objID, message);
  kdMode_ = true;
  // A front-desk kind keeps the tables of its own OrderList row (its bill,
  // settlement or deposit table), not those of the ordinary bills' map.
  if (auto rs = sysDb_.OpenRecordset(QStringLiteral("Select TableName, TableProp From OrderList Where ID=?"), {orderType});
      rs && !rs->Eof()) {
    if (const QString t = rs->Text(QStringLiteral("TableName")).trimmed(); !t.isEmpty()) headerTable_ = t;
    if (const QString t = rs->Text(QStringLiteral("TableProp")).trimmed(); !t.isEmpty()) lineTable_ = t;
  }
  room_ = std::make_shared<rooms::clsHotel>(room);
  order_ = std::make_shared<bills::clsOrder>();
  order_->SetOrderType(orderType_);
  consumption_.reset();
}

bool BillEditor::LoadOrderEx() {
  if (!kdMode_) return false;
  if (!consumption_ && consumptionFactory()) consumption_ = consumptionFactory()(GetMsgID());
  if (!consumption_) {
    shell::CommandRegistry::ShowFunctionNotAvailable(kConsumptionCaption);
    return false;
  }
  if (!consumption_->LoadOrderEx(*this)) return false;
  if (desk::DeskBill* bill = consumption_->Bill()) *room_ = bill->work;
  return true;
}

void BillEditor::FillDeskHooks(desk::CheckHooks& hooks) {
  hooks.linesValid = [this] {
    if (PropType() != LineKind::Goods || !order_) return true;
    bills::clsOrder work = *order_;
    return CheckGoods(work);
  };
  if (deskHooks_) deskHooks_(hooks);
}

desk::DeskBill* BillEditor::Desk() const { return kdMode_ && consumption_ ? consumption_->Bill() : nullptr; }

ToolbarState BillEditor::Toolbar(bool consumption) const {
  WindowModes m;
  m.hasOrder = order_ != nullptr;
  // A front-desk bill is confirmed with OK: no saving, adding or stepping.
  m.modal = Modal() || kdMode_;
  m.seeMode = seeMode_;
  m.consumption = consumption || kdMode_;
  m.voidInsteadOfDelete = session_.params().DelState == 1;
  m.checkoutButtonShown = kdMode_ && msgID_ == 1164;
  return ToolbarFor(m);
}

QString BillEditor::EmptyCodeMessage() {
  return QStringLiteral("单据号为空无法保存，可能是因为网络不畅通导致！");
}

QString BillEditor::VoidedMessage() { return QStringLiteral("单据已经作废，不能修改!"); }

bool BillEditor::IsStored(const bills::clsOrder& order) const {
  return order.ID != 0 && bills::mdlJxc::IsExistOrder(order);
}

QString BillEditor::ChangedQuestion() { return QStringLiteral("单据已经改变，是否保存当前单据?"); }

bool BillEditor::NewOrder(bool keepUnsaved) {
  if (Denied(kAddOper)) return false;
  // A new bill is being entered already: Add leaves it as it is.
  if (keepUnsaved && order_ && !order_->Code.isEmpty() && !kdMode_ && !IsStored(*order_)) return true;
  // A refused save keeps the changed bill: what the user chose to keep is not dropped.
  if (changed_ && order_ && platform::AskYesNo(ChangedQuestion())) {
    if (!ProcSaveOrder()) return false;
  }
  auto order = std::make_shared<bills::clsOrder>();
  order->SetOrderType(orderType_);
  order->OperType = 2;
  QString billDate;
  order->Code = params::mdlSystem::GetOrderCode(session_.db(), orderType_, info_.PreCode, info_.Format, billDate);
  order->BillMan = session_.user().name;
  order->EmpMan = session_.user().name;
  order->Branch = session_.user().branch;
  order->BillDate = platform::Now();
  order->InOutType = info_.InOutType;
  order->Agio = 1;
  // A voucher takes the next number of its month in its header table.
  if (auto* voucher = dynamic_cast<bills::VoucherNumbers*>(order->mCW.get())) {
    const QDate today = order->BillDate.date();
    voucher->CertOrderNo = dictionaries::mdlIndex::GetNextIDInMonth(
        &session_.db(), bills::mdlJxc::GetTableName(orderType_), QStringLiteral("CertOrderNo"), today.year(),
        today.month());
    voucher->CertNo = voucher->CertOrderNo;
  }
  order_ = std::move(order);
  loaded_.reset();
  locked_ = false;
  if (grid_) grid_->setRows(grid_->FixedRows());
  changed_ = false;
  return true;
}

bool BillEditor::LoadOrder(const QString& code) {
  auto order = std::make_shared<bills::clsOrder>();
  order->Code = code;
  order->SetOrderType(orderType_);
  if (!bills::mdlJxc::GetOrderInfo(*order, orderType_)) return false;
  TakeStoredOrder(std::move(order));
  return true;
}

void BillEditor::LoadOrderFrom(core::Recordset& header) {
  auto order = std::make_shared<bills::clsOrder>();
  order->SetOrderType(orderType_);
  order->Serial(true, header);
  TakeStoredOrder(std::move(order));
}

void BillEditor::TakeStoredOrder(bills::OrderPtr order) {
  order->OperType = 3;
  loaded_ = std::make_shared<bills::clsOrder>(*order);
  locked_ = StatusLocks(*order);
  order_ = std::move(order);
  changed_ = false;
}

bool BillEditor::ReadIntoOrder(bills::clsOrder& order) {
  order.SetOrderType(orderType_);
  order.InOutType = info_.InOutType;
  if (order.Code.trimmed().isEmpty()) {
    platform::MsgBox(EmptyCodeMessage());
    return false;
  }
  order.ObjID = objID_;
  if (order.Agio.isZero()) order.Agio = 1;
  // The bill man is whoever made the bill; editing keeps them.
  if (order.ID == 0 || order.BillMan.isEmpty()) order.BillMan = session_.user().name;
  order.Branch = session_.user().branch;
  order.OrderCaption = info_.Caption;
  if (order.AuthStatus.isEmpty()) order.AuthStatus = QStringLiteral("未提交/未通过");
  bool ok = readHeader_ ? readHeader_(order) : true;
  if (ok && order.TotalPrice.isZero()) {
    if (orderType_ == bills::OrderType::Payment) {
      platform::Warn(QStringLiteral("付款金额不能为零！"));
      ok = false;
    } else if (orderType_ == bills::OrderType::Receipt) {
      platform::Warn(QStringLiteral("收款金额不能为零！"));
      ok = false;
    }
  }
  return ok;
}

bool BillEditor::CheckLines(bills::clsOrder& order) {
  if (info_.ChildGridType > 0 && (!grid_ || grid_->Rows() <= grid_->FixedRows())) {
    platform::Warn(QStringLiteral("单据没有数据，将无法保存！"));
    return false;
  }
  if (propType_ == LineKind::Voucher && orderType_ == bills::OrderType::Voucher && grid_ &&
      voucherColumnSum(*grid_, QStringLiteral("DebitMoney")) != voucherColumnSum(*grid_, QStringLiteral("CreditMoney"))) {
    platform::Warn(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
    return false;
  }
  return propType_ != LineKind::Goods || CheckGoods(order);
}

bool BillEditor::CheckGoods(bills::clsOrder& order) {
  if (!grid_) return true;
  const goods::SessionScope scope(session_);
  const LineCheckResult r = CheckGoodsLines(*grid_, order, orderType_, GetMsgID(), lineSettings_);
  for (const auto& w : r.warnings) platform::Warn(w);
  if (!r.ok) platform::Warn(r.message);
  if (r.row >= 0) grid_->ShowRow(r.row);
  return r.ok;
}

namespace {

// The partner the window picked or loaded, when the bill still names it by
// that name: the save refuses it re-coded or renamed meanwhile. A partner
// typed by hand (no code) or changed in the header since is not checked.
bills::PartnerAsRead partnerAsRead(const bills::clsOrder& read, const bills::clsOrder& written, int softID) {
  bills::PartnerAsRead p;
  if (read.CustomerCode.trimmed().isEmpty()) return p;
  if (!read.Vender.isEmpty() && read.Vender == written.Vender) {
    p.table = QStringLiteral("Pub_Vender");
    p.name = read.Vender;
  } else if (!read.Customer.isEmpty() && read.Customer == written.Customer) {
    // A member's own bill names the member (its ObjID is his ID), whatever
    // the product calls its customers.
    p.table = softID == 22 || bills::IsMemberKind(written.OrderType()) ? QStringLiteral("Member")
                                                                       : QStringLiteral("Pub_Customer");
    p.name = read.Customer;
  } else {
    return p;
  }
  p.code = read.CustomerCode;
  return p;
}

}  // namespace

bool BillEditor::Write(bills::clsOrder& order, bool isNew, bool withLines, const bills::clsOrder* read) {
  bills::BillSave save;
  save.order = &order;
  save.isNew = isNew;
  if (read) save.partner = partnerAsRead(*read, order, session_.softID());
  if (withLines && propType_ == LineKind::Goods) save.goodsGrid = grid_;
  else if (withLines && propType_ != LineKind::None) save.lineGrid = grid_;
  save.loaded = loaded_.get();
  save.extraWrites = extraWrites_;
  if (withLines && orderType_ == bills::OrderType::AssemblyDisassembly && readMainLine_) save.mainLine = readMainLine_();
  if (!bills::mdlJxc::SaveOrderPosted(session_, save)) {
    platform::Warn(QStringLiteral("保存失败") + save.reason);
    return false;
  }
  return true;
}

bool BillEditor::ProcSaveOrder() { return Save(false); }

bool BillEditor::SaveForApproval() {
  if (kdMode_ || !order_) return Save(true);
  // Nothing the window may write: the stored bill is what goes to the flow.
  if (IsStored(*order_) && (!changed_ || EditLocked())) return true;
  return Save(true);
}

bool BillEditor::SubmitApproval(const std::function<std::optional<qint64>()>& askFlow,
                                const std::function<std::optional<QString>()>& askDecision) {
  if (kdMode_ || !order_) {
    platform::Warn(QStringLiteral("还未选定单据修改，请先选择！"));
    return false;
  }
  BillApprovalRequest r;
  r.approvalMode = approvalMode_;
  r.needAuth = needAuth_;
  r.dataType = gridType_;
  r.caption = info_.Caption;
  r.table = headerTable_;
  r.askFlow = askFlow;
  r.askDecision = askDecision;
  r.saveBill = [this] { return SaveForApproval(); };
  // The flow is set on the bill the save reads.
  return SaveAuthInfo(session_, *order_, r);
}

bool BillEditor::Save(bool quiet) {
  // A window opened to look at a bill writes nothing, whatever key is pressed.
  if (seeMode_ == 1) return false;
  // An amount typed and not yet stored with Enter is part of what is saved.
  if (takeTyping_ && !takeTyping_()) return false;
  if (kdMode_) {
    if (!consumption_) {
      shell::CommandRegistry::ShowFunctionNotAvailable(kConsumptionCaption);
      return false;
    }
    // The window edits the working record and the lines; the save takes them.
    if (desk::DeskBill* bill = consumption_->Bill()) {
      bill->work = *room_;
      bill->onAccount = room_->GZMoney;
      if (grid_ && PropType() == LineKind::Goods) {
        DropEmptyLines(*grid_);
        bill->lines.clear();
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
          if (goods::MtlPtr line = grid_->RowMtl(r)) bill->lines.push_back(line);
      }
    }
    if (!consumption_->SaveOrderEx(*this)) return false;
    changed_ = false;
    mRet = 1;
    return true;
  }
  if (!order_) {
    platform::Warn(QStringLiteral("还未选定单据修改，请先选择！"));
    return false;
  }
  // Work on a copy: a refused or failed save leaves the bill as it was.
  bills::clsOrder work = *order_;
  if (work.CheckFlag == 1) {
    platform::Info(QStringLiteral("单据已经审核过，不能修改!"));
    return false;
  }
  // A voided bill is locked as an audited one is: saving it again would post
  // its lines under a void header.
  if (work.FlagE == -1) {
    platform::Info(VoidedMessage());
    return false;
  }
  const bool stored = IsStored(work);
  if (stored && Denied(kModifyOper)) return false;
  if (!ReadIntoOrder(work)) return false;
  if (!CheckLines(work)) return false;
  if (checkHeader_ && !checkHeader_()) return false;
  if (stored) {
    work.OperType = 3;
    QString refs;
    if (bills::mdlJxc::IsHasYY(work, refs)) {
      platform::Warn(QStringLiteral("该单据已被引用，无法修改或删除！") + "\n" + refs);
      changed_ = false;
      return false;
    }
    if (work.FlagE > 0) {
      platform::Warn(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！"));
      return false;
    }
  }
  // Later stock bills stand on this bill's averaged cost: its header may
  // change, its lines may not.
  QString later;
  const bool laterBills = [&] {
    const goods::SessionScope scope(session_);
    return stored && propType_ == LineKind::Goods && bills::mdlJxc::IsHasNextOrder(work, later);
  }();
  if (laterBills) {
    if (!Write(work, false, false, order_.get())) return false;
    *order_ = work;
    loaded_ = std::make_shared<bills::clsOrder>(work);
    ShowStoredLines();
    changed_ = false;
    platform::Warn(QStringLiteral("已保存主表部分内容，商品出入库信息无法保存！") + "\n" + later);
    return false;
  }
  if (!Write(work, !stored, true, order_.get())) return false;
  *order_ = work;
  loaded_ = std::make_shared<bills::clsOrder>(work);
  if (!quiet) platform::Info(stored ? QStringLiteral("保存或修改单据成功！") : QStringLiteral("已经成功保存到数据库中!"));
  changed_ = false;
  mRet = 1;
  return true;
}

bool BillEditor::ModifyOrder() {
  if (Denied(kModifyOper)) return false;
  if (!order_ || !IsStored(*order_)) {
    platform::Warn(QStringLiteral("还未选定单据修改，请先选择！"));
    return false;
  }
  return Save(false);
}

bool BillEditor::DeleteOrder() {
  if (Denied(kDeleteOper)) return false;
  if (!order_) {
    platform::Warn(QStringLiteral("还未选定单据删除，请先选择！"));
    return false;
  }
  order_->OperType = 4;
  if (!IsStored(*order_)) {
    platform::Warn(QStringLiteral("单据还未增加到数据库，无法删除！"));
    return false;
  }
  QString refs;
  if (bills::mdlJxc::IsHasYY(*order_, refs)) {
    platform::Warn(QStringLiteral("该单据已被引用，无法修改或删除！") + "\n" + refs);
    return false;
  }
  if (order_->CheckFlag == 1) {
    platform::Warn(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
    return false;
  }
  if (order_->FlagE > 0) {
    platform::Warn(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！"));
    return false;
  }
  if (!platform::AskYesNo(QStringLiteral("确实要删除单据【编号=") + order_->Code + QStringLiteral("】的单据吗？")))
    return false;
  if (!bills::mdlJxc::DeleteOrderPosted(session_, *order_)) {
    kLog.Error(QStringLiteral("ProcOrder"), order_->Code, QStringLiteral("delete failed"));
    return false;
  }
  order_.reset();
  loaded_.reset();
  if (grid_) grid_->setRows(grid_->FixedRows());
  changed_ = false;
  // The window goes on with the oldest bill of the kind (without one it
  // says so and stays empty).
  FindOrder(Move::Next);
  return true;
}

bool BillEditor::VoidOrder() {
  if (Denied(kDeleteOper)) return false;
  if (!order_) {
    platform::Warn(QStringLiteral("还未选定单据修改，请先选择！"));
    return false;
  }
  if (!IsStored(*order_)) {
    platform::Warn(QStringLiteral("单据还未增加到数据库，无法作废！"));
    return false;
  }
  QString refs;
  if (bills::mdlJxc::IsHasYY(*order_, refs)) {
    platform::Warn(QStringLiteral("该单据已被引用，无法作废！") + "\n" + refs);
    return false;
  }
  if (!platform::AskYesNo(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + order_->Code +
                          QStringLiteral("】的单据吗？")))
    return false;
  bills::clsOrder work = *order_;
  work.OperType = 9;
  work.FlagE = -1;
  // The bill keeps what the header shows, whatever its checks say; the
  // void's postings stay with the bill as stored (its partner's totals).
  ReadIntoOrder(work);
  bills::clsOrder stored = loaded_ ? *loaded_ : *order_;
  stored.OperType = 9;
  if (!bills::mdlJxc::VoidOrderPosted(session_, stored)) {
    changed_ = false;
    return false;
  }
  *order_ = work;
  if (loaded_) loaded_->FlagE = -1;
  locked_ = true;
  changed_ = false;
  return true;
}

}  // namespace billwindow
