/*
 * Fills a drop-down list with the values that belong to a field. LoadCmbList reduces the field to
 * a base name, then picks a master table, a special list or a fixed list by that name. Branches
 * that return end there; the others go on to DictionaryStep, which appends the values found
 * through Pub_TypeList. The helpers append to what the combo holds, so the caller decides through
 * clearFirst whether old entries stay, except for users with limited warehouses. The rate list
 * comes from a source that other code registers through SetRateListSource.
 */
#include "params/ValueLists.h"

#include <QHash>
#include <QSet>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"

namespace params {

namespace {

// A function-local static is built on first use, so a source can be registered during start-up
// whatever the order in which other globals are built.
RateListSource& rateSource() {
  static RateListSource source;
  return source;
}

bool OneOf(const QString& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (code == QLatin1String(c)) return true;
  return false;
}

// A master-table list: the display column with the row ID as stored number,
// then the remembered choice. A failed query or no rows adds nothing.
void FillBySql(core::DbTool& db, ComboTarget& combo, const QString& sql, const QVariantList& params = {},
               const QString& display = QStringLiteral("Name")) {
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlControl"), QStringLiteral("LoadComboListBySql"),
                                 display + QLatin1Char('|') + sql, db.LastError());
    return;
  }
  // Returning here also skips RestoreChoice, so an empty table leaves the combo's present choice
  // alone.
  if (rs->RecordCount() == 0) return;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // The number is attached by the index AddItem returns, not by a running count, because the
    // combo may already hold entries.
    const int i = combo.AddItem(rs->Text(display));
    combo.SetItemData(i, WholeNumber(rs->Field(QStringLiteral("ID"))));
  }
  combo.RestoreChoice();
}

void FillByTable(core::DbTool& db, ComboTarget& combo, const QString& table) {
  FillBySql(db, combo, QStringLiteral("Select * From ") + table + QStringLiteral(" Order By OrderNo"));
}

// The values of the dictionary whose Pub_TypeList.Code is `code` (any case).
void DictionaryStep(core::DbTool& db, ComboTarget& combo, const QString& code, bool dataAsNumber) {
  // Only the first matching header is used. Without one the combo keeps its entries and its tag.
  core::RecordsetPtr head =
      db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where LCase(Code) =?"), {code.toLower()});
  if (!head || head->Eof()) return;
  const QString tbl = head->Text(QStringLiteral("tblName")).trimmed();
  // An empty table name means the values lie in Pub_TypeDetail. Only its rows get a stored number
  // and an owner; rows of another table are added by name alone.
  const bool detail = tbl.isEmpty() || tbl.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0;
  QString sql;
  QVariantList params;
  if (!tbl.isEmpty()) {
    // The table name comes from a database row and is joined into the SQL text, so one that is not
    // a plain identifier is logged and the list left as it is.
    if (!core::DbTool::IsValidIdentifier(tbl)) {
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), tbl,
                                   QStringLiteral("invalid table name"));
      return;
    }
    sql = QStringLiteral("SELECT * From ") + core::DbTool::QuoteIdentifier(tbl) + QStringLiteral(" Order By  OrderNo");
  } else {
    sql = QStringLiteral(
        "SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L ON D.ObjID = L.ID "
        " Where LCase(L.Code) =? Order By L.OrderNo,D.OrderNo");
    params << code.toLower();
  }
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), sql, db.LastError());
    return;
  }
  // Ends as the ObjID of the last detail row. It stays 0, and the tag becomes "0", when there are
  // no rows or they come from another table.
  qint64 dictID = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int i = combo.AddItem(rs->Text(QStringLiteral("Name")));
    if (!detail) continue;
    combo.SetItemData(i, WholeNumber(rs->Field(dataAsNumber ? QStringLiteral("Data") : QStringLiteral("ID"))));
    dictID = WholeNumber(rs->Field(QStringLiteral("ObjID")));
  }
  combo.SetTag(QString::number(dictID));
  // Payment lists open with their first entry chosen. skmode and fkmode both arrive here as
  // SFKMode, which is why the code is compared in lower case.
  if (code.toLower() == QLatin1String("sfkmode") && combo.ListCount() > 0) combo.SetListIndex(0);
}

void Warehouses(core::DbTool& db, ComboTarget& combo) {
  // An empty condition means no limit on warehouses, while any other text is put into the Where
  // clause as it stands.
  const QString filter = mdlSystem::GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0);
  if (filter.isEmpty()) {
    FillBySql(db, combo, QStringLiteral("Select * From JXC_CK   Order By OrderNo"));
    return;
  }
  // A limited user gets only the allowed warehouses, the first chosen.
  combo.Clear();
  FillBySql(db, combo, QStringLiteral("Select * From JXC_CK where ") + filter + QStringLiteral("  Order By OrderNo"));
  // Runs after FillBySql, so it overrides the choice that RestoreChoice put back there.
  if (combo.ListCount() > 0) combo.SetListIndex(0);
}

void Rates(ComboTarget& combo) {
  QList<ListCombo::Item> rates;
  // The first pair of parentheses fetches the registered source, the second calls it. With none
  // registered the list holds one default entry with the value 0.
  if (rateSource()) rates = rateSource()();
  else rates << ListCombo::Item{QStringLiteral("缺省计费"), 0};
  for (const auto& r : rates) combo.SetItemData(combo.AddItem(r.text), r.data);
  if (combo.ListCount() > 0) combo.SetListIndex(0);
}

void RecordTypes(ComboTarget& combo) {
  // These rows are read from the system database, not from the account set handed to LoadCmbList,
  // so the list stays empty while that database is closed.
  core::DbTool* sys = core::gDbSys.get();
  if (!sys) return;
  QVariantList ids;
  const QString marks = BindNumberList(gDBIDIndex, ids);
  // Without numbers the condition would read "In ()", which is not valid SQL.
  if (marks.isEmpty()) return;
  FillBySql(*sys, combo, QStringLiteral("Select * From DBTblList Where ID In (") + marks + QStringLiteral(")"), ids,
            QStringLiteral("Caption"));
}

}  // namespace

// Folds variants of a field into one name so that LoadCmbList needs one branch for them: "reqman"
// and "lyman" both give "empman". Names outside the map come back unchanged, in their own case, so
// callers that compare must lower the result.
QString BaseFieldName(const QString& field) {
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> m;
    const auto add = [&m](const char* base, std::initializer_list<const char*> names) {
      for (const char* n : names) m.insert(QString::fromLatin1(n), QString::fromLatin1(base));
    };
    add("knowledge", {"jyknowledge"});
    add("empman", {"empman", "lrman", "reqman", "bxman", "lyman", "wxman", "pzman"});
    add("bgman", {"bgman", "newbgman", "linkman"});
    add("address", {"newaddress", "address", "sgaddress", "syaddress"});
    add("useteam", {"newteam", "oldteam"});
    add("vender", {"jsdw", "vender", "fbvender", "factory", "skcorp"});
    add("department", {"wxdepartment", "jsdepartment", "indepartment", "outdepartment", "usedepartment",
                       "newdepartment", "olddepartment"});
    add("projname", {"newprojname", "oldprojname"});
    return m;
  }();
  return map.value(field.toLower(), field);
}

// Replaces the earlier source; an empty one brings back the default entry in Rates.
void SetRateListSource(RateListSource source) { rateSource() = std::move(source); }

}  // namespace params

namespace params::mdlSystem {

void LoadCmbList(ComboTarget* combo, const QString& fieldCode, bool clearFirst, int context) {
  if (!combo) return;
  // Clearing is still honoured without an open account set, so the combo does not go on showing
  // entries of a closed one.
  if (!core::gDbAdo) {
    if (clearFirst) combo->Clear();
    return;
  }
  LoadCmbList(*core::gDbAdo, combo, fieldCode, clearFirst, context);
}

void LoadCmbList(core::DbTool& db, ComboTarget* combo, const QString& fieldCode, bool clearFirst, int context) {
  if (!combo) return;
  ComboTarget& c = *combo;
  if (clearFirst) c.Clear();
  const QString code = BaseFieldName(fieldCode).toLower();
  // The branches test the base name, but the dictionary is looked up by the field's own code
  // unless a branch renames it: "newaddress" is tested as "address" and looked up as "newaddress".
  QString dictCode = fieldCode;

  if (code == QLatin1String("flowcurstep")) {
    // Any other context goes on to the dictionary step.
    if (context == 6085) return FillBySql(db, c, QStringLiteral("Select * From OA_FlowDetail where ObjID=1 Order By OrderNo"));
  } else if (code == QLatin1String("billman")) {
    FillBySql(db, c, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"));
    // Set after the fill so that the logged-in user's name replaces a choice restored by
    // FillBySql.
    c.SetText(gUserName);
    return;
  } else if (OneOf(code, {"inck", "outck", "ckname", "ckset"})) {
    return Warehouses(db, c);
  } else if (code == QLatin1String("color")) {
    return FillBySql(db, c, QStringLiteral("Select * From FZ_Color Order By OrderNo"));
  } else if (code == QLatin1String("sizeex")) {
    return FillBySql(db, c, QStringLiteral("Select * From FZ_Size Order By OrderNo"));
  } else if (code == QLatin1String("memcardtype")) {
    return FillBySql(db, c, QStringLiteral("Select * From Mem_CardType Order By OrderNo"));
  } else if (OneOf(code, {"inaccount", "outaccount", "accountcode", "accountname"})) {
    return FillBySql(db, c, QStringLiteral("Select * From Pub_Bank Order By OrderNo"));
  } else if (OneOf(code, {"pzempman", "oldempman", "newempman", "empman"})) {
    return FillBySql(db, c, QStringLiteral("Select Top 80 ID,Code,Name  From Sys_Users Order By ID"));
  } else if (OneOf(code, {"customer", "j_corpname"})) {
    // One setting decides whether members or customers are offered. The row limits differ, 80 and
    // 50, so a name missing from the list may still exist in the table.
    return FillBySql(db, c,
                     gMemberAsCustomer == 1 ? QStringLiteral("Select Top 80 ID,Code,Name From Member")
                                            : QStringLiteral("Select Top 50 ID,Code,Name From Pub_Customer"));
  } else if (OneOf(code, {"vender", "fbvender", "y_corpname"})) {
    // Does not return, so dictionary values stored under the field's code follow the vendors. The
    // branches for ztid and sccj work the same way.
    FillBySql(db, c, QStringLiteral("Select Top 80 ID,Code,Name From Pub_Vender"));
  } else if (code == QLatin1String("ztid")) {
    FillByTable(db, c, QStringLiteral("GZ_ZTB"));
  } else if (code == QLatin1String("yhtype")) {
    return FillByTable(db, c, QStringLiteral("Mem_YHType"));
  } else if (code == QLatin1String("memgrade")) {
    return FillByTable(db, c, QStringLiteral("Mem_Grade"));
  } else if (code == QLatin1String("ratetype")) {
    return Rates(c);
  } else if (code == QLatin1String("sizegroupid") || code == QLatin1String("colorgroupid")) {
    const bool size = code == QLatin1String("sizegroupid");
    // Added before the query, so the "no group" entry with the value 0 comes first and is there
    // even when the table is empty or cannot be read.
    c.SetItemData(c.AddItem(size ? QStringLiteral("无尺码组设置") : QStringLiteral("无颜色组设置")), 0);
    return FillBySql(db, c, size ? QStringLiteral("Select * From FZ_SizeGroup ") : QStringLiteral("Select * From FZ_ColorGroup "));
  } else if (code == QLatin1String("changetype")) {
    // A context other than 0 narrows the list to rows with that InOutType; 0 lists them all.
    if (context != 0)
      return FillBySql(db, c, QStringLiteral("Select * From Pub_TypeDetail Where InOutType=? And ObjID=72 Order By OrderNo"),
                       {context});
    return FillBySql(db, c, QStringLiteral("Select * From Pub_TypeDetail Where  ObjID=72 Order By OrderNo"));
  } else if (code == QLatin1String("sccj")) {
    FillByTable(db, c, QStringLiteral("SC_CJB"));
  } else if (code == QLatin1String("projname")) {
    // With the setting off, control leaves the chain and the project names come from the
    // dictionary.
    if (core::gHTProjName == 1) return FillBySql(db, c, QStringLiteral("Select ID,Code,Name From HTB Order By BeginDate Desc "));
  } else if (code == QLatin1String("flowid")) {
    return FillByTable(db, c, QStringLiteral("OA_FlowList"));
  } else if (code == QLatin1String("dbid")) {
    return RecordTypes(c);
  } else if (code == QLatin1String("department")) {
    // Account sets below version 15 take their departments from the dictionary.
    if (core::gDBVer >= 15) return FillBySql(db, c, QStringLiteral("Select * From Sys_UGroup Order By ParentID,ID"));
  } else if (code == QLatin1String("permid")) {
    return FillBySql(db, c, QStringLiteral("Select * From Sys_PermGroup Order By ParentID,ID"));
  } else if (code == QLatin1String("clcode")) {
    // Returns at once, so this field gets neither table rows nor dictionary values.
    return;
  } else if (OneOf(code, {"headship", "oldheadship", "newheadship"})) {
    // This and the renamings below match the aliases of LookedUpCode in TypeListLookup.cpp. Change
    // both together, or the list shown and the ID from GetTypeListID will belong to different
    // dictionaries.
    dictCode = QStringLiteral("HeadShip");
  } else if (code == QLatin1String("pyzw")) {
    dictCode = QStringLiteral("headship");
  } else if (OneOf(code, {"tech", "zcname"})) {
    dictCode = QStringLiteral("Tech");
  } else if (code == QLatin1String("zzmm")) {
    dictCode = QStringLiteral("Visage");
  } else if (OneOf(code, {"skmode", "fkmode"})) {
    dictCode = QStringLiteral("SFKMode");
  } else if (OneOf(code, {"certtype", "idclass"})) {
    dictCode = QStringLiteral("certtype");
  } else {
    bool thenDictionary = true;
    // The dictionary is skipped only if AddFixedList returns true and has also cleared the flag.
    // The flag starts as true, so a field without a fixed list goes on to the dictionary.
    if (AddFixedList(c, code, context, &thenDictionary) && !thenDictionary) return;
  }
  // For memcerttype the entries store the Data column as their number; other fields store the row
  // ID.
  DictionaryStep(db, c, dictCode, code == QLatin1String("memcerttype"));
}

}  // namespace params::mdlSystem
