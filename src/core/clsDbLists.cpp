/*
 * Keeps shared entries in the order they were added and finds them by a linear scan, with each key
 * computed from the entry's current ID at search time. Add refuses a null entry, which lets the
 * scan dereference without a test. Positions are 1-based for callers and become vector indexes
 * here.
 */
#include "core/clsDbLists.h"

namespace core {

int clsDbLists::indexOf(const QString& key) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (KeyOf(*entries_[i]).compare(key, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool clsDbLists::Add(const Entry& entry) {
  if (!entry || indexOf(KeyOf(*entry)) >= 0) return false;
  entries_.push_back(entry);
  return true;
}

clsDbLists::Entry clsDbLists::Item(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return entries_[size_t(position - 1)];
}

clsDbLists::Entry clsDbLists::Item(const QString& key) const {
  const int i = indexOf(key);
  return i < 0 ? nullptr : entries_[size_t(i)];
}

bool clsDbLists::Remove(int position) {
  if (position < 1 || position > Count()) return false;
  // Later entries move down one place, so positions a caller noted before may now mean another
  // entry.
  entries_.erase(entries_.begin() + (position - 1));
  return true;
}

bool clsDbLists::Remove(const QString& key) {
  const int i = indexOf(key);
  if (i < 0) return false;
  entries_.erase(entries_.begin() + i);
  return true;
}

clsDbLists clsDbLists::Clone() const {
  clsDbLists copy;
  for (const Entry& e : entries_) copy.Add(e);
  return copy;
}

}  // namespace core
