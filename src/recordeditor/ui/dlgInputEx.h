#pragma once
// The record editor window: the entry form of a record type built from its
// field rows, the toolbar (OK, Cancel, continuous add, audit) and the
// record's flags. Thin: every decision is RecordEditor's.

#include <memory>

#include <QDialog>

#include "recordeditor/RecordEditor.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace recordeditor::ui {

class ControlItemsForm;

class dlgInputEx : public QDialog {
  Q_OBJECT
 public:
  dlgInputEx(params::AccountSession& session, RecordType type, int mode, qint64 parentId, qint64 recordId,
             QWidget* parent = nullptr, EditorServices services = EditorServices::Program());
  ~dlgInputEx() override;

  // Builds and fills the form; false when the record type has no form or
  // the record cannot be read (the user was told).
  bool Load();
  // The OK button: saves, and closes unless continuous add keeps it open.
  bool SaveData(bool hide);
  RecordEditor& Editor() { return *editor_; }
  fields::ControlItems& Items() { return *items_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnClick(fields::ControlItem* item);
  void OnAudit();

  std::unique_ptr<RecordEditor> editor_;
  std::unique_ptr<fields::ControlItems> items_;
  std::unique_ptr<ControlItemsForm> form_;
  QWidget* frameParent_ = nullptr;
  QCheckBox* chkAddType_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdAudit_ = nullptr;
  QLabel* lblFlag_ = nullptr;
};

// Opens the editor modally for a record of the record type (DBTblList ID)
// in `mode` (2 add, 8 add like, 3 modify, 5 approve); true when a record
// was saved. `recordId` is the record shown (modes 3, 5, 8).
bool OpenRecordEditor(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId);
// The same under a master row or group (`parentId`: the member of a top-up,
// the group of a new member; -3 views the record only).
bool OpenRecordEditorUnder(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                           qint64 parentId, qint64 recordId);

}  // namespace recordeditor::ui
