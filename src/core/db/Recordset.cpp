/*
 * Keeps the rows of a query in memory with a current position, and writes edits of a single table
 * back through the session. AddNew or SetField opens an edit, the values go into the row in
 * memory, and Update turns the marked columns into an INSERT or UPDATE; moving the position saves
 * an open edit first. In batch mode new rows are queued instead, and UpdateBatch writes them as
 * INSERTs of many rows. The session is held weakly, so rows can still be read after it is gone
 * while writes fail. Failures return false with the reason in lastError_.
 */
#include "core/db/Recordset.h"

#include <algorithm>

#include "core/db/DateFuncs.h"
#include "core/db/DbSession.h"

namespace core {

namespace {
constexpr int kSqliteValuesPerInsert = 512;
}  // namespace

Recordset::Recordset(std::weak_ptr<DbSession> session, RowSet rows, QString table)
    : session_(std::move(session)), rows_(std::move(rows)), table_(std::move(table)) {}

// An open edit and the rows still queued for UpdateBatch are dropped here without being written,
// so whoever wants them stored has to save before closing.
void Recordset::Close() {
  open_ = false;
  rows_.clearRows();
  pending_.clear();
  edit_ = Edit::None;
  clearDirty();
}

void Recordset::clearDirty() {
  if (dirtyCount_ > 0) std::fill(dirty_.begin(), dirty_.end(), 0);
  dirtyCount_ = 0;
}

// One byte a column, sized at the first mark. The count rises only when a column is marked for the
// first time, so setting a field twice counts once and dirtyColumns can stop as soon as it has
// found them all.
void Recordset::markDirty(int column) {
  if (dirty_.size() != size_t(FieldCount())) {
    dirty_.assign(size_t(FieldCount()), 0);
    dirtyCount_ = 0;
  }
  unsigned char& d = dirty_[size_t(column)];
  if (!d) {
    d = 1;
    ++dirtyCount_;
  }
}

// The columns come out in ascending order however they were set: marks on 4 and then 1 give {1,
// 4}. Rows filled in a different order therefore still share one INSERT text.
std::vector<int> Recordset::dirtyColumns() const {
  std::vector<int> out;
  out.reserve(size_t(dirtyCount_));
  for (size_t c = 0; c < dirty_.size() && out.size() < size_t(dirtyCount_); ++c)
    if (dirty_[c]) out.push_back(int(c));
  return out;
}

bool Recordset::fail(const QString& message) {
  lastError_ = message;
  return false;
}

// ---- Position ----------------------------------------------------------------

bool Recordset::saveIfPending() { return edit_ == Edit::None || Update(); }

// As in the other moves, a failed save leaves the position where it was, with the edit still open
// for a correction or CancelUpdate.
bool Recordset::MoveFirst() {
  if (!saveIfPending()) return false;
  pos_ = 0;
  return true;
}

bool Recordset::MoveLast() {
  if (!saveIfPending()) return false;
  // With no rows the position is 0, which equals rowCount().
  pos_ = rowCount() > 0 ? rowCount() - 1 : 0;
  return true;
}

bool Recordset::MoveNext() {
  if (!saveIfPending()) return false;
  if (pos_ < rowCount()) ++pos_;
  return true;
}

bool Recordset::MovePrevious() {
  if (!saveIfPending()) return false;
  // The position may go down to -1, one before the first row; without rows it is put back to 0.
  if (pos_ >= 0) --pos_;
  if (rowCount() == 0) pos_ = 0;
  return true;
}

bool Recordset::Move(int n) {
  if (!saveIfPending()) return false;
  // The range runs from one before the first row to one past the last: with 5 rows, a move of 4
  // from position 3 stops at 5.
  pos_ = std::clamp(pos_ + n, -1, rowCount());
  return true;
}

int Recordset::AbsolutePosition() const {
  if (Eof()) return kPosEOF;
  if (Bof()) return kPosBOF;
  return pos_ + 1;
}

bool Recordset::SetAbsolutePosition(int position) {
  // Positions count from 1 here and from 0 in pos_. The range is checked before the save, so a
  // wrong position leaves an open edit unsaved.
  if (position < 1 || position > rowCount()) return fail(QStringLiteral("position out of range"));
  if (!saveIfPending()) return false;
  pos_ = position - 1;
  return true;
}

// Rounded up: 21 rows at 10 a page give 30 / 10 = 3 pages, and no rows give 9 / 10 = 0.
int Recordset::PageCount() const { return (RecordCount() + pageSize_ - 1) / pageSize_; }

int Recordset::AbsolutePage() const {
  if (Eof()) return kPosEOF;
  if (Bof()) return kPosBOF;
  return pos_ / pageSize_ + 1;
}

bool Recordset::SetAbsolutePage(int page) {
  if (page < 1 || page > PageCount()) return fail(QStringLiteral("page out of range"));
  return SetAbsolutePosition((page - 1) * pageSize_ + 1);
}

// ---- Fields --------------------------------------------------------------------

int Recordset::FieldIndex(const QString& name) const {
  // Made at the first look-up by name: many reads take their columns by place.
  if (!indexed_) {
    // Read through a const list: the names stay shared with the list they
    // came from (a mapper keeps its column plan for as long as they are).
    const QStringList& names = std::as_const(rows_.names);
    for (int i = 0; i < names.size(); ++i) {
      const QString key = names[i].toLower();
      // Of columns with the same name, as a join can give, the first one wins; the later ones can
      // be reached by index only.
      if (!index_.contains(key)) index_.insert(key, i);
    }
    indexed_ = true;
  }
  return index_.value(name.toLower(), -1);
}

dbvalue::Kind Recordset::FieldKind(int index) const {
  return index >= 0 && size_t(index) < rows_.kinds.size() ? rows_.kinds[size_t(index)] : dbvalue::Kind::Other;
}

int Recordset::FieldAdoType(int index) const {
  switch (FieldKind(index)) {
    case dbvalue::Kind::Integer: return 3;
    case dbvalue::Kind::Decimal: return 131;
    case dbvalue::Kind::Double: return 5;
    case dbvalue::Kind::DateTime: return 7;
    case dbvalue::Kind::Bytes: return 205;
    case dbvalue::Kind::Text: return 202;
    case dbvalue::Kind::Other: break;
  }
  // A computed column: judged by its first value.
  for (int r = 0; r < rowCount(); ++r) {
    const QVariant v = cell(r, index);
    // A NULL says nothing about the type, so the search goes on; a column with no value in any row
    // falls through to the code used for text.
    if (v.isNull()) continue;
    if (v.userType() == qMetaTypeId<Decimal>()) return 131;
    switch (v.typeId()) {
      case QMetaType::Int: case QMetaType::LongLong: return 3;
      case QMetaType::Double: return 5;
      case QMetaType::QDateTime: return 7;
      case QMetaType::QByteArray: return 205;
      default: return 202;
    }
  }
  return 202;
}

// The rows keep the values as the engine gave them and each read converts anew. Neither index is
// checked here, so callers have to pass a row and column that exist.
QVariant Recordset::cell(int row, int col) const {
  return dbvalue::FromEngine(rows_.at(row, col), rows_.kinds[size_t(col)]);
}

QVariant Recordset::Field(int index) const {
  if (!open_ || index < 0 || index >= FieldCount() || Eof() || Bof()) return {};
  return cell(pos_, index);
}

QVariant Recordset::Field(const QString& name) const { return Field(FieldIndex(name)); }

// True as well for an unknown name, a closed recordset or a position without a row, since Field
// answers each of these with an invalid value.
bool Recordset::IsNull(const QString& name) const {
  const QVariant v = Field(name);
  return !v.isValid() || v.isNull();
}

QString Recordset::Text(const QString& name) const { return dbvalue::ToText(Field(name)); }

qint64 Recordset::Int(const QString& name) const { return Dec(name).toInt64(); }

Decimal Recordset::Dec(const QString& name) const {
  const QVariant v = Field(name);
  if (v.typeId() == QMetaType::QString) return Decimal::LeadingNumber(v.toString());
  return Decimal::FromVariant(v);
}

QDateTime Recordset::Date(const QString& name) const { return datefn::FromVariant(Field(name)); }

// ---- Writing ---------------------------------------------------------------------

bool Recordset::AddNew() {
  if (!open_) return fail(QStringLiteral("recordset is closed"));
  if (!saveIfPending()) return false;
  // The new row goes at the end and becomes the current one; CancelUpdate relies on this when it
  // removes the last row.
  rows_.addEmptyRow();
  pos_ = rowCount() - 1;
  edit_ = Edit::Add;
  clearDirty();
  return true;
}

bool Recordset::SetField(const QString& name, const QVariant& value) { return SetField(FieldIndex(name), value); }

bool Recordset::SetField(int index, const QVariant& value) { return SetField(index, QVariant(value)); }

bool Recordset::SetField(int index, QVariant&& value) {
  if (!open_ || index < 0 || index >= FieldCount()) return fail(QStringLiteral("no such field"));
  // A new row being filled is the current one (moving away saves it).
  if (edit_ != Edit::Add && (Eof() || Bof())) return fail(QStringLiteral("no current row"));
  // The row about to be changed may itself be waiting in the queue. Its UPDATE would then find
  // nothing in the table, so the queued INSERTs go out first.
  if (edit_ == Edit::None && !pending_.empty() && !UpdateBatch()) return false;
  if (edit_ == Edit::None) {
    edit_ = Edit::Change;
    clearDirty();
    QString key;
    bool autoKey = false;
    // The key is taken before any field is overwritten, so the row is still found when the key
    // itself changes: 5 changed to 9 is written with WHERE key = 5. When no key can be had this
    // stays invalid, and Update refuses the change.
    originalKey_ = keyInfo(key, autoKey) && HasField(key) ? cell(pos_, FieldIndex(key)) : QVariant();
  }
  rows_.at(pos_, index) = std::move(value);
  markDirty(index);
  return true;
}

// A table without a key is no failure: the answer is true with an empty name and keyCol_ at -1,
// and callers test for that. keyCol_ is also -1 when the query left the key column out. It is
// valid only after a successful call, which is why Update reads it afterwards.
bool Recordset::keyInfo(QString& key, bool& autoKey) {
  auto s = session_.lock();
  if (!s || !s->isOpen()) return fail(QStringLiteral("the connection of the recordset is closed"));
  if (table_.isEmpty()) return fail(QStringLiteral("the recordset does not read a single table"));
  // The table's key is looked up once for the recordset (and the copies
  // made of it): every row written asks for it.
  if (keyTable_ != table_) {
    const DbSession::TableInfo& info = s->tableInfo(table_);
    if (!info.exists) return fail(QStringLiteral("table %1 not found").arg(table_));
    key_ = info.key;
    keyAuto_ = info.keyAuto;
    keyCol_ = key_.isEmpty() ? -1 : FieldIndex(key_);
    keyTable_ = table_;
  }
  key = key_;
  autoKey = keyAuto_;
  return true;
}

void Recordset::CancelUpdate() {
  if (edit_ == Edit::Add) {
    // After the removal the position equals rowCount(), past the end: with 3 rows the new one
    // stood at 3, and 3 rows remain.
    rows_.removeLastRow();
    pos_ = std::min(pos_, rowCount());
  }
  edit_ = Edit::None;
  clearDirty();
}

// When the write fails the edit and its marks stay, so the caller can correct a field and call
// again, or cancel.
bool Recordset::Update() {
  if (edit_ == Edit::None) return true;
  auto s = session_.lock();
  QString key;
  bool autoKey = false;
  if (!s || !keyInfo(key, autoKey)) return false;
  const int keyCol = keyCol_;
  // A row whose key the database makes is written at once even in batch mode, since its key has to
  // be read back into the row. For a queued row, errors of the database show only in UpdateBatch.
  if (edit_ == Edit::Add && batch_ && !(autoKey && keyCol >= 0 && !isDirty(keyCol))) {
    // Kept for UpdateBatch, which writes the statement for many rows.
    std::shared_ptr<const std::vector<int>> cols;
    if (!pending_.empty()) {
      const auto& before = pending_.back().cols;
      // Equal size and every column of the earlier list marked here mean the same set. The row
      // then shares that list, and UpdateBatch can match the two by pointer without comparing the
      // columns.
      bool same = before->size() == size_t(dirtyCount_);
      for (size_t k = 0; same && k < before->size(); ++k) same = isDirty((*before)[k]);
      if (same) cols = before;
    }
    if (!cols) cols = std::make_shared<const std::vector<int>>(dirtyColumns());
    // Only the row's place is stored; its values are read from rows_ when the batch is written, so
    // rows must not shift before then.
    pending_.push_back({pos_, std::move(cols)});
    edit_ = Edit::None;
    clearDirty();
    lastError_.clear();
    return true;
  }
  const std::vector<int> order = dirtyColumns();
  QVariantList values;
  values.reserve(order.size());
  for (int c : order) values << rows_.at(pos_, c);
  if (edit_ == Edit::Add) {
    const bool readKey = autoKey && keyCol >= 0 && !isDirty(keyCol);
    QString sql = insertText(order, 1);
    if (readKey && s->pg()) {
      sql += QStringLiteral(" RETURNING ") + Dialect::QuoteIdentifier(key);
      RowSet r;
      if (!s->run(sql, values, &r)) return fail(s->lastError);
      if (r.rows() == 1) rows_.at(pos_, keyCol) = r.at(0, 0);
    } else {
      if (!s->run(sql, values, nullptr)) return fail(s->lastError);
      // The id belongs to the session's latest insert, so it has to be read before another
      // statement runs.
      if (readKey) rows_.at(pos_, keyCol) = s->lastInsertId();
    }
  } else {
    if (keyCol < 0 || !originalKey_.isValid() || originalKey_.isNull())
      return fail(QStringLiteral("table %1 has no key to find the row by").arg(table_));
    if (!order.empty()) {
      quoteNames();
      QStringList sets;
      for (int c : order) sets << quotedNames_[c] + QStringLiteral(" = ?");
      // The key goes last because its placeholder does: two changed columns give "SET a = ?, b = ?
      // WHERE key = ?" and three values.
      values << originalKey_;
      const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(Dialect::QuoteIdentifier(table_), sets.join(QStringLiteral(", ")),
                                   Dialect::QuoteIdentifier(key));
      if (!s->run(sql, values, nullptr)) return fail(s->lastError);
      // Both engines count a matched row even when the new values equal the old ones, so zero
      // means that no row has this key any more.
      if (s->rowsAffected == 0) return fail(QStringLiteral("the row was deleted meanwhile"));
    }
  }
  edit_ = Edit::None;
  clearDirty();
  lastError_.clear();
  return true;
}

void Recordset::quoteNames() {
  if (quotedNames_.size() == rows_.names.size()) return;
  quotedNames_.clear();
  for (const QString& n : std::as_const(rows_.names)) quotedNames_ << Dialect::QuoteIdentifier(n);
}

void Recordset::learnUnset(DbSession& s) {
  using Unset = DbSession::TableInfo::Unset;
  if (unset_.size() == size_t(FieldCount())) return;
  const DbSession::TableInfo& info = s.tableInfo(table_);
  // A column the table does not know by name stays Other, which UpdateBatch takes as one that must
  // be written.
  unset_.assign(size_t(FieldCount()), static_cast<unsigned char>(Unset::Other));
  for (int c = 0; c < FieldCount(); ++c) {
    const int at = info.position.value(std::as_const(rows_.names)[c].toLower(), -1);
    if (at >= 0 && size_t(at) < info.unset.size()) unset_[size_t(c)] = static_cast<unsigned char>(info.unset[size_t(at)]);
  }
}

// Texts are kept by table, columns and row count, in a list that copies of the recordset can
// share. The reference returned points into that list and holds only until the next call, which
// may erase or move its entries.
const QString& Recordset::insertText(const std::vector<int>& cols, size_t rows) {
  constexpr size_t kKept = 8;
  if (!insertTexts_) insertTexts_ = std::make_shared<std::vector<InsertText>>();
  for (const InsertText& t : *insertTexts_)
    if (t.rows == rows && t.table == table_ && t.cols == cols) return t.sql;
  quoteNames();
  QString sql = QStringLiteral("INSERT INTO ") + Dialect::QuoteIdentifier(table_);
  if (cols.empty()) {
    // This form inserts exactly one row whatever the row count asked for, so UpdateBatch sends
    // rows without columns one by one.
    sql += QStringLiteral(" DEFAULT VALUES");
  } else {
    sql += QStringLiteral(" (");
    for (size_t k = 0; k < cols.size(); ++k) {
      if (k) sql += QStringLiteral(", ");
      sql += quotedNames_[cols[k]];
    }
    sql += QStringLiteral(") VALUES ");
    QString one = QStringLiteral("(?");
    for (size_t k = 1; k < cols.size(); ++k) one += QStringLiteral(", ?");
    one += ')';
    sql.reserve(sql.size() + qsizetype(rows) * (one.size() + 2));
    for (size_t r = 0; r < rows; ++r) {
      if (r) sql += QStringLiteral(", ");
      sql += one;
    }
  }
  // The text made earliest goes first, however often it was used.
  if (insertTexts_->size() >= kKept) insertTexts_->erase(insertTexts_->begin());
  insertTexts_->push_back({table_, cols, rows, std::move(sql)});
  return insertTexts_->back().sql;
}

// Fills the caches ahead of the writes, so that copies made of this recordset afterwards start
// with them and share one list of INSERT texts. A failed key look-up is passed over here and comes
// up again at the write.
void Recordset::PrepareWrites() {
  if (!insertTexts_) insertTexts_ = std::make_shared<std::vector<InsertText>>();
  quoteNames();
  auto s = session_.lock();
  if (!s || !s->isOpen() || table_.isEmpty()) return;
  learnUnset(*s);
  QString key;
  bool autoKey = false;
  keyInfo(key, autoKey);
}

bool Recordset::UpdateBatch() {
  if (!saveIfPending()) return false;
  if (pending_.empty()) return true;
  auto s = session_.lock();
  if (!s || !s->isOpen()) return fail(QStringLiteral("the connection of the recordset is closed"));
  std::vector<PendingRow> rows;
  // The queue is empty from here on, even if a statement below fails: a second call does not send
  // these rows again, and what was already written stands or falls with the transaction around it.
  rows.swap(pending_);
  using Unset = DbSession::TableInfo::Unset;
  learnUnset(*s);
  for (size_t i = 0; i < rows.size();) {
    const std::vector<int>& cols = *rows[i].cols;
    if (cols.empty()) {
      if (!s->run(insertText(cols, 1), {}, nullptr)) return fail(s->lastError);
      ++i;
      continue;
    }
    // As many rows of the same columns as the engine takes values at once.
    const size_t most = size_t(std::max(1, s->maxParams() / int(cols.size())));
    // Only neighbours are joined, which keeps the rows in the order they were added: columns A, A,
    // B, A make three runs. With a limit of 999 values and 12 columns a run ends at 83 rows.
    size_t j = i;
    while (j < rows.size() && j - i < most && (rows[j].cols == rows[i].cols || *rows[j].cols == cols)) ++j;
    // Only the columns some row sets to something the table would not store
    // anyway (all of them when that would leave none).
    std::vector<int> written;
    written.reserve(cols.size());
    for (const int c : cols) {
      const auto unset = static_cast<Unset>(unset_[size_t(c)]);
      bool needed = unset == Unset::Other;
      for (size_t k = i; k < j && !needed; ++k)
        needed = !DbSession::TableInfo::SameAsUnset(unset, rows_.at(rows[k].row, c));
      if (needed) written.push_back(c);
    }
    // An INSERT of several rows needs at least one column, as DEFAULT VALUES makes a single row.
    if (written.empty()) written = cols;
    // SQLite: some five hundred values a statement (a bill's ten lines,
    // about). One of thousands runs slower than the same rows in several:
    // its values are no longer held close at hand.
    const size_t per = s->pg() ? j - i : std::max<size_t>(1, size_t(kSqliteValuesPerInsert) / written.size());
    // On SQLite 40 written columns give 512 / 40 = 12 rows a statement, so a run of 30 goes out as
    // 12, 12 and 6.
    for (size_t from = i; from < j; from += per) {
      const size_t to = std::min(j, from + per);
      // These are pointers into rows_, laid out row by row to match the placeholders; the rows
      // must stay untouched until the statement has run.
      ValueRefs values;
      values.reserve((to - from) * written.size());
      for (size_t k = from; k < to; ++k)
        for (const int c : written) values.push_back(&rows_.at(rows[k].row, c));
      // A copy: the kept text may give way to another while this one runs.
      const QString sql = insertText(written, to - from);
      if (!s->runRefs(sql, values, nullptr)) return fail(s->lastError);
    }
    // Row i always matches itself and the limit is at least one row, so j is past i and the loop
    // comes to an end.
    i = j;
  }
  lastError_.clear();
  return true;
}

bool Recordset::Delete() {
  if (!open_ || Eof() || Bof()) return fail(QStringLiteral("no current row"));
  // A row not yet saved exists in memory only, so no statement is needed.
  if (edit_ == Edit::Add) {
    CancelUpdate();
    return true;
  }
  // The kept rows go in first: they are found by their place in the rows.
  if (!pending_.empty() && !UpdateBatch()) return false;
  auto s = session_.lock();
  QString key;
  bool autoKey = false;
  if (!s || !keyInfo(key, autoKey)) return false;
  const int keyCol = key.isEmpty() ? -1 : FieldIndex(key);
  // During a change the row in memory may already hold a new key, while the table still has the
  // old one.
  const QVariant keyValue = edit_ == Edit::Change ? originalKey_ : (keyCol >= 0 ? cell(pos_, keyCol) : QVariant());
  if (keyCol < 0 || keyValue.isNull()) return fail(QStringLiteral("table %1 has no key to find the row by").arg(table_));
  const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Dialect::QuoteIdentifier(table_), Dialect::QuoteIdentifier(key));
  if (!s->run(sql, {keyValue}, nullptr)) return fail(s->lastError);
  // The position stays, so the following row becomes the current one; after the last row it is
  // past the end.
  rows_.removeRow(pos_);
  edit_ = Edit::None;
  clearDirty();
  lastError_.clear();
  return true;
}

}  // namespace core
