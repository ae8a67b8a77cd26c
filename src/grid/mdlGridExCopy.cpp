/*
 * Copies or moves selected rows between two grids, matching cells by column key and rows by goods
 * code. GridCopySrcToDst imports rows and ties a line object to each new destination row.
 * GridSelSrcToDst and GridSelDstToSrc work as a pair: the first hides the picked source row and
 * notes its number in the copy, the second uses that number to show the row again. The selection
 * is copied to a list before work starts, because the loops deselect, hide or remove rows.
 */
#include "grid/mdlGridExCopy.h"

#include <QVector>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExRows.h"
#include "platform/PromptService.h"

namespace grid::mdlGridEx {

namespace {

// The import's module text is spelled so in the log.
const core::ModuleLog kCopyLog(QStringLiteral("mdlgGridEx"));
constexpr quint32 kRed = 255;

QVector<int> SelectedRowList(const FlexGridModel& g) {
  QVector<int> rows;
  for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  return rows;
}

// Removes line breaks inside the cell text as well as blanks at its ends, so that the code can
// match the goods table.
QString CleanCode(QString code) {
  code.remove(QLatin1Char('\r'));
  code.remove(QLatin1Char('\n'));
  return code.trimmed();
}

// First data row whose Code cell equals the code (letter case ignored), -1.
int FindCode(const FlexGridModel& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  // Column 0 is treated like a missing column.
  if (c <= 0) return -1;
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c).compare(code, Qt::CaseInsensitive) == 0) return r;
  return -1;
}

// One below the detail table's smallest ID (at most -1).
qint64 FirstTemporaryId(const QString& table) {
  if (table.isEmpty() || !core::gDbAdo || !core::DbTool::IsValidIdentifier(table)) return -1;
  const QVariant min = core::gDbAdo->Scalar(QStringLiteral("Select Min(ID) From ") + table);
  // An empty table yields NULL, taken as 0. A smallest ID of 5 gives -1 and one of -3 gives -4, so
  // the result stays negative and below the stored IDs.
  const qint64 m = min.isValid() && !min.isNull() ? min.toLongLong() : 0;
  return std::min<qint64>(m, 0) - 1;
}

}  // namespace

int GridCopySrcToDst(FlexGridModel& src, FlexGridModel& dst, int goodsMode, const QString& detailTable, qint64 ownerId,
                     int insertMode, int duplicateCheck, int dstCurrentRow) {
  if (src.SelectedRows() <= 0) return -1;
  if (goodsMode != 0 && !RequireGoodsLines()) return -1;
  const QVector<int> rows = SelectedRowList(src);
  const GoodsLineServices& goods = GoodsLines();
  int lastInserted = -1;
  qint64 tempId = FirstTemporaryId(detailTable);
  int codeCol = src.ColIndex(QStringLiteral("CLCode"));
  if (codeCol < 0) codeCol = src.ColIndex(QStringLiteral("Code"));
  QStringList notFound, duplicates;
  int imported = 0;
  for (int r : rows) {
    QString code;
    // Without a code column in the source, neither the goods check nor the duplicate check runs.
    if (codeCol > 0) {
      code = CleanCode(src.TextMatrix(r, codeCol));
      if (!goods.IsExistMtlCode(code)) {
        src.setIsSelected(r, false);
        src.setCell(CellBackColor, r, src.FixedCols(), r, src.Cols() - 1, kRed);
        notFound << code;
        continue;
      }
      // The destination is searched as it stands now, so a code added earlier in this same run
      // counts as a duplicate once its Code cell is filled.
      if (duplicateCheck != 0 && FindCode(dst, code) >= 0) {
        duplicates << code;
        continue;
      }
    }
    GridRowObjectPtr line;
    if (goodsMode != 0) {
      // The goods line is fetched before a destination row is added, so a failure leaves no blank
      // row. Rows imported earlier stay, and the summary message is not shown.
      line = goods.GetMtlFromDBByCode(code, 1, QString(), QStringLiteral("Code"));
      if (!line) {
        kCopyLog.Error(QStringLiteral("GridCopySrcToDst"), QString(),
                                     QStringLiteral("没有商品 ") + code);
        return lastInserted;
      }
    }
    // Moving dstCurrentRow along puts each insert below the previous one and keeps the source
    // order. Appending leaves lastInserted at -1.
    const int d = insertMode > 0 ? (lastInserted = dstCurrentRow = GridAddRow(dst, dstCurrentRow, true))
                                 : dst.AppendRow(QStringList());
    if (goodsMode != 0) {
      // A column missing from the source gives no value at all, so the goods line keeps what it
      // was fetched with; an empty cell is still passed on.
      auto cell = [&](const char* key) {
        const int c = src.ColIndex(QString::fromLatin1(key));
        return c > 0 ? std::optional<QString>(src.TextMatrix(r, c)) : std::nullopt;
      };
      if (const auto t = cell("Amount")) line->SetAmount(core::Decimal::LeadingNumber(*t));
      if (const auto t = cell("Price")) line->UpdatePrice(core::Decimal::LeadingNumber(*t));
      if (const auto t = cell("Remark")) line->SetRemark(*t);
      if (const auto t = cell("XQDate")) line->SetXQDate(*t);
      goods.UpdateMtlToGrid(dst, line, d, 0);
    } else {
      line = goods.NewLine();
      for (int c = src.FixedCols(); c < src.Cols(); ++c) {
        const int dc = dst.ColIndex(src.ColKey(c));
        if (dc > 0) dst.setTextMatrix(d, dc, src.TextMatrix(r, c));
      }
      if (!detailTable.isEmpty()) {
        line->SetObjID(ownerId);
        // Counting down gives each row its own temporary ID: a start of -4 leads to -4, -5, -6.
        line->SetID(tempId--);
      } else {
        line->SetID(-1);
      }
      const int idCol = dst.ColIndex(QStringLiteral("ID"));
      // The ID goes into the cell before the row is read into the line, so the grid and the line
      // object start from the same number.
      if (idCol > 0) dst.setTextMatrix(d, idCol, QString::number(line->ID()));
      goods.UpdateGridRowToMtl(dst, d, *line);
    }
    dst.setRowData(d, RowObjectData(line));
    ++imported;
  }
  QString text = QStringLiteral("成功导入") + QString::number(imported) + QStringLiteral("条记录!");
  if (!notFound.isEmpty())
    text += QStringLiteral("\n以下编码 ") + notFound.join(',') + QStringLiteral(" 在系统中的基本商品资料不存在，无法导入!");
  if (!duplicates.isEmpty())
    text += QStringLiteral("\n以下编码 ") + duplicates.join(',') + QStringLiteral(" 已经存在，不能重复导入!");
  platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
  return lastInserted;
}

void GridSelSrcToDst(FlexGridModel& src, FlexGridModel& dst, bool takeAll, bool remove) {
  const int codeCol = src.ColIndex(QStringLiteral("Code"));
  if (codeCol <= 0) {
    kCopyLog.Error(QStringLiteral("GridSelSrcToDst"), QString(),
                                 QStringLiteral("没有 Code 列"));
    return;
  }
  // Maps each source column to its destination column once for all rows; -1 means the destination
  // has no such key and the cell is not copied.
  std::vector<int> target(size_t(src.Cols()), -1);
  for (int c = src.FixedCols(); c < src.Cols(); ++c) {
    const int dc = dst.ColIndex(src.ColKey(c));
    if (dc > 0) target[size_t(c)] = dc;
  }
  if (src.SelectedRows() <= 0) return;
  const QVector<int> rows = SelectedRowList(src);
  // Going from the bottom up keeps the remaining row numbers valid when RemoveItem shifts the rows
  // below. New rows are therefore appended in reverse: rows 3, 5, 7 arrive as 7, 5, 3.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const int r = rows[i];
    const int found = FindCode(dst, src.TextMatrix(r, codeCol));
    // This test comes before the leaf test, so a group row whose code is already picked is also
    // handled here.
    if (found >= 0) {
      dst.setRowHidden(found, false);
      if (remove) src.RemoveItem(r);
      continue;
    }
    // A row at outline level 0 does not count as a leaf even when it has no children.
    const bool leaf = src.RowOutlineLevel(r) != 0 && src.NodeChildren(r) == 0;
    if (!takeAll && !leaf) continue;
    const int d = dst.AppendRow(QStringList());
    for (int c = src.FixedCols(); c < src.Cols(); ++c)
      if (target[size_t(c)] > 0) dst.setTextMatrix(d, target[size_t(c)], src.TextMatrix(r, c));
    if (dst.Cols() > 1) dst.setCell(CellData, d, 1, d, 1, r);
    if (remove) src.RemoveItem(r);
    else src.setRowHidden(r, true);
  }
}

void GridSelDstToSrc(FlexGridModel& picked, FlexGridModel& src) {
  if (picked.SelectedRows() <= 0) return;
  const QVector<int> rows = SelectedRowList(picked);
  // Removal runs from the last selected row up, so the row numbers still in the list do not shift.
  for (int i = rows.size() - 1; i >= 0; --i) {
    // This is the source row number left by GridSelSrcToDst; it fits only while the source rows
    // keep their positions. A row without one is just removed.
    const QVariant from = picked.Cell(CellData, rows[i], 1, rows[i], 1);
    if (from.isValid()) src.setRowHidden(from.toInt(), false);
    picked.RemoveItem(rows[i]);
  }
}

}  // namespace grid::mdlGridEx
