/*
 * Fills a newly created account set and replaces its goods. DBInitMtl writes the company rows and
 * password hashes over one connection, closes it and hands the same three arguments to
 * DBImportMtl, which opens the set again and swaps groups and goods inside one transaction.
 * configureAccountSet lets both work on a file or a server, as gDBType says. Neither returns a
 * result: a set that does not open is passed over silently, and failures in the password and
 * import steps go to the error log.
 */
#include "core/mdlSystemInitMtl.h"

#include <QList>
#include <QPair>

#include "core/DataFileGlobals.h"
#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/db/DbPasswords.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "core/mdlSystemTables.h"

namespace core::mdlSystem {

namespace {
const QString kInitMtlModule = QStringLiteral("mdlSystem");
// DBImportMtl and copyTable log under this name too, so an entry for DBInitMtl may come from an
// import run alone.
const QString kInitMtlProc = QStringLiteral("DBInitMtl");

// Only sets the connection up; the caller opens it. With gDBType 0, userName and dbName are
// ignored and the password comes from AccountSetDbPassword, not gDBPwd.
void configureAccountSet(DbTool& db, const QString& location, const QString& userName, const QString& dbName) {
  if (gDBType != 0) {
    db.SetDbType(1);
    db.SetFileName(location);
    db.SetDBName(dbName);
    db.SetUserName(userName);
    db.SetPassword(gDBPwd);
  } else {
    db.SetDbType(0);
    db.SetFileName(location);
    db.SetPassword(AccountSetDbPassword());
  }
}

// The template's rows carry an empty Pwd; no account set keeps a password
// column that reads as "no password", so each row, group rows too, gets a
// salted hash of "".
void hashEmptyPasswords(DbTool& db) {
  const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users"));
  if (!rs) {
    mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, QStringLiteral("Sys_Users"), db.LastError());
    return;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // Rows that hold a password or hash are skipped, so a second run changes nothing already set;
    // a row that fails is logged and the rest still go on.
    if (!rs->Text(QStringLiteral("Pwd")).isEmpty()) continue;
    if (!db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"),
                    {PasswordHash::Make(QString()), rs->Field(QStringLiteral("ID"))}))
      mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, QStringLiteral("Sys_Users"), db.LastError());
  }
}

// Empties `table` in the target and copies the source's rows into it.
bool copyTable(DbTool& source, DbTool& target, const QString& table, const QString& caption,
               const QString& location) {
  // The source is read before the target is emptied, so a goods file without this table leaves the
  // target's rows alone.
  const RecordsetPtr rs = source.OpenRecordset(QStringLiteral("Select * From ") + table);
  if (!rs) {
    mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, location + QStringLiteral("无商品资料，不是一个正确的商品库"),
                           source.LastError());
    return false;
  }
  target.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where 1=1"));
  // 1=-1 matches no row: dest brings only the columns, ready for CopyRecords to add rows.
  const RecordsetPtr dest = target.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  if (!dest) {
    mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, location, target.LastError());
    return false;
  }
  Progress::On(caption);
  rs->MoveFirst();
  CopyRecords(*rs, *dest);
  return true;
}
}  // namespace

QList<QPair<QString, QString>> NewAccountSetCompanyInfo() {
  // QStringLiteral("") binds as the empty text; a null QString would bind as Null.
  return {
      {QStringLiteral("CorpName"), QStringLiteral("Tivasko软件")},
      {QStringLiteral("CorpAddress"), QStringLiteral("浙江省杭州市西湖区文三路100号")},
      {QStringLiteral("CorpTel"), QStringLiteral("0571-88880000")},
      {QStringLiteral("CorpFax"), QStringLiteral("0571-88880001")},
      {QStringLiteral("CorpPost"), QStringLiteral("310012")},
      {QStringLiteral("CorpWebUrl"), QStringLiteral("https://www.tivasko.example")},
      {QStringLiteral("Mobile"), QStringLiteral("")},
      {QStringLiteral("LinkMan"), QStringLiteral("")},
      {QStringLiteral("CorpBankName"), QStringLiteral("中国工商银行杭州文三路支行")},
      {QStringLiteral("CorpBankNumber"), QStringLiteral("8888888")},
  };
}

void DBInitMtl(const QString& location, const QString& userName, const QString& dbName) {
  DbTool db;
  configureAccountSet(db, location, userName, dbName);
  if (!db.Open()) return;
  // An Update adds no rows, so a Code that Sys_Info lacks is passed over. Values bind in the order
  // of the question marks, hence cont before code.
  for (const auto& [code, cont] : NewAccountSetCompanyInfo())
    db.Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code=?"), {cont, code});
  hashEmptyPasswords(db);
  db.Close();
  DBImportMtl(location, userName, dbName);
}

void DBImportMtl(const QString& location, const QString& userName, const QString& dbName) {
  WaitCursor wait;
  const QString path = mdlFile::JoinPathInside(DataFolder(), gDftDBMtlFile.trimmed());
  DbTool source;
  source.SetDbType(0);
  source.SetFileName(path);
  source.SetPassword(AccountSetDbPassword());
  DbTool target;
  configureAccountSet(target, location, userName, dbName);
  if (path.isEmpty() || !source.Open() || !target.Open()) return;

  // The template's goods go only when the file's goods have all come over.
  ScopedTransaction tx(target);
  if (!tx.ok()) {
    mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, location, target.LastError());
    return;
  }
  // Leaving without Commit makes tx undo the deletions and the rows copied so far, groups
  // included; copyTable has already logged why.
  if (!copyTable(source, target, QStringLiteral("Pub_CJGroup"), QStringLiteral("开始导入分组信息"), location)) return;
  if (!copyTable(source, target, QStringLiteral("Pub_CJB"), QStringLiteral("开始导入商品资料信息"), location)) return;
  if (!tx.Commit()) mdlFile::WriteErrorLog(kInitMtlModule, kInitMtlProc, location, target.LastError());
}

}  // namespace core::mdlSystem
