#pragma once
// The list window as a dialog: a picker shown modally over the window that
// opened it, which takes the choice through its picker hand-back; or a
// floating list shown modeless over the main window. Every opening builds a
// fresh window from its own configuration, so a list already on screen is
// never configured again for another module; a floating list equal to an
// open one brings that one to the front instead.

#include <QDialog>

#include "doclist/ListConfig.h"
#include "fields/PickerTarget.h"
#include "params/AccountSession.h"

namespace doclist {

class frmDocument;

class dlgCustomer : public QDialog {
  Q_OBJECT
 public:
  // `callerForm`: the form name of the window a picker was opened for.
  dlgCustomer(params::AccountSessionPtr session, ListConfig config, fields::PickerTargetRef caller,
              QWidget* owner = nullptr, const QString& callerForm = {});
  ~dlgCustomer() override;

  // Closing keeps the window's place for the next opening.
  void done(int result) override;
  QString PlaceKeySuffix() const { return placeSuffix_; }

  frmDocument* List() const { return list_; }
  // What makes two floating lists the same list.
  QString ListKey() const { return key_; }

 private:
  frmDocument* list_ = nullptr;
  QString key_;
  QString placeSuffix_;
  bool placeSaved_ = false;
};

// The form name of the dialog build.
inline const QString kPickerForm = QStringLiteral("dlgCustomer");

// A picker over `owner` handing its choice to `caller`; returns when it has
// closed (after a single pick, or when the user closes it).
void ShowPicker(const params::AccountSessionPtr& session, ListConfig config, const fields::PickerTargetRef& caller,
                QWidget* owner);
// The technician list over a consumption bill (the whole list, with the
// left pane): an idle technician goes to the caller's InsertMtlEx (code,
// name, queue number).
void ShowTechnicianPicker(const params::AccountSessionPtr& session, const fields::PickerTargetRef& caller,
                          QWidget* owner);
// The room list over a bill: a free room goes to InsertMtlEx (code, name).
void ShowRoomPicker(const params::AccountSessionPtr& session, const fields::PickerTargetRef& caller, QWidget* owner);
// A floating list, modeless over `owner`; an open floating list with the
// same key comes to the front instead. Returns the window shown.
dlgCustomer* ShowFloatingList(const params::AccountSessionPtr& session, ListConfig config, QWidget* owner);

// The key of a floating list: the configuration row, module, grid type,
// message id, caption, condition and modes it shows.
QString FloatingListKey(const ListConfig& c);

}  // namespace doclist
