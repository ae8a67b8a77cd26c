// One member top-up saved through the record editor, with the member totals
// recomputed in the same transaction, for a member who already has 20,000
// top-ups, 20,000 front-desk card payments and 5,000 bills: the whole OK
// (checks, unique code, row, totals, grade) and the editor's opening.
// Usage: bench_member_save [sqlite|pg] [topups] [payments] [bills]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/AccountSession.h"
#include "params/ValueDicts.h"
#include "recordeditor/EntryForm.h"
#include "recordeditor/RecordEditor.h"
#include "BenchBooks.h"
#include "BenchMedian.h"

namespace {

// Fills the books with one member's history by raw inserts, then repeatedly opens an editor in add
// mode, sets three fields of an in-memory form and saves it. Opening and saving are timed apart,
// and the first round is left out of both series. The balance stored after that first round is the
// base for the final check, which must hold before the figures are printed. The rounds share one
// session, one record type and one fake clock, while the editor and the form are new in each.
constexpr int kRuns = 15;

// The top-up form: field texts by name.
class TopUpForm final : public recordeditor::EntryForm {
 public:
  TopUpForm() {
    // The names are kept in lower case and looked up in lower case, so "JFValue" and "jfvalue"
    // reach the same text. The set of keys is fixed here: SetText and LoadFields skip a name that
    // is not among them.
    for (const char* f : {"BillCode", "BillDate", "JFValue", "JF", "SKMode", "BillMan", "Remark"})
      texts_.insert(QString::fromLatin1(f).toLower(), QString());
  }
  bool Has(const QString& f) const override { return texts_.contains(f.toLower()); }
  QString Text(const QString& f) const override { return texts_.value(f.toLower()); }
  void SetText(const QString& f, const QString& t) override {
    if (Has(f)) texts_[f.toLower()] = t;
  }
  // A field counts as chosen as soon as its text is not empty, as the form keeps no IDs and
  // ChooseId does nothing.
  bool IsChosen(const QString& f) const override { return !Text(f).isEmpty(); }
  void ChooseId(const QString&, qint64) override {}
  void Focus(const QString&) override {}
  void SetEnabled(const QString&, bool) override {}
  void Protect(const QString&) override {}
  bool IsValidData() override { return true; }
  bool Serial(bool load, core::Recordset& rs) override {
    // Loading through Serial takes nothing from the record; texts come in through LoadFields and
    // SetText.
    if (load) return true;
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
      // The form may hold names that the recordset lacks; they are passed over and do not fail the
      // save.
      if (!rs.HasField(it.key())) continue;
      QVariant v;
      // The texts need their column's type before they are set: the two amounts become decimals
      // and the date a QDateTime. A date text in another format than the one given here yields an
      // invalid QDateTime.
      if (it.key() == QLatin1String("jfvalue") || it.key() == QLatin1String("jf"))
        v = QVariant::fromValue(core::Decimal::LeadingNumber(it.value()));
      else if (it.key() == QLatin1String("billdate"))
        v = QDateTime::fromString(it.value(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      else
        v = it.value();
      // The first refused field ends the copy with false; fields set before it stay set in the
      // recordset. The hash has no fixed order, so which ones those are can vary.
      if (!rs.SetField(it.key(), v)) return false;
    }
    return true;
  }
  void LoadFields(core::Recordset& rs, const QStringList& fields) override {
    // Without a current row the texts stay as they are.
    if (rs.Eof() || rs.Bof()) return;
    for (const QString& f : fields)
      if (Has(f) && rs.HasField(f)) texts_[f.toLower()] = rs.Text(f);
  }

 private:
  QHash<QString, QString> texts_;
};

bool fill(core::DbTool& db, int topups, int payments, int bills) {
  if (!db.BeginTrans()) return false;
  if (!db.Execute(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag) Values (5, '880017', '王五', '可用')")))
    return false;
  // The top-ups are ten minutes apart from this moment, so 20,000 of them reach to May 20, 2025.
  // Their codes are padded to six digits: number 7 is CZOLD000007.
  const QDateTime base(QDate(2025, 1, 1), QTime(9, 0));
  const auto dec = [](int v) { return core::Decimal(v).toVariant(); };
  for (int i = 1; i <= topups; ++i)
    if (!db.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, BillDate, JFValue, JF, SKMode) "
                                   "Values (?, 5, ?, ?, ?, 1, '现金')"),
                    {i, QStringLiteral("CZOLD%1").arg(i, 6, 10, QChar('0')), base.addSecs(600 * i), dec(100)}))
      return false;
  // The desk payments are tied to the member by his card code, 880017, whereas the top-ups and
  // bills refer to his ID, 5. Both values must match the Member row inserted above.
  for (int i = 1; i <= payments; ++i)
    if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, SSMoney, SKMode) "
                                   "Values (?, '880017', ?, ?, '会员卡')"),
                    {i, dec(30), dec(30)}))
      return false;
  for (int i = 1; i <= bills; ++i)
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, TotalJF, "
                                   "FlagE, CheckFlag) Values (?, ?, 46, 5, -1, ?, 2, 0, 0)"),
                    {i, QStringLiteral("XS%1").arg(i, 6, 10, QChar('0')), dec(50)}))
      return false;
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A first argument other than "pg", or none, selects SQLite.
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int topups = argc > 2 ? QByteArray(argv[2]).toInt() : 20000;
  const int payments = argc > 3 ? QByteArray(argv[3]).toInt() : 20000;
  const int bills = argc > 4 ? QByteArray(argv[4]).toInt() : 5000;
  bench::Books books;
  if (!books.Open(pg)) return 1;
  testsupport::FakeClock& clock = books.clock();
  core::DbTool* const db = &books.db();
  core::DbTool* const sys = &books.sys();
  if (!fill(*db, topups, payments, bills)) {
    std::fprintf(stderr, "no rows: %s\n", qPrintable(db->LastError()));
    return 1;
  }
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("张三");
  params::AccountSession session(books.dbPtr(), parts);
  params::mdlSystem::InitYHType(*db);
  const auto type = recordeditor::LoadRecordType(*sys, 3002);
  if (!type) return 1;
  recordeditor::EditorServices allowed;
  // Both hooks answer yes to everything, so these two checks do not stop the save.
  allowed.operDenied = [](int, int) { return false; };
  allowed.canEditRecord = [](int, qint64, const QString&) { return true; };

  const auto balance = [&] {
    // This reads the total stored in the member's row, not a sum over his top-ups, so it shows
    // what the save wrote.
    return core::Decimal::FromVariant(db->Scalar(QStringLiteral("Select TotalJE From Member Where ID=5")));
  };
  core::Decimal afterWarmUp;
  std::vector<double> openMs, saveMs;
  // Round 0 warms up, so 16 rounds give 15 timings.
  for (int round = 0; round <= kRuns; ++round) {
    // The fake clock moves on by a minute, so the rounds do not all happen at the same moment.
    clock.advanceMinutes(1);
    QElapsedTimer t;
    t.start();
    // The opening time covers building the editor and the form as well as loading.
    recordeditor::RecordEditor editor(session, *type, recordeditor::kModeAdd, 5, 0, allowed);
    TopUpForm form;
    if (!editor.Load(form)) return 1;
    const double opened = double(t.nsecsElapsed()) / 1e6;
    form.SetText(QStringLiteral("JFValue"), QStringLiteral("500"));
    form.SetText(QStringLiteral("JF"), QStringLiteral("60"));
    form.SetText(QStringLiteral("SKMode"), QStringLiteral("现金"));
    // Restarted after the texts are set, so that typing them in is not counted as saving.
    t.restart();
    if (!editor.SaveData(form, true)) {
      std::fprintf(stderr, "the save failed\n");
      return 1;
    }
    const double saved = double(t.nsecsElapsed()) / 1e6;
    // The fill writes no totals into the member's row, so the base is taken after a first save has
    // computed them.
    if (round == 0) afterWarmUp = balance();
    if (round > 0) {
      openMs.push_back(opened);
      saveMs.push_back(saved);
    }
  }
  // Each timed top-up of 500 raised the balance by 500.
  const core::Decimal je = balance();
  // With 15 timed rounds the balance must have grown by 7,500 since the warm-up; a lost or doubled
  // top-up would show here.
  const core::Decimal expected = afterWarmUp + core::Decimal(500 * kRuns);
  if (je != expected) {
    std::fprintf(stderr, "totals wrong: %s, expected %s\n", qPrintable(je.toString()), qPrintable(expected.toString()));
    return 1;
  }
  std::printf("| engine | top-ups / payments / bills | save with totals (median of %d) | min | max | editor opening |\n"
              "|---|---|---|---|---|---|\n",
              kRuns);
  std::printf("| %s | %d / %d / %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n", pg ? "PostgreSQL" : "SQLite", topups,
              payments, bills, bench::Median(saveMs), *std::min_element(saveMs.begin(), saveMs.end()),
              *std::max_element(saveMs.begin(), saveMs.end()), bench::Median(openMs));
  return 0;
}
