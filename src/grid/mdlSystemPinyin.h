#pragma once
// Short names (pinyin initials of Name) of the rows a grid lists.

#include <QString>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlSystem {

// For every data row: SName = the pinyin initials of its Name cell, written
// to the record with the row's ID (in `db`) and to the SName
// cell. Rows without a whole-number ID are skipped; a refused update keeps
// that record's old short name. Ends with "拼音码生成成功！".
void GenPinyinSName(FlexGridModel& grid, core::DbTool& db, const QString& table);

}  // namespace grid::mdlSystem
