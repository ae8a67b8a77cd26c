#pragma once
// The shipped system database and account-set template side by side, and
// cell edits as the editors' grids hand them over.

#include <memory>
#include <optional>

#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "dictionaries/CellWrite.h"
#include "support/ShippedDb.h"

namespace treetest {

struct ShippedPair {
  std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
  std::unique_ptr<core::DbTool> sys = std::make_unique<core::DbTool>();
  std::unique_ptr<core::DbTool> ado = std::make_unique<core::DbTool>();

  bool open(int engine, QString* error) {
    return testsupport::OpenShippedDb(*sys, engine, dir->path(), "sys", error) &&
           testsupport::OpenShippedDb(*ado, engine, dir->path(), "tmptv", error);
  }
};

inline dictionaries::CellEdit MakeEdit(qint64 id, const QString& column, dictionaries::CellKind kind, const QString& text,
                                       std::optional<qint64> item = std::nullopt) {
  dictionaries::CellEdit e;
  e.id = id;
  e.column = column;
  e.kind = kind;
  e.text = text;
  e.item = item;
  return e;
}

}  // namespace treetest

// Opens the pair for the row's engine inside a test function of a class
// whose open(engine, &error) opens it.
#define TREETEST_SHIPPED_OPEN()                    \
  QFETCH(int, engine);                             \
  if (engine == 1) TV_REQUIRE_PG();                \
  {                                                \
    QString why;                                   \
    QVERIFY2(open(engine, &why), qPrintable(why)); \
  }
