/*
 * Fills a template sheet with data from a grid, recordsets, a database, image sources or named
 * parameters. User numbers and user strings in fixed cells steer this: (1,1) tells the kind of
 * data, (1,2) the records per page, (2,1) the first row of a grid copy and (2,2) the sub-table
 * list. Functions that insert rows shift what lies below, so they work from positions read
 * beforehand or go from bottom to top. Failures are mostly returned as texts or null images, so a
 * report can still appear in part.
 */
#include "reports/templates/TemplateFill.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/Progress.h"
#include "core/mdlString.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "reports/ReportLog.h"

namespace reports {

namespace fill {

namespace {

const ModuleLog kLog(QStringLiteral("frmPreview."));

// Number style of a copied grid column by its data type and format.
std::pair<NumberStyle, int> styleOfColumn(int dataType, const QString& format) {
  // Column types other than 3 and 5 are handled as text, whatever their format says. For those
  // two, a format not listed below gives a plain number without decimals.
  if (dataType != 3 && dataType != 5) return {NumberStyle::Text, 0};
  const QString f = format.trimmed();
  if (f == QLatin1String("0,000.00") || f == QLatin1String("#,###.##")) return {NumberStyle::Thousands, 2};
  if (f == QLatin1String("0.0") || f == QLatin1String("#.#")) return {NumberStyle::Plain, 1};
  if (f == QLatin1String("0.00") || f == QLatin1String("#.##")) return {NumberStyle::Plain, 2};
  if (f == QLatin1String("100%") || f == QLatin1String("#%")) return {NumberStyle::Percent, 0};
  if (f == QLatin1String("100.00%") || f == QLatin1String("#.##%")) return {NumberStyle::Percent, 2};
  if (f == QLatin1String("0.000") || f == QLatin1String("#.###")) return {NumberStyle::Plain, 3};
  return {NumberStyle::Plain, 0};
}

}  // namespace

// The kind is stored as text in the user string of cell (1,1); an empty or unknown text means
// Bound.
DataKind DataKindOf(const Sheet& sheet) {
  const QString s = sheet.UserString(1, 1).trimmed();
  if (s == QLatin1String("1000")) return DataKind::GridCopy;
  if (s == QLatin1String("1001") || s == QLatin1String("1003")) return DataKind::Unbound;
  return DataKind::Bound;
}

// Folds a caption whose two halves around the first carriage return are equal: "A\rA" becomes "A",
// while "A\rB" stays as it is.
QString MergeText(const QString& text) {
  const qsizetype cr = text.indexOf(QChar(13));
  if (cr < 0) return text;
  const QString left = text.left(cr);
  const QString right = text.mid(cr + 1);
  return right == left ? left : text;
}

bool BuildGridRptData(Sheet& sheet, const grid::FlexGridModel* grid, const QString& title, Parms& parms) {
  // False is returned for a missing grid alone; a grid without rows or visible columns is a
  // success that copies nothing.
  if (!grid) return false;
  core::Progress::On(QStringLiteral("开始从网格导入数据"));
  const core::Progress::OffAtExit progressOff;
  if (grid->Rows() == 0) return true;
  if (!title.isEmpty()) parms.insert(QStringLiteral("rpttitle"), title);

  std::vector<int> columns;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (!grid->ColHidden(c)) columns.push_back(c);
  const int n = int(columns.size());
  if (n == 0) return true;

  // Grid row g lands in sheet row r0 + g. With r0 = 3, two fixed rows and ten grid rows, the
  // captions take rows 3 and 4 and the eight data rows take 5 to 12. A smaller start is raised to
  // 3.
  const int r0 = std::max(3, sheet.UserNumber(2, 1));
  const int fixed = grid->FixedRows();
  const int dataRows = grid->Rows() - fixed;

  // Rows above the copy whose merged block ran to the last column (a title)
  // run to the new last column.
  std::vector<CellRange> spanning;
  // Has to run before SetCols, because the test compares with the old column count.
  for (const CellRange& m : sheet.Merges())
    if (m.r2 < r0 && m.c2 == sheet.Cols() && sheet.Cols() > 0) spanning.push_back(m);
  sheet.SetCols(n);
  for (CellRange m : spanning) {
    m.c2 = n;
    // A block that began to the right of the new last column is not restored.
    if (m.c1 <= n) sheet.Merge(m);
  }
  for (int i = 0; i < n; ++i) sheet.SetColWidth(i + 1, grid::TwipsToPixels(grid->ColWidth(columns[size_t(i)])));
  // The caption rows must exist before their texts are set and before rows are inserted right
  // below them.
  if (sheet.Rows() < r0 + fixed - 1) sheet.SetRows(r0 + fixed - 1);

  for (int f = 0; f < fixed; ++f)
    for (int i = 0; i < n; ++i) sheet.SetText(r0 + f, i + 1, MergeText(grid->TextMatrix(f, columns[size_t(i)])));

  // Whole rows make room, so that what the template holds below moves down with every column.
  sheet.InsertRows(r0 + fixed, dataRows);
  std::vector<std::pair<NumberStyle, int>> styles;
  std::vector<bool> numeric;
  for (int c : columns) {
    styles.push_back(styleOfColumn(grid->ColDataType(c), grid->ColFormat(c)));
    numeric.push_back(grid->ColDataType(c) == 3 || grid->ColDataType(c) == 5);
  }
  for (int g = fixed; g < grid->Rows(); ++g) {
    for (int i = 0; i < n; ++i) {
      const int c = columns[size_t(i)];
      // Numbers go in as stored, so that the sheet's number style shows them;
      // other columns as the grid shows them (list texts of stored codes).
      sheet.SetText(r0 + g, i + 1, numeric[size_t(i)] ? grid->TextMatrix(g, c) : grid->DisplayText(g, c));
    }
    // Progress is reported once in 64 rows, to keep the reporting cheap on long grids.
    if ((g - fixed) % 64 == 0) core::Progress::Value(std::min(100, g * 100 / std::max(1, grid->Rows())));
  }
  // Styles go on per column over the whole data range. Without data rows that range would end
  // above its start, hence the check.
  for (int i = 0; i < n; ++i)
    if (dataRows > 0)
      sheet.SetNumberStyle(CellRange(r0 + fixed, i + 1, r0 + grid->Rows() - 1, i + 1), styles[size_t(i)].first,
                           styles[size_t(i)].second);

  // Caption merges: a column whose first and last caption rows read alike,
  // and runs of equal captions along the first caption row.
  if (fixed > 1)
    for (int c = 1; c <= n; ++c)
      if (sheet.Text(r0, c) == sheet.Text(r0 + fixed - 1, c)) sheet.Merge(CellRange(r0, c, r0 + fixed - 1, c));
  if (fixed > 0) {
    // For the captions A A B B B, column 1 starts a run and column 2 ends it, giving a merge of 1
    // to 2; column 3 starts the next, column 4 matches neither test, and column 5 closes 3 to 5.
    int runStart = 0, runEnd = 0;
    for (int c = 1; c <= n; ++c) {
      const QString here = sheet.Text(r0, c);
      const QString left = c > 1 ? sheet.Text(r0, c - 1) : QString();
      const QString right = c < n ? sheet.Text(r0, c + 1) : QString();
      // Column 1 is tested by itself because left is an empty text there, which would equal an
      // empty first caption and hide the start of its run. The next test treats the last column
      // likewise.
      if (c < n && right == here && (c == 1 || left != here)) runStart = c;
      if (c > 1 && left == here && (c == n || right != here)) {
        runEnd = c;
        if (runStart > 0 && runStart < runEnd) sheet.Merge(CellRange(r0, runStart, r0, runEnd));
      }
    }
    sheet.SetHAlign(CellRange(r0, 1, r0 + fixed - 1, n), HAlign::Center);
  }
  // Reaches to the last row of the sheet, so template rows that moved down below the copy are
  // framed too.
  const CellRange body(r0, 1, sheet.Rows(), n);
  sheet.DrawBorder(body, BorderKind::All, LineStyle::Thin, 0xff000000);
  // Drawn after the thin grid, so that the outline ends up medium.
  sheet.DrawBorder(body, BorderKind::Outer, LineStyle::Medium, 0xff000000);
  return true;
}

void BindRecordsets(const Sheet& sheet, DataTable& header, DataTable& detail) {
  // A 1 in cell (1,1) together with a header record keeps the header and pads the detail to full
  // pages. Otherwise the header is replaced by a null table and the detail is left alone.
  if (sheet.UserNumber(1, 1) == 1 && !header.IsNull()) {
    const int perPage = sheet.UserNumber(1, 2);
    const int count = detail.RecordCount();
    // With 10 per page and 23 records, 7 blank ones are added. An empty detail gives remainder 0
    // and stays empty.
    if (perPage > 0 && count % perPage != 0) detail.AppendBlankRecords(perPage - count % perPage);
    return;
  }
  header = DataTable();
}

SubTableResult BuildSubRptList(Sheet& sheet, const DataTable& header, const SubTableSource& source) {
  SubTableResult result;
  const QString list = sheet.UserString(2, 2);
  if (list.trimmed().isEmpty()) return result;
  const QStringList entries = list.split('|');
  // From the last entry to the first: rows inserted for an entry move the
  // entries below it, which are then already filled.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    const QString& entry = entries[i];
    const qsizetype comma = entry.indexOf(',');
    // Entries without a comma are skipped silently.
    if (comma < 0) continue;
    bool ok = false;
    const int row = entry.left(comma).trimmed().toInt(&ok);
    // An unreadable row number ends the whole list. Entries further right were handled before it
    // and stay filled.
    if (!ok) {
      const QString error = QStringLiteral("子表起始行[") + entry.left(comma) + QStringLiteral("]不是数字");
      kLog.Error(QStringLiteral("BuildSubRptList"), list, error);
      result.errors << error;
      return result;
    }
    const int recordType = int(core::Decimal::LeadingNumber(entry.mid(comma + 1).trimmed()).toInt64());
    // A failure inside one sub-table is collected, and the entries before it in the list are still
    // tried.
    const SubTableResult one = BuildSubRpt(sheet, row, recordType, header, source);
    result.warnings << one.warnings;
    result.errors << one.errors;
  }
  return result;
}

SubTableResult BuildSubRpt(Sheet& sheet, int rowStart, int recordType, const DataTable& header,
                           const SubTableSource& source) {
  SubTableResult result;
  auto fail = [&](const QString& error) {
    kLog.Error(QStringLiteral("BuildSubRpt"), QString::number(recordType), error);
    result.errors << error;
    return result;
  };
  if (rowStart < 1 || rowStart > sheet.Rows()) return fail(QStringLiteral("子表起始行超出报表"));
  // Indexed by column from 1, so slot 0 stays unused.
  std::vector<QString> fields(size_t(sheet.Cols()) + 1);
  for (int c = 1; c <= sheet.Cols(); ++c) {
    fields[size_t(c)] = sheet.Text(rowStart, c).trimmed();
    // The template row holds field names as text. They are saved first, then the formulas are
    // cleared, which happens even if the database steps below fail.
    sheet.SetFormula(rowStart, c, QString());
  }
  if (!source.system || !source.account) return fail(QStringLiteral("没有数据库连接"));
  const core::RecordsetPtr type = source.system->OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=?"),
                                                                {recordType});
  if (!type) return fail(source.system->LastError());
  if (type->Eof()) return fail(QStringLiteral("记录类型[%1]不存在").arg(recordType));
  // The view is preferred, with the table name standing in when the view is blank.
  QString table = type->Text(QStringLiteral("TableView")).trimmed();
  if (table.isEmpty()) table = type->Text(QStringLiteral("TblName")).trimmed();
  if (table.isEmpty()) return fail(QStringLiteral("记录类型[%1]没有表名").arg(recordType));
  const qint64 id = core::Decimal::FromVariant(header.Value(0, QStringLiteral("ID"))).toInt64();
  // A table name cannot be bound as a parameter, so it is quoted into the statement, while the id
  // is bound.
  const core::RecordsetPtr rows = source.account->OpenRecordset(
      QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(table) + QStringLiteral(" Where ObjID=?"), {id});
  if (!rows) return fail(source.account->LastError());
  // Leaving here for zero records also keeps the row count passed to InsertRows from becoming -1.
  if (rows->RecordCount() == 0) return fail(QStringLiteral("子表[") + table + QStringLiteral("]没有记录"));
  // The first record reuses the template row. Three records starting at row 5 insert two rows at 6
  // and fill 5 to 7.
  sheet.InsertRows(rowStart + 1, rows->RecordCount() - 1, rowStart);
  int k = 0;
  for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext(), ++k) {
    for (int c = 1; c <= sheet.Cols(); ++c) {
      const QString& field = fields[size_t(c)];
      if (field.isEmpty()) continue;
      // An unknown field gives a warning and its cell is not written; the remaining columns are
      // still filled.
      if (!rows->HasField(field)) {
        result.warnings << QStringLiteral("字段名[") + field + QStringLiteral("]不存在，请在报表设计状态下仔细核对一下报表的字段名");
        continue;
      }
      sheet.SetText(rowStart + k, c, ValueText(rows->Field(field)));
    }
  }
  return result;
}

QImage LoadImageSource(const QString& source, bool isAddress) {
  if (source.isEmpty()) return {};
  if (!isAddress) return QImage(source);
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(source)};
  // If no data arrives for ten seconds the transfer is aborted, which also emits finished and so
  // ends the wait below.
  request.setTransferTimeout(10000);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Waits for the reply in a local loop, leaving user input out so that clicks and keys are not
  // handled in the middle of the filling.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QImage image;
  if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
  reply->deleteLater();
  return image;
}

QStringList LoadCellImages(Report& report, const ImageOptions& options) {
  QStringList missing;
  // Keeps failures as null pointers too, so a source used by several cells is loaded once and
  // listed once in missing. Cells with the same source share one picture object.
  QHash<QString, PicturePtr> loaded;
  for (const auto& [row, col] : report.CellsWithUserNumber(kImageCellNumber)) {
    const QString text = report.DisplayText(row, col);
    QString source;
    bool address = false;
    if (options.serverMode) {
      // In server mode the text is turned into an address by the webAddress callback. Without that
      // callback, or with empty text, no picture is loaded.
      if (!text.isEmpty() && options.webAddress) {
        source = core::mdlString::UrlEncodeUtf8(options.webAddress(text));
        address = true;
      }
    } else {
      source = text;
    }
    if (!source.isEmpty()) {
      auto it = loaded.find(source);
      if (it == loaded.end()) {
        const QImage image = options.load ? options.load(source, address) : LoadImageSource(source, address);
        PicturePtr picture;
        if (!image.isNull()) picture = std::make_shared<CellPicture>(CellPicture{image, source});
        else missing << source;
        it = loaded.insert(source, picture);
      }
      if (it.value()) report.SetPicture(row, col, it.value());
    }
    // The text named the image and is removed in either case, even when loading failed.
    report.SetText(row, col, QString());
  }
  return missing;
}

void PrintPicture(Sheet& sheet, const QImage& picture) {
  // Reduces the sheet to 25 rows and 2 columns with one floating picture at cell (2,2). Earlier
  // floats are dropped, and a null image leaves the sheet without one.
  sheet.SetText(1, 1, QString());
  sheet.SetFormula(1, 1, QString());
  sheet.SetRows(25);
  sheet.SetCols(2);
  sheet.FloatingPictures().clear();
  if (!picture.isNull())
    sheet.FloatingPictures().push_back({2, 2, std::make_shared<CellPicture>(CellPicture{picture, QString()})});
}

}  // namespace fill

namespace mdlRpt {

void CalcRptUserValue(Sheet& sheet, const Parms& parms) {
  for (int r = 1; r <= sheet.Rows(); ++r)
    for (int c = 1; c <= sheet.Cols(); ++c) {
      const QString userString = sheet.UserString(r, c);
      if (userString.isEmpty()) continue;
      // Lookups use lower case, so a key in parms has to be lower case to be found, as "rpttitle"
      // is.
      const QString key = userString.toLower().trimmed();
      if (key.isEmpty()) continue;
      if (!key.contains('|')) {
        const auto it = parms.constFind(key);
        // A single unknown key leaves the cell as it was, unlike a combined key, which overwrites
        // its cell in any case.
        if (it == parms.constEnd()) continue;
        sheet.SetFormula(r, c, QString());
        sheet.SetText(r, c, ValueText(it.value()));
        continue;
      }
      QString text;
      // Values are joined without a separator and unknown parts add nothing: with a = 1 and b = 2,
      // the key a|x|b gives 12.
      for (const QString& part : key.split('|')) {
        const auto it = parms.constFind(part);
        if (it != parms.constEnd()) text += ValueText(it.value());
      }
      sheet.SetFormula(r, c, QString());
      sheet.SetText(r, c, text);
    }
}

}  // namespace mdlRpt
}  // namespace reports
