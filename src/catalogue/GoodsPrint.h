#pragma once
// Printing a goods through a report template of the warehouse folder: the
// goods record is the report's header, on the bill-of-material page its
// components are the detail; the company information fills the "l_"
// parameters.

#include <QHash>
#include <QString>

#include "core/db/DbTool.h"

namespace catalogue {

inline const char* const kBomReportName = "物料结构清单";

// <report folder>/仓库管理/<name>.tab
QString GoodsReportPath(const QString& reportFolder, const QString& reportName);
QString MissingReportMessage(const QString& path);

// "l_" + the lower-case code of every company information row → its text.
QHash<QString, QString> CompanyParms(core::DbTool& db);

struct GoodsPrintRows {
  core::RecordsetPtr header;  // the goods record; null when there is none
  core::RecordsetPtr detail;  // its components, or the header itself
};
// The rows of the goods `goodsID` (code `code`): the detail is its bill of
// material when printed from that page (`bomDetail`), else the header.
// Without `withCost` the header holds no cost price for a template to show.
GoodsPrintRows LoadGoodsPrintRows(core::DbTool& db, qint64 goodsID, const QString& code, bool bomDetail,
                                  bool withCost = true);

}  // namespace catalogue
