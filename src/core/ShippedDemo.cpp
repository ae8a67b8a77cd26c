// The demo bath house: rows of data/demo added to an account set.

#include <QFileInfo>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"

namespace core::ShippedData {

bool LoadDemoRows(DbTool& db, QString* error) {
  const QStringList files = RowFiles(kDemo);
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (files.isEmpty()) return fail(QStringLiteral("no demo rows"));
  ScopedTransaction tx(db);
  if (!tx.ok()) return fail(db.LastError());
  for (const QString& f : files)
    if (!db.LoadCsvRows(QFileInfo(f).completeBaseName(), f))
      return fail(QFileInfo(f).fileName() + QStringLiteral(": ") + db.LastError());
  if (!tx.Commit()) return fail(db.LastError());
  return true;
}

}  // namespace core::ShippedData
