#pragma once
// The approved records of an account set as they stand: every row whose
// approval flow ended (办理审结), every bill audited (审核) with its lines,
// each with a checksum of its cells. An approved record changes only
// through its approval (审核 and 反审核, the flow's decision): the walk takes
// the digest before every other step and compares it after.
//
// Left out of the checksum: what other records' roads keep moving on an
// approved one without changing what was approved — a code or name of a
// partner or goods carried by its re-code, and what later payments and
// returns settle of a bill.

#include <map>
#include <vector>

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace walktest {

class ApprovedDigest {
 public:
  // The tables of the set that hold approved records (read once).
  explicit ApprovedDigest(core::DbTool& db);

  struct Rows {
    std::map<QString, std::pair<QString, quint64>> rows;  // "table#id" -> (what it is, checksum)
  };
  Rows take() const;
  // What changed: rows approved in only one digest, or approved in both
  // with other cells ("JXC_IOCK #3 CG-…: its cells changed").
  static QStringList differences(const Rows& before, const Rows& after);

 private:
  struct Table {
    QString name;
    QString approved;  // the condition of an approved row
    QStringList columns;  // those the checksum takes
    QString lines;        // the table of its lines (by BillCode), if any
    QStringList lineColumns;
  };
  core::DbTool& db_;
  std::vector<Table> tables_;
};

}  // namespace walktest
