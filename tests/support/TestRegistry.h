#pragma once
// One test executable per source folder: each tst_*.cpp registers its test
// class here under its file's short name ("tst_charging.cpp" -> "charging"),
// and the folder's runner (runner/TestMain.cpp) runs the class named on the
// command line, the classes of a comma list in their order ("billcommand,billsaves",
// to find which earlier class leaves something behind), or every class when
// none is named. CTest has one entry per
// class, so `ctest -R rooms.charging` still selects a single class.

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

namespace testsupport {

// What a test class needs around it: a widget application, a core
// application, or none at all.
enum class AppKind { None, Core, Gui };

using TestFactory = std::function<QObject*()>;
// A worker mode of a test executable: a test that starts its own executable
// as a child process passes "--worker <name> ..." and lands here.
using TestWorker = std::function<int(int argc, char** argv)>;

int RegisterTestClass(const char* sourceFile, AppKind kind, TestFactory factory);
int RegisterTestWorker(const char* name, TestWorker worker);

// Makes the widget application for the classes that need one; only the
// runner of a folder whose tests link Qt Widgets passes it.
using GuiApplicationMaker = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;

// What a finished class left behind for the classes after it in the same
// process (the widget runner names the windows still shown); each item is
// printed after the class's results.
using LeftBehindCheck = std::function<QStringList()>;

int RunRegisteredTests(int argc, char** argv, const GuiApplicationMaker& makeGuiApp = {},
                       const LeftBehindCheck& leftBehind = {});

}  // namespace testsupport

#define TV_TEST_REGISTER_(Class, kind)                                                   \
  namespace {                                                                            \
  [[maybe_unused]] const int tvTestRegistration_##Class =                                \
      testsupport::RegisterTestClass(__FILE__, kind, [] { return new Class(); }); \
  }

// Drop-in replacements for QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define TV_TEST_MAIN(Class) TV_TEST_REGISTER_(Class, testsupport::AppKind::Gui)
#define TV_TEST_GUILESS_MAIN(Class) TV_TEST_REGISTER_(Class, testsupport::AppKind::Core)
#define TV_TEST_APPLESS_MAIN(Class) TV_TEST_REGISTER_(Class, testsupport::AppKind::None)

#define TV_TEST_WORKER(name, function)                                                        \
  namespace {                                                                                 \
  [[maybe_unused]] const int tvTestWorker_##function = testsupport::RegisterTestWorker(name, function); \
  }
