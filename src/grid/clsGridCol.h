#pragma once
// One column of a grid layout in memory, read from a GridDisp row. Plain
// data: the layout object owns the records and hands out shared references.

#include <memory>

#include <QString>

namespace grid {

struct clsGridCol {
  QString Key;        // the recordset field the column shows
  QString name;       // not filled by the layout loaders
  QString Caption;
  int Width = 0;      // twips
  int DataType = 0;   // 0 automatic, 8 text, 5 number, 11 Boolean, 7 date
  int Alignment = 0;  // 1 left, 4 centred, 7 right
  QString Format;
  bool Hidden = false;
  int OrderNo = 0;    // not filled by the loaders: the position gives the order
  int SqlNo = 0;      // > 0: part of the ORDER BY, in ascending SqlNo
  int SQLFlag = 0;    // 1: a search field
  int FlagC = 0;      // not filled by the loaders
};

using clsGridColPtr = std::shared_ptr<clsGridCol>;

}  // namespace grid
