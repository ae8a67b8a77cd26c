// The grid settings dialog's save and apply steps, and its operations on
// the columns of the grid's table. The save itself is grid::SaveGridSettings;
// the dialog reads its boxes, shows the outcome and keeps its edits when the
// database refused them.

#include <cmath>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/GridSettingsSave.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "platform/PromptService.h"

namespace grid {

namespace {

// The whole number a box or cell starts with (0 when none).
int NumberOf(const QString& text) { return int(std::lround(TextNumber(text))); }

}  // namespace

// The order matters: a refused save returns before the cached layout is touched, and the formula
// text goes into the layout only after ReloadGridDisp, which would otherwise run over it. The save
// is keyed by currentType_, whereas the reload, the cached layout and the second grid use
// givenType_.
bool dlgGridSet::ApplySetting() {
  if (!SaveGridSetting()) return false;
  mdlGridEx::ReloadGridDisp(grid_.data(), givenType_, msgID_);
  if (const clsGridDispPtr disp = mdlGridEx::CachedGridDisp(givenType_)) disp->SetFuncList(txtFuncList->toPlainText());
  if (gridSum_) mdlGridEx::InitGrid(*gridSum_, givenType_, false, 0);
  ModalResult = 1;
  return true;
}

bool dlgGridSet::SaveGridSetting() {
  if (!sys_) return false;
  // The box itself is corrected, not just the saved value, because ApplyToCallerGrid reads it
  // again later: an entry of 0 or a text without a number becomes 1 in both places.
  if (NumberOf(txtFixRows->text()) < 1) txtFixRows->setText(QStringLiteral("1"));
  const GridListSettings settings{NumberOf(txtRowHeigh->text()), NumberOf(txtFixRows->text()),
                                  chkWordWrap->isChecked() ? 1 : 0, txtFuncList->toPlainText()};
  std::vector<GridColumnSetting> columns;
  // Without a cell edit the list stays empty and a null pointer is passed below, which tells the
  // save to leave the column rows alone.
  if (IsChangeGrid) {
    const FlexGrid& g = *grdCols;
    // Cells are found by column key, so the order of the columns in grdCols does not matter.
    auto cell = [&g](int r, const char* key) { return g.TextMatrix(r, g.ColIndex(QString::fromLatin1(key))); };
    // Starts below the header rows. The values fill GridColumnSetting by position, so their order
    // has to match its fields; a flag cell that TextBool cannot read counts as false.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
      columns.push_back({NumberOf(cell(r, "ID")), cell(r, "Key"), cell(r, "Caption"),
                         TextBool(cell(r, "IsShow")).value_or(false), NumberOf(cell(r, "Width")),
                         NumberOf(cell(r, "DataType")), NumberOf(cell(r, "Alignment")), cell(r, "Format"),
                         NumberOf(cell(r, "SqlNo")), cell(r, "SortMode"), TextBool(cell(r, "SQLFlag")).value_or(false),
                         cell(r, "EditType")});
  }
  const GridSettingsSaved saved = SaveGridSettings(*sys_, currentType_, settings,
                                                   IsChangeGrid ? &columns : nullptr, fields_.get(), tableName_);
  // Returning here, ahead of ApplyToCallerGrid, is what keeps the caller's grid on its old layout
  // after a refusal.
  if (!saved.ok) {
    core::mdlFile::WriteErrorLog(this, QStringLiteral("SaveGridSetting"), QString::number(currentType_), saved.reason);
    platform::Warn(QStringLiteral("表格设置没有保存，数据库拒绝了修改：\n") + saved.reason);
    return false;
  }
  // Duplicate and missing keys only produce messages; the save has succeeded by now and the result
  // is still true.
  for (const QString& key : saved.duplicateKeys)
    platform::Warn(QStringLiteral("编码【") + key +
                   QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"));
  ApplyToCallerGrid();
  if (!saved.missingKeys.isEmpty())
    platform::Info(QLatin1Char('[') + saved.missingKeys.join(',') +
                   QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"));
  return true;
}

void dlgGridSet::ApplyToCallerGrid() {
  if (!grid_) return;
  const int rowHeight = NumberOf(txtRowHeigh->text());
  const int fixRows = NumberOf(txtFixRows->text());
  // Heights under 270 are replaced by 300, not raised to 270: 250 gives 300, while 270 and 280
  // stay as entered.
  grid_->setRowHeightMin(rowHeight >= 270 ? rowHeight : 300);
  grid_->setWordWrap(chkWordWrap->isChecked());
  if (fixRows > grid_->Rows()) grid_->setRows(grid_->Rows() + 1);
  grid_->setFixedRows(fixRows);
}

bool dlgGridSet::IsExistField(const QString& sField, const core::Recordset* rs) const {
  return IsExistGridField(sField, rs);
}

bool dlgGridSet::RsFieldAdd(const QString& sField, int aType, const QString& strTable) {
  static const QSet<QString> billTables{"jxc_iock",    "jxc_order",   "jxc_ordercjb", "jxc_iockcjb",
                                        "jxc_sfb",     "jxc_sfdetail", "hotel_bkkd",  "hotel_order"};
  // The table name is lowered before the lookup, so entries in billTables must be written in lower
  // case to match.
  if (tableName_.isEmpty() || billTables.contains(tableName_.toLower()) ||
      sField.compare(QLatin1String("groupname"), Qt::CaseInsensitive) == 0 || !account_)
    return false;
  QString type;
  switch (aType) {
    case 3: type = QStringLiteral(" int Default(0)"); break;
    case 7:
    case 133:
    case 134: type = QStringLiteral(" datetime DEFAULT (date())"); break;
    case 14: type = QStringLiteral(" float Default(0)"); break;
    case 200: type = QStringLiteral(" varchar(100)"); break;
    // A type code outside the list ends the call before any statement is built.
    default: return false;
  }
  // Table and column names cannot be bound as parameters and go into the statement text, so both
  // pass through SqlName first; an empty result stops the call.
  const QString table = SqlName(strTable), field = SqlName(sField);
  if (table.isEmpty() || field.isEmpty()) return false;
  // The outcome of Execute is not passed on, so the false returned here says nothing about whether
  // the column was added.
  account_->Execute(QStringLiteral("alter table ") + table + QStringLiteral(" add ") + field + type);
  return false;
}

bool dlgGridSet::RsFeildDelete(const QString& sField, const QString& strTable) {
  if (tableName_.isEmpty() || !account_) return false;
  const QString table = SqlName(strTable), field = SqlName(sField);
  if (table.isEmpty() || field.isEmpty()) return false;
  // Dropping the column also discards its values in every row of the table. As with RsFieldAdd,
  // the return value does not report the outcome.
  account_->Execute(QStringLiteral("alter table ") + table + QStringLiteral(" drop column  ") + field +
                        QLatin1Char(' '));
  return false;
}

}  // namespace grid
