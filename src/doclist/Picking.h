#pragma once
// What a list opened as a picker hands to the window that opened it: the
// chosen record rows (technicians and rooms by their own rule, every other
// list row by row), or the chosen group. The caller is a guarded reference:
// a caller gone or not taking the call drops it, and a single pick still
// closes the picker. Technician and room states are read afresh by ID at the
// pick, since another desk may have taken them since the list was loaded.

#include <optional>

#include <QList>
#include <QString>

#include "fields/PickerTarget.h"

namespace core {
class DbTool;
}

namespace doclist {

struct ListConfig;

// Configuration rows with a pick rule of their own.
inline constexpr int kTechnicianList = 262;
inline constexpr int kRoomList = 264;

// One row of the record grid as the picker reads it.
struct PickRow {
  int row = 0;  // grid row
  qint64 id = 0;
  QString code;
  QString name;
};

struct PickInput {
  std::optional<PickRow> current;  // the current row (none: the header)
  QList<PickRow> selected;         // the selected rows, in selection order
};

struct PickResult {
  bool close = false;     // the picker closes now (a single pick went out)
  QString warning;        // refused: why, for the user; the picker stays open
  QList<int> removeRows;  // grid rows to take out, highest first
  int handed = 0;         // calls the caller took
};

// The chosen record rows. Nothing for a list without a caller (a floating
// list) or with the current row in the header.
PickResult PickRecords(core::DbTool& db, const ListConfig& c, const fields::PickerTargetRef& caller,
                       const PickInput& in);

// The group chosen in the group tree; the picker stays open. Nothing for a
// floating list or without a group (`id` 0 is the tree's root).
PickResult PickGroup(const ListConfig& c, const fields::PickerTargetRef& caller, qint64 id, const QString& name);

}  // namespace doclist
