/*
 * Keeps the Pub_ParmSet table and its in-memory copy in step. Loading an account set fills
 * gParmDict from the table, first stocking an empty table from the installed template or from
 * built-in rows, and then has gSystemParams read its members from that dictionary. Lookups answer
 * from the dictionary, and a code it lacks is stored with the caller's default. Writes go to the
 * table first and reach memory only after it accepts them. The template source therefore has to be
 * installed before the first load that meets an empty table.
 */
#include "params/ParmSet.h"

#include <QDate>

#include "core/DbGlobals.h"
#include "core/SeamRegistry.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

namespace {

// Installed by the program at start-up (the template of new account sets).
core::Seam<ParmTemplateSource> gTemplateSource("params", "SetParmTemplateSource");

// Pub_ParmSet in the layout of the shipped schema: Value is text, since
// parameters hold times ("06:00"), folders and lists.
const char* kCreateParmSet =
    "CREATE TABLE Pub_ParmSet (\n"
    "    ParentID INTEGER DEFAULT 0,\n"
    "    ID COUNTER,\n"
    "    Code VARCHAR(50),\n"
    "    Name VARCHAR(50),\n"
    "    OrderNo INTEGER DEFAULT 0,\n"
    "    Value MEMO DEFAULT '0',\n"
    "    IsSys INTEGER\n"
    ");\n";

// SetParm edits the first row this returns, so with duplicate codes the lowest ID is the one that
// changes.
const QString kSelectRow = QStringLiteral("Select * From Pub_ParmSet  Where Code=? Order By ID");

}  // namespace

void SetParmTemplateSource(ParmTemplateSource source) { gTemplateSource.Install(std::move(source)); }

// The returned function keeps its own copy of the opener and calls it only when a template is
// needed. It does not delete the database it gets, so ownership stays with the opener.
ParmTemplateSource ParmTemplateFromDb(std::function<core::DbTool*()> openTemplate) {
  return [openTemplate = std::move(openTemplate)](core::DbTool& target) -> bool {
    core::DbTool* tmp = openTemplate ? openTemplate() : nullptr;
    if (!tmp) return false;
    core::RecordsetPtr src = tmp->OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Order By ID"));
    if (!src) {
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadPubParmSet"), QString(),
                                   tmp->LastError());
      return false;
    }
    // Only the columns both tables have, so an older template still copies.
    // ID is left to the target, which numbers the rows in the template's
    // order (an explicit ID could collide with the target's own numbering).
    const QStringList have = target.TableColumns(QStringLiteral("Pub_ParmSet"));
    // Three parallel lists: plain names to read fields by, quoted names for the SQL, and one mark
    // per column. With Code and Value shared, the statement ends in "Values (?,?)" and each row
    // binds two values in that order.
    QStringList copied, cols, marks;
    for (const QString& c : src->FieldNames())
      if (have.contains(c, Qt::CaseInsensitive) && core::DbTool::IsValidIdentifier(c) &&
          c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
        copied << c;
        cols << core::DbTool::QuoteIdentifier(c);
        marks << QStringLiteral("?");
      }
    if (cols.isEmpty()) return false;
    const QString sql = QStringLiteral("Insert Into Pub_ParmSet (%1) Values (%2)").arg(cols.join(','), marks.join(','));
    core::ScopedTransaction tx(target);
    if (!tx.ok()) return false;
    for (src->MoveFirst(); !src->Eof(); src->MoveNext()) {
      QVariantList values;
      for (const QString& c : copied) values << src->Field(c);
      if (!target.Execute(sql, values)) break;
    }
    if (tx.Commit()) return true;
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadPubParmSet"), QString(),
                                 target.LastError());
    return false;
  };
}

void LoadPubParmSet(core::DbTool& db) {
  // An empty table is filled at most twice (template, then default rows), so
  // it is read at most three times.
  for (int read = 1;; ++read) {
    // Cleared on every pass, so when the read below fails the dictionary stays empty while the
    // members of gSystemParams keep what they held.
    gParmDict.clear();
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Where ParentID>=0 Order By ID"));
    if (!rs) {
      platform::Warn(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"));
      return;
    }
    if (rs->RecordCount() == 0) {
      // A template source can report success and still leave the table empty, for instance when
      // the template has no rows. This limit stops the loop then.
      if (read >= 3) return;
      const ParmTemplateSource* source = gTemplateSource.Use();
      if (!(source && (*source)(db))) {
        platform::Warn(QStringLiteral("系统检测到您的配置文件[") + QStringLiteral("tmptv.sys") +
                       QStringLiteral("]不是最新版本！请联系我们升级最新版本！"));
        InitParmSetTable(db);
      }
      continue;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const QString code = rs->Text(QStringLiteral("Code"));
      // The first row by ID wins: with AmountLen stored as "2" under ID 5 and "4" under ID 9, "2"
      // is kept.
      if (code.isEmpty() || gParmDict.contains(code)) continue;
      gParmDict.insert(code, rs->Text(QStringLiteral("Value")));
    }
    gSystemParams.ReadDict();
    return;
  }
}

bool AddParmRow(core::Recordset& rs, int parentID, const QString& code, const QString& value) {
  if (!rs.AddNew()) return false;
  rs.SetField(QStringLiteral("Code"), code);
  rs.SetField(QStringLiteral("ParentID"), parentID);
  rs.SetField(QStringLiteral("Value"), value);
  if (rs.Update()) return true;
  // Drops the pending row, as the same recordset is used for the rows that follow.
  rs.CancelUpdate();
  return false;
}

// A missing table is only created here and stays without rows; the default rows are added by a
// call that finds the table present.
void InitParmSetTable(core::DbTool& db) {
  if (!db.TableExists(QStringLiteral("Pub_ParmSet"))) {
    if (!db.ExecuteScript(QString::fromLatin1(kCreateParmSet)))
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("InitParmSetTable"), QString(),
                                   db.LastError());
    platform::MsgBox(QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"));
    return;
  }
  // The condition matches no row: the recordset serves only to append.
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Where 1=-1"));
  if (!rs) return;
  struct Row {
    int parent;
    const char* code;
    const char* value;
  };
  static const Row rows[] = {
      {1, "NeedAudit", "1"},    {1, "AllowSameMakeOrder", "1"}, {1, "AllowZeroKC", "1"},   {1, "AllowFKCJZ", "1"},
      {1, "THAutoCalcDD", "1"}, {1, "GoodsPriceCalcType", "0"}, {1, "AutoBuildLLD", "0"},  {1, "AmountLen", "2"},
      {1, "MoneyLen", "2"},     {2, "chkJF0", "1"},             {2, "chkJF1", "1"},        {2, "chkJF2", "1"},
      {2, "chkJF3", "1"},       {2, "txtJF0", "06:00"},         {2, "txtJF1", "12:00"},    {2, "txtJF2", "18:00"},
      {2, "txtJF3", "30"},      {2, "txtJF4", "1"},             {2, "txtJF5", "6"},        {2, "txtJF6", "00:00"},
      {2, "txtJF7", "5"},       {2, "txtJF8", "0"},
  };
  for (const Row& r : rows)
    AddParmRow(*rs, r.parent, QString::fromLatin1(r.code), QString::fromLatin1(r.value));
}

// A lookup can write: an unknown code is saved with `dft`, so later calls find it. `dft` is
// returned even when that save is refused.
QString GetParm(const QString& code, const QString& dft) {
  const auto it = gParmDict.constFind(code);
  if (it != gParmDict.constEnd()) return *it;
  SetParm(code, dft);
  return dft;
}

QString GetParm(core::DbTool& db, const QString& code, const QString& dft) {
  const auto it = gParmDict.constFind(code);
  if (it != gParmDict.constEnd()) return *it;
  SetParm(db, code, dft);
  return dft;
}

// Bypasses the dictionary and writes nothing. A failed read gives a null string and a missing row
// gives `dft`, so a caller can tell the two apart. It also finds rows with a negative ParentID,
// which LoadPubParmSet skips.
QString GetParmFromDB(core::DbTool& db, const QString& code, const QString& dft) {
  core::RecordsetPtr rs = db.OpenRecordset(kSelectRow, {code});
  if (!rs) return QString();
  if (rs->Eof()) return dft;
  return rs->Text(QStringLiteral("Value"));
}

bool SetParm(const QString& code, const QString& value, QString* error) {
  if (core::gDbAdo) return SetParm(*core::gDbAdo, code, value, error);
  // No account set open: there is no table to keep equal to.
  gParmDict.insert(code, value);
  gSystemParams.ReadDict(code);
  return true;
}

bool SetParm(core::DbTool& db, const QString& code, const QString& value, QString* error) {
  // Memory follows only what the table took: a refused write leaves both as
  // they were and says why.
  const auto fail = [&](const QString& why) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("SetParm"), code, why);
    if (error) *error = why;
    return false;
  };
  core::RecordsetPtr rs = db.OpenRecordset(kSelectRow, {code});
  if (!rs) return fail(db.LastError());
  // No row yet means a new one; otherwise the fields below change the existing row in place.
  if (rs->Eof()) {
    if (!rs->AddNew() || !rs->SetField(QStringLiteral("Code"), code)) return fail(rs->LastError());
  }
  if (!rs->SetField(QStringLiteral("Value"), value)) {
    rs->CancelUpdate();
    return fail(rs->LastError());
  }
  // LoadPubParmSet reads only ParentID>=0, so these rows stay out of the dictionary at the next
  // load, though the insert below still holds the value until then.
  if (code.startsWith(QLatin1String("fieldlist"))) rs->SetField(QStringLiteral("ParentID"), -1);
  if (!rs->Update()) {
    const QString why = rs->LastError();
    rs->CancelUpdate();
    return fail(why);
  }
  // gParmDict is the dictionary inside gSystemParams, so the new value must be in it before
  // ReadDict runs.
  gParmDict.insert(code, value);
  gSystemParams.ReadDict(code);
  return true;
}

// For 2024 and 2, the day before 2024-03-01 is the 29th, so leap years need no case of their own;
// December steps into January of the next year. `month` must be 1 to 12: 13 makes an invalid date
// and gives 0, while 0 gives 31.
int GetMonthDays(int year, int month) {
  // The day before the first of the following month.
  const QDate first = month == 12 ? QDate(year + 1, 1, 1) : QDate(year, month + 1, 1);
  return first.addDays(-1).day();
}

}  // namespace params::mdlSystem
