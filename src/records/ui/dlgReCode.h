#pragma once
// The re-coding options ("重新编码"): which rows, which column, which rule,
// prefix, length and start number. It computes nothing: the re-coding reads
// the options after OK. The last choices are kept in the settings.

#include <QDialog>

#include "records/ReCode.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace records::ui {

class dlgReCode final : public QDialog {
  Q_OBJECT

 public:
  explicit dlgReCode(QWidget* parent = nullptr);

  int mRet = 2;  // 1 confirmed, 2 cancelled
  // The options shown (after OK: the ones confirmed).
  ReCodeOptions Options() const;

 private:
  void load();
  void confirm();

  QButtonGroup* optType_ = nullptr;
  QButtonGroup* optRange_ = nullptr;
  QButtonGroup* optReCodeType_ = nullptr;
  QCheckBox* chkStartNo_ = nullptr;
  QLineEdit* txtStartNo_ = nullptr;
  QCheckBox* chkReCodeNull_ = nullptr;
  QLineEdit* txtPreCode_ = nullptr;
  QLineEdit* txtCodeLen_ = nullptr;
  QCheckBox* chkAddTpye_[2] = {nullptr, nullptr};
  QCheckBox* chkReCodeGroup_ = nullptr;
  QCheckBox* chkRecodeAutoExport_ = nullptr;
};

// Asks for the options and re-codes the grid's records; a refusal is shown.
// False when cancelled or nothing changed.
bool RunReCode(QWidget* parent, core::DbTool& db, grid::FlexGridModel& grid, const QString& table);
// The automatic export of a re-coding: the grid straight to a workbook with
// the old codes in a column "旧编码" beside the codes.
void ExportOldCodes(QWidget* parent, grid::FlexGridModel& grid, const ReCodeResult& result);

}  // namespace records::ui
