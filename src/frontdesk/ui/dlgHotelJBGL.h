#pragma once
// The shift handover (交班管理): the money of the shift that ends, its split
// between finance and the next shift, and the successor's name and
// password. The figures are read once, when the dialog opens.

#include <array>
#include <functional>

#include <QDialog>

#include "frontdesk/Handover.h"
#include "params/AccountSession.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace frontdesk {

class dlgHotelJBGL : public QDialog {
  Q_OBJECT

 public:
  // `dept` is the workstation's department (empty: none).
  dlgHotelJBGL(params::AccountSessionPtr session, const QString& dept, QWidget* parent = nullptr);
  ~dlgHotelJBGL() override;

  // 2 while open, 1 after the handover.
  int mRet = 2;

  // The handover ("开始交班"): true once done (a second press writes nothing).
  bool SaveSetting();

  // Shows the sheet of the handover row of that id (the row just written);
  // the report preview of the handover template unless replaced.
  std::function<void(qint64 id)> printSheet;
  // "查看历次交班信息" (also the Esc key): the report browser on the past
  // handovers unless replaced.
  std::function<void()> showHistory;

  QLabel* lblMsg() const { return lblMsg_; }
  QLineEdit* Box(int i) const { return boxes_[size_t(i)]; }
  QComboBox* cmbUserID() const { return cmbUserID_; }
  QLineEdit* txtPwd() const { return txtPwd_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdPrint() const { return cmdPrint_; }

 protected:
  void done(int result) override;
  // Esc shows the past handovers; the dialog closes by its close button.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void LoadSetting();
  void boxChanged(int i);

  params::AccountSessionPtr session_;
  QString dept_;
  ShiftFigures shift_;
  bool finished_ = false;
  QLabel* lblMsg_ = nullptr;
  std::array<QLineEdit*, 7> boxes_{};
  QComboBox* cmbUserID_ = nullptr;
  QLineEdit* txtPwd_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdPrint_ = nullptr;
};

}  // namespace frontdesk
