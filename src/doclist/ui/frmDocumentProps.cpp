// The list window's property area beyond its grid tab: the picture tab's
// browse pages and picture groups, the photo page, the goods stock tip, and
// the choices pickers hand back to the list.

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "doclist/ListQuery.h"
#include "doclist/PropRecords.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "goods/clsMtl.h"
#include "core/db/IdCounter.h"
#include "goods/mdlMtlStock.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "records/AssetAmounts.h"
#include "records/Attachments.h"
#include "records/FileStore.h"
#include "records/PictureList.h"
#include "records/RecordDetail.h"
#include "records/ui/GalleryView.h"
#include "records/ui/PictureListView.h"

namespace doclist {

namespace {

const core::ModuleLog kPropsLog("frmDocument");
constexpr int kPropsPicGridType = 1002;  // the attachment grid's layout
enum PicPage { kPicList = 0, kPicGallery = 1, kPicGrid = 2 };

}  // namespace

QWidget* frmDocument::buildPicturePages(QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setObjectName(QStringLiteral("elcPic"));
  auto* col = new QVBoxLayout(area);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  // How the files are browsed: thumbnails of files in folders; a gallery
  // page or a grid for files on a server.
  tabPropPic_ = new QTabBar(area);
  tabPropPic_->setObjectName(QStringLiteral("TabPropPic"));
  for (const char* caption : {"传统模式", "预览模式", "列表模式"}) tabPropPic_->addTab(QString::fromUtf8(caption));
  col->addWidget(tabPropPic_);
  picPages_ = new QStackedWidget(area);
  picPages_->setObjectName(QStringLiteral("picPages"));
  col->addWidget(picPages_, 1);

  picListPage_ = new QWidget(picPages_);
  auto* listCol = new QVBoxLayout(picListPage_);
  listCol->setContentsMargins(0, 0, 0, 0);
  listCol->setSpacing(0);
  // The picture groups; one group "图片1" (no group) until groups exist.
  tabLstPic_ = new QTabBar(picListPage_);
  tabLstPic_->setObjectName(QStringLiteral("TabLstPic"));
  tabLstPic_->setTabData(tabLstPic_->addTab(QStringLiteral("图片1")), qint64(0));
  listCol->addWidget(tabLstPic_);
  lstProp_ = new records::ui::PictureListView(picListPage_);
  lstProp_->setObjectName(QStringLiteral("lstProp"));
  lstProp_->setContextMenuPolicy(Qt::CustomContextMenu);
  listCol->addWidget(lstProp_, 1);
  picPages_->addWidget(picListPage_);
  gallery_ = new records::ui::GalleryView(picPages_);
  gallery_->setObjectName(QStringLiteral("WebBrowser1"));
  picPages_->addWidget(gallery_);
  grdPropPic_ = new grid::FlexGrid(picPages_);
  grdPropPic_->setObjectName(QStringLiteral("grdPropPic"));
  // The attachment grid's own layout: without it the grid had no columns, so
  // files on a server could not be shown, edited or deleted.
  grid::mdlGridEx::InitGrid(*grdPropPic_, kPropsPicGridType);
  picPages_->addWidget(grdPropPic_);

  connect(lstProp_, &QListWidget::itemDoubleClicked, this, [this] { lstProp_->OpenSelected(); });
  connect(lstProp_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(ListMenuKind::Attachment); });
  connect(grdPropPic_, &grid::FlexGrid::DblClick, this, [this] { WinCmdMsg(1131, QString(), QString()); });
  connect(grdPropPic_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(ListMenuKind::PictureGrid);
  });
  connect(tabPropPic_, &QTabBar::tabBarClicked, this, [this](int page) {
    // The page chosen is the browse mode, kept for every window.
    if (page < 0 || page == params::gImgBrowMode.toInt()) return;
    params::gImgBrowMode = QString::number(page);
    core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), page);
    reloadCurrentProp();
  });
  connect(tabLstPic_, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0) return;
    curPicGroup_ = tabLstPic_->tabData(index).toLongLong();
    reloadCurrentProp();
  });
  return area;
}

void frmDocument::loadPicGroups() {
  // The groups of HT_FileGroup the user may see (every row below a parent).
  const QString scope = params::mdlSystem::GetGroupPermWhere(QStringLiteral("HT_FileGroup"), QStringLiteral("ID"), 0, 0);
  if (!session_->db().TableExists(QStringLiteral("HT_FileGroup"))) return;
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select * From HT_FileGroup Where ParentID<>0") +
      (scope.isEmpty() ? QString() : QStringLiteral(" And ") + scope) + QStringLiteral(" Order By OrderNo"));
  if (!rs || rs->Eof()) return;
  const int keep = tabLstPic_->currentIndex();
  const QSignalBlocker block(tabLstPic_);
  while (tabLstPic_->count() > 0) tabLstPic_->removeTab(0);
  for (; !rs->Eof(); rs->MoveNext())
    tabLstPic_->setTabData(tabLstPic_->addTab(rs->Text(QStringLiteral("Name"))), rs->Int(QStringLiteral("ID")));
  tabLstPic_->setCurrentIndex(std::clamp(keep, 0, tabLstPic_->count() - 1));
  curPicGroup_ = tabLstPic_->tabData(tabLstPic_->currentIndex()).toLongLong();
}

void frmDocument::loadPictures(const clsProp& tab, qint64 owner) {
  core::DbTool& db = session_->db();
  const bool valid = owner != 0 && core::DbTool::IsValidIdentifier(tab.TableName);
  if (params::gImgSaveMode == 0) {
    // Files in folders: the thumbnails of the record's pictures, by group.
    tabPropPic_->hide();
    picPages_->setCurrentIndex(kPicList);
    if (tabLstPic_->count() == 1 && tabLstPic_->tabData(0).toLongLong() == 0) loadPicGroups();
    tabLstPic_->setVisible(tabLstPic_->count() > 1);
    records::PicListTarget t;
    t.table = tab.TableName;
    t.objId = owner;
    t.groupId = curPicGroup_;
    t.tag = tab.Key();
    lstProp_->SetTarget(&db, records::FoldersOf(*session_), t);
    if (valid) lstProp_->Reload();
    else lstProp_->ShowItems({});
    return;
  }
  // Files on a server: the gallery page (browse mode 1) or the grid.
  tabPropPic_->show();
  tabPropPic_->setTabVisible(kPicList, false);
  const int mode = params::gImgBrowMode.toInt();
  const int page = mode == 1 ? kPicGallery : kPicGrid;
  {
    const QSignalBlocker block(tabPropPic_);
    tabPropPic_->setCurrentIndex(page);
  }
  picPages_->setCurrentIndex(page);
  if (!valid) {
    grdPropPic_->setRows(grdPropPic_->FixedRows());
    gallery_->clear();
    return;
  }
  const PropStatement st =
      AttachmentStatement(tab, owner, mode,
                          grid::mdlGridEx::GetGridOrderBy(tab.GridType != 0 ? tab.GridType : kPropsPicGridType, true));
  if (st.ok) grid::mdlGridEx::LoadGridBySQL(*grdPropPic_->model(), db, st.sql, true, 0, false, st.params);
  if (page == kPicGallery) {
    const std::optional<QList<records::GalleryFile>> files = records::GalleryFilesOf(db, {tab.TableName, owner, {}});
    if (files)
      gallery_->LoadHttpPic(params::gServerHTTP, *files,
                            QCoreApplication::applicationDirPath() + QStringLiteral("/index.html"));
  }
}

QWidget* frmDocument::buildPhotoPage(QWidget* parent) {
  // The record's photo with its toolbar (a tab of kind 2).
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("elcCommon"));
  auto* row = new QHBoxLayout(page);
  picPhoto_ = new QLabel(page);
  picPhoto_->setObjectName(QStringLiteral("picPhoto"));
  picPhoto_->setAlignment(Qt::AlignCenter);
  picPhoto_->setFrameShape(QFrame::Box);
  // The box takes the page's room (it asks for none, so a list's property
  // area may still be made small); the picture is scaled into it.
  picPhoto_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  row->addWidget(picPhoto_, 1);
  auto* bar = new QToolBar(page);
  bar->setObjectName(QStringLiteral("tbrProp"));
  bar->setOrientation(Qt::Vertical);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& [key, caption, tip] : {std::tuple{"AddSame", "", "添加图片"}, std::tuple{"Open", "打开", "选择图片文件"},
                                          std::tuple{"Preview", "预览", ""}}) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(QString::fromUtf8(tip));
    a->setVisible(QLatin1String(key) != QLatin1String("AddSame"));
    const QString k = QString::fromLatin1(key);
    connect(a, &QAction::triggered, this, [this, k] { photoButton(k); });
  }
  row->addWidget(bar);
  row->addStretch();
  return page;
}

void frmDocument::photoButton(const QString& key) {
  const int r = grdPage_->Row();
  if (r <= 0 || r >= grdPage_->Rows() || currentRowId() <= 0) return;
  if (key == QLatin1String("Open")) {
    if (IsReadOnlyList(config_) || params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 3)) return;
    platform::FileRequest request;
    request.title = QStringLiteral("选择图片文件");
    request.filter = QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.bmp *.gif)");
    const QString chosen = platform::PromptService::instance().files(request).value(0);
    if (chosen.isEmpty()) return;
    // The record's own row keeps its picture.
    const records::PicResult result = records::SetRecordPic(session_->db(), records::FoldersOf(*session_),
                                                            config_.tableName, records::PicTarget::OwnRow,
                                                            currentRowId(), chosen);
    if (!result.ok) {
      platform::Warn(QStringLiteral("图片保存失败：") + result.reason);
      return;
    }
    loadPhoto(currentRowId());
    return;
  }
  if (key == QLatin1String("Preview")) {
    // The file grid's web address serves files on a server only. With files
    // in folders the grid stays empty whatever browse mode 表格式浏览 left
    // behind, so the record's own picture opens (as 查看 does there).
    if (params::gImgSaveMode == 1 && params::gImgBrowMode.toInt() == 2) {
      records::OpenGridFileUrl(params::gServerHTTP, *grdPropPic_->model(), grdPropPic_->Row());
      return;
    }
    // The current record's picture, not the one last drawn: the box may
    // still show the record chosen before.
    if (!records::OpenRecordFile(session_->db(), records::FoldersOf(*session_), config_.tableName, currentRowId()))
      platform::Warn(QStringLiteral("附件文件不存在或不能打开！"));
  }
}

void frmDocument::loadPhoto(qint64 id) {
  picPhoto_->clear();
  photoPath_.clear();
  if (id <= 0 || !core::DbTool::IsValidIdentifier(config_.tableName)) return;
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof() || !rs->HasField(QStringLiteral("FilePath"))) return;
  const std::optional<QString> file =
      records::LocateFile(records::FoldersOf(*session_), rs->Text(QStringLiteral("FilePath")),
                          rs->HasField(QStringLiteral("RelPath")) ? rs->Text(QStringLiteral("RelPath")) : QString());
  if (!file || !QFileInfo::exists(*file)) return;
  photoPath_ = *file;
  picPhoto_->setPixmap(QPixmap(photoPath_).scaled(picPhoto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmDocument::showStockTip() {
  const int row = grdProp_->Row(), col = grdProp_->Col();
  if (col < 0) return;
  if (grdProp_->ColKey(col) != QLatin1String("CLName")) {
    lblTip_->hide();
    return;
  }
  const int code = grdProp_->ColIndex(QStringLiteral("CLCode"));
  if (row < grdProp_->FixedRows() || row >= grdProp_->Rows() || code < 0) return;
  // The goods' stock per warehouse or batch, beside the chosen name.
  goods::clsMtl line;
  line.Code = grdProp_->TextMatrix(row, code);
  lblTip_->setText(goods::mdlMtl::GetCKAmountTip(line, false));
  lblTip_->adjustSize();
  const QRect cell = grdProp_->CellRect(row, col);
  const int below = cell.bottom() + lblTip_->height() <= grdProp_->height() ? cell.bottom() : cell.top() - lblTip_->height();
  lblTip_->move(grdProp_->mapTo(lblTip_->parentWidget(), QPoint(cell.right(), below)));
  lblTip_->show();
  lblTip_->raise();
}

fields::PickAnswer frmDocument::SetControlText(const QString& code, const QString& text, qint64 id) {
  Q_UNUSED(code);
  Q_UNUSED(id);
  const QString field = fields::mdlControl::GetBaseFieldName(curField_).toLower();
  if (field == QLatin1String("htcode") || field == QLatin1String("projname")) {
    // The assets issued to the project.
    const QList<qint64> ids = ParseIdList(records::GetProjEquipIDs(session_->db(), text));
    const QString in = IdInPiece(QStringLiteral("ID"), ids);
    LoadMainGrid({in.isEmpty() ? QStringLiteral(" and 1=0") : in, {}});
    return fields::PickAnswer::Done;
  }
  if (field == QLatin1String("department")) {
    if (ctrlItems_)
      if (fields::ControlItem* item = ctrlItems_->GetItem(curField_)) item->SetText(text);
    return fields::PickAnswer::Done;
  }
  return fields::PickAnswer::NotHandled;
}

fields::PickAnswer frmDocument::InsertMtl(const goods::clsMtl& picked, bool) {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size() || curID_ <= 0) return fields::PickAnswer::NotHandled;
  const clsProp& tab = colProp_[curPropPage_];
  if (tab.ControlType != kPropGrid || !PropMayWriteRaw(tab) || IsReadOnlyList(config_) ||
      params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_)), 2))
    return fields::PickAnswer::Refused;
  // A goods item is listed once.
  const int codeCol = grdProp_->ColIndex(QStringLiteral("CLCode"));
  for (int r = grdProp_->FixedRows(); codeCol >= 0 && r < grdProp_->Rows(); ++r)
    if (grdProp_->TextMatrix(r, codeCol) == picked.Code) return fields::PickAnswer::Done;
  // A new row of the tab's table for the current record, with the goods
  // columns the table has (the list price as its original price).
  core::DbTool& db = session_->db();
  const QStringList have = db.TableColumns(tab.TableName);
  const std::optional<qint64> newId = core::DrawIds(db, tab.TableName, QStringLiteral("ID"));
  if (!newId) {
    platform::Warn(QStringLiteral("商品保存失败，请查看错误日志！"));
    return fields::PickAnswer::Refused;
  }
  const QList<std::pair<QString, QVariant>> values{
      {QStringLiteral("ID"), *newId},
      {QStringLiteral("ObjID"), curID_},
      {QStringLiteral("CLCode"), picked.Code},
      {QStringLiteral("CLName"), picked.name},
      {QStringLiteral("Unit"), picked.Unit},
      {QStringLiteral("SalePrice"), QVariant::fromValue(picked.SalePrice)},
      {QStringLiteral("OriginPrice"), QVariant::fromValue(picked.SalePrice)},
      {QStringLiteral("Price"), QVariant::fromValue(picked.SalePrice)}};
  QStringList columns, marks;
  QVariantList params;
  for (const auto& [column, value] : values) {
    if (!have.contains(column, Qt::CaseInsensitive)) continue;
    columns << column;
    marks << QStringLiteral("?");
    params << value;
  }
  if (!db.Execute(QStringLiteral("Insert Into ") + tab.TableName + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  params)) {
    kPropsLog.Error(QStringLiteral("InsertMtl"), tab.TableName, db.LastError());
    platform::Warn(QStringLiteral("商品保存失败，请查看错误日志！"));
    return fields::PickAnswer::Refused;
  }
  UpdateAfterOrderSave();
  return fields::PickAnswer::Done;
}

}  // namespace doclist
