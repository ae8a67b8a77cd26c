#pragma once
// What the grid's windows use of modules built on top of them: the
// parameter pop-up of a cell (record operations' popParms). Installed at
// start-up; a seam of the registry ("grid.SetPopParmsHook"), reported when
// used while missing.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace core {
class DbTool;
}

namespace grid {

// ---- the parameter pop-up of a cell (record operations' popParms)
struct PopParmsRequest {
  QString title;
  QString resultText;
  int mode = 0;
  core::DbTool* db = nullptr;
};
// Shows the pop-up modally; `place` moves a form under the grid's current
// cell. The chosen text, or nullopt when cancelled.
using PopParmsHook =
    std::function<std::optional<QString>(const PopParmsRequest& request, const std::function<void(QWidget*)>& place)>;
void SetPopParmsHook(PopParmsHook hook);
PopParmsHook PopParms();

}  // namespace grid
