#pragma once
// The condition a search panel (or an entry form used for a quick search)
// stands for, from the values its controls hold. The condition is text with
// "?" and its values apart: field names come from the layout rows only
// (checked and quoted), typed texts and dates are bound.

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace core {
class Recordset;
}

namespace fields {

// A run of pieces each beginning with " and ", ready to follow a WHERE
// condition, and the values of its "?" in order.
struct SqlCondition {
  QString text;
  QVariantList params;
  bool isEmpty() const { return text.isEmpty(); }
};

// One control of the panel as the window read it.
struct SearchInput {
  enum class Kind {
    NumberBound,  // a "<field>start" / "<field>end" text box
    DateBound,    // a "<field>start" / "<field>end" date picker
    Choice,       // a list or any other control of a field
    RangeChoice,  // the choice of a date range (it has set the pickers)
  };
  Kind kind = Kind::Choice;
  QString fieldCode;    // the control's field code ("sumpstart", "billdate", "customer")
  QString column;       // the field a bound compares (the control's tag)
  QString text;         // what the control shows
  QDate date;           // a date picker's day
  std::optional<qint64> chosenNumber;  // the stored number of the chosen list entry
};

// The condition of the inputs, in their order:
//  - number bounds: field >= / <= the number typed (nothing when empty);
//  - date bounds: from the start date's 00:00:00 to the end date's 23:59:59;
//  - choices: "所有" or empty adds nothing; a field that is numeric in
//    `listed` compares the chosen entry's stored number (nothing when none
//    is chosen); otherwise the text, equal or, with likeFlag 1, contained
//    (letter case ignored; "%" and "_" typed match themselves).
// `listed` is the recordset the window lists (for field types); may be null.
// A field name that is no valid name is left out (logged).
SqlCondition SearchConditionOf(const QList<SearchInput>& inputs, const core::Recordset* listed, int likeFlag);

}  // namespace fields
