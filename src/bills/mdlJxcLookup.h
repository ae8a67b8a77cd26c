#pragma once
// Record lookups, sums, the tip text of a record, period words, units and
// currencies, and the bill window's helpers for the related-bill command and
// the header controls. Names and codes go into the statements as bound values;
// table, column and expression names come from the program, never from input.

#include <optional>

#include <QString>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"

namespace bills {

class clsOrder;
class HeaderControls;

namespace mdlJxc {

// "Select * From table Where ID=id" on db (the account set when null). Null
// when the query failed.
core::RecordsetPtr GetRsByID(int id, core::DbTool* db, const QString& table);
// The rows of table whose Name is `name`; null after an error (logged).
core::RecordsetPtr GetRsByName(const QString& name, const QString& table);
// A field of the first row with that ID / Name as text ("" for none, null or
// an error, which is logged).
QString GetValueByName(int id, const QString& table, const QString& field);
QString GetValueByNameEx(const QString& name, const QString& table, const QString& field);

// Sum(field) over the rows with ObjID = objID and the extra condition (a
// fixed SQL fragment; " and " is put in front unless it begins with "and").
// 0 when nothing matches; 0 and logged when the query fails.
core::Decimal GetSumByObjID(const QString& table, int objID, const QString& field, const QString& condition,
                            const QVariantList& params = {});
// Sum(field) over table Where condition; 0 when nothing matches, nullopt when
// the query failed.
std::optional<core::Decimal> GetSumBySQL(const QString& table, const QString& field, const QString& condition,
                                         const QVariantList& params = {});
// The first value of a query as a number; 0 when there is no row or the
// query fails. On the server edition "#" in the caller's text becomes "'".
core::Decimal GetValueBySQL(core::DbTool& db, QString& sql, const QVariantList& params = {});

// Whether the bill kind offers the related-bill command, and its caption
// (left as it was where the kind has none of its own).
bool GetRelOrderCaption(int orderType, QString& caption);
// The header into the header controls / back; nothing (false) without both.
void LoadOrderToControls(HeaderControls* controls, clsOrder* order);
bool SaveControlsToOrder(HeaderControls* controls, clsOrder* order);

// The tip text of the current record: "caption: value" CR LF per shown
// column of the grid layout (the layout's last column never; hidden ones
// only in mode 1; GroupName and Age left out), dates as yyyy-MM-dd.
QString GetTextFromRs(int gridType, const core::Recordset& rs, int mode);

// "年" "yyyy", "月" "m", "日" "d", "小时" "h"; any other word "".
QString GetDateInterval(const QString& word);

// Units: the factor from the first unit to the second (0 when their base
// units differ); a unit without a conversion row is its own base with 1.
core::Decimal GetUnitRate(const QString& unit1, const QString& unit2);
// The unit's factor to its base unit, and the base unit.
core::Decimal GetBaseUnit(const QString& unit, QString& baseUnit);
// The currency's rate to its base currency, and the base currency.
core::Decimal GetBaseMoney(const QString& money, QString& baseMoney);

}  // namespace mdlJxc
}  // namespace bills
