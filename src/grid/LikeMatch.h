#pragma once
// "Contains" matches on text a user typed. "%" and "_" typed by the user
// match themselves: they are escaped with "\", and the LIKE clause names
// "\" as its escape character. Every search box, picker and list condition
// that looks for typed text uses these, so a typed wildcard never widens a
// search.

#include <QString>

namespace grid {

// The bound value of a "contains" match: "%" + the escaped text + "%".
QString LikeContainsPattern(const QString& typed);
// The clause that follows "<column> Like ?" (" ESCAPE '\'").
QString LikeEscapeClause();
// The same match written into a condition text (for a list window that
// takes its condition as text): "<column> like '%…%' ESCAPE '\'", the typed
// text escaped and its quotes doubled.
QString LikeContainsCondition(const QString& column, const QString& typed);

}  // namespace grid
