#pragma once
// System parameters of an account set: table Pub_ParmSet, one row per code,
// loaded into gParmDict and the parameter globals (ParamGlobals.h) whenever an
// account set opens. The functions without a DbTool work on the open account
// set of the program; the others take the connection. Original names: Parm
// parameter, Pub_ParmSet the shared parameter table.

#include <functional>

#include <QString>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace params::mdlSystem {

// Fills an empty Pub_ParmSet of the given account set from the template
// database; true when the copy ran (even when it brought no rows).
using ParmTemplateSource = std::function<bool(core::DbTool& accountSet)>;

// Installs the source the loader uses for an empty table (none: the copy
// fails and the program's default rows are written instead).
void SetParmTemplateSource(ParmTemplateSource source);
// A source that copies the rows of Pub_ParmSet from a template connection,
// which `openTemplate` returns opened (nullptr when it cannot be opened).
ParmTemplateSource ParmTemplateFromDb(std::function<core::DbTool*()> openTemplate);

void LoadPubParmSet(core::DbTool& db);
void InitParmSetTable(core::DbTool& db);
// Appends one row to an open recordset of Pub_ParmSet and saves it.
bool AddParmRow(core::Recordset& rs, int parentID, const QString& code, const QString& value);

QString GetParm(const QString& code, const QString& dft);
QString GetParm(core::DbTool& db, const QString& code, const QString& dft);
// Straight from the table (codes kept out of the dictionary, "fieldlist…").
// Empty text when the query fails.
QString GetParmFromDB(core::DbTool& db, const QString& code, const QString& dft);
// Writes the value and, once the table took it, the dictionary and the
// parameter globals. False (memory unchanged, the reason in the error log
// and in `error`) when the write failed.
bool SetParm(const QString& code, const QString& value, QString* error = nullptr);
bool SetParm(core::DbTool& db, const QString& code, const QString& value, QString* error = nullptr);

int GetMonthDays(int year, int month);

}  // namespace params::mdlSystem
