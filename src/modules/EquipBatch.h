#pragma once
// Batch commands of the asset lists: scrapping the assets whose service life
// ran out (1467), the rent of lent assets (1468) and splitting a
// multi-quantity asset into single attached rows (1829). Each returns the
// message the list shows; nothing is shown here.

#include <QString>

namespace core {
class DbTool;
class Decimal;
}  // namespace core

namespace modules {

struct BatchOutcome {
  bool ok = false;   // false: rolled back, nothing written (the reason is in the error log)
  int count = 0;     // what the commit wrote
  QString message;   // empty when the command ends without a word
};

// Scraps, in one statement set, every asset in a stated use other than
// "已报废" put into use more than UseYears*365 days before today. An asset
// without a service life (UseYears empty or 0), with one whose end no date
// holds, or without a state stays.
BatchOutcome EquipAutoBF(core::DbTool& db);
// SumRent = whole days since JCDate × DayRent for every lent asset; lendings
// without a date are skipped. A rent beyond what money holds refuses the
// whole run, named.
BatchOutcome EquipAutoCalcRent(core::DbTool& db);
// The most single rows one asset is split into: their bar codes are the
// asset's code and a three-digit number, and a fourth digit could take the
// bar codes of another asset whose code is this one's and a digit.
inline constexpr int kMaxPieces = 999;
// The refusals of an amount above kMaxPieces and of one not a whole number.
QString PiecesRefusal(const core::Decimal& amount);
QString FractionRefusal(const core::Decimal& amount);

// Splits the asset into Amount single rows of the
// attached-row table named by the DBTblList row `recordType` (system
// database): codes, bar codes Code + "001" …, one block of ids. Refused for
// an approved asset, an asset without a code, one already split, or an
// amount not whole or above kMaxPieces.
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
