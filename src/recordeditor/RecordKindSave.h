#pragma once
// The steps a record kind (record type) adds to the record editor's save,
// registered by record type at start-up, as the after-save rules are by
// table. Both steps run inside the save's transaction: a step that fails
// makes the whole save fail.

#include <functional>

#include <QString>
#include <QVariant>

namespace core {
class DbTool;
}

namespace recordeditor {

// One save of a record of the kind, as its steps see it.
struct RecordKindSaving {
  core::DbTool& db;
  int recordType = 0;
  qint64 recordId = 0;    // the saved row's ID (new rows: the ID drawn for them)
  bool adding = false;    // a new row (add, add like)
  QString detailTable;    // the table of the detail rows (may be empty)
  QString relField;       // their column naming the record
  bool withDetail = false;  // the form's detail page is saved with the record
  QVariant carried;       // what the first step leaves for the second
  QString error;          // the reason of a failed step
};

struct RecordKindSave {
  // After the record's row is stored, before its detail rows are rewritten.
  std::function<bool(RecordKindSaving&)> beforeDetail;
  // After the detail rows and the table's after-save rule.
  std::function<bool(RecordKindSaving&)> afterSave;
};

// Sets (or replaces) the steps of the record type.
void RegisterRecordKindSave(int recordType, RecordKindSave steps);
// The steps of the record type; empty functions when it has none.
const RecordKindSave& RecordKindSaveOf(int recordType);

}  // namespace recordeditor
