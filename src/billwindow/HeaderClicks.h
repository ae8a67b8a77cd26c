#pragma once
// A choice in a header combo box and the charge-by-the-hour check box of
// the bill window, without widgets: what the chosen value does to the bill
// (payment kind columns, change type, settlement kind, invoice tax rate,
// discount type or member grade, vendor, customer, currency, warehouse) and
// to the room record. The window hands over what it owns through the
// context (of the typed keys, HeaderEvents.h) and the line callbacks here.

#include <functional>

#include <QString>
#include <QStringList>

#include "billwindow/HeaderEvents.h"

namespace billwindow {

struct HeaderChoice {
  QString fieldName;
  QString text;        // the combo's text
  int index = -1;      // the chosen entry, -1 none
  qint64 itemData = 0; // its number
};

struct HeaderClickHooks {
  int orderType = 0;
  int softID = 0;
  // Line columns shown or hidden by their keys.
  std::function<void(const QStringList& keys, bool hidden)> hideColumns;
  // Every line removed (a customer change of a bill with related orders).
  std::function<void()> clearLines;
  // The currency into every line (its cell and its goods object).
  std::function<void(const QString& moneyType)> setLinesMoneyType;
  // The generic reaction of a dynamic-form field.
  std::function<void()> generic;
  // A warehouse chosen: whether the bill already has its header row.
  std::function<void(bool stored)> warehouseChosen;
  std::function<bool()> billStored;
};

// What the "..." button beside a header field opens, by the field's base
// name (person fields map to "empman", vendor-like fields to "vender").
enum class HeaderPicker { Vender, Customer, OldCode, Goods, Employee, FieldDictionary, ValueDictionary };
HeaderPicker HeaderPickerOf(const QString& baseName);
// Value lists 41 and 42 change only with operation 1 of the dictionary right.
bool DictionaryNeedsRight(int typeListID);

// True when the bill changed (the window marks it); false when the
// reaction ended early (no bill, no entry chosen, the discount right refused).
bool HeaderComboClick(HeaderKeyContext& ctx, const HeaderClickHooks& hooks, HeaderChoice choice);
// The "hourjf" check box of a front-desk bill; other check boxes only change the bill.
void HeaderCheckClick(HeaderKeyContext& ctx, const QString& fieldName, bool checked);

// The discount of a discount type's dictionary row: its Agio, 1 when the
// row or its value is missing (an empty value read as 0 made every line
// free); the typed text's number when the row cannot be read.
core::Decimal DiscountOfType(core::DbTool& db, qint64 typeID, const QString& text, QString* remark);

}  // namespace billwindow
