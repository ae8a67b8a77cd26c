// The census of commands on the program's own road: the edition's start-up
// with every service the program installs, an Admin session on the demo bath
// house, and every command a user can meet fired the way a user fires it. No
// command may tell the user that it is not available (unless it cannot be
// built here, and says why), none may wait on a window nobody can answer,
// and each entry point of the program and each command of the function tree
// must sit on some menu, toolbar, page, pop-up, key or board button (or be
// listed, with its reason, as having no place in this edition). A failing
// run prints what a user cannot reach.

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "app/helpers/CensusLists.h"
#include "app/helpers/CensusRun.h"
#include "app/helpers/CommandCensus.h"
#include "shell/CommandPagePlaces.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using censustest::Census;
using censustest::Hit;

namespace {
QSet<QString> namesOf(const QList<censustest::Listed>& list) {
  QSet<QString> out;
  for (const auto& l : list) out << l.name;
  return out;
}

// The section of the README that says what the program does not do.
QString readmeDoesNotDo() {
  QFile f(QStringLiteral(TV_SOURCE_DIR "/README.md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(f.readAll());
  const int from = text.indexOf(QStringLiteral("## What it does not do"));
  if (from < 0) return {};
  const int to = text.indexOf(QStringLiteral("\n## "), from + 3);
  return text.mid(from, to < 0 ? -1 : to - from);
}
}  // namespace

class TestCensus : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyCommandReachesItsWindow_data() { testsupport::AddEngineRows(); }
  void everyCommandReachesItsWindow();
};

void TestCensus::everyCommandReachesItsWindow() {
  QFETCH(int, engine);
  if (censustest::OtherEnginesWalk()) QSKIP("the other engine's walk is a test of its own");
  if (engine == 1) TV_REQUIRE_PG();
  censustest::CensusRun run;
  QVERIFY(run.start(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  main->resize(1280, 800);
  QWidget* board = main->GetActiveFormByName(QStringLiteral("frmHotel"));
  QVERIFY(board);

  Census census;
  census.notFired = [](const QString& place) {
    QString reason;
    if (censustest::ListedAt(censustest::CrashingPending(), place, &reason))
      return QStringLiteral("crashes today, mended by ") + reason;
    return QString();
  };
  const QList<int> treeCommands = census.WalkProgram(*main, *board);
  QVERIFY(!treeCommands.isEmpty());

  // The verdict.
  const QSet<QString> cannot = namesOf(censustest::CannotBeBuiltHere());
  const QSet<QString> pending = namesOf(censustest::PendingOnAreaIssues());
  QStringList refused, served;
  QSet<QString> refusedNames;
  // The whole census, for reading after a run.
  QDir().mkpath(QStringLiteral(TV_BINARY_DIR "/test-artifacts"));
  QFile table(QStringLiteral(TV_BINARY_DIR "/test-artifacts/census-%1.txt").arg(engine == 0 ? "sqlite" : "pg"));
  if (table.open(QIODevice::WriteOnly | QIODevice::Truncate))
    for (const Hit& h : census.hits()) table.write((h.describe() + QLatin1Char('\n')).toUtf8());
  table.close();
  for (const Hit& h : census.hits()) {
    if (h.outcome != Hit::NotAvailable && h.outcome != Hit::Hung && h.outcome != Hit::Threw) continue;
    refusedNames << h.name();
    if (!cannot.contains(h.name()) && !pending.contains(h.name())) refused << h.describe();
  }
  for (const QString& n : cannot + pending)
    if (!refusedNames.contains(n) && !n.startsWith(QStringLiteral("入口|"))) served << n;
  refused.removeDuplicates();
  QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("a user cannot reach:\n") + refused.join('\n')));

  // Every entry point sits somewhere a user meets it and does something.
  QStringList missing;
  for (int id : censustest::NamedEntryPoints()) {
    bool found = false;
    for (const Hit& h : census.hits())
      if (h.id == id && h.surface != QStringLiteral("功能树") && h.surface != QStringLiteral("命令页") &&
          (h.outcome == Hit::Window || h.outcome == Hit::Asked || h.outcome == Hit::Shell))
        found = true;
    const QString listed = QStringLiteral("入口|") + QString::number(id);
    if (!found && !pending.contains(listed)) missing << QString::number(id);
    if (found && pending.contains(listed)) served << listed;
  }
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("entry points on no menu, toolbar, page or pop-up, or doing "
                                                        "nothing: ") + missing.join(',')));
  QVERIFY2(served.isEmpty(),
           qPrintable(QStringLiteral("listed as unreachable but served now (take them off the list): ") + served.join(',')));

  // Every command of the function tree and every route of the main window
  // sits on a menu, toolbar, command page, pop-up, key or board button: the
  // function tree and the icons of pages nobody opened do not count.
  const QSet<QString> unplacedListed =
      namesOf(censustest::NotPlacedInThisEdition()) + (engine == 1 ? namesOf(censustest::NotPlacedOnServer()) : QSet<QString>());
  QStringList unplaced, placedListed;
  for (int id : treeCommands + censustest::MainWindowRoutes()) {
    bool placed = false;
    for (const Hit& h : census.hits())
      if (h.id == id && h.surface != QStringLiteral("功能树") && h.surface != QStringLiteral("命令页") &&
          h.outcome != Hit::NotFired)
        placed = true;
    const bool listed = unplacedListed.contains(QString::number(id));
    if (!placed && !listed) unplaced << QString::number(id);
    if (placed && listed) placedListed << QString::number(id);
  }
  unplaced.removeDuplicates();
  QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("commands only the function tree reaches: ") + unplaced.join(',')));
  QVERIFY2(placedListed.isEmpty(),
           qPrintable(QStringLiteral("listed as having no place but placed now (take them off the list): ") +
                      placedListed.join(',')));


  // The windows with toolbars of their own show the shared pictures on their
  // keyed buttons, wherever the walk met them. (The bill manager's settled
  // list shows none by design; its modes are checked in its own test.)
  {
    const QStringList ownToolbars{"dlgFindOrder", "dlgWzdFile", "dlgTree",      "dlgTypeSet", "dlgPropSet",
                                  "dlgImpSet",    "dlgSysInfo", "dlgGridSet",   "dlgTypeSetEx", "frmReport",
                                  "dlgDBStyle",   "frmGoods",   "dlgOrder",     "dlgHotel",
                                  "frmDocument",  "dlgCustomer", "dlgInputEx"};
    QStringList bare;
    for (const QString& p : census.pictureless())
      if (ownToolbars.contains(p.section(QLatin1Char('/'), 0, 0))) bare << p;
    bare.sort();
    QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("toolbar buttons without their picture: ") + bare.join(',')));
    QStringList met;
    for (const QString& w : ownToolbars)
      if (census.picturedWindows().contains(w)) met << w;
    qInfo().noquote() << "windows met with pictured toolbars:" << met.join(',');
  }

  // What cannot be built here is said in the README too.
  const QString readme = readmeDoesNotDo();
  QStringList unsaid;
  for (const auto& l : censustest::CannotBeBuiltHere())
    if (!readme.contains(l.name.section(QLatin1Char('|'), -1))) unsaid << l.name;
  for (const auto& l : censustest::NotPlacedInThisEdition() + censustest::NotPlacedOnServer())
    if (!readme.contains(l.name)) unsaid << l.name;
  QVERIFY2(unsaid.isEmpty(), qPrintable(QStringLiteral("not named in the README: ") + unsaid.join(',')));
  // Every entry kept from firing still exists where it was.
  QStringList gone;
  for (const auto& l : censustest::CrashingPending()) {
    bool seen = false;
    for (const Hit& h : census.hits())
      if (h.outcome == Hit::NotFired && censustest::ListedAt({l}, h.place())) seen = true;
    if (!seen) gone << l.name;
  }
  QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("kept from firing but met nowhere: ") + gone.join(',')));
}

TV_TEST_MAIN(TestCensus)
#include "tst_census.moc"
