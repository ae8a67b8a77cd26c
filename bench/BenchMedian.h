#pragma once
// The median of measured runs, shared by the benchmarks.

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

// The middle value of a set of timings (0 for none).
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `f` `runs` times; the median time in milliseconds.
template <class F>
double MedianMs(int runs, F f) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    f();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  return Median(ms);
}

}  // namespace bench
