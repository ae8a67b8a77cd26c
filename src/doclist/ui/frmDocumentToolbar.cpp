// The list window's toolbars and pop-up menus: the top band's buttons and
// their menus, the report templates beside 打印, export, import and delete
// of the listed records.

#include <algorithm>
#include <functional>

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>

#include "fieldrules/AfterSave.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "doclist/ListActions.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ListQuery.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridExportHook.h"
#include "params/DateRange.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordWriter.h"
#include "records/AssetAmounts.h"
#include "records/FlowBatch.h"
#include "records/ListPickers.h"
#include "records/RecordDelete.h"
#include "shell/CommandRegistry.h"
#include "shell/DesignerOpener.h"
#include "shell/mdlNav.h"

namespace doclist {

namespace {

void AddItems(QMenu* menu, const QList<ListMenuItem>& items, QObject* context,
              const std::function<void(int, QString)>& run) {
  for (const ListMenuItem& m : items) {
    if (m.group && !menu->actions().isEmpty()) menu->addSeparator();
    if (!m.sub.isEmpty()) {
      AddItems(menu->addMenu(m.caption), m.sub, context, run);
      continue;
    }
    QAction* a = menu->addAction(m.caption);
    a->setData(m.id);
    const int id = m.id;
    const QString caption = m.caption;
    // Queued: the command runs once the menu has finished with the click
    // (the menu deletes itself when it closes), never under it.
    QObject::connect(a, &QAction::triggered, context, [run, id, caption] { run(id, caption); }, Qt::QueuedConnection);
  }
}

}  // namespace

QMenu* frmDocument::BuildPopupMenu(ListMenuKind kind) {
  ListMenuState s;
  s.softID = config_.softID;
  s.programSoftID = core::gSoftID;
  s.gridType = config_.gridType;
  s.tableName = config_.tableName;
  s.treeMode = config_.showTree == 1;
  s.filePathCol = grdPage_->ColIndex(QStringLiteral("FilePath"));
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    s.propGridType = colProp_[curPropPage_].GridType;
    s.propMayAdd = PropMayAddEdit(colProp_[curPropPage_]);
    s.propMayDelete = PropMayDelete(colProp_[curPropPage_]);
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  QPointer<frmDocument> self(this);
  const QList<ListMenuItem> items = VisibleMenu(PopupMenu(kind, s), config_.showProp, IsReadOnlyList(config_));
  AddItems(menu, items, this, [self](int id, const QString& caption) {
    if (self) self->runMenuCommand(id, caption);
  });
  return menu;
}

void frmDocument::ShowPopupMenu(ListMenuKind kind) {
  QMenu* menu = BuildPopupMenu(kind);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(QCursor::pos());
}

void frmDocument::buildTopToolbars(QWidget* parent) {
  frameTop_ = new QWidget(parent);
  frameTop_->setObjectName(QStringLiteral("frameTop"));
  auto* band = new QHBoxLayout(frameTop_);
  band->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    auto* bar = new QToolBar(frameTop_);
    bar->setObjectName(QStringLiteral("tbrTop%1").arg(i));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Buttons that do not fit go to the bar's overflow: the bars never
    // widen the window beyond its designed size.
    bar->setMinimumWidth(24);
    tbrTop_ << bar;
  }
  // The main toolbar on the left, the right-hand one at the right; the
  // search toolbars go to the search bar (buildUi).
  band->addWidget(tbrTop_[1]);
  band->addStretch();
  band->addWidget(tbrTop_[0]);
  frameTop_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  for (const ToolButton& b : TopToolbars(config_)) {
    QToolBar* bar = tbrTop_[b.bar];
    QAction* a = b.separator ? bar->addSeparator() : bar->addAction(b.caption);
    a->setObjectName(b.key.isEmpty() ? QString() : b.key);
    a->setVisible(!b.hidden);
    if (b.separator) continue;
    if (!b.tip.isEmpty()) a->setToolTip(b.tip);
    const QString key = b.key;
    connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
    if (b.items.isEmpty()) continue;
    auto* menu = new QMenu(bar);
    for (const ToolItem& item : b.items) {
      QAction* m = menu->addAction(item.caption);
      m->setObjectName(item.key);
      const QString itemKey = item.key;
      connect(m, &QAction::triggered, this, [this, itemKey] { ButtonMenuClick(itemKey); });
    }
    a->setMenu(menu);
  }
  // The report templates of the list's record type, beside 打印.
  cmbFile_ = new QComboBox(tbrTop_[0]);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(120);
  tbrTop_[0]->addWidget(cmbFile_);
  connect(cmbFile_, &QComboBox::activated, this, [this] { rptFileName_ = cmbFile_->currentText(); });
  // The shared pictures on the keyed buttons, and the bars' language captions.
  for (QToolBar* bar : tbrTop_) core::mdlSystem::InitToolBarIcons(bar);
  // The MDI window takes its commands from the main window's bars unless
  // its caller keeps the band; the picker keeps it unless told to hide it.
  bool shown = !config_.mdiChild || config_.showToolBarTop == 1;
  if (config_.hideToolBarTop == 1) shown = false;
  frameTop_->setVisible(shown);
}

void frmDocument::closeWindow() {
  // The MDI child closes its sub-window, the dialog build its dialog.
  if (QWidget* w = parentWidget()) w->close();
  else close();
}

void frmDocument::exportGrid(bool oneColumn) {
  if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
  if (!oneColumn) {
    const QString refusal = ExportRefusal(config_, session_->user().name, [](int perm, int oper) {
      return params::mdlSystem::IsOperDenied(perm, oper);
    });
    if (!refusal.isEmpty()) {
      platform::Warn(refusal);
      return;
    }
  }
  grid::GridExportRequest r;
  r.mode = oneColumn ? grid::GridExportRequest::Mode::Column : grid::GridExportRequest::Mode::All;
  r.window = this;
  r.grid = grdPage_->model();
  r.caption = config_.caption;
  r.formName = config_.formName;
  r.groupTable = config_.tableGroup;
  r.mainTable = config_.tableName;
  r.propTables = PropCopyTables(colProp_);
  r.rightId = config_.msgID;
  grid::ExportGrid(r);
}

void frmDocument::importRows(int kind) {
  grid::GridImportRequest r;
  r.mode = kind == 0   ? grid::GridImportRequest::Mode::Records
           : kind == 1 ? grid::GridImportRequest::Mode::TableGroup
                       : grid::GridImportRequest::Mode::Table;
  r.window = this;
  r.parentID = CurrentGroupId();
  r.gridType = config_.gridType;
  r.groupTable = config_.tableGroup;
  r.table = config_.tableName;
  r.propTables = PropCopyTables(colProp_);
  r.caption = windowTitle();
  r.msgID = ListRight(config_);
  // A balance or total comes only from the records its after-save rule
  // counts; an approval or audit only from its flow.
  const QString table = config_.tableName;
  r.computed = [table](const QString& column) {
    return fieldrules::IsComputedColumn(table, column) || recordeditor::IsFlowColumn(column);
  };
  // A merge changes records: through their writer.
  if (r.mode == grid::GridImportRequest::Mode::Records) r.recordRules = recordWriter().BatchRules();
  QPointer<frmDocument> self(this);
  r.imported = [self](const QList<qint64>&) {
    if (self) self->LoadMainGrid(self->GetSqlContent());
  };
  grid::ImportRows(r);
}

void frmDocument::deleteRecords(bool blankNames) {
  if (IsReadOnlyList(config_)) return;
  if (blankNames) {
    records::ObjectDelNull(*session_, ListRight(config_), *grdPage_->model(), config_.tableName);
    return;
  }
  records::DeleteRequest d;
  d.gridType = config_.gridType;
  d.msgID = ListRight(config_);
  d.table = config_.tableName;
  const auto writer = std::make_shared<recordeditor::RecordWriter>(recordWriter());
  d.lock = [this, writer](qint64 id) { return writer->LockRefusalOf(session_->db(), id); };
  records::ObjectDel(*session_, d, *grdPage_->model());
}

void frmDocument::ButtonClick(const QString& key) {
  const TopAction a = ButtonAction(key);
  switch (a.command) {
    case TopCommand::None:
      return;
    case TopCommand::Accrue:
      LoadMainGrid({});
      return;
    case TopCommand::Add:
      ObjectAddDelEx(2);
      return;
    case TopCommand::AddLike:
      ObjectAddDelEx(8);
      return;
    case TopCommand::Edit:
      ObjectAddDelEx(3);
      return;
    case TopCommand::Delete:
      deleteRecords(false);
      return;
    case TopCommand::DelNull:
      // The same rights as the menu's delete of blank records.
      WinCmdMsg(1138, QString(), QString());
      return;
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::Command:
      WinCmdMsg(a.commandId, QString(), QString());
      return;
    case TopCommand::GotoPos: {
      if (IsReadOnlyList(config_)) return;
      // Top, up, down and bottom move the record and store the list's order.
      static const QStringList moves{QStringLiteral("top"), QStringLiteral("up"), QStringLiteral("down"),
                                     QStringLiteral("bottom")};
      if (moves.contains(a.word) && params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 3)) return;
      grid::mdlGridEx::GridGotoPos(*grdPage_, a.word, session_->db(), config_.tableName);
      return;
    }
    case TopCommand::PrintPreview:
      if (shell::mdlNav::Services().showReport) shell::mdlNav::Services().showReport(-1, true);
      else shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("打印"));
      return;
    case TopCommand::Design:
      if (params::mdlSystem::IsOperDenied(config_.msgID, 6)) {
        platform::Warn(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
        return;
      }
      {
        shell::DesignerRequest design;
        design.objID = config_.gridType;
        design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
        design.dftRptTable = QStringLiteral("DBTblDftRpt");
        shell::OpenDesigner(this, design);
      }
      return;
    case TopCommand::Find: {
      fields::SqlCondition c = GetSqlContent();
      // An empty search lists every record of the scope, whatever group is selected.
      if (c.isEmpty()) c.text = QStringLiteral(" and 1=1");
      LoadMainGrid(c);
      return;
    }
    case TopCommand::AdvSearch:
      ProcAdvSearch(0);
      return;
    case TopCommand::AdvSearchFind:
      ProcAdvSearch(1);
      return;
    case TopCommand::Exit:
      closeWindow();
      return;
    case TopCommand::ProjectHistory:
      // The project picked lists the assets issued to it (SetControlText).
      curField_ = QStringLiteral("projname");
      records::OpenListPicker(this, *this, records::PickFromList4139());
      return;
    case TopCommand::BatchSubmit:
      if (records::RunBatchApproval(this, *session_, config_.authState, config_.caption, *grdPage_->model(),
                                    config_.gridType, config_.tableName)) {
        // The navigation entry shown (its approval view) is read again.
        if (QTreeWidgetItem* node = treeNavigate_->currentItem()) onNavigationClicked(node);
        else LoadMainGrid({});
      }
      return;
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable:
    case TopCommand::DateRange:
      ButtonMenuClick(key);
      return;
  }
}

void frmDocument::ButtonMenuClick(const QString& key) {
  const TopAction a = MenuItemAction(key);
  switch (a.command) {
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::AdvSearch:
      ButtonClick(key);
      return;
    case TopCommand::ProjectHistory: {
      // The project named in the search value: the assets issued to it.
      const QList<qint64> ids =
          ParseIdList(records::GetProjEquipIDs(session_->db(), cmbValue_->currentText().trimmed()));
      const QString in = IdInPiece(QStringLiteral("ID"), ids);
      LoadMainGrid({in.isEmpty() ? QStringLiteral(" and 1=0") : in, {}});
      return;
    }
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable: {
      if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
      const QString refusal = ImportRefusal(session_->user().name, [](int perm, int oper) {
        return params::mdlSystem::IsOperDenied(perm, oper);
      });
      if (!refusal.isEmpty()) {
        platform::Warn(refusal);
        return;
      }
      importRows(a.command == TopCommand::ImportGroup ? 1 : 2);
      return;
    }
    case TopCommand::DateRange: {
      const std::optional<params::DateRange> range =
          params::MenuPresetRange(a.word, platform::Clock::instance().now().date(), params::DayTimeStart());
      if (!range) return;
      dtpStart_->setDate(range->start.date());
      dtpEnd_->setDate(range->end.date());
      LoadMainGrid(GetSqlContent());
      return;
    }
    default:
      return;
  }
}

ListModuleCall frmDocument::moduleCall() const {
  return ListModuleCall{session_.get(), config_.tableName, config_.gridType, currentRowId(), ListRight(config_)};
}

void frmDocument::loadReportFiles() {
  rptFileName_ = config_.rptFileName;
  cmbFile_->clear();
  cmbFile_->setEditText(rptFileName_);
  if (sys_)
    for (const ReportTemplate& t : ReportTemplates(*sys_, config_.gridType)) cmbFile_->addItem(t.fileName, t.id);
  if (cmbFile_->count() > 0) {
    // The template chosen last time; one past the end takes the last.
    const int saved = core::mdlReg::ReadAppSetting(
                          config_.formName + QStringLiteral("cmbFile") + QString::number(config_.gridType), 0)
                          .toInt();
    cmbFile_->setCurrentIndex(std::clamp(saved, 0, cmbFile_->count() - 1));
    rptFileName_ = cmbFile_->currentText();
  }
  // Only the list of grid type 4247 prints from here (as an Excel export);
  // every other list hides the button and its templates.
  QAction* print = tbrTop_[0]->findChild<QAction*>(QStringLiteral("PrintPreview"), Qt::FindDirectChildrenOnly);
  if (config_.gridType == 4247) {
    if (print) print->setText(QStringLiteral("导出Excel"));
    cmbFile_->setVisible(print && print->isVisible());
  } else {
    if (print) print->setVisible(false);
    for (QAction* a : tbrTop_[0]->actions())
      if (tbrTop_[0]->widgetForAction(a) == cmbFile_) a->setVisible(false);
  }
}

}  // namespace doclist
