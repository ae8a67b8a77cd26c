#pragma once
// Configuration and dictionary rows turned into the shapes windows need: bar
// lists for grid drop-downs, caption dictionaries, name dictionaries by ID,
// and field lists without long binary fields.

#include <QString>

#include "core/db/DbTool.h"
#include "params/clsCalcParm.h"

namespace params::mdlSystem {

// "|" + "|" + name for each row with a name: the values of a value list by
// its code (Pub_TypeDetail joined to Pub_TypeList), or the Name column of
// `table` when one is given. Two rows A and B give "||A|B"; no rows "|"; a
// failing query "".
QString GetTypeNameList(const QString& code, const QString& table = {}, const QString& unused = {});

// "|" + the asked column of each GridDisp row of the grid type (system
// database), in OrderNo order; "|" without rows; "" when the query fails.
// Adds Key -> Caption to the dictionary for rows with both, keeping
// existing keys.
QString GetGridDispList(int gridType, CalcParmDict& dict, const QString& column);

// The Key of the first item whose name is exactly the caption; "" when none
// or the caption is empty.
QString GetFieldKeyByCaption(const CalcParmDict& dict, const QString& caption);

// Adds ID + "K" -> Name for each row of the table of the account set `db`, in OrderNo
// order, keeping existing keys. Returns "".
QString LoadIDNameDict(core::DbTool& db, const QString& table, CalcParmDict& dict);

// The table's columns joined by ",", leaving out long binary columns; "" for
// an empty name or a table that cannot be read.
QString GetTableFieldList(const QString& table);

}  // namespace params::mdlSystem
