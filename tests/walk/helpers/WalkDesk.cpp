/*
 * Turns a walk step, an operation and a seed, into something a desk user is about to confirm.
 * WalkDesk::prepare picks the user and logs him in if he is not the desk's own, then Impl::prepare
 * reseeds the draws and the prompter, clears the needs and hands over to the operation's method.
 * That method draws its arguments, usually opens a window and fills it in, notes the rights with
 * ask, and returns a Pending whose ok is run later; no Pending means there is nothing to confirm.
 * What is prepared and what is confirmed are thus two moments, and closures must carry or look up
 * again what they need. The staff must be filled in, as AddWalkStaff does, before the desk is
 * built, because the desk keeps a copy.
 */
#include "walk/helpers/WalkDesk.h"

#include "billwindow/BillCommands.h"
#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/LineCellEdits.h"
#include "billwindow/LineCommands.h"
#include "billwindow/LineDialogs.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/PickHandback.h"
#include "admin/PermRights.h"
#include "admin/Users.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/PasswordHash.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/SessionServices.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "frontdesk/BillManager.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/Handover.h"
#include "frontdesk/OrderMng.h"
#include "goods/GoodsContext.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelOps.h"
#include "rooms/mdlHotelUpkeep.h"
#include "rooms/mdlHotelXF.h"
#include "support/FakeClock.h"
#include "walk/helpers/DeskRoad.h"
#include "walk/helpers/WalkAssets.h"
#include "walk/helpers/WalkDraw.h"
#include "walk/helpers/WalkLists.h"
#include "walk/helpers/WalkOffice.h"
#include "walk/helpers/WalkPrompter.h"
#include "walk/helpers/WalkUpkeep.h"

namespace walktest {

namespace {

using billwindow::BillEditor;
using billwindow::PayKind;
using billwindow::PaymentKinds;
using core::Decimal;
using frontdesk::kOwnPage;
using frontdesk::kRoomPage;

// The payment mode that charges a member's card. Wherever it is set, a CustomerCode is set beside
// it to say whose card.
const QString kCard = QStringLiteral("储值卡扣除");

// The program's user switch after a handover: the desk's session follows.
class WalkUserSwitch final : public core::SessionServices {
 public:
  // Registered as the program's session services for as long as the object lives. The destructor
  // sets null and not whatever was there before, so two of these must not overlap.
  explicit WalkUserSwitch(params::AccountSession& session) : session_(session) { core::SetSessionServices(this); }
  ~WalkUserSwitch() override { core::SetSessionServices(nullptr); }
  void SetCurrentUser(const core::LoginUser& user) override {
    // Starts from the present user, so the fields other than name and login ID carry over to the
    // next one.
    params::SessionUser u = session_.user();
    u.name = user.name;
    u.loginID = user.loginID;
    session_.SetUser(u);
  }

 private:
  params::AccountSession& session_;
};

}  // namespace

// Built as an aggregate from the first six members, in this order; the constructor of WalkDesk
// relies on it. The windows further down have initialisers that read session, sys, staff and plan,
// so those must stay declared before them.
struct WalkDesk::Impl {
  params::AccountSession& session;
  core::DbTool& sys;
  testsupport::FakeClock& clock;
  WalkPrompter& prompter;
  Staff staff;
  WalkPlan plan;

  core::DbTool& db() { return session.db(); }

  // The rights the step being prepared asks (see WalkRights.h).
  Needs needs;
  // Enters the right as held; WalkDesk::prepare replaces that for a clerk or cashier. start is
  // false for a right that only the follow-on window asks, after the first window was already
  // confirmed.
  void ask(int command, int oper, bool authorised = false, bool start = true) {
    needs << Need{command, oper, authorised, true, start};
  }

  // ---- reading the set ----------------------------------------------------------------------

  QStringList column(const QString& sql, const QVariantList& params = {}) {
    // Takes the first field of each row as text. A query that fails gives an empty list, which
    // callers cannot tell from one without rows.
    QStringList out;
    core::RecordsetPtr rs = db().OpenRecordset(sql, params);
    if (!rs) return out;
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Field(0).toString();
    return out;
  }
  QVariant value(const QString& sql, const QVariantList& params = {}) {
    core::RecordsetPtr rs = db().OpenRecordset(sql, params);
    return rs && !rs->Eof() ? rs->Field(0) : QVariant();
  }
  static QString table(int page) { return page == kRoomPage ? QStringLiteral("Hotel") : QStringLiteral("YL_SP"); }
  QStringList tiles(int page, const QString& where) {
    return column(QStringLiteral("Select Code From %1 Where %2 Order By ID").arg(table(page), where));
  }
  // A tile of the page: mostly one in the wanted state, now and then any.
  QString tileIn(Draw& d, int page, const QString& where) {
    // Leaving the list empty on purpose leads to the fallback below, so tiles in a wrong state are
    // tried as well. The fallback also serves when no tile is in the wanted state, so a caller may
    // not count on the state of what it gets.
    QStringList list = d.chance(85) ? tiles(page, where) : QStringList();
    if (list.isEmpty()) list = tiles(page, QStringLiteral("1=1"));
    return d.pick(list);
  }
  int anyPage(Draw& d) { return d.chance(70) ? kOwnPage : kRoomPage; }
  // An open tile of either page (the page with open tiles first).
  std::pair<int, QString> openTile(Draw& d) {
    int page = anyPage(d);
    // Switching with 1 - page works only while the two pages are numbered 0 and 1. If neither page
    // has an open tile the other page is used all the same, and tileIn then gives a tile in some
    // other state.
    if (tiles(page, QStringLiteral("State=1")).isEmpty()) page = 1 - page;
    return {page, tileIn(d, page, QStringLiteral("State=1"))};
  }

  // ---- the windows ----------------------------------------------------------------------------

  DeskRoad road{session, sys};
  WalkOffice office{session, sys};
  WalkLists lists{session, sys};
  WalkUpkeep upkeep{session, sys};
  WalkAssets assets{session, sys, staff, plan};
  // When off, userOf gives every step to the desk's own user.
  bool clerkSteps = true;
  WindowPtr window(const rooms::clsHotel& record, int orderType, int op) { return road.window(record, orderType, op); }
  // The board's operation asks operation 2 (增加) of its command.
  WindowPtr board(int op, const QString& code, int page, const std::optional<QString>& reservation = {}) {
    // Noted before the window is opened, so the right is on record even when the board refuses to
    // open it.
    ask(op, 2);
    return road.board(op, code, page, reservation);
  }
  // The closure holds its own copy of the window pointer, which is how the filled-in window is
  // still there when the OK comes. The last value is true for steps confirmed by a window's OK;
  // the methods here that write without one pass false.
  static Pending okOf(const WindowPtr& w, const QString& text) { return {text, [w] { return w->ok(); }, true}; }

  // Now and then the cashier chooses the window's follow-on (开单后立即增加消费
  // on an opening, the 结账 button in 增加消费): after its OK the program
  // opens the next window on the bill, which he fills in and confirms too.
  Pending withFollowOn(Draw& d, const WindowPtr& w, int op, QString& text) {
    Pending p = okOf(w, text);
    // The plan is asked first, so a walk that takes no follow-ons spends no draw on them.
    if (!plan.takes(WalkOp::FollowOn) || !d.chance(30)) return p;
    // An opening (1162) goes on to adding lines (1164), and adding lines goes on to the checkout
    // (1166).
    const int next = op == 1162 ? 1164 : 1166;
    ask(next, 2, false, false);
    // The second window does not exist until the first is confirmed, and by then this step's draw
    // is gone. Drawing a seed now lets the closure fill in that window the same way each time the
    // step is repeated.
    const quint32 seed = quint32(d.between(0, 1 << 30));
    text += QStringLiteral(" then %1").arg(next == 1164 ? QStringLiteral("增加消费") : QStringLiteral("结账"));
    p.text = text;
    // Once the first OK has written, the step reports true whatever becomes of the second window,
    // for the first bill stands by then. How the follow-on ended goes to the prompter as a note.
    p.ok = [this, w, op, seed] {
      if (!w->ok()) return false;
      if (!billwindow::AfterConsumptionOK(op, false, true).openNext) return true;
      // The scope opened in Impl::prepare ended when the preparation returned, so the goods of the
      // second window need one of their own.
      const goods::SessionScope scope(session);
      const WindowPtr nextWindow = road.followOn(op, w->room());
      if (!nextWindow) return true;
      Draw f(seed);
      if (nextWindow->e->GetMsgID() == 1164 && nextWindow->grid) {
        for (int n = f.between(1, 2); n > 0; --n) pickLine(f, *nextWindow);
        nextWindow->e->SetChanged();
      } else if (nextWindow->e->GetMsgID() == 1166) {
        payWith(f, *nextWindow, false);
      }
      const bool followed = nextWindow->ok();
      prompter.note(QStringLiteral("follow-on %1 %2").arg(nextWindow->e->GetMsgID()).arg(followed ? "written" : "refused"));
      return true;
    };
    return p;
  }

  // A goods or service picked from the tree into the window's lines, as the
  // window inserts it: priced for the bill's side, discounted for the guest,
  // a service with the technician chosen in the picker and his options.
  QString pickLine(Draw& d, DeskWindow& w) {
    // An empty result means that no line was inserted: the goods could not be picked, or a service
    // found no technician. The step goes on either way, so a window may be confirmed with fewer
    // lines than were drawn.
    const QString code =
        d.pick(column(QStringLiteral("Select Code From Pub_CJB Where MtlType In (1, 3) Order By ID")));
    const std::shared_ptr<goods::clsMtl> line = w.pick(code);
    if (!line) return {};
    line->SetAmount(d.between(1, 3));
    QString who;
    if (line->MtlType == 1) {
      // Mostly an idle technician, otherwise any of them, so busy ones are asked for too. If the
      // condition finds none, the line is dropped and not inserted without a technician.
      const QString where = d.chance(70) ? QStringLiteral("JSState='闲'") : QStringLiteral("1=1");
      core::RecordsetPtr js =
          db().OpenRecordset(QStringLiteral("Select Code, Name, OrderNo From YL_JS Where %1 Order By OrderNo").arg(where));
      QList<QStringList> techs;
      for (; js && !js->Eof(); js->MoveNext())
        techs << QStringList{js->Text(QStringLiteral("Code")), js->Text(QStringLiteral("Name")), js->Text(QStringLiteral("OrderNo"))};
      if (techs.isEmpty()) return {};
      const QStringList t = d.pick(techs);
      // t holds the code, the name and the order number, in the order of the query above; the name
      // goes into two fields of the line.
      line->CodeEx = t[0];
      line->EmpMan = t[1];
      line->CusText2 = t[1];
      line->OrderNo = t[2].toInt();
      billwindow::TechnicianOptions options;
      options.rotation = d.chance(60);
      options.amountText = QString::number(d.between(1, 2));
      // The options are applied before the line goes into the grid, with the walk's own clock, so
      // the times follow the walk and not the machine.
      billwindow::ApplyTechnicianOptions(*line, options, clock.now());
      who = QLatin1Char('/') + t[0];
    }
    w.insertLine(line);
    // The amount is read back from the line, because the options carry an amount of their own that
    // was drawn apart. A line of goods G1 with amount 2 and technician 05 reads "G1x2/05".
    return line->Code + QLatin1Char('x') + line->Amount().toString() + who;
  }

  // The line commands of the window's grid, as the window runs them.
  billwindow::LineContext lineContext(DeskWindow& w) {
    // Stands in for the window's questions: a reason keeps its default and a deletion is
    // confirmed. Rights and passwords still go through the program's own checks, so a command can
    // be refused. The password check captures this, so the context must not outlive the desk.
    billwindow::LineContext ctx;
    ctx.orderType = w.e->OrderType();
    ctx.msgID = w.e->GetMsgID();
    ctx.consumption = true;
    ctx.ownCode = w.room().Code;
    ctx.denied = [](int perm, int oper) { return params::mdlSystem::IsOperDeniedMsg(perm, oper); };
    ctx.askReason = [](const QString&, const QString& dft) { return dft; };
    ctx.confirmDelete = [](const std::vector<int>&) { return true; };
    ctx.checkUser = [this](const QString& user, const QString& password, int funcID, int oper, bool* right) {
      return params::mdlSystem::CheckAuthUser(db(), user, password, funcID, oper, right);
    };
    return ctx;
  }

  // Stored rows of the grid (saved lines), by row.
  static QList<int> storedRows(DeskWindow& w) {
    // Leaves out the fixed heading rows, rows that carry no line, and lines not yet saved.
    QList<int> rows;
    for (int r = w.grid->FixedRows(); r < w.grid->Rows(); ++r)
      if (const goods::MtlPtr l = w.grid->RowMtl(r); l && l->IsSaved) rows << r;
    return rows;
  }

  // ---- the operations -------------------------------------------------------------------------

  std::optional<Pending> open(Draw& d, QString& text) {
    const int page = anyPage(d);
    const QString code = tileIn(d, page, QStringLiteral("State In (0, 2)"));
    std::optional<QString> reservation;
    // A tile with bookings is mostly opened on one of them, and otherwise as if nobody had booked.
    // Without bookings no chance is drawn at all.
    if (const QStringList held = column(QStringLiteral("Select BillCode From Hotel_Order Where Code=? Order By ID"), {code});
        !held.isEmpty() && d.chance(85))
      reservation = d.pick(held);
    text = QStringLiteral("open %1").arg(code);
    WindowPtr w = board(1162, code, page, reservation);
    if (!w) return std::nullopt;
    // More tiles from the tree.
    for (int n = d.chance(25) ? d.between(1, 2) : 0; n > 0; --n) {
      // AddDeskTile answers with an empty text when it takes the tile, so the step's text names
      // only the tiles that really joined the bill.
      const QString more = tileIn(d, page, QStringLiteral("State=0"));
      if (billwindow::desk::AddDeskTile(session, w->desk(), more).isEmpty()) text += QLatin1Char('+') + more;
    }
    if (d.chance(40)) w->room().YJMoney = d.money(0, 6) * 50;
    text += QStringLiteral(" deposit ") + w->room().YJMoney.toString();
    return withFollowOn(d, w, 1162, text);
  }

  std::optional<Pending> book(Draw& d, QString& text) {
    const int page = anyPage(d);
    // No code stands for a booking begun from the tree: the window opens without a tile, and the
    // block below always tries to add one.
    const QString code = d.chance(80) ? tileIn(d, page, QStringLiteral("State=0")) : QString();
    text = QStringLiteral("book %1").arg(code.isEmpty() ? QStringLiteral("(tree)") : code);
    WindowPtr w = board(1163, code, page);
    if (!w) return std::nullopt;
    if (code.isEmpty() || d.chance(20)) {
      const QString more = tileIn(d, page, QStringLiteral("State=0"));
      if (billwindow::desk::AddDeskTile(session, w->desk(), more).isEmpty()) text += QLatin1Char('+') + more;
    }
    // The drawn number is in minutes, from 10 to 2880, so a booking begins between ten minutes and
    // two days after the walk's clock.
    w->room().BeginDate = clock.now().addSecs(60 * d.between(10, 48 * 60));
    return okOf(w, text);
  }

  std::optional<Pending> addLines(Draw& d, QString& text) {
    // openTile may give a tile that is not open, in which case it is left to the board to refuse
    // the window.
    const auto [page, code] = openTile(d);
    text = QStringLiteral("add to %1").arg(code);
    WindowPtr w = board(1164, code, page);
    if (!w || !w->grid) return std::nullopt;
    for (int n = d.between(1, 3); n > 0; --n) text += QLatin1Char(' ') + pickLine(d, *w);
    // The lines were put into the grid from outside, so the editor is told that there is something
    // to save.
    w->e->SetChanged();
    return withFollowOn(d, w, 1164, text);
  }

  std::optional<Pending> deposit(Draw& d, QString& text, bool byCard) {
    const auto [page, code] = openTile(d);
    text = QStringLiteral("deposit on %1").arg(code);
    WindowPtr w = board(1165, code, page);
    if (!w) return std::nullopt;
    // In steps of fifty: a draw of 3 is a deposit of 150, or -150 when the next chance turns it
    // into a refund.
    Decimal amount = d.money(1, 6) * 50;
    if (d.chance(20)) amount = -amount;  // a refund of part of the deposit
    w->room().YJMoney = amount;
    if (d.chance(15)) w->room().XZDays = 1;
    if (byCard) {
      w->room().SKMode = kCard;
      w->room().CustomerCode = member(d);
    }
    text += QLatin1Char(' ') + amount.toString() + (byCard ? QStringLiteral(" by card ") + w->room().CustomerCode : QString());
    return okOf(w, text);
  }

  QString member(Draw& d) {
    QStringList codes = column(QStringLiteral("Select Code From Member Order By ID"));
    // 9999 is given without looking it up, to try a card number that need not belong to a member.
    // It is also the answer when there are no members, so the result is never empty for that
    // reason.
    if (codes.isEmpty() || d.chance(5)) return QStringLiteral("9999");
    return d.pick(codes);
  }

  // What a checkout still owes once the deposit and the credits given are taken off.
  static Decimal owed(const rooms::clsHotel& r) { return r.TotalPrice - r.YJMoney - r.QDMoney - r.DJQMoney; }

  // An amount of credit a cashier types: a part of what is owed, all of it,
  // a small sum, or (when the walk takes it) more than is owed.
  Decimal creditAmount(Draw& d, Decimal owing) {
    // One number picks the kind of amount. With 200 owed, a draw below 40 gives a part, such as
    // 60.00 for three tenths; up to 69 gives the whole 200; the rest gives a small sum of up to
    // 20. Where the plan takes credits above the debt, draws from 75 on go there instead of to the
    // small sums.
    const int how = d.between(0, 99);
    // Above the debt means either the debt plus a sum, or ten times the debt: 88 becomes 880.00.
    // With nothing owed, the floor of 1 makes the second form 10.00, so it stays above zero.
    if (plan.takes(WalkOp::CreditAbove) && how >= 75)
      return d.chance(50) ? std::max(owing, Decimal()) + d.money(1, 1000) : (std::max(owing, Decimal(1)) * Decimal(10)).round(2);
    // A debt of 1 or less is not divided; it falls through to the whole amount in the next line.
    if (how < 40 && owing > Decimal(1)) return (owing * Decimal(d.between(1, 9)) / Decimal(10)).round(2);
    // The debt is negative when the deposit is larger than the total, as with 100 to pay and 300
    // deposited; the credit is then 0.
    if (how < 70) return std::max(owing, Decimal());
    return d.money(0, 20);
  }

  // The on-account box typed key by key: its key filter takes each key or
  // turns it into a backspace, and the box's change sets the amount.
  static void typeOnAccount(DeskWindow& w, Decimal amount) {
    // Starts from an empty box, as if the cashier had cleared it, and rebuilds its text alongside
    // what the filter answers.
    QString box;
    for (const QChar c : amount.toString()) {
      const int key = c.unicode();
      // The filter sees the text so far and the bill's total, so whether a key is taken depends on
      // the keys before it. The key itself means it is taken, 8 means backspace and removes the
      // last character, and any other answer skips the key without touching the amount.
      const int taken = billwindow::OnAccountKey(box, key, w.room().TotalPrice);
      if (taken == key) box += c;
      else if (taken == 8) box.chop(1);
      else continue;
      // Set after each key and not once at the end: typing 125 sets 1, then 12, then 125, if the
      // filter takes all three. Whatever the payment works out on each change is thus run on the
      // partial amounts too.
      w.pay->TypeOnAccount(Decimal::LeadingNumber(box));
    }
  }

  // The payment of a checkout window, as its boxes are clicked.
  QString payWith(Draw& d, DeskWindow& w, bool again) {
    // Changes the window's record and payment boxes and returns words for the step's text. The
    // bands of kind give 45 in a hundred to cash, 17 to a card, 12 to on account, 6 each to free
    // and to 退单, 8 to signing and 6 to paying short. With again set, a bill cannot be left on
    // account, and the draws from 62 to 73 fall into the free band below.
    rooms::clsHotel& r = w.room();
    const int kind = d.between(0, 99);
    QString how;
    if (kind < 45) {
      how = QStringLiteral("cash");
      if (d.chance(20)) {
        // More is handed over than is to be paid, so that the window has change to give.
        w.pay->SetTendered(r.BKZFMoney + d.money(1, 100));
        how += QStringLiteral(" with change");
      }
    } else if (kind < 62) {
      r.SKMode = kCard;
      r.CustomerCode = member(d);
      how = QStringLiteral("card ") + r.CustomerCode;
    } else if (kind < 74 && !again) {
      // The box is ticked before an amount is entered. Without the typing below, the amount stays
      // what the window put there by itself.
      w.pay->Set(PayKind::OnAccount, true);
      if (d.chance(60)) {
        const Decimal amount = creditAmount(d, owed(r));
        if (d.chance(50)) {
          typeOnAccount(w, amount);
          how = QStringLiteral("on account typed %1: ").arg(amount.toString());
        } else {
          w.pay->TypeOnAccount(amount);
          how = QStringLiteral("on account pasted %1: ").arg(amount.toString());
        }
      }
      // Read back from the box, as the window may hold another amount than the one typed or
      // pasted; the text then shows both.
      how += QStringLiteral("on account ") + w.pay->OnAccountText().toString();
    } else if (kind < 80) {
      w.pay->Set(PayKind::Free, true);
      r.Remark = QStringLiteral("招待");
      how = QStringLiteral("free");
    } else if (kind < 86) {
      w.pay->Set(PayKind::Cancelled, true);
      r.Remark = QStringLiteral("客人投诉");
      how = QStringLiteral("退单");
    } else if (kind < 94) {
      w.pay->Set(PayKind::SignFor, true);
      const Decimal part = creditAmount(d, owed(r));
      const auto verify = [this](const QString& user, const QString& password) {
        // Asks no particular function or operation of the manager and wants no answer about a
        // right, only whether the check accepts his name and password.
        return params::mdlSystem::CheckAuthUser(db(), user, password, 0, 0, nullptr);
      };
      // A refused signature does not end the step: the window is still confirmed in the state that
      // is left, and the text says refused.
      const bool signedFor = w.pay->ConfirmSignFor(staff.manager, staff.managerPassword, part, session.user().name, verify);
      how = QStringLiteral("signed ") + (signedFor ? part.toString() : QStringLiteral("refused"));
    } else {
      // Hands over less than is to be paid, to see what the window's OK makes of it.
      w.pay->SetTendered(r.BKZFMoney - d.money(1, 20));
      how = QStringLiteral("short");
    }
    // The box is cleared outright when the plan leaves refunds out, because the window may have
    // ticked it by itself. Otherwise it is ticked now and then where it is enabled, and left as
    // the window has it the rest of the time.
    if (!plan.takes(WalkOp::DepositBack)) {
      w.pay->Set(PayKind::DepositRefund, false);
    } else if (w.pay->DepositRefundEnabled() && d.chance(30)) {
      w.pay->Set(PayKind::DepositRefund, true);
    }
    // The box is asked rather than the draw, so a refund the window ticked by itself is named too.
    if (w.pay->Checked(PayKind::DepositRefund)) how += QStringLiteral(" 退押金");
    return how;
  }

  std::optional<Pending> checkout(Draw& d, QString& text) {
    const auto [page, code] = openTile(d);
    text = QStringLiteral("checkout %1").arg(code);
    WindowPtr w = board(1166, code, page);
    if (!w) return std::nullopt;
    text += QLatin1Char(' ') + payWith(d, *w, false);
    return okOf(w, text);
  }

  // 宾客结账 with a stored line's quantity (or its price) retyped in the
  // window's grid, as the grid takes typing, before the payment.
  std::optional<Pending> retypeLine(Draw& d, QString& text) {
    const auto [page, code] = openTile(d);
    text = QStringLiteral("checkout %1").arg(code);
    WindowPtr w = board(1166, code, page);
    if (!w || !w->grid) return std::nullopt;
    // Only saved lines are retyped; a bill that has none gives no step.
    const QList<int> rows = storedRows(*w);
    if (rows.isEmpty()) return std::nullopt;
    const int row = d.pick(rows);
    const QString key = d.chance(70) ? QStringLiteral("Amount") : QStringLiteral("Price");
    const int col = w->grid->ColIndex(key);
    const goods::MtlPtr line = w->grid->RowMtl(row);
    // Mostly a whole number from 0 to 6, so a line can be set to nothing. The rest are quarters: a
    // draw of 10 is typed as 2.5.
    const QString typed = d.chance(80) ? QString::number(d.between(0, 6)) : QString::number(d.between(1, 400) / 4.0);
    text += QStringLiteral(" %1 of %2#%3 typed %4").arg(key, line->Code).arg(line->ID).arg(typed);
    // A cell that takes no typing does not end the step; the checkout goes on with the line as it
    // was.
    if (col < 0 || !billwindow::LineCellTypable(billwindow::LineKind::Goods, *w->grid, row, key)) {
      text += QStringLiteral(" (takes no typing)");
    } else {
      billwindow::CellEditHooks hooks;
      hooks.orderType = w->e->OrderType();
      hooks.billCode = w->room().BillCode;
      hooks.modifying = true;
      // The question goes through the platform's prompt, so the walk's prompter answers it and not
      // a user.
      hooks.askYes = [](const QString& q) { return platform::AskYesNo(q); };
      const billwindow::CellEditResult r =
          billwindow::ValidateLineEdit(billwindow::LineKind::Goods, *w->grid, row, col, typed, hooks);
      if (r.outcome == billwindow::CellEditOutcome::Refused) {
        if (!r.message.isEmpty()) platform::Warn(r.message);
        text += QStringLiteral(" refused");
      } else if (r.outcome == billwindow::CellEditOutcome::Accepted) {
        // The totals must be worked out anew before payWith below, which reads the amounts to be
        // paid from the record.
        w->totals();
        w->e->SetChanged();
      }
    }
    text += QLatin1Char(' ') + payWith(d, *w, false);
    return okOf(w, text);
  }

  // 历史明细: a settled bill's line in the list's line grid, a cell typed
  // (any column it offers) and left, which writes it at once.
  std::optional<Pending> historyLines(Draw& d, QString& text) {
    text = QStringLiteral("history lines");
    // The list's opening leads to its type, and the type to its tables, keys and line grid. If one
    // of these is missing there is nothing to type into, and no step results.
    const std::optional<frontdesk::ManagerOpening> opening = frontdesk::ManagerOpeningFor(1195, session.softID());
    if (!opening) return std::nullopt;
    const std::optional<frontdesk::ManagerConfig> config = frontdesk::LoadManagerConfig(sys, opening->typeId);
    if (!config || config->tableName.isEmpty() || config->gridType == 0) return std::nullopt;
    ask(1195, 3);
    const std::optional<Settlement> s = settlement(d, QStringLiteral("1=1"));
    if (!s) return std::nullopt;
    // The lines of the row, in the line grid's layout.
    auto lines = std::make_shared<grid::FlexGridModel>();
    grid::mdlGridEx::InitGrid(*lines, config->gridType, true, 0);
    // The settlement's row gives the value of the parent key, and the lines are those whose child
    // key equals it; the two need not be the bill's code.
    core::RecordsetPtr list = db().OpenRecordset(
        QStringLiteral("Select %1 From %2 Where BillCode=?").arg(config->parentKey, config->tableGroup), {s->code});
    if (!list || list->Eof()) return std::nullopt;
    grid::mdlGridEx::LoadGridBySQL(*lines, db(),
                                   QStringLiteral("Select * From %1 Where %2=? Order By OrderNo")
                                       .arg(config->tableName, config->childKey),
                                   true, 0, false, {list->Field(0)});
    if (lines->Rows() <= lines->FixedRows()) return std::nullopt;
    const int row = d.between(lines->FixedRows(), lines->Rows() - 1);
    QList<int> cols;
    // Column 0, columns without a key, the order number and the ID are left out. The last two
    // place and identify the line, and the write below finds its row by that ID.
    for (int c = 1; c < lines->Cols(); ++c) {
      const QString key = lines->ColKey(c);
      if (!key.isEmpty() && key.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) != 0 &&
          key.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
        cols << c;
    }
    if (cols.isEmpty()) return std::nullopt;
    const int col = d.pick(cols);
    frontdesk::LineCellEdit e;
    e.table = config->tableName;
    e.key = lines->ColKey(col);
    e.dataType = lines->ColDataType(col);
    const bool number = e.dataType == 3 || e.dataType == 5;
    // The text suits the column: a digit for the types treated as numbers, 0 or 1 for type 11, and
    // a short remark for the rest.
    e.text = number ? QString::number(d.between(0, 9)) : e.dataType == 11 ? QString::number(d.between(0, 1))
                                                                           : QStringLiteral("备注%1").arg(d.between(1, 9));
    const int idCol = lines->ColIndex(QStringLiteral("ID"));
    e.id = idCol >= 0 ? lines->TextMatrix(row, idCol).toLongLong() : 0;
    // Typing what already stands there would change nothing, so such a draw gives no step.
    if (e.text == lines->TextMatrix(row, col)) return std::nullopt;
    text = QStringLiteral("history lines of %1: %2 of line %3 typed %4").arg(s->code, e.key).arg(e.id).arg(e.text);
    return Pending{text, [this, e] { return frontdesk::WriteLineCell(session, 1195, e, {}); }, false};
  }

  std::optional<Pending> merge(Draw& d, QString& text) {
    const int page = anyPage(d);
    // Looks for an open tile with no parent, one that is not itself attached to another bill.
    const QString code = tileIn(d, page, QStringLiteral("State=1 And ParentID=0"));
    text = QStringLiteral("merge into %1").arg(code);
    WindowPtr w = board(1167, code, page);
    if (!w) return std::nullopt;
    // A copy of what the window offers. Each tile drawn is taken out of it, so none is tried twice
    // in one step; when the copy runs out, the loop ends early.
    QStringList offered;
    for (const auto& t : w->desk().offered) offered << t.code;
    for (int n = d.between(1, 2); n > 0 && !offered.isEmpty(); --n) {
      const QString t = d.pick(offered);
      offered.removeAll(t);
      if (billwindow::desk::AddDeskTile(session, w->desk(), t).isEmpty()) text += QLatin1Char(' ') + t;
    }
    return okOf(w, text);
  }

  std::optional<Pending> split(Draw& d, QString& text) {
    const int page = anyPage(d);
    const QString code = tileIn(d, page, QStringLiteral("State=1 And ParentID<>0"));
    text = QStringLiteral("split at %1").arg(code);
    WindowPtr w = board(1168, code, page);
    if (!w) return std::nullopt;
    std::vector<billwindow::desk::TileLine> attached;
    // Offered tiles that have a main tile are the attached ones. Now and then one without a main
    // tile is let in, so that the split is also asked for a tile that is not part of a merge.
    for (const auto& t : w->desk().offered)
      if (!t.mainCode.isEmpty() || d.chance(10)) attached.push_back(t);
    // The window's own choice is emptied first, so only the drawn tiles are split off. All of them
    // may be passed over, and the window is then confirmed with none chosen.
    w->desk().tiles.clear();
    for (const auto& t : attached)
      if (d.chance(60)) {
        w->desk().tiles.push_back(t);
        text += QLatin1Char(' ') + t.code;
      }
    return okOf(w, text);
  }

  std::optional<Pending> changeTile(Draw& d, QString& text) {
    const auto [page, code] = openTile(d);
    // Z99 is given without looking it up, as a target that no query of the set supplied.
    const QString to = d.chance(90) ? tileIn(d, page, QStringLiteral("State=0")) : QStringLiteral("Z99");
    text = QStringLiteral("change %1 -> %2").arg(code, to);
    WindowPtr w = board(1171, code, page);
    if (!w) return std::nullopt;
    // The window was opened on the old tile; the new one goes into the record's Code just before
    // the OK.
    w->room().Code = to;
    return okOf(w, text);
  }

  std::optional<Pending> registration(Draw& d, QString& text) {
    const auto [page, code] = openTile(d);
    text = QStringLiteral("registration of %1").arg(code);
    WindowPtr w = board(1173, code, page);
    if (!w) return std::nullopt;
    w->room().Customer = d.pick(QStringList{QStringLiteral("陈先生"), QStringLiteral("李女士"), QStringLiteral("王总")});
    w->room().CusCount = d.between(1, 4);
    // Now and then the guest is a member: his card number names him.
    if (d.chance(40)) {
      // This may be the number 9999 that member gives now and then, so the registration also meets
      // a card that names nobody.
      w->room().CustomerCode = member(d);
      text += QStringLiteral(" member ") + w->room().CustomerCode;
    }
    return okOf(w, text);
  }

  // 快餐外卖: goods and services on a bill of no tile, settled in the same window.
  std::optional<Pending> quickBill(Draw& d, QString& text) {
    text = QStringLiteral("quick bill");
    WindowPtr w = board(1180, QString(), anyPage(d));
    if (!w || !w->grid) return std::nullopt;
    for (int n = d.between(1, 3); n > 0; --n) text += QLatin1Char(' ') + pickLine(d, *w);
    // The payment comes in the same window as the lines, so the totals must include the new lines
    // before payWith reads what is to be paid. Its again flag keeps a bill of no tile from being
    // left on account.
    w->totals();
    text += QLatin1Char(' ') + payWith(d, *w, true);
    w->e->SetChanged();
    return okOf(w, text);
  }

  // 预订管理 删除 on a booking row (after the list's question).
  std::optional<Pending> deleteBooking(Draw& d, QString& text) {
    text = QStringLiteral("delete a booking");
    core::RecordsetPtr rs =
        db().OpenRecordset(QStringLiteral("Select ID, Code, BillCode, IsHotel From Hotel_Order Order By ID"));
    QList<QStringList> rows;
    for (; rs && !rs->Eof(); rs->MoveNext())
      rows << QStringList{rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")),
                          rs->Text(QStringLiteral("BillCode")), rs->Text(QStringLiteral("IsHotel"))};
    if (rows.isEmpty()) return std::nullopt;
    const QStringList r = d.pick(rows);
    text = QStringLiteral("delete booking %1 of %2").arg(r[2], r[1]);
    ask(1178, 4);
    const frontdesk::BookingRow row{r[0].toLongLong(), r[1], r[2], false};
    // The table of the booking's items depends on whether the row is a guest room, so it is looked
    // up from the row's own flag.
    const QString items = frontdesk::ManagerItemTable(session.softID(), r[3].toInt());
    return Pending{text,
                   [this, row, items] {
                     return frontdesk::DeleteBookings(session, {row}, QStringLiteral("Hotel_Order"), items, true) ==
                            frontdesk::ManagerResult::Done;
                   },
                   false};
  }

  std::optional<Pending> deleteOpenBill(Draw& d, QString& text) {
    const auto [page, code] = openTile(d);
    text = QStringLiteral("delete the bill of %1").arg(code);
    // A manager who may delete an opening allows it.
    ask(1162, 4, true);
    // Drawn while preparing, so the closure answers the same way however often the authoriser is
    // asked. A wrong password lets the walk see a deletion refused.
    const bool wrong = d.chance(10);
    // The tile's record is loaded now and shared with the closure, so the deletion works on the
    // bill as it stood when the step was prepared.
    auto context = std::make_shared<frontdesk::OpContext>();
    context->tile = frontdesk::LoadTileRecord(session, page, code);
    context->page = page;
    auto windows = std::make_shared<frontdesk::OpWindows>();
    windows->askAuthoriser = [this, wrong](const QString&) -> std::optional<std::pair<QString, QString>> {
      return std::pair{staff.manager, wrong ? QStringLiteral("wrong") : staff.managerPassword};
    };
    return Pending{text, [this, context, windows] { return frontdesk::DeleteOpenBill(session, *context, *windows); }, false,
                   true};
  }

  // A stored line of an open bill, in the 增加消费 window, by its row.
  WindowPtr linesWindow(Draw& d, QString& text, int& row) {
    // Appends the tile and the line to the text as they become known, so a step that ends early
    // still says how far it came. row is set only when a window is returned.
    const auto [page, code] = openTile(d);
    text += QLatin1Char(' ') + code;
    WindowPtr w = board(1164, code, page);
    if (!w || !w->grid) return nullptr;
    const QList<int> rows = storedRows(*w);
    if (rows.isEmpty()) return nullptr;
    row = d.pick(rows);
    const goods::MtlPtr l = w->grid->RowMtl(row);
    text += QLatin1Char(' ') + l->Code + QLatin1Char('#') + QString::number(l->ID);
    return w;
  }

  // 消费退单 or 消费赠单 (by an authorised user, now and then with a wrong password) on a stored line.
  std::optional<Pending> lineCommand(Draw& d, QString& text, bool gift) {
    text = gift ? QStringLiteral("give a line of") : QStringLiteral("refund a line of");
    int row = -1;
    WindowPtr w = linesWindow(d, text, row);
    if (!w) return std::nullopt;
    // The command changes the grid at once, during the preparation; nothing is stored until the
    // window's OK.
    const billwindow::LineResult r =
        gift ? billwindow::GiftLine(*w->grid, row, staff.manager,
                                    d.chance(90) ? staff.managerPassword : QStringLiteral("x"), lineContext(*w))
             : billwindow::RefundLine(*w->grid, row, lineContext(*w));
    // A refused command leaves nothing to confirm, so the window is dropped and the text carries
    // the reason.
    if (!r.ok) {
      text += QStringLiteral(" refused: ") + r.message;
      return std::nullopt;
    }
    w->e->SetChanged();
    Pending p = okOf(w, text);
    // A gift went through on the manager's password, not on the user's own right, and the Pending
    // says so.
    p.authorised = gift;
    return p;
  }

  // The line's pop-up entry 停止计时 / 重新计时: it writes at once, after its question.
  std::optional<Pending> stopTiming(Draw& d, QString& text) {
    text = QStringLiteral("timing of");
    int row = -1;
    WindowPtr w = linesWindow(d, text, row);
    if (!w) return std::nullopt;
    const goods::MtlPtr line = w->grid->RowMtl(row);
    // The entry switches: a line with StopJS at 1 is restarted, any other is stopped. This is
    // settled while preparing, so the text and the closure agree.
    const bool stop = line->StopJS != 1;
    text += stop ? QStringLiteral(" stopped") : QStringLiteral(" restarted");
    return Pending{text,
                   [this, w, line, stop] {
                     // The first call passes false for confirmed. If it comes back with a
                     // question, a yes repeats the call with true and a no ends the step; without
                     // a question, the first result is the final one.
                     goods::Outcome r = rooms::mdlHotel::ProcEditStopJS(session, *line, stop, false);
                     if (r.asks()) {
                       if (!platform::AskYesNo(r.question)) return false;
                       r = rooms::mdlHotel::ProcEditStopJS(session, *line, stop, true);
                     }
                     if (!r.ok && !r.reason.isEmpty()) platform::Warn(r.reason);
                     return r.ok;
                   },
                   false};
  }

  // The board's timer: the clock moves on and the upkeep runs.
  std::optional<Pending> clockOn(Draw& d, QString& text) {
    // Mostly a few minutes up to three hours, now and then 12 to 30 hours, so that the charging of
    // days gets its turn as well.
    const int minutes = d.chance(10) ? d.between(12 * 60, 30 * 60) : d.between(5, 180);
    text = QStringLiteral("clock +%1 min").arg(minutes);
    // Upkeep is the program's own work, so it is entered as authorised and asks no right of the
    // user.
    ask(kUpkeepRoad, 0, true);
    return Pending{text,
                   [this, minutes] {
                     // The clock moves first, for the three upkeep calls are there to catch up
                     // with the new time.
                     clock.advanceMinutes(minutes);
                     bool freed = false;
                     rooms::mdlHotel::UpdateAmountDays(session, freed);
                     rooms::mdlHotel::UpdateJSStateAll(session);
                     rooms::mdlHotel::UpdateHotelOrder(session, QStringLiteral("Hotel"));
                     return true;
                   },
                   false};
  }

  std::optional<Pending> handover(Draw& d, QString& text) {
    // The present user is left out, so nobody hands over to himself. If he is neither of the two
    // cashiers, both can be drawn.
    QList<QPair<QString, QString>> others;
    for (const auto& c : staff.cashiers)
      if (c.first != session.user().name) others << c;
    const QPair<QString, QString> next = d.pick(others);
    const bool wrong = d.chance(10);
    const int toFinance = d.between(0, 5) * 100;
    text = QStringLiteral("handover %1 -> %2").arg(session.user().name, next.first);
    ask(1172, 2);
    return Pending{text,
                   [this, next, wrong, toFinance] {
                     // Read when the step is confirmed, not while it is prepared, so the figures
                     // are those at the moment of the handover.
                     const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(db(), QString(), clock.now());
                     if (!shift) return false;
                     // Must live across SaveHandover, because the change of user reaches the
                     // session only through it.
                     WalkUserSwitch switcher(session);
                     // No more goes to finance than the shift holds, and never less than nothing:
                     // with 500 drawn and 320 in hand it is 320, and with a negative total it is
                     // 0. The rest is carried on to the next shift.
                     const Decimal finance = std::min(Decimal(toFinance), std::max(shift->total(), Decimal()));
                     const frontdesk::HandoverEntry entry{next.first, wrong ? QStringLiteral("x") : next.second, finance,
                                                          frontdesk::CarriedOn(shift->total(), finance, Decimal())};
                     return frontdesk::SaveHandover(session, *shift, QString(), entry) == frontdesk::HandoverResult::Done;
                   },
                   false};
  }

  // 充值 on the member list: the top-up record of the member.
  std::optional<Pending> topUp(Draw& d, QString& text) {
    core::RecordsetPtr rs = db().OpenRecordset(QStringLiteral("Select ID, Code From Member Order By ID"));
    QList<QPair<qint64, QString>> members;
    for (; rs && !rs->Eof(); rs->MoveNext()) members.append({rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("Code"))});
    if (members.isEmpty()) return std::nullopt;
    const auto m = d.pick(members);
    const auto type = recordeditor::LoadRecordType(sys, 3002);
    if (!type) return std::nullopt;
    // Top-ups are 50 to 500 in steps of fifty; one in ten is negative, from -50 to -250.
    const int amount = d.chance(10) ? -d.between(1, 5) * 50 : d.between(1, 10) * 50;
    text = QStringLiteral("top up %1 by %2").arg(m.second).arg(amount);
    ask(type->msgId, 2);
    // The member's ID is passed where other records have their group, and 0 as the record's ID
    // because the top-up is new. The shared pointers keep editor and form for the closure.
    auto editor = std::make_shared<recordeditor::RecordEditor>(session, *type, recordeditor::kModeAdd, m.first, 0,
                                                               recordeditor::EditorServices::Program());
    auto form = std::make_shared<editortest::MapForm>(
        QStringList{"BillCode", "BillDate", "ObjID", "JFValue", "JF", "SKMode", "BillMan", "Remark"});
    if (!editor->Load(*form)) return std::nullopt;
    form->SetText(QStringLiteral("JFValue"), QString::number(amount));
    form->SetText(QStringLiteral("SKMode"), QStringLiteral("现金"));
    return Pending{text, [editor, form] { return editor->SaveData(*form, true); }, false};
  }

  // A settlement of the lists: (settlement, its row's code, the guest bill, on account, guest room, its
  // row's ID and state).
  struct Settlement {
    QString code, tile, guestBill;
    Decimal owed;
    int isHotel = 0;
    qint64 id = 0;
    QString state;
  };
  // The condition is pasted into the SQL text, so only fixed conditions belong here. No matching
  // row gives no settlement, and the callers then give up the step.
  std::optional<Settlement> settlement(Draw& d, const QString& where) {
    core::RecordsetPtr rs = db().OpenRecordset(
        QStringLiteral("Select BillCode, Code, KDBillCode, GZMoney, IsHotel, ID, JSState From v_HotelSFB Where %1 Order By ID")
            .arg(where));
    QList<Settlement> list;
    for (; rs && !rs->Eof(); rs->MoveNext())
      list << Settlement{rs->Text(QStringLiteral("BillCode")), rs->Text(QStringLiteral("Code")),
                         rs->Text(QStringLiteral("KDBillCode")), rs->Dec(QStringLiteral("GZMoney")),
                         int(rs->Int(QStringLiteral("IsHotel"))), rs->Int(QStringLiteral("ID")),
                         rs->Text(QStringLiteral("JSState"))};
    if (list.isEmpty()) return std::nullopt;
    return d.pick(list);
  }

  // The on-account list's row opened with 结账.
  std::optional<Pending> settleOnAccount(Draw& d, QString& text) {
    text = QStringLiteral("settle a bill left on account");
    const std::optional<Settlement> s = settlement(d, QStringLiteral("JSState='挂账'"));
    if (!s) return std::nullopt;
    text = QStringLiteral("settle %1 (owes %2)").arg(s->code, s->owed.toString());
    const std::optional<frontdesk::ManagerConfig> config = frontdesk::LoadManagerConfig(sys, 43);
    if (!config) return std::nullopt;
    ask(1166, 2);
    const frontdesk::RowOpening o = frontdesk::PlanRowOpening(
        *config, frontdesk::ManagerItemTable(session.softID(), s->isHotel), s->isHotel, 1166, s->tile, s->code, s->owed);
    // A refusal is shown but does not end the step by itself; what ends it is that no record came
    // with the opening.
    if (!o.refusal.isEmpty()) platform::Warn(o.refusal);
    if (!o.record) return std::nullopt;
    WindowPtr w = window(*o.record, o.orderType, 1166);
    if (!w) return std::nullopt;
    // again is true here, so a bill that was left on account is not put on account a second time.
    text += QLatin1Char(' ') + payWith(d, *w, true);
    return okOf(w, text);
  }

  // The settled list's 修改账单.
  std::optional<Pending> settleAgain(Draw& d, QString& text) {
    text = QStringLiteral("settle a settlement again");
    // Settlements in the state 退单 are left out unless the plan takes them.
    const std::optional<Settlement> s =
        settlement(d, plan.takes(WalkOp::AgainCancelled) ? QStringLiteral("1=1") : QStringLiteral("JSState<>'退单'"));
    if (!s) return std::nullopt;
    text = QStringLiteral("settle %1 again").arg(s->code);
    // 历史明细's 修改账单: the administrator's right.
    ask(1195, 3);
    // The administrator's right is noted as two look rights, on the operators and on the user
    // settings.
    ask(params::kOperatorsRightCommand, 1);
    ask(params::kUserSettingsCommand, 1);
    if (frontdesk::RefuseNonAdministrator()) return std::nullopt;
    const rooms::HotelPtr record = frontdesk::SettlementToReopen(db(), s->code);
    if (!record) return std::nullopt;
    // The list asks before it opens the window, so the question comes while the step is prepared,
    // and a no ends it there.
    if (!platform::AskYesNo(QStringLiteral("重新结账[") + record->BillCode +
                            QStringLiteral("],将清除以前的结账单信息，不会产生重复结账信息！")))
      return std::nullopt;
    WindowPtr w = window(*record, rooms::mdlHotel::GetOrderTypeByCmd(1166, record->IsHotel), 1166);
    if (!w) return std::nullopt;
    if (w->desk().totalEditable && d.chance(15)) {
      // Between five tenths and the whole of the total: 200 with a draw of 8 becomes 160.00.
      w->room().TotalPrice = (w->room().TotalPrice * Decimal(d.between(5, 10)) / Decimal(10)).round(2);
      // The total was changed behind the payment boxes, so they are worked out again before
      // payWith reads them.
      w->pay->Recompute();
      text += QStringLiteral(" total ") + w->room().TotalPrice.toString();
    }
    text += QLatin1Char(' ') + payWith(d, *w, true);
    return okOf(w, text);
  }

  std::optional<Pending> prepare(const WalkStep& step, QString& text);

  // 操作员管理: the manager ticks the cashier's rights in the permission window.
  std::optional<Pending> rights(Draw& d, QString& text) {
    if (staff.cashier.isEmpty()) return std::nullopt;
    // Only the seed is drawn now. The rights are drawn and written at the OK, and what the cashier
    // then holds is known only there, so it goes into a note and not into the step's text.
    const quint32 seed = quint32(d.between(0, 1 << 30));
    text = QStringLiteral("rights of %1").arg(staff.cashier);
    ask(params::kOperatorsRightCommand, 3);
    return Pending{text,
                   [this, seed] {
                     QString held;
                     const bool ok = DrawRights(db(), staff.cashierHolder, seed, &held);
                     prompter.note(held);
                     return ok;
                   },
                   false};
  }

  std::optional<Pending> deleteSettled(Draw& d, QString& text) {
    text = QStringLiteral("delete a settlement");
    const std::optional<Settlement> s = settlement(d, QStringLiteral("1=1"));
    if (!s) return std::nullopt;
    text = QStringLiteral("delete settlement %1").arg(s->code);
    ask(1195, 4);
    ask(params::kOperatorsRightCommand, 1);
    ask(params::kUserSettingsCommand, 1);
    return Pending{text,
                   [this, s] {
                     // The row is handed over as it was read while preparing, its state included.
                     return frontdesk::DeleteSettledBill(session, {s->id, s->code, s->guestBill, s->tile, s->state}) ==
                            frontdesk::ManagerResult::Done;
                   },
                   false};
  }
};

WalkDesk::WalkDesk(params::AccountSession& session, core::DbTool& sys, testsupport::FakeClock& clock,
                   WalkPrompter& prompter, Staff staff, WalkPlan plan)
    : d_(std::make_unique<Impl>(Impl{session, sys, clock, prompter, std::move(staff), std::move(plan)})) {}

// Defined here and not in the header, because destroying the unique_ptr needs the complete Impl.
WalkDesk::~WalkDesk() = default;

void WalkDesk::setClerkSteps(bool on) { d_->clerkSteps = on; }

// Depends only on the step, the staff and the switch for clerk steps, so asking twice gives the
// same user.
StepUser WalkDesk::userOf(const WalkStep& step) const {
  // Drawn apart from the step's own numbers, so a step draws the same
  // arguments whoever takes it.
  if (!d_->clerkSteps || !ClerkMayTake(step.op)) return StepUser::Desk;
  // The clerk is tried first and the cashier only if he was not drawn: of a hundred steps open to
  // them, about 8 go to the clerk, 23 to the cashier and 69 stay with the desk. Each test has its
  // own constant mixed into the seed, so the two draws do not move together.
  if (!d_->staff.clerk.isEmpty() && Draw(step.seed ^ 0x2545f491u).chance(8)) return StepUser::Clerk;
  if (!d_->staff.cashier.isEmpty() && Draw(step.seed ^ 0x68e31da5u).chance(25)) return StepUser::Cashier;
  return StepUser::Desk;
}

// The reference is to the desk's own list, which the next prepare clears.
const Needs& WalkDesk::needs() const { return d_->needs; }

// Operations such as those on assets and lists bring their rights in the Pending and not through
// ask, so they are joined to the desk's here. Must be done before held is worked out, or those
// rights would keep the answer they came with.
std::optional<Pending> WalkDesk::prepare(const WalkStep& step, QString& text) {
  const StepUser user = userOf(step);
  if (user == StepUser::Desk) {
    std::optional<Pending> p = d_->prepare(step, text);
    if (p) d_->needs << p->needs;
    return p;
  }
  const QString name = user == StepUser::Clerk ? d_->staff.clerk : d_->staff.cashier;
  const int id = user == StepUser::Clerk ? d_->staff.clerkID : d_->staff.cashierID;
  std::optional<Pending> p;
  {
    // The rights are read inside this block, while the other user is logged in. The login ends
    // with the block, so the desk's user is back before the step is confirmed.
    const UserLogin login(d_->session, name, id);
    p = d_->prepare(step, text);
    if (p) d_->needs << p->needs;
    // What he holds of what the step asks: to look, what his rights do not
    // deny; to write, what they grant (a right no function of the house's
    // tree names is nobody's to write with, once a user's rights are read).
    for (Need& n : d_->needs)
      n.held = n.authorised || (n.oper <= 1 ? !params::mdlSystem::IsOperDenied(n.command, n.oper)
                                            : !params::mdlSystem::IsWriteDenied(n.command, n.oper));
  }
  // Done also when nothing was prepared, so the text names who tried.
  text = QStringLiteral("as %1: ").arg(name) + text;
  if (!p) return p;
  p->text = text;
  // Wraps the step's own ok in a fresh login, since it runs after the one above has ended. The old
  // ok is moved into the closure before the new one takes its place.
  p->ok = [ok = std::move(p->ok), this, name, id] {
    const UserLogin login(d_->session, name, id);
    return ok();
  };
  return p;
}

std::optional<Pending> WalkDesk::Impl::prepare(const WalkStep& step, QString& text) {
  Draw d(step.seed);
  // The prompter gets the step's seed as well, so the answers to questions repeat together with
  // the arguments.
  prompter.startStep(step.seed);
  // The needs belong to one step. They are emptied before any method runs, as ask only ever adds
  // to them.
  needs.clear();
  const goods::SessionScope scope(session);
  Impl& i = *this;
  switch (step.op) {
    case WalkOp::Open: return i.open(d, text);
    case WalkOp::Book: return i.book(d, text);
    case WalkOp::AddLines: return i.addLines(d, text);
    case WalkOp::Deposit: return i.deposit(d, text, false);
    case WalkOp::DepositByCard: return i.deposit(d, text, true);
    case WalkOp::Checkout: return i.checkout(d, text);
    case WalkOp::RetypeLine: return i.retypeLine(d, text);
    case WalkOp::HistoryLines: return i.historyLines(d, text);
    case WalkOp::Merge: return i.merge(d, text);
    case WalkOp::Split: return i.split(d, text);
    case WalkOp::ChangeTile: return i.changeTile(d, text);
    case WalkOp::Registration: return i.registration(d, text);
    case WalkOp::DeleteOpenBill: return i.deleteOpenBill(d, text);
    case WalkOp::RefundLine: return i.lineCommand(d, text, false);
    case WalkOp::GiftLine: return i.lineCommand(d, text, true);
    case WalkOp::StopTiming: return i.stopTiming(d, text);
    case WalkOp::ClockOn: return i.clockOn(d, text);
    case WalkOp::Handover: return i.handover(d, text);
    case WalkOp::TopUp: return i.topUp(d, text);
    case WalkOp::SettleOnAccount: return i.settleOnAccount(d, text);
    case WalkOp::SettleAgain: return i.settleAgain(d, text);
    case WalkOp::DeleteSettled: return i.deleteSettled(d, text);
    case WalkOp::QuickBill: return i.quickBill(d, text);
    case WalkOp::DeleteBooking: return i.deleteBooking(d, text);
    case WalkOp::Purchase: return i.office.bill(d, d.chance(80) ? 31 : 33, text);
    case WalkOp::SalesBill: return i.office.bill(d, d.chance(80) ? 41 : 42, text);
    case WalkOp::PriceChange: return i.office.bill(d, 54, text);
    case WalkOp::StockTake: return i.office.bill(d, 56, text);
    case WalkOp::AuditBill: return i.office.audit(d, text);
    case WalkOp::EditBill: return i.office.edit(d, text);
    case WalkOp::ReCodeGoods: return i.lists.reCodeGoods(d, text);
    case WalkOp::ReCodePartner: return i.lists.reCodePartner(d, text);
    case WalkOp::ReCodeMember: return i.lists.reCodeMember(d, text);
    case WalkOp::BatchEdit: return i.lists.batchEdit(d, text, i.plan.takes(WalkOp::BatchEditRecords));
    case WalkOp::ChangeCard: return i.lists.changeCard(d, text);
    case WalkOp::CopyMembers: return i.lists.copyMembers(d, text);
    case WalkOp::CopyPartners: return i.lists.copyPartners(d, text);
    case WalkOp::TabBill: return i.lists.tabBill(d, text, i.office);
    case WalkOp::DeleteRecords: return i.lists.deleteRecords(d, text);
    case WalkOp::ReCodeTechnician: return i.lists.reCodeTechnicians(d, text);
    case WalkOp::CatalogueFile: return i.lists.catalogueFile(d, text);
    case WalkOp::GenerateSettlements: return i.lists.generateSettlements(d, text, false);
    case WalkOp::GenerateReceipts: return i.lists.generateSettlements(d, text, true);
    case WalkOp::Rights: return i.rights(d, text);
    case WalkOp::ClearData: return i.upkeep.clearData(d, text);
    case WalkOp::AddAsset: return i.assets.add(d, text);
    case WalkOp::AssetPieces: return i.assets.pieces(d, text);
    case WalkOp::SubmitAsset: return i.assets.submit(d, text);
    case WalkOp::DecideAsset: return i.assets.decide(d, text);
    case WalkOp::TypeSettings: return i.upkeep.typeSettings(d, text);
    default: break;
  }
  // Reached by an operation without a case above: it gives no step, and a text that says so.
  text = OpName(step.op) + QStringLiteral(" is not built into the walk");
  return std::nullopt;
}

bool AddWalkStaff(core::DbTool& db, WalkDesk::Staff& staff) {
  staff.manager = QStringLiteral("Admin");
  // The manager has an empty password, and the steps he authorises pass exactly that as the right
  // one.
  staff.managerPassword.clear();
  staff.managerID = db.Scalar(QStringLiteral("Select ID From Sys_Users Where Name='Admin'")).toInt();
  staff.cashiers = {{QStringLiteral("张三"), QStringLiteral("day")}, {QStringLiteral("李四"), QStringLiteral("night")}};
  // The two cashiers get the IDs 90 and 91. The step to the next ID sits in the condition below,
  // after a successful insert; the negation there is never true for these numbers and only makes
  // room for the increment.
  int id = 90;
  for (const auto& [name, password] : staff.cashiers)
    if (!db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, OrderNo, Pwd, IsGroup) "
                                   "Values (?, ?, ?, 1, ?, ?, 0)"),
                    {id, QString::number(id), name, id, core::PasswordHash::Make(password, 1000)}) ||
        !(++id))
      return false;
  // The clerk, added under the administrator's group, given the look right
  // of every function (the administrator's two aside) in the permission
  // window's own rows.
  const int group = db.Scalar(QStringLiteral("Select ParentID From Sys_Users Where Name='Admin'")).toInt();
  const admin::UserAnswer clerk = admin::AddUser(db, QStringLiteral("王五"), QString(), QString(), group);
  // A false return leaves what was already added in place; the set is then no good for a walk.
  if (!clerk.ok) return false;
  const admin::PermHolder holder = admin::SaveHolder(db, clerk.id, clerk.name, core::gDBVer, 0);
  QList<admin::PermRow> rows;
  if (!holder.refusal.isEmpty() || !admin::LoadPermRows(db, params::gRoleStrIndex, core::gSoftID, holder.holder, rows))
    return false;
  // The rows were loaded for the clerk's holder and are reused as a pattern: every tick is
  // cleared, then only the look operation, number 1, is set. The cashier below is saved with the
  // same rows, so both begin with equal rights.
  for (admin::PermRow& r : rows) {
    for (bool& t : r.ticks) t = false;
    r.ticks[1] = r.msgID != params::kUserSettingsCommand && r.msgID != params::kOperatorsRightCommand;
  }
  if (!admin::SavePermissions(db, holder.holder, core::gSoftID, rows, {})) return false;
  // Filled in only after the rights were saved. userOf takes an empty name to mean that there is
  // no such user and gives him no steps.
  staff.clerk = clerk.name;
  staff.clerkID = clerk.id;
  // The cashier with some rights, look-only until the manager gives him more.
  const admin::UserAnswer cashier = admin::AddUser(db, QStringLiteral("赵六"), QString(), QString(), group);
  if (!cashier.ok) return false;
  const admin::PermHolder cashierHolder = admin::SaveHolder(db, cashier.id, cashier.name, core::gDBVer, 0);
  if (!cashierHolder.refusal.isEmpty() || !admin::SavePermissions(db, cashierHolder.holder, core::gSoftID, rows, {}))
    return false;
  staff.cashier = cashier.name;
  staff.cashierID = cashier.id;
  // Kept for the rights step, which writes the cashier's later rights to this same holder.
  staff.cashierHolder = cashierHolder.holder;
  return true;
}

}  // namespace walktest
