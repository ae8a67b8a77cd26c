#pragma once
// The rows of one query, held in memory (a client-side recordset): exact
// RecordCount, free navigation, paging, and writing back through
// AddNew / SetField / Update / Delete.
//
// Fields are found by name without regard to case ("BillCode" finds a column
// that PostgreSQL returned as "billcode"); FieldName() gives the spelling of
// the statement, or of the schema, or the engine's.
//
// A field the query lacks: Field() returns an invalid QVariant and
// HasField() is false; SetField() returns false and changes nothing. Callers
// that read columns an older database may lack test HasField() or
// Field().isValid() and skip. A NULL value is a valid, null QVariant of the
// column's type. With no current row (EOF / BOF) Field() is invalid too.
//
// Values are typed: integers as int (qlonglong beyond 32 bits), money and
// quantity columns as core::Decimal, date columns as QDateTime, yes/no
// columns as 1/0, text as QString, binary as QByteArray. Computed columns
// come as the engine computes them (a computed date is text on SQLite);
// Text(), Int(), Dec() and Date() read any of these forms.
//
// Writing: the table is the single table of "Select ... From T ..." (or
// SetTable()); rows are found by the table's primary key, else its ID
// column. Moving to another row saves a pending edit first, as ADO does.

#include <memory>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Decimal.h"
#include "core/db/DbValue.h"
#include "core/db/RowSet.h"

namespace core {

class DbSession;

class Recordset {
 public:
  // ADO's position codes.
  static constexpr int kPosBOF = -2;
  static constexpr int kPosEOF = -3;

  Recordset(std::weak_ptr<DbSession> session, RowSet rows, QString table);

  bool IsOpen() const { return open_; }
  void Close();

  // ---- Rows and position ----------------------------------------------------
  int RecordCount() const { return open_ ? rowCount() : 0; }
  bool Eof() const { return !open_ || pos_ >= rowCount(); }
  bool Bof() const { return !open_ || pos_ < 0 || rowCount() == 0; }
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrevious();
  // Moves n rows from the current one (stops at BOF / EOF).
  bool Move(int n);
  // 1-based; kPosBOF / kPosEOF off the rows.
  int AbsolutePosition() const;
  bool SetAbsolutePosition(int position);

  // ---- Paging --------------------------------------------------------------
  int PageSize() const { return pageSize_; }
  void SetPageSize(int size) { pageSize_ = size > 0 ? size : 1; }
  int PageCount() const;
  // 1-based page of the current row; kPosBOF / kPosEOF off the rows.
  int AbsolutePage() const;
  // Moves to the first row of the page.
  bool SetAbsolutePage(int page);

  // ---- Fields ------------------------------------------------------------------
  int FieldCount() const { return int(rows_.names.size()); }
  QString FieldName(int index) const { return rows_.names.value(index); }
  QStringList FieldNames() const { return rows_.names; }
  int FieldIndex(const QString& name) const;
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  dbvalue::Kind FieldKind(int index) const;
  // The classic type code of a field: 3 integer, 5 double, 131 decimal,
  // 7 date, 202 text, 205 binary.
  int FieldAdoType(int index) const;

  QVariant Field(const QString& name) const;
  QVariant Field(int index) const;
  bool IsNull(const QString& name) const;
  // Readers that accept every form a value may come in; "" / 0 / invalid
  // for null or a missing field.
  QString Text(const QString& name) const;
  qint64 Int(const QString& name) const;
  Decimal Dec(const QString& name) const;
  QDateTime Date(const QString& name) const;

  // ---- Writing ------------------------------------------------------------------
  // The table rows are written to ("" when the query is not a single table).
  QString Table() const { return table_; }
  void SetTable(const QString& table) {
    table_ = table;
    unset_.clear();
  }
  // A new empty row at the end, made current.
  bool AddNew();
  bool SetField(const QString& name, const QVariant& value);
  bool SetField(int index, const QVariant& value);
  bool SetField(int index, QVariant&& value);
  // Saves the pending new row or changes (INSERT / UPDATE by key). A new
  // row's generated key is read back into the row.
  bool Update();
  void CancelUpdate();
  bool EditPending() const { return edit_ != Edit::None; }
  // Deletes the current row from the table and from the recordset; the row
  // after it becomes current.
  bool Delete();
  // Batch: while on, Update keeps new rows instead of writing each, and
  // UpdateBatch writes them, rows that set the same columns together in one
  // multi-row INSERT (far fewer round trips). A column every row of such an
  // insert sets to what the table stores without it (NULL, a zero default,
  // an empty-text default) is left out, so the rows stored are the same. A
  // row whose generated key is to be read back is written at once; editing
  // or deleting a row writes the kept rows first. Rows not yet written by
  // UpdateBatch are lost when the recordset goes.
  void SetBatch(bool on) { batch_ = on; }
  bool UpdateBatch();
  // Works out now what writing rows needs of the table (its quoted column
  // names, what it stores for a column left out), so that copies of this
  // recordset start with it.
  void PrepareWrites();

  QString LastError() const { return lastError_; }

 private:
  enum class Edit { None, Add, Change };
  int rowCount() const { return rows_.rows(); }
  QVariant cell(int row, int col) const;
  bool saveIfPending();
  bool fail(const QString& message);
  bool keyInfo(QString& key, bool& autoKey);
  void clearDirty();
  void markDirty(int column);
  bool isDirty(int column) const { return column >= 0 && size_t(column) < dirty_.size() && dirty_[size_t(column)]; }
  // The columns set, ascending.
  std::vector<int> dirtyColumns() const;
  void quoteNames();
  void learnUnset(DbSession& s);

  std::weak_ptr<DbSession> session_;
  RowSet rows_;
  QString table_;
  mutable QHash<QString, int> index_;  // lower-case name -> column, made when first asked
  mutable bool indexed_ = false;
  QStringList quotedNames_;    // the column names quoted for statements, made on first write
  QString keyTable_;           // the table key_ and keyAuto_ were looked up for
  QString key_;
  bool keyAuto_ = false;
  int keyCol_ = -1;  // key_'s column (-1: the rows lack it)
  bool open_ = true;
  int pos_ = 0;
  int pageSize_ = 10;
  Edit edit_ = Edit::None;
  // The columns the pending edit or new row set: a flag per column and
  // their count.
  std::vector<unsigned char> dirty_;
  int dirtyCount_ = 0;
  QVariant originalKey_;
  QString lastError_;
  bool batch_ = false;
  // A kept new row: its place in rows_ and the columns it set, ascending.
  // Rows that set the same columns share one list.
  struct PendingRow {
    int row = 0;
    std::shared_ptr<const std::vector<int>> cols;
  };
  std::vector<PendingRow> pending_;
  // Per column: what the table stores when an INSERT leaves it out (made
  // on the first batch; see DbSession::TableInfo::Unset).
  std::vector<unsigned char> unset_;
  // INSERT texts written before, by table, columns and rows: shared with the
  // copies made of this recordset, so a bill's lines saved again and again
  // write the same statement once.
  struct InsertText {
    QString table;
    std::vector<int> cols;
    size_t rows = 0;
    QString sql;
  };
  std::shared_ptr<std::vector<InsertText>> insertTexts_;
  const QString& insertText(const std::vector<int>& cols, size_t rows);
};

}  // namespace core
