#pragma once
// A record type: one DBTblList row of the system database, with the tables,
// codes and flags the record editor works by. Columns an older system
// database lacks read as empty or 0.

#include <optional>

#include <QString>

namespace core {
class DbTool;
}

namespace recordeditor {

struct RecordType {
  int id = 0;  // DBTblList.ID, the record type number
  QString tableName;
  QString caption;
  QString tableGroup;
  QString tableView;
  QString tgField;
  QString parentPath;
  bool autoCode = false;
  QString preCode;
  QString codeFormat;
  QString dateField;
  QString rptFileName;
  int gridTypeG = 0;
  int gridTypeC = 0;
  QString tableSub;
  QString tableSubView;
  QString relField = QStringLiteral("PID");
  QString tableRel;
  QString dateCode;  // the date field of the related table
  int msgId = 0;
  int needAuth = 0;
  int propType = 0;
  int showSelObj = 0;
  int showExec = 0;
};

// nullopt when the row is missing or cannot be read.
std::optional<RecordType> LoadRecordType(core::DbTool& sys, int recordType);

}  // namespace recordeditor
