/*
 * Computes the control lists of entry forms and search panels from layout rows, without touching a
 * widget. Each planner walks its rows once, carries the current top and the previous height along,
 * and appends specs in creation order. Small helpers fill a spec by kind, and KindOf decides
 * whether a search field becomes one list or a start and end pair. The entry form takes its row
 * breaks from the cells, while the search planners break rows themselves.
 */
#include "fields/FormLayout.h"

#include <algorithm>
#include <cmath>

#include "fields/CtrlType.h"

namespace fields {

namespace {

ControlSpec Spec(int type, const QString& code, const QString& caption, int left, int top, int width, int height) {
  ControlSpec s;
  s.type = type;
  s.code = code;
  s.caption = caption;
  s.place = QRect(left, top, width, height);
  return s;
}

enum class SearchKind { Choice, Number, Date };

// Codes other than 7, 5 and 3 fall to a choice list, the decimal code 131 included;
// SearchConditionOf can still compare such a choice as a number.
SearchKind KindOf(const SearchField& f) {
  if (f.dataType == 7) return SearchKind::Date;
  if (f.dataType == 5 || f.dataType == 3) return SearchKind::Number;
  return SearchKind::Choice;
}

// The tag carries the bare field key, since the code of a bound has "start" or "end" added to it.
ControlSpec Bound(ControlSpec s, const QString& tag) {
  s.tag = tag;
  return s;
}

ControlSpec Picker(const QString& code, const QString& caption, const QRect& place, const QString& tag,
                   const QDate& date) {
  ControlSpec s = Spec(ctDTPicker, code, caption, place.x(), place.y(), place.width(), place.height());
  s.tag = tag;
  s.date = date;
  return s;
}

ControlSpec RangeSelector(const SearchField& f, int left, int top, int height) {
  ControlSpec s = Spec(ctComboBox, f.key, f.caption, left, top, 1200, height);
  s.tag = f.key;
  s.text = QStringLiteral("所有");
  s.rangeSelector = true;
  return s;
}

ControlSpec ChoiceList(const SearchField& f, int left, int top, int width, int height) {
  ControlSpec s = Spec(ctComboBox, f.key, f.caption, left, top, width, height);
  // SearchConditionOf adds no condition for the text 所有, so this first entry stands for no filter.
  s.addAll = true;
  s.loadCombo = true;
  return s;
}

const QString kTo = QStringLiteral("至");
const QString kFrom = QStringLiteral("从");
// Start pickers begin at this date and end pickers at the caller's tomorrow, so an untouched range
// spans everything between.
const QDate kFirstDate(1900, 1, 1);

}  // namespace

// Columns repeat every pitch twips. With label 1300, column 2000 and column space 100 the pitch is
// 3400, so value column 2 starts at 120 and value column 4 at 3520.
FormPlan PlanEntryForm(const FormMetrics& m, const QList<FieldCell>& cells) {
  FormPlan plan;
  plan.rowHeight = m.rowHeight;
  const int pitch = m.colWidth + m.lblWidth + m.spaceColWidth;
  int top = 120;
  int prevRow = 0;
  int prevHeight = 0;
  for (const FieldCell& c : cells) {
    // Halves go to the even neighbour, as the layout always rounded.
    const int left = int(std::nearbyint((c.col / 2.0 - 1.0) * pitch + 120.0));
    // Only the previous cell is compared, so cells of one row must stand together; a row split up
    // in the list would be laid out twice. Row 0 equals the starting value and therefore stays at
    // top 120.
    const bool newRow = c.row != prevRow;
    if (newRow) top += prevHeight + m.spaceRowHeight;
    // A cell spans its columns less one label. With the pitch of 3400 above, one column gives
    // 2100; the box starts at 1320 and ends at 3420, leaving 100 before the next label at 3520.
    const int width = pitch * c.colCount - m.lblWidth;
    const int height = m.rowHeight * c.rowCount;
    // Remark lines get a code made from their position: row 3, column 2 gives "rem_ark32".
    const QString code = c.style == 8 ? QStringLiteral("rem_ark") + QString::number(c.row) + QString::number(c.col)
                                      : c.code;
    const QString caption = c.notNull == 1 ? c.title + QLatin1Char('*') : c.title;

    if (c.style == 8) {
      ControlSpec label = Spec(ctLabel, code, caption, left, top + 50, m.lblWidth + width, height);
      label.blueCaption = true;
      plan.controls << label;
    } else if (c.style != 3) {
      plan.controls << Spec(ctLabel, code, caption, left, top + 50, m.lblWidth, height);
    }

    const int x = left + m.lblWidth - m.spaceColWidth;
    // The "..." button (and the 查看 button of a file path) takes the end of
    // the cell, so it never covers the next column's label.
    const bool filePath = code.toLower() == QLatin1String("filepath");
    // The buttons are cut out of the cell width. For a file path in a 2100 wide cell the box keeps
    // 1050, the "..." button starts 1050 after x and the 查看 button 1400 after x.
    const int buttons = c.hasButton == 1 ? (filePath ? 350 + 700 : 350) : 0;
    // A cell narrower than its buttons gets a box of width 0, not a negative one.
    const int boxWidth = std::max(width - buttons, 0);
    // Rich text is planned as a plain text box. Styles without a case below, such as the remark
    // line, get no value control.
    const int style = c.style == 7 ? 0 : c.style;
    switch (style) {
      case 0: {
        ControlSpec s = Spec(ctTextBox, code, caption, x, top, boxWidth, height);
        s.isMul = c.rowCount >= 2 ? 1 : 0;
        s.dataType = c.dataType;
        s.notNull = c.notNull;
        s.locked = c.isLocked == 1;
        const QString lower = code.toLower();
        s.password = lower == QLatin1String("pwd") || lower == QLatin1String("pwdex");
        plan.controls << s;
        break;
      }
      case 1: {
        ControlSpec s = Spec(ctComboBox, code, caption, x, top, boxWidth, height);
        s.notNull = c.notNull;
        s.cmbStyle = c.cmbStyle;
        s.loadCombo = true;
        s.locked = c.isLocked == 1;
        plan.controls << s;
        break;
      }
      case 2: {
        ControlSpec s = Spec(ctDTPicker, code, caption, x, top, boxWidth, height);
        // For pickers the spec's dataType carries the cell's dataFormat, not its dataType.
        s.dataType = c.dataFormat;
        plan.controls << s;
        break;
      }
      case 3: plan.controls << Spec(ctCheckBox, code, caption, x, top, boxWidth, height); break;
      case 5: plan.controls << Spec(ctPictureBox, code, caption, x, top, boxWidth, height); break;
      default: break;
    }

    if (c.hasButton == 1) {
      plan.controls << Spec(ctCommandButton, code, QStringLiteral("..."), x + boxWidth, top, 350, height);
      if (filePath)
        plan.controls << Spec(ctCommandButton, code + QStringLiteral("open"), QStringLiteral("查看"), x + boxWidth + 350,
                              top, 700, height);
    } else if (c.hasButton == 2) {
      plan.controls << Spec(ctUpDown, code, caption, x + width, top, 350, height);
    }

    // The first cell of a row decides how many grid rows the whole row adds to the total.
    if (newRow) plan.rows += c.rowCount;
    prevRow = c.row;
    prevHeight = height;
  }
  return plan;
}

FormMetrics ReportPanelMetrics() { return FormMetrics{1300, 2000, 300, 100, 100}; }

// Fills rows by units, two per column: a choice takes 2 and a range 4. In mode 2 two choices
// followed by a range leave the range no room, so unit goes from 4 to 6 and the range opens the
// next row.
QList<ControlSpec> PlanSearchPanel(const FormMetrics& metrics, int mode, const QList<SearchField>& fields,
                                   const QDate& tomorrow) {
  // Mode 2 ignores the metrics passed in.
  const FormMetrics m = mode == 2 ? ReportPanelMetrics() : metrics;
  const int pitch = m.colWidth + m.lblWidth + m.spaceColWidth;
  const int valueWidth = m.colWidth + m.spaceColWidth;
  const int h = m.rowHeight;
  const int capacity = mode == 2 ? 6 : 4;
  QList<ControlSpec> out;
  int unit = 0;
  int top = 120;
  int prevHeight = 0;
  for (const SearchField& f : fields) {
    const SearchKind kind = KindOf(f);
    const bool range = kind != SearchKind::Choice;
    // A range never starts in the last column of a three-column panel.
    if (range && unit == 4) unit = 6;
    // Unit 0 also passes this test, so the first row starts at 120 plus the row space. The
    // "greater than" part catches unit 6 in a four-unit panel, where 6 % 4 is 2 and would not
    // wrap.
    if (unit > capacity || unit % capacity == 0) {
      top += m.spaceRowHeight + prevHeight;
      unit = 0;
    }
    prevHeight = h;
    // Units are even here, so the division gives the column index: unit 4 is the third column.
    const int left = unit / 2 * pitch + 120;
    const int x = left + m.lblWidth - m.spaceColWidth;
    out << Spec(ctLabel, f.key, f.caption, left, top + 50, m.lblWidth, h);
    switch (kind) {
      case SearchKind::Number:
        out << Bound(Spec(ctTextBox, f.key + QStringLiteral("start"), f.caption + kFrom, x, top, valueWidth, h), f.key);
        out << Spec(ctLabel, f.key + QStringLiteral("end"), kTo, left + pitch, top, m.lblWidth, h);
        out << Bound(Spec(ctTextBox, f.key + QStringLiteral("end"), f.caption, left + pitch + m.lblWidth - m.spaceColWidth,
                          top, valueWidth, h),
                     f.key);
        unit += 4;
        break;
      case SearchKind::Date:
        out << RangeSelector(f, x, top, h);
        // The selector is 1200 wide, so the picker starts 1300 after x. With the report metrics in
        // the first column it runs from 2620 to 4120, reaching into the second column.
        out << Picker(f.key + QStringLiteral("start"), f.caption + kFrom, QRect(x + 1300, top, valueWidth - 600, h), f.key,
                      kFirstDate);
        // The extra 900 moves this label clear of the start picker: with those metrics it begins
        // at 4420 instead of 3520.
        out << Spec(ctLabel, f.key + QStringLiteral("end"), kTo, left + pitch + 900, top, m.lblWidth, h);
        out << Picker(f.key + QStringLiteral("end"), f.caption,
                      QRect(left + pitch + m.lblWidth - m.spaceColWidth, top, valueWidth - 600, h), f.key, tomorrow);
        unit += 4;
        break;
      case SearchKind::Choice:
        out << ChoiceList(f, x, top, valueWidth, h);
        unit += 2;
        break;
    }
  }
  return out;
}

// Each field starts 400 below the last line used (300 high plus 100 space), the first one at 220.
QList<ControlSpec> PlanSearchPanelSingle(const QList<SearchField>& fields, const QDate& tomorrow) {
  QList<ControlSpec> out;
  int top = 120;
  int prevHeight = 0;
  for (const SearchField& f : fields) {
    top += 100 + prevHeight;
    prevHeight = 300;
    out << Spec(ctLabel, f.key, f.caption, 120, top + 50, 1000, 300);
    switch (KindOf(f)) {
      case SearchKind::Number:
        out << Bound(Spec(ctTextBox, f.key + QStringLiteral("start"), f.caption + kFrom, 1020, top, 1050, 300), f.key);
        out << Spec(ctLabel, f.key + QStringLiteral("end"), kTo, 2170, top, 1000, 300);
        out << Bound(Spec(ctTextBox, f.key + QStringLiteral("end"), f.caption, 2020, top, 1050, 300), f.key);
        break;
      case SearchKind::Choice: {
        out << ChoiceList(f, 1020, top, 2100, 300);
        ControlSpec button = Spec(ctCommandButton, f.key, QStringLiteral("..."), 3120, top, 350, 300);
        // The plan can't know the result of the combo preparation, so the button is listed for
        // every choice field and the flag leaves the decision to the builder.
        button.buttonIfDept = true;
        out << button;
        break;
      }
      case SearchKind::Date:
        out << RangeSelector(f, 1020, top, 300);
        out << Picker(f.key + QStringLiteral("start"), f.caption + kFrom, QRect(2320, top, 1500, 300), f.key, kFirstDate);
        // The end picker goes on a second line, and moving top itself keeps the next field below
        // it: a date field at 220 has its end at 620, and the next field starts at 1020.
        top += 400;
        out << Spec(ctLabel, f.key + QStringLiteral("end"), kTo, 220, top, 1000, 300);
        out << Picker(f.key + QStringLiteral("end"), f.caption, QRect(1020, top, 1500, 300), f.key, tomorrow);
        break;
    }
  }
  return out;
}

}  // namespace fields
