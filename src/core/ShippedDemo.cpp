// The demo bath house: rows of data/demo added to an account set. The rows
// describe an evening under way (bills open on hand cards and a room, a
// running service, a reservation, a member with a stored-value card); their
// times are written around a fixed moment and moved to the moment the set is
// made, so the newcomer finds guests who arrived an hour ago, not years ago.

#include <QFileInfo>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/db/FieldMap.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "platform/Clock.h"

namespace core::ShippedData {

namespace {

// The moment the demo rows are written around.
const QDateTime kDemoMoment(QDate(2000, 1, 1), QTime(19, 0));

struct DemoDates {
  const char* table;
  QStringList columns;
};

const DemoDates kDemoDates[] = {
    {"Hotel_BKKD", {"BillDate", "BeginDate", "EndDate"}},
    {"Hotel_XFMX", {"XFDate", "BillDate"}},
    {"Hotel_YJGL", {"BillDate"}},
    {"Hotel_Order", {"BillDate", "BeginDate", "EndDate", "RemainTimes"}},
    {"Member", {"BookInDate"}},
    {"Mem_Pay", {"BillDate"}},
};

// Moves every date of the demo's evening by the same span.
bool moveDemoDates(DbTool& db, qint64 secs) {
  for (const DemoDates& d : kDemoDates) {
    const QString table = QString::fromLatin1(d.table);
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, %1 From %2").arg(d.columns.join(u','), table));
    if (!rs) return false;
    QStringList sets;
    for (const QString& c : d.columns) sets << c + QStringLiteral("=?");
    const QString update = QStringLiteral("Update %1 Set %2 Where ID=?").arg(table, sets.join(u','));
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantList values;
      for (const QString& c : d.columns) {
        const QDateTime at = fieldvalue::DateOf(rs->Field(c));
        values << (at.isValid() ? QVariant(at.addSecs(secs)) : QVariant());
      }
      values << rs->Field(QStringLiteral("ID"));
      if (!db.Execute(update, values)) return false;
    }
  }
  return true;
}

}  // namespace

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
  if (!moveDemoDates(db, kDemoMoment.secsTo(platform::Now()))) return fail(db.LastError());
  if (!tx.Commit()) return fail(db.LastError());
  return true;
}

}  // namespace core::ShippedData
