/*
 * Turns a seed into a list of steps and converts steps, operation names and seeds to and from
 * text. The table kOps supplies names, weights and default switches to the functions here. A
 * WalkPlan, built from that table and two environment variables, decides which rows MakeSteps may
 * draw. The steps carry only an operation and a number, so a printed list is enough to replay a
 * walk without its seed or plan.
 */
#include "walk/helpers/WalkSteps.h"

#include <iterator>
#include <optional>

#include <QRandomGenerator64>

namespace walktest {

namespace {

struct OpInfo {
  WalkOp op;
  const char* name;
  // A share of the sum over the operations taken. With all of them on the sum is 144, so Open with
  // 16 comes up about once in nine draws. A weight of 0 keeps an operation from being drawn while
  // a plan can still switch it.
  int weight;      // how often a walk takes it, against the others
  // Every row has null here at present, so the default plan starts with nothing off.
  const char* off;  // why it is off by default (null: on)
};

// A desk's evening: mostly lines, openings and checkouts; the office now and then.
const OpInfo kOps[] = {
    {WalkOp::Open, "Open", 16, nullptr},
    {WalkOp::Book, "Book", 3, nullptr},
    {WalkOp::AddLines, "AddLines", 14, nullptr},
    {WalkOp::Deposit, "Deposit", 5, nullptr},
    {WalkOp::DepositByCard, "DepositByCard", 3, nullptr},
    {WalkOp::Checkout, "Checkout", 9, nullptr},
    {WalkOp::RetypeLine, "RetypeLine", 3, nullptr},
    {WalkOp::Merge, "Merge", 4, nullptr},
    {WalkOp::Split, "Split", 3, nullptr},
    {WalkOp::ChangeTile, "ChangeTile", 3, nullptr},
    {WalkOp::Registration, "Registration", 2, nullptr},
    {WalkOp::DeleteOpenBill, "DeleteOpenBill", 2, nullptr},
    {WalkOp::RefundLine, "RefundLine", 4, nullptr},
    {WalkOp::GiftLine, "GiftLine", 3, nullptr},
    {WalkOp::StopTiming, "StopTiming", 4, nullptr},
    {WalkOp::ClockOn, "ClockOn", 8, nullptr},
    {WalkOp::Handover, "Handover", 2, nullptr},
    {WalkOp::TopUp, "TopUp", 3, nullptr},
    {WalkOp::SettleOnAccount, "SettleOnAccount", 3, nullptr},
    {WalkOp::SettleAgain, "SettleAgain", 3, nullptr},
    {WalkOp::HistoryLines, "HistoryLines", 2, nullptr},
    {WalkOp::DeleteSettled, "DeleteSettled", 2, nullptr},
    {WalkOp::QuickBill, "QuickBill", 3, nullptr},
    {WalkOp::DeleteBooking, "DeleteBooking", 1, nullptr},
    {WalkOp::Purchase, "Purchase", 3, nullptr},
    {WalkOp::SalesBill, "SalesBill", 2, nullptr},
    {WalkOp::PriceChange, "PriceChange", 1, nullptr},
    {WalkOp::StockTake, "StockTake", 1, nullptr},
    {WalkOp::AuditBill, "AuditBill", 2, nullptr},
    {WalkOp::EditBill, "EditBill", 2, nullptr},
    {WalkOp::ReCodeGoods, "ReCodeGoods", 1, nullptr},
    {WalkOp::ReCodePartner, "ReCodePartner", 1, nullptr},
    {WalkOp::ReCodeMember, "ReCodeMember", 1, nullptr},
    {WalkOp::BatchEdit, "BatchEdit", 2, nullptr},
    {WalkOp::CopyMembers, "CopyMembers", 1, nullptr},
    {WalkOp::ChangeCard, "ChangeCard", 2, nullptr},
    {WalkOp::TabBill, "TabBill", 2, nullptr},
    {WalkOp::CopyPartners, "CopyPartners", 1, nullptr},
    {WalkOp::DeleteRecords, "DeleteRecords", 2, nullptr},
    {WalkOp::ReCodeTechnician, "ReCodeTechnician", 1, nullptr},
    {WalkOp::CatalogueFile, "CatalogueFile", 1, nullptr},
    {WalkOp::GenerateSettlements, "GenerateSettlements", 2, nullptr},
    {WalkOp::GenerateReceipts, "GenerateReceipts", 1, nullptr},
    {WalkOp::AddAsset, "AddAsset", 2, nullptr},
    {WalkOp::AssetPieces, "AssetPieces", 1, nullptr},
    {WalkOp::SubmitAsset, "SubmitAsset", 1, nullptr},
    {WalkOp::DecideAsset, "DecideAsset", 2, nullptr},
    {WalkOp::ClearData, "ClearData", 1, nullptr},
    {WalkOp::TypeSettings, "TypeSettings", 2, nullptr},
    {WalkOp::Rights, "Rights", 1, nullptr},
    {WalkOp::DepositBack, "DepositBack", 0, nullptr},
    {WalkOp::AgainCancelled, "AgainCancelled", 0, nullptr},
    {WalkOp::CreditAbove, "CreditAbove", 0, nullptr},
    {WalkOp::HugeAmounts, "HugeAmounts", 0, nullptr},
    {WalkOp::BatchEditRecords, "BatchEditRecords", 0, nullptr},
    {WalkOp::FollowOn, "FollowOn", 0, nullptr},
};
static_assert(std::size(kOps) == size_t(WalkOp::Count));

const OpInfo& info(WalkOp op) { return kOps[size_t(op)]; }

// Ignores case, and gives nullopt for an unknown name, which the callers in this file skip without
// a message.
std::optional<WalkOp> opNamed(const QString& name) {
  for (const OpInfo& i : kOps)
    if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0) return i.op;
  return std::nullopt;
}

}  // namespace

QString OpName(WalkOp op) { return QLatin1String(info(op).name); }

std::vector<WalkOp> AllOps() {
  std::vector<WalkOp> out;
  for (const OpInfo& i : kOps) out.push_back(i.op);
  return out;
}

QString OffReason(WalkOp op) { return info(op).off ? QString::fromUtf8(info(op).off) : QString(); }

bool ClerkMayTake(WalkOp op) {
  switch (op) {
    // Not a user's command: the board's timer, the handover (a change of user).
    case WalkOp::ClockOn:
    case WalkOp::Handover:
    // The manager's own window, and his own work list.
    case WalkOp::Rights:
    case WalkOp::DecideAsset:
    // The walk opens these below the window that asks their right (the
    // bill manager's deletions without its list): only the desk takes them.
    case WalkOp::DeleteSettled:
    case WalkOp::DeleteBooking:
    // Bills of a kind this house's rights do not name, and their receipts.
    case WalkOp::SalesBill:
    case WalkOp::GenerateReceipts:
      return false;
    default:
      // Weight 0 marks the ways of a step, which are no step of their own and so nothing the clerk
      // could take.
      return info(op).weight > 0;
  }
}

// RunWalk skips its check of approved records for these operations, so adding one here also gives
// up that check for it.
bool Approves(WalkOp op) {
  return op == WalkOp::AuditBill || op == WalkOp::SubmitAsset || op == WalkOp::DecideAsset;
}

// The table comes first, then TV_WALK_OFF, then TV_WALK_ON, so a name in both ends up on. With
// "open, Merge" off and "Merge" on, only Open is left out.
WalkPlan WalkPlan::Default() {
  WalkPlan p;
  for (const OpInfo& i : kOps)
    if (i.off) p.off.insert(i.op);
  for (const QString& n : qEnvironmentVariable("TV_WALK_OFF").split(u',', Qt::SkipEmptyParts))
    if (const auto op = opNamed(n.trimmed())) p.off.insert(*op);
  for (const QString& n : qEnvironmentVariable("TV_WALK_ON").split(u',', Qt::SkipEmptyParts))
    if (const auto op = opNamed(n.trimmed())) p.off.erase(*op);
  return p;
}

// The same seed gives the same steps only under the same plan: the plan changes the sum of weights
// and whether the first draw goes to Rights.
std::vector<WalkStep> MakeSteps(quint64 seed, int count, const WalkPlan& plan) {
  QRandomGenerator64 rng(seed);
  int total = 0;
  for (const OpInfo& i : kOps)
    if (plan.takes(i.op)) total += i.weight;
  std::vector<WalkStep> out;
  // No operation with a weight is taken, so there is nothing to draw from and the walk is empty.
  if (total == 0) return out;
  // The cashier with some rights gets his first ones before the evening starts.
  if (plan.takes(WalkOp::Rights) && count > 0) out.push_back({WalkOp::Rights, quint32(rng.generate())});
  for (int n = int(out.size()); n < count; ++n) {
    // Each row takes up as many numbers as its weight. With all rows on, a pick of 20 passes Open
    // (20 - 16 = 4) and Book (4 - 3 = 1) and lands in AddLines, as 1 is below 14. The pick is
    // below the total, so some row is found and the ClockOn set beforehand is replaced.
    int pick = int(rng.bounded(quint64(total)));
    WalkOp chosen = WalkOp::ClockOn;
    for (const OpInfo& i : kOps) {
      if (!plan.takes(i.op)) continue;
      if (pick < i.weight) {
        chosen = i.op;
        break;
      }
      pick -= i.weight;
    }
    // Each step uses two draws, one for the operation and one for its own seed, cut to 32 bits.
    out.push_back({chosen, quint32(rng.generate())});
  }
  return out;
}

// "3,9-12" gives 3, 9, 10, 11 and 12, both ends included. A range written backwards, such as
// "12-9", adds nothing, and the fallback is used only if no part gave a seed.
QList<quint64> SeedsOf(const QString& text, const QList<quint64>& fallback) {
  QList<quint64> seeds;
  for (const QString& part : text.trimmed().split(u',', Qt::SkipEmptyParts)) {
    const QStringList range = part.split(u'-');
    const quint64 from = range.value(0).trimmed().toULongLong();
    const quint64 to = range.size() > 1 ? range.value(1).trimmed().toULongLong() : from;
    for (quint64 s = from; s <= to; ++s) seeds << s;
  }
  return seeds.isEmpty() ? fallback : seeds;
}

// Seeds are written in full as decimal numbers, so that StepsFromText gets back the very draws of
// each step.
QString StepsText(const std::vector<WalkStep>& steps) {
  QStringList parts;
  for (const WalkStep& s : steps) parts << OpName(s.op) + QLatin1Char('#') + QString::number(s.seed);
  return parts.join(QStringLiteral(", "));
}

// Parts with an unknown name are dropped and a missing number becomes 0: "open#12, Nope#3, Merge"
// gives Open with 12 and Merge with 0.
std::vector<WalkStep> StepsFromText(const QString& text) {
  std::vector<WalkStep> out;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    const QString p = part.trimmed();
    const int hash = p.indexOf(u'#');
    const auto op = opNamed(hash < 0 ? p : p.left(hash));
    if (!op) continue;
    out.push_back({*op, hash < 0 ? 0u : p.mid(hash + 1).toUInt()});
  }
  return out;
}

}  // namespace walktest
