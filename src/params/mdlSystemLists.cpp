/*
 * Turns configuration rows into bar lists, dictionaries and column lists. Each function that
 * queries opens its own recordset and walks it once; the dictionary fillers add to what the caller
 * passes in, so several calls can build up one dictionary. Missing connections and failed queries
 * end in an empty string rather than a message.
 */
#include "params/mdlSystemLists.h"

#include "core/DbGlobals.h"
#include "core/db/Recordset.h"

namespace params::mdlSystem {

using core::DbTool;

QString GetTypeNameList(const QString& code, const QString& table, const QString&) {
  if (!core::gDbAdo) return {};
  core::RecordsetPtr rs;
  if (!table.isEmpty()) {
    // A table name can't be bound as a parameter, so it is checked as an identifier and quoted
    // before it joins the SQL text.
    if (!DbTool::IsValidIdentifier(table)) return {};
    rs = core::gDbAdo->OpenRecordset(QStringLiteral("Select *  From %1 Order By OrderNo").arg(DbTool::QuoteIdentifier(table)));
  } else {
    // The grids ask by their column key in lower case ("department" for the
    // list "Department"): codes compare without regard to case on every engine.
    rs = core::gDbAdo->OpenRecordset(
        QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON "
                       "Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where Lower(Pub_TypeList.Code) = ? "
                       "Order By Pub_TypeDetail.OrderNo"),
        {code.toLower()});
  }
  if (!rs) return {};
  QString p;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const QString name = rs->Text(QStringLiteral("Name"));
    if (!name.isEmpty()) p += '|' + name;
  }
  // The extra bar means that splitting the result at the bars gives two empty entries before the
  // first name.
  return '|' + p;
}

// A row whose column is empty still adds its bar, so the values A, empty and C give "|A||C" and
// entries stay in step with the rows. GetTypeNameList skips empty names instead.
QString GetGridDispList(int gridType, CalcParmDict& dict, const QString& column) {
  if (!core::gDbSys) return {};
  auto rs = core::gDbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType = ? Order By OrderNo"), {gridType});
  if (!rs) return {};
  QString s;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // A column the table lacks adds nothing for its row.
    if (rs->HasField(column)) s += '|' + rs->Text(column);
    const QString key = rs->Text(QStringLiteral("Key"));
    const QString caption = rs->Text(QStringLiteral("Caption"));
    if (!key.isEmpty() && !caption.isEmpty() && !dict.Exists(key)) {
      auto item = std::make_shared<clsCalcParm>();
      item->Key = key;
      item->name = caption;
      dict.Add(key, item);
    }
  }
  // Only applies when no row added anything, as each addition starts with a bar.
  if (!s.startsWith('|')) s.prepend('|');
  return s;
}

QString GetFieldKeyByCaption(const CalcParmDict& dict, const QString& caption) {
  if (caption.isEmpty()) return {};
  for (int i = 0; i < dict.Count(); ++i) {
    const auto item = dict.ItemAt(i);
    if (item && item->name == caption) return item->Key;
  }
  return {};
}

// The result is in dict; the returned text is empty on success and on failure alike.
QString LoadIDNameDict(DbTool& db, const QString& table, CalcParmDict& dict) {
  if (!DbTool::IsValidIdentifier(table)) return {};
  auto rs = db.OpenRecordset(QStringLiteral("Select * From %1  Order By OrderNo").arg(DbTool::QuoteIdentifier(table)));
  if (!rs) return {};
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const QString id = rs->Text(QStringLiteral("ID"));
    if (id.isEmpty()) continue;
    const QString key = id + 'K';
    // For a repeated ID the first row in OrderNo order wins: a second row with ID 5 finds "5K"
    // taken and is dropped.
    if (dict.Exists(key)) continue;
    auto item = std::make_shared<clsCalcParm>();
    item->Key = key;
    item->name = rs->Text(QStringLiteral("Name"));
    dict.Add(key, item);
  }
  return {};
}

QString GetTableFieldList(const QString& table) {
  if (table.isEmpty() || !core::gDbAdo || !DbTool::IsValidIdentifier(table)) return {};
  // The condition is false for every row, so the query brings back the column structure without
  // any data.
  auto rs = core::gDbAdo->OpenRecordset(QStringLiteral("Select * From %1 Where 1=-1").arg(DbTool::QuoteIdentifier(table)));
  if (!rs) return {};
  QStringList fields;
  // 205 is ADO's type number for long binary data.
  for (int i = 0; i < rs->FieldCount(); ++i)
    if (rs->FieldAdoType(i) != 205) fields << rs->FieldName(i);
  return fields.join(',');
}

}  // namespace params::mdlSystem
