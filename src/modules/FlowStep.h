#pragma once
// The next approval step of a record whose approval actions are logged as
// rows of their own table (ObjID the record, FlowCurNo the step, AuthResult).

#include <QString>

namespace core {
class DbTool;
}

namespace modules {

// The name of the step after the record's latest logged step (step 1 without
// a log row; the same step again unless it was "通过"); `step` receives its
// number. "" when the flow of `recordType` has no such step or the table
// cannot be read. `table` comes from configuration and must be a plain name.
QString GetNextFlowStep(core::DbTool& db, int recordType, qint64 parentId, const QString& table, int& step);

}  // namespace modules
