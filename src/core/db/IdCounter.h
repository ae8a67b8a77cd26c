#pragma once
// New row numbers that never collide between workstations. The number is still
// "largest in the column + 1" (optionally among the rows of one year and
// month), but it is drawn from a counter row (table tv_idcounter) that is
// raised atomically in the same transaction as the look-up: two workstations
// saving at once get different numbers. A number once drawn is not handed out
// again, even when its row was never written or was deleted.

#include <optional>

#include <QString>

namespace core {

class DbTool;

struct IdPeriod {
  QString dateField;  // the date column that places a row in a month
  int year = 0;
  int month = 0;
};

// Draws `count` consecutive numbers for table.field and returns the first.
// nullopt when the table or column cannot be read or a name is not a valid
// identifier (the reason is in db.LastError()).
std::optional<qint64> DrawIds(DbTool& db, const QString& table, const QString& field, int count = 1,
                              const IdPeriod* period = nullptr);

// A number below every number of table.field (the smallest − 1; -1 on an
// empty table), for rows numbered downwards such as the users' own
// drop-down lists, drawn from its own counter in the same way.
std::optional<qint64> DrawIdBelow(DbTool& db, const QString& table, const QString& field);

}  // namespace core
