/*
 * Runs the editor's save and its field preparation on a form that lives outside the editor window.
 * Both entry points read the record type anew from the form's own system database, then build a
 * RecordEditor in modify mode and a ControlItemsForm for that one call. No editor lives on between
 * filling and saving, so the caller hands in what it read.
 */
#include "recordeditor/ui/RecordFormSave.h"

#include <optional>

#include "core/db/DbTool.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordType.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/ui/ControlItemsForm.h"

namespace recordeditor::ui {

namespace {

// The record type from the system database the form was laid out from.
std::optional<RecordType> FormType(const fields::ControlItems& form, int recordType, int msgId) {
  core::DbTool* sys = form.SystemDb();
  std::optional<RecordType> type = sys ? LoadRecordType(*sys, recordType) : std::nullopt;
  // A configured table name that is no valid identifier counts as no record type.
  if (!type || !core::DbTool::IsValidIdentifier(type->tableName)) return std::nullopt;
  // The record type's own rights id wins; without one the list's guards it.
  if (type->msgId <= 0) type->msgId = msgId;
  return type;
}

}  // namespace

bool SaveRecordForm(params::AccountSession& session, int recordType, int msgId, qint64 recordId,
                    fields::ControlItems& form, const RecordRead& read, bool* overtaken) {
  // Cleared ahead of the early returns, so no earlier answer stays in the caller's flag.
  if (overtaken) *overtaken = false;
  if (recordId <= 0) return false;
  const std::optional<RecordType> type = FormType(form, recordType, msgId);
  if (!type) {
    platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
    return false;
  }
  RecordEditor editor(session, *type, kModeModify, 0, recordId);
  if (!editor.Attach(read)) return false;
  ControlItemsForm entry(form);
  const bool saved = editor.SaveData(entry, false) && editor.mRet == 1;
  if (overtaken) *overtaken = editor.Overtaken();
  return saved;
}

void PrepareRecordForm(params::AccountSession& session, int recordType, int msgId, fields::ControlItems& form) {
  const std::optional<RecordType> type = FormType(form, recordType, msgId);
  if (!type) return;
  // Record id 0: the form is already filled, and nothing is saved here.
  RecordEditor editor(session, *type, kModeModify, 0, 0);
  ControlItemsForm entry(form);
  editor.PrepareShownForm(entry);
}

}  // namespace recordeditor::ui
