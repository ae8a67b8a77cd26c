#pragma once
// Where the controls of an entry form and of a search panel go, computed from
// the layout rows alone (no widgets): one ControlSpec per control, in the
// order the builders create them, with places in twips. The builders in
// mdlControlBuild / mdlControlSearch turn the specs into controls.

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>

namespace fields {

// The layout values of a record type or bill kind, in twips.
struct FormMetrics {
  int lblWidth = 0;
  int colWidth = 0;
  int rowHeight = 0;
  int spaceColWidth = 0;
  int spaceRowHeight = 0;
};

// One cell of an entry form (a DBTblField / OrderListField row).
struct FieldCell {
  QString code;
  QString title;
  int style = 0;       // 0 text, 1 combo, 2 date, 3 check box, 5 picture, 7 rich text, 8 remark line
  int row = 0;
  int col = 0;         // value column: 2, 4, 6 …
  int rowCount = 1;
  int colCount = 1;
  int hasButton = 0;   // 1 "..." button, 2 up-down
  int dataType = 0;    // 0 text, 1 number
  int dataFormat = 0;  // date cells: 1 date and time
  int isLocked = 0;
  int notNull = 0;
  int cmbStyle = 0;
};

// One search field (a GridDisp row with SQLFlag 1).
struct SearchField {
  QString key;
  QString caption;
  int dataType = 0;  // 7 date range, 5 or 3 number range, else a choice list
};

// One control to create, with the arguments of ControlItems::AddCtrl and
// what the builder sets afterwards.
struct ControlSpec {
  int type = 0;
  QString code;
  QString caption;
  QRect place;  // twips: left, top, width, height
  int isMul = 0;
  int dataType = 0;
  int notNull = 0;
  int cmbStyle = 0;

  bool locked = false;        // text box: disabled, button face, read-only; combo: button face, locked
  bool password = false;      // masked text box
  bool blueCaption = false;   // the caption of a remark line
  bool loadCombo = false;     // the header combo preparation runs (LoadComboByField)
  bool addAll = false;        // the list starts with "所有"
  bool rangeSelector = false; // the combo of a date range
  bool buttonIfDept = false;  // single-column panels: a "..." button when the preparation returns 1
  QString tag;
  QString text;               // initial text
  QDate date;                 // initial date of a picker (invalid: the picker's own)
};

struct FormPlan {
  int rowHeight = 0;
  int rows = 0;
  QList<ControlSpec> controls;
};

// The entry form of the cells (ordered by row, then column).
FormPlan PlanEntryForm(const FormMetrics& m, const QList<FieldCell>& cells);

// The fixed layout values of the report window's panels (mode 2).
FormMetrics ReportPanelMetrics();
// Two columns (mode 0, the record type's values) or three (mode 2).
// `tomorrow` is the end pickers' date.
QList<ControlSpec> PlanSearchPanel(const FormMetrics& m, int mode, const QList<SearchField>& fields,
                                   const QDate& tomorrow);
// One column, fixed values (mode 1).
QList<ControlSpec> PlanSearchPanelSingle(const QList<SearchField>& fields, const QDate& tomorrow);

}  // namespace fields
