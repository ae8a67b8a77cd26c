#include "doclist/Picking.h"

#include <algorithm>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/ListConfig.h"

namespace doclist {

namespace {

const core::ModuleLog kLog("dlgCustomer");

const QString kTechnicianBusy = QStringLiteral("只有处于闲状态的技师才能够上钟！");
const QString kRoomTaken = QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！");
const QString kReadFailed = QStringLiteral("读取记录失败，请查看错误日志！");

// The table of a list with a pick rule: its configured table when that is a
// valid name, else the one the rule is written for.
QString RuleTable(const ListConfig& c, const QString& fallback) {
  return core::DbTool::IsValidIdentifier(c.tableName) ? c.tableName : fallback;
}

// The record of the current row read by ID; null (logged) when the read fails.
core::RecordsetPtr ReadCurrent(core::DbTool& db, const QString& columns, const QString& table, qint64 id) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ") + columns + QStringLiteral(" From ") + table + QStringLiteral(" Where ID=?"),
                       {id});
  if (!rs) kLog.Error(QStringLiteral("ProcSelInsert"), table, db.LastError());
  return rs;
}

void Count(PickResult& r, fields::PickAnswer a) {
  if (a != fields::PickAnswer::NotHandled) ++r.handed;
}

PickResult Refused(const QString& why) {
  PickResult r;
  r.warning = why;
  return r;
}

}  // namespace

PickResult PickRecords(core::DbTool& db, const ListConfig& c, const fields::PickerTargetRef& caller,
                       const PickInput& in) {
  PickResult r;
  if (!c.hasParent || !in.current) return r;
  const PickRow& cur = *in.current;
  if (c.softID == kTechnicianList) {
    const core::RecordsetPtr rs =
        ReadCurrent(db, QStringLiteral("Code, Name, JSState, OrderNo"), RuleTable(c, QStringLiteral("YL_JS")), cur.id);
    if (!rs) return Refused(kReadFailed);
    // Only exactly "闲" is idle; a technician deleted meanwhile is none.
    if (rs->Eof() || rs->Text(QStringLiteral("JSState")) != QStringLiteral("闲")) return Refused(kTechnicianBusy);
    if (fields::PickerTarget* t = caller.get())
      Count(r, t->InsertMtlEx(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Name")),
                              rs->Text(QStringLiteral("OrderNo"))));
  } else if (c.softID == kRoomList) {
    const core::RecordsetPtr rs =
        ReadCurrent(db, QStringLiteral("Code, Name, State"), RuleTable(c, QStringLiteral("YL_Hotel")), cur.id);
    if (!rs) return Refused(kReadFailed);
    // An empty state counts as free.
    if (rs->Eof() || rs->Text(QStringLiteral("State")).trimmed().toDouble() != 0) return Refused(kRoomTaken);
    if (fields::PickerTarget* t = caller.get())
      Count(r, t->InsertMtlEx(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Name"))));
  } else {
    for (const PickRow& row : in.selected) {
      // The caller may close itself while it takes a row.
      if (fields::PickerTarget* t = caller.get()) Count(r, t->SetControlText(row.code, row.name, row.id));
      if (row.row > 0) r.removeRows << row.row;
    }
    std::sort(r.removeRows.begin(), r.removeRows.end(), std::greater<int>());
    r.removeRows.erase(std::unique(r.removeRows.begin(), r.removeRows.end()), r.removeRows.end());
  }
  r.close = c.isMulInsert == 0;
  return r;
}

PickResult PickGroup(const ListConfig& c, const fields::PickerTargetRef& caller, qint64 id, const QString& name) {
  PickResult r;
  if (!c.hasParent || id <= 0) return r;
  if (fields::PickerTarget* t = caller.get()) Count(r, t->SetSelGroup(id, name, c.tableGroup));
  return r;
}

}  // namespace doclist
