-- The contract, equipment, payroll, staff and customer-care modules: the
-- tables the list windows, the record editor, the analyses and the payroll
-- window read and write. A child row points to its master by ObjID; each
-- child table is indexed on ObjID with the date its latest row is found by.
-- Further columns of tables that other modules created first (HTB, GZ_ZTB,
-- RS_Employee, EquipMent and its movement rows) are in their own files.

CREATE TABLE HT_XMB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    HTCust1 VARCHAR(100),
    HTCust2 VARCHAR(100),
    HTCust3 VARCHAR(100),
    HTCust4 VARCHAR(100),
    HTCust5 VARCHAR(100),
    XMVal1 MONEY,
    XMVal2 MONEY,
    XMVal3 MONEY,
    XMVal4 MONEY,
    XMVal5 MONEY,
    GCJZMJ MONEY,
    GCJRMJ MONEY,
    GCKGJZMJ MONEY,
    GCKGJRMJ MONEY,
    SumExec MONEY,
    MonthExec MONEY,
    MonthYSF MONEY,
    YearSJExec MONEY,
    YearSJTZ MONEY,
    SumYSF MONEY,
    YearJHExec MONEY,
    PerYearExec MONEY,
    YearJHTZ MONEY,
    PerYearTZ MONEY
);

CREATE TABLE HT_CBF (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    RGF MONEY,
    CLF MONEY,
    FBF MONEY
);

CREATE TABLE HT_CBG (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BGDate DATETIME,
    BGMemo MEMO
);

CREATE TABLE HT_CLGY (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    CLDate DATETIME,
    CLGY VARCHAR(100),
    SumP MONEY
);

CREATE TABLE HT_COST (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    CBMoney MONEY,
    CBDate DATETIME,
    Remark MEMO
);

CREATE TABLE HT_FJ_GZZB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JDDate DATETIME,
    SDate DATETIME,
    GCState VARCHAR(100),
    CurExec MONEY,
    PerExec MONEY,
    JDMemo MEMO,
    EDate DATETIME,
    CurCont MONEY,
    LJCont MONEY
);

CREATE TABLE HT_FJ_YZSP (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZCIOType VARCHAR(100),
    YZCode VARCHAR(100),
    DepartMent VARCHAR(100),
    JCState VARCHAR(100),
    JCDate DATETIME,
    LYMan VARCHAR(100),
    projname VARCHAR(100),
    ObjID INTEGER DEFAULT 0
);

CREATE TABLE HT_FKB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BillMan VARCHAR(50),
    FKDate DATETIME,
    ExecMan VARCHAR(50),
    FKFBF MONEY,
    FKCLF MONEY,
    FKMoneySJ MONEY,
    FKMoneySQ MONEY,
    FlagE INTEGER,
    AuthStatus VARCHAR(100)
);

CREATE TABLE HT_FKMX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    CusVal1 MONEY,
    CusVal2 MONEY,
    CusVal3 MONEY,
    CusVal4 MONEY,
    CusVal5 MONEY,
    CusVal6 MONEY,
    CusVal7 MONEY,
    CusVal8 MONEY,
    CusVal9 MONEY,
    CusVal10 MONEY,
    FKDate DATETIME
);

CREATE TABLE HT_FPGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    KPDate DATETIME,
    KPMoney MONEY,
    KPCode VARCHAR(50)
);

CREATE TABLE HT_GCB (
    ID INTEGER NOT NULL PRIMARY KEY,
    CusVal1 MONEY,
    CusVal2 MONEY,
    CusVal3 MONEY,
    CusVal4 MONEY,
    CusVal5 MONEY,
    CusVal6 MONEY,
    CusVal7 MONEY,
    CusVal8 MONEY,
    CusVal9 MONEY,
    CusVal10 MONEY,
    Code VARCHAR(50),
    Name VARCHAR(100)
);

CREATE TABLE HT_GD (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    GDDate DATETIME,
    GDCode VARCHAR(100)
);

CREATE TABLE HT_JDGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JDDate DATETIME,
    SDate DATETIME,
    GCState VARCHAR(100),
    CurExec MONEY,
    PerExec MONEY,
    JDMemo MEMO,
    EDate DATETIME,
    CurCont MONEY,
    LJCont MONEY
);

CREATE TABLE HT_JSGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BookinDate DATETIME,
    CusVal1 VARCHAR(100),
    CusVal2 VARCHAR(100)
);

CREATE TABLE HT_PRODUCT (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    SumP MONEY,
    Name VARCHAR(100)
);

CREATE TABLE HT_SB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(100),
    Name VARCHAR(100),
    Custom1 VARCHAR(100),
    Custom2 VARCHAR(100),
    Custom3 VARCHAR(100),
    BQPrice MONEY,
    CQPrice1 MONEY,
    CQPrice2 MONEY,
    TotalPrice MONEY
);

CREATE TABLE HT_SBJS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BQAmount MONEY,
    BQSumP MONEY,
    CQAmount1 MONEY,
    CQJE1 MONEY,
    CQAmount2 MONEY,
    CQJE2 MONEY,
    JCF MONEY,
    SYKK MONEY,
    SumJS MONEY,
    SQAmount MONEY,
    SQSumP MONEY,
    SQAmount1 MONEY,
    SQSumP1 MONEY,
    SQAmount2 MONEY,
    SQSumP2 MONEY,
    SQJCF MONEY,
    SQSYKK MONEY,
    SQSumJS MONEY,
    QMAmount MONEY,
    QMSumP MONEY,
    QMAmount1 MONEY,
    QMSumP1 MONEY,
    QMAmount2 MONEY,
    QMSumP2 MONEY,
    QMJCF MONEY,
    QMSYKK MONEY,
    QMSumJS MONEY,
    JSDate DATETIME
);

CREATE TABLE HT_SCS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    EmpMan1 VARCHAR(100),
    EmpMan2 VARCHAR(100),
    EmpMan3 VARCHAR(100),
    EmpMan4 VARCHAR(100),
    EmpMan5 VARCHAR(100),
    EmpMan6 VARCHAR(100),
    EmpMan7 VARCHAR(100)
);

CREATE TABLE HT_SFB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    SFKName VARCHAR(100),
    YSMoney MONEY,
    SSMoney MONEY,
    SSDate DATETIME,
    GCJSState VARCHAR(100)
);

CREATE TABLE HT_SFJH (
    ID INTEGER NOT NULL PRIMARY KEY,
    HTSFType MONEY,
    YSMoney MONEY,
    WSFMoney MONEY,
    YSDate DATETIME,
    YiShouMoney MONEY,
    ObjID INTEGER,
    SFKName VARCHAR(100),
    CheckFlag INTEGER DEFAULT 0,
    AuthDate DATETIME,
    AuthMan VARCHAR(50)
);

CREATE TABLE HT_SFJHEx (
    ID INTEGER NOT NULL PRIMARY KEY,
    NameX VARCHAR(100),
    ObjID INTEGER,
    XMName VARCHAR(100),
    GCLBCode VARCHAR(100),
    GCLB VARCHAR(100),
    Vender VARCHAR(100),
    TotalPrice MONEY,
    BZRate MONEY,
    AuthMoney MONEY,
    AuthDiffMoney MONEY,
    SumWSFMoney MONEY,
    SumYSFMoney MONEY,
    SumCont MONEY,
    YSFM1 MONEY,
    YSFM2 MONEY,
    YSFM3 MONEY,
    YSFM4 MONEY,
    YSFM5 MONEY,
    YSFM6 MONEY,
    YSFM7 MONEY,
    YSFM8 MONEY,
    YSFM9 MONEY,
    YSFM10 MONEY,
    YSFM11 MONEY,
    YSFM12 MONEY,
    SumYSFM MONEY,
    SumWSFMJ MONEY,
    YSFD1 MONEY,
    YSFD2 MONEY,
    YSFD3 MONEY,
    CurSFKMoney MONEY,
    CurQDMoney MONEY,
    SumJDWSF MONEY,
    SumGD1 MONEY,
    SumGD2 MONEY,
    SumGD3 MONEY,
    SumGD4 MONEY,
    SumGD5 MONEY,
    GCJZMJ MONEY,
    GCJRMJ MONEY,
    GCKGJZMJ MONEY,
    GCKGJRMJ MONEY,
    DFPrice MONEY,
    KSDBL MONEY,
    KSPrice MONEY,
    OrderNO INTEGER,
    LoginID INTEGER DEFAULT 0,
    Price1 MONEY,
    Price2 MONEY,
    Price3 MONEY,
    Price4 MONEY,
    Price5 MONEY,
    Price6 MONEY,
    Price7 MONEY,
    Price8 MONEY
);

CREATE TABLE HT_SKB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    SSMoney MONEY,
    SSDate DATETIME,
    AccountCode VARCHAR(50),
    AccountName VARCHAR(100),
    Remark MEMO
);

CREATE TABLE ht_xmjs (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    AuthResult VARCHAR(100),
    YSDate DATETIME,
    Remark MEMO
);

CREATE TABLE HT_YJS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JSDate DATETIME,
    JSMoney MONEY,
    GCJSQK VARCHAR(100)
);

CREATE TABLE HT_YZB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(100),
    YZState VARCHAR(100),
    ProjName VARCHAR(100),
    DepartMent VARCHAR(100),
    JCDate DATETIME,
    LYMan VARCHAR(100),
    Name VARCHAR(100)
);

CREATE TABLE HT_ZLZW (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    ZLCode VARCHAR(100),
    ZLName VARCHAR(100)
);

CREATE TABLE HT_ZWB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(100),
    ZLState VARCHAR(100),
    Name VARCHAR(100)
);

CREATE TABLE Anly_EquipIO (
    ID COUNTER,
    NameX VARCHAR(100),
    Vender VARCHAR(100),
    EmpMan VARCHAR(100),
    BuyDate DATETIME,
    Department VARCHAR(100),
    UseDepartMent VARCHAR(100),
    SumMary MEMO,
    BillDate DATETIME,
    SJSubject VARCHAR(100),
    LBSubject VARCHAR(100),
    EquipType VARCHAR(100),
    LYType VARCHAR(100),
    ZCIOType VARCHAR(100),
    Code VARCHAR(100),
    Name VARCHAR(100),
    BarCode VARCHAR(100),
    XHType VARCHAR(100),
    BGMan VARCHAR(100),
    Unit VARCHAR(100),
    Price MONEY,
    SumP MONEY,
    AccountType VARCHAR(100),
    GroupID INTEGER,
    AmountEx MONEY,
    Amount1 MONEY,
    SumP1 MONEY,
    Amount2 MONEY,
    SumP2 MONEY,
    MemoF MEMO,
    Amount3 MONEY,
    SumP3 MONEY,
    LoginID INTEGER DEFAULT 0
);

CREATE TABLE Anly_SBFYTJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    LJYZHours MONEY,
    InMoney MONEY,
    OutMoney MONEY,
    LoginID INTEGER DEFAULT 0
);

CREATE TABLE Equip_BY (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BYDate DATETIME,
    BYDateN DATETIME,
    BYMemo MEMO
);

CREATE TABLE Equip_Days (
    ID INTEGER NOT NULL PRIMARY KEY,
    CQDays MONEY,
    ZDDays MONEY,
    WXDays MONEY,
    PerCQ MONEY,
    PerWH MONEY,
    Amount MONEY,
    LJYZHours MONEY,
    YHYX MONEY,
    YHED MONEY,
    YHJC MONEY,
    JCRY MONEY,
    Price MONEY,
    JCJE MONEY,
    PriceED MONEY,
    YZMoney MONEY,
    ObjID INTEGER,
    MonthN DATETIME
);

CREATE TABLE EQUIP_DBAUTH (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    FlowCurNo INTEGER,
    FlowState VARCHAR(100),
    FlowCurStep VARCHAR(100),
    AuthResult VARCHAR(100),
    AuthManList MEMO,
    AuthMan VARCHAR(100),
    AuthDate DATETIME
);

CREATE TABLE EQUIP_DBGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    DBDate DATETIME,
    NewDepartment VARCHAR(100),
    NewAddress VARCHAR(100),
    NewBGMan VARCHAR(100),
    NewTeam VARCHAR(100),
    NewProjName VARCHAR(100)
);

CREATE TABLE Equip_DBM (
    ID INTEGER NOT NULL PRIMARY KEY,
    AuthResult VARCHAR(100),
    FlowState VARCHAR(100),
    FlowCurStep VARCHAR(100),
    FlowCurNo INTEGER,
    AuthDate DATETIME,
    AuthMan VARCHAR(100),
    AuthManList MEMO,
    BillCode VARCHAR(50),
    BillDate DATETIME,
    Remark MEMO,
    CheckFlag INTEGER DEFAULT 0,
    OldDepartMent VARCHAR(100),
    NewDepartMent VARCHAR(100),
    NewBGMan VARCHAR(50),
    DBState VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    EmpMan VARCHAR(50),
    BillMan VARCHAR(50)
);
-- The assets a transfer bill moves (its rows by PID).
CREATE TABLE Equip_DBD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    AmountEx MONEY,
    IOState VARCHAR(50),
    Memo VARCHAR(200)
);
CREATE INDEX ix_Equip_DBD_PID ON Equip_DBD (PID);
-- A scrapping record over the assets it scraps: each row's state and
-- reason; DelFlag 1 removes the assets from the register once saved.
CREATE TABLE Equip_BFM (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    BillDate DATETIME,
    DelFlag INTEGER DEFAULT 0,
    EmpMan VARCHAR(50),
    BillMan VARCHAR(50),
    Remark VARCHAR(200)
);
CREATE TABLE Equip_BFD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    UseState VARCHAR(50),
    DelReason VARCHAR(200),
    Memo VARCHAR(200)
);
CREATE INDEX ix_Equip_BFD_PID ON Equip_BFD (PID);

CREATE TABLE Equip_FY (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER,
    RYFY MONEY,
    GPSF MONEY,
    RGF1 MONEY,
    RGF2 MONEY,
    WXJJF MONEY,
    WXCLF MONEY,
    RHYF MONEY,
    QGF MONEY,
    FYLY VARCHAR(100),
    TJDate DATETIME,
    IOType INTEGER,
    ObjID INTEGER,
    ZJF MONEY,
    RANYOU MONEY,
    WXF MONEY,
    WXHJXF MONEY
);

CREATE TABLE Equip_FYM (
    ID INTEGER NOT NULL PRIMARY KEY,
    RYFY MONEY,
    GPSF MONEY,
    RGF1 MONEY,
    RGF2 MONEY,
    WXJJF MONEY,
    WXCLF MONEY,
    RHYF MONEY,
    QGF MONEY,
    TJDate DATETIME,
    BillCode VARCHAR(50)
);

CREATE TABLE Equip_IO (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JCDate DATETIME,
    ZCIOType VARCHAR(100),
    SumRent MONEY,
    BillDate DATETIME,
    EmpMan VARCHAR(100)
);

CREATE TABLE Equip_JYJH (
    ID INTEGER NOT NULL PRIMARY KEY,
    DateL DATETIME,
    DateN DATETIME,
    Period MONEY,
    PeriodUnit VARCHAR(100),
    ObjID INTEGER,
    JHType INTEGER,
    JHState INTEGER DEFAULT 1
);

CREATE TABLE Equip_LSM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjIDList MEMO,
    tblName VARCHAR(100),
    CWCode VARCHAR(100),
    BillMan VARCHAR(100),
    BillDate DATETIME,
    DBID INTEGER,
    OrderCaption VARCHAR(100),
    TotalAmount MONEY,
    TotalPrice MONEY,
    TotalPrice1 MONEY,
    TotalPrice2 MONEY,
    TotalPrice11 MONEY,
    TotalPrice12 MONEY,
    TotalPrice21 MONEY,
    TotalPrice22 MONEY,
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    UseDepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    OldDepartMent VARCHAR(100),
    OldUseDepartMent VARCHAR(100),
    Remark MEMO
);

CREATE TABLE EQUIP_SG (
    ID INTEGER NOT NULL PRIMARY KEY,
    TJFY MONEY,
    SGSHMoney MONEY,
    SGSumFY MONEY,
    ObjID INTEGER DEFAULT 0,
    SGDate DATETIME,
    SGMemo MEMO
);

CREATE TABLE Equip_TJD (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    TJYear INTEGER,
    TJMonth INTEGER,
    TJSeason INTEGER,
    TJDate DATETIME,
    ZDDays MONEY,
    WHDays MONEY,
    CKDays MONEY,
    SYDays MONEY,
    LYDays MONEY,
    XCGZDays MONEY,
    XCWHDays MONEY,
    yzhours MONEY,
    xclydays MONEY
);

CREATE TABLE Equip_TJS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    TJYear INTEGER,
    TJSeason INTEGER,
    TJDate DATETIME,
    ZDDays MONEY,
    WHDays MONEY,
    WHDays1 MONEY,
    WHDays2 MONEY,
    WHDays3 MONEY,
    SYDays MONEY,
    SYDays1 MONEY,
    SYDays2 MONEY,
    SYDays3 MONEY,
    CKDays MONEY,
    CKDays1 MONEY,
    CKDays2 MONEY,
    CKDays3 MONEY,
    LYDays MONEY,
    LYDays1 MONEY,
    LYDays2 MONEY,
    LYDays3 MONEY,
    XCGZDays MONEY,
    XCGZDays1 MONEY,
    XCGZDays2 MONEY,
    XCGZDays3 MONEY,
    XCWHDays MONEY,
    XCWHDays1 MONEY,
    XCWHDays2 MONEY,
    XCWHDays3 MONEY,
    yzhours MONEY,
    yzhours1 MONEY,
    yzhours2 MONEY,
    yzhours3 MONEY,
    xclydays MONEY,
    xclydays1 MONEY,
    xclydays2 MONEY,
    xclydays3 MONEY
);

CREATE TABLE Equip_TJY (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    TJYear INTEGER,
    ZDDays MONEY,
    ZDDays1 MONEY,
    ZDDays2 MONEY,
    ZDDays3 MONEY,
    ZDDays4 MONEY,
    WHDays MONEY,
    WHDays1 MONEY,
    WHDays2 MONEY,
    WHDays3 MONEY,
    WHDays4 MONEY,
    SYDays MONEY,
    SYDays1 MONEY,
    SYDays2 MONEY,
    SYDays3 MONEY,
    SYDays4 MONEY,
    CKDays MONEY,
    CKDays1 MONEY,
    CKDays2 MONEY,
    CKDays3 MONEY,
    CKDays4 MONEY,
    LYDays MONEY,
    LYDays1 MONEY,
    LYDays2 MONEY,
    LYDays3 MONEY,
    LYDays4 MONEY,
    XCGZDays MONEY,
    XCGZDays1 MONEY,
    XCGZDays2 MONEY,
    XCGZDays3 MONEY,
    XCGZDays4 MONEY,
    XCWHDays MONEY,
    XCWHDays1 MONEY,
    XCWHDays2 MONEY,
    XCWHDays3 MONEY,
    XCWHDays4 MONEY,
    yzhours MONEY,
    yzhours1 MONEY,
    yzhours2 MONEY,
    yzhours3 MONEY,
    yzhours4 MONEY,
    xclydays MONEY,
    xclydays1 MONEY,
    xclydays2 MONEY,
    xclydays3 MONEY,
    xclydays4 MONEY
);

CREATE TABLE Equip_TypeX (
    ID INTEGER NOT NULL PRIMARY KEY,
    EquipType VARCHAR(100),
    Name VARCHAR(100)
);

CREATE TABLE Equip_WX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    WXDate DATETIME,
    BillCode VARCHAR(100),
    BYType VARCHAR(100),
    WXType VARCHAR(100),
    WXEndDate DATETIME,
    WXState VARCHAR(50),
    WXCorpType INTEGER DEFAULT 0,
    RelID INTEGER DEFAULT 0,
    JHEndDate DATETIME
);

CREATE TABLE Equip_WXJH (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JHType INTEGER,
    JHState INTEGER DEFAULT 1,
    Period MONEY,
    PeriodUnit VARCHAR(100),
    DateL DATETIME,
    DateN DATETIME
);

CREATE TABLE Equip_YX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    DateL DATETIME,
    BY1 VARCHAR(100),
    BY2 VARCHAR(100),
    Period MONEY,
    DateN DATETIME
);

CREATE TABLE Equip_ZCJJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    NewBillMan VARCHAR(100),
    OldBillMan VARCHAR(100),
    NewBGMan VARCHAR(100),
    OldBGMan VARCHAR(100),
    BillDate DATETIME,
    Remark MEMO
);

CREATE TABLE Equip_ZJDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    CurMonthZJVal MONEY,
    ZJDate DATETIME
);

CREATE TABLE GZ_GZZT (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZTID INTEGER,
    Name VARCHAR(100),
    GZDate DATETIME,
    GZYear INTEGER,
    GZMonth INTEGER,
    GZDays INTEGER,
    QQDays MONEY,
    IsJZ INTEGER DEFAULT 0,
    IsDft INTEGER DEFAULT 0,
    OrderNo INTEGER
);

CREATE TABLE CRM_NOTE (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    RelDate DATETIME,
    RelMemo MEMO
);

CREATE TABLE CRM_SALEBY (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BYDate1 DATETIME
);

CREATE TABLE CRM_SALEBY2 (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    BYDate2 DATETIME
);

CREATE TABLE Crm_SaleSvc (
    ID INTEGER NOT NULL PRIMARY KEY,
    BYDate1 DATETIME,
    BYDate2 DATETIME,
    AZDate DATETIME,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    CustomerName VARCHAR(100),
    BYPeriod1 INTEGER,
    BYPeriod2 INTEGER
);

CREATE TABLE GZ_GZDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    EmpID INTEGER,
    GZDepartMent VARCHAR(100),
    JBGZ MONEY,
    GWGZ MONEY,
    JXGZ MONEY,
    JJ MONEY,
    BT MONEY,
    JBF MONEY,
    KQKK MONEY,
    SBKK MONEY,
    GJJ MONEY,
    GRSDS MONEY,
    SJ MONEY,
    GZDays MONEY,
    QQDays MONEY,
    Sum MONEY,
    CurMonTxDays MONEY,
    CurMonQJDays MONEY,
    CQDays MONEY,
    CurMonJBDays MONEY,
    DayGZ MONEY,
    YFGZ MONEY,
    WorkYears MONEY,
    FlagF INTEGER DEFAULT 0,
    MarkF INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE GZ_ZTDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    TypeF INTEGER DEFAULT 0,
    IsUse INTEGER DEFAULT 0,
    ChangeType INTEGER,
    InOutType INTEGER,
    Code VARCHAR(50),
    Name VARCHAR(100),
    FieldName VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Width INTEGER DEFAULT 0,
    Alignment INTEGER DEFAULT 0,
    Format VARCHAR(20),
    DataType INTEGER DEFAULT 0
);

CREATE TABLE GZ_ZTRYB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZTID INTEGER,
    EmpID INTEGER,
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE RS_DAB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZCIOType VARCHAR(100),
    JYManL VARCHAR(100),
    JYDate DATETIME,
    Code VARCHAR(50),
    Name VARCHAR(100)
);

CREATE TABLE RS_DAIO (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    JCDate DATETIME,
    ZCIOType VARCHAR(100),
    EmpMan VARCHAR(100)
);

CREATE TABLE RS_DDGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    ddDate DATETIME,
    NewDepartment VARCHAR(100),
    NewHeadShip VARCHAR(100)
);

CREATE TABLE RS_KQB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    TXDate DATETIME,
    JBDays MONEY,
    TXDays MONEY
);

CREATE TABLE VEN_GRADE (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER,
    GradeDate DATETIME,
    Grade0 MONEY,
    Grade1 MONEY,
    Grade2 MONEY,
    Grade3 MONEY,
    Grade4 MONEY,
    Grade5 MONEY,
    Grade6 MONEY,
    Grade7 MONEY,
    Grade8 MONEY,
    Grade9 MONEY,
    Grade10 MONEY,
    Grade11 MONEY,
    Grade12 MONEY,
    Grade13 MONEY,
    Grade14 MONEY,
    Grade15 MONEY
);

CREATE INDEX ix_HT_CBF_Obj ON HT_CBF (ObjID);
CREATE INDEX ix_HT_CBG_Obj ON HT_CBG (ObjID, BGDate);
CREATE INDEX ix_HT_CLGY_Obj ON HT_CLGY (ObjID, CLDate);
CREATE INDEX ix_HT_COST_Obj ON HT_COST (ObjID);
CREATE INDEX ix_HT_FJ_GZZB_Obj ON HT_FJ_GZZB (ObjID, JDDate);
CREATE INDEX ix_HT_FKB_Obj ON HT_FKB (ObjID);
CREATE INDEX ix_HT_FKMX_Obj ON HT_FKMX (ObjID);
CREATE INDEX ix_HT_FPGL_Obj ON HT_FPGL (ObjID, KPDate);
CREATE INDEX ix_HT_GD_Obj ON HT_GD (ObjID, GDDate);
CREATE INDEX ix_HT_JDGL_Obj ON HT_JDGL (ObjID, JDDate);
CREATE INDEX ix_HT_JSGL_Obj ON HT_JSGL (ObjID, BookinDate);
CREATE INDEX ix_HT_PRODUCT_Obj ON HT_PRODUCT (ObjID);
CREATE INDEX ix_HT_SBJS_Obj ON HT_SBJS (ObjID);
CREATE INDEX ix_HT_SCS_Obj ON HT_SCS (ObjID);
CREATE INDEX ix_HT_SFB_Obj ON HT_SFB (ObjID, SSDate);
CREATE INDEX ix_HT_SFJH_Obj ON HT_SFJH (ObjID, YSDate);
CREATE INDEX ix_HT_SFJHEx_Obj ON HT_SFJHEx (ObjID);
CREATE INDEX ix_HT_SKB_Obj ON HT_SKB (ObjID);
CREATE INDEX ix_ht_xmjs_Obj ON ht_xmjs (ObjID);
CREATE INDEX ix_HT_YJS_Obj ON HT_YJS (ObjID, JSDate);
CREATE INDEX ix_HT_ZLZW_Obj ON HT_ZLZW (ObjID);
CREATE INDEX ix_Anly_SBFYTJ_Obj ON Anly_SBFYTJ (ObjID);
CREATE INDEX ix_Equip_BY_Obj ON Equip_BY (ObjID, BYDate);
CREATE INDEX ix_Equip_Days_Obj ON Equip_Days (ObjID, MonthN);
CREATE INDEX ix_EQUIP_DBAUTH_Obj ON EQUIP_DBAUTH (ObjID, AuthDate);
CREATE INDEX ix_EQUIP_DBGL_Obj ON EQUIP_DBGL (ObjID, DBDate);
CREATE INDEX ix_Equip_FY_Obj ON Equip_FY (ObjID, TJDate);
CREATE INDEX ix_Equip_IO_Obj ON Equip_IO (ObjID, JCDate);
CREATE INDEX ix_Equip_JYJH_Obj ON Equip_JYJH (ObjID, DateL);
CREATE INDEX ix_Equip_TJD_Obj ON Equip_TJD (ObjID, TJDate);
CREATE INDEX ix_Equip_TJS_Obj ON Equip_TJS (ObjID, TJDate);
CREATE INDEX ix_Equip_TJY_Obj ON Equip_TJY (ObjID);
-- The day statistics find an asset's month, quarter and year rows by number.
CREATE INDEX ix_Equip_TJD_Month ON Equip_TJD (ObjID, TJYear, TJMonth);
CREATE INDEX ix_Equip_TJS_Season ON Equip_TJS (ObjID, TJYear, TJSeason);
CREATE INDEX ix_Equip_WX_Obj ON Equip_WX (ObjID, WXDate);
CREATE INDEX ix_Equip_WXJH_Obj ON Equip_WXJH (ObjID, DateL);
CREATE INDEX ix_Equip_YX_Obj ON Equip_YX (ObjID, DateL);
CREATE INDEX ix_Equip_ZJDetail_Obj ON Equip_ZJDetail (ObjID);
CREATE INDEX ix_CRM_NOTE_Obj ON CRM_NOTE (ObjID, RelDate);
CREATE INDEX ix_CRM_SALEBY_Obj ON CRM_SALEBY (ObjID, BYDate1);
CREATE INDEX ix_CRM_SALEBY2_Obj ON CRM_SALEBY2 (ObjID, BYDate2);
CREATE INDEX ix_Crm_SaleSvc_Obj ON Crm_SaleSvc (ObjID, BYDate1);
CREATE INDEX ix_GZ_GZDetail_Obj ON GZ_GZDetail (ObjID, EmpID);
CREATE INDEX ix_GZ_ZTDetail_Obj ON GZ_ZTDetail (ObjID);
CREATE INDEX ix_RS_DAIO_Obj ON RS_DAIO (ObjID, JCDate);
CREATE INDEX ix_RS_DDGL_Obj ON RS_DDGL (ObjID, ddDate);
CREATE INDEX ix_RS_KQB_Obj ON RS_KQB (ObjID, TXDate);
CREATE INDEX ix_VEN_GRADE_Obj ON VEN_GRADE (ObjID, GradeDate);

-- One period per set and month.
CREATE UNIQUE INDEX ix_GZ_GZZT_Month ON GZ_GZZT (ZTID, GZYear, GZMonth);
CREATE INDEX ix_GZ_ZTRYB_Set ON GZ_ZTRYB (ZTID, EmpID);
-- Each login keeps its own monthly analysis and registry rows.
CREATE INDEX ix_HT_SFJHEx_Login ON HT_SFJHEx (LoginID);
CREATE INDEX ix_Anly_EquipIO_Login ON Anly_EquipIO (LoginID);
CREATE INDEX ix_Anly_SBFYTJ_Login ON Anly_SBFYTJ (LoginID);
CREATE INDEX ix_Equip_LSM_Code ON Equip_LSM (CWCode);
CREATE INDEX ix_HT_ZWB_Code ON HT_ZWB (Code);

-- The asset groups of the asset register's navigation tree.
CREATE TABLE Equip_Group (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);

-- Asset movement vouchers (issued "出库", returned "入库") over their asset
-- rows, and use records over theirs; a row without a voucher (PID 0)
-- carries its own date and kind. With the inspection records they are the
-- sources of the day statistics and plan states.
CREATE TABLE Equip_IOM (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    BillDate DATETIME,
    ZCIOType VARCHAR(50),
    ProjName VARCHAR(100),
    Address VARCHAR(100),
    EmpMan VARCHAR(50),
    BillMan VARCHAR(50),
    Remark VARCHAR(200),
    CheckFlag INTEGER DEFAULT 0,
    AuthDate DATETIME,
    AuthMan VARCHAR(50)
);
CREATE INDEX ix_Equip_IOM_Date ON Equip_IOM (BillDate);
CREATE TABLE Equip_IOD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BillDate DATETIME,
    ZCIOType VARCHAR(50),
    AmountEx MONEY,
    IOState VARCHAR(50),
    Memo VARCHAR(200)
);
CREATE INDEX ix_Equip_IOD_Obj ON Equip_IOD (ObjID, BillDate);
CREATE INDEX ix_Equip_IOD_PID ON Equip_IOD (PID);
CREATE TABLE Equip_SYM (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    SYBeginDate DATETIME,
    SYEndDate DATETIME,
    ProjName VARCHAR(100),
    EmpMan VARCHAR(50),
    BillMan VARCHAR(50),
    Remark VARCHAR(200)
);
CREATE INDEX ix_Equip_SYM_Date ON Equip_SYM (SYBeginDate);
CREATE TABLE Equip_SYD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SYBeginDate DATETIME,
    SYEndDate DATETIME,
    Memo VARCHAR(200)
);
CREATE INDEX ix_Equip_SYD_Obj ON Equip_SYD (ObjID, SYBeginDate);
CREATE INDEX ix_Equip_SYD_PID ON Equip_SYD (PID);
-- An inspection record (检验记录): its date, state and remark; the assets
-- inspected are its rows, each with the plan it carries out (RelID), the
-- certificate and the result.
CREATE TABLE Equip_JYJLM (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    ObjID INTEGER DEFAULT 0,
    RelID INTEGER DEFAULT 0,
    JYDate DATETIME,
    JYState VARCHAR(50),
    BillMan VARCHAR(50),
    Memo MEMO
);
CREATE TABLE Equip_JYJLD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    RelID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    ZSCode VARCHAR(100),
    JYResult VARCHAR(100),
    JYCost MONEY,
    JYDate DATETIME,
    JYState VARCHAR(50),
    Memo MEMO
);
CREATE INDEX ix_Equip_JYJLD_PID ON Equip_JYJLD (PID);
CREATE INDEX ix_Equip_JYJLD_Obj ON Equip_JYJLD (ObjID, JYDate);
-- The scrapping list: a copy of each scrapped asset's register row (ID the
-- asset's), kept after the asset leaves the register; ObjID the asset the
-- scrapping records mark.
CREATE TABLE Equip_BF (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    CWFlag INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    Amount MONEY DEFAULT 0,
    AmountDJ MONEY DEFAULT 0,
    AmountIn MONEY DEFAULT 0,
    AmountOut MONEY DEFAULT 0,
    AmountInReal MONEY DEFAULT 0,
    AmountOutReal MONEY DEFAULT 0,
    AmountKC MONEY DEFAULT 0,
    AmountBG MONEY DEFAULT 0,
    AmountCZ MONEY DEFAULT 0,
    AmountHB MONEY DEFAULT 0,
    Price MONEY DEFAULT 0,
    SumP MONEY DEFAULT 0,
    BGMan VARCHAR(50),
    BillMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthStatus VARCHAR(50),
    ZCIOType VARCHAR(50),
    UseState VARCHAR(50),
    UseDepartment VARCHAR(100),
    IsMain INTEGER DEFAULT 0,
    BarCode VARCHAR(50),
    EditDate DATETIME,
    WXPeriod INTEGER,
    BeginDate DATETIME,
    WXDateN DATETIME,
    BYPeriod INTEGER,
    BYDateN DATETIME,
    Address VARCHAR(100),
    UseTeam VARCHAR(100),
    ProjName VARCHAR(100),
    CWCode VARCHAR(100),
    SumZJVal MONEY,
    JYDateL DATETIME,
    JYDateN DATETIME,
    JYPeriod VARCHAR(100),
    UseYears MONEY,
    CKName VARCHAR(100),
    LJYZHours MONEY,
    InMoney MONEY,
    OutMoney MONEY,
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    DayRent MONEY,
    XHType VARCHAR(100),
    EquipType VARCHAR(100),
    Unit VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    BillDate DATETIME,
    WXState VARCHAR(50),
    JYZSCode VARCHAR(100),
    JYState VARCHAR(50),
    JYResult VARCHAR(200),
    DBState VARCHAR(50),
    DelReason VARCHAR(200),
    DelDate DATETIME
);
CREATE INDEX ix_Equip_BF_Obj ON Equip_BF (ObjID);

-- A voucher's row moves on the voucher's date and kind, a use row spans
-- its record's dates unless it has its own.
CREATE VIEW v_Equip_IOD AS SELECT D.ID, D.PID, D.ObjID, D.Code, D.Name, D.AmountEx, D.IOState, D.Memo,
    COALESCE(M.BillDate, D.BillDate) AS BillDate, COALESCE(M.ZCIOType, D.ZCIOType) AS ZCIOType
    FROM Equip_IOD D LEFT JOIN Equip_IOM M ON M.ID = D.PID;
CREATE VIEW v_Equip_SYD AS SELECT D.ID, D.PID, D.ObjID, D.Code, D.Name, D.Memo,
    COALESCE(D.SYBeginDate, M.SYBeginDate) AS SYBeginDate, COALESCE(D.SYEndDate, M.SYEndDate) AS SYEndDate
    FROM Equip_SYD D LEFT JOIN Equip_SYM M ON M.ID = D.PID;
-- The movement vouchers by kind: issues, and the returns to the base.
CREATE VIEW v_Equip_IOMOut AS SELECT * FROM Equip_IOM WHERE ZCIOType = '出库';
CREATE VIEW v_Equip_IOMIn AS SELECT * FROM Equip_IOM WHERE ZCIOType IS NULL OR ZCIOType NOT IN ('出库', '直接领用');
CREATE VIEW v_Equip_IOMDirect AS SELECT * FROM Equip_IOM WHERE ZCIOType = '直接领用';
-- An inspected asset's row on its record's date and state unless it has its own.
CREATE VIEW v_Equip_JYJLD AS SELECT D.ID, D.PID, D.ObjID, D.RelID, D.Code, D.Name, D.ZSCode, D.JYResult, D.JYCost,
    D.Memo, COALESCE(D.JYDate, M.JYDate) AS JYDate, COALESCE(D.JYState, M.JYState) AS JYState
    FROM Equip_JYJLD D LEFT JOIN Equip_JYJLM M ON M.ID = D.PID;
-- The inspection plans with their assets, as an inspection record picks them.
CREATE VIEW v_Equip_JYJH AS SELECT P.*, E.Code, E.Name FROM Equip_JYJH P LEFT JOIN EquipMent E ON E.ID = P.ObjID;
-- The register as the vouchers sum it.
CREATE VIEW v_EquipMentEx AS SELECT * FROM EquipMent;
-- The movement rows as the registry reads them: fixed assets, and the rest.
CREATE VIEW v_Equip_ZCOper AS SELECT * FROM Equip_ZCIO WHERE EquipType = '固定资产';
CREATE VIEW v_Equip_ZCIOEx AS SELECT * FROM Equip_ZCIO WHERE EquipType IS NULL OR EquipType <> '固定资产';

CREATE VIEW v_HTB AS SELECT * FROM HTB;
CREATE VIEW v_HT_SBJS AS SELECT * FROM HT_SBJS;
CREATE VIEW v_HT_SFJHEx AS SELECT * FROM HT_SFJHEx;
CREATE VIEW v_HT_SFJH AS
SELECT P.*, H.Code, H.Name, H.XMName, H.GCLBCode, H.GCLB, H.Vender
FROM HT_SFJH AS P INNER JOIN HTB AS H ON P.ObjID = H.ID;
CREATE VIEW v_HTSFB AS
SELECT P.*, H.Code, H.Name, H.XMName, H.GCLBCode, H.GCLB, H.Vender
FROM HT_SFB AS P INNER JOIN HTB AS H ON P.ObjID = H.ID;
-- The rental units of the contracts.
CREATE VIEW v_htzlb AS
SELECT H.ID, H.Code, Z.ZLCode, H.BeginDate, H.EndDate, H.HTSFType
FROM HTB AS H INNER JOIN HT_ZLZW AS Z ON Z.ObjID = H.ID;

CREATE VIEW v_Crm_SaleSvc AS SELECT * FROM Crm_SaleSvc;
