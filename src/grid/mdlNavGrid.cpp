/*
 * Colours the rows of a loaded list page by dictionary values and works out its page count and
 * caption. GridSetColor reads which columns carry colours, asks GetDicColorKey for the matching
 * dictionary and paints the rows whose text is found in it. The dictionaries live in one
 * program-wide cache keyed by lower-case code alone, so ClearDicColorDicts must run before another
 * account set is used.
 */
#include "grid/mdlNavGrid.h"

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridType.h"
#include "grid/GridUtil.h"

namespace grid::mdlNav {

namespace {

// 65280 is 255 x 256: full green, no red or blue.
constexpr quint32 kGreen = 65280;

QHash<QString, DicColorDictPtr>& Dicts() {
  static QHash<QString, DicColorDictPtr> dicts;
  return dicts;
}

// Fixed columns keep their colour; a grid with no other columns is left alone.
void PaintRow(FlexGridModel& g, int row, quint32 color) {
  if (g.FixedCols() < g.Cols()) g.setCell(CellBackColor, row, g.FixedCols(), row, g.Cols() - 1, color);
}

}  // namespace

// Colour columns are handled one after another, so a later match repaints the row. The green pass
// comes last and wins over both; it is skipped when the colour pass stopped early.
void GridSetColor(core::DbTool& sys, core::DbTool& account, FlexGridModel& g, int gridType) {
  const QString proc = QStringLiteral("GridSetColor");
  const core::RecordsetPtr rs =
      sys.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =? And FlagC>0"), {gridType});
  if (!rs) return GridLog().Error(proc, sys.LastError());
  BulkChange quiet(g);
  bool ok = true;
  for (; ok && !rs->Eof(); rs->MoveNext()) {
    const QString key = rs->Text(QStringLiteral("Key"));
    const DicColorDictPtr colors = GetDicColorKey(account, key);
    const int c = g.ColIndex(key);
    if (!colors || c < 0) ok = false;
    for (int r = g.FixedRows(); ok && r < g.Rows(); ++r) {
      // Keys carry a "K" suffix on both sides: a cell "Open" is looked up as "OpenK".
      const auto it = colors->constFind(g.TextMatrix(r, c) + QLatin1Char('K'));
      if (it != colors->constEnd()) PaintRow(g, r, *it);
    }
  }
  if (ok && (gridType == GridTypeCode(GridType::ExecutedGreenList) ||
             gridType == GridTypeCode(GridType::ExecutedGreenListEx))) {
    const int c = g.ColIndex(QStringLiteral("FlagE"));
    for (int r = g.FixedRows(); c > 0 && r < g.Rows(); ++r) {
      const std::optional<double> flag = ParseNumber(g.TextMatrix(r, c));
      if (!flag) {
        GridLog().Error(proc, QStringLiteral("Type mismatch: FlagE of row ") + QString::number(r));
        break;
      }
      if (*flag == 1) PaintRow(g, r, kGreen);
    }
  }
}

// A failed query is not cached, so the next call tries again; an empty dictionary is cached.
DicColorDictPtr GetDicColorKey(core::DbTool& account, const QString& code) {
  const QString key = code.toLower();
  if (const auto it = Dicts().constFind(key); it != Dicts().constEnd()) return *it;
  const core::RecordsetPtr rs = account.OpenRecordset(
      QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON "
                     "Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where LCase(Pub_TypeList.Code) =? Order By "
                     "Pub_TypeDetail.OrderNo"),
      {key});
  if (!rs) {
    GridLog().Error(QStringLiteral("GetDicColorKey"), account.LastError());
    return nullptr;
  }
  auto dict = std::make_shared<DicColorDict>();
  for (; !rs->Eof(); rs->MoveNext()) {
    // Going through a signed 64-bit number keeps the low 32 bits of a negative colour: -1 becomes
    // 4294967295.
    const auto color = quint32(qint64(TextNumber(rs->Text(QStringLiteral("BackColor")))));
    const QString name = rs->Text(QStringLiteral("Name")) + QLatin1Char('K');
    // Colour 0 counts as no colour, so a later value of the same name can still supply one.
    if (color != 0 && !dict->contains(name)) dict->insert(name, color);
  }
  Dicts().insert(key, dict);
  return dict;
}

void ClearDicColorDicts() { Dicts().clear(); }

QString PageCaptionText(qint64 recordCount, int pageCount, int currentPage) {
  return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(currentPage).arg(pageCount).arg(recordCount);
}

// A started page counts in full: 45 records at 20 per page give 2 + 1 = 3 pages, 40 give 2, and 0
// give 0.
int PageCount(qint64 recordCount, int pageSize) {
  if (pageSize <= 0) pageSize = 1;
  return int(recordCount / pageSize + (recordCount % pageSize ? 1 : 0));
}

}  // namespace grid::mdlNav
