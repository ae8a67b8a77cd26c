/*
 * Turns the inputs of a search panel into one condition text with "?" marks and a parameter list
 * in the same order. Inputs that are empty, set to 所有 or lack a usable column add nothing, so they
 * widen the search instead of failing it.
 */
#include "fields/SearchCondition.h"

#include <QDateTime>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "fields/ControlLog.h"
#include "fields/FieldKinds.h"
#include "grid/LikeMatch.h"

namespace fields {

namespace {

// A field name of the layout as it may stand in a condition; empty when it
// cannot (logged unless it is simply missing).
QString Column(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return {};
  if (!core::DbTool::IsValidIdentifier(n)) {
    ControlLog().Error(QStringLiteral("GetDynamicControlSql"), n,
                                 QStringLiteral("not a field name"));
    return {};
  }
  return core::DbTool::QuoteIdentifier(n);
}

// Text and parameter are added together to keep marks and values in step. The leading " and "
// means the result must follow an existing condition.
void Append(SqlCondition& c, const QString& column, const QString& op, const QVariant& value) {
  c.text += QStringLiteral(" and ") + column + op + QStringLiteral("?");
  c.params << value;
}

bool IsEnd(const SearchInput& in) { return in.fieldCode.endsWith(QLatin1String("end")); }

}  // namespace

SqlCondition SearchConditionOf(const QList<SearchInput>& inputs, const core::Recordset* listed, int likeFlag) {
  SqlCondition c;
  for (const SearchInput& in : inputs) {
    switch (in.kind) {
      case SearchInput::Kind::NumberBound: {
        const QString typed = in.text.trimmed();
        if (typed.isEmpty()) break;
        // Number bounds need one of the two suffixes, whereas a date bound without "end" counts as
        // a start.
        if (!IsEnd(in) && !in.fieldCode.endsWith(QLatin1String("start"))) break;
        const QString column = Column(in.column);
        if (column.isEmpty()) break;
        // Typed 10 in a "start" input and 20 in its "end" input give column>=? and column<=?, so
        // both limits are included.
        Append(c, column, IsEnd(in) ? QStringLiteral("<=") : QStringLiteral(">="),
               QVariant::fromValue(core::Decimal::LeadingNumber(typed)));
        break;
      }
      case SearchInput::Kind::DateBound: {
        const QString column = Column(in.column);
        if (column.isEmpty() || !in.date.isValid()) break;
        // A day runs from 00:00:00 to 23:59:59.
        if (IsEnd(in)) Append(c, column, QStringLiteral("<="), QDateTime(in.date, QTime(23, 59, 59)));
        else Append(c, column, QStringLiteral(">="), in.date.startOfDay());
        break;
      }
      case SearchInput::Kind::RangeChoice:
        break;
      case SearchInput::Kind::Choice: {
        if (in.text == QStringLiteral("所有")) break;
        const QString column = Column(in.fieldCode);
        if (column.isEmpty()) break;
        // Without a listed recordset, or when it lacks the field, the choice is compared as text.
        const bool numeric = listed && FieldKindOf(*listed, in.fieldCode).value_or(0) == 1;
        if (numeric) {
          // A numeric column is compared only with the chosen number; without one, the text is not
          // used in its place.
          if (in.chosenNumber) Append(c, column, QStringLiteral("="), *in.chosenNumber);
          break;
        }
        if (in.text.isEmpty()) break;
        // Flag 1 finds the text anywhere in the column; other values ask for an exact match.
        if (likeFlag == 1) {
          c.text += QStringLiteral(" and ") + column + QStringLiteral(" like ?") + grid::LikeEscapeClause();
          c.params << grid::LikeContainsPattern(in.text);
        } else {
          Append(c, column, QStringLiteral("="), in.text);
        }
        break;
      }
    }
  }
  return c;
}

}  // namespace fields
