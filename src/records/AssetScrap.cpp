/*
 * Copies one asset's register row into Equip_BF, replacing an earlier copy. The row and the column
 * lists of both tables are read first, the insert is built from the columns they share, and only
 * then does a transaction delete and insert. Each failure passes through ScrapFailed, which logs
 * the reason and returns it with ok still false.
 */
#include "records/AssetScrap.h"

#include <QStringList>
#include <QVariantList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace records {

namespace {

const core::ModuleLog kAssetScrapLog(QStringLiteral("mdlDoc"));

ScrapCopy ScrapFailed(const QString& why) {
  kAssetScrapLog.Error(QStringLiteral("CopyAssetToScrapped"), why);
  ScrapCopy c;
  c.error = why;
  return c;
}

}  // namespace

ScrapCopy CopyAssetToScrapped(core::DbTool& db, qint64 assetId) {
  const core::RecordsetPtr asset =
      db.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID=?"), {assetId});
  if (!asset) return ScrapFailed(db.LastError());
  if (asset->Eof()) return ScrapFailed(QStringLiteral("没有该资产设备"));
  const QStringList target = db.TableColumns(QStringLiteral("Equip_BF"));
  QStringList columns, marks;
  QVariantList values;
  for (const QString& column : db.TableColumns(QStringLiteral("EquipMent"))) {
    // Column names go into the SQL text, so only plain identifiers pass. The three lists grow
    // together, which keeps each mark matched to its value.
    if (!target.contains(column, Qt::CaseInsensitive) || !core::DbTool::IsValidIdentifier(column)) continue;
    columns << column;
    marks << QStringLiteral("?");
    values << asset->Field(column);
  }
  // Without ID in the insert, a later copy could not find and replace this one. An empty column
  // list from either table also ends here.
  if (!columns.contains(QStringLiteral("ID"), Qt::CaseInsensitive)) return ScrapFailed(QStringLiteral("Equip_BF 没有 ID"));
  // The copy names the asset it keeps, which the scrapping records mark it by.
  if (target.contains(QStringLiteral("ObjID"), Qt::CaseInsensitive) &&
      !columns.contains(QStringLiteral("ObjID"), Qt::CaseInsensitive)) {
    columns << QStringLiteral("ObjID");
    marks << QStringLiteral("?");
    values << assetId;
  }
  core::ScopedTransaction tx(db);
  // The old copy goes first so that one row per asset ID remains.
  const bool ok = tx.ok() && db.Execute(QStringLiteral("Delete From Equip_BF Where ID=?"), {assetId}) &&
                  db.Execute(QStringLiteral("Insert Into Equip_BF (") + columns.join(QLatin1Char(',')) +
                                 QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                             values) &&
                  tx.Commit();
  if (!ok) return ScrapFailed(db.LastError());
  ScrapCopy c;
  c.ok = true;
  return c;
}

}  // namespace records
