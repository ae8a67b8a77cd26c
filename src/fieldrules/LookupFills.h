#pragma once
// The fields that follow a picked or typed project, contract, seal,
// department or employee, filled from its row on any form built from a
// control set; only the fields the form has are filled. Names and codes are
// bound; of rows sharing a name the one with the lowest ID is taken.

#include <QString>

namespace core {
class DbTool;
}

namespace fieldrules {

// The fields of a form by name (any case), without widgets: the record
// editor's entry form and the control sets of the other windows.
class FormFields {
 public:
  virtual ~FormFields() = default;
  virtual bool Has(const QString& field) const = 0;
  virtual QString Text(const QString& field) const = 0;
  virtual void SetText(const QString& field, const QString& text) = 0;
  // The field's hidden value (a project field keeps its project's ID).
  virtual void SetTag(const QString& field, const QString& tag) { (void)field, (void)tag; }
};

// The field's text, when the form has the field.
void FillIfPresent(FormFields& items, const QString& field, const QString& text);

// The project (by `id`, or by `name` when `id` is below 1) into xmname (its
// Tag the project's ID), HTCust1..5, XMVal1..5. False when there is no such
// project (nothing filled, `id` unchanged); else `id` becomes its ID.
bool FillProjectCtrls(core::DbTool& db, FormFields& items, const QString& name, qint64& id);
// The contract row of `table` ("HTB", or "HT_SB" whose prices come too)
// into htcode, projname, Custom1..3. False for another table or no row;
// else `id` becomes its ID (a record editor makes it its parent).
bool FillContractCtrls(core::DbTool& db, const QString& table, FormFields& items, const QString& name,
                       qint64& id);
// A pick of `field` with the row `id`: a seal (yzname) must be in place and
// lent to no project (else the user is told why and the answer is no), its
// code goes into yzcode; a department its code into deptcode. Any other
// field: yes.
bool UpdateCtrlCodeByName(core::DbTool& db, FormFields& items, const QString& field, qint64 id);
// The employee of `code` into EmpMan and DepartMent; false when none.
bool FillEmpByCode(core::DbTool& db, FormFields& items, const QString& code);

}  // namespace fieldrules
