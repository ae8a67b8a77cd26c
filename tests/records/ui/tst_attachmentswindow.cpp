// The attachment window the list, bill and goods windows open: the record's
// files in three pages (thumbnails, gallery, grid in the attachment layout),
// the page kept as the browse mode, deletes and opening from the grid, and
// the refusals of a record not saved yet and of a table name that is not
// plain.

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "records/PictureList.h"
#include "records/helpers/RecordsDb.h"
#include "records/ui/GalleryView.h"
#include "records/ui/PictureListView.h"
#include "records/ui/dlgAttachments.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Writes a plain 200 by 140 picture and returns its path, or an empty string when saving failed.
// The folder is made first because QImage::save does not create it.
QString PaintFile(const QString& path, const QColor& color) {
  QDir().mkpath(QFileInfo(path).path());
  QImage image(200, 140, QImage::Format_RGB32);
  image.fill(color);
  return image.save(path) ? path : QString();
}

// Saves a picture of the window among the build's test artifacts for looking at; nothing compares
// it. A failed save marks the test as failed but returns only from this helper, so the caller goes
// on.
void ShootAttachments(QWidget& w, const QString& name) {
  const QString artifacts = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(artifacts);
  QVERIFY(w.grab().save(artifacts + QLatin1Char('/') + name));
}

}  // namespace

// OpenAttachments runs its dialog modally, so the checks on the window sit in a handler that
// receives the dialog while the call is still in progress. The fake shell and the scripted
// prompter take the place of the desktop and the user. One test walks through the three pages of a
// record, the other expects that no dialog appears at all.
class TestAttachmentsWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void threePagesOfOneRecord();
  void unsavedRecordOrForeignTableOpensNothing();
};

void TestAttachmentsWindow::threePagesOfOneRecord() {
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QTemporaryDir dir;
  // The photo folder is a global setting, so the old value is kept and put back at the end.
  const QString photoBefore = core::gDftPathPhoto;
  core::gDftPathPhoto = dir.filePath(QStringLiteral("Image"));
  // Thumbnail keys and pictures outlive a single window, so both are cleared before the new files
  // are shown.
  records::ResetThumbnailKeys();
  records::ui::PictureListView::ClearThumbnails();
  const QString red = PaintFile(dir.filePath("Image/lobby.png"), QColor(180, 40, 40));
  const QString blue = PaintFile(dir.filePath("Image/pool.png"), QColor(30, 80, 170));
  QVERIFY(!red.isEmpty() && !blue.isEmpty());
  // OrderNo runs against the IDs here: record 2 has number 1 and must be listed first, which a
  // listing by ID would get wrong.
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 1}, {"ObjID", 5}, {"OrderNo", 2}, {"FileName", "大堂"}, {"FileExt", "png"},
                                     {"FilePath", red}, {"EmpMan", "张三"}}));
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 2}, {"ObjID", 5}, {"OrderNo", 1}, {"FileName", "泳池"}, {"FileExt", "png"},
                                     {"FilePath", blue}, {"EmpMan", "李四"}}));
  // Belongs to record 6, so it must neither show up in the window for record 5 nor be touched by
  // the delete.
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 3}, {"ObjID", 6}, {"OrderNo", 1}, {"FileName", "别的单据"}, {"FilePath", red}}));
  params::gImgBrowMode = QStringLiteral("2");

  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  // A failed check in the handler leaves only the handler, and a handler that never ran would
  // check nothing. The count afterwards proves that it ran exactly once.
  int shown = 0;
  {
    // The inner block limits the handler's life to this one opening.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      ++shown;
      auto* w = qobject_cast<records::ui::dlgAttachments*>(&d);
      QVERIFY(w);
      QCOMPARE(w->windowTitle(), QStringLiteral("客房预定 - 附件"));
      // The grid page, as the browse mode says: layout 1002, OrderNo first.
      QCOMPARE(w->Page(), 2);
      grid::FlexGrid* g = w->Grid();
      QCOMPARE(g->Rows() - g->FixedRows(), 2);
      const int name = g->ColIndex(QStringLiteral("FileName"));
      QVERIFY(name >= 0);
      QCOMPARE(g->TextMatrix(0, name), QStringLiteral("文件名"));
      QCOMPARE(g->TextMatrix(g->FixedRows(), name), QStringLiteral("泳池"));
      w->resize(760, 420);
      w->show();
      ShootAttachments(*w, QStringLiteral("attachments-grid.png"));
      // Open from the grid: the checked file.
      g->setRow(g->FixedRows());
      w->Command(QStringLiteral("find"));
      QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::cleanPath(blue))});

      // Thumbnails; the page becomes the browse mode.
      w->SetPage(0);
      // The mode changes as soon as the page does, not only when the window closes.
      QCOMPARE(params::gImgBrowMode, QStringLiteral("0"));
      QCOMPARE(w->Pictures()->count(), 2);
      ShootAttachments(*w, QStringLiteral("attachments-pictures.png"));

      // The gallery page names the files, escaped.
      w->SetPage(1);
      QVERIFY(w->Gallery()->toHtml().contains(QStringLiteral("泳池")));
      ShootAttachments(*w, QStringLiteral("attachments-gallery.png"));

      // Delete from the grid after the question.
      w->SetPage(2);
      g->setRow(g->FixedRows() + 1);
      // The answer has to be queued before the command, because the delete asks its question while
      // the command runs.
      prompter.answerMessage(platform::Yes);
      w->Command(QStringLiteral("delete"));
      // Ends the modal run so that OpenAttachments can return; it reports true although the dialog
      // was rejected.
      d.reject();
    });
    QVERIFY(records::ui::OpenAttachments(nullptr, b.session(),
                                         {QStringLiteral("Hotel_OrderFJ"), 5, QStringLiteral("客房预定")}));
  }
  QCOMPARE(shown, 1);
  // Of the two files of record 5, the second row is gone and one remains.
  QCOMPARE(b.count("Select Count(*) From Hotel_OrderFJ Where ObjID = 5"), 1);
  QCOMPARE(b.count("Select Count(*) From Hotel_OrderFJ Where ObjID = 6"), 1);
  params::gImgBrowMode = QStringLiteral("1");
  core::gDftPathPhoto = photoBefore;
}

void TestAttachmentsWindow::unsavedRecordOrForeignTableOpensNothing() {
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  int shown = 0;
  core::Modal::ScopedHandler answer([&](QDialog& d) {
    ++shown;
    // Closes a dialog that should not have come up, so the test fails on the count instead of
    // waiting for a user.
    d.reject();
  });
  // A record ID of 0 means not saved yet, so there is nothing the files could belong to.
  QVERIFY(!records::ui::OpenAttachments(nullptr, b.session(), {QStringLiteral("Hotel_OrderFJ"), 0, {}}));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请先保存，再管理附件！"));
  // The space makes this more than a plain table name, so it is refused although it starts with a
  // real one.
  QVERIFY(!records::ui::OpenAttachments(nullptr, b.session(), {QStringLiteral("Hotel_OrderFJ x"), 5, {}}));
  // This name is plain but no such table exists, which gets a message of its own with the name in
  // it.
  QVERIFY(!records::ui::OpenAttachments(nullptr, b.session(), {QStringLiteral("NoSuchFJ"), 5, {}}));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("附件表[NoSuchFJ]不存在！"));
  QCOMPARE(shown, 0);
}

TV_TEST_MAIN(TestAttachmentsWindow)
#include "tst_attachmentswindow.moc"
