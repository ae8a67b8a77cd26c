/*
 * Looks up a test class by its exact name in a fixed table.
 */
#include "support/BooksPending.h"

#include <map>

namespace testsupport {

namespace {
using I = BooksIdentity;
}  // namespace

std::set<BooksIdentity> PendingBooks(const QString& testClass) {
  static const std::map<QString, std::set<BooksIdentity>> pending{
  };
  const auto found = pending.find(testClass);
  // A class without an entry gets an empty set, so nothing is pending.
  return found == pending.end() ? std::set<BooksIdentity>() : found->second;
}

}  // namespace testsupport
