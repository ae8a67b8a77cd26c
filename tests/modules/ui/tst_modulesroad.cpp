// The equipment, contract and staff modules through the program's own
// windows, on the single-user set and on a network set of the PostgreSQL
// server: the tools menu's 物资管理 opens the module page, its icons open the
// lists, records and their detail rows are entered in the record editor box
// by box, and what the after-save rules keep follows. Each step saves the
// window under test-artifacts/modules.

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QImage>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolBar>
#include <QTabBar>
#include <QtTest>

#include "app/InstallServices.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/DbGlobals.h"
#include "core/mdlReg.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/ListMenus.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "finder/ui/dlgRelOrder.h"
#include "modules/DailyRecalc.h"
#include "modules/ui/dlgWzdGZ.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "doclist/ListModuleHooks.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "app/AccountSessions.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "records/ui/PictureListView.h"
#include "reports/ui/frmReport.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"
#include "grid/ui/FlexGrid.h"

using recordeditor::ui::dlgInputEx;
using shelltest::ShellFixture;

namespace {

// A picture of one colour saved in `dir`, as the photo a user picks.
QString SavedPhoto(const QTemporaryDir& dir, const QString& name, const QString& colour) {
  QImage img(120, 160, QImage::Format_RGB32);
  img.fill(QColor(colour));
  const QString path = dir.filePath(name);
  return img.save(path) ? path : QString();
}

// 物资管理 › 员工资料 › the employee › 照片: the staff list with that employee
// current, the photo box and the photo toolbar; null where the road stopped.
struct StaffPhotoTab {
  doclist::frmDocument* list = nullptr;
  QLabel* picture = nullptr;
  QToolBar* bar = nullptr;
  // A click on the visible button `key` (Open, Preview) of the toolbar.
  bool press(const QString& key) const {
    QAction* a = bar ? bar->findChild<QAction*>(key) : nullptr;
    if (!a || !a->isVisible()) return false;
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    return true;
  }
};

StaffPhotoTab OpenStaffPhotoTab(const QString& code) {
  StaffPhotoTab t;
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !modroad::ClickIcon(page, QStringLiteral("1312K"), true)) return t;
  t.list = modroad::ListOf(7);
  if (!t.list || !modroad::ClickRecord(*t.list, code) || !modroad::ClickTab(*t.list, QStringLiteral("照片"))) return t;
  t.picture = t.list->findChild<QLabel*>(QStringLiteral("picPhoto"));
  if (t.picture && t.picture->isVisible()) t.bar = t.picture->parentWidget()->findChild<QToolBar*>(QStringLiteral("tbrProp"));
  return t;
}

// A user of the set with the administrator's rights but `perm` on the
// commands whose codes are listed ("'1714', '1308'").
bool AddUserLike(int id, const QString& name, const QString& password, const QString& codes, const QString& perm) {
  return ShellFixture::addUser(id, name, password) &&
         ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (ID, UserID, RoleID, PermString, IsRpt, PermID) "
                                           "Select ID + %1, %2, RoleID, PermString, IsRpt, %2 From Sys_Permission "
                                           "Where UserID = 2")
                                .arg(id * 10000)
                                .arg(id)) &&
         ShellFixture::exec(QStringLiteral("Update Sys_Permission Set PermString = ? Where UserID = %1 "
                                           "And RoleID In (Select ID From Sys_Roles Where Code In (%2))")
                                .arg(id)
                                .arg(codes),
                            {perm});
}

// 用户登录 from the main window with the login answered.
bool LoginAs(const QString& user, const QString& password) {
  ShellFixture::answerLogin(user, password);
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  return params::gUserName == user;
}

// The cases after a clerk's work as Admin, whatever happened in it.
auto BackToAdmin() {
  return qScopeGuard([] {
    if (params::gUserName != QLatin1String("Admin")) LoginAs(QStringLiteral("Admin"), QString());
  });
}

QString RoadText(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toString();
}
double RoadNumber(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toDouble();
}
QDate RoadDate(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toDateTime().date();
}

// One field of an entry form as the user fills it.
struct Entry {
  enum How { Type, Choose, Tick } how;
  const char* field;
  const char* text;
};

// One after-save rule fired from the program: the list opened by its icon,
// the record chosen, the tab (empty: the record itself is opened for
// changing), the form filled and saved, and what the rule leaves.
struct RuleStep {
  const char* name;
  const char* icon;     // page 18's icon (related list when `related`), or page 311's
  int page;             // 18 or 311
  bool related;
  int list;             // the list window's module or record type
  const char* code;     // the record chosen in it
  const char* tab;
  QList<Entry> entries;
  const char* check;    // a statement giving the values compared, "/" between
  const char* expected;
  const char* codeKey = "Code";  // the list's column holding `code`
  int answers = 0;               // questions of the save answered Yes
};

const Entry::How T = Entry::Type;
const Entry::How C = Entry::Choose;
const Entry::How K = Entry::Tick;

// The records the steps work under, as another desk left them.
const char* const kMasters[] = {
    "Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, BeginDate, UseYears, WXPeriod, BYPeriod, UseState, "
    "BillMan, BGMan) Values (9101, 'A100', '起重机', 1, 1, 100, '2023-01-01 00:00:00', 10, 6, 3, '完好', '李四', '李四')",
    "Insert Into Equip_DBM (ID, BillCode, BillDate) Values (9201, 'DB001', '2024-03-01 00:00:00')",
    "Insert Into Equip_FYM (ID, BillCode, TJDate, RYFY, QGF) Values (9301, 'FT001', '2024-03-01 00:00:00', 100, 30)",
    "Insert Into Equip_FY (ID, PID, ObjID) Values (9302, 9301, 9101)",
    "Insert Into Equip_FY (ID, PID, ObjID) Values (9303, 9301, 9101)",
    "Insert Into Equip_FY (ID, PID, ObjID) Values (9304, 9301, 9101)",
    "Insert Into Equip_LSM (ID, CWCode, BillDate, tblName, ObjIDList) Values (9401, 'V9401', '2024-03-01 00:00:00', "
    "'EquipMent', '9101')",
    "Insert Into HT_XMB (ID, Code, Name) Values (9601, 'XM01', '一号工程')",
    "Insert Into HTB (ID, Code, Name, TotalPrice, AuthMoney, XMID, XMName) Values (9501, 'HT01', '办公楼合同', 100000, 0, "
    "9601, '一号工程')",
    "Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney, SSMoney) Values (9502, 9501, '进度款', 0, 0)",
    "Insert Into HT_YZB (ID, Code, Name, YZState) Values (9701, 'S01', '合同章', '正常')",
    "Insert Into HT_SB (ID, Code, Name) Values (9801, 'SB01', '塔吊')",
    "Insert Into HT_GCB (ID, Code, Name) Values (9851, 'GC01', '土方')",
    "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (9901, 'E901', '赵六', '前厅部')",
    "Insert Into RS_DAB (ID, Code, Name) Values (9911, 'DA01', '赵六档案')",
    "Insert Into Pub_Customer (ID, Code, Name) Values (9921, 'C901', '甲公司')",
    "Insert Into Crm_SaleSvc (ID, Code, Name, AZDate) Values (9931, 'SV01', '空调', '2023-06-01 00:00:00')",
    "Insert Into Pub_Vender (ID, Code, Name) Values (9941, 'V901', '乙公司')",
};

const QList<RuleStep>& RuleSteps() {
  static const QList<RuleStep> steps{
      // Equipment (the asset register, module 5).
      {"EQUIP_BY 保养", "1714K", 18, false, 5, "A100", "保养记录", {{T, "BYDate", "2024-03-01"}},
       "Select BYDateN From EquipMent Where ID = 9101", "2024-06-01"},
      {"EQUIP_IO 出库", "1714K", 18, false, 5, "A100", "出入登记", {{T, "JCDate", "2024-03-02"}, {T, "ZCIOType", "出库"}},
       "Select UseState From EquipMent Where ID = 9101", "出库"},
      {"EQUIP_DBGL 调拨", "1714K", 18, false, 5, "A100", "调拨记录",
       {{T, "DBDate", "2024-03-02"}, {T, "NewDepartment", "器材科"}, {T, "NewBGMan", "王五"}, {T, "NewAddress", "二号库"},
        {T, "NewTeam", "一班"}, {T, "NewProjName", "一号工程"}},
       "Select BGMan, UseDepartment, Address, UseTeam, ProjName From EquipMent "
       "Where ID = 9101",
       "王五/器材科/二号库/一班/一号工程"},
      {"EQUIP_SG 事故", "1714K", 18, false, 5, "A100", "事故记录",
       {{T, "SGDate", "2024-03-02"}, {T, "TJFY", "100"}, {T, "SGSHMoney", "50"}},
       "Select SGSumFY From EQUIP_SG Where ObjID = 9101", "150"},
      {"EQUIP_DAYS 运行天数", "1714K", 18, false, 5, "A100", "运行天数",
       {{T, "MonthN", "2024-02-01"}, {T, "ZDDays", "25"}, {T, "CQDays", "20"}, {T, "WXDays", "5"}, {T, "Amount", "100"},
        {T, "LJYZHours", "200"}, {T, "YHED", "60"}, {T, "Price", "8"}, {T, "PriceED", "30"}},
       "Select PerCQ, YHYX, JCRY, JCJE, YZMoney From Equip_Days Where ObjID = 9101",
       "0.8/0.5/20/160/6000"},
      {"EQUIP_ZJDETAIL 计提", "1714K", 18, false, 5, "A100", "折旧明细",
       {{T, "ZJDate", "2024-03-01"}, {T, "CurMonthZJVal", "12.5"}},
       "Select Count(*) From Equip_FY Where PID = 9301 And FYLY Is Not Null", "0"},
      {"EQUIP_FYM 费用分摊", "6046K", 18, false, 6046, "FT001", nullptr, {{T, "RYFY", "100"}},
       "Select FYLY, IOType, QGF From Equip_FY Where ID = 9303", "费用分摊/-1/10", "BillCode"},
      {"EQUIP_DBAUTH 调拨审批", "6049K", 18, false, 6049, "DB001", "审批记录", {{T, "AuthResult", "通过"}},
       "Select AuthResult, FlowCurNo, FlowCurStep, AuthMan From Equip_DBM Where ID = 9201",
       "通过/1/初审/Admin", "BillCode"},
      {"EQUIP_LSM 记账凭证", "5104K", 18, false, 5104, "V9401", nullptr, {{T, "Remark", "已记账"}},
       "Select CWFlag From EquipMent Where ID = 9101", "1", "CWCode"},
      {"EQUIP_ZCJJ 资产交接", "6048K", 18, false, 6048, nullptr, nullptr,
       {{T, "BillDate", "2024-03-03"}, {T, "OldBillMan", "李四"}, {T, "NewBillMan", "钱七"}},
       "Select BillMan From EquipMent Where ID = 9101", "钱七"},
      // Contracts (module 82) on page 311.
      {"HT_SFJH 计划", "1491K", 311, false, 82, "HT01", "收付款计划",
       {{T, "SFKName", "进度款"}, {T, "YSDate", "2024-04-01"}, {T, "YSMoney", "30000"}},
       "Select YSMoney From HT_SFB Where ID = 9502", "30000"},
      {"HT_SFB 计划收款", "1491K", 311, false, 82, "HT01", "计划收付款",
       {{T, "SFKName", "进度款"}, {T, "SSDate", "2024-03-04"}, {T, "SSMoney", "20000"}},
       // The plan list of the box is the editor's; the plan's amount unknown, the
       // editor asks whether the receipt above it stands.
       "Select YiShouMoney, WSFMoney From HT_SFJH Where ObjID = 9501", "20000/10000", "Code", 1},
      {"HT_SKB 收款", "1491K", 311, false, 82, "HT01", "收款登记", {{T, "SSDate", "2024-03-04"}, {T, "SSMoney", "30000"}},
       "Select SumYSMoney, SumWSMoney From HTB Where ID = 9501", "30000/70000"},
      {"HT_FKB 付款", "1491K", 311, false, 82, "HT01", "付款申请",
       {{T, "FKDate", "2024-03-04"}, {T, "FKFBF", "10000"}, {T, "FKCLF", "5000"}},
       "Select FKMoneySJ From HT_FKB Where ObjID = 9501", "15000"},
      {"HT_FPGL 发票", "1491K", 311, false, 82, "HT01", "发票登记", {{T, "KPDate", "2024-03-04"}, {T, "KPMoney", "40000"}},
       "Select SumKPMoney, CurMonKP From HTB Where ID = 9501", "40000/40000"},
      {"HT_COST 成本", "1491K", 311, false, 82, "HT01", "成本登记", {{T, "CBDate", "2024-03-04"}, {T, "CBMoney", "40000"}},
       "Select SumCost, LR, LRL From HTB Where ID = 9501", "40000/60000/60"},
      {"HT_PRODUCT 产品", "1491K", 311, false, 82, "HT01", "产品明细", {{T, "Name", "钢材"}, {T, "SumP", "45000"}},
       "Select SumCost, LR From HTB Where ID = 9501", "45000/55000"},
      {"HT_CBF 成本分解", "1491K", 311, false, 82, "HT01", "成本分解", {{T, "RGF", "1000"}, {T, "CLF", "2000"}, {T, "FBF", "3000"}},
       "Select SumRGF, SumCost, LR From HTB Where ID = 9501", "1000/6000/94000"},
      {"HT_YJS 预结算", "1491K", 311, false, 82, "HT01", "预结算",
       {{T, "JSDate", "2024-03-04"}, {T, "JSMoney", "50000"}, {T, "GCJSQK", "部分结算"}},
       "Select SumJSMoney, SumWJSMoney, GCJSQK From HTB Where ID = 9501", "50000/50000/部分结算"},
      {"HT_JSGL 决算", "1491K", 311, false, 82, "HT01", "决算登记",
       {{T, "BookinDate", "2024-03-04"}, {T, "CusVal1", "12"}, {T, "CusVal2", "34"}},
       "Select CusVal1, CusVal2 From HTB Where ID = 9501", "12/34"},
      {"HT_CLGY 材料供应", "1491K", 311, false, 82, "HT01", "材料供应",
       {{T, "CLDate", "2024-03-04"}, {C, "CLGY", "有"}, {T, "SumP", "800"}},
       "Select CLGY, SumCLCB From HTB Where ID = 9501", "有/800"},
      {"HT_CBG 变更", "1491K", 311, false, 82, "HT01", "合同变更", {{T, "BGDate", "2024-03-04"}},
       "Select BGDate From HTB Where ID = 9501", "2024-03-04"},
      {"HT_GD 归档", "1491K", 311, false, 82, "HT01", "合同归档", {{T, "GDDate", "2024-03-04"}, {T, "GDCode", "GD-01"}},
       "Select GDCode From HTB Where ID = 9501", "GD-01"},
      {"HT_SCS 审查", "1491K", 311, false, 82, "HT01", "审查人员", {{T, "EmpMan1", "张三"}, {T, "EmpMan2", "李四"}},
       "Select AuthManList From HTB Where ID = 9501", "张三|李四|||||"},
      {"HT_ZLZW 资料", "1491K", 311, false, 82, "HT01", "合同资料", {{T, "ZLCode", "B02"}},
       "Select ZLList From HTB Where ID = 9501", "B02"},
      {"HT_XMJS 验收", "1491K", 311, false, 82, "HT01", "项目验收", {{T, "AuthResult", "通过"}},
       "Select Count(*) From HTB Where ID = 9501 And (WGState Is Null Or WGState = '')", "1"},
      {"OA_AUTH 审批", "1491K", 311, false, 82, "HT01", "审批记录",
       {{T, "AuthDate", "2024-03-04"}, {T, "AuthResult", "通过"}, {T, "FlowState", "已审结"}, {T, "FlowCurStep", "总经理"}},
       "Select AuthResult, FlowState, FlowCurStep From HTB Where ID = 9501", "通过/已审结/总经理"},
      {"HT_JDGL 进度", "1491K", 311, false, 82, "HT01", "工程进度",
       {{T, "JDDate", "2024-03-04"}, {T, "SDate", "2024-01-10"}, {T, "EDate", "2024-03-01"}, {T, "GCState", "竣工"},
        {T, "PerExec", "100"}, {T, "CurExec", "5000"}, {T, "CurCont", "3"}, {T, "LJCont", "9"}},
       "Select GCState, PerExec, SumCont, SumExec From HTB Where ID = 9501", "竣工/100/9/5000"},
      {"HT_FJ_GZZB 周报", "1491K", 311, false, 82, "HT01", "工作周报",
       {{T, "JDDate", "2024-03-05"}, {T, "SDate", "2024-01-05"}, {T, "GCState", "施工"}, {T, "PerExec", "90"}},
       "Select GCState, PerExec, SumExec From HTB Where ID = 9501", "施工/90/5000"},
      {"HTB 合同", "1491K", 311, false, 82, "HT01", nullptr, {{T, "AuthMoney", "120000"}},
       "Select SumWJSMoney, SumWSMoney From HTB Where ID = 9501", "70000/90000"},
      {"HT_XMB 项目", "1220K", 311, false, 4139, "XM01", nullptr, {{T, "HTCust1", "建设局"}},
       "Select HTCust1 From HTB Where ID = 9501", "建设局"},
      // A new issue is an issue in progress (its kind and state preset and
      // locked): the seal is lent only once the issue is done.
      {"HT_FJ_YZSP 印章", "4022K", 311, false, 4022, "S01", "印章借用",
       {{T, "YZCode", "S01"}, {T, "DepartMent", "工程部"}, {T, "JCDate", "2024-03-04"}, {T, "LYMan", "张三"},
        {T, "projname", "一号工程"}},
       "Select S.ZCIOType, S.JCState, S.LYMan, Y.YZState From HT_FJ_YZSP S, HT_YZB Y Where Y.ID = 9701 And S.YZCode = Y.Code",
       "出库/进行中/张三/正常"},
      {"HT_SBJS 设备结算", "4262K", 311, false, 4262, "SB01", "设备结算",
       {{T, "JSDate", "2024-03-04"}, {T, "BQAmount", "2"}, {T, "BQSumP", "200"}, {T, "SumJS", "200"}},
       "Select TotalPrice From HT_SB Where ID = 9801", "200"},
      {"HT_FKMX 付款明细", "4023K", 311, false, 4023, "GC01", "付款明细", {{T, "CusVal1", "10"}, {T, "CusVal2", "5"}},
       "Select CusVal1, CusVal2 From HT_GCB Where ID = 9851", "10/5"},
      // Staff, customers and vendors.
      {"RS_DDGL 调动", "1312K", 18, true, 7, "E901", "调动记录",
       {{T, "ddDate", "2024-03-04"}, {T, "NewDepartment", "财务部"}, {T, "NewHeadShip", "主管"}},
       "Select NewDepartMent, HeadShip From RS_Employee Where ID = 9901", "财务部/主管"},
      {"RS_KQB 考勤", "1312K", 18, true, 7, "E901", "考勤记录",
       {{T, "TXDate", "2024-03-02"}, {T, "JBDays", "3"}, {T, "TXDays", "1"}},
       "Select HSTxDays From RS_Employee Where ID = 9901", "2"},
      {"RS_DAIO 档案借阅", "7030K", 18, true, 7030, "DA01", "档案借阅",
       {{T, "JCDate", "2024-03-04"}, {T, "ZCIOType", "借出"}, {T, "EmpMan", "张三"}},
       "Select ZCIOType, JYManL From RS_DAB Where ID = 9911", "借出/张三"},
      {"CRM_NOTE 联系", "1242K", 18, true, 2, "C901", "联系记录", {{T, "RelDate", "2024-03-01"}},
       "Select LastRelDate From Pub_Customer Where ID = 9921", "2024-03-01"},
      {"CRM_SALEBY 一保", "2075K", 18, true, 2075, "SV01", "一保记录", {{T, "BYDate1", "2024-02-20"}},
       "Select BYDate1 From Crm_SaleSvc Where ID = 9931", "2024-02-20"},
      {"CRM_SALEBY2 二保", "2075K", 18, true, 2075, "SV01", "二保记录", {{T, "BYDate2", "2024-02-21"}},
       "Select BYDate2 From Crm_SaleSvc Where ID = 9931", "2024-02-21"},
      {"VEN_GRADE 评级", "1243K", 18, true, 1, "V901", "供应商评级",
       {{T, "GradeDate", "2024-03-01"}, {T, "Grade0", "5"}, {T, "Grade1", "4"}},
       "Select SumGrade From Pub_Vender Where ID = 9941", "9"},
  };
  return steps;
}

// A stored value as the check compares it: dates by their day, numbers
// without trailing zeros.
QString Shown(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
  QString text = v.userType() == qMetaTypeId<core::Decimal>() ? v.value<core::Decimal>().toString() : v.toString();
  if (text.size() >= 19 && text[4] == QLatin1Char('-') && text[10] == QLatin1Char(' ')) return text.left(10);
  bool number = false;
  const double d = text.toDouble(&number);
  if (number) return QString::number(d, 'g', 12);
  return text;
}

// The grid's data row holding `text` in column `key`; -1 when none.
int RowOfText(grid::FlexGrid& g, const QString& key, const QString& text) {
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == text) return r;
  return -1;
}

// The report browser on the screen; nullptr when none shows.
reports::frmReport* ShownReportBrowser() {
  reports::frmReport* browser = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* r = qobject_cast<reports::frmReport*>(w); r && r->isVisible()) browser = r;
  return browser;
}

// The browser's date presets stepped down to 本月至今 with the keyboard.
bool ChooseMonthSoFar(reports::frmReport& browser) {
  auto* preset = browser.findChild<QComboBox*>(QStringLiteral("cmbPreset"));
  if (!preset) return false;
  preset->setFocus();
  const int wanted = preset->findText(QStringLiteral("本月至今"));
  if (wanted <= 0) return false;
  while (preset->currentIndex() < wanted) QTest::keyClick(preset, Qt::Key_Down);
  return true;
}

// The first row of a statement, its values shown and joined by "/".
QString RowShown(const QString& sql) {
  const core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(sql);
  if (!rs) return QStringLiteral("<") + core::gDbAdo->LastError() + QLatin1Char('>');
  if (rs->Eof()) return QStringLiteral("<no row>");
  QStringList values;
  for (int i = 0; i < rs->FieldCount(); ++i) values << Shown(rs->Field(i));
  return values.join(QLatin1Char('/'));
}

// Rows of a data table: each engine with each step's name.
template <typename Steps>
void AddStepRows(const Steps& steps) {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("step");
  for (int engine : {0, 1})
    for (int i = 0; i < steps.size(); ++i)
      QTest::newRow(qPrintable((engine ? QStringLiteral("pg/") : QStringLiteral("sqlite/")) +
                               QString::fromUtf8(steps[i].name)))
          << engine << i;
}

// The boxes of an entry form filled as the user fills them.
void FillEntries(dlgInputEx& e, const QList<Entry>& entries) {
  for (const Entry& x : entries) {
    const QString field = QString::fromLatin1(x.field);
    const QString text = QString::fromUtf8(x.text);
    const bool done = x.how == Entry::Choose ? modroad::ChooseField(e, field, text)
                      : x.how == Entry::Tick   ? modroad::TickField(e, field, text == QLatin1String("1"))
                                               : modroad::TypeField(e, field, text);
    QVERIFY2(done, qPrintable(field));
  }
}

// The purchase receipts of the vendor tests, as the bill window leaves them
// (`on`), or gone again: a receipt of 乙公司 with two goods, one of another
// vendor, one void receipt of 乙公司; the goods' stock as the warehouses hold
// it, and 乙公司's total of its live receipts.
bool VendorReceipts(bool on) {
  const char* const rows[] = {
      "Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, BillDate, Vender, CustomerCode, TotalPrice, FlagE) "
      "Values (9961, 'CGRK-9961', 31, 1, '2024-03-01 00:00:00', '乙公司', 'V901', 110, 0)",
      "Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, BillDate, Vender, CustomerCode, TotalPrice, FlagE) "
      "Values (9962, 'CGRK-9962', 31, 1, '2024-03-02 00:00:00', '丙公司', 'V902', 30, 0)",
      "Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, BillDate, Vender, CustomerCode, TotalPrice, FlagE) "
      "Values (9963, 'CGRK-9963', 31, 1, '2024-03-03 00:00:00', '乙公司', 'V901', 40, -1)",
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, CKName, IOType, Amount, Price, SumP) "
      "Values (99611, 'CGRK-9961', 'SP91', '矿泉水', '瓶', '吧台', 1, 24, 2.5, 60)",
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, CKName, IOType, Amount, Price, SumP) "
      "Values (99612, 'CGRK-9961', 'SP92', '毛巾', '条', '总仓库', 1, 10, 5, 50)",
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, CKName, IOType, Amount, Price, SumP) "
      "Values (99621, 'CGRK-9962', 'SP93', '拖鞋', '双', '总仓库', 1, 10, 3, 30)",
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, CKName, IOType, Amount, Price, SumP) "
      "Values (99631, 'CGRK-9963', 'SP94', '浴巾', '条', '总仓库', 1, 4, 10, 40)",
      "Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (99691, '总仓库', 'SP91', 100)",
      "Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (99692, '吧台', 'SP91', 18)",
      "Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (99693, '总仓库', 'SP92', 7)",
      "Update Pub_Vender Set TotalJE = 110, TotalWSFMoney = 110 Where ID = 9941",
  };
  const char* const gone[] = {
      "Delete From JXC_IOCKCJB Where ID > 99600 And ID < 99700",
      "Delete From JXC_IOCK Where ID > 9960 And ID < 9970",
      "Delete From JXC_CKCJB Where ID > 99690 And ID < 99700",
      "Update Pub_Vender Set TotalJE = 0, TotalWSFMoney = 0 Where ID = 9941",
  };
  for (const char* sql : on ? QList<const char*>(std::begin(rows), std::end(rows))
                            : QList<const char*>(std::begin(gone), std::end(gone)))
    if (!ShellFixture::exec(QString::fromUtf8(sql))) {
      qWarning("%s", sql);
      return false;
    }
  return true;
}

// The receipts above in place, 工具 › 物资管理 › 供应商管理 (the page's related
// icon), the vendor 乙公司 clicked and its tab of that caption chosen.
doclist::frmDocument* VendorTab(const QString& tab) {
  if (!VendorReceipts(true)) return nullptr;
  doclist::frmDocument* vendors = modroad::ListOnRecord(QStringLiteral("1243K"), true, 1, QStringLiteral("V901"));
  return vendors && modroad::ClickTab(*vendors, tab) ? vendors : nullptr;
}

}  // namespace

class TestModulesRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanupTestCase() { f_.reset(); }
  void anAssetsLife_data() { testsupport::AddEngineRows(); }
  void anAssetsLife();
  void aContractsMoneyAndItsAnalysis_data() { testsupport::AddEngineRows(); }
  void aContractsMoneyAndItsAnalysis();
  void accrualListAndRentalUnits_data() { testsupport::AddEngineRows(); }
  void accrualListAndRentalUnits();
  void aMemberTopUpRaisesTheBalance_data() { testsupport::AddEngineRows(); }
  void aMemberTopUpRaisesTheBalance();
  void quickFindMembersChangeInTheirForm_data() { testsupport::AddEngineRows(); }
  void quickFindMembersChangeInTheirForm();
  void topUpStoredAtMidnightAndOldBalanceShown_data() { testsupport::AddEngineRows(); }
  void topUpStoredAtMidnightAndOldBalanceShown();
  void recordsAddedFromThePageIcons_data() { testsupport::AddEngineRows(); }
  void recordsAddedFromThePageIcons();
  void anInspectionCarriesOutItsPlan_data() { testsupport::AddEngineRows(); }
  void anInspectionCarriesOutItsPlan();
  void aStaffMemberReachesTheStaffLists_data() { testsupport::AddEngineRows(); }
  void aStaffMemberReachesTheStaffLists();
  void everyRuleFromItsList_data();
  void everyRuleFromItsList();
  void newRowOnEveryDetailPage_data();
  void newRowOnEveryDetailPage();
  void assetVouchersMoveTheRegister_data();
  void assetVouchersMoveTheRegister();
  void ownTransferBillsOnlyWithoutTheRight_data() { testsupport::AddEngineRows(); }
  void ownTransferBillsOnlyWithoutTheRight();
  void assetMovementsReachTheRegistry_data() { testsupport::AddEngineRows(); }
  void assetMovementsReachTheRegistry();
  void recordPicturesFromTheirTabs_data() { testsupport::AddEngineRows(); }
  void recordPicturesFromTheirTabs();
  void assetFormBesideTheList_data() { testsupport::AddEngineRows(); }
  void assetFormBesideTheList();
  void vendorGoodsShowTheirStock_data() { testsupport::AddEngineRows(); }
  void vendorGoodsShowTheirStock();
  void toolbarRowOfATabWithoutToolbar_data();
  void toolbarRowOfATabWithoutToolbar();
  void photoPreviewOpenedAnotherRecordsPicture_data() { testsupport::AddEngineRows(); }
  void photoPreviewOpenedAnotherRecordsPicture();
  void vendorReceiptsWithTheirLines_data() { testsupport::AddEngineRows(); }
  void vendorReceiptsWithTheirLines();
  void assetTabWroteAnApprovedAsset_data() { testsupport::AddEngineRows(); }
  void assetTabWroteAnApprovedAsset();
  void autoScrapTakesEndedLivesInUse_data() { testsupport::AddEngineRows(); }
  void autoScrapTakesEndedLivesInUse();
  void lookOnlyClerkWritesNoAssetOrPayroll_data() { testsupport::AddEngineRows(); }
  void lookOnlyClerkWritesNoAssetOrPayroll();

 private:
  // The program of the engine, started once for the rules' rows.
  bool programOn(int engine);
  std::unique_ptr<ShellFixture> f_;
  int engine_ = -1;
};

bool TestModulesRoad::programOn(int engine) {
  if (f_ && engine_ == engine) return true;
  f_.reset();
  f_ = std::make_unique<ShellFixture>();
  engine_ = engine;
  if (!f_->start(engine) || !f_->loginAs(QStringLiteral("Admin"))) return false;
  shell::frmMain::Instance()->resize(1280, 800);
  for (const char* sql : kMasters)
    if (!ShellFixture::exec(QString::fromUtf8(sql))) {
      qWarning("%s", sql);
      return false;
    }
  return true;
}

// A contract entered on the contract page (工具 › 物资管理 › 合同管理): two
// receipts, a payment and a cost give its received, outstanding and profit
// totals; a plan instalment and its receipt show in the contract analysis
// of the page's report list.
void TestModulesRoad::aContractsMoneyAndItsAnalysis() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1212K")));
  QWidget* contracts = modroad::ShownPage(QStringLiteral("合同管理"));
  QVERIFY(contracts);
  QVERIFY(modroad::Shot(*main, QStringLiteral("10-contract-page.png"), engine));
  QVERIFY(modroad::ClickIcon(contracts, QStringLiteral("1491K")));
  doclist::frmDocument* list = modroad::ListOf(82);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));

  modroad::EditorAnswers editors;
  editors.then([](dlgInputEx& e) {
    QVERIFY(!modroad::FieldText(e, "Code").isEmpty());
    QVERIFY(modroad::TypeField(e, "Code", "HT-2024-01"));
    QVERIFY(modroad::TypeField(e, "Name", "办公楼工程合同"));
    QVERIFY(modroad::TypeField(e, "BillDate", "2024-03-01"));
    QVERIFY(modroad::TypeField(e, "BeginDate", "2024-03-01"));
    QVERIFY(modroad::TypeField(e, "EndDate", "2024-12-31"));
    QVERIFY(modroad::ChooseField(e, "HTSFType", "收款"));
    // The category brings its code.
    QVERIFY(modroad::ChooseField(e, "GCLB", "安装"));
    QCOMPARE(modroad::FieldText(e, "GCLBCode"), QStringLiteral("02"));
    QVERIFY(modroad::TypeField(e, "TotalPrice", "100000"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  const qint64 contract = ShellFixture::scalar("Select ID From HTB Where Code = 'HT-2024-01'").toLongLong();
  QVERIFY2(contract > 0, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*list, QStringLiteral("HT-2024-01")));

  // The contract's tabs come in three sets on a first tab row; choosing a
  // set shows its tabs on the second row.
  const auto captions = [](QTabBar* bar) {
    QStringList out;
    for (int i = 0; bar && i < bar->count(); ++i) out << bar->tabText(i);
    return out;
  };
  QTabBar* sets = list->PropTabBarM();
  QVERIFY(sets && sets->isVisible());
  QCOMPARE(captions(sets), (QStringList{"合同信息", "收付款", "执行与成本"}));
  QCOMPARE(captions(list->PropTabBar()),
           (QStringList{"基本资料", "合同变更", "合同归档", "审查人员", "合同资料", "审批记录"}));
  QTest::mouseClick(sets, Qt::LeftButton, {}, sets->tabRect(1).center());
  QCOMPARE(captions(list->PropTabBar()), (QStringList{"收付款计划", "计划收付款", "收款登记", "付款申请", "发票登记"}));

  // Two receipts, a payment, a cost and a plan instalment with its receipt, each on its tab.
  const auto addOnTab = [&](const char* tab, QList<std::pair<const char*, const char*>> fields, int yes = 0) {
    for (int i = 0; i < yes; ++i) prompter.answerMessage(platform::Yes);
    editors.then([fields](dlgInputEx& e) {
      for (const auto& [field, text] : fields)
        QVERIFY2(modroad::TypeField(e, QString::fromLatin1(field), QString::fromUtf8(text)), field);
      QVERIFY(modroad::PressOK(e));
    });
    return modroad::ClickTab(*list, QString::fromUtf8(tab)) && modroad::ClickPropButton(*list, QStringLiteral("Add")) &&
           editors.allUsed();
  };
  QVERIFY(addOnTab("收款登记", {{"SSDate", "2024-03-02"}, {"SSMoney", "30000"}}));
  QVERIFY(addOnTab("收款登记", {{"SSDate", "2024-03-04"}, {"SSMoney", "20000"}}));
  QVERIFY(addOnTab("付款申请", {{"FKDate", "2024-03-04"}, {"FKFBF", "10000"}, {"FKCLF", "5000"}}));
  QVERIFY(addOnTab("成本登记", {{"CBDate", "2024-03-04"}, {"CBMoney", "40000"}}));
  QVERIFY(addOnTab("收付款计划", {{"SFKName", "进度款"}, {"YSDate", "2024-03-04"}, {"YSMoney", "60000"}}));
  QVERIFY(addOnTab("计划收付款", {{"SFKName", "进度款"}, {"SSDate", "2024-03-04"}, {"SSMoney", "25000"}}, 1));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  const QString totals = QStringLiteral("Select SumYSMoney, SumWSMoney, SumCost, LR, LRL, SumYSFMoney, SumWSFMoney "
                                        "From HTB Where ID = %1").arg(contract);
  QCOMPARE(RowShown(totals), QStringLiteral("50000/50000/40000/60000/60/25000/75000"));
  QCOMPARE(RowShown(QStringLiteral("Select FKMoneySJ From HT_FKB Where ObjID = %1").arg(contract)), QStringLiteral("15000"));
  // The contract's own form shows what its rows gave it.
  editors.then([&engine](dlgInputEx& e) {
    QCOMPARE(modroad::FieldText(e, "SumYSMoney").toDouble(), 50000.0);
    QCOMPARE(modroad::FieldText(e, "LR").toDouble(), 60000.0);
    QVERIFY(modroad::Shot(e, QStringLiteral("11-contract.png"), engine));
  });
  QVERIFY(modroad::DoubleClickRecord(*list, QStringLiteral("HT-2024-01")));
  QVERIFY(editors.allUsed());
  QVERIFY(modroad::Shot(*main, QStringLiteral("12-contract-rows.png"), engine));

  // The payment executed from its editor and then confirmed: the execution's
  // date and person stay (the form shows both fields).
  const QString payment = QStringLiteral("Select FlagE, FKDate, ExecMan From HT_FKB Where ObjID = %1").arg(contract);
  QString executed;
  editors.then([&](dlgInputEx& e) {
    auto* exec = e.findChild<QAbstractButton*>(QStringLiteral("Exec"));
    QVERIFY(exec && exec->isVisible());
    QCOMPARE(exec->text(), QStringLiteral("执行"));
    QTest::mouseClick(exec, Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("单据执行成功！"));
    QCOMPARE(exec->text(), QStringLiteral("反执行"));
    executed = RowShown(payment);
    QCOMPARE(modroad::FieldText(e, "ExecMan"), QStringLiteral("Admin"));
    QVERIFY(modroad::Shot(e, QStringLiteral("12a-payment-executed.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickTab(*list, QStringLiteral("付款申请")));
  grid::FlexGrid* payments = list->PropGrid();
  QVERIFY(payments && payments->Rows() == payments->FixedRows() + 1);
  QVERIFY(testsupport::ClickCell(*payments, payments->FixedRows(), payments->ColIndex(QStringLiteral("FKMoneySQ"))));
  QVERIFY(modroad::ClickPropButton(*list, QStringLiteral("Edit")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  const QStringList stored = executed.split(QLatin1Char('/'));
  QCOMPARE(stored.size(), 3);
  QCOMPARE(stored[0], QStringLiteral("1"));
  QVERIFY2(stored[1].startsWith(QStringLiteral("2024-03-05")), qPrintable(executed));
  QVERIFY2(!stored[2].isEmpty(), qPrintable(executed));
  QCOMPARE(stored[2], QStringLiteral("Admin"));
  const QStringList confirmed = RowShown(payment).split(QLatin1Char('/'));
  QCOMPARE(confirmed.size(), 3);
  QCOMPARE(confirmed[0], stored[0]);
  QVERIFY2(confirmed[1].startsWith(QStringLiteral("2024-03-05")), qPrintable(confirmed.join('/')));
  QCOMPARE(confirmed[2], stored[2]);
  modroad::CloseList(list);

  // The page's report list: 合同收付款计划(按合同) shows the contract.
  auto* reports = contracts->findChild<QListWidget*>(QStringLiteral("lstRpt"));
  QVERIFY(reports);
  QListWidgetItem* analysis = nullptr;
  for (int i = 0; i < reports->count(); ++i)
    if (reports->item(i)->text() == QStringLiteral("合同收付款计划(按合同)")) analysis = reports->item(i);
  QVERIFY(analysis);
  QTest::mouseClick(reports->viewport(), Qt::LeftButton, {}, reports->visualItemRect(analysis).center());
  reports::frmReport* browser = ShownReportBrowser();
  QVERIFY(browser);
  QCOMPARE(browser->AnlyType(), 4140);
  // The month so far, from the date presets: the report runs.
  QVERIFY(ChooseMonthSoFar(*browser));
  QCOMPARE(browser->StartPicker()->date(), QDate(2024, 3, 1));
  browser->resize(1200, 600);
  QVERIFY(modroad::Shot(*browser, QStringLiteral("13-contract-analysis.png"), engine));
  grid::FlexGrid* result = browser->ResultGrid();
  const int nameCol = result->ColIndex(QStringLiteral("NameX"));
  int row = -1;
  for (int r = result->FixedRows(); r < result->Rows(); ++r)
    if (result->TextMatrix(r, nameCol) == QStringLiteral("HT-2024-01")) row = r;
  QVERIFY2(row > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(Shown(result->TextMatrix(row, result->ColIndex(QStringLiteral("SumYSFMoney"))).remove(QLatin1Char(','))),
           QStringLiteral("25000"));
  QCOMPARE(Shown(result->TextMatrix(row, result->ColIndex(QStringLiteral("YSFM1"))).remove(QLatin1Char(','))),
           QStringLiteral("60000"));
  browser->close();
}

// The accrual list shows its 资产计提 button first and no add buttons; the
// rental units' list recalculates their lease states on its 自动计算.
void TestModulesRoad::accrualListAndRentalUnits() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("5076K")));
  doclist::frmDocument* accrual = modroad::ListOf(5076);
  QVERIFY2(accrual, qPrintable(prompter.lastMessage()));
  QToolBar* first = accrual->TopToolbar(0);
  QVERIFY(first && first->isVisible());
  QAction* zcjt = first->actions().value(0);
  QVERIFY(zcjt);
  QCOMPARE(zcjt->objectName(), QStringLiteral("ZCJT"));
  QCOMPARE(zcjt->text(), QStringLiteral("资产计提"));
  QVERIFY(!accrual->TopToolbar(1)->findChild<QAction*>(QStringLiteral("Add")));
  QTest::mouseClick(first->widgetForAction(zcjt), Qt::LeftButton);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  modroad::CloseList(accrual);

  // A letting contract of unit U01 that runs today.
  QVERIFY(ShellFixture::exec("Insert Into HTB (ID, Code, Name, HTSFType, BeginDate, EndDate) Values "
                             "(9551, 'ZL01', '商铺租赁', 1, '2024-01-01 00:00:00', '2024-12-31 00:00:00')"));
  QVERIFY(ShellFixture::exec("Insert Into HT_ZLZW (ID, ObjID, ZLCode) Values (9552, 9551, 'U01')"));
  QVERIFY(ShellFixture::exec("Insert Into HT_ZWB (ID, Code, Name, ZLState) Values (9553, 'U01', '一号商铺', '未租')"));
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1212K")));
  QWidget* contracts = modroad::ShownPage(QStringLiteral("合同管理"));
  QVERIFY(contracts && modroad::ClickIcon(contracts, QStringLiteral("4025K")));
  doclist::frmDocument* units = modroad::ListOf(4025);
  QVERIFY(units);
  QVERIFY(modroad::ClickRecordMenu(*units, QStringLiteral("自动计算")));
  QCOMPARE(prompter.lastMessage(), modules::kRecalcDone);
  QCOMPARE(RoadText("Select ZLState From HT_ZWB Where ID = 9553"), QStringLiteral("出租"));
  modroad::CloseList(units);
}

// A member's top-up saved from the member list (F3, tab 充值记录) through the
// record editor raises the member's balance and points.
void TestModulesRoad::aMemberTopUpRaisesTheBalance() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name, MemCardType, TotalJE, TotalJF) "
                             "Values (9961, 'M901', '周九', '储值卡', 0, 0)"));
  shell::frmMain* main = shell::frmMain::Instance();
  main->Execute(1161, QString());
  doclist::frmDocument* members = modroad::ListOf(4018);
  QVERIFY2(members, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("M901")));
  QVERIFY(modroad::ClickTab(*members, QStringLiteral("充值记录")));
  modroad::EditorAnswers editors;
  editors.then([engine](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "JFValue", "300"));
    QVERIFY(modroad::TypeField(e, "JF", "30"));
    QVERIFY(modroad::ChooseField(e, "SKMode", "现金"));
    QVERIFY(modroad::Shot(e, QStringLiteral("30-topup.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickPropButton(*members, QStringLiteral("Add")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RowShown("Select TotalJE, TotalJF From Member Where ID = 9961"), QStringLiteral("300/30"));
  modroad::CloseList(members);
}

// 修改 on the F3 member list (会员查询) said "系统无相关设置配置，请检查系统
// 文件或者重新配置！": that list had no entry form. The member opens in the
// member's form there, and a change is saved.
void TestModulesRoad::quickFindMembersChangeInTheirForm() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name, MemCardType, TotalJE, TotalJF) "
                             "Values (9963, 'M903', '郑十一', '储值卡', 0, 0)"));
  shell::frmMain::Instance()->Execute(1161, QString());
  doclist::frmDocument* members = modroad::ListOf(4018);
  QVERIFY2(members, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("M903")));
  modroad::EditorAnswers editors;
  editors.then([](dlgInputEx& e) {
    QCOMPARE(modroad::FieldText(e, "Name"), QStringLiteral("郑十一"));
    QVERIFY(modroad::TypeField(e, "Phone", "13900000003"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickListButton(*members, QStringLiteral("Edit")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.messageTexts().join(u'|')));
  QCOMPARE(RowShown("Select Phone From Member Where ID = 9963"), QStringLiteral("13900000003"));
  modroad::CloseList(members);
}

// Guards topUpStoredAtMidnightAndOldBalanceShown: a top-up entered at 16:20
// was stored at 00:00:00 (its date box held the day only), and the member's
// row kept the old balance until the list was opened again.
void TestModulesRoad::topUpStoredAtMidnightAndOldBalanceShown() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(16, 20)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name, MemCardType, TotalJE, TotalJF) "
                             "Values (9962, 'M902', '吴十', '储值卡', 0, 0)"));
  shell::frmMain::Instance()->Execute(1161, QString());
  doclist::frmDocument* members = modroad::ListOf(4018);
  QVERIFY2(members, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("M902")));
  QVERIFY(modroad::ClickTab(*members, QStringLiteral("充值记录")));
  grid::FlexGrid* list = members->GetActiveGrid();
  const int row = list->Row();
  const int balance = list->ColIndex(QStringLiteral("TotalJE"));
  QVERIFY(balance > 0);
  QCOMPARE(list->TextMatrix(row, balance).toDouble(), 0.0);
  modroad::EditorAnswers editors;
  editors.then([engine](dlgInputEx& e) {
    // The date box shows the time of day and keeps it.
    QCOMPARE(modroad::FieldText(e, "BillDate"), QStringLiteral("2024-03-05 16:20:00"));
    QVERIFY(modroad::TypeField(e, "JFValue", "300"));
    QVERIFY(modroad::ChooseField(e, "SKMode", "现金"));
    QVERIFY(modroad::Shot(e, QStringLiteral("31-topup-time.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickPropButton(*members, QStringLiteral("Add")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select BillDate From Mem_Pay Where ObjID = 9962").toDateTime(),
           QDateTime(QDate(2024, 3, 5), QTime(16, 20)));
  // The member's row shows the new balance at once.
  QCOMPARE(list->TextMatrix(row, list->ColIndex(QStringLiteral("Code"))), QStringLiteral("M902"));
  QCOMPARE(list->TextMatrix(row, balance).toDouble(), 300.0);
  modroad::CloseList(members);
}

// Page 18's 维修管理 opens the record editor on a new repair record, its
// 选择设备 picking the asset; 设备出入库 and 设备试验 a return voucher and a
// use record with the crane picked onto their asset rows: the return puts it
// back at the base in the row's state, the use record counts its use days;
// the vouchers' and records' lists show them.
void TestModulesRoad::recordsAddedFromThePageIcons() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  const int before = ShellFixture::scalar("Select Count(*) From Equip_WX").toInt();
  modroad::EditorAnswers editors;
  int pickers = 0;
  editors.others([&pickers](QDialog& d) {
    // The asset list: a double click on the crane takes it.
    ++pickers;
    auto* list = d.findChild<doclist::frmDocument*>();
    QVERIFY(list);
    QVERIFY(modroad::DoubleClickRecord(*list, QStringLiteral("A100")));
  });
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "WXDate", "2024-03-04"));
    QVERIFY(modroad::ChooseField(e, "WXType", "维修"));
    QVERIFY(modroad::ChooseField(e, "WXState", "在修"));
    // A repair bound to no asset yet: its 选择设备 button picks one.
    auto* select = e.findChild<QAbstractButton*>(QStringLiteral("cmdSelObj"));
    QVERIFY(select && select->isVisible());
    QCOMPARE(select->text(), QStringLiteral("选择设备"));
    QTest::mouseClick(select, Qt::LeftButton);
    auto* summary = e.findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"));
    QVERIFY(summary && summary->toPlainText().contains(QStringLiteral("起重机")));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1208K")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(pickers, 1);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_WX").toInt(), before + 1);
  const QString last = QStringLiteral(" From Equip_WX Where ID = (Select Max(ID) From Equip_WX)");
  QCOMPARE(RowShown("Select WXType, WXState, ObjID" + last), QStringLiteral("维修/在修/9101"));
  QCOMPARE(RoadDate("Select WXDate" + last), QDate(2024, 3, 4));
  // The repair under way takes the picked asset out of order.
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = 9101"), QStringLiteral("正在维修或检验"));

  const auto pickCrane = [](dlgInputEx& e) {
    QVERIFY(e.DetailGrid());
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Sel")));
    grid::FlexGrid& rows = *e.DetailGrid();
    QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
    QCOMPARE(rows.TextMatrix(rows.FixedRows(), rows.ColIndex(QStringLiteral("ObjID"))), QStringLiteral("9101"));
  };
  // 设备出库单: the issues' list adds an issue voucher and shows it.
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("6027K")));
  doclist::frmDocument* issues = modroad::ListOf(6027);
  QVERIFY2(issues, qPrintable(prompter.lastMessage()));
  editors.then([&](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "BillDate", "2024-03-03"));
    QVERIFY(modroad::TypeField(e, "ZCIOType", "出库"));
    pickCrane(e);
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecordMenu(*issues, QStringLiteral("增加")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*issues, RoadText("Select Max(BillCode) From v_Equip_IOMOut"), QStringLiteral("BillCode")));
  modroad::CloseList(issues);
  QCOMPARE(RoadText("Select ZCIOType From v_Equip_IOD Where ObjID = 9101"), QStringLiteral("出库"));

  editors.then([&](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "BillDate", "2024-03-04"));
    QVERIFY(modroad::TypeField(e, "ZCIOType", "入库"));
    pickCrane(e);
    QVERIFY(modroad::Shot(e, QStringLiteral("05-return-voucher.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1205K")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  // Back at the base, in the state of its row (完好): no longer under repair.
  QCOMPARE(RowShown("Select ProjName, Address, UseState From EquipMent Where ID = 9101"),
           QStringLiteral("基地/基地/完好"));
  const QString newest = QStringLiteral(" From v_Equip_IOD Where ObjID = 9101 Order By BillDate Desc");
  QCOMPARE(RoadText("Select ZCIOType" + newest), QStringLiteral("入库"));
  QCOMPARE(RoadDate("Select BillDate" + newest), QDate(2024, 3, 4));

  editors.then([&](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "SYBeginDate", "2024-02-26"));
    QVERIFY(modroad::TypeField(e, "SYEndDate", "2024-02-28"));
    pickCrane(e);
    QVERIFY(modroad::Shot(e, QStringLiteral("06-use-record.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1207K")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadNumber("Select SYDays From Equip_TJD Where ObjID = 9101 And TJYear = 2024 And TJMonth = 2"), 3.0);

  // The lists of the page show what was entered.
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("6073K")));
  doclist::frmDocument* returns = modroad::ListOf(6073);
  QVERIFY2(returns, qPrintable(prompter.lastMessage()));
  const QString code = RoadText("Select BillCode From Equip_IOM Where ID = (Select Max(ID) From Equip_IOM)");
  QVERIFY(!code.isEmpty());
  QVERIFY(modroad::ClickRecord(*returns, code, QStringLiteral("BillCode")));
  modroad::CloseList(returns);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("6026K")));
  doclist::frmDocument* uses = modroad::ListOf(6026);
  QVERIFY2(uses, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*uses, RoadText("Select Max(BillCode) From Equip_SYM"), QStringLiteral("BillCode")));
  modroad::CloseList(uses);
  ShellFixture::exec("Update EquipMent Set UseState = '完好', WXState = '', ProjName = '', Address = '' Where ID = 9101");
}

// A staff member added in the staff list (page 18's 员工管理) shows in every
// list that reads the staff: the other staff lists and the staff picker.
void TestModulesRoad::aStaffMemberReachesTheStaffLists() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1192K"), true));
  doclist::frmDocument* staff = modroad::ListOf(7);
  QVERIFY2(staff, qPrintable(prompter.lastMessage()));
  modroad::EditorAnswers editors;
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "Code", "E100"));
    QVERIFY(modroad::TypeField(e, "Name", "孙八"));
    QVERIFY(modroad::ChooseField(e, "Sex", "女"));
    QVERIFY(modroad::TypeField(e, "NewDepartMent", "足疗部"));
    QVERIFY(modroad::TypeField(e, "Tel", "13900000001"));
    QVERIFY(modroad::TypeField(e, "RZDate", "2023-05-01"));
    // Leaving the staff opens the leave date.
    QVERIFY(modroad::ChooseField(e, "ZZState", "离职"));
    QVERIFY(modroad::FieldEnabled(e, "LZDate"));
    QVERIFY(modroad::ChooseField(e, "ZZState", "在职"));
    QVERIFY(!modroad::FieldEnabled(e, "LZDate"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecordMenu(*staff, QStringLiteral("增加")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadText("Select NewDepartMent From RS_Employee Where Code = 'E100'"), QStringLiteral("足疗部"));
  QVERIFY(modroad::ClickRecord(*staff, QStringLiteral("E100")));
  modroad::CloseList(staff);
  // The staff list of 员工资料 and of 员工列表 show the new member.
  for (const char* key : {"1312K", "1043K"}) {
    QVERIFY(modroad::ClickIcon(page, QString::fromLatin1(key), true));
    doclist::frmDocument* other = modroad::ListOf(7);
    QVERIFY(other);
    QVERIFY2(modroad::ClickRecord(*other, QStringLiteral("E100")), key);
    if (QString::fromLatin1(key) == QStringLiteral("1312K"))
      QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("20-staff.png"), engine));
    modroad::CloseList(other);
  }
}

// The inspection road: on the asset's 检验计划 tab, 执行此计划 opens a new
// inspection record (检验记录); its 引用 picks the plan with its asset, the
// certificate and result are typed on the row, and the save moves the plan's
// dates and the asset's inspection columns on. The record's table did not
// exist and its detail page was never shipped, so inspection dates never moved.
void TestModulesRoad::anInspectionCarriesOutItsPlan() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  // A yearly inspection of the crane, due on 1 March.
  QVERIFY(ShellFixture::exec("Delete From Equip_JYJH Where ID = 9161"));
  QVERIFY(ShellFixture::exec("Insert Into Equip_JYJH (ID, ObjID, JHType, JHState, Period, PeriodUnit, DateN) "
                             "Values (9161, 9101, 0, 2, 1, '年', '2024-03-01 00:00:00')"));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1714K")));
  doclist::frmDocument* assets = modroad::ListOf(5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A100")));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("检验计划")));
  grid::FlexGrid* plans = assets->PropGrid();
  QVERIFY(plans && plans->Rows() > plans->FixedRows());
  QVERIFY(testsupport::ClickCell(*plans, plans->FixedRows(), plans->ColIndex(QStringLiteral("DateN"))));

  int picked = 0;
  modroad::EditorAnswers editors;
  editors.others([&picked](QDialog& d) {
    // 引用: the plans due in the period; a double click takes the crane's.
    auto* picker = qobject_cast<finder::dlgRelOrder*>(&d);
    if (!picker) return;
    grid::FlexGrid& g = picker->Bills();
    const int code = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); code > 0 && r < g.Rows(); ++r)
      if (g.TextMatrix(r, code) == QStringLiteral("A100")) {
        ++picked;
        QVERIFY(testsupport::DoubleClickCell(g, r, code));
      }
    d.reject();
  });
  editors.then([engine](dlgInputEx& e) {
    QVERIFY(e.windowTitle().startsWith(QStringLiteral("检验记录")));
    QVERIFY(modroad::TypeField(e, "JYDate", "2024-03-04"));
    // The inspection done: its certificate and result open on the rows.
    QVERIFY(modroad::ChooseField(e, "JYState", "已结束"));
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Sel")));
    grid::FlexGrid* rows = e.findChild<grid::FlexGrid*>(QStringLiteral("grdPage"));
    QVERIFY(rows && rows->Rows() == rows->FixedRows() + 1);
    const int row = rows->FixedRows();
    QCOMPARE(rows->TextMatrix(row, rows->ColIndex(QStringLiteral("RelID"))), QStringLiteral("9161"));
    QVERIFY(testsupport::TypeIntoCell(*rows, row, rows->ColIndex(QStringLiteral("ZSCode")), QStringLiteral("ZS-2024")));
    QVERIFY(testsupport::TypeIntoCell(*rows, row, rows->ColIndex(QStringLiteral("JYResult")), QStringLiteral("合格")));
    QVERIFY(modroad::Shot(e, QStringLiteral("40-inspection.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  std::unique_ptr<QMenu> menu(assets->BuildPopupMenu(doclist::ListMenuKind::PropGrid));
  QAction* run = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("执行此计划") && a->isEnabled()) run = a;
  QVERIFY(run);
  run->trigger();
  QApplication::processEvents();
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(picked, 1);
  QVERIFY2(prompter.messageTexts().isEmpty() ||
               prompter.messageTexts() == QStringList{QStringLiteral("成功导入1条记录!")},
           qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(RoadDate("Select DateL From Equip_JYJH Where ID = 9161"), QDate(2024, 3, 4));
  QCOMPARE(RoadDate("Select DateN From Equip_JYJH Where ID = 9161"), QDate(2025, 3, 4));
  QCOMPARE(RoadText("Select JYZSCode From EquipMent Where ID = 9101"), QStringLiteral("ZS-2024"));
  QCOMPARE(RoadText("Select JYResult From EquipMent Where ID = 9101"), QStringLiteral("合格"));
  QCOMPARE(RoadText("Select JYState From EquipMent Where ID = 9101"), QStringLiteral("已结束"));
  QCOMPARE(RoadDate("Select JYDateN From EquipMent Where ID = 9101"), QDate(2025, 3, 4));
  QCOMPARE(RoadDate("Select JYDate From v_Equip_JYJLD Where ObjID = 9101 And RelID = 9161"), QDate(2024, 3, 4));
  modroad::CloseList(assets);
}

void TestModulesRoad::everyRuleFromItsList_data() { AddStepRows(RuleSteps()); }

// Each after-save rule fired the way a user fires it: the list from its
// page, the record clicked, a row added on its tab (or the record itself
// changed) through the record editor, and the figure the rule keeps read back.
void TestModulesRoad::everyRuleFromItsList() {
  QFETCH(int, engine);
  QFETCH(int, step);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  const RuleStep& r = RuleSteps()[step];
  for (int i = 0; i < r.answers; ++i) prompter.answerMessage(platform::Yes);
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  if (r.page == 311) {
    QVERIFY(modroad::ClickIcon(page, QStringLiteral("1212K")));
    page = modroad::ShownPage(QStringLiteral("合同管理"));
    QVERIFY(page);
  }
  QVERIFY(modroad::ClickIcon(page, QString::fromLatin1(r.icon), r.related));
  doclist::frmDocument* list = modroad::ListOf(r.list);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  modroad::EditorAnswers editors;
  editors.then([&r](dlgInputEx& e) {
    FillEntries(e, r.entries);
    QVERIFY(modroad::PressOK(e));
  });
  if (!r.code) {
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
  } else if (!r.tab) {
    QVERIFY(modroad::DoubleClickRecord(*list, QString::fromUtf8(r.code), QString::fromLatin1(r.codeKey)));
  } else {
    QVERIFY(modroad::ClickRecord(*list, QString::fromUtf8(r.code), QString::fromLatin1(r.codeKey)));
    QVERIFY(modroad::ClickTab(*list, QString::fromUtf8(r.tab)));
    QVERIFY(modroad::ClickPropButton(*list, QStringLiteral("Add")));
  }
  QVERIFY2(editors.allUsed() && editors.shown() == 1, qPrintable(prompter.lastMessage()));
  QCOMPARE(RowShown(QString::fromUtf8(r.check)), QString::fromUtf8(r.expected));
  modroad::CloseList(list);
}

// The record types with a detail page, as page 18 opens them: a record
// icon's new record (设备出入库, 设备试验) or a list's 增加.
struct DetailPageStep {
  const char* name;
  const char* icon;
  int list;                     // 0: the icon opens the record editor itself
  QList<Entry> header;          // the record's own boxes
  QList<Entry> row;             // the boxes of the detail row's editor (新增)
  const char* check;            // the saved row, under the newest record
  const char* expected;
  bool printed;                 // a template ships: 打印 previews the record
};

const QList<DetailPageStep>& DetailPageSteps() {
  static const QList<DetailPageStep> steps{
      {"1205 设备入库", "1205K", 0, {{T, "BillDate", "2024-03-04"}, {T, "ZCIOType", "入库"}},
       {{T, "Code", "B200"}, {T, "Name", "配电柜"}, {T, "AmountEx", "2"}, {T, "IOState", "完好"}},
       "Select Code, Name, AmountEx, IOState From Equip_IOD Where PID = (Select Max(ID) From Equip_IOM)",
       "B200/配电柜/2/完好", true},
      {"6027 设备出库", "6027K", 6027, {{T, "BillDate", "2024-03-04"}, {T, "ZCIOType", "出库"}},
       {{T, "Code", "B201"}, {T, "Name", "电焊机"}, {T, "AmountEx", "1"}},
       "Select Code, Name, AmountEx From Equip_IOD Where PID = (Select Max(ID) From Equip_IOM)", "B201/电焊机/1", true},
      {"1207 设备试验", "1207K", 0, {{T, "SYBeginDate", "2024-02-26"}, {T, "SYEndDate", "2024-02-27"}},
       {{T, "Code", "B202"}, {T, "Name", "试压泵"}, {T, "Memo", "试压"}},
       "Select Code, Name, Memo From Equip_SYD Where PID = (Select Max(ID) From Equip_SYM)", "B202/试压泵/试压", true},
      // The sheet's rule spreads its fees over its rows: the one row takes them all.
      {"6046 费用分摊", "6046K", 6046, {{T, "TJDate", "2024-03-04"}, {T, "RYFY", "90"}, {T, "QGF", "30"}},
       {{T, "FYLY", "加油站"}, {T, "RYFY", "80"}},
       "Select FYLY, RYFY, QGF From Equip_FY Where PID = (Select Max(ID) From Equip_FYM)", "费用分摊/90/30", false},
  };
  return steps;
}

void TestModulesRoad::newRowOnEveryDetailPage_data() { AddStepRows(DetailPageSteps()); }

// 新增 of the detail page opens the detail row's own editor; its saved row
// joins the record's rows and stays with the record; 打印 finds the record
// type's template.
void TestModulesRoad::newRowOnEveryDetailPage() {
  QFETCH(int, engine);
  QFETCH(int, step);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  const DetailPageStep& s = DetailPageSteps()[step];
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  modroad::EditorAnswers editors;
  int previews = 0;
  editors.others([&previews](QDialog&) { ++previews; });
  editors.then([&](dlgInputEx& e) {
    QVERIFY(e.DetailGrid());
    FillEntries(e, s.header);
    editors.then([&](dlgInputEx& row) {
      FillEntries(row, s.row);
      QVERIFY(modroad::PressOK(row));
    });
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("AddNew")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
    grid::FlexGrid& rows = *e.DetailGrid();
    QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
    QCOMPARE(rows.TextMatrix(rows.FixedRows(), rows.ColIndex(QString::fromLatin1(s.row.first().field))),
             QString::fromUtf8(s.row.first().text));
    if (s.printed) {
      auto* print = e.findChild<QAbstractButton*>(QStringLiteral("Print"));
      QVERIFY(print && print->isEnabled());
      QTest::mouseClick(print, Qt::LeftButton);
      QApplication::processEvents();
      QVERIFY2(!prompter.lastMessage().startsWith(QStringLiteral("报表文件[")), qPrintable(prompter.lastMessage()));
    }
    QVERIFY(modroad::Shot(e, QStringLiteral("50-detail-page-%1.png").arg(step), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickIcon(page, QString::fromLatin1(s.icon)));
  doclist::frmDocument* list = s.list ? modroad::ListOf(s.list) : nullptr;
  if (s.list) {
    QVERIFY2(list, qPrintable(prompter.lastMessage()));
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
  }
  QVERIFY2(editors.allUsed() && editors.shown() == 2, qPrintable(prompter.lastMessage()));
  QCOMPARE(previews, s.printed ? 1 : 0);
  QCOMPARE(RowShown(QString::fromUtf8(s.check)), QString::fromUtf8(s.expected));
  if (list) modroad::CloseList(list);
}

// An asset voucher of page 18: the assets as the keeper left them, the
// list its icon opens, the voucher's boxes, the assets picked with 选择 on
// its detail page (double clicks in the asset list), cells typed on their
// rows, the answer to the save's question, and what the register keeps.
struct VoucherStep {
  const char* name;
  const char* icon;
  int list;
  QStringList assets;          // statements: the assets (and groups) of the step
  QList<Entry> header;
  QStringList picked;          // asset codes double-clicked in the picker
  QStringList notOffered;      // asset codes the picker does not list
  QStringList cells;           // code, column key, text, … typed on the rows
  int answer;                  // the scrapping question: 0 not asked, else the answer
  QStringList checks;          // statement, expected ("/" between values), …
};

const QList<VoucherStep>& VoucherSteps() {
  static const QList<VoucherStep> steps{
      // Bought and handed out at once: in and out by the row, the stock as it was.
      {"6038 直接领用", "6038K", 6038,
       {"Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, UseState) "
        "Values (8101, 'L101', '洗衣机', 2, 2, 100, '完好')"},
       {{T, "BillDate", "2024-03-04"}, {T, "EmpMan", "张三"}},
       {"L101"}, {}, {}, 0,
       {"Select ZCIOType, AmountEx From v_Equip_IOD Where ObjID = 8101", "直接领用/2",
        "Select AmountIn, AmountOut, AmountInReal, AmountOutReal, AmountKC From EquipMent Where ID = 8101",
        "2/2/2/2/0",
        "Select Count(*) From v_Equip_IOMIn Where ZCIOType = '直接领用'", "0",
        "Select Count(*) From v_Equip_IOMOut Where ZCIOType = '直接领用'", "0"}},
      // A transfer done: the front desk's assets picked (the back office's
      // one is not offered) go to the new keeper, department and group.
      {"6053 资产调拨 已完成", "6053K", 6053,
       {"Insert Into EquipMent (ID, Code, Name, UseDepartment, BGMan, UseState) "
        "Values (8201, 'T201', '按摩椅', '前厅部', '张三', '完好')",
        "Insert Into EquipMent (ID, Code, Name, UseDepartment, BGMan, UseState) "
        "Values (8202, 'T202', '足浴盆', '前厅部', '张三', '完好')",
        "Insert Into EquipMent (ID, Code, Name, UseDepartment, BGMan, UseState) "
        "Values (8203, 'T203', '蒸箱', '足疗部', '王五', '完好')",
        "Insert Into Equip_Group (ID, ParentID, Code, Name) Values (8290, 0, '82', '二楼')"},
       {{T, "BillDate", "2024-03-04"}, {C, "OldDepartMent", "前厅部"}, {C, "NewDepartMent", "足疗部"},
        {T, "NewBGMan", "李四"}, {C, "DBState", "已完成"}, {C, "GroupID", "二楼"}},
       {"T201", "T202"}, {"T203"}, {}, 0,
       {"Select BGMan, UseDepartment, GroupID, DBState From EquipMent Where ID = 8201", "李四/足疗部/8290/已完成",
        "Select BGMan, UseDepartment, GroupID, DBState From EquipMent Where ID = 8202", "李四/足疗部/8290/已完成",
        "Select BGMan, UseDepartment, DBState From EquipMent Where ID = 8203", "王五/足疗部/",
        "Select Count(*) From Equip_DBD Where PID = (Select Max(ID) From Equip_DBM)", "2",
        "Select BillMan, DBState From Equip_DBM Where ID = (Select Max(ID) From Equip_DBM)", "Admin/已完成"}},
      // A transfer under way: only its state reaches the asset.
      {"6053 资产调拨 调拨中", "6053K", 6053,
       {"Insert Into EquipMent (ID, Code, Name, UseDepartment, BGMan, UseState) "
        "Values (8301, 'T301', '躺椅', '洗浴部', '王五', '完好')",
        "Insert Into Equip_Group (ID, ParentID, Code, Name) Values (8390, 0, '83', '三楼')"},
       {{T, "BillDate", "2024-03-04"}, {C, "NewDepartMent", "客房部"}, {T, "NewBGMan", "赵六"},
        {C, "DBState", "调拨中"}, {C, "GroupID", "三楼"}},
       {"T301"}, {}, {}, 0,
       {"Select BGMan, UseDepartment, GroupID, DBState From EquipMent Where ID = 8301", "王五/洗浴部/0/调拨中"}},
      // The transfer bills' own list: a transfer done there moves its asset too.
      {"6082 调拨单 已完成", "6082K", 6082,
       {"Insert Into EquipMent (ID, Code, Name, UseDepartment, BGMan, UseState) "
        "Values (8401, 'T401', '吹风机', '客房部', '钱七', '完好')",
        "Insert Into Equip_Group (ID, ParentID, Code, Name) Values (8490, 0, '84', '四楼')"},
       {{T, "BillDate", "2024-03-04"}, {C, "NewDepartMent", "餐饮部"}, {C, "DBState", "已完成"},
        {C, "GroupID", "四楼"}},
       {"T401"}, {}, {}, 0,
       {"Select BGMan, UseDepartment, GroupID, DBState From EquipMent Where ID = 8401", "/餐饮部/8490/已完成"}},
      // Scrapped but kept: no question, an intact asset waits for scrapping.
      {"6074 设备报废 留在主设备表", "6074K", 6074,
       {"Insert Into EquipMent (ID, Code, Name, UseState) Values (8501, 'B501', '旧空调', '完好')"},
       {{T, "BillDate", "2024-03-04"}},
       {"B501"}, {}, {"B501", "DelReason", "老化"}, 0,
       {"Select UseState, DelReason, DelDate From EquipMent Where ID = 8501", "待报废/老化/2024-03-05",
        "Select Count(*) From Sys_Log Where BillCode = 'B501'", "0"}},
      // Removed from the register after OK: each asset kept in the
      // scrapping list under its own mark, and logged once.
      {"6074 设备报废 移除 确定", "6074K", 6074,
       {"Insert Into EquipMent (ID, Code, Name, UseState) Values (8601, 'B601', '旧冰柜', '完好')",
        "Insert Into EquipMent (ID, Code, Name, UseState) Values (8602, 'B602', '旧水泵', '正在维修或检验')"},
       {{T, "BillDate", "2024-03-04"}, {K, "DelFlag", "1"}},
       {"B601", "B602"}, {}, {"B601", "DelReason", "损坏", "B602", "DelReason", "无法修复"}, platform::Ok,
       {"Select Count(*) From EquipMent Where ID In (8601, 8602)", "0",
        "Select ObjID, Code, UseState, DelReason, DelDate From Equip_BF Where ID = 8601",
        "8601/B601/待报废/损坏/2024-03-05",
        "Select ObjID, UseState, DelReason From Equip_BF Where ID = 8602", "8602/正在维修或检验/无法修复",
        "Select Count(*) From Sys_Log Where BillCode In ('B601', 'B602') And Operation = '报废设备' "
        "And Action = '报废'", "2",
        "Select DelFlag From Equip_BFM Where ID = (Select Max(ID) From Equip_BFM)", "1"}},
      // Cancel: the record is kept, the register is not touched.
      {"6074 设备报废 移除 取消", "6074K", 6074,
       {"Insert Into EquipMent (ID, Code, Name, UseState) Values (8701, 'B701', '旧风扇', '完好')"},
       {{T, "BillDate", "2024-03-04"}, {K, "DelFlag", "1"}},
       {"B701"}, {}, {"B701", "DelReason", "噪音"}, platform::Cancel,
       {"Select Code, UseState From EquipMent Where ID = 8701", "B701/完好",
        "Select Count(*) From EquipMent Where ID = 8701 And DelReason Is Not Null", "0",
        "Select Count(*) From Equip_BF Where ObjID = 8701", "0",
        "Select DelReason From Equip_BFD Where ObjID = 8701", "噪音"}},
  };
  return steps;
}

void TestModulesRoad::assetVouchersMoveTheRegister_data() { AddStepRows(VoucherSteps()); }

// Each asset voucher entered the way a keeper enters it: page 18's icon, the
// list's 增加, the boxes, 选择 on the detail page picking the assets in the
// asset list, their cells typed, OK (and the scrapping question answered);
// the voucher shows in its list and the register follows.
void TestModulesRoad::assetVouchersMoveTheRegister() {
  QFETCH(int, engine);
  QFETCH(int, step);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  const VoucherStep& s = VoucherSteps()[step];
  for (const QString& sql : s.assets) QVERIFY2(ShellFixture::exec(sql), qPrintable(sql));
  if (s.answer) prompter.answerMessage(platform::Answer(s.answer));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QString::fromLatin1(s.icon)));
  doclist::frmDocument* list = modroad::ListOf(s.list);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));

  modroad::EditorAnswers editors;
  int pickers = 0;
  editors.others([&](QDialog& d) {
    ++pickers;
    auto* assets = d.findChild<doclist::frmDocument*>();
    QVERIFY(assets);
    for (const QString& code : s.notOffered) QVERIFY2(!modroad::ClickRecord(*assets, code), qPrintable(code));
    for (const QString& code : s.picked) QVERIFY2(modroad::DoubleClickRecord(*assets, code), qPrintable(code));
  });
  QString billCode;
  editors.then([&](dlgInputEx& e) {
    FillEntries(e, s.header);
    if (s.list == 6038) {
      // The kind of the voucher is given, not typed.
      QCOMPARE(modroad::FieldText(e, "ZCIOType"), QStringLiteral("直接领用"));
      QVERIFY(!modroad::FieldEnabled(e, "ZCIOType"));
    }
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Sel")));
    grid::FlexGrid& rows = *e.DetailGrid();
    QCOMPARE(rows.Rows() - rows.FixedRows(), int(s.picked.size()));
    for (int i = 0; i + 2 < s.cells.size(); i += 3) {
      const int row = testsupport::RowWithText(rows, QStringLiteral("Code"), s.cells[i]);
      QVERIFY2(row > 0, qPrintable(s.cells[i]));
      QVERIFY(testsupport::TypeIntoCell(rows, row, rows.ColIndex(s.cells[i + 1]), s.cells[i + 2]));
    }
    billCode = modroad::FieldText(e, "BillCode");
    QVERIFY(modroad::Shot(e, QStringLiteral("61-asset-voucher-%1.png").arg(step), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
  QVERIFY2(editors.allUsed() && editors.shown() == 1, qPrintable(prompter.lastMessage()));
  QCOMPARE(pickers, 1);
  // The scrapping question only when the assets leave the register.
  const QString question = QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,是否从主设备表中移除这些设备？");
  QCOMPARE(prompter.messageTexts().contains(question), s.answer != 0);
  QVERIFY2(!billCode.isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*list, billCode, QStringLiteral("BillCode")));
  modroad::CloseList(list);
  for (int i = 0; i + 1 < s.checks.size(); i += 2) QCOMPARE(RowShown(s.checks[i]), s.checks[i + 1]);
}

// The transfer bills' list 调拨单 shows a user who may not perform its
// operation 5 (as the administrator set it in the rights) only the bills he
// made; the administrator sees everyone's.
void TestModulesRoad::ownTransferBillsOnlyWithoutTheRight() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into Equip_DBM (ID, BillCode, BillDate, BillMan, DBState) "
                             "Values (8801, 'DB-A', '2024-03-01 00:00:00', 'Admin', '调拨中')"));
  QVERIFY(ShellFixture::exec("Insert Into Equip_Group (ID, ParentID, Code, Name) Values (8890, 0, '88', '八楼')"));
  QVERIFY(ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, UseDepartment, UseState) "
                             "Values (8811, 'T811', '毛巾柜', '洗浴部', '完好')"));
  // The clerk's rights, as the administrator set them: Admin's, but not
  // operation 5 of 调拨单.
  QVERIFY(AddUserLike(88, QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("'6082'"),
                      QStringLiteral("AAAAXAAXAAXXXXX")));
  const auto backToAdmin = BackToAdmin();
  QVERIFY(LoginAs(QStringLiteral("clerk"), QStringLiteral("pw")));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("6082K")));
  doclist::frmDocument* list = modroad::ListOf(6082);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  QVERIFY(!modroad::ClickRecord(*list, QStringLiteral("DB-A"), QStringLiteral("BillCode")));
  QString mine;
  {
    // The clerk's bill: the voucher answered, its asset picked.
    modroad::EditorAnswers editors;
    editors.others([](QDialog& d) {
      auto* assets = d.findChild<doclist::frmDocument*>();
      QVERIFY(assets);
      QVERIFY(modroad::DoubleClickRecord(*assets, QStringLiteral("T811")));
    });
    editors.then([&](dlgInputEx& e) {
      FillEntries(e, {{T, "BillDate", "2024-03-05"}, {C, "DBState", "调拨中"}});
      QVERIFY(modroad::ChooseField(e, "GroupID", "八楼"));
      QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Sel")));
      mine = modroad::FieldText(e, "BillCode");
      QVERIFY(modroad::PressOK(e));
    });
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
    QVERIFY2(RoadText("Select BillMan From Equip_DBM Where BillCode = ?", {mine}) == QStringLiteral("clerk"),
             qPrintable(mine + QLatin1Char('|') + prompter.messageTexts().join(QLatin1Char('|'))));
    QVERIFY(modroad::ClickRecord(*list, mine, QStringLiteral("BillCode")));
    QVERIFY(!modroad::ClickRecord(*list, QStringLiteral("DB-A"), QStringLiteral("BillCode")));
    modroad::CloseList(list);
  }

  QVERIFY(LoginAs(QStringLiteral("Admin"), QString()));
  page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("6082K")));
  list = modroad::ListOf(6082);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*list, QStringLiteral("DB-A"), QStringLiteral("BillCode")));
  QVERIFY(modroad::ClickRecord(*list, mine, QStringLiteral("BillCode")));
  modroad::CloseList(list);
}

// The asset list's tabs 资产入库 and 资产出库: a movement added on each starts
// as the tab's kind with the asset's description; the approved ones show in
// the report browser's 固定资产收发登记 with their running balance, the one
// still waiting does not.
void TestModulesRoad::assetMovementsReachTheRegistry() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  // A boiler of the bath house, a fixed asset of the 前厅部 group.
  QVERIFY(ShellFixture::exec(
      "Insert Into EquipMent (ID, Code, Name, XHType, EquipType, Unit, Price, Amount, AmountDJ, GroupID, UseState) "
      "Values (9102, 'B300', '锅炉', 'WNS2', '固定资产', '台', 5000, 1, 1, 7, '完好')"));
  doclist::frmDocument* assets = modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("B300"));
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));

  struct Movement {
    const char* tab;
    const char* kind;  // the kind the new record starts with
    const char* code;
    const char* date;
    const char* amount;
    const char* status;
  };
  const Movement movements[] = {
      {"资产入库", "入库", "RK-01", "2024-03-01", "3", "办理审结"},
      {"资产出库", "出库", "CK-01", "2024-03-03", "1", "办理审结"},
      {"资产出库", "出库", "CK-02", "2024-03-04", "1", "等待办理"},
  };
  modroad::EditorAnswers editors;
  for (const Movement& m : movements) {
    QVERIFY(modroad::ClickTab(*assets, QString::fromUtf8(m.tab)));
    editors.then([&m](dlgInputEx& e) {
      QCOMPARE(modroad::FieldText(e, "ZCIOType"), QString::fromUtf8(m.kind));
      QCOMPARE(modroad::FieldText(e, "Name"), QStringLiteral("锅炉"));
      QCOMPARE(modroad::FieldText(e, "XHType"), QStringLiteral("WNS2"));
      QCOMPARE(modroad::FieldText(e, "EquipType"), QStringLiteral("固定资产"));
      QVERIFY(modroad::TypeField(e, "Code", QString::fromUtf8(m.code)));
      QVERIFY(modroad::TypeField(e, "BillDate", QString::fromUtf8(m.date)));
      QVERIFY(modroad::TypeField(e, "AmountEx", QString::fromUtf8(m.amount)));
      QVERIFY(modroad::TypeField(e, "AuthStatus", QString::fromUtf8(m.status)));
      QVERIFY(modroad::PressOK(e));
    });
    QVERIFY(modroad::ClickPropButton(*assets, QStringLiteral("Add")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  }
  // Each tab lists its own kind only.
  QVERIFY(modroad::PropRow(*assets, QStringLiteral("ZCIOType"), QStringLiteral("出库")) > 0);
  QCOMPARE(modroad::PropRow(*assets, QStringLiteral("ZCIOType"), QStringLiteral("入库")), -1);
  QVERIFY(modroad::Shot(*main, QStringLiteral("60-asset-movements.png"), engine));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("资产入库")));
  QVERIFY(modroad::PropRow(*assets, QStringLiteral("ZCIOType"), QStringLiteral("入库")) > 0);
  QCOMPARE(modroad::PropRow(*assets, QStringLiteral("ZCIOType"), QStringLiteral("出库")), -1);
  // The rows carry what they move and their asset's department group.
  QCOMPARE(RowShown("Select Sum(Amount1), Sum(SumP1), Sum(Amount2), Sum(SumP2), Min(GroupID), Max(GroupID) "
                    "From Equip_ZCIO Where ObjID = 9102"),
           QStringLiteral("3/15000/2/10000/7/7"));
  modroad::CloseList(assets);

  // 统计报表 › 设备管理 › 固定资产收发登记, this month so far.
  main->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* browser = ShownReportBrowser();
  QVERIFY(browser);
  dictionaries::ui::IndexTreeView* tree = browser->Tree();
  dictionaries::Node* node = tree->tree().Find(QStringLiteral("5117K"));
  QVERIFY(node);
  const QModelIndex at = tree->IndexOf(node);
  tree->scrollTo(at);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
  QCOMPARE(browser->AnlyType(), 5117);
  QVERIFY(ChooseMonthSoFar(*browser));
  auto* query = browser->findChild<QAbstractButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  QTest::mouseClick(query, Qt::LeftButton);
  browser->resize(1200, 600);
  QVERIFY(modroad::Shot(*browser, QStringLiteral("61-asset-registry.png"), engine));
  grid::FlexGrid* result = browser->ResultGrid();
  QStringList lines;
  for (int r = result->FixedRows(); r < result->Rows(); ++r) {
    if (result->TextMatrix(r, result->ColIndex(QStringLiteral("Name"))) != QStringLiteral("锅炉")) continue;
    QStringList cells;
    for (const char* key : {"NameX", "ZCIOType", "Amount1", "Amount2", "Amount3", "SumP3"})
      cells << Shown(result->TextMatrix(r, result->ColIndex(QString::fromLatin1(key))).remove(QLatin1Char(',')));
    lines << cells.join(QLatin1Char('/'));
  }
  QCOMPARE(lines, (QStringList{"锅炉_WNS2/入库/3/0/3/15000", "锅炉_WNS2/出库/0/1/2/10000"}));
  browser->close();
}

// A picture of the record's own: the staff list's tab 照片 takes a file
// through 打开 into the employee's row and shows it; a picture of the tab
// 图片 becomes the employee's picture through the pop-up's 设置为缺省照片,
// and, with files on a server in 列表模式, a file of its grid through
// 设置为缺省打印照片.
void TestModulesRoad::recordPicturesFromTheirTabs() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QTemporaryDir dir;
  const QString photo = SavedPhoto(dir, QStringLiteral("zhaoliu.png"), QStringLiteral("#2980b9"));
  QVERIFY(!photo.isEmpty());

  // 物资管理 › 员工资料 › E901 › 照片 › 打开.
  const StaffPhotoTab tab = OpenStaffPhotoTab(QStringLiteral("E901"));
  doclist::frmDocument* staff = tab.list;
  QVERIFY2(tab.bar, qPrintable(prompter.lastMessage()));
  prompter.answerFiles({photo});
  QVERIFY(tab.press(QStringLiteral("Open")));
  QVERIFY2(!tab.picture->pixmap().isNull(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RowShown("Select FileName, FileExt, FileLength From RS_Employee Where ID = 9901").section('/', 1),
           QStringLiteral("png/%1").arg(QFileInfo(photo).size()));
  QVERIFY(QFileInfo::exists(RoadText("Select FilePath From RS_Employee Where ID = 9901")));
  QVERIFY(modroad::Shot(*main, QStringLiteral("62-staff-photo.png"), engine));

  // The tab 图片: the second picture made the employee's picture.
  for (int i = 1; i <= 2; ++i)
    QVERIFY(ShellFixture::exec(
        QStringLiteral("Insert Into RS_Pic (ID, ObjID, GroupID, FileName, FilePath, FileExt) Values (?, 9901, 0, ?, ?, 'png')"),
        {9950 + i, QStringLiteral("照片%1").arg(i), photo}));
  QVERIFY(modroad::ClickTab(*staff, QStringLiteral("图片")));
  QListWidget* pictures = staff->PictureList();
  QVERIFY(pictures && pictures->isVisible());
  QCOMPARE(pictures->count(), 2);
  const QPoint at = pictures->visualItemRect(pictures->item(1)).center();
  QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(testsupport::RightClickChoose(pictures->viewport(), at, QStringLiteral("设置为缺省照片")));
  // The list runs a pop-up's command once the menu has finished with the click.
  QCoreApplication::processEvents();
  QCOMPARE(RoadText("Select ImgUrl From RS_Employee Where ID = 9901"), photo);

  // Files on a server in 列表模式: the file grid's 设置为缺省打印照片.
  QVERIFY(ShellFixture::exec("Insert Into RS_Pic (ID, ObjID, OrderNo, FileName, FilePath, FileExt) "
                             "Values (9961, 9901, 0, '证件照', 'D:/files', 'jpg')"));
  const int saveMode = params::gImgSaveMode;
  const QString browMode = params::gImgBrowMode;
  params::gImgSaveMode = 1;
  params::gImgBrowMode = QStringLiteral("2");
  QVERIFY(modroad::ClickTab(*staff, QStringLiteral("照片")));
  QVERIFY(modroad::ClickTab(*staff, QStringLiteral("图片")));
  grid::FlexGrid* files = staff->PictureGrid();
  const int fileRow = files && files->isVisible() ? RowOfText(*files, QStringLiteral("FileName"), QStringLiteral("证件照")) : -1;
  bool chosen = false;
  if (fileRow > 0) {
    const int col = files->ColIndex(QStringLiteral("FileName"));
    QVERIFY(testsupport::ClickCell(*files, fileRow, col));
    files->ShowCell(fileRow, col);
    const QRect cell = files->view()->visualRect(files->model()->IndexOf(fileRow, col));
    chosen = testsupport::RightClickChoose(files->view()->viewport(), cell.center(), QStringLiteral("设置为缺省打印照片"));
    QCoreApplication::processEvents();
  }
  QVERIFY(modroad::Shot(*main, QStringLiteral("63-staff-pictures.png"), engine));
  params::gImgSaveMode = saveMode;
  params::gImgBrowMode = browMode;
  QVERIFY(fileRow > 0);
  QVERIFY(chosen);
  QCOMPARE(RoadText("Select ImgUrl From RS_Employee Where ID = 9901"), QStringLiteral("D:/files/证件照.jpg"));
  modroad::CloseList(staff);
}

// The staff list's 照片 tab: 预览 opened the picture last drawn, so with
// another employee chosen it opened 赵六's photo; and once 表格式浏览 had
// been chosen on the 图片 tab (a browse mode kept across runs) it looked in
// the empty file grid and opened nothing. It opens the chosen employee's
// own picture, and the box shows that employee's picture, or none.
void TestModulesRoad::photoPreviewOpenedAnotherRecordsPicture() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (9902, 'E902', '钱七', '前厅部')"));
  QTemporaryDir dir;
  const QString photo = SavedPhoto(dir, QStringLiteral("zhaoliu-2.png"), QStringLiteral("#27ae60"));
  QVERIFY(!photo.isEmpty());
  // The browse mode the menu changes is kept for the other cases.
  const QString browMode = params::gImgBrowMode;
  const auto keepBrowMode = qScopeGuard([browMode] {
    params::gImgBrowMode = browMode;
    core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), browMode);
  });

  // 物资管理 › 员工资料 › E901 › 照片 › 打开.
  const StaffPhotoTab tab = OpenStaffPhotoTab(QStringLiteral("E901"));
  doclist::frmDocument* staff = tab.list;
  QLabel* picture = tab.picture;
  QVERIFY2(tab.bar, qPrintable(prompter.lastMessage()));
  prompter.answerFiles({photo});
  QVERIFY(tab.press(QStringLiteral("Open")));
  QVERIFY2(!picture->pixmap().isNull(), qPrintable(prompter.lastMessage()));
  const QString kept = RoadText("Select FilePath From RS_Employee Where ID = 9901");
  QVERIFY(QFileInfo::exists(kept));

  testsupport::FakeShell shell;
  // 钱七 has no picture: the box is empty and 预览 says so.
  QVERIFY(modroad::ClickRecord(*staff, QStringLiteral("E902")));
  QVERIFY(picture->pixmap().isNull());
  QVERIFY(tab.press(QStringLiteral("Preview")));
  QVERIFY(shell.opened.isEmpty());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("附件文件不存在或不能打开！")});
  prompter.clear();

  // Back on 赵六, with 表格式浏览 chosen from the 图片 tab's 查看 menu.
  QVERIFY(modroad::ClickRecord(*staff, QStringLiteral("E901")));
  QVERIFY(!picture->pixmap().isNull());
  QVERIFY(modroad::ClickTab(*staff, QStringLiteral("图片")));
  QVERIFY(testsupport::ButtonMenuChoose(staff->findChild<QToolBar*>(QStringLiteral("tbrPropEx")), QStringLiteral("Find"),
                                        QStringLiteral("表格式浏览")));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 2);
  QVERIFY(modroad::ClickTab(*staff, QStringLiteral("照片")));
  QVERIFY(!picture->pixmap().isNull());
  QVERIFY(tab.press(QStringLiteral("Preview")));
  QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(kept)});
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("64-staff-photo-preview.png"), engine));
  modroad::CloseList(staff);
}

void TestModulesRoad::anAssetsLife() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();

  // 工具 › 物资管理: the module page; its 资产管理 icon opens the asset register.
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::Shot(*main, QStringLiteral("01-page.png"), engine));
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1714K")));
  doclist::frmDocument* assets = modroad::ListOf(5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));

  // A pump registered through the list's 新增资产.
  modroad::EditorAnswers editors;
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "Code", "A001"));
    QVERIFY(modroad::TypeField(e, "Name", "消防水泵"));
    QVERIFY(modroad::TypeField(e, "Amount", "1"));
    QVERIFY(modroad::TypeField(e, "Price", "5000"));
    QVERIFY(modroad::TypeField(e, "BeginDate", "2018-01-01"));
    QVERIFY(modroad::TypeField(e, "UseYears", "5"));
    QVERIFY(modroad::TypeField(e, "WXPeriod", "6"));
    QVERIFY(modroad::TypeField(e, "UseState", "完好"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("新增资产")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  const qint64 asset = ShellFixture::scalar("Select ID From EquipMent Where Code = 'A001'").toLongLong();
  QVERIFY2(asset > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = ?", {asset}), QStringLiteral("完好"));

  // A repair from the 3rd to the 5th of March, under way.
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A001")));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("维修记录")));
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "WXDate", "2024-03-03"));
    QVERIFY(modroad::TypeField(e, "WXEndDate", "2024-03-05"));
    // A repair, not a maintenance: no maintenance kind.
    QVERIFY(modroad::ChooseField(e, "WXType", "维修"));
    QVERIFY(!modroad::FieldEnabled(e, "BYType"));
    QVERIFY(modroad::ChooseField(e, "WXState", "在修"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickPropButton(*assets, QStringLiteral("Add")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = ?", {asset}), QStringLiteral("正在维修或检验"));
  QCOMPARE(RoadDate("Select EditDate From EquipMent Where ID = ?", {asset}), QDate(2024, 3, 3));
  QCOMPARE(RoadDate("Select WXDateN From EquipMent Where ID = ?", {asset}), QDate(2024, 9, 3));
  // Three repair days off the 22 intact days of March.
  QCOMPARE(RoadNumber("Select WHDays From Equip_TJD Where ObjID = ? And TJYear = 2024 And TJMonth = 3", {asset}), 19.0);
  QVERIFY(modroad::Shot(*main, QStringLiteral("02-repair.png"), engine));

  // The repair ends: the asset is in good order again.
  const int repairRow = modroad::PropRow(*assets, QStringLiteral("WXState"), QStringLiteral("在修"));
  QVERIFY(repairRow > 0);
  QVERIFY(testsupport::ClickCell(*assets->PropGrid(), repairRow, assets->PropGrid()->ColIndex(QStringLiteral("WXState"))));
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::ChooseField(e, "WXState", "已结束"));
    QVERIFY(modroad::FieldEnabled(e, "WXEndDate"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickPropButton(*assets, QStringLiteral("Edit")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = ?", {asset}), QStringLiteral("完好"));
  QCOMPARE(RoadText("Select WXState From EquipMent Where ID = ?", {asset}), QStringLiteral("已结束"));

  // The asset's pieces on its detail page, then their voucher: the print of
  // the selected pieces builds it and stamps its number into them.
  editors.then([&editors, &prompter, engine](dlgInputEx& e) {
    QVERIFY(e.DetailGrid());
    editors.then([](dlgInputEx& piece) {
      QVERIFY(modroad::TypeField(piece, "Code", "A001-01"));
      QVERIFY(modroad::TypeField(piece, "Name", "泵体"));
      QVERIFY(modroad::TypeField(piece, "AmountEx", "1"));
      QVERIFY(modroad::TypeField(piece, "Price", "5000"));
      QVERIFY(modroad::PressOK(piece));
    });
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("AddNew")));
    grid::FlexGrid& pieces = *e.DetailGrid();
    QCOMPARE(pieces.Rows() - pieces.FixedRows(), 1);
    QVERIFY(testsupport::ClickCell(pieces, pieces.FixedRows(), pieces.ColIndex(QStringLiteral("Code"))));
    prompter.answerMessage(platform::Ok);
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Print")));
    QVERIFY(!pieces.TextMatrix(pieces.FixedRows(), pieces.ColIndex(QStringLiteral("CWCode"))).isEmpty());
    QVERIFY(modroad::Shot(e, QStringLiteral("03-voucher.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  int previews = 0;
  editors.others([&previews](QDialog&) { ++previews; });
  QVERIFY(modroad::DoubleClickRecord(*assets, QStringLiteral("A001")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  const QString voucher = RoadText("Select CWCode From Equip_FS Where ObjID = ?", {asset});
  QVERIFY2(!voucher.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RowShown(QStringLiteral("Select TotalAmount, TotalPrice, tblName From Equip_LSM Where CWCode = '%1'").arg(voucher)),
           QStringLiteral("1/5000/Equip_FS"));
  QCOMPARE(previews, 1);

  // Five years of service ran out at the end of 2022: the list's 自动报废 scraps it.
  prompter.clear();
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("自动报废")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("自动报废成功，共报废 1个资产！\n[A001]消防水泵\n"));
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = ?", {asset}), QStringLiteral("已报废"));
  QVERIFY(modroad::Shot(*main, QStringLiteral("04-scrapped.png"), engine));
}

// The asset's own form beside the list (工具 › 物资管理 › 资产管理, tab
// 资产资料): it shows the chosen asset, a box left with Tab shows its value in
// the asset's row, and 修改 stores the form in the register; the next asset
// fills the same form.
void TestModulesRoad::assetFormBesideTheList() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(ShellFixture::exec(
      "Insert Into EquipMent (ID, Code, Name, XHType, EquipType, Unit, Price, Amount, AmountDJ, Address, UseState) "
      "Values (9103, 'P100', '循环水泵', 'ISG50', '固定资产', '台', 1200, 1, 1, '一号泵房', '完好')"));
  doclist::frmDocument* assets = modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("P100"));
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("资产资料")));
  QCOMPARE(assets->PropPageIndex(), 0);
  fields::ControlItems* form = assets->RecordForm();
  QVERIFY2(form, "the form is built when its tab shows");
  QCOMPARE(form->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("循环水泵"));
  QCOMPARE(form->GetItem(QStringLiteral("Address"))->Text(), QStringLiteral("一号泵房"));

  main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(main));
  QVERIFY(modroad::TypeFormField(*assets, QStringLiteral("Address"), QStringLiteral("二号泵房")));
  QWidget* box = form->GetItem(QStringLiteral("Address"))->txtBox;
  QVERIFY(box);
  QTest::keyClick(box, Qt::Key_Tab);
  grid::FlexGrid* g = assets->GetActiveGrid();
  QCOMPARE(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("Address"))), QStringLiteral("二号泵房"));
  QCOMPARE(RoadText("Select Address From EquipMent Where ID = 9103"), QStringLiteral("一号泵房"));
  QVERIFY(modroad::ClickPropButton(*assets, QStringLiteral("Edit")));
  QCOMPARE(RoadText("Select Address From EquipMent Where ID = 9103"), QStringLiteral("二号泵房"));
  QCOMPARE(RoadText("Select Name From EquipMent Where ID = 9103"), QStringLiteral("循环水泵"));
  QVERIFY(modroad::Shot(*main, QStringLiteral("62-asset-form.png"), engine));

  // Another asset fills the same form; the first keeps what was stored.
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A100")));
  QCOMPARE(assets->RecordForm(), form);
  QCOMPARE(form->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("起重机"));
  QCOMPARE(RoadText("Select Address From EquipMent Where ID = 9103"), QStringLiteral("二号泵房"));
  modroad::CloseList(assets);
  QVERIFY(ShellFixture::exec("Delete From EquipMent Where ID = 9103"));
}

// The asset list's 资产资料 tab wrote its form straight into the record: a
// clerk whom the record editor refuses an approved asset (no operation 5 of
// the asset list) changed its 数量 to 99 there. It saves through the
// editor now, with the editor's lock.
void TestModulesRoad::assetTabWroteAnApprovedAsset() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec(
      "Insert Into EquipMent (ID, Code, Name, EquipType, Unit, Price, Amount, AmountDJ, UseState, BillMan, AuthStatus, AuthResult) "
      "Values (9104, 'P104', '热水泵', '固定资产', '台', 800, 1, 1, '完好', 'Admin', '办理审结', '通过')"));
  QVERIFY(AddUserLike(89, QStringLiteral("keeper"), QStringLiteral("pw"), QStringLiteral("'1714'"),
                      QStringLiteral("AAAAXAAAAAAAAAA")));
  const auto backToAdmin = BackToAdmin();
  QVERIFY(LoginAs(QStringLiteral("keeper"), QStringLiteral("pw")));
  doclist::frmDocument* assets = modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("P104"));
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("资产资料")));
  QVERIFY(modroad::TypeFormField(*assets, QStringLiteral("Amount"), QStringLiteral("99")));
  prompter.clear();
  QVERIFY(modroad::ClickPropButton(*assets, QStringLiteral("Edit")));
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("已提交审核，不能修改或删除！")), qPrintable(prompter.lastMessage()));
  QCOMPARE(RoadText("Select Amount From EquipMent Where ID = 9104").toDouble(), 1.0);
  modroad::CloseList(assets);
  QVERIFY(ShellFixture::exec("Delete From EquipMent Where ID = 9104"));
}

// 自动报废 on the asset list scrapped an asset without a service life (read
// as 0 days) and assets nobody gave a state; it takes only lives that ended
// for assets in a stated use now.
void TestModulesRoad::autoScrapTakesEndedLivesInUse() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  struct Asset {
    int id;
    const char* code;
    const char* name;
    const char* begin;
    QVariant years;
    QVariant state;
    const char* after;
  };
  const Asset assets[] = {
      {9701, "S01", "旧泵", "2015-01-01 00:00:00", 5, QStringLiteral("完好"), "已报废"},
      {9702, "S02", "无年限泵", "2015-01-01 00:00:00", QVariant(), QStringLiteral("完好"), "完好"},
      {9703, "S03", "零年限泵", "2015-01-01 00:00:00", 0, QStringLiteral("完好"), "完好"},
      {9704, "S04", "无状态泵", "2015-01-01 00:00:00", 5, QVariant(), ""},
      {9705, "S05", "空状态泵", "2015-01-01 00:00:00", 5, QStringLiteral(""), ""},
      {9706, "S06", "新泵", "2023-01-01 00:00:00", 5, QStringLiteral("完好"), "完好"},
      {9707, "S07", "闲置泵", "2016-06-01 00:00:00", 3, QStringLiteral("闲置"), "已报废"},
  };
  for (const Asset& a : assets)
    QVERIFY(ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, BeginDate, UseYears, UseState) "
                               "Values (?, ?, ?, 1, ?, ?, ?)",
                               {a.id, QString::fromUtf8(a.code), QString::fromUtf8(a.name),
                                QDateTime::fromString(QString::fromLatin1(a.begin), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                a.years, a.state}));
  const auto cleanUp = qScopeGuard([] { ShellFixture::exec("Delete From EquipMent Where ID Between 9701 And 9707"); });
  doclist::frmDocument* list = modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("S01"));
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  prompter.clear();
  QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("自动报废")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("自动报废成功，共报废 2个资产！\n[S01]旧泵\n[S07]闲置泵\n"));
  for (const Asset& a : assets)
    QVERIFY2(RoadText("Select UseState From EquipMent Where ID = ?", {a.id}) == QString::fromUtf8(a.after), a.code);
  modroad::CloseList(list);
}

// A clerk with only the look right over 资产管理 and 工资月末处理 scrapped
// assets with 自动报废, split them with 自动生成资产明细, and closed,
// reopened and imported payroll months: each write now asks its right.
void TestModulesRoad::lookOnlyClerkWritesNoAssetOrPayroll() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  QVERIFY(ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus, BeginDate, UseYears, UseState) "
                             "Values (9711, 'S11', '旧锅炉', 2, '未提交/未通过', '2010-01-01 00:00:00', 3, '完好')"));
  QVERIFY(ShellFixture::exec("Insert Into GZ_ZTB (ID, Name, OrderNo) Values (9801, '月薪', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, GZDays, QQDays, IsJZ) "
                             "Values (9802, 9801, '2024年1月', 2024, 1, 31, 22, 0)"));
  QVERIFY(ShellFixture::exec("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, GZDays, QQDays, IsJZ) "
                             "Values (9803, 9801, '2023年12月', 2023, 12, 31, 22, 1)"));
  const auto cleanUp = qScopeGuard([] {
    ShellFixture::exec("Delete From Equip_MX Where ObjID = 9711");
    ShellFixture::exec("Delete From EquipMent Where ID = 9711");
    ShellFixture::exec("Delete From GZ_GZZT Where ZTID = 9801");
    ShellFixture::exec("Delete From GZ_ZTB Where ID = 9801");
  });
  QVERIFY(AddUserLike(87, QStringLiteral("viewer"), QStringLiteral("pw"), QStringLiteral("'1714', '1308'"),
                      QStringLiteral("AXXXXXXXXXXXXXX")));
  const auto backToAdmin = BackToAdmin();
  QVERIFY(LoginAs(QStringLiteral("viewer"), QStringLiteral("pw")));
  const QString denied = params::mdlSystem::OperDeniedMessage();

  // The asset list opens for him; its 自动报废 is refused.
  doclist::frmDocument* assets = modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("S11"));
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  prompter.clear();
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("自动报废")));
  QCOMPARE(prompter.lastMessage(), denied);
  QCOMPARE(RoadText("Select UseState From EquipMent Where ID = 9711"), QStringLiteral("完好"));
  // 自动生成资产明细 (an asset list of another edition's menu) asks the same right.
  prompter.clear();
  QVERIFY(doclist::RunListCommandHook(
      1829, doclist::ListModuleCall{app::CurrentSession().get(), QStringLiteral("EquipMent"), 5101, 9711, 1714}));
  QCOMPARE(prompter.lastMessage(), denied);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_MX Where ObjID = 9711").toInt(), 0);
  modroad::CloseList(assets);

  // 工资月末处理 from the module page: 结账, 反结账, 导入 and the days typed
  // into a month are refused, and no month changes.
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1308K")));
  modules::ui::dlgWzdGZ* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<modules::ui::dlgWzdGZ*>(top); d && d->isVisible()) w = d;
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  const auto closeWindow = qScopeGuard([w] { w->close(); });
  const int set = w->SetList()->findText(QStringLiteral("月薪"));
  QVERIFY(set >= 0);
  w->SetList()->setCurrentIndex(set);
  grid::FlexGrid* g = w->Grid();
  const auto rowOf = [g](const QString& name) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, g->ColIndex(QStringLiteral("Name"))) == name) return r;
    return -1;
  };
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  const auto press = [bar](const char* key) {
    QAction* a = bar->findChild<QAction*>(QString::fromLatin1(key));
    if (!a || !bar->widgetForAction(a)) return false;
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    return true;
  };
  const auto closed = [](int id) {
    return ShellFixture::scalar(QStringLiteral("Select IsJZ From GZ_GZZT Where ID = %1").arg(id)).toInt();
  };
  g->setRow(rowOf(QStringLiteral("2024年1月")));
  prompter.clear();
  QVERIFY(press("Audit"));
  QCOMPARE(prompter.lastMessage(), denied);
  QCOMPARE(closed(9802), 0);
  g->setRow(rowOf(QStringLiteral("2023年12月")));
  prompter.clear();
  QVERIFY(press("UnAudit"));
  QCOMPARE(prompter.lastMessage(), denied);
  QCOMPARE(closed(9803), 1);
  prompter.clear();
  QVERIFY(press("Import"));
  QCOMPARE(prompter.asked().size(), 1);  // the refusal, no file dialog
  QCOMPARE(prompter.lastMessage(), denied);
  const int jan = rowOf(QStringLiteral("2024年1月"));
  testsupport::TypeIntoCell(*g, jan, g->ColIndex(QStringLiteral("QQDays")), QStringLiteral("25"));
  QCOMPARE(prompter.lastMessage(), denied);
  QCOMPARE(ShellFixture::scalar("Select QQDays From GZ_GZZT Where ID = 9802").toInt(), 22);

  // The administrator closes the month from the same window.
  QVERIFY(LoginAs(QStringLiteral("Admin"), QString()));
  g->setRow(rowOf(QStringLiteral("2024年1月")));
  prompter.clear();
  QVERIFY(press("Audit"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(closed(9802), 1);
}

// The goods a vendor delivered (工具 › 物资管理 › 供应商管理, tab 供货商品):
// the lines of its purchase receipts; on a goods name the tip beside the cell
// gives the goods' stock in each warehouse, and moving off the name column
// hides it. The tab writes none of the receipts' lines.
void TestModulesRoad::vendorGoodsShowTheirStock() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  doclist::frmDocument* vendors = VendorTab(QStringLiteral("供货商品"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));
  grid::FlexGrid* goods = vendors->PropGrid();
  QVERIFY(goods && goods->isVisible());
  QStringList names;
  for (int r = goods->FixedRows(); r < goods->Rows(); ++r)
    names << goods->TextMatrix(r, goods->ColIndex(QStringLiteral("CLName")));
  names.sort();
  QCOMPARE(names, (QStringList{"毛巾", "矿泉水"}));

  QLabel* tip = vendors->StockTip();
  QVERIFY(tip && !tip->isVisible());
  const int water = modroad::PropRow(*vendors, QStringLiteral("CLCode"), QStringLiteral("SP91"));
  QVERIFY(water >= goods->FixedRows());
  QVERIFY(testsupport::ClickCell(*goods, water, goods->ColIndex(QStringLiteral("CLName"))));
  QVERIFY(tip->isVisible());
  QVERIFY2(tip->text().contains(QStringLiteral("仓库:总仓库|当前库存：100")), qPrintable(tip->text()));
  QVERIFY2(tip->text().contains(QStringLiteral("仓库:吧台|当前库存：18")), qPrintable(tip->text()));
  QVERIFY(modroad::Shot(*main, QStringLiteral("63-vendor-goods-stock.png"), engine));
  // Off the name column the tip goes; back on a name it tells that goods' stock.
  testsupport::PressGridKey(*goods, Qt::Key_Left);
  QVERIFY(!tip->isVisible());
  const int towels = modroad::PropRow(*vendors, QStringLiteral("CLCode"), QStringLiteral("SP92"));
  testsupport::PressGridKey(*goods, towels > water ? Qt::Key_Down : Qt::Key_Up);
  testsupport::PressGridKey(*goods, Qt::Key_Right);
  QCOMPARE(goods->Row(), towels);
  QVERIFY(tip->isVisible());
  QVERIFY2(tip->text().contains(QStringLiteral("仓库:总仓库|当前库存：7")), qPrintable(tip->text()));
  QVERIFY2(!tip->text().contains(QStringLiteral("吧台")), qPrintable(tip->text()));

  // The receipts' lines are the bills' own: the tab neither changes nor
  // deletes them.
  QToolBar* tabBar = vendors->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  QVERIFY(tabBar && !tabBar->isVisible());
  vendors->WinCmdMsg(1126, QString(), QString());
  vendors->WinCmdMsg(1125, QString(), QString());
  QCOMPARE(RoadNumber("Select Count(*) From JXC_IOCKCJB Where BillCode = 'CGRK-9961'"), 2.0);
  modroad::CloseList(vendors);
  QVERIFY(VendorReceipts(false));
}

void TestModulesRoad::toolbarRowOfATabWithoutToolbar_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("runInfo");
  QTest::addColumn<bool>("kept");
  for (int engine : {0, 1}) {
    const char* name = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("%s: data beside the program: collapsed", name) << engine << 0 << false;
    QTest::addRow("%s: data in the parent folder: kept", name) << engine << 1 << true;
  }
}

// The vendor list's grid tab 供货商品 has no toolbar of its own: coming to it
// from 供应商评级, whose toolbar shows, collapses the toolbar row, except where
// the program runs from its parent folder: there the row stays as the tab
// before left it.
void TestModulesRoad::toolbarRowOfATabWithoutToolbar() {
  QFETCH(int, engine);
  QFETCH(int, runInfo);
  QFETCH(bool, kept);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  const int before = core::gRunInfo;
  core::gRunInfo = runInfo;
  const auto restore = qScopeGuard([before] { core::gRunInfo = before; });
  doclist::frmDocument* vendors = modroad::ListOnRecord(QStringLiteral("1243K"), true, 1, QStringLiteral("V901"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));
  const auto close = qScopeGuard([vendors] { modroad::CloseList(vendors); });
  QVERIFY(modroad::ClickTab(*vendors, QStringLiteral("供应商评级")));
  QCOMPARE(vendors->PropPageIndex(), int(doclist::kPropGrid));
  auto* bar = vendors->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  QVERIFY(bar && bar->isVisible());
  // The buttons as the bar carries them, with their tips.
  QStringList buttons;
  for (QAction* a : bar->actions())
    if (!a->objectName().isEmpty()) buttons << a->objectName() + QLatin1Char(':') + a->text() + QLatin1Char(':') + a->toolTip();
  QCOMPARE(buttons, (QStringList{"Add:增加:增加记录", "Edit:修改:修改记录", "ReName:更名:更名", "Delete:删除:删除记录",
                                 "Find:查看:点击查看大图", "Import:导入:导入", "Export:导出:导出到Excel",
                                 "Design:设计:设计输入框形式"}));
  QVERIFY(modroad::ClickTab(*vendors, QStringLiteral("供货商品")));
  QCOMPARE(vendors->PropTabBar()->tabText(vendors->CurPropPage()), QStringLiteral("供货商品"));
  QCOMPARE(vendors->PropPageIndex(), int(doclist::kPropGrid));
  QCOMPARE(bar->isVisible(), kept);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(),
                        QStringLiteral("65-vendor-goods-toolbar-%1.png").arg(kept ? QStringLiteral("kept") : QStringLiteral("collapsed")),
                        engine));
}

// The vendor's purchase receipts (供应商管理, tab 采购入库单): the receipts naming
// the vendor, each with its goods lines beside it as the cursor reaches it;
// 增加 prepares a new receipt for the vendor in the bill window.
void TestModulesRoad::vendorReceiptsWithTheirLines() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(programOn(engine));
  shell::frmMain* main = shell::frmMain::Instance();
  doclist::frmDocument* vendors = VendorTab(QStringLiteral("采购入库单"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));
  grid::FlexGrid* receipts = vendors->PropGrid();
  QStringList codes;
  for (int r = receipts->FixedRows(); r < receipts->Rows(); ++r)
    codes << receipts->TextMatrix(r, receipts->ColIndex(QStringLiteral("Code")));
  codes.sort();
  QCOMPARE(codes, (QStringList{"CGRK-9961", "CGRK-9963"}));
  auto* side = vendors->findChild<grid::FlexGrid*>(QStringLiteral("grdPropEx"));
  QVERIFY(side && side->isVisible());
  const auto sideGoods = [side] {
    QStringList names;
    for (int r = side->FixedRows(); r < side->Rows(); ++r) names << side->TextMatrix(r, side->ColIndex(QStringLiteral("CLName")));
    names.sort();
    return names;
  };
  const int first = modroad::PropRow(*vendors, QStringLiteral("Code"), QStringLiteral("CGRK-9961"));
  const int other = modroad::PropRow(*vendors, QStringLiteral("Code"), QStringLiteral("CGRK-9963"));
  QVERIFY(first >= receipts->FixedRows() && other >= receipts->FixedRows());
  QVERIFY(testsupport::ClickCell(*receipts, other, receipts->ColIndex(QStringLiteral("Code"))));
  QVERIFY(testsupport::ClickCell(*receipts, first, receipts->ColIndex(QStringLiteral("Code"))));
  QCOMPARE(sideGoods(), (QStringList{"毛巾", "矿泉水"}));
  QVERIFY(modroad::Shot(*main, QStringLiteral("64-vendor-receipts.png"), engine));
  testsupport::PressGridKey(*receipts, other > first ? Qt::Key_Down : Qt::Key_Up);
  QCOMPARE(receipts->Row(), other);
  QCOMPARE(sideGoods(), QStringList{"浴巾"});

  QList<bills::clsOrder> opened;
  bills::SetBillWindowOpener([&opened](const bills::clsOrder& order, int, bool, int, bills::SeeMode) { opened << order; });
  const bool added = modroad::ClickPropButton(*vendors, QStringLiteral("Add"));
  // A double click on a receipt opens that receipt.
  const bool twice = testsupport::DoubleClickCell(*receipts, first, receipts->ColIndex(QStringLiteral("Code")));
  app::InstallBillWindow();
  QVERIFY(added && twice);
  QCOMPARE(opened.size(), 2);
  QCOMPARE(opened.last().OrderType(), 31);
  QCOMPARE(opened.last().Code, QStringLiteral("CGRK-9961"));
  QCOMPARE(opened.last().Vender, QStringLiteral("乙公司"));
  QCOMPARE(opened.first().OrderType(), 31);
  QCOMPARE(opened.first().ObjID, 9941);
  QCOMPARE(opened.first().CustomerCode, QStringLiteral("V901"));
  QCOMPARE(opened.first().Vender, QStringLiteral("乙公司"));
  QVERIFY(opened.first().Customer.isEmpty());
  // The receipts stay the bill window's own: the tab deletes none.
  vendors->WinCmdMsg(1126, QString(), QString());
  QCOMPARE(RoadNumber("Select Count(*) From JXC_IOCK Where Vender = '乙公司'"), 2.0);
  modroad::CloseList(vendors);
  QVERIFY(VendorReceipts(false));
}

TV_TEST_MAIN(TestModulesRoad)
#include "tst_modulesroad.moc"
