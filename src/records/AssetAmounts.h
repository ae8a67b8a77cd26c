#pragma once
// The quantity columns of an asset recounted from its movement rows
// (mdlDoc's CalcEquipSBAmount), and the assets issued to a project.

#include <optional>

#include <QList>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace records {

struct EquipAmounts {
  core::Decimal in, out, kc, bg, cz, hb;
  core::Decimal inReal, outReal;
};

// Sums the asset's movement rows. With no row left out (leaveOut 0) the
// register row is written in one transaction; with a row left out (the
// row of record type `gridType` being edited) the figures are only handed
// back. nullopt when a sum or a write failed (nothing written).
std::optional<EquipAmounts> CalcEquipSBAmount(core::DbTool& db, qint64 assetId, int gridType, qint64 leaveOut);

// The asset record with attached rows (record type 5106) at its save: the
// assets its rows named before the save (read by the first step) and those
// they name after it each count their amounts again, so a row taken off the
// page gives its quantity back to its asset. The rows are those of `table`
// whose `relField` (PID when empty) names `record`. False with the reason.
bool AttachedAssetsBeforeSave(core::DbTool& db, const QString& table, QString relField, qint64 record,
                              QList<qint64>& named, QString& error);
bool AttachedAssetsAfterSave(core::DbTool& db, const QString& table, const QString& relField, qint64 record,
                             QList<qint64> named, QString& error);

// The IDs of the assets issued to the project, "," between (a repeated
// asset once per row); whole numbers only.
QString GetProjEquipIDs(core::DbTool& db, const QString& project);

}  // namespace records
