#pragma once
// The quantity columns of an asset recounted from its movement rows
// (mdlDoc's CalcEquipSBAmount), and the assets issued to a project.

#include <optional>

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

// The IDs of the assets issued to the project, "," between (a repeated
// asset once per row); whole numbers only.
QString GetProjEquipIDs(core::DbTool& db, const QString& project);

}  // namespace records
