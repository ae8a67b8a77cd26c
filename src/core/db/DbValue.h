#pragma once
// Values crossing the boundary to and from the two engines. One rule each way,
// so that both engines store and return the same things:
// - to the engine: Decimal as REAL (SQLite) or an exact numeric parameter
//   (PostgreSQL); bool as 1/0; QDate / QDateTime as "yyyy-MM-dd HH:mm:ss"
//   (a date alone at 00:00:00); QTime as "HH:mm:ss".
// - from the engine: integers as int (qlonglong beyond 32 bits); money and
//   quantity columns as core::Decimal; date columns as QDateTime; text,
//   doubles and bytes as they are.

#include <vector>

#include <QSqlField>
#include <QString>
#include <QVariant>

namespace core {

// The engine behind a connection; the numbers are the DbType values.
enum class Engine { Sqlite = 0, Postgres = 1 };

// The values of one statement, by reference: a statement of many rows binds
// the cells it writes without copying each into a list of its own.
using ValueRefs = std::vector<const QVariant*>;

// Lets Decimal values stored in QVariants convert to text and double like the
// built-in number types. Called by every DbTool; safe to call again.
void RegisterDbMetaTypes();

namespace dbvalue {

enum class Kind { Other, Integer, Decimal, Double, Text, DateTime, Bytes };

// The column kind from SQLite's declared type (see the schema mapping).
Kind KindFromSqliteDecl(const char* declType);
// The column kind from a PostgreSQL result field.
Kind KindFromPgField(const QSqlField& field);

// True for what goes to the engine as NULL: an empty QVariant, and also a null
// QString / QByteArray and an invalid QDate / QDateTime / QTime (as Qt's own
// SQL drivers read them). An empty but not null text is the empty text.
bool IsNullValue(const QVariant& v);

// Values as SQLite binds them: NULL, an integer, a double, bytes, or text
// (dates as stored text, Decimal as a double, bool as 1/0).
struct SqliteValue {
  enum class Type { Null, Integer, Double, Text, Bytes } type = Type::Null;
  qint64 integer = 0;
  double real = 0;
  QByteArray bytes;  // UTF-8 text or the bytes
};
void ToSqlite(const QVariant& v, SqliteValue& out);
// A value as a protocol parameter of PostgreSQL: its text (or bytes), the
// type the server takes it as (0: from its place in the statement, as a
// quoted literal would be), NULL, binary.
struct PgParam {
  QByteArray data;
  unsigned int type = 0;
  bool null = false;
  bool binary = false;
};
// False when it cannot be sent (text with a NUL character).
bool ToPgParam(const QVariant& v, PgParam& out);
// The column kind of a PostgreSQL type, and a value of a text-format result
// as the Qt driver would have given it (FromEngine then types it).
Kind KindFromPgType(unsigned int type);
QVariant FromPgText(const char* text, int length, unsigned int type);

// An engine value made typed by its column kind.
QVariant FromEngine(const QVariant& raw, Kind kind);

// Typed reading helpers for any value the layer returns.
QString ToText(const QVariant& v);

}  // namespace dbvalue
}  // namespace core
