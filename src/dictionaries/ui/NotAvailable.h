#pragma once
// Functions of the editors that a later part of the system provides (import,
// export, the record editor) say so instead of doing nothing.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace dictionaries::ui {

QString NotAvailableMessage(const QString& caption);
void ShowNotAvailable(const QString& caption);

// The record editor adding a value of layout `gridType` under `parentId`;
// the new row's ID when it was saved. Registered by the record editor.
using RecordAdder = std::function<std::optional<qint64>(QWidget* owner, int gridType, qint64 parentId)>;
void SetRecordAdder(RecordAdder adder);
const RecordAdder& GetRecordAdder();

}  // namespace dictionaries::ui
