#include "bills/mdlJxcBillSave.h"

#include <limits>
#include <optional>

#include <QSet>
#include <QStringList>

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "bills/mdlJxcRelExec.h"
#include "bills/mdlJxcSaveMtls.h"
#include "bills/mdlJxcStock.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "params/ParamGlobals.h"

namespace bills::mdlJxc {

namespace {

using Lines = BillLines;

// The kind's lines as the bill window holds them; a kind without a line
// table (20, 60, the production plan) writes none.
Lines lineKind(int t) { return GetTableProp(t).isEmpty() ? Lines::None : LinesOfKind(t); }

// Bills whose lines move stock have it moved by their own lines (see
// goods::mdlMtl::StockMoves); others track nothing and read nothing.
bool movesGoods(int t) { return lineKind(t) == Lines::Goods && MovesStock(t); }

// A new valid bill whose goods lines are all written by SaveMtls, which
// notes each for its stock: its movements are those lines, not read back.
bool stockFromWrittenLines(const BillSave& s) {
  const int t = s.order->OrderType();
  return s.isNew && !s.extraWrites && s.order->FlagE != -1 && t != OrderType::PriceChange && !IsOrderKind(t);
}

// Kinds whose goods lines are written by one SaveMtls call.
bool linesInOneCall(int t) {
  switch (OrderType(t)) {
    case OrderType::PriceChange:
    case OrderType::Transfer:
    case OrderType::AssemblyDisassembly: return false;
    default: return true;
  }
}

// A new bill whose goods lines go in by one SaveMtls call: the header's
// number and its lines' numbers drawn in one statement (`lineIds` set; for
// other bills nothing is drawn here).
bool drawBillIds(core::DbTool& db, BillSave& s, qint32& headerId, std::optional<DrawnLineIds>& lineIds) {
  const int t = s.order->OrderType();
  if (lineKind(t) != Lines::Goods || !s.goodsGrid || !linesInOneCall(t)) return true;
  const QString header = GetTableName(t), lines = GetTableProp(t), id = QStringLiteral("ID");
  if (header.isEmpty() || !db.TableColumns(header).contains(id, Qt::CaseInsensitive) ||
      !db.TableColumns(lines).contains(id, Qt::CaseInsensitive))
    return true;
  const int count = LinesDrawingIds(*s.goodsGrid);
  if (count == 0) return true;
  const auto firsts = core::DrawIdsTogether(db, {{header, id, 1}, {lines, id, count}});
  if (!firsts) return false;
  constexpr qint64 largest = std::numeric_limits<qint32>::max();
  if (firsts->at(0) <= 0 || firsts->at(0) > largest || firsts->at(1) <= 0 || firsts->at(1) + count - 1 > largest)
    return false;
  headerId = qint32(firsts->at(0));
  lineIds = DrawnLineIds{firsts->at(1), count};
  return true;
}

// A member's bill (of his kinds, his ID in ObjID) moves his totals by what
// its write changed, whichever window saved it (read on the bill's code
// before and after; a re-save under another member moves the share from one
// to the other). Another kind's bill names no member: nothing is read.
MemberRows memberBill(int orderType, const QString& code) {
  MemberRows rows;
  if (IsMemberKind(orderType) && !code.isEmpty()) rows.bills << code;
  return rows;
}

// A stored bill is written by one workstation at a time: what a save reads
// of it before it writes (its partner's and member's shares, its lines'
// stock) is what the last save committed, and the totals it moves by the
// difference count each save once.
bool lockStoredBill(core::DbTool& db, int orderType, const QString& code) {
  const QString header = GetTableName(orderType);
  if (code.isEmpty() || header.isEmpty() || !db.TableColumns(header).contains(QStringLiteral("Code"), Qt::CaseInsensitive))
    return true;
  return core::LockRows(db, header, QStringLiteral("Code"), {code});
}

// The main goods of an assembly or disassembly bill, marked IsZZCX 1.
bool saveMainLine(core::DbTool& db, const clsOrder& order, goods::clsMtl& m) {
  core::RecordsetPtr rs = core::OpenNewRows(db, QStringLiteral("JXC_IOCKCJB"));
  if (!rs || !rs->AddNew()) return false;
  m.BillCode = order.Code;
  m.ID = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("JXC_IOCKCJB"));
  if (m.ID == 0) return false;
  m.CKName = order.InCK;
  m.IOType = order.ZZCXType == 0 ? 1 : -1;
  m.Serial(false, *rs);
  rs->SetField(QStringLiteral("IsZZCX"), 1);
  if (!rs->Update()) return false;
  return UpdateLineStock(order, m) && UpdateRelOrderByMtl(order, m);
}

// Price-change lines: written as they stand; each line's new prices become
// the goods' prices. The new sale price is the line's SalePrice, which the
// line table keeps, so a bill opened again and re-saved carries the same
// price; the other two prices go over only where the lines show them.
bool savePriceLines(core::DbTool& db, const clsOrder& order, goods::LineGrid& grid) {
  const QString table = GetTableProp(order.OrderType());
  core::RecordsetPtr rs = core::OpenNewRows(db, table);
  if (!rs) return false;
  const bool price1 = grid.ColIndex(QStringLiteral("Price1")) >= 0;
  const bool price2 = grid.ColIndex(QStringLiteral("Price2")) >= 0;
  for (const goods::MtlPtr& m : GridLines(grid)) {
    if (!rs->AddNew()) return false;
    m->BillCode = order.Code;
    m->CKName = order.InCK;
    if (m->ID <= 0) m->ID = dictionaries::mdlIndex::GetNextID(&db, table);
    if (m->ID == 0) return false;
    m->PriceNew = m->SalePrice;
    m->Serial(false, *rs);
    if (!rs->Update()) return false;
    if (!db.Execute(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where Code =?"),
                    {QVariant::fromValue(m->PriceNew), m->Code}))
      return false;
    if (price1 && !db.Execute(QStringLiteral("Update Pub_CJB Set Price1 = ? Where Code =?"),
                              {QVariant::fromValue(m->Price1), m->Code}))
      return false;
    if (price2 && !db.Execute(QStringLiteral("Update Pub_CJB Set Price2 = ? Where Code =?"),
                              {QVariant::fromValue(m->Price2), m->Code}))
      return false;
  }
  return true;
}

// The codes of the goods the lines name.
QStringList LineCodes(const goods::LineGrid& grid) {
  QStringList codes;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (const goods::MtlPtr m = grid.RowMtl(r)) codes << m->Code;
  return codes;
}

// `drawn`: the lines' numbers drawn with the header's (one SaveMtls call).
bool saveGoodsLines(core::DbTool& db, BillSave& s, const DrawnLineIds* drawn) {
  clsOrder& o = *s.order;
  const int t = o.OrderType();
  goods::LineGrid& grid = *s.goodsGrid;
  const QString dftCK = o.InOutType == 1 ? o.InCK : o.OutCK;
  int newIDs = 0;
  if (IsOrderKind(t)) {
    if (!SaveMtls(o, grid, o.InOutType, QString(), newIDs, drawn)) return false;
    if (t == OrderType::PastMaterialNeed) {
      core::RecordsetPtr open = db.OpenRecordset(
          QStringLiteral("Select CLCode From JXC_OrderCJB Where BillCode=? And (CusText5 Is Null Or CusText5='')"), {o.Code});
      if (!open) return false;
      o.DDState = open->Eof() ? QStringLiteral("已分") : QString();
      if (!db.Execute(QStringLiteral("Update JXC_Order Set DDState=? Where Code =?"), {o.DDState, o.Code})) return false;
    }
    return true;
  }
  switch (OrderType(t)) {
    case OrderType::CashPurchase:
    case OrderType::CashSale:
      if (!db.Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney=TotalPrice Where Code=?"), {o.Code})) return false;
      o.YSFMoney = o.TotalPrice;
      return SaveMtls(o, grid, o.InOutType, dftCK, newIDs, drawn);
    case OrderType::PriceChange: return savePriceLines(db, o, grid);
    case OrderType::StockTake:
      o.InOutType = 1;
      return SaveMtls(o, grid, 1, o.InCK, newIDs, drawn);
    case OrderType::Transfer:
      if (!SaveMtls(o, grid, -1, o.OutCK, newIDs)) return false;
      newIDs = 1;
      return SaveMtls(o, grid, 1, o.InCK, newIDs);
    case OrderType::AssemblyDisassembly:
      if (s.mainLine && !saveMainLine(db, o, *s.mainLine)) return false;
      return SaveMtls(o, grid, o.ZZCXType != 0 ? 1 : -1, o.InCK, newIDs);
    default: break;
  }
  if (IsProductionKind(t)) {
    if (!SaveMtls(o, grid, o.InOutType, o.InCK, newIDs, drawn)) return false;
    return t != OrderType::ProcessingOrder || UpdateRelOrderExec(o.RelBillCode, t, 0, &o);
  }
  if (!SaveMtls(o, grid, o.InOutType, dftCK, newIDs, drawn)) return false;
  if ((t == OrderType::PurchaseReceipt || t == OrderType::Acceptance) && SysParams().AutoBuildLLD == 1 &&
      !o.InDepartMent.isEmpty()) {
    const goods::Outcome usage = BuildNextOrder(o, Code(OrderType::UsageIssue), grid, s.codeDate);
    if (!usage.ok) s.reason = usage.reason;
    return usage.ok;
  }
  return true;
}

bool refreshOldWarehouses(core::DbTool& db, const BillSave& s) {
  const clsOrder& o = *s.order;
  if (!s.loaded || !s.goodsGrid || !IsStockKind(o.OrderType())) return true;
  if (s.loaded->InCK == o.InCK && s.loaded->OutCK == o.OutCK) return true;
  std::vector<goods::clsMtl*> lines;
  for (const goods::MtlPtr& m : GridLines(*s.goodsGrid)) lines.push_back(m.get());
  if (!UpdateLinesStock(*s.loaded, lines, {})) return false;
  return db.Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName='' or CKName is null "));
}

// After a re-save: goods no line of the bill carries any more have their
// stock and cost brought back, and bills no line references any more have
// their execution recomputed without the removed lines.
bool undoDroppedLines(const BillSave& s, const std::vector<goods::MtlPtr>& stored) {
  const clsOrder& o = *s.order;
  const std::vector<goods::MtlPtr> now = GridLines(*s.goodsGrid);
  QSet<QString> codes, referenced;
  for (const goods::MtlPtr& m : now) {
    codes.insert(m->Code);
    referenced.insert(m->RelBillCode);
  }
  if (s.mainLine) {
    codes.insert(s.mainLine->Code);
    referenced.insert(s.mainLine->RelBillCode);
  }
  const clsOrder& where = s.loaded ? *s.loaded : o;
  std::vector<goods::MtlPtr> released;
  std::vector<goods::clsMtl*> dropped;
  for (const goods::MtlPtr& m : stored) {
    if (MovesStock(o.OrderType()) && !codes.contains(m->Code)) dropped.push_back(m.get());
    if (!m->RelBillCode.isEmpty() && !referenced.contains(m->RelBillCode)) released.push_back(m);
  }
  return UpdateLinesStock(where, dropped, {}) && UpdateRelOrders(o, released);
}

// After a re-save of fee lines: a bill no fee line settles any more has its
// settled amount recomputed without the dropped line.
bool releaseDroppedFees(BillSave& s, const std::vector<FeePtr>& stored) {
  QSet<QString> settled;
  for (int r = s.lineGrid->FixedRows(); r < s.lineGrid->Rows(); ++r)
    if (const FeePtr fee = RowFee(*s.lineGrid, r)) settled.insert(fee->RelBillCode);
  QSet<QString> done;
  for (const FeePtr& fee : stored) {
    if (fee->RelBillCode.isEmpty() || settled.contains(fee->RelBillCode) || done.contains(fee->RelBillCode)) continue;
    done.insert(fee->RelBillCode);
    if (!UpdateRelOrderByFee(fee->RelBillCode, s.order->OrderType(), fee->RelOrderType, fee->Remark, &s.reason))
      return false;
  }
  return true;
}

// Removes the bill's stored lines (under its stored code and, when the code
// was changed, under the new one too).
bool clearLines(core::DbTool& db, const BillSave& s, const QString& storedCode) {
  const QString table = GetTableProp(s.order->OrderType());
  if (table.isEmpty()) return true;
  QStringList codes{storedCode};
  if (s.order->Code != storedCode) codes << s.order->Code;
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    if (!db.Execute(QStringLiteral("Delete From %1 Where BillCode = ?").arg(table), {code})) return false;
    if (s.order->OrderType() == OrderType::AssemblyDisassembly &&
        !db.Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?"), {code}))
      return false;
  }
  return true;
}

// Brings back what the stored lines posted, once they are gone or void;
// the partner loses the share the bill had (`shareBefore`).
bool undoPostings(core::DbTool& db, const clsOrder& order, const std::vector<goods::MtlPtr>& lines,
                  const std::vector<FeePtr>& fees, MemberTotalsFollow& members, const PartnerShare& shareBefore) {
  if (!UpdateRelOrderInfo(order, lines, fees)) return false;
  if (MovesStock(order.OrderType()) && !lines.empty() && !UpdateOrderLinesStock(order, lines)) return false;
  if (GetTableName(order.OrderType()) == QLatin1String("JXC_IOCK") &&
      !db.Execute(QStringLiteral("Delete From JXC_CostBase Where BillCode=?"), {order.Code}))
    return false;
  const std::optional<PartnerShare> shareAfter = StoredPartnerShare(db, order.OrderType(), order.Code);
  return shareAfter && MovePartnerTotals(db, shareBefore, *shareAfter) && members.Finish();
}

}  // namespace

std::vector<goods::MtlPtr> StoredMtls(const clsOrder& order) {
  std::vector<goods::MtlPtr> out;
  core::DbTool* db = AccountDb();
  const QString table = GetTableProp(order.OrderType());
  if (!db || table.isEmpty() || lineKind(order.OrderType()) != Lines::Goods) return out;
  core::RecordsetPtr rs =
      db->OpenRecordset(QStringLiteral("Select * From %1 Where BillCode = ? Order By OrderNo").arg(table), {order.Code});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    auto m = std::make_shared<goods::clsMtl>();
    m->Serial(true, *rs);
    m->IsSaved = true;
    out.push_back(m);
  }
  return out;
}

ShownLines StoredLinesShown(const clsOrder& order) {
  ShownLines out;
  core::DbTool* db = AccountDb();
  const int t = order.OrderType();
  const QString table = GetTableProp(t);
  if (!db || table.isEmpty() || lineKind(t) != Lines::Goods) return out;
  QString sql = QStringLiteral("Select * From %1 Where BillCode = ?").arg(table);
  if (t == OrderType::Transfer) sql += QStringLiteral(" And IOType<0");
  core::RecordsetPtr rs = db->OpenRecordset(sql + QStringLiteral(" Order By OrderNo"), {order.Code});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    auto m = std::make_shared<goods::clsMtl>();
    m->Serial(true, *rs);
    m->IsSaved = true;
    const bool main = t == OrderType::AssemblyDisassembly && rs->HasField(QStringLiteral("IsZZCX")) &&
                      rs->Int(QStringLiteral("IsZZCX")) == 1;
    if (main) out.mainLine = m;
    else out.lines.push_back(m);
  }
  return out;
}

std::vector<FeePtr> StoredFees(const clsOrder& order) {
  std::vector<FeePtr> out;
  core::DbTool* db = AccountDb();
  const QString table = GetTableProp(order.OrderType());
  if (!db || table.isEmpty() || lineKind(order.OrderType()) != Lines::Fees) return out;
  core::RecordsetPtr rs =
      db->OpenRecordset(QStringLiteral("Select * From %1 Where BillCode = ? Order By ID").arg(table), {order.Code});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    auto f = std::make_shared<clsFee>();
    f->Serial(true, *rs);
    out.push_back(f);
  }
  return out;
}

namespace {

QString partnerWord(const QString& table) {
  if (table.compare(QStringLiteral("Pub_Vender"), Qt::CaseInsensitive) == 0) return QStringLiteral("供应商");
  if (table.compare(QStringLiteral("Member"), Qt::CaseInsensitive) == 0) return QStringLiteral("会员");
  return QStringLiteral("客户");
}

// What the save relies on, as the window read it: its partner, and the
// stored header it rewrites. Checked (and held to the commit) before
// anything is written; a refusal goes to `reason`.
bool stillAsRead(core::DbTool& db, BillSave& s, const QString& storedCode) {
  std::vector<core::RowRead> rows;
  if (s.partner.named() && core::DbTool::IsValidIdentifier(s.partner.table))
    rows.push_back(core::RowRead::Of(s.partner.table, QStringLiteral("Code"), s.partner.code)
                       .Saw(QStringLiteral("Name"), s.partner.name));
  const QString header = GetTableName(s.order->OrderType());
  if (!s.isNew && s.loaded && s.loaded->ID > 0 && core::DbTool::IsValidIdentifier(header)) {
    const clsOrder& was = *s.loaded;
    rows.push_back(core::RowRead::Of(header, QStringLiteral("ID"), was.ID)
                       .Saw(QStringLiteral("Code"), storedCode)
                       .Saw(QStringLiteral("CustomerCode"), was.CustomerCode)
                       .Saw(QStringLiteral("TotalPrice"), QVariant::fromValue(was.TotalPrice)));
  }
  const core::AsRead now = core::CheckAsRead(db, rows);
  if (now.ok()) return true;
  if (now.state == core::RowState::Failed) return false;
  const bool partner = s.partner.named() && now.index == 0;
  if (!partner) {
    s.reason = QStringLiteral("：") + core::ChangedMessage(QStringLiteral("单据[") + storedCode + QStringLiteral("]"));
    return false;
  }
  const QString word = partnerWord(s.partner.table);
  s.reason = QStringLiteral("：") + word + QStringLiteral("[") + s.partner.name +
             (now.state == core::RowState::Gone ? QStringLiteral("]已不存在（编码已被修改），请重新选择该")
                                                : QStringLiteral("]的名称已被修改，请重新选择该")) +
             word + QStringLiteral("！");
  return false;
}

}  // namespace

bool SaveOrderPosted(const params::AccountSession& session, BillSave& s) {
  const goods::SessionScope inSession(session);
  core::DbTool* db = AccountDb();
  s.reason.clear();
  if (!s.order) return false;
  clsOrder& o = *s.order;
  const clsOrder before = o;
  const QString storedCode = s.isNew ? QString() : (s.loaded ? s.loaded->Code : o.Code);
  const bool ok = RunUnit(*db, [&] {
    if (!stillAsRead(*db, s, storedCode)) return false;
    if (!lockStoredBill(*db, o.OrderType(), storedCode)) return false;
    // The stock moves by what the bill's own lines change.
    goods::mdlMtl::StockMoves moves(*db);
    const bool tracked = movesGoods(o.OrderType());
    if (tracked && !moves.Track(storedCode)) return false;
    // The partners' totals move by what this bill adds to them: its share
    // as stored (a re-save under another vendor or customer takes it off the
    // first one), and its share once written.
    const std::optional<PartnerShare> shareBefore =
        s.isNew ? std::optional<PartnerShare>(PartnerShare{}) : StoredPartnerShare(*db, o.OrderType(), storedCode);
    if (!shareBefore) return false;
    MemberTotalsFollow members(*db, memberBill(o.OrderType(), storedCode));
    if (!members.ok()) return false;
    const Lines kind = lineKind(o.OrderType());
    const bool withLines = (kind == Lines::Goods && s.goodsGrid) || ((kind == Lines::Fees || kind == Lines::Voucher) && s.lineGrid);
    if (withLines && kind == Lines::Goods && !IsOrderKind(o.OrderType())) {
      // Stock lines of a goods re-coded while the bill was entered would stand for nothing.
      const std::optional<QString> gone = goods::mdlMtl::FirstGoneGoods(*db, LineCodes(*s.goodsGrid));
      if (!gone) return false;
      if (!gone->isEmpty()) {
        s.reason = QStringLiteral("：") + goods::mdlMtl::GoneGoodsMessage(*gone);
        return false;
      }
    }
    // A new bill's header and goods lines take their numbers in one draw.
    qint32 headerId = 0;
    std::optional<DrawnLineIds> lineIds;
    if (s.isNew && !drawBillIds(*db, s, headerId, lineIds)) return false;
    if (!(s.isNew ? AddOrder(o, headerId) : EditOrder(o))) return false;
    if (o.Code != storedCode) members.added() = memberBill(o.OrderType(), o.Code);
    if (tracked && stockFromWrittenLines(s)) moves.TrackWritten(o.Code);
    else if (tracked) moves.TrackNew(o.Code);
    // The lines as stored: what leaves the bill on a re-save has its
    // postings brought back too (kept until the stock has moved).
    std::vector<goods::MtlPtr> stored;
    std::vector<FeePtr> storedFees;
    if (withLines) {
      clsOrder asStored = s.loaded ? *s.loaded : o;
      asStored.Code = storedCode;
      if (kind == Lines::Goods && !s.isNew) stored = StoredMtls(asStored);
      if (kind == Lines::Fees && !s.isNew) storedFees = StoredFees(asStored);
      if (!clearLines(*db, s, storedCode)) return false;
      const QString table = GetTableProp(o.OrderType());
      if (kind == Lines::Goods && !saveGoodsLines(*db, s, lineIds ? &*lineIds : nullptr)) return false;
      if (kind == Lines::Fees && !SaveFee(o.Code, *s.lineGrid, o.OrderType(), table, &s.reason)) return false;
      if (!storedFees.empty() && !releaseDroppedFees(s, storedFees)) return false;
      if (kind == Lines::Voucher && !SaveCWDetail(o.Code, *s.lineGrid, o.OrderType(), table)) return false;
      if (!refreshOldWarehouses(*db, s)) return false;
      if (!stored.empty() && !undoDroppedLines(s, stored)) return false;
    }
    if (s.extraWrites && !s.extraWrites(*db)) return false;
    // The header as written gives the share, read by the rule's one statement.
    const std::optional<PartnerShare> shareAfter = StoredPartnerShare(*db, o.OrderType(), o.Code);
    if (!shareAfter || !MovePartnerTotals(*db, *shareBefore, *shareAfter) || !members.Finish()) return false;
    return moves.Finish();
  });
  if (!ok) {
    goods::kJxcLog.Error(QStringLiteral("SaveOrderPosted"), before.Code, db->LastError());
    if (s.reason.isEmpty()) s.reason = db->LastError();
    o = before;
  }
  return ok;
}

bool DeleteOrderPosted(const params::AccountSession& session, clsOrder& order) {
  const goods::SessionScope inSession(session);
  return DeleteOrderPosted(order);
}

bool DeleteOrderPosted(clsOrder& order) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  return RunUnit(*db, [&] {
    if (!lockStoredBill(*db, order.OrderType(), order.Code)) return false;
    goods::mdlMtl::StockMoves moves(*db);
    if (movesGoods(order.OrderType()) && !moves.Track(order.Code)) return false;
    const auto lines = StoredMtls(order);
    const auto fees = StoredFees(order);
    const std::optional<PartnerShare> shareBefore = StoredPartnerShare(*db, order.OrderType(), order.Code);
    MemberTotalsFollow members(*db, memberBill(order.OrderType(), order.Code));
    if (!shareBefore || !members.ok() || !DelOrder(order)) return false;
    return undoPostings(*db, order, lines, fees, members, *shareBefore) && moves.Finish();
  });
}

bool VoidOrderPosted(const params::AccountSession& session, clsOrder& order) {
  const goods::SessionScope inSession(session);
  core::DbTool* db = AccountDb();
  const int flagE = order.FlagE;
  const bool ok = RunUnit(*db, [&] {
    if (!lockStoredBill(*db, order.OrderType(), order.Code)) return false;
    goods::mdlMtl::StockMoves moves(*db);
    if (movesGoods(order.OrderType()) && !moves.Track(order.Code)) return false;
    const auto lines = StoredMtls(order);
    const auto fees = StoredFees(order);
    const std::optional<PartnerShare> shareBefore = StoredPartnerShare(*db, order.OrderType(), order.Code);
    MemberTotalsFollow members(*db, memberBill(order.OrderType(), order.Code));
    if (!shareBefore || !members.ok() || !VoidOrder(order)) return false;
    return undoPostings(*db, order, lines, fees, members, *shareBefore) && moves.Finish();
  });
  if (!ok) order.FlagE = flagE;
  return ok;
}

}  // namespace bills::mdlJxc
