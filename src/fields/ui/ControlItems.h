#pragma once
// The set of input controls a window builds at run time for the fields of a
// record type, a bill header or a search panel. It creates each control on
// the form (inside a frame when one is set), names it after the field code,
// wraps it in a ControlItem and keeps the wrappers in creation order; the
// rest of the system finds a field's control by field name, reads and writes
// its value, enables, locks or clears all fields, scrolls them by rows, and
// receives the controls' events as the ten signals of the set.
//
// Names (F = the frame's object name, or "" without a frame):
//   text box, combo box, date picker, check box   F + code
//   label "lbl" + F + code, button "cmd" + F + code, picture "pic" + F + code,
//   up-down "upd" + F + code; a remark box keeps its name and is keyed by code.
// Places are twips relative to the container.
//
// Multi-line fields take the form's reserve remark boxes (QPlainTextEdit
// children named "txtRemark0" … "txtRemark10"), handed over by
// SetRemarkTextBox; when none is left the field gets no control.

#include <memory>
#include <vector>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "fields/ui/ControlItem.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace core {
class DbTool;
}

namespace fields {

class UpDown;

class ControlItems final : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRemarkSlots = 11;

  explicit ControlItems(QObject* parent = nullptr);
  ~ControlItems() override;

  QPointer<QWidget> mForm;
  // Height of one layout row in twips (MoveStep moves by it).
  int RowHeight = 0;
  // Layout rows the builder filled.
  int Rows = 0;

  void SetForm(QWidget* frm, QWidget* frameP);
  // The account set the form's rules read and pick from: the window that
  // builds the form hands its session's connection; a form without one reads
  // the program's open set.
  void SetAccountDb(core::DbTool* db) { accountDb_ = db; }
  core::DbTool* AccountDb() const;
  // The system database the form was laid out from (its area lists); set by
  // the builders that lay it out, null on a form made by hand.
  void SetSystemDb(core::DbTool* db) { systemDb_ = db; }
  core::DbTool* SystemDb() const { return systemDb_; }
  // Takes the form's remark boxes 0 to count - 1 into the slots and hides
  // them; boxes the form lacks are skipped.
  void SetRemarkTextBox(QWidget* frmP, int count);
  // Makes the reserve remark boxes a form lacks (hidden, named txtRemark<i>).
  static void CreateRemarkBoxes(QWidget* form, int count);
  // nullptr outside 0 to 10 and for a slot never bound.
  QPlainTextEdit* txtRemark(int index) const;
  QWidget* FrameParent() const { return frameParent_; }
  int RemarkCount() const { return remarkCount_; }

  // Registers a control of the given kind. nullptr (and nothing changes)
  // when the key is already present or there is no control.
  ControlItem* Add(QWidget* ctrl, int kind, const QString& sFieldName, int lNotNull, int IsMul, int lDateType,
                   int lCmbStyle);
  // The same for a label.
  ControlItem* AddEx(QWidget* ctrl, const QString& sFieldName);
  // Creates, places (twips) and registers one control. nullptr when nothing
  // was created (unknown type, name already used on the form, no remark box
  // left); never reports an error.
  QWidget* AddCtrl(int iCtrlType, const QString& sCode, const QString& sCaption, int lLeft, int lTop, int lWidth,
                   int lHeight, int IsMul, int lDataType, int lNotNull, int lCmbStyle);
  // Removes every created control from the form and drops all wrappers; the
  // remark slots, their count, RowHeight, Rows and Enalble stay.
  void Clear();
  // Removes the control from the form and drops its wrapper. False when the
  // position (1-based) or key is missing.
  bool RemoveCtrl(int position);
  bool RemoveCtrl(const QString& key);
  // Drops the wrapper only.
  bool Remove(int position);
  bool Remove(const QString& key);

  // 1-based position, or key without regard to case; nullptr when missing.
  ControlItem* Item(int position) const;
  ControlItem* Item(const QString& key) const;
  // Exact key, with regard to case.
  bool IsExist(const QString& sKey) const;
  int Count() const { return int(items_.owned.size()); }

  void EnalbleAll(bool bEnable);
  // "Code|Name|": every piece before the last "|".
  void EnalbleByField(const QString& strFieldList, bool bEnable);
  bool Enalble() const { return enable_; }
  void LockAll(bool block);

  // First wrapper serving the field (any case); nullptr when none.
  ControlItem* GetItem(const QString& sFieldName) const;
  ControlItem* GetLableItem(const QString& sFieldName) const;
  // The single-line text box, combo box, date picker or check box of the
  // first wrapper serving the field; nullptr for other kinds.
  QWidget* GetItemCtrl(const QString& sFieldName) const;
  void ClearText();
  void ClearCombox();

  QLabel* AddLable(const QString& sCode, const QString& sCaption, int lLeft, int lTop, int lWidth, int lHeight);
  QLabel* AddPictureBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight);
  QLineEdit* AddTextBox(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight);
  QPushButton* AddCommandButton(const QString& strCode, const QString& sCaption, int lLeft, int lTop, int lWidth,
                                int lHeight);
  UpDown* AddUpDown(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight);
  QComboBox* AddComboBox(const QString& strCode, int lLeft, int lTop, int lWidth);
  QCheckBox* AddCheckBox(const QString& strCode, const QString& sCaption, int lLeft, int lTop, int lWidth);
  QDateTimeEdit* AddDTP(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight, int lDataType);

  void SetContainer(QWidget* frameP);
  // Moves every control and label down by RowHeight x step twips.
  void MoveStep(int lStep);

  // Creation order, labels excluded (elements are owning pointers).
  auto begin() const { return items_.owned.cbegin(); }
  auto end() const { return items_.owned.cend(); }
  const std::vector<std::unique_ptr<ControlItem>>& LabelItems() const { return labels_.owned; }

 Q_SIGNALS:
  void Change(fields::ControlItem* ctrlItem);
  void Validate(fields::ControlItem* ctrlItem, bool& cancel);
  void Click(fields::ControlItem* ctrlItem);
  void GotFocus(fields::ControlItem* ctrlItem);
  void LostFocus(fields::ControlItem* ctrlItem);
  void KeyDown(fields::ControlItem* ctrlItem, int& keyCode, int& shift);
  void KeyUp(fields::ControlItem* ctrlItem, int& keyCode, int& shift);
  void KeyPress(fields::ControlItem* ctrlItem, int& keyAscii);
  void UpClick(fields::ControlItem* ctrlItem);
  void DownClick(fields::ControlItem* ctrlItem);

 private:
  core::DbTool* accountDb_ = nullptr;
  core::DbTool* systemDb_ = nullptr;
  struct List {
    std::vector<std::unique_ptr<ControlItem>> owned;
    QHash<QString, ControlItem*> byKey;  // lower-case key
  };
  QWidget* container() const;
  QString framePrefix() const;
  bool nameTaken(const QString& name) const;
  template <class W>
  W* create(const QString& name, int left, int top, int width, int height);
  QPlainTextEdit* AddRemarkTextBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight);
  ControlItem* append(List& list, std::unique_ptr<ControlItem> item);
  bool removeAt(int index, bool withControl);
  void releaseControl(ControlItem* item);

  QPointer<QWidget> frameParent_;
  QPointer<QPlainTextEdit> remarkBoxes_[kRemarkSlots];
  int remarkCount_ = 0;
  bool enable_ = true;
  List items_;
  List labels_;
};

}  // namespace fields
