#pragma once
// The one way a code that other rows name changes: a goods' code, a vendor's
// or customer's code and name, a member's card number. Bill headers and
// lines, the desk's consumption lines and settlements, the stock cache,
// prices, deposits and bookings name these records by their codes, not by
// their IDs; a code written into the record alone leaves all of them behind
// (the stock under the old code, a vendor's debts under a code nobody has).
// ChangeCodes writes the new codes into the records and carries every row
// that names an old one, then recomputes the partner and member totals the
// rows make, all in one transaction; or it refuses, changing nothing, while
// it cannot carry them (no code to carry to, another record's code, rows
// that already name the new code).
//
// Every road that changes such a code calls it: re-coding a list, the goods
// catalogue's 重编 and 修改货品, the record editor's save (and the list's
// record form, which saves through it), the batch edit and an import that
// merges records.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "grid/mdlGridExBatch.h"

namespace core {
class DbTool;
}

namespace bills {

enum class CodeOwner { Goods, Vendor, Customer, Member };

// The owner whose records the table keeps (Pub_CJB, Pub_Vender,
// Pub_Customer, Member; any case); nullopt for any other table.
std::optional<CodeOwner> CodeOwnerOfTable(const QString& table);
QString OwnerTable(CodeOwner owner);

// The condition (no values) that picks the desk's consumption lines
// (Hotel_XFMX) selling goods, whose CLCode names a goods.
QString DeskGoodsLines();

// A column of `table` that rows of other tables name: the code of an owner's
// table, and a partner's name. Such a column changes through ChangeCodes only.
bool IsCarriedColumn(const QString& table, const QString& column);

struct CodeChange {
  qint64 id = 0;  // the record
  QString oldCode;
  QString newCode;
  // Partners: the name before and after (the same when it stays); other
  // owners leave both empty.
  QString oldName;
  QString newName;
};

struct CodeCarryResult {
  bool ok = false;
  QString reason;  // why nothing changed
  int carried = 0;  // rows of other tables that now name the new codes
};

// Inside the caller's transaction when one is open (its failure then fails
// the caller's), else in one of its own. Changes that change nothing are
// passed over. The records' Code (and a partner's Name) are written too, so
// a caller that wrote the row already loses nothing by calling it after.
CodeCarryResult ChangeCodes(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes);

// Why ChangeCodes would refuse these changes (empty when it would not): for
// a window that asks before it writes.
QString CodeChangeRefusal(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes);

// The batch edit of a list (grid::mdlGridEx::GridBatchEdit): never the key
// (ID), nor a code other rows name (every record's Code, a member's card
// number among them), nor a column `computed` names; an owner's name that
// rows carry (a vendor's, a customer's) is written through ChangeCodes.
grid::mdlGridEx::BatchEditRules CodeBatchRules(const QString& table,
                                               std::function<bool(const QString& column)> computed = {});

// The stored code and name of record `id` of the owner's table; false when
// there is none.
bool StoredCode(core::DbTool& db, CodeOwner owner, qint64 id, QString& code, QString& name);

}  // namespace bills
