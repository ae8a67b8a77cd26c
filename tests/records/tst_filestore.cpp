// Files and pictures of records: free names created exclusively, one
// transaction for a record's picture, and no path outside the picture and
// shared folders read, written or opened.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "records/FileStore.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeShell.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Stores, locates and opens record files inside a temporary directory, so that names, table rows
// and the files on disk can be compared. WriteFile prepares the source files, SetRecordPic copies
// them below the picture folder and updates the record, and LocateFile, OpenAttachment and
// OpenRecordFile go back from stored names to a path. A FakeShell collects what would have been
// opened; its list grows over a whole test, so the expected sizes are running totals. Path parts
// that climb out of the folders must fail before anything is created or opened.
QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // An empty result means the file could not be opened for writing.
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  // The QFile destructor closes the file on return, so its bytes are written out before the caller
  // uses the path.
  return path;
}

}  // namespace

class TestFileStore : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pictureAddedTwiceGetsAFreeName_data() { testsupport::AddEngineRows(); }
  void pictureAddedTwiceGetsAFreeName();
  void recordPictureGoesIntoItsOwnRow_data() { testsupport::AddEngineRows(); }
  void recordPictureGoesIntoItsOwnRow();
  void namePartsThatLeaveTheFolderAreRefused_data();
  void namePartsThatLeaveTheFolderAreRefused();
  void refusedPathIsNeitherCreatedNorOpened();
  void recordFileFallsBackToItsStoredContent_data() { testsupport::AddEngineRows(); }
  void recordFileFallsBackToItsStoredContent();
};

void TestFileStore::pictureAddedTwiceGetsAFreeName() {
  RECORDS_OPEN(b);
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), dir.filePath("Share"), false, false};
  // The source lies outside both folders, so the copy is a separate file.
  const QString source = WriteFile(dir.filePath("in/a.jpg"), "picture");
  QVERIFY(!source.isEmpty());
  records::PicResult r = records::SetRecordPic(b.db(), folders, "Pub_CJImg", records::PicTarget::AttachmentTable, 7, source);
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(QFileInfo(r.copy).fileName(), QStringLiteral("a.jpg"));
  r = records::SetRecordPic(b.db(), folders, "Pub_CJImg", records::PicTarget::AttachmentTable, 7, source);
  QVERIFY2(r.ok, qPrintable(r.reason));
  // The first copy still occupies a.jpg, so the second gets a suffix instead of overwriting it.
  QCOMPARE(QFileInfo(r.copy).fileName(), QStringLiteral("a_1.jpg"));
  // The record keeps one row, the newest, with the picture's content.
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 7"), 1);
  // The row follows the name of the new copy, not of the source, and keeps the extension in its
  // own column.
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ObjID = 7").toString(), QStringLiteral("a_1"));
  QCOMPARE(b.scalar("Select FileExt From Pub_CJImg Where ObjID = 7").toString(), QStringLiteral("jpg"));
  // The content is compared for engine 1 only, and is expected there although both flags of the
  // folders are false.
  if (engine == 1) QCOMPARE(b.scalar("Select ContB From Pub_CJImg Where ObjID = 7").toByteArray(), QByteArray("picture"));
}

// A list's main table lost the records whose ObjID was the record's ID and
// got a file row instead of the record's own picture.
void TestFileStore::recordPictureGoesIntoItsOwnRow() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TPicRec (ID INTEGER, ObjID INTEGER, Name VARCHAR(20), FilePath VARCHAR(250), "
                 "FileName VARCHAR(100), FileExt VARCHAR(20), FileLength INTEGER)"));
  QVERIFY(b.insert("TPicRec", {{"ID", 3}, {"ObjID", 0}, {"Name", "主记录"}}));
  // Its ObjID equals the ID of record 3, so any delete by ObjID = 3 would take this row.
  QVERIFY(b.insert("TPicRec", {{"ID", 4}, {"ObjID", 3}, {"Name", "子记录"}}));
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString source = WriteFile(dir.filePath("in/p.png"), "png");
  const records::PicResult r = records::SetRecordPic(b.db(), folders, "TPicRec", records::PicTarget::OwnRow, 3, source);
  QVERIFY2(r.ok, qPrintable(r.reason));
  // The count alone is not enough: losing record 4 and adding a file row would also leave 2, hence
  // the checks by ID below.
  QCOMPARE(b.count("Select Count(*) From TPicRec"), 2);
  QCOMPARE(b.scalar("Select FileName From TPicRec Where ID = 3").toString(), QStringLiteral("p"));
  QCOMPARE(b.scalar("Select Name From TPicRec Where ID = 4").toString(), QStringLiteral("子记录"));
}

void TestFileStore::namePartsThatLeaveTheFolderAreRefused_data() {
  QTest::addColumn<QString>("relPath");
  QTest::addColumn<QString>("filePath");
  QTest::addColumn<bool>("located");
  QTest::newRow("plain") << "Goods/A01" << "a.jpg" << true;
  QTest::newRow("climbing relative folder") << "../x" << "a.jpg" << false;
  // Goods/.. only returns to the folder itself; the second .. leaves it.
  QTest::newRow("climbing inside") << "Goods/../../x" << "a.jpg" << false;
  QTest::newRow("rooted relative folder") << "/etc" << "a.jpg" << false;
  QTest::newRow("drive in relative folder") << "C:" << "a.jpg" << false;
  // Of a stored path only the last part, b.jpg, is used, and it is looked for inside the allowed
  // folder.
  QTest::newRow("stored path elsewhere keeps its name") << "" << "/elsewhere/b.jpg" << true;
  // Nothing follows the last slash, so no name is left to locate.
  QTest::newRow("no file name") << "" << "/elsewhere/" << false;
}

void TestFileStore::namePartsThatLeaveTheFolderAreRefused() {
  QFETCH(QString, relPath);
  QFETCH(QString, filePath);
  QFETCH(bool, located);
  QTemporaryDir dir;
  // The same verdict is expected whether the shared or the picture folder is in use.
  for (bool share : {false, true}) {
    const records::FileFolders folders{dir.filePath("Image"), dir.filePath("Share"), share, false};
    // No file is written in this test, so a value means acceptable names and says nothing about
    // the file existing.
    const auto path = records::LocateFile(folders, filePath, relPath);
    QCOMPARE(path.has_value(), located);
    if (path) QVERIFY2(records::IsAllowedPath(folders, *path), qPrintable(*path));
  }
}

void TestFileStore::refusedPathIsNeitherCreatedNorOpened() {
  testsupport::FakeShell shell;
  QTemporaryDir dir;
  // Both folders are siblings below Share, so ../x from either one leads to Share/x and a single
  // existence check covers both.
  const records::FileFolders folders{dir.filePath("Share/Image"), dir.filePath("Share/Pub"), true, false};
  QVERIFY(!records::OpenAttachment(folders, "a.jpg", "../x"));
  QVERIFY(!QFileInfo::exists(dir.filePath("Share/x")));
  QVERIFY(shell.opened.isEmpty());
  QVERIFY(records::CreateFreeFile(folders.picture, "../a.jpg").isEmpty());
  WriteFile(dir.filePath("Share/Pub/Goods/a.jpg"), "x");
  // The old Windows folder is dropped and only a.jpg is kept; with the shared flag set, Goods is
  // resolved below Share/Pub, where the file was just written.
  QVERIFY(records::OpenAttachment(folders, "C:\\old\\a.jpg", "Goods"));
  QCOMPARE(shell.opened.size(), 1);
}

// The file of an open record: opened where it lies; gone from there, its
// stored content is written once below the picture folder and opened.
void TestFileStore::recordFileFallsBackToItsStoredContent() {
  RECORDS_OPEN(b);
  testsupport::FakeShell shell;
  QVERIFY(b.exec("CREATE TABLE TFileRec (ID INTEGER, FilePath VARCHAR(250), RelPath VARCHAR(100), "
                 "FileName VARCHAR(100), FileExt VARCHAR(20), ContB BLOB)"));
  QTemporaryDir dir;
  // Not const, because saveToDb is switched on halfway through.
  records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString there = WriteFile(dir.filePath("Image/Docs/plan.txt"), "plan");
  QVERIFY(b.insert("TFileRec", {{"ID", 1}, {"FilePath", there}, {"RelPath", "Docs"}, {"FileName", "plan"}, {"FileExt", "txt"}}));
  // The path names a file that was never written, so only ContB can supply the content.
  QVERIFY(b.insert("TFileRec", {{"ID", 2}, {"FilePath", dir.filePath("Image/gone.txt")}, {"RelPath", "Docs/2"},
                                {"FileName", "gone"}, {"FileExt", "txt"}, {"ContB", QByteArray("kept")}}));
  QVERIFY(records::OpenRecordFile(b.db(), folders, "TFileRec", 1));
  QCOMPARE(shell.opened.size(), 1);
  // Missing, and files are not kept in the database: nothing opens.
  QVERIFY(!records::OpenRecordFile(b.db(), folders, "TFileRec", 2));
  folders.saveToDb = true;
  QVERIFY(records::OpenRecordFile(b.db(), folders, "TFileRec", 2));
  // The place comes from RelPath, FileName and FileExt: Docs/2, gone and txt. The stored FilePath,
  // directly below Image, is not where the copy goes.
  const QString copy = dir.filePath("Image/Docs/2/gone.txt");
  QFile written(copy);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray("kept"));
  // One for record 1 and one for the restored copy; the failed call in between added nothing.
  QCOMPARE(shell.opened.size(), 2);
  // A stored relative folder that climbs out writes nothing.
  QVERIFY(b.exec("Update TFileRec Set RelPath='../../x' Where ID=2"));
  QVERIFY(!records::OpenRecordFile(b.db(), folders, "TFileRec", 2));
  QVERIFY(!QFileInfo::exists(dir.filePath("x")));
}

TV_TEST_GUILESS_MAIN(TestFileStore)
#include "tst_filestore.moc"
