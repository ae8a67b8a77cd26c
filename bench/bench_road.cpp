// Start-up of the program up to its login window, headless: the first start
// in an empty program folder (the shipped databases are installed and the
// demo account set is made) and the later starts on the same folder. The
// program says "Dialog[frmLogin]..." on stderr when it would show the login
// window, and ends; the time to that line is measured. The raw baseline is
// the start of a process that does nothing (/bin/true), measured in the same
// run.
//
// Usage: bench_road <path of tvbath> [starts]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchMedian.h"

namespace {

// Milliseconds until the login window is asked for; negative when it never was.
double timeToLogin(const QString& program, const QString& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TVBATH_HOME"), home);
  env.insert(QStringLiteral("TVBATH_DEMO"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  if (!p.waitForStarted(30000)) return -1;
  QByteArray err;
  double ms = -1;
  while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
    p.waitForReadyRead(50);
    err += p.readAllStandardError();
    if (ms < 0 && err.contains("Dialog[frmLogin]")) {
      ms = t.nsecsElapsed() / 1e6;
      break;
    }
    if (t.elapsed() > 60000) break;
  }
  p.waitForFinished(30000);
  if (ms < 0) std::fprintf(stderr, "no login window: %s\n", err.constData());
  return ms;
}

double processStart() {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(QStringLiteral("/bin/true"), {});
  p.waitForFinished(30000);
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isExecutable()) {
    std::fprintf(stderr, "usage: bench_road <path of tvbath> [starts]\n");
    return 2;
  }
  const QString program = QString::fromLocal8Bit(argv[1]);
  const int starts = argc > 2 ? QByteArray(argv[2]).toInt() : 9;
  std::vector<double> first, later, raw;
  for (int s = 0; s < starts; ++s) {
    QTemporaryDir home;
    const double one = timeToLogin(program, home.path());
    const double two = timeToLogin(program, home.path());
    if (one < 0 || two < 0) return 1;
    first.push_back(one);
    later.push_back(two);
    raw.push_back(processStart());
  }
  const double rawMs = bench::Median(raw);
  const double firstMs = bench::Median(first);
  const double laterMs = bench::Median(later);
  std::printf("start-up to the login window, median of %d (ms):\n", starts);
  std::printf("  first start (installs the databases, makes the demo set): %8.1f  (%.0fx a bare process start)\n",
              firstMs, firstMs / rawMs);
  std::printf("  second start:                                            %8.1f  (%.0fx a bare process start)\n",
              laterMs, laterMs / rawMs);
  std::printf("  bare process start (/bin/true):                          %8.2f\n", rawMs);
  return 0;
}
