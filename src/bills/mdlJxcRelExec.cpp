/*
 * Recomputes how far related bills have been carried out and writes the result to their stored
 * lines and headers. The amounts are fresh sums over the referencing lines in the database, not
 * steps up or down, so those lines must be stored, deleted or voided before the call. Amounts come
 * first and FlagF second, because the flag is read from the AmountExec just written.
 * UpdateRelOrders follows a whole bill and UpdateRelOrderInfo the undoing of one; a return can
 * lead on to the orders behind the returned bill.
 */
#include "bills/mdlJxcRelExec.h"

#include <QHash>
#include <QSet>

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {

// Begins with " And", so it can only be appended to a query that already has a Where clause. It is
// empty when SumsLeaveOutVoid() answers false, and the EditFlag filter is then not applied.
QString liveLines() { return SumsLeaveOutVoid() ? QStringLiteral(" And EditFlag>-1") : QString(); }

// The fixed false lets callers write `ok || fail(...)`, which logs only after a failure.
bool fail(const QString& procedure, core::DbTool& db) {
  goods::kJxcLog.Error(procedure, QStringLiteral("cMtl"), db.LastError());
  return false;
}

// The goods codes of a bill's lines, in the order the database returns them.
std::optional<std::vector<goods::MtlPtr>> linesOf(core::DbTool& db, const QString& table, const QString& billCode,
                                                  bool liveOnly) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where BillCode=?").arg(table) + (liveOnly ? liveLines() : QString()), {billCode});
  // nullopt stands for a failed query; a bill without lines gives an empty vector, and the loops
  // over it then succeed without doing anything.
  if (!rs) return std::nullopt;
  std::vector<goods::MtlPtr> out;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto m = std::make_shared<goods::clsMtl>();
    m->Serial(true, *rs);
    out.push_back(m);
  }
  return out;
}

// Lines are found by bill and goods code, not by ID: all lines of the bill with this code receive
// the same value.
bool setAmountExec(core::DbTool& db, const QString& relLines, const QString& relCode, const QString& code, Decimal v) {
  return db.Execute(QStringLiteral("Update %1 Set AmountExec=? Where BillCode =? And CLCode =? ").arg(relLines),
                    {QVariant::fromValue(v), relCode, code});
}

// Each related line: AmountExec = what the referencing lines carried out.
bool execByLines(core::DbTool& db, const QString& billLines, const QString& relLines, const QString& relCode,
                 bool deliveryDate) {
  // The related bill's lines are read without the void filter; it applies only to the referencing
  // lines summed below.
  const auto rel = linesOf(db, relLines, relCode, false);
  if (!rel) return false;
  for (const goods::MtlPtr& m : *rel) {
    // Referencing lines count net of their own AmountExec. An order line of 10, received in full
    // with 3 of it returned later, gets 10 - 3 = 7 and is open again for 3.
    const auto s = SumOf(db,
                         QStringLiteral("Select Sum(Amount-AmountExec) From %1 Where RelBillCode =? And CLCode =? ")
                                 .arg(billLines) + liveLines(),
                         {relCode, m->Code});
    if (!s) return false;
    if (!setAmountExec(db, relLines, relCode, m->Code, *s)) return false;
    if (deliveryDate &&
        !db.Execute(QStringLiteral("Update %1 Set SJJHDate=? Where BillCode =? And CLCode =? ").arg(relLines),
                    {QDateTime(platform::Today(), QTime(0, 0)), relCode, m->Code}))
      return false;
  }
  return true;
}

// Works in two stages: the returned bill first takes its figures from all returns of this type,
// not just the current one; then, if the setting asks for it, the orders behind that bill are
// recomputed.
bool returns(core::DbTool& db, const QString& relCode, int orderType, int relOrderType, const clsOrder* order) {
  const QString billLines = GetTableProp(orderType);
  const QString relLines = GetTableProp(relOrderType);
  const QString relHeader = GetTableName(relOrderType);
  const auto yt = SumOf(db, QStringLiteral("Select Sum(SumP) From v_cjIO Where RelBillCode=? And OrderType =?"),
                        {relCode, orderType});
  if (!yt) return false;
  // A type without a header table skips YTMoney, and one without a line table ends after it; both
  // count as success.
  if (!relHeader.isEmpty() &&
      !db.Execute(QStringLiteral("Update %1 Set YTMoney=? Where Code=?").arg(relHeader), {QVariant::fromValue(*yt), relCode}))
    return false;
  if (relLines.isEmpty()) return true;
  const auto rel = linesOf(db, relLines, relCode, true);
  if (!rel) return false;
  std::vector<goods::MtlPtr> behind;  // first line per bill the returned bill itself references
  QSet<QString> seen;
  for (const goods::MtlPtr& m : *rel) {
    // One line per bill is enough, since the later recomputation covers that whole bill; the first
    // line's RelOrderType is the one used.
    if (!m->RelBillCode.isEmpty() && !seen.contains(m->RelBillCode)) {
      seen.insert(m->RelBillCode);
      behind.push_back(m);
    }
    // A plain Sum(Amount), unlike the net sum in execByLines: returns of 2 and 1 put AmountExec 3
    // on the returned line.
    const auto s = SumOf(db,
                         QStringLiteral("Select Sum(Amount) From %1 Where RelBillCode =? And CLCode =? ").arg(billLines) +
                             liveLines(),
                         {relCode, m->Code});
    if (!s || !setAmountExec(db, relLines, relCode, m->Code, *s)) return false;
  }
  if (SysParams().THAutoCalcDD != 1) return true;
  // Has to follow the loop above, because execByLines subtracts the AmountExec written there. The
  // types move up one step: the returned bill's type is now the referencing one.
  for (const goods::MtlPtr& m : behind) {
    if (!UpdateRelOrderExec(m->RelBillCode, relOrderType, m->RelOrderType, order)) return false;
    if (!UpdateRelOrderFlag(m->RelBillCode, m->RelOrderType, order ? order->OrderType() : orderType)) return false;
  }
  return true;
}

// Sets LYAmount of each SC_JGDetail line to the sum of the JXC_IOCKCJB lines that name this bill
// and the same goods code.
bool usageOfProcessing(core::DbTool& db, const QString& relCode) {
  const auto rel = linesOf(db, QStringLiteral("SC_JGDetail"), relCode, false);
  if (!rel) return false;
  for (const goods::MtlPtr& m : *rel) {
    const auto s = SumOf(db, QStringLiteral("Select Sum(Amount) From JXC_IOCKCJB Where RelBillCode=?  And CLCode=?") + liveLines(),
                         {relCode, m->Code});
    if (!s || !db.Execute(QStringLiteral("Update SC_JGDetail Set  LYAmount=? Where BillCode=? And CLCode=?"),
                          {QVariant::fromValue(*s), relCode, m->Code}))
      return false;
  }
  return true;
}

bool acceptance(core::DbTool& db, const QString& relCode, const clsOrder* order) {
  // Without the referencing bill there are no lines to tell which goods to follow, which counts as
  // success.
  if (!order) return true;
  const auto own = linesOf(db, QStringLiteral("SC_YSDetail"), order->Code, false);
  if (!own) return false;
  // The bill's own lines only say which goods to follow; the sums take in the SC_YSDetail lines of
  // other bills for the same related bill and goods as well.
  for (const goods::MtlPtr& m : *own) {
    const auto sums = SumsOf(
        db, QStringLiteral("Select Sum(YSAmount), Sum(FPAmount) From SC_YSDetail Where RelBillCode=?  And CLCode=?"),
        {relCode, m->Code}, 2);
    if (!sums) return false;
    const Decimal ys = (*sums)[0], fp = (*sums)[1];
    if (!db.Execute(QStringLiteral("Update SC_JGD Set SYAmount=? ,FPAmount=? Where Code=? "),
                    {QVariant::fromValue(ys), QVariant::fromValue(fp), relCode}))
      return false;
    core::RecordsetPtr bom = db.OpenRecordset(
        QStringLiteral(" SELECT B.Amount As BomAmount, C.* FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = C.Code "
                       " Where B.ParentCode=?"),
        {m->Code});
    if (!bom) return false;
    // A line without a parts list has no components to follow; the later lines still do.
    for (; !bom->Eof(); bom->MoveNext()) {
      // BomAmount scales the sums of the goods to the component: ys 18, fp 2 and BomAmount 3 give
      // SYAmount (18 + 2) * 3 = 60 and FPAmount 2 * 3 = 6.
      const Decimal per = bom->Dec(QStringLiteral("BomAmount"));
      if (!db.Execute(QStringLiteral("Update SC_JGDetail Set SYAmount=?,FPAmount=?  Where BillCode=? And CLCode=?"),
                      {QVariant::fromValue((ys + fp) * per), QVariant::fromValue(fp * per), relCode,
                       bom->Text(QStringLiteral("Code"))}))
        return false;
    }
  }
  return true;
}

}  // namespace

bool UpdateRelOrderExec(const QString& relBillCode, int orderType, int relOrderType, const clsOrder* order) {
  core::DbTool* db = AccountDb();
  // An empty code means there is no related bill: success with nothing done. A missing database is
  // a failure even then.
  if (!db || relBillCode.isEmpty()) return db != nullptr;
  const QString billLines = GetTableProp(orderType);
  const QString relLines = GetTableProp(relOrderType);
  const bool ok = RunUnit(*db, [&] {
    switch (OrderType(orderType)) {
      case OrderType::PurchaseReturn:
      case OrderType::SalesReturn: return returns(*db, relBillCode, orderType, relOrderType, order);
      case OrderType::UsageIssue:
        if (relOrderType == OrderType::ProcessingOrder) return usageOfProcessing(*db, relBillCode);
        if (relOrderType == OrderType::ProductionOrder) return execByLines(*db, billLines, relLines, relBillCode, false);
        return true;
      case OrderType::ProductionPlan:
      case OrderType::ProductionCost: return true;
      case OrderType::ProcessingOrder: {
        if (!order || order->RelBillCode.isEmpty()) return true;
        // Sums all SC_JGD rows that name this bill, so two rows of 30 and 20 set YXDAmount to 50.
        const auto s = SumOf(*db, QStringLiteral("Select Sum(JGAmount) From SC_JGD Where RelBillCode=?"), {relBillCode});
        return s && db->Execute(QStringLiteral("Update SC_JHD Set YXDAmount=? Where Code=?"),
                                {QVariant::fromValue(*s), relBillCode});
      }
      case OrderType::ProductionAcceptance: return acceptance(*db, relBillCode, order);
      default:
        // Material needs, and pairs where either type has no line table, get no AmountExec and
        // count as done.
        if (relOrderType == OrderType::MaterialNeed || relOrderType == OrderType::PastMaterialNeed || relLines.isEmpty() || billLines.isEmpty()) return true;
        return execByLines(*db, billLines, relLines, relBillCode, relOrderType == OrderType::PurchaseOrder);
    }
  });
  return ok || fail(QStringLiteral("UpdateRelOrderExec"), *db);
}

bool UpdateRelOrderByMtl(const clsOrder& order, const goods::clsMtl& line) {
  // A line without a related bill has nothing to bring up to date; this is answered before the
  // database is looked at.
  if (line.RelOrderType == 0 || line.RelBillCode.isEmpty()) return true;
  core::DbTool* db = AccountDb();
  const QString billLines = GetTableProp(order.OrderType());
  const QString relLines = GetTableProp(line.RelOrderType);
  if (!db) return false;
  if (billLines.isEmpty() || relLines.isEmpty()) return true;
  const bool ok = RunUnit(*db, [&] {
    // The sum is signed by IOType: lines of 4 and 3 with IOType -1 give -7, which abs() below
    // turns into an AmountExec of 7.
    const auto s = SumOf(*db,
                         QStringLiteral("Select Sum(Amount*IOType) From %1 Where RelBillCode =? And CLCode =? ").arg(billLines) +
                             liveLines(),
                         {line.RelBillCode, line.Code});
    if (!s) return false;
    // For material needs the sum is not stored; only a failure to read it is reported.
    if (line.RelOrderType == OrderType::MaterialNeed || line.RelOrderType == OrderType::PastMaterialNeed) return true;
    return setAmountExec(*db, relLines, line.RelBillCode, line.Code, s->abs());
  });
  return ok || fail(QStringLiteral("UpdateRelOrderByMtl"), *db);
}

bool UpdateRelOrderFlag(const QString& relBillCode, int relOrderType, int) {
  if (relBillCode.isEmpty() || relOrderType == OrderType::MaterialNeed || relOrderType == OrderType::PastMaterialNeed) return true;
  const QString header = GetTableName(relOrderType);
  // FlagF is written in these two header tables only; bills kept elsewhere are passed over as a
  // success.
  if (header != QLatin1String("JXC_Order") && header != QLatin1String("JXC_IOCK")) return true;
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const QString lines = GetTableProp(relOrderType);
  const bool ok = RunUnit(*db, [&] {
    core::RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("Select * From  %1 Where Amount-AmountExec>0 And BillCode =?").arg(lines), {relBillCode});
    if (!rs) return false;
    // One line with Amount above AmountExec keeps the bill open: 10 against 7 gives 0. A line
    // carried out beyond its amount, 12 of 10, counts as done, and a bill without lines gets 1 as
    // well.
    return db->Execute(QStringLiteral("Update %1 Set FlagF=? Where Code =?").arg(header), {rs->Eof() ? 1 : 0, relBillCode});
  });
  return ok || fail(QStringLiteral("UpdateRelOrderFlag"), *db);
}

bool UpdateRelOrders(const clsOrder& order, const std::vector<goods::MtlPtr>& lines) {
  QSet<QString> seen;
  for (const goods::MtlPtr& m : lines) {
    // Null entries and lines without a reference are passed over. A bill named by several lines is
    // recomputed once, as its execution is summed for the whole bill and not for the single line.
    if (!m || m->RelBillCode.isEmpty() || seen.contains(m->RelBillCode)) continue;
    seen.insert(m->RelBillCode);
    if (!UpdateRelOrderExec(m->RelBillCode, order.OrderType(), m->RelOrderType, &order)) return false;
    if (!UpdateRelOrderFlag(m->RelBillCode, m->RelOrderType, order.OrderType())) return false;
  }
  return true;
}

// The bill's lines and fees are handed in because its own rows may already be deleted. They only
// name the related bills; the amounts for goods lines come from what is still stored.
bool UpdateRelOrderInfo(const clsOrder& order, const std::vector<goods::MtlPtr>& lines, const std::vector<FeePtr>& fees) {
  const int t = order.OrderType();
  core::DbTool* db = AccountDb();
  if (!db) return false;
  return RunUnit(*db, [&] {
    switch (OrderType(t)) {
      case OrderType::PurchaseReturn:
      case OrderType::SalesReturn: {
        // A return is recomputed as a whole, so that the orders behind the
        // returned bill follow as they do when a return is saved.
        QSet<QString> done;
        for (const goods::MtlPtr& m : lines) {
          if (!m || m->RelBillCode.isEmpty() || done.contains(m->RelBillCode)) continue;
          done.insert(m->RelBillCode);
          if (!UpdateRelOrderExec(m->RelBillCode, t, m->RelOrderType, &order) ||
              !UpdateRelOrderFlag(m->RelBillCode, m->RelOrderType, t))
            return false;
        }
        return true;
      }
      case OrderType::PurchaseReceipt:
      case OrderType::SalesDelivery:
      case OrderType::UsageIssue: {
        // A related bill's flag follows all its lines, so it is read once
        // after they are carried out, not once per line.
        QSet<QPair<QString, int>> related;
        for (const goods::MtlPtr& m : lines) {
          if (!m || m->RelBillCode.isEmpty()) continue;
          // Works by goods code, so related lines whose goods this bill did not contain keep their
          // AmountExec.
          if (!UpdateRelOrderByMtl(order, *m)) return false;
          // Keyed by code and type together; ten lines from one order lead to a single flag
          // update.
          related.insert({m->RelBillCode, m->RelOrderType});
        }
        for (const auto& [code, type] : related)
          if (!UpdateRelOrderFlag(code, type, t)) return false;
        return true;
      }
      case OrderType::Payment:
      case OrderType::Receipt:
        // Each fee line with a related bill gets its own call; lines naming the same bill are not
        // merged.
        for (const FeePtr& f : fees)
          if (f && !f->RelBillCode.isEmpty() && !UpdateRelOrderByFee(f->RelBillCode, t, f->RelOrderType, QString()))
            return false;
        return true;
      // Bills of other types leave their related bills as they are and report success.
      default: return true;
    }
  });
}

}  // namespace bills::mdlJxc
