/*
 * Carries goods prices between a bill's grid and a SQLite file holding the table Pub_CJPrice.
 * Export checks the target, fills a copy of the template beside it and swaps that copy in at the
 * end. Import loads the whole file into a hash keyed by keyOf, closes it, and then walks the grid
 * applying the matches. ImpExpPriceFile wraps both with the file dialog and the closing message.
 * Errors travel back as false plus a text set by fail.
 */
#include "goods/mdlMtlPriceFile.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "core/Globals.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "goods/GoodsLogs.h"
#include "goods/mdlMtlGrid.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace goods::mdlMtl {

namespace {

// Returns false so that a caller can set the text and leave in one statement; a null `error` is
// allowed.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// The unit is part of the key because one goods may have a price per unit: code A1 with unit box
// gives "A1boxK", which does not match A1 sold by the piece.
QString keyOf(const clsMtl& m) { return m.Code + m.Unit + 'K'; }

// When the table is missing, this returns false with the file still open, so closing `db` is left
// to the caller.
bool openPriceFile(core::DbTool& db, const QString& path, QString* error) {
  db.SetDbType(0);
  db.SetFileName(path);
  if (!db.Open()) return fail(error, db.LastError());
  if (!db.TableExists(QStringLiteral("Pub_CJPrice"))) return fail(error, path + QStringLiteral(" 不是商品价格文件"));
  return true;
}

// The grid's lines into the open file, a fresh copy of the template, in one
// transaction: one row per line, in grid order.
bool writeLines(core::DbTool& db, LineGrid& grid, QString* error) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(error, db.LastError());
  // Clears whatever rows the template brought along, so that the grid's lines are the only ones
  // left.
  if (!db.Execute(QStringLiteral("Delete From Pub_CJPrice"))) return fail(error, db.LastError());
  // The condition is never true: the recordset supplies the columns for adding rows without
  // reading any.
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Where 1 = 0"));
  if (!rs) return fail(error, db.LastError());
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    const MtlPtr line = grid.RowMtl(r);
    if (!line) return fail(error, QStringLiteral("第%1行没有商品").arg(r));
    if (!rs->AddNew()) return fail(error, rs->LastError());
    line->Serial(false, *rs);
    if (!rs->Update()) return fail(error, rs->LastError());
  }
  return tx.Commit() || fail(error, db.LastError());
}

// Drops a file with the journal files SQLite may have left beside it.
void removeWithJournals(const QString& path) {
  QFile::remove(path);
  core::DbFileTool::RemoveJournalFiles(path);
}

}  // namespace

QString PriceFileTemplatePath() {
  const QString base = core::gRunInfo == 1 ? core::mdlFile::ParentFolderOf({}) : platform::ProgramFolder();
  return base + QStringLiteral("/Data/tvMtl.mtl");
}

bool ExportPriceFile(LineGrid& grid, const QString& path, QString* error) {
  if (path.isEmpty()) return fail(error, QStringLiteral("没有选择文件"));
  // A file picked to be overwritten must be a price file: any other keeps its content.
  if (QFile::exists(path)) {
    core::DbTool old;
    const bool isPriceFile = openPriceFile(old, path, error);
    // Closed on both outcomes, because an open handle can block the replacement of the file on
    // Windows.
    old.Close();
    if (!isPriceFile) return false;
  }
  // The lines go into a new copy of the template beside the file, which takes
  // the file's place only once it is complete.
  const QString part = path + QStringLiteral(".part");
  // QFile::copy does not overwrite, so a part file left by an interrupted export would make the
  // copy below fail.
  removeWithJournals(part);
  if (!QFile::copy(PriceFileTemplatePath(), part))
    return fail(error, QStringLiteral("不能由模板 ") + PriceFileTemplatePath() + QStringLiteral(" 生成 ") + path);
  core::DbTool db;
  bool ok = openPriceFile(db, part, error) && writeLines(db, grid, error);
  db.Close();
  if (ok) {
    // A journal belonging to the old file must not remain beside the new one, as SQLite could try
    // to roll it back into the new content.
    core::DbFileTool::RemoveJournalFiles(path);
    QString why;
    ok = core::DbFileTool::ReplaceFile(part, path, &why) || fail(error, why);
  }
  if (!ok) removeWithJournals(part);
  return ok;
}

bool ImportPriceFile(LineGrid& grid, const QString& path, QString* error) {
  if (path.isEmpty()) return fail(error, QStringLiteral("没有选择文件"));
  core::DbTool db;
  if (!openPriceFile(db, path, error)) return false;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Order By PriceID"));
  // Second try without the sort, for a file whose query by PriceID fails. The order matters
  // because the first row of each key wins below.
  if (!rs) rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice"));
  if (!rs) return fail(error, db.LastError());
  QHash<QString, MtlPtr> prices;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto item = std::make_shared<clsMtl>();
    item->Serial(true, *rs);
    if (!prices.contains(keyOf(*item))) prices.insert(keyOf(*item), item);
  }
  db.Close();
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    const MtlPtr line = grid.RowMtl(r);
    // Rows above this one have already taken their new prices and keep them.
    if (!line) return fail(error, QStringLiteral("第%1行没有商品").arg(r));
    // A key the file lacks yields a null pointer, and the line keeps its prices.
    if (const MtlPtr item = prices.value(keyOf(*line))) {
      line->CostPrice = item->CostPrice;
      line->SalePrice = item->SalePrice;
      line->SetCJPrice(item->CJPrice());
      line->UpdatePrice(item->Price());
    }
    UpdateTailGridByRow(grid, r);
  }
  return true;
}

void ImpExpPriceFile(LineGrid& grid, int mode) {
  const QString title = QStringLiteral("商品价格文件");
  const bool import = mode == 1;
  const QString path = import ? core::mdlFile::ShowOpenFileDialog({}, QStringLiteral("mtl"))
                              : core::mdlFile::ShowSaveFileDialog({}, QStringLiteral("mtl"), title);
  QString error;
  // An empty path is not caught here: both functions refuse it, so it ends in the error log
  // without a message box.
  const bool ok = import ? ImportPriceFile(grid, path, &error) : ExportPriceFile(grid, path, &error);
  if (!ok) {
    kMtlLog.Error(QStringLiteral("ImpExpPriceFile"), error);
    return;
  }
  platform::MsgBox(import ? QStringLiteral("已经成功导入！") : QStringLiteral("已经成功导出！"), platform::Buttons::Ok,
                   platform::Icon::Warning);
}

}  // namespace goods::mdlMtl
