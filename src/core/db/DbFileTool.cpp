#include "core/db/DbFileTool.h"

#include "core/db/DbTool.h"

namespace core {

bool DbFileTool::CompactDatabase(const QString& path, bool) {
  DbTool db;
  db.SetDbType(0);
  db.SetFileName(path.isEmpty() ? FileName : path);
  if (!db.Open() || !db.Execute(QStringLiteral("VACUUM")) ||
      !db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))) {
    lastError_ = db.LastError();
    return false;
  }
  lastError_.clear();
  return true;
}

}  // namespace core
