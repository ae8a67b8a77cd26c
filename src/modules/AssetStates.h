#pragma once
// The asset register kept in step with the records of an asset's life:
// its state after a repair or inspection, the maintenance marks of its
// running records, its inspection dates and its accumulated depreciation.
// The record editor calls these after saving an asset-module record.

#include <QDate>
#include <QString>

namespace core {
class DbTool;
}

namespace modules {

inline const QString kUnderRepair = QStringLiteral("正在维修或检验");

// "在修" / "在检" put an asset in good order under repair; any other state
// of the record puts the asset back in good order, but a scrapped asset
// stays scrapped.
bool UpdateEquipMentState(core::DbTool& db, const QString& state, qint64 assetId);
// Marks the running records of the day with the maintenance's bill code
// (BY1 for "一保", BY2 for "二保") after clearing the bill's earlier marks;
// mode 1 looks the repair of that day up (its level into `level`), and does
// nothing without one. One transaction.
bool UpdateEquipBYState(core::DbTool& db, int mode, qint64 assetId, QString billCode, QString& level, const QDate& day);
// Copies the inspection plan's last and next dates and its period onto the asset.
bool UpdateEquipMentJYDate(core::DbTool& db, qint64 assetId, qint64 planId);
// SumZJVal = the sum of the asset's depreciation lines (0 without one).
bool UpdateEquipSumZJF(core::DbTool& db, qint64 assetId);

}  // namespace modules
