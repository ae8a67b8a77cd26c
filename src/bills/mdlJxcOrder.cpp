/*
 * Inserts, rewrites, deletes and voids bill headers in the account database. Inserts and edits
 * meet in AddEditOrder, which joins the caller's unit of work; deletes and voids go through
 * onStoredBill, which reads the stored code first and hands it to the statements that touch the
 * lines. The table names come from the order type, and front-desk kinds are refused before
 * anything is written. The order object is changed along the way, so a failed save has to put its
 * fields back.
 */
#include "bills/mdlJxcOrder.h"

#include <functional>

#include "bills/BillsContext.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "params/BillTables.h"
#include "params/OrderCode.h"

namespace bills::mdlJxc {

namespace {

// The code of the stored bill with this ID and order type; "" when none
// (nullopt when the query failed).
std::optional<QString> storedCode(core::DbTool& db, const QString& table, const clsOrder& order) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From %1 Where ID =? And OrderType =?").arg(table),
                                           {order.ID, order.OrderType()});
  if (!rs) return std::nullopt;
  return rs->Eof() ? QString() : rs->Text(QStringLiteral("Code"));
}

// Returns true when the caller must stop, having logged the refusal already, so callers just
// return false.
bool refuseFrontDesk(const clsOrder& order, const QString& procedure) {
  if (!params::IsFrontDeskOrderType(order.OrderType())) return false;
  goods::kJxcLog.Error(procedure, order.Code, QStringLiteral("前台单据(%1)由前台保存").arg(order.OrderType()));
  return true;
}

bool insertHeader(core::DbTool& db, const QString& table, clsOrder& order, qint32 drawnId) {
  core::RecordsetPtr rs = core::OpenNewRows(db, table);
  if (!rs || !rs->AddNew()) return false;
  // Without an ID drawn beforehand, each attempt takes the table's next one; 0 counts as a failed
  // draw and nothing is inserted.
  const int id = drawnId > 0 ? drawnId : dictionaries::mdlIndex::GetNextID(&db, table);
  if (id == 0) return false;
  rs->SetField(QStringLiteral("ID"), id);
  order.Serial(false, *rs);
  if (!rs->Update()) return false;
  // Set only after the row was written, so a failed attempt does not leave the order pointing at a
  // row that does not exist.
  order.ID = id;
  return true;
}

}  // namespace

bool AddOrder(clsOrder& order) { return AddEditOrder(order, 2); }
bool AddOrder(clsOrder& order, qint32 drawnId) { return AddEditOrder(order, 2, drawnId); }
bool EditOrder(clsOrder& order) { return AddEditOrder(order, 3); }

bool AddEditOrder(clsOrder& order, int mode, qint32 drawnId) {
  core::DbTool* db = AccountDb();
  const QString table = GetTableName(order.OrderType());
  // Only an insert needs a code from the caller: an edit finds its row by ID and order type. A
  // code of spaces counts as blank.
  if (mode == 2 && order.Code.trimmed().isEmpty()) return false;
  if (!db || table.isEmpty() || refuseFrontDesk(order, QStringLiteral("AddEditOrder"))) return false;
  // Kept because the steps below overwrite the order before it is known whether the unit succeeds.
  const int oldID = order.ID;
  const QString oldCode = order.Code;
  const QDateTime oldDate = order.BillDate;
  QString error;
  // Part of the caller's unit: a caller whose header failed gives up too.
  const bool ok = core::RunJoined(*db, false, [&] {
    if (mode == 2) {
      // Draws a replacement code from the kind's prefix and format, dated by the bill and not by
      // today.
      auto drawCode = [&]() {
        OrderListInfo info;
        InitOrderInfo(order.OrderType(), info);
        QString date = goods::values::DateText(order.BillDate);
        return params::mdlSystem::GetOrderCode(*db, order.OrderType(), info.PreCode, info.Format, date);
      };
      const params::CodedSave saved = params::SaveWithUniqueCode(
          *db, table, QStringLiteral("Code"), order.Code, drawCode, [&](const QString& code) {
            // The code being tried must be in the order before the insert, since the header row is
            // filled from the order's fields. A given drawnId serves every attempt, while 0 draws
            // a new ID each time.
            order.Code = code;
            return insertHeader(*db, table, order, drawnId);
          });
      if (!saved.ok) {
        error = saved.error;
        return false;
      }
      order.Code = saved.code;
    } else {
      core::RecordsetPtr rs = db->OpenRecordset(
          QStringLiteral("Select * From %1 Where ID =? And OrderType =?").arg(table), {order.ID, order.OrderType()});
      if (!rs) {
        error = db->LastError();
        return false;
      }
      // No row with this ID and order type: the edit fails without an error text of its own.
      if (rs->Eof()) return false;
      order.Serial(false, *rs);
      if (!rs->Update()) {
        error = rs->LastError();
        return false;
      }
      order.ID = int(rs->Int(QStringLiteral("ID")));
    }
    UpdateVenderCus(order);
    AddLogInfo(order, mode == 2 ? QStringLiteral("增加操作") : QStringLiteral("修改操作"));
    return true;
  });
  if (!ok) {
    if (!error.isEmpty() || !db->LastError().isEmpty())
      goods::kJxcLog.Error(QStringLiteral("AddEditOrder"), oldCode, error.isEmpty() ? db->LastError() : error);
    // Undoes what the attempts left in the order. For example, an order with code A whose insert
    // was retried under code B and then failed goes back to A and its former ID.
    order.ID = oldID;
    order.Code = oldCode;
    order.BillDate = oldDate;
  }
  return ok;
}

bool IsExistOrder(const clsOrder& order) {
  // The store gives both table and column, so front-desk kinds can be checked here although this
  // code refuses to save them.
  const params::BillCodeStore store = params::BillCodeStoreOf(order.OrderType());
  core::DbTool* db = AccountDb();
  if (order.Code.isEmpty() || store.isEmpty() || !db) return false;
  const auto taken = params::IsCodeTaken(*db, store.table, store.codeColumn, order.Code);
  if (!taken) {
    goods::kJxcLog.Error(QStringLiteral("IsExistOrder"), order.Code, db->LastError());
    return false;
  }
  return *taken;
}

namespace {

// Runs `work` (header table, line table, the stored code) on the stored bill
// found by the order's ID and order type; false, nothing done, when there is none.
bool onStoredBill(clsOrder& order, const QString& procedure,
                  const std::function<bool(core::DbTool&, const QString&, const QString&, const QString&)>& work) {
  core::DbTool* db = AccountDb();
  const QString table = GetTableName(order.OrderType());
  const QString lines = GetTableProp(order.OrderType());
  if (!db || table.isEmpty() || refuseFrontDesk(order, procedure)) return false;
  // Set once a stored code was read, so a failure is logged here only if it came after that point;
  // a bill that does not exist returns false quietly.
  bool found = false;
  const bool ok = RunUnit(*db, [&] {
    const auto code = storedCode(*db, table, order);
    // A blank stored code stops the work too: the statements on the lines match by BillCode, and a
    // blank one would hit whatever rows have no code.
    if (!code || code->isEmpty()) return false;
    found = true;
    // The work gets the code from the database, not order.Code, which may have been changed in
    // memory since the bill was loaded.
    return work(*db, table, lines, *code);
  });
  if (!ok && found) goods::kJxcLog.Error(procedure, order.Code, db->LastError());
  return ok;
}

}  // namespace

bool DelOrder(clsOrder& order) {
  return onStoredBill(order, QStringLiteral("DelOrder"),
                      [&](core::DbTool& db, const QString& table, const QString& lines, const QString& code) {
                        if (!db.Execute(QStringLiteral("Delete From %1 Where ID =?").arg(table), {order.ID})) return false;
                        // Kinds without a line table have an empty name here and skip this step.
                        // Returning false from any step fails the whole unit, header included.
                        if (!lines.isEmpty() &&
                            !db.Execute(QStringLiteral("Delete From %1 Where BillCode =?").arg(lines), {code}))
                          return false;
                        if (!db.Execute(QStringLiteral("Delete From JXC_OrderAuth Where BillCode =?"), {code})) return false;
                        AddLogInfo(order, QStringLiteral("删除操作"));
                        return true;
                      });
}

bool VoidOrder(clsOrder& order) {
  const bool ok = onStoredBill(
      order, QStringLiteral("VoidOrder"),
      [&](core::DbTool& db, const QString& table, const QString& lines, const QString& code) {
        if (!db.Execute(QStringLiteral("Update  %1 Set FlagE=-1 Where ID =?").arg(table), {order.ID})) return false;
        if (!lines.isEmpty() &&
            !db.Execute(QStringLiteral("Update %1 Set EditFlag=-1 Where BillCode =?").arg(lines), {code}))
          return false;
        AddLogInfo(order, QStringLiteral("作废操作"));
        return true;
      });
  // Changed only after the unit succeeded, so the object does not show a void bill whose stored
  // row is still live.
  if (ok) order.FlagE = -1;
  return ok;
}

}  // namespace bills::mdlJxc
