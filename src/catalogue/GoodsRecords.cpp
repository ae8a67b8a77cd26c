#include "catalogue/GoodsRecords.h"

#include "bills/CodeCarry.h"
#include "catalogue/GoodsRights.h"
#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "goods/mdlMtlMaster.h"
#include "params/Permissions.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsRecordsLog("frmGoods");

bool Exists(core::DbTool& db, const QString& sql, const QVariantList& params) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  return rs && !rs->Eof();
}

}  // namespace

goods::Outcome MoveGoodsToGroup(core::DbTool& db, const QList<qint64>& ids, qint64 target, int msgID,
                                const QList<qint64>& scope) {
  if (Denied(msgID, GoodsOper::Edit)) return goods::Outcome::Failed(params::mdlSystem::OperDeniedMessage());
  if (target <= 0) return goods::Outcome::Failed(QStringLiteral("不能移到根分组！"));
  if (!scope.isEmpty() && !scope.contains(target))
    return goods::Outcome::Failed(QStringLiteral("目标分组不在您的分组权限内！"));
  if (!Exists(db, QStringLiteral("Select ID From Pub_CJGroup Where ID = ?"), {target}))
    return goods::Outcome::Failed(QStringLiteral("目标分组不存在！"));
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return goods::Outcome::Failed(db.LastError());
  for (qint64 id : ids) {
    if (!db.Execute(QStringLiteral("Update Pub_CJB Set GroupID = ? Where ID = ?"), {target, id})) {
      const QString error = db.LastError();
      tx.Rollback();
      kGoodsRecordsLog.Error(QStringLiteral("treeGroup_OLEDragDrop"), error);
      return goods::Outcome::Failed(error);
    }
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  return goods::Outcome::Done();
}

goods::Outcome InsertGoodsLine(core::DbTool& db, goods::clsMtl& line, qint64 groupID) {
  if (line.Code.trimmed().isEmpty()) return goods::Outcome::Failed(QStringLiteral("编码不能为空！"));
  if (Exists(db, QStringLiteral("Select ID From Pub_CJB Where Code = ?"), {line.Code}))
    return goods::Outcome::Failed(QStringLiteral("编码") + line.Code + QStringLiteral("已经存在，请重新输入!"));
  if (line.GroupID == 0) line.GroupID = int(groupID);
  if (!goods::mdlMtl::AddEditMtl(line)) return goods::Outcome::Failed(QStringLiteral("商品保存失败！"));
  return goods::Outcome::Done();
}

bool ReadGoods(core::DbTool& db, qint64 id, goods::clsMtl& line) {
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID = ?"), {id});
  if (!rs || rs->Eof()) return false;
  line = goods::clsMtl();
  line.Serial(true, *rs);
  return true;
}

bool HasBillLines(core::DbTool& db, const QString& code) {
  // Goods sold only at the desk are used too: their stock went out there.
  return Exists(db, QStringLiteral("Select ID From JXC_IOCKCJB Where CLCode = ?"), {code}) ||
         Exists(db, QStringLiteral("Select ID From JXC_OrderCJB Where CLCode = ?"), {code}) ||
         (db.TableExists(QStringLiteral("Hotel_XFMX")) &&
          Exists(db, QStringLiteral("Select ID From Hotel_XFMX Where CLCode = ? And ") + bills::DeskGoodsLines(), {code}));
}

QString UsedGoodsQuestion() {
  return QStringLiteral(
      "该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！\n"
      "如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！\n"
      "管理员权限将可以对此修改，一定要修改该商品资料吗？");
}

QString AuditRightNeeded() {
  return QStringLiteral(
      "您需要商品资料审核权限，才能执行此操作！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

QStringList CodesInUse(core::DbTool& db, const QStringList& codes) {
  QStringList used;
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    if (HasBillLines(db, code) || Exists(db, QStringLiteral("Select ID From Hotel_XFMX Where CLCode = ?"), {code}) ||
        Exists(db, QStringLiteral("Select ID From SC_BOM Where Code = ? And ParentCode <> ?"), {code, code}))
      used << code;
  }
  return used;
}

goods::Outcome DeleteGoods(core::DbTool& db, const QList<qint64>& ids, QList<qint64>* deletedIds) {
  // The in-use test is part of the delete statement: a line added at another
  // desk after the user was asked still keeps the goods. Only the tables the
  // database has take part (an exchange file holds goods and groups only).
  QString unused;
  const std::pair<const char*, const char*> users[] = {
      {"JXC_IOCKCJB", "U.CLCode = Pub_CJB.Code"},
      {"JXC_OrderCJB", "U.CLCode = Pub_CJB.Code"},
      {"Hotel_XFMX", "U.CLCode = Pub_CJB.Code"},
      {"SC_BOM", "U.Code = Pub_CJB.Code And U.ParentCode <> Pub_CJB.Code"}};
  for (const auto& [table, link] : users)
    if (db.TableExists(QLatin1String(table)))
      unused += QStringLiteral(" And Not Exists (Select 1 From %1 As U Where %2)")
                    .arg(QLatin1String(table), QLatin1String(link));
  const bool pictures = db.TableExists(QStringLiteral("Pub_CJImg"));
  QList<qint64> wanted;
  for (qint64 id : ids)
    if (id > 0 && !wanted.contains(id)) wanted << id;
  QStringList used;
  QList<qint64> gone;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return goods::Outcome::Failed(db.LastError());
  auto failed = [&]() {
    const QString error = db.LastError();
    tx.Rollback();
    kGoodsRecordsLog.Error(QStringLiteral("ProcDelMtlInfo"), error);
    return goods::Outcome::Failed(error);
  };
  for (qint64 id : wanted) {
    if (!db.Execute(QStringLiteral("Delete From Pub_CJB Where ID = ?") + unused, {id})) return failed();
    if (db.RowsAffected() > 0) {
      if (pictures && !db.Execute(QStringLiteral("Delete From Pub_CJImg Where ObjID = ?"), {id})) return failed();
      gone << id;
      continue;
    }
    // Not deleted: gone already, or in use.
    const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From Pub_CJB Where ID = ?"), {id});
    if (!rs) return failed();
    if (!rs->Eof()) used << rs->Text(QStringLiteral("Code"));
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  if (deletedIds) *deletedIds = gone;
  if (!used.isEmpty())
    return goods::Outcome::Failed(QStringLiteral("下列商品已经被单据或者物料结构使用，不能删除：\n") +
                                  used.join(QLatin1Char('\n')));
  return goods::Outcome::Done();
}

}  // namespace catalogue
