#pragma once
// File-level maintenance of a SQLite database: compaction (VACUUM) in place.

#include <QString>

namespace core {

class DbFileTool {
 public:
  int DbType = 0;
  QString FileName;
  QString Password;  // unused: SQLite files carry none

  // Rewrites the file compactly in place. The caller closes its own
  // connection first. `inPlace` is accepted for the classic call and always
  // true here. False when the file cannot be opened or vacuumed.
  bool CompactDatabase(const QString& path, bool inPlace = true);
  QString LastError() const { return lastError_; }

 private:
  QString lastError_;
};

}  // namespace core
