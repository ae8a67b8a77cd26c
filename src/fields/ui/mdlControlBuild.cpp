/*
 * Turns the layout rows of a form into live controls and checks the required ones.
 * InitControlsOfType opens the rows and hands them to InitControls, which takes the measures from
 * the first row, reads the rows into cells, has PlanEntryForm turn the cells into control specs
 * and passes these one by one to CreateFromSpec. The reading is finished before the first control
 * is made. IsValidData works later on the finished set and shares nothing with the build but the
 * controls.
 */
#include "fields/ui/mdlControlBuild.h"

#include <optional>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "fields/ControlLog.h"
#include "fields/FormLayout.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/mdlJxcCombo.h"
#include "params/ui/DateRangeUi.h"
#include "params/NumberText.h"
#include "platform/PromptService.h"

namespace fields::mdlControl {

namespace {

// A layout number: a column the row set lacks reads as 0; a required one
// must hold a number (an empty value is no number).
std::optional<int> Number(const core::Recordset& rs, const QString& column, bool required, QString* why) {
  if (!rs.HasField(column)) return 0;
  const QString text = rs.Text(column).trimmed();
  // An optional value goes through WholeNumber and cannot fail here; just the required path below
  // returns nullopt.
  if (!required) return int(params::WholeNumber(text));
  const auto n = core::Decimal::Parse(text);
  if (!n) {
    *why = column + QStringLiteral(" is no number: '") + text + QLatin1Char('\'');
    return std::nullopt;
  }
  // A fraction is rounded before the cast, so "2.6" gives 3 and not 2.
  return int(n->round(0).toInt64());
}

// Reads the current row without moving, so it must run before the cell loop leaves the first row.
// The results are dereferenced unchecked, which holds because optional numbers come back with a
// value; a measure made required would need a check.
FormMetrics MetricsOf(const core::Recordset& rs) {
  QString unused;
  FormMetrics m;
  m.lblWidth = *Number(rs, QStringLiteral("lblWidth"), false, &unused);
  m.colWidth = *Number(rs, QStringLiteral("ColWidth"), false, &unused);
  m.rowHeight = *Number(rs, QStringLiteral("RowHeight"), false, &unused);
  m.spaceColWidth = *Number(rs, QStringLiteral("SpaceColWidth"), false, &unused);
  m.spaceRowHeight = *Number(rs, QStringLiteral("SpaceRowHeight"), false, &unused);
  return m;
}

// The table pairs a column name with the member it fills, so a further number needs one more
// entry. The first bad required value ends the reading, with the reason in `why`, and the
// half-filled cell is dropped.
std::optional<FieldCell> CellOf(const core::Recordset& rs, QString* why) {
  FieldCell c;
  c.code = rs.Text(QStringLiteral("Code"));
  c.title = rs.Text(QStringLiteral("Title"));
  const struct {
    const char* column;
    int FieldCell::*member;
    bool required;
  } numbers[] = {{"Style", &FieldCell::style, true},           {"Row", &FieldCell::row, true},
                 {"Col", &FieldCell::col, true},               {"RowCount", &FieldCell::rowCount, true},
                 {"ColCount", &FieldCell::colCount, true},     {"HasButton", &FieldCell::hasButton, false},
                 {"DataType", &FieldCell::dataType, false},    {"DataFormat", &FieldCell::dataFormat, false},
                 {"IsLocked", &FieldCell::isLocked, false},    {"NotNull", &FieldCell::notNull, false},
                 {"CmbStyle", &FieldCell::cmbStyle, false}};
  for (const auto& n : numbers) {
    const auto v = Number(rs, QString::fromLatin1(n.column), n.required, why);
    if (!v) return std::nullopt;
    c.*n.member = *v;
  }
  return c;
}

// The two date fields are looked up at the moment of choosing, not here, because they may be
// created after the selector. A selector "billdate" drives "billdatestart" and "billdateend"; a
// missing one is passed as null. With the selector as context object the connection ends with it,
// and `activated` fires for the user's choices but not for changes made by code.
void ConnectRangeSelector(ControlItems& items, ControlItem* selector) {
  QPointer<ControlItems> set(&items);
  const QString field = selector->FieldName;
  QObject::connect(selector->cmbBox, &QComboBox::activated, selector, [set, field, selector] {
    if (!set) return;
    ControlItem* start = set->GetItem(field + QStringLiteral("start"));
    ControlItem* end = set->GetItem(field + QStringLiteral("end"));
    params::mdlSystem::SetDateRangeByName(selector->cmbBox, start ? start->dtp : nullptr, end ? end->dtp : nullptr);
  });
}

}  // namespace

// The inner join repeats the type's own columns on each field row, so the first row is enough for
// the measures. A type without fields yields no rows.
QString EntryFormSql() {
  return QStringLiteral(
      "SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = DBTblField.ObjID "
      " Where DBTblField.ObjID=? Order By Row,Col");
}

QString BillHeaderSql() { return QStringLiteral("Select * From OrderListField  Where ObjID=? Order By Row,Col"); }

QWidget* CreateFromSpec(ControlItems& items, const ControlSpec& spec, int* lastDept) {
  // Without `lastDept` such a button is not built, which is the case for the calls from
  // InitControls.
  if (spec.buttonIfDept && !(lastDept && *lastDept == 1)) return nullptr;
  const QRect& p = spec.place;
  QWidget* w = items.AddCtrl(spec.type, spec.code, spec.caption, p.x(), p.y(), p.width(), p.height(), spec.isMul,
                             spec.dataType, spec.notNull, spec.cmbStyle);
  if (!w) return nullptr;
  // Labels are kept in a list of their own, outside Item and Count, so the new control is the last
  // of one list or the other. This must stay directly after AddCtrl, before another control is
  // added.
  ControlItem* item = spec.type == ctLabel ? items.LabelItems().back().get() : items.Item(items.Count());

  if (spec.blueCaption) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    w->setPalette(pal);
  }
  if (item->txtBox && spec.password) item->txtBox->setEchoMode(QLineEdit::Password);
  if (item->cmbBox) {
    if (spec.rangeSelector) {
      item->IsRangeSelector = true;
      params::mdlSystem::LoadDateRangeList(item->cmbBox);
      ConnectRangeSelector(items, item);
    }
    if (spec.addAll) {
      AppendComboItem(item->cmbBox, QStringLiteral("所有"));
      SetComboText(item->cmbBox, QStringLiteral("所有"));
    }
    if (spec.loadCombo) {
      const int dept = mdlJxc::LoadComboByField(item->cmbBox, spec.code);
      // Overwritten by each combo that loads here, so a dependent button must follow its combo in
      // the order of the specs.
      if (lastDept) *lastDept = dept;
    }
  }
  if (spec.locked) {
    // A locked text box is also disabled; a locked combo still takes the focus.
    if (item->cmbBox) SetWindowBackColour(item->cmbBox, false);
    else item->SetEnabled(false);
    item->SetLocked(true);
  }
  // Tag and text come after the list is loaded, so that loading cannot replace them. Empty ones
  // are skipped and leave the control as it is.
  if (!spec.tag.isEmpty()) item->SetTag(spec.tag);
  if (!spec.text.isEmpty()) item->SetText(spec.text);
  if (item->dtp && spec.date.isValid()) item->dtp->setDateTime(spec.date.startOfDay());
  return w;
}

void InitControls(ControlItems& items, core::Recordset& rs) {
  if (rs.Eof()) {
    ControlLog().Error(QStringLiteral("InitControls"), QString(),
                                 QStringLiteral("the layout has no rows"));
    return;
  }
  const FormMetrics metrics = MetricsOf(rs);
  items.RowHeight = metrics.rowHeight;
  items.Rows = 0;
  QList<FieldCell> cells;
  QString why;
  for (; !rs.Eof(); rs.MoveNext()) {
    const auto cell = CellOf(rs, &why);
    // The cells read so far are still planned and built; the reason waits in `why` and is logged
    // at the end.
    if (!cell) break;
    cells << *cell;
  }
  const FormPlan plan = PlanEntryForm(metrics, cells);
  QStringList missing;
  for (const ControlSpec& spec : plan.controls) {
    // A null result alone is no error, since a conditional button may be left out on purpose. Only
    // a text box with isMul set is reported, because its field would have no place on the form.
    if (!CreateFromSpec(items, spec) && spec.type == ctTextBox && spec.isMul != 0) missing << spec.code;
  }
  items.Rows = plan.rows;
  if (!missing.isEmpty())
    ControlLog().Error(QStringLiteral("InitControls"), missing.join(QLatin1Char(',')),
                                 QStringLiteral("no multi-line text box left for these fields"));
  if (!why.isEmpty())
    ControlLog().Error(QStringLiteral("InitControls"), QString(), why);
}

bool InitControlsOfType(ControlItems& items, core::DbTool& sys, int recordType) {
  items.SetSystemDb(&sys);
  const core::RecordsetPtr rs = sys.OpenRecordset(EntryFormSql(), {recordType});
  if (!rs) {
    ControlLog().Error(QStringLiteral("InitControls"), QString(), sys.LastError());
    return false;
  }
  // Checked here so that a type without cells returns false without the log entry InitControls
  // writes for an empty row set.
  if (rs->RecordCount() == 0) return false;
  InitControls(items, *rs);
  return true;
}

// Stops at the first unfilled control, so the user is led through several gaps one save at a time.
// Types other than text and combo boxes pass unchecked even when NotNull is 1.
bool IsValidData(ControlItems& items) {
  for (int i = 1; i <= items.Count(); ++i) {
    ControlItem* item = items.Item(i);
    if (item->NotNull != 1) continue;
    bool missing = false;
    // Spaces alone count as empty. A combo needs both blank text and no chosen entry to be
    // missing, so a chosen entry whose text is blank passes.
    if (item->ControlType == ctTextBox) missing = item->Enabled() && item->Text().trimmed().isEmpty();
    else if (item->ControlType == ctComboBox)
      missing = item->Enabled() && item->Text().trimmed().isEmpty() && item->ListIndex() < 0;
    if (!missing) continue;
    const ControlItem* label = items.GetLableItem(item->FieldName);
    const auto* caption = label ? qobject_cast<QLabel*>(label->mCtrl) : nullptr;
    // A field without a label is named by its field name instead.
    platform::Warn((caption ? caption->text() : item->FieldName) + QStringLiteral("不能为空"));
    item->SetFocus();
    return false;
  }
  return true;
}

}  // namespace fields::mdlControl
