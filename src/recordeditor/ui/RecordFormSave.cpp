#include "recordeditor/ui/RecordFormSave.h"

#include <optional>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/ui/ControlItemsForm.h"

namespace recordeditor::ui {

namespace {

std::optional<RecordType> FormType(int recordType, int msgId) {
  std::optional<RecordType> type = core::gDbSys ? LoadRecordType(*core::gDbSys, recordType) : std::nullopt;
  if (!type || !core::DbTool::IsValidIdentifier(type->tableName)) return std::nullopt;
  // The record type's own rights id wins; without one the list's guards it.
  if (type->msgId <= 0) type->msgId = msgId;
  return type;
}

}  // namespace

bool SaveRecordForm(params::AccountSession& session, int recordType, int msgId, qint64 recordId,
                    fields::ControlItems& form) {
  if (recordId <= 0) return false;
  const std::optional<RecordType> type = FormType(recordType, msgId);
  if (!type) {
    platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
    return false;
  }
  RecordEditor editor(session, *type, kModeModify, 0, recordId);
  if (!editor.Attach()) return false;
  ControlItemsForm entry(form);
  return editor.SaveData(entry, false) && editor.mRet == 1;
}

void PrepareRecordForm(params::AccountSession& session, int recordType, int msgId, fields::ControlItems& form) {
  const std::optional<RecordType> type = FormType(recordType, msgId);
  if (!type) return;
  RecordEditor editor(session, *type, kModeModify, 0, 0);
  ControlItemsForm entry(form);
  editor.PrepareShownForm(entry);
}

}  // namespace recordeditor::ui
