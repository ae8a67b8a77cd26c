#pragma once
// Control type codes of run-time forms (AddCtrl, ControlItem::ControlType,
// the form layout's plan): the codes the layout rows store.

namespace fields {

enum CtrlType {
  ctLabel = -1,
  ctTextBox = 0,
  ctComboBox = 1,
  ctDTPicker = 2,
  ctCheckBox = 3,
  ctCommandButton = 4,
  ctPictureBox = 5,
  ctUpDown = 6,
};

}  // namespace fields
