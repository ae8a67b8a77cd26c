#pragma once
// The grid's batch-change prompt: the input box in mode 3, its field combo
// filled with the grid's columns and the field remembered per grid type.

#include <optional>

#include "finder/ui/dlgInput.h"
#include "grid/GridHooks.h"

namespace finder {

std::optional<grid::BatchEditAnswer> AskBatchEdit(const InputContext& context, const grid::BatchEditRequest& request);

}  // namespace finder
