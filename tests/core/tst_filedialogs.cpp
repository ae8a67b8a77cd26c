/*
 * Checks the path helpers of core::mdlFile and its file and folder dialogs without opening a
 * window. A test queues answers in the ScriptedPrompter, calls the dialog function, then reads
 * from asked() what the dialog was given: filter, title, starting folder and file name. With no
 * answer queued, the dialog counts as cancelled. init() gives each default folder global its own
 * path, so the starting folder tells which of them was chosen.
 */
#include <QtTest>

#include "core/Globals.h"
#include "core/mdlFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::AskedPrompt;

namespace {
// Filters are pairs of label and pattern separated by bars. The leading bar lets this pair be
// appended to another filter.
const QString kAll = QStringLiteral("|所有文件(*.*)|*.*");
// Shared by the save kind tab and the open kind fmt, which must offer the same list.
const QString kReport = QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAll;
const QString kPics = QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAll;
}  // namespace

class TestFileDialogs : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<testsupport::TempProgramFolder> folder_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;

 private Q_SLOTS:
  void init();
  void cleanup();

  void parentFolderOf_data();
  void parentFolderOf();
  void parentOfEmptyPathIsAboveTheProgramFolder();
  void joinPath_data();
  void joinPath();
  void joinPathInsideRefusesToClimbOut();
  void createFolderTreeMakesAllLevels();

  void saveKinds_data();
  void saveKinds();
  void openKinds_data();
  void openKinds();
  void reportFolderWinsForReportKinds();
  void multipleFilesAreJoinedWithNul();
  void cancelGivesEmptyText();
  void readOnlyFileAsksBeforeOverwrite();
  void folderPickers();
};

void TestFileDialogs::init() {
  // Rebuilt for each test and data row, so asked() starts empty and index 0 is the first dialog of
  // that case.
  folder_ = std::make_unique<testsupport::TempProgramFolder>();
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
  // These folders are not created here; they are only compared as text. The globals are set again
  // before every case, and cleanup() leaves them as they are.
  gDftPathWork = "/dft/work";
  gDftPathOutput = "/dft/output";
  gDftPathRpt = "/dft/report";
  gDftPathBackup = "/dft/backup";
  gDftPathMtl = "/dft/price";
  gDftPathPhoto = "/dft/photo";
}

void TestFileDialogs::cleanup() {
  // Released in the reverse order of init().
  prompter_.reset();
  folder_.reset();
}

void TestFileDialogs::parentFolderOf_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("parent");
  QTest::newRow("file") << "/a/b/c.txt" << "/a/b";
  // A slash at the end is dropped before the last part is cut off, so "/a/b/" gives "/a" and not
  // "/a/b".
  QTest::newRow("folder with trailing slash") << "/a/b/" << "/a";
  QTest::newRow("top folder") << "/a" << "/";
  // A bare name has no parent and gives empty text, unlike an empty path, which is tested
  // separately.
  QTest::newRow("bare name") << "name.txt" << "";
  QTest::newRow("relative") << "a/b" << "a";
  QTest::newRow("network form keeps both slashes") << "//srv/share/dir" << "//srv/share";
}

void TestFileDialogs::parentFolderOf() {
  QFETCH(QString, path);
  QFETCH(QString, parent);
  QCOMPARE(mdlFile::ParentFolderOf(path), parent);
}

void TestFileDialogs::parentOfEmptyPathIsAboveTheProgramFolder() {
  // An empty path stands for the program folder, so the result is the folder that contains it.
  QCOMPARE(mdlFile::ParentFolderOf(QString()), QFileInfo(folder_->path()).absolutePath());
}

void TestFileDialogs::joinPath_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("joined");
  QTest::newRow("plain") << "/a" << "b" << "/a/b";
  QTest::newRow("trailing slash") << "/a/" << "b" << "/a/b";
  // An empty folder still gets the separator, which turns a relative name into a path from the
  // root.
  QTest::newRow("empty folder") << "" << "b" << "/b";
}

void TestFileDialogs::joinPath() {
  QFETCH(QString, folder);
  QFETCH(QString, name);
  QFETCH(QString, joined);
  QCOMPARE(mdlFile::JoinPath(folder, name), joined);
}

// The name must stay below the base folder. Otherwise the result is empty text, which a caller has
// to check before using it as a path.
void TestFileDialogs::joinPathInsideRefusesToClimbOut() {
  const QString base = folder_->path() + "/Data";
  QCOMPARE(mdlFile::JoinPathInside(base, "pic/1.jpg"), base + "/pic/1.jpg");
  QCOMPARE(mdlFile::JoinPathInside(base, "../SysInfo.ini"), QString());
  QCOMPARE(mdlFile::JoinPathInside(base, "/etc/passwd"), QString());
  // Goes one level down and two up, so it ends beside Data although it starts with a folder inside
  // it.
  QCOMPARE(mdlFile::JoinPathInside(base, "a/../../x"), QString());
}

void TestFileDialogs::createFolderTreeMakesAllLevels() {
  // None of the three levels exists yet, and one has a name outside ASCII.
  const QString deep = folder_->path() + QStringLiteral("/one/二/three");
  QVERIFY(mdlFile::CreateFolderTree(deep));
  QVERIFY(QFileInfo(deep).isDir());
  QVERIFY(mdlFile::CreateFolderTree(deep));  // already there
  bool ok = false;
  // The slash at the end of the folder must not be doubled in the joined path.
  QCOMPARE(mdlFile::JoinPathAndCreate(folder_->path() + "/Backup/", "2026", &ok), folder_->path() + "/Backup/2026");
  QVERIFY(ok);
  QVERIFY(QFileInfo(folder_->path() + "/Backup/2026").isDir());
  // A file in the way cannot become a folder.
  QVERIFY(folder_->writeFile("blocker", "x"));
  QVERIFY(!mdlFile::CreateFolderTree(folder_->path() + "/blocker/sub"));
  // ok is still true from the earlier call, so finding it false shows that it is written on
  // failure too.
  mdlFile::JoinPathAndCreate(folder_->path() + "/blocker", "sub", &ok);
  QVERIFY(!ok);
}

// Each row gives the suggested name, the kind and the caller's title, followed by the four values
// that the dialog should receive.
void TestFileDialogs::saveKinds_data() {
  QTest::addColumn<QString>("suggested");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("dialogTitle");
  QTest::addColumn<QString>("initialFolder");
  QTest::addColumn<QString>("fileName");
  QTest::newRow("grd") << "style.grd" << "grd" << "" << QStringLiteral("设计样式文件(*.grd)|*.grd") + kAll
                       << QStringLiteral("另存为...") << "/dft/work" << "style.grd";
  // The kind is matched in any letter case, and a title from the caller replaces the standard one.
  QTest::newRow("XLS as xls, own title") << "out.xls" << "XLS" << QStringLiteral("导出") << QStringLiteral("电子表格文件(*.xls)|*.xls") + kAll
                                         << QStringLiteral("导出") << "/dft/output" << "out.xls";
  QTest::newRow("csv") << "" << "csv" << "" << QStringLiteral("电子表格文件(*.csv)|*.csv") + kAll << QStringLiteral("另存为...")
                       << "/dft/output" << "";
  QTest::newRow("tab, bare name") << "r.tab" << "tab" << "" << kReport << QStringLiteral("另存为...") << "/dft/report" << "r.tab";
  QTest::newRow("bak") << "" << "bak" << "" << QStringLiteral("备份文件(*.bak)|*.bak") + kAll << QStringLiteral("另存为...")
                       << "/dft/backup" << "";
  QTest::newRow("bmp") << "" << "bmp" << "" << QStringLiteral("位图文件(*.bmp)|*.bmp") + kAll << QStringLiteral("另存为...")
                       << "/dft/backup" << "";
  QTest::newRow("mtl") << "" << "mtl" << "" << QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAll << QStringLiteral("另存为...")
                       << "/dft/price" << "";
  // A slash at the end marks the suggestion as a folder: the dialog starts there, with no file
  // name and without the default folder of the kind.
  QTest::newRow("folder given") << "/srv/out/" << "xls" << "" << QStringLiteral("电子表格文件(*.xls)|*.xls") + kAll
                                << QStringLiteral("另存为...") << "/srv/out" << "";
  // A full path is split: its folder becomes the starting folder and its last part the file name.
  QTest::newRow("path given") << "/srv/out/a.mdb" << "mdb" << "" << QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAll
                              << QStringLiteral("另存为...") << "/srv/out" << "a.mdb";
  // An unknown kind still opens the dialog, but with no filter and no starting folder.
  QTest::newRow("unknown kind") << "a.xyz" << "xyz" << "" << "" << QStringLiteral("另存为...") << "" << "a.xyz";
}

void TestFileDialogs::saveKinds() {
  QFETCH(QString, suggested);
  QFETCH(QString, kind);
  QFETCH(QString, title);
  QFETCH(QString, filter);
  QFETCH(QString, dialogTitle);
  QFETCH(QString, initialFolder);
  QFETCH(QString, fileName);
  prompter_->answerFiles({folder_->path() + "/chosen"});
  QCOMPARE(mdlFile::ShowSaveFileDialog(suggested, kind, title), folder_->path() + "/chosen");
  // Exactly one prompt: no file was written at the chosen path, so there is no question about
  // overwriting.
  QCOMPARE(prompter_->asked().size(), 1);
  const AskedPrompt& a = prompter_->asked().first();
  QCOMPARE(a.kind, AskedPrompt::Files);
  QVERIFY(a.save);
  QCOMPARE(a.filter, filter);
  QCOMPARE(a.title, dialogTitle);
  QCOMPARE(a.initialFolder, initialFolder);
  QCOMPARE(a.fileName, fileName);
}

void TestFileDialogs::openKinds_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("initialFolder");
  const QString open = QStringLiteral("打开");
  QTest::newRow("grd") << "grd" << QStringLiteral("设计样式文件(*.grd)|*.grd") + kAll << open << "/dft/work";
  // This list and that of xls_mdb do not end with the entry for all files, unlike the other known
  // kinds.
  QTest::newRow("bmp") << "bmp" << QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg") << open << "/dft/work";
  QTest::newRow("mdb") << "MDB" << QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAll << QStringLiteral("Access数据库") << "/dft/work";
  QTest::newRow("xls") << "xls" << QStringLiteral("电子表格文件(*.xls)|*.xls") + kAll << QStringLiteral("电子表格文件") << "/dft/work";
  QTest::newRow("sys") << "sys" << QStringLiteral("系统文件(*.sys)|*.sys") + kAll << open << "/dft/work";
  QTest::newRow("mtl") << "mtl" << QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAll << QStringLiteral("商品价格文件") << "/dft/price";
  QTest::newRow("ini") << "ini" << QStringLiteral("INI文件(*.ini)|*.ini") + kAll << open << "/dft/work";
  QTest::newRow("txt") << "txt" << QStringLiteral("文本文件(*.txt)|*.txt") + kAll << QStringLiteral("文本文件") << "/dft/backup";
  QTest::newRow("rtf") << "rtf" << QStringLiteral("RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAll << open << "/dft/work";
  QTest::newRow("doc") << "doc" << QStringLiteral("Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAll << open
                       << "/dft/work";
  QTest::newRow("xls_mdb") << "xls_mdb" << QStringLiteral("电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb") << open << "/dft/work";
  QTest::newRow("fmt") << "fmt" << kReport << open << "/dft/report";
  QTest::newRow("bak") << "bak" << QStringLiteral("备份文件(*.bak)|*.bak") + kAll << QStringLiteral("选用备份文件") << "/dft/backup";
  QTest::newRow("jpg") << "jpg" << QStringLiteral("图片文件(*.jpg)|*.jpg") + kAll << QStringLiteral("选用图片文件") << "/dft/photo";
  QTest::newRow("pic") << "pic" << kPics << QStringLiteral("选用图片文件") << "/dft/photo";
  // Same filter and title as pic, but the starting folder stays empty.
  QTest::newRow("picex has no folder") << "picex" << kPics << QStringLiteral("选用图片文件") << "";
  // csv is known to the save dialog only, so here it is treated like an unknown kind and gets the
  // general title.
  QTest::newRow("csv is no open kind") << "csv" << "" << open << "";
}

void TestFileDialogs::openKinds() {
  QFETCH(QString, kind);
  QFETCH(QString, filter);
  QFETCH(QString, title);
  QFETCH(QString, initialFolder);
  prompter_->answerFiles({"/x/a.file"});
  // The suggestion has no folder part, so the starting folder comes from the kind. The name itself
  // is not passed on: fileName stays empty, unlike in the save dialog.
  QCOMPARE(mdlFile::ShowOpenFileDialog("name.only", kind), QStringLiteral("/x/a.file"));
  const AskedPrompt& a = prompter_->asked().first();
  QVERIFY(!a.save);
  QCOMPARE(a.filter, filter);
  QCOMPARE(a.title, title);
  QCOMPARE(a.initialFolder, initialFolder);
  QCOMPARE(a.fileName, QString());
}

void TestFileDialogs::reportFolderWinsForReportKinds() {
  // No answers are queued, so all three dialogs are cancelled, but what they were asked is still
  // recorded. The fourth argument is the report folder. For rpt it wins over the folder of the
  // suggested path; without it that path's folder is used; for grd it is ignored.
  mdlFile::ShowOpenFileDialog("/other/place/r.tab", "rpt", false, "/reports/group1");
  mdlFile::ShowOpenFileDialog("/other/place/r.tab", "rpt");
  mdlFile::ShowOpenFileDialog("/other/place/a.grd", "grd", false, "/reports/group1");
  QCOMPARE(prompter_->asked().at(0).initialFolder, QStringLiteral("/reports/group1"));
  QCOMPARE(prompter_->asked().at(1).initialFolder, QStringLiteral("/other/place"));
  QCOMPARE(prompter_->asked().at(2).initialFolder, QStringLiteral("/other/place"));
}

void TestFileDialogs::multipleFilesAreJoinedWithNul() {
  prompter_->answerFiles({"/pics/a.jpg", "/pics/b.jpg", "/pics/c.png"});
  const QString result = mdlFile::ShowOpenFileDialog("", "pic", true);
  // Several files come back as the folder followed by the bare names, with a NUL between the
  // parts. The QChar(0) pieces are added one by one because a plain C string would end at the
  // first NUL.
  QCOMPARE(result, QStringLiteral("/pics") + QChar(0) + "a.jpg" + QChar(0) + "b.jpg" + QChar(0) + "c.png");
  prompter_->answerFiles({"/pics/one.jpg"});
  // A single file is returned as a full path without any NUL, even when several were allowed, so a
  // caller has to handle both forms.
  QCOMPARE(mdlFile::ShowOpenFileDialog("", "pic", true), QStringLiteral("/pics/one.jpg"));
}

void TestFileDialogs::cancelGivesEmptyText() {
  // No answer is queued, so both dialogs are cancelled. The suggested name must not be returned as
  // if it had been chosen.
  QCOMPARE(mdlFile::ShowSaveFileDialog("a.xls", "xls"), QString());
  QCOMPARE(mdlFile::ShowOpenFileDialog("a.xls", "xls"), QString());
}

void TestFileDialogs::readOnlyFileAsksBeforeOverwrite() {
  const QString path = folder_->path() + "/locked.xls";
  QVERIFY(folder_->writeFile("locked.xls", "x"));
  // Without write permission for the owner the file counts as read-only, which leads to the
  // question.
  QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const QString question = '[' + path + QStringLiteral("]是一个只读文件,是否强行覆盖它?");

  // The save dialog takes the file answer first, then the question takes the message answer.
  prompter_->answerFiles({path});
  prompter_->answerMessage(platform::No);
  // Answering No gives the same empty text as cancelling the dialog, so a caller cannot tell the
  // two apart.
  QCOMPARE(mdlFile::ShowSaveFileDialog("a.xls", "xls"), QString());
  // Index 0 is the save dialog itself and index 1 the question that followed it.
  const AskedPrompt& asked = prompter_->asked().at(1);
  QCOMPARE(asked.text, question);
  QCOMPARE(asked.title, gAppTitle);
  QCOMPARE(asked.buttons, platform::Buttons::YesNo);
  QCOMPARE(asked.icon, platform::Icon::Question);

  prompter_->answerFiles({path});
  prompter_->answerMessage(platform::Yes);
  // Yes only returns the path. The file stays read-only, so the code that writes it has to deal
  // with the permission itself.
  QCOMPARE(mdlFile::ShowSaveFileDialog("a.xls", "xls"), path);
  QVERIFY(!(QFile::permissions(path) & QFileDevice::WriteOwner));  // the mark stays

  // A writable file is not asked about.
  QVERIFY(folder_->writeFile("free.xls", "x"));
  // Forgets the two questions asked above, so that the empty list below speaks for the writable
  // file alone.
  prompter_->clear();
  prompter_->answerFiles({folder_->path() + "/free.xls"});
  QCOMPARE(mdlFile::ShowSaveFileDialog("a.xls", "xls"), folder_->path() + "/free.xls");
  QCOMPARE(prompter_->messageTexts(), QStringList());
}

void TestFileDialogs::folderPickers() {
  prompter_->answerFolder("/srv/backup");
  // The argument is the prompt text shown to the user, while BrowseForFolderAt() takes the folder
  // to start in.
  QCOMPARE(mdlFile::BrowseForFolder(QStringLiteral("选择备份目录")), QStringLiteral("/srv/backup"));
  QCOMPARE(prompter_->asked().at(0).text, QStringLiteral("选择备份目录"));
  // The one queued folder was used up by the first picker, so this one is cancelled and returns
  // empty text instead of its starting folder.
  QCOMPARE(mdlFile::BrowseForFolderAt("/srv/out"), QString());  // cancelled
  QCOMPARE(prompter_->asked().at(1).initialFolder, QStringLiteral("/srv/out"));
}

TV_TEST_GUILESS_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
