#include "finder/Settlement.h"

#include <algorithm>

#include <QHash>
#include <QSet>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"

namespace finder {

namespace {

using core::Decimal;

const core::ModuleLog kSettlementLog(QStringLiteral("dlgFindOrder"));

}  // namespace

SettleMode SettleModeOf(int msgId) {
  SettleMode m;
  m.msgId = msgId;
  if (msgId == 1404) {
    m.partnerKey = QStringLiteral("Customer");
    m.word = QStringLiteral("收款");
    return m;
  }
  m.sourceType = 31;
  m.billType = 71;
  m.partnerKey = QStringLiteral("Vender");
  m.word = QStringLiteral("付款");
  m.receipts = false;
  return m;
}

QList<SettleRun> RunsOf(const QList<SettleRow>& rows) {
  QList<SettleRun> runs;
  for (int i = 0; i < rows.size(); ++i) {
    const SettleRow& r = rows[i];
    if (!r.marked()) continue;
    if (runs.isEmpty() || runs.last().partner != r.partner) runs.append({r.partner, {}, Decimal()});
    runs.last().rows << i;
    runs.last().total += r.now;
  }
  return runs;
}

QList<SettleRow> RoundedRows(QList<SettleRow> rows, int moneyLen) {
  for (SettleRow& r : rows) r.now = r.now.round(moneyLen);
  return rows;
}

Decimal GrandTotal(const QList<SettleRun>& runs) {
  Decimal total;
  for (const SettleRun& r : runs) total += r.total;
  return total;
}

QString AmountText(const Decimal& amount) { return amount.toString(); }

QString ConfirmText(const SettleMode& mode, const Decimal& total) {
  return QStringLiteral("本次") + mode.word + QStringLiteral("额为:") + AmountText(total) + QStringLiteral("是否确认") +
         mode.word + QStringLiteral("？");
}

QString NothingMarkedText(const SettleMode& mode) {
  return QStringLiteral("请设置需要") + mode.word +
         QStringLiteral("的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入") + mode.word +
         QStringLiteral(" 金额");
}

QString NoUnpaidText() { return QStringLiteral("无未收付款金额不能收付！"); }
QString OverUnpaidText() { return QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"); }

AmountEdit CheckAmountEdit(const Decimal& unpaid, const QString& typed) {
  AmountEdit e;
  if (unpaid <= Decimal()) {
    e.warning = NoUnpaidText();
    return e;  // the cell ends up empty
  }
  const Decimal amount = Decimal::LeadingNumber(typed);
  if (amount > unpaid) {
    e.cancel = true;
    e.warning = OverUnpaidText();
    return e;
  }
  e.cellText = AmountText(amount);
  return e;
}

FlagEdit CheckFlagEdit(const Decimal& unpaid, bool switchingOn) {
  FlagEdit e;
  if (!switchingOn) return e;
  if (unpaid <= Decimal()) {
    e.cancel = true;
    e.warning = NoUnpaidText();
    return e;
  }
  e.amountText = AmountText(unpaid);
  return e;
}

GenerationResult GenerateSettlements(core::DbTool& db, const SettleMode& mode, const QList<SettleRow>& listRows,
                                     const SettleContext& context, const SettlementBooks& books) {
  GenerationResult result;
  const QString proc = QStringLiteral("ProcBuildOrder");
  auto fail = [&](const QString& why) {
    kSettlementLog.Error(proc, why);
    result.why = why;
    result.bills.clear();
    return result;
  };
  if (!books.addBill || !books.updateSettled || !books.updatePartner) return fail(QStringLiteral("单据服务未安装"));
  const QList<SettleRow> rows = RoundedRows(listRows, context.moneyLen);
  const QList<SettleRun> runs = RunsOf(rows);
  if (runs.isEmpty()) return fail(NothingMarkedText(mode));

  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(db.LastError());
  const QString sourceTable = mode.sourceType == 41 || mode.sourceType == 31 ? QStringLiteral("JXC_IOCK") : QString();
  for (const SettleRun& run : runs) {
    // The amounts are checked against what is stored now, not what the list
    // showed when it was loaded.
    // Found by code alone (its unique index); kind and void state are
    // checked on the rows.
    QString marks;
    QVariantList codes;
    for (int i : run.rows) {
      marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
      codes << rows[i].code;
    }
    // The partner column is the mode's own (Customer or Vender), never typed.
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select Code, OrderType, FlagE, CustomerCode, ") + mode.partnerKey +
            QStringLiteral(" As Partner, TotalPrice-YSFMoney-YTMoney-YUSFK As WSF From ") + sourceTable +
            QStringLiteral(" Where Code In (") + marks + QLatin1Char(')'),
        codes);
    if (!rs) return fail(db.LastError());
    QHash<QString, Decimal> stored;
    QHash<QString, QString> partnerOf, partnerCodeOf;
    for (; !rs->Eof(); rs->MoveNext())
      if (rs->Int(QStringLiteral("OrderType")) == mode.sourceType && rs->Int(QStringLiteral("FlagE")) > -1) {
        stored.insert(rs->Text(QStringLiteral("Code")), Decimal::FromVariant(rs->Field(QStringLiteral("WSF"))));
        partnerOf.insert(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Partner")));
        partnerCodeOf.insert(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("CustomerCode")));
      }
    // A row settles only the bill of its own partner: a code that names
    // another partner's bill would pay it and copy its header. The partner
    // is the stored bills' (his code as it is now, re-coded meanwhile or
    // not): the bills of one run name one partner.
    QString partnerCode;
    bool partnerRead = false;
    for (int i : run.rows) {
      const auto p = partnerOf.constFind(rows[i].code);
      if (p == partnerOf.cend()) continue;
      if (*p != rows[i].partner)
        return fail(QStringLiteral("单据[") + rows[i].code + QStringLiteral("]不是[") + rows[i].partner +
                    QStringLiteral("]的单据，请刷新后重试"));
      const QString code = partnerCodeOf.value(rows[i].code);
      if (partnerRead && code != partnerCode)
        return fail(QStringLiteral("单据[") + rows[i].code + QStringLiteral("]不是[") + partnerCode + QLatin1Char(' ') +
                    rows[i].partner + QStringLiteral("]的单据，请刷新后重试"));
      partnerCode = code;
      partnerRead = true;
    }
    // A bill marked twice in one run settles the sum of its marks.
    QHash<QString, Decimal> asked;
    for (int i : run.rows) asked[rows[i].code] += rows[i].now;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
      const auto s = stored.constFind(it.key());
      if (s == stored.cend()) return fail(QStringLiteral("单据[") + it.key() + QStringLiteral("]已不存在或已作废，请刷新后重试"));
      // Compared at the money decimals the amounts are rounded to: a bill
      // whose total carries a third decimal is settled in full by its
      // rounded amount.
      if (it.value() > s->round(context.moneyLen))
        return fail(QStringLiteral("单据[") + it.key() + QStringLiteral("]的未") + mode.word + QStringLiteral("金额已变为") +
                    AmountText(*s) + QStringLiteral("，请刷新后重试"));
    }
    const SettleRow& first = rows[run.rows.first()];
    NewBillRequest req;
    req.sourceType = mode.sourceType;
    req.sourceCode = first.code;
    req.billType = mode.billType;
    req.billDate = context.now;
    req.billMan = context.userName;
    req.receipts = mode.receipts;
    req.customerCode = partnerCode;
    req.total = run.total;
    QString why;
    const std::optional<NewBill> bill = books.addBill(req, &why);
    if (!bill) return fail(why.isEmpty() ? QStringLiteral("单据[") + first.code + QStringLiteral("]无法读取") : why);
    // One draw of the line numbers for the run.
    const qint32 firstId = dictionaries::mdlIndex::GetNextIDs(&db, QStringLiteral("JXC_SFDetail"), QStringLiteral("ID"),
                                                              int(run.rows.size()));
    if (firstId <= 0) return fail(db.LastError());
    // The run's lines in one statement (a few when the run is long), then
    // its sources' settled amounts in one more.
    constexpr int kLinesAStatement = 100;  // 9 values a line, within any engine's limit
    qint32 id = firstId - 1;
    QStringList sources;
    QSet<QString> seen;
    for (int from = 0; from < run.rows.size(); from += kLinesAStatement) {
      QString values;
      QVariantList params;
      for (int k = from; k < std::min<int>(int(run.rows.size()), from + kLinesAStatement); ++k) {
        const SettleRow& r = rows[run.rows[k]];
        values += values.isEmpty() ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', '', '')")
                                   : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', '', '')");
        params << ++id << bill->code << r.code << (r.billDate.isValid() ? r.billDate : context.now)
               << r.total.toVariant() << mode.sourceType << r.settled.toVariant() << r.unpaid().toVariant()
               << r.now.toVariant();
        if (!seen.contains(r.code)) {
          seen.insert(r.code);
          sources << r.code;
        }
      }
      const bool ok = db.Execute(
          QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelBillDate, RelTotalPrice, RelOrderType, "
                         "YSFMoney, WSFMoney, BCSFMoney, YTMoney, BCJHMoney, Remark, Memos, FeeType, FeeName) Values ") +
              values,
          params);
      if (!ok) return fail(db.LastError());
    }
    if (!books.updateSettled(sources, mode.billType, mode.sourceType))
      return fail(QStringLiteral("单据[") + sources.join(QStringLiteral("],[")) + QStringLiteral("]的已") + mode.word +
                  QStringLiteral("金额无法更新"));
    if (!books.updatePartner(mode.billType, bill->code)) return fail(QStringLiteral("往来单位的金额无法更新"));
    result.bills << *bill;
  }
  if (!tx.Commit()) return fail(db.LastError());
  result.ok = true;
  return result;
}

}  // namespace finder
