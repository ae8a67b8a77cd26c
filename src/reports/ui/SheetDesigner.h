#pragma once
// The design view of a template: its cells in a table, with their looks,
// borders, merged blocks, sizes, the detail zone and the fixed header rows
// marked, and cells edited in place (a text that starts with "=" is a
// formula).

#include <QAbstractTableModel>
#include <QTableView>

#include "reports/templates/Sheet.h"

namespace reports::ui {

class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SheetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetSheet(Sheet* sheet);
  Sheet* sheet() const { return sheet_; }
  // The sheet changed outside the model (commands): everything is read again.
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void edited();

 private:
  Sheet* sheet_ = nullptr;
};

class SheetDesigner : public QTableView {
  Q_OBJECT

 public:
  explicit SheetDesigner(QWidget* parent = nullptr);

  void SetSheet(Sheet* sheet);
  Sheet* sheet() const { return model_->sheet(); }
  // Reads the sheet again after a command changed it.
  void Refresh();
  // The selection as a block of cells (1-based); the current cell when nothing is selected.
  CellRange Selection() const;
  int CurrentRow() const;
  int CurrentCol() const;
  void SelectCell(int row, int col);

 signals:
  void currentCellChanged();
  void sheetEdited();

 protected:
  // The charts of the sheet drawn over their cells.
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyLayout();
  SheetModel* model_;
};

}  // namespace reports::ui
