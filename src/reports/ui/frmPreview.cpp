/*
 * Runs a report window with two tabs: a paged preview that can be printed or exported, and a
 * designer that edits the sheet template behind it. Both tabs work on one shared document: preview
 * fills the template with data and shows the pages, while design edits the template in place.
 * Toolbar, menu and popup actions carry a string key, which the matching click method compares to
 * choose a command. Load must run after construction to open the report; it may also export or
 * print it directly. Closing goes through finish(), which emits the job outcome once.
 */
#include "reports/ui/frmPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/mdlSystemPlatform.h"
#include "params/ui/FontLists.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "reports/ReportLog.h"
#include "reports/printer/clsPrint.h"
#include "reports/templates/SheetPainter.h"
#include "reports/templates/TemplateCommands.h"
#include "reports/templates/XlsxOutput.h"
#include "reports/ui/PageView.h"
#include "reports/ui/SheetDesigner.h"
#include "reports/ui/dlgCellBarcode.h"
#include "reports/ui/dlgCellFormat.h"
#include "reports/ui/dlgChartWizard.h"
#include "reports/ui/dlgDataWizard.h"
#include "reports/ui/dlgFunctionList.h"
#include "reports/ui/dlgPageSetup.h"
#include "reports/ui/dlgPrintSet.h"
#include "core/ui/ToolBarIcons.h"

namespace reports::ui {

namespace {

const ModuleLog kLog(QStringLiteral("frmPreview."));

// The first index is the menu (0 clears lines, 1 draws them) and the second is cast straight to
// BorderKind in BorderMenuClick, so the caption order has to follow that enum. Choosing the ninth
// caption of the draw menu, for example, calls BorderMenuClick("DrawLine", 8). The two rows differ
// only in their first caption.
const char* const kBorderKinds[2][11] = {
    {"所有表线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线", "上下框线", "左右框线", "内框线", "横框线", "竖框线"},
    {"画所有线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线", "上下框线", "左右框线", "内框线", "横框线", "竖框线"}};

// One toolbar or menu command. The key serves as object name and as the string the click methods
// compare, so renaming a key means changing the table and its handler together. The tip is UTF-8
// text used as caption and tooltip.
struct Button {
  const char* key;
  const char* tip;
  bool checkable;
};

// Keys handled by ButtonClick. The position of "Vert Bottom" matters, because buildToolbars adds
// the border menus, line box and check box right after it. The "Horz" and "Vert" prefixes also
// decide which buttons exclude each other.
const Button kToolBar[] = {
    {"New", "新报表", false},          {"Open", "打开", false},           {"Save", "保存", false},
    {"SaveAs", "另存为", false},       {"PrintPreview", "打印预览", false}, {"Print", "打印", false},
    {"PrintPaperSet", "页面设置", false}, {"PrintSet", "打印设置", false}, {"Cut", "剪切", false},
    {"Copy", "拷贝", false},           {"Paste", "粘贴", false},          {"Bold", "粗体", true},
    {"Italic", "斜体", true},          {"Underline", "下划线", true},     {"AutoWrap", "设置文字自动换行", false},
    {"Horz Left", "居左", true},       {"Horz Center", "横向居中", true}, {"Horz Right", "居右", true},
    {"Vert Top", "居上", true},        {"Vert Center", "纵向居中", true}, {"Vert Bottom", "居下", true},
    {"Line Style", "线型设置", false}, {"SlashLine", "斜线设置", false},   {"ChartWizard", "图表向导", false},
};

// Keys handled by RptExClick, which passes a few of them on to ExMenuClick or PopupClick.
// "SetLabel" has an empty tip, so addButton shows its key as the caption.
const Button kRptEx[] = {
    {"cell combination", "单元组合", false}, {"cell uncombination", "单元取消组合", false},
    {"insert cell", "插入单元格", false},    {"insert row", "前插行", false},
    {"insert col", "前插列", false},         {"ClearCell", "清除单元", false},
    {"DeleteCell", "删除单元", false},       {"DeleteRow", "删除行", false},
    {"DeleteCol", "删除列", false},          {"cell backcolor", "单元背景色", false},
    {"text color", "字体颜色", false},       {"Sum", "求和", false},
    {"function", "函数列表", false},         {"CellSet", "单元设置", false},
    {"databasewizard", "数据库向导", false}, {"SetLabel", "", false},
    {"OnSetCellUserStringValue", "设置用户自定义字符串", false},
};

// Keys handled by ExMenuClick. buildToolbars walks this table and the next through a pointer with
// a written count, 14 and 5, so adding or removing an entry means changing the count there too.
const Button kExMenu1[] = {
    {"databasewizard", "设置取数向导", false},
    {"PrintPaperSet", "页面设置", false},
    {"PrintSet", "打印设置", false},
    {"SetOnePrintPageDetailZoneRows", "设置每页打印行数", false},
    {"SetMinRows", "设置每页打印最少记录数", false},
    {"SetPageFooterRows", "设置打印页脚行数", false},
    {"SetPagePreFooterRows", "设置打印页前脚行数", false},
    {"InsertImageFile", "插入图片", false},
    {"InsertImageFileCell", "插入图片到单元格", false},
    {"SetAutoImg", "设置为动态图片格式", false},
    {"SetCellFinanceHeadType", "设置财务表头", false},
    {"SetCellFinanceType", "设置财务表览", false},
    {"SetCellNormalType", "删除财务类型", false},
    {"SetSubRptList", "设置多个子表", false},
};
const Button kExMenu2[] = {
    {"OnFunctionList", "公式向导", false}, {"SumVert", "纵向求和", false},   {"FieldPageCount", "设置分页小计", false},
    {"PAGE", "设置打印页码", false},       {"Now", "设置打印时间", false},
};

// The owner becomes the action's parent and so controls its lifetime; the bar merely displays it.
// Because the owner is the window, Action() can find the button later by the object name set here.
QAction* addButton(QToolBar* bar, const Button& b, QObject* owner) {
  auto* a = new QAction(QString::fromUtf8(b.tip), owner);
  a->setObjectName(QString::fromUtf8(b.key));
  a->setToolTip(QString::fromUtf8(b.tip));
  a->setCheckable(b.checkable);
  if (QString::fromUtf8(b.tip).isEmpty()) a->setText(QString::fromUtf8(b.key));
  bar->addAction(a);
  return a;
}

// Drops the folder and only the last suffix, so "/rpt/a.b.tab" gives "a.b".
QString baseName(const QString& path) { return QFileInfo(path).completeBaseName(); }

}  // namespace

frmPreview::frmPreview(std::shared_ptr<PreviewDocument> document, QWidget* parent)
    : QDialog(parent),
      doc_(std::move(document)),
      tabRpt_(new QTabBar(this)),
      tbToolBar_(new QToolBar(this)),
      tbRptEx_(new QToolBar(this)),
      tbToolBarEx_(new QToolBar(this)),
      tbPreview_(new QToolBar(this)),
      stack_(new QStackedWidget(this)),
      pageView_(new PageView(this)),
      designer_(new SheetDesigner(this)),
      cmbFontName_(new QComboBox(this)),
      cmbFontSize_(new QComboBox(this)),
      cmbLineStyle_(new QComboBox(this)),
      chkMainSub_(new QCheckBox(QStringLiteral("是否为主从"), this)),
      popup_(new QMenu(this)),
      timer1_(new QTimer(this)) {
  // The tabs are added before currentChanged is connected further down. Adding the first tab
  // already changes the current index, and an earlier connection would run SwitchTab on a window
  // that is still being built.
  setObjectName(QStringLiteral("frmPreview"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  tabRpt_->setObjectName(QStringLiteral("tabRpt"));
  tabRpt_->addTab(QStringLiteral("&1.预览"));
  tabRpt_->addTab(QStringLiteral("&2.设计"));
  tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
  tbRptEx_->setObjectName(QStringLiteral("tbRptEx"));
  tbToolBarEx_->setObjectName(QStringLiteral("tbToolBarEx"));
  tbPreview_->setObjectName(QStringLiteral("tbPreview"));
  cmbFontName_->setObjectName(QStringLiteral("cmbFontName"));
  cmbFontName_->setToolTip(QStringLiteral("字体"));
  cmbFontSize_->setObjectName(QStringLiteral("cmbFontSize"));
  cmbFontSize_->setToolTip(QStringLiteral("字号"));
  // Must come before the lineEdit() connection below, since a combo box that is not editable has
  // no line edit and returns null.
  cmbFontSize_->setEditable(true);
  cmbLineStyle_->setObjectName(QStringLiteral("cmbLineStyle"));
  cmbLineStyle_->addItems({QStringLiteral("细线"), QStringLiteral("中线"), QStringLiteral("粗线"), QStringLiteral("点线"),
                           QStringLiteral("虚线"), QStringLiteral("点划线"), QStringLiteral("点点划线")});
  chkMainSub_->setObjectName(QStringLiteral("chkMainSub"));
  popup_->setObjectName(QStringLiteral("mnuRpt"));
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // One second between ticks. The timer is started only after a direct print, and Timer1Timer then
  // closes the window.
  timer1_->setInterval(1000);
  stack_->setObjectName(QStringLiteral("elcMain"));
  stack_->addWidget(pageView_);
  stack_->addWidget(designer_);
  buildToolbars();
  buildPopup();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabRpt_);
  layout->addWidget(tbPreview_);
  layout->addWidget(tbToolBar_);
  layout->addWidget(tbRptEx_);
  layout->addWidget(tbToolBarEx_);
  layout->addWidget(stack_, 1);

  // QTabBar reports just the new index, so currentTab_ remembers the one being left. Code that
  // moves the tab with signals blocked has to update currentTab_ itself, or the next switch would
  // compare against the wrong tab.
  connect(tabRpt_, &QTabBar::currentChanged, this, [this](int index) {
    const int old = currentTab_;
    currentTab_ = index;
    SwitchTab(old, index);
  });
  connect(designer_, &SheetDesigner::currentCellChanged, this, &frmPreview::CurrentCellChange);
  connect(designer_, &SheetDesigner::sheetEdited, this, [this] { doc_->SetChanged(true); });
  designer_->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area the requested position is in viewport coordinates, so it is mapped through
  // the viewport; mapping through the widget itself would shift the menu by the frame and headers.
  connect(designer_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(designer_->viewport()->mapToGlobal(at)); });
  // The clicked signal comes from user clicks and not from setChecked, so loading a report can set
  // the box without running MainSubClick and its warning.
  connect(chkMainSub_, &QCheckBox::clicked, this, &frmPreview::MainSubClick);
  // The activated signal is likewise sent for user choices only, which lets CurrentCellChange
  // update these boxes without writing the font back into the selected cells.
  connect(cmbFontName_, &QComboBox::activated, this, &frmPreview::FontNameClick);
  connect(cmbFontSize_, &QComboBox::activated, this, &frmPreview::FontSizeClick);
  connect(cmbFontSize_->lineEdit(), &QLineEdit::returnPressed, this, &frmPreview::FontSizeClick);
  connect(timer1_, &QTimer::timeout, this, &frmPreview::Timer1Timer);
  resize(960, 720);
}

frmPreview::~frmPreview() = default;

// Gives each command its object name and connects it to the click method of its bar. The lambdas
// capture the key by value because the loop variables are gone by the time a command is triggered.
void frmPreview::buildToolbars() {
  // The preview tab prints the filled pages and writes them out.
  for (const Button& b : {Button{"PreviewPrint", "打印", false}, Button{"PreviewExcel", "导出Excel", false},
                          Button{"PreviewPdf", "导出PDF", false}}) {
    QAction* a = addButton(tbPreview_, b, this);
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { PreviewClick(key); });
  }
  tbPreview_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const Button& b : kToolBar) {
    QAction* a = addButton(tbToolBar_, b, this);
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
    if (key == QLatin1String("Vert Bottom")) {
      // The border drop-downs, the line style box and the main-sub box sit after the alignment buttons.
      for (int menuIndex = 0; menuIndex < 2; ++menuIndex) {
        const QString button = menuIndex == 0 ? QStringLiteral("ClearCellBorder") : QStringLiteral("DrawLine");
        auto* tool = new QToolButton(tbToolBar_);
        tool->setObjectName(button);
        tool->setText(menuIndex == 0 ? QStringLiteral("清除画线") : QStringLiteral("画边框线"));
        tool->setToolTip(tool->text());
        // The button has no action of its own; a press opens the menu at once, and the entries
        // carry the kind index on to BorderMenuClick.
        tool->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(tool);
        for (int kind = 0; kind < 11; ++kind) {
          QAction* entry = menu->addAction(QString::fromUtf8(kBorderKinds[menuIndex][kind]));
          entry->setObjectName(button + QString::number(kind));
          connect(entry, &QAction::triggered, this, [this, button, kind] { BorderMenuClick(button, kind); });
        }
        tool->setMenu(menu);
        tbToolBar_->addWidget(tool);
      }
      tbToolBar_->addWidget(cmbLineStyle_);
      tbToolBar_->addWidget(chkMainSub_);
    }
  }
  // A QActionGroup is exclusive by default, so checking one alignment unchecks the others in its
  // direction. Horizontal and vertical get separate groups because a cell has one of each. Bold,
  // Italic and Underline stay outside and combine freely.
  for (const char* group : {"Horz", "Vert"}) {
    auto* g = new QActionGroup(this);
    for (QAction* a : tbToolBar_->actions())
      if (a->objectName().startsWith(QLatin1String(group))) g->addAction(a);
  }

  tbRptEx_->addWidget(cmbFontName_);
  tbRptEx_->addWidget(cmbFontSize_);
  for (const Button& b : kRptEx) {
    QAction* a = addButton(tbRptEx_, b, this);
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { RptExClick(key); });
  }
  auto* format = new QToolButton(tbRptEx_);
  format->setObjectName(QStringLiteral("Format"));
  format->setText(QStringLiteral("报表设置"));
  format->setPopupMode(QToolButton::InstantPopup);
  auto* formatMenu = new QMenu(format);
  formatMenu->addAction(QStringLiteral("文本自动换行"))->setObjectName(QStringLiteral("FormatAutoWrap"));
  format->setMenu(formatMenu);
  tbRptEx_->addWidget(format);
  // A click flips the check mark before RptExClick runs, so that method sets the mark again from
  // what the toggle really did.
  auto* rowLabel = new QAction(QStringLiteral("设置固定行表头"), this);
  rowLabel->setObjectName(QStringLiteral("SetRowLabel"));
  rowLabel->setCheckable(true);
  connect(rowLabel, &QAction::triggered, this, [this] { RptExClick(QStringLiteral("SetRowLabel")); });
  tbRptEx_->addAction(rowLabel);

  const struct {
    const char* caption;
    const char* key;
    const Button* entries;
    int count;
  } menus[] = {{"常规操作", "", kExMenu1, 14}, {"函数公式", "Func", kExMenu2, 5}};
  for (const auto& m : menus) {
    auto* tool = new QToolButton(tbToolBarEx_);
    tool->setObjectName(m.key[0] ? QString::fromUtf8(m.key) : QStringLiteral("General"));
    tool->setText(QString::fromUtf8(m.caption));
    tool->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(tool);
    for (int i = 0; i < m.count; ++i) {
      QAction* entry = menu->addAction(QString::fromUtf8(m.entries[i].tip));
      // The "mnu" prefix keeps these names apart from the toolbar actions. "PrintSet" and
      // "databasewizard" exist in both places, and Action() returns the first action whose name
      // matches. The lambda still passes the bare key.
      entry->setObjectName(QStringLiteral("mnu") + QString::fromUtf8(m.entries[i].key));
      const QString key = QString::fromUtf8(m.entries[i].key);
      connect(entry, &QAction::triggered, this, [this, key] { ExMenuClick(key); });
    }
    tool->setMenu(menu);
    tbToolBarEx_->addWidget(tool);
  }
  for (QToolBar* bar : {tbToolBar_, tbRptEx_}) {
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    core::mdlSystem::InitToolBarIcons(bar);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  params::mdlSystem::LoadFontNameList(cmbFontName_);
  params::mdlSystem::LoadFontSizeList(cmbFontSize_);
}

// Builds the designer's context menu from a table in which a null caption stands for a separator.
// Object names get a "pop" prefix, so "PopupAutoWrap" becomes "popPopupAutoWrap", the name
// CurrentCellChange looks up.
void frmPreview::buildPopup() {
  const struct {
    const char* caption;
    const char* key;
  } entries[] = {{nullptr, nullptr},
                 {"设置取数向导", "databasewizard"},
                 {nullptr, nullptr},
                 {"设置单元字体", "CellFont"},
                 {"设置单元时间格式", "CellDate"},
                 {"设置单元数字显示格式", "CellNumber"},
                 {"设置单元条形码", "CellBarcode"},
                 {nullptr, nullptr},
                 {"设置用户自定义数值", "UserNumber"},
                 {"设置用户自定义字符串", "UserString"},
                 {"设置文字自动换行", "PopupAutoWrap"}};
  for (const auto& e : entries) {
    if (!e.caption) {
      popup_->addSeparator();
      continue;
    }
    QAction* a = popup_->addAction(QString::fromUtf8(e.caption));
    a->setObjectName(QStringLiteral("pop") + QString::fromUtf8(e.key));
    const QString key = QString::fromUtf8(e.key);
    if (key == QLatin1String("PopupAutoWrap")) a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, key] { PopupClick(key); });
  }
}

// Searches child actions at any depth, including those owned by menus, and returns the first match
// or null. Callers test for null before using the result.
QAction* frmPreview::Action(const QString& key) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName() == key) return a;
  return nullptr;
}

// Gives the result that finish() emits. The page count is 0 when the document has no pages, and
// the printer can be one picked in the print settings even though nothing was printed.
JobResult frmPreview::Outcome() const {
  JobResult r;
  r.outcome = printed_ ? JobOutcome::Printed : JobOutcome::ClosedUnprinted;
  r.printer = printer_;
  r.pages = doc_->Pages() ? doc_->Pages()->PageCount() : 0;
  return r;
}

// Tells the caller whether to show the window after Load. It is false once the window has closed,
// when the user chose to open the exported workbook, and for an open document previewed in
// direct-print mode, which prints while hidden.
bool frmPreview::ShouldShow() const {
  return !closed_ && !closePending_ &&
         !(doc_->PriViewType() == PreviewDocument::kPreview && doc_->DirectToPrint() && doc_->IsOpen());
}

// The timer is stopped first because OpenRptFile may start it again for a direct print.
// SetLoaded(1) comes last: MainSubClick gives its warning, and Timer1Timer closes the window, only
// when the document reports itself loaded.
void frmPreview::Load() {
  timer1_->stop();
  core::mdlReg::LoadFormPosition(this);
  if (doc_->PriViewType() == PreviewDocument::kDesign) {
    // With signals blocked the tab change does not reach SwitchTab, which would set up the design
    // view before the file is opened. currentTab_ is therefore set by hand.
    const QSignalBlocker block(tabRpt_);
    tabRpt_->setCurrentIndex(1);
    currentTab_ = 1;
  }
  OpenRptFile(doc_->FileName(), doc_->PriViewType());
  doc_->SetLoaded(1);
}

// Opens the file, shows it in the requested mode, then carries out the document's export and
// direct-print settings. The bars and title are set before opening, so they fit the mode even when
// the open fails. A missing file gets a message; other failures return without one.
void frmPreview::OpenRptFile(const QString& fileName, int openType) {
  core::WaitCursor wait;
  AdjustRptChange(openType);
  const PreviewDocument::OpenResult open = doc_->OpenRptFile(fileName);
  if (open.status == PreviewDocument::OpenResult::Missing) {
    platform::MsgBox(open.message, platform::Buttons::Ok, platform::Icon::Information);
    return;
  }
  if (open.status != PreviewDocument::OpenResult::Opened) return;
  chkMainSub_->setChecked(doc_->MainSub());
  PrintPreviewEx(false, openType);
  // A report opened for design has not been filled by PrintPreviewEx, so ensureFilled supplies the
  // data the export needs. A failed export is logged and the method carries on.
  if (doc_->ExportExcel() == 1 && ensureFilled()) {
    QString error;
    if (WriteXlsx(*doc_->Filled(), *doc_->Pages(), doc_->ExcelFile(), &error)) {
      if (platform::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"),
                           platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes) {
        platform::ShellService::instance().openPath(doc_->ExcelFile());
        doc_->SetChanged(false);
        // Closing is not done here, since the window may not be showing yet. ShouldShow reads this
        // flag and returns false.
        closePending_ = true;
      }
    } else {
      kLog.Error(QStringLiteral("OpenRptFile"), doc_->ExcelFile(), error);
    }
  }
  // Prints without a dialog, then hides and starts the timer whether or not printing succeeded;
  // Outcome() reports which it was. Closing waits for the timer because during Load this code runs
  // before SetLoaded(1).
  if (openType == PreviewDocument::kPreview && doc_->DirectToPrint()) {
    printReport(false);
    hide();
    timer1_->start();
  }
}

// Shows the bars and title of one mode. Callers pass either the document's constants or a tab
// index, so kPreview has to equal 0 and kDesign 1. Other values leave the window as it is.
void frmPreview::AdjustRptChange(int openType) {
  if (openType == PreviewDocument::kDesign) {
    tbToolBar_->setVisible(true);
    tbRptEx_->setVisible(true);
    tbToolBarEx_->setVisible(true);
    tbPreview_->setVisible(false);
    setWindowTitle(QStringLiteral("报表设计"));
  } else if (openType == PreviewDocument::kPreview) {
    tbToolBar_->setVisible(false);
    tbRptEx_->setVisible(false);
    tbToolBarEx_->setVisible(false);
    tbPreview_->setVisible(true);
    setWindowTitle(QStringLiteral("报表预览"));
  }
}

// Brings one mode's content to the front. Design mode reloads the template from the buffer and
// hands the designer a pointer to the document's own sheet, so designer edits go straight into the
// document. Preview mode fills the report anew on each call.
void frmPreview::PrintPreviewEx(bool previewMode, int openType) {
  Q_UNUSED(previewMode);
  if (openType == PreviewDocument::kDesign) {
    doc_->ReloadFromBuffer();
    designer_->SetSheet(&doc_->Template());
    stack_->setCurrentWidget(designer_);
    chkMainSub_->setChecked(doc_->MainSub());
    // Rows and columns count from 1, so a current row below 1 means that no cell is selected yet.
    // Selecting A1 gives the commands a cell to work on.
    if (designer_->CurrentRow() < 1) designer_->SelectCell(1, 1);
    return;
  }
  if (openType != PreviewDocument::kPreview) return;
  core::WaitCursor wait;
  core::Progress::On(QStringLiteral("正在加载报表数据，请稍侯！"));
  const PreviewDocument::FillResult filled = doc_->Fill();
  core::Progress::Value(50);
  for (const QString& w : filled.warnings) platform::Warn(w);
  // A failed fill clears the view, so pages of an earlier fill are not left on screen as if they
  // were current.
  if (filled.ok) pageView_->SetReport(doc_->Filled(), doc_->Pages());
  else pageView_->Clear();
  stack_->setCurrentWidget(pageView_);
  core::Progress::Value(100);
  core::Progress::Off();
}

// Fills only if the rows or the pages are missing, so printing and exporting reuse the result the
// preview already made. Unlike PrintPreviewEx it does not show the fill's warnings.
bool frmPreview::ensureFilled() {
  if (!doc_->Filled() || !doc_->Pages()) doc_->Fill();
  return doc_->Filled() && doc_->Pages();
}

// Asks about unsaved edits when the design tab is left, then shows the new tab. Without a file
// name nothing is switched, as there is no report to show.
void frmPreview::SwitchTab(int oldTab, int newTab) {
  if (oldTab == newTab || doc_->FileName().isEmpty()) return;
  // Both flags are needed. CurrentCellChange marks the document changed when the user merely moves
  // to another cell, so Changed() alone would ask after a harmless click. Template().Modified()
  // tells whether the sheet itself was edited.
  if (oldTab == 1 && doc_->Changed() && doc_->Template().Modified()) {
    if (platform::MsgBox(QStringLiteral("报表已经修改,是否保存更改?"), platform::Buttons::YesNo,
                         platform::Icon::Question) == platform::Yes) {
      QString error;
      if (!doc_->Save(&error)) kLog.Error(QStringLiteral("tabRpt_Switch"), doc_->FileName(), error);
    } else if (!doc_->Buffer().isEmpty()) {
      // Answering no puts the template back to the buffered state before the preview is filled, so
      // that rejected edits do not show up in it. An empty buffer has nothing to go back to and is
      // skipped.
      doc_->ReloadFromBuffer();
    }
  }
  AdjustRptChange(newTab);
  PrintPreviewEx(false, newTab);
}

// Common last step of the edit commands: repaints the designer and marks the document changed. It
// does not set the sheet's own modified flag, so code that writes sheet data through a reference
// sets that flag itself.
void frmPreview::refreshDesign() {
  designer_->Refresh();
  doc_->SetChanged(true);
}

// Returns true only when the target reports the job as printed; cancelling the dialog gives false
// with no message. The chosen printer is kept after a success, so the next job starts from it,
// while a failed job leaves the earlier choice alone.
bool frmPreview::printReport(bool withDialog) {
  if (!ensureFilled()) return false;
  PrintTarget* target = CurrentPrintTarget();
  if (!target) {
    kLog.Error(QStringLiteral("Print"), doc_->FileName(), QStringLiteral("没有安装打印服务"));
    return false;
  }
  PrintRequest request;
  request.report = doc_->Filled();
  request.pages = doc_->Pages();
  request.printer = ChoosePrinter(printer_);
  request.documentName = baseName(doc_->FileName());
  if (withDialog) {
    dlgPrintSet dlg(target->Printers(), request.printer, doc_->Pages()->PageCount(), true, this);
    if (core::Modal::Exec(dlg) != QDialog::Accepted) return false;
    request.printer = dlg.Printer();
    request.copies = dlg.Copies();
    request.fromPage = dlg.FromPage();
    request.toPage = dlg.ToPage();
  }
  const JobResult r = target->Print(request);
  if (r.outcome == JobOutcome::Printed) {
    // Stays set if a later job fails, so Outcome() reports Printed once any job from this window
    // has gone through.
    printed_ = true;
    printer_ = request.printer;
    return true;
  }
  kLog.Error(QStringLiteral("Print"), request.printer, r.error);
  platform::MsgBox(QStringLiteral("打印失败：") + r.error, platform::Buttons::Ok, platform::Icon::Critical);
  return false;
}

// Runs the main toolbar's commands, and the two print settings that ExMenuClick passes on. Style
// commands work on the whole selection. An unknown key matches no branch and does nothing.
void frmPreview::ButtonClick(const QString& key) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  // The top-left cell decides the new state for the whole selection. If A1 is bold and B1 is not,
  // Bold on A1:B1 turns both off. The button is then set to that state, because its own click may
  // have flipped it the other way.
  auto toggle = [&](bool CellStyle::*flag) {
    const bool on = !(s.Style(sel.r1, sel.c1).*flag);
    s.ModifyStyle(sel, [&](CellStyle& st) { st.*flag = on; });
    if (QAction* a = Action(key)) a->setChecked(on);
    refreshDesign();
  };
  if (key == QLatin1String("Open")) {
    platform::FileRequest req;
    req.title = QStringLiteral("打开");
    req.filter = QStringLiteral("报表文件(*.tab)|*.tab|所有文件(*.*)|*.*");
    req.initialFolder = core::gDftPathRpt;
    const QStringList chosen = platform::PromptService::instance().files(req);
    if (chosen.isEmpty()) return;
    if (doc_->OpenRptFile(chosen.first()).status == PreviewDocument::OpenResult::Opened) {
      designer_->SetSheet(&doc_->Template());
      chkMainSub_->setChecked(doc_->MainSub());
    }
  } else if (key == QLatin1String("Save")) {
    // A base name beginning with 表格, such as 表格1.tab, is not written in place: Save turns into
    // SaveAs, and the user picks a name.
    if (baseName(doc_->FileName()).startsWith(QStringLiteral("表格"))) {
      ButtonClick(QStringLiteral("SaveAs"));
      return;
    }
    QString error;
    if (doc_->Save(&error))
      platform::Info(QStringLiteral("保存文件【") + doc_->FileName() + QStringLiteral("】成功！"));
    else
      platform::Error(QStringLiteral("保存文件【") + doc_->FileName() + QStringLiteral("】失败：") + error);
  } else if (key == QLatin1String("SaveAs")) {
    const QString path = core::mdlFile::ShowSaveFileDialog(core::gDftPathRpt + '/' + baseName(doc_->FileName()),
                                                           QStringLiteral("tab"), QString());
    if (path.isEmpty()) return;
    QString error;
    if (doc_->SaveAs(path, &error))
      platform::Info(QStringLiteral("另存为文件【") + doc_->FileName() + QStringLiteral("】成功！"));
    else
      platform::Error(QStringLiteral("另存为文件【") + path + QStringLiteral("】失败：") + error);
  } else if (key == QLatin1String("PrintPreview")) {
    // Blocking the signal keeps SwitchTab, and with it the question about saving, out of this
    // path. The steps it would have taken are done here instead: record the tab, set the bars,
    // fill the preview.
    const QSignalBlocker block(tabRpt_);
    tabRpt_->setCurrentIndex(0);
    currentTab_ = 0;
    AdjustRptChange(0);
    PrintPreviewEx(true, 0);
  } else if (key == QLatin1String("Print")) {
    printReport(true);
  } else if (key == QLatin1String("PrintPaperSet")) {
    dlgPageSetup dlg(s.Page(), this);
    if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
    s.Page() = dlg.Result();
    // The page setup was written through the reference that Page() returns, so the modified flag
    // is set by hand. Otherwise SwitchTab would not offer to save the change.
    s.SetModified(true);
    doc_->SetChanged(true);
  } else if (key == QLatin1String("PrintSet")) {
    PrintTarget* target = CurrentPrintTarget();
    // Reuses the print dialog only to choose a printer, so it gets a page count of 1 and the rest
    // of the answers are ignored. Without a print target the list is empty.
    dlgPrintSet dlg(target ? target->Printers() : QStringList(), ChoosePrinter(printer_), 1, false, this);
    if (core::Modal::Exec(dlg) == QDialog::Accepted) printer_ = dlg.Printer();
  } else if (key == QLatin1String("Bold")) {
    toggle(&CellStyle::bold);
  } else if (key == QLatin1String("Italic")) {
    toggle(&CellStyle::italic);
  } else if (key == QLatin1String("Underline")) {
    toggle(&CellStyle::underline);
  } else if (key == QLatin1String("AutoWrap")) {
    // Follows the same top-left rule as toggle, but this button is not checkable, so there is no
    // check mark to update.
    const bool on = !s.Style(sel.r1, sel.c1).wrap;
    s.ModifyStyle(sel, [&](CellStyle& st) { st.wrap = on; });
    refreshDesign();
  } else if (key.startsWith(QLatin1String("Horz "))) {
    // The last word of the key picks the alignment, and "Right" is what remains when neither
    // "Left" nor "Center" fits. The Vert branch treats "Bottom" the same way.
    s.SetHAlign(sel, key.endsWith(QLatin1String("Left"))     ? HAlign::Left
                     : key.endsWith(QLatin1String("Center")) ? HAlign::Center
                                                              : HAlign::Right);
    refreshDesign();
  } else if (key.startsWith(QLatin1String("Vert "))) {
    s.SetVAlign(sel, key.endsWith(QLatin1String("Top"))      ? VAlign::Top
                     : key.endsWith(QLatin1String("Center")) ? VAlign::Center
                                                              : VAlign::Bottom);
    refreshDesign();
  } else if (key == QLatin1String("Line Style")) {
    // Sets only the colour for borders drawn later; the line pattern comes from cmbLineStyle_. No
    // cell changes, so nothing is refreshed or marked as changed.
    const auto color = platform::PromptService::instance().color(QColor::fromRgba(lineColor_), QStringLiteral("线型设置"));
    if (color) lineColor_ = color->rgba();
  } else if (key == QLatin1String("SlashLine")) {
    editStyle(dlgCellFormat::LinePage);
  } else if (key == QLatin1String("ChartWizard")) {
    chartWizard();
  }
}

// A chart over the current cell is edited; otherwise a new one takes the
// selected cells as its data and proposes the block to their right.
void frmPreview::chartWizard() {
  Sheet& s = doc_->Template();
  const int existing = s.ChartAt(designer_->CurrentRow(), designer_->CurrentCol());
  SheetChart chart;
  if (existing >= 0) {
    // Works on a copy, so cancelling the dialog or typing a bad range leaves the chart in the
    // sheet untouched.
    chart = s.Charts()[size_t(existing)];
  } else {
    chart.data = designer_->Selection();
    // Leaves one empty column after the data and proposes a block of 12 rows by 6 columns. For
    // data in A1:C5, r1 is 1 and c2 is 3, which gives rows 1 to 12 and columns 5 to 10, or E1:J12.
    chart.place = CellRange(chart.data.r1, chart.data.c2 + 2, chart.data.r1 + 11, chart.data.c2 + 7);
  }
  dlgChartWizard dlg(chart, existing >= 0, this);
  if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
  if (dlg.Removed()) {
    s.RemoveChart(existing);
    refreshDesign();
    return;
  }
  const auto data = ParseCellRange(dlg.DataText());
  const auto place = ParseCellRange(dlg.PlaceText());
  // The data must lie inside the sheet, while the place need not, since the sheet is enlarged for
  // it below. The check comes before any change, so a rejected entry alters nothing.
  if (!data || !place || !s.IsValid(data->r2, data->c2)) {
    platform::Warn(QStringLiteral("图表的数据区域或位置不正确，请输入如A1:C5的单元区域！"));
    return;
  }
  // A chart placed past the sheet's edge widens the sheet to hold it.
  if (place->r2 > s.Rows()) s.SetRows(place->r2);
  if (place->c2 > s.Cols()) s.SetCols(place->c2);
  chart.kind = dlg.Kind();
  chart.data = *data;
  chart.place = *place;
  chart.title = dlg.Title();
  if (existing >= 0) s.SetChart(existing, chart);
  else s.AddChart(chart);
  refreshDesign();
}

// Proposes the report's own name with the new suffix in the output folder, for example "sales.pdf"
// for "sales.tab". Returns an empty string when the user cancels.
QString frmPreview::askOutputFile(const QString& title, const QString& filter, const QString& suffix) {
  platform::FileRequest req;
  req.save = true;
  req.title = title;
  req.filter = filter;
  req.defaultSuffix = suffix;
  req.initialFolder = core::gDftPathOutput;
  req.fileName = baseName(doc_->FileName()) + QLatin1Char('.') + suffix;
  const QStringList chosen = platform::PromptService::instance().files(req);
  return chosen.isEmpty() ? QString() : chosen.first();
}

// Print goes to printReport; the two exports share one path that differs only in file type and
// writer. Data is made ready before the file name is asked for, so the user is not asked for a
// file when there is nothing to write.
void frmPreview::PreviewClick(const QString& key) {
  if (key == QLatin1String("PreviewPrint")) {
    printReport(true);
    return;
  }
  const bool pdf = key == QLatin1String("PreviewPdf");
  if (!pdf && key != QLatin1String("PreviewExcel")) return;
  if (!ensureFilled()) return;
  const QString path = pdf ? askOutputFile(QStringLiteral("导出PDF"), QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("pdf"))
                           : askOutputFile(QStringLiteral("导出Excel"), QStringLiteral("电子表格文件(*.xlsx)|*.xlsx"),
                                           QStringLiteral("xlsx"));
  if (path.isEmpty()) return;
  QString error;
  const bool written = pdf ? WritePdf(*doc_->Filled(), *doc_->Pages(), path, &error)
                           : WriteXlsx(*doc_->Filled(), *doc_->Pages(), path, &error);
  if (!written) {
    kLog.Error(pdf ? QStringLiteral("ExportPdf") : QStringLiteral("ExportExcel"), path, error);
    platform::Error(QStringLiteral("导出文件【") + path + QStringLiteral("】失败：") + error);
    return;
  }
  if (platform::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), platform::Buttons::YesNo,
                       platform::Icon::Question) == platform::Yes)
    platform::ShellService::instance().openPath(path);
}

// The menu index and the line box index are cast to BorderKind and LineStyle, so both lists must
// stay in the order of their enums. The combo index is -1 when nothing is selected, and max()
// turns that into the first style. Clearing needs neither style nor colour.
void frmPreview::BorderMenuClick(const QString& button, int kind) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  if (button == QLatin1String("DrawLine"))
    s.DrawBorder(sel, BorderKind(kind), LineStyle(std::max(0, cmbLineStyle_->currentIndex())), lineColor_);
  else
    s.ClearBorder(sel, BorderKind(kind));
  refreshDesign();
}

// Opens the format dialog on the given page, starting from the style of the selection's top-left
// cell, and applies the answer to each selected cell.
void frmPreview::editStyle(int page) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  dlgCellFormat dlg(s.Style(sel.r1, sel.c1), s.DefaultFont(), dlgCellFormat::Page(page), this);
  if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
  s.ModifyStyle(sel, [&](CellStyle& st) {
    // Borders and the two colours have their own commands, so each cell gets its own values back
    // after Apply. Without this, formatting a selection could spread one cell's borders and
    // colours over the others.
    const std::array<BorderLine, 4> borders = st.borders;
    const QRgb text = st.textColor, back = st.backColor;
    st = dlg.Apply(st);
    st.borders = borders;
    st.textColor = text;
    st.backColor = back;
  });
  refreshDesign();
}

// Runs the design toolbar's commands. Branches that edit the sheet here fall through to
// refreshDesign at the end; those that hand over to another method return, because that method
// does its own refreshing.
void frmPreview::RptExClick(const QString& key) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  // With no current cell the designer's position can be below 1, so it is raised to 1 to stay
  // within the sheet's numbering.
  const int row = std::max(1, designer_->CurrentRow()), col = std::max(1, designer_->CurrentCol());
  // The picker starts from the top-left cell's colour, and the choice goes to the whole selection.
  // Cancelling leaves the colours alone.
  auto colour = [&](QRgb CellStyle::*member, const QString& title) {
    const auto c = platform::PromptService::instance().color(QColor::fromRgba(s.Style(sel.r1, sel.c1).*member), title);
    if (!c) return;
    const QRgb value = c->rgba();
    s.ModifyStyle(sel, [&](CellStyle& st) { st.*member = value; });
  };
  if (key == QLatin1String("cell combination")) s.Merge(sel);
  else if (key == QLatin1String("cell uncombination")) s.Unmerge(sel);
  else if (key == QLatin1String("insert cell")) s.InsertCells(CellRange::Single(row, col));
  else if (key == QLatin1String("insert row")) s.InsertRows(row, 1, row);
  else if (key == QLatin1String("insert col")) s.InsertCols(col, 1);
  else if (key == QLatin1String("ClearCell")) s.ClearContents(sel);
  else if (key == QLatin1String("DeleteCell")) s.DeleteCells(sel);
  else if (key == QLatin1String("DeleteRow")) s.DeleteRows(sel.r1, sel.Rows());
  else if (key == QLatin1String("DeleteCol")) s.DeleteCols(sel.c1, sel.Cols());
  else if (key == QLatin1String("cell backcolor")) colour(&CellStyle::backColor, QStringLiteral("单元背景色"));
  else if (key == QLatin1String("text color")) colour(&CellStyle::textColor, QStringLiteral("字体颜色"));
  else if (key == QLatin1String("Sum")) {
    // Each selected column gets its sum in the row below the selection.
    if (sel.r2 + 1 > s.Rows()) s.SetRows(sel.r2 + 1);
    // For a selection of B2:C5 the sums go in row 6: B6 gets "=Sum(B2:B5)" and C6 gets
    // "=Sum(C2:C5)". The row was added above if the selection ended on the sheet's last row.
    for (int c = sel.c1; c <= sel.c2; ++c)
      s.SetFormula(sel.r2 + 1, c, QStringLiteral("=Sum(%1%2:%1%3)").arg(ColumnLetters(c)).arg(sel.r1).arg(sel.r2));
  } else if (key == QLatin1String("function")) {
    dlgFunctionList dlg(this);
    if (core::Modal::Exec(dlg) == QDialog::Accepted && !dlg.Formula().isEmpty()) s.SetFormula(row, col, dlg.Formula());
  } else if (key == QLatin1String("CellSet")) {
    editStyle(dlgCellFormat::NumberPage);
    return;
  } else if (key == QLatin1String("databasewizard")) {
    ExMenuClick(key);
    return;
  } else if (key == QLatin1String("OnSetCellUserStringValue")) {
    PopupClick(QStringLiteral("UserString"));
    return;
  } else if (key == QLatin1String("SetRowLabel")) {
    const designcmd::HeaderRowsResult r = designcmd::ToggleHeaderRows(s, row);
    // Shows the state the toggle reports, not the one the click left on the button, since the two
    // differ when the request is turned down.
    if (QAction* a = Action(key)) a->setChecked(r.fixed);
    if (!r.message.isEmpty()) {
      if (r.error) platform::Error(r.message);
      else platform::Info(r.message);
    }
  } else {
    return;  // "SetLabel" has no action
  }
  refreshDesign();
}

// Asks for one sheet setting, with its present value filled in. Cancelling or entering nothing
// keeps the old value, so a setting cannot be blanked here. Text that WriteSetting refuses is
// logged and not shown to the user.
void frmPreview::inputSetting(int setting) {
  Sheet& s = doc_->Template();
  const auto which = designcmd::InputSetting(setting);
  const designcmd::InputPrompt p = designcmd::PromptOf(which);
  const auto answer = platform::InputBox(p.prompt, p.title, designcmd::ReadSetting(s, which));
  if (!answer || answer->isEmpty()) return;
  if (!designcmd::WriteSetting(s, which, *answer))
    kLog.Error(QStringLiteral("tbToolBarEx_ButtonMenuClick"), QString::number(currentTab_),
               QStringLiteral("类型不匹配：") + *answer);
  doc_->SetChanged(true);
}

void frmPreview::insertPicture(bool intoCell) {
  platform::FileRequest req;
  req.title = QStringLiteral("选用图片文件");
  req.filter = QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*");
  req.initialFolder = core::gDftPathPhoto;
  const QStringList chosen = platform::PromptService::instance().files(req);
  if (chosen.isEmpty()) return;
  const QImage image(chosen.first());
  // QImage is null when the file is missing or its format cannot be read, so such a file is
  // refused before the sheet is touched.
  if (image.isNull()) {
    platform::Warn(QStringLiteral("图片文件[") + chosen.first() + QStringLiteral("]无法读取"));
    return;
  }
  auto picture = std::make_shared<CellPicture>(CellPicture{image, chosen.first()});
  Sheet& s = doc_->Template();
  const int row = std::max(1, designer_->CurrentRow()), col = std::max(1, designer_->CurrentCol());
  // The picture either becomes part of the current cell or joins the floating list, where the row
  // and column say which cell it belongs at.
  if (intoCell) s.SetPicture(row, col, picture);
  else s.FloatingPictures().push_back({row, col, picture});
  // Adding to the list that FloatingPictures() returns bypasses the sheet's own methods, so the
  // modified flag is set here.
  s.SetModified(true);
  refreshDesign();
}

// Runs the extended menus and the wizard command shared with the toolbar and popup. Branches that
// return early leave refreshing to the method they call; the rest end in refreshDesign, even when
// an input box was cancelled.
void frmPreview::ExMenuClick(const QString& key) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  if (key == QLatin1String("databasewizard")) {
    // The wizard opens on the detail zone already set, or on the selected rows if there is none.
    // Only the first and last rows are passed on, so the column value 1 is a filler.
    const CellRange zone = s.HasDetailZone() ? CellRange(s.DetailFirst(), 1, s.DetailLast(), 1) : sel;
    dlgDataWizard dlg(zone.r1, zone.r2, s.Rows(), doc_->HeaderRows().Fields(), doc_->DetailRows().Fields(), this);
    if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
    s.SetDetailZone(dlg.ZoneFirst(), dlg.ZoneLast());
    if (!dlg.FieldFormula().isEmpty())
      s.SetFormula(std::max(1, designer_->CurrentRow()), std::max(1, designer_->CurrentCol()), dlg.FieldFormula());
  } else if (key == QLatin1String("PrintPaperSet") || key == QLatin1String("PrintSet")) {
    ButtonClick(key);
    return;
  } else if (key == QLatin1String("SetOnePrintPageDetailZoneRows")) {
    inputSetting(int(designcmd::InputSetting::DetailRowsPerPage));
  } else if (key == QLatin1String("SetMinRows")) {
    inputSetting(int(designcmd::InputSetting::MinRows));
  } else if (key == QLatin1String("SetPageFooterRows")) {
    inputSetting(int(designcmd::InputSetting::FooterRows));
  } else if (key == QLatin1String("SetPagePreFooterRows")) {
    inputSetting(int(designcmd::InputSetting::PreFooterRows));
  } else if (key == QLatin1String("SetSubRptList")) {
    inputSetting(int(designcmd::InputSetting::SubTableList));
  } else if (key == QLatin1String("InsertImageFile")) {
    insertPicture(false);
    return;
  } else if (key == QLatin1String("InsertImageFileCell")) {
    insertPicture(true);
    return;
  } else if (key == QLatin1String("SetAutoImg")) {
    designcmd::MarkImageCells(s, sel);
  } else if (key == QLatin1String("SetCellFinanceHeadType") || key == QLatin1String("SetCellFinanceType") ||
             key == QLatin1String("SetCellNormalType")) {
    const CellKind kind = key == QLatin1String("SetCellFinanceHeadType") ? CellKind::FinanceHead
                          : key == QLatin1String("SetCellFinanceType")   ? CellKind::Finance
                                                                         : CellKind::Normal;
    s.ModifyStyle(sel, [kind](CellStyle& c) { c.kind = kind; });
  } else if (key == QLatin1String("OnFunctionList")) {
    RptExClick(QStringLiteral("function"));
    return;
  } else if (key == QLatin1String("SumVert")) {
    designcmd::SumVert(s, sel);
  } else if (key == QLatin1String("FieldPageCount")) {
    designcmd::PutFormula(s, sel, designcmd::kPageSubtotalFormula);
    // Repaints before the message box opens, so the new formula is already visible while the
    // message waits for an answer.
    designer_->Refresh();
    platform::MsgBox(designcmd::kPageSubtotalMessage, platform::Buttons::Ok, platform::Icon::Warning);
  } else if (key == QLatin1String("PAGE")) {
    designcmd::PutFormula(s, sel, designcmd::kPageNumberFormula);
  } else if (key == QLatin1String("Now")) {
    designcmd::PutFormula(s, sel, designcmd::kNowFormula);
  }
  refreshDesign();
}

// Runs the context menu's commands. Dialogs start from the current cell; font, barcode and wrap
// changes go to the whole selection, whereas the user number and user string are stored for the
// current cell alone.
void frmPreview::PopupClick(const QString& key) {
  Sheet& s = doc_->Template();
  const CellRange sel = designer_->Selection();
  const int row = std::max(1, designer_->CurrentRow()), col = std::max(1, designer_->CurrentCol());
  if (key == QLatin1String("databasewizard")) {
    ExMenuClick(key);
    return;
  }
  if (key == QLatin1String("CellFont")) {
    const CellStyle& st = s.Style(row, col);
    QFont f(st.fontName.isEmpty() ? s.DefaultFont() : st.fontName);
    f.setPointSizeF(st.fontSize);
    f.setBold(st.bold);
    f.setItalic(st.italic);
    f.setUnderline(st.underline);
    QFontDialog dlg(f, this);
    dlg.setObjectName(QStringLiteral("dlgFont"));
    if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
    const QFont chosen = dlg.selectedFont();
    s.ModifyStyle(sel, [&](CellStyle& c) {
      c.fontName = chosen.family();
      // pointSizeF() returns -1 for a font sized in pixels. Each cell then keeps its own size
      // instead of taking an invalid one.
      c.fontSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : c.fontSize;
      c.bold = chosen.bold();
      c.italic = chosen.italic();
      c.underline = chosen.underline();
    });
  } else if (key == QLatin1String("CellDate") || key == QLatin1String("CellNumber")) {
    editStyle(dlgCellFormat::NumberPage);
    return;
  } else if (key == QLatin1String("CellBarcode")) {
    dlgCellBarcode dlg(s.Style(row, col).kind == CellKind::Barcode, this);
    if (core::Modal::Exec(dlg) != QDialog::Accepted) return;
    const bool barcode = dlg.Barcode();
    // Clearing the barcode leaves account-book cells of the selection as they are.
    s.ModifyStyle(sel, [barcode](CellStyle& c) {
      if (barcode) c.kind = CellKind::Barcode;
      else if (c.kind == CellKind::Barcode) c.kind = CellKind::Normal;
    });
  } else if (key == QLatin1String("UserNumber")) {
    const auto answer = platform::InputBox(QStringLiteral("请输入当前单元的用户自定义数值："),
                                           QStringLiteral("设置用户自定义数值"), QString::number(s.UserNumber(row, col)));
    if (!answer || answer->isEmpty()) return;
    bool ok = false;
    // Accepts whole numbers only: " 12 " is stored as 12, while "12.5" or text ends the command
    // with nothing changed.
    const int n = answer->trimmed().toInt(&ok);
    if (!ok) return;
    s.SetUserNumber(CellRange::Single(row, col), n);
  } else if (key == QLatin1String("UserString")) {
    const auto answer = platform::InputBox(QStringLiteral("请输入当前单元的用户自定义字符串："),
                                           QStringLiteral("设置用户自定义字符串"), s.UserString(row, col));
    // Only cancelling stops here. An empty answer is stored, which is how a user string is
    // cleared, unlike the number above.
    if (!answer) return;
    s.SetUserString(CellRange::Single(row, col), *answer);
  } else if (key == QLatin1String("PopupAutoWrap")) {
    const bool on = !s.Style(row, col).wrap;
    s.ModifyStyle(sel, [&](CellStyle& c) { c.wrap = on; });
  }
  refreshDesign();
}

// Copies the current cell's style into the toolbar controls so that they show what a click would
// change. setChecked does not send triggered, so updating the buttons does not run their commands.
void frmPreview::CurrentCellChange() {
  if (tabRpt_->currentIndex() != 1) return;
  const int r = designer_->CurrentRow(), c = designer_->CurrentCol();
  if (r < 1 || c < 1) return;
  const CellStyle& st = doc_->Template().Style(r, c);
  auto check = [this](const char* key, bool on) {
    if (QAction* a = Action(QString::fromUtf8(key))) a->setChecked(on);
  };
  check("Horz Left", st.hAlign == HAlign::Left);
  check("Horz Center", st.hAlign == HAlign::Center);
  check("Horz Right", st.hAlign == HAlign::Right);
  check("Vert Top", st.vAlign == VAlign::Top);
  check("Vert Center", st.vAlign == VAlign::Center);
  check("Vert Bottom", st.vAlign == VAlign::Bottom);
  check("Bold", st.bold);
  check("Italic", st.italic);
  check("Underline", st.underline);
  check("SetRowLabel", doc_->Template().HeaderRows() > 0);
  const QSignalBlocker a(cmbFontSize_), b(cmbFontName_);
  // The box shows a rounded size, so a 10.5 point cell reads 11. The cell keeps its 10.5 unless
  // the user chooses a size.
  cmbFontSize_->setCurrentText(QString::number(qRound(st.fontSize)));
  const QString family = st.fontName.isEmpty() ? doc_->Template().DefaultFont() : st.fontName;
  // A box that is not editable can only select text from its list, so a font the list lacks is put
  // at the top first. Otherwise the box would go on showing the previous cell's font.
  if (cmbFontName_->findText(family) < 0) cmbFontName_->insertItem(0, family);
  cmbFontName_->setCurrentText(family);
  doc_->SetChanged(true);
  if (QAction* wrap = Action(QStringLiteral("popPopupAutoWrap"))) wrap->setChecked(st.wrap);
}

void frmPreview::MainSubClick() {
  // Warns only once the report has loaded. The new state is stored in either case; the message
  // does not offer to cancel.
  if (doc_->Loaded() == 1)
    platform::MsgBox(designcmd::kMainSubWarning, platform::Buttons::Ok, platform::Icon::Warning);
  doc_->SetMainSub(chkMainSub_->isChecked());
  doc_->SetChanged(true);
}

void frmPreview::FontNameClick() {
  Sheet& s = doc_->Template();
  const QString family = cmbFontName_->currentText();
  s.ModifyStyle(designer_->Selection(), [&](CellStyle& c) { c.fontName = family; });
  refreshDesign();
}

// Reached both by picking a size and by pressing Enter in the box, so it has to tell a list entry
// from typed text.
void frmPreview::FontSizeClick() {
  Sheet& s = doc_->Template();
  double size = 0;
  const int i = cmbFontSize_->currentIndex();
  // The index can still point at an older entry while other text stands in the box, so the two are
  // compared. A matching entry supplies its size in quarter points: data of 42 gives 10.5. Other
  // text is read as a number, and anything unreadable becomes 0 and is ignored below.
  if (i >= 0 && cmbFontSize_->itemText(i) == cmbFontSize_->currentText()) size = cmbFontSize_->itemData(i).toInt() / 4.0;
  else size = cmbFontSize_->currentText().trimmed().toDouble();
  if (size <= 0) return;
  s.ModifyStyle(designer_->Selection(), [&](CellStyle& c) { c.fontSize = size; });
  refreshDesign();
}

// Closes the hidden window after a direct print. The timer repeats, so a tick that comes before
// the document is marked loaded does nothing and the next one tries again.
void frmPreview::Timer1Timer() {
  if (doc_->DirectToPrint() == 1 && doc_->Loaded() == 1 && doc_->PriViewType() == PreviewDocument::kPreview) {
    timer1_->stop();
    close();
  }
}

// Saves the window position and reports the outcome. Both done() and closeEvent() can get here
// during a single close, so closed_ is set first and later calls return; closedWith is thus
// emitted once.
void frmPreview::finish() {
  if (closed_) return;
  closed_ = true;
  timer1_->stop();
  core::mdlReg::SaveFormPosition(this);
  doc_->SetChanged(false);
  emit closedWith(Outcome());
}

void frmPreview::done(int result) {
  // Runs before the base class hides the dialog and sends its own signals, so closedWith listeners
  // hear the outcome before finished is sent.
  finish();
  QDialog::done(result);
}

// A hidden window (after a direct print) closes without passing through done().
void frmPreview::closeEvent(QCloseEvent* event) {
  // For a visible dialog the base class calls reject(), which leads through done() to finish().
  // The call below then finds closed_ set and does nothing; it matters for a hidden window, where
  // the base class only accepts the event.
  QDialog::closeEvent(event);
  if (event->isAccepted()) finish();
}

}  // namespace reports::ui
