#pragma once
// The bill window without its widgets: which bill of which kind it edits,
// its modes, and the lifecycle of the bill (new, save, modify, delete,
// void). The window hands over its header controls and its line grid; this
// checks, writes (each operation one unit of work with its postings: a
// failure leaves the stored bill as it was) and tells the user through the
// prompt service.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "billwindow/BillKinds.h"
#include "billwindow/LineChecks.h"
#include "billwindow/ToolbarState.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
}
namespace goods {
class LineGrid;
}
namespace params {
class AccountSession;
}
namespace rooms {
class clsHotel;
}

namespace billwindow::desk {
struct CheckHooks;
struct DeskBill;
}  // namespace billwindow::desk

namespace billwindow {

class BillEditor;

// The consumption mode of the window (a room, table or hand-card bill of the
// front desk): the front desk provides it. LoadOrderEx prepares the bill for
// the window's operation (its message id: 1162 open, 1163 booking, 1164 add
// consumption, 1166 checkout, 1167 merge, 1168 split, ...); SaveOrderEx
// saves it, true only when it was saved.
class ConsumptionMode {
 public:
  virtual ~ConsumptionMode() = default;
  virtual bool LoadOrderEx(BillEditor& editor) = 0;
  virtual bool SaveOrderEx(BillEditor& editor) = 0;
  // The prepared bill the window shows and edits (null when the mode keeps none).
  virtual desk::DeskBill* Bill() { return nullptr; }
};
using ConsumptionModeFactory = std::function<std::unique_ptr<ConsumptionMode>(int msgID)>;
// Installed at start-up by the front desk; without it the consumption mode
// says it is not available.
void SetConsumptionModeFactory(ConsumptionModeFactory factory);
bool HasConsumptionMode();

class BillEditor {
 public:
  BillEditor(params::AccountSession& session, core::DbTool& sysDb);
  ~BillEditor();

  // Ordinary bill mode: the bill to show (null: a new bill), the OrderList
  // id of its kind, 1 when shown modally, the record the bill belongs to,
  // the status text of a modal window.
  void Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message);
  // Consumption mode: a copy of the room record with its open bill, the
  // front-desk bill kind, 1 when opened from the bill manager, the record id,
  // the status text. The operation is the message id set afterwards.
  void InitEx(const rooms::clsHotel& room, int orderType, int modal, int objID, const QString& message);
  bool ConsumptionModeOn() const { return kdMode_; }
  rooms::clsHotel* Room() const { return room_.get(); }
  // Prepares the consumption bill (false when the mode is not available);
  // Room() is then the prepared working record.
  bool LoadOrderEx();
  // The prepared consumption bill (null outside the consumption mode).
  desk::DeskBill* Desk() const;
  // What the window gives the consumption checks (header, lines, password).
  using DeskHookFiller = std::function<void(desk::CheckHooks&)>;
  void SetDeskHooks(DeskHookFiller filler) { deskHooks_ = std::move(filler); }
  // The lines' own checks (the goods lines of added consumption) and then
  // the window's hooks.
  void FillDeskHooks(desk::CheckHooks& hooks);
  void SetMsgID(int msgID) { msgID_ = msgID; }
  // The rights id of every operation: the opener's, else the kind's own.
  int GetMsgID() const { return WindowMsgID(msgID_, orderType_); }
  void SetSeeMode(int mode) { seeMode_ = mode; }
  int SeeMode() const { return seeMode_; }
  void SetNeedAuth(int v) { needAuth_ = v; }
  int NeedAuth() const { return needAuth_; }
  int ApprovalMode() const { return approvalMode_; }
  // The kind's grid type (OrderList.GridType): the record kind its
  // approval flows serve.
  int GridType() const { return gridType_; }

  params::AccountSession& Session() const { return session_; }
  core::DbTool& SysDb() const { return sysDb_; }
  int ListID() const { return listID_; }
  // The bill kind read again, as after its entry form was designed.
  void ReloadOrderInfo();
  int OrderType() const { return orderType_; }
  // The lines the window holds; a front-desk bill by its operation: room
  // rows when opening or booking, goods and service lines otherwise.
  LineKind PropType() const {
    if (!kdMode_) return propType_;
    return msgID_ == 1162 || msgID_ == 1163 ? LineKind::Rooms : LineKind::Goods;
  }
  const bills::OrderListInfo& Info() const { return info_; }
  bool Modal() const { return modal_ == 1; }
  QString Message() const { return message_; }
  QString HeaderTable() const { return headerTable_; }
  QString LineTable() const { return lineTable_; }
  ToolbarState Toolbar(bool consumption = false) const;

  bills::OrderPtr Order() const { return order_; }
  bool Changed() const { return changed_; }
  void SetChanged(bool v = true) { changed_ = v; }
  // 2 after Init; 1 once the bill was saved or confirmed.
  int mRet = 2;

  // The window's parts: the header controls read into the bill (false
  // after the window showed why), and the line grid.
  using HeaderReader = std::function<bool(bills::clsOrder&)>;
  void SetHeaderReader(HeaderReader reader) { readHeader_ = std::move(reader); }
  // The required header fields filled (false after the window named the empty one).
  void SetHeaderCheck(std::function<bool()> check) { checkHeader_ = std::move(check); }
  // A line cell still being typed: its text taken into the lines before a
  // save reads them (false after the window refused it and said why).
  void SetTypingTaker(std::function<bool()> take) { takeTyping_ = std::move(take); }
  void SetLineGrid(goods::LineGrid* grid) { grid_ = grid; }
  // The main goods of an assembly or disassembly bill, which the header
  // shows: read from the header at a save (null: none), and as stored when
  // the bill was shown.
  using MainLineReader = std::function<goods::MtlPtr()>;
  void SetMainLineReader(MainLineReader reader) { readMainLine_ = std::move(reader); }
  goods::MtlPtr StoredMainLine() const { return mainLine_; }
  void SetLineCheckSettings(const LineCheckSettings& s) { lineSettings_ = s; }

  // Starts a new bill: a code of the kind, the user, today. Refused (false)
  // without the right to add bills; the changed bill is saved first when the
  // user wants. With `keepUnsaved` (the Add button) a new bill that is being
  // entered already stays as it is.
  bool NewOrder(bool keepUnsaved = false);
  // The Edit button: saves a stored bill (the right to modify bills first).
  bool ModifyOrder();
  // Loads the stored bill by order type and code (false when not found).
  bool LoadOrder(const QString& code);
  // Saves the bill (new or stored): true only when it was written.
  bool ProcSaveOrder();
  // Writes the bill before it goes to its approval flow: a new or changed
  // bill is saved with its checks (no success message); a stored bill the
  // window did not change, or one it may not change, is taken as stored.
  bool SaveForApproval();
  // Hands the bill to its approval flow (submission under a chosen flow, or
  // the decision of an approver when opened for approval); true when the
  // action was written.
  bool SubmitApproval(const std::function<std::optional<qint64>()>& askFlow,
                      const std::function<std::optional<QString>()>& askDecision);
  // Deletes (after asking) the stored bill; true when it went. Needs the
  // right to delete bills.
  bool DeleteOrder();
  // Voids (after asking) the stored bill; true when it was voided. Needs the
  // right to delete bills.
  bool VoidOrder();
  // The question before a changed bill is left (closing, a new bill).
  static QString ChangedQuestion();
  // The operations of a bill kind's right (its message id).
  enum Oper : int { kAddOper = 2, kModifyOper = 3, kDeleteOper = 4, kAuditOper = 5, kExecOper = 6 };
  // Whether the user may type into the lines and header now: a bill of his
  // to enter (a new one) or to change (a stored one he may modify) that no
  // status locks.
  bool Writable() const;

  // The next bill code is never shown for an empty code box: the window
  // reports that the code could not be read.
  static QString EmptyCodeMessage();
  // The refusal to save a voided bill.
  static QString VoidedMessage();
  // Whether a stored bill's status locks it: audited, executed, referenced or voided.
  static bool StatusLocks(const bills::clsOrder& order) {
    return order.CheckFlag == 1 || order.FlagE != 0 || order.FlagF == 1;
  }

  // Whether the user may NOT run an operation of a rights id (no message);
  // the editor shows the refusal. By default the logged-in user's rights.
  using DeniedFn = std::function<bool(int permID, int oper)>;
  void SetDenied(DeniedFn denied) { denied_ = std::move(denied); }
  // Further writes of the save's unit of work (the anti-counterfeit codes);
  // false undoes the whole save.
  void SetExtraWrites(std::function<bool(core::DbTool&)> writes) { extraWrites_ = std::move(writes); }
  // Operation `oper` of another right (the dictionary's, the settings'); a
  // denial is shown.
  bool DeniedFor(int permID, int oper) const;
  // The same question without the warning: for commands that word their own.
  bool IsDenied(int permID, int oper) const;


  // The status commands of the stored bill, with the wanted flag (1 sets, 0
  // clears): audit (operation 5), execute and reference (operation 6). Each
  // rewrites the header row; true when it was rewritten. A refused or failed
  // command leaves the bill's flags as they were.
  bool ProcAudit(int flag);
  bool ProcExecute(int flag);
  bool ProcReference(int flag);
  // "已审核" / "未审核", with "[已执行]" after it for an executed bill.
  QString FlagCaption() const;
  // "已被引用" / "未引用".
  QString ReferenceCaption() const;
  // What a purchase receipt or sales delivery still owes, beside the flags:
  // "未收付款：" and the open amount (owed), or "无欠款"; not shown for other
  // kinds nor for a voided bill.
  struct OpenAmount {
    bool shown = false;
    bool owed = false;
    QString text;
  };
  OpenAmount OpenAmountCaption() const;
  // The caption of the audit button: the next action.
  QString AuditButtonCaption() const;
  // Header and lines read-only: view mode, or an audited, executed,
  // referenced or voided bill.
  bool EditLocked() const;

  // Steps to another stored bill of the kind (0 first, 1 previous, 2 next,
  // 3 last, by ID) within what the user may see, asking to save a changed
  // bill first. True when another bill is now shown; otherwise the current
  // bill stays.
  enum class Move : int { First = 0, Previous = 1, Next = 2, Last = 3 };
  bool FindOrder(Move where);
  // Fills the line grid with the stored lines of the current bill: a
  // transfer's outgoing half, an assembly's components (its main goods
  // apart), a fee bill's fee lines.
  void ShowStoredLines();

 private:
  bool Save(bool quiet);
  void ShowStoredFees();
  // The stored bill from its header row (a stepping read has it already).
  void LoadOrderFrom(core::Recordset& header);
  void TakeStoredOrder(bills::OrderPtr order);
  bool ReadIntoOrder(bills::clsOrder& order);
  bool CheckLines(bills::clsOrder& order);
  bool CheckGoods(bills::clsOrder& order);
  // `read`: the bill as the window held it before the header was read into
  // it (its partner as picked or loaded).
  bool Write(bills::clsOrder& order, bool isNew, bool withLines = true, const bills::clsOrder* read = nullptr);
  bool IsStored(const bills::clsOrder& order) const;
  bool Denied(int oper) const;
  bool StatusTarget(const QString& unsavedMessage) const;
  bool StoredBeforeStatus();
  bool RewriteFlags(const bills::clsOrder& before);
  bool SetExecFlag(int bills::clsOrder::*field, int flag, const QString& already, const QString& done,
                   const QString& undone);

  params::AccountSession& session_;
  core::DbTool& sysDb_;
  bills::OrderListInfo info_;
  bills::OrderPtr order_;
  bills::OrderPtr loaded_;
  int listID_ = 0;
  int orderType_ = 0;
  int modal_ = 0;
  int objID_ = 0;
  int msgID_ = 0;
  int seeMode_ = 0;
  int needAuth_ = 0;
  int gridType_ = 0;
  int approvalMode_ = 0;
  LineKind propType_ = LineKind::None;
  QString message_;
  QString headerTable_;
  QString lineTable_;
  bool changed_ = false;
  bool kdMode_ = false;
  std::shared_ptr<rooms::clsHotel> room_;
  std::unique_ptr<ConsumptionMode> consumption_;
  HeaderReader readHeader_;
  MainLineReader readMainLine_;
  std::function<bool()> checkHeader_;
  std::function<bool()> takeTyping_;
  goods::MtlPtr mainLine_;
  DeskHookFiller deskHooks_;
  DeniedFn denied_;
  std::function<bool(core::DbTool&)> extraWrites_;
  bool locked_ = false;
  goods::LineGrid* grid_ = nullptr;
  LineCheckSettings lineSettings_ = LineCheckSettings::Current();
};

}  // namespace billwindow
