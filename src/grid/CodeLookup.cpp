/*
 * Builds the pickers' SQL as data for the caller to run; nothing is queried here. Both builders
 * share one three-column Like filter and its matching values, and TableCodeQuery adds a checked
 * table name, a condition and the layout number.
 */
#include "grid/CodeLookup.h"

#include <QHash>

#include "core/db/DbTool.h"
#include "grid/GridType.h"
#include "grid/LikeMatch.h"

namespace grid::mdlGridEx {

namespace {

// "(Code Like ? Or Name Like ? Or SName Like ?)" with the escape clause.
QString ContainsAny() {
  const QString like = QStringLiteral(" Like ?") + LikeEscapeClause();
  return QStringLiteral("(Code") + like + QStringLiteral(" Or Name") + like + QStringLiteral(" Or SName") + like +
         QLatin1Char(')');
}

// One value for each placeholder of ContainsAny, so the two must change together.
QVariantList ContainsParams(const QString& typed) {
  const QString pattern = LikeContainsPattern(typed);
  return {pattern, pattern, pattern};
}

}  // namespace

CodeLookupQuery GoodsCodeQuery(const QString& typed) {
  return {QStringLiteral("Select * From Pub_CJB where ") + ContainsAny() + QStringLiteral(" order by Code"),
          ContainsParams(typed), QStringLiteral("Pub_CJB"), GridTypeCode(GridType::GoodsPicker)};
}

// The condition is joined in as SQL text and must bring no placeholders, as params holds just the
// three patterns. The brackets of ContainsAny make it apply to all three matches.
std::optional<CodeLookupQuery> TableCodeQuery(const QString& table, const QString& typed, const QString& condition) {
  if (!core::DbTool::IsValidIdentifier(table)) return std::nullopt;
  return CodeLookupQuery{QStringLiteral("Select * From ") + table + QStringLiteral(" where ") + ContainsAny() +
                             QStringLiteral(" And ") + condition + QStringLiteral(" order by Code"),
                         ContainsParams(typed), table, GetGridTypeByTable(table).value_or(0)};
}

std::optional<int> GetGridTypeByTable(const QString& table) {
  // Keys must be lower case, because the name is lowered before the lookup.
  static const QHash<QString, GridType> types{{"member", GridType::MemberPicker},
                                              {"pub_customer", GridType::CustomerPicker},
                                              {"pub_vender", GridType::VendorPicker},
                                              {"pub_typedetail", GridType::DictionaryValues},
                                              {"rs_employee", GridType::StaffPicker}};
  const auto it = types.constFind(table.toLower());
  if (it == types.constEnd()) return std::nullopt;
  return GridTypeCode(*it);
}

}  // namespace grid::mdlGridEx
