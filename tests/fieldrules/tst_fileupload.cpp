// The file button's upload: without the share the field takes the full
// path; with it the document is copied into the record's folder under the
// share (created when missing), replacing the record's file of that name
// only once the copy is whole; into the share's own folder under a free
// name; a record folder that climbs out of the share is refused with
// nothing copied.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fieldrules/FileUpload.h"
#include "support/TestRegistry.h"

namespace {

QString WriteUploadSource(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
  return path;
}

QByteArray ReadUploaded(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestFileUpload : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void withoutTheShareTheFullPath();
  void intoTheRecordsFolderReplacingItsName();
  void intoTheSharesFolderUnderAFreeName();
  void failedCopyKeepsTheOldFile();
  void folderOutsideTheShareRefused_data();
  void folderOutsideTheShareRefused();
};

void TestFileUpload::withoutTheShareTheFullPath() {
  QTemporaryDir dir;
  const QString source = WriteUploadSource(dir.filePath("docs/report.final.doc"), "v1");
  const fieldrules::FileUpload up = fieldrules::UploadChosenFile({dir.filePath("Image"), {}, false, false}, source, {});
  QVERIFY(up.ok);
  QCOMPARE(up.fieldText, source);
  QCOMPARE(up.fileExt, QStringLiteral("doc"));
  QCOMPARE(up.fileName, QStringLiteral("report.final"));
  QVERIFY(up.relPath.isEmpty());
}

void TestFileUpload::intoTheRecordsFolderReplacingItsName() {
  QTemporaryDir dir;
  const QString share = dir.filePath("share");
  QVERIFY(QDir().mkpath(share));
  const records::FileFolders folders{dir.filePath("Image"), share, true, false};
  const QString first = WriteUploadSource(dir.filePath("docs/report.final.doc"), "first");
  fieldrules::FileUpload up = fieldrules::UploadChosenFile(folders, first, QStringLiteral("equip/001"));
  QVERIFY2(up.ok, qPrintable(up.error));
  QCOMPARE(up.fieldText, QStringLiteral("report.final.doc"));
  QCOMPARE(up.relPath, QStringLiteral("equip/001"));
  QCOMPARE(ReadUploaded(share + QStringLiteral("/equip/001/report.final.doc")), QByteArray("first"));
  // The record's new version of the document replaces its old one, and no
  // temporary copy stays behind.
  const QString second = WriteUploadSource(dir.filePath("other/report.final.doc"), "second");
  up = fieldrules::UploadChosenFile(folders, second, QStringLiteral("equip/001"));
  QVERIFY2(up.ok, qPrintable(up.error));
  QCOMPARE(up.fieldText, QStringLiteral("report.final.doc"));
  QCOMPARE(ReadUploaded(share + QStringLiteral("/equip/001/report.final.doc")), QByteArray("second"));
  QCOMPARE(QDir(share + QStringLiteral("/equip/001")).entryList(QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("report.final.doc")});
}

void TestFileUpload::intoTheSharesFolderUnderAFreeName() {
  QTemporaryDir dir;
  const QString share = dir.filePath("share");
  QVERIFY(QDir().mkpath(share));
  const records::FileFolders folders{dir.filePath("Image"), share, true, false};
  const QString first = WriteUploadSource(dir.filePath("docs/report.final.doc"), "first");
  fieldrules::FileUpload up = fieldrules::UploadChosenFile(folders, first, {});
  QVERIFY2(up.ok, qPrintable(up.error));
  QCOMPARE(up.fieldText, QStringLiteral("report.final.doc"));
  QVERIFY(up.relPath.isEmpty());
  // The share's own folder is every record's: a taken name is kept.
  const QString second = WriteUploadSource(dir.filePath("other/report.final.doc"), "second");
  up = fieldrules::UploadChosenFile(folders, second, {});
  QVERIFY2(up.ok, qPrintable(up.error));
  QCOMPARE(up.fieldText, QStringLiteral("report.final_1.doc"));
  QCOMPARE(up.fileName, QStringLiteral("report.final"));
  QCOMPARE(ReadUploaded(share + QStringLiteral("/report.final.doc")), QByteArray("first"));
  QCOMPARE(ReadUploaded(share + QStringLiteral("/report.final_1.doc")), QByteArray("second"));
}

void TestFileUpload::failedCopyKeepsTheOldFile() {
  QTemporaryDir dir;
  const QString share = dir.filePath("share");
  const QString folder = share + QStringLiteral("/equip/001");
  QVERIFY(QDir().mkpath(folder));
  QVERIFY(!WriteUploadSource(folder + QStringLiteral("/a.doc"), "old").isEmpty());
  // A source that cannot be read: nothing replaces the record's file.
  const fieldrules::FileUpload up =
      fieldrules::UploadChosenFile({{}, share, true, false}, dir.filePath("docs/missing/a.doc"), QStringLiteral("equip/001"));
  QVERIFY(!up.ok);
  QVERIFY(!up.error.isEmpty());
  QCOMPARE(ReadUploaded(folder + QStringLiteral("/a.doc")), QByteArray("old"));
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.doc")});
}

void TestFileUpload::folderOutsideTheShareRefused_data() {
  QTest::addColumn<QString>("relPath");
  QTest::newRow("climbing") << "../x";
  QTest::newRow("climbing inside") << "equip/../../x";
  QTest::newRow("absolute") << "/tmp/x";
}

void TestFileUpload::folderOutsideTheShareRefused() {
  QFETCH(QString, relPath);
  QTemporaryDir dir;
  const QString share = dir.filePath("share/inner");
  QVERIFY(QDir().mkpath(share));
  const QString source = WriteUploadSource(dir.filePath("docs/a.doc"), "x");
  const fieldrules::FileUpload up = fieldrules::UploadChosenFile({{}, share, true, false}, source, relPath);
  QVERIFY(!up.ok);
  QVERIFY(up.error.contains(relPath));
  QVERIFY(!QFileInfo::exists(dir.filePath("share/x/a.doc")));
  QVERIFY(!QFileInfo::exists(dir.filePath("share/inner/x/a.doc")));
}

TV_TEST_GUILESS_MAIN(TestFileUpload)
#include "tst_fileupload.moc"
