/*
 * Carries out a grid's export commands: the whole grid or its table group, one chosen column, or
 * straight to an Excel workbook. RunGridExport picks the procedure by the request's mode. Each one
 * first passes the request through Limited, so that what follows works with the user's protected
 * columns, and ends quietly without a grid or when the user cancels. Then it asks for the target,
 * writes the file, and either logs and shows the failure or offers to open the result. Nothing is
 * written before the user's last choice.
 */
#include "transfer/ui/ExportCommands.h"

#include <QFileInfo>
#include <QLineEdit>

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/mdlFile.h"
#include "core/ui/ModalDialog.h"
#include "finder/ui/dlgInput.h"
#include "grid/FlexGridModel.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "transfer/CsvText.h"
#include "transfer/ExportLimits.h"
#include "transfer/GridExport.h"
#include "transfer/TableCopy.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"
#include "transfer/clsExcel.h"
#include "transfer/ui/dlgExport.h"

namespace transfer::ui {

namespace {

// Logged before the message box, which waits for the user's answer.
void ExportFailed(const grid::GridExportRequest& r, const QString& procedure, const QString& path,
                  const QString& why) {
  core::mdlFile::WriteErrorLog(r.window, procedure, path, why);
  platform::MsgBox(QStringLiteral("导出失败：") + why, platform::Buttons::Ok, platform::Icon::Critical);
}

void AskOpenFile(const QString& path) {
  if (platform::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), platform::Buttons::YesNo,
                       platform::Icon::Question) == platform::Yes)
    platform::ShellService::instance().openPath(path);
}

// Opens the folder that holds the file: absolutePath leaves out the file name.
void AskOpenFolder(const QString& path) {
  if (platform::MsgBox(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"),
                       platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes)
    platform::ShellService::instance().openPath(QFileInfo(path).absolutePath());
}

TableGroup GroupOf(const grid::GridExportRequest& r) { return {r.groupTable, r.mainTable, r.propTables}; }

// The request with what the user may not carry out added to what the
// window said: the groups of the scope and the protected columns.
grid::GridExportRequest Limited(grid::GridExportRequest r) {
  // A request without a grid is let through with tag 0; the callers test for the grid afterwards.
  const ExportLimits limits = ExportLimitsOf(r.groupTable, r.grid ? r.grid->Tag().toInt() : 0, r.rightId);
  // The groups from the limits are taken only where the window named none; a scope it did set
  // stays as it is.
  if (r.groupScope.isEmpty()) r.groupScope = limits.groups;
  // Adds to the window's list and takes nothing from it; "price" is not added beside "Price".
  for (const QString& c : limits.protectedColumns)
    if (!r.protectedColumns.contains(c, Qt::CaseInsensitive)) r.protectedColumns << c;
  return r;
}

GridSheetOptions SheetOptions(const grid::GridExportRequest& r, bool rowHeights) {
  GridSheetOptions o;
  o.sheetName = r.caption;
  o.protectedColumns = r.protectedColumns;
  o.rowHeights = rowHeights;
  return o;
}

// The formatting of an exported workbook: opened again through the
// workbook class, every row given the height of the grid's first data row.
bool FormatExportedBook(const grid::FlexGridModel& g, const QString& path, QString* why) {
  // A second pass over a file that WriteXlsx has already written, since clsExcel works only on a
  // file it has opened.
  clsExcel book;
  if (!book.OpenExcelBook(path)) {
    if (why) *why = book.LastError();
    return false;
  }
  // 0 when the grid has header rows only; the heights are then left alone and the book is saved as
  // it was read.
  const int twips = g.FixedRows() < g.Rows() ? g.RowHeight(g.FixedRows()) : 0;
  // Sheet rows count from 1, and the header rows get the same height as the data: a grid of 10
  // rows sets rows 1 to 10.
  if (twips > 0) book.SetRowHeight(1, 1, std::max(1, g.Rows()), twips);
  if (book.CloseExcel(true)) return true;
  if (why) *why = book.LastError();
  return false;
}

bool WriteGridFile(const grid::GridExportRequest& r, ExportKind kind, const QString& path, bool format,
                   QString* why) {
  // A CSV file has no formatting, so the format flag plays no part here.
  if (kind == ExportKind::Csv) return WriteCsv(SheetFromGrid(*r.grid, SheetOptions(r, false)), path, why);
  Workbook book;
  book.sheets.append(SheetFromGrid(*r.grid, SheetOptions(r, false)));
  if (!WriteXlsx(book, path, why)) return false;
  // Without formatting, or with one row at most, the written file is the result; otherwise the
  // second pass decides the outcome.
  return !format || r.grid->Rows() <= 1 || FormatExportedBook(*r.grid, path, why);
}

// Shows the wizard; true when it was confirmed.
bool RunWizard(const grid::GridExportRequest& r, dlgExport& wizard) {
  // The caller owns the wizard, because it reads the chosen type, path and file name from it after
  // this returns.
  wizard.Init(1, r.window, r.caption);
  core::Modal::Exec(wizard);
  return wizard.mRet == 1;
}

}  // namespace

void ProcExport(const grid::GridExportRequest& request, core::DbTool* accountSet) {
  // The progress display goes off however the export ends.
  const core::Progress::OffAtExit end;
  const grid::GridExportRequest r = Limited(request);
  // Tested after Limited, which copes with a missing grid.
  if (!r.grid) return;
  dlgExport wizard(r.window);
  if (!RunWizard(r, wizard)) return;
  const auto kind = ExportKind(wizard.mlngExportType);
  const QString path = ExportTarget(wizard.mstrPath, wizard.mstrFileName, kind);
  QString why;
  // Only this kind needs an open account set and a group of tables; Excel and CSV work from the
  // grid alone, so a null accountSet does not stop them.
  if (kind == ExportKind::Database) {
    // Checked before anything is written: no file when it cannot be done.
    const QString refusal = DatabaseExportRefusal(r.formName, GroupOf(r));
    if (!refusal.isEmpty()) {
      platform::MsgBox(refusal, platform::Buttons::Ok);
      return;
    }
    if (!accountSet) {
      ExportFailed(r, QStringLiteral("ProcExport"), path, QStringLiteral("没有打开的账套"));
      return;
    }
  }
  // Comes after the refusals above, so a refused export leaves no empty folders behind.
  core::mdlFile::CreateFolderTree(wizard.mstrPath);
  bool ok = false;
  {
    // The block ends the wait cursor before any message box asks the user something.
    const core::WaitCursor wait;
    core::Progress::On(QStringLiteral("正在导出数据"));
    // The database kind copies from the tables under the scope and protected columns of the
    // limited request; the others write what the grid holds.
    ok = kind == ExportKind::Database
             ? ExportTableGroupFile(*accountSet, path, GroupOf(r), {r.groupScope, r.protectedColumns}, &why)
             : WriteGridFile(r, kind, path, wizard.AdjustExcelFormat(), &why);
  }
  if (!ok) {
    ExportFailed(r, QStringLiteral("ProcExport"), path, why);
    return;
  }
  // Only a workbook is offered for opening itself; for CSV and database files it is the folder.
  if (kind == ExportKind::Excel) AskOpenFile(path);
  else AskOpenFolder(path);
}

void ProcExportField(const grid::GridExportRequest& request, core::DbTool* accountSet) {
  // The progress display goes off however the export ends.
  const core::Progress::OffAtExit end;
  const grid::GridExportRequest r = Limited(request);
  if (!r.grid) return;
  const grid::FlexGridModel& g = *r.grid;
  // Filled inside the block below, so that the input dialog is gone before the wizard appears; -1
  // stands for no column.
  int col = -1, n = 1;
  {
    finder::dlgInput input(finder::InputContext{accountSet, nullptr, {}}, r.window);
    input.Init(9, g.Tag());
    QStringList fields;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
      // Only what the grid shows the user is offered.
      if (g.ColHidden(c) || g.ColWidth(c) == 0 || r.protectedColumns.contains(g.ColKey(c), Qt::CaseInsensitive))
        continue;
      // Key and heading joined by a bar, the heading taken from the last fixed row, or empty when
      // the grid has none.
      fields << g.ColKey(c) + QLatin1Char('|') + (g.FixedRows() > 0 ? g.TextMatrix(g.FixedRows() - 1, c) : QString());
    }
    input.SetFields(fields);
    input.RegLoadCmbField();
    // Three values to a row is what the user is offered at first.
    input.txtEdit()->setText(QStringLiteral("3"));
    core::Modal::Exec(input);
    if (input.mRet != 1) return;
    col = g.ColIndex(input.FieldKey());
    n = ValuesPerRow(input.Text());
  }
  // The key from the dialog may match no column of the grid, and col would then be no valid index
  // below.
  if (col < 0) return;
  dlgExport wizard(r.window);
  if (!RunWizard(r, wizard)) return;
  auto kind = ExportKind(wizard.mlngExportType);
  if (kind == ExportKind::Database) {
    // One column has no table to copy.
    platform::MsgBox(QStringLiteral("导出选定字段只能导出到Excel或CSV文件！"), platform::Buttons::Ok,
                     platform::Icon::Warning);
    return;
  }
  const QString path = ExportTarget(wizard.mstrPath, wizard.mstrFileName, kind);
  core::mdlFile::CreateFolderTree(wizard.mstrPath);
  QString why;
  bool ok = false;
  {
    const core::WaitCursor wait;
    if (kind == ExportKind::Csv) {
      ok = WriteCsv(SheetFromGrid(g, SheetOptions(r, false)), path, &why);
    } else {
      // The program folder's Temp.xlsx, when there is one, gives the book
      // its look; an unreadable one is reported rather than replaced. The
      // values go in through the workbook class, cell by cell.
      Workbook start;
      const QString temp = core::mdlFile::JoinPath(platform::ProgramFolder(), QStringLiteral("Temp.xlsx"));
      if (QFileInfo::exists(temp)) {
        const auto read = ReadXlsx(temp, &why);
        if (!read) {
          ExportFailed(r, QStringLiteral("ProcExportField"), temp, why);
          return;
        }
        start = *read;
      }
      if (start.sheets.isEmpty()) start.sheets.append(Sheet{QStringLiteral("Sheet1")});
      clsExcel book;
      // The starting book is written to the target first, because clsExcel saves only to the file
      // it opened. If that write fails, no opening is tried.
      ok = WriteXlsx(start, path, &why) && book.OpenExcelBook(path);
      if (ok) {
        // Places count from 0, with x as the column and y as the row, so SetCell gets each plus
        // one. Place i takes the value of grid row FixedRows() + i.
        const QList<QPoint> places = ColumnExportPlaces(g.FixedRows(), g.Rows(), n);
        for (int i = 0; i < places.size(); ++i) {
          const QString text = g.TextMatrix(g.FixedRows() + i, col);
          // Empty values are skipped, so a cell that Temp.xlsx filled keeps its content there.
          if (!text.isEmpty()) book.SetCell(1, places[i].y() + 1, places[i].x() + 1, text);
        }
        ok = book.CloseExcel(true);
      }
      // A failure inside clsExcel leaves its reason in the book and not in why.
      if (!ok && why.isEmpty()) why = book.LastError();
    }
  }
  if (!ok) {
    ExportFailed(r, QStringLiteral("ProcExportField"), path, why);
    return;
  }
  if (kind == ExportKind::Excel) AskOpenFile(path);
  else AskOpenFolder(path);
}

// The short way without the wizard: a save dialog gives the path, an empty one means cancelled,
// and the row heights are always applied.
void ProcExportExcel(const grid::GridExportRequest& request) {
  // The progress display goes off however the export ends.
  const core::Progress::OffAtExit end;
  const grid::GridExportRequest r = Limited(request);
  if (!r.grid) return;
  const QString path = core::mdlFile::ShowSaveFileDialog(
      core::mdlFile::JoinPath(core::gDftPathOutput, r.caption + QStringLiteral(".xlsx")), QStringLiteral("xlsx"));
  if (path.isEmpty()) return;
  QString why;
  bool ok = false;
  {
    const core::WaitCursor wait;
    ok = WriteGridFile(r, ExportKind::Excel, path, true, &why);
  }
  if (!ok) {
    ExportFailed(r, QStringLiteral("ProcExportExcel"), path, why);
    return;
  }
  AskOpenFile(path);
}

// The Excel mode takes no account set, as it reads nothing but the grid.
void RunGridExport(const grid::GridExportRequest& request, core::DbTool* accountSet) {
  switch (request.mode) {
    case grid::GridExportRequest::Mode::All: ProcExport(request, accountSet); break;
    case grid::GridExportRequest::Mode::Column: ProcExportField(request, accountSet); break;
    case grid::GridExportRequest::Mode::Excel: ProcExportExcel(request); break;
  }
}

}  // namespace transfer::ui
