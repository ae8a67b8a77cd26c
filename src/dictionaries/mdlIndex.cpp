#include "dictionaries/mdlIndex.h"

#include <limits>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"

namespace dictionaries::mdlIndex {

namespace {

QString column(const QString& strField) { return strField.isEmpty() ? QStringLiteral("ID") : strField; }

qint32 fit(qint64 v) {
  return v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min() ? 0 : qint32(v);
}

qint32 drawn(core::DbTool* db, const QString& table, const QString& field, int count, const core::IdPeriod* period) {
  // A draw that failed is no number: 0, which every caller refuses.
  if (!db || !db->IsOpen()) return 0;
  // SQLite reads a quoted name that is no column as a text: the draw would
  // "succeed" over a column that is not there.
  if (!db->TableColumns(table).contains(column(field), Qt::CaseInsensitive)) return 0;
  const auto first = core::DrawIds(*db, table, column(field), count, period);
  if (!first) return 0;
  const qint64 last = *first + count - 1;
  if (last > std::numeric_limits<qint32>::max() || *first < std::numeric_limits<qint32>::min()) return 0;
  return qint32(*first);
}

// max / min of the column: 0 for an empty table or a failing query; the
// number at the start of the value, rounded half to even.
qint32 aggregate(core::DbTool* db, const char* fn, const QString& table, const QString& field) {
  if (!db || !db->IsOpen() || !core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(column(field)))
    return 0;
  const QVariant v = db->Scalar(QStringLiteral("select %1(%2) from %3 ")
                                    .arg(QLatin1String(fn), core::DbTool::QuoteIdentifier(column(field)),
                                         core::DbTool::QuoteIdentifier(table)));
  if (!v.isValid() || v.isNull()) return 0;
  const core::Decimal d = v.typeId() == QMetaType::QString ? core::Decimal::LeadingNumber(v.toString()) : core::Decimal::FromVariant(v);
  return fit(d.round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

}  // namespace

qint32 GetNextID(core::DbTool* db, const QString& strTable, const QString& strField) {
  return drawn(db, strTable, strField, 1, nullptr);
}

qint32 GetNextIDs(core::DbTool* db, const QString& strTable, const QString& strField, int count) {
  return drawn(db, strTable, strField, std::max(count, 1), nullptr);
}

qint32 GetMaxID(core::DbTool* db, const QString& strTable, const QString& strField) {
  return aggregate(db, "max", strTable, strField);
}

qint32 GetMinID(core::DbTool* db, const QString& strTable, const QString& strField) {
  return aggregate(db, "Min", strTable, strField);
}

qint32 GetNextIDInMonth(core::DbTool* db, const QString& strTable, const QString& strField, int kjYear, int kjMonth) {
  const core::IdPeriod period{QStringLiteral("BillDate"), kjYear, kjMonth};
  return drawn(db, strTable, strField, 1, &period);
}

}  // namespace dictionaries::mdlIndex
