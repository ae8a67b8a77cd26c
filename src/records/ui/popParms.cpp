/*
 * Runs one pop-up window that edits a value in one of several ways, chosen by the mode given to
 * Init. The constructor builds every control with the text box, the list and the goods pane
 * hidden, and Init fills and shows the one that the mode needs. In goods mode a click on a group
 * loads the goods grid, and the current goods row then feeds the property tab in front. Confirm
 * and ToolbarClick write ResultText and ModalResult before closing, and the caller reads them
 * afterwards.
 */
#include "records/ui/popParms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/mdlGridExLoad.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"
#include "records/PictureList.h"

namespace records::ui {

namespace {

// The designed size: 9045 × 4140 twips.
constexpr int kPopWidth = 9045 / 15;
// At 15 twips to the pixel the window is 9045 / 15 = 603 wide and 4140 / 15 = 276 high.
constexpr int kPopHeight = 4140 / 15;

// The grid is cut back to its fixed rows first, so a query that yields no recordset leaves it
// empty instead of showing the rows of the previous goods or group.
void LoadPopGrid(grid::FlexGrid& g, core::DbTool& db, const QString& sql, const QVariantList& params) {
  g.setRows(g.FixedRows());
  if (const core::RecordsetPtr rs = db.OpenRecordset(sql, params)) grid::mdlGridEx::LoadGridByRs(g, *rs);
}

}  // namespace

popParms::popParms(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("popParms"));
  resize(kPopWidth, kPopHeight);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  title_ = new QLabel(QStringLiteral("提示！"), this);
  title_->setObjectName(QStringLiteral("lblTil"));
  top->addWidget(title_, 1);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop"));
  // The key is copied into the lambda by an init-capture: it is a structured binding of the loop,
  // gone by the time a button is pressed.
  for (const auto& [key, text] : QList<std::pair<QString, QString>>{
           {"null", "置空"}, {"find", "查找"}, {"ok", "确定"}, {"close", "取消"}})
    bar->addAction(text, this, [this, key = key] { ToolbarClick(key); });
  showProp_ = new QCheckBox(QStringLiteral("显示属性"), this);
  showProp_->setObjectName(QStringLiteral("chkShowProp"));
  showProp_->setChecked(true);
  showCK_ = new QCheckBox(QStringLiteral("仅显示仓库商品"), this);
  showCK_->setObjectName(QStringLiteral("chkShowCK"));
  bar->addWidget(showProp_);
  bar->addWidget(showCK_);
  top->addWidget(bar);
  root->addLayout(top);

  txt_ = new QLineEdit(this);
  txt_->setObjectName(QStringLiteral("txtParm"));
  txt_->hide();
  root->addWidget(txt_);
  lst_ = new QListWidget(this);
  lst_->setObjectName(QStringLiteral("lstParm"));
  lst_->hide();
  root->addWidget(lst_);
  // One click is enough to choose from a list; the goods grid needs a double click, as a single
  // one there only moves the row and refreshes the tabs.
  connect(lst_, &QListWidget::itemClicked, this, [this] { Confirm(); });

  goodsPane_ = new QSplitter(Qt::Vertical, this);
  auto* upper = new QSplitter(Qt::Horizontal, goodsPane_);
  tree_ = new dictionaries::ui::IndexTreeView(upper);
  tree_->setObjectName(QStringLiteral("treeGroup"));
  goods_ = new grid::FlexGrid(upper);
  goods_->setObjectName(QStringLiteral("grdPage"));
  upper->setStretchFactor(1, 3);
  tabs_ = new QTabWidget(goodsPane_);
  tabs_->setObjectName(QStringLiteral("TabProp"));
  const QStringList tabNames{QStringLiteral("库存信息"), QStringLiteral("价格信息"), QStringLiteral("BOM信息")};
  for (int i = 0; i < 3; ++i) {
    props_[i] = new grid::FlexGrid(tabs_);
    props_[i]->setObjectName(QStringLiteral("grdProp%1").arg(i));
    tabs_->addTab(props_[i], tabNames[i]);
  }
  goodsPane_->hide();
  root->addWidget(goodsPane_, 1);

  connect(tree_, &dictionaries::ui::IndexTreeView::nodeExpanding, this, [this](dictionaries::Node* node) {
    if (db_) dictionaries::mdlIndex::LoadIndex(tree_->tree(), *db_, node, 0, false, {}, {});
  });
  connect(tree_, &dictionaries::ui::IndexTreeView::nodeClicked, this, [this](dictionaries::Node* node) {
    if (node) LoadGroup(IdOfThumbnailKey(dictionaries::IndexTree::Key(node)));
  });
  // Only a move to another data row reloads the properties. Moving between columns of one row, or
  // onto the header row, runs no query.
  connect(goods_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (newRow >= goods_->FixedRows() && newRow != oldRow) loadProp(tabs_->currentIndex());
  });
  connect(goods_, &grid::FlexGrid::DblClick, this, [this] { Confirm(); });
  // Just the tab in front is loaded for the current row, so turning to another tab has to query
  // for itself.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { loadProp(tab); });
  connect(showProp_, &QCheckBox::toggled, tabs_, &QWidget::setVisible);
}

void popParms::Init(const QString& title, const QString& result, int mode, core::DbTool* db) {
  db_ = db;
  title_->setText(title);
  ModalResult = 0;
  mode_ = PopMode(mode);
  switch (mode_) {
    case PopMode::Text:
      txt_->setText(result);
      txt_->show();
      txt_->selectAll();
      // Text mode keeps the width and shrinks the height to the title and the text box, plus 24
      // pixels for margins and spacing.
      resize(width(), txt_->sizeHint().height() + title_->sizeHint().height() + 24);
      break;
    case PopMode::List:
    case PopMode::NumberedList:
      items_ = PopListItems(result, mode_);
      // List rows are added in the order of items_, because Confirm uses the row number as an
      // index into items_.
      for (const PopListItem& item : items_) lst_->addItem(item.text);
      // With the first entry selected, Enter confirms at once without a click.
      if (lst_->count() > 0) lst_->setCurrentRow(0);
      lst_->show();
      break;
    case PopMode::Goods: {
      goodsPane_->show();
      grid::mdlGridEx::InitGrid(*goods_, 4);
      goods_->setFixedRows(1);
      goods_->setRows(1);
      // The layouts 21, 22 and 154 go to props_[0], [1] and [2], in the order of the stock, price
      // and BOM tabs that loadProp relies on.
      for (int i = 0; i < 3; ++i) grid::mdlGridEx::InitGrid(*props_[i], QList<int>{21, 22, 154}[i]);
      tree_->tree().SetTag(QStringLiteral("Pub_CJGroup"));
      if (db_) dictionaries::mdlIndex::LoadIndex(tree_->tree(), *db_, nullptr, 0, false, {}, {});
      // A tree of at most 19 loaded nodes is opened fully; a larger one stays folded.
      if (tree_->tree().Count() < 20) tree_->expandAll();
      break;
    }
  }
}

void popParms::LoadGroup(qint64 group) {
  if (!db_ || group == currentGroup_) return;
  // Groups 0 and 1 both mean every goods, so 0 is remembered as 1: after LoadGroup(0), a
  // LoadGroup(1) returns early. The initial -1 lets the first group through.
  currentGroup_ = group == 0 ? 1 : group;
  const PopQuery q = PopGoodsQuery(group, showCK_->isChecked(), params::gUserCKNames);
  LoadPopGrid(*goods_, *db_, q.sql, q.params);
}

void popParms::loadProp(int tab) {
  const int row = goods_->Row();
  const int c = goods_->ColIndex(QStringLiteral("Code"));
  // Needs a database, a data row and a Code column; otherwise the tab keeps what it shows.
  if (!db_ || row < goods_->FixedRows() || c < 0) return;
  const QString code = goods_->TextMatrix(row, c);
  if (tab == 1) {
    LoadPopGrid(*props_[1], *db_, QStringLiteral("Select * From Pub_CJPrice Where Code = ?"), {code});
  } else if (tab == 2) {
    LoadPopGrid(*props_[2], *db_, QStringLiteral("Select * From SC_Bom Where ParentCode = ?"), {code});
  } else if (tab == 0) {
    grid::FlexGrid& g = *props_[0];
    g.setRows(g.FixedRows());
    // The stock tab is limited to the warehouses within the user's data scope; the price and BOM
    // queries filter by the goods code alone.
    const QString scope = params::mdlSystem::GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0);
    for (const PopStockRow& s : LoadPopStock(*db_, code, scope)) {
      const int r = g.Rows();
      g.setRows(r + 1);
      g.setTextMatrix(r, g.ColIndex(QStringLiteral("CKName")), s.ckName);
      g.setTextMatrix(r, g.ColIndex(QStringLiteral("Amount")), s.amount.toString());
      g.setTextMatrix(r, g.ColIndex(QStringLiteral("UpAmount")), s.upAmount.toString());
      g.setTextMatrix(r, g.ColIndex(QStringLiteral("DownAmount")), s.downAmount.toString());
    }
  }
}

// Each mode takes its text from its own control. A false return comes before ModalResult is
// touched, so the window stays open and undecided. Text mode never refuses: blanks alone are
// trimmed to an empty text and confirmed.
bool popParms::Confirm() {
  switch (mode_) {
    case PopMode::Text:
      ResultText = txt_->text().trimmed();
      break;
    case PopMode::Goods: {
      const int row = goods_->Row();
      const int c = goods_->ColIndex(QStringLiteral("Code"));
      if (row < goods_->FixedRows() || c < 0) return false;
      ResultText = goods_->TextMatrix(row, c);
      break;
    }
    case PopMode::List:
    case PopMode::NumberedList: {
      const int i = lst_->currentRow();
      if (i < 0 || i >= items_.size()) return false;
      ResultText = PopListResult(items_[i], mode_);
      break;
    }
  }
  ModalResult = 1;
  accept();
  return true;
}

void popParms::ToolbarClick(const QString& key) {
  const QString k = key.toLower();
  // Both keys bypass Confirm, so they close as confirmed whatever the mode and even with no row
  // chosen. The caller tells them apart by ResultText, empty or "Find".
  if (k == QLatin1String("null") || k == QLatin1String("find")) {
    ResultText = k == QLatin1String("null") ? QString() : QStringLiteral("Find");
    ModalResult = 1;
    accept();
  } else if (k == QLatin1String("ok")) {
    Confirm();
  } else if (k == QLatin1String("close")) {
    reject();
  }
}

// Esc and the close button both end here, so ModalResult is 2 for either.
void popParms::reject() {
  ModalResult = 2;
  QDialog::reject();
}

void popParms::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Confirm();
    // Returns without the base class, whose own handling of Enter would press a default button.
    return;
  }
  QDialog::keyPressEvent(event);  // Esc rejects
}

}  // namespace records::ui
