/*
 * Maps a bill kind's number to the tables and columns that hold it. BillCodeStoreOf first asks
 * IsFrontDeskOrderType; front-desk kinds get their own tables, and the others go through
 * BillHeaderTable.
 */
#include "params/BillTables.h"

namespace params {

QString BillHeaderTable(int orderType) {
  // 20 and 60 must be caught first, or the range tests below would give 20 the JXC_IOCK table and
  // 60 the default one.
  if (orderType == 20 || orderType == 60) return QString();
  if (orderType < 20) return QStringLiteral("JXC_Order");
  if (orderType < 60) return QStringLiteral("JXC_IOCK");
  switch (orderType) {
    case 101: return QStringLiteral("JXC_SQD");
    case 4701: return QStringLiteral("SC_JHD");
    case 4702: return QStringLiteral("SC_JGD");
    case 4703: return QStringLiteral("SC_FYD");
    case 4704: return QStringLiteral("SC_YSD");
    case 5101: return QStringLiteral("CW_Cert");
    default: return QStringLiteral("JXC_SFB");
  }
}

QString BillLineTable(int orderType) {
  if (orderType == 20 || orderType == 60) return QString();
  if (orderType < 20) return QStringLiteral("JXC_OrderCJB");
  if (orderType < 60) return QStringLiteral("JXC_IOCKCJB");
  switch (orderType) {
    case 101: return QStringLiteral("JXC_SQDetail");
    case 4701: return QString();
    case 4702: return QStringLiteral("SC_JGDetail");
    case 4703: return QStringLiteral("SC_FYDetail");
    case 4704: return QStringLiteral("SC_YSDetail");
    case 5101: return QStringLiteral("CW_CertDetail");
    default: return QStringLiteral("JXC_SFDetail");
  }
}

// Splits the number by 100: 2110 is family 21, step 10 and matches, while 2113 has step 13 and
// does not.
bool IsFrontDeskOrderType(int orderType) {
  const int family = orderType / 100;
  const int step = orderType % 100;
  return (family == 21 || family == 22 || family == 24 || family == 26) && step >= 1 && step <= 10;
}

BillCodeStore BillCodeStoreOf(int orderType) {
  if (!IsFrontDeskOrderType(orderType)) {
    BillCodeStore s;
    s.table = BillHeaderTable(orderType);
    // For a kind without a table the column names stay empty too, so callers test isEmpty() before
    // using them.
    if (!s.table.isEmpty()) {
      s.codeColumn = QStringLiteral("Code");
      s.dateColumn = QStringLiteral("BillDate");
    }
    return s;
  }
  BillCodeStore s;
  s.codeColumn = QStringLiteral("BillCode");
  s.dateColumn = QStringLiteral("BillDate");
  s.byOrderType = false;
  // The family no longer matters here: 2101 and 2601 both give Hotel_Order, and 2102 falls to
  // Hotel_BKKD.
  switch (orderType % 100) {
    case 1: s.table = QStringLiteral("Hotel_Order"); break;
    case 4: s.table = QStringLiteral("Hotel_YJGL"); break;
    case 5: s.table = QStringLiteral("Hotel_SFB"); break;
    default: s.table = QStringLiteral("Hotel_BKKD"); break;
  }
  return s;
}

}  // namespace params
