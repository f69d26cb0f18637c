#include "common/frmsubform.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace common {

namespace {

const QString kDuplicatesNotAllowed = QStringLiteral("Sorry - Duplicates are not allowed");
const QString kSavePending = QStringLiteral("Do you wish to save pending changes?");

// The list is long: it comes in slices of this many records.
constexpr int kListSlice = 100;

ui::ScreenDeclaration screenDeclarationOf(const SubformDeclaration &s)
{
    const SubformParent &p = s.parent;
    ui::ScreenDeclaration d;
    QStringList fields{p.keyField};
    for (const SubformHeaderField &h : p.header)
        if (!fields.contains(h.field))
            fields << h.field;
    fields << s.listFields;
    QString select = QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" from ") + p.table;
    if (!s.listSelect.isEmpty())
        select = s.listSelect;
    else if (!s.listCondition.isEmpty())
        select += QStringLiteral(" where ") + s.listCondition;
    d.master.selectSql = select + QStringLiteral(" order by ") + (s.listOrder.isEmpty() ? p.codeField : s.listOrder);
    d.statusCaption = s.statusCaption;
    d.statusConditionName = s.statusConditionName;
    d.statusCondition = s.statusCondition;
    d.master.description = s.listGoFirst ? QStringLiteral("GoFirst") : QString();
    d.master.fetchSize = kListSlice;
    d.master.keyFields = {p.keyField};
    if (s.listEditable) {
        d.master.updateTable = p.table;
        d.master.readOnlyFields = {p.codeField};
    }
    d.entry.selectSql = !s.entrySelect.isEmpty()
        ? s.entrySelect
        : QStringLiteral("select * from %1 where %2=:%3 order by SYSUNIQUEID")
              .arg(s.table, s.linkField.isEmpty() ? p.codeField : s.linkField, p.codeField);
    d.entry.updateTable = s.table;
    d.entry.readOnlyFields = s.entryReadOnlyFields;
    d.entry.description = QStringLiteral("GoFirst");
    for (const SubformHeaderField &h : p.header)
        d.listColumns << ui::ColumnDecl{h.field, h.caption, h.listWidth};
    if (!s.listColumns.isEmpty())
        d.listColumns = s.listColumns;
    // A list narrowed by its own condition joins the search to it.
    d.searchConnector = s.listCondition.isEmpty() && s.listConditions.isEmpty() ? QString() : QStringLiteral("and");
    d.entryHoldsRows = true;
    return d;
}

ui::ScreenDataContext screenContext()
{
    ui::ScreenDataContext c = companyScreenContext();
    // The members change no column the list shows: the list is not read
    // again after a save.
    c.refreshList = nullptr;
    return c;
}

ui::TDBEdit *headerEdit(QWidget *parent, const QString &name, db::DataSet *list, const QString &field)
{
    auto *e = new ui::TDBEdit(parent);
    e->setObjectName(name);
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

TfrmSubform::TfrmSubform(const SubformDeclaration &declaration, QWidget *parent)
    : TScreenForm(declaration.formName, declaration.caption, parent), m_subform(declaration)
{
    declare(screenDeclarationOf(m_subform), screenContext());
    for (const auto &[name, condition] : std::as_const(m_subform.listConditions))
        qryMaster_->addCondition(name, condition);
    qryParent_ = qryMaster_;
    qryParent_->setObjectName(m_subform.parent.listName);
    tsDetail = tsEntry;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    buildComponents();
    bindEntryEvents();
    resize(m_subform.windowSize);
    RestoreFormSizeFromRegistry(this, m_subform.storeName);
    m_page = pcMaster->currentWidget();
}

TfrmSubform::~TfrmSubform() = default;

void TfrmSubform::buildComponents()
{
    // The pages on the left, the buttons on the right.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->removeWidget(pcMaster);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);
    row->addWidget(pcMaster, 1);

    auto *strip = new ui::TActionStrip(this);
    pnlButtons = strip;
    btnClose = strip->addCloseButton();
    const QList<QPushButton *> record = strip->addRecordButtons(MasterActions, QStringLiteral("pnlDBButtons"));
    btnAdd = record[0];
    btnSave = record[1];
    btnCancel = record[2];
    btnDelete = record[3];
    pnlDBButtons = btnAdd->parentWidget();
    strip->addGap();
    m_memberButtons = static_cast<QVBoxLayout *>(strip->addSection());
    row->addWidget(strip);

    // The Detail page: the record read-only above its rows.
    m_detailLayout = static_cast<QVBoxLayout *>(tsDetail->layout());
    m_detailLayout->setContentsMargins(4, 4, 4, 4);
    gbMain = new QGroupBox(tsDetail);
    gbMain->setObjectName(QStringLiteral("gbMain"));
    gbMain->setEnabled(false);
    m_headerLayout = new QFormLayout(gbMain);
    // The record read-only, the code first.
    for (const SubformHeaderField &h : std::as_const(m_subform.parent.header))
        m_headerLayout->addRow(h.caption, headerEdit(gbMain, h.name, qryParent_, h.field));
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
    connect(pcMaster, &QTabWidget::currentChanged, this, &TfrmSubform::pageChanged);
}

void TfrmSubform::buildRestriction()
{
    if (m_subform.restrictionField.isEmpty())
        return;
    chbxRestricts = new ui::TDBCheckBox(m_subform.restrictionCaption, tsDetail);
    chbxRestricts->setObjectName(QStringLiteral("chbxRestricts"));
    chbxRestricts->setDataBinding(qryParent_, m_subform.restrictionField);
    m_detailLayout->insertWidget(m_detailLayout->indexOf(gbNotes), chbxRestricts);
    connect(chbxRestricts, &ui::TDBCheckBox::valueChanged, this,
            [this] { core::RunHandler([this] { postListRowNow(); }); });
}

void TfrmSubform::postListRowNow()
{
    if (!qryParent_->isEditing())
        return;
    // Saving the record reads its rows again: a pending row is saved first.
    if (qryMasterEntry_->isEditing())
        PostDataSetWithRetry(*qryMasterEntry_);
    if (qryMasterEntry_->isEditing()) {
        qryParent_->cancel();
        return;
    }
    PostDataSetWithRetry(*qryParent_);
}

void TfrmSubform::addDetailDataSet(db::SqlDataSet *dataSet)
{
    m_details << dataSet;
    followActionDataSet(dataSet);
}

QList<db::SqlDataSet *> TfrmSubform::detailDataSets() const
{
    return QList<db::SqlDataSet *>{qryMasterEntry_} + m_details;
}

bool TfrmSubform::postDetailDataSets()
{
    for (db::SqlDataSet *ds : detailDataSets()) {
        if (!ds->isEditing())
            continue;
        if (!editorsAllowSave(ds))
            return false;
        core::RunHandler([ds] { PostDataSetWithRetry(*ds); });
        if (ds->isEditing())
            return false;
    }
    return true;
}

void TfrmSubform::guardTrackingValue()
{
    if (m_subform.stockColumn.isEmpty())
        return;
    db::SqlDataSet &entry = *qryMasterEntry_;
    m_valueInStock = entry.isActive() && !entry.isEmpty() && entry.state() != db::DataSetState::Insert
        && valueHoldsStock(entry.fieldByName(linkField()).asString(), m_subform.stockColumn,
                           entry.fieldByName(m_subform.duplicateKey).asString());
    if (ui::TGridColumn *key = entryColumn(m_subform.duplicateKey))
        key->readOnly = m_valueInStock;
}

void TfrmSubform::bindEntryEvents()
{
    db::SqlDataSet &entry = *qryMasterEntry_;
    entry.onNewRecord = [this](db::DataSet &ds) {
        setPage(tsDetail);
        ds.fieldByName(linkField()).setValue(currentCode());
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
    connect(&entry, &db::DataSet::stateChanged, this, [focused](db::DataSetState state) {
        if (state != db::DataSetState::Edit)
            focused();
    });
}

void TfrmSubform::checkDeclaredFields(db::DataSet &entry)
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
    if (RecordExistsByTwoKeys(m_subform.table, linkField(), m_subform.duplicateKey,
                                      entry.fieldByName(linkField()).asString(), key)) {
        focusEntryField(m_subform.duplicateKey);
        throw core::RecordRefused(kDuplicatesNotAllowed);
    }
}

const QString &TfrmSubform::linkField() const
{
    return m_subform.linkField.isEmpty() ? m_subform.parent.codeField : m_subform.linkField;
}

QString TfrmSubform::currentCode() const
{
    if (!qryParent_->isActive() || qryParent_->isEmpty())
        return QString();
    return qryParent_->fieldByName(m_subform.parent.codeField).asString();
}

bool TfrmSubform::onDetailPage() const
{
    return pcMaster->currentWidget() == tsDetail;
}

ui::TGridColumn *TfrmSubform::entryColumn(const QString &Field) const
{
    return DBEntryView->columnByFieldName(Field);
}

void TfrmSubform::focusEntryField(const QString &Field)
{
    ui::TGridColumn *column = entryColumn(Field);
    if (!column || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    const int c = int(DBEntryView->columns().indexOf(column));
    DBEntryView->setFocus();
    DBEntryView->setCurrentIndex(DBEntryView->model()->index(qryMasterEntry_->recNo(), c));
}

void TfrmSubform::focusNewRow()
{
    const QList<ui::TGridColumn *> visible = DBEntryView->visibleColumns();
    if (!visible.isEmpty())
        focusEntryField(visible.first()->fieldName());
}

bool TfrmSubform::positionOnCode(const QString &Code)
{
    if (Code.trimmed().isEmpty())
        return false;
    return positionOnRow(m_subform.parent.codeField, Code,
                         m_subform.locateIgnoringCase ? db::LocateCaseInsensitive : 0);
}

bool TfrmSubform::positionOnKey(const QVariant &Key)
{
    if (!Key.isValid() || Key.isNull())
        return false;
    return positionOnRow(m_subform.parent.keyField, Key, 0);
}

bool TfrmSubform::positionOnRow(const QString &Field, const QVariant &Value, int Options)
{
    if (!qryParent_->isActive())
        return false;
    // The row being edited belongs to the record shown now.
    if (qryMasterEntry_->isEditing()) {
        core::RunHandler([this] { PostDataSetWithRetry(*qryMasterEntry_); });
        if (qryMasterEntry_->isEditing())
            return false;
    }
    bool found = false;
    core::RunHandler([&] { found = qryParent_->locate(Field, Value, Options); });
    if (!found)
        return found;
    // Already on the Detail page, the page does not change: its guards are
    // run for the record it shows now all the same.
    if (onDetailPage())
        detailEntered();
    else
        setPage(tsDetail);
    return found;
}

void TfrmSubform::setPage(QWidget *page)
{
    if (pcMaster->currentWidget() != page)
        pcMaster->setCurrentWidget(page);
}

void TfrmSubform::pageChanged(int index)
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
        const bool listEmpty = !qryParent_->isActive() || qryParent_->isEmpty();
        if (listEmpty && qryMasterEntry_->state() != db::DataSetState::Insert) {
            back(left ? left : tsList);
            return;
        }
    }
    m_page = page;
    if (page == tsDetail)
        detailEntered();
    else if (page == tsList)
        DBView->setFocus();
    updateActions();
}

void TfrmSubform::detailEntered()
{
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive())
            qryMasterEntry_->open();
        // Stock was counted under the restriction as it is.
        if (chbxRestricts)
            chbxRestricts->setEnabled(!parentHoldsStock(currentCode()));
        detailShown();
    });
    updateActions();
}

void TfrmSubform::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_positioned)
        return;
    m_positioned = true;
    if (m_startKey.isValid())
        positionOnKey(m_startKey);
    else
        positionOnCode(m_code);
}

void TfrmSubform::acAddExecute()
{
    core::RunHandler([this] {
        // A row belongs to a record: with none listed there is none to add.
        if (currentCode().isEmpty())
            return;
        db::SqlDataSet *ds = actionDataSet();
        if (!ds)
            return;
        if (!ds->isActive())
            ds->open();
        AppendDataSetRecord(*ds);
    });
}

void TfrmSubform::acSaveExecute()
{
    if (db::SqlDataSet *ds = actionDataSet())
        core::RunHandler([ds] { PostDataSetWithRetry(*ds); });
}

void TfrmSubform::acCancelExecute()
{
    if (db::SqlDataSet *ds = actionDataSet())
        core::RunHandler([ds] { CancelDataSetWithConfirm(*ds); });
}

void TfrmSubform::acDeleteExecute()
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
        DeleteRecordWithConfirm(entry);
    });
}

void TfrmSubform::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // The record's own columns (a member that writes the list row) are
        // saved as they were changed; a pending row is the user's to keep.
        if (qryParent_->isEditing())
            core::RunHandler([this] { PostDataSetWithRetry(*qryParent_); });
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
        if (kept || qryParent_->isEditing()) {
            event->ignore();
            return;
        }
        m_closed = true;
        SaveFormSizeToRegistry(this, m_subform.storeName);
    }
    TScreenForm::closeEvent(event);
}

} // namespace common
