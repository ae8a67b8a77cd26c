/*
 * Opens one account set per engine on demand and plants triggers that make chosen writes fail, so
 * that a test can watch how a module copes with a refused statement. Engine 0 takes SQLite syntax,
 * engine 1 PostgreSQL. Trigger and function names are fixed, so DropRefusals has to run before
 * RefuseWriteWhere is used again on the same set.
 */
#include "modules/helpers/ModulesDb.h"

#include "core/db/DbSession.h"

namespace modulestest {

// The slot is filled before open runs and the outcome is not looked at here, so a failed open
// stays in the slot and callers test IsOpen.
recordstest::RecordsDb& OpenOnce(std::unique_ptr<recordstest::RecordsDb>& slot, int engine) {
  if (!slot) {
    slot = std::make_unique<recordstest::RecordsDb>();
    slot->open(engine);
  }
  return *slot;
}

bool RefuseWriteWhere(recordstest::RecordsDb& b, const QString& event, const QString& table, const QString& column,
                      int value) {
  const auto session = b.db().session();
  // The two-argument arg fills %1 and %2; value then takes %3 and event %4, the lowest numbers
  // left.
  if (b.engine() == 0)
    return session->runNative(QStringLiteral("CREATE TRIGGER t_refuse_ins BEFORE %4 ON %1 WHEN NEW.%2 = %3 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(table, column)
                                  .arg(value)
                                  .arg(event),
                              {}, nullptr);
  return session->runNative(QStringLiteral("CREATE FUNCTION tv_refuse_ins() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$BEGIN RAISE EXCEPTION 'refused'; END$$"),
                            {}, nullptr) &&
         session->runNative(QStringLiteral("CREATE TRIGGER t_refuse_ins BEFORE %4 ON %1 FOR EACH ROW "
                                           "WHEN (NEW.%2 = %3) EXECUTE FUNCTION tv_refuse_ins()")
                                .arg(table.toLower(), column.toLower())
                                .arg(value)
                                .arg(event),
                            {}, nullptr);
}

void DropRefusals(recordstest::RecordsDb& b, const QStringList& tables) {
  const auto session = b.db().session();
  for (const char* trigger : {"t_refuse", "t_refuse_ins"}) {
    if (b.engine() == 0) {
      session->runNative(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)), {}, nullptr);
      continue;
    }
    for (const QString& table : tables)
      session->runNative(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(QLatin1String(trigger), table.toLower()),
                         {}, nullptr);
  }
  // PostgreSQL will not drop a function that a trigger still uses, so the functions go last.
  if (b.engine() == 1)
    for (const char* fn : {"tv_refuse", "tv_refuse_ins"})
      session->runNative(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(QLatin1String(fn)), {}, nullptr);
}

}  // namespace modulestest
