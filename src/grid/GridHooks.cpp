/*
 * Keeps the services that other modules lend to the grid routines and hands them out on request.
 * The goods-line services and the pictures live in one Hooks object reached through H(), while the
 * three single callbacks each sit in their own seam. Goods-line services are completed with
 * defaults as they are stored, so a caller can invoke each of them without testing it first. The
 * getters of the other callbacks return an empty function or nullopt when nothing is installed,
 * and their callers must allow for that.
 */
#include "grid/GridHooks.h"

#include <QHash>
#include <QPainter>
#include <QPolygon>

#include "core/DbGlobals.h"
#include "core/SeamRegistry.h"
#include "core/mdlSystemTables.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"

namespace grid {

namespace {

// The fields a plain row object shares with grid columns of the same key.
void WriteLineToRow(FlexGridModel& g, const GridRowObjectPtr& line, int row, int /*flag*/) {
  if (!line || row < g.FixedRows() || row >= g.Rows()) return;
  // The row keeps the shared pointer itself, so the row data and the caller refer to the same
  // object, not to two copies.
  g.setRowData(row, RowObjectData(line));
  // Only an index above 0 is written, so column 0 keeps its text even when its key matches.
  auto put = [&](const char* key, const QString& text) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c > 0) g.setTextMatrix(row, c, text);
  };
  put("ID", QString::number(line->ID()));
  put("ObjID", QString::number(line->ObjID()));
  put("OrderNo", QString::number(line->OrderNo()));
  // The interface has setters but no getters for these four fields, so they can be read back only
  // from a GridLineRecord; other line classes get just the three numbers written.
  if (const auto* rec = dynamic_cast<const GridLineRecord*>(line.get())) {
    put("Amount", rec->Amount().toString());
    put("Price", rec->Price().toString());
    put("Remark", rec->Remark());
    put("XQDate", rec->XQDate());
  }
}

// A key without a usable column yields nullopt and its setter is not called, so the line keeps the
// value it had. An empty cell is different: its setter does run, with whatever the empty text
// converts to.
void ReadRowToLine(FlexGridModel& g, int row, GridRowObject& line) {
  if (row < g.FixedRows() || row >= g.Rows()) return;
  auto cell = [&](const char* key) -> std::optional<QString> {
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c <= 0) return std::nullopt;
    return g.TextMatrix(row, c);
  };
  if (const auto t = cell("ID")) line.SetID(qint64(TextNumber(*t)));
  if (const auto t = cell("ObjID")) line.SetObjID(qint64(TextNumber(*t)));
  if (const auto t = cell("OrderNo")) line.SetOrderNo(int(TextNumber(*t)));
  if (const auto t = cell("Amount")) line.SetAmount(core::Decimal::LeadingNumber(*t));
  if (const auto t = cell("Price")) line.UpdatePrice(core::Decimal::LeadingNumber(*t));
  if (const auto t = cell("Remark")) line.SetRemark(*t);
  if (const auto t = cell("XQDate")) line.SetXQDate(*t);
}

// Each member is filled in separately, so a module may supply only some of the services and still
// get a complete set.
GoodsLineServices WithDefaults(GoodsLineServices s) {
  if (!s.NewLine) s.NewLine = [] { return std::make_shared<GridLineRecord>(); };
  if (!s.IsExistMtlCode)
    s.IsExistMtlCode = [](const QString& code) {
      // With no account set open the answer is false and no query is made.
      return core::gDbAdo && core::mdlSystem::IsExistRs(*core::gDbAdo, QStringLiteral("Pub_CJB"), code,
                                                        QStringLiteral("Code"));
    };
  if (!s.GetMtlFromDBByCode)
    s.GetMtlFromDBByCode = [](const QString&, int, const QString&, const QString&) { return GridRowObjectPtr(); };
  if (!s.UpdateMtlToGrid) s.UpdateMtlToGrid = WriteLineToRow;
  if (!s.UpdateGridRowToMtl) s.UpdateGridRowToMtl = ReadRowToLine;
  return s;
}

const char* const kModule = "grid";

struct Hooks {
  GoodsLineServices goods = WithDefaults({});
  bool goodsInstalled = false;
  QHash<QString, QImage> images;
};

// Built on first use, so a call made while other static objects are still being initialised finds
// it ready.
Hooks& H() {
  static Hooks h;
  return h;
}

core::Seam<BatchEditPrompt> gBatchEdit(kModule, "SetBatchEditPrompt");
core::Seam<EquipAmountHook> gEquipAmount(kModule, "SetEquipAmountHook");
core::Seam<SizeGroupSource> gSizeGroups(kModule, "SetSizeGroupSource");
// Goods services are a struct with its own installed flag and not a Seam, so they are declared to
// the registry by hand; the lambda reads the flag when it is asked, not now.
[[maybe_unused]] const int kGoodsSeam = core::seams::Declare(QString::fromLatin1(kModule), QStringLiteral("SetGoodsLineServices"),
                                            [] { return H().goodsInstalled; });

// A small blue flag: the row mark until the main window installs its picture.
QImage DrawnMark() {
  QImage pm(12, 12, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before the flag is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.drawLine(2, 1, 2, 11);
  p.setBrush(QColor(30, 110, 220));
  p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(11, 4), QPoint(3, 7)}));
  return pm;
}

}  // namespace

// Replaces the whole set: a service given in an earlier call but absent from this one returns to
// its default.
void SetGoodsLineServices(const GoodsLineServices& services) {
  H().goods = WithDefaults(services);
  // Tests the argument and not the stored set, where the defaults have already filled every
  // member. One supplied service is enough to count as installed; an empty struct resets the flag.
  H().goodsInstalled = services.NewLine || services.IsExistMtlCode || services.GetMtlFromDBByCode ||
                       services.UpdateMtlToGrid || services.UpdateGridRowToMtl;
}
const GoodsLineServices& GoodsLines() { return H().goods; }
bool GoodsLinesInstalled() { return H().goodsInstalled; }

bool RequireGoodsLines() {
  if (GoodsLinesInstalled()) return true;
  core::seams::ReportMissing(QString::fromLatin1(kModule), QStringLiteral("SetGoodsLineServices"));
  return false;
}

void SetBatchEditPrompt(BatchEditPrompt prompt) { gBatchEdit.Install(std::move(prompt)); }
BatchEditPrompt BatchEditPromptHook() {
  const BatchEditPrompt* prompt = gBatchEdit.Use();
  return prompt ? *prompt : BatchEditPrompt();
}

void SetEquipAmountHook(EquipAmountHook hook) { gEquipAmount.Install(std::move(hook)); }
EquipAmountHook EquipAmount() {
  const EquipAmountHook* hook = gEquipAmount.Use();
  return hook ? *hook : EquipAmountHook();
}

void SetSizeGroupSource(SizeGroupSource source) { gSizeGroups.Install(std::move(source)); }
bool SizeGroupSourceInstalled() { return gSizeGroups.Installed(); }
// Both an unknown group and an absent source give nullopt; SizeGroupSourceInstalled tells the two
// apart.
std::optional<QList<SizeItem>> SizeGroup(int groupId) {
  const SizeGroupSource* source = gSizeGroups.Use();
  return source ? (*source)(groupId) : std::nullopt;
}

void SetGridImage(const QString& key, const QImage& picture) { H().images.insert(key, picture); }
QImage GridImage(const QString& key) {
  const auto it = H().images.constFind(key);
  if (it != H().images.constEnd()) return *it;
  // The drawn mark is stored under its key, so it is painted once; a later SetGridImage for "BA"
  // overwrites it.
  if (key == QLatin1String("BA")) {
    const QImage pm = DrawnMark();
    H().images.insert(key, pm);
    return pm;
  }
  return {};
}

}  // namespace grid
