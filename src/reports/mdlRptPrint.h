#pragma once
// Printing a bill straight through its template (the bill finder's batch
// printing) and the template list of a bill type for the print boxes.

#include <QList>
#include <QString>
#include <QStringList>

#include "bills/clsOrder.h"
#include "core/db/DbTool.h"
#include "reports/templates/PrintTarget.h"

namespace reports::mdlRpt {

// Prints the bill (its order type and code) of the account set `account` at
// once on the printer (empty:
// the program's current one): header row and lines bound as the template
// asks, the bill's parameters substituted. A template that cannot be opened
// stops it: nothing is printed and the result says why.
JobResult PrintOrder(core::DbTool& account, const bills::clsOrder& order, const QString& templatePath,
                     const QString& printer = {});

// The entries of a template box: file names with their OrderDftRpt ids.
struct TemplateList {
  QStringList names;
  QList<int> ids;  // 0 for an entry that has no row
  int selected = -1;
};

// Adds the template rows of the bill type (OrderDftRpt, in OrderNo order) to
// the entries already in `list`, selects the remembered entry (setting
// `settingName`), then the entry named `fileName`; an empty list gets
// `fileName` as its only entry.
void LoadDftRptCombo(core::DbTool& systemDb, int orderType, const QString& fileName, const QString& settingName,
                     TemplateList& list);

}  // namespace reports::mdlRpt
