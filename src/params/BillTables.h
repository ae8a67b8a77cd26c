#pragma once
// Where the bills of a bill kind (order type) are stored: the one map the
// numbering and the bill postings share.
//
// Ordinary bills (headers of the clsOrder kind) take their tables by range:
//   below 20 JXC_Order / JXC_OrderCJB, 21-59 JXC_IOCK / JXC_IOCKCJB,
//   101 JXC_SQD / JXC_SQDetail, 4701 SC_JHD (no lines), 4702-4704
//   SC_JGD / SC_FYD / SC_YSD with their detail tables, 5101 CW_Cert /
//   CW_CertDetail, every other kind above 60 JXC_SFB / JXC_SFDetail;
//   20 and 60 have none.
//
// The front-desk kinds (family x 100 + step; families 21 guest rooms, 22
// tables, 24 leisure rooms, 26 hand cards; steps 01 to 10) keep their codes
// in the front-desk tables, in the column BillCode: bookings in Hotel_Order,
// deposits in Hotel_YJGL, settlements in Hotel_SFB, every other step in the
// guest-bill table Hotel_BKKD. Their expenses (step 13) are ordinary bills.

#include <QString>

namespace params {

// Header and line table of an ordinary bill kind by the ranges above ("" for
// 20 and 60; the line table is also "" for 4701).
QString BillHeaderTable(int orderType);
QString BillLineTable(int orderType);

// A front-desk bill kind written by the front desk (steps 01 to 10).
bool IsFrontDeskOrderType(int orderType);

// Where the code of a bill of the kind is kept, so that a code can be drawn
// and found taken: the table, its code column and its date column.
// byOrderType: the table holds several kinds told apart by OrderType.
struct BillCodeStore {
  QString table;
  QString codeColumn;
  QString dateColumn;
  bool byOrderType = true;
  bool isEmpty() const { return table.isEmpty(); }
};
BillCodeStore BillCodeStoreOf(int orderType);

}  // namespace params
