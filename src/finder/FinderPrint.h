#pragma once
// What the order finder prints: the list of the last search through the bill
// kind's template with the period and the operator, or the goods lines of the
// chosen bills through a grouped template (套打).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "finder/SqlText.h"

namespace finder {

// The period of a list print: the start as text (a date alone starts at
// 00:00:00) and the last second of the end date.
struct ListPrintPeriod {
  QString beginText;
  QDateTime end;
};
ListPrintPeriod ListPrintPeriodOf(const QString& startText, const QDate& endDate);

// The goods lines of the chosen bills, bill by bill, the codes bound.
// Empty without codes.
SqlPiece SetPrintQuery(const QStringList& codes);

// The template of a bill kind: its file's base name with ".tab" in the kind's
// folder under the report folder; empty when the folder would lead out of it.
QString FinderTemplatePath(const QString& reportFolder, const QString& parentPath, const QString& rptFileName);

}  // namespace finder
