// The checks of a consumption bill before it is written, and the member
// card's checks at a stored-value payment.

#include "billwindow/ConsumptionDesk.h"
#include "params/SettleWords.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/MemberCard.h"
#include "frontdesk/BoardLayout.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/RoomCodes.h"

namespace billwindow::desk {

namespace {

const core::ModuleLog kLog("dlgOrder");

bool ask(const QString& text) { return platform::AskYesNo(text); }
bool refuse(const QString& text) {
  platform::Warn(text);
  return false;
}

// The first tile (or bill) of the table with that code; null when none.
std::unique_ptr<rooms::clsHotel> lookup(params::AccountSession& session, const QString& table, const QString& code) {
  if (!core::DbTool::IsValidIdentifier(table)) return nullptr;
  core::RecordsetPtr rs = session.db().OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(table), {code});
  if (!rs || rs->Eof()) return nullptr;
  auto rec = std::make_unique<rooms::clsHotel>();
  rec->Serial(true, *rs);
  return rec;
}

// The desk holds a deposit against the bill and hands what is left of it
// back in cash; a card's stored value pays only at checkout, under the
// card's checks and counted as his card spending. A deposit from the card
// would come back as cash.
bool depositNotFromCard(const rooms::clsHotel& w) {
  if (params::PayModeOf(w.SKMode) != params::PayMode::StoredValueCard || w.YJMoney.isZero()) return true;
  return refuse(QStringLiteral("押金不能从储值卡扣除，请选择其他付款方式！储值卡在结账时扣除消费金额。"));
}

// The credits of a settlement (put on account, signed for, paid in
// vouchers) settle what the guest owes once his deposit is counted, never
// more: a credit above it would leave the amount received below nothing,
// paid out of the drawer. Free and cancelled bills receive nothing anyway.
bool creditsWithinOwed(const rooms::clsHotel& w) {
  const std::optional<params::SettleWord> kind = params::SettleWordOf(w.JSState);
  if (kind == params::SettleWord::Cancelled || kind == params::SettleWord::Free) return true;
  rooms::clsHotel owing = w;
  owing.QDMoney = owing.DJQMoney = owing.GZMoney = Decimal();
  // Put on account, the bill owes what it owes with nothing on account.
  if (kind == params::SettleWord::OnAccount) owing.JSState.clear();
  // A deposit handed back at an on-account checkout is no part of what is paid.
  if (kind == params::SettleWord::OnAccount && w.mbTYJ == 1) owing.YJMoney = Decimal();
  Decimal owed = owing.SSMoney();
  if (owed < Decimal(0)) owed = Decimal();
  const Decimal onAccount = kind == params::SettleWord::OnAccount ? w.GZMoney : Decimal();
  struct Credit {
    const char* name;
    Decimal amount;
  };
  const Credit credits[] = {{"挂账金额", onAccount}, {"签单金额", w.QDMoney}, {"代金券", w.DJQMoney}};
  Decimal sum;
  QStringList named;
  for (const Credit& c : credits) {
    if (c.amount.isZero()) continue;
    sum += c.amount;
    named << QString::fromUtf8(c.name) + QStringLiteral("[") + c.amount.toString() + QStringLiteral("]");
  }
  if (sum <= owed) return true;
  const QString total = named.size() > 1 ? QStringLiteral("合计[") + sum.toString() + QStringLiteral("]") : QString();
  return refuse(named.join(QStringLiteral("、")) + total + QStringLiteral("不能大于扣除押金后的应收金额[") +
                owed.toString() + QStringLiteral("]，请重新输入！"));
}

bool checkCheckout(params::AccountSession& session, DeskBill& bill, const CheckHooks& hooks) {
  rooms::clsHotel& w = bill.work;
  w.EndDate = platform::Now();
  if (hooks.storeFollowOn) hooks.storeFollowOn(bill.msgID);
  if (w.TotalPrice < w.MinConsume &&
      !ask(QStringLiteral("当前消费小于最低消费[") + w.MinConsume.toString() + QStringLiteral("]，是否确定结账？")))
    return false;
  const std::optional<params::SettleWord> kind = params::SettleWordOf(w.JSState);
  const bool freeOrCancelled = kind == params::SettleWord::Cancelled || kind == params::SettleWord::Free;
  if (freeOrCancelled && w.Remark.trimmed().isEmpty()) return refuse(QStringLiteral("请在备注处输入免费或退单的原因!"));
  if (freeOrCancelled) w.SKMode = w.JSState;
  else if ((kind == params::SettleWord::Settled || kind == params::SettleWord::Open) && w.SKMode.isEmpty())
    w.SKMode = params::Word(params::PayMode::Cash);
  if (kind == params::SettleWord::OnAccount && bill.onAccount <= Decimal(0))
    return refuse(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
  w.GZMoney = kind == params::SettleWord::OnAccount ? bill.onAccount : Decimal();
  if (!creditsWithinOwed(w)) return false;
  // The amount to collect leaves the on-account amount out already: what is
  // not put on account is tendered now.
  if (w.GetZLMoney() < Decimal(0)) return refuse(QStringLiteral("付款金额不足!"));
  // Nothing left to collect (the deposit covers the bill): the card pays
  // nothing and the rest goes back in cash, the one way it is handed back.
  if (params::PayModeOf(w.SKMode) == params::PayMode::StoredValueCard && w.SSMoney() <= Decimal(0)) {
    // The settlement still names the card typed: one no member holds is
    // refused as it is when the card pays.
    if (!w.CustomerCode.isEmpty()) {
      const core::RecordsetPtr held =
          session.db().OpenRecordset(QStringLiteral("Select ID From Member Where Code=?"), {w.CustomerCode});
      if (!held) return false;
      if (held->Eof()) return refuse(QStringLiteral("编号") + w.CustomerCode + QStringLiteral("不存在，请重新输入!"));
    }
    w.SKMode = params::Word(params::PayMode::Cash);
  }
  return IsCanJZ(session, w.CustomerCode, w.SKMode, w.SSMoney(), hooks.askPassword,
                 ReplacedCardPayment(session.db(), bill, w.CustomerCode));
}

bool checkChange(params::AccountSession& session, DeskBill& bill) {
  const Decimal oldPrice = bill.work.Price;
  const QString& word = bill.word;
  const rooms::clsHotel& old = bill.tile;
  const QString code = bill.work.Code;
  if (code == old.Code) return refuse(QStringLiteral("新") + word + QStringLiteral("号跟原") + word + QStringLiteral("号相同！"));
  // The tiles' view: a tile's type (its group's name) is a column of the view,
  // not of the tiles' table.
  const int page = bill.itemTable.compare(QLatin1String("Hotel"), Qt::CaseInsensitive) == 0 ? frontdesk::kRoomPage
                                                                                             : frontdesk::kOwnPage;
  const QString view = frontdesk::PageTablesOf(session.softID(), page).view;
  std::unique_ptr<rooms::clsHotel> target = lookup(session, view.isEmpty() ? bill.kind.itemTableEx : view, code);
  if (!target) return refuse(word + QStringLiteral("号") + code + QStringLiteral(" 不存在，请重新输入！"));
  if (target->State != 0)
    return refuse(QStringLiteral("新") + word + QStringLiteral("是非可供状态，请选择可供的") + word + QStringLiteral("！"));
  const int soft = session.softID();
  QString question;
  if (soft == 21 || soft == 29) {
    if (target->GroupName != old.GroupName) {
      target->Price = oldPrice.isZero() ? target->PriceDay : oldPrice;
      question = QStringLiteral("原房间号：") + old.Code + QStringLiteral(" 类型：") + old.GroupName +
                 QStringLiteral(" 房价：") + old.Price.toString() + "\n" + QStringLiteral("新房间号：") +
                 target->Code + QStringLiteral(" 类型：") + target->GroupName + QStringLiteral(" 房价：") +
                 target->Price.toString() + "\n" + QStringLiteral("确认要换房吗？");
    } else {
      question = QStringLiteral("新") + word + QStringLiteral("跟原") + word + QStringLiteral("号类型相同，房价相同，确认要换房吗？");
    }
  } else {
    question = QStringLiteral("确认要换") + word + QStringLiteral("吗？");
  }
  if (!ask(question)) return false;
  // The writer asks nothing: whether the old tile's charges stay is decided here.
  bill.dropOldLines = target->GroupName != old.GroupName &&
                      ask(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"));
  bill.work = *target;
  return true;
}

// The operation's checks; false when refused (the user was told).
bool check(params::AccountSession& session, DeskBill& bill, const CheckHooks& hooks) {
  rooms::clsHotel& w = bill.work;
  const auto read = [&] { return !hooks.readHeader || hooks.readHeader(w); };
  const int soft = session.softID();
  switch (Op(bill.msgID)) {
    case Op::Open:
      if (soft == 21 || bill.guestRoom) w.IsHotel = 1;
      w.FlagF = 2;
      w.RZState = params::Word(params::StayWord::Staying);
      if (!read() || !depositNotFromCard(w)) return false;
      // The window keeps the follow-on choice wherever it shows the box.
      if (hooks.storeFollowOn) hooks.storeFollowOn(bill.msgID);
      return true;
    case Op::Book:
    case Op::Registration: return read();
    case Op::AddConsumption:
      if (hooks.linesValid && !hooks.linesValid()) return false;
      return read();
    case Op::Deposit:
      if (!read()) return false;
      if (w.YJMoney.isZero()) w.YJMoney = w.TotalPrice;
      return depositNotFromCard(w);
    case Op::Checkout: return read() && checkCheckout(session, bill, hooks);
    case Op::Merge: {
      // A merge or split without a tile moved would close as done with nothing written.
      if (bill.tiles.size() < 2) return refuse(QStringLiteral("请选择要合并的") + bill.word + QStringLiteral("！"));
      if (!ask(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"))) return false;
      if (!read()) return false;
      if (w.Code == bill.tile.Code) return true;
      std::unique_ptr<rooms::clsHotel> main = lookup(session, bill.kind.headerTable, w.Code);
      if (!main) return refuse(bill.word + QStringLiteral("号") + w.Code + QStringLiteral(" 不存在，请重新输入！"));
      w = *main;
      return true;
    }
    case Op::ChangeTile: return read() && checkChange(session, bill);
    case Op::Split:
      if (bill.tiles.empty()) return refuse(QStringLiteral("请选择要拆分的") + bill.word + QStringLiteral("！"));
      return true;
    case Op::QuickBill:
      // The quick bill sells from the bar like adding consumption does.
      if (hooks.linesValid && !hooks.linesValid()) return false;
      if (!read() || !creditsWithinOwed(w)) return false;
      if (w.GetZLMoney() < Decimal(0)) return refuse(QStringLiteral("付款金额不足!"));
      return IsCanJZ(session, w.CustomerCode, w.SKMode, w.SSMoney(), hooks.askPassword);
    default: break;
  }
  return true;
}

}  // namespace

bool SaveOrderEx(params::AccountSession& session, DeskBill& bill, const CheckHooks& hooks) {
  // The checks and the writer work on a copy: a refusal or a failure leaves
  // the window's bill as typed.
  DeskBill trial = bill;
  if (!check(session, trial, hooks)) return false;
  const WriteResult r = SavePropEx(session, trial);
  if (!r.refusal.isEmpty()) return refuse(r.refusal);
  if (!r.ok) {
    platform::Warn(QStringLiteral("保存失败") + (r.error.isEmpty() ? QString() : QStringLiteral("：") + r.error));
    return false;
  }
  bill = std::move(trial);
  if (hooks.reloadBoard) hooks.reloadBoard();
  return true;
}

Decimal ReplacedCardPayment(core::DbTool& db, const DeskBill& bill, const QString& cardNo) {
  // Settling the rest of an on-account bill keeps what its first checkout
  // took from the card: nothing comes back to the card.
  if (params::SettleWordOf(bill.tile.JSState) == params::SettleWord::OnAccount) return {};
  if (bill.operType != 3 || cardNo.isEmpty() || bill.tile.BillCode.isEmpty()) return {};
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Sum(SSMoney) From Hotel_SFB Where BillCode=? And SKMode=? And CustomerCode=?"),
      {bill.tile.BillCode, params::Word(params::PayMode::StoredValueCard), cardNo});
  if (!rs || rs->Eof()) return {};
  const Decimal paid = Decimal::FromVariant(rs->Field(0));
  return paid > Decimal(0) ? paid : Decimal();
}

bool IsCanJZ(params::AccountSession& session, const QString& cardNo, const QString& payMode, Decimal amount,
             const std::function<std::optional<QString>()>& askPassword, Decimal credit) {
  if (params::PayModeOf(payMode) != params::PayMode::StoredValueCard) return true;
  if (cardNo.isEmpty()) return refuse(QStringLiteral("储值卡扣除时，卡号不能为空！"));
  core::RecordsetPtr rs = session.db().OpenRecordset(
      QStringLiteral("Select ID, TotalJE, UseFlag, Pwd From Member Where Code=?"), {cardNo});
  if (!rs) {
    kLog.Error(QStringLiteral("IsCanJZ"), cardNo, session.db().LastError());
    return false;
  }
  if (rs->Eof()) return refuse(QStringLiteral("编号") + cardNo + QStringLiteral("不存在，请重新输入!"));
  if (rs->Text(QStringLiteral("UseFlag")) != QStringLiteral("可用"))
    return refuse(QStringLiteral("卡片处于不可用状态，不能结账！"));
  const Decimal balance = rs->Dec(QStringLiteral("TotalJE")) + credit;
  if (amount > balance)
    return refuse(QStringLiteral("卡内余额为[") + balance.toString() + QStringLiteral("]<当前消费金额[") +
                  amount.toString() + QStringLiteral("]"));
  // A card without password pays without a prompt.
  if (rs->Text(QStringLiteral("Pwd")).trimmed().isEmpty()) return true;
  const std::optional<QString> typed =
      askPassword ? askPassword() : platform::InputBox(QStringLiteral("输入正确的密码才能从储值卡扣除！"),
                                                       QStringLiteral("请输入密码"));
  if (!typed) return false;
  // The one card-password check of the member commands and the checkout.
  switch (doclist::CheckMemberPassword(session.db(), rs->Int(QStringLiteral("ID")), *typed,
                                       session.user().loginID)) {
    case doclist::CardPassword::Passed: return true;
    case doclist::CardPassword::Wrong: return refuse(QStringLiteral("密码不正确，请重新输入,无法结账!"));
    case doclist::CardPassword::NoMember:
      return refuse(QStringLiteral("编号") + cardNo + QStringLiteral("不存在，请重新输入!"));
    case doclist::CardPassword::ReadFailed: return false;
  }
  return false;
}

bool CardPoll::Tick(const std::optional<QString>& cardNo) {
  if (!cardNo || cardNo->isEmpty()) {
    lying_.clear();
    return false;
  }
  if (*cardNo == lying_) return false;
  lying_ = *cardNo;
  return true;
}

}  // namespace billwindow::desk
