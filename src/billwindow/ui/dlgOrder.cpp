// The bill window's set-up and the bill it shows: construction, loading the
// window, showing the bill with its status strip and toolbar, the status
// commands and the approval flow, the one entry of the keys and buttons,
// closing, and the openers.

#include "billwindow/ui/dlgOrder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>

#include "billwindow/BillApproval.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/PickTree.h"
#include "billwindow/ReviewOpinions.h"
#include "bills/mdlJxcOrder.h"
#include "core/ChangeHub.h"
#include "core/mdlReg.h"
#include "core/db/DbTool.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemHeaderControls.h"
#include "fields/ui/mdlControlBuild.h"
#include "finder/ui/dlgInput.h"
#include "goods/ModelLineGrid.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "params/ui/SessionWindows.h"

namespace billwindow::ui {

namespace {

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return w;
  return nullptr;
}

}  // namespace

dlgOrder::dlgOrder(params::AccountSession& session, core::DbTool& sysDb, QWidget* parent)
    : QWidget(parent), session_(session), sysDb_(sysDb), editor_(session, sysDb) {
  setObjectName(QStringLiteral("dlgOrder"));
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  buildUi();
  editor_.SetHeaderReader([this](bills::clsOrder& o) { return readHeader(o); });
  editor_.SetMainLineReader([this] { return readMainLine(); });
  editor_.SetHeaderCheck([this] { return !controls_ || fields::mdlControl::IsValidData(*controls_); });
  editor_.SetTypingTaker([this] { return !grid_ || grid_->TakeTyping(); });
  params::ui::CloseWithSession(this, session_);
}

dlgOrder::~dlgOrder() = default;

void dlgOrder::Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message) {
  editor_.Init(std::move(order), listID, modal, objID, message);
  // A window opened again on another bill does not chain on from the last one.
  mlngRelOper = 0;
}

bool dlgOrder::ProcAuth(int mode) {
  if (!detail_ || DetailGridTypeOf(editor_.OrderType()) != kOpinionLayout) return false;
  const bills::OrderPtr o = editor_.Order();
  OpinionContext ctx;
  ctx.db = &session_.db();
  ctx.billCode = o ? o->Code : QString();
  ctx.billStored = o && o->ID != 0 && bills::mdlJxc::IsExistOrder(*o);
  ctx.userName = session_.user().name;
  ctx.now = platform::Now();
  const int msgID = editor_.GetMsgID();
  ctx.denied = [msgID](int oper) { return params::mdlSystem::IsOperDeniedMsg(msgID, oper); };
  ctx.ask = [this]() -> std::optional<QString> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.Init(16, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueText();
  };
  return mode == 2 ? AddOpinion(*detail_, ctx) : ChangeOpinion(*detail_, grdDetail_->Row(), ctx);
}

bool dlgOrder::SaveAuthInfo() {
  const auto askFlow = [this]() -> std::optional<qint64> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.SetGridType(editor_.GridType());
    box.Init(21, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueIndex() < 0 ? 0 : box.ValueData().toLongLong();
  };
  const auto askDecision = [this]() -> std::optional<QString> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.Init(16, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueText();
  };
  if (!editor_.SubmitApproval(askFlow, askDecision)) {
    // A bill written before the flow refused it shows as stored.
    if (editor_.Order()) showOrder();
    return false;
  }
  // Lists showing the bill reload it.
  if (const bills::OrderPtr o = editor_.Order()) session_.changes().Publish(core::ChangeKind::Bill, o->Code);
  close();
  return true;
}

void dlgOrder::LoadWindow() {
  buildHeader();
  buildLineGrid();
  loadScanOptions();
  const bills::OrderPtr given = editor_.Order();
  if (editor_.ConsumptionModeOn()) {
    InitDispEx();
  } else if (!given || given->Code.isEmpty() || !editor_.LoadOrder(given->Code)) {
    if (given) {
      // A prepared bill keeps its partner and discount.
      const bills::clsOrder keep = *given;
      editor_.NewOrder();
      if (auto o = editor_.Order()) {
        o->Customer = keep.Customer;
        o->Vender = keep.Vender;
        o->CustomerCode = keep.CustomerCode;
        o->MemGrade = keep.MemGrade;
        if (!keep.Agio.isZero()) o->Agio = keep.Agio;
      }
    } else {
      editor_.NewOrder();
    }
  } else {
    editor_.ShowStoredLines();
  }
  showOrder();
  loadTemplateBox();
  if (editor_.ConsumptionModeOn()) {
    setWindowTitle(DeskCaption(editor_.Info().Caption));
    focusTendered();
  } else {
    setWindowTitle(editor_.Info().Caption + SeeModePrefix(editor_.SeeMode()));
  }
  optInputMode_Click(InputModeOf(
      core::mdlReg::ReadAppSetting(QStringLiteral("dlgOrderInputMode") + QString::number(editor_.ListID()), 0)
          .toString()));
  applyWindowOptions();
  loadOperMenu();
  // At the desk the buttons move tiles, and only where a bill takes them.
  selectPane_->setVisible(editor_.Desk() ? deskMovesShown_
                                         : treeNavigate_->isVisibleTo(this) || grdLeft_->isVisibleTo(this));
  loaded_ = true;
}

void dlgOrder::showOrder() {
  const bills::OrderPtr o = editor_.Order();
  // A consumption bill shows the guest bill's code.
  const rooms::clsHotel* room = editor_.ConsumptionModeOn() ? editor_.Room() : nullptr;
  txtCode_->setText(room ? room->BillCode : o ? o->Code : QString());
  if (o && !room) {
    const QSignalBlocker block(dtpDate_);
    dtpDate_->setDateTime(o->BillDate.isValid() ? o->BillDate : platform::Now());
  }
  if (editor_.ConsumptionModeOn()) showRoom();
  else if (o && headerControls_) o->LoadControls(*headerControls_);
  if (!room) showMainLine();
  if (editor_.Modal()) lblFlag_->setText(editor_.Message());
  else if (o) lblFlag_->setText(o->FlagE == -1 ? QStringLiteral("作废") : editor_.FlagCaption());
  // A void bill and an owed amount stand out in red.
  const QString red = QStringLiteral("color: red;");
  lblFlag_->setStyleSheet(o && o->FlagE == -1 && !editor_.Modal() ? red : QString());
  // A points-gift bill shows no audit word until it is audited.
  lblFlag_->setVisible(editor_.Modal() || !o || o->FlagE == -1 || o->CheckFlag == 1 || editor_.OrderType() != 46);
  lblFlagF_->setText(o ? editor_.ReferenceCaption() : QString());
  const BillEditor::OpenAmount open = room ? BillEditor::OpenAmount{} : editor_.OpenAmountCaption();
  lblSFK_->setText(open.text);
  lblSFK_->setStyleSheet(open.owed ? red : QString());
  lblSFK_->setVisible(open.shown);
  showStatusStrip();
  showAttachments();
  applyToolbar();
  if (editor_.ConsumptionModeOn()) showDeskState();
  SetEditLock(editor_.EditLocked());
  showDetails();
  // A tip left up from before a save or a move shows what is stored now
  // (the stock after the save), or goes when its cell has no line any more.
  if (lblTip_ && lblTip_->isVisible()) {
    lblTip_->hide();
    grdPage_AfterSelChange();
  }
}

void dlgOrder::showStatusStrip() {
  // The desk shows the guest bill's own maker and date.
  frameStatus_->setVisible(!editor_.ConsumptionModeOn());
  const bills::OrderPtr o = editor_.ConsumptionModeOn() ? nullptr : editor_.Order();
  const auto when = [](const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
  };
  txtBillMan_->setText(o ? o->BillMan : QString());
  txtBillDate_->setText(o ? when(o->BillDate) : QString());
  txtAuthMan_->setText(o ? o->AuthMan : QString());
  txtAuthDate_->setText(o ? when(o->AuthDate) : QString());
  // Kind 3 and the member bills 46 to 48 show no auditor.
  const int type = editor_.OrderType();
  const bool audited = type != 3 && (type < 46 || type > 48);
  for (QWidget* wdg : frameStatus_->findChildren<QWidget*>())
    if (wdg->objectName().contains(QLatin1String("Auth"))) wdg->setVisible(audited);
}

void dlgOrder::applyToolbar() {
  const ToolbarState s = editor_.Toolbar();
  for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
    if (bar_->actions().contains(it.value())) {
      it.value()->setVisible(s.Visible(it.key()));
      it.value()->setEnabled(s.Enabled(it.key()));
    }
  }
  // Bills with review opinions go through an approval flow instead of the audit.
  const bool flowKind = editor_.OrderType() == 9 && editor_.Info().ChildGridType != 0;
  actions_["Auth"]->setVisible(flowKind);
  if (flowKind) actions_["Audit"]->setVisible(false);
  // Review opinions are taken only where the window lists them again: the
  // detail grid of the approval kind. Elsewhere they would be written unseen,
  // and the audit button is a plain button.
  const bool opinions = DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout;
  actions_["auth"]->setVisible(opinions);
  actions_["relAuth"]->setVisible(opinions);
  if (!opinions) actions_["Audit"]->setMenu(nullptr);
  if (!s.deleteCaption.isEmpty()) actions_["Delete"]->setText(s.deleteCaption);
  applyRelOrderButton();
  actions_["Audit"]->setText(editor_.AuditButtonCaption());
}

void dlgOrder::SetEditLock(bool locked) {
  locked_ = locked || editor_.SeeMode() == 1;
  if (controls_) {
    for (int i = 1; i <= controls_->Count(); ++i)
      if (bills::HeaderControl* c = headerControls_ ? headerControls_->Item(i) : nullptr) c->SetEnabled(!locked_);
  }
  txtCode_->setReadOnly(locked_);
  // The scanner types into the barcode box like a keyboard: a locked bill
  // takes no scan, as its other input aids take no line.
  txtBarCode_->setReadOnly(locked_);
}

bool dlgOrder::ProcAudit(int flag) {
  const bool done = editor_.ProcAudit(flag);
  showOrder();
  return done;
}

bool dlgOrder::ProcExecute(int flag) {
  const bool done = editor_.ProcExecute(flag);
  showOrder();
  return done;
}

bool dlgOrder::ProcReference(int flag) {
  const bool done = editor_.ProcReference(flag);
  showOrder();
  return done;
}

bool dlgOrder::FindOrder(BillEditor::Move where) {
  if (!editor_.FindOrder(where)) return false;
  showOrder();
  return true;
}

bool dlgOrder::CmdBars_Execute(int id) {
  switch (BillCmd(id)) {
    case BillCmd::OK:
      ProcOK();
      return editor_.mRet == 1;
    case BillCmd::Save:
      if (editor_.ProcSaveOrder()) {
        showOrder();
        return true;
      }
      return false;
    case BillCmd::Print: {
      // A changed bill prints as stored: the user saves it first or prints nothing.
      const bills::OrderPtr o = editor_.Order();
      if (o && o->CheckFlag == 0 && editor_.Changed() && !editor_.ConsumptionModeOn()) {
        if (!platform::AskYesNo(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"))) return false;
        if (!editor_.ProcSaveOrder()) return false;
        showOrder();
      }
      return ProcPrintPreview(0, chkPrintDirect_->isChecked() ? 1 : 0, chkMergeCode_->isChecked() ? 1 : 0, 0);
    }
    case BillCmd::PrintNewLines:
      return ProcPrintPreview(0, 0, 0, 1);
    case BillCmd::FocusBarcode:
      txtBarCode_->setFocus();
      txtBarCode_->clear();
      return true;
    case BillCmd::FocusAmount: {
      const int c = grid_->model()->ColIndex(QStringLiteral("Amount"));
      if (c < 0) return false;
      grid_->setFocus();
      grid_->setCol(c);
      // The quantity of the current line is typed at once, where the bill may be typed into.
      const int r = grid_->Row();
      if (r >= grid_->FixedRows() && r < grid_->Rows() && grid_->CanType(r, c)) grid_->EditCell();
      return true;
    }
    case BillCmd::Close:
      close();
      return true;
    case BillCmd::Checkout:
      ProcOK();
      return editor_.mRet == 1;
    case BillCmd::Refund:
    case BillCmd::Gift:
      return runLineCommand(id);
    default:
      return runLineCommand(id);
  }
}

void dlgOrder::closeEvent(QCloseEvent* e) {
  const bills::OrderPtr o = editor_.Order();
  if (o && o->CheckFlag == 0 && editor_.Changed() && AsksBeforeClosing(editor_.OrderType()) &&
      editor_.SeeMode() == 0 && platform::AskYesNo(BillEditor::ChangedQuestion())) {
    // Yes saves and the window stays open on the saved bill.
    if (editor_.ProcSaveOrder()) showOrder();
    e->ignore();
    return;
  }
  if (loaded_) {
    saveWindowOptions();
    savePanes();
    // A code drawn for a bill that was never stored goes back to the kind's counter.
    if (o && !editor_.ConsumptionModeOn() && o->ID == 0 && !o->Code.isEmpty())
      params::mdlSystem::UpdateOrderNumber(session_.db(), editor_.OrderType(), -1);
  }
  e->accept();
}

dlgOrder* ShowBillWindow(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb,
                         const bills::clsOrder& order, int listID, bool modal, int msgID, int seeMode) {
  auto* w = new dlgOrder(*session, sysDb, MainWindow());
  w->keepSession = session;
  w->Init(std::make_shared<bills::clsOrder>(order), listID, modal ? 1 : 0, order.ObjID, {});
  w->SetMsgID(msgID);
  w->SetNeedAuth(NeedAuthOf(w->editor().OrderType()));
  w->SetSeeMode(seeMode);  // after Init, which resets it
  w->LoadWindow();
  w->show();
  return w;
}

dlgOrder* ShowOrderDlg(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb, int listID,
                       int msgID) {
  auto* w = new dlgOrder(*session, sysDb, MainWindow());
  w->keepSession = session;
  w->Init(nullptr, listID, 0, 0, {});
  w->SetMsgID(msgID);
  w->SetNeedAuth(NeedAuthOf(w->editor().OrderType()));
  w->LoadWindow();
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace billwindow::ui
