/*
 * Fills a search panel with controls from the GridDisp rows of a grid type, and later turns what
 * those controls hold into an SQL condition. InitDynamicControlSql opens the rows and hands them
 * to InitControlsEx or InitControlsEx1, which have a panel planned and create one control per
 * planned spec. GetDynamicControlSql walks the same ControlItems in order and adds to the text and
 * to the parameter list side by side, so that each "?" keeps its value. Field names reach the text
 * only through Column; what the user typed travels as a parameter.
 */
#include "fields/mdlControlSearch.h"

#include <QComboBox>
#include <QDateTimeEdit>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "fields/ControlItems.h"
#include "fields/FieldKinds.h"
#include "fields/FormLayout.h"
#include "fields/mdlControlBuild.h"
#include "params/NumberText.h"
#include "platform/Clock.h"

namespace fields::mdlControl {

namespace {

void LogError(const QString& procedure, const QString& extra, const QString& error) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlControl"), procedure, extra, error);
}

// Reads from the current row to the end and leaves the recordset at Eof, so whatever is needed
// from the first row must be read before this call.
QList<SearchField> FieldsOf(core::Recordset& rs, const QString& captionColumn) {
  QList<SearchField> out;
  for (; !rs.Eof(); rs.MoveNext())
    out << SearchField{rs.Text(QStringLiteral("Key")), rs.Text(captionColumn),
                       int(params::WholeNumber(rs.Field(QStringLiteral("DataType"))))};
  return out;
}

// Takes the sizes from the current row only, so the recordset must stand on a row.
FormMetrics MetricsOf(const core::Recordset& rs) {
  const auto n = [&rs](const char* column) { return int(params::WholeNumber(rs.Field(QString::fromLatin1(column)))); };
  return FormMetrics{n("lblWidth"), n("ColWidth"), n("RowHeight"), n("SpaceColWidth"), n("SpaceRowHeight")};
}

QDate Tomorrow() { return platform::Today().addDays(1); }

// A field name of the layout as it may stand in a condition; empty when it
// cannot (logged unless it is simply missing).
QString Column(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return {};
  if (!core::DbTool::IsValidIdentifier(n)) {
    LogError(QStringLiteral("GetDynamicControlSql"), n, QStringLiteral("not a field name"));
    return {};
  }
  return core::DbTool::QuoteIdentifier(n);
}

// Text and value are added in one step; adding one without the other would shift every later "?"
// to the wrong value.
void Append(SqlCondition& c, const QString& column, const QString& op, const QVariant& value) {
  c.text += QStringLiteral(" and ") + column + op + QStringLiteral("?");
  c.params << value;
}

}  // namespace

// Puts a backslash before each "\", "%" and "_", then wraps the result: "5%_a" becomes "%5\%\_a%".
// The pattern only reads correctly together with LikeEscapeClause, which names the backslash as
// the escape character.
QString LikeContainsPattern(const QString& typed) {
  QString escaped;
  escaped.reserve(typed.size() + 2);
  for (const QChar ch : typed) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += ch;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString LikeEscapeClause() { return QStringLiteral(" ESCAPE '\\'"); }

void InitDynamicControlSql(ControlItems* items, QWidget* form, QWidget* frame, int gridType, int mode) {
  if (!items) return;
  if (!core::gDbSys) {
    LogError(QStringLiteral("InitDynamicControlSql"), QString(), QStringLiteral("no system database"));
    return;
  }
  InitDynamicControlSql(*core::gDbSys, items, form, frame, gridType, mode);
}

void InitDynamicControlSql(core::DbTool& sys, ControlItems* items, QWidget* form, QWidget* frame, int gridType,
                           int mode) {
  if (!items) return;
  // Only the joined query yields the Title column, which modes 0 and 1 read as the caption; mode 2
  // reads Caption from GridDisp alone.
  const QString sql =
      mode == 2 ? QStringLiteral("SELECT * From GridDisp Where GridType =?  And SQLFlag=1 Order By OrderNo")
                : QStringLiteral("SELECT DBTblList.*, GridDisp.*,GridDisp.Caption AS Title"
                                 " FROM DBTblList INNER JOIN GridDisp ON DBTblList.GridType = GridDisp.GridType "
                                 " Where GridDisp.GridType=? And SQLFlag=1 Order By GridDisp.OrderNo");
  const core::RecordsetPtr rs = sys.OpenRecordset(sql, {gridType});
  if (!rs) {
    LogError(QStringLiteral("InitDynamicControlSql"), QString(), sys.LastError());
    return;
  }
  // Leaves before SetForm, so a grid type without search fields does not touch the items.
  if (rs->RecordCount() == 0) return;
  items->SetForm(form, frame);
  if (mode == 0) items->SetRemarkTextBox(form, 3);
  if (mode == 1) InitControlsEx1(*items, *rs);
  else InitControlsEx(*items, *rs, mode);
}

void InitControlsEx(ControlItems& items, core::Recordset& rs, int mode) {
  if (rs.Eof()) return;
  // Must come before FieldsOf, which runs the recordset to its end.
  const FormMetrics metrics = MetricsOf(rs);
  const QList<SearchField> fields = FieldsOf(rs, mode == 0 ? QStringLiteral("Title") : QStringLiteral("Caption"));
  for (const ControlSpec& spec : PlanSearchPanel(metrics, mode, fields, Tomorrow())) CreateFromSpec(items, spec);
}

void InitControlsEx1(ControlItems& items, core::Recordset& rs) {
  if (rs.Eof()) return;
  const QList<SearchField> fields = FieldsOf(rs, QStringLiteral("Title"));
  // Declared outside the loop so that one variable serves all the CreateFromSpec calls of this
  // panel.
  int lastDept = 0;
  for (const ControlSpec& spec : PlanSearchPanelSingle(fields, Tomorrow())) CreateFromSpec(items, spec, &lastDept);
}

SqlCondition GetDynamicControlSql(const ControlItems& items, const core::Recordset* listed, int likeFlag) {
  SqlCondition c;
  for (const auto& owned : items) {
    const ControlItem* item = owned.get();
    const QString code = item->FieldName;
    if (item->ControlType == ctTextBox) {
      const QString typed = item->Text().trimmed();
      if (typed.isEmpty()) continue;
      // The ending of the field code picks the operator: "sumpstart" gives ">=" and "sumpend"
      // gives "<=". A text box with neither ending adds nothing. The column compared is the tag,
      // since the code with its ending is no column name.
      const bool isEnd = code.endsWith(QLatin1String("end"));
      if (!isEnd && !code.endsWith(QLatin1String("start"))) continue;
      const QString column = Column(item->Tag().toString());
      if (column.isEmpty()) continue;
      Append(c, column, isEnd ? QStringLiteral("<=") : QStringLiteral(">="),
             QVariant::fromValue(core::Decimal::LeadingNumber(typed)));
      continue;
    }
    if (item->ControlType == ctDTPicker) {
      // A picker has no empty state, so it adds a bound whenever its tag yields a column. Any code
      // that does not end in "end" counts as the start.
      if (!item->dtp) continue;
      const QString column = Column(item->Tag().toString());
      if (column.isEmpty()) continue;
      const QDate day = item->dtp->date();
      // A day runs from 00:00:00 to 23:59:59.
      if (code.endsWith(QLatin1String("end"))) Append(c, column, QStringLiteral("<="), QDateTime(day, QTime(23, 59, 59)));
      else Append(c, column, QStringLiteral(">="), day.startOfDay());
      continue;
    }
    // The range choice is no field to compare; its effect arrives through the date pickers, which
    // are items of their own.
    if (item->IsRangeSelector) continue;
    const QString text = item->Text();
    if (text == QStringLiteral("所有")) continue;
    const QString column = Column(code);
    if (column.isEmpty()) continue;
    // Without a listed recordset, or when the field's kind is not found, the choice is compared as
    // text.
    const bool numeric = listed && FieldKindOf(*listed, code).value_or(0) == 1;
    if (numeric) {
      // Compares the number stored with the list entry, not the caption shown. With no entry
      // chosen nothing is added, and there is no falling back to the text.
      const int chosen = item->ListIndex();
      if (item->cmbBox && chosen >= 0)
        Append(c, column, QStringLiteral("="), params::WholeNumber(item->cmbBox->itemData(chosen)));
      continue;
    }
    // Tested after the numeric branch, so that a chosen entry with a blank caption can still count
    // there by its number.
    if (text.isEmpty()) continue;
    // Written out here because the escape clause has to follow the "?". Typing "50%" binds
    // "%50\%%", which finds texts containing "50%".
    if (likeFlag == 1) {
      c.text += QStringLiteral(" and ") + column + QStringLiteral(" like ?") + LikeEscapeClause();
      c.params << LikeContainsPattern(text);
    } else {
      Append(c, column, QStringLiteral("="), text);
    }
  }
  return c;
}

}  // namespace fields::mdlControl
