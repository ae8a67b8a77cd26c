/*
 * Shows the figures of the ending shift, lets the user split the total and writes the handover.
 * The constructor connects the boxes before LoadSetting fills them, so the first split is worked
 * out by the same boxChanged that answers typing. SaveSetting passes the split, the shift read at
 * opening and the successor's login to SaveHandover, then prints. It leaves the dialog open, so a
 * caller reads the outcome from mRet.
 */
#include "frontdesk/ui/dlgHotelJBGL.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "frontdesk/ui/HandoverHistory.h"
#include "platform/Clock.h"

namespace frontdesk {

namespace {

// Index i is the caption of box i; the entry for box 5 keeps the last one in place, though that
// box gets no form row.
const char* const kBoxCaptions[] = {"前班结余金额", "本班收取押金", "本班结算金额", "本班合计金额",
                                    "上交财务金额", "下放备用金",   "转到下班金额"};

}  // namespace

dlgHotelJBGL::dlgHotelJBGL(params::AccountSessionPtr session, const QString& dept, QWidget* parent)
    : QDialog(parent), session_(std::move(session)), dept_(dept) {
  setObjectName(QStringLiteral("dlgHotelJBGL"));
  setWindowTitle(QStringLiteral("交班管理"));
  auto* layout = new QVBoxLayout(this);
  lblMsg_ = new QLabel(this);
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  layout->addWidget(lblMsg_);
  auto* figures = new QGroupBox(QStringLiteral("当前交班信息"), this);
  auto* form = new QFormLayout(figures);
  for (int i = 0; i < 7; ++i) {
    boxes_[size_t(i)] = new QLineEdit(this);
    boxes_[size_t(i)]->setObjectName(QStringLiteral("txtField%1").arg(i));
    // Box 5 takes part in the split but is not shown.
    if (i == 5) {
      boxes_[size_t(i)]->hide();
    } else {
      form->addRow(QString::fromUtf8(kBoxCaptions[i]), boxes_[size_t(i)]);
    }
    if (i < 4) boxes_[size_t(i)]->setReadOnly(true);
    connect(boxes_[size_t(i)], &QLineEdit::textChanged, this, [this, i] { boxChanged(i); });
  }
  cmbUserID_ = new QComboBox(this);
  cmbUserID_->setObjectName(QStringLiteral("cmbUserID"));
  cmbUserID_->setEditable(true);
  txtPwd_ = new QLineEdit(this);
  txtPwd_->setObjectName(QStringLiteral("txtPwd"));
  txtPwd_->setEchoMode(QLineEdit::Password);
  layout->addWidget(figures);
  for (const char* note : {"本班合计金额=前班结余金额+本班结算金额 ", "注意：储值卡消费不包含在营业款总额中"}) {
    auto* red = new QLabel(QString::fromUtf8(note), this);
    red->setStyleSheet(QStringLiteral("color: #FF0000"));
    layout->addWidget(red);
  }
  auto* successor = new QGroupBox(QStringLiteral("新操作员登陆"), this);
  auto* login = new QFormLayout(successor);
  login->addRow(QStringLiteral("接班人员"), cmbUserID_);
  login->addRow(QStringLiteral("密码"), txtPwd_);
  layout->addWidget(successor);
  auto* buttons = new QHBoxLayout;
  cmdOK_ = new QPushButton(QStringLiteral("开始交班"), this);
  auto* cancel = new QPushButton(QStringLiteral("关闭或取消(&C)"), this);
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(cmdOK_, &QPushButton::clicked, this, [this] { SaveSetting(); });
  // The sheet of the handover just made is previewed; "设计单据" opens its
  // template, filled with the newest handover, for design.
  printSheet = [this](qint64 id) { PrintHandoverSheet(session_->db(), id, false); };
  auto* design = new QPushButton(QStringLiteral("设计单据"), this);
  design->setObjectName(QStringLiteral("cmdPrintBC"));
  buttons->insertWidget(0, design);
  connect(design, &QPushButton::clicked, this,
          [this] { PrintHandoverSheet(session_->db(), LastHandoverID(session_->db(), dept_), true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  showHistory = [this] { ShowHandoverHistory(this); };
  cmdPrint_ = new QPushButton(QStringLiteral("查看历次交班信息"), this);
  cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
  buttons->insertWidget(1, cmdPrint_);
  connect(cmdPrint_, &QPushButton::clicked, this, [this] {
    if (showHistory) showHistory();
  });

  core::RecordsetPtr users = session_->db().OpenRecordset(
      QStringLiteral("Select ID, Name From Sys_Users Where ParentID<>0 Order By OrderNo"));
  // Without a recordset the list stays empty, but the box is editable, so a name can still be
  // typed.
  for (; users && !users->Eof(); users->MoveNext())
    cmbUserID_->addItem(users->Text(QStringLiteral("Name")), users->Field(QStringLiteral("ID")));
  LoadSetting();
  // Comes after the items, since the first one added becomes current and would overwrite this
  // text.
  cmbUserID_->setEditText(core::mdlReg::ReadAppSetting(QStringLiteral("UserName"), QStringLiteral("Admin")).toString());
  core::mdlReg::LoadFormPosition(this);
  mRet = 2;
}

dlgHotelJBGL::~dlgHotelJBGL() = default;

void dlgHotelJBGL::LoadSetting() {
  const std::optional<ShiftFigures> shift = LoadShift(session_->db(), dept_, platform::Now());
  if (!shift) return;
  shift_ = *shift;
  lblMsg_->setText(ShiftCaption(shift_, session_->user().name, dept_));
  boxes_[0]->setText(shift_.hasPrevious ? shift_.carried.toString() : QString());
  boxes_[1]->setText(shift_.deposits.toString());
  boxes_[2]->setText(shift_.settlements.toString());
  boxes_[3]->setText(shift_.total().toString());
  // Proposes the whole total for box 4. Box 3 must be filled first: this change calls
  // boxChanged(4), which reads the total from there to work out box 6.
  boxes_[4]->setText(boxes_[3]->text());
}

// Boxes 4 and 6 follow each other: a change in one recalculates the other from the total in box 3
// and the extra in box 5. Changes in boxes 0 to 3 have no effect here.
void dlgHotelJBGL::boxChanged(int i) {
  const core::Decimal total = BoxValue(boxes_[3]->text());
  const core::Decimal extra = BoxValue(boxes_[5]->text());
  // Writing the text a box already holds is no change, so this settles
  // after one write back.
  auto write = [](QLineEdit* box, const core::Decimal& value) {
    // A new text emits textChanged and so calls boxChanged again: typing in 4 writes 6, which
    // works out 4 again and stops if the text matches.
    if (box->text() != value.toString()) box->setText(value.toString());
  };
  if (i == 4 || i == 5) write(boxes_[6], CarriedOn(total, BoxValue(boxes_[4]->text()), extra));
  if (i == 6) write(boxes_[4], ToFinance(total, BoxValue(boxes_[6]->text()), extra));
}

bool dlgHotelJBGL::SaveSetting() {
  // The start button stays enabled after a handover, so the flag has to stop a second save.
  if (finished_) return true;
  // Takes the name as the combo shows it, typed or picked; the ID stored with the item is not
  // used.
  const HandoverEntry entry{cmbUserID_->currentText(), txtPwd_->text(), BoxValue(boxes_[4]->text()),
                            BoxValue(boxes_[6]->text())};
  if (SaveHandover(*session_, shift_, dept_, entry) != HandoverResult::Done) return false;
  mRet = 1;
  // Set before printing, so that a press while the sheet is shown would not save again.
  finished_ = true;
  if (printSheet) printSheet(LastHandoverID(session_->db(), dept_));
  return true;
}

void dlgHotelJBGL::keyPressEvent(QKeyEvent* e) {
  // QDialog would reject on a plain Escape; returning here keeps the dialog open. With a modifier
  // held, the key goes to the base class.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    cmdPrint_->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void dlgHotelJBGL::done(int result) {
  core::mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

}  // namespace frontdesk
