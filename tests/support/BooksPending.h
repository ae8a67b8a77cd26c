#pragma once
// Test classes whose account sets do not balance yet, and the identities
// they break: each entry is work in hand (a fault of the program on that
// road, or rows a test writes by hand that do not add up). The list only
// shrinks; a class leaves it when its books balance.

#include <set>

#include <QString>

#include "support/BooksCheck.h"

namespace testsupport {

std::set<BooksIdentity> PendingBooks(const QString& testClass);

}  // namespace testsupport
