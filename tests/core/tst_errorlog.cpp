/*
 * Checks the exact bytes that the log and text writers of core::mdlFile, and core::ModuleLog on
 * top of them, put on disk. Qt Test runs init() before and cleanup() after each test function and
 * each data row, so every case starts with its own program folder and a clock set to the same
 * moment. The expected text relies on that clock, since head() spells out its date and time.
 * Results are read back through log() and compared as whole lines, including quotes and line ends.
 */
#include <QtTest>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/mdlFile.h"
#include "support/FakeClock.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

namespace billwindow {
// Stands in for a window that logs its own failures.
class dlgOrder : public QObject {
  Q_OBJECT
};
}  // namespace billwindow

using core::mdlFile::ErrorInfo;

class TestErrorLog : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<testsupport::TempProgramFolder> folder_;
  std::unique_ptr<testsupport::FakeClock> clock_;
  // Returns the raw bytes, so a comparison also covers the UTF-8 encoding and the CR LF ends.
  QByteArray log() const { return folder_->readFile(QStringLiteral("Log/ErrorOper.log")); }
  // Title, version, date and time as every line starts (clock at 2026-01-05 08:03:09).
  static QString head() { return QStringLiteral("Tivasko洗浴管理系统.Ver:3.7.2 2026/1/5 8:03:09 "); }

 private Q_SLOTS:
  void init() {
    // A new folder for each data row keeps the log to one line, which lets lineFormat() compare
    // the whole file.
    folder_ = std::make_unique<testsupport::TempProgramFolder>();
    clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(8, 3, 9)));
  }
  void cleanup() {
    // Released in the reverse order of init().
    clock_.reset();
    folder_.reset();
  }

  void lineFormat_data();
  void lineFormat();
  void linesAreAppendedAndNeverChanged();
  void missingLogFolderWritesNothing();
  void writeTextFile();
  void moduleLogNamesItsModule();
};

void TestErrorLog::lineFormat_data() {
  QTest::addColumn<int>("source");  // 0 object, 1 text, 2 null object
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QString>("extra");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("description");
  // Only the part after head(); the closing quote and line end are added in the comparison.
  QTest::addColumn<QString>("tail");

  // An object source is named by its class without the namespace, then a dot: billwindow::dlgOrder
  // gives "dlgOrder.". A text source, as in the next row, gets no dot.
  QTest::newRow("window object") << 0 << "ProcAudit" << "cOrder" << "x" << 5 << "" << "dlgOrder.ProcAudit(cOrder) Err(5):x";
  QTest::newRow("module name runs into the procedure")
      << 1 << "InitSoftParm" << "" << QStringLiteral("无法打开") << 0 << "" << QStringLiteral("mdlSystemInitSoftParm() Err(0):无法打开");
  QTest::newRow("null source") << 2 << "Load" << "" << "t" << 0 << "" << "Nothing.Load() Err(0):t";
  // With an empty text the message becomes " : " plus the error's description, so an empty
  // description leaves the line ending in ": : ".
  QTest::newRow("empty text, no pending error") << 1 << "P" << "e" << "" << 0 << "" << "mdlSystemP(e) Err(0): : ";
  QTest::newRow("empty text, pending error") << 1 << "P" << "" << "" << 3265 << "Item not found"
                                           << "mdlSystemP() Err(3265): : Item not found";
  QTest::newRow("text wins over the description") << 1 << "P" << "" << "own" << 7 << "ignored" << "mdlSystemP() Err(7):own";
  QTest::newRow("negative database error") << 1 << "OpenDbSys" << "/x/tvcfg.sys" << "cannot open" << -2147467259 << ""
                                         << "mdlSystemOpenDbSys(/x/tvcfg.sys) Err(-2147467259):cannot open";
  // The line is itself wrapped in quotes, yet a quote inside it is neither doubled nor escaped.
  QTest::newRow("quotes are written unchanged") << 1 << "Q" << "Name='a\"b'" << "t" << 0 << ""
                                              << "mdlSystemQ(Name='a\"b') Err(0):t";
}

void TestErrorLog::lineFormat() {
  QFETCH(int, source);
  QFETCH(QString, procedure);
  QFETCH(QString, extra);
  QFETCH(QString, text);
  QFETCH(int, number);
  QFETCH(QString, description);
  QFETCH(QString, tail);
  const ErrorInfo error{number, description};
  billwindow::dlgOrder window;
  if (source == 0)
    core::mdlFile::WriteErrorLog(&window, procedure, extra, text, error);
  else if (source == 1)
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), procedure, extra, text, error);
  else
    core::mdlFile::WriteErrorLog(nullptr, procedure, extra, text, error);
  QCOMPARE(QString::fromUtf8(log()), '"' + head() + tail + "\"\r\n");
}

void TestErrorLog::linesAreAppendedAndNeverChanged() {
  core::mdlFile::WriteErrorLog("mdlA", "One", "", "first");
  const QByteArray first = log();
  // 8:03:09 plus 18000 seconds is 13:03:09, so the second line differs in its time as well.
  clock_->advanceSecs(3600 * 5);
  core::mdlFile::WriteErrorLog("mdlB", "Two", "", "second");
  const QByteArray both = log();
  // The old bytes must still be the start of the file; only what follows them is compared with the
  // new line.
  QVERIFY(both.startsWith(first));
  QCOMPARE(QString::fromUtf8(both.mid(first.size())),
           QStringLiteral("\"Tivasko洗浴管理系统.Ver:3.7.2 2026/1/5 13:03:09 mdlBTwo() Err(0):second\"\r\n"));
}

void TestErrorLog::missingLogFolderWritesNothing() {
  // A fresh program folder has a Log folder, so it has to be removed first. Logging must then
  // neither fail loudly nor create the folder again.
  QVERIFY(QDir(folder_->path() + "/Log").removeRecursively());
  core::mdlFile::WriteErrorLog("mdlSystem", "InitSysInfo", "", "boom");
  QVERIFY(!QFileInfo::exists(folder_->path() + "/Log"));
}

void TestErrorLog::writeTextFile() {
  const QString path = folder_->path() + "/Log/cards.txt";
  // The third argument chooses between appending (true) and replacing the content (false). CR LF
  // is added after each text in both modes.
  QVERIFY(core::mdlFile::WriteTextFile(QStringLiteral("卡号"), path, true));
  QVERIFY(core::mdlFile::WriteTextFile("second", path, true));
  QCOMPARE(folder_->readFile("Log/cards.txt"), QStringLiteral("卡号\r\nsecond\r\n").toUtf8());
  QVERIFY(core::mdlFile::WriteTextFile("new", path, false));
  QCOMPARE(folder_->readFile("Log/cards.txt"), QByteArray("new\r\n"));
  // The writer returns false for a missing parent folder and does not create it.
  QVERIFY(!core::mdlFile::WriteTextFile("x", folder_->path() + "/missing/a.txt", true));
  QVERIFY(!QFileInfo::exists(folder_->path() + "/missing"));
}

void TestErrorLog::moduleLogNamesItsModule() {
  const core::ModuleLog hotel(QStringLiteral("mdlHotel"));
  hotel.Error("CalcHotel", "B0001", "no rate");
  // Fail() logs like Error() but returns false. The form with two arguments leaves the parentheses
  // empty in the line.
  QVERIFY(!hotel.Fail("SaveXFMX", "locked"));
  QVERIFY(!hotel.Fail("SaveXFMX", "B0002", "gone"));
  QCOMPARE(QString::fromUtf8(log()), '"' + head() + "mdlHotelCalcHotel(B0001) Err(0):no rate\"\r\n\"" + head() +
                                         "mdlHotelSaveXFMX() Err(0):locked\"\r\n\"" + head() +
                                         "mdlHotelSaveXFMX(B0002) Err(0):gone\"\r\n");
}

TV_TEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
