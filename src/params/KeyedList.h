#pragma once
// A dictionary that keeps the order in which entries were added, as the
// program's lookup dictionaries do (grades are walked highest first, value
// lists in table order). Keys compare exactly.

#include <QHash>
#include <QString>
#include <QStringList>

namespace params {

template <class T>
class KeyedList {
 public:
  bool Exists(const QString& key) const { return items_.contains(key); }
  // False (and nothing changes) when the key is already present.
  bool Add(const QString& key, T item) {
    if (items_.contains(key)) return false;
    keys_ << key;
    items_.insert(key, std::move(item));
    return true;
  }
  void Remove(const QString& key) {
    if (items_.remove(key)) keys_.removeOne(key);
  }
  void Clear() {
    keys_.clear();
    items_.clear();
  }
  int Count() const { return int(keys_.size()); }
  bool IsEmpty() const { return keys_.isEmpty(); }
  const QStringList& Keys() const { return keys_; }
  // nullptr when the key is missing.
  T* Item(const QString& key) {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &*it;
  }
  const T* Item(const QString& key) const {
    auto it = items_.constFind(key);
    return it == items_.constEnd() ? nullptr : &*it;
  }

 private:
  QStringList keys_;
  QHash<QString, T> items_;
};

}  // namespace params
