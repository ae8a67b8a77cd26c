#pragma once
// The record actions of a list window without widgets: the four top
// toolbars as the list's modes leave them, the command of each button and
// drop-down item, the extra rights of exporting and importing, and what a
// double click on a record does.

#include <functional>

#include <QList>
#include <QString>

namespace doclist {

struct ListConfig;

struct ToolItem {
  QString key;
  QString caption;
};

struct ToolButton {
  int bar = 0;  // 0 right-hand, 1 main, 2 search, 3 advanced-query toolbar
  QString key;
  QString caption;
  QString tip;
  bool separator = false;
  bool hidden = false;
  QList<ToolItem> items;  // a drop-down button's items
};

// The buttons of the four top toolbars in order: the asset-accrual list
// (grid type 5076) trades its first right-hand button for "资产计提" and
// loses 增加, 类似 and 删空; 历史工程 shows for grid type 6020 only; then
// the approval, reminder, batch-approval and view-only modes hide and show
// their buttons, a later mode over an earlier one.
QList<ToolButton> TopToolbars(const ListConfig& c);

enum class TopCommand {
  None,
  Accrue,        // asset accrual (nothing to accrue in this edition), then reload
  Add,           // record editor: add (2)
  AddLike,       // record editor: add like the current record (8)
  Edit,          // record editor: modify (3)
  Delete,        // the selected records with their dependents
  DelNull,       // the records with an empty name
  Export,        // the record grid, after the export rights
  ExportField,   // one column of the record grid, after the export right
  Command,       // the window's command dispatch with `commandId`
  GotoPos,       // move the current row by `word` and rewrite OrderNo
  PrintPreview,  // the report browser
  Design,        // the entry-form designer, after operation 6
  Find,          // the search bar's condition, all records when it is empty
  AdvSearch,     // the advanced query dialog
  AdvSearchFind, // the advanced query's chosen conditions
  Exit,          // close the window
  ProjectHistory,
  BatchSubmit,   // the ticked rows' approval, then reload
  ImportGroup,   // import with the group table, after the import rights
  ImportTable,   // import without it
  DateRange,     // a date-range item of 查询: set the dates, then search
};

struct TopAction {
  TopCommand command = TopCommand::None;
  int commandId = 0;
  QString word;  // GotoPos: the move; DateRange: the item's key
};

// A button's key and a drop-down item's key, compared without case. The
// 导出所有 item exports as the button does, with the same rights.
TopAction ButtonAction(const QString& key);
TopAction MenuItemAction(const QString& key);

// Whether the logged-in user may NOT do operation `oper` of permission `permID`.
using OperDenied = std::function<bool(int permID, int oper)>;

// Exporting from the picker build ("dlgCustomer") needs operation 7 of the
// list and of 1073 and operation 1 of 1249: the refusal, or "" when allowed
// (always for the list window). The list's own operation 7 is asked first
// by the caller, with its standard message.
QString ExportRefusal(const ListConfig& c, const QString& userName, const OperDenied& denied);
// Importing a table needs operation 1 of 1073 and of 1249.
QString ImportRefusal(const QString& userName, const OperDenied& denied);

// What a double click on the record grid does.
enum class OpenKind {
  None,              // nothing (a view-only list, a tick column of a batch list)
  Pick,              // hand the rows to the caller
  Record,            // the record editor on the current row
  Bill,              // the bill window on the current row's bill
  CombinedApprove,   // a row of a combined approval list, by its ObjID and DBID
  CombinedView,      // the same, to look at
};

struct OpenAction {
  OpenKind kind = OpenKind::None;
  int mode = 0;        // the editor's or bill window's operation: 3 modify, 5 approve, 1 view
  int msgID = 0;       // the list's right (1133 when it has none)
  bool reload = false; // an approval list reloads after the editor closed
};

// `userName`: the logged-in user; `columnKey`: the key of the column under
// the mouse ("" outside the columns).
OpenAction DblClickAction(const ListConfig& c, const QString& userName, const QString& columnKey, bool outsideColumns);

}  // namespace doclist
