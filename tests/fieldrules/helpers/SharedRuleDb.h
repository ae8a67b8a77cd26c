#pragma once
// One account set per engine for a test class whose cases write only the
// tables it names: opened once, and each case starts with those tables
// emptied, so a class pays for two database set-ups instead of one a case.

#include <array>
#include <memory>

#include <QStringList>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "recordeditor/helpers/EditorDb.h"

namespace fieldrulestest {

class SharedRuleDb {
 public:
  explicit SharedRuleDb(QStringList tables) : tables_(std::move(tables)) {}

  // The engine's account set with the tables emptied; nullptr (see error)
  // when it could not be opened or emptied.
  editortest::EditorDb* get(int engine) {
    std::unique_ptr<editortest::EditorDb>& slot = dbs_[engine == 1 ? 1 : 0];
    if (!slot) {
      auto db = std::make_unique<editortest::EditorDb>();
      if (!db->open(engine)) {
        error = db->error();
        return nullptr;
      }
      slot = std::move(db);
    }
    for (const QString& t : tables_)
      if (!slot->exec(QStringLiteral("Delete From ") + t)) {
        error = slot->error();
        return nullptr;
      }
    return slot.get();
  }
  void reset() {
    for (auto& db : dbs_) db.reset();
  }
  QString error;

 private:
  QStringList tables_;
  std::array<std::unique_ptr<editortest::EditorDb>, 2> dbs_;
};

// One column of the row `id` of `table`: a number, a text, a date. A
// missing row reads as -999999, "<no row>" and an invalid date.
inline core::Decimal RowDec(editortest::EditorDb& b, const QString& table, qint64 id, const QString& column) {
  const auto rs = b.db().OpenRecordset(QStringLiteral("Select %1 From %2 Where ID=?").arg(column, table), {id});
  return rs && !rs->Eof() ? rs->Dec(column) : core::Decimal(-999999);
}
inline QString RowText(editortest::EditorDb& b, const QString& table, qint64 id, const QString& column) {
  const auto rs = b.db().OpenRecordset(QStringLiteral("Select %1 From %2 Where ID=?").arg(column, table), {id});
  return rs && !rs->Eof() ? rs->Text(column) : QStringLiteral("<no row>");
}
// Opens `other` on the account set `like` is open on, as a second
// workstation would.
inline bool OpenTwin(core::DbTool& other, const core::DbTool& like) {
  other.SetDbType(like.DbType());
  other.SetFileName(like.FileName());
  other.SetDBName(like.DBName());
  other.SetUserName(like.UserName());
  other.SetPassword(like.Password());
  return other.Open();
}
inline QDateTime RowDate(editortest::EditorDb& b, const QString& table, qint64 id, const QString& column) {
  const auto rs = b.db().OpenRecordset(QStringLiteral("Select %1 From %2 Where ID=?").arg(column, table), {id});
  return rs && !rs->Eof() ? rs->Date(column) : QDateTime();
}

}  // namespace fieldrulestest

// The shared account set of the row's engine as `b`.
#define RULES_OPEN(shared, b)                               \
  QFETCH(int, engine);                                      \
  if (engine == 1) TV_REQUIRE_PG();                         \
  editortest::EditorDb* b##Shared = (shared).get(engine);   \
  QVERIFY2(b##Shared, qPrintable((shared).error));          \
  editortest::EditorDb& b = *b##Shared
