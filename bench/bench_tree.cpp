// Loading group trees: one level of 2,000 groups (the level query and one
// child test for the whole level), and 5,000 items below one group.
// Usage: bench_tree [sqlite|pg] [runs]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndexTree.h"
#include "support/TestDatabases.h"

namespace {

// Builds a group table and an item table in a fresh database, then times two loads into a tree:
// the level below the root group, and the items below one of its groups. Each run starts with a
// new tree, loads the top untimed to get the root node, and checks the node count after each timed
// load, so a load that brings the wrong number of nodes ends the program instead of giving a
// figure. The printed values are medians, taken from a sorted copy at index size / 2, which is the
// upper of the two middle values for an even count.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

// Runs default to 7, and any first argument but "pg" means SQLite. The exit code is 1 when the
// database can't be set up and 2 when a load yields an unexpected node count.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 7;
  QTemporaryDir dir;
  core::DbTool db;
  if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, dir.path() + QStringLiteral("/tree.sys"))) {
    std::fprintf(stderr, "no database: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  if (!db.ExecuteScript(QStringLiteral(
          "CREATE TABLE Grp (ID INTEGER PRIMARY KEY, ParentID INTEGER, Code VARCHAR(20), Name VARCHAR(50), OrderNo INTEGER);\n"
          "CREATE INDEX ix_Grp_ParentID ON Grp (ParentID, OrderNo);\n"
          "CREATE TABLE Item (ID INTEGER PRIMARY KEY, GroupID INTEGER, Code VARCHAR(20), Name VARCHAR(50), OrderNo INTEGER);\n"
          "CREATE INDEX ix_Item_GroupID ON Item (GroupID, OrderNo);\n"))) {
    std::fprintf(stderr, "%s\n", qPrintable(db.LastError()));
    return 1;
  }
  {
    // One transaction spares a commit per row during the several thousand inserts; the block ends
    // it before any timing starts.
    core::ScopedTransaction tx(db);
    // Row 1 at the top with 2,000 groups below it, every tenth with a child.
    db.Execute(QStringLiteral("Insert Into Grp (ID, ParentID, Code, Name, OrderNo) Values (1, 0, 'R', 'root', 1)"));
    // Groups and child groups draw from one counter: group 0 gets ID 2, its child 3, and group 1
    // gets 4. The items below rely on this, as they hang on GroupID 2.
    int id = 2;
    for (int i = 0; i < 2000; ++i) {
      const int gid = id++;
      db.Execute(QStringLiteral("Insert Into Grp (ID, ParentID, Code, Name, OrderNo) Values (?, 1, ?, ?, ?)"),
                 {gid, QStringLiteral("G%1").arg(i), QStringLiteral("分组%1").arg(i), i});
      if (i % 10 == 0)
        db.Execute(QStringLiteral("Insert Into Grp (ID, ParentID, Code, Name, OrderNo) Values (?, ?, 'c', 'child', 0)"),
                   {id++, gid});
    }
    for (int i = 0; i < 5000; ++i)
      db.Execute(QStringLiteral("Insert Into Item (ID, GroupID, Code, Name, OrderNo) Values (?, 2, ?, ?, ?)"),
                 {i + 1, QStringLiteral("I%1").arg(i), QStringLiteral("商品%1").arg(i), i});
    tx.Commit();
  }
  std::vector<double> level, items;
  for (int r = 0; r < runs; ++r) {
    dictionaries::IndexTree tree;
    // The tag is the one place where the tree learns the table name, as LoadIndex isn't passed it;
    // it must be set before loading.
    tree.SetTag(QStringLiteral("Grp"));
    dictionaries::mdlIndex::LoadIndex(tree, db, nullptr);
    // Node keys are the row ID followed by K, so this is the row with ID 1.
    dictionaries::Node* root = tree.Find(QStringLiteral("1K"));
    QElapsedTimer t;
    t.start();
    dictionaries::mdlIndex::LoadIndex(tree, db, root, 0, true);
    level.push_back(t.nsecsElapsed() / 1e6);
    // Counts direct children, so the 200 child groups one level deeper don't enter into it.
    if (dictionaries::IndexTree::ChildCount(root) != 2000) {
      std::fprintf(stderr, "level: %d nodes\n", dictionaries::IndexTree::ChildCount(root));
      return 2;
    }
    dictionaries::Node* group = tree.Find(QStringLiteral("2K"));
    t.restart();
    dictionaries::mdlIndex::LoadIndexChild(tree, db, QStringLiteral("Item"), QStringLiteral("GroupID"), group, true,
                                           QStringLiteral("Name"));
    items.push_back(t.nsecsElapsed() / 1e6);
    // One more than the 5,000 items, because group 2 is one of the groups with a child group and
    // its node has an entry below it from the level load.
    if (dictionaries::IndexTree::ChildCount(group) != 5001) {
      std::fprintf(stderr, "items: %d nodes\n", dictionaries::IndexTree::ChildCount(group));
      return 2;
    }
  }
  std::printf("%s: level of 2,000 groups %.1f ms, 5,000 items of a group %.1f ms (median of %d)\n",
              pg ? "PostgreSQL" : "SQLite", median(level), median(items), runs);
  return 0;
}
