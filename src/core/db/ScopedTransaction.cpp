/*
 * Ties one transaction level to an object's lifetime: either commit or Rollback uses the level up
 * once, so a later call, the destructor's included, does nothing.
 */
#include "core/db/ScopedTransaction.h"

#include "core/db/DbTool.h"

namespace core {

ScopedTransaction::ScopedTransaction(DbTool& db, Nesting nesting) : db_(db) {
  active_ = nesting == Nesting::Whole ? db_.BeginWholeTrans() : db_.BeginTrans();
  // Read after the begin, so it includes this guard's own level and can be compared when the guard
  // ends.
  depth_ = db_.TransDepth();
}

ScopedTransaction::~ScopedTransaction() { Rollback(); }

bool ScopedTransaction::Commit() {
  if (!active_) return false;
  active_ = false;
  // Only our own level: a nested guard that was not committed rolled itself back.
  if (db_.TransDepth() != depth_) return false;
  return db_.CommitTrans();
}

bool ScopedTransaction::CommitThen(std::vector<DbTool::Together>& after) {
  if (!active_) return false;
  active_ = false;
  if (db_.TransDepth() != depth_) return false;
  return db_.CommitTransThen(after);
}

void ScopedTransaction::Rollback() {
  if (!active_) return;
  active_ = false;
  if (db_.TransDepth() == depth_) db_.RollbackTrans();
}

}  // namespace core
