#pragma once
// Type settings: a TypeList row (system database) names a group table and a
// detail table whose rows belong to a group by ObjID, with their layouts.
// This is what the type-settings window decides without a screen: reading
// the definition, writing an edited cell by the rules of tiles, the checks
// before a delete, free codes, and the payroll fill.

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "dictionaries/CellWrite.h"
#include "dictionaries/DictionaryLists.h"

namespace core {
class DbTool;
}

namespace dictionaries {

// The right of the type-settings window (1 open, 2 add, 4 delete, 7 export).
inline constexpr int kTypeSettingsRight = 1246;

struct TypeDef {
  int id = 0;
  QString code;
  QString name;
  QString tableName;   // detail rows
  QString tableGroup;  // groups
  int gridType = 0;
  int gridTypeG = 0;
  int gridTypeCmb = 0;
  bool IsPayroll() const { return code.toUpper() == QLatin1String("ZTSZ"); }
};

// "Select * From TypeList Where ID= " n on the system database.
std::optional<TypeDef> ReadTypeDef(core::DbTool& sysDb, int id);

// The columns of a layout as the drop-down lists of Code and Name: each value
// preceded by "|" (a key list of "|" alone is empty), and caption by key.
struct LayoutFields {
  QString keyList;
  QString captionList;
  QHash<QString, QString> captions;
};
LayoutFields ReadLayoutFields(core::DbTool& sysDb, int gridType);

// Drop-down lists of the detail grids by column key.
QString DetailComboList(const QString& columnKey, const LayoutFields& fields);

// The states of a tile that only the board's operations give and take:
// 开单 (1, a bill is open on it) and 预订 (2, it is booked).
bool IsBoardState(qint64 state);
QString BoardStateMessage();

// The books' registry of naming columns, which lives above this library
// (bills::NamesHeldRecord, bills::MissingNamedRecord): whether a column
// names a record on some rows, and why a row may not keep what was just
// written into that column (a record it names there that does not exist;
// empty when it may).
struct NamedRecordCheck {
  bool (*names)(const QString& table, const QString& column) = nullptr;
  QString (*missing)(core::DbTool& db, const QString& table, const QString& column, qint64 id) = nullptr;
};

// An edited detail cell. Codes are unique and not empty; a tile with a bill
// or a booking (State 1, 2) keeps its Code and State, and no tile is given
// State 1 or 2 here; a cell that names a record (a tile's rate list) names
// one that exists (`namesExisting`, asked of the row as written, in the
// write's transaction); typing a layout key into Code fills Name with its
// caption (`nameFill`).
CellResult WriteDetailCell(core::DbTool& db, const TypeDef& def, const LayoutFields& fields, CellEdit edit,
                           const QString& oldText, const NamedRecordCheck& namesExisting, QString* nameFill = nullptr);
// An edited group cell (grid mode).
CellResult WriteGroupCell(core::DbTool& db, const TypeDef& def, CellEdit edit, const QString& oldText);

// "该" + the first two characters of the Name column's caption.
QString OccupiedSubject(const QString& nameCaption);
// Why the detail rows may not be deleted (a row in use, a protected payroll
// item); nothing when they may.
std::optional<QString> DetailDeleteRefusal(core::DbTool& db, const TypeDef& def, const QList<qint64>& ids,
                                           const QString& nameCaption);
// Why the groups may not be deleted with their rows: one of them holds a row in use.
std::optional<QString> GroupDeleteRefusal(core::DbTool& db, const TypeDef& def, const QList<qint64>& groupIds,
                                          const QString& nameCaption);

// Deletes the detail rows in one unit. The in-use test is part of each
// delete statement, so a tile opened or booked at another desk after the
// window's check still stays: then nothing goes and the refusal comes back.
// `deleted` receives the rows that went. A row `inUse` refuses (rows that
// name it: past bills, deposits, lines) stays, and nothing goes.
struct DeleteOutcome {
  bool ok = false;
  QString refusal;  // shown to the user when not ok
  QList<qint64> deleted;
};
DeleteOutcome DeleteDetailRows(core::DbTool& db, const TypeDef& def, const QList<qint64>& ids,
                               const QString& nameCaption, const ValueInUse& inUse = {});
// Deletes the groups with their detail rows in one unit, unless a detail row
// is in use at that moment or `inUse` refuses one.
DeleteOutcome DeleteGroupRows(core::DbTool& db, const TypeDef& def, const QList<qint64>& groupIds,
                              const QString& nameCaption, const ValueInUse& inUse = {});

// The room settings of an edition (command 1176): the definition by the
// edition and the caption of the chosen button ("客房设置" or "包房设置").
int RoomSettingsType(int softID, const QString& caption);
// The warning about guest rooms that share a code (bills find their room by
// it); empty when every code is single or the rooms cannot be read.
QString DuplicateRoomCodesMessage(core::DbTool& db);

// The first code from `base` on (raised by its number) that no row of the
// table holds; `base` itself when it is free and not empty.
QString FreeCode(core::DbTool& db, const QString& table, const QString& base, bool includeBase);

// Rebuilds the payroll items of set `groupId` from the layout's columns, in
// one transaction. False (nothing changed) with the reason on failure.
bool AutoFillPayroll(core::DbTool& db, core::DbTool& sysDb, const TypeDef& def, qint64 groupId,
                     QString* error = nullptr);

}  // namespace dictionaries
