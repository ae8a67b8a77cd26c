/*
 * Builds LIKE patterns that find typed text literally, anywhere in a value.
 */
#include "finder/SqlText.h"

namespace finder {

// Typed 50%_a becomes %50\%\_a%, and a typed backslash is doubled. The statement needs LikeEscape
// after the pattern for this to work.
QString LikePattern(const QString& typed) {
  QString escaped;
  escaped.reserve(typed.size() + 2);
  for (const QChar ch : typed) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += ch;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString LikeEscape() { return QStringLiteral(" ESCAPE '\\'"); }

}  // namespace finder
