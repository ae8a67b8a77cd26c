#pragma once
// The order finder's search without its window: the conditions of its
// filters and the statement that lists the bills of one order type in a
// period. Typed texts are bound; column names come from configuration
// (checked). The period runs from the start day's 00:00:00 (inclusive) to
// the end day's 23:59:59.

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "finder/SqlText.h"
#include "records/ListPickers.h"

namespace finder {

// A run-time control of the filter panel as the window read it.
struct PanelInput {
  enum class Kind { TextBox, ComboBox, Other };
  QString field;                 // the control's field name
  Kind kind = Kind::TextBox;
  QString text;
  std::optional<qint64> chosen;  // the stored number of a combo's chosen entry
};

struct FinderFilter {
  int orderType = 0;
  QString table;                 // the header table or view the search reads
  QDate start;
  QDate end;
  int auditIndex = 0;            // 0 所有, 1 已审核, 2 未审核
  QString billMan;               // "" or "所有": every bill man
  QString code;
  bool unpaidOnly = false;       // the unpaid box ticked and shown
  bool voidOnly = false;         // void bills instead of valid ones
  bool showPanel = false;        // the filter panel takes part
  QList<PanelInput> panel;
  int msgId = 0;                 // 1404 receivables, 1405 payables, 1473 review
  bool pickMode = false;         // the related-line picker
  bool authMode = false;         // the contract review list
};

// The lines the related-line picker of a bill kind lists, and their layout:
// the purchase side (31, 36) or the sales side.
struct PickerLines {
  QString view;
  int gridType = 0;
};
PickerLines PickerLinesOf(int orderType);

// What the "..." button of a filter panel field opens: the vendor or the
// customer list (members for the edition that keeps its customers there),
// or the goods catalogue as a text-box picker. The answer goes to the
// panel's field of the same name.
struct PanelPicker {
  enum class Kind { None, Record, Goods };
  Kind kind = Kind::None;
  QString pickField;
  records::ListPick list;  // the record list (Kind::Record)
};
PanelPicker PanelPickerOf(const QString& fieldName, int softID);

// Whether a panel field compares as a number.
bool IsNumericPanelField(const QString& field);

// The conditions after the period, each beginning with " And "; the void
// state is always among them.
SqlPiece FinderConditions(const FinderFilter& f);

// The whole statement of the search.
SqlPiece FinderQuery(const FinderFilter& f);

}  // namespace finder
