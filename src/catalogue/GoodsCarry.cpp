/*
 * Brings stored copies of a goods' texts, unit and code into line with its record, and switches
 * the record's audit state. The carries build a list of parameterised statements and hand it to
 * RunAll, which owns the transaction, the rollback and the error log. An edit adds a last step
 * that moves the code, so texts and code change together or not at all. The audit stands apart: it
 * reads the stored state, decides, and issues a single update without RunAll.
 */
#include "catalogue/GoodsCarry.h"

#include <functional>

#include "bills/CodeCarry.h"
#include "bills/mdlJxcLog.h"
#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsCarryLog("frmGoods");

// Runs the statements in one transaction; the first failure undoes them all.
// `then`, when given, runs last in the same transaction; its refusal undoes
// the statements too.
goods::Outcome RunAll(core::DbTool& db, const QString& proc, const QList<std::pair<QString, QVariantList>>& steps,
                      const std::function<goods::Outcome()>& then = {}) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return goods::Outcome::Failed(db.LastError());
  for (const auto& [sql, params] : steps) {
    if (!db.Execute(sql, params)) {
      // The error text is taken before the rollback, which may itself change what LastError
      // reports.
      const QString error = db.LastError();
      tx.Rollback();
      kGoodsCarryLog.Error(proc, sql, error);
      return goods::Outcome::Failed(error);
    }
  }
  if (then) {
    // The step works on the same connection with the transaction still open, so a refusal here can
    // still take back every statement above.
    const goods::Outcome o = then();
    if (!o.ok) {
      tx.Rollback();
      kGoodsCarryLog.Error(proc, QString(), o.reason);
      return o;
    }
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  return goods::Outcome::Done();
}

// The order must match the placeholders CLName, XHType, CodeEx, PinPai, Color; callers append the
// code for the Where clause as the sixth value.
QVariantList LineTexts(const goods::clsMtl& g) { return {g.name, g.XHType, g.CodeEx, g.PinPai, g.Color}; }

}  // namespace

goods::Outcome CarryEditedGoods(core::DbTool& db, const QString& oldCode, const goods::clsMtl& g, bool used) {
  QList<std::pair<QString, QVariantList>> steps;
  // The texts first, by the code the rows still carry.
  steps.append({QStringLiteral("Update SC_BOM Set Name = ?, XHType = ?, CodeEx = ?, Unit = ?, BarCode = ? Where Code = ?"),
                {g.name, g.XHType, g.CodeEx, g.Unit, g.BarCode, oldCode}});
  // Component rows are updated in either case, bill lines only for a used goods. Unit and BarCode
  // go to the component rows alone; changing the unit on bill lines is left to SyncBillLines.
  if (used)
    for (const char* table : {"JXC_IOCKCJB", "JXC_OrderCJB"})
      steps.append({QStringLiteral("Update %1 Set CLName = ?, XHType = ?, CodeEx = ?, PinPai = ?, Color = ? "
                                   "Where CLCode = ?")
                        .arg(QLatin1String(table)),
                    LineTexts(g) << oldCode});
  // The lambda captures by reference, which holds because RunAll calls it before returning.
  return RunAll(db, QStringLiteral("ProcEditMtl"), steps, [&] {
    // The code moves in every row that names it, executed bills and the
    // stock cache included: a line left on the old code keeps its stock
    // under a goods that no longer exists.
    const bills::CodeCarryResult carried =
        bills::ChangeCodes(db, bills::CodeOwner::Goods, {{g.ID, oldCode, g.Code, {}, {}}});
    // Returning the failure makes RunAll undo the text updates too.
    if (!carried.ok) return goods::Outcome::Failed(carried.reason);
    // A used goods whose code stays has its change logged all the same.
    if (used && oldCode == g.Code)
      bills::mdlJxc::AddLogInfoEx(db, oldCode, QStringLiteral("商品资料"), QStringLiteral("变更为 ") + g.Code, 0);
    return goods::Outcome::Done();
  });
}

QStringList SyncQuestions(bool unit) {
  if (unit)
    return {QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！\n"
                           "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
            QStringLiteral("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！")};
  return {QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！\n"
                         "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?")};
}

QString SyncDeniedMessage() {
  return QStringLiteral(
      "需要有商品资料执行权限才能执行此操作，管理员可以在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

// Each goods with a code adds two statements, one per bill table: three goods, one of them without
// a code, give four. All share one transaction, so a failure on the last goods also undoes the
// first.
goods::Outcome SyncBillLines(core::DbTool& db, const QList<goods::clsMtl>& lines, bool unit) {
  QList<std::pair<QString, QVariantList>> steps;
  for (const goods::clsMtl& l : lines) {
    if (l.Code.isEmpty()) continue;
    for (const char* table : {"JXC_OrderCJB", "JXC_IOCKCJB"}) {
      if (unit)
        steps.append({QStringLiteral("Update %1 Set Unit = ? Where CLCode = ?").arg(QLatin1String(table)), {l.Unit, l.Code}});
      else
        steps.append({QStringLiteral("Update %1 Set CLName = ?, XHType = ?, CodeEx = ?, PinPai = ?, Color = ? "
                                     "Where CLCode = ?")
                          .arg(QLatin1String(table)),
                      LineTexts(l) << l.Code});
    }
  }
  goods::Outcome o = RunAll(db, QStringLiteral("UpdateMtlIO"), steps);
  // The user sees a general text in place of the database error; for a failed statement RunAll has
  // already logged the details.
  if (!o.ok) o.reason = QStringLiteral("同步失败!");
  else o.notes << QStringLiteral("同步完成!");
  return o;
}

goods::Outcome AuditGoods(core::DbTool& db, goods::clsMtl& line, int flag, const QString& user, bool auditSame,
                          const QDateTime& now) {
  // A line not yet stored has no record to audit, so it is turned away before any query.
  if (line.ID <= 0) return goods::Outcome::Failed(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"));
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select CheckFlag, AuthMan From Pub_CJB Where ID = ?"), {line.ID});
  if (!rs || rs->Eof()) return goods::Outcome::Failed(QStringLiteral("无法完成此操作"));
  const bool audited = rs->Int(QStringLiteral("CheckFlag")) != 0;
  const QString auditor = rs->Text(QStringLiteral("AuthMan"));
  // Both stay empty unless flag is 1, so an unaudit clears the stored auditor and date.
  QString man;
  QDateTime date;
  if (flag == 1) {
    if (audited) return goods::Outcome::Failed(QStringLiteral("已经审核不能再审核！"));
    man = user;
    date = now;
  } else if (auditSame && audited && auditor != user) {
    // With auditSame on, a record audited by A cannot be unaudited by B; with it off, or when the
    // record is not audited, the update goes ahead.
    return goods::Outcome::Failed(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + auditor +
                                  QStringLiteral("]审核，请联系[") + auditor + QStringLiteral("反审]"));
  }
  // An invalid date is passed as an empty QVariant, which stores null in AuthDate. Any flag other
  // than 1 is written as 0.
  if (!db.Execute(QStringLiteral("Update Pub_CJB Set CheckFlag = ?, AuthMan = ?, AuthDate = ? Where ID = ?"),
                  {flag == 1 ? 1 : 0, man, date.isValid() ? QVariant(date) : QVariant(), line.ID})) {
    kGoodsCarryLog.Error(QStringLiteral("ProcAudit"), QStringLiteral("cOrder"), db.LastError());
    return goods::Outcome::Failed(QStringLiteral("无法完成此操作"));
  }
  // The line in memory changes only after the update succeeded, so a refusal or failure leaves it
  // as it was.
  line.CheckFlag = flag == 1 ? 1 : 0;
  line.AuthMan = man;
  line.AuthDate = date;
  goods::Outcome o;
  o.notes << (flag == 1 ? QStringLiteral("单据审核成功！") : QStringLiteral("单据反审核成功！"));
  return o;
}

}  // namespace catalogue
