/*
 * Reads an Access database through mdbtools and hands its user tables out as sheets. OpenMdbSource
 * opens the handle, fixes the date format and wraps both in an MdbFile, which closes the handle
 * when it is destroyed. Tables and Rows both go through Catalog first, which collects the user
 * tables once. Rows then finds the table and lets ReadRows bind a text buffer per column and fetch
 * row by row. Without mdbtools in the build, opening reports a reason and gives nullptr.
 */
#include "transfer/MdbSource.h"

#include <vector>

#include <QFile>

#ifdef TV_HAVE_MDBTOOLS
#include <mdbtools.h>
#endif

namespace transfer {

namespace {

// Returns false so that a bool method can store the reason and leave in one statement; a null
// `error` drops the text.
bool MdbFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

#ifdef TV_HAVE_MDBTOOLS

QString NotAnAccessFile() { return QStringLiteral("文件已损坏或不是有效的Access数据库"); }

bool IsNumberColumn(int type) {
  switch (type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return true;
    default: return false;
  }
}

class MdbFile : public TableSource {
 public:
  explicit MdbFile(MdbHandle* mdb) : mdb_(mdb) {}
  ~MdbFile() override { mdb_close(mdb_); }
  MdbFile(const MdbFile&) = delete;
  MdbFile& operator=(const MdbFile&) = delete;

  std::optional<QStringList> Tables(QString* error) override {
    if (!Catalog(error)) return std::nullopt;
    QStringList names;
    for (MdbCatalogEntry* entry : entries_) names << QString::fromUtf8(entry->object_name);
    return names;
  }

  std::optional<Sheet> Rows(const QString& table, QString* error) override {
    if (!Catalog(error)) return std::nullopt;
    MdbCatalogEntry* found = nullptr;
    // Access names are matched without regard to case, and the first match wins.
    for (MdbCatalogEntry* entry : entries_)
      if (!found && QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0) found = entry;
    if (!found) {
      MdbFailed(error, QStringLiteral("数据库中没有名为") + table + QStringLiteral("的数据表"));
      return std::nullopt;
    }
    MdbTableDef* def = mdb_read_table(found);
    if (!def) {
      MdbFailed(error, NotAnAccessFile());
      return std::nullopt;
    }
    // ReadRows has several early returns and frees nothing, so the definition is released here for
    // all of them.
    std::optional<Sheet> out = ReadRows(def, error);
    mdb_free_tabledef(def);
    return out;
  }

 private:
  bool Catalog(QString* error) {
    // Set after a complete read, so a failed one is tried again at the next call.
    if (catalogRead_) return true;
    if (!mdb_read_catalog(mdb_, MDB_TABLE)) return MdbFailed(error, NotAnAccessFile());
    for (unsigned int i = 0; i < mdb_->num_catalog && mdb_->catalog && i < mdb_->catalog->len; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) entries_.push_back(entry);
    }
    catalogRead_ = true;
    return true;
  }

  std::optional<Sheet> ReadRows(MdbTableDef* def, QString* error) {
    // g_ptr_array_index checks no bounds, so the array must hold all num_cols columns before the
    // loop below.
    if (!mdb_read_columns(def) || !def->columns || def->columns->len < def->num_cols) {
      MdbFailed(error, NotAnAccessFile());
      return std::nullopt;
    }
    const int cols = int(def->num_cols);
    const size_t bind = mdb_->bind_size ? mdb_->bind_size : size_t(MDB_BIND_SIZE);
    // mdbtools keeps the addresses of these buffers and of `lengths` and writes into them at each
    // fetch, so neither vector may be resized after binding.
    std::vector<std::vector<char>> buffers(size_t(cols), std::vector<char>(bind + 1, 0));
    std::vector<int> lengths(size_t(cols), 0);
    std::vector<bool> numbers(size_t(cols), false);
    Sheet s;
    for (int c = 0; c < cols; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, guint(c)));
      s.SetValue(0, c, QString::fromUtf8(col->name));
      numbers[size_t(c)] = IsNumberColumn(col->col_type);
      // mdbtools counts columns from 1, the sheet from 0.
      if (mdb_bind_column(def, c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]) < 0) {
        MdbFailed(error, NotAnAccessFile());
        return std::nullopt;
      }
    }
    if (!mdb_rewind_table(def)) {
      MdbFailed(error, NotAnAccessFile());
      return std::nullopt;
    }
    // Row 0 holds the column names, so records start at 1.
    for (int row = 1; mdb_fetch_row(def); ++row) {
      for (int c = 0; c < cols; ++c) {
        const int len = std::clamp(lengths[size_t(c)], 0, int(bind));
        if (len == 0) continue;  // empty
        const QString text = QString::fromUtf8(buffers[size_t(c)].data(), len);
        bool isNumber = false;
        // A number column whose text does not parse keeps the text.
        const double n = numbers[size_t(c)] ? text.toDouble(&isNumber) : 0.0;
        if (!s.SetValue(row, c, isNumber ? QVariant(n) : QVariant(text))) {
          MdbFailed(error, NotAnAccessFile());
          return std::nullopt;
        }
      }
      // A row of empty cells stays a row.
      if (s.RowCount() <= row && !s.SetValue(row, 0, QVariant())) {
        MdbFailed(error, NotAnAccessFile());
        return std::nullopt;
      }
    }
    return s;
  }

  MdbHandle* mdb_;
  bool catalogRead_ = false;
  // Borrowed from the catalog of `mdb_`; not to be freed here, and gone once the handle is closed.
  std::vector<MdbCatalogEntry*> entries_;
};

#endif

}  // namespace

bool MdbReadable() {
#ifdef TV_HAVE_MDBTOOLS
  return true;
#else
  return false;
#endif
}

std::unique_ptr<TableSource> OpenMdbSource(const QString& path, QString* error) {
#ifdef TV_HAVE_MDBTOOLS
  MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!mdb) {
    MdbFailed(error, NotAnAccessFile());
    return nullptr;
  }
  // This is the first pattern DateCell tries, so dates survive the way through text.
  mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
  return std::make_unique<MdbFile>(mdb);
#else
  Q_UNUSED(path);
  MdbFailed(error, QStringLiteral("不能读取Access数据库(.mdb)，请先导出为.xlsx或CSV文件后再导入！"));
  return nullptr;
#endif
}

}  // namespace transfer
