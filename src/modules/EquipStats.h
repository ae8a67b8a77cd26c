#pragma once
// Day statistics of the assets: one row per asset and month (Equip_TJD)
// with scheduled, intact, issued, used and running figures, quarter rows
// (Equip_TJS) and year rows (Equip_TJY) summing them. A record's save
// recounts the one figure it changes; the month batch gives every asset
// without a row for the month its default row.

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}
namespace params {
struct SystemParams;
}

namespace modules {

// The month's bases from the system parameters ZDDays, WHDays, UseZRDaysLY
// and UseZRDaysWH.
struct EquipTJBases {
  int zdDays = 22;        // the ZDDays parameter: also the cap of the days issued
  int whDays = 22;
  bool naturalLY = false;  // scheduled days are the calendar days, days issued uncapped
  bool naturalWH = false;  // the intact-days base is the calendar days
  static EquipTJBases From(const params::SystemParams& p);
  int ScheduledBase(int year, int month) const;
  int IntactBase(int year, int month) const;
};

// 1 for months 1-3 … 4 for 10-12; nullopt for any other value.
std::optional<int> MonthToQuarter(int month);

// The in / out kind of the asset's latest movement on or before `at`
// ("入库" when there is none); empty text when the query failed (logged).
QString GetSBIOState(core::DbTool& db, qint64 assetId, const QDateTime& at);

// Counts one figure of the asset's month (whdays, ckdays, sydays, yzhours,
// xclydays in any letter case), stores it in the month row (made with the
// month's bases when missing), brings the quarter and year rows up to date
// and the figures derived from it; one transaction. ljyzhours (the
// asset's running hours over all its records but `excluded`) is only
// counted. Any other name counts 0 and stores nothing. nullopt when a
// statement failed (logged; nothing written).
std::optional<core::Decimal> CalcEquipTJByID(core::DbTool& db, const EquipTJBases& bases, const QString& figure,
                                             qint64 assetId, int year, int month, qint64 excluded = 0);

// The month batch: every asset without a month row gets one with the
// month's bases, its quarter and year rows follow; assets that have their
// row keep it. One transaction; a month outside 1..12 does nothing. The
// number of rows added, or -1 when it failed (logged; nothing written).
int CalcEquipTJ(core::DbTool& db, const EquipTJBases& bases, int year, int month);

}  // namespace modules
