/*
 * Recognises an import file, hands it to the matching reader and lays the rows out in the source
 * grid, where columns are then tied to fields. FormatOf steers both the reading and the listing of
 * sheets; failures come back as nullopt, null or false with a reason. The grid must be filled
 * before any mapping call, since those rely on its layout of a caption row, a mapping row and data
 * below. The row-0 caption is what the later checks look up again, so it has to change together
 * with the column key.
 */
#include "transfer/ImportSource.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "params/mdlSystemLists.h"
#include "transfer/CsvText.h"
#include "transfer/MdbSource.h"
#include "transfer/XlsReader.h"
#include "transfer/XlsxReader.h"
#include "core/db/DbFileTool.h"

namespace transfer {

namespace {

bool SourceFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

enum class SourceFormat { Xlsx, Csv, Xls, Mdb, Unknown };

// By content first: a renamed file is read as what it is.
SourceFormat FormatOf(const QString& path) {
  // A database is asked of SQLite, never opened here: it may be one this
  // program holds open, whose locks a plain open and close would drop.
  if (core::DbFileTool::IsDatabaseFile(path)) return SourceFormat::Unknown;
  QFile f(path);
  QByteArray head;
  // A file that cannot be opened leaves the head empty, so the extension alone decides.
  if (f.open(QIODevice::ReadOnly)) head = f.read(32);
  if (head.startsWith("PK\x03\x04")) return SourceFormat::Xlsx;
  if (head.startsWith("\xD0\xCF\x11\xE0")) return SourceFormat::Xls;
  // The Access signature follows four leading bytes, hence the offset.
  if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB")) return SourceFormat::Mdb;
  const QString ext = QFileInfo(path).suffix().toLower();
  // CSV has no signature, so only the extension can name it. A workbook renamed to .csv has
  // already been caught by its first bytes.
  if (ext == QLatin1String("csv") || ext == QLatin1String("txt")) return SourceFormat::Csv;
  if (ext == QLatin1String("xls")) return SourceFormat::Xls;
  if (ext == QLatin1String("mdb") || ext == QLatin1String("accdb")) return SourceFormat::Mdb;
  if (ext == QLatin1String("xlsx")) return SourceFormat::Xlsx;
  return SourceFormat::Unknown;
}

// Xls gets here only in a build that cannot read it, and Mdb only when no opener is set. The
// formats with a reader give an empty text.
QString Refusal(SourceFormat f) {
  switch (f) {
    case SourceFormat::Xls:
      return QStringLiteral("不能读取.xls格式的电子表格，请在电子表格程序中另存为.xlsx格式后再导入！");
    case SourceFormat::Mdb:
      return QStringLiteral("不能读取Access数据库(.mdb)，请先导出为.xlsx或CSV文件后再导入！");
    case SourceFormat::Unknown:
      return QStringLiteral("不支持的文件格式，请选择.xlsx或CSV文件！");
    default:
      return {};
  }
}

// Holds the one opener shared by all Access reads. It is built on first use, so a replacement made
// before any read still finds the default in place; an empty function means Access files are
// refused.
TableSourceOpener& AccessOpener() {
  static TableSourceOpener opener = MdbReadable() ? TableSourceOpener(&OpenMdbSource) : TableSourceOpener();
  return opener;
}

std::unique_ptr<TableSource> OpenAccess(const QString& path, QString* error) {
  if (!AccessOpener()) {
    SourceFailed(error, Refusal(SourceFormat::Mdb));
    return nullptr;
  }
  // The opener's reason is caught apart so that it can follow the general message instead of
  // replacing it.
  QString why;
  std::unique_ptr<TableSource> source = AccessOpener()(path, &why);
  if (!source)
    SourceFailed(error, QStringLiteral("不能打开Access数据库") + (why.isEmpty() ? QString() : QStringLiteral("：") + why));
  return source;
}

std::optional<Sheet> ReadAccessTable(const QString& path, const QString& table, QString* error) {
  const std::unique_ptr<TableSource> source = OpenAccess(path, error);
  if (!source) return std::nullopt;
  const auto tables = source->Tables(error);
  if (!tables) return std::nullopt;
  // An empty table name takes the first table; otherwise the first match without regard to case
  // wins. The name is kept in the file's own spelling, which is what the row query and the
  // resulting sheet use.
  QString name;
  for (const QString& t : *tables)
    if (name.isEmpty() && (table.isEmpty() || t.compare(table, Qt::CaseInsensitive) == 0)) name = t;
  if (name.isEmpty()) {
    SourceFailed(error, table.isEmpty() ? QStringLiteral("数据库中没有数据表")
                                        : QStringLiteral("数据库中没有名为") + table + QStringLiteral("的数据表"));
    return std::nullopt;
  }
  auto rows = source->Rows(name, error);
  if (!rows) return std::nullopt;
  rows->name = name;
  return rows;
}

}  // namespace

TableSourceOpener SetAccessSourceOpener(TableSourceOpener opener) {
  // The old opener is moved out before the slot is overwritten, so the caller can hand it back
  // later to restore it.
  TableSourceOpener previous = std::move(AccessOpener());
  AccessOpener() = std::move(opener);
  return previous;
}

std::optional<Sheet> ReadImportSource(const QString& path, const QString& sheet, QString* error) {
  if (!QFileInfo::exists(path)) {
    SourceFailed(error, QStringLiteral("文件不存在：") + path);
    return std::nullopt;
  }
  const SourceFormat f = FormatOf(path);
  if (f == SourceFormat::Xlsx) return ReadXlsxSheet(path, sheet, error);
  if (f == SourceFormat::Csv) return ReadCsvSheet(path, error);
  // Without an .xls reader the format falls through to the refusal at the end.
  if (f == SourceFormat::Xls && XlsReadable()) return ReadXlsSheet(path, sheet, error);
  if (f == SourceFormat::Mdb) return ReadAccessTable(path, sheet, error);
  SourceFailed(error, Refusal(f));
  return std::nullopt;
}

std::optional<QStringList> ImportSourceSheets(const QString& path, QString* error) {
  const SourceFormat f = FormatOf(path);
  if (f == SourceFormat::Xlsx) return XlsxSheetNames(path, error);
  // An empty list means there is no sheet to choose; a failure is nullopt, so callers must tell
  // the two apart.
  if (f == SourceFormat::Csv) return QStringList{};
  if (f == SourceFormat::Xls && XlsReadable()) return XlsSheetNames(path, error);
  if (f == SourceFormat::Mdb) {
    const std::unique_ptr<TableSource> source = OpenAccess(path, error);
    if (!source) return std::nullopt;
    return source->Tables(error);
  }
  SourceFailed(error, Refusal(f));
  return std::nullopt;
}

bool FillSourceGrid(grid::FlexGridModel& g, const Sheet& rows, QString* error) {
  // Works on a text copy, so the caller's sheet stays as it was; the other overload trims and
  // empties the texts it is given.
  return FillSourceGrid(g, TextsOf(rows), error);
}

bool FillSourceGrid(grid::FlexGridModel& g, SheetTexts&& rows, QString* error) {
  // The grid holds every row to its last column, so only the rows and
  // columns that hold a text come in: a few far-apart cells make a small
  // grid, not a rectangle as large as the places they name. The heading
  // line stays whatever it holds.
  for (auto& cells : rows.rows)
    for (QString& t : cells) t = std::move(t).trimmed();
  // Texts are already trimmed, so cells of blanks count as empty. With a heading of A, blank, C,
  // an empty row 1 and a row 2 of x, blank, z, the kept columns are 0 and 2 and the kept rows 0
  // and 2.
  std::vector<int> usedCols;
  {
    std::vector<bool> used;
    for (const auto& cells : rows.rows) {
      if (used.size() < cells.size()) used.resize(cells.size());
      for (size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty()) used[c] = true;
    }
    for (size_t c = 0; c < used.size(); ++c)
      if (used[c]) usedCols.push_back(int(c));
  }
  std::vector<int> usedRows;
  for (int r = 0; r < rows.RowCount(); ++r) {
    const auto& cells = rows.rows[size_t(r)];
    if (r == 0 || std::any_of(cells.begin(), cells.end(), [](const QString& t) { return !t.isEmpty(); }))
      usedRows.push_back(r);
  }
  const int cols = int(usedCols.size());
  // What is left must still fit a sheet; the heading is shown twice.
  if (qsizetype(usedRows.size() + 1) * (cols + 1) > kMaxSheetCells) {
    // The refusal has to come before the first change to the grid, which is what keeps the old
    // contents on failure. Three kept rows and four kept columns count as 4 * 5 = 20 cells, with
    // the second heading and the number column included.
    SourceFailed(error, DamagedWorkbookText());
    return false;
  }
  const grid::BulkChange bulk(g);
  g.setRows(0);
  g.setCols(cols + 1);
  g.setFixedCols(1);
  // Keys of an earlier source would otherwise stay on the new columns.
  for (int c = 0; c <= cols; ++c) g.setColKey(c, QString());
  // Texts are moved in whole: the grid keeps the texts the reader made.
  const auto row = [&](std::vector<QString>& cells, const QString& number, bool keep) {
    std::vector<QString> texts;
    texts.reserve(size_t(cols) + 1);
    texts.push_back(number);
    // Rows may be shorter than the widest one, so a missing cell becomes an empty text. Each kept
    // column occurs once in the list, so no text is moved twice within a row.
    for (int c : usedCols)
      texts.push_back(size_t(c) >= cells.size() ? QString() : keep ? cells[size_t(c)] : std::move(cells[size_t(c)]));
    g.AppendRowTexts(std::move(texts));
  };
  for (int r : usedRows) {
    if (r == 0) {
      // The heading fills grid rows 0 and 1. The first call must copy, because the second still
      // needs the same texts and may then move them.
      row(rows.rows.front(), QString(), true);
      row(rows.rows.front(), QString(), false);
    } else {
      // The number is the place in the source with the heading as 0, so dropped empty rows leave
      // gaps: source rows 1 and 3 show as 1 and 3.
      row(rows.rows[size_t(r)], QString::number(r), false);
    }
  }
  // A source without any row still gets the caption row and the mapping row that the mapping calls
  // work on.
  if (g.Rows() < 2) g.setRows(2);
  g.setFixedRows(1);
  return true;
}

std::optional<QString> ReadSourceGrid(grid::FlexGridModel& g, const QString& path, const QString& sheet, QString* error) {
  // A missing file skips this branch so that ReadImportSource reports it.
  if (QFileInfo::exists(path) && FormatOf(path) == SourceFormat::Xlsx) {
    auto texts = ReadXlsxSheetTexts(path, sheet, error);
    if (!texts) return std::nullopt;
    // The name is copied first because the texts are given away in the next call.
    const QString name = texts->name;
    if (!FillSourceGrid(g, std::move(*texts), error)) return std::nullopt;
    return name;
  }
  const auto rows = ReadImportSource(path, sheet, error);
  if (!rows || !FillSourceGrid(g, *rows, error)) return std::nullopt;
  return rows->name;
}

void MatchSourceHeaders(grid::FlexGridModel& g, const params::CalcParmDict& captions, bool dropHeaderRow) {
  for (int c = g.FixedCols(); c < g.Cols(); ++c) {
    QString text = g.Rows() > 1 ? g.TextMatrix(1, c).toUpper() : QString();
    if (text.isEmpty() && g.Rows() > 2) text = g.TextMatrix(2, c).toUpper();
    const QString key = params::mdlSystem::GetFieldKeyByCaption(captions, text);
    // An unmatched column keeps its texts and its key, unlike in AutoMatchColumns, which
    // overwrites the key either way.
    if (key.isEmpty()) continue;
    g.setTextMatrix(0, c, text);
    g.setTextMatrix(1, c, text);
    g.setColKey(c, key);
  }
  // Row 2 goes only after the loop, since it may still supply the header text of a later column.
  if (dropHeaderRow && g.Rows() > 2) g.RemoveItem(2);
}

void SetMappingCaption(grid::FlexGridModel& g, int col, const QString& caption, const params::CalcParmDict& captions) {
  // The fixed number column can never be mapped to a field.
  if (!g.IsValidCol(col) || col < g.FixedCols()) return;
  g.setTextMatrix(0, col, caption);
  if (g.Rows() > 1) g.setTextMatrix(1, col, caption);
  g.setColKey(col, params::mdlSystem::GetFieldKeyByCaption(captions, caption));
}

void AutoMatchColumns(grid::FlexGridModel& g, const params::CalcParmDict& captions) {
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    g.setColKey(c, params::mdlSystem::GetFieldKeyByCaption(captions, g.TextMatrix(0, c)));
}

QString UnmappedColumnsNote(const grid::FlexGridModel& g, const params::CalcParmDict& captions) {
  QStringList names;
  // Starts at 1 to pass over the row-number column that FillSourceGrid adds.
  for (int c = 1; c < g.Cols(); ++c) {
    if (!params::mdlSystem::GetFieldKeyByCaption(captions, g.TextMatrix(0, c)).isEmpty()) continue;
    QString header = g.Rows() > 1 ? g.TextMatrix(1, c).trimmed() : QString();
    bool data = false;
    // Data begins at row 2, and the scan stops at the first cell that holds a text. A column
    // without data loses nothing, so it is not reported.
    for (int r = 2; r < g.Rows() && !data; ++r) data = !g.TextMatrix(r, c).trimmed().isEmpty();
    if (!data) continue;
    // A column whose mapping row is empty or reads "无" has no usable name and is given by its grid
    // column number, such as 第3列.
    names << (header.isEmpty() || header == QLatin1String("无") ? QStringLiteral("第%1列").arg(c) : header);
  }
  if (names.isEmpty()) return {};
  return QStringLiteral("\n以下列没有对应的字段，没有导入：") + names.join(QStringLiteral("、"));
}

bool HasMappedColumn(const grid::FlexGridModel& g, const params::CalcParmDict& captions) {
  // Judges by the row-0 caption and not by the stored column key, the same test
  // UnmappedColumnsNote uses.
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (!params::mdlSystem::GetFieldKeyByCaption(captions, g.TextMatrix(0, c)).isEmpty()) return true;
  return false;
}

}  // namespace transfer
