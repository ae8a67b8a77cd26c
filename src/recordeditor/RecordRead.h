#pragma once
// What a window read of a stored record, and the facts its lock is judged
// by: the record writer compares the one with the row stored when the
// window saves, and judges the other before anything is written.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db/RowAsRead.h"

namespace core {
class Recordset;
}

namespace recordeditor {

// What a window read of a stored record: each column's value as loaded.
struct RecordRead {
  qint64 id = 0;
  core::ColumnValues values;  // column (as the row spells it) → value
  // The current row of `rs`.
  static RecordRead Of(const core::Recordset& rs);
  // The window's own change of a column: a later save compares with it.
  RecordRead& Saw(const QString& column, const QVariant& value);
  bool IsEmpty() const { return values.isEmpty(); }
};

// The facts of a stored record its lock is judged by.
struct RecordState {
  qint64 id = 0;
  int checkFlag = 0;
  QString billMan;
  QStringList people;  // a project's manager, deputy and settler
  // The current row of `rs`.
  static RecordState Of(const core::Recordset& rs);
};

}  // namespace recordeditor
