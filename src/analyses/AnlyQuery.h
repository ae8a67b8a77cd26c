#pragma once
// Pieces the set-based goods and money analyses share: the result of a run,
// the group keys of a group field list as they are read from a view (a
// missing key reads as the empty one), and opening the final query.

#include <QStringList>
#include <QVariantList>

#include "core/db/DbTool.h"

namespace analyses::mdlRpt {

// What one analysis run hands back: its rows, or why there are none.
struct AnlyResult {
  bool ok = false;
  QString error;
  core::RecordsetPtr rows;
};

// The names of the group field list, in order, each once ("CKName" first
// when by warehouse); texts that are no names are left out.
QStringList GroupKeys(const QStringList& groupFields, bool byWarehouse = false);
// "Nz(k,'') As k, …" (without the aliases when not `named`).
QString NzKeys(const QStringList& keys, bool named = true);
// "p.k1, p.k2, …".
QString PrefixedKeys(const QStringList& keys, const QString& prefix);
// The first moment of the year and of the year after, bound as a range.
QVariantList YearBounds(int year);
// The rows of the query; a failure is logged under the procedure and told.
AnlyResult OpenAnalysis(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& params);

}  // namespace analyses::mdlRpt
