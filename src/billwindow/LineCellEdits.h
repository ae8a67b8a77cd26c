#pragma once
// Typing into the lines of a bill: which cells take typing, and what a
// typed (or picked) text does when its cell is left. The text is checked
// and converted by the cell's column; an accepted text goes into the row's
// line and its derived cells, a refused one keeps the cell in edit mode.
// No widgets: the window asks its questions through the hooks and runs the
// totals after an accepted edit.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "billwindow/BillKinds.h"
#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace bills {
class clsFee;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

// The fee line of a row read back from its cells (related bill, amounts,
// remark, fee kind and name); columns it does not keep are left alone.
void GetFeeFromGridByRow(const goods::LineGrid& grid, int row, bills::clsFee& fee);

// The goods columns that never take typing: the name and model the goods
// give, and the sums a line derives.
const QStringList& GoodsLockedColumns();
// Whether the cell of that column takes typing, by the window's line kind:
// a goods line stored before takes only its rate type, remark, discount and
// quantity (a room line not its quantity); every other goods column but the
// locked ones is open; fee and voucher cells are open.
bool LineCellTypable(LineKind kind, const goods::LineGrid& grid, int row, const QString& key);

// The entry of a dictionary column's drop-down that opens the dictionary.
inline const QString kEditDictionaryEntry = QStringLiteral("编辑...");

struct CellEditHooks {
  int orderType = 0;
  int inOutType = 0;
  bool modifying = false;  // a stored bill is being changed: changed lines are marked edited
  QString billCode;
  int autoCalcCMtlAmount = 0;
  // A Yes / No question: true on Yes.
  std::function<bool(const QString& question)> askYes;
  // The goods of a code: exists, a pick list of goods holding the typed
  // text (nothing chosen: none), the line of a code priced for the bill.
  std::function<bool(const QString& code)> codeExists;
  std::function<std::optional<QString>(const QString& typed)> pickCode;
  std::function<goods::MtlPtr(const QString& code)> lookup;
  // The conversion factor from one unit to another (0: none).
  std::function<core::Decimal(const QString& from, const QString& to)> unitRate;
  // A room's price changed by hand goes to the operation log.
  std::function<void(const QString& action)> logRoomPrice;
  // "编辑...": the dictionary of the column's key; the name picked, none when closed without.
  std::function<std::optional<QString>(const QString& key)> editDictionary;
  // The number of the drop-down entry chosen in the cell (colours, rate types).
  qint64 chosenItemData = 0;
  // A voucher line's account name by its code (none: the chart has no such code).
  std::function<std::optional<QString>(const QString& code)> accountName;
};

enum class CellEditOutcome {
  Accepted,   // the line and its row took the text; totals follow
  Kept,       // the cell takes the text, the line stays as it was (no totals)
  Unchanged,  // the same text as before: nothing happens
  Refused,    // the cell stays in edit mode with what was typed
};
struct CellEditResult {
  CellEditOutcome outcome = CellEditOutcome::Unchanged;
  QString text;     // what the cell keeps (normalised numbers)
  QString message;  // a refusal to show (a question asked already has none)
};

// The edit of (row, col) to `editText` for the window's line kind.
CellEditResult ValidateLineEdit(LineKind kind, goods::LineGrid& grid, int row, int col, const QString& editText,
                                const CellEditHooks& hooks);

}  // namespace billwindow
