/*
 * Lists the customer asset services due by a chosen date and turns the ticked ones into job
 * orders. LoadList copies the result of a stored procedure into the memory table
 * tblServiceConfirmations_, to which the grid and the Detail page are both bound. Ticks stay in
 * that table, while a changed service date or notes goes to CUSTASSETSCHEDULE through its
 * afterPost hook, which compares the row with the values kept in m_loaded. GenerateJobOrders
 * writes the ticked schedule ids to GROUPASSETJOBS under one run number and passes that number to
 * CreateTemplateJobGrouped. The table must exist before the pages that bind to it.
 */
#include "service/frmserviceordersrequired.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/generators.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/reportprocessing.h"
#include "common/screenfilters.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/additionalfields.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/calendardateedit.h"
#include "service/serviceorders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

// A QPointer turns null by itself when the screen is destroyed, so a closed and deleted screen
// leaves no dangling pointer for ShowServiceOrdersRequired to reuse.
QPointer<TfrmServiceOrdersRequired> frmServiceOrdersRequired;

const QString kServiceAssetModule = QStringLiteral("Customer Assets");
const QString kServiceSelectLine = QStringLiteral("SelectLine");
const QString kServiceRecId = QStringLiteral("RecId");
const QString kServiceScheduleId = QStringLiteral("ScheduleID");

// Until the first load replaces it: the due services of active assets
// whose customer need not confirm them or has.
const QString kServiceFallbackSelect = QStringLiteral(
    "select S.SERVICEDATE, A.CONFIRMATIONREQUIRED, S.CONFIRMATIONSTATUS, A.CUSTASSETNAME as ASSETNAME, "
    "A.CUSTASSETNUMBER as ASSETNUMBER, A.CUSTOMER, A.CUSTASSETDESCRIPTION as DESCRIPTION, "
    "A.CUSTASSETTYPE as ASSETTYPE, S.JOBTYPE, S.TEMPLATECODE, S.SERVICENOTES, S.SYSUNIQUEID as SCHEDULEID "
    "from CUSTASSETSCHEDULE S join CUSTOMERASSETMASTER A on A.CUSTASSETNAME = S.CUSTASSETNAME "
    "where S.SERVICEDATE <= :DueBy and A.CUSTASSETSTATUS = 'Active' "
    "and (A.CONFIRMATIONREQUIRED = 0 or S.CONFIRMATIONSTATUS = 'Confirmed')");

// One entry drives three places: buildMemoryTable makes the field, buildListPage and FormShow make
// and size its grid column, and LoadList copies its value. A new field therefore needs only a new
// entry here, unless it has to be edited or computed.
struct ServiceField {
    const char *field;   // the memory table's
    const char *column;  // the procedure's; null: not read from it
    db::FieldType type;
    int size;
    const char *caption; // null: not a grid column
    int width;
};

// The order here is the order of the grid's columns. The procedure's names must be in capitals,
// because LoadList looks them up in a list it has turned to upper case. JobType, for example, has
// a column but no caption, so it is loaded and shown on the Detail page without appearing in the
// grid; SelectLine has a caption but no column, so LoadList sets it itself.
const ServiceField kServiceFields[] = {
    {"SelectLine", nullptr, db::FieldType::Boolean, 0, "Select", 50},
    {"ServiceDate", "SERVICEDATE", db::FieldType::Timestamp, 0, "Service Date", 85},
    {"CURRENTDUECOLOUR", "CURRENTDUECOLOUR", db::FieldType::Integer, 0, "Required Date Indicator", 70},
    {"ConfirmationRequired", "CONFIRMATIONREQUIRED", db::FieldType::Boolean, 0, "Confirmation Required", 80},
    {"ConfirmationStatus", "CONFIRMATIONSTATUS", db::FieldType::VarChar, 12, "Confirmation Status", 95},
    {"AssetName", "ASSETNAME", db::FieldType::VarChar, 90, "Asset Name", 120},
    {"AssetNumber", "ASSETNUMBER", db::FieldType::VarChar, 30, "Asset Number", 80},
    {"Customer", "CUSTOMER", db::FieldType::VarChar, 50, "Customer", 120},
    {"Description", "DESCRIPTION", db::FieldType::VarChar, 100, "Description", 150},
    {"AssetType", "ASSETTYPE", db::FieldType::VarChar, 10, "Asset Type", 60},
    {"SERVICETYPE", "SERVICETYPE", db::FieldType::VarChar, 50, "Service Type", 75},
    {"GROUPASSET", nullptr, db::FieldType::Boolean, 0, "Group Asset", 50},
    {"ServiceZone", "SERVICEZONE", db::FieldType::VarChar, 30, "Service Zone", 65},
    {"JobType", "JOBTYPE", db::FieldType::VarChar, 30, nullptr, 0},
    {"TemplateCode", "TEMPLATECODE", db::FieldType::VarChar, 50, "Template", 110},
    {"Notes", "NOTES", db::FieldType::BlobText, 0, nullptr, 0},
    {"ServiceNotes", "SERVICENOTES", db::FieldType::BlobText, 0, nullptr, 0},
    {"ScheduleID", "SCHEDULEID", db::FieldType::BigInt, 0, nullptr, 0},
    {"RecId", nullptr, db::FieldType::Integer, 0, nullptr, 0},
};

} // namespace

TfrmServiceOrdersRequired::TfrmServiceOrdersRequired(QWidget *parent)
    : TServiceSelectionScreen(QStringLiteral("frmServiceOrdersRequired"), QStringLiteral("Service Orders Required"),
                              QStringLiteral("ServiceOrdersRequired"), parent)
{
    // Comes first because the pages, the related links and the action handling set up below all
    // take the pointer it creates.
    buildMemoryTable();

    ui::DataSetDecl source;
    source.selectSql = kServiceFallbackSelect;
    source.keyFields = {QStringLiteral("SCHEDULEID")};
    source.keyGenerator.clear();
    source.fetchSize = 0;
    qryRequiredServices_ = addDataSet(QStringLiteral("qryRequiredServices_"), source);

    chkExclude = new QCheckBox(QStringLiteral("Exclude services 'NotConfirmed' that are flagged as requiring confirmation"),
                               this);
    chkExclude->setObjectName(QStringLiteral("chkExclude"));
    buildTop(QStringLiteral("Display service due by"), chkExclude, [this](QWidget *Strip, ui::TActionStrip &Actions) {
        btnReports = common::MakeReportsButton(Strip, this, QStringLiteral("acBTNServiceOrdersRequiredReports"),
                                               QStringLiteral("pumnuServiceOrdersRequiredReports"),
                                               pumnuServiceOrdersRequiredReports);
        Actions.addWidget(btnReports, true);
    });
    // The clicked signal comes from the user's click and not from setChecked, so changing the box
    // in code does not reload the list.
    connect(chkExclude, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { LoadList(); }); });
    buildListPage();
    buildDetailPage();
    buildRelated();
    watchPendingChanges(tblServiceConfirmations_);
    followActionDataSet(tblServiceConfirmations_);
    // The filter group belongs to the List page: it is usable there and greyed while a single
    // service is open on the Detail page. LoadList applies the same rule when it finishes.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        grpFilter->setEnabled(pcMaster->currentWidget() == tsList);
        updateActions();
    });
    updateActions();
}

// Makes the fixed fields from kServiceFields, then one per additional field of the module, and
// opens the table only after all of them are added. The names kept in m_additionalFields later
// decide which extra columns LoadList copies and which the grid shows.
void TfrmServiceOrdersRequired::buildMemoryTable()
{
    tblServiceConfirmations_ = new db::MemTable(this);
    tblServiceConfirmations_->setObjectName(QStringLiteral("tblServiceConfirmations_"));
    for (const ServiceField &f : kServiceFields)
        tblServiceConfirmations_->addField(QLatin1String(f.field), f.type, f.size);
    // The module's additional fields, each a field of its own name.
    if (common::AdditionalFieldsExist(kServiceAssetModule)) {
        QString fields, captions, flags;
        int count = 0;
        common::BuildAdditionalFieldLists(kServiceAssetModule, fields, captions, QString(), count, flags);
        // A leading comma is cut off here, and SkipEmptyParts below drops empty names, so that no
        // field without a name is added.
        if (fields.startsWith(QLatin1Char(',')))
            fields.remove(0, 1);
        for (const QString &name : fields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString type;
            documents::GetAdditionalFieldType(name, kServiceAssetModule, type);
            // A type such as " date " still counts as a date, since blanks and case are ignored.
            // Whatever else comes back, an empty type included, gives a text field of 30
            // characters.
            if (type.trimmed().compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
                tblServiceConfirmations_->addField(name, db::FieldType::Timestamp);
            else
                tblServiceConfirmations_->addField(name, db::FieldType::VarChar, 30);
            m_additionalFields << name;
        }
        m_additionalCaptions = captions.split(QLatin1Char(','));
    }
    tblServiceConfirmations_->open();
    // Runs after each post of a row, whether it came from the grid, the Detail page or
    // SelectAllPlanned. LoadList posts every row it fills, so without the m_loading test each load
    // would run the comparison for each row, against values that are just being replaced.
    tblServiceConfirmations_->afterPost = [this](db::DataSet &) {
        if (!m_loading)
            storeScheduleEdits();
    };
}

void TfrmServiceOrdersRequired::buildListPage()
{
    tsList = new QWidget(pcMaster);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *page = new QVBoxLayout(tsList);
    page->setContentsMargins(0, 0, 0, 0);
    cxGridList = new ui::TGrid(QStringLiteral("cxGridList"), tsList);
    tvServiceConfirmations = cxGridList->addTableView(QStringLiteral("tvServiceConfirmations"));
    tvServiceConfirmations->gridMode = false;
    tvServiceConfirmations->setDataSet(tblServiceConfirmations_);
    for (const ServiceField &f : kServiceFields) {
        if (!f.caption)
            continue;
        ui::TGridColumn *c = tvServiceConfirmations->addColumn(QLatin1String(f.field), QLatin1String(f.caption), f.width);
        const QString field = QLatin1String(f.field);
        // The tick is the one thing edited in the grid; the date and the notes are changed on the
        // Detail page.
        c->readOnly = field != kServiceSelectLine;
        if (f.type == db::FieldType::Boolean)
            c->properties.kind = ui::EditorKind::CheckBox;
        // Asks for a tick to be posted at the click and not when the user leaves the row, so that
        // the table agrees with what the grid shows.
        if (field == kServiceSelectLine)
            c->properties.postImmediately = true;
        if (field == QLatin1String("CURRENTDUECOLOUR")) {
            c->properties.kind = ui::EditorKind::ColorPicker;
            c->properties.readOnly = true;
        }
    }
    // Added after the fixed columns and before the captions are wrapped, so that the additional
    // captions are wrapped as well.
    addAdditionalFieldColumns();
    tvServiceConfirmations->wrapHeaderCaptions();
    page->addWidget(cxGridList);

    pcMaster->addTab(tsList, QStringLiteral("List"));
    addListButtons(page, QStringLiteral("Select All Planned"), QStringLiteral("De-Select All Planned"),
                   QStringLiteral("Generate Job Orders for Selected Services"));
    // Opens the Detail page on the current row; with an empty table there is no row to show, so
    // the List page stays.
    connect(tvServiceConfirmations, &QAbstractItemView::doubleClicked, this, [this] {
        if (!tblServiceConfirmations_->isEmpty())
            pcMaster->setCurrentWidget(tsEntry);
    });
}

// Field and caption are paired by their place in the two lists. Where there is no caption at that
// place, value() returns an empty string instead of reading past the end of the list.
void TfrmServiceOrdersRequired::addAdditionalFieldColumns()
{
    const QString view = tvServiceConfirmations->name();
    for (qsizetype i = 0; i < m_additionalFields.size(); ++i) {
        const QString &field = m_additionalFields[i];
        ui::TGridColumn *c = tvServiceConfirmations->addColumn(field, m_additionalCaptions.value(i), 100);
        c->readOnly = true;
        c->properties.kind = ui::EditorKind::Text;
        // The name a user's layout keeps it under; a name taken already
        // falls back to the field's place.
        QString name = QStringLiteral("cxColumn_") + view + field;
        // With the third additional field, i is 2 and the fallback name is cxColumn_3. The search
        // covers the screen's whole object tree, not just this grid.
        if (findChild<QObject *>(name))
            name = QStringLiteral("cxColumn_") + QString::number(i + 1);
        c->setObjectName(name);
    }
}

// Lays out one service, bound to the current row of the same memory table as the grid, so moving
// in the grid changes what is shown here. The tick, the service date and the notes can be edited;
// the other controls are read-only or disabled.
void TfrmServiceOrdersRequired::buildDetailPage()
{
    tsEntry = new QWidget(pcMaster);
    tsEntry->setObjectName(QStringLiteral("tsEntry"));
    auto *page = new QVBoxLayout(tsEntry);
    // Makes a text box bound to a field of the memory table. The calls below leave ReadOnly at its
    // default, so these boxes only display.
    const auto edit = [this](const char *Name, const char *Field, bool ReadOnly = true) {
        auto *e = new ui::TDBEdit(tsEntry);
        e->setObjectName(QLatin1String(Name));
        e->setDataBinding(tblServiceConfirmations_, QLatin1String(Field));
        e->setReadOnly(ReadOnly);
        return e;
    };
    auto *asset = new QFormLayout;
    asset->addRow(QStringLiteral("Asset Name"), edtAssetName = edit("edtAssetName", "AssetName"));
    asset->addRow(QStringLiteral("Asset Number"), edtAssetNumber = edit("edtAssetNumber", "AssetNumber"));
    asset->addRow(QStringLiteral("Customer"), edtCustomer = edit("edtCustomer", "Customer"));
    asset->addRow(QStringLiteral("Description"), edtDescription = edit("edtDescription", "Description"));
    chkConfirmationRequired = new ui::TDBCheckBox(QStringLiteral("Customer requires confirmation of planned servicing"),
                                                  tsEntry);
    chkConfirmationRequired->setObjectName(QStringLiteral("chkConfirmationRequired"));
    chkConfirmationRequired->setDataBinding(tblServiceConfirmations_, QStringLiteral("ConfirmationRequired"));
    chkConfirmationRequired->setEnabled(false);
    asset->addRow(QString(), chkConfirmationRequired);
    page->addLayout(asset);

    auto *planned = new QGroupBox(QStringLiteral("Planned Details"), tsEntry);
    planned->setObjectName(QStringLiteral("grpPlanned"));
    auto *form = new QFormLayout(planned);
    chkSelected = new ui::TDBCheckBox(QStringLiteral("Selected"), planned);
    chkSelected->setObjectName(QStringLiteral("chkSelected"));
    chkSelected->setDataBinding(tblServiceConfirmations_, kServiceSelectLine);
    form->addRow(QString(), chkSelected);
    form->addRow(QStringLiteral("Confirmation Status"),
                 edtConfirmationStatus = edit("edtConfirmationStatus", "ConfirmationStatus"));
    dteServiceDate = new ui::TDBDateEdit(planned);
    dteServiceDate->setObjectName(QStringLiteral("dteServiceDate"));
    // A date changed here reaches the schedule row when the memory table's row is posted, by way
    // of storeScheduleEdits.
    dteServiceDate->setDataBinding(tblServiceConfirmations_, QStringLiteral("ServiceDate"));
    form->addRow(QStringLiteral("Service Date"), dteServiceDate);
    form->addRow(QStringLiteral("Job Type"), edtJobType = edit("edtJobType", "JobType"));
    form->addRow(QStringLiteral("Template"), edtTemplate = edit("edtTemplate", "TemplateCode"));
    page->addWidget(planned);

    auto *notesLabel = new QLabel(QStringLiteral("Notes"), tsEntry);
    page->addWidget(notesLabel);
    memNotes = new ui::TDBMemo(tsEntry);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    // Bound to ServiceNotes and not to the separate Notes field: ServiceNotes is the one
    // storeScheduleEdits compares and writes back.
    memNotes->setDataBinding(tblServiceConfirmations_, QStringLiteral("ServiceNotes"));
    notesLabel->setBuddy(memNotes);
    common::OfferCommonTexts(memNotes);
    page->addWidget(memNotes, 1);
    pcMaster->addTab(tsEntry, QStringLiteral("Detail"));
}

void TfrmServiceOrdersRequired::buildRelated()
{
    // The arguments are functions and not values, so the customer and asset are read from the row
    // that is current when the function is called, not from the one current while the screen is
    // built.
    const struct {
        const char *action, *caption, *routine;
        std::function<QVariantList()> arguments;
    } links[] = {
        {"acCustomers", "Customers", "ShowCustomerMaster",
         [this] { return QVariantList{db::variantText(tblServiceConfirmations_->fieldByName(QStringLiteral("Customer")).value())}; }},
        {"acCustomerAssets", "Customer Assets", "ShowCustomerAssets",
         [this] {
             return QVariantList{db::variantText(tblServiceConfirmations_->fieldByName(QStringLiteral("Customer")).value()),
                                 db::variantText(tblServiceConfirmations_->fieldByName(QStringLiteral("AssetName")).value())};
         }},
        {"acServiceConfirmations", "Service Confirmations", "ShowServiceConfirmations", [] { return QVariantList{}; }},
    };
    for (const auto &l : links)
        common::AddRelatedLink(this, MasterActions, linksMenu(), QLatin1String(l.action), QLatin1String(l.caption),
                               QLatin1String(l.routine), l.arguments, [this] {
                                   // A row still being edited is posted first, so that its changes
                                   // are stored before another screen is shown. The answer is
                                   // false if the row is still in edit after that, which means the
                                   // post did not go through.
                                   if (tblServiceConfirmations_->isEditing())
                                       common::PostDataSetWithRetry(*tblServiceConfirmations_);
                                   return !tblServiceConfirmations_->isEditing();
                               });
}

void TfrmServiceOrdersRequired::FormShow()
{
    common::SetListGrid(tvServiceConfirmations, true);
    // Without a layout of the user's the list was fitted while still
    // empty, to its captions alone: the columns' own widths stay the least
    // they get, so that dates, statuses and names show whole.
    if (!common::GridLayoutExists(common::GridLayoutKey(this, cxGridList, tvServiceConfirmations, QString())))
        for (const ServiceField &f : kServiceFields)
            if (ui::TGridColumn *c = f.caption ? tvServiceConfirmations->columnByFieldName(QLatin1String(f.field)) : nullptr;
                c && c->width() < f.width)
                c->setWidth(f.width);
    // The default period is added to today's date: with 14 days, a screen shown on 1 March starts
    // with 15 March, and with 0 it starts with today.
    const int days = core::GetSQLFieldAsInteger(QStringLiteral("SERVICERULES"), QStringLiteral("DEFAULTSERVICEDUEDAYS"));
    {
        // The date is set with the editor's signals off, so that nothing connected to them reacts;
        // the LoadList call below does the first load.
        const QSignalBlocker quiet(dteDueBy);
        dteDueBy->setDate(QDate::currentDate().addDays(days));
    }
    dteDueBy->setFocus();
    LoadList();
}

db::DataSet *TfrmServiceOrdersRequired::rows() const
{
    return tblServiceConfirmations_;
}

void TfrmServiceOrdersRequired::LoadList()
{
    // Its destructor puts the screen back in working order however LoadList ends, also when the
    // query throws. It is declared before the signal blocker further down and so is destroyed
    // after it: signals are on again by the time enableControls runs, and the grid and editors get
    // their refresh.
    const struct Restore {
        TfrmServiceOrdersRequired *form;
        ~Restore()
        {
            form->m_loading = false;
            form->tblServiceConfirmations_->enableControls();
            form->grpFilter->setEnabled(form->pcMaster->currentWidget() == form->tsList);
            // The grid was set up when the screen showed: fitting its
            // columns again to every row loaded would cost more than the
            // load itself.
            form->updateActions();
        }
    } restore{this};
    // Keeps the afterPost hook from treating the rows posted below as the user's edits.
    m_loading = true;
    tblServiceConfirmations_->disableControls();
    grpFilter->setEnabled(false);
    // An edit not yet posted is dropped, not stored, because the whole table is about to be
    // emptied and read again.
    if (tblServiceConfirmations_->isEditing())
        tblServiceConfirmations_->cancel();

    qryRequiredServices_->close();
    // The second argument carries the check box: 1 when it is ticked, 0 when it is not. This
    // statement takes the place of the fallback select the data set was created with.
    qryRequiredServices_->setSelectSql(chkExclude->isChecked()
                                           ? QStringLiteral("select * from RETURN_REQUIREDSERVICES(:DueBy,1)")
                                           : QStringLiteral("select * from RETURN_REQUIREDSERVICES(:DueBy,0)"));
    // The due date is passed as midnight at the start of that day.
    qryRequiredServices_->setParam(QStringLiteral("DueBy"), QDateTime(dueBy(), QTime(0, 0)));
    // Services ordered or changed elsewhere since the last read show as
    // they are now.
    if (db::Transaction *read = core::companyReadTransaction(); read && read->inTransaction())
        read->commitRetaining();
    // The query is opened here only if the helper reports that it has not applied a condition of
    // the user's.
    if (!common::ApplyUserScreenCondition(this, *qryRequiredServices_))
        qryRequiredServices_->open();

    // The table changes its state twice a row: quiet while it is filled,
    // the grid and the Detail page's editors follow once when the controls
    // come back on (a reset of the whole table).
    const QSignalBlocker quiet(tblServiceConfirmations_);
    tblServiceConfirmations_->emptyTable();
    // The remembered values belong to the rows just removed, so they go together with them and are
    // filled again row by row below.
    m_loaded.clear();
    // The names the procedure really returned, in capitals. A column it does not return is
    // skipped, and the field stays null instead of the lookup failing.
    QStringList columns;
    for (const QString &name : qryRequiredServices_->fieldNames())
        columns << name.toUpper();
    int recId = 0;
    for (qryRequiredServices_->first(); !qryRequiredServices_->eof(); qryRequiredServices_->next()) {
        tblServiceConfirmations_->append();
        for (const ServiceField &f : kServiceFields)
            if (f.column && columns.contains(QLatin1String(f.column)))
                tblServiceConfirmations_->fieldByName(QLatin1String(f.field))
                    .setValue(qryRequiredServices_->fieldByName(QLatin1String(f.column)).value());
        tblServiceConfirmations_->fieldByName(kServiceSelectLine).setValue(false);
        // Becomes true only for the value 1; a null, a 0 or a missing column gives false.
        tblServiceConfirmations_->fieldByName(QStringLiteral("GROUPASSET"))
            .setValue(columns.contains(QStringLiteral("GROUPASSET"))
                      && qryRequiredServices_->fieldByName(QStringLiteral("GROUPASSET")).value().toInt() == 1);
        // Numbers the rows 1, 2, 3 and so on afresh with each load. SelectAllPlanned uses the
        // number to find its way back to the row the user was on, so it must be unique within the
        // table.
        tblServiceConfirmations_->fieldByName(kServiceRecId).setValue(++recId);
        // ADDITIONALFIELD_1..8 and ADDITIONALDATEFIELD_1..8, where the
        // screen made a field for them.
        for (int n = 1; n <= 8; ++n)
            for (const QString &name : {QStringLiteral("ADDITIONALFIELD_%1").arg(n),
                                        QStringLiteral("ADDITIONALDATEFIELD_%1").arg(n)})
                if (m_additionalFields.contains(name) && columns.contains(name))
                    tblServiceConfirmations_->fieldByName(name).setValue(
                        qryRequiredServices_->fieldByName(name).value());
        tblServiceConfirmations_->post();
        // Keeps the date and notes as loaded, by schedule id. storeScheduleEdits measures later
        // changes against them, so they are taken after the row is filled and posted.
        m_loaded.insert(db::variantInt64(tblServiceConfirmations_->fieldByName(kServiceScheduleId).value()),
                        {tblServiceConfirmations_->fieldByName(QStringLiteral("ServiceDate")).value(),
                         db::variantText(tblServiceConfirmations_->fieldByName(QStringLiteral("ServiceNotes")).value())});
    }
    qryRequiredServices_->close();
    tblServiceConfirmations_->first();
}

// Returns positions in the memory table, counted from 0, not record numbers: with five rows of
// which the filter hides the second and fourth, the result is 0, 2, 4. The callers give them to
// moveTo and valueAt, so they hold only until the table is loaded again.
QList<int> TfrmServiceOrdersRequired::shownRows() const
{
    QList<int> rows;
    for (int row = 0; row < tblServiceConfirmations_->recordCount(); ++row)
        if (tvServiceConfirmations->rowPassesFilter(row))
            rows << row;
    return rows;
}

void TfrmServiceOrdersRequired::SelectAllPlanned(int Tag)
{
    if (tblServiceConfirmations_->isEmpty())
        return;
    // Posted before the cursor moves, so that a date or notes still being typed is handled as an
    // edit of its own row.
    if (tblServiceConfirmations_->isEditing())
        common::PostDataSetWithRetry(*tblServiceConfirmations_);
    const QVariant current = tblServiceConfirmations_->fieldByName(kServiceRecId).value();
    tblServiceConfirmations_->disableControls();
    // Returns to the user's row and turns the controls on again on every way out, also if a post
    // throws half way. The row is found before the controls come back, so the grid does not jump.
    const struct Restore {
        db::DataSet *rows;
        QVariant current;
        ~Restore()
        {
            rows->locate(kServiceRecId, current);
            rows->enableControls();
        }
    } restore{tblServiceConfirmations_, current};
    // The list is worked out once, before the first row changes. A grid filtered on the tick
    // itself therefore still has all the rows it showed at the start changed.
    for (int row : shownRows()) {
        tblServiceConfirmations_->moveTo(row);
        tblServiceConfirmations_->edit();
        // A Tag other than 1 clears the tick. Posting the row also runs storeScheduleEdits, which
        // finds date and notes unchanged and writes nothing.
        tblServiceConfirmations_->fieldByName(kServiceSelectLine).setValue(Tag == 1);
        tblServiceConfirmations_->post();
    }
}

// Compares the row just posted with its values in m_loaded and updates only the columns that
// differ. A row whose schedule id is not in m_loaded is left alone.
void TfrmServiceOrdersRequired::storeScheduleEdits()
{
    const qint64 id = db::variantInt64(tblServiceConfirmations_->fieldByName(kServiceScheduleId).value());
    const auto it = m_loaded.find(id);
    if (it == m_loaded.end())
        return;
    const QVariant date = tblServiceConfirmations_->fieldByName(QStringLiteral("ServiceDate")).value();
    const QString notes = db::variantText(tblServiceConfirmations_->fieldByName(QStringLiteral("ServiceNotes")).value());
    // Only the day counts: 5 March 00:00 and 5 March 14:30 are the same date and cause no update.
    // The null test catches a date that was cleared or filled in.
    const bool dateChanged = date.toDate() != it->ServiceDate.toDate() || date.isNull() != it->ServiceDate.isNull();
    const bool notesChanged = notes != it->ServiceNotes;
    if (!dateChanged && !notesChanged)
        return;
    // Only what was changed here: an untouched date is still the planned
    // one and stays unagreed.
    db::Database &database = core::companyDatabase();
    // Both updates share one transaction, so date and notes are stored together or not at all. The
    // remembered values are replaced only after it; if it throws, they stay as they were and the
    // next post of the row sees the difference again.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        if (dateChanged)
            db::execSql(database, QStringLiteral("update CUSTASSETSCHEDULE set SERVICEDATE = :D where SYSUNIQUEID = :ID"),
                        {{QStringLiteral("D"), date.isNull() ? QVariant() : QVariant(date.toDate())},
                         {QStringLiteral("ID"), id}},
                        &t);
        // Emptied notes are stored as null, not as an empty text.
        if (notesChanged)
            db::execSql(database,
                        QStringLiteral("update CUSTASSETSCHEDULE set SERVICENOTES = :N where SYSUNIQUEID = :ID"),
                        {{QStringLiteral("N"), notes.isEmpty() ? QVariant() : QVariant(notes)},
                         {QStringLiteral("ID"), id}},
                        &t);
    });
    *it = {date, notes};
}

void TfrmServiceOrdersRequired::GenerateJobOrders()
{
    // A tick or date still in edit has to be in the table before the rows are read. If the post
    // does not go through, the run is given up here and the screen stays open.
    if (tblServiceConfirmations_->isEditing()) {
        common::PostDataSetWithRetry(*tblServiceConfirmations_);
        if (tblServiceConfirmations_->isEditing())
            return;
    }
    QList<int> chosen;
    // A row that is ticked but hidden by the grid's filter is not ordered: the user gets orders
    // only for ticked rows that the grid shows.
    for (int row : shownRows())
        if (tblServiceConfirmations_->valueAt(row, kServiceSelectLine).toBool())
            chosen << row;
    if (chosen.isEmpty()) {
        core::ShowInformationMessage(kSelectAtLeastOneLine);
        return;
    }
    // The answer is read as a list of two values: whether the user went ahead, and the choice
    // made. A shorter list or a false first value ends the run with the ticks kept. Choice 0 gives
    // SINGLE and any other number GROUPED.
    const QVariantList answer = core::CallOpenRoutine(QStringLiteral("ShowSelectOption")).toList();
    if (answer.size() < 2 || !answer.value(0).toBool())
        return;
    const QString mode = answer.value(1).toInt() == 0 ? QStringLiteral("SINGLE") : QStringLiteral("GROUPED");

    // Created only after the checks above, so that turning back there leaves the screen open. From
    // here on every way out, an exception included, takes the wait message down and closes the
    // screen.
    const struct Finish {
        TfrmServiceOrdersRequired *form;
        ~Finish()
        {
            core::HideProgress();
            form->close();
        }
    } finish{this};
    core::ShowWaitMessage(kGeneratingOrders);
    // One number for the whole run: it marks the rows inserted below as belonging together, and
    // CreateTemplateJobGrouped receives it in place of a list of services.
    const qint64 run = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    db::Database &database = core::companyDatabase();
    for (int row : chosen) {
        const qint64 schedule = db::variantInt64(tblServiceConfirmations_->valueAt(row, kServiceScheduleId));
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("insert into GROUPASSETJOBS (RUNID,SCHEDULEID) values(:RUNID,:SCHEDULEID)"),
                        {{QStringLiteral("RUNID"), run}, {QStringLiteral("SCHEDULEID"), schedule}}, &t);
        });
    }
    const ServiceOrderRun made = CreateTemplateJobGrouped(mode, run);
    // Taken down before the messages below, so that the wait message does not stay up while the
    // user reads them; Finish hides it again for the ways out that do not get this far.
    core::HideProgress();
    if (!made.Failures.isEmpty())
        core::ShowMessageDialog(made.Failures.join(QLatin1Char('\n')), core::MsgKind::Warning, ui::BtnOK);
    core::ShowInformationMessage(kJobOrderCreationComplete);
}

void ShowServiceOrdersRequired()
{
    common::OpenScreen(frmServiceOrdersRequired);
}

} // namespace service
