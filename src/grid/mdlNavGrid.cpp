#include "grid/mdlNavGrid.h"

#include <QLabel>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGrid.h"
#include "grid/GridUtil.h"

namespace grid::mdlNav {

namespace {

constexpr quint32 kGreen = 65280;

QHash<QString, DicColorDictPtr>& Dicts() {
  static QHash<QString, DicColorDictPtr> dicts;
  return dicts;
}

void PaintRow(FlexGrid& g, int row, quint32 color) {
  if (g.FixedCols() < g.Cols()) g.setCell(CellBackColor, row, g.FixedCols(), row, g.Cols() - 1, color);
}

void Fail(const QString& proc, const QString& why) {
  core::mdlFile::WriteErrorLog(kGridModule, proc, QString(), why);
}

}  // namespace

void GridSetColor(FlexGrid& g, int gridType) {
  const QString proc = QStringLiteral("GridSetColor");
  if (!core::gDbSys) return Fail(proc, QStringLiteral("gDbSys 未打开"));
  const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType =? And FlagC>0"), {gridType});
  if (!rs) return Fail(proc, core::gDbSys->LastError());
  RedrawOff quiet(g);
  bool ok = true;
  for (; ok && !rs->Eof(); rs->MoveNext()) {
    const QString key = rs->Text(QStringLiteral("Key"));
    const DicColorDictPtr colors = GetDicColorKey(key);
    const int c = g.ColIndex(key);
    if (!colors || c < 0) ok = false;
    for (int r = g.FixedRows(); ok && r < g.Rows(); ++r) {
      const auto it = colors->constFind(g.TextMatrix(r, c) + QLatin1Char('K'));
      if (it != colors->constEnd()) PaintRow(g, r, *it);
    }
  }
  if (ok && (gridType == 4249 || gridType == 4251)) {
    const int c = g.ColIndex(QStringLiteral("FlagE"));
    for (int r = g.FixedRows(); c > 0 && r < g.Rows(); ++r) {
      const std::optional<double> flag = ParseNumber(g.TextMatrix(r, c));
      if (!flag) {
        Fail(proc, QStringLiteral("Type mismatch: FlagE of row ") + QString::number(r));
        break;
      }
      if (*flag == 1) PaintRow(g, r, kGreen);
    }
  }
}

DicColorDictPtr GetDicColorKey(const QString& code) {
  if (const auto it = Dicts().constFind(code); it != Dicts().constEnd()) return *it;
  if (!core::gDbAdo) {
    Fail(QStringLiteral("GetDicColorKey"), QStringLiteral("gDbAdo 未打开"));
    return nullptr;
  }
  const core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(
      QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON "
                     "Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where Pub_TypeList.Code =? Order By "
                     "Pub_TypeDetail.OrderNo"),
      {code});
  if (!rs) {
    Fail(QStringLiteral("GetDicColorKey"), core::gDbAdo->LastError());
    return nullptr;
  }
  auto dict = std::make_shared<DicColorDict>();
  for (; !rs->Eof(); rs->MoveNext()) {
    const auto color = quint32(qint64(TextNumber(rs->Text(QStringLiteral("BackColor")))));
    const QString key = rs->Text(QStringLiteral("Name")) + QLatin1Char('K');
    if (color != 0 && !dict->contains(key)) dict->insert(key, color);
  }
  Dicts().insert(code, dict);
  return dict;
}

void ClearDicColorDicts() { Dicts().clear(); }

QString PageCaptionText(qint64 recordCount, int pageCount, int currentPage) {
  return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(currentPage).arg(pageCount).arg(recordCount);
}

int SetPageCaption(qint64 recordCount, int pageSize, int currentPage, QLabel* label) {
  if (pageSize <= 0) pageSize = 1;
  const int pages = int(recordCount / pageSize + (recordCount % pageSize ? 1 : 0));
  if (label) label->setText(PageCaptionText(recordCount, pages, currentPage));
  return pages;
}

int SetPageCaption(const core::Recordset& rs, int pageSize, int currentPage, QLabel* label) {
  return SetPageCaption(rs.RecordCount(), pageSize, currentPage, label);
}

}  // namespace grid::mdlNav
