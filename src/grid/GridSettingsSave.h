#pragma once
// Saving the layout of one grid type as the grid settings dialog edited it:
// the grid-wide values of its GridList row and, when columns were edited,
// every GridDisp row, in one transaction.

#include <vector>

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace grid {

struct GridListSettings {
  int rowHeight = 0;  // twips
  int fixRows = 1;
  int wordWrap = 0;
  QString funcList;
};

// One column row of the dialog, in the order it shows them.
struct GridColumnSetting {
  int id = 0;  // GridDisp.ID
  QString key;
  QString caption;
  bool shown = true;
  int width = 0;
  int dataType = 0;
  int alignment = 0;
  QString format;
  int sqlNo = 0;
  QString sortMode;
  bool searchField = false;
  QString editType;
};

struct GridSettingsSaved {
  bool ok = false;
  QString reason;            // why the database refused, when it did
  QStringList duplicateKeys; // rows whose key an earlier row has: left as stored
  QStringList missingKeys;   // keys that are no column of the grid type's table
};

// Writes the settings; with `columns`, each row's GridDisp values (OrderNo =
// its place, from 1) and, for a key that `tableFields` (the table's columns;
// may be null) lacks, DBNotExist = 1. Computed columns and "groupname" are
// never reported missing, nor anything when the grid type names no table.
// All or nothing: on a refusal nothing is saved.
GridSettingsSaved SaveGridSettings(core::DbTool& sys, int gridType, const GridListSettings& settings,
                                   const std::vector<GridColumnSetting>* columns, const core::Recordset* tableFields,
                                   const QString& tableName);

// True when the grid type names no table (no fields given), for
// "groupname", and for a field of the table (letter case ignored).
bool IsExistGridField(const QString& field, const core::Recordset* tableFields);

}  // namespace grid
