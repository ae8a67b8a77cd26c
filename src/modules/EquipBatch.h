#pragma once
// Batch commands of the asset lists: scrapping the assets whose service life
// ran out (1467), the rent of lent assets (1468) and splitting a
// multi-quantity asset into single attached rows (1829). Each returns the
// message the list shows; nothing is shown here.

#include <QString>

namespace core {
class DbTool;
}

namespace modules {

struct BatchOutcome {
  bool ok = false;   // false: rolled back, nothing written (the reason is in the error log)
  int count = 0;     // what the commit wrote
  QString message;   // empty when the command ends without a word
};

// Scraps, in one statement set, every asset in a stated use other than
// "已报废" put into use more than UseYears*365 days before today. An asset
// without a service life (UseYears empty or 0) or without a state stays.
BatchOutcome EquipAutoBF(core::DbTool& db);
// SumRent = whole days since JCDate × DayRent for every lent asset; lendings
// without a date are skipped.
BatchOutcome EquipAutoCalcRent(core::DbTool& db);
// Splits the asset into Amount single rows of the attached-row table named
// by the DBTblList row `recordType` (system database): codes, bar codes
// Code + "001" …, one block of ids. Refused for an approved asset, an asset
// without a code, or one already split.
BatchOutcome EquipAutoBuildFS(core::DbTool& db, core::DbTool& sys, qint64 assetId, int recordType);

// The table, auto-code flag, prefix, format and date column of a DBTblList
// row (empty when there is none).
struct CodeRule {
  QString table;
  bool autoCode = false;
  QString preCode, format, dateField;
};
CodeRule GetDBTblCodeRule(core::DbTool& sys, int recordTypeId);

}  // namespace modules
