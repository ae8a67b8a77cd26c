/*
 * Prepares a combo box by its base field name, compared in lower case; other fields leave the
 * combo untouched.
 */
#include "fields/ui/mdlJxcCombo.h"

#include <QComboBox>

#include "fields/ui/ControlWidgets.h"
#include "fields/ui/ItemComboTarget.h"
#include "fields/ui/mdlControlCombo.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"

namespace fields::mdlJxc {

int LoadComboByField(QComboBox* combo, const QString& fieldName) {
  if (!combo) return 0;
  const QString base = mdlControl::GetBaseFieldName(fieldName).toLower();
  if (base == QLatin1String("zzcxtype")) {
    ItemComboTarget target(combo);
    params::mdlSystem::LoadCmbList(&target, fieldName, true, 0);
    return 0;
  }
  if (base == QLatin1String("department")) {
    // The result is 1 even when the parameter is off and the text stays, because it reports the
    // field, not the change.
    if (params::gUseDftDept == 1) SetComboText(combo, params::gUserDept);
    return 1;
  }
  return 0;
}

}  // namespace fields::mdlJxc
