// The gallery shown in the attachment tab: the page written and shown with
// the names escaped, and a click handing only web addresses to the shell.

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "records/ui/GalleryView.h"
#include "support/FakeShell.h"
#include "support/TestRegistry.h"

class TestGalleryView : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsThePageAndOpensOnlyWebAddresses();
};

void TestGalleryView::showsThePageAndOpensOnlyWebAddresses() {
  QTemporaryDir dir;
  const QString page = dir.filePath("index.html");
  records::ui::GalleryView view;
  QVERIFY(view.LoadHttpPic(QStringLiteral("files.local"),
                           {{"member/M01", "<b>", "jpg"}, {"docs", "合同", "pdf"}}, page));
  QVERIFY(QFileInfo::exists(page));
  // The name is text in the page, not markup.
  QVERIFY2(view.toPlainText().contains(QStringLiteral("<b>.jpg")), qPrintable(view.toPlainText()));
  QVERIFY(view.toPlainText().contains(QStringLiteral("合同.pdf")));
  view.resize(360, 200);
  view.show();
  const QString artifacts = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(artifacts);
  QVERIFY(view.grab().save(artifacts + QStringLiteral("/gallery.png")));

  testsupport::FakeShell shell;
  Q_EMIT view.anchorClicked(QUrl(QStringLiteral("http://files.local/docs/%E5%90%88%E5%90%8C.pdf")));
  Q_EMIT view.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  Q_EMIT view.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
  QCOMPARE(shell.opened, QList<QUrl>{QUrl(QStringLiteral("http://files.local/docs/%E5%90%88%E5%90%8C.pdf"))});
}

TV_TEST_MAIN(TestGalleryView)
#include "tst_galleryview.moc"
