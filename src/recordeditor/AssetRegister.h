#pragma once
// The asset register brought in line with a saved record of the asset
// module (dlgInputEx's CalcProp): a repair sets its asset's repair state, an
// inspection the inspection data of each inspected asset, a stock in / out
// or a return recounts the quantities of each asset, a transfer hands each
// asset to its new custodian, department and group, a scrapping marks (and
// may remove) each asset. It runs inside the record's save: false fails the
// save. Every value is bound; the assets are the whole numbers of the
// detail rows' ObjID cells.
//
// A repair or inspection that carries out a plan moves the plan on, the
// asset's use state follows the record's state, an inspection copies its
// plan's dates onto each asset, a repair and a running record mark the
// day's maintenance on the running records, and a saved plan has its state
// refreshed (the equipment module's routines, inside the same save). A
// repair recounts the intact days of its begin and end months, a use record
// the use days of its begin month for each asset on it, a running record the
// running hours and records of its month (the day statistics).

#include <QDate>
#include <QString>

#include "goods/Outcome.h"
#include "modules/EquipStats.h"

namespace core {
class DbTool;
class Recordset;
}
namespace grid {
class FlexGridModel;
}

namespace recordeditor {

class EntryForm;

// The scrapping question, asked before the save: whether the scrapped assets
// leave the register. True when the record type does not ask it.
struct ScrapChoice {
  bool asked = false;
  bool remove = false;     // DelFlag 1 and answered OK
  bool cancelled = false;  // answered Cancel: the register stays as it is
};
ScrapChoice AskScrapRemoval(int recordType, EntryForm& form);

struct AssetSave {
  int recordType = 0;
  qint64 parentId = 0;  // the asset of a record that belongs to one
  ScrapChoice scrap{};
  QString tableName{};  // the saved record's table
  qint64 recordId = 0;  // the saved record's ID
  modules::EquipTJBases bases{};  // the month bases of the day statistics
};

// A check box's value as the form holds it: "1" (or "true") is ticked.
bool IsTicked(const QString& text);

// False when a statement failed (its reason in `error`).
bool CalcProp(core::DbTool& db, const AssetSave& save, EntryForm& form, core::Recordset& saved,
              const grid::FlexGridModel* detail, QString* error);

// The spare-parts requisition of a saved repair (record type 6003) done in
// house (no ticked "WXCorpType"): the first goods line of the detail grid
// that was picked, not typed in (a line object whose EditFlag is 0), makes
// the repair's parts a usage bill (51) drawn on `codeDate`, its lines linked
// back to the repair's bill code as saved in `saved`. The bill is stored on
// its own, after the record: the builder's outcome says whether it was,
// and why not. Nothing to build is a done outcome without notes.
goods::Outcome BuildRepairRequisition(int recordType, EntryForm& form, core::Recordset& saved,
                                      grid::FlexGridModel* detail, const QDate& codeDate);

}  // namespace recordeditor
