#pragma once
// The queries of the code pickers: goods (Pub_CJB) or the rows of a lookup
// table whose code, name or short name contains the typed text, and the
// grid type each lookup table's pop-up is laid out with. The typed text is
// bound as a value, its "%" and "_" matching themselves.

#include <optional>

#include <QString>
#include <QVariantList>

namespace grid::mdlGridEx {

struct CodeLookupQuery {
  QString sql;
  QVariantList params;
  QString table;     // where a confirmed code must exist
  int gridType = 0;  // the pop-up's layout; 0 none
};

// Goods whose Code, Name or SName contains the text, by code; laid out by
// grid type 4.
CodeLookupQuery GoodsCodeQuery(const QString& typed);
// Rows of a lookup table (a name from configuration) whose Code, Name or
// SName contains the text and which meet `condition` (SQL from the caller,
// " 1=1" for none), by code; nullopt for a table name that is no valid name.
std::optional<CodeLookupQuery> TableCodeQuery(const QString& table, const QString& typed, const QString& condition);
// member 3001, pub_customer 2013, pub_vender 1001, pub_typedetail 12,
// rs_employee 7001 (letter case ignored); none for other tables.
std::optional<int> GetGridTypeByTable(const QString& table);

}  // namespace grid::mdlGridEx
