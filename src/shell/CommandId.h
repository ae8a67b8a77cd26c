#pragma once
// Command ids of the main window that the code compares: the menus, the
// standard toolbar, the function keys and the ids the router serves. The
// numbers are the stored codes (rights in Sys_Permission, the function tree
// Sys_Roles, saved toolbar layouts key on them), so the command table and
// configuration stay numeric; the names only say what a compared number is.
// The caption each id shows is given beside it.
//
// Original abbreviations in the names of the windows these open: JBGL shift
// handover (交班管理), Perm permissions, Pwd password, SysSet system options,
// SysInfo company information, TypeSet / TypeSetEx dictionary and type
// editors, WzdFile the account-set window.

#include <optional>

namespace shell {

enum class CommandId : int {
  CloseChildWindow = 3,          // 关闭 (pop-up of a child window)
  SupportMail = 1020,            // 给我Email
  HomePage = 1021,               // 访问主页
  HelpManual = 1022,             // 帮助手册
  OnlineUpdate = 1023,           // 在线更新 (always hidden)
  ToolsMenu = 1025,              // 工具 (pop-up)
  Calculator = 1026,             // 计算器
  PhoneAreaLookup = 1027,        // 电话号码归属地 (tool program)
  IpAddressLookup = 1028,        // IP地址查询 (tool program)
  SystemOptions = 1029,          // 系统选项
  PerpetualCalendar = 1030,      // 万年历 (tool program)
  SystemLog = 1031,              // 系统日志
  StaffList = 1043,              // 员工列表
  ShowHideGroups = 1063,         // 显示/隐藏分组
  SelectAll = 1064,              // 全选
  ShowHideColumnsEx = 1070,      // 显示隐藏列 (view menu of other editions)
  UserRights = 1073,             // 用户设置 (permission window)
  ChangePassword = 1074,         // 密码修改
  ExportData = 1075,             // 导出数据
  ImportData = 1076,             // 导入数据
  ReportBrowser = 1077,          // 统计查询
  SwitchUser = 1078,             // 切换用户 / 用户登录
  OperationsMenu = 1079,         // 操作 (pop-up)
  MakePinyinCodes = 1092,        // 生成拼音码
  InterfaceScheme = 1093,        // 界面方案
  LargeIcons = 1097,             // 显示大图标
  MediumIcons = 1100,            // 显示中等图标
  SmallIcons = 1103,             // 显示小图标
  PostcodeLookup = 1104,         // 邮编查询 (tool program)
  Announcement = 1118,           // 查看公告
  ShowHideColumns = 1142,        // 显示隐藏列
  ShowReminders = 1156,          // 显示提醒
  ShowHideProperties = 1158,     // 显示隐藏属性
  IdCardCheck = 1160,            // 身份证验证 (tool program)
  QuickFind = 1161,              // 快速查询 (F3)
  ShiftHandover = 1172,          // 交班管理 (dlgHotelJBGL)
  GoodsPage = 1175,              // 商品管理 (command page 16)
  Dictionaries = 1182,           // 系统设置 (dictionary editor)
  SwitchUserAtHandover = 1183,   // JBGL: switch user, never right-checked
  ClearData = 1184,              // 清空数据
  TextEditor = 1185,             // 记事本
  Backup = 1186,                 // 备份数据
  Restore = 1187,                // 恢复数据
  CompactData = 1188,            // 压缩数据 (single-user edition only)
  Members = 1189,                // 会员管理 (list by the chosen caption)
  CompanyInfo = 1191,            // 单位资料 / 公司资料
  Staff = 1192,                  // 员工管理
  WebAnnouncement = 1197,        // 网页公告
  Technicians = 1198,            // 技师设置
  HandCards = 1199,              // 手牌设置 (type editor 261)
  RepairPlans = 1203,            // 维修计划
  InspectionPlans = 1204,        // 检修计划
  EquipmentInOut = 1205,         // 设备出入库
  EquipmentTests = 1207,         // 设备试验
  Repairs = 1208,                // 维修管理
  OpenEdition4 = 1212,           // 合同管理 (opens software number 4)
  Partners = 1213,               // 往来单位 / 客户管理
  OpenEdition79 = 1214,          // 集装箱动态图 (opens software number 79)
  StockTakeList = 1219,          // 盘点
  AdministratorRight = 1249,     // 操作员管理 (right only)
  ReopenEdition = 1302,          // opens the running software number again
  ExternalProgramBase = 1650,    // 1651..1655: 外部程序1…5
  RecordType7082List = 1705,    // the list of record type 7082
  RepairRequests = 1802,         // 设备报修
  MyRepairs = 1807,              // 待我维修
  LockAccountSet = 1906,         // 系统锁定 / 显示工作台
  OpenAccountSet = 57601,        // 打开帐套
  Exit = 57602,                  // 退出
  Copy = 57634,                  // 复制
  Cut = 57635,                   // 剪切
  Paste = 57637,                 // 粘贴
  TileVertically = 57649,        // 排列图标
  Cascade = 57650,               // 层叠
  TileHorizontally = 57651,      // 平铺
  About = 57664,                 // 关于
  ExitEx = 57665,                // 退出(&E)
  ToggleStatusBar = 59393,       // 状态条
};

constexpr int Code(CommandId id) { return static_cast<int>(id); }

// Ids of the module command pages: a number space of their own (on a page
// 1064 opens a bill window, in the menu it selects all). Only the ids the
// code compares are named; the table of every page id is mdlNav's.
enum class ModuleCommandId : int {
  SmsProgram = 2,                // companion program TvSms
  UpdateProgram = 3,             // companion program TvUpdate
  SystemLog = 1031,              // system log
  ReportBrowser = 1077,          // report browser (report from the icon's tag)
  GoodsPage = 1175,              // command page 16 物资管理
  Backup = 1186,                 // 备份数据
  Restore = 1187,                // 恢复数据
  DictionaryByField = 1246,      // dictionary editor of the tag's field code
  BackupEx = 1247,               // 备份数据 (second icon)
  RestoreEx = 1248,              // 恢复数据 (second icon)
  AdministratorRight = 1249,     // 操作员管理 (permission window, modeless)
  UserRights = 1073,             // 用户设置 (permission window, modal)
  SystemOptions = 1266,          // 系统选项 (page "01K")
  ChangePassword = 1292,         // 密码修改
  SystemLogEx = 1293,            // 系统日志 (second icon)
  CompanyInfo = 1294,            // 公司资料
  PayrollPeriod = 1308,          // 工资期间
  SharedFolder = 1419,           // the server's shared folder
  MyApprovals = 1431,            // approval list: waiting for me
  MyBills = 1434,                // approval list: my bills
  ApprovedByMe = 1435,           // approval list: approved by me
  GoodsWindow = 1245,            // 商品资料
  RemindProgram = 1711,          // companion program TvRemind (else the reminder list)
  CardToolProgram = 1712,        // companion program TvCardTool
  DataToolProgram = 1713,        // companion program TvDataTool
  MaterialsPage = 1826,          // command page 18 物资管理
  LockAccountSet = 1906,         // 系统锁定
};

constexpr int Code(ModuleCommandId id) { return static_cast<int>(id); }

// The main-window command that performs the same action as a page command,
// so a page reaches the handler the main window registered (one registry for
// both); nullopt for page commands of their own.
std::optional<CommandId> SameAsMainCommand(ModuleCommandId id);

}  // namespace shell
