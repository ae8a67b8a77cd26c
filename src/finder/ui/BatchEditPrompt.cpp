/*
 * Asks for a batch change in a modal input box and returns the chosen field and value, or nothing
 * when the box ends with mRet other than 1.
 */
#include "finder/ui/BatchEditPrompt.h"

#include "core/ui/ModalDialog.h"

namespace finder {

std::optional<grid::BatchEditAnswer> AskBatchEdit(const InputContext& context, const grid::BatchEditRequest& request) {
  dlgInput box(context);
  box.Init(3, QString::number(request.gridType), request.groupTable);
  box.SetFields(request.fields);
  // Runs after SetFields, since a remembered field can be picked only from entries already there.
  box.RegLoadCmbField();
  core::Modal::Exec(box);
  if (box.mRet != 1) return std::nullopt;
  grid::BatchEditAnswer answer;
  answer.fieldEntry = box.FieldText();
  answer.text = box.ValueText();
  answer.listIndex = box.ValueIndex();
  answer.itemData = box.ValueData();
  return answer;
}

}  // namespace finder
