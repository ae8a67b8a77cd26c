/*
 * Fills the global lookup dictionaries from the account set's tables and uses the grade dictionary
 * to place members. InitSysComboList is the wide entry point: it loads the drop-down lists and
 * then calls InitSysParms for units, currencies and parameters. Each load clears its dictionary
 * before it queries, so a failed query leaves it empty instead of holding the previous set's rows.
 * Discount types and grades have their own loaders, and UpdateMemberGrade relies on the order in
 * which the grades were read.
 */
#include "params/ValueDicts.h"

#include <functional>

#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "core/ModuleLog.h"
#include "params/NumberText.h"
#include "params/ParmSet.h"

namespace params::mdlSystem {

namespace {

const core::ModuleLog kValueDictsLog(QStringLiteral("mdlSystem"));

// Units and currencies: "K" + name; a duplicate name keeps the first row.
QString LoadUnits(core::DbTool& db, const QString& table, KeyedList<clsUnit>& dict) {
  dict.Clear();
  QString lastBase;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Order By OrderNo").arg(table));
  if (!rs) {
    kValueDictsLog.Error(QStringLiteral("InitSysParms"), db.LastError());
    return lastBase;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    clsUnit u;
    u.BaseUnit = rs->Text(QStringLiteral("BaseUnit"));
    u.name = rs->Text(QStringLiteral("Name"));
    u.dXS = rs->Dec(QStringLiteral("XS"));
    // Taken from each row before the duplicate test, so the result is the BaseUnit of the last row
    // by OrderNo, even if that row is then rejected. It stays empty when the query fails or has no
    // rows.
    lastBase = u.BaseUnit;
    if (!dict.Add(QStringLiteral("K") + u.name, u))
      kValueDictsLog.Error(QStringLiteral("InitSysParms"), QStringLiteral("duplicate name in %1: %2").arg(table, u.name));
  }
  return lastBase;
}

// Discount types and grades: "K" + ID, name, a number as Value and a text as
// Code. A failure is logged and ends the load; the items read so far stay.
void LoadKeyedItems(core::DbTool& db, const QString& sql, const QString& valueField, const QString& procedure,
                    KeyedList<clsCalcParm>& dict, const std::function<QString(const core::Recordset&)>& code) {
  dict.Clear();
  core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) {
    kValueDictsLog.Error(procedure, db.LastError());
    return;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    clsCalcParm item;
    item.Key = QStringLiteral("K") + rs->Text(QStringLiteral("ID"));
    item.name = rs->Text(QStringLiteral("Name"));
    item.Value = NumberOf(rs->Field(valueField));
    item.Code = code(*rs);
    dict.Add(item.Key, item);
  }
}

}  // namespace

void InitSysComboList(core::DbTool& listDb) {
  gComboDict.Clear();
  if (core::RecordsetPtr rs = listDb.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Order By ID"))) {
    // Both tests are needed: older sets ignore the column, and a newer set may lack it. The
    // version is the global one, so it must already be set for `listDb`.
    const bool gated = core::gDBVer >= 13 && rs->HasField(QStringLiteral("NotDropDown"));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      if (gated && WholeNumber(rs->Field(QStringLiteral("NotDropDown"))) != 0) continue;
      clsCalcParm item;
      item.name = rs->Text(QStringLiteral("tblName"));
      item.Key = rs->Text(QStringLiteral("DataField"));
      if (item.Key.isEmpty()) item.Key = QStringLiteral("ID");
      item.Func = QStringLiteral("null");
      gComboDict.Add(rs->Text(QStringLiteral("Code")).toLower(), item);
    }
  } else {
    kValueDictsLog.Error(QStringLiteral("InitSysComboList"), listDb.LastError());
  }
  // Runs even when the list query failed, so units, currencies and parameters do not depend on it.
  InitSysParms(listDb);
  gSubVersion = 6;
}

void InitSysParms(core::DbTool& db) {
  LoadUnits(db, QStringLiteral("Sys_UnitTran"), gUnitDict);
  const QString base = LoadUnits(db, QStringLiteral("Sys_MoneyTran"), gMoneyDict);
  LoadPubParmSet(db);
  // An empty result, be it from a failed query, an empty table or a last row without a base, falls
  // back to this currency, so new goods lines have one.
  gBaseMoney = base.isEmpty() ? QStringLiteral("人民币") : base;
}

int GetIDByCode(core::DbTool& db, const QString& code, const QString& table) {
  // A table name cannot be bound like the code, so it is checked and quoted before it enters the
  // SQL text. An invalid name gives 0, like a code that is not found.
  if (!core::DbTool::IsValidIdentifier(table)) return 0;
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where Code=?").arg(core::DbTool::QuoteIdentifier(table)), {code});
  if (!rs || rs->Eof()) return 0;
  return int(WholeNumber(rs->Field(QStringLiteral("ID"))));
}

void InitYHType(core::DbTool& db) {
  LoadKeyedItems(db, QStringLiteral("Select * From Mem_YHType "), QStringLiteral("Agio"), QStringLiteral("InitYHType"),
                 gYHTypeDict, [](const core::Recordset& rs) { return rs.Text(QStringLiteral("YHType")); });
}

void InitMemGrade(core::DbTool& db) {
  // The descending order is a rule for UpdateMemberGrade, which takes the first grade that fits.
  LoadKeyedItems(db, QStringLiteral("Select * From Mem_Grade Order By Data Desc "), QStringLiteral("Data"),
                 QStringLiteral("InitMemGrade"), gMemGradeDict,
                 [](const core::Recordset& rs) {
                   // A grade without a discount rate charges full price, as
                   // choosing it on the member's form does.
                   const QVariant agio = rs.Field(QStringLiteral("Agio"));
                   if (agio.isNull() || agio.toString().trimmed().isEmpty()) return QStringLiteral("1");
                   return NumberOf(agio).toString();
                 });
}

bool UpdateMemberGrade(core::DbTool& db, qint64 memberID, core::Decimal amount) {
  // Grades are read once per run.
  if (gMemGradeDict.IsEmpty()) InitMemGrade(db);
  for (const QString& key : gMemGradeDict.Keys()) {
    const clsCalcParm* grade = gMemGradeDict.Item(key);
    // With thresholds 5000, 1000 and 0, an amount of 1000 skips 5000 and 1000, since neither is
    // strictly below it, and gets the grade of 0; 1000.01 gets the grade of 1000. An amount of 0
    // matches none.
    if (!(grade->Value < amount)) continue;
    return db.Execute(QStringLiteral("Update Member Set YHAgio=? ,MemGrade=? Where ID=?"),
                      {core::Decimal::LeadingNumber(grade->Code).toVariant(), grade->name, memberID});
  }
  return false;
}

}  // namespace params::mdlSystem
