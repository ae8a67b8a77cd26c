#pragma once
// The after-sales due list: the sold items whose next service of one kind
// falls due within the reminder days. It reads only: an item never serviced,
// or last serviced before its installation, counts from its installation.

#include <QDate>
#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"


namespace modules {

// Every column of v_Crm_SaleSvc plus DQDate for the items due on or before
// today + `days`; kind 1 reads BYDate1 / BYPeriod1, kind 2 BYDate2 / BYPeriod2.
// nullptr when the query fails (logged).
core::RecordsetPtr AnlyCrmWX(core::DbTool& db, int kind, const QDate& today, int days);

}  // namespace modules
