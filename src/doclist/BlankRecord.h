#pragma once
// A blank record inserted from the record grid's keyboard: only in a plain
// list (no picker, not view-only, no approval list) and with the add right;
// its ID from the next-id service, in the selected group, in one transaction.

#include <QString>

namespace core {
class DbTool;
}

namespace doclist {

struct ListConfig;

struct BlankRecord {
  bool added = false;
  qint64 id = 0;
  QString refusal;  // why nothing was added (for the user; empty when no answer is due)
};

// `mayAdd`: the user holds operation 2 (add) of the list's right; `group`:
// the group selected in the tree (0: none, the record stays outside every group).
BlankRecord AddBlankRecord(core::DbTool& db, const ListConfig& c, bool mayAdd, qint64 group = 0);

}  // namespace doclist
