#pragma once
// The layout of one grid type: its columns (GridDisp rows in OrderNo order,
// keyed by column key) and the grid-wide settings of its GridList row. It
// reads itself from the layout tables and lays itself onto a grid: column 0
// is the row-number column and layout column i (1-based) becomes grid
// column i.
//
// The layout cache gGridDispDict keeps one layout per grid type under the
// grid type's number followed by "K" (grid type 4249: "4249K"). Windows read
// cached layouts for captions, widths and header rows.

#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "grid/clsGridCol.h"

namespace core {
class DbTool;
}

namespace grid {

class FlexGridModel;

class clsGridDisp {
 public:
  // The cache key of a grid type: "4249K".
  static QString KeyOf(int gridType) { return QString::number(gridType) + QLatin1Char('K'); }

  // FuncList and the columns of the grid type from the system database
  // of the program. False when it has no GridList row or no GridDisp rows, or
  // after a row that could not be read; columns already present stay, and
  // keys already present are skipped.
  bool CreatePage(int gridType);
  // The columns of the grid type from the given connection; FuncList stays.
  bool CreatePageEx(core::DbTool& db, int gridType);

  void SetFixRows(int rows) { fixRows_ = rows; }
  int GetFixRows() const { return fixRows_; }
  void SetFuncList(const QString& list) { funcList_ = list; }
  QString GetFuncList() const { return funcList_; }
  // 0 is stored as 300.
  void SetRowHeightMin(int twips) { rowHeightMin_ = twips == 0 ? 300 : twips; }
  // A stored value below 270 becomes 300 first.
  int GetRowHeightMin();
  void SetFixColWidth(int twips) { fixColWidth_ = twips == 0 ? 300 : twips; }
  int GetFixColWidth() const { return fixColWidth_; }
  void SetWordWrap(int on) { wordWrap_ = on; }
  int GetWordWrap() const { return wordWrap_; }

  // Lays the grid out: one column per layout column after the row-number
  // column; with captions the grid is emptied down to its header rows and
  // every header row of a column shows its caption (equal captions merge).
  void LoadToGrid(FlexGridModel& grid, bool withCaptions);
  // Re-applies the layout to a grid whose columns stand in layout order.
  void UpdateGridDisp(FlexGridModel& grid);
  // Re-applies the layout by column key, moving columns into layout order;
  // stops at the first layout key the grid lacks. Takes FixRows from the grid.
  void UpdateGridDispEx(FlexGridModel* grid);
  // Rebuilds the columns from a laid-out grid.
  void LoadFromGrid(const FlexGridModel& grid);
  // "Key|Caption" per column, in order (a list box shows them).
  QStringList KeyCaptions() const;

  // False (and nothing added) when the key is already present.
  bool AddCol(const QString& key, const QString& caption, int width, int dataType, int alignment,
              const QString& format, bool hidden, int sqlNo, int sqlFlag);
  // 1-based position or key (not case-sensitive); nullptr when missing.
  clsGridColPtr Item(int position) const;
  clsGridColPtr Item(const QString& key) const;
  int Count() const { return int(cols_.size()); }
  void Clear();
  QList<clsGridColPtr>::const_iterator begin() const { return cols_.cbegin(); }
  QList<clsGridColPtr>::const_iterator end() const { return cols_.cend(); }

  // The ORDER BY list built for one table prefix ("" = none); empty = not
  // built. Replacing the layout drops every list.
  QString SearchSqlString(const QString& prefix = {}) const { return orderBy_.value(prefix); }
  void SetSearchSqlString(const QString& text, const QString& prefix = {});
  void ClearSearchSqlStrings() { orderBy_.clear(); }

 private:
  int fixRows_ = 0;
  int rowHeightMin_ = 0;
  int wordWrap_ = 0;
  int fixColWidth_ = 0;
  QString funcList_;
  QList<clsGridColPtr> cols_;
  QHash<QString, int> index_;  // lower-case key -> position (0-based)
  QHash<QString, QString> orderBy_;
};

using clsGridDispPtr = std::shared_ptr<clsGridDisp>;

// The layout cache; filled at start-up, completed by InitGrid.
extern QHash<QString, clsGridDispPtr> gGridDispDict;

}  // namespace grid
