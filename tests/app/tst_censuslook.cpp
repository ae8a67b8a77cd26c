// The census again, as a user who holds only the look right (浏览) on every
// node of the function tree: every command a user can meet is fired, every
// button of the windows they open is pressed, every question is answered
// yes, and afterwards no table of the account set or of the system database
// has changed (its rows counted and summed), the record of his own login,
// his own password and his own settings aside. A command or button that
// writes without asking for a right shows up here.

#include <memory>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "admin/PermRights.h"
#include "admin/Users.h"
#include "app/AccountSessions.h"
#include "app/helpers/CensusLists.h"
#include "app/helpers/CensusRun.h"
#include "app/helpers/CommandCensus.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelUpkeep.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/PgCluster.h"
#include "support/TableDigest.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using censustest::Census;
using censustest::Hit;

namespace {
const QString kLookUser = QStringLiteral("只看");

// Adds the user under the administrator's group and gives him, through the
// permission window's own load and save, the look right of every function
// (the administrator's two aside) and no other; no report.
bool addLookOnlyUser(core::DbTool& db, int softID, QString& why) {
  const int group = db.Scalar(QStringLiteral("Select ParentID From Sys_Users Where Name='Admin'")).toInt();
  const admin::UserAnswer user = admin::AddUser(db, kLookUser, QString(), QString(), group);
  if (!user.ok) {
    why = user.message;
    return false;
  }
  const admin::PermHolder holder = admin::SaveHolder(db, user.id, user.name, core::gDBVer, 0);
  if (!holder.refusal.isEmpty()) {
    why = holder.refusal;
    return false;
  }
  QList<admin::PermRow> rows;
  if (!admin::LoadPermRows(db, params::gRoleStrIndex, softID, holder.holder, rows, &why)) return false;
  for (admin::PermRow& r : rows) {
    for (bool& t : r.ticks) t = false;
    // The look right of the two commands of the permission window is the
    // administrator right itself: a user holding it is no look-only user.
    r.ticks[1] = r.msgID != params::kUserSettingsCommand && r.msgID != params::kOperatorsRightCommand;
  }
  return admin::SavePermissions(db, holder.holder, softID, rows, {}, &why);
}

// The rows of the account set the look-only walk may change: the record of
// his own login; his own row of the users, whose password he may change
// (修改密码 with the old one typed; the rest of his row is held apart, see
// ownUserRow); the date the lists' daily recalculation keeps; a list of
// secret columns read for the first time, which reading stores empty (a
// parameter read keeps its default); the stock cache that reading the stock
// refreshes from its movements (the books checker holds it to them), with
// the numbers drawn for its rows.
QHash<QString, testsupport::TableDigest::Filter> ownRows() {
  return {{QStringLiteral("Sys_Log"), {QStringLiteral("Not (Action='Login' And BillCode=?)"), {core::gLoginTime}}},
          {QStringLiteral("Sys_Users"), {QStringLiteral("Name <> ?"), {kLookUser}}},
          {QStringLiteral("Pub_ParmSet"),
           {QStringLiteral("Code Not In ('RSAutoCalcAge', 'HT_ZWBCalc') And "
                           "Not (Code Like 'fieldcrypt%' And Coalesce(Value, '') = '')"),
            {}}},
          {QStringLiteral("JXC_CKCJB"), {QStringLiteral("1=0"), {}}},
          {QStringLiteral("tv_idcounter"), {QStringLiteral("lower(tbl) <> 'jxc_ckcjb'"), {}}}};
}

// His own row of the users but the password: his name, group, place and
// grades are the administrator's to change.
QVariantList ownUserRow(core::DbTool& db) {
  QVariantList row;
  if (auto rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name=?"), {kLookUser}))
    for (; !rs->Eof(); rs->MoveNext())
      for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->FieldName(i).compare(QLatin1String("Pwd"), Qt::CaseInsensitive) != 0)
          row << rs->FieldName(i) << rs->Text(rs->FieldName(i));
  return row;
}

// The tables of the workstation's system database that hold what a user
// arranges for himself: grid layouts and sort orders, the places of the
// command pages' icons, the places of windows; and the numbers drawn for
// their rows.
const QSet<QString>& ownSettings() {
  static const QSet<QString> tables{QStringLiteral("GridDisp"),    QStringLiteral("GridList"),
                                    QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos"),
                                    QStringLiteral("RegPostion"),  QStringLiteral("tv_idcounter")};
  return tables;
}

// The board's clock as it runs between two ticks (charges of running bills,
// rooms and bookings due): done before the walk, so that what the clock owes
// is not counted as the walk's.
void boardUpkeep() {
  params::AccountSession& s = *app::CurrentSession();
  bool freed = false;
  rooms::mdlHotel::UpdateAmountDays(s, freed);
  rooms::mdlHotel::UpdateJSStateAll(s);
  rooms::mdlHotel::UpdateHotelOrder(s, QStringLiteral("Hotel"));
}

}  // namespace

class TestCensusLook : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lookOnlyUserChangesNothing_data() { testsupport::AddEngineRows(); }
  void lookOnlyUserChangesNothing();
};

void TestCensusLook::lookOnlyUserChangesNothing() {
  QFETCH(int, engine);
  if (censustest::OtherEnginesWalk()) QSKIP("the other engine's walk is a test of its own");
  if (engine == 1) TV_REQUIRE_PG();
  censustest::CensusRun run;
  QVERIFY(run.start(engine));
  {
    QString why;
    QVERIFY2(addLookOnlyUser(app::CurrentSession()->db(), app::CurrentSession()->softID(), why), qPrintable(why));
  }
  // He takes over at the desk as a user does (切换用户); with no window open
  // the board opens again for him.
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  main->Workspace()->closeAllSubWindows();
  QTest::qWait(20);
  shelltest::ShellFixture::answerLogin(kLookUser, QString());
  main->Execute(1078, QStringLiteral("切换用户"));
  QCOMPARE(params::gUserName, kLookUser);
  main->resize(1280, 800);
  QWidget* board = main->GetActiveFormByName(QStringLiteral("frmHotel"));
  QVERIFY(board);

  boardUpkeep();
  const auto filters = ownRows();
  const testsupport::TableDigest setBefore = testsupport::TableDigest::Take(*core::gDbAdo, {}, filters);
  const testsupport::TableDigest sysBefore = testsupport::TableDigest::Take(*core::gDbSys);
  const QVariantList userBefore = ownUserRow(*core::gDbAdo);
  QVERIFY(!userBefore.isEmpty());
  QVERIFY(setBefore.size() > 50);
  QVERIFY(sysBefore.size() > 10);

  Census census;
  census.answerYes = true;
  census.pressButtons = true;
  census.notFired = [](const QString& place) {
    QString reason;
    if (censustest::ListedAt(censustest::CrashingPending(), place, &reason)) return QStringLiteral("crashes today, mended by ") + reason;
    if (censustest::ListedAt(censustest::EndsTheLookWalk(), place, &reason)) return reason;
    if (censustest::ListedAt(censustest::LookOnlyWritesPending(), place, &reason))
      return QStringLiteral("writes without a right today, mended by ") + reason;
    return QString();
  };
  // Which command wrote: on a file set the connection counts the rows it
  // changed, so a digest is taken only after a firing that changed some;
  // elsewhere TV_CENSUS_LOOK_TRACE=1 takes one after every firing (slow).
  const bool counted = engine == 0;
  const bool trace = counted || qEnvironmentVariableIsSet("TV_CENSUS_LOOK_TRACE");
  const auto changes = [] {
    return core::gDbAdo && core::gDbAdo->DbType() == 0 ? core::gDbAdo->Scalar(QStringLiteral("Select total_changes()")).toLongLong()
                                                       : -1;
  };
  qint64 lastCount = changes();
  auto last = std::make_unique<testsupport::TableDigest>(setBefore);
  QStringList writers;
  census.afterFire = [&](const Hit& h) {
    if (!trace || !core::gDbAdo) return;
    if (counted) {
      const qint64 now = changes();
      if (now == lastCount) return;
      lastCount = now;
    }
    auto now = std::make_unique<testsupport::TableDigest>(testsupport::TableDigest::Take(*core::gDbAdo, {}, filters));
    const QStringList changed = last->differences(*now);
    if (!changed.isEmpty()) {
      writers << h.describe().simplified().left(160) + QStringLiteral(" => ") + changed.join(QStringLiteral(", "));
      qInfo().noquote() << "look walk wrote:" << writers.last();
    }
    last = std::move(now);
  };
  QVERIFY(!census.WalkProgram(*main, *board).isEmpty());
  // What windows write as they close is written too.
  main->Workspace()->closeAllSubWindows();
  QTest::qWait(50);

  // The walk went everywhere: windows opened, refusals shown.
  int fired = 0, windows = 0;
  for (const Hit& h : census.hits()) {
    if (h.outcome != Hit::NotFired && h.outcome != Hit::Disabled) ++fired;
    if (h.outcome == Hit::Window) ++windows;
  }
  // TV_CENSUS_LOOK_HITS=<file> keeps what every firing saw, one a line, in
  // <file>.sqlite or <file>.pg.
  if (const QString file = qEnvironmentVariable("TV_CENSUS_LOOK_HITS"); !file.isEmpty()) {
    QFile out(file + QLatin1Char('.') + QString::fromLatin1(QTest::currentDataTag()));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      for (const Hit& h : census.hits()) out.write((h.describe() + QLatin1Char('\n')).toUtf8());
  }
  int pressed = 0;
  QSet<QString> pressedIn;
  for (const Hit& h : census.hits())
    if (h.surface.endsWith(QStringLiteral("/按钮")) && h.outcome != Hit::NotFired && h.outcome != Hit::Disabled) {
      ++pressed;
      pressedIn << h.window();
    }
  qInfo().noquote() << "look walk:" << fired << "commands fired," << windows << "opened windows," << pressed
                    << "buttons pressed in" << pressedIn.size() << "windows";
  QVERIFY(fired > 200);
  QVERIFY2(pressed > 50 && pressedIn.size() >= 10,
           qPrintable(QStringLiteral("%1 buttons pressed in %2 windows").arg(pressed).arg(pressedIn.size())));

  QVERIFY(core::gDbAdo);
  QCOMPARE(params::gUserName, kLookUser);
  const QStringList setChanged = setBefore.differences(testsupport::TableDigest::Take(*core::gDbAdo, {}, filters));
  const QStringList sysChanged =
      sysBefore.differences(testsupport::TableDigest::Take(*core::gDbSys), ownSettings());
  QCOMPARE(ownUserRow(*core::gDbAdo), userBefore);
  QVERIFY2(setChanged.isEmpty() && sysChanged.isEmpty(),
           qPrintable(QStringLiteral("a look-only user changed\n  the account set: %1\n  the system database: %2\n"
                                     "the commands that wrote the set:\n  %3")
                          .arg(setChanged.join(QStringLiteral(", ")), sysChanged.join(QStringLiteral(", ")),
                               trace ? writers.join(QStringLiteral("\n  ")) : QStringLiteral("(TV_CENSUS_LOOK_TRACE=1 names them)"))));

  // Every entry kept from firing is still met where it was listed.
  QStringList gone;
  for (const auto* list : {&censustest::EndsTheLookWalk(), &censustest::LookOnlyWritesPending()})
    for (const auto& l : *list) {
      bool seen = false;
      for (const Hit& h : census.hits())
        if (h.outcome == Hit::NotFired && censustest::ListedAt({l}, h.place())) seen = true;
      if (!seen) gone << l.name;
    }
  QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("kept from firing but met nowhere: ") + gone.join(',')));
}

TV_TEST_MAIN(TestCensusLook)
#include "tst_censuslook.moc"
