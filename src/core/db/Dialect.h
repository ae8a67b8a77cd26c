#pragma once
// One statement text for both engines. The system writes its SQL in the
// Access dialect (dates between "#", now(), iif, nz, &, Top n, [names] ...) and
// here and there in the SQL Server dialect (getdate(), datediff(d,a,b),
// isnull(a,b), charindex); Translate() turns either into SQLite or PostgreSQL.
// It works on tokens, so text inside string literals and bound values is
// never touched. Rules and limits: docs/sql-dialect.md.

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/db/DbValue.h"

namespace core {

// Where the value of one "?" of a translated statement comes from.
struct ParamSlot {
  enum Kind { User, Now, Today, TimeOfDay } kind = User;
  int index = 0;  // User: 0-based index into the caller's values
};

struct SqlText {
  QString text;                  // engine text, "?" for each parameter
  std::vector<ParamSlot> params;  // one per "?", in text order
  std::vector<int> offsets;       // position of each "?" in text
};

struct Translation {
  enum class Kind { Query, Modify, Ddl, Other };

  bool ok = true;
  QString error;
  Kind kind = Kind::Other;
  bool returnsRows = false;
  int userParams = 0;                // "?" in the caller's text
  std::vector<SqlText> statements;   // usually one; none for a no-op
  // SQLite runs "Select ... Into T" in two steps so that T keeps the declared
  // column types of its sources.
  QString intoTable;                 // quoted target
  SqlText intoQuery;                 // the select without INTO
  QString table;                     // the single table a query reads, if any
  QHash<QString, QString> names;     // ASCII-lower name -> spelling in the text
  QHash<QString, QString> aliases;   // the same for names after AS
  QStringList definedNames;          // DDL: the tables, views and columns it makes
};

class Dialect {
 public:
  // Cached: repeated statement texts cost one hash look-up.
  static std::shared_ptr<const Translation> Translate(const QString& sql, Engine engine);
  static void ClearCache();

  // The functions and tables the translated statements rely on in a
  // PostgreSQL database (CREATE OR REPLACE / IF NOT EXISTS: safe to run
  // again). Database creation runs it; DbTool runs it when it opens a
  // database that lacks them.
  static QString PostgresFunctionsSql();
  // Bumped whenever PostgresFunctionsSql changes, so opened databases upgrade.
  static int PostgresFunctionsVersion();

  // "name" quoted for either engine (the translator lower-cases quoted names
  // for PostgreSQL, where unquoted names fold to lower case).
  static QString QuoteIdentifier(const QString& name);
  // True for a name a user may type for a table or column: a letter or "_"
  // first, then letters, digits and "_", at most 63 bytes in UTF-8.
  static bool IsValidIdentifier(const QString& name);
  // PostgreSQL's folding of a name: ASCII letters lower-cased.
  static QString FoldName(const QString& name);
};

// Short forms used across the system.
inline QString QuoteIdentifier(const QString& name) { return Dialect::QuoteIdentifier(name); }
inline bool IsValidIdentifier(const QString& name) { return Dialect::IsValidIdentifier(name); }

}  // namespace core
