#pragma once
// What the record editor does with a pick handed back by a picker window:
// keyed by the field the picker was opened for, the pick fills fields,
// takes a master row, checks a seal or appends a person to a list. Without
// widgets: the window routes the picker's SetControlText / SetSelGroup here
// and reloads the combo lists the result names.

#include <optional>

#include <QString>

namespace core {
class DbTool;
class Recordset;
}

namespace recordeditor {

class EntryForm;

enum class PickRule { Object, Contract, Project, Archive, Seal, ListAppend, Group, Department, Employee, Plain };

// The rule of the field the picker serves (any case).
PickRule PickRuleOf(const QString& pickField);

// The table an object pick reads for a record type, and the grid type whose
// layout describes the picked object; nullopt for types without one.
struct ObjectFamily {
  QString table;
  int baseGridType = 0;
};
std::optional<ObjectFamily> ObjectFamilyOf(int recordType);

// A person added to a comma list, whole names: 李 joins "李四", a name
// already there is not added again.
QString AppendPerson(const QString& list, const QString& name);

// What a pick changed beyond the form's fields.
struct PickOutcome {
  bool handled = true;
  qint64 parentId = -1;   // >= 0: the editor's master record is now this one
  QString detailText;     // the picked object's summary (txtDetail)
  qint64 detailObjId = 0; // the summary's object (txtDetail's tag)
  // > 0: the custodian list (BGMan) is to show the users of this group.
  qint64 reloadCustodiansOf = 0;
};

struct PickContext {
  int recordType = 0;
  QString pickField;  // the field the picker serves; empty: a detail row
  bool useGroup = false;  // system parameter UseGroup
};

// A picked row (code, display text, ID). Refusals (a seal not in order)
// are shown to the user; nothing of the form changes then.
PickOutcome PickRow(core::DbTool& db, EntryForm& form, const PickContext& ctx, const QString& code,
                    const QString& text, qint64 id);
// A picked group node of a list's group tree (`table` names the group table).
PickOutcome PickGroupNode(core::DbTool& db, EntryForm& form, const PickContext& ctx, qint64 id,
                          const QString& text, const QString& table);

}  // namespace recordeditor
