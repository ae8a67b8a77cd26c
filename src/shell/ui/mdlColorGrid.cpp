// The colour page of the options dialog: the colour table shown, edited and
// saved in a grid.

#include "core/DbGlobals.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "grid/ColorCode.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSoftParm.h"
#include "platform/PromptService.h"
#include "shell/mdlColor.h"
#include "shell/ui/mdlColorGrid.h"

namespace shell::mdlColor {

namespace {

const core::ModuleLog kMdlColorLog(QStringLiteral("mdlColor"));
constexpr char kGridBack[] = "BackColorBkg";

// PickGridCellColor takes its starting colour from here and SaveColorSetting its stored numbers,
// so the grid itself holds the edits until they are saved.
qint32 cellColour(const grid::FlexGrid& g, int property, int r, int c) {
  return qint32(grid::ColorCodeFromVariant(g.Cell(property, r, c)));
}

// The colour goes to the grid as unsigned with its 32 bits unchanged: -1 is handed over as
// 4294967295.
void paint(grid::FlexGrid& g, int property, int r, int c1, int c2, qint32 colour) {
  g.setCell(property, r, c1, r, c2, QVariant::fromValue(quint32(colour)));
}

// The table name becomes part of the SQL text, where a placeholder cannot stand for it, so it must
// pass as an identifier first. An object id of 0 also counts as not ready: InitSetting then shows
// no data rows and SaveColorSetting leaves the table alone.
bool colourTableReady() {
  return params::gColorObjID != 0 && core::DbTool::IsValidIdentifier(params::gTableColor);
}
}  // namespace

void InitSetting(core::DbTool& db, grid::FlexGrid& g) {
  // Dropping the data rows first lets the page be loaded again without doubling them.
  g.setRows(g.FixedRows());
  if (!colourTableReady()) return;
  core::RecordsetPtr rs = OpenColorRows(db);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = rs->Int(QStringLiteral("ID"));
    // The arrays are shifted by one against the IDs: ID -1 uses slot 0 and ID 0 uses slot 1. An ID
    // outside the arrays ends the load, and the rows added before it stay in the grid.
    const qint64 i = id + 1;
    if (i < 0 || i >= kStateColorCount) {
      kMdlColorLog.Error(QStringLiteral("InitSetting"), QString(),
                                   QStringLiteral("下标越界：ID=") + QString::number(id));
      return;
    }
    const int r = g.AddItem(QString());
    g.setRowData(r, int(id));
    g.setRowOutlineLevel(r, int(rs->Int(QStringLiteral("RowOutlineLevel"))));
    g.setTextMatrix(r, 1, rs->Text(QStringLiteral("Name1")));
    g.setTextMatrix(r, 2, rs->Text(QStringLiteral("Name")));
    // The colours shown are those in use (the arrays), not the row's.
    paint(g, grid::CellForeColor, r, 1, 2, gForeColors[i]);
    // Columns 3 and 4 are plain swatches, so each colour is painted as a background there, while
    // columns 1 and 2 preview both colours together.
    paint(g, grid::CellBackColor, r, 3, 3, gForeColors[i]);
    paint(g, grid::CellBackColor, r, 1, 2, gBackColors[i]);
    paint(g, grid::CellBackColor, r, 4, 4, gBackColors[i]);
  }
  for (int r = g.FixedRows(); r < g.Rows(); ++r) g.setIsSubtotal(r, true);
}

bool SaveColorSetting(core::DbTool& db, grid::FlexGrid& g, QString* error) {
  if (colourTableReady()) {
    const QString table = core::DbTool::QuoteIdentifier(params::gTableColor);
    struct Saved {
      int id;
      qint32 fore, back;
    };
    // Collects what was sent to the table, so that the arrays can follow after the commit without
    // reading the grid again.
    QList<Saved> saved;
    // Every row or none: the colours in use change only once all are stored.
    core::ScopedTransaction tx(db);
    bool ok = tx.ok();
    for (int r = g.FixedRows(); ok && r < g.Rows(); ++r) {
      // Both colours are read from the preview in column 1, not from the swatches, so code that
      // changes a colour must repaint the preview as PickGridCellColor does.
      const Saved row{g.RowData(r).toInt(), cellColour(g, grid::CellForeColor, r, 1),
                      cellColour(g, grid::CellBackColor, r, 1)};
      ok = db.Execute(QStringLiteral("Update %1 Set ForeColor =?, BackColor =? Where ID=? And ObjID=?").arg(table),
                      {row.fore, row.back, row.id, params::gColorObjID});
      saved << row;
    }
    if (!ok || !tx.Commit()) {
      // The reason is fetched before the rollback, so nothing the rollback does on the same
      // connection can replace it.
      const QString why = db.LastError();
      tx.Rollback();
      kMdlColorLog.Error(QStringLiteral("SaveColorSetting"), QString(), why);
      if (error) *error = why;
      return false;
    }
    for (const Saved& row : saved)
      if (row.id + 1 >= 0 && row.id + 1 < kStateColorCount) {
        gForeColors[row.id + 1] = row.fore;
        gBackColors[row.id + 1] = row.back;
      }
  }
  // Reached also when the colour table is not ready, so the background is still stored then; a
  // failed table write returns earlier and leaves it as it was.
  const QVariant bkg = g.property(kGridBack);
  core::mdlReg::WriteAppSetting(QString::fromLatin1(kObjBackColorSetting),
                                bkg.isValid() ? qint32(bkg.toUInt()) : kWindowBackgroundColor);
  return true;
}

void LoadIniColor(grid::FlexGrid& g) {
  LoadIniColor();
  g.setProperty(kGridBack, quint32(kWindowBackgroundColor));
  for (int r = g.FixedRows(); r < g.Rows(); ++r) paint(g, grid::CellForeColor, r, 1, 2, 0);
}

// Any column other than ForeColor is treated as the background. Picking in column 3 recolours the
// text of columns 1 and 2 and fills the swatch in column 3.
void PickGridCellColor(grid::FlexGrid& g, int row, int col, qint32& colour) {
  const int f = g.ColIndex(QStringLiteral("ForeColor"));
  const QColor start = OleColor(cellColour(g, grid::CellBackColor, row, col));
  const std::optional<QColor> chosen =
      platform::PromptService::instance().color(start, col == f ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"));
  if (!chosen) return;
  colour = ToOleColor(*chosen);
  paint(g, col == f ? grid::CellForeColor : grid::CellBackColor, row, 1, 2, colour);
  paint(g, grid::CellBackColor, row, col, col, colour);
}

}  // namespace shell::mdlColor
