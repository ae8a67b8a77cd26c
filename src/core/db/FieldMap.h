#pragma once
// One record mapper: which member of a record class a column holds, and how
// its value crosses, both ways, for every table or query that holds such
// records. It reads and writes the current row of a recordset, and builds the
// bound column and value lists of an INSERT or an UPDATE.
//
// Columns are matched without regard to case. A column the mapper does not
// know is skipped (or handed to the Unmapped hook); a column the table lacks
// (an older account set) is left out of the bound lists, so the rest still
// saves.
//
//   static const core::FieldMap<clsHotel> kMap = core::FieldMap<clsHotel>()
//       .Int("ID", &clsHotel::ID, core::FieldDir::LoadOnly)
//       .Text("BillCode", &clsHotel::BillCode)
//       .Number("Price", &clsHotel::Price)
//       .Date("BeginDate", &clsHotel::BeginDate)
//       .Custom("SSMoney", {}, [](clsHotel& h) { return h.SSMoney().toVariant(); });
//   kMap.Load(hotel, *rs);
//   kMap.Insert(db, "Hotel_BKKD", hotel, db.TableColumns("Hotel_BKKD"));

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/Recordset.h"

namespace core {

class DbTool;

enum class FieldDir {
  Both,      // loaded from a row and saved into one
  LoadOnly,  // read, never written (keys, columns another module owns)
  SaveOnly,  // written for reports and queries, never read back (derived values)
};

// The typed conversions the mapper's built-in kinds use, shared with any
// mapper written by hand.
namespace fieldvalue {
// A number as it is, a text by its leading number ("12.5kg" is 12.5), null 0.
Decimal NumberOf(const QVariant& v);
// Half to even; false when the value does not fit 32 bits.
bool WholeNumber(Decimal v, int& out);
// A date value, or a text "yyyy-MM-dd[ HH:mm[:ss]]"; invalid for anything else.
QDateTime DateOf(const QVariant& v);
// A text stored as the empty text, never as NULL.
QVariant TextValue(const QString& s);
// A date stored as NULL when it is not set.
QVariant DateValue(const QDateTime& d);
}  // namespace fieldvalue

namespace fieldmap {
// "Insert Into <table> (<c1>, …) Values (?, …)", names quoted.
QString InsertSql(const QString& table, const QStringList& columns);
// "Update <table> Set <c1>=?, … Where <key>=?", names quoted.
QString UpdateSql(const QString& table, const QStringList& columns, const QString& keyColumn);
// The columns of `have` found without regard to case; everything when `have` is empty.
bool HasColumn(const QStringList& have, const QString& column);
bool Execute(DbTool& db, const QString& sql, const QVariantList& values);
QStringList TableColumns(DbTool& db, const QString& table);
}  // namespace fieldmap

template <class T>
class FieldMap {
 public:
  // Takes a column's value into the record; false when the value does not
  // fit (the member keeps its value and the Refused hook hears of it).
  using Loader = std::function<bool(T&, const QVariant&)>;
  // The value a column receives; an invalid QVariant leaves the column as it is.
  using Saver = std::function<QVariant(T&)>;
  struct Field {
    QString column;
    Loader load;  // empty: never read
    Saver save;   // empty: never written
  };
  // The bound form of a record: columns in map order, one value each.
  struct Row {
    QStringList columns;
    QVariantList values;
  };

  FieldMap() = default;
  FieldMap(const FieldMap& other) : fields_(other.fields_), index_(other.index_), unmapped_(other.unmapped_), refused_(other.refused_) {}
  FieldMap& operator=(const FieldMap&) = delete;

  // ---- Declaring the fields ---------------------------------------------------
  FieldMap& Text(const QString& column, QString T::*member, FieldDir dir = FieldDir::Both) {
    return add(column, dir,
               [member](T& r, const QVariant& v) {
                 r.*member = dbvalue::ToText(v);
                 return true;
               },
               [member](T& r) { return fieldvalue::TextValue(r.*member); });
  }
  // A whole number: the leading number of a text, rounded half to even; a
  // value beyond 32 bits is refused.
  FieldMap& Int(const QString& column, int T::*member, FieldDir dir = FieldDir::Both) {
    return add(column, dir,
               [member](T& r, const QVariant& v) { return fieldvalue::WholeNumber(fieldvalue::NumberOf(v), r.*member); },
               [member](T& r) { return QVariant(r.*member); });
  }
  FieldMap& Number(const QString& column, Decimal T::*member, FieldDir dir = FieldDir::Both) {
    return add(column, dir,
               [member](T& r, const QVariant& v) {
                 r.*member = fieldvalue::NumberOf(v);
                 return true;
               },
               [member](T& r) { return (r.*member).toVariant(); });
  }
  // Stored NULL while the member is not set.
  FieldMap& Date(const QString& column, QDateTime T::*member, FieldDir dir = FieldDir::Both) {
    return add(column, dir,
               [member](T& r, const QVariant& v) {
                 r.*member = fieldvalue::DateOf(v);
                 return true;
               },
               [member](T& r) { return fieldvalue::DateValue(r.*member); });
  }
  // A column with rules of its own; either side may be empty.
  FieldMap& Custom(const QString& column, Loader load, Saver save) {
    const QString key = column.toLower();
    const auto it = index_.constFind(key);
    if (it != index_.constEnd()) {
      fields_[size_t(*it)] = Field{column, std::move(load), std::move(save)};
    } else {
      index_.insert(key, int(fields_.size()));
      fields_.push_back(Field{column, std::move(load), std::move(save)});
    }
    return *this;
  }
  // Columns of a row the map does not know (a sub-record of the header, say).
  FieldMap& Unmapped(std::function<void(T&, Recordset&, int column, bool load)> hook) {
    unmapped_ = std::move(hook);
    return *this;
  }
  // Hears of a value a loader refused or a column that refused a saved value.
  FieldMap& Refused(std::function<void(const QString& column, const QString& error)> hook) {
    refused_ = std::move(hook);
    return *this;
  }

  // ---- Looking up -------------------------------------------------------------
  const std::vector<Field>& Fields() const { return fields_; }
  const Field* Find(const QString& column) const {
    const auto it = index_.constFind(column.toLower());
    return it == index_.constEnd() ? nullptr : &fields_[size_t(*it)];
  }

  // ---- The current row of a recordset --------------------------------------------
  // Loads the mapped columns the row has, in the row's column order. Nothing
  // without a current row.
  void Load(T& record, Recordset& rs) const {
    if (!rs.IsOpen() || rs.Eof() || rs.Bof()) return;
    const std::shared_ptr<const std::vector<int>> plan = planFor(rs);
    for (int c = 0; c < int(plan->size()); ++c) {
      const int f = (*plan)[size_t(c)];
      if (f < 0) {
        if (unmapped_) unmapped_(record, rs, c, true);
        continue;
      }
      const Field& field = fields_[size_t(f)];
      if (field.load && !field.load(record, rs.Field(c)) && refused_)
        refused_(rs.FieldName(c), QStringLiteral("数值超出范围"));
    }
  }
  // Writes the saved fields into the row's columns (an edit or a new row
  // after AddNew; the caller calls Update). False when a column refused its
  // value; the other columns are written all the same.
  bool Save(T& record, Recordset& rs) const {
    if (!rs.IsOpen() || rs.Eof() || rs.Bof()) return false;
    const std::shared_ptr<const std::vector<int>> plan = planFor(rs);
    bool ok = true;
    for (int c = 0; c < int(plan->size()); ++c) {
      const int f = (*plan)[size_t(c)];
      if (f < 0) {
        if (unmapped_) unmapped_(record, rs, c, false);
        continue;
      }
      const Field& field = fields_[size_t(f)];
      if (!field.save) continue;
      QVariant v = field.save(record);
      if (!v.isValid()) continue;
      if (!rs.SetField(c, std::move(v))) {
        ok = false;
        if (refused_) refused_(rs.FieldName(c), rs.LastError());
      }
    }
    return ok;
  }

  // ---- Bound statements -------------------------------------------------------------
  // The saved fields whose columns `have` lists (every saved field when it is
  // empty), except `leaveOut` (a key the statement names itself).
  Row Values(T& record, const QStringList& have, const QStringList& leaveOut = {}) const {
    Row row;
    for (const Field& f : fields_) {
      if (!f.save || !fieldmap::HasColumn(have, f.column)) continue;
      if (leaveOut.contains(f.column, Qt::CaseInsensitive)) continue;
      const QVariant v = f.save(record);
      if (!v.isValid()) continue;
      row.columns << f.column;
      row.values << v;
    }
    return row;
  }
  // A new row of `table` from the record; `have` as for Values.
  bool Insert(DbTool& db, const QString& table, T& record, const QStringList& have) const {
    const Row row = Values(record, have);
    if (row.columns.isEmpty()) return false;
    return fieldmap::Execute(db, fieldmap::InsertSql(table, row.columns), row.values);
  }
  bool Insert(DbTool& db, const QString& table, T& record) const {
    return Insert(db, table, record, fieldmap::TableColumns(db, table));
  }
  // The row of `table` whose `keyColumn` is `key`, from the record.
  bool Update(DbTool& db, const QString& table, T& record, const QString& keyColumn, const QVariant& key,
              const QStringList& have) const {
    Row row = Values(record, have, {keyColumn});
    if (row.columns.isEmpty()) return true;  // nothing of the record is stored there
    row.values << key;
    return fieldmap::Execute(db, fieldmap::UpdateSql(table, row.columns, keyColumn), row.values);
  }
  bool Update(DbTool& db, const QString& table, T& record, const QString& keyColumn, const QVariant& key) const {
    return Update(db, table, record, keyColumn, key, fieldmap::TableColumns(db, table));
  }

 private:
  FieldMap& add(const QString& column, FieldDir dir, Loader load, Saver save) {
    return Custom(column, dir == FieldDir::SaveOnly ? Loader() : std::move(load),
                  dir == FieldDir::LoadOnly ? Saver() : std::move(save));
  }

  // Field index per column of the recordset (-1 unmapped). A few plans are
  // kept, the last used first: the rows of one query share their column
  // list, and a record copied from one table into another (a header into a
  // new bill of another kind) uses two lists in turn.
  std::shared_ptr<const std::vector<int>> planFor(const Recordset& rs) const {
    const QStringList names = rs.FieldNames();
    std::lock_guard<std::mutex> lock(planMutex_);
    for (size_t i = 0; i < plans_.size(); ++i) {
      if (plans_[i].names != names) continue;  // same list shared: one pointer compare
      if (i > 0) std::rotate(plans_.begin(), plans_.begin() + long(i), plans_.begin() + long(i) + 1);
      plans_.front().names = names;  // shared from now on
      return plans_.front().plan;
    }
    auto plan = std::make_shared<std::vector<int>>();
    plan->reserve(size_t(names.size()));
    for (const QString& n : names) plan->push_back(index_.value(n.toLower(), -1));
    if (plans_.size() == kPlansKept) plans_.pop_back();
    plans_.insert(plans_.begin(), Plan{names, plan});
    return plans_.front().plan;
  }

  struct Plan {
    QStringList names;
    std::shared_ptr<const std::vector<int>> plan;
  };
  static constexpr size_t kPlansKept = 4;

  std::vector<Field> fields_;
  QHash<QString, int> index_;  // lower-case column -> field
  std::function<void(T&, Recordset&, int, bool)> unmapped_;
  std::function<void(const QString&, const QString&)> refused_;
  mutable std::mutex planMutex_;
  mutable std::vector<Plan> plans_;  // the last used first
};

}  // namespace core
