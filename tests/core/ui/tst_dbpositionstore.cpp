// Window places in RegPostion of the system database (always a SQLite file):
// the store's rules, and the settings store in database mode over it.

#include <QWidget>
#include <QtTest>

#include "core/DbPositionStore.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/helpers/TestDb.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

// All tests run on one object, so init rebuilds the database, the store over it and the
// registration with mdlReg in that order, and cleanup withdraws the registration before the next
// round.
class TestDbPositionStore : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void loadTellsMissingFromFailed();
  void emptyColumnReadsZero();
  void saveWithoutPlaceWritesOnlyTheState();
  void firstShowAddsTheDesignedPlace();
  void tooSmallRowRestoresAtMinimum();
  void maximisedWindowKeepsItsLastNormalPlace();

 private:
  // Sorted by name, so the expected text does not depend on the order of insertion. Columns are
  // joined by | and rows by ;.
  QString rows() { return testdb::Rows(db_, QStringLiteral("Select * From RegPostion Order By Name")); }

  QTemporaryDir dir_;
  DbTool db_;
  // Works on db_, which is declared before it and so outlives it.
  std::unique_ptr<DbPositionStore> store_;
};

void TestDbPositionStore::init() {
  // The previous test's database is closed before its file is removed, so no row of one test
  // reaches the next.
  db_.Close();
  QFile::remove(dir_.path() + QStringLiteral("/sys.sys"));
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(db_, 0, dir_.path(), ShippedData::kSystem, &error), qPrintable(error));
  store_ = std::make_unique<DbPositionStore>(db_);
  mdlReg::UseDatabasePositions(store_.get());
}

void TestDbPositionStore::cleanup() {
  // gRegDb points at what store_ owns, and the next init replaces that object.
  mdlReg::gRegUseDb = 0;
  mdlReg::gRegDb = nullptr;
}

void TestDbPositionStore::loadTellsMissingFromFailed() {
  // Values other than 0 show that a Missing result leaves the caller's place untouched.
  WindowPlace place{2, 1, 2, 3, 4};
  QCOMPARE(store_->Load(QStringLiteral("frmX"), place), PositionStore::LoadStatus::Missing);
  QCOMPARE(place, (WindowPlace{2, 1, 2, 3, 4}));
  QVERIFY(store_->Save(QStringLiteral("frmX"), WindowPlace{0, 150, 300, 6000, 4500}, true));
  QCOMPARE(store_->Load(QStringLiteral("frmX"), place), PositionStore::LoadStatus::Found);
  QCOMPARE(place, (WindowPlace{0, 150, 300, 6000, 4500}));
  // Names are found by exact equality.
  QCOMPARE(store_->Load(QStringLiteral("frmX1"), place), PositionStore::LoadStatus::Missing);
  // Without the table the query itself fails, which must not be taken for a row that is not there.
  QVERIFY(db_.Execute(QStringLiteral("Drop Table RegPostion")));
  QCOMPARE(store_->Load(QStringLiteral("frmX"), place), PositionStore::LoadStatus::Failed);
  QVERIFY(!store_->Save(QStringLiteral("frmX"), place, true));
}

void TestDbPositionStore::emptyColumnReadsZero() {
  QVERIFY(db_.Execute(
      QStringLiteral("Insert Into RegPostion (Name, State, [Left], Top, Width, Height) Values ('frmY', 2, Null, 45, Null, 900)")));
  WindowPlace place{1, 7, 7, 7, 7};
  QCOMPARE(store_->Load(QStringLiteral("frmY"), place), PositionStore::LoadStatus::Found);
  QCOMPARE(place, (WindowPlace{2, 0, 45, 0, 900}));
}

void TestDbPositionStore::saveWithoutPlaceWritesOnlyTheState() {
  QVERIFY(store_->Save(QStringLiteral("frmZ"), WindowPlace{0, 150, 300, 6000, 4500}, true));
  // The ones are decoys: with withPlace false they must not replace 150, 300, 6000 and 4500.
  QVERIFY(store_->Save(QStringLiteral("frmZ"), WindowPlace{2, 1, 1, 1, 1}, false));
  // A name not yet stored gets a row even without a place; its four place columns then read 0.
  QVERIFY(store_->Save(QStringLiteral("frmNew"), WindowPlace{1, 1, 1, 1, 1}, false));
  QCOMPARE(rows(), QStringLiteral("frmNew|1|0|0|0|0;frmZ|2|150|300|6000|4500"));
}

void TestDbPositionStore::firstShowAddsTheDesignedPlace() {
  QWidget w;
  w.setObjectName(QStringLiteral("dlgFirst"));
  w.setGeometry(100, 80, 400, 300);
  mdlReg::LoadFormPosition(&w, false, 1, 1, 1, 1, 2);  // caller defaults count only in registry mode
  // A pixel is 15 twips: 100, 80, 400 and 300 pixels become 1500, 1200, 6000 and 4500.
  QCOMPARE(rows(), QStringLiteral("dlgFirst|0|1500|1200|6000|4500"));
  QCOMPARE(w.size(), QSize(400, 300));
  QCOMPARE(w.pos(), QPoint(100, 80));
}

void TestDbPositionStore::tooSmallRowRestoresAtMinimum() {
  // The key is the object name followed by the suffix, here dlgSmall and 5. Width 200 and height 0
  // are both raised to 3000 twips, while 300 and 450 stay and give pixel 20, 30.
  QVERIFY(db_.Execute(QStringLiteral(
      "Insert Into RegPostion (Name, State, [Left], Top, Width, Height) Values ('dlgSmall5', 0, 300, 450, 200, 0)")));
  QWidget w;
  w.setObjectName(QStringLiteral("dlgSmall"));
  mdlReg::LoadFormPositionKeyed(&w, QStringLiteral("5"));
  QCOMPARE(w.size(), QSize(200, 200));  // 3000 twips
  QCOMPARE(w.pos(), QPoint(20, 30));
}

void TestDbPositionStore::maximisedWindowKeepsItsLastNormalPlace() {
  QWidget w;
  w.setObjectName(QStringLiteral("frmBig"));
  w.setGeometry(10, 20, 500, 400);
  w.show();
  // Stores the normal place, 500 x 400 pixels or 7500 x 6000 twips. The save after maximising may
  // change only State to 2.
  mdlReg::SaveFormPosition(&w);
  w.showMaximized();
  mdlReg::SaveFormPosition(&w);
  QCOMPARE(testdb::Rows(db_, QStringLiteral("Select State, Width, Height From RegPostion Where Name='frmBig'")),
           QStringLiteral("2|7500|6000"));
}

TV_TEST_MAIN(TestDbPositionStore)
#include "tst_dbpositionstore.moc"
