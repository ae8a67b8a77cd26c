#pragma once
// One control of a run-time control set: which field it serves, the field's
// flags, the same Text / Enabled / Visible / Value / Tag for every kind of
// control, and its events passed on as events of the set.
//
// Kinds and what they are here: label QLabel, text box QLineEdit, remark box
// (multi-line text, owned by the form) QPlainTextEdit, combo box QComboBox
// (editable), date picker QDateTimeEdit, check box QCheckBox, command button
// QPushButton, picture box QLabel (scaled contents), up-down fields::UpDown.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "fields/CtrlType.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace fields {

class ControlItems;
class UpDown;

class ControlItem final : public QObject {
  Q_OBJECT
 public:
  QPointer<QWidget> mCtrl;
  // The control's name; for a remark box the field code (its tag).
  QString Key;
  QString FieldName;
  int ControlType = ctTextBox;
  // The combo's list has been loaded (set by the list loaders).
  bool IsLoadList = false;
  // The field's data type code; for date pickers 1 means date and time.
  int DateType = 0;
  int NotNull = 0;
  int IsMul = 0;
  // 1: the combo only allows choosing from its list.
  int CmbStyle = 0;
  // The combo of a search panel's date range (its choice sets the pickers).
  bool IsRangeSelector = false;

  QPointer<QPlainTextEdit> txtBoxMul;
  QPointer<QLabel> picBox;
  QPointer<QDateTimeEdit> dtp;
  QPointer<UpDown> updDown;
  QPointer<QCheckBox> chkBox;
  QPointer<QPushButton> cmdButton;
  QPointer<QComboBox> cmbBox;
  QPointer<QLineEdit> txtBox;

  // Takes the control of the given kind (IsMul set first decides between a
  // text box and a remark box) and subscribes to its events. False for no
  // control.
  bool Init(QWidget* ctrl, int kind, ControlItems* owner);
  // Moves the control into the frame, keeping its place, on top.
  void SetContainer(QWidget* frame);

  QString Text() const;
  void SetText(const QString& text);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  // Text box: its text; date picker: its date and time; check box: 0, 1 or
  // 2; invalid for a remark box (it has no such value); empty otherwise.
  QVariant Value() const;
  // False when the control refuses the value (a check-box value outside 0 to 2).
  bool SetValue(const QVariant& value);
  // Invalid for a remark box; empty for buttons, labels, pictures, up-downs.
  QVariant Tag() const;
  void SetTag(const QVariant& tag);
  void SetFocus();
  // Moves the control down by `twips` (up when negative).
  void MoveStep(int twips);

  // Read-only text box / combo that still takes the focus.
  void SetLocked(bool locked);
  bool Locked() const;
  // The chosen list item of a combo box (-1 when none or typed over).
  int ListIndex() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyEvent(QEvent* event);
  bool focusOut(QEvent* event);

  QPointer<ControlItems> mParent;
  // The control's own class, as it was wrapped.
  const QMetaObject* ctrlClass_ = nullptr;
  bool locked_ = false;
};

}  // namespace fields
