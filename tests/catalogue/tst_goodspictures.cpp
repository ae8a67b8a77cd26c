// The pictures of a goods on both engines: added as copies under free names
// in the picture folder, named, renamed, deleted (the copy stays), opened
// only inside the picture folder, and written back from the stored content
// where the copy is missing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/GoodsPictures.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Exercises the pictures of a goods as pairs of a Pub_CJImg row and a file in the picture folder.
// Each test builds its own PictureFolders, writes a source file to one temporary directory and
// lets AddPicture place the copy in the other. The ID that comes back then drives renaming,
// deleting and opening, and the checks look at the table and the folder separately, because the
// two are meant to part company in some cases. A short write counts as a failure in the helper
// here, so a truncated source is not used unnoticed.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct PictureFolders {
  // Both directories are deleted with this struct, so it must outlive every check on a file.
  // Keeping them apart lets a test tell the copy from its source.
  QTemporaryDir pictures, elsewhere;
  records::FileFolders folders() const {
    records::FileFolders f;
    f.picture = pictures.path();
    return f;
  }
  // Returns an empty path when the file cannot be written. The default content is 7 bytes long,
  // and the FileLength check relies on that.
  QString source(const QString& name, const QByteArray& bytes = "PNGDATA") const {
    const QString path = elsewhere.filePath(name);
    return WriteFile(path, bytes) ? path : QString();
  }
};

}  // namespace

class TestGoodsPictures : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void addedAsCopiesUnderFreeNames_data() { testsupport::AddEngineRows(); }
  void addedAsCopiesUnderFreeNames();
  void renameAndDeleteTouchOnlyTheRow_data() { testsupport::AddEngineRows(); }
  void renameAndDeleteTouchOnlyTheRow();
  void noGoodsNoPicture_data() { testsupport::AddEngineRows(); }
  void noGoodsNoPicture();
  void failedRowLeavesNoCopy_data() { testsupport::AddEngineRows(); }
  void failedRowLeavesNoCopy();
  void openedOnlyInsideThePictureFolder_data() { testsupport::AddEngineRows(); }
  void openedOnlyInsideThePictureFolder();
};

void TestGoodsPictures::addedAsCopiesUnderFreeNames() {
  FINDER_OPEN(b);
  QVERIFY(cataloguetest::Goods(b, 5, "0501", "矿泉水", 0));
  PictureFolders f;
  // One source file is added twice below, which forces the second copy to look for another name.
  const QString src = f.source(QStringLiteral("瓶.png"));
  QVERIFY(!src.isEmpty());
  catalogue::GoodsPicture first, second;
  QVERIFY(catalogue::AddPicture(b.db(), f.folders(), 5, src, QStringLiteral("正面"), &first).ok);
  // The same file again: its copy takes the next free name; an empty name
  // keeps the file's base name.
  QVERIFY(catalogue::AddPicture(b.db(), f.folders(), 5, src, QString(), &second).ok);
  QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("瓶.png"));
  // 瓶.png is taken by the first copy, so the number goes before the extension: 瓶_1.png.
  QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("瓶_1.png"));
  QVERIFY(QFile::exists(first.path) && QFile::exists(second.path));
  QCOMPARE(QFileInfo(first.path).absolutePath(), QDir(f.pictures.path()).absolutePath());
  QVERIFY(first.id > 0 && second.id > first.id);

  const auto listed = catalogue::LoadPictures(b.db(), 5);
  QVERIFY(listed);
  QCOMPARE(listed->size(), 2);
  QCOMPARE(listed->at(0).name, QStringLiteral("正面"));
  // The default name comes from the source file and not from the copy, hence 瓶 and not 瓶_1.
  QCOMPARE(listed->at(1).name, QStringLiteral("瓶"));
  QCOMPARE(b.scalar("Select FileExt From Pub_CJImg Where ID = ?", {first.id}).toString(), QStringLiteral("png"));
  QCOMPARE(b.scalar("Select FileLength From Pub_CJImg Where ID = ?", {first.id}).toInt(), 7);
  // The content travels with the row on a server account set only.
  const QByteArray content = b.scalar("Select ContB From Pub_CJImg Where ID = ?", {first.id}).toByteArray();
  // DbType 1 is the case in which the bytes are stored. On the other engine the column stays
  // empty, and a null byte array compares equal to an empty one.
  QCOMPARE(content, b.db().DbType() == 1 ? QByteArray("PNGDATA") : QByteArray());
  // A goods without pictures gives an empty list, which is different from a failed load.
  QVERIFY(catalogue::LoadPictures(b.db(), 6)->isEmpty());
}

void TestGoodsPictures::renameAndDeleteTouchOnlyTheRow() {
  FINDER_OPEN(b);
  PictureFolders f;
  catalogue::GoodsPicture p;
  // No goods row exists for ID 5 in this test; AddPicture succeeds all the same, so it needs an ID
  // but does not look the goods up.
  QVERIFY(catalogue::AddPicture(b.db(), f.folders(), 5, f.source(QStringLiteral("a.jpg")), QStringLiteral("a"), &p).ok);
  // The apostrophe would end a quoted SQL literal, so the name survives only if it reaches the
  // database as a value.
  QVERIFY(catalogue::RenamePicture(b.db(), p.id, QStringLiteral("O'Brien 的瓶")).ok);
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ID = ?", {p.id}).toString(), QStringLiteral("O'Brien 的瓶"));
  // A name of blanks alone is refused, and the next check shows that the earlier name is still
  // stored.
  QVERIFY(!catalogue::RenamePicture(b.db(), p.id, QStringLiteral("  ")).ok);
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ID = ?", {p.id}).toString(), QStringLiteral("O'Brien 的瓶"));
  QVERIFY(catalogue::DeletePicture(b.db(), p.id).ok);
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg"), 0);
  // The row is gone by now, yet the copy must still be on disk.
  QVERIFY(QFile::exists(p.path));
}

void TestGoodsPictures::noGoodsNoPicture() {
  FINDER_OPEN(b);
  PictureFolders f;
  // The source file is valid, so the goods ID 0 is the one thing that can cause the refusal.
  const goods::Outcome o = catalogue::AddPicture(b.db(), f.folders(), 0, f.source(QStringLiteral("a.jpg")), {});
  QVERIFY(!o.ok);
  QCOMPARE(o.reason, QStringLiteral("无主项目或者主属性，无法增加图片"));
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg"), 0);
  // The refusal must leave neither a row nor a stray copy.
  QVERIFY(QDir(f.pictures.path()).entryList(QDir::Files).isEmpty());
}

void TestGoodsPictures::failedRowLeavesNoCopy() {
  FINDER_OPEN(b);
  PictureFolders f;
  // Without the table the row cannot be written, although the source file and the folder are fine.
  // Whatever was copied by then has to be gone again when AddPicture returns.
  QVERIFY(b.exec("Drop Table Pub_CJImg"));
  QVERIFY(!catalogue::AddPicture(b.db(), f.folders(), 5, f.source(QStringLiteral("a.jpg")), {}).ok);
  QVERIFY(QDir(f.pictures.path()).entryList(QDir::Files).isEmpty());
}

void TestGoodsPictures::openedOnlyInsideThePictureFolder() {
  FINDER_OPEN(b);
  PictureFolders f;
  catalogue::GoodsPicture p;
  QVERIFY(catalogue::AddPicture(b.db(), f.folders(), 5, f.source(QStringLiteral("a.jpg")), {}, &p).ok);
  // A missing result becomes an empty string here, so the test fails with a readable comparison
  // instead of reading an empty optional.
  QCOMPARE(catalogue::PictureFile(b.db(), f.folders(), p.id).value_or(QString()), QFileInfo(p.path).absoluteFilePath());
  // A row naming a file outside the folder opens nothing there.
  const QString outside = f.source(QStringLiteral("secret.txt"));
  // The row is written directly, because AddPicture would have stored the path of a copy inside
  // the folder.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 90}, {"ObjID", 5}, {"FileName", "x"}, {"FilePath", outside}}));
  QVERIFY(!catalogue::PictureFile(b.db(), f.folders(), 90));
  // Refusing is not enough: the outside file must not be copied in under its own name either.
  QVERIFY(!QFile::exists(f.pictures.filePath(QStringLiteral("secret.txt"))));
  // A copy missing on this computer comes back from the stored content.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 91}, {"ObjID", 5}, {"FileName", "y"},
                                 {"FilePath", "D:\\pics\\b.jpg"}, {"ContB", QByteArray("JPEG")}}));
  const auto restored = catalogue::PictureFile(b.db(), f.folders(), 91);
  QVERIFY(restored);
  // Of the stored path D:\pics\b.jpg only the last part counts, and backslashes separate parts on
  // every platform; the file is restored as b.jpg in the picture folder.
  QCOMPARE(QFileInfo(*restored).fileName(), QStringLiteral("b.jpg"));
  QFile back(*restored);
  QVERIFY(back.open(QIODevice::ReadOnly));
  QCOMPARE(back.readAll(), QByteArray("JPEG"));
  // An ID without a row gives no file.
  QVERIFY(!catalogue::PictureFile(b.db(), f.folders(), 999));
}

TV_TEST_GUILESS_MAIN(TestGoodsPictures)
#include "tst_goodspictures.moc"
