// Adding, copying and editing goods records through the record editor, on
// the window's database (the account set, or an opened exchange file).

#include "catalogue/GoodsCarry.h"
#include "catalogue/GoodsRecords.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "core/SeamRegistry.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "records/RecordEditor.h"

namespace catalogue::ui {

namespace {

core::Seam<GoodsSessionSource> gGoodsSession("catalogue", "SetGoodsSessionSource");

}  // namespace

void SetGoodsSessionSource(GoodsSessionSource source) { gGoodsSession.Install(std::move(source)); }

params::AccountSession* frmGoods::session() {
  const GoodsSessionSource* source = gGoodsSession.Use();
  const params::AccountSessionPtr program = source ? (*source)() : nullptr;
  if (!program) return nullptr;
  if (!file_) return program.get();
  // An opened exchange file: the editor writes the file, as the user who
  // works in the account set.
  if (!fileSession_ || &fileSession_->db() != file_.get()) {
    params::AccountSession::Parts parts;
    parts.user = program->user();
    parts.params = program->params();
    parts.softID = program->softID();
    parts.colors = program->colors();
    fileSession_ = std::make_unique<params::AccountSession>(file_, std::move(parts));
  }
  return fileSession_.get();
}

int frmGoods::openEditor(records::EditMode mode) {
  params::AccountSession* s = session();
  if (!s) return 0;
  records::AddEditRequest r;
  r.mode = mode;
  r.groupID = qMax(0, mCurGroupIndex);
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = kGoodsListGrid;
  r.table = QLatin1String(kGoodsTable);
  r.groupTable = QLatin1String(kGroupTable);
  // The window made its own right check.
  r.msgID = 0;
  r.db = &db();
  r.parent = this;
  return records::ObjectAddEdit(*s, r);
}

void frmGoods::ProcAddMtl(bool likeCurrent) {
  if (likeCurrent && current_.ID <= 0) return;
  if (openEditor(likeCurrent ? records::EditMode::AddLike : records::EditMode::Add) != 1) return;
  reloadAfterEdit();
}

void frmGoods::ProcEditMtl() {
  if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
  const int row = grdPage_->Row();
  if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return;
  const goods::clsMtl before = lineOfRow(row);
  if (before.ID <= 0) return;
  const bool used = HasBillLines(db(), before.Code);
  if (used) {
    if (platform::MsgBox(UsedGoodsQuestion(), platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
      return;
    // Checked against the goods command when the window has no id of its own.
    if (Denied(msgID_, GoodsOper::Audit)) {
      platform::Warn(AuditRightNeeded());
      return;
    }
  }
  if (mCurGroupIndex == -1) mCurGroupIndex = 0;
  // The editor's save carries the change into its copies (an after-save rule).
  if (openEditor(records::EditMode::Modify) != 1) return;
  reloadAfterEdit();
}

void frmGoods::reloadAfterEdit() {
  if (!haveList_) return;
  count_ = CountList(db(), list_);
  GoPage(pageNo_);
}

}  // namespace catalogue::ui
