#pragma once
// Dates as the Access dialect sees them: the one stored text form, parsing of
// the forms people type between "#", DateDiff / DateAdd with their interval
// codes, and Format patterns. The SQLite functions call these; the PostgreSQL
// functions are written to give the same answers.

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace core::datefn {

// SQLite keeps dates as this text (a date without time at 00:00:00); it sorts
// and compares like the date itself.
QString ToStored(const QDateTime& dt);
QString ToStored(const QDate& d);

// Reads "yyyy-MM-dd[ HH:mm[:ss]]" (also with "/" or "T"), "M/d/yyyy[ time]"
// (the order of Access "#" literals) and "HH:mm[:ss]" (a time on 1899-12-30,
// Access's day zero). Invalid on anything else.
QDateTime Parse(const QString& text);
// QDateTime, QDate or text; invalid otherwise.
QDateTime FromVariant(const QVariant& v);

// Canonical interval code ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n",
// "s") for the Access and SQL Server spellings ('d', d, day, dd, Month ...);
// empty when unknown.
QString NormalizeInterval(const QString& interval);

// Number of interval boundaries crossed from a to b (DateDiff).
std::optional<qint64> DateDiff(const QString& interval, const QDateTime& a, const QDateTime& b);
// x plus n intervals; n is truncated to a whole number; a month step that
// lands past the month's end stops on its last day.
QDateTime DateAdd(const QString& interval, double n, const QDateTime& x);

// Access Format(value, pattern): date patterns (yyyy mm dd hh nn ss ...) and
// number patterns (0 # . , %), plus the named formats "Short Date",
// "Long Date", "General Date", "Short Time", "Long Time", "Fixed",
// "Standard", "Percent". Null stays null (empty text).
QString Format(const QVariant& value, const QString& pattern);

// The same pattern for PostgreSQL's to_char. `percent` tells the caller to
// multiply the value by 100 first.
struct PgPattern {
  QString pattern;
  bool isDate = false;
  bool percent = false;
};
std::optional<PgPattern> ToPgPattern(const QString& accessPattern);

}  // namespace core::datefn
