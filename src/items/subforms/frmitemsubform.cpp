#include "items/subforms/frmitemsubform.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "core/editrepository.h"
#include "items/subforms/subformrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kItemCode = QStringLiteral("ITEMCODE");
const QString kDuplicatesNotAllowed = QStringLiteral("Sorry - Duplicates are not allowed");
const QString kSavePending = QStringLiteral("Do you wish to save pending changes?");

// The list is long: it comes in slices of this many items.
constexpr int kListSlice = 100;

ui::ScreenDeclaration screenDeclarationOf(const SubformDeclaration &s)
{
    ui::ScreenDeclaration d;
    QStringList fields{QStringLiteral("SYSUNIQUEID"), kItemCode, QStringLiteral("ITEMDESCRIPTION"),
                       QStringLiteral("ITEMUNIT")};
    fields << s.listFields;
    QString select = QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" from ITEMMASTER");
    if (!s.listSelect.isEmpty())
        select = s.listSelect;
    else if (!s.listCondition.isEmpty())
        select += QStringLiteral(" where ") + s.listCondition;
    d.master.selectSql = select + QStringLiteral(" order by ITEMCODE");
    d.statusCaption = s.statusCaption;
    d.statusConditionName = s.statusConditionName;
    d.statusCondition = s.statusCondition;
    d.master.description = s.listGoFirst ? QStringLiteral("GoFirst") : QString();
    d.master.fetchSize = kListSlice;
    if (s.listEditable) {
        d.master.updateTable = QStringLiteral("ITEMMASTER");
        d.master.readOnlyFields = {kItemCode};
    }
    d.entry.selectSql = !s.entrySelect.isEmpty()
        ? s.entrySelect
        : QStringLiteral("select * from ") + s.table + QStringLiteral(" where ITEMCODE=:ITEMCODE order by SYSUNIQUEID");
    d.entry.updateTable = s.table;
    d.entry.readOnlyFields = s.entryReadOnlyFields;
    d.entry.description = QStringLiteral("GoFirst");
    d.listColumns = {{kItemCode, QStringLiteral("Item Code"), 120},
                     {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 300},
                     {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 70}};
    if (!s.listColumns.isEmpty())
        d.listColumns = s.listColumns;
    // A list narrowed by its own condition joins the search to it.
    d.searchConnector = s.listCondition.isEmpty() && s.listConditions.isEmpty() ? QString() : QStringLiteral("and");
    d.entryHoldsRows = true;
    return d;
}

ui::ScreenDataContext screenContext()
{
    ui::ScreenDataContext c = common::companyScreenContext();
    // The members change no column the list shows: the list is not read
    // again after a save.
    c.refreshList = nullptr;
    return c;
}

ui::TDBEdit *headerEdit(QWidget *parent, const char *name, db::DataSet *list, const QString &field)
{
    auto *e = new ui::TDBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataBinding(list, field);
    return e;
}

} // namespace

ui::ColumnDecl SubformColumn(const QString &Field, const QString &Caption, int Width)
{
    ui::ColumnDecl c;
    c.field = Field;
    c.caption = Caption;
    c.width = Width;
    return c;
}

ui::ColumnDecl SubformLookupColumn(const QString &Field, const QString &Caption, int LookupNumber, int Width)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, Width);
    c.tag = LookupNumber;
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

ui::ColumnDecl SubformItemLookupColumn(const QString &Field, const QString &Caption, int LookupNumber, int Width)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, Width);
    c.tag = LookupNumber;
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryMasterEntry_;ITEMCODE;"));
    return c;
}

ui::ColumnDecl SubformComboColumn(const QString &Field, const QString &Caption, const QString &RepositoryName,
                                  int Width)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, Width);
    c.properties.kind = ui::EditorKind::Combo;
    c.properties.dropDownListOnly = true;
    c.properties.repositoryName = RepositoryName;
    return c;
}

ui::ColumnDecl SubformDateColumn(const QString &Field, const QString &Caption, int Width)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, Width);
    c.properties.kind = ui::EditorKind::Date;
    return c;
}

SubformDeclaration TrackingSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                   const QString &Table, const TrackingKind &Kind)
{
    SubformDeclaration d;
    d.formName = FormName;
    d.caption = Caption;
    d.storeName = StoreName;
    d.listCondition = Kind.trackedFlag + QStringLiteral("=1");
    if (!Kind.restrictionField.isEmpty()) {
        d.listFields = {Kind.restrictionField};
        d.listEditable = true;
        d.restrictionField = Kind.restrictionField;
        d.restrictionCaption = Kind.restrictionCaption;
    }
    d.table = Table;
    d.columns = {SubformColumn(Kind.keyField, Kind.keyCaption, 120)};
    d.requiredFields = {{Kind.keyField, Kind.keyRequired}};
    d.duplicateKey = Kind.keyField;
    d.stockColumn = Kind.stockColumn;
    d.stockInUseMessage = Kind.stockInUse;
    return d;
}

TfrmItemSubform::TfrmItemSubform(const SubformDeclaration &declaration, QWidget *parent)
    : TScreenForm(declaration.formName, declaration.caption, parent), m_subform(declaration)
{
    declare(screenDeclarationOf(m_subform), screenContext());
    for (const auto &[name, condition] : std::as_const(m_subform.listConditions))
        qryMaster_->addCondition(name, condition);
    qryItemMaster_ = qryMaster_;
    qryItemMaster_->setObjectName(QStringLiteral("qryItemMaster_"));
    tsDetail = tsEntry;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    buildComponents();
    bindEntryEvents();
    resize(760, 480);
    common::RestoreFormSizeFromRegistry(this, m_subform.storeName);
    m_page = pcMaster->currentWidget();
}

TfrmItemSubform::~TfrmItemSubform() = default;

void TfrmItemSubform::buildComponents()
{
    // The pages on the left, the buttons on the right.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->removeWidget(pcMaster);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);
    row->addWidget(pcMaster, 1);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 0, 0, 0);
    btnClose = new QPushButton(QStringLiteral("Close"), pnlButtons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(btnClose);
    pnlDBButtons = new QWidget(pnlButtons);
    pnlDBButtons->setObjectName(QStringLiteral("pnlDBButtons"));
    auto *dbButtons = new QVBoxLayout(pnlDBButtons);
    dbButtons->setContentsMargins(0, 8, 0, 0);
    btnAdd = common::ActionButton(pnlDBButtons, QStringLiteral("btnAdd"), acAdd);
    btnSave = common::ActionButton(pnlDBButtons, QStringLiteral("btnSave"), acSave);
    btnCancel = common::ActionButton(pnlDBButtons, QStringLiteral("btnCancel"), acCancel);
    btnDelete = common::ActionButton(pnlDBButtons, QStringLiteral("btnDelete"), acDelete);
    for (QPushButton *b : {btnAdd, btnSave, btnCancel, btnDelete})
        dbButtons->addWidget(b);
    buttons->addWidget(pnlDBButtons);
    m_memberButtons = new QVBoxLayout;
    m_memberButtons->setContentsMargins(0, 8, 0, 0);
    buttons->addLayout(m_memberButtons);
    buttons->addStretch(1);
    row->addWidget(pnlButtons);
    // The buttons start as the actions are now.
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        emit a->changed();

    // The Detail page: the item read-only above its rows.
    m_detailLayout = static_cast<QVBoxLayout *>(tsDetail->layout());
    m_detailLayout->setContentsMargins(4, 4, 4, 4);
    gbMain = new QGroupBox(tsDetail);
    gbMain->setObjectName(QStringLiteral("gbMain"));
    gbMain->setEnabled(false);
    m_headerLayout = new QFormLayout(gbMain);
    edtItemCode = headerEdit(gbMain, "edtItemCode", qryItemMaster_, kItemCode);
    edtItemDescription = headerEdit(gbMain, "edtItemDescription", qryItemMaster_, QStringLiteral("ITEMDESCRIPTION"));
    edtItemUnit = headerEdit(gbMain, "edtItemUnit", qryItemMaster_, QStringLiteral("ITEMUNIT"));
    m_headerLayout->addRow(QStringLiteral("Item Code"), edtItemCode);
    m_headerLayout->addRow(QStringLiteral("Description"), edtItemDescription);
    m_headerLayout->addRow(QStringLiteral("Unit"), edtItemUnit);
    m_detailLayout->addWidget(gbMain);

    gbNotes = new QGroupBox(tsDetail);
    gbNotes->setObjectName(QStringLiteral("gbNotes"));
    auto *notes = new QVBoxLayout(gbNotes);
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), gbNotes);
    DBEntryView = cxGrid1->addTableView(QStringLiteral("DBEntryView"));
    // Cells edit in place; rows come and go only through the actions.
    DBEntryView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ui::ColumnDecl &c : std::as_const(m_subform.columns)) {
        ui::TGridColumn *col = DBEntryView->addColumn(c.field, c.caption, c.width, c.tag);
        col->setVisible(c.visible);
        col->properties = c.properties;
        col->readOnly = c.readOnly;
    }
    DBEntryView->setDataSet(qryMasterEntry_);
    notes->addWidget(cxGrid1);
    m_detailLayout->addWidget(gbNotes, 1);

    buildRestriction();
    connect(pcMaster, &QTabWidget::currentChanged, this, &TfrmItemSubform::pageChanged);
}

void TfrmItemSubform::buildRestriction()
{
    if (m_subform.restrictionField.isEmpty())
        return;
    chbxRestricts = new ui::TDBCheckBox(m_subform.restrictionCaption, tsDetail);
    chbxRestricts->setObjectName(QStringLiteral("chbxRestricts"));
    chbxRestricts->setDataBinding(qryItemMaster_, m_subform.restrictionField);
    m_detailLayout->insertWidget(m_detailLayout->indexOf(gbNotes), chbxRestricts);
    connect(chbxRestricts, &ui::TDBCheckBox::valueChanged, this,
            [this] { core::RunHandler([this] { postListRowNow(); }); });
}

void TfrmItemSubform::postListRowNow()
{
    if (!qryItemMaster_->isEditing())
        return;
    // Saving the item reads its rows again: a pending row is saved first.
    if (qryMasterEntry_->isEditing())
        common::PostDataSetWithRetry(*qryMasterEntry_);
    if (qryMasterEntry_->isEditing()) {
        qryItemMaster_->cancel();
        return;
    }
    common::PostDataSetWithRetry(*qryItemMaster_);
}

void TfrmItemSubform::addDetailDataSet(db::SqlDataSet *dataSet)
{
    m_details << dataSet;
    followActionDataSet(dataSet);
}

QList<db::SqlDataSet *> TfrmItemSubform::detailDataSets() const
{
    return QList<db::SqlDataSet *>{qryMasterEntry_} + m_details;
}

bool TfrmItemSubform::postDetailDataSets()
{
    for (db::SqlDataSet *ds : detailDataSets()) {
        if (!ds->isEditing())
            continue;
        core::RunHandler([ds] { common::PostDataSetWithRetry(*ds); });
        if (ds->isEditing())
            return false;
    }
    return true;
}

void TfrmItemSubform::guardTrackingValue()
{
    if (m_subform.stockColumn.isEmpty())
        return;
    db::SqlDataSet &entry = *qryMasterEntry_;
    m_valueInStock = entry.isActive() && !entry.isEmpty() && entry.state() != db::DataSetState::Insert
        && ValueHoldsStock(entry.fieldByName(kItemCode).asString(), m_subform.stockColumn,
                           entry.fieldByName(m_subform.duplicateKey).asString());
    if (ui::TGridColumn *key = entryColumn(m_subform.duplicateKey))
        key->readOnly = m_valueInStock;
}

void TfrmItemSubform::bindEntryEvents()
{
    db::SqlDataSet &entry = *qryMasterEntry_;
    entry.onNewRecord = [this](db::DataSet &ds) {
        setPage(tsDetail);
        ds.fieldByName(kItemCode).setValue(currentItemCode());
        for (auto it = m_subform.newRowValues.cbegin(); it != m_subform.newRowValues.cend(); ++it)
            ds.fieldByName(it.key()).setValue(it.value());
        newRowDefaults(ds);
    };
    entry.afterInsert = [this](db::DataSet &) { focusNewRow(); };
    entry.beforeEdit = [this](db::DataSet &ds) { beforeEntryEdit(ds); };
    entry.beforePost = [this](db::DataSet &ds) {
        checkDeclaredFields(ds);
        checkBeforePost(ds);
    };
    entry.beforeDelete = [this](db::DataSet &ds) { beforeEntryDelete(ds); };
    auto focused = [this] {
        core::RunHandler([this] {
            guardTrackingValue();
            entryRowFocused();
        });
    };
    connect(&entry, &db::DataSet::opened, this, focused);
    connect(&entry, &db::DataSet::currentRowChanged, this, focused);
    connect(&entry, &db::DataSet::recordPosted, this, focused);
    connect(&entry, &db::DataSet::stateChanged, this, [this, focused](db::DataSetState state) {
        if (state != db::DataSetState::Edit)
            focused();
    });
}

void TfrmItemSubform::checkDeclaredFields(db::DataSet &entry)
{
    for (const ui::RequiredFieldDecl &r : std::as_const(m_subform.requiredFields)) {
        db::Field *f = entry.findField(r.field);
        if (f && f->asString().trimmed().isEmpty()) {
            focusEntryField(r.field);
            throw core::RecordRefused(r.message);
        }
    }
    if (m_subform.duplicateKey.isEmpty() || entry.state() != db::DataSetState::Insert)
        return;
    const QString key = entry.fieldByName(m_subform.duplicateKey).asString();
    if (common::RecordExistsByTwoKeys(m_subform.table, kItemCode, m_subform.duplicateKey,
                                      entry.fieldByName(kItemCode).asString(), key)) {
        focusEntryField(m_subform.duplicateKey);
        throw core::RecordRefused(kDuplicatesNotAllowed);
    }
}

QString TfrmItemSubform::currentItemCode() const
{
    if (!qryItemMaster_->isActive() || qryItemMaster_->isEmpty())
        return QString();
    return qryItemMaster_->fieldByName(kItemCode).asString();
}

bool TfrmItemSubform::onDetailPage() const
{
    return pcMaster->currentWidget() == tsDetail;
}

ui::TGridColumn *TfrmItemSubform::entryColumn(const QString &Field) const
{
    return DBEntryView->columnByFieldName(Field);
}

void TfrmItemSubform::focusEntryField(const QString &Field)
{
    ui::TGridColumn *column = entryColumn(Field);
    if (!column || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    const int c = int(DBEntryView->columns().indexOf(column));
    DBEntryView->setFocus();
    DBEntryView->setCurrentIndex(DBEntryView->model()->index(qryMasterEntry_->recNo(), c));
}

void TfrmItemSubform::focusNewRow()
{
    const QList<ui::TGridColumn *> visible = DBEntryView->visibleColumns();
    if (!visible.isEmpty())
        focusEntryField(visible.first()->fieldName());
}

bool TfrmItemSubform::positionOnItem(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty() || !qryItemMaster_->isActive())
        return false;
    // The row being edited belongs to the item shown now.
    if (qryMasterEntry_->isEditing()) {
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
        if (qryMasterEntry_->isEditing())
            return false;
    }
    bool found = false;
    core::RunHandler([&] {
        found = qryItemMaster_->locate(kItemCode, ItemCode,
                                       m_subform.locateIgnoringCase ? db::LocateCaseInsensitive : 0);
    });
    if (found)
        setPage(tsDetail);
    return found;
}

void TfrmItemSubform::setPage(QWidget *page)
{
    if (pcMaster->currentWidget() != page)
        pcMaster->setCurrentWidget(page);
}

void TfrmItemSubform::pageChanged(int index)
{
    if (m_changingPage)
        return;
    QWidget *page = pcMaster->widget(index);
    QWidget *left = m_page;
    auto back = [this](QWidget *to) {
        m_changingPage = true;
        pcMaster->setCurrentWidget(to);
        m_changingPage = false;
        updateActions();
    };
    if (left == tsDetail && page != tsDetail && !postDetailDataSets()) {
        back(tsDetail);
        return;
    }
    if (page == tsDetail) {
        const bool listEmpty = !qryItemMaster_->isActive() || qryItemMaster_->isEmpty();
        if (listEmpty && qryMasterEntry_->state() != db::DataSetState::Insert) {
            back(left ? left : tsList);
            return;
        }
    }
    m_page = page;
    if (page == tsDetail) {
        core::RunHandler([this] {
            if (!qryMasterEntry_->isActive())
                qryMasterEntry_->open();
            // Stock was counted under the restriction as it is.
            if (chbxRestricts)
                chbxRestricts->setEnabled(!ItemHoldsStock(currentItemCode()));
            detailShown();
        });
    } else if (page == tsList) {
        DBView->setFocus();
    }
    updateActions();
}

void TfrmItemSubform::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_positioned)
        return;
    m_positioned = true;
    positionOnItem(m_itemCode);
}

void TfrmItemSubform::acAddExecute()
{
    core::RunHandler([this] {
        // A row belongs to an item: with no item listed there is none to add.
        if (currentItemCode().isEmpty())
            return;
        db::SqlDataSet *ds = actionDataSet();
        if (!ds)
            return;
        if (!ds->isActive())
            ds->open();
        common::AppendDataSetRecord(*ds);
    });
}

void TfrmItemSubform::acSaveExecute()
{
    if (db::SqlDataSet *ds = actionDataSet())
        core::RunHandler([ds] { common::PostDataSetWithRetry(*ds); });
}

void TfrmItemSubform::acCancelExecute()
{
    if (db::SqlDataSet *ds = actionDataSet())
        core::RunHandler([ds] { common::CancelDataSetWithConfirm(*ds); });
}

void TfrmItemSubform::acDeleteExecute()
{
    core::RunHandler([this] {
        if (!actionDataSet())
            return;
        db::SqlDataSet &entry = *actionDataSet();
        if (!entry.isActive() || entry.isEmpty() || entry.isEditing())
            return;
        if (m_valueInStock) {
            core::ShowMessageDialog(m_subform.stockInUseMessage, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        if (!deleteAllowed(entry))
            return;
        common::DeleteRecordWithConfirm(entry);
    });
}

void TfrmItemSubform::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // The item's own columns (a member that writes the list row) are
        // saved as they were changed; a pending row is the user's to keep.
        if (qryItemMaster_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryItemMaster_); });
        const QList<db::SqlDataSet *> details = detailDataSets();
        const bool pending =
            std::any_of(details.cbegin(), details.cend(), [](db::SqlDataSet *ds) { return ds->isEditing(); });
        if (pending) {
            const int answer = core::ShowMessageDialog(kSavePending, core::MsgKind::Confirmation,
                                                         ui::BtnYes | ui::BtnNo);
            if (answer == ui::mrYes)
                postDetailDataSets();
            else
                for (db::SqlDataSet *ds : details)
                    if (ds->isEditing())
                        ds->cancel();
        }
        // A refused save keeps the screen open with the user's entries.
        const bool kept =
            std::any_of(details.cbegin(), details.cend(), [](db::SqlDataSet *ds) { return ds->isEditing(); });
        if (kept || qryItemMaster_->isEditing()) {
            event->ignore();
            return;
        }
        m_closed = true;
        common::SaveFormSizeToRegistry(this, m_subform.storeName);
    }
    TScreenForm::closeEvent(event);
}

} // namespace items
