/*
 * Changes and reads goods records in Pub_CJB for the catalogue window. Moving and deleting run in
 * their own transaction and roll back when a statement fails, while DeleteUnusedGoods does the
 * deleting inside a transaction its caller holds, as DeleteGoods shows. What keeps a goods from
 * deletion is decided by bills::Namings, used both as a condition in the delete statement and as
 * the list of reasons shown to the user.
 */
#include "catalogue/GoodsRecords.h"

#include "bills/Namings.h"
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

// A query that cannot be opened counts as no row, so a caller cannot tell it from an empty result.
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
      // The error text is taken before the rollback, which runs on the same connection and could
      // replace it.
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
  // The line is reset before it is filled, so nothing of its former goods survives. When no record
  // is found the caller's line is left as it was.
  line = goods::clsMtl();
  line.Serial(true, *rs);
  return true;
}

bool HasBillLines(core::DbTool& db, const QString& code) {
  // Whatever keeps a goods makes it used: bills of every kind, the desk's
  // lines, stock, cost, another goods' bill of material.
  const std::optional<QList<bills::Keeper>> keepers = bills::KeepersOf(db, bills::RecordKind::Goods, {0, code, {}});
  return !keepers || !keepers->isEmpty();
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

std::optional<UnusedGoodsDelete> DeleteUnusedGoods(core::DbTool& db, const QList<qint64>& ids) {
  // What keeps a goods is asked in the delete statement: a line added at
  // another desk after the user was asked still keeps it. Only the tables
  // the database has take part (an exchange file holds goods and groups
  // only).
  const QString kept = bills::KeptCondition(db, bills::RecordKind::Goods, QStringLiteral("Pub_CJB"));
  UnusedGoodsDelete out;
  // Drops ids of 0 or less and repeats but keeps the order: 7, 0, 7, 9 becomes 7, 9. Without this
  // a kept goods passed twice would be named twice.
  QList<qint64> wanted;
  for (qint64 id : ids)
    if (id > 0 && !wanted.contains(id)) wanted << id;
  for (qint64 id : wanted) {
    // Read before the delete, because the parts and the message for a kept goods need the record's
    // key, which cannot be looked up once the row is gone.
    const std::optional<bills::RecordKey> record = bills::StoredRecord(db, bills::RecordKind::Goods, id);
    if (!record) continue;  // gone already
    if (!db.Execute(QStringLiteral("Delete From Pub_CJB Where ID = ? And Not ") + kept, {id})) return std::nullopt;
    // The affected rows decide between gone and kept. They must be read before DeleteParts runs
    // further statements on the same connection.
    if (db.RowsAffected() > 0) {
      // Its own parts go with it: pictures, extra prices, its own bill of
      // material, stock rows that hold nothing.
      if (!bills::DeleteParts(db, bills::RecordKind::Goods, *record)) return std::nullopt;
      out.gone << id;
      continue;
    }
    // No row was deleted, so the keepers are asked for now, only to name them in the message.
    const std::optional<QList<bills::Keeper>> keepers = bills::KeepersOf(db, bills::RecordKind::Goods, *record);
    if (!keepers) return std::nullopt;
    QStringList what;
    for (const bills::Keeper& k : *keepers) what << k.what;
    // Several keepers can carry the same wording; each wording is shown once.
    what.removeDuplicates();
    out.kept << record->key + QStringLiteral("（") + what.join(QStringLiteral("、")) + QStringLiteral("）");
  }
  return out;
}

// A Failed outcome does not mean that nothing was deleted. When some goods are kept, the others
// are already committed and listed in `deletedIds`, and the reason names the kept ones, so a
// caller has to refresh its list either way. `deletedIds` is written only after the commit and
// stays untouched when a statement fails.
goods::Outcome DeleteGoods(core::DbTool& db, const QList<qint64>& ids, QList<qint64>* deletedIds) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return goods::Outcome::Failed(db.LastError());
  const std::optional<UnusedGoodsDelete> done = DeleteUnusedGoods(db, ids);
  if (!done) {
    const QString error = db.LastError();
    tx.Rollback();
    kGoodsRecordsLog.Error(QStringLiteral("ProcDelMtlInfo"), error);
    return goods::Outcome::Failed(error);
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  if (deletedIds) *deletedIds = done->gone;
  if (!done->kept.isEmpty())
    return goods::Outcome::Failed(QStringLiteral("下列商品已经被单据、库存或者物料结构使用，不能删除：\n") +
                                  done->kept.join(QLatin1Char('\n')));
  return goods::Outcome::Done();
}

}  // namespace catalogue
