// The picture list window part: the record's pictures as thumbnails with
// their names, a thumbnail drawn once per key, a missing file shown blank,
// and the commands acting on the selected picture.

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "records/PictureList.h"
#include "records/helpers/RecordsDb.h"
#include "records/ui/PictureListView.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Writes a 240x160 picture filled with one colour and with centred white text, and returns the
// path only when the save worked, so an empty string means failure. The folder is made first
// because QImage::save does not create missing folders. Calling it again with the same path
// replaces the file.
QString DrawPicture(const QString& path, const QColor& color, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QImage image(240, 160, QImage::Format_RGB32);
  image.fill(color);
  QPainter p(&image);
  p.setPen(Qt::white);
  p.setFont(QFont(QString(), 40));
  p.drawText(image.rect(), Qt::AlignCenter, text);
  p.end();
  return image.save(path) ? path : QString();
}

}  // namespace

class TestPictureListView : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsThumbnailsAndActsOnTheSelection();
};

void TestPictureListView::showsThumbnailsAndActsOnTheSelection() {
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QTemporaryDir dir;
  // Both calls run without a view object, so what they reset is shared by the process and has to
  // be cleared before the first view loads.
  records::ResetThumbnailKeys();
  records::ui::PictureListView::ClearThumbnails();
  const records::FileFolders folders{dir.filePath("Image"), {}, false, false};
  const QString red = DrawPicture(dir.filePath("Image/lobby.png"), QColor(180, 40, 40), "大堂");
  const QString blue = DrawPicture(dir.filePath("Image/pool.png"), QColor(30, 80, 170), "泳池");
  QVERIFY(!red.isEmpty() && !blue.isEmpty());
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 1}, {"ObjID", 4}, {"FileName", "大堂"}, {"FilePath", red}}));
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 2}, {"ObjID", 4}, {"FileName", "泳池"}, {"FilePath", blue}}));
  // Row 3 has no FileName and its file is never drawn, so it serves both the fallback to the base
  // name and the blank thumbnail.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 3}, {"ObjID", 4}, {"FilePath", dir.filePath("Image/gone.png")}}));

  records::ui::PictureListView view;
  records::PicListTarget target;
  target.table = QStringLiteral("Pub_CJImg");
  target.objId = 4;
  // The target has to be set before Reload, which lists the rows of the table whose ObjID is 4,
  // here all three.
  view.SetTarget(&b.db(), folders, target);
  view.Reload();
  QCOMPARE(view.count(), 3);
  QCOMPARE(view.item(2)->text(), QStringLiteral("gone"));  // no name: the file's base name
  QCOMPARE(view.iconSize(), QSize(128, 128));
  // A thumbnail is drawn once per key: a changed file shows the old one.
  const QImage before = records::ui::PictureListView::Thumbnail("1K", red).pixmap(128, 128).toImage();
  // Pixel (5, 5) lies near the corner, away from the centred text, so it shows the fill colour.
  QCOMPARE(before.pixelColor(5, 5), QColor(180, 40, 40));
  // The file is now green, yet the same key must still give the red thumbnail, even after a
  // Reload.
  QVERIFY(!DrawPicture(red, Qt::green, "x").isEmpty());
  view.Reload();
  QCOMPARE(records::ui::PictureListView::Thumbnail("1K", red).pixmap(128, 128).toImage().pixelColor(5, 5),
           QColor(180, 40, 40));
  // The missing file's thumbnail is blank.
  QCOMPARE(records::ui::PictureListView::Thumbnail("3K", {}).pixmap(128, 128).toImage().pixelColor(64, 64), QColor(Qt::white));

  view.resize(520, 220);
  view.show();
  // Row 1 is the second picture, ID 2. Every command below works on this selection.
  view.setCurrentRow(1);
  const QString artifacts = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(artifacts);
  QVERIFY(view.grab().save(artifacts + QStringLiteral("/picture-list.png")));

  // The commands act on the selected picture.
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QCOMPARE(view.SelectedPic().id, 2);
  // The answer is queued before the command, because RenameSelected asks for the new name while it
  // runs.
  prompter.answerInput(QStringLiteral("室内泳池"));
  view.RenameSelected();
  QCOMPARE(view.item(1)->text(), QStringLiteral("室内泳池"));
  QCOMPARE(b.scalar("Select FileName From Pub_CJImg Where ID = 2").toString(), QStringLiteral("室内泳池"));
  view.OpenSelected();
  // The rename changed FileName but not the stored path, so the file opened is still pool.png.
  QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::cleanPath(blue))});
  prompter.answerMessage(platform::Yes);
  view.DeleteSelected();
  QCOMPARE(view.count(), 2);
  // The deleted row has to leave the table as well as the list, which leaves pictures 1 and 3.
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 4"), 2);
}

TV_TEST_MAIN(TestPictureListView)
#include "tst_picturelistview.moc"
