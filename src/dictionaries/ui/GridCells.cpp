#include "dictionaries/ui/GridCells.h"

#include <QDialog>

#include "core/ui/ModalDialog.h"
#include "grid/FlexGrid.h"

namespace dictionaries::ui {

CellEdit GridCellEdit(const grid::FlexGrid& g, int row, int col) {
  CellEdit e;
  e.id = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  e.column = g.ColKey(col);
  e.kind = KindOfDataType(g.ColDataType(col));
  e.text = g.EditText();
  if (g.ColComboList(col).contains(QLatin1Char('#'))) {
    bool ok = false;
    const qint64 v = e.text.trimmed().toLongLong(&ok);
    if (ok) e.item = v;
  }
  return e;
}

void OpenLoaded(QDialog* window, bool loaded, bool modal) {
  if (!loaded) {
    window->deleteLater();
    return;
  }
  if (modal) {
    core::Modal::Exec(*window);
  } else {
    window->show();
    window->raise();
  }
}

}  // namespace dictionaries::ui
