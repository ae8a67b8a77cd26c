#pragma once
// The preparation of a header combo box when a form or a search panel is
// built: most lists load when the combo first gets the focus; two fields are
// prepared at once.

#include <QString>

class QComboBox;

namespace fields::mdlJxc {

// "zzcxtype" (by its base field name) gets its list now (emptied first);
// "department" shows the user's department when the parameter UseDftDept is
// 1. Returns 1 for a department field, else 0.
int LoadComboByField(QComboBox* combo, const QString& fieldName);

}  // namespace fields::mdlJxc
