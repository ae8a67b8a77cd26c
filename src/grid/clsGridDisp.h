#pragma once
// The cached layout of one grid type: its GridList row and its GridDisp
// columns in display order. Start-up fills the cache once from the system
// database; grids take their columns from it.

#include <memory>

#include <QHash>
#include <QList>
#include <QString>

namespace grid {

struct clsGridCol {
  QString Key;
  QString Caption;
  QString Name;
  int OrderNo = 0;
  int Width = 1000;  // twips
  int DataType = 0;
  int Alignment = 1;
  QString Format;
  bool IsHidden = false;
  QString EditType;
};

class clsGridDisp {
 public:
  int GridType = 0;
  int SoftID = 0;
  QString ChineseName;
  QString TblName;
  int FixRows = 1;
  int RowHeight = 0;
  int WordWrap = 0;
  QString FuncList;
  QList<clsGridCol> Cols;

  // The dictionary key of a grid type: "K" followed by the number.
  static QString KeyOf(int gridType) { return QStringLiteral("K") + QString::number(gridType); }
};

// The layout cache, keyed by clsGridDisp::KeyOf.
extern QHash<QString, std::shared_ptr<clsGridDisp>> gGridDispDict;

}  // namespace grid
