/*
 * Helpers around one record or one grid row: building the detail texts from a grid layout, listing
 * rows that share a value, and using the attachment named in a row. AttachmentPath supplies the
 * relative path both for storing a record's image and for opening the file, where GetHttpUrl joins
 * it to the server address.
 */
#include "records/RecordDetail.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExLoad.h"
#include "platform/ShellService.h"
#include "records/GridRows.h"

namespace records {

namespace {

const core::ModuleLog kRecordDetailLog(QStringLiteral("mdlDoc"));

}  // namespace

std::optional<DetailTexts> FillDetailInfo(const core::Recordset* rs, const grid::clsGridDisp& layout) {
  if (!rs || rs->Eof()) return std::nullopt;
  DetailTexts out;
  // Position 0 is left out. The split goes by layout position, not by lines written: positions 1
  // to 19 feed the first text and later ones the second, so hidden columns shorten the first text.
  for (int pos = 1; pos < layout.Count(); ++pos) {
    const grid::clsGridColPtr col = layout.Item(pos);
    if (!col || col->Hidden || col->Key == QLatin1String("groupname") || !rs->HasField(col->Key)) continue;
    const QString line = col->Caption + QStringLiteral(": ") + rs->Text(col->Key) + QStringLiteral("\r\n");
    (pos < 20 ? out.first : out.second) += line;
  }
  return out;
}

std::optional<DetailTexts> FillDetailInfo(const core::Recordset* rs, int gridType) {
  const grid::clsGridDispPtr layout = grid::gGridDispDict.value(grid::clsGridDisp::KeyOf(gridType));
  if (!layout) {
    kRecordDetailLog.Error(QStringLiteral("FillDetailInfo"), QStringLiteral("没有表格布局: %1").arg(gridType));
    return std::nullopt;
  }
  return FillDetailInfo(rs, *layout);
}

QString FindSameRowsSql(const QString& field, const QString& table) {
  if (!core::DbTool::IsValidIdentifier(field) || !core::DbTool::IsValidIdentifier(table)) return {};
  const QString f = core::DbTool::QuoteIdentifier(field);
  const QString t = core::DbTool::QuoteIdentifier(table);
  // Rows whose field is NULL are not listed, because In does not match NULL.
  return QStringLiteral("Select * From %1 Where %2 In (Select %2 From %1 Group By %2 Having Count(*) > 1)").arg(t, f);
}

bool FindSameRows(core::DbTool& db, grid::FlexGridModel& grid, const QString& field, const QString& table) {
  const QString sql = FindSameRowsSql(field, table);
  if (sql.isEmpty()) return false;
  grid::mdlGridEx::LoadGridBySQL(grid, db, sql, true);
  // True means that the query was given to the grid, not that duplicates were found.
  return true;
}

QString AttachmentPath(const grid::FlexGridModel& grid, int row) {
  return CellText(grid, row, QStringLiteral("FilePath")) + QLatin1Char('/') +
         CellText(grid, row, QStringLiteral("FileName")) + QLatin1Char('.') +
         CellText(grid, row, QStringLiteral("FileExt"));
}

bool SetDftImgUrl(core::DbTool& db, qint64 recordID, const grid::FlexGridModel& grid, int row, const QString& table) {
  if (!IsDataRow(grid, row) || !core::DbTool::IsValidIdentifier(table)) return false;
  return db.Execute(QStringLiteral("Update %1 Set ImgUrl = ? Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)),
                    {AttachmentPath(grid, row), recordID});
}

// Returns an empty URL when the server or path is unusable. A server path of "/up" and the file
// "docs\my file.pdf" give the path "/up/docs/my%20file.pdf".
QUrl GetHttpUrl(const QString& serverHttp, const QString& path) {
  QString base = serverHttp.trimmed();
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (!base.startsWith(QLatin1String("http"))) base = QStringLiteral("http://") + base;
  QUrl url(base, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
      url.host().isEmpty())
    return {};
  QString encoded = url.path(QUrl::FullyEncoded);
  for (const QString& part : QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'))) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    // A parent step rejects the whole path, so the result stays below the server's base path.
    if (part == QLatin1String("..")) return {};
    // Each part is encoded by itself, which keeps the slashes as separators while a "#" or "?" in
    // a file name stays part of the name.
    encoded += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
  }
  // The path is already encoded; the default mode of setPath would encode its percent signs again.
  url.setPath(encoded, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

bool OpenGridFileUrl(const QString& serverHttp, const grid::FlexGridModel& grid, int row) {
  if (!IsDataRow(grid, row)) return false;
  const QUrl url = GetHttpUrl(serverHttp, AttachmentPath(grid, row));
  if (!url.isValid()) return false;
  return platform::ShellService::instance().openUrl(url);
}

}  // namespace records
