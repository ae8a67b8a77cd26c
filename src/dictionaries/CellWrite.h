#pragma once
// One edited cell of a dictionary or type-settings grid written to its table
// at once. The column is the layout's key and must be a column of the table;
// the value is bound. A failed write is reported so the window can put the
// old text back.

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace core {
class DbTool;
}

namespace dictionaries {

enum class CellKind { Text, Number, Boolean };

// The kind of a layout data type (grid types: 2-6 and 14 numbers, 11 check box).
CellKind KindOfDataType(int dataType);

struct CellEdit {
  QString table;  // from configuration
  qint64 id = 0;  // the row's ID
  QString column;
  CellKind kind = CellKind::Text;
  QString text;  // the edit text
  // The number of the chosen drop-down item, for columns whose value is the item's.
  std::optional<qint64> item;
};

struct CellResult {
  bool written = false;
  QString message;  // why nothing was written (empty: nothing to say)
  QVariant value;   // the value written
  QString shown;    // what the cell shows after the write
};

// The value an edit writes: an item's number; a number read from the start of
// the text (an empty cell writes 0); a check box 1 or 0; else the text.
QVariant CellValue(const CellEdit& edit);
// A ticked check-box text.
bool IsTickedText(const QString& text);

// Writes the cell (and `extra` columns of the same row) by the row's ID.
// `expected`, when given, is a condition (no values) the row must still meet
// as it is written; a row that no longer does is not written (not written,
// no message: the caller says why).
CellResult WriteCell(core::DbTool& db, const CellEdit& edit, const QList<QPair<QString, QVariant>>& extra = {},
                     const QString& expected = {});

// The table has a column of that name (case ignored).
bool TableHasColumn(core::DbTool& db, const QString& table, const QString& column);

}  // namespace dictionaries
