#pragma once
// Drop-down lists of fields by field code (the lower-case column name of a
// configured field). A list comes from a fixed list of the system, a master
// table, or a dictionary of Pub_TypeList / Pub_TypeDetail (or the table a
// Pub_TypeList row names); a code without a case of its own ends at the
// dictionary, so a new drop-down field needs only a Pub_TypeList row.
// Original names: Cmb combo box, Pub_TypeList / Pub_TypeDetail the headers
// and items of the shared dictionaries.

#include <functional>

#include <QList>
#include <QString>

#include "params/ComboTarget.h"

namespace core {
class DbTool;
}

namespace params {

// The field whose list a field shares ("lrman" -> "empman", "jsdw" ->
// "vender", "indepartment" -> "department" …), in lower case; other names
// come back unchanged.
QString BaseFieldName(const QString& field);

// The rate lists for the field "ratetype", in order: the default rate
// "缺省计费" (0) first. Until the rooms module installs a source only that
// default is listed.
using RateListSource = std::function<QList<ListCombo::Item>()>;
void SetRateListSource(RateListSource source);

// Adds the fixed list of a field code (mapped, lower case). False when the
// code has none; *thenDictionary tells whether the dictionary step follows.
bool AddFixedList(ComboTarget& combo, const QString& code, int context, bool* thenDictionary);

}  // namespace params

namespace params::mdlSystem {

// Fills the list of one field. clearFirst empties it first (otherwise the
// items follow those already there). context: the grid type of a record
// editor, the in/out type of a bill header, else 0.
void LoadCmbList(ComboTarget* combo, const QString& fieldCode, bool clearFirst, int context);
void LoadCmbList(core::DbTool& db, ComboTarget* combo, const QString& fieldCode, bool clearFirst, int context);

// The Pub_TypeList ID behind a field code (aliases: "indepartment" ->
// "Department", "skmode" -> "SFKMode" …). When none exists the operator may
// create the header on the spot (ID below every other). 0 when none.
int GetTypeListID(const QString& fieldCode);
int GetTypeListID(core::DbTool& db, const QString& fieldCode);

}  // namespace params::mdlSystem
