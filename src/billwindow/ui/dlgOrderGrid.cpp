// The line grid's aids (cell buttons and the price dialog behind the price
// button, tips, the date picker, the voucher pickers) and the header fields'
// goods and dictionary pickers.

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "billwindow/HeaderClicks.h"
#include "billwindow/LineGridAids.h"
#include "billwindow/LineCellEdits.h"
#include "billwindow/BillTotals.h"
#include "billwindow/DiscountRight.h"
#include "billwindow/PaymentKinds.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcLookup.h"
#include "goods/mdlMtlLookup.h"
#include "params/ParamGlobals.h"
#include "params/ValueDicts.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "billwindow/PickHandback.h"
#include "billwindow/BillCommands.h"
#include "bills/mdlJxcOrderInfo.h"
#include "billwindow/ui/dlgOrder.h"
#include "billwindow/ui/LineDialogs.h"
#include "bills/clsOrder.h"
#include "catalogue/ui/frmGoods.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemComboTarget.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlBom.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlStock.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/mdlGridExPop.h"
#include "grid/mdlGridExTotals.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "params/ValueLists.h"
#include "platform/Clock.h"
#include "records/ListPickers.h"

namespace billwindow::ui {

namespace {

// Puts editing aids over the bill's line grid and brings picked goods, prices, dates and
// dictionary values back into lines and header fields. buildLineAids creates the tip and the date
// picker and ties the grid's signals to the handlers, so it has to run before any handler that
// touches lblTip_ or dtPick_. Goods lines live twice, as an object attached to the row and as cell
// text, so a change to one is carried to the other before totals are taken. pickRow_ and pickCol_
// name the cell under the date picker, and a negative pickRow_ blocks write-back. cmdBrow_Click
// raises pickForInputRow_ so that SetMtl sends the next goods to the input row instead of the
// header.
const core::ModuleLog kDlgOrderGridLog("dlgOrder");

// The clickable width of a cell button (twips).
constexpr int kCellButtonTwips = 345;

QPixmap CellButtonPicture() {
  // At 96 dpi a pixel is 15 twips, so the clickable 345 twips come to 23 pixels, one more than
  // this picture is wide. Change the two sizes together.
  QPixmap pic(22, 18);
  pic.fill(Qt::transparent);
  QPainter p(&pic);
  p.setPen(QColor(120, 120, 120));
  p.setBrush(QColor(230, 230, 230));
  // An outline drawn with a one-pixel pen covers one pixel more than the given size, so 21 by 17
  // fills the 22 by 18 picture exactly.
  p.drawRect(0, 0, 21, 17);
  p.setPen(Qt::black);
  p.drawText(pic.rect(), Qt::AlignCenter, QStringLiteral("…"));
  return pic;
}

// The picker over a date cell: Esc puts the replaced text back, Enter and
// the loss of focus hide it.
class CellDatePicker final : public QDateEdit {
 public:
  CellDatePicker(QWidget* parent, std::function<void(int key)> onKey)
      : QDateEdit(parent), onKey_(std::move(onKey)) {}

 protected:
  // Esc and both Enter keys go to the callback and are accepted, so neither QDateEdit nor a parent
  // widget acts on them as well. All other keys edit the date as usual.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      onKey_(e->key());
      e->accept();
      return;
    }
    QDateEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QDateEdit::focusOutEvent(e);
    // Opening the drop-down calendar also takes the focus from the field. Without the visibility
    // test the picker would vanish as soon as its calendar opened.
    if (!calendarWidget() || !calendarWidget()->isVisible()) hide();
  }

 private:
  std::function<void(int)> onKey_;
};

}  // namespace

// Both aids are children of the grid, so they are placed in its coordinates and drawn over its
// cells. They start hidden and are reused for every cell.
void dlgOrder::buildLineAids() {
  lblTip_ = new QLabel(grid_);
  lblTip_->setObjectName(QStringLiteral("lblTip"));
  lblTip_->setStyleSheet(QStringLiteral("background-color: #ffffe1; border: 1px solid #808080;"));
  lblTip_->setWordWrap(true);
  lblTip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblTip_->resize(grid::TwipsToPixels(3135), grid::TwipsToPixels(1095));
  lblTip_->hide();
  // Qt's key constants are not the codes 27 and 13 that dtPick_Key compares with, so they are
  // translated here. Return and keypad Enter both become 13.
  auto* picker = new CellDatePicker(grid_, [this](int key) {
    if (key == Qt::Key_Escape) dtPick_Key(27);
    else dtPick_Key(13);
  });
  dtPick_ = picker;
  dtPick_->setObjectName(QStringLiteral("dtPick"));
  dtPick_->setCalendarPopup(true);
  dtPick_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtPick_->hide();
  // dateChanged also fires when code sets the date, not just when the user does. grdPage_StartEdit
  // relies on pickRow_ being -1 to keep that first value out of the cell.
  connect(dtPick_, &QDateEdit::dateChanged, this, [this] { dtPick_Change(); });
  dtPick_->installEventFilter(this);
  lblTip_->installEventFilter(this);
  connect(grid_, &grid::FlexGrid::BeforeMouseDown, this, [this](int button, int, double x, double, bool&) {
    grdPage_BeforeMouseDown(button, x);
  });
  connect(grid_, &grid::FlexGrid::SelChange, this, [this] { grdPage_AfterSelChange(); });
  // Connected after the edit checks: a refused edit opens no picker.
  connect(grid_, &grid::FlexGrid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
    if (!cancel) grdPage_StartEdit(row, col, cancel);
  });
  connect(grid_, &grid::FlexGrid::CellButtonClick, this, [this](int row, int col) { grdPage_CellButtonClick(row, col); });
  connect(grid_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int oldCol, int newRow, int newCol) {
    if (oldRow == newRow && oldCol == newCol) return;
    if (newRow < grid_->FixedRows() || newRow >= grid_->Rows() || editor_.GetMsgID() != 1164 || !lines_) return;
    const goods::MtlPtr line = lines_->RowMtl(newRow);
    // The consumption buttons beside the lines, never the bill's own Delete.
    if (QAction* a = Action(QStringLiteral("relAddLike"))) a->setEnabled(line && line->IsSaved && line->Amount() > 0);
    // The two buttons exclude each other: a saved line with amount 2 enables relAddLike and
    // disables relDelete, an unsaved one does the reverse. A row without a line object disables
    // both.
    if (QAction* a = Action(QStringLiteral("relDelete"))) a->setEnabled(line && !line->IsSaved);
  });
}

// Reads the value once and keeps it; a negative businessType_ means not read yet. A list without a
// row gives 0, which is kept too, so the query is not repeated. The kept value is not tied to
// ListID, so code that switches the list must make it negative again.
int dlgOrder::businessType() {
  if (businessType_ < 0) {
    const core::RecordsetPtr rs = sysDb_.OpenRecordset(
        QStringLiteral("Select BusinessType From OrderList Where ID=?"), {editor_.ListID()});
    businessType_ = rs && !rs->Eof() ? int(rs->Int(QStringLiteral("BusinessType"))) : 0;
  }
  return businessType_;
}

// Handles a left press on a line cell: makes sure the row has a line object, draws the button, and
// opens the price dialog or the goods popup if the press fell on the button. A locked bill ignores
// the press.
void dlgOrder::grdPage_BeforeMouseDown(int button, double x) {
  if (button != 1 || !lines_ || locked_) return;
  const int row = grid_->MouseRow(), col = grid_->MouseCol();
  if (row < grid_->FixedRows() || row >= grid_->Rows() || col < 0) return;
  const CellButton kind = CellButtonOf(grid_->ColKey(col));
  const auto clearPicture = [this, row, col] { grid_->setCell(grid::CellPicture, row, col, row, col, QVariant()); };
  if (kind == CellButton::None || editor_.PropType() != LineKind::Goods) {
    clearPicture();
    return;
  }
  // Pressing the goods code cell starts a bill when there is none, so that the pick further down
  // can read the customer and discount from an order.
  if (kind == CellButton::GoodsCode && !editor_.Order()) editor_.NewOrder();
  goods::MtlPtr line = lines_->RowMtl(row);
  // A row typed by hand may have cells but no object yet. It is built from the cells and attached
  // here, because ProcEditPrice gives up on a row without one.
  if (!line) {
    line = std::make_shared<goods::clsMtl>();
    goods::mdlMtl::UpdateGridRowToMtl(*lines_, row, *line);
    lines_->setRowData(row, QVariant::fromValue(line));
  }
  // Saved lines are closed to both buttons.
  if (line->IsSaved) {
    if (kind == CellButton::GoodsCode) clearPicture();
    return;
  }
  // The button appears on a press anywhere in the cell, while only a press within its width opens
  // something. A press beside it therefore returns with the picture left showing, ready for the
  // next one.
  grid_->setCell(grid::CellPicture, row, col, row, col, CellButtonPicture());
  // CellRect answers in pixels, but the button width is in twips, so the cell's edges are
  // converted before the comparison.
  const QRect cell = grid_->CellRect(row, col);
  if (!PressOnCellButton(grid::PixelsToTwips(cell.left()), grid::PixelsToTwips(cell.width()), int(x), kCellButtonTwips))
    return;
  if (kind == CellButton::Price) {
    ProcEditPrice(row);
    CalcTotals();
  } else {
    pickCellGoods(row);
  }
  clearPicture();
}

// Lets the user change one unsaved line in the price dialog. It returns true only when the dialog
// was confirmed and the line, its cells and the totals have been updated.
bool dlgOrder::ProcEditPrice(int row) {
  if (!lines_ || locked_) return false;
  const goods::MtlPtr line = lines_->RowMtl(row);
  if (!line || line->IsSaved) return false;
  dlgPrice dlg(this);
  dlg.Init(*line);
  const int msgID = editor_.GetMsgID();
  const QString user = session_.user().name;
  // The message ID and the user name are captured by value, so the dialog's right check does not
  // reach back into the editor or the session.
  dlg.mayChangeDiscount = [msgID, user] {
    return DiscountRight(msgID, user).Allows(DiscountPlace::Line, QStringLiteral("Agio"), false);
  };
  dlg.pricesAreDiscounts = editor_.ConsumptionModeOn();
  core::Modal::Exec(dlg);
  if (dlg.mRet != 1 || !dlg.mcMtl) return false;
  *line = *dlg.mcMtl;
  // The assignment above copies every field from the dialog's line, this flag included. It is
  // reset so that the line stays editable, and the object is written to the cells before the
  // totals are taken.
  line->IsSaved = false;
  goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, true);
  editor_.SetChanged();
  CalcTotals();
  return true;
}

// Returns false when the bill type allows no pick, the popup is dismissed or the code yields no
// line; the row's line is then unchanged. Choosing the search or an empty entry counts as handled
// and returns true.
bool dlgOrder::pickCellGoods(int row) {
  if (!CellPicksGoods(editor_.OrderType())) return false;
  grid_->setRow(row);
  QString result;
  if (!grid::mdlGridEx::ShowPopEditor(*grid_, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2))
    return false;
  // The popup answers with the word Find instead of a code when the user wants the full goods
  // search. The command takes over, and this row is left as it is.
  if (result == QLatin1String("Find")) {
    CmdBars_Execute(cmd::kFindGoods);
    return true;
  }
  goods::MtlPtr line;
  // An empty answer is a choice too: a blank line object replaces the row's content.
  if (result.isEmpty()) {
    line = std::make_shared<goods::clsMtl>();
  } else {
    const bills::OrderPtr o = editor_.Order();
    // Without an order the line is looked up for an empty customer with a discount factor of 1.
    line = PickedCodeLine(result, businessType(), o ? o->Customer : QString(), o ? o->Agio : core::Decimal(1));
    if (!line) return false;
  }
  goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, true);
  grid_->setIsSelected(row, true);
  // For this order type the warehouse comes from the order, or from the header field when the
  // order has none. The field's text is then stored in the order, so the next pick finds it there.
  if (editor_.OrderType() == 56 && !result.isEmpty()) {
    const bills::OrderPtr o = editor_.Order();
    QString warehouse = o ? o->InCK : QString();
    if (warehouse.isEmpty()) {
      if (bills::HeaderControl* c = Header() ? Header()->GetItem(QStringLiteral("InCK")) : nullptr) warehouse = c->Text();
      if (o) o->InCK = warehouse;
    }
    goods::mdlMtl::UpdateCKKC(*lines_, warehouse, *line, row, o ? o->Code : QString());
  }
  CalcTotals();
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
  return true;
}

// Gathers what the check needs from the window and the database into hooks, lets ValidateLineEdit
// decide, and turns its outcome into edit text, a warning or a cancelled edit. lineEditAccepted_
// starts false and becomes true only for Accepted.
void dlgOrder::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  lineEditAccepted_ = false;
  if (!lines_) return;
  const bills::OrderPtr o = editor_.Order();
  const QString customer = o ? o->Customer : QString();
  const int business = businessType();
  CellEditHooks h;
  h.orderType = editor_.OrderType();
  h.inOutType = editor_.Info().InOutType;
  h.modifying = o && o->ID != 0;
  h.billCode = o ? o->Code : QString();
  h.autoCalcCMtlAmount = params::gAutoCalcCMtlAmount;
  h.askYes = [](const QString& q) { return platform::AskYesNo(q); };
  h.codeExists = [](const QString& code) { return goods::mdlMtl::IsExistMtlCode(code); };
  // The typed code goes in and the chosen one comes back through the same variable. A dismissed
  // list gives nullopt, which differs from an empty code.
  h.pickCode = [this, row, col](const QString& typed) -> std::optional<QString> {
    QString code = typed;
    if (!grid::mdlGridEx::ShowPopCodeList(*grid_, code, lines_->TextMatrix(row, col))) return std::nullopt;
    return code;
  };
  h.lookup = [business, customer](const QString& code) {
    return goods::mdlMtl::GetMtlFromDBByCode(code, business, customer, QStringLiteral("Code"));
  };
  h.unitRate = [](const QString& from, const QString& to) { return bills::mdlJxc::GetUnitRate(from, to); };
  // The log hook is set only for a bill with a room and stays empty otherwise. It holds a plain
  // pointer, so it must not be kept beyond this call.
  if (const rooms::clsHotel* room = editor_.Room())
    h.logRoomPrice = [room](const QString& action) { bills::mdlJxc::AddLogInfo(*room, action); };
  // The dictionary key is the list's ID followed by K, so ID 12 opens as 12K. Closing the dialog
  // without a choice gives nullopt.
  h.editDictionary = [this](const QString& key) -> std::optional<QString> {
    const int id = params::mdlSystem::GetIDByCode(session_.db(), key, QStringLiteral("Pub_TypeList"));
    dictionaries::ui::dlgTypeSet d(this);
    d.Init(QString::number(id) + QLatin1Char('K'), &session_.db(), QStringLiteral("Pub_TypeDetail"), false);
    d.SetParentInfo(this);
    core::Modal::Exec(d);
    if (d.ModalResult != 1) return std::nullopt;
    return d.ChosenText();
  };
  h.accountName = [this](const QString& code) { return bills::mdlJxc::AccountName(session_.db(), code); };
  // A drop-down list of numbered entries hands over the chosen entry's number
  // (the cell keeps it); a list open to typing starts with a bar.
  const QString typed = grid_->EditText();
  const grid::ComboList& list = grid_->model()->ColCombo(col);
  // Text that matches no stored entry leaves chosenItemData unset, so the check sees it as typed
  // text only.
  if (list.hasCodes() && list.indexOfStored(typed) >= 0) h.chosenItemData = typed.toLongLong();
  const CellEditResult r = ValidateLineEdit(editor_.PropType(), *lines_, row, col, typed, h);
  switch (r.outcome) {
    case CellEditOutcome::Refused:
      if (!r.message.isEmpty()) platform::Warn(r.message);
      cancel = true;
      // The cell stays in edit mode with what was typed.
      QTimer::singleShot(0, this, [this, row, col, typed] {
        // This runs from the event loop after the validate handler has returned, when the grid can
        // start a new edit. The cell may be gone by then, so the move is tested first, and the
        // typed text goes back only into an open editor.
        if (!grid_->setCurrentCell(row, col)) return;
        grid_->EditCell();
        if (grid_->IsEditing()) grid_->setEditText(typed);
      });
      return;
    case CellEditOutcome::Unchanged: return;
    // Kept replaces the text just as Accepted does, but leaves lineEditAccepted_ false.
    case CellEditOutcome::Kept: grid_->setEditText(r.text); return;
    case CellEditOutcome::Accepted:
      grid_->setEditText(r.text);
      lineEditAccepted_ = true;
      return;
  }
}

// Shows the tip that belongs to the selected column: the wrapped remark over its own cell, or the
// goods' tip to the right of the cell. Other columns hide it.
void dlgOrder::grdPage_AfterSelChange() {
  const int row = grid_->RowSel(), col = grid_->ColSel();
  if (col < 0 || row < 0) return;
  const CellTip tip = CellTipOf(grid_->ColKey(col), editor_.ConsumptionModeOn());
  if (tip == CellTip::Hide) {
    lblTip_->hide();
    return;
  }
  const QRect cell = grid_->CellRect(row, col);
  const QString text = grid_->TextMatrix(row, col);
  const QFontMetrics fm(font());
  const auto place = [this, &cell](int left) {
    lblTip_->move(left, CellTipTop(cell.top(), cell.height(), lblTip_->height(), grid_->height(), 0));
  };
  if (tip == CellTip::Remark) {
    lblTip_->setText(text);
    // The remark tip takes the cell's width, at least one pixel, and the height of the text
    // wrapped to that width plus 600 twips, which is 40 pixels at 96 dpi.
    lblTip_->resize(std::max(cell.width(), 1), fm.boundingRect(QRect(0, 0, std::max(cell.width(), 1), 10000),
                                                              Qt::TextWordWrap, text).height() + grid::TwipsToPixels(600));
    if (text.isEmpty()) return;
    place(cell.left());
  } else {
    if (row < grid_->FixedRows() || !lines_) return;
    const goods::MtlPtr line = lines_->RowMtl(row);
    if (!line || line->name.isEmpty()) return;
    const QString caption = goods::mdlMtl::GetCKAmountTip(*line, true);
    lblTip_->setText(caption);
    // The caption is measured without wrapping. From the starting width of 3135 twips, 209 pixels
    // at 96 dpi, a caption of 200 needs 208 and changes nothing, while one of 260 widens the tip
    // to 268.
    const QRect need = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, caption);
    // The tip only grows: a larger size from an earlier showing stays.
    if (lblTip_->width() < need.width() + 8) lblTip_->resize(need.width() + 8, lblTip_->height());
    if (lblTip_->height() < need.height()) lblTip_->resize(lblTip_->width(), need.height() + grid::TwipsToPixels(100));
    place(cell.left() + cell.width());
  }
  // The tag holds the cell's text, which for goods is not the caption shown in the tip.
  lblTip_->setProperty("Tag", text);
  lblTip_->show();
  lblTip_->raise();
}

// Decides from the current visibility of the picker and the tip alone, so it has to run after
// either is shown or hidden to have the right effect.
void dlgOrder::holdLinesUnderAids() {
  // The picker lies over one cell: the lines neither scroll nor resize under
  // it; under the tip their columns keep their widths.
  const bool picking = dtPick_->isVisible();
  QTableView* view = grid_->view();
  view->horizontalScrollBar()->setEnabled(!picking);
  view->verticalScrollBar()->setEnabled(!picking);
  // The mode is set for all columns at once. On release each of them becomes Interactive, so a
  // different mode given to a single column would be lost.
  view->horizontalHeader()->setSectionResizeMode(picking || lblTip_->isVisible() ? QHeaderView::Fixed
                                                                                 : QHeaderView::Interactive);
}

// Prepares a cell for editing. Voucher cells get a "..." button and go on into the normal edit;
// date cells have that edit cancelled and the picker laid over them instead.
void dlgOrder::grdPage_StartEdit(int row, int col, bool& cancel) {
  if (editor_.PropType() == LineKind::Voucher && VoucherPickOf(grid_->ColKey(col)) != VoucherPick::None) {
    if (grid_->ColComboList(col) != QLatin1String("...")) grid_->setColComboList(col, QStringLiteral("..."));
    return;
  }
  if (grid_->ColDataType(col) != grid::TypeDate) return;
  cancel = true;
  const QString text = grid_->TextMatrix(row, col);
  pickRow_ = -1;  // no write-back while the picker takes its first value
  dtPick_->setGeometry(grid_->CellRect(row, col));
  dtPick_->setDate(DatePickStart(text, platform::Today()));
  // The tag keeps the text from before the pick, which dtPick_Key puts back on Esc.
  dtPick_->setProperty("Tag", text);
  // The target cell is named only after setDate, since from here on each date change is written to
  // it.
  pickRow_ = row;
  pickCol_ = col;
  dtPick_->show();
  dtPick_->raise();
  // The picker hides itself on losing the focus, so it must have the focus first.
  dtPick_->setFocus();
}

void dlgOrder::dtPick_Change() {
  // Losing the focus hides the picker without clearing pickRow_, so visibility is tested as well
  // as the cell.
  if (pickRow_ < 0 || pickCol_ < 0 || !dtPick_->isVisible()) return;
  grid_->setTextMatrix(pickRow_, pickCol_, dtPick_->date().toString(QStringLiteral("yyyy-MM-dd")));
  // Writing the cell does not change the line object, so a goods line is read again from its row.
  if (editor_.PropType() == LineKind::Goods && lines_)
    if (const goods::MtlPtr line = lines_->RowMtl(grid_->Row())) goods::mdlMtl::UpdateGridRowToMtl(*lines_, grid_->Row(), *line);
}

// Esc restores the old text and Enter keeps what dtPick_Change has already written. Both then hide
// the aids and forget the cell.
void dlgOrder::dtPick_Key(int key) {
  if (key == 27 && pickRow_ >= 0 && pickCol_ >= 0) {
    const int row = pickRow_;
    // Cleared before the old text is restored, so that no date change can overwrite it; the local
    // copy still names the row.
    pickRow_ = -1;
    grid_->setTextMatrix(row, pickCol_, dtPick_->property("Tag").toString());
  }
  if (key == 27 || key == 13) {
    dtPick_->hide();
    lblTip_->hide();
    pickRow_ = pickCol_ = -1;
  }
}

// Opens the dictionary behind a voucher cell's button and writes the choice into the row. A
// subject fills both its code and its name column, a memo only CertMemo; columns missing from the
// layout are skipped.
void dlgOrder::grdPage_CellButtonClick(int row, int col) {
  if (bills::mdlJxc::GetTableName(editor_.OrderType()).isEmpty()) return;
  const VoucherPick kind = VoucherPickOf(grid_->ColKey(col));
  if (kind == VoucherPick::None) return;
  dictionaries::ui::dlgTypeSet d(this);
  if (kind == VoucherPick::Subject) {
    d.Init(QStringLiteral("191K"), &session_.db(), QStringLiteral("CW_SubjectNew"), false);
    d.SetGridShowTree(1);
  } else {
    d.Init(QStringLiteral("193K"), &session_.db(), QStringLiteral("Pub_TypeDetail"), false);
  }
  d.SetParentInfo(this);
  core::Modal::Exec(d);
  if (d.ModalResult != 1) return;
  const QString chosen = d.ChosenText();
  if (kind == VoucherPick::Memo) {
    if (const int c = grid_->ColIndex(QStringLiteral("CertMemo")); c >= 0) grid_->setTextMatrix(row, c, chosen);
    return;
  }
  // When the choice cannot be resolved to a subject, neither column is touched, so code and name
  // stay a pair.
  const auto parts = SubjectOfChoice(session_.db(), chosen);
  if (!parts) return;
  if (const int c = grid_->ColIndex(QStringLiteral("SubCode")); c >= 0) grid_->setTextMatrix(row, c, parts->first);
  if (const int c = grid_->ColIndex(QStringLiteral("SubName")); c >= 0) grid_->setTextMatrix(row, c, parts->second);
}

// Returns false only when the right is denied. Cancelling the dialog also returns true, so the
// result does not tell whether a value was chosen.
bool dlgOrder::pickFieldValue(fields::ControlItem* item, bool checkRight) {
  fields::ControlItem* box = controls_ ? controls_->GetItem(item->FieldName) : nullptr;
  if (!box) box = item;
  // The control's tag remembers the list ID after the first lookup, and 0 means not known yet.
  int listID = box->Tag().toInt();
  if (listID == 0) {
    listID = params::mdlSystem::GetTypeListID(session_.db(), item->FieldName);
    box->SetTag(listID);
  }
  if (checkRight && DictionaryNeedsRight(listID) && editor_.DeniedFor(1246, 1)) return false;
  dictionaries::ui::dlgTypeSet d(this);
  d.Init(QString::number(listID) + QLatin1Char('K'), &session_.db(), QStringLiteral("Pub_TypeDetail"), false);
  d.SetParentInfo(this);
  core::Modal::Exec(d);
  if (d.ModalResult == 1) {
    const QString chosen = d.ChosenText();
    if (box->cmbBox) {
      // IsLoadList is down only while the list is refilled. The refill comes before SetText, so
      // the chosen text is set on the finished list and a newly added entry is already in it.
      box->IsLoadList = false;
      fields::ItemComboTarget target(box->cmbBox);
      params::mdlSystem::LoadCmbList(session_.db(), &target, item->FieldName, true, 0);
      box->IsLoadList = true;
    }
    box->SetText(chosen);
  }
  return true;
}

// Opens the picker that fits the field whose button was pressed. pickKey_ is set before each
// picker opens; employee and field dictionary picks store the full field name, goods the base
// name.
void dlgOrder::headerButton_Click(fields::ControlItem* item) {
  const QString base = params::BaseFieldName(item->FieldName.toLower()).toLower();
  // The pickers show over this window, which gets the focus back when they
  // close (over the main window, a picker closed with its X left the bill
  // behind the main window).
  const auto overThis = [this](records::ListPick pick) {
    pick.ownerIsCaller = true;
    records::OpenListPicker(this, *this, pick);
  };
  switch (HeaderPickerOf(base)) {
    case HeaderPicker::Vender:
      pickKey_ = QStringLiteral("Vender");
      overThis(records::PickVender(0, {}));
      break;
    case HeaderPicker::Customer:
      pickKey_ = QStringLiteral("Customer");
      overThis(records::PickCustomer(params::gMemberAsCustomer == 1, 0, {}));
      break;
    case HeaderPicker::Employee:
      pickKey_ = item->FieldName.toLower();
      overThis(records::PickEmployee(0));
      break;
    case HeaderPicker::OldCode: {
      pickKey_ = QStringLiteral("OldCode");
      records::ListPick pick;
      pick.id = session_.softID() == 36 ? 6 : 4;
      overThis(pick);
      break;
    }
    case HeaderPicker::Goods:
      pickKey_ = base;
      catalogue::ui::ShowGoodsPicker(*this, nullptr, true, editor_.Modal());
      break;
    case HeaderPicker::FieldDictionary:
      pickKey_ = item->FieldName.toLower();
      pickFieldValue(item, false);
      break;
    case HeaderPicker::ValueDictionary:
      // A denied right leaves here, before the bill is marked as changed.
      if (!pickFieldValue(item, true)) return;
      break;
  }
  editor_.SetChanged();
}

// Carries a new header quantity over to the lines. Going from 2 to 6 gives a ratio of 3; an old
// amount of zero counts as 1, so entering 5 gives 5. The ratio must be taken before SetAmount
// overwrites the old amount.
void dlgOrder::headerQuantity_Enter(const core::Decimal& quantity) {
  if (!headerGoods_) headerGoods_ = std::make_shared<goods::clsMtl>();
  const core::Decimal old = headerGoods_->Amount();
  const core::Decimal ratio = quantity / (old.isZero() ? core::Decimal(1) : old);
  headerGoods_->SetAmount(quantity);
  if (headerGoods_->Code.isEmpty() && Header()) {
    // The code comes from CLCode; Custom10 is tried only when that field is absent and the bill is
    // a production order.
    if (bills::HeaderControl* code = Header()->GetItem(QStringLiteral("CLCode"))) headerGoods_->Code = code->Text();
    else if (editor_.OrderType() == bills::OrderType::ProductionOrder)
      if (bills::HeaderControl* c = Header()->GetItem(QStringLiteral("Custom10"))) headerGoods_->Code = c->Text();
  }
  if (!lines_) return;
  const TotalsTarget t{editor_.Order().get(), Header(), editor_.OrderType(), editor_.Room(), payment_.get()};
  UpdateMtlValueAll(*lines_, editor_.PropType(), QStringLiteral("Amount"), ratio, t,
                    [](const QString& c) { return goods::mdlMtl::GetMtlAgioFlag(c); });
  const int type = editor_.OrderType();
  if (type == bills::OrderType::AssemblyDisassembly && Header()) {
    // The main goods cost what its parts cost, per piece.
    const auto number = [this](const char* field) {
      bills::HeaderControl* c = Header()->GetItem(QLatin1String(field));
      return c ? core::Decimal::LeadingNumber(c->Text()) : core::Decimal();
    };
    // Read after UpdateMtlValueAll has been given the header as its target. A TotalPrice of 120
    // for 4 pieces gives a Price of 30, and a quantity of zero or a missing field divides by 1.
    const core::Decimal pieces = number("Amount");
    if (bills::HeaderControl* price = Header()->GetItem(QStringLiteral("Price")))
      price->SetText((number("TotalPrice") / (pieces.isZero() ? core::Decimal(1) : pieces)).toString());
  }
  if (type == bills::OrderType::ProductionOrder || type == bills::OrderType::AssemblyDisassembly ||
      type == bills::OrderType::ProcessingOrder) {
    // The parts are inserted from headerGoods_, so its new amount and code have to be in place by
    // now.
    goods::mdlMtl::InsertBomLines(*lines_, *headerGoods_);
    CalcTotals();
  }
}

// Resolves a goods code typed in the header, fills the goods fields from the database and inserts
// the parts for bills with a child grid. An unknown code offers a list first; if that is
// dismissed, the typed code is still looked up, and no match leaves the header goods as they were.
void dlgOrder::headerGoods_Enter(const QString& typed) {
  bills::HeaderControls* header = Header();
  if (!header) return;
  QString code = typed;
  bills::HeaderControl* box = header->GetItem(QStringLiteral("CLCode"));
  if (!box) box = header->GetItem(QStringLiteral("Custom10"));
  if (!goods::mdlMtl::IsExistMtlCode(code) && controls_) {
    fields::ControlItem* item = controls_->GetItem(box ? box->FieldName() : QStringLiteral("CLCode"));
    QString picked = code;
    if (item && item->mCtrl && grid::mdlGridEx::ShowPopCodeListByTextBox(item->mCtrl, picked, code)) {
      code = picked;
      if (box) box->SetText(code);
    }
  }
  const bills::OrderPtr o = editor_.Order();
  goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code, 1, o ? o->Customer : QString(), QStringLiteral("Code"));
  if (!m || m->Code.isEmpty()) return;
  const auto put = [header](const char* field, const QString& text) {
    if (bills::HeaderControl* c = header->GetItem(QLatin1String(field))) c->SetText(text);
  };
  put("clname", m->name);
  put("xhtype", m->XHType);
  put("unit", m->Unit);
  // An amount of zero becomes 1 before it is shown and before the parts are inserted from it.
  if (m->Amount().isZero()) m->SetAmount(1);
  for (const char* field : {"JGAmount", "Amount", "Custom9"}) put(field, m->Amount().toString());
  put("Custom8", m->name);
  // The header keeps its own copy. Its amount is the old quantity that headerQuantity_Enter later
  // divides by.
  headerGoods_ = m->Clone();
  if (editor_.Info().ChildGridType > 0 && lines_) {
    goods::mdlMtl::InsertBomLines(*lines_, *m);
    CalcTotals();
  }
}

void dlgOrder::cmdBrow_Click() {
  pickKey_ = QStringLiteral("clcode");
  // Set before the picker opens, because SetMtl reads it when the goods come back.
  pickForInputRow_ = true;
  catalogue::ui::ShowGoodsPicker(*this, nullptr, true, editor_.Modal());
}

// Receives goods from the picker. For the input row it only fills the entry boxes and leaves the
// bill unchanged; otherwise the goods become the header goods, with their parts inserted if the
// bill has a child grid.
fields::PickAnswer dlgOrder::SetMtl(goods::clsMtl& line) {
  if (pickForInputRow_) {
    // The flag serves one pick, so the next goods go to the header again.
    pickForInputRow_ = false;
    txtCLCode_->setText(line.Code);
    txtCLName_->setText(line.name);
    cmbUnit_->setCurrentText(line.Unit);
    return fields::PickAnswer::Done;
  }
  if (!TakesLines()) return fields::PickAnswer::Refused;
  headerGoods_ = SetHeaderGoods(Header(), line);
  if (editor_.Info().ChildGridType != 0 && lines_) {
    goods::mdlMtl::InsertBomLines(*lines_, *headerGoods_);
    CalcTotals();
  }
  editor_.SetChanged();
  return fields::PickAnswer::Done;
}

}  // namespace billwindow::ui
