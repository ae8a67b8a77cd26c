/*
 * Turns what a picker window hands back into changes on the form. PickRow and PickGroupNode both
 * classify the picker's field with PickRuleOf and run the branch for that rule, writing through
 * guards that skip fields the form lacks. Object picks also go through ObjectFamilyOf, since the
 * picked ID has a meaning only in that type's table. What the window itself must act on, such as a
 * new master ID, a summary text or a list to reload, comes back in PickOutcome; no state is kept
 * between calls.
 */
#include "recordeditor/PickerCallbacks.h"

#include "bills/mdlJxcLookup.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fieldrules/LookupFills.h"
#include "platform/PromptService.h"
#include "recordeditor/EntryForm.h"
#include "records/FlowSteps.h"

namespace recordeditor {

namespace {

// Skips a field the form lacks, so one rule can serve forms with different sets of fields.
void Put(EntryForm& form, const QString& field, const QString& text) {
  if (form.Has(field)) form.SetText(field, text);
}

// A table name cannot be bound, so it must pass as a plain identifier before it is joined into the
// SQL. A bad name, a failed query and a missing row all give nullptr.
core::RecordsetPtr RowById(core::DbTool& db, const QString& table, qint64 id) {
  if (!core::DbTool::IsValidIdentifier(table)) return nullptr;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {id});
  return rs && !rs->Eof() ? rs : nullptr;
}

// A missing column reads as empty text, so a Put fed from it clears the field instead of leaving
// the old value there.
QString Column(const core::Recordset& rs, const char* name) {
  const QString n = QString::fromLatin1(name);
  return rs.HasField(n) ? rs.Text(n) : QString();
}

// parentId is set before the row is read: a type without a family, or an ID without a row, still
// names the master but fills no field and no summary.
PickOutcome ObjectPick(core::DbTool& db, EntryForm& form, const PickContext& ctx, qint64 id) {
  PickOutcome out;
  out.parentId = id;
  const std::optional<ObjectFamily> family = ObjectFamilyOf(ctx.recordType);
  if (!family) return out;
  const core::RecordsetPtr parent = RowById(db, family->table, id);
  if (!parent) return out;
  if (family->table == QLatin1String("EquipMent")) {
    // Pairs of form field and asset column. One column may feed several fields: address goes to
    // oldaddress, syaddress, address and SGAddress, whichever of them the form has.
    static const QList<QPair<const char*, const char*>> kAssetFields{
        {"oldprojname", "ProjName"}, {"olddepartment", "usedepartment"}, {"oldaddress", "address"},
        {"oldbgman", "bgman"},       {"oldteam", "UseTeam"},             {"PriceED", "PriceED"},
        {"YHED", "YHED"},            {"syaddress", "address"},           {"address", "address"},
        {"SGAddress", "address"}};
    for (const auto& [field, column] : kAssetFields) Put(form, QString::fromLatin1(field), Column(*parent, column));
  }
  Put(form, QStringLiteral("objid"), QString::number(id));
  Put(form, QStringLiteral("objname"), Column(*parent, "Name"));
  out.detailObjId = id;
  // The layout is the family's, not the edited record's: a record of type 6060 reads EquipMent and
  // is described by layout 6001.
  out.detailText = bills::mdlJxc::GetTextFromRs(family->baseGridType, *parent, 0);
  return out;
}

// The outcome is the same default whether or not the seal was accepted, so the caller cannot read
// a refusal from it.
PickOutcome SealPick(core::DbTool& db, EntryForm& form, const QString& text, qint64 id) {
  // A seal lent out or still on a project is refused with its message.
  if (fieldrules::UpdateCtrlCodeByName(db, form, QStringLiteral("yzname"), id)) Put(form, QStringLiteral("yzname"), text);
  return {};
}

// The name is written first and stays even when no employee row has it. The query sets no order,
// so among employees of the same name the first row returned gives the department.
PickOutcome EmployeePick(core::DbTool& db, EntryForm& form, const QString& field, const QString& name) {
  PickOutcome out;
  Put(form, field, name);
  // The name is bound: an apostrophe is a name, not a quote.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select NewDepartMent From RS_Employee Where Name=?"), {name});
  if (!rs || rs->Eof()) return out;
  const QString dept = rs->Text(QStringLiteral("NewDepartMent"));
  Put(form, QStringLiteral("DepartMent"), dept);
  Put(form, QStringLiteral("NewDepartMent"), dept);
  return out;
}

// Text and ID are set together so that the choice behind the field matches what it shows. Without
// the field nothing is chosen and no reload is asked for.
PickOutcome GroupPick(EntryForm& form, const QString& field, const QString& text, qint64 id, bool reload) {
  PickOutcome out;
  if (!form.Has(field)) return out;
  form.SetText(field, text);
  form.ChooseId(field, id);
  if (reload) out.reloadCustodiansOf = id;
  return out;
}

}  // namespace

// An unlisted name and an empty one both end as Plain; PickRow tells the two apart.
PickRule PickRuleOf(const QString& pickField) {
  const QString f = pickField.toLower();
  if (f == QLatin1String("objid") || f == QLatin1String("objname")) return PickRule::Object;
  if (f == QLatin1String("htcode") || f == QLatin1String("projname")) return PickRule::Contract;
  if (f == QLatin1String("xmname")) return PickRule::Project;
  if (f == QLatin1String("zlcode") || f == QLatin1String("zlname")) return PickRule::Archive;
  if (f == QLatin1String("yzname") || f == QLatin1String("yzcode")) return PickRule::Seal;
  if (f == QLatin1String("authmanlist") || f == QLatin1String("userlistsee") || f == QLatin1String("userlistperm"))
    return PickRule::ListAppend;
  if (f == QLatin1String("groupid")) return PickRule::Group;
  if (f == QLatin1String("usedepartment")) return PickRule::Department;
  if (f == QLatin1String("empman")) return PickRule::Employee;
  return PickRule::Plain;
}

std::optional<ObjectFamily> ObjectFamilyOf(int t) {
  // The table of the list the object picker shows for the type: module 2
  // lists customers and module 3 members in this edition, so the pick is
  // read from there (reading another table would take an unrelated row
  // that happens to have the same ID).
  if (t >= 2001 && t <= 2998) return ObjectFamily{QStringLiteral("Pub_Customer"), 2013};
  if (t >= 3001 && t <= 3998) return ObjectFamily{QStringLiteral("Member"), 3001};
  // 4261 and 4262 must be tested before the range 4001 to 4998 that contains them; below it, both
  // would read HTB.
  if (t == 4261 || (t >= 6001 && t <= 6998)) return ObjectFamily{QStringLiteral("EquipMent"), 6001};
  if (t == 4262) return ObjectFamily{QStringLiteral("HT_SB"), 4001};
  if (t >= 4001 && t <= 4998) return ObjectFamily{QStringLiteral("HTB"), 4001};
  if (t >= 7001 && t <= 7998) return ObjectFamily{QStringLiteral("RS_Employee"), 7001};
  return std::nullopt;
}

QString AppendPerson(const QString& list, const QString& name) { return records::KeepItemsInText(list, name); }

PickOutcome PickRow(core::DbTool& db, EntryForm& form, const PickContext& ctx, const QString& code,
                    const QString& text, qint64 id) {
  const QString field = ctx.pickField;
  switch (PickRuleOf(field)) {
    case PickRule::Object: return ObjectPick(db, form, ctx, id);
    case PickRule::Contract: {
      // The contract form takes the picked contract as its master.
      PickOutcome out;
      qint64 picked = id;
      // The master becomes the ID held in picked after the call, and only when the fill reports
      // success; otherwise parentId stays -1 and the editor keeps its master.
      if (fieldrules::FillContractCtrls(db, QStringLiteral("HTB"), form, QString(), picked)) out.parentId = picked;
      return out;
    }
    case PickRule::Project: {
      qint64 picked = id;
      fieldrules::FillProjectCtrls(db, form, QString(), picked);
      return {};
    }
    case PickRule::Archive:
      Put(form, QStringLiteral("zlcode"), code);
      Put(form, QStringLiteral("zlname"), text);
      return {};
    case PickRule::Seal: return SealPick(db, form, text, id);
    case PickRule::ListAppend:
      if (form.Has(field)) form.SetText(field, AppendPerson(form.Text(field), text));
      return {};
    // A group pick reloads the custodians only under useGroup; a department pick asks for it
    // whatever that setting is.
    case PickRule::Group: return GroupPick(form, field, text, id, ctx.useGroup);
    case PickRule::Department: return GroupPick(form, field, text, id, true);
    case PickRule::Employee: return EmployeePick(db, form, field, text);
    case PickRule::Plain:
      if (field.isEmpty()) {
        // A detail row of the related table: the detail page takes it.
        PickOutcome out;
        out.handled = false;
        return out;
      }
      Put(form, field, text);
      return {};
  }
  return {};
}

// A department is named from its own row, read by ID, so a row that is gone leaves the field as it
// was. The other rules use the text handed in, and an empty pickField changes nothing.
PickOutcome PickGroupNode(core::DbTool& db, EntryForm& form, const PickContext& ctx, qint64 id,
                          const QString& text, const QString& table) {
  const QString field = ctx.pickField;
  if (field.isEmpty()) return {};
  switch (PickRuleOf(field)) {
    case PickRule::Department:
      if (const core::RecordsetPtr row = RowById(db, table, id)) Put(form, field, Column(*row, "Name"));
      return {};
    case PickRule::ListAppend:
      if (form.Has(field)) form.SetText(field, AppendPerson(form.Text(field), text));
      return {};
    default: Put(form, field, text); return {};
  }
}

}  // namespace recordeditor
