// Picture lists of records: pictures added under free names and named by the
// user, renamed and made the default with the typed text stored unchanged,
// deleted after the question, and opened only from checked paths (on the
// network edition written from the stored content first).

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "records/PictureList.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Runs the picture functions against a real Pub_CJImg table and real files in a temporary folder,
// with scripted answers in place of dialogs and a fake shell in place of a viewer. Slots with a
// _data twin repeat for each engine row, and RECORDS_OPEN provides the database as b. Answers have
// to be queued before the call that asks for them, in the order of the questions. The helper here
// creates missing parent folders and returns the path, or an empty string when the file cannot be
// opened.
QString WritePicFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return path;
}

// The object and group together say whose pictures are meant. An objId of 0 stands for no owner,
// which noOwnerAsksNothing relies on.
records::PicListTarget GoodsPictures(qint64 objId, qint64 group = 0) {
  records::PicListTarget t;
  t.table = QStringLiteral("Pub_CJImg");
  t.objId = objId;
  t.groupId = group;
  return t;
}

}  // namespace

class TestPictureList : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Handed-out thumbnail keys are remembered between calls. QTest runs init before each test row,
  // so keys from an earlier row cannot change those expected in the next.
  void init() { records::ResetThumbnailKeys(); }
  void addedPicturesGetFreeNamesAndTheTypedName_data() { testsupport::AddEngineRows(); }
  void addedPicturesGetFreeNamesAndTheTypedName();
  void fileInThePictureFolderIsNotCopied_data() { testsupport::AddEngineRows(); }
  void fileInThePictureFolderIsNotCopied();
  void noOwnerAsksNothing();
  void renameAndDefaultPictureStoreTheTextUnchanged_data() { testsupport::AddEngineRows(); }
  void renameAndDefaultPictureStoreTheTextUnchanged();
  void deleteOnlyAfterYes_data() { testsupport::AddEngineRows(); }
  void deleteOnlyAfterYes();
  void deletedThumbnailKeyIsNotHandedOutAgain_data() { testsupport::AddEngineRows(); }
  void deletedThumbnailKeyIsNotHandedOutAgain();
  void openWritesStoredContentIntoThePictureFolder_data() { testsupport::AddEngineRows(); }
  void openWritesStoredContentIntoThePictureFolder();
  void thumbnailKeys();
};

void TestPictureList::addedPicturesGetFreeNamesAndTheTypedName() {
  RECORDS_OPEN(b);
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString a = WritePicFile(dir.filePath("in/a.jpg"), "first");
  // Same file name as the first picture but another folder and other bytes, which forces a name
  // clash in the picture folder.
  const QString a2 = WritePicFile(dir.filePath("other/a.jpg"), "second");
  testsupport::ScriptedPrompter prompter;
  // One answer serves the file dialog for both pictures; after it each picture asks for its name
  // in turn.
  prompter.answerFiles({a, a2});
  prompter.answerInput(QStringLiteral("正门"));
  prompter.answerInput(std::nullopt);  // a cancel keeps the file's name
  const QList<records::PicItem> added = records::AddPictures(b.db(), folders, GoodsPictures(7, 3));
  QCOMPARE(added.size(), 2);
  QCOMPARE(added[0].name, QStringLiteral("正门"));
  // The name shown comes from the source file, so it stays "a" although the copy is stored as
  // a_1.jpg.
  QCOMPARE(added[1].name, QStringLiteral("a"));
  QCOMPARE(QFileInfo(added[0].path).fileName(), QStringLiteral("a.jpg"));
  QCOMPARE(QFileInfo(added[1].path).fileName(), QStringLiteral("a_1.jpg"));
  QVERIFY(added[0].id != added[1].id);
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 7 And GroupID = 3"), 2);
  QCOMPARE(b.scalar("Select FilePath From Pub_CJImg Where FileName = 'a'").toString(), added[1].path);
  // "second" is six bytes long, so the length belongs to the second file and not to the five bytes
  // of "first".
  QCOMPARE(b.scalar("Select FileLength From Pub_CJImg Where FileName = 'a'").toInt(), 6);
  // On engine 1 the row also holds the file's bytes.
  if (engine == 1) QCOMPARE(b.scalar("Select ContB From Pub_CJImg Where FileName = 'a'").toByteArray(), QByteArray("second"));
  // The loaded list shows the rows in id order with their keys.
  const QList<records::PicItem> loaded = records::LoadPictures(b.db(), GoodsPictures(7, 3));
  QCOMPARE(loaded, added);
  // The group is part of the filter: the same object has nothing in group 4.
  QVERIFY(records::LoadPictures(b.db(), GoodsPictures(7, 4)).isEmpty());
}

void TestPictureList::fileInThePictureFolderIsNotCopied() {
  RECORDS_OPEN(b);
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString inside = WritePicFile(dir.filePath("Image/b.png"), "png");
  testsupport::ScriptedPrompter prompter;
  // An empty answer keeps the file's base name, just as a cancel does.
  prompter.answerInput(QString());
  const auto item = records::AddPicture(b.db(), folders, GoodsPictures(2), inside);
  QVERIFY(item);
  QCOMPARE(item->path, QDir::cleanPath(inside));
  QCOMPARE(item->name, QStringLiteral("b"));
  // A needless copy would show up here as a second file.
  QCOMPARE(QDir(dir.filePath("Image")).entryList(QDir::Files), QStringList{"b.png"});
}

void TestPictureList::noOwnerAsksNothing() {
  recordstest::RecordsDb b;
  QVERIFY(b.open(0));
  testsupport::ScriptedPrompter prompter;
  // No answers are queued, because the missing owner must be noticed before the file dialog. The
  // one message below and the empty table confirm it.
  QVERIFY(records::AddPictures(b.db(), {}, GoodsPictures(0)).isEmpty());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("无主项目或者主属性，无法增加图片")});
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg"), 0);
}

void TestPictureList::renameAndDefaultPictureStoreTheTextUnchanged() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TPicMaster (ID INTEGER, ImgUrl VARCHAR(250))"));
  QVERIFY(b.insert("TPicMaster", {{"ID", 5}}));
  QVERIFY(b.insert("TPicMaster", {{"ID", 6}, {"ImgUrl", "keep"}}));
  // The apostrophe would end an SQL literal if the path were pasted into a statement, so this row
  // also tests how the path is written to TPicMaster.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 1}, {"ObjID", 5}, {"FileName", "old"}, {"FilePath", "/pics/it's.jpg"}}));
  testsupport::ScriptedPrompter prompter;
  const records::PicItem item{1, "old", {}, records::ThumbnailKey(1, {})};
  prompter.answerInput(QString());  // an empty answer changes nothing
  QVERIFY(!records::RenamePicture(b.db(), "Pub_CJImg", item));
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ID = 1").toString(), QStringLiteral("old"));
  // Pasted into the Update, this text would close the literal and replace the Where clause. It has
  // to arrive in the row character for character.
  const QString typed = QStringLiteral("O'Brien' Where 1=1 --");
  prompter.answerInput(typed);
  QCOMPARE(records::RenamePicture(b.db(), "Pub_CJImg", item), std::optional<QString>(typed));
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ID = 1").toString(), typed);
  // Without a path of its own the row's FilePath becomes the default.
  QVERIFY(records::SetDefaultPicture(b.db(), "Pub_CJImg", item, "TPicMaster", 5));
  QCOMPARE(b.scalar("Select ImgUrl From TPicMaster Where ID = 5").toString(), QStringLiteral("/pics/it's.jpg"));
  // Record 6 shows that the update is limited to the master record asked for.
  QCOMPARE(b.scalar("Select ImgUrl From TPicMaster Where ID = 6").toString(), QStringLiteral("keep"));
  // A table name cannot be bound as a parameter, so one that is not a plain name is refused.
  QVERIFY(!records::SetDefaultPicture(b.db(), "Pub_CJImg", item, "TPicMaster;drop", 5));
}

void TestPictureList::deleteOnlyAfterYes() {
  RECORDS_OPEN(b);
  // The second row is there to show that a confirmed delete removes the chosen picture only.
  for (int id : {1, 2}) QVERIFY(b.insert("Pub_CJImg", {{"ID", id}, {"ObjID", 5}, {"FileName", "p"}}));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::No);
  QVERIFY(!records::DeletePicture(b.db(), "Pub_CJImg", records::PicItem{2, "p", {}, "2K"}));
  prompter.answerMessage(platform::Yes);
  QVERIFY(records::DeletePicture(b.db(), "Pub_CJImg", records::PicItem{2, "p", {}, "2K"}));
  // The question comes up for both calls, the refused one and the confirmed one.
  QCOMPARE(prompter.messageTexts(), QStringList(2, QStringLiteral("确实要删除选定的图片信息？")));
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg"), 1);
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ID = 1"), 1);
}

void TestPictureList::deletedThumbnailKeyIsNotHandedOutAgain() {
  RECORDS_OPEN(b);
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString src = WritePicFile(dir.filePath("in/c.jpg"), "c");
  testsupport::ScriptedPrompter prompter;
  // Two additions follow, and each asks for a name once.
  prompter.answerInput(QString());
  prompter.answerInput(QString());
  const auto first = records::AddPicture(b.db(), folders, GoodsPictures(1), src);
  QVERIFY(first);
  // With the table empty the next row may get the same ID again. A key made from the ID alone,
  // such as "1K", would then come back for a different picture.
  QVERIFY(b.exec("Delete From Pub_CJImg"));
  const auto second = records::AddPicture(b.db(), folders, GoodsPictures(1), src);
  QVERIFY(second);
  QVERIFY(second->key != first->key);
}

void TestPictureList::openWritesStoredContentIntoThePictureFolder() {
  RECORDS_OPEN(b);
  QTemporaryDir dir;
  const records::FileFolders folders{dir.filePath("Image"), {}, false, true};
  // The stored path leads to a folder that is not there. Only its file name is used, so the
  // content lands in Image/d.jpg.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 1}, {"ObjID", 5}, {"FilePath", "/far/away/d.jpg"}, {"ContB", QByteArray("stored")}}));
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 2}, {"ObjID", 5}, {"FilePath", "../../e.jpg"}}));
  testsupport::FakeShell shell;
  // The item carries no path, so the path has to come from the database row.
  QVERIFY(records::OpenPicture(b.db(), folders, "Pub_CJImg", records::PicItem{1, "d", {}, "1K"}));
  const QString copy = QDir(dir.filePath("Image")).filePath("d.jpg");
  // The shell gets the cleaned path of the fresh copy and not the path stored in the row.
  QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::cleanPath(copy))});
  QFile f(copy);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), QByteArray("stored"));
  // A stored path that climbs out is looked for in the picture folder by
  // its name: there is none and no content, so nothing is written or opened.
  QVERIFY(!records::OpenPicture(b.db(), folders, "Pub_CJImg", records::PicItem{2, "e", "../../e.jpg", "2K"}));
  // Still the one opening from the first picture.
  QCOMPARE(shell.opened.size(), 1);
}

void TestPictureList::thumbnailKeys() {
  // A key is the ID, then K, then an optional suffix. Reading it back takes the number before the
  // K, so 12KGoods gives 12 whatever follows.
  QCOMPARE(records::ThumbnailKey(12, {}), QStringLiteral("12K"));
  QCOMPARE(records::ThumbnailKey(12, QStringLiteral("Goods")), QStringLiteral("12KGoods"));
  QCOMPARE(records::IdOfThumbnailKey(QStringLiteral("12KGoods")), 12);
  QCOMPARE(records::IdOfThumbnailKey(QStringLiteral("7K")), 7);
}

TV_TEST_GUILESS_MAIN(TestPictureList)
#include "tst_picturelist.moc"
