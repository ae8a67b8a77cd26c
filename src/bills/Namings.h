#pragma once
// The one registry of what names a keyed record: for every kind of record
// that other rows name (goods, vendors, customers, members, technicians,
// staff, warehouses, hand cards, rooms, rate lists), the columns of every
// table that name it, by its key (a code; a warehouse's name), by its name
// beside the key (a partner's bills), or by its ID, with what those rows are
// to it:
//
// - Books: a bill, a line, a settlement, a top-up, a deposit, stock, any row
//   that carries money. It keeps the record: the record is not deleted from
//   under it, and the books hold it to a record that exists.
// - Reference: another record's row that uses it (a component of another
//   goods' bill of material, an attached tile's main tile). It keeps the
//   record too.
// - Part: the record's own part that carries no money (its pictures, its
//   extra prices, its own bill of material). It goes with the record.
//
// Everything that must know "which rows name this record" reads it: the
// carry of a changed code (ChangeCodes), its refusals, the delete of a
// record, the "used" question, the catalogue's import, the copy of a table
// from another account set, the batch edit's locked columns and the books
// checker. A new table that names a record is one line here.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace bills {

enum class RecordKind {
  Goods,
  Vendor,
  Customer,
  Member,
  Technician,
  Staff,
  Warehouse,
  HandCard,
  GuestRoom,
  LeisureRoom,
  RateList,
};
// The kinds whose codes the carry moves; every kind of the registry.
using CodeOwner = RecordKind;

enum class NamingRole { Books, Reference, Part };

// Columns of one table that name a record of one kind. A row names the
// record when every column given holds the record's value (and `where`
// holds for it).
struct Naming {
  const char* table;
  const char* keyColumn = nullptr;   // the record's key: its code, a warehouse's name
  const char* nameColumn = nullptr;  // beside the key, the record's name (a partner's bills)
  const char* idColumn = nullptr;    // the record's ID
  const char* where = nullptr;       // which rows of the table name this kind (no values)
  NamingRole role = NamingRole::Books;
  const char* what = "";             // the rows, as a refusal names them
  // A row keeps the record only while this holds (no values); the others
  // are its parts (a stock row with nothing in stock, only its limits).
  const char* keepsWhile = nullptr;
  // The rows of the books (money or stock) that must name a record of this
  // kind that exists, beside `where` (no values); nullptr for a naming
  // outside the books (an order's line, a request, a picture). A header's
  // partner code names a vendor on a purchase and a customer on a sale:
  // each kind holds its own order types.
  const char* held = nullptr;
  // The other columns of the table its conditions read, comma-separated: a
  // set without one of them (an older set) has no such naming.
  const char* reads = nullptr;
};

struct KindInfo {
  RecordKind kind;
  const char* table;       // the records: Pub_CJB, Member, …
  const char* keyColumn;   // what rows name: Code (a warehouse's Name)
  const char* nameColumn;  // named beside the key and carried with it (partners), or nullptr
  const char* caption;     // 商品资料, 会员资料, …
  bool keepsTotals;        // totals recomputed from the rows that name it
};

const QList<RecordKind>& AllKinds();
const KindInfo& InfoOf(RecordKind kind);
QString KindTable(RecordKind kind);
QString KindCaption(RecordKind kind);
// The kind whose records the table keeps (any case); nullopt for any other.
std::optional<RecordKind> KindOfTable(const QString& table);
const QList<Naming>& NamingsOf(RecordKind kind);

// The condition (no values) that picks the desk's consumption lines
// (Hotel_XFMX) selling goods or services, whose CLCode names a goods.
QString DeskGoodsLines();

// The namings `db` can read: a table or column an older account set (or an
// exchange file) lacks names nothing.
QList<Naming> NamingsIn(core::DbTool& db, RecordKind kind);

// What a column of a kind's table is to the rows that name the record: its
// key, the name carried beside the key (a partner's), its ID, or nothing.
// The key and the name change through ChangeCodes only, the ID never; a
// plain write (the batch edit, an import's merge) touches none of them.
enum class NamedColumn { None, Key, Name, Id };
NamedColumn NamedColumnOf(const QString& table, const QString& column);
bool IsNamedColumn(const QString& table, const QString& column);

// A record as the namings find it.
struct RecordKey {
  qint64 id = 0;
  QString key;   // its code (a warehouse's name)
  QString name;  // a partner's name; else unused
};

// The record's key and name as stored; nullopt when there is none.
std::optional<RecordKey> StoredRecord(core::DbTool& db, RecordKind kind, qint64 id);

// "Column=?" conditions of a naming for the key (the naming's own filter
// included, its keeping filter not); the values appended to `values`.
QString NamingCondition(const Naming& naming, const RecordKey& record, QVariantList& values);

// The rows that keep a record, by what they are ("采购入库单等单据 3条").
struct Keeper {
  QString what;
  QString table;
  qint64 rows = 0;
};
// Nullopt when a table could not be read.
std::optional<QList<Keeper>> KeepersOf(core::DbTool& db, RecordKind kind, const RecordKey& record);

// Why the record may not go: "供应商资料[V01 东方饮料]已被单据(JXC_IOCK)使用，不能删除！"
// (`renaming`: "…，不能改名！"); empty when nothing keeps it.
QString KeptRefusal(RecordKind kind, const RecordKey& record, const QList<Keeper>& keepers, bool renaming = false);

// Why the record `id` of a kind's table may not be deleted (`column` empty)
// or have `column` changed where rows name it by that column (its key, a
// partner's name): rows keep it, or, a warehouse, the system options name it
// the desk's default. Nullopt when it may, and for a table or a column the
// registry does not know; the reason when the rows cannot be read.
std::optional<QString> InUseRefusal(core::DbTool& db, const QString& table, qint64 id, const QString& column = {});

// A condition on the kind's table (aliased `alias`) that holds for the
// records some row keeps: "(Exists (…) Or Exists (…))"; "1=0" when the set
// has no naming table. Used inside a delete, so a row written at another
// desk after the question still keeps the record.
QString KeptCondition(core::DbTool& db, RecordKind kind, const QString& alias);

// Deletes the record's own parts (and the rows of keeping tables that hold
// nothing, as a stock row with no stock). Inside the caller's transaction.
bool DeleteParts(core::DbTool& db, RecordKind kind, const RecordKey& record);

// Rows that name `key` although no record of the kind holds it (a record
// given that key would take them); -1 when a table could not be read.
qint64 RowsNamingKey(core::DbTool& db, RecordKind kind, const QString& key, const QString& name = {},
                     bool withName = false);

// Why the row `id` of `table` may not keep what was just written into
// `column`: as it stands now (call it after the write, inside the write's
// transaction, and roll back on an answer), the column names on that row a
// record the books hold it to, by its key or its ID, and no record has it
// ("技师资料[备注1]不存在，不能保存！", "计费方式[269]不存在，不能保存！"); empty
// when it names one or nobody (an empty key, an ID of 0).
QString MissingNamedRecord(core::DbTool& db, const QString& table, const QString& column, qint64 id);
// Whether `column` of `table` names, on some of its rows, a record the books
// hold it to (by key or by ID): the columns MissingNamedRecord has to ask.
bool NamesHeldRecord(const QString& table, const QString& column);

}  // namespace bills
