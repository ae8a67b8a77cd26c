#pragma once
// The small line dialogs of the bill window: the price of a line (on a
// copy), the technician options of a service line and the quantity change
// with its reason (both on the line itself). Their figures come from
// billwindow/LineDialogs.h; the caller reads mRet (1 confirmed, 2 not).

#include <QDialog>

#include "billwindow/LineDialogs.h"
#include "goods/clsMtl.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace params {
class AccountSession;
}

namespace billwindow::ui {

// A line dialog that comes back where the user last left it: its place is
// restored when it is first shown and saved whenever it ends.
class PlacedLineDialog : public QDialog {
 public:
  using QDialog::QDialog;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool placed_ = false;
};

class dlgPrice final : public PlacedLineDialog {
  Q_OBJECT

 public:
  explicit dlgPrice(QWidget* parent = nullptr);
  void Init(const goods::clsMtl& line);
  // The line as edited (take it back when mRet is 1).
  goods::MtlPtr mcMtl;
  int mRet = 2;
  // The box of a figure ("txtOriginPrice", "txtAgio", "txtCJPrice", "txtPrice", ...).
  QLineEdit* Box(const QString& name) const;
  // Applies an edited box, as leaving it does, and shows every figure again.
  void ApplyBox(PriceBox box);
  // Checks a changed discount before it is applied (false: refused, the box
  // shows the line's figures again).
  std::function<bool()> mayChangeDiscount;
  // A deal price below the line's list price is a discount too (consumption
  // bills, as in their price cells).
  bool pricesAreDiscounts = false;

 private:
  void showLine();
  QLineEdit* addBox(const QString& name, const QString& label, bool editable);
  int moneyLen_ = 2;
  core::Decimal listPrice_;
};

class dlgFWS final : public QDialog {
  Q_OBJECT

 public:
  explicit dlgFWS(QWidget* parent = nullptr);
  // Works on the line itself; the minutes of a service unit typed here go to
  // the open account set's session too, so charging uses them at once.
  void Init(goods::clsMtl* line, params::AccountSession* session = nullptr);
  int mRet = 2;
  QLineEdit* txtAmount = nullptr;
  QLineEdit* txtHourMinutes = nullptr;
  QRadioButton* optRotation = nullptr;
  QRadioButton* optChosen = nullptr;
  QCheckBox* chkStopJS = nullptr;
  QCheckBox* chkJSState = nullptr;
  void cmdOK_Click();

 private:
  goods::clsMtl* line_ = nullptr;
  params::AccountSession* session_ = nullptr;
};

class dlgEditAmount final : public PlacedLineDialog {
  Q_OBJECT

 public:
  explicit dlgEditAmount(QWidget* parent = nullptr);
  // Works on the line itself.
  void Init(goods::clsMtl* line);
  int mRet = 2;
  QLineEdit* txtAmount = nullptr;
  QPlainTextEdit* txtRemark = nullptr;
  void cmdOK_Click();

 private:
  goods::clsMtl* line_ = nullptr;
};

}  // namespace billwindow::ui
