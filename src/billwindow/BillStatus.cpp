// The status commands of a stored bill (audit, execute, reference) and the
// stepping between the stored bills of a kind.

#include "billwindow/BillEditor.h"

#include "billwindow/LineCellEdits.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcPrepay.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace billwindow {

namespace {
const core::ModuleLog kStatusLog("dlgOrder");
const QString kUnsavedOrder = QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");
const QString kCannotDo = QStringLiteral("无法完成此操作");
}  // namespace

bool BillEditor::Denied(int oper) const { return DeniedFor(GetMsgID(), oper); }

bool BillEditor::IsDenied(int permID, int oper) const {
  return denied_ ? denied_(permID, oper) : params::mdlSystem::IsOperDenied(permID, oper);
}

bool BillEditor::DeniedFor(int permID, int oper) const {
  const bool denied = IsDenied(permID, oper);
  if (denied) platform::Warn(params::mdlSystem::OperDeniedMessage());
  return denied;
}

bool BillEditor::StatusTarget(const QString& unsavedMessage) const {
  if (order_ && order_->ID != 0) return true;
  platform::Warn(unsavedMessage);
  return false;
}

// A status command acts on the bill as stored: a stored bill with changes
// the window has not written is saved first, or the command does not run.
bool BillEditor::StoredBeforeStatus() {
  if (!changed_ || !order_ || order_->ID == 0) return true;
  if (!platform::AskYesNo(ChangedQuestion())) return false;
  return Save(true);
}

// Rewrites the flags of the stored header (never the window's other fields,
// which are written by a save only); on failure the bill takes back the
// flags it had, so what the window shows is what is stored.
bool BillEditor::RewriteFlags(const bills::clsOrder& before) {
  bills::clsOrder stored = loaded_ ? *loaded_ : *order_;
  stored.CheckFlag = order_->CheckFlag;
  stored.AuthMan = order_->AuthMan;
  stored.AuthDate = order_->AuthDate;
  stored.FlagE = order_->FlagE;
  stored.FlagF = order_->FlagF;
  if (bills::mdlJxc::EditOrder(stored)) {
    if (loaded_) {
      loaded_->CheckFlag = order_->CheckFlag;
      loaded_->AuthMan = order_->AuthMan;
      loaded_->AuthDate = order_->AuthDate;
      loaded_->FlagE = order_->FlagE;
      loaded_->FlagF = order_->FlagF;
    }
    return true;
  }
  order_->CheckFlag = before.CheckFlag;
  order_->AuthMan = before.AuthMan;
  order_->AuthDate = before.AuthDate;
  order_->FlagE = before.FlagE;
  order_->FlagF = before.FlagF;
  kStatusLog.Error(QStringLiteral("ProcStatus"), QStringLiteral("cOrder"), order_->Code);
  platform::Warn(kCannotDo);
  return false;
}

bool BillEditor::ProcAudit(int flag) {
  if (Denied(kAuditOper)) return false;
  if (flag == 1 && order_ && order_->CheckFlag == 1) {
    platform::Warn(QStringLiteral("已经审核不能再审核！"));
    return false;
  }
  if (!StatusTarget(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"))) return false;
  if (!StoredBeforeStatus()) return false;
  const bills::clsOrder before = *order_;
  if (flag == 1) {
    order_->AuthDate = platform::Now();
    order_->AuthMan = session_.user().name;
    order_->CheckFlag = 1;
  } else {
    if (session_.params().AuditSame == 1 && session_.user().name != order_->AuthMan) {
      platform::Info(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + order_->AuthMan +
                     QStringLiteral("]审核，请联系[") + order_->AuthMan + QStringLiteral("反审]"));
      return false;
    }
    order_->CheckFlag = 0;
    order_->AuthDate = {};
    order_->AuthMan.clear();
  }
  if (!RewriteFlags(before)) return false;
  if (flag == 1) {
    if (orderType_ >= 10) {
      platform::Info(QStringLiteral("单据审核成功！"));
    } else if (order_->YUSFK > core::Decimal(0)) {
      bool blocked = false;
      const QDate codeDate = order_->BillDate.isValid() ? order_->BillDate.date() : platform::Now().date();
      if (bills::mdlJxc::BuildPrepayOrder(*order_, codeDate, &blocked))
        platform::Warn(QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
      // The audit stands either way; the user learns why no prepayment came.
      else if (blocked)
        platform::Warn(QStringLiteral("单据审核成功,该订单的预收付款单已经审核或执行，没有重新产生预收付款单！"));
      else
        platform::Warn(QStringLiteral("单据审核成功,但预收付款单没有产生，请查看错误日志！"));
    }
    locked_ = true;
  } else {
    locked_ = false;
    platform::Info(QStringLiteral("单据反审核成功！"));
  }
  return true;
}

// Execute and reference: operation 6, one flag of the header each.
bool BillEditor::SetExecFlag(int bills::clsOrder::*field, int flag, const QString& already, const QString& done,
                             const QString& undone) {
  if (Denied(kExecOper)) return false;
  if (flag == 1 && order_ && (*order_).*field == 1) {
    platform::Warn(already);
    return false;
  }
  if (!StatusTarget(kUnsavedOrder)) return false;
  if (!StoredBeforeStatus()) return false;
  const bills::clsOrder before = *order_;
  (*order_).*field = flag;
  if (!RewriteFlags(before)) return false;
  platform::Info(flag == 1 ? done : undone);
  // Clearing never unlocks: an audited bill stays locked until unaudited.
  if (flag == 1) locked_ = true;
  return true;
}

bool BillEditor::ProcExecute(int flag) {
  return SetExecFlag(&bills::clsOrder::FlagE, flag, QStringLiteral("已经执行不能再执行！"),
                     QStringLiteral("单据执行成功！"), QStringLiteral("单据反执行成功！"));
}

bool BillEditor::ProcReference(int flag) {
  return SetExecFlag(&bills::clsOrder::FlagF, flag, QStringLiteral("已经引用不能再引用！"),
                     QStringLiteral("单据引用成功！"), QStringLiteral("单据反引用成功！"));
}

QString BillEditor::FlagCaption() const {
  if (!order_) return {};
  QString s = order_->CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核");
  if (order_->FlagE > 0) s += QStringLiteral("[已执行]");
  return s;
}

QString BillEditor::ReferenceCaption() const {
  return order_ && order_->FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用");
}

BillEditor::OpenAmount BillEditor::OpenAmountCaption() const {
  OpenAmount a;
  if (!order_ || order_->FlagE == -1) return a;
  if (orderType_ != bills::OrderType::PurchaseReceipt && orderType_ != bills::OrderType::SalesDelivery) return a;
  a.shown = true;
  const core::Decimal open = order_->WSFMoney().round(2);
  a.owed = !open.isZero();
  a.text = a.owed ? QStringLiteral("未收付款：") + open.toString() : QStringLiteral("无欠款");
  return a;
}

QString BillEditor::AuditButtonCaption() const {
  const QString audit = core::gAuditWord.isEmpty() ? QStringLiteral("审核") : core::gAuditWord;
  const QString unaudit = core::gUnAuditWord.isEmpty() ? QStringLiteral("反审") : core::gUnAuditWord;
  return order_ && order_->CheckFlag != 0 ? unaudit : audit;
}

bool BillEditor::EditLocked() const { return seeMode_ == 1 || locked_; }

bool BillEditor::Writable() const {
  if (EditLocked()) return false;
  if (kdMode_) return true;
  if (!order_) return false;
  return order_->ID == 0 ? !IsDenied(GetMsgID(), kAddOper) : !IsDenied(GetMsgID(), kModifyOper);
}

void BillEditor::ShowStoredLines() {
  mainLine_.reset();
  if (!grid_) return;
  grid_->setRedraw(false);
  grid_->setRows(grid_->FixedRows());
  if (order_ && order_->ID != 0 && propType_ == LineKind::Goods) {
    core::Progress::On(QStringLiteral("开始加载商品资料"));
    const bills::mdlJxc::ShownLines shown = bills::mdlJxc::StoredLinesShown(*order_);
    mainLine_ = shown.mainLine;
    grid_->setRows(grid_->FixedRows() + int(shown.lines.size()));
    int row = grid_->FixedRows();
    const int count = std::max(int(shown.lines.size()), 1);
    for (const goods::MtlPtr& line : shown.lines) {
      line->IsSaved = true;
      goods::mdlMtl::UpdateMtlToGrid(*grid_, line, row++, true);
      core::Progress::Value((row - grid_->FixedRows()) * 100 / count);
    }
    core::Progress::Off();
  } else if (order_ && order_->ID != 0 && (propType_ == LineKind::Fees || propType_ == LineKind::Voucher)) {
    ShowStoredFees();
  }
  grid_->setRedraw(true);
}

// Fee and voucher lines: every column takes the stored column of its key. A
// fee row's line is read back from the cells; a voucher row carries none (a
// stored voucher shown without its lines lost them at its next save).
void BillEditor::ShowStoredFees() {
  if (!core::DbTool::IsValidIdentifier(lineTable_)) return;
  core::RecordsetPtr rs = session_.db().OpenRecordset(
      QStringLiteral("Select * From %1 Where BillCode = ? Order By ID").arg(lineTable_), {order_->Code});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int r = grid_->Rows();
    grid_->setRows(r + 1);
    grid_->setTextMatrix(r, 0, QString::number(r - grid_->FixedRows() + 1));
    for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c) {
      const QString key = grid_->ColKey(c);
      if (!key.isEmpty() && rs->HasField(key)) grid_->setTextMatrix(r, c, rs->Text(key));
    }
    if (propType_ != LineKind::Fees) continue;
    auto fee = std::make_shared<bills::clsFee>();
    fee->BillCode = order_->Code;
    fee->RelOrderType = rs->HasField(QStringLiteral("RelOrderType")) ? int(rs->Int(QStringLiteral("RelOrderType"))) : 0;
    if (rs->HasField(QStringLiteral("ID"))) fee->ID = int(rs->Int(QStringLiteral("ID")));
    GetFeeFromGridByRow(*grid_, r, *fee);
    bills::SetRowFee(*grid_, r, fee);
  }
}

bool BillEditor::FindOrder(Move where) {
  if (order_ && order_->CheckFlag == 0 && changed_ &&
      platform::AskYesNo(QStringLiteral("单据已经改变，是否保存新单据?"))) {
    // The move goes on whatever the save's outcome.
    ProcSaveOrder();
  }
  // What the user may see: only his own bills (OnlySeeMe without the audit
  // right), or for stock bills only those of his warehouses. Names and
  // warehouses are bound values.
  QString scope;
  QVariantList scopeArgs;
  const params::SessionUser& user = session_.user();
  const bool ownOnly = session_.params().OnlySeeMe == 1 &&
                       (denied_ ? denied_(GetMsgID(), kAuditOper) : params::mdlSystem::IsOperDenied(GetMsgID(), kAuditOper));
  if (!user.ckNames.isEmpty() && headerTable_ == QLatin1String("JXC_IOCK")) {
    QStringList marks;
    for (const QString& ck : user.ckNames) {
      marks << QStringLiteral("?");
      scopeArgs << ck;
    }
    const QString in = marks.join(QLatin1Char(','));
    scope = QStringLiteral(" And (InCK In (") + in + QStringLiteral(") Or OutCK In (") + in + QStringLiteral("))");
    scopeArgs << scopeArgs;
  } else if (ownOnly) {
    scope = QStringLiteral(" And BillMan=?");
    scopeArgs << user.name;
  }
  const QString& t = headerTable_;
  const qint64 current = order_ ? order_->ID : 0;
  QString sql;
  QVariantList args;
  Move kind = where;
  if (where == Move::Previous && current == 0) kind = Move::Last;
  if (where == Move::Next && order_ && current == 0) return false;
  switch (kind) {
    case Move::First:
    case Move::Last:
      // The first row in ID order, not Min/Max(ID): PostgreSQL aggregates a
      // bound kind over every index entry of it, the ordered read stops at one.
      sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" Where OrderType=?") + scope +
            (kind == Move::First ? QStringLiteral(" Order By ID") : QStringLiteral(" Order By ID Desc"));
      args << orderType_ << scopeArgs;
      break;
    case Move::Previous:
      sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" Where OrderType=? And ID<?") + scope +
            QStringLiteral(" Order By ID Desc");
      args << orderType_ << current << scopeArgs;
      break;
    case Move::Next:
      sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" Where OrderType=? And ID>?") + scope +
            QStringLiteral(" Order By ID");
      args << orderType_ << current << scopeArgs;
      break;
  }
  core::RecordsetPtr rs = session_.db().OpenRecordset(sql, args);
  if (!rs) {
    kStatusLog.Error(QStringLiteral("FindOrder"), QStringLiteral("cOrder"), sql);
    return false;
  }
  if (rs->Eof()) {
    if (where == Move::Previous) platform::Warn(QStringLiteral("已经是最前项了"));
    else if (where == Move::Next) platform::Warn(QStringLiteral("已经是最后项了"));
    else platform::Warn(QStringLiteral("数据库中不存在记录！"));
    return false;
  }
  // The row read is the whole header: no second read of it by code.
  LoadOrderFrom(*rs);
  ShowStoredLines();
  return true;
}

}  // namespace billwindow
