/*
 * Carries the effects of a saved record over to the assets in EquipMent and the tables around
 * them, and starts the parts requisition of a repair. The answer from AskScrapRemoval reaches
 * CalcProp inside its AssetSave argument, so the question has to come first. CalcProp chooses its
 * work by record type, takes header fields from the form or the saved row and assets from the
 * detail grid, and stops at the first failure. By then earlier updates may already have run, so a
 * false result does not mean that nothing changed.
 */
#include "recordeditor/AssetRegister.h"

#include <QList>

#include "bills/OrderTypes.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/ModuleLog.h"
#include "core/db/DateFuncs.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "modules/AssetStates.h"
#include "modules/PlanStates.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/EntryForm.h"
#include "records/AssetAmounts.h"
#include "records/AssetScrap.h"

namespace recordeditor {

namespace {

const core::ModuleLog kAssetRegisterLog(QStringLiteral("dlgInputEx"));

// A field of the saved record: the form's text, else the row's value.
QString FieldText(EntryForm& form, core::Recordset& saved, const char* field) {
  const QString name = QString::fromLatin1(field);
  // The form wins even when its text is empty; the saved row serves only fields the form does not
  // have. A field found in neither gives an empty text.
  if (form.Has(name)) return form.Text(name);
  return saved.HasField(name) ? saved.Text(name) : QString();
}

// Points into the grid without owning it, so it is usable only while the grid lives and its rows
// keep their places.
struct DetailRow {
  qint64 asset = 0;
  const grid::FlexGridModel* grid = nullptr;
  int row = 0;
  QString cell(const char* key) const {
    const int c = grid->ColIndex(QString::fromLatin1(key));
    // A column the grid lacks reads as empty text, so callers need not test for it.
    return c < 0 ? QString() : grid->TextMatrix(row, c);
  }
};

// The detail rows naming an asset by a whole number.
QList<DetailRow> AssetRows(const grid::FlexGridModel* grid) {
  QList<DetailRow> rows;
  if (!grid) return rows;
  const int col = grid->ColIndex(QStringLiteral("ObjID"));
  if (col < 0) return rows;
  // Starts below the fixed heading rows.
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    bool ok = false;
    const qint64 asset = grid->TextMatrix(r, col).trimmed().toLongLong(&ok);
    // "12" is taken; an empty cell, "abc", "1.5", "0" and "-3" are passed over. An asset named on
    // two rows appears twice.
    if (ok && asset > 0) rows << DetailRow{asset, grid, r};
  }
  return rows;
}

}  // namespace

// Accepts "1" and "true" in any case, with blanks around them ignored. Other texts, "-1" and "yes"
// among them, count as not ticked.
bool IsTicked(const QString& text) {
  const QString flag = text.trimmed();
  return flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

ScrapChoice AskScrapRemoval(int recordType, EntryForm& form) {
  ScrapChoice c;
  // Without a question the default choice goes back, with asked left unset, so the caller can tell
  // "not asked" from an answer.
  if (recordType != 6074 || !form.Has(QStringLiteral("DelFlag"))) return c;
  if (!IsTicked(form.Text(QStringLiteral("DelFlag")))) return c;
  c.asked = true;
  const platform::Answer a = platform::MsgBox(
      QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,是否从主设备表中移除这些设备？"),
      platform::Buttons::OkCancel, platform::Icon::Question);
  c.remove = a == platform::Answer::Ok;
  // Once asked, remove and cancelled are opposites: any answer other than Ok, such as closing the
  // box, cancels.
  c.cancelled = !c.remove;
  return c;
}

bool CalcProp(core::DbTool& db, const AssetSave& save, EntryForm& form, core::Recordset& saved,
              const grid::FlexGridModel* detail, QString* error) {
  // The helpers here share one convention: true means go on; false means the failure text is
  // already in error, if the caller passed a pointer, and CalcProp can simply return.
  const auto exec = [&](const QString& sql, const QVariantList& values) {
    if (db.Execute(sql, values)) return true;
    if (error) *error = db.LastError();
    kAssetRegisterLog.Error(QStringLiteral("CalcProp"), sql, db.LastError());
    return false;
  };
  const auto recount = [&](qint64 asset) {
    if (records::CalcEquipSBAmount(db, asset, 0, 0)) return true;
    // A general text stands in when the database reports no error, so a failure does not reach the
    // user without words.
    if (error) *error = db.LastError().isEmpty() ? QStringLiteral("设备数量汇总失败") : db.LastError();
    return false;
  };
  // The equipment module's routines log their own failures.
  const auto module = [&](bool ok) {
    // The wrapped call is evaluated before this body runs, so LastError() is read straight after
    // it.
    if (!ok && error) *error = db.LastError().isEmpty() ? QStringLiteral("设备状态更新失败") : db.LastError();
    return ok;
  };
  // One day figure of an asset's month; a record without the date counts nothing.
  const auto dayFigure = [&](const char* figure, qint64 asset, const QDate& month) {
    // Lets callers pass a date that is empty or did not parse without testing it first.
    if (!month.isValid()) return true;
    return module(modules::CalcEquipTJByID(db, save.bases, QString::fromLatin1(figure), asset, month.year(),
                                           month.month())
                      .has_value());
  };
  // Without a detail grid, or without an ObjID column, the list is empty; the loops below then do
  // nothing and the save still succeeds.
  const QList<DetailRow> rows = AssetRows(detail);
  switch (save.recordType) {
    case 6003: {  // repair: the intact days, the plan it carries out, the asset's states, the day's maintenance
      // A repair that belongs to no asset has nothing to update, which counts as success.
      if (save.parentId <= 0) return true;
      const QString state = FieldText(form, saved, "WXState");
      const QDate begun = core::datefn::Parse(FieldText(form, saved, "WXDate")).date();
      const QDateTime ended = core::datefn::Parse(FieldText(form, saved, "WXEndDate"));
      // The end month by year and month: a repair into the same month of
      // another year recounts that month as well.
      const bool otherMonth = ended.isValid() && begun.isValid() &&
                              (ended.date().year() != begun.year() || ended.date().month() != begun.month());
      // A repair from 30 January to 2 February recounts both months; one from 30 to 31 January
      // recounts January once. An open repair, with no end date, recounts its begin month only.
      if (!dayFigure("WHDays", save.parentId, begun) ||
          (otherMonth && !dayFigure("WHDays", save.parentId, ended.date())))
        return false;
      // Zero stands for "carries out no plan", both for a row without the column and for an empty
      // link.
      const qint64 plan = saved.HasField(QStringLiteral("RelID")) ? saved.Int(QStringLiteral("RelID")) : 0;
      if (plan > 0 && !module(modules::UpdatJHAllByID(db, QStringLiteral("Equip_WXJH"), ended, plan))) return false;
      if (!module(modules::UpdateEquipMentState(db, state, save.parentId)) ||
          !exec(QStringLiteral("Update EquipMent Set WXState=? Where ID=?"), {state, save.parentId}))
        return false;
      // The bill code as saved: the form may already show the next one.
      QString level = FieldText(form, saved, "BYType");
      return module(modules::UpdateEquipBYState(db, 0, save.parentId, saved.Text(QStringLiteral("BillCode")), level,
                                                ended.date()));
    }
    case 6021:
    case 6025:  // a maintenance or inspection plan: its state
      // Only a saved record in one of the two plan tables has a state to renew; anything else
      // passes as done.
      if (save.recordId <= 0 || (save.tableName.compare(QLatin1String("Equip_WXJH"), Qt::CaseInsensitive) != 0 &&
                                 save.tableName.compare(QLatin1String("Equip_JYJH"), Qt::CaseInsensitive) != 0))
        return true;
      return module(modules::UndateJHState(db, save.tableName, save.recordId));
    case 6022: {  // inspection: each inspected asset and the plan it carries out
      const QString state = FieldText(form, saved, "JYState");
      const QDateTime inspected = core::datefn::Parse(FieldText(form, saved, "JYDate"));
      for (const DetailRow& r : rows) {
        // An empty or non-numeric cell converts to 0, so the row is treated as an inspection
        // without a plan.
        const qint64 plan = r.cell("RelID").trimmed().toLongLong();
        if (plan > 0 && !module(modules::UpdatJHAllByID(db, QStringLiteral("Equip_JYJH"), inspected, plan))) return false;
        if (!module(modules::UpdateEquipMentState(db, state, r.asset)) ||
            !exec(QStringLiteral("Update EquipMent Set JYZSCode=?, JYState=?, JYResult=? Where ID=?"),
                  {r.cell("ZSCode"), state, r.cell("JYResult"), r.asset}))
          return false;
        // Reached only after the asset's state, certificate code and result have been stored, and
        // only for a row that carries out a plan.
        if (plan > 0 && !module(modules::UpdateEquipMentJYDate(db, r.asset, plan))) return false;
      }
      return true;
    }
    case 6026: {  // use: the use days of its begin month, for each asset on it
      // The month comes from the begin date alone: a use begun on 28 March counts under March,
      // whatever its end.
      const QDate begun = core::datefn::Parse(FieldText(form, saved, "SYBeginDate")).date();
      for (const DetailRow& r : rows)
        if (!dayFigure("SYDays", r.asset, begun)) return false;
      return true;
    }
    case 6060: {  // running record: the month's running hours and records, the maintenance done on its day
      if (save.parentId <= 0) return true;
      QString level;
      const QDateTime day = core::datefn::Parse(FieldText(form, saved, "DateL"));
      if (!dayFigure("yzhours", save.parentId, day.date()) || !dayFigure("xclydays", save.parentId, day.date()))
        return false;
      // Without a valid day the two figures above were skipped as well, so the whole case ends as
      // a success with no change.
      return !day.isValid() || module(modules::UpdateEquipBYState(db, 1, save.parentId, QString(), level, day.date()));
    }
    case 6027:
    case 6038:  // stock in / out: the quantities of each asset
      // Stops at the first asset that fails; the rows after it are not recounted.
      for (const DetailRow& r : rows)
        if (!recount(r.asset)) return false;
      return true;
    case 6053:
    case 6082: {  // transfer
      const QString state = FieldText(form, saved, "DBState");
      const QString man = FieldText(form, saved, "NewBGMan");
      const QString dept = FieldText(form, saved, "NewDepartMent");
      // Both -1, for a record without the column, and 0 fail the test below and leave the asset's
      // group alone.
      const qint64 group = saved.HasField(QStringLiteral("GroupID")) ? saved.Int(QStringLiteral("GroupID")) : -1;
      for (const DetailRow& r : rows) {
        // Only a completed transfer hands the asset over. In any other state just DBState is
        // written, so the asset keeps its keeper, department and group.
        if (state == QStringLiteral("已完成")) {
          // An empty new department keeps the present one, whereas the keeper is overwritten in
          // either case.
          const bool ok = dept.isEmpty()
                              ? exec(QStringLiteral("Update EquipMent Set BGMan=? Where ID=?"), {man, r.asset})
                              : exec(QStringLiteral("Update EquipMent Set BGMan=?, UseDepartMent=? Where ID=?"),
                                     {man, dept, r.asset});
          if (!ok) return false;
          if (group > 0 && !exec(QStringLiteral("Update EquipMent Set GroupID=? Where ID=?"), {group, r.asset}))
            return false;
        }
        // Runs in every state, and after the handover, so the asset is not marked completed when
        // the handover failed.
        if (!exec(QStringLiteral("Update EquipMent Set DBState=? Where ID=?"), {state, r.asset})) return false;
      }
      return true;
    }
    case 6073:  // back at the base
      // Each asset is recounted before its place is reset; a failed recount leaves its project,
      // address and state as they were.
      for (const DetailRow& r : rows)
        if (!recount(r.asset) ||
            !exec(QStringLiteral("Update EquipMent Set ProjName=?, Address=?, UseState=? Where ID=?"),
                  {QStringLiteral("基地"), QStringLiteral("基地"), r.cell("IOState"), r.asset}))
          return false;
      return true;
    case 6074: {  // scrapping
      // Cancelling the question leaves the assets untouched and is no failure.
      if (save.scrap.cancelled) return true;
      // Taken once before the loop, so all assets of the record get the same scrapping time in
      // both tables.
      const QDateTime now = platform::Now();
      for (const DetailRow& r : rows) {
        QString useState = r.cell("UseState");
        // Only an intact asset changes its state to waiting for scrapping; any other state is
        // carried over as the row shows it.
        if (useState == QStringLiteral("完好")) useState = QStringLiteral("待报废");
        const QString reason = r.cell("DelReason");
        // An asset leaving the register goes to the scrapping list first, so
        // the scrapping query still finds it, as the question promised.
        if (save.scrap.remove) {
          // A failed copy ends the work here, before this asset's row can be deleted.
          const records::ScrapCopy kept = records::CopyAssetToScrapped(db, r.asset);
          if (!kept.ok) {
            if (error) *error = kept.error;
            return false;
          }
        }
        // Writes the same reason, state and time to the register and the scrapping list. It has to
        // follow the copy, as the second statement can only reach a row that is already in
        // Equip_BF.
        if (!exec(QStringLiteral("Update EquipMent Set DelReason=?, UseState=?, DelDate=? Where ID=?"),
                  {reason, useState, now, r.asset}) ||
            !exec(QStringLiteral("Update Equip_BF Set DelReason=?, UseState=?, DelDate=? Where ObjID=?"),
                  {reason, useState, now, r.asset}))
          return false;
        if (save.scrap.remove) {
          // The deletion comes last for the asset, and the log entry follows only when it
          // succeeded. The logged code comes from the grid, so it is still at hand once the row is
          // gone.
          if (!exec(QStringLiteral("Delete From EquipMent Where ID=?"), {r.asset})) return false;
          bills::mdlJxc::AddLogInfoEx(db, r.cell("Code"), QStringLiteral("报废设备"), QStringLiteral("报废"), 1);
        }
      }
      return true;
    }
    default:
      // Record types not listed here have no effect on the assets.
      return true;
  }
}

goods::Outcome BuildRepairRequisition(int recordType, EntryForm& form, core::Recordset& saved,
                                      grid::FlexGridModel* detail, const QDate& codeDate) {
  // Done() is also the answer when there is nothing to requisition: another record type, no grid,
  // an outside repair or no picked line.
  if (recordType != bills::Code(bills::OrderType::RepairRecord) || !detail) return goods::Outcome::Done();
  // An outside repair brings its own parts.
  if (form.Has(QStringLiteral("WXCorpType")) && IsTicked(form.Text(QStringLiteral("WXCorpType"))))
    return goods::Outcome::Done();
  goods::ModelLineGrid lines(*detail);
  bool picked = false;
  // One line with EditFlag 0 is enough to go on, so the search stops there. RowMtl may give null
  // for a row, hence the test before the flag is read.
  for (int r = lines.FixedRows(); r < lines.Rows() && !picked; ++r) {
    const goods::MtlPtr line = lines.RowMtl(r);
    picked = line && line->EditFlag == 0;
  }
  if (!picked) return goods::Outcome::Done();
  // A temporary order that is given just the type and code of the repair; the parts come from the
  // grid lines passed beside it.
  bills::clsOrder repair;
  repair.SetOrderType(bills::Code(bills::OrderType::RepairRecord));
  // The code as saved: the form may already show the next record's.
  repair.Code = saved.HasField(QStringLiteral("BillCode")) ? saved.Text(QStringLiteral("BillCode")) : QString();
  return bills::mdlJxc::BuildNextOrder(repair, bills::Code(bills::OrderType::UsageIssue), lines, codeDate);
}

}  // namespace recordeditor
