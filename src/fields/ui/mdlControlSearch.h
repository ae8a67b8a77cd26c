#pragma once
// Search panels: a control set built from the search fields of a grid layout
// (GridDisp rows with SQLFlag 1) — numbers get a from / to pair of text boxes,
// dates a range choice and a from / to pair of date pickers, every other
// field a list that starts with "所有" — and the condition the panel (or an
// entry form used for a quick search) stands for.
//
// The condition itself is fields::SearchConditionOf over the values of the
// panel's controls.

#include <QString>
#include <QVariantList>

#include "fields/SearchCondition.h"

class QWidget;

namespace core {
class DbTool;
class Recordset;
}

namespace fields {

class ControlItems;

namespace mdlControl {

// Modes: 0 advanced search (two columns, the record type's layout values,
// DBTblList joined with GridDisp), 1 one column (fixed values), 2 report
// window (three columns, fixed values, GridDisp alone). Builds nothing when
// the grid layout has no search field. The layout comes from the system
// database `sys`, which the form keeps for its area lists.
void InitDynamicControlSql(core::DbTool& sys, ControlItems* items, QWidget* form, QWidget* frame, int gridType,
                           int mode);
// Lay the search fields of an open row set (on its first row) out.
void InitControlsEx(ControlItems& items, core::Recordset& rs, int mode);
void InitControlsEx1(ControlItems& items, core::Recordset& rs);

// The condition of the panel's controls, in their order:
//  - "<field>start" / "<field>end" text boxes: field >= / <= the number typed;
//  - date pickers: from the start date's 00:00:00 to the end date's 23:59:59;
//  - lists and other controls: "所有" or empty adds nothing; a field that is
//    numeric in `listed` compares the chosen entry's stored number (nothing
//    when none is chosen); otherwise the text, equal or, with likeFlag 1,
//    contained (letter case ignored; "%" and "_" typed match themselves).
// The choice of a date range adds nothing itself: it has set the pickers.
// `listed` is the recordset the window lists (for field types); may be null.
SqlCondition GetDynamicControlSql(const ControlItems& items, const core::Recordset* listed, int likeFlag);

// The pattern of a "contains" match on typed text, with "\" as the escape
// character of "%", "_" and "\" itself.
QString LikeContainsPattern(const QString& typed);
// The LIKE clause that goes with LikeContainsPattern.
QString LikeEscapeClause();

}  // namespace mdlControl
}  // namespace fields
