// The gallery page of an attachment tab on a web server: the web base, the
// kind of each file, encoded addresses, escaped names, and no address for a
// folder that climbs out of the base.

#include <QtTest>

#include <QTemporaryDir>

#include "records/GalleryPage.h"
#include "support/TestRegistry.h"

// Compares, as exact strings, what the records functions make of a server name and of file entries
// given as folder, name and extension. The text from WebBase is the base that FileAddress and
// GalleryPageText put in front of each file, so the page and address tests build it first. Slots
// with a _data twin run once for each row of it. Only the write test touches the disk, inside a
// temporary folder that removes itself.
class TestGalleryPage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void webBase_data();
  void webBase();
  void kinds_data();
  void kinds();
  void pageCellsEscapedAndEncoded();
  void emptyPageAndWrite();
  void climbingFolderGetsNoAddress();
};

void TestGalleryPage::webBase_data() {
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("base");
  QTest::newRow("with scheme") << "http://files.local/pics" << "http://files.local/pics";
  QTest::newRow("secure") << "https://files.local" << "https://files.local";
  QTest::newRow("without scheme") << "files.local" << "http://files.local";
  QTest::newRow("capital scheme gets one in front") << "HTTP://a" << "http://HTTP://a";
  QTest::newRow("one trailing slash goes") << "http://a/" << "http://a";
  QTest::newRow("of two, one stays") << "http://a//" << "http://a/";
}

void TestGalleryPage::webBase() {
  QFETCH(QString, server);
  QFETCH(QString, base);
  QCOMPARE(records::WebBase(server), base);
}

void TestGalleryPage::kinds_data() {
  QTest::addColumn<QString>("ext");
  // The kind travels as an int, so the enum needs no metatype of its own to be a test column.
  QTest::addColumn<int>("kind");
  QTest::newRow("picture") << "png" << int(records::GalleryKind::Picture);
  QTest::newRow("picture in capitals") << "JPG" << int(records::GalleryKind::Picture);
  QTest::newRow("video") << "mp4" << int(records::GalleryKind::Video);
  QTest::newRow("document") << "docx" << int(records::GalleryKind::Document);
  QTest::newRow("no extension") << "" << int(records::GalleryKind::Document);
}

void TestGalleryPage::kinds() {
  QFETCH(QString, ext);
  QFETCH(int, kind);
  QCOMPARE(int(records::KindOfExtension(ext)), kind);
}

void TestGalleryPage::pageCellsEscapedAndEncoded() {
  const QString base = records::WebBase("files.local");
  const QString page = records::GalleryPageText(
      base, {{"member/M01", "<b>", "jpg"}, {"docs", "合同 a", "pdf"}, {"v", "clip", "MP4"}});
  // The name cell is escaped as HTML, so "<b>" shows as text and opens no tag.
  QVERIFY2(page.contains(QStringLiteral("<td>&lt;b&gt;.jpg </td>")), qPrintable(page));
  QVERIFY(!page.contains(QStringLiteral("<b>")));
  // The same name is percent-encoded inside an address, < to %3C and > to %3E, while the slash
  // within the folder "member/M01" stays a separator.
  QVERIFY2(page.contains(QStringLiteral("href=\"http://files.local/member/M01/%3Cb%3E.jpg\"")), qPrintable(page));
  QVERIFY(page.contains(QStringLiteral("src=\"http://files.local/member/M01/%3Cb%3E.jpg\" border=0 alt=\"点击查看大图\"")));
  // Characters outside ASCII go out as their UTF-8 bytes: 合 is E5 90 88, 同 is E5 90 8C, and the
  // blank becomes %20.
  QVERIFY2(page.contains(QStringLiteral("href=\"http://files.local/docs/%E5%90%88%E5%90%8C%20a.pdf\"")), qPrintable(page));
  // A picture is its own thumbnail. Documents and videos show a fixed image from the root of the
  // base instead, whatever folder the file is in.
  QVERIFY(page.contains(QStringLiteral("src=\"http://files.local/word.jpg\" border=0 alt=\"点击查看相应文档\"")));
  QVERIFY(page.contains(QStringLiteral("src=\"http://files.local/video.jpg\" border=0 alt=\"点击查看视频\"")));
  QVERIFY(page.startsWith(QStringLiteral("<table><tr><td><a ")));
  // Three files make six cells, a linked image and a name for each.
  QCOMPARE(page.count(QStringLiteral("<td>")), 6);
}

void TestGalleryPage::emptyPageAndWrite() {
  const QString page = records::GalleryPageText(records::WebBase("a"), {});
  // Both table rows are written even when there are no files to fill them.
  QCOMPARE(page, QStringLiteral("<table><tr></tr><tr></tr></table>"));
  QTemporaryDir dir;
  const QString file = dir.filePath("index.html");
  QVERIFY(records::WriteGalleryPage(file, QStringLiteral("old")));
  // The second write must replace the first; had it appended, "old" would still lead the file.
  QVERIFY(records::WriteGalleryPage(file, page));
  QFile f(file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(f.readAll()), page + QLatin1Char('\n'));
}

void TestGalleryPage::climbingFolderGetsNoAddress() {
  const QString base = records::WebBase("files.local/pics");
  // The address comes back empty for such a folder; it is not tidied into a usable one.
  QVERIFY(records::FileAddress(base, {"../x", "a", "jpg"}).isEmpty());
  // Separators in a name are encoded and stay inside the name.
  QCOMPARE(records::FileAddress(base, {"x", "../../y", "jpg"}).toString(QUrl::FullyEncoded),
           QStringLiteral("http://files.local/pics/x/..%2F..%2Fy.jpg"));
  // A base that is not a web address yields no address, even with a harmless folder.
  QVERIFY(records::FileAddress(QStringLiteral("javascript:alert(1)"), {"x", "a", "jpg"}).isEmpty());
  QCOMPARE(records::FileAddress(base, {"x", "a", "jpg"}).toString(), QStringLiteral("http://files.local/pics/x/a.jpg"));
  // The refused folder must not reach the page in any form, neither as a link nor as text.
  QVERIFY(!records::GalleryPageText(base, {{"../x", "a", "jpg"}}).contains(QStringLiteral("..")));
}

TV_TEST_GUILESS_MAIN(TestGalleryPage)
#include "tst_gallerypage.moc"
