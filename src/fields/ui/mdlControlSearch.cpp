/*
 * Builds search panels from grid layout rows and reads their controls back as a search condition.
 * When building, the rows of the query become SearchField values, a planner turns those into
 * ControlSpecs, and CreateFromSpec makes the controls in that order. When reading back, each item
 * becomes a SearchInput and SearchConditionOf works on that list, so planning and condition run on
 * plain values instead of widgets. The row set is read through once, which fixes the order of the
 * steps that use it.
 */
#include "fields/ui/mdlControlSearch.h"

#include <QComboBox>
#include <QDateTimeEdit>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "fields/ControlLog.h"
#include "fields/FieldKinds.h"
#include "fields/FormLayout.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "params/NumberText.h"
#include "platform/Clock.h"

namespace fields::mdlControl {

namespace {

// Reads from the current row on and leaves the row set at Eof; whatever is needed from the first
// row must be taken before this call.
QList<SearchField> FieldsOf(core::Recordset& rs, const QString& captionColumn) {
  QList<SearchField> out;
  for (; !rs.Eof(); rs.MoveNext())
    out << SearchField{rs.Text(QStringLiteral("Key")), rs.Text(captionColumn),
                       int(params::WholeNumber(rs.Field(QStringLiteral("DataType"))))};
  return out;
}

FormMetrics MetricsOf(const core::Recordset& rs) {
  const auto n = [&rs](const char* column) { return int(params::WholeNumber(rs.Field(QString::fromLatin1(column)))); };
  return FormMetrics{n("lblWidth"), n("ColWidth"), n("RowHeight"), n("SpaceColWidth"), n("SpaceRowHeight")};
}

QDate Tomorrow() { return platform::Today().addDays(1); }

}  // namespace

void InitDynamicControlSql(core::DbTool& sys, ControlItems* items, QWidget* form, QWidget* frame, int gridType,
                           int mode) {
  if (!items) return;
  items->SetSystemDb(&sys);
  // The joined query names the grid's caption "Title", while GridDisp alone delivers it as
  // "Caption". InitControlsEx picks the column by the same mode, so both places must change
  // together.
  const QString sql =
      mode == 2 ? QStringLiteral("SELECT * From GridDisp Where GridType =?  And SQLFlag=1 Order By OrderNo")
                : QStringLiteral("SELECT DBTblList.*, GridDisp.*,GridDisp.Caption AS Title"
                                 " FROM DBTblList INNER JOIN GridDisp ON DBTblList.GridType = GridDisp.GridType "
                                 " Where GridDisp.GridType=? And SQLFlag=1 Order By GridDisp.OrderNo");
  const core::RecordsetPtr rs = sys.OpenRecordset(sql, {gridType});
  if (!rs) {
    ControlLog().Error(QStringLiteral("InitDynamicControlSql"), QString(), sys.LastError());
    return;
  }
  // Leaving before SetForm means that a layout without search fields attaches no form or frame to
  // the items.
  if (rs->RecordCount() == 0) return;
  items->SetForm(form, frame);
  if (mode == 0) items->SetRemarkTextBox(form, 3);
  if (mode == 1) InitControlsEx1(*items, *rs);
  else InitControlsEx(*items, *rs, mode);
}

void InitControlsEx(ControlItems& items, core::Recordset& rs, int mode) {
  if (rs.Eof()) return;
  // Must come before FieldsOf, which moves the row set past its last row.
  const FormMetrics metrics = MetricsOf(rs);
  const QList<SearchField> fields = FieldsOf(rs, mode == 0 ? QStringLiteral("Title") : QStringLiteral("Caption"));
  for (const ControlSpec& spec : PlanSearchPanel(metrics, mode, fields, Tomorrow())) CreateFromSpec(items, spec);
}

void InitControlsEx1(ControlItems& items, core::Recordset& rs) {
  if (rs.Eof()) return;
  const QList<SearchField> fields = FieldsOf(rs, QStringLiteral("Title"));
  // One variable serves the whole panel: CreateFromSpec gets its address for each spec, so a value
  // left there by one control is seen by the next.
  int lastDept = 0;
  for (const ControlSpec& spec : PlanSearchPanelSingle(fields, Tomorrow())) CreateFromSpec(items, spec, &lastDept);
}

QList<SearchInput> SearchInputsOf(const ControlItems& items) {
  QList<SearchInput> inputs;
  for (const auto& owned : items) {
    const ControlItem* item = owned.get();
    SearchInput in;
    in.fieldCode = item->FieldName;
    in.text = item->Text();
    if (item->ControlType == ctTextBox) {
      in.kind = SearchInput::Kind::NumberBound;
      in.column = item->Tag().toString();
    } else if (item->ControlType == ctDTPicker) {
      // A date item without a picker has no date to give and is left out of the inputs altogether.
      if (!item->dtp) continue;
      in.kind = SearchInput::Kind::DateBound;
      in.column = item->Tag().toString();
      in.date = item->dtp->date();
    } else if (item->IsRangeSelector) {
      in.kind = SearchInput::Kind::RangeChoice;
    } else {
      in.kind = SearchInput::Kind::Choice;
      const int chosen = item->ListIndex();
      // With nothing chosen ListIndex is below 0 and chosenNumber stays as constructed; the text
      // typed or shown still travels in in.text.
      if (item->cmbBox && chosen >= 0) in.chosenNumber = params::WholeNumber(item->cmbBox->itemData(chosen));
    }
    inputs << in;
  }
  return inputs;
}

SqlCondition GetDynamicControlSql(const ControlItems& items, const core::Recordset* listed, int likeFlag) {
  return SearchConditionOf(SearchInputsOf(items), listed, likeFlag);
}

}  // namespace fields::mdlControl
