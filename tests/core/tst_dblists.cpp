// The list of openable databases: an entry's file name and lazily opened
// connection, and the keyed list with shared entries.

#include <QtTest>

#include "core/clsDbLists.h"
#include "core/db/DbTool.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Only the ID is set; the list derives the entry's key from it, so ID 5 is found as "K5".
clsDbLists::Entry entry(int id) {
  auto e = std::make_shared<clsDbList>();
  e->ID = id;
  return e;
}
}  // namespace

class TestDbLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void fileName_data();
  void fileName();
  void connectionIsOpenedOnceAndReplaceable();
  void keyedList();
  void cloneSharesEntries();
};

// The file name is the Province folder, the last part of Name without its extension, and ".cfg".
// Backslashes separate folders as well, and only the last dot starts the extension: "a.b.mdb"
// gives "a.b.cfg".
void TestDbLists::fileName_data() {
  QTest::addColumn<QString>("province");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("file");
  QTest::newRow("path") << "/data" << "/sets/Shop2009.mdb" << "/data/Shop2009.cfg";
  QTest::newRow("classic path") << "/data" << "D:\\Sets\\Shop2009.mdb" << "/data/Shop2009.cfg";
  QTest::newRow("two dots") << "/d" << "a.b.mdb" << "/d/a.b.cfg";
  QTest::newRow("no extension") << "/d" << "plain" << "/d/plain.cfg";
}

void TestDbLists::fileName() {
  QFETCH(QString, province);
  QFETCH(QString, name);
  QFETCH(QString, file);
  clsDbList e;
  e.Province = province;
  e.Name = name;
  QCOMPARE(e.FileName(), file);
}

void TestDbLists::connectionIsOpenedOnceAndReplaceable() {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/set.sys");
  {
    // The inner block destroys this connection before the entry opens the same file.
    DbTool make;
    make.SetFileName(path);
    QVERIFY(make.CreateNew());
  }
  clsDbList e;
  e.Connect = path;
  const auto first = e.GetDbTool();
  QVERIFY(first && first->IsOpen());
  QCOMPARE(e.GetDbTool(), first);
  // Dropping the kept connection makes the next GetDbTool() open a new one. first still holds the
  // old object, so the two addresses cannot coincide by chance.
  e.SetDbTool(nullptr);
  const auto second = e.GetDbTool();
  QVERIFY(second && second != first && second->IsOpen());
  // A file that is not there: the connection comes back all the same, unopened.
  clsDbList missing;
  missing.Connect = dir.path() + QStringLiteral("/none.sys");
  QVERIFY(missing.GetDbTool() && !missing.GetDbTool()->IsOpen());
}

// A text looks up the key, a number the position counted from 1: Item(1) is the entry with ID 3.
// An ID already present is refused, and a position past the end gives null.
void TestDbLists::keyedList() {
  clsDbLists list;
  QVERIFY(list.Add(entry(3)));
  QVERIFY(list.Add(entry(5)));
  QVERIFY(!list.Add(entry(5)));
  QCOMPARE(list.Count(), 2);
  QCOMPARE(list.Item(QStringLiteral("K5"))->ID, 5);
  QCOMPARE(list.Item(1)->ID, 3);
  QVERIFY(!list.Item(3));
  QVERIFY(!list.Item(QStringLiteral("K4")));
  QVERIFY(list.Remove(QStringLiteral("K3")));
  // One entry is left after K3 went, so position 2 no longer exists, and the entry with ID 5 has
  // moved up to position 1.
  QVERIFY(!list.Remove(2));
  QCOMPARE(list.Item(1)->ID, 5);
  QList<int> ids;
  for (const auto& e : list) ids << e->ID;
  QCOMPARE(ids, QList<int>{5});
  list.Clear();
  QCOMPARE(list.Count(), 0);
}

// The clone has its own list but points to the same entries: a changed Year shows in both, while a
// removal from one leaves the other at two.
void TestDbLists::cloneSharesEntries() {
  clsDbLists list;
  list.Add(entry(1));
  list.Add(entry(2));
  clsDbLists copy = list.Clone();
  QCOMPARE(copy.Count(), 2);
  QCOMPARE(copy.Item(2), list.Item(2));
  list.Item(QStringLiteral("K1"))->Year = QStringLiteral("2026");
  QCOMPARE(copy.Item(QStringLiteral("K1"))->Year, QStringLiteral("2026"));
  QVERIFY(list.Remove(1));
  QCOMPARE(copy.Count(), 2);
  QCOMPARE(copy.Item(1)->ID, 1);
}

TV_TEST_GUILESS_MAIN(TestDbLists)
#include "tst_dblists.moc"
