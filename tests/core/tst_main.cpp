/*
 * Checks the file name that GetCmdLineFile takes from a command line, and the fixed text shown
 * when the program already runs.
 */
#include <QtTest>

#include "core/mdlMain.h"
#include "support/TestRegistry.h"

class TestMain : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cmdLineFile_data();
  void cmdLineFile();
  void alreadyRunningText() { QCOMPARE(core::mdlMain::AlreadyRunningMessage(), QString("程序tvbath 已经运行！")); }
};

// A slash ends the name, so "/auto" gives none. In the last row leading blanks are skipped and the
// quotes removed, but the blank inside them stays.
void TestMain::cmdLineFile_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("token");
  QTest::newRow("empty") << "" << "";
  QTest::newRow("leading slash") << "/auto" << "";
  QTest::newRow("word then slash") << "demo /x" << "demo";
  QTest::newRow("only quotes") << "\"\"" << "";
  QTest::newRow("quoted with tab") << "  \"my set\"\tmore" << "my set";
}

void TestMain::cmdLineFile() {
  QFETCH(QString, line);
  QFETCH(QString, token);
  QCOMPARE(core::mdlMain::GetCmdLineFile(line), token);
}

TV_TEST_GUILESS_MAIN(TestMain)
#include "tst_main.moc"
