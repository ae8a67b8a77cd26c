#pragma once
// A test case on the walk's set (the demo evening of one engine, its staff
// and partners), for the faults the walks found and the races of two desks:
// WALK_SET(set) makes the set of the row's engine and the desk's road on
// it; BooksBalance checks the books at the end.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "support/BooksCheck.h"
#include "support/PgCluster.h"
#include "walk/helpers/DeskRoad.h"
#include "walk/helpers/WalkRun.h"

// The walk's set of the row's engine (column "engine"), every question
// answered yes, and `road`, the desk's windows on it.
#define WALK_SET(set)                                                  \
  QFETCH(int, engine);                                                 \
  if (engine == 1) TV_REQUIRE_PG();                                    \
  walktest::WalkSet set;                                               \
  {                                                                    \
    QString error;                                                     \
    QVERIFY2(set.open(engine, &error), qPrintable(error));            \
  }                                                                    \
  set.prompter().setYesChance(100);                                   \
  walktest::DeskRoad road(set.books().session(), set.books().sys())

namespace walktest {

inline void BooksBalance(WalkSet& set) {
  const testsupport::BooksReport report = testsupport::CheckBooks(set.books().db());
  QVERIFY2(report.read && report.breaks.empty(), qPrintable(report.text()));
}

}  // namespace walktest
