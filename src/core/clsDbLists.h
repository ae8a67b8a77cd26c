#pragma once
// A keyed list of clsDbList entries ("K" + ID, compared without regard to
// case, as the classic collection did). Entries are shared, not
// copied: a clone holds the same entry objects.

#include <memory>
#include <vector>

#include <QString>

#include "core/clsDbList.h"

namespace core {

class clsDbLists {
 public:
  using Entry = std::shared_ptr<clsDbList>;

  static QString KeyOf(const clsDbList& entry) { return QStringLiteral("K") + QString::number(entry.ID); }

  // False (nothing added) when an entry with the same key is in the list.
  bool Add(const Entry& entry);
  void Clear() { entries_.clear(); }
  // By 1-based position or by key; null when there is none.
  Entry Item(int position) const;
  Entry Item(const QString& key) const;
  int Count() const { return int(entries_.size()); }
  // False when there is no such entry.
  bool Remove(int position);
  bool Remove(const QString& key);
  clsDbLists Clone() const;

  // Walking the entries in order (the classic for-each).
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  int indexOf(const QString& key) const;
  std::vector<Entry> entries_;
};

}  // namespace core
