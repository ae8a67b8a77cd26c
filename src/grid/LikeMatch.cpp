/*
 * Turns typed text into a LIKE pattern, either to bind or to write into a condition.
 */
#include "grid/LikeMatch.h"

namespace grid {

QString LikeContainsPattern(const QString& typed) {
  QString escaped;
  escaped.reserve(typed.size() + 2);
  for (const QChar ch : typed) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += ch;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString LikeEscapeClause() { return QStringLiteral(" ESCAPE '\\'"); }

QString LikeContainsCondition(const QString& column, const QString& typed) {
  // Quotes are doubled last; column goes in unchanged.
  const QString literal = LikeContainsPattern(typed).replace(QLatin1Char('\''), QStringLiteral("''"));
  return column + QStringLiteral(" like '") + literal + QLatin1Char('\'') + LikeEscapeClause();
}

}  // namespace grid
