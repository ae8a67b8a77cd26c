/*
 * Decides what a property tab does and carries out its writes. The first functions are lookups:
 * they turn a tab, an operation or an order type into an action, a right, a table, a statement or
 * a caption. Throughout them a nonzero OrderType means that the tab's rows are bill lines, while
 * zero means that they live in the table named by ChildTableName. SavePropRemark and CopyPropRows
 * change data; the copy runs in one transaction and calls the caller's rules before and after each
 * insert.
 */
#include "doclist/PropRecords.h"

#include <QScopeGuard>
#include <QStringList>
#include <QVariantList>

#include "core/ModuleLog.h"
#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "params/BillTables.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"

namespace doclist {

namespace {

const core::ModuleLog kPropRecordsLog("frmDocument");

// 3651 keeps its rows under the bill kind 51.
int PropLineKind(int orderType) { return orderType == 3651 ? 51 : orderType; }

}  // namespace

PropAction PropActionOf(const clsProp& tab, int oper) {
  switch (tab.ControlType) {
    case 0:
    case 1:
    case 2:
    case 3:
      return PropAction::SaveForm;
    case kPropGrid:
      // Operations 2 and 3 share one answer, and OrderType picks between bill and record:
      // operation 3 on a tab with OrderType 48 gives AddEditBill if PropMayAddEdit agrees.
      // Operation 4 deletes, and others do nothing on a grid.
      if (oper == 2 || oper == 3) {
        if (!PropMayAddEdit(tab)) return PropAction::None;
        return tab.OrderType != 0 ? PropAction::AddEditBill : PropAction::AddEditRecord;
      }
      return oper == 4 && PropMayDelete(tab) ? PropAction::DeleteRows : PropAction::None;
    case kPropPictures:
      return PropAction::Pictures;
    case kPropRemark:
      return PropAction::SaveRemark;
    default:
      return PropAction::None;
  }
}

int PropActionRight(const clsProp& tab, PropAction action, int listRight) {
  // The bill's own right comes first, but only for editing bills and deleting rows. A bill kind
  // whose right is 0 falls through to the page's right.
  if (tab.OrderType != 0 && (action == PropAction::AddEditBill || action == PropAction::DeleteRows))
    if (const int bill = params::mdlSystem::GetOrderTypeMsgID(tab.OrderType); bill != 0) return bill;
  const int page = params::mdlSystem::GetPropPermID(tab.ID, tab.ControlType, tab.GridType);
  // The page's right counts only when HasRight confirms it; otherwise the caller gets the list's
  // right back.
  return page != 0 && params::mdlSystem::HasRight(page) ? page : listRight;
}

QString PropDependentTable(const clsProp& tab) {
  const QString t = tab.OrderType != 0 ? params::BillLineTable(PropLineKind(tab.OrderType)) : tab.ChildTableName;
  return core::DbTool::IsValidIdentifier(t) ? t : QString();
}

PropStatement PropSideStatement(const clsProp& tab, const QString& code, qint64 id) {
  PropStatement st;
  if (tab.OrderType != 0) {
    // Of the bill tabs only those with TabData 7 or 8 have a side statement. `ok` is set at the
    // very end, so callers must test it before using `sql`.
    if (tab.TabData != 7 && tab.TabData != 8) return st;
    const QString lines = params::BillLineTable(PropLineKind(tab.OrderType));
    if (!core::DbTool::IsValidIdentifier(lines) || code.isEmpty()) return st;
    st.sql = QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(lines) + QStringLiteral(" Where BillCode=?");
    st.params = {code};
  } else {
    // Child rows point to their record by its ID in PID, while bill lines point to their bill by
    // code. So this branch needs a positive `id` and the other a nonempty `code`.
    if (tab.GridChild == 0 || !core::DbTool::IsValidIdentifier(tab.ChildTableName) || id <= 0) return st;
    st.sql = QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(tab.ChildTableName) +
             QStringLiteral(" Where PID=?");
    st.params = {id};
  }
  st.ok = true;
  return st;
}

PropBillPartner PropBillPartnerOf(int orderType, const QString& mainName, const QString& mainCode) {
  PropBillPartner p;
  // Just one field is filled. The first group passes the main record's name as `vender`, 51 and
  // 3651 pass its code instead of its name, and all other kinds pass the name as `customer`.
  switch (orderType) {
    case 1:
    case 4:
    case 5:
    case 31:
    case 33:
      p.vender = mainName;
      break;
    case 51:
    case 3651:
      p.oldCode = mainCode;
      break;
    default:
      p.customer = mainName;
  }
  return p;
}

int PropBillOrderType(const clsProp& tab, const QString& rowOrderType, bool hasRow) {
  // Only a tab of kind 48 takes the kind from its current row: the text "31" gives 31, while an
  // empty text, "0" or one that is no number leaves 48.
  if (tab.OrderType != 48 || !hasRow) return tab.OrderType;
  bool ok = false;
  const int t = rowOrderType.trimmed().toInt(&ok);
  return ok && t != 0 ? t : tab.OrderType;
}

QString MemberCaption(int orderType, const QString& customer, const QString& memGrade, const QString& totalJE,
                      const QString& totalJF) {
  if (orderType != 46 && orderType != 47) return QString();
  return QStringLiteral("客户：") + customer + QStringLiteral(" 等级:") + memGrade + QStringLiteral(" 可用金额:") +
         totalJE + QStringLiteral(" 可用积分:") + totalJF;
}

bool SavePropRemark(core::DbTool& db, const QString& table, qint64 id, const QString& text) {
  if (!core::DbTool::IsValidIdentifier(table) || id <= 0) {
    kPropRecordsLog.Error(QStringLiteral("ProcProp"), table, QStringLiteral("no record to write the remark to"));
    return false;
  }
  const QString sql = QStringLiteral("Update ") + core::DbTool::QuoteIdentifier(table) +
                      QStringLiteral(" Set Remark=? Where ID=?");
  if (!db.Execute(sql, {text, id})) {
    kPropRecordsLog.Error(QStringLiteral("ProcProp"), QString::number(id), db.LastError());
    return false;
  }
  // An update that matches no row still succeeds as a statement, so the row count is what reveals
  // a record deleted meanwhile.
  if (db.RowsAffected() < 1) {
    kPropRecordsLog.Error(QStringLiteral("ProcProp"), QString::number(id), QStringLiteral("the record no longer exists"));
    return false;
  }
  return true;
}

PropCopyResult CopyPropRows(core::DbTool& db, const QString& table, const QList<qint64>& sourceIds,
                            const QList<qint64>& targetIds, qint64 currentId, const PropCopyRules& rules) {
  PropCopyResult r;
  if (!core::DbTool::IsValidIdentifier(table)) {
    r.error = QStringLiteral("属性表名称无效！");
    return r;
  }
  QList<qint64> targets;
  // Drops IDs that are not positive, the current record and repeats: with current 5, the choice 3,
  // 5, 3, 0, 8 leaves 3 and 8.
  for (qint64 t : targetIds)
    if (t > 0 && t != currentId && !targets.contains(t)) targets << t;
  QStringList marks;
  QVariantList ids;
  for (qint64 id : sourceIds) {
    marks << QStringLiteral("?");
    ids << id;
  }
  // Nothing to copy counts as success, as it does further down when none of the source rows exists
  // any more.
  if (targets.isEmpty() || ids.isEmpty()) {
    r.ok = true;
    return r;
  }
  const QString quoted = core::DbTool::QuoteIdentifier(table);
  const core::RecordsetPtr source = db.OpenRecordset(
      QStringLiteral("Select * From ") + quoted + QStringLiteral(" Where ID In (") + marks.join(QLatin1Char(',')) +
          QStringLiteral(") Order By ID"),
      ids);
  if (!source) {
    r.error = db.LastError();
    kPropRecordsLog.Error(QStringLiteral("PropPropCopy"), table, r.error);
    return r;
  }
  // The rows found are counted, not `sourceIds`, because some of those may be gone and the number
  // of new IDs depends on what is really copied.
  int rows = 0;
  for (source->MoveFirst(); !source->Eof(); source->MoveNext()) ++rows;
  if (rows == 0) {
    r.ok = true;
    return r;
  }
  const int idField = source->FieldIndex(QStringLiteral("ID")), objField = source->FieldIndex(QStringLiteral("ObjID"));
  if (idField < 0 || objField < 0) {
    r.error = QStringLiteral("属性表没有ID或ObjID字段！");
    return r;
  }
  // Opened before the IDs are fetched, so that fetching them, the inserts and the rules' own work
  // through `db` belong together. Every return before Commit gives up all of it.
  core::ScopedTransaction tx(db, core::ScopedTransaction::Nesting::Whole);
  if (!tx.ok()) {
    r.error = db.LastError();
    return r;
  }
  // One request covers the whole copy: 3 rows for 2 targets ask for 6 IDs, which `next` then hands
  // out one by one.
  qint64 next = dictionaries::mdlIndex::GetNextIDs(&db, table, QStringLiteral("ID"), rows * int(targets.size()));
  const core::RecordsetPtr target =
      db.OpenRecordset(QStringLiteral("Select * From ") + quoted + QStringLiteral(" Where 1=-1"));
  if (!target || next <= 0) {
    r.error = target ? QStringLiteral("无法取得新的编号！") : db.LastError();
    kPropRecordsLog.Error(QStringLiteral("PropPropCopy"), table, r.error);
    return r;
  }
  target->SetTable(table);
  QList<qint64> done;
  // Walks `targetIds` rather than `targets` to keep the progress in step with the choice, so
  // `done` is needed to stop a repeated ID from getting its rows twice. The guard also fires on
  // `continue`, before `i` grows: four chosen records report 0, 25, 50 and 75.
  for (int i = 0; i < targetIds.size(); ++i) {
    // The progress follows the chosen records, the skipped ones included.
    const auto report = qScopeGuard([&] { core::Progress::Value(qRound(i * 100.0 / targetIds.size())); });
    const qint64 t = targetIds[i];
    if (!targets.contains(t) || done.contains(t)) continue;
    done << t;
    for (source->MoveFirst(); !source->Eof(); source->MoveNext()) {
      bool ok = target->AddNew();
      for (int i = 0; ok && i < source->FieldCount(); ++i) {
        // These two must not come from the source row; they are set below to the new ID and the
        // target record.
        if (i == idField || i == objField) continue;
        ok = target->SetField(source->FieldName(i), source->Field(i));
      }
      const qint64 id = next++;
      ok = ok && target->SetField(QStringLiteral("ObjID"), t) && target->SetField(QStringLiteral("ID"), id);
      QString why;
      // `prepare` sees the filled row before it is stored and can still change it; `after` runs
      // once the row exists and gets its new ID. A nonempty text from either one ends the whole
      // copy.
      if (ok && rules.prepare) why = rules.prepare(db, *target, t);
      ok = ok && why.isEmpty() && target->Update();
      if (ok && rules.after) why = rules.after(db, id, t);
      if (!ok || !why.isEmpty()) {
        // A rule's own text is preferred, then the recordset's error, and the connection's error
        // comes last.
        r.error = !why.isEmpty()                   ? why
                  : target->LastError().isEmpty() ? db.LastError()
                                                  : target->LastError();
        // The rows inserted so far are not committed, so the count goes back to zero.
        r.written = 0;
        kPropRecordsLog.Error(QStringLiteral("PropPropCopy"), QString::number(t), r.error);
        return r;
      }
      ++r.written;
    }
  }
  if (!tx.Commit()) {
    r.error = db.LastError();
    r.written = 0;
    kPropRecordsLog.Error(QStringLiteral("PropPropCopy"), table, r.error);
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace doclist
