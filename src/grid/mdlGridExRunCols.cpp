/*
 * Adds, shows and hides columns while a window is running. A new column is appended at the right
 * end, set up there and then moved to its place. Since successive columns go to the same position
 * and push the earlier ones right, they end up in the reverse of the order in which they were
 * added.
 */
#include "grid/mdlGridExRunCols.h"

#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

// GridUpdateSizeColList finds size columns by this prefix and also writes it into new captions, so
// both uses must keep the same text.
const QString kSizeCaption = QStringLiteral("尺码");

void SetCaption(FlexGridModel& g, int c, const QString& caption) {
  // Fills the caption into all header rows, or into row 0 when the grid has no fixed rows.
  const int rows = std::max(g.FixedRows(), 1);
  for (int r = 0; r < rows && r < g.Rows(); ++r) g.setTextMatrix(r, c, caption);
}

// The header row of a caption broken in two ("审核" CR "通过").
constexpr int kTwoLineCaptionTwips = 600;

struct AuthCol {
  const char* key;
  QString caption;
  int dataType;
  bool merge;
};

}  // namespace

void GridUpdateSizeColList(int sizeGroupId, FlexGridModel& g, bool noCaptions) {
  const std::optional<QList<SizeItem>> sizes = SizeGroup(sizeGroupId);
  if (!sizes) return;
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (g.TextMatrix(0, c).startsWith(kSizeCaption)) g.setColHidden(c, true);
  const int p = g.ColIndex(QStringLiteral("SizeEx"));
  // Walked backwards so that the group's order comes out left to right: for S, M, L with SizeEx at
  // 5, L goes to 5, then M, then S, giving S M L SizeEx. p stays valid because SizeEx only moves
  // right.
  for (auto it = sizes->crbegin(); it != sizes->crend(); ++it) {
    const int c = g.ColIndex(it->Key);
    if (c >= 1) {
      g.setColHidden(c, false);
      continue;
    }
    // Matters only once a column has to be added; columns hidden or shown up to here stay that
    // way.
    if (p < 0) {
      GridLog().Error(QStringLiteral("GridUpdateSizeColList"), QString(),
                                   QStringLiteral("没有 SizeEx 列"));
      return;
    }
    g.setCols(g.Cols() + 1);
    const int n = g.Cols() - 1;
    g.setColKey(n, it->Key);
    // 200 per character: a name of three characters gets 600.
    g.setColWidth(n, 200 * int(it->name.size()));
    g.setCell(CellData, 0, n, 0, n, TextNumber(it->Key));
    if (!noCaptions) SetCaption(g, n, kSizeCaption + QLatin1Char('\r') + it->name);
    g.setColAlignment(n, AlignCenterCenter);
    g.setColPosition(n, p);
  }
}

void GridAddAuthCols(FlexGridModel& g, int authState) {
  QList<AuthCol> cols;
  if (authState == 1) {
    cols << AuthCol{"@AuthNote", QStringLiteral("审核\r建议"), TypeSingle, true}
         << AuthCol{"@AuthNoPass", QStringLiteral("审核\r未通过"), TypeBoolean, false}
         << AuthCol{"@AuthPass", QStringLiteral("审核\r通过"), TypeBoolean, true};
  } else {
    cols << AuthCol{"@AuthSubmit", QStringLiteral("是否提交审核"), TypeBoolean, true};
  }
  cols << AuthCol{"@IsLock", QStringLiteral("锁定"), TypeBoolean, true};
  // For state 1 the columns from 1 on finally read @IsLock, @AuthPass, @AuthNoPass, @AuthNote, the
  // reverse of the list.
  for (const AuthCol& a : cols) {
    g.setCols(g.Cols() + 1);
    const int n = g.Cols() - 1;
    const bool lock = QLatin1String(a.key) == QLatin1String("@IsLock");
    g.setColKey(n, QString::fromLatin1(a.key));
    SetCaption(g, n, a.caption);
    if (lock) g.setColWidth(n, 1);
    if (a.merge) g.setMergeCol(n, true);
    if (lock) g.setColHidden(n, true);
    g.setColDataType(n, a.dataType);
    g.setColAlignment(n, AlignCenterCenter);
    g.setColPosition(n, 1);
  }
  // Captions of two lines ("审核" over "通过") need a header row of two lines,
  // as the layout settings give one.
  bool twoLines = false;
  // True for state 1 only, whose captions contain a line break. Header rows of 600 or more keep
  // their height.
  for (const AuthCol& a : cols) twoLines = twoLines || a.caption.contains(QLatin1Char('\r'));
  for (int r = 0; twoLines && r < g.FixedRows() && r < g.Rows(); ++r)
    if (g.RowHeight(r) < kTwoLineCaptionTwips) g.setRowHeight(r, kTwoLineCaptionTwips);
}

void GridShowAuthSubmit(FlexGridModel& g, bool hide) {
  const int c = g.ColIndex(QStringLiteral("@AuthSubmit"));
  if (c > 0) g.setColHidden(c, hide);
}

void GridSetMarkPicture(FlexGridModel& g, int row, int mark) {
  if (row < 0 || row >= g.Rows()) return;
  // An empty QVariant clears the picture.
  g.setCell(CellPicture, row, 0, row, 0, mark == 1 ? QVariant(GridImage(QStringLiteral("BA"))) : QVariant());
}

}  // namespace grid::mdlGridEx
