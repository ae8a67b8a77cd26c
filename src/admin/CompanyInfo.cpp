/*
 * Reads and edits the Sys_Info rows of an account set directly in the database, with no copy kept
 * between calls. Database failures go through fail, which logs them, while broken rules go through
 * refuse, which just hands the reason back. Callers get false or 0 in both cases and can show the
 * error text.
 */
#include "admin/CompanyInfo.h"

#include <limits>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"

namespace admin {

namespace {

bool fail(const QString& procedure, const QString& why, QString* error) {
  core::mdlFile::WriteErrorLog(QStringLiteral("dlgSysInfo"), procedure, QString(), why);
  if (error) *error = why;
  return false;
}

// Not logged, since a refusal is an answer to the user's input and not a fault.
bool refuse(const QString& why, QString* error) {
  if (error) *error = why;
  return false;
}

QString codeOf(core::DbTool& db, int id) {
  return db.Scalar(QStringLiteral("Select Code From Sys_Info Where ID=?"), {id}).toString();
}

}  // namespace

bool IsNamedInfoCode(const QString& code) {
  // Entries must be upper case, as the argument is trimmed and upper-cased before the lookup: "
  // zylb " is found as ZYLB.
  static const QStringList named{"CORPNAME",     "CORPADDRESS",  "CORPTEL", "CORPFAX", "CORPPOST",
                                 "CORPWEBURL",   "MOBILE",       "LINKMAN", "CORPBANKNAME",
                                 "CORPBANKNUMBER", "ZYLB",       "RGNTYPE", "PROJTYPE"};
  return named.contains(code.trimmed().toUpper());
}

bool LoadCompanyInfo(core::DbTool& db, QList<InfoRow>& rows, QString* error) {
  rows.clear();
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID, Code, Name, Cont, IsOrg From Sys_Info Order By OrderNo, ID"));
  if (!rs) return fail(QStringLiteral("LoadSysInfo"), db.LastError(), error);
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    InfoRow r{int(params::WholeNumber(rs->Field(QStringLiteral("ID")))), rs->Text(QStringLiteral("Code")),
              rs->Text(QStringLiteral("Name")), rs->Text(QStringLiteral("Cont")), rs->Text(QStringLiteral("IsOrg"))};
    const QString upper = r.code.trimmed().toUpper();
    // Blanks the value in the returned row alone; the one in the table stays as it is.
    if (upper == QLatin1String("RGNTYPE") || upper == QLatin1String("PROJTYPE")) r.cont.clear();
    rows << r;
  }
  return true;
}

bool SetInfoCell(core::DbTool& db, int id, const QString& column, const QString& value, QString* error) {
  // The name is placed into the statement as text, because a column can't be bound as a parameter.
  // This exact comparison is what keeps other columns out.
  if (column != QLatin1String("Name") && column != QLatin1String("Cont"))
    return refuse(QStringLiteral("该列不能修改！"), error);
  if (column == QLatin1String("Cont") && codeOf(db, id).trimmed() == QLatin1String("ZYLB"))
    return refuse(QStringLiteral("该参数不能修改！"), error);
  // The column name comes from the two above, never from input.
  if (!db.Execute(QStringLiteral("Update Sys_Info Set %1=? Where ID=?").arg(column), {value, id}))
    return fail(QStringLiteral("grdPage_ValidateEdit"), db.LastError(), error);
  // The update succeeds even if no row has this ID, so the row count tells whether the row still
  // existed.
  if (db.RowsAffected() != 1) return refuse(QStringLiteral("该参数已经不存在！"), error);
  return true;
}

int AddInfo(core::DbTool& db, const QString& code, const QString& name, QString* error) {
  const QString c = code.trimmed();
  // The comma expression runs refuse for its message and then returns 0, the value that stands for
  // no new row.
  if (c.isEmpty()) return refuse(QStringLiteral("参数代码不能为空！"), error), 0;
  // Compared in upper case on both sides, so corpname is refused when CORPNAME exists.
  const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From Sys_Info Where Upper(Code)=?"), {c.toUpper()});
  if (!n.isValid()) return fail(QStringLiteral("ProcDelCLInfo"), db.LastError(), error), 0;
  if (n.toInt() > 0) return refuse(QStringLiteral("参数代码[") + c + QStringLiteral("]已经存在，请重新输入！"), error), 0;
  // The ID draw, the lookup of the highest order and the insert share one transaction, so they
  // take effect together.
  core::ScopedTransaction tx(db);
  const std::optional<qint64> id = tx.ok() ? core::DrawIds(db, QStringLiteral("Sys_Info"), QStringLiteral("ID")) : std::nullopt;
  // The drawn ID is 64 bits wide but is returned as int, so anything above 2147483647 is refused
  // before it could be cut short.
  if (!id || *id > std::numeric_limits<qint32>::max()) return fail(QStringLiteral("ProcDelCLInfo"), db.LastError(), error), 0;
  // One past the highest order puts the row last: with 7 as the maximum it gets 8.
  const int order = int(params::WholeNumber(db.Scalar(QStringLiteral("Select Max(OrderNo) From Sys_Info")))) + 1;
  if (!db.Execute(QStringLiteral("Insert Into Sys_Info (ID, Code, Name, Cont, OrderNo) Values (?, ?, ?, '', ?)"),
                  {*id, c, name.trimmed(), order}) ||
      !tx.Commit())
    return fail(QStringLiteral("ProcDelCLInfo"), db.LastError(), error), 0;
  return int(*id);
}

bool DeleteInfo(core::DbTool& db, int id, QString* error) {
  // The code is looked up by ID, so the check relies on what is stored and not on what a window
  // shows.
  const QString code = codeOf(db, id);
  if (IsNamedInfoCode(code)) return refuse(QStringLiteral("参数[") + code + QStringLiteral("]是系统使用的参数，不能删除！"), error);
  if (!db.Execute(QStringLiteral("Delete From Sys_Info Where ID=?"), {id}))
    return fail(QStringLiteral("ProcDelCLInfo"), db.LastError(), error);
  return true;
}

bool SaveInfoOrder(core::DbTool& db, const QList<int>& ids, QString* error) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(QStringLiteral("tbrTop_ButtonClick"), db.LastError(), error);
  // Position decides the number: ids {7, 3} give row 7 order 1 and row 3 order 2. Rows missing
  // from the list keep their old number, so pass the complete list.
  for (int i = 0; i < ids.size(); ++i)
    if (!db.Execute(QStringLiteral("Update Sys_Info Set OrderNo=? Where ID=?"), {i + 1, ids[i]}))
      return fail(QStringLiteral("tbrTop_ButtonClick"), db.LastError(), error);
  if (!tx.Commit()) return fail(QStringLiteral("tbrTop_ButtonClick"), db.LastError(), error);
  return true;
}

}  // namespace admin
