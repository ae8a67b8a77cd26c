// A list opened as a picker hands its choice to the caller: technicians and
// rooms by their state read afresh by ID, other lists row by row in
// selection order, groups to SetSelGroup; a floating list hands nothing, a
// caller gone drops the call and a single pick still closes. Both engines.

#include <memory>

#include <QtTest>

#include "doclist/ListConfig.h"
#include "doclist/Picking.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// A caller that writes down every hand-back it gets.
class RecordingCaller : public fields::PickerTarget {
 public:
  // One line for each call in order of arrival, method name first, so comparing this list checks
  // the method, its arguments and the sequence together.
  QStringList calls;
  // Like the other two overrides it answers Done, so these tests follow the path on which the
  // caller accepts the pick.
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    calls << QStringLiteral("SetControlText %1|%2|%3").arg(code, text).arg(id);
    return fields::PickAnswer::Done;
  }
  // The id comes first here, while SetControlText has it last; the recorded lines keep each
  // method's own argument order.
  fields::PickAnswer SetSelGroup(qint64 id, const QString& text, const QString& table) override {
    calls << QStringLiteral("SetSelGroup %1|%2|%3").arg(id).arg(text, table);
    return fields::PickAnswer::Done;
  }
  fields::PickAnswer InsertMtlEx(const QString& code, const QString& text, const QVariant& parameter) override {
    calls << QStringLiteral("InsertMtlEx %1|%2|%3")
                 .arg(code, text, parameter.isValid() ? parameter.toString() : QStringLiteral("<none>"));
    return fields::PickAnswer::Done;
  }
};

// The defaults describe a single pick for a caller: hasParent is true and isMulInsert 0. The
// softID decides which rule applies, and tableGroup is the table name a group pick reports. Tests
// that need a floating list switch hasParent off afterwards.
doclist::ListConfig PickerOn(int softID, const QString& table, int mulInsert = 0) {
  doclist::ListConfig c;
  c.formName = QStringLiteral("dlgCustomer");
  c.softID = softID;
  c.hasParent = true;
  c.tableName = table;
  c.tableGroup = QStringLiteral("Pub_CusGroup");
  c.isMulInsert = mulInsert;
  return c;
}

// The row as the grid still shows it, being both the current and the only selected one. Its name
// differs from the one in the database on purpose: if the pick used the grid's copy, "stale name"
// would turn up in the recorded call.
doclist::PickInput CurrentRow(qint64 id, const QString& code) {
  doclist::PickInput in;
  in.current = doclist::PickRow{1, id, code, QStringLiteral("stale name")};
  in.selected << *in.current;
  return in;
}

}  // namespace

class TestPicking : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void stateRules_data();
  void stateRules();
  void rowByRow_data();
  void rowByRow();
  void groupPick_data();
  void groupPick();
};

// A row gives the state found at the moment of the pick and the three results to expect: the call,
// the warning and whether the picker closes. A refused row has a warning, no call and close false,
// so the picker stays open for another choice.
void TestPicking::stateRules_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("list");
  QTest::addColumn<QString>("state");  // JSState of J03 / State of room 201; "-" = deleted meanwhile
  QTest::addColumn<int>("mulInsert");
  QTest::addColumn<QString>("call");  // "" = nothing handed
  QTest::addColumn<QString>("warning");
  QTest::addColumn<bool>("close");
  const QString busy = QStringLiteral("只有处于闲状态的技师才能够上钟！");
  const QString taken = QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！");
  for (int e : {0, 1}) {
    const QByteArray n = e == 0 ? "sqlite " : "pg ";
    QTest::newRow(n + "idle technician") << e << 262 << "闲" << 0 << "InsertMtlEx J03|王芳|3" << "" << true;
    QTest::newRow(n + "technician taken by another desk meanwhile") << e << 262 << "忙" << 0 << "" << busy << false;
    // The state has to match exactly; a trailing blank is enough to refuse the technician.
    QTest::newRow(n + "idle with a blank is not idle") << e << 262 << "闲 " << 0 << "" << busy << false;
    // With "-" the test inserts no row, so the read by ID finds nothing. That ends in the same
    // warning as a busy technician, not in a separate message.
    QTest::newRow(n + "technician deleted meanwhile") << e << 262 << "-" << 0 << "" << busy << false;
    // Multi-insert changes only the closing: the hand-back is the same as for the idle technician
    // above.
    QTest::newRow(n + "technician, multi-insert stays open") << e << 262 << "闲" << 1 << "InsertMtlEx J03|王芳|3" << ""
                                                             << false;
    // For rooms the state is a number, 0 being free. The expected name 包房201 exists only in the
    // database row, not in the grid's copy.
    QTest::newRow(n + "free room") << e << 264 << "0" << 0 << "InsertMtlEx 201|包房201|<none>" << "" << true;
    QTest::newRow(n + "occupied room") << e << 264 << "1" << 0 << "" << taken << false;
    QTest::newRow(n + "room deleted meanwhile") << e << 264 << "-" << 0 << "" << taken << false;
  }
}

void TestPicking::stateRules() {
  QFETCH(int, list);
  QFETCH(QString, state);
  QFETCH(int, mulInsert);
  QFETCH(QString, call);
  QFETCH(QString, warning);
  QFETCH(bool, close);
  DOCLIST_OPEN(b);
  // This one flag picks the table, the code and the rows to prepare, so both rules run through the
  // same body.
  const bool tech = list == doclist::kTechnicianList;
  // The grid was loaded with the row idle / free; the database says otherwise now.
  if (state != QLatin1String("-")) {
    // ID 7 is what ties this row to the picked one, in either table. The name and code of the
    // expected call are set here, and the technician's parameter 3 matches the OrderNo 3 inserted
    // with him.
    if (tech)
      QVERIFY(b.insert(QStringLiteral("YL_JS"),
                       {{"ID", 7}, {"Code", "J03"}, {"Name", "王芳"}, {"JSState", state}, {"OrderNo", 3}}));
    else
      QVERIFY(b.insert(QStringLiteral("YL_Hotel"), {{"ID", 7},
                                                    {"Code", "201"},
                                                    {"Name", "包房201"},
                                                    {"State", state.toInt()},
                                                    {"BillCode", state == QLatin1String("1") ? "B201" : ""}}));
  }
  // A busy technician serves in another desk's open bill; an occupied room holds its open bill.
  if (tech && state == QStringLiteral("忙")) {
    // Room, open bill and bill line are joined by BillCode B209, and the line's CodeEx names the
    // technician. This keeps the stored data consistent with the state 忙.
    QVERIFY(b.insert(QStringLiteral("YL_Hotel"),
                     {{"ID", 9}, {"Code", "209"}, {"Name", "包房209"}, {"State", 1}, {"BillCode", "B209"}}));
    QVERIFY(b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", 9}, {"BillCode", "B209"}, {"Code", "209"}, {"RZState", "正在消费"}}));
    QVERIFY(b.insert(QStringLiteral("Hotel_XFMX"), {{"ID", 9},
                                                    {"BillCode", "B209"},
                                                    {"CLCode", "F01"},
                                                    {"CLName", "足疗"},
                                                    {"MtlType", 1},
                                                    {"Amount", 1},
                                                    {"OriginPrice", 98},
                                                    {"Price", 98},
                                                    {"SumP", 98},
                                                    {"StopJS", 0},
                                                    {"CodeEx", "J03"}}));
  } else if (!tech && state == QLatin1String("1")) {
    QVERIFY(b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", 7}, {"BillCode", "B201"}, {"Code", "201"}, {"RZState", "正在消费"}}));
  }
  RecordingCaller caller;
  // The pick gets the database as well as the grid row, since for these two lists the row alone
  // does not settle the answer.
  const doclist::PickResult r =
      doclist::PickRecords(b.db(), PickerOn(list, tech ? QStringLiteral("YL_JS") : QStringLiteral("YL_Hotel"), mulInsert),
                           caller.Ref(), CurrentRow(7, tech ? QStringLiteral("J03") : QStringLiteral("201")));
  // An expected text of "" has to become an empty list; a list holding one empty text would not
  // equal "no call".
  QCOMPARE(caller.calls, call.isEmpty() ? QStringList() : QStringList{call});
  QCOMPARE(r.warning, warning);
  QCOMPARE(r.close, close);
  // The chosen technician or room stays in the grid.
  QVERIFY(r.removeRows.isEmpty());
}

// Three rows are selected, so the number of calls is 3 or 0. Compare the last two cases: a
// floating list stays open, while a list whose caller has gone hands over nothing either, yet
// closes.
void TestPicking::rowByRow_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("mulInsert");
  QTest::addColumn<bool>("parent");        // opened by a caller
  QTest::addColumn<bool>("callerAlive");   // the caller still there at the pick
  QTest::addColumn<int>("calls");
  QTest::addColumn<bool>("close");
  for (int e : {0, 1}) {
    const QByteArray n = e == 0 ? "sqlite " : "pg ";
    QTest::newRow(n + "single pick closes") << e << 0 << true << true << 3 << true;
    QTest::newRow(n + "multi-insert stays open") << e << 1 << true << true << 3 << false;
    QTest::newRow(n + "floating list hands nothing") << e << 0 << false << true << 0 << false;
    QTest::newRow(n + "caller gone: dropped, still closes") << e << 0 << true << false << 0 << true;
  }
}

void TestPicking::rowByRow() {
  QFETCH(int, mulInsert);
  QFETCH(bool, parent);
  QFETCH(bool, callerAlive);
  QFETCH(int, calls);
  QFETCH(bool, close);
  DOCLIST_OPEN(b);
  doclist::ListConfig c = PickerOn(2, QStringLiteral("Pub_Customer"), mulInsert);
  c.hasParent = parent;
  // The caller lives on the heap so that it can be destroyed before the pick. The reference is
  // taken while it is alive and is then used after its end, which is the case callerAlive false is
  // about.
  auto caller = std::make_unique<RecordingCaller>();
  const fields::PickerTargetRef ref = caller->Ref();
  doclist::PickInput in;
  in.current = doclist::PickRow{5, 12, QStringLiteral("C05"), QStringLiteral("乙")};
  // Selection order, not row order.
  in.selected = {{5, 12, QStringLiteral("C05"), QStringLiteral("乙")},
                 {2, 11, QStringLiteral("C02"), QStringLiteral("甲")},
                 {7, 13, QStringLiteral("C07"), QStringLiteral("丙")}};
  // This points into the caller and must not be read once the caller has been reset. That is why
  // the calls are copied below only when callerAlive is true.
  QStringList* seen = &caller->calls;
  QStringList kept;
  if (!callerAlive) caller.reset();
  const doclist::PickResult r = doclist::PickRecords(b.db(), c, ref, in);
  if (callerAlive) kept = *seen;
  // The count covers calls that reached the caller: 3 for the three selected rows, 0 when the
  // caller is gone or the list floats. The rows to remove depend on hasParent alone, so a vanished
  // caller still gives 7, 5, 2.
  QCOMPARE(r.handed, calls);
  QCOMPARE(r.close, close);
  QVERIFY(r.warning.isEmpty());
  // The expected order 5, 2, 7 is that of the selection, which differs from both ascending and
  // descending row numbers, so any sorting on the way would show.
  if (calls == 3)
    QCOMPARE(kept, (QStringList{"SetControlText C05|乙|12", "SetControlText C02|甲|11", "SetControlText C07|丙|13"}));
  // The picked rows leave the grid from the bottom up, so the numbers stay valid.
  QCOMPARE(r.removeRows, parent ? QList<int>({7, 5, 2}) : QList<int>());
}

// There is no engine column here, because PickGroup is given its group id and text directly and
// takes no database.
void TestPicking::groupPick_data() {
  QTest::addColumn<bool>("parent");
  QTest::addColumn<qint64>("group");
  QTest::addColumn<QString>("call");
  QTest::newRow("group to the caller") << true << qint64(12) << "SetSelGroup 12|华东|Pub_CusGroup";
  // Group 0 is the root and gives no call even with a caller present.
  QTest::newRow("the root is no group") << true << qint64(0) << "";
  QTest::newRow("floating list") << false << qint64(12) << "";
}

void TestPicking::groupPick() {
  QFETCH(bool, parent);
  QFETCH(qint64, group);
  QFETCH(QString, call);
  doclist::ListConfig c = PickerOn(2, QStringLiteral("Pub_Customer"));
  c.hasParent = parent;
  RecordingCaller caller;
  // The table in the expected call is the config's tableGroup, Pub_CusGroup, not its tableName,
  // Pub_Customer.
  const doclist::PickResult r = doclist::PickGroup(c, caller.Ref(), group, QStringLiteral("华东"));
  QCOMPARE(caller.calls, call.isEmpty() ? QStringList() : QStringList{call});
  // A group pick never closes the picker.
  QVERIFY(!r.close);
}

// The .moc include after this line brings in the meta-object code of the class. It is needed
// because a class with Q_OBJECT is declared in this source file and not in a header.
TV_TEST_GUILESS_MAIN(TestPicking)
#include "tst_picking.moc"
