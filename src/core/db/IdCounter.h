#pragma once
// New row numbers that never collide between workstations. The number is still
// "largest in the column + 1" (optionally among the rows of one year and
// month), but it is drawn from a counter row (table tv_idcounter) that is
// raised atomically in the same transaction as the look-up: two workstations
// saving at once get different numbers. A number once drawn is not handed out
// again, even when its row was never written or was deleted.

#include <memory>
#include <optional>
#include <vector>

#include <QString>

namespace core {

class DbTool;
class DbSession;
struct AheadStatement;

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

// One counter of a draw of several tables' numbers.
struct IdDraw {
  QString table;
  QString field;
  int count = 1;
};
// Draws for several tables at once: the first number of each, in order,
// as DrawIds draws them one by one. Inside a transaction the counters are
// raised by one statement (and on SQLite read by one more); alone, each is
// drawn by itself. nullopt when one could not be drawn (the reason in
// db.LastError()); inside a transaction that fails it.
std::optional<std::vector<qint64>> DrawIdsTogether(DbTool& db, const std::vector<IdDraw>& draws);

// A draw that may still wait in the session (see DrawIdsAhead).
class DrawnIds {
 public:
  // The first number drawn; nullopt when the draw failed (the reason in
  // Error(), and in the tool's LastError() when this call found it out).
  // A draw still waiting is sent on its own first.
  std::optional<qint64> First();
  QString Error() const { return error_; }
  // The answer is here already (drawn at once, or its exchange went out):
  // First() sends nothing.
  bool Known() const;
  // How many numbers the draw asked for.
  int Count() const { return count_; }

 private:
  friend std::shared_ptr<DrawnIds> DrawIdsAhead(DbTool&, const QString&, const QString&, int, const IdPeriod*);
  std::optional<qint64> first_;
  QString error_;
  // Waiting: the statement and the session it waits in.
  std::shared_ptr<AheadStatement> ahead_;
  std::weak_ptr<DbSession> session_;
  int count_ = 1;
};

// As DrawIds, for a number wanted later. On a server, outside a transaction
// and without a period, the draw waits and goes out in front of the next
// statement (or commit) that reaches the server, in the same exchange but
// committed by itself first: a failure of either leaves the other alone, and
// the counter row is held for that one statement only. Elsewhere it draws
// at once.
std::shared_ptr<DrawnIds> DrawIdsAhead(DbTool& db, const QString& table, const QString& field, int count = 1,
                                       const IdPeriod* period = nullptr);

// A number below every number of table.field (the smallest − 1; -1 on an
// empty table), for rows numbered downwards such as the users' own
// drop-down lists, drawn from its own counter in the same way.
std::optional<qint64> DrawIdBelow(DbTool& db, const QString& table, const QString& field);

}  // namespace core
