#pragma once
// Work that belongs together: begins a transaction (a savepoint when one is
// open already), commits only when told, and rolls back when it goes out of
// scope otherwise, so an early return or a failed statement never leaves
// half a bill behind.
//
//   core::ScopedTransaction tx(db);
//   if (!tx.ok()) return false;
//   if (!db.Execute(...)) return false;   // rolled back on return
//   return tx.Commit();

#include <vector>

#include "core/db/DbTool.h"

namespace core {

class ScopedTransaction {
 public:
  // Whole: work that fails as one; units inside it open no savepoint, and
  // one of them failing fails this one (see DbTool::BeginWholeTrans).
  enum class Nesting { Savepoints, Whole };
  explicit ScopedTransaction(DbTool& db, Nesting nesting = Nesting::Savepoints);
  ~ScopedTransaction();
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;

  // The transaction began.
  bool ok() const { return active_; }
  // False when a statement inside failed (everything is then rolled back) or
  // the engine refused the commit.
  bool Commit();
  // The same, then `after` in the commit's exchange (DbTool::CommitTransThen).
  bool CommitThen(std::vector<DbTool::Together>& after);
  void Rollback();

 private:
  DbTool& db_;
  bool active_ = false;
  int depth_ = 0;
};

}  // namespace core
