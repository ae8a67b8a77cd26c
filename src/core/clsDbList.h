#pragma once
// One database that can be opened as a data source: its descriptive fields and
// its own connection, opened on first use.

#include <memory>

#include <QString>

namespace core {

class DbTool;

class clsDbList {
 public:
  qint32 ID = 0;
  QString Name;      // a file name or path; its base name forms FileName()
  QString Year;
  qint32 RgnID = 0;
  QString Province;  // the folder part of FileName()
  QString Connect;   // the database file the entry's connection opens
  QString PriceUse;
  qint32 ProfID = 0;
  QString ProfCode;
  QString ProfName;
  QString DftRateDe;
  QString DftRateQd;
  qint32 QdkID = 0;

  // The entry's connection: on first use a single-user connection to Connect,
  // opened without testing the result (later calls report a failure).
  std::shared_ptr<DbTool> GetDbTool();
  // Replaces the held connection (null drops it; the next read opens anew).
  void SetDbTool(std::shared_ptr<DbTool> db) { db_ = std::move(db); }

  // Province, "/", the base name of Name without its extension, ".cfg".
  QString FileName() const;

 private:
  std::shared_ptr<DbTool> db_;
};

}  // namespace core
