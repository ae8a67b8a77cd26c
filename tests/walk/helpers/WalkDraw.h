#pragma once
// The numbers of one step of a walk: everything a step chooses (a tile, a
// line, an amount, a box to tick) it draws from here, so the same step on
// the same set chooses the same.

#include <QList>
#include <QRandomGenerator>

#include "core/Decimal.h"

namespace walktest {

class Draw {
 public:
  explicit Draw(quint32 seed) : rng_(seed) {}
  int between(int lo, int hi) { return hi <= lo ? lo : lo + int(rng_.bounded(hi - lo + 1)); }
  bool chance(int percent) { return int(rng_.bounded(100)) < percent; }
  template <class T>
  T pick(const QList<T>& list) {
    return list.isEmpty() ? T() : list.at(int(rng_.bounded(int(list.size()))));
  }
  core::Decimal money(int lo, int hi) { return core::Decimal(between(lo, hi)); }

 private:
  QRandomGenerator rng_;
};

}  // namespace walktest
