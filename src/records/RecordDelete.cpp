/*
 * Deletes list records together with what hangs on them, and decides beforehand whether the user
 * may touch them. ObjectDel and ObjectDelNull drive it from a grid: they collect rows, run the
 * refusal checks, ask the question, hand the rows to DeleteRecords and take them off the grid
 * after the commit. DeleteRecords first settles a plan of table relations and usage conditions,
 * then DeleteOne applies it record by record inside one transaction. The checks report through
 * optional strings, and a failure inside the transaction ends in a rollback with the reason in the
 * result.
 */
#include "records/RecordDelete.h"

#include <algorithm>

#include <QHash>

#include "bills/Namings.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExOrder.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace records {

namespace {

const core::ModuleLog kRecordDeleteLog(QStringLiteral("mdlDoc"));

// Quoting goes together with IsValidIdentifier: table and column names are spliced into the SQL
// text, so the entry points and ReadRelations check them before they get here, while values travel
// as bound parameters.
QString Q(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

QString BadName(const QString& name) { return QStringLiteral("表名或字段名无效: ") + name; }

// One group of related tables of a master table.
struct Relation {
  // Holds RelKey from SysTblRelD; one key column serves every table in the list.
  QString key;      // the column holding the master record's ID
  // Filled from RelKey2. When set, DeleteRelated also compares this column with the request's
  // gridType.
  QString typeKey;  // empty, or the column holding the record type
  QStringList tables;
};

// The relations of `table`; nullopt with the reason when they cannot be read
// or name something that is no identifier.
std::optional<QList<Relation>> ReadRelations(core::DbTool* sys, const QString& table, QString& reason) {
  QList<Relation> out;
  // An empty list is a valid answer and differs from nullopt, which makes DeleteRecords give up
  // before it writes anything.
  if (!sys) return out;  // no system database: no relations configured
  const core::RecordsetPtr rs =
      sys->OpenRecordset(QStringLiteral("Select * From SysTblRelD Where TableName = ?"), {table});
  if (!rs) {
    reason = sys->LastError();
    return std::nullopt;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    Relation r{rs->Text(QStringLiteral("RelKey")).trimmed(), rs->Text(QStringLiteral("RelKey2")).trimmed(), {}};
    // Blank pieces are dropped, so "A| B||" gives the two tables A and B.
    for (const QString& t : rs->Text(QStringLiteral("TableRel")).split(QLatin1Char('|'))) {
      if (!t.trimmed().isEmpty()) r.tables << t.trimmed();
    }
    // The key column joins the table names for one check, because both end up in the text of a
    // Delete. The type column may be empty and is therefore tested separately below.
    const QStringList names = QStringList(r.tables) << r.key;
    for (const QString& name : names) {
      if (!core::DbTool::IsValidIdentifier(name)) {
        reason = BadName(name);
        return std::nullopt;
      }
    }
    if (!r.typeKey.isEmpty() && !core::DbTool::IsValidIdentifier(r.typeKey)) {
      reason = BadName(r.typeKey);
      return std::nullopt;
    }
    out << r;
  }
  return out;
}

// Compares without regard to case, so a column stored as "pid" still counts as "PID".
bool HasColumn(core::DbTool& db, const QString& table, const QString& column) {
  const QStringList cols = db.TableColumns(table);
  return std::any_of(cols.begin(), cols.end(), [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
}

// Deletes the bills a property tab lists for the record, each through the
// bill delete (its lines and what it posted go with it).
bool DeleteTabBills(params::AccountSession& session, const PropTab& tab, qint64 id) {
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID From %1 Where ObjID = ?").arg(Q(tab.tableName)), {id});
  if (!rs) return false;
  // The IDs are read out completely before the first bill goes, so the loop does not walk a
  // recordset whose rows are being deleted.
  QList<int> bills;
  for (; !rs->Eof(); rs->MoveNext()) bills << int(rs->Int(QStringLiteral("ID")));
  for (int billID : bills) {
    bills::clsOrder order;
    order.SetOrderType(tab.orderType);
    order.ID = billID;
    // Stops at the first bill that cannot be deleted. Bills already gone in this loop come back
    // through the rollback in DeleteRecords.
    if (!bills::mdlJxc::DeleteOrderPosted(session, order)) return false;
  }
  return true;
}

// What DeleteRecords finds out once per request, so that DeleteOne need not look up relations and
// columns again for each record. detailByPID is worked out only when dependents go and a detail
// table is named.
struct DeletePlan {
  QList<Relation> relations;
  bool detailByPID = false;
  bool codeColumn = false;
  // A kind of record that rows name (bills::Namings): the condition that
  // keeps one, written into its delete.
  std::optional<bills::RecordKind> kind;
  // The SQL condition that is true for a record still in use; filled only when kind is set, and
  // negated in DeleteOne.
  QString kept;
};

// The rows of the related tables and the approval steps of one record.
bool DeleteRelated(core::DbTool& db, const DeleteRequest& rq, const DeletePlan& plan, qint64 id) {
  for (const Relation& rel : plan.relations) {
    for (const QString& t : rel.tables) {
      QString sql = QStringLiteral("Delete From %1 Where %2 = ?").arg(Q(t), Q(rel.key));
      QVariantList params{id};
      // Without the type condition, rows of another record type that happen to carry the same ID
      // would be deleted too.
      if (!rel.typeKey.isEmpty()) {
        sql += QStringLiteral(" And %1 = ?").arg(Q(rel.typeKey));
        params << rq.gridType;
      }
      if (!db.Execute(sql, params)) return false;
    }
  }
  return true;
}

// Records per statement of the deletes made for many records at once.
constexpr int kDeleteChunk = 400;

// The approval rows of the deleted records: their steps, their rows in the
// approvers' work list and their review rows; a chunk of records per
// statement; the first record of a chunk that failed in `failedAt`.
bool DeleteApprovalSteps(core::DbTool& db, const DeleteRequest& rq, const QList<RecordRow>& deleted, qsizetype& failedAt) {
  // The three statements share one parameter list: the record type first, then the IDs of the
  // chunk. A statement added here must keep that order.
  static const char* const kApprovalRows[] = {"Delete From OA_AuthStep Where DBID = ? And ObjID In (%1)",
                                              "Delete From OA_FlowAuthList Where DBID = ? And ObjID In (%1)",
                                              "Delete From HT_Auth Where OrderType = ? And OrderID In (%1)"};
  // With 900 deleted records the chunks start at 0, 400 and 800 and hold 400, 400 and 100 IDs; the
  // number of marks follows n, so it matches the bound IDs in the short last chunk too.
  for (qsizetype from = 0; from < deleted.size(); from += kDeleteChunk) {
    const qsizetype n = std::min<qsizetype>(kDeleteChunk, deleted.size() - from);
    QVariantList values{rq.gridType};
    for (qsizetype i = from; i < from + n; ++i) values << deleted[i].id;
    const QStringList marks(n, QStringLiteral("?"));
    for (const char* sql : kApprovalRows)
      if (!db.Execute(QString::fromLatin1(sql).arg(marks.join(QLatin1Char(','))), values)) {
        // This is an index into `deleted`, not a record ID. The caller uses it to name a record in
        // the message, although any record of the chunk may have caused the failure.
        failedAt = from;
        return false;
      }
  }
  return true;
}

// Why the records may not go: the first one that bills, settlements, top-ups,
// stock or another record's rows name; empty when none is.
std::optional<QString> KeptRefusal(core::DbTool& db, bills::RecordKind kind, const QList<RecordRow>& rows) {
  // Three outcomes have to be told apart: nullopt when the usage could not be read, an empty
  // string when nothing keeps the rows, and otherwise the text for the first kept row. A row
  // without a stored record is passed over.
  for (const RecordRow& row : rows) {
    const std::optional<bills::RecordKey> record = bills::StoredRecord(db, kind, row.id);
    if (!record) continue;
    const auto keepers = bills::KeepersOf(db, kind, *record);
    if (!keepers) return std::nullopt;
    bills::RecordKey shown = *record;
    // Falls back to the name from the list so that the message can still say which record is
    // meant.
    if (shown.name.isEmpty()) shown.name = row.name;
    if (const QString why = bills::KeptRefusal(kind, shown, *keepers); !why.isEmpty()) return why;
  }
  return QString();
}

// Runs inside the transaction of DeleteRecords and does not roll back itself. On false, `kept`
// holds a text when the record is still in use; when it is empty, the caller reports the
// database's last error instead.
bool DeleteOne(params::AccountSession& session, const DeleteRequest& rq, const DeletePlan& plan, const RecordRow& row,
               QString& kept) {
  core::DbTool& db = session.db();
  if (plan.kind) {
    // The rows that keep the record are asked in the delete itself: one
    // written at another desk after the question keeps it too.
    const std::optional<bills::RecordKey> record = bills::StoredRecord(db, *plan.kind, row.id);
    if (!db.Execute(QStringLiteral("Delete From %1 Where ID = ? And Not %2").arg(Q(rq.table), plan.kept), {row.id}))
      return false;
    // The record was found just before, so zero affected rows means that the condition held it
    // back. RowsAffected must be read before another statement runs. A record that was already
    // missing is not an error and counts as deleted.
    if (record && db.RowsAffected() == 0) {
      const auto keepers = bills::KeepersOf(db, *plan.kind, *record);
      kept = keepers ? bills::KeptRefusal(*plan.kind, *record, *keepers) : QString();
      // The fallback covers keepers that cannot be read or that yield no text; `kept` must not
      // stay empty here, or the caller would report a database error.
      if (kept.isEmpty()) kept = QStringLiteral("记录已被使用，不能删除！");
      return false;
    }
    // Its own parts go with it.
    if (record && !bills::DeleteParts(db, *plan.kind, *record)) return false;
  } else if (!db.Execute(QStringLiteral("Delete From %1 Where ID = ?").arg(Q(rq.table)), {row.id})) {
    return false;
  }
  if (rq.withRelated && !DeleteRelated(db, rq, plan, row.id)) return false;
  if (rq.withDependents) {
    for (const PropTab& tab : rq.tabs) {
      // Bills go through their own delete first. The plain delete by ObjID that follows takes
      // whatever rows of the tab's table still point to the record.
      if (tab.orderType != 0 && !DeleteTabBills(session, tab, row.id)) return false;
      // A tab may list the master table itself; its rows are then not deleted by ObjID.
      if (tab.tableName.compare(rq.table, Qt::CaseInsensitive) != 0 &&
          !db.Execute(QStringLiteral("Delete From %1 Where ObjID = ?").arg(Q(tab.tableName)), {row.id}))
        return false;
    }
    if (!rq.detailTable.isEmpty()) {
      if (plan.detailByPID) {
        if (!db.Execute(QStringLiteral("Delete From %1 Where PID = ?").arg(Q(rq.detailTable)), {row.id})) return false;
      } else if (!row.code.isEmpty()) {
        // Detail rows found by the code only while no other record carries it.
        bool shared = false;
        // The record itself is already deleted at this point. If records 5 and 6 share a code and
        // both are selected with 6 last, deleting 6 still finds 5 and leaves the detail rows;
        // deleting 5 then counts 0 and removes them.
        if (plan.codeColumn) {
          const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From %1 Where Code = ? And ID <> ?").arg(Q(rq.table)),
                                       {row.code, row.id});
          // An invalid result means that the count failed; going on would treat the code as
          // unshared and delete the detail rows.
          if (!n.isValid()) return false;
          shared = n.toLongLong() > 0;
        }
        if (!shared &&
            !db.Execute(QStringLiteral("Delete From %1 Where BillCode = ?").arg(Q(rq.detailTable)), {row.code}))
          return false;
      }
    }
  }
  return true;
}

}  // namespace

namespace {

// The refusal for the record at the recordset's current row.
std::optional<QString> RowRefusal(params::AccountSession& session, bool operDenied, const QString& table,
                                  const core::Recordset& rs) {
  QString name = rs.Text(QStringLiteral("Name"));
  if (rs.HasField(QStringLiteral("Title"))) name = rs.Text(QStringLiteral("Title"));
  // Stands before the operDenied test, so the admin user is refused even to someone who holds the
  // operation right.
  if (table.toLower() == QLatin1String("sys_users") && name.toLower() == QLatin1String("admin"))
    return QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！");
  // The approval state and the maker matter only to users without the operation right; others
  // leave here.
  if (!operDenied) return std::nullopt;
  // AuthStatus only shows that the table takes part in approval; the decision rests on AuthResult.
  // An empty result or "未通过" lets the record through to the maker test.
  if (rs.HasField(QStringLiteral("AuthStatus"))) {
    const QString result = rs.Text(QStringLiteral("AuthResult"));
    if (!result.isEmpty() && result != QStringLiteral("未通过"))
      return name + QStringLiteral("已提交审核，不能修改或删除！\n如果想要删除该记录，除非取得相应的审核权限\n"
                                   "或请下阶段审核不通过退回，修改后重新提交！");
  }
  const QString maker = rs.Text(QStringLiteral("BillMan"));
  // Applies only while OnlyOperMe is 1, and a record without a maker is open to everyone.
  if (session.params().OnlyOperMe == 1 && !maker.isEmpty() && maker != session.user().name)
    return QStringLiteral("该单据由[") + maker +
           QStringLiteral("]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！");
  return std::nullopt;
}

// Turns a failed read into a refusal, so a record that could not be examined is not taken for an
// allowed one.
QString ReadRefusal(core::DbTool& db, const QString& table) {
  kRecordDeleteLog.Error(QStringLiteral("IsCanEditDelRs"), table, db.LastError());
  return QStringLiteral("记录读取失败，不能修改或删除：") + db.LastError();
}

// Records read per statement by the selection's check.
constexpr int kCheckChunk = 400;

}  // namespace

std::optional<QString> EditRefusal(params::AccountSession& session, int msgID, qint64 id, const QString& table) {
  if (!core::DbTool::IsValidIdentifier(table)) return BadName(table);
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where ID = ?").arg(Q(table)), {id});
  if (!rs) return ReadRefusal(db, table);
  if (rs->Eof()) return std::nullopt;
  return RowRefusal(session, params::mdlSystem::IsOperDenied(msgID, 5), table, *rs);
}

// Selected rows no longer in the table produce no refusal, just as in EditRefusal. A failed read
// of one chunk refuses the whole selection.
std::optional<QString> SelectionRefusal(params::AccountSession& session, int msgID, const QList<RecordRow>& rows,
                                        const QString& table) {
  if (!core::DbTool::IsValidIdentifier(table)) return BadName(table);
  core::DbTool& db = session.db();
  const bool operDenied = params::mdlSystem::IsOperDenied(msgID, 5);
  // Read in chunks, then judged in the selection's order so the first
  // refused row is the one named.
  QHash<qint64, QString> refused;
  // The query has no Order By, so its rows may come in any order; the refusals are therefore kept
  // by ID and looked up in selection order afterwards.
  for (qsizetype from = 0; from < rows.size(); from += kCheckChunk) {
    const qsizetype n = std::min<qsizetype>(kCheckChunk, rows.size() - from);
    QVariantList ids;
    ids.reserve(n);
    for (qsizetype i = from; i < from + n; ++i) ids << rows[i].id;
    QStringList marks(n, QStringLiteral("?"));
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select * From %1 Where ID In (%2)").arg(Q(table), marks.join(QLatin1Char(','))), ids);
    if (!rs) return ReadRefusal(db, table);
    for (; !rs->Eof(); rs->MoveNext())
      if (const auto r = RowRefusal(session, operDenied, table, *rs)) refused.insert(rs->Int(QStringLiteral("ID")), *r);
  }
  for (const RecordRow& row : rows) {
    const auto it = refused.constFind(row.id);
    if (it != refused.constEnd()) return *it;
  }
  return std::nullopt;
}

bool IsCanEditDelRs(params::AccountSession& session, int msgID, qint64 id, const QString& table) {
  const auto refusal = EditRefusal(session, msgID, id, table);
  if (refusal) platform::Warn(*refusal);
  return !refusal;
}

bool CanEditSelRows(params::AccountSession& session, int msgID, const QList<RecordRow>& rows, const QString& table) {
  if (rows.isEmpty()) return false;
  const auto refusal = SelectionRefusal(session, msgID, rows, table);
  if (refusal) platform::Warn(*refusal);
  return !refusal;
}

DeleteResult DeleteRecords(params::AccountSession& session, const DeleteRequest& rq, const QList<RecordRow>& rows) {
  DeleteResult out;
  core::DbTool& db = session.db();
  QStringList names{rq.table};
  if (!rq.detailTable.isEmpty()) names << rq.detailTable;
  // The tab names are used in SQL only when dependents are deleted, so they are checked only then.
  if (rq.withDependents)
    for (const PropTab& tab : rq.tabs) names << tab.tableName;
  for (const QString& name : names) {
    if (!core::DbTool::IsValidIdentifier(name)) {
      out.reason = BadName(name);
      return out;
    }
  }
  DeletePlan plan;
  // With related rows switched off this is an empty list instead of nullopt, which leaves nullopt
  // to mean that reading the relations failed.
  const auto relations = rq.withRelated ? ReadRelations(rq.sysDb ? rq.sysDb : core::gDbSys.get(), rq.table, out.reason)
                                        : std::optional<QList<Relation>>(QList<Relation>());
  if (!relations) {
    kRecordDeleteLog.Error(QStringLiteral("ObjectDelRelated"), rq.table, out.reason);
    return out;
  }
  plan.relations = *relations;
  if (rq.withDependents && !rq.detailTable.isEmpty()) plan.detailByPID = HasColumn(db, rq.detailTable, QStringLiteral("PID"));
  plan.codeColumn = HasColumn(db, rq.table, QStringLiteral("Code"));
  plan.kind = bills::KindOfTable(rq.table);
  if (plan.kind) {
    plan.kept = bills::KeptCondition(db, *plan.kind, rq.table);
    // Refused with its reason before anything is written.
    const std::optional<QString> refusal = KeptRefusal(db, *plan.kind, rows);
    if (!refusal) {
      out.reason = QStringLiteral("无法读取记录的使用情况：") + db.LastError();
      kRecordDeleteLog.Error(QStringLiteral("ObjectDel"), rq.table, out.reason);
      return out;
    }
    if (!refusal->isEmpty()) {
      out.reason = *refusal;
      return out;
    }
  }

  core::ScopedTransaction tx(db);
  if (!tx.ok()) {
    out.reason = db.LastError();
    return out;
  }
  QString kept;
  // Ends the run for one failed record. The text is put together before the rollback, while
  // LastError still belongs to the failed statement, and the deleted list is emptied because those
  // records come back.
  const auto refuse = [&](const RecordRow& row) {
    out.reason = !kept.isEmpty() ? kept
                                 : QStringLiteral("删除[") + row.code + row.name + QStringLiteral("]失败：") + db.LastError();
    out.deleted.clear();
    tx.Rollback();
    kRecordDeleteLog.Error(QStringLiteral("ObjectDel"), rq.table, out.reason);
    return out;
  };
  QList<RecordRow> done;
  QList<bills::mdlJxc::LogEntry> log;
  // Goes from the last row to the first, so out.deleted comes out in the reverse of the
  // selection's order. `done` grows in the same order, and failedAt is an index into `done`, not
  // into `rows`.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    if (!DeleteOne(session, rq, plan, *it, kept)) return refuse(*it);
    out.deleted << it->id;
    done << *it;
    log << bills::mdlJxc::LogEntry{it->code, QStringLiteral("删除"), QStringLiteral("删除") + it->code + it->name};
  }
  // What every record leaves behind in tables of its own kind goes in a few
  // statements for the whole selection: its approval steps and its log row.
  qsizetype failedAt = 0;
  if (rq.withRelated && !DeleteApprovalSteps(db, rq, done, failedAt)) return refuse(done[failedAt]);
  bills::mdlJxc::AddLogRows(db, log, 1);
  // What depends on the deleted rows is recomputed in the same unit of work.
  if (rq.afterDelete && !rq.afterDelete()) {
    out.reason = QStringLiteral("更新相关数据失败：") + db.LastError();
    out.deleted.clear();
    tx.Rollback();
    kRecordDeleteLog.Error(QStringLiteral("ObjectDel"), rq.table, out.reason);
    return out;
  }
  if (!tx.Commit()) {
    out.reason = db.LastError();
    out.deleted.clear();
    kRecordDeleteLog.Error(QStringLiteral("ObjectDel"), rq.table, out.reason);
    return out;
  }
  out.ok = true;
  return out;
}

namespace {

// Removes from the bottom up: taking row 3 out first would move row 5 to 4, and the next removal
// would hit the wrong row. The list is a copy, so sorting leaves the caller's order alone.
void RemoveGridRows(grid::FlexGridModel& grid, QList<RecordRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const RecordRow& a, const RecordRow& b) { return a.gridRow > b.gridRow; });
  for (const RecordRow& row : rows) grid.RemoveItem(row.gridRow);
}

}  // namespace

DeleteResult ObjectDel(params::AccountSession& session, const DeleteRequest& rq, grid::FlexGridModel& grid) {
  // Here and at the other early exits the result has ok false and an empty reason, which callers
  // can read as nothing done rather than as a failed delete.
  if (rq.msgID != 0 && params::mdlSystem::IsWriteDeniedMsg(rq.msgID, 4)) return {};
  const QList<RecordRow> rows = SelectedRows(grid);
  if (!CanEditSelRows(session, rq.msgID, rows, rq.table)) return {};
  if (rq.lock)
    for (const RecordRow& row : rows)
      if (const std::optional<QString> refusal = rq.lock(row.id)) {
        if (!refusal->isEmpty()) platform::Warn(*refusal);
        return {};
      }
  QString caption;
  QVector<int> asked;
  if (!grid::mdlGridEx::ShowDelMsg(grid, caption, asked)) return {};
  // Takes the rows read before the question, so the records deleted are the ones that were checked
  // and locked.
  DeleteResult result = DeleteRecords(session, rq, rows);
  if (!result.ok) {
    platform::Warn(QStringLiteral("删除失败，没有删除任何记录！\n") + result.reason);
    return result;
  }
  RemoveGridRows(grid, rows);
  return result;
}

QString DelNullQuestion(int count) {
  return QStringLiteral("是否删除名称为空的[%1]条记录？删除后数据将不可恢复！").arg(count);
}

DeleteResult ObjectDelNull(params::AccountSession& session, int msgID, grid::FlexGridModel& grid, const QString& table,
                           const QString& key) {
  DeleteResult out;
  if (msgID != 0 && params::mdlSystem::IsWriteDeniedMsg(msgID, 4)) return out;
  const int col = grid.ColIndex(key);
  // A grid without the key column ends quietly; otherwise no cell could be judged blank.
  if (col < 0) return out;
  QList<RecordRow> blank;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, col).trimmed().isEmpty()) blank << RowAt(grid, r);
  if (blank.isEmpty()) return out;
  if (!platform::AskYesNo(DelNullQuestion(int(blank.size())))) return out;
  // Records the user may not change, and records that bills, top-ups or
  // stock name, are left.
  const std::optional<bills::RecordKind> kind = bills::KindOfTable(table);
  QList<RecordRow> allowed;
  for (const RecordRow& row : blank) {
    // Rows are filtered one by one because DeleteRecords refuses a whole request over a single
    // kept record; here the others should still go.
    if (EditRefusal(session, msgID, row.id, table)) continue;
    if (kind) {
      const std::optional<QString> kept = KeptRefusal(session.db(), *kind, {row});
      // A record whose usage cannot be read is skipped like one that is in use.
      if (!kept || !kept->isEmpty()) continue;
    }
    allowed << row;
  }
  DeleteRequest rq;
  rq.msgID = msgID;
  rq.table = table;
  // Switching both off leaves tab rows, detail rows, configured relations and approval rows alone.
  // The parts of a known record kind are still removed, since DeleteOne does that regardless of
  // these flags.
  rq.withDependents = false;
  rq.withRelated = false;
  out = DeleteRecords(session, rq, allowed);
  if (!out.ok) {
    platform::Warn(QStringLiteral("删除失败，没有删除任何记录！\n") + out.reason);
    return out;
  }
  RemoveGridRows(grid, allowed);
  int first = 0, last = 0;
  grid::mdlGridEx::RefreshOrderNo(grid, first, last, true, &session.db(), table);
  // Counts refused and used records together: with 10 blank rows and 7 allowed, the message says
  // 3.
  if (allowed.size() < blank.size())
    platform::Warn(QStringLiteral("[%1]条记录您无权删除或已被使用，已经跳过！").arg(blank.size() - allowed.size()));
  return out;
}

}  // namespace records
