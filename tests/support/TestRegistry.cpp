#include "support/TestRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "core/PasswordHash.h"
#include "support/BooksCheck.h"
#include "support/PgCluster.h"

namespace testsupport {

namespace {

struct Entry {
  std::string file;
  AppKind kind;
  TestFactory factory;
};

std::map<std::string, Entry>& Classes() {
  static std::map<std::string, Entry> classes;
  return classes;
}

std::map<std::string, TestWorker>& Workers() {
  static std::map<std::string, TestWorker> workers;
  return workers;
}

// "/x/tests/rooms/tst_charging.cpp" -> "charging"
std::string ShortName(const char* sourceFile) {
  std::string name = sourceFile;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.rfind("tst_", 0) == 0) name = name.substr(4);
  const auto dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

std::unique_ptr<QCoreApplication> MakeApplication(AppKind kind, int& argc, char** argv,
                                                  const GuiApplicationMaker& makeGuiApp) {
  if (kind == AppKind::Gui) {
    if (!makeGuiApp) {
      std::fprintf(stderr, "this test class needs a widget application, but its runner links no widgets\n");
      std::exit(2);
    }
    return makeGuiApp(argc, argv);
  }
  if (kind == AppKind::Core) return std::make_unique<QCoreApplication>(argc, argv);
  return nullptr;
}

QString gFolder;

// TV_BOOKS_COST=1 prints what the books checks of the process cost.
struct CostAtExit {
  ~CostAtExit() {
    if (qEnvironmentVariableIntValue("TV_BOOKS_COST") == 1)
      std::fprintf(stderr, "%s\n", qPrintable(BooksCheckCost()));
  }
};

int RunOne(const std::string& name, const Entry& entry, int argc, char** argv, const LeftBehindCheck& leftBehind) {
  static CostAtExit cost;
  SetBooksClass(gFolder + QLatin1Char('.') + QString::fromStdString(name));
  const int outsideBefore = BooksFailuresOutsideTests();
  int failed = 0;
  {
    std::unique_ptr<QObject> test(entry.factory());
    QTest::setMainSourcePath(entry.file.c_str());
    failed = QTest::qExec(test.get(), argc, argv);
  }
  if (leftBehind)
    for (const QString& item : leftBehind())
      std::fprintf(stderr, "LEFT BEHIND by %s: %s\n", name.c_str(), qPrintable(item));
  // Books a fixture closed outside any test function (a fixture the class
  // kept) fail the class too.
  return failed + (BooksFailuresOutsideTests() - outsideBefore);
}

// The folders whose roads write money or stock: their account sets are held
// to the books when a fixture closes them.
QString FolderOf(const char* exe) {
  QString name = QFileInfo(QString::fromLocal8Bit(exe)).fileName();
  if (name.startsWith(QLatin1String("tst_"))) name = name.mid(4);
  if (name.endsWith(QLatin1String("_ui"))) name.chop(3);
  return name;
}

bool WritesTheBooks(const QString& name) {
  static const QStringList folders{
      QStringLiteral("frontdesk"),  QStringLiteral("billwindow"), QStringLiteral("bills"),        QStringLiteral("goods"),
      QStringLiteral("rooms"),      QStringLiteral("road"),       QStringLiteral("doclist"),      QStringLiteral("recordeditor"),
      QStringLiteral("records"),    QStringLiteral("fieldrules"), QStringLiteral("modules"),      QStringLiteral("transfer"),
      QStringLiteral("catalogue"),  QStringLiteral("finder"),     QStringLiteral("dictionaries"), QStringLiteral("walk")};
  return folders.contains(name);
}

// The tests name the build and source folders relative to the build folder
// (their compile lines carry no absolute paths, so a clone anywhere reuses the
// compiler cache). Start there: CTest says where it is; run by hand, the
// executable lies below it, next to CMakeCache.txt somewhere up the tree.
bool EnterBuildFolder() {
  QString dir = qEnvironmentVariable("TV_BINARY_DIR");
  if (dir.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/CMakeCache.txt"))) {
    dir.clear();
    QDir up = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    do {
      if (up.exists(QStringLiteral("CMakeCache.txt"))) {
        dir = up.path();
        break;
      }
    } while (up.cdUp());
  }
  if (dir.isEmpty() || !QDir::setCurrent(dir)) {
    std::fprintf(stderr, "cannot find the build folder of this test (no CMakeCache.txt above it)\n");
    return false;
  }
  return true;
}

}  // namespace

int RegisterTestClass(const char* sourceFile, AppKind kind, TestFactory factory) {
  Classes()[ShortName(sourceFile)] = Entry{sourceFile, kind, std::move(factory)};
  return 0;
}

int RegisterTestWorker(const char* name, TestWorker worker) {
  Workers()[name] = std::move(worker);
  return 0;
}

int RunRegisteredTests(int argc, char** argv, const GuiApplicationMaker& makeGuiApp, const LeftBehindCheck& leftBehind) {
  if (!EnterBuildFolder()) return 2;
  // New password hashes at a low work factor: every account set a test makes
  // hashes its users' passwords, and at the program's factor that hashing was
  // most of many tests' time. Verifying follows the factor stored in the hash.
  core::PasswordHash::SetWorkFactor(1000);
  gFolder = argc > 0 ? FolderOf(argv[0]) : QString();
  SetBooksChecked(WritesTheBooks(gFolder));
  if (argc > 2 && std::strcmp(argv[1], "--worker") == 0) {
    const auto worker = Workers().find(argv[2]);
    if (worker == Workers().end()) {
      std::fprintf(stderr, "unknown worker: %s\n", argv[2]);
      return 2;
    }
    QCoreApplication app(argc, argv);
    return worker->second(argc, argv);
  }
  if (argc > 2 && std::strcmp(argv[1], "--pg-template") == 0) {
    QCoreApplication app(argc, argv);
    return PgCluster::MakeTemplate(QString::fromLocal8Bit(argv[2]));
  }
  if (argc > 3 && std::strcmp(argv[1], "--pg-shared") == 0) {
    QCoreApplication app(argc, argv);
    return PgCluster::StartShared(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (argc > 2 && std::strcmp(argv[1], "--pg-stop") == 0) {
    QCoreApplication app(argc, argv);
    return PgCluster::StopShared(QString::fromLocal8Bit(argv[2]));
  }
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& [name, entry] : Classes()) std::printf("%s\n", name.c_str());
    return 0;
  }
  // "<exe> charging -v2 fn" runs one class with QtTest's own arguments;
  // "<exe>" or "<exe> -v2" runs every class of the folder in turn.
  // "<exe> a,b" runs classes a and b in that order in one process.
  std::vector<std::map<std::string, Entry>::const_iterator> chosen;
  std::vector<char*> args{argv[0]};
  if (argc > 1 && argv[1][0] != '-') {
    for (const QString& name : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const auto found = Classes().find(name.toStdString());
      if (found == Classes().end()) {
        std::fprintf(stderr, "no test class \"%s\" here; --list shows them\n", qPrintable(name));
        return 2;
      }
      chosen.push_back(found);
    }
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  } else {
    for (auto it = Classes().cbegin(); it != Classes().cend(); ++it) chosen.push_back(it);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  }
  if (chosen.empty()) return 2;
  int n = static_cast<int>(args.size());
  AppKind widest = AppKind::None;
  for (const auto& it : chosen) widest = std::max(widest, it->second.kind);
  auto app = MakeApplication(widest, n, args.data(), makeGuiApp);
  // One class: its own result; several: how many failed.
  if (chosen.size() == 1) return RunOne(chosen.front()->first, chosen.front()->second, n, args.data(), leftBehind);
  int failed = 0;
  for (const auto& it : chosen) failed += RunOne(it->first, it->second, n, args.data(), leftBehind) != 0 ? 1 : 0;
  return failed;
}

}  // namespace testsupport
