/*
 * Builds a fresh account set, plays a list of steps on it and stops at the first check that fails,
 * then replays shorter lists to find a small one that fails alike. WalkSet::open fills the
 * database and installs hooks that are shared by the whole process, and its destructor clears
 * them, so two sets should not be alive at once. RunWalk compares table digests taken around each
 * step and around its OK, and judges the difference by user, rights, approved records and books,
 * in that order. ShrinkWalk calls RunWalk for each candidate and compares the kind of break.
 * WalkReport puts both results into text.
 */
#include "walk/helpers/WalkRun.h"

#include <QElapsedTimer>

#include "bills/helpers/BillsTestDb.h"
#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "core/ShippedData.h"
#include "bills/mdlJxcNextOrder.h"
#include "records/RecordEditor.h"
#include "rooms/mdlHotelOps.h"
#include "core/db/DbTool.h"
#include "support/BooksCheck.h"
#include "support/PgCluster.h"
#include "support/TableDigest.h"
#include "walk/helpers/DeskRoad.h"
#include "walk/helpers/WalkApproved.h"
#include "walk/helpers/WalkAssets.h"
#include "walk/helpers/WalkOffice.h"
#include "walk/helpers/WalkRights.h"

namespace walktest {

QDateTime WalkStart() { return QDateTime(QDate(2026, 12, 14), QTime(14, 0)); }

// The digests in RunWalk see these tables and no others. A write to a table missing here goes
// unnoticed by the refusal, look-only and rights checks, so a step that writes somewhere new needs
// its table added.
const QStringList& WalkTables() {
  static const QStringList tables{"Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB",  "Hotel_YJGL", "Hotel_Order", "YL_SP",
                                  "Hotel",      "YL_Hotel",   "YL_JS",      "Member",     "Mem_Pay",     "Hotel_JBGL",
                                  "JXC_IOCK",   "JXC_IOCKCJB", "JXC_CKCJB", "JXC_SFB",    "Pub_CJB",     "Pub_Vender",
                                  "Pub_Customer", "Mem_Group", "EquipMent",  "Equip_MX"};
  return tables;
}

WalkSet::WalkSet() = default;

WalkSet::~WalkSet() {
  // The desk was built from the session, settings and clock of books_, so it goes before them.
  desk_.reset();
  // The walk checked the set after every step and says what broke; the
  // fixture's own check at its end would say it again about a set that a
  // shrinking replay broke on purpose. A server database goes at once: a
  // shrink makes hundreds.
  if (books_) {
    // Type and name are read while the books still exist, because both are needed after the reset.
    // The connection is closed before the drop, since PostgreSQL refuses to drop a database that
    // is still connected to.
    const bool server = books_->db().DbType() == 1;
    const QString name = books_->db().DBName();
    books_->db().Close();
    books_.reset();
    if (server) testsupport::PgCluster::instance().dropDatabase(name);
  }
  // The hooks are cleared even when open() failed halfway. Left in place they would reach into the
  // next set or into tests that have nothing to do with a walk.
  billwindow::desk::DeskMode::SetWindowHooks({});
  billwindow::SetConsumptionModeFactory({});
  rooms::mdlHotel::NextStep() = {};
  records::SetRecordEditorOpener({});
  bills::SetBillWindowOpener({});
}

// Stops at the first part that fails and returns false. desk_ is made last, so desk() may be
// called only after a true return; the destructor copes with a half-made set.
bool WalkSet::open(int engine, QString* error) {
  books_ = std::make_unique<billstest::Books>();
  if (!books_->open(engine)) {
    if (error) *error = books_->error();
    return false;
  }
  // The clock is set before the demo rows and the staff are added, so everything that follows
  // starts from the same moment on each replay.
  books_->clock().set(WalkStart());
  if (!core::ShippedData::LoadDemoRows(books_->db(), error)) return false;
  if (!AddWalkStaff(books_->db(), staff_) || !AddWalkPartners(books_->db())) {
    if (error) *error = books_->db().LastError();
    return false;
  }
  billwindow::desk::InstallDeskMode();
  InstallFollowOnWindows();
  InstallWalkEditors();
  InstallWalkBillWindows();
  // The window's hooks: the lines' checks, and the card's password as the
  // member typed it (the demo cards have none).
  billwindow::desk::DeskMode::SetWindowHooks([](billwindow::BillEditor& editor) {
    billwindow::desk::CheckHooks hooks;
    editor.FillDeskHooks(hooks);
    // Set after FillDeskHooks, so that it replaces whatever the editor put there.
    hooks.askPassword = [] { return std::optional<QString>(QString()); };
    return hooks;
  });
  desk_ = std::make_unique<WalkDesk>(books_->session(), books_->sys(), books_->clock(), prompter_, staff_);
  return true;
}

// Books that cannot be read count as a break of their own kind, not as balanced.
std::optional<WalkBreak> CheckWalkBooks(core::DbTool& db, int step) {
  const testsupport::BooksReport report = testsupport::CheckBooks(db);
  if (!report.read) return WalkBreak{step, QStringLiteral("unreadable"), report.error};
  if (report.breaks.empty()) return std::nullopt;
  // The first identity broken, with every break of it.
  const testsupport::BooksIdentity first = report.breaks.front().identity;
  // With breaks of the identities A, B, A the kind is A and the text holds both rows of A; B is
  // left out. One kind per break gives ShrinkWalk a single name to compare.
  QStringList rows;
  for (const testsupport::BooksBreak& b : report.breaks)
    if (b.identity == first) rows << b.what;
  return WalkBreak{step, testsupport::IdentityName(first), rows.join(QLatin1Char('\n'))};
}

namespace {

// A step's rights against what it wrote: a step whose user lacks a right
// that starts it writes nothing; one he may take writes only what the
// rights he holds own. Empty: the step kept to its rights.
std::optional<WalkBreak> rightsBroken(int step, const QStringList& changed, const Needs& needs) {
  if (changed.isEmpty()) return std::nullopt;
  // The rights that start a step, and those of what it goes on to.
  QStringList denied;
  // Turns false once a right that starts the step is missing. If only a follow-on right is missing
  // it stays true, and the step is judged below by the tables it wrote. Needs backed by a
  // manager's password are passed over here.
  bool started = true;
  for (const Need& n : needs)
    if (!n.held && !n.authorised) {
      denied << n.text();
      started = started && !n.start;
    }
  if (!started)
    return WalkBreak{step, QStringLiteral("denied wrote"),
                     QStringLiteral("without %1:\n").arg(denied.join(QStringLiteral(", "))) +
                         changed.join(QLatin1Char('\n'))};
  const QStringList unowned = UnownedWrites(changed, needs);
  if (unowned.isEmpty()) return std::nullopt;
  // Lists every right asked, held or not, so the report shows what the unowned tables were
  // measured against.
  QStringList asked;
  for (const Need& n : needs) asked << n.text();
  return WalkBreak{step, QStringLiteral("wrote another's"),
                   QStringLiteral("asked %1, wrote:\n").arg(asked.join(QStringLiteral(", "))) +
                       unowned.join(QLatin1Char('\n'))};
}

}  // namespace

// If the set cannot be made, error is filled and broken stays empty, so a caller has to look at
// both.
WalkResult RunWalk(int engine, const std::vector<WalkStep>& steps) {
  WalkResult result;
  WalkSet set;
  if (!set.open(engine, &result.error)) return result;
  core::DbTool& db = set.books().db();
  const ApprovedDigest approvals(db);
  for (int i = 0; i < int(steps.size()); ++i) {
    const WalkStep& step = steps[size_t(i)];
    QString text;
    const StepUser user = set.desk().userOf(step);
    // Every step, window and OK together, against the rights it asks; a step
    // of the look-only clerk besides against what the program refused him.
    const testsupport::TableDigest around = testsupport::TableDigest::Take(db, WalkTables());
    // Left empty for an approving step, which switches off the comparison of approved records
    // further down.
    const std::optional<ApprovedDigest::Rows> approvedBefore =
        Approves(step.op) ? std::nullopt : std::optional<ApprovedDigest::Rows>(approvals.take());
    std::optional<Pending> pending = set.desk().prepare(step, text);
    QString ending;
    if (!pending) {
      ++result.ended;
      ending = QStringLiteral("ended");
    } else {
      // Taken after the window is prepared, so that a refused OK answers only for its own writes.
      // What preparing wrote still shows in the wider comparison with `around`.
      const testsupport::TableDigest before = testsupport::TableDigest::Take(db, WalkTables());
      if (pending->ok()) {
        ++result.written;
        ending = QStringLiteral("written");
      } else {
        ++result.refused;
        ending = QStringLiteral("refused");
        const QStringList changed = before.differences(testsupport::TableDigest::Take(db, WalkTables()));
        if (!changed.isEmpty()) {
          // This return comes before logStep exists, so the step writes its own log line, with the
          // message in full.
          result.log << QStringLiteral("%1. %2 [%3: %4] %5").arg(i + 1).arg(OpName(step.op), ending, set.prompter().lastMessage(), text);
          result.broken = WalkBreak{i, QStringLiteral("refusal wrote"), changed.join(QLatin1Char('\n'))};
          return result;
        }
      }
    }
    const QStringList changed = around.differences(testsupport::TableDigest::Take(db, WalkTables()));
    const QString told = set.prompter().lastMessage();
    // For i = 2 the line begins "3. Open [written". The texts go into one arg call, which fills
    // them in a single pass, so a percent sign in a message is not taken for a place marker.
    const auto logStep = [&] {
      QStringList asked;
      for (const Need& n : set.desk().needs()) asked << n.text();
      result.log << QStringLiteral("%1. %2 [%3%4] %5%6")
                        .arg(i + 1)
                        .arg(OpName(step.op), ending, told.isEmpty() ? QString() : QStringLiteral(": ") + told.left(60), text,
                             user == StepUser::Desk || asked.isEmpty() ? QString()
                                                                       : QStringLiteral(" {") + asked.join(u' ') + u'}');
    };
    if (user != StepUser::Desk) {
      const QString name = user == StepUser::Clerk ? set.staff().clerk : set.staff().cashier;
      // A message that begins with this word and the user's name counts as a refusal for want of a
      // right. Other refusals do not raise the denied counts.
      const QString denial = QStringLiteral("用户") + name;
      bool refused = false;
      for (const QString& m : set.prompter().messages()) refused = refused || m.startsWith(denial);
      if (user == StepUser::Clerk) {
        ++result.clerk;
        result.denied += refused ? 1 : 0;
        // The clerk may change tables only when no denial was shown and the prepared step was
        // authorised. A step that ended before its OK has no pending, so its writes break the walk
        // too.
        if (!changed.isEmpty() && (refused || !(pending && pending->authorised))) {
          logStep();
          result.broken = WalkBreak{i, refused ? QStringLiteral("refusal wrote") : QStringLiteral("look-only wrote"),
                                    changed.join(QLatin1Char('\n'))};
          return result;
        }
      } else {
        // Only counted here; what the cashier wrote is judged by rightsBroken below, as his rights
        // vary.
        ++result.cashier;
        result.cashierDenied += refused ? 1 : 0;
      }
    }
    // Logged before the remaining checks, so the step that breaks the walk is in the log as well.
    logStep();
    if (std::optional<WalkBreak> b = rightsBroken(i, changed, set.desk().needs())) {
      result.broken = b;
      return result;
    }
    if (approvedBefore) {
      const QStringList moved = ApprovedDigest::differences(*approvedBefore, approvals.take());
      if (!moved.isEmpty()) {
        result.broken = WalkBreak{i, QStringLiteral("approved changed"), moved.join(QLatin1Char('\n'))};
        return result;
      }
    }
    // The books come last: a step that breaks both its rights and the books is reported under the
    // rights.
    if (std::optional<WalkBreak> b = CheckWalkBooks(db, i)) {
      result.broken = b;
      return result;
    }
  }
  return result;
}

// Each step keeps its own seed, so dropping one leaves the draws of the others as they were,
// though the set they meet may differ.
std::vector<WalkStep> ShrinkWalk(int engine, std::vector<WalkStep> steps, const QString& kind, int runs) {
  const auto stillBreaks = [&](const std::vector<WalkStep>& candidate) {
    // Once the replays are used up every candidate counts as not breaking, so steps stays at the
    // last list that was accepted. The first replay below is not counted.
    if (runs-- <= 0) return false;
    const WalkResult r = RunWalk(engine, candidate);
    return r.broken && r.broken->kind == kind;
  };
  // Only the steps up to the break matter.
  {
    const WalkResult r = RunWalk(engine, steps);
    // The step is an index: a break at 6 keeps seven steps.
    if (r.broken) steps.resize(size_t(r.broken->step) + 1);
  }
  // Drop chunks, halving their size down to single steps, while it breaks.
  for (size_t chunk = std::max<size_t>(1, steps.size() / 2); chunk >= 1 && runs > 0; chunk /= 2) {
    // A size is tried again until a whole pass drops nothing, since one removal can make another
    // possible. Ten steps are tried in chunks of 5, 2 and 1.
    bool dropped = true;
    while (dropped && runs > 0) {
      dropped = false;
      for (size_t from = 0; from < steps.size() && runs > 0;) {
        std::vector<WalkStep> candidate;
        for (size_t i = 0; i < steps.size(); ++i)
          if (i < from || i >= from + chunk) candidate.push_back(steps[i]);
        if (!candidate.empty() && candidate.size() < steps.size() && stillBreaks(candidate)) {
          // `from` stays where it is, because the steps after the dropped chunk have moved up into
          // its place.
          steps = candidate;
          dropped = true;
        } else {
          from += chunk;
        }
      }
    }
    if (chunk == 1) break;
  }
  return steps;
}

QString WalkReport(int engine, quint64 seed, const std::vector<WalkStep>& steps, const WalkResult& result,
                   const std::vector<WalkStep>& shortest, const WalkResult& shortestResult) {
  QStringList out;
  // The step is raised by one to match the numbers in the log; -1 stands for a walk that did not
  // break.
  out << QStringLiteral("walk on %1, seed %2: the books broke after step %3 of %4 (%5)")
             .arg(engine == 0 ? QStringLiteral("sqlite") : QStringLiteral("pg"))
             .arg(seed)
             .arg(result.broken ? result.broken->step + 1 : -1)
             .arg(steps.size())
             .arg(result.broken ? result.broken->kind : QString());
  out << QStringLiteral("steps taken:") << result.log;
  if (result.broken) out << QStringLiteral("broken [%1]:").arg(result.broken->kind) << result.broken->what;
  out << QStringLiteral("shortest sequence (%1 steps; TV_WALK_SEQUENCE=\"…\" replays it):").arg(shortest.size())
      << StepsText(shortest) << shortestResult.log;
  if (shortestResult.broken) out << QStringLiteral("broken [%1]:").arg(shortestResult.broken->kind) << shortestResult.broken->what;
  return out.join(QLatin1Char('\n'));
}

}  // namespace walktest
