/*
 * Derives short names from the Name column and stores them in the database, then in the grid. The
 * updates go through one batch, and the new texts are held back until it commits, so a failed
 * commit leaves the grid's cells unchanged.
 */
#include "grid/mdlSystemPinyin.h"

#include <cmath>

#include "core/ModuleLog.h"
#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/mdlString.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "platform/PromptService.h"

namespace grid::mdlSystem {

namespace {
const core::ModuleLog kMdlSystemLog(QStringLiteral("mdlSystem"));
}  // namespace

void GenPinyinSName(FlexGridModel& g, core::DbTool& db, const QString& table) {
  // At least two rows are needed, which also keeps the divisor Rows() - 1 of the progress value
  // above zero.
  if (g.Rows() - 1 < 1) return;
  const QString t = SqlName(table);
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  const int nameCol = g.ColIndex(QStringLiteral("Name"));
  const int snameCol = g.ColIndex(QStringLiteral("SName"));
  if (t.isEmpty() || idCol < 0 || nameCol < 0) {
    kMdlSystemLog.Error(QStringLiteral("GenPinyinSName"), table,
                                 QStringLiteral("表名无效或没有 ID、Name 列"));
    return;
  }
  core::Progress::On(QStringLiteral("开始转换，请耐心等待！"));
  StatementBatch batch(db);
  const QString sql = QStringLiteral("Update ") + t + QStringLiteral(" Set SName=? Where ID=?");
  QList<QPair<int, QString>> written;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    const std::optional<double> id = ParseNumber(g.TextMatrix(r, idCol));
    // An ID cell such as "12.5" or plain text fails this test and the row is passed over.
    if (id && *id == std::floor(*id)) {
      const QString sname = core::mdlString::GetPinyinInitials(g.TextMatrix(r, nameCol));
      if (batch.Run(sql, {sname, qint64(*id)})) written << qMakePair(r, sname);
    }
    core::Progress::Value(int(std::lround(r * 100.0 / (g.Rows() - 1))));
  }
  const bool ok = batch.Commit();
  // The SName column is optional: without it the records are still updated.
  if (ok && snameCol > 0)
    for (const auto& w : written) g.setTextMatrix(w.first, snameCol, w.second);
  if (ok) platform::Info(QStringLiteral("拼音码生成成功！"));
  else platform::Warn(QStringLiteral("拼音码生成失败：") + db.LastError());
  core::Progress::Off();
}

}  // namespace grid::mdlSystem
