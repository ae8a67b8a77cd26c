#include "admin/ui/dlgSysSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QCloseEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "params/ui/FontLists.h"
#include "platform/Printers.h"
#include "platform/PromptService.h"
#include "shell/mdlColor.h"
#include "shell/ui/mdlColorGrid.h"

namespace admin::ui {

namespace {

QPointer<dlgSysSet> gCurrentInSysSet;

constexpr int kSysSetTwips = 15;
constexpr int kKeyRole = Qt::UserRole;
constexpr int kRootTag = Qt::UserRole + 1;

// ---- controls by name --------------------------------------------------------
// A check box stores "1"/"0"; an option group (radio buttons named control
// + index) its index, "-1" for none; a combo box marked "byText" its text,
// another its index; a line edit its text.

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QLineEdit* edit(QWidget* parent, const char* name, int width = 60) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaximumWidth(width);
  return e;
}

QComboBox* combo(QWidget* parent, const char* name, bool byText, bool editable) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(editable);
  c->setProperty("byText", byText);
  return c;
}

// Radio buttons name0, name1, … in a group of their own, laid out in `layout`.
void options(QWidget* parent, QBoxLayout* layout, const char* name, const QStringList& captions) {
  auto* group = new QButtonGroup(parent);
  for (int i = 0; i < captions.size(); ++i) {
    auto* r = new QRadioButton(captions[i], parent);
    r->setObjectName(QString::fromLatin1(name) + QString::number(i));
    group->addButton(r, i);
    layout->addWidget(r);
  }
}

void setControl(QWidget* root, const QString& name, const QString& value) {
  QWidget* w = root->findChild<QWidget*>(name);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setChecked(value.trimmed() == QLatin1String("1"));
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value);
  } else if (auto* b = qobject_cast<QComboBox*>(w)) {
    if (b->property("byText").toBool()) {
      if (b->isEditable()) b->setEditText(value);
      else b->setCurrentIndex(b->findText(value));
    } else {
      b->setCurrentIndex(value.toInt() < b->count() ? value.toInt() : -1);
    }
  } else if (!w) {
    for (int i = 0;; ++i) {
      auto* r = root->findChild<QRadioButton*>(name + QString::number(i));
      if (!r) break;
      if (i == value.toInt()) r->setChecked(true);
    }
  }
}

QString controlValue(QWidget* root, const QString& name) {
  QWidget* w = root->findChild<QWidget*>(name);
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QComboBox*>(w))
    return b->property("byText").toBool() ? b->currentText() : QString::number(b->currentIndex());
  for (int i = 0;; ++i) {
    auto* r = root->findChild<QRadioButton*>(name + QString::number(i));
    if (!r) break;
    if (r->isChecked()) return QString::number(i);
  }
  return QStringLiteral("-1");
}

// Settings of the window: key (the reminder keys end in the edition) and control.
QList<QPair<QString, QString>> settingControls(int softID, bool printPage) {
  const QString no = QString::number(softID);
  QList<QPair<QString, QString>> s{{QStringLiteral("ShowRemind") + no, QStringLiteral("chkShowRemind")},
                                   {QStringLiteral("ShowRemindMinutesFlag") + no, QStringLiteral("chkRemindMinutes")},
                                   {QStringLiteral("RemindMinutes") + no, QStringLiteral("txtRemindMinutes")},
                                   {QStringLiteral("ShowSysIcon"), QStringLiteral("chkShowSysIcon")},
                                   {QStringLiteral("KeyEnter"), QStringLiteral("optEnter")},
                                   {QStringLiteral("KeyDownAppend"), QStringLiteral("chkAllowAppend")},
                                   {QStringLiteral("DftCK"), QStringLiteral("cmbCK")},
                                   {QStringLiteral("CurDept"), QStringLiteral("cmbDept")},
                                   {QStringLiteral("AutoCKTip"), QStringLiteral("chkAutoCKTip0")},
                                   {QStringLiteral("DftPriceType"), QStringLiteral("cmbDftPriceType")},
                                   {QStringLiteral("AutoLog"), QStringLiteral("chkAutoLog")},
                                   {QStringLiteral("grdFontSize"), QStringLiteral("cmbFontSize")}};
  if (printPage)
    s << QPair{QStringLiteral("PrintAfter"), QStringLiteral("chkPrintAfter")}
      << QPair{QStringLiteral("PrintByType"), QStringLiteral("chkPrintByType")}
      << QPair{QStringLiteral("PrinterDftNamePre"), QStringLiteral("cmbPrint0")}
      << QPair{QStringLiteral("PrinterDftNameAfter"), QStringLiteral("cmbPrint1")};
  return s;
}

struct FolderRow {
  const char* caption;
  const char* key;
  QString* global;
};

const QList<FolderRow>& folderRows() {
  static const QList<FolderRow> rows{{"帐套目录", "DftPathWork", &core::gDftPathWork},
                                     {"照片文件", "DftPathPhoto", &core::gDftPathPhoto},
                                     {"价格文件", "DftPathMtl", &core::gDftPathMtl},
                                     {"报表文件", "DftPathRpt", &core::gDftPathRpt},
                                     {"备份文件", "DftPathBackup", &core::gDftPathBackup},
                                     {"日志文件", "DftPathLog", &core::gDftPathLog},
                                     {"输出文件", "DftPathOutput", &core::gDftPathOutput}};
  return rows;
}

QGroupBox* frame(QWidget* parent, const QString& title, QLayout* layout) {
  auto* g = new QGroupBox(title, parent);
  g->setLayout(layout);
  return g;
}

// A line whose box stands in the gap of its caption.
QHBoxLayout* gapLine(QWidget* parent, const QString& before, QWidget* box, const QString& after) {
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(before, parent));
  h->addWidget(box);
  if (!after.isEmpty()) h->addWidget(new QLabel(after, parent));
  h->addStretch();
  return h;
}

}  // namespace

dlgSysSet::dlgSysSet(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgSysSet"));
  setWindowTitle(QStringLiteral("系统选项"));
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
  resize(9648 / kSysSetTwips, 7152 / kSysSetTwips);
  buildPages();
  fill();
  core::mdlReg::LoadFormPosition(this, true);
}

void dlgSysSet::Init(const QString& strKey) {
  if (!strKey.isEmpty()) {
    core::mdlReg::WriteAppSetting(QStringLiteral("SysKey"), strKey);
    if (gCurrentInSysSet) gCurrentInSysSet->mstrCurSysKey = strKey;
  }
}

dlgSysSet* dlgSysSet::Current() { return gCurrentInSysSet; }

dlgSysSet* dlgSysSet::Show(params::AccountSessionPtr session, QWidget* owner) {
  if (!gCurrentInSysSet) {
    if (!session || !CheckAdministrator()) return nullptr;
    gCurrentInSysSet = new dlgSysSet(std::move(session), owner);
    gCurrentInSysSet->setAttribute(Qt::WA_DeleteOnClose);
  }
  gCurrentInSysSet->show();
  gCurrentInSysSet->raise();
  return gCurrentInSysSet;
}

void dlgSysSet::buildPages() {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("treeNavigate"));
  tree_->setHeaderHidden(true);
  tree_->setFixedWidth(2172 / kSysSetTwips);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lblCaption"));
  caption_->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("宋体"));
  f.setPointSizeF(10.8);
  caption_->setFont(f);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("SSTab1"));

  auto page = [&](const QString& key) {
    auto* p = new QWidget(pages_);
    p->setObjectName(QStringLiteral("page") + key);
    pages_->addWidget(p);
    if (!key.isEmpty()) pageOfKey_.insert(key, p);
    return p;
  };

  // Files (the container's first page: shown when the remembered key names no node).
  {
    QWidget* p = page(QStringLiteral("02K"));
    auto* v = new QVBoxLayout(p);
    folders_ = new QTableWidget(0, 3, p);
    folders_->setObjectName(QStringLiteral("grdFilePath"));
    folders_->setHorizontalHeaderLabels({QStringLiteral("类别"), QStringLiteral("保存路径"), QString()});
    folders_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    folders_->setColumnWidth(2, 28);
    folders_->verticalHeader()->hide();
    folders_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* fv = new QVBoxLayout;
    fv->addWidget(folders_);
    v->addWidget(frame(p, QStringLiteral("默认文件位置"), fv));
    auto* share = new QHBoxLayout;
    share->addWidget(check(p, "chkUseServerShare", QStringLiteral("使用文件服务器共享")));
    share->addWidget(edit(p, "txtServerSharePath", 300));
    v->addLayout(share);
    v->addWidget(check(p, "chkFileSaveDB", QStringLiteral("网络版文件内容存入到数据库中")));
    auto* ftp = new QGridLayout;
    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("图片保存模式"), p));
    options(p, mode, "optImgSaveMode", {QStringLiteral("文件模式"), QStringLiteral("FTP模式保存")});
    ftp->addLayout(mode, 0, 0, 1, 4);
    ftp->addWidget(new QLabel(QStringLiteral("FTP服务器"), p), 1, 0);
    ftp->addWidget(edit(p, "txtServerFTP", 200), 1, 1);
    ftp->addWidget(new QLabel(QStringLiteral("HTTP服务器"), p), 1, 2);
    ftp->addWidget(edit(p, "txtServerHttp", 200), 1, 3);
    ftp->addWidget(new QLabel(QStringLiteral("FTP用户名"), p), 2, 0);
    ftp->addWidget(edit(p, "txtFtpUser", 200), 2, 1);
    ftp->addWidget(new QLabel(QStringLiteral("FTP密码"), p), 2, 2);
    QLineEdit* ftpPwd = edit(p, "txtFtpPwd", 200);
    ftpPwd->setEchoMode(QLineEdit::Password);
    ftp->addWidget(ftpPwd, 2, 3);
    ftp->addWidget(new QLabel(QStringLiteral("上传路径"), p), 3, 0);
    QComboBox* imgPath = combo(p, "cmbImgPath", false, false);
    imgPath->addItems({QStringLiteral("材料类别"), QStringLiteral("姓名/材料类别"), QStringLiteral("姓名_出生日期"),
                       QStringLiteral("ID/材料类别"), QStringLiteral("材料类别/ID")});
    ftp->addWidget(imgPath, 3, 1);
    QGroupBox* ftpFrame = frame(p, QStringLiteral("文件服务设置(设置FTP需要有相应的FTP服务)"), ftp);
    ftpFrame->setObjectName(QStringLiteral("FrameFTP"));
    ftpFrame->hide();
    v->addWidget(ftpFrame);
    v->addStretch();
    connect(folders_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickFolder(row); });
  }

  // Stock and documents.
  {
    QWidget* p = page(QStringLiteral("01K"));
    auto* v = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    auto* docs = new QVBoxLayout;
    docs->addWidget(check(p, "chkNeedAudit", QStringLiteral("单据过帐前需要审核")));
    docs->addWidget(check(p, "chkAllowSameMakeOrder", QStringLiteral("单据制单和审核可以是同一个人")));
    docs->addWidget(check(p, "chkOnlySeeMe", QStringLiteral("无审核权限仅能看自己开单")));
    docs->addWidget(check(p, "chkYYCheck", QStringLiteral("引用订单时只能引用审核")));
    docs->addWidget(check(p, "chkDelState", QStringLiteral("单据不允许删除，自动作废")));
    docs->addWidget(check(p, "chkPrintOne", QStringLiteral("非管理员权限不允许多次打印")));
    docs->addWidget(check(p, "chkAuditSame", QStringLiteral("单据审核和反审必须是同一个人")));
    top->addWidget(frame(p, QStringLiteral("制作单据选项"), docs));
    auto* stock = new QVBoxLayout;
    stock->addWidget(check(p, "chkAllowZeroKC", QStringLiteral("允许负库存出库")));
    stock->addWidget(check(p, "chkAllowFKCJZ", QStringLiteral("期末允许负库存结账")));
    stock->addWidget(check(p, "chkAutoCKTip0", QStringLiteral("当前库存不足时自动提醒")));
    stock->addWidget(check(p, "chkTHAutoCalcDD", QStringLiteral("退货时自动计算订单执行量")));
    stock->addWidget(check(p, "chkAutoBuildLLD", QStringLiteral("采购入库时自动生成领料单")));
    stock->addWidget(check(p, "chkPrintExec", QStringLiteral("单据打印后自动变为执行状态")));
    top->addWidget(frame(p, QStringLiteral("仓库选项设置"), stock));
    v->addLayout(top);
    auto* mid = new QHBoxLayout;
    auto* decimals = new QGridLayout;
    auto digits = [&](const char* name) {
      QLineEdit* e = edit(p, name, 50);
      // Digits only: typing anything else has no effect.
      e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      return e;
    };
    decimals->addWidget(new QLabel(QStringLiteral("工程量小数点位数："), p), 0, 0);
    decimals->addWidget(digits("txtAmountDecimalLen"), 0, 1);
    decimals->addWidget(new QLabel(QStringLiteral("金额小数点位数："), p), 1, 0);
    decimals->addWidget(digits("txtMoneyDecimalLen"), 1, 1);
    mid->addWidget(frame(p, QStringLiteral("工程量/金额 小数点位数"), decimals));
    auto* cost = new QVBoxLayout;
    options(p, cost, "optGoodsPriceCalcType",
            {QStringLiteral("固定单价"), QStringLiteral("采用加权平均"), QStringLiteral("平均价")});
    mid->addWidget(frame(p, QStringLiteral("商品成本计算方式"), cost));
    v->addLayout(mid);
    v->addLayout(gapLine(p, QStringLiteral("缺省税率(%)"), edit(p, "txtCess"), QString()));
    QComboBox* barcode = combo(p, "cmbBarCodeMode", true, true);
    barcode->addItems({QStringLiteral("FFWWWWWNNNNNC"), QStringLiteral("FFWWWWWEEEEEC"), QStringLiteral("FWWWWWWNNNNNC"),
                       QStringLiteral("FFWWWWWNNNNNEEEEEC"), QStringLiteral("FFWWWWWEEEEENNNNNC")});
    barcode->setMinimumWidth(180);
    v->addLayout(gapLine(p, QStringLiteral("电子秤条码格式"), barcode, QString()));
    auto* note = new QLabel(QStringLiteral("W商品代码 E表示金额码 N表示重量码 C表示校验码"), p);
    note->setStyleSheet(QStringLiteral("color: blue"));
    v->addWidget(note);
    v->addStretch();
  }

  // Colours.
  {
    QWidget* p = page(QStringLiteral("03K"));
    auto* v = new QVBoxLayout(p);
    colors_ = new grid::FlexGrid(p);
    colors_->setObjectName(QStringLiteral("grdColor"));
    v->addWidget(colors_, 1);
    auto* row = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("设置背景色"), p);
    back->setObjectName(QStringLiteral("cmdSetBackColor"));
    auto* reset = new QPushButton(QStringLiteral("恢复默认颜色(&R)"), p);
    reset->setObjectName(QStringLiteral("cmdResetColor"));
    row->addWidget(back);
    row->addWidget(reset);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("字体"), p));
    QComboBox* size = combo(p, "cmbFontSize", true, true);
    size->setToolTip(QStringLiteral("字号"));
    row->addWidget(size);
    v->addLayout(row);
    connect(colors_, &grid::FlexGrid::CellButtonClick, this, [this](int r, int c) {
      IsChangeColor = true;
      qint32 colour = 0;
      shell::mdlColor::PickGridCellColor(*colors_, r, c, colour);
    });
    connect(back, &QPushButton::clicked, this, [this] {
      const QColor start = shell::OleColor(colors_->property("BackColorBkg").isValid()
                                               ? colors_->property("BackColorBkg").toInt()
                                               : shell::kWindowBackgroundColor);
      const std::optional<QColor> c = platform::PromptService::instance().color(start, QStringLiteral("背景颜色"));
      if (!c) return;
      IsChangeColor = true;
      shell::gBackColors[10] = shell::ToOleColor(*c);
      colors_->setProperty("BackColorBkg", shell::ToOleColor(*c));
    });
    connect(reset, &QPushButton::clicked, this, [this] { shell::mdlColor::LoadIniColor(*colors_); });
  }

  // Operation.
  {
    QWidget* p = page(QStringLiteral("04K"));
    auto* v = new QVBoxLayout(p);
    auto* use = new QGridLayout;
    use->addWidget(new QLabel(QStringLiteral("默认仓库"), p), 0, 0);
    use->addWidget(combo(p, "cmbCK", true, true), 0, 1);
    use->addWidget(new QLabel(QStringLiteral("当前部门"), p), 1, 0);
    use->addWidget(combo(p, "cmbDept", true, true), 1, 1);
    use->addWidget(new QLabel(QStringLiteral("默认售价"), p), 2, 0);
    use->addWidget(combo(p, "cmbDftPriceType", false, false), 2, 1);
    use->addWidget(check(p, "chkAutoCKTip1", QStringLiteral("在消费时 当前库存不足时自动提醒")), 3, 0, 1, 2);
    v->addWidget(frame(p, QStringLiteral("消费设置"), use));
    auto* remind = new QVBoxLayout;
    remind->addWidget(check(p, "chkShowRemind", QStringLiteral("软件启动后自动显示提醒内容")));
    auto* every = new QHBoxLayout;
    every->addWidget(check(p, "chkRemindMinutes", QStringLiteral("自动显示提醒内容每间隔")));
    every->addWidget(edit(p, "txtRemindMinutes", 40));
    every->addWidget(new QLabel(QStringLiteral("分钟再提示"), p));
    every->addStretch();
    remind->addLayout(every);
    v->addWidget(frame(p, QStringLiteral("提醒设置"), remind));
    v->addWidget(check(p, "chkAutoLog", QStringLiteral("记录用户所有增加修改删除记录日志")));
    auto* enter = new QHBoxLayout;
    options(p, enter, "optEnter",
            {QStringLiteral("【编码】-【数量】"), QStringLiteral("【编码】-【数量】-【单价】"),
             QStringLiteral("移动到下一列"), QStringLiteral("不移动")});
    v->addWidget(frame(p, QStringLiteral("按 Enter 键光标移动方向"), enter));
    auto* days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("每月制度总天数"), p), 0, 0);
    days->addWidget(edit(p, "txtZDDays"), 0, 1);
    days->addWidget(check(p, "chkUseZRDaysLY", QStringLiteral("利用天数是否为自然天数")), 0, 2);
    days->addWidget(new QLabel(QStringLiteral("每月完好总天数"), p), 1, 0);
    days->addWidget(edit(p, "txtWHDays"), 1, 1);
    days->addWidget(check(p, "chkUseZRDaysWH", QStringLiteral("完好天数是否为自然天数")), 1, 2);
    v->addLayout(days);
    QCheckBox* append = check(p, "chkAllowAppend", QStringLiteral("按向下按钮自动增加一空白行"));
    QCheckBox* tray = check(p, "chkShowSysIcon", QStringLiteral("程序关闭时自动添加到托盘"));
    append->hide();
    tray->hide();
    v->addWidget(append);
    v->addWidget(tray);
    v->addStretch();
  }

  // Room charging.
  {
    QWidget* p = page(QStringLiteral("05K"));
    auto* v = new QVBoxLayout(p);
    auto jf = [&](int i) { return edit(p, QStringLiteral("txtJF%1").arg(i).toLatin1().constData(), 50); };
    auto chk = [&](int i, const QString& caption) {
      return check(p, QStringLiteral("chkJF%1").arg(i).toLatin1().constData(), caption);
    };
    auto* day = new QVBoxLayout;
    day->addLayout(gapLine(p, QStringLiteral("客人开房时间在"), jf(0), QStringLiteral("之后按新的一天计费")));
    day->addLayout(gapLine(p, QStringLiteral("客人退房时间在"), jf(1), QStringLiteral("之后天数自动追加半天")));
    day->addLayout(gapLine(p, QStringLiteral("客人退房时间在"), jf(2), QStringLiteral("之后天数自动追加一天")));
    day->addLayout(gapLine(p, QStringLiteral("以上时间可宽限"), jf(3), QStringLiteral("分钟")));
    day->addLayout(gapLine(p, QStringLiteral("宾客结账时在"), jf(8), QStringLiteral("分钟之内为清理，之后自动变为可供")));
    day->addWidget(chk(0, QStringLiteral("住店时间不足一天按1天计费")));
    day->addWidget(chk(3, QStringLiteral("住店时间有0.5天时自动计算为一天")));
    v->addWidget(frame(p, QStringLiteral("全天计费"), day));
    auto* hour = new QVBoxLayout;
    QHBoxLayout* least = gapLine(p, QStringLiteral("最少按"), jf(4), QStringLiteral("小时计费 可以适当宽限(分钟)"));
    least->insertWidget(3, jf(7));
    hour->addLayout(least);
    auto* after = new QHBoxLayout;
    after->addWidget(chk(1, QStringLiteral("钟点房在")));
    after->addLayout(gapLine(p, QString(), jf(5), QStringLiteral("小时后自动转换为全天")));
    hour->addLayout(after);
    auto* clock = new QHBoxLayout;
    clock->addWidget(chk(2, QStringLiteral("钟点房在")));
    clock->addLayout(gapLine(p, QString(), jf(6), QStringLiteral("点后自动转换为全天")));
    hour->addLayout(clock);
    v->addWidget(frame(p, QStringLiteral("钟点计费"), hour));
    v->addStretch();
  }

  // Version and connection.
  {
    QWidget* p = page(QStringLiteral("07K"));
    auto* v = new QVBoxLayout(p);
    auto* kind = new QHBoxLayout;
    options(p, kind, "optVersion", {QStringLiteral("单机版(SQLite)"), QStringLiteral("网络版(PostgreSQL)")});
    v->addWidget(frame(p, QStringLiteral("版本"), kind));
    auto* conn = new QGridLayout;
    conn->addWidget(new QLabel(QStringLiteral("数据库服务器:"), p), 0, 0);
    conn->addWidget(edit(p, "txtServer", 200), 0, 1);
    conn->addWidget(new QLabel(QStringLiteral("用户名："), p), 1, 0);
    conn->addWidget(edit(p, "txtUserName", 200), 1, 1);
    conn->addWidget(new QLabel(QStringLiteral("密码："), p), 2, 0);
    QLineEdit* pwd = edit(p, "txtPwd", 200);
    pwd->setEchoMode(QLineEdit::Password);
    conn->addWidget(pwd, 2, 1);
    conn->addWidget(new QLabel(QStringLiteral("项目库:"), p), 3, 0);
    conn->addWidget(edit(p, "txtDBName", 200), 3, 1);
    auto* test = new QPushButton(QStringLiteral("测试连接"), p);
    test->setObjectName(QStringLiteral("cmdTest"));
    conn->addWidget(test, 3, 2);
    QGroupBox* connFrame = frame(p, QStringLiteral("连接设置"), conn);
    connFrame->setObjectName(QStringLiteral("frameConnect"));
    v->addWidget(connFrame);
    auto* upgrade = new QGridLayout;
    upgrade->addWidget(new QLabel(QStringLiteral("数据库中软件版本号"), p), 0, 0);
    upgrade->addWidget(edit(p, "txtSoftVerDB"), 0, 1);
    upgrade->addWidget(new QLabel(QStringLiteral("升级软件存放目录"), p), 1, 0);
    upgrade->addWidget(edit(p, "txtSoftVerPath", 300), 1, 1, 1, 3);
    upgrade->addWidget(new QLabel(QStringLiteral("用户名："), p), 2, 0);
    upgrade->addWidget(edit(p, "txtSoftVerUser", 120), 2, 1);
    upgrade->addWidget(new QLabel(QStringLiteral("密码："), p), 2, 2);
    QLineEdit* verPwd = edit(p, "txtSoftVerPwd", 120);
    verPwd->setEchoMode(QLineEdit::Password);
    upgrade->addWidget(verPwd, 2, 3);
    v->addWidget(frame(p, QStringLiteral("软件升级存放目录"), upgrade));
    v->addStretch();
    for (const char* name : {"optVersion0", "optVersion1"})
      connect(p->findChild<QRadioButton*>(QString::fromLatin1(name)), &QRadioButton::toggled, this,
              [this] { updateConnectionFrame(); });
    connect(test, &QPushButton::clicked, this, [this, p] {
      core::mdlLoginDB::TestConnection(
          {p->findChild<QLineEdit*>(QStringLiteral("txtServer"))->text(),
           p->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(),
           p->findChild<QLineEdit*>(QStringLiteral("txtPwd"))->text(),
           p->findChild<QLineEdit*>(QStringLiteral("txtDBName"))->text()},
          QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
    });
  }

  // Printing (editions that print bills to the kitchen).
  if (HasPrintPage(session_->softID())) {
    QWidget* p = page(QStringLiteral("08K"));
    auto* v = new QVBoxLayout(p);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("前台打印机"), p), 0, 0);
    QComboBox* pre = combo(p, "cmbPrint0", true, true);
    QComboBox* after = combo(p, "cmbPrint1", true, true);
    const QStringList printers = platform::PrinterNames();
    pre->addItems(printers);
    after->addItems(printers);
    top->addWidget(pre, 0, 1);
    top->addWidget(check(p, "chkPrintAfter", QStringLiteral("启用统一后厨打印")), 1, 0);
    top->addWidget(after, 1, 1);
    v->addWidget(frame(p, QStringLiteral("打印设置"), top));
    auto* byType = new QVBoxLayout;
    byType->addWidget(check(p, "chkPrintByType", QStringLiteral("按照商品类别设置后厨打印")));
    printers_ = new QTableWidget(0, 4, p);
    printers_->setObjectName(QStringLiteral("grdPrint"));
    printers_->setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("代码"), QStringLiteral("类别"), QStringLiteral("设置缺省打印机")});
    printers_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    printers_->verticalHeader()->hide();
    byType->addWidget(printers_);
    auto* typeFrame = new QWidget(p);
    typeFrame->setObjectName(QStringLiteral("framePrintByType"));
    typeFrame->setLayout(byType);
    v->addWidget(typeFrame, 1);
    connect(p->findChild<QCheckBox*>(QStringLiteral("chkPrintAfter")), &QCheckBox::toggled, this,
            [this] { updatePrinterFrame(); });
  }

  // The department and permission options: no node opens this page, yet
  // its values are filled and stored with every Apply.
  {
    QWidget* p = page(QString());
    auto* v = new QVBoxLayout(p);
    auto* perm = new QVBoxLayout;
    perm->addWidget(check(p, "chkOnlySeeDept", QStringLiteral("无单据审核权限只能看本部门资料")));
    perm->addWidget(check(p, "chkPrintFlagAuth", QStringLiteral("单据未完成最后审批流程不允许打印")));
    perm->addWidget(check(p, "chkOnlyOperMe", QStringLiteral("无审核权限仅能修改删除自己的单据")));
    v->addWidget(frame(p, QStringLiteral("权限控制"), perm));
    auto* dept = new QVBoxLayout;
    dept->addWidget(check(p, "chkUseSysGDept", QStringLiteral("使用用户分组作为部门资料")));
    dept->addWidget(check(p, "chkUseDftDept", QStringLiteral("使用用户所在部门作为缺省部门")));
    v->addWidget(frame(p, QStringLiteral("部门选项"), dept));
  }

  // The two stock-warning boxes are one setting.
  auto* tip0 = findChild<QCheckBox*>(QStringLiteral("chkAutoCKTip0"));
  auto* tip1 = findChild<QCheckBox*>(QStringLiteral("chkAutoCKTip1"));
  connect(tip0, &QCheckBox::toggled, tip1, &QCheckBox::setChecked);
  connect(tip1, &QCheckBox::toggled, tip0, &QCheckBox::setChecked);

  auto* right = new QVBoxLayout;
  right->addWidget(caption_);
  right->addWidget(pages_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const std::pair<const char*, const char*> names[] = {
      {"cmdOK", "确  定"}, {"cmdCancel", "取  消"}, {"cmdApply", "应用(&A)"}};
  for (const auto& [name, text] : names) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
  }
  right->addLayout(buttons);
  auto* main = new QHBoxLayout(this);
  main->addWidget(tree_);
  main->addLayout(right, 1);

  connect(findChild<QPushButton*>(QStringLiteral("cmdApply")), &QPushButton::clicked, this, [this] { Apply(); });
  connect(findChild<QPushButton*>(QStringLiteral("cmdOK")), &QPushButton::clicked, this, [this] {
    if (Apply()) close();
  });
  connect(findChild<QPushButton*>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] {
    ModalResult = 2;
    close();
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onNodeClicked(item); });
}

void dlgSysSet::fill() {
  loaded_ = LoadSysOptions(*session_);
  mstrCurSysKey = loaded_.settings.value(QStringLiteral("SysKey"), QStringLiteral("01K"));

  tree_->clear();
  struct Node {
    const char* key;
    const char* text;
    const char* parent;
  };
  static const Node nodes[] = {{"0K", "常规选项", nullptr}, {"01K", "进销存设置", "0K"}, {"02K", "文件设置", "0K"},
                               {"03K", "颜色设置", "0K"},   {"04K", "操作设置", "0K"},   {"05K", "计费设置", "0K"},
                               {"1K", "高级选项", nullptr}, {"07K", "版本设置", "1K"},   {"08K", "打印设置", "1K"}};
  QHash<QString, QTreeWidgetItem*> items;
  for (const Node& n : nodes) {
    const QString key = QString::fromLatin1(n.key);
    if (key != QLatin1String("0K") && key != QLatin1String("1K") && !pageOfKey_.contains(key)) continue;
    auto* item = n.parent ? new QTreeWidgetItem(items.value(QString::fromLatin1(n.parent)))
                          : new QTreeWidgetItem(tree_);
    item->setText(0, QString::fromUtf8(n.text));
    item->setData(0, kKeyRole, key);
    item->setData(0, kRootTag, n.parent == nullptr);
    items.insert(key, item);
  }
  tree_->expandAll();
  selectTreeKey(mstrCurSysKey);

  fillFolders();
  setControl(this, QStringLiteral("optVersion"), QString::number(loaded_.dbType));
  setControl(this, QStringLiteral("txtServer"), loaded_.server.server);
  setControl(this, QStringLiteral("txtUserName"), loaded_.server.user);
  setControl(this, QStringLiteral("txtPwd"), loaded_.server.password);
  setControl(this, QStringLiteral("txtDBName"), loaded_.server.dbName);
  updateConnectionFrame();

  for (const auto& [code, name] : {std::pair{"CKSet", "cmbCK"}, std::pair{"DepartMent", "cmbDept"},
                                   std::pair{"DftPriceType", "cmbDftPriceType"}}) {
    params::QComboTarget target(findChild<QComboBox*>(QString::fromLatin1(name)));
    params::mdlSystem::LoadCmbList(session_->db(), &target, QString::fromLatin1(code), true, 0);
  }
  params::mdlSystem::LoadFontSizeList(findChild<QComboBox*>(QStringLiteral("cmbFontSize")));

  for (const auto& [key, control] : settingControls(session_->softID(), loaded_.printPage))
    setControl(this, control, loaded_.settings.value(key));
  for (const ParmField& f : ParmFields()) setControl(this, f.control, loaded_.parms.value(f.code));
  shell::mdlColor::InitSetting(session_->db(), *colors_);
  if (printers_) fillPrinters();
  updatePrinterFrame();
}

void dlgSysSet::fillFolders() {
  folders_->setRowCount(0);
  for (const FolderRow& f : folderRows()) {
    const int r = folders_->rowCount();
    folders_->insertRow(r);
    folders_->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(f.caption)));
    auto* path = new QTableWidgetItem(*f.global);
    path->setData(Qt::UserRole, QString::fromLatin1(f.key));
    folders_->setItem(r, 1, path);
    auto* button = new QPushButton(QStringLiteral("..."), folders_);
    button->setObjectName(QStringLiteral("cmdFolder%1").arg(r));
    connect(button, &QPushButton::clicked, this, [this, r] { pickFolder(r); });
    folders_->setCellWidget(r, 2, button);
  }
}

void dlgSysSet::pickFolder(int row) {
  QTableWidgetItem* cell = folders_->item(row, 1);
  if (!cell) return;
  const QString picked = platform::PromptService::instance().folder(QString(), cell->text());
  if (picked.isEmpty() || picked == cell->text()) return;
  // A picked folder is stored at once; the globals follow at Apply or the next start.
  cell->setText(picked);
  core::mdlReg::WriteAppSetting(cell->data(Qt::UserRole).toString(), picked);
}

void dlgSysSet::fillPrinters() {
  const QStringList printers = platform::PrinterNames();
  const QList<GroupPrinter> groups = LoadGroupPrinters(session_->db(), platform::DefaultPrinterName());
  printers_->setRowCount(0);
  for (const GroupPrinter& g : groups) {
    const int r = printers_->rowCount();
    printers_->insertRow(r);
    printers_->setItem(r, 0, new QTableWidgetItem(QString::number(g.id)));
    printers_->setItem(r, 1, new QTableWidgetItem(g.code));
    printers_->setItem(r, 2, new QTableWidgetItem(g.name));
    auto* box = new QComboBox(printers_);
    box->setEditable(true);
    box->addItems(printers);
    box->setEditText(g.printer);
    printers_->setCellWidget(r, 3, box);
  }
}

void dlgSysSet::updateConnectionFrame() {
  const bool network = controlValue(this, QStringLiteral("optVersion")) == QLatin1String("1");
  findChild<QWidget*>(QStringLiteral("frameConnect"))->setVisible(network);
}

void dlgSysSet::updatePrinterFrame() {
  if (auto* frame = findChild<QWidget*>(QStringLiteral("framePrintByType")))
    frame->setVisible(controlValue(this, QStringLiteral("chkPrintAfter")) != QLatin1String("1"));
}

void dlgSysSet::selectTreeKey(const QString& key) {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, kKeyRole).toString() == key) {
      tree_->setCurrentItem(*it);
      onNodeClicked(*it);
      return;
    }
}

void dlgSysSet::onNodeClicked(QTreeWidgetItem* item) {
  if (!item || item->data(0, kRootTag).toBool()) return;
  const QString key = item->data(0, kKeyRole).toString();
  if (!pageOfKey_.contains(key)) return;
  pages_->setCurrentWidget(pageOfKey_.value(key));
  caption_->setText(item->text(0));
  mstrCurSysKey = key;
}

bool dlgSysSet::ShowPage(const QString& key) {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, kKeyRole).toString() == key) {
      tree_->setCurrentItem(*it);
      onNodeClicked(*it);
      return true;
    }
  return false;
}

void dlgSysSet::closeEvent(QCloseEvent* event) {
  core::mdlReg::SaveFormPosition(this);
  QDialog::closeEvent(event);
}

QString dlgSysSet::PageTitle() const { return caption_->text(); }
QWidget* dlgSysSet::CurrentPage() const { return pages_->currentWidget(); }

SysOptions dlgSysSet::collect() const {
  SysOptions o = loaded_;
  auto* self = const_cast<dlgSysSet*>(this);
  for (const ParmField& f : ParmFields()) o.parms.insert(f.code, controlValue(self, f.control));
  for (const auto& [key, control] : settingControls(session_->softID(), loaded_.printPage)) {
    QString v = controlValue(self, control);
    if (key == QLatin1String("DftCK") || key == QLatin1String("CurDept")) v = v.trimmed();
    o.settings.insert(key, v);
  }
  o.settings.insert(QStringLiteral("SysKey"), mstrCurSysKey);
  o.dbType = controlValue(self, QStringLiteral("optVersion")) == QLatin1String("1") ? 1 : 0;
  o.server = {controlValue(self, QStringLiteral("txtServer")), controlValue(self, QStringLiteral("txtUserName")),
              controlValue(self, QStringLiteral("txtPwd")), controlValue(self, QStringLiteral("txtDBName"))};
  o.groupPrinters.clear();
  if (printers_)
    for (int r = 0; r < printers_->rowCount(); ++r)
      o.groupPrinters << GroupPrinter{printers_->item(r, 0)->text().toInt(), printers_->item(r, 1)->text(),
                                      printers_->item(r, 2)->text(),
                                      static_cast<QComboBox*>(printers_->cellWidget(r, 3))->currentText()};
  return o;
}

bool dlgSysSet::Apply() {
  const SysOptions o = collect();
  const Refusal r = ApplySysOptions(*session_, o);
  if (!r.ok()) {
    platform::Warn(r.message);
    if (QWidget* box = findChild<QWidget*>(r.control)) {
      for (auto it = pageOfKey_.constBegin(); it != pageOfKey_.constEnd(); ++it)
        if (it.value()->isAncestorOf(box)) ShowPage(it.key());
      box->setFocus();
    }
    return false;
  }
  QString why;
  if (!shell::mdlColor::SaveColorSetting(session_->db(), *colors_, &why)) {
    platform::Error(QStringLiteral("颜色设置保存失败：") + why);
    ShowPage(QStringLiteral("03K"));
    return false;
  }
  loaded_ = o;
  IsChangeColor = false;
  ModalResult = 1;
  return true;
}

}  // namespace admin::ui
