#pragma once
// Internal to the database layer: the rewriting passes behind Dialect.

#include "core/db/Dialect.h"
#include "core/db/SqlLexer.h"

namespace core::sql {

class Translator {
 public:
  explicit Translator(Engine engine) : engine_(engine) {}

  // Whole statement.
  Translation Run(const QString& sql);

  // Pieces the DDL and function modules share.
  bool pg() const { return engine_ == Engine::Postgres; }
  bool ddl() const { return ddl_; }
  Nodes Rewrite(const Nodes& level);
  // An expression inside DDL (CHECK, view bodies): names quoted as in any
  // statement.
  Nodes RewriteExpression(const Nodes& expr) {
    const bool saved = ddl_;
    ddl_ = false;
    Nodes r = Rewrite(expr);
    ddl_ = saved;
    return r;
  }
  QString QuoteName(const QString& name) const;
  void Define(const QString& name) { defined_ << name; }
  void Fail(const QString& message) {
    if (error_.isEmpty()) error_ = message;
  }

  // DialectFunctions.cpp: rewrites a call; false when the name is not one of
  // the translated functions.
  bool HasFunction(const QString& lowerName) const;
  bool RewriteCall(const QString& lowerName, std::vector<Nodes>& args, Nodes& out);

  // DialectDdl.cpp: CREATE TABLE and ALTER TABLE with the neutral / Access
  // column types. Returns the engine statements (as node lists).
  bool TranslateCreateTable(const Nodes& top, std::vector<Nodes>& out);
  bool TranslateAlterTable(const Nodes& top, std::vector<Nodes>& out);
  // The engine spelling of a column type; empty when unknown.
  QString MapType(const QString& typeName, const QStringList& typeArgs, bool* counter) const;

 private:
  void LevelPasses(Nodes& n);
  QString PassTop(Nodes& n);
  void PassWords(Nodes& n);
  void PassDeleteStar(Nodes& n);
  void PassConcat(Nodes& n);
  void PassLike(Nodes& n);
  void CollectNames(const Nodes& n);
  void Serialize(const Nodes& n, SqlText& out) const;

  Engine engine_;
  bool ddl_ = false;
  QString error_;
  QHash<QString, QString> names_;
  QHash<QString, QString> aliases_;
  QStringList defined_;
  friend struct SerializeAccess;
};

// Helpers for building replacement nodes.
Node Word(const QString& text);
Nodes Seq(std::initializer_list<Nodes> parts);
Nodes One(Node n);
// Text written out as it stands.
Nodes Raw(const QString& text);
Nodes Call(const QString& name, const std::vector<Nodes>& args);
Nodes JoinArgs(const std::vector<Nodes>& args);
bool IsStringLiteral(const Nodes& n);
QString StringLiteralValue(const Node& n);
QString SqlString(const QString& value);
// A keyword that ends an operand (SELECT, FROM, AND, LIKE, AS ...).
bool IsClauseWord(const Node& n);

}  // namespace core::sql
