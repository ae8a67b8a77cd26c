// The report browser's templates and settings: the template list, the print
// hand-off to the template window, the settings button's drop-down.

#include "reports/ui/frmReport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTabWidget>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "finder/ui/dlgInput.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "reports/ReportDates.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportJob.h"
#include "reports/ReportLog.h"

namespace reports {

namespace {
const QString kPrintDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const ModuleLog kPrintLog(QStringLiteral("frmReport"));
}  // namespace

void frmReport::ButtonMenuClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("rptdesign")) ProcPrintPreview(1);
  else if (k == QLatin1String("set")) openTemplateTypes(QString());
  else if (k == QLatin1String("dftrpt")) openTemplateTypes(QString::number(anlyType_) + QLatin1Char('K'));
  else if (k == QLatin1String("setbc")) setBusinessDay();
  else if (k == QLatin1String("settipdays")) setTipDays();
  else ApplyDatePreset(key);
}

// The template lists of the reports (the type setting of the report tree),
// on the current report when one is named.
void frmReport::openTemplateTypes(const QString& key) {
  auto* w = new dictionaries::ui::dlgTypeSet(mdlRpt::MainWindow());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(28, key);
  w->show();
}

void frmReport::setBusinessDay() {
  finder::dlgInput box({dbs_.account, dbs_.system, params::gUserName}, mdlRpt::MainWindow());
  const QString current = core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
  box.Init(6, current);
  core::Modal::Exec(box);
  if (box.mRet != 1) return;
  const QString entry = box.Text().trimmed();
  if (!ReadDayTimeStart(entry)) {
    platform::Warn(kBadTimeMessage);
    return;
  }
  // From now on every report window's day runs from this time, this one's at once.
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), entry);
}

void frmReport::setTipDays() {
  if (!def_ || !dbs_.system) return;
  const std::optional<QString> answer = platform::InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"),
                                                           QString::number(def_->ReminderDays()));
  if (!answer || answer->trimmed().isEmpty()) return;
  bool ok = false;
  const int days = answer->trimmed().toInt(&ok);
  if (!ok || days < 0) {
    kPrintLog.Error(QStringLiteral("tbrTop_ButtonClick"), *answer, QStringLiteral("提醒天数不是整数"));
    return;
  }
  // The report is not run again: the new days count from its next run.
  if (!StoreTipDays(*dbs_.system, tableName_, def_->ID, days)) {
    platform::Warn(QStringLiteral("保存失败"));
    return;
  }
  def_->TipDays = days;
}

void frmReport::loadTemplates() {
  const QSignalBlocker block(cmbFile_);
  cmbFile_->clear();
  rptFileName_.clear();
  if (!def_ || !dbs_.system) return;
  const int stored = core::mdlReg::ReadAppSetting(TemplateChoiceSetting(def_->ID), 0).toInt();
  const ReportTemplateList t = LoadTemplateList(*dbs_.system, def_->ID, def_->RptFileName, stored);
  for (int i = 0; i < t.names.size(); ++i) cmbFile_->addItem(t.names[i], t.ids[i]);
  if (t.chosen >= 0) cmbFile_->setCurrentIndex(t.chosen);
  else {
    cmbFile_->addItem(t.fileName);
    cmbFile_->setCurrentIndex(0);
  }
  rptFileName_ = t.fileName;
}

QString frmReport::groupFolderText() const {
  // The report's group node; a report two levels down takes its top group.
  const dictionaries::IndexTree& tree = tree_->tree();
  if (dictionaries::Node* node = tree.Find(QString::number(anlyType_) + QLatin1Char('K'))) {
    dictionaries::Node* group = dictionaries::IndexTree::ChildCount(node) > 0 ? node : dictionaries::IndexTree::Parent(node);
    if (group && dictionaries::IndexTree::NodeTag(group).toInt() == 2 && dictionaries::IndexTree::Parent(group))
      group = dictionaries::IndexTree::Parent(group);
    if (group) {
      QString text = dictionaries::IndexTree::Text(group);
      if (text.endsWith(QLatin1String("[*]"))) text.chop(3);  // a reminder mark is no part of the folder
      return text;
    }
  }
  if (def_ && def_->ParentID != 0 && dbs_.system)
    if (auto parent = LoadAnlyDefinition(*dbs_.system, tableName_, def_->ParentID)) return parent->Name;
  return {};
}

QString frmReport::templatePath() const {
  const QString file = rptFileName_.isEmpty() ? kDefaultTemplate : rptFileName_;
  return GetRptFileName(GetRptFolder(core::gDftPathRpt, groupFolderText()), file);
}

bool frmReport::templateExists(const QString& path) const {
  if (!path.isEmpty() && QFileInfo::exists(path)) return true;
  platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"));
  return false;
}

void frmReport::ProcPrintPreview(int kind) {
  // The chart tab prints its chart, whichever command asked.
  if (tabRpt_->currentIndex() == 0 && tabRpt_->tabBar()->isVisible()) {
    ProcPrintChart();
    return;
  }
  if (!def_ || !dbs_.account) return;
  if (kind == 0 && !result_) {
    platform::Info(QStringLiteral("请先查询报表"));
    return;
  }
  const QString path = templatePath();
  if (!templateExists(path)) return;
  // Frames without date pickers hand over no period.
  const int frame = def_->SqlConType;
  const bool dated = frame == 0 || frame == 2 || frame == 3 || frame == 4;
  const ConditionFrame values = CurrentFrame();
  const QString begin = dated ? values.start.toString(kPrintDateFormat) : QString();
  const QDateTime end = dated ? values.end : QDateTime();
  const HandOffParms h = BuildPrintParms(*dbs_.account, anlyParms_, begin, end, params::gUserName);
  if (!h.ok) {
    kPrintLog.Error(QStringLiteral("ProcPrintPreview"), path, h.error);
    platform::Warn(h.error);
    return;
  }
  ReportJob job(path);
  job.SetSources(dbs_.system, dbs_.account);
  job.SetRecordsets(nullptr, result_);
  job.SetHeader(BuildHeaderRow(*dbs_.account, begin, end, params::gUserName, platform::Today(),
                               ReportTotalsOf(*grid_->model(), def_->GridType)));
  // The preview keeps its own copy of the grid as shown: a later run or
  // preview of this window leaves it whole.
  job.SetParms(h.parms, def_->Name, std::shared_ptr<const grid::FlexGridModel>(PrintGridOf(*grid_->model())));
  if (kind == 1) job.Design(false);
  else job.Preview(false);
}

void frmReport::ProcPrintChart() {
  const QString path = templatePath();
  if (!templateExists(path)) return;
  const QImage chart = chartView_->grab().toImage();
  ReportJob job(path);
  job.SetSources(dbs_.system, dbs_.account);
  job.SetPicture(chart);
  const JobResult r = job.Print();
  if (r.outcome != JobOutcome::Printed) kPrintLog.Error(QStringLiteral("ProcPrintChart"), path, r.error);
}

}  // namespace reports
