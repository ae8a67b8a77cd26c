#pragma once
// The program-wide dictionaries: text key to item, insertion order kept, keys
// compared exactly. Items are shared so a caller can keep one it looked up.

#include <memory>
#include <vector>

#include <QHash>
#include <QString>

namespace params {

template <class T>
class KeyedDict {
 public:
  bool Exists(const QString& key) const { return index_.contains(key); }
  // Adds under a new key; an existing key keeps its item (false).
  bool Add(const QString& key, std::shared_ptr<T> item) {
    if (index_.contains(key)) return false;
    index_.insert(key, int(items_.size()));
    items_.push_back({key, std::move(item)});
    return true;
  }
  std::shared_ptr<T> Item(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? nullptr : items_[size_t(*it)].second;
  }
  int Count() const { return int(items_.size()); }
  QString KeyAt(int i) const { return items_[size_t(i)].first; }
  std::shared_ptr<T> ItemAt(int i) const { return items_[size_t(i)].second; }
  void Clear() {
    index_.clear();
    items_.clear();
  }

 private:
  QHash<QString, int> index_;
  std::vector<std::pair<QString, std::shared_ptr<T>>> items_;
};

}  // namespace params
