#pragma once
// What a window read of a stored record, and the facts its lock is judged
// by: the record writer compares the one with the row stored when the
// window saves, and judges the other before anything is written.

#include <QHash>
#include <QString>
#include <QStringList>

namespace core {
class Recordset;
}

namespace recordeditor {

// What a window read of a stored record: each column's text as loaded.
struct RecordRead {
  qint64 id = 0;
  QHash<QString, QString> texts;  // lower-case column name → text
  // The current row of `rs`.
  static RecordRead Of(const core::Recordset& rs);
  bool IsEmpty() const { return texts.isEmpty(); }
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
