#pragma once
// What the editors use of windows built later in the program (the record
// editor, the permission window): the program installs them at start-up,
// and a use while none is installed tells the user which service is missing.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace core {
class DbTool;
}

namespace dictionaries::ui {

QString NotAvailableMessage(const QString& caption);
void ShowNotAvailable(const QString& caption);

// The record editor adding a row of record type `gridType` to `table` (on
// `db`) for the list `ownerId` (its ObjID); the new row's ID when it was saved.
using RecordAdder = std::function<std::optional<qint64>(QWidget* owner, int gridType, const QString& table,
                                                         core::DbTool& db, qint64 ownerId)>;
void SetRecordAdder(RecordAdder adder);
// The installed adder; nullptr (and the missing service told) when none is.
const RecordAdder* UseRecordAdder();

// The permission window's data scope of a group table (command 1034).
using GroupScopeOpener = std::function<void(QWidget* owner, const QString& groupTable)>;
void SetGroupScopeOpener(GroupScopeOpener opener);
const GroupScopeOpener* UseGroupScopeOpener();

}  // namespace dictionaries::ui
