#pragma once
// The multi-mode input box: one value in one of the modes of
// finder/InputModes.h. A caller makes a fresh box per use: Init (after
// SetGridType in modes 15, 19, 20, 21), fills what its mode expects of it,
// shows it through core::Modal and, when mRet is 1, reads the controls or
// the readers below. Esc does nothing; the close box leaves mRet as it was
// (0 in a new box).

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include "finder/InputModes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {
class DbTool;
}

namespace finder {

// Where the box reads its lists: the open account set, the system database
// and the logged-in user's name.
struct InputContext {
  core::DbTool* db = nullptr;
  core::DbTool* sysDb = nullptr;
  QString userName;
};

class dlgInput final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgInput(InputContext context, QWidget* parent = nullptr);
  ~dlgInput() override;

  // 1 after OK (or a double click in the check-list), 2 after Cancel, 0 in
  // a new box; Init leaves it alone.
  int mRet = 0;

  // strMsg: a text or number; in mode 12 a QFont (the grid's font).
  // False when a list of the mode could not be read (logged).
  bool Init(int lType, const QVariant& strMsg = {}, const QString& strTable = {});
  void SetMsg(const QString& strMsg);
  void SetGridType(int gridType) { gridType_ = gridType; }
  int GridType() const { return gridType_; }
  int Mode() const { return mode_; }
  bool LoadEx(int lType, const QVariant& strMsg);
  // Selects the field remembered for the grid type (which fills the value
  // combo); a stored index beyond the list changes nothing.
  void RegLoadCmbField();
  // The field combo's entries "Key|Caption" (modes 3 and 9).
  void SetFields(const QStringList& entries);
  // The check-list's entries (mode 7), and the current one.
  void SetChoices(const QList<InputItem>& items, int current = -1);

  // ---- what the caller reads after OK
  QString FieldKey() const;           // the key of the field combo's text
  int FieldIndex() const;             // the field combo's current entry
  QString FieldText() const;          // the field combo's text (a user name)
  QString ValueText() const;          // the value combo's text
  int ValueIndex() const;             // -1 when typed or none chosen
  QVariant ValueData() const;         // the stored number of the chosen value
  QString Text() const;               // the text box
  int CurrentChoice() const;          // the check-list's current entry
  QList<InputItem> Choices() const;   // the check-list, ticks as they stand
  QStringList TickedKeys() const;     // keys of the ticked "Key|Caption" entries

  QComboBox* cmbField() const { return cmbField_; }
  QComboBox* cmbEdit() const { return cmbEdit_; }
  QLineEdit* txtEdit() const { return txtEdit_; }
  QListWidget* lstBox() const { return lstBox_; }

 public Q_SLOTS:
  void cmbField_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool FillLists(const InputLayout& layout, const QVariant& strMsg);
  void ApplyLayout(const InputLayout& layout);
  void FillCombo(QComboBox* combo, const QList<InputItem>& items);

  InputContext context_;
  int mode_ = 0;
  int gridType_ = 0;
  QString message_;
  QString table_;
  bool placed_ = false;
  QLabel* lblInput_ = nullptr;
  QComboBox* cmbField_ = nullptr;
  QComboBox* cmbEdit_ = nullptr;
  QLineEdit* txtEdit_ = nullptr;
  QListWidget* lstBox_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace finder
