/*
 * Shows the activities of a customer, supplier, asset or business area as one list, with a preview
 * pane, key-figure pages and a history of earlier selections. A change to the selection bar ends
 * in ClearActivityList, which closes the list and marks the refresh buttons; refreshClicked then
 * checks what was typed and OpenActivityList runs the stored procedure, records the selection and
 * brings the other parts up to date. Two flags hold the handlers back while code fills the
 * controls: m_busy for the selection and m_applyingHistory for the mode box, while m_opening does
 * so for row changes during an open. The preview, actions and key figures are separate objects
 * that reach the screen through IActivityCentre. The constructor builds the widgets in a fixed
 * order, because later parts use earlier ones.
 */
#include "crm/centre/frmactivitycentre.h"

#include "common/currencydisplay.h"
#include "common/datasetlocate.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/screenfilters.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/skins.h"
#include "crm/centre/activityactions.h"
#include "crm/centre/activitycompose.h"
#include "crm/centre/activityemail.h"
#include "crm/centre/activitykpis.h"
#include "crm/centre/activitypreview.h"
#include "crm/centre/frmassignemail.h"
#include "crm/crmsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QAction>
#include <algorithm>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace crm {

namespace {

// The open screen, or null. ShowActivityCentre hands it to OpenScreen, and as a QPointer it does
// not dangle once the widget is deleted.
QPointer<TfrmActivityCentre> frmActivityCentre;

// Part of the settings path under which the splitter sizes are kept. With another name the sizes
// users have already stored would no longer be found.
const QString kCentreStoreName = QStringLiteral("OperationsCentre");
const QString kCtCustomer = QStringLiteral("Customer");
const QString kCtSupplier = QStringLiteral("Supplier");
const QString kCtCustomerAsset = QStringLiteral("Customer Asset");
const QString kCtSales = QStringLiteral("Sales");
const QString kCtJobs = QStringLiteral("Jobs");
const QString kCtPurchasing = QStringLiteral("Purchasing");
const QString kCtManufacturing = QStringLiteral("Manufacturing");
const QString kCtUnassignedEmails = QStringLiteral("Un-Assigned Emails");
const QString kCtToDo = QStringLiteral("To Do");
const QString kActivity = QStringLiteral("Activity");
const QString kRelationship = QStringLiteral("Relationship");
const QString kSearch = QStringLiteral("Search");
const QString kAll = QStringLiteral("All");
// The name the quick search's condition is added and removed under. searchQuickly has to remove
// the former search by the same name, or the two would pile up on the dataset.
const QString kQuickSearchCondition = QStringLiteral("QuickSearch");

// The parameter names are set one by one in OpenActivityList, so a name changed here must change
// there too. The creation time orders activities that carry the same date.
const QString kActivityListSql = QStringLiteral(
    "select * from RETURN_ACTIVITYLIST(:COMPANYTYPE, :COMPANYNAME, :ACTIVITYMODE, :PASSEDACTIVITYTYPE, "
    ":PASSEDACTIVITYID, :DATEFROM, :DATETO, :PENDINGEVENTS, :PRIORITYNOTES, :PASSEDSITE) "
    "order by ACTIVITYDATE desc, ACTIVITYDATECREATED desc");

// Newest first, with the unique id deciding between rows of the same time. goBack depends on this
// order: row 0 is the selection on screen and row 1 the one before it.
const QString kNavigationHistorySql = QStringLiteral(
    "select SYSUNIQUEID, COMPANYTYPE, COMPANYNAME, ACTIVITYMODE, PASSEDACTIVITYTYPE, PASSEDACTIVITYID, DATEFROM, "
    "DATETO, PENDINGEVENTS, PASSEDSITENAME, SYSDATECREATED from OPCENTREHISTORY where SYSUSERCREATED = :USERNAME "
    "order by SYSDATECREATED desc, SYSUNIQUEID desc");

// Types for which the company box names one record of a master table. "Un-Assigned Emails" and "To
// Do" are neither this nor an area type, and for them the company box is emptied and disabled.
bool isOneRecordType(const QString &Type)
{
    return Type == kCtCustomer || Type == kCtSupplier || Type == kCtCustomerAsset;
}

// Types that cover a whole area of the business. They have no company: the status box takes the
// company box's place, and its text is what goes to the procedure as the company name.
bool isAreaType(const QString &Type)
{
    return Type == kCtSales || Type == kCtJobs || Type == kCtPurchasing || Type == kCtManufacturing;
}

// The company box's master table and key by company type.
struct CompanyTable {
    // An empty table means the type has no master to check against, and an empty status that the
    // table is not narrowed by status. The missing text is written into the company box in place
    // of a name that was not found.
    QString table, key, status, missing;
};
CompanyTable companyTableOf(const QString &Type)
{
    if (Type == kCtCustomer)
        return {QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERSTATUS"),
                QStringLiteral("Sorry - This Customer does not exist")};
    if (Type == kCtSupplier)
        return {QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER"), QStringLiteral("SUPPLIERSTATUS"),
                QStringLiteral("Sorry - This Supplier does not exist")};
    if (Type == kCtCustomerAsset)
        return {QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("CUSTASSETNAME"), QString(),
                QStringLiteral("Sorry - This Customer Asset does not exist")};
    // The empty table is the sign loadCompanyNames and validateCompany look for: the first then
    // offers no names, the second accepts whatever stands in the box.
    return {};
}

// The documents of an activity kind the id box picks and checks.
struct KindDocuments {
    // Compared with the SCREENORTABLENAME that ActivityKindOf reads from OPCENTREACTIVITIES,
    // letter for letter, so it must be spelled as the table spells it.
    const char *kind;
    const char *table;
    // The column holding the number the user sees and types. The pick dialog returns its value and
    // validateActivityId looks it up.
    const char *key;
    // A fixed condition of ours, never built from input.
    const char *condition;
    // The company column the pick list is narrowed by (bound).
    const char *companyColumn;
    const char *title;
    // Put into the id box when the number is not found. validateActivityId also recognises this
    // very text, so leaving the box again does not search for it as if it were a number.
    const char *missing;
    // True when the key is a whole number. The typed text must then parse as one and is written
    // back in plain form, so "0042" becomes "42"; text keys are shown as they are stored.
    bool integerKey;
};

// The conditions narrow the pick list and nothing else. A closed purchase receipt is not offered,
// yet its number can be typed and passes validateActivityId. The coalesce keeps rows without a
// status in the list, since comparing null with 'Closed' is not true in SQL and would drop them.
const KindDocuments kKindDocuments[] = {
    {"Sales Invoice", "SALESINVOICEHEADER", "INVOICENUMBER",
     "INVOICEORCREDIT='Invoice' and coalesce(INVOICESTATUS,'')<>'Fully Applied'", "CUSTOMER", "Select an Invoice",
     "Sorry - This Invoice does not exist", false},
    // Lost orders are of no more use here; quotes are.
    {"Sales Order", "SALESHEADER", "ORDERNUMBER", "coalesce(ORDERSTATUS,'')<>'Lost'", "CUSTOMER",
     "Select a Sales Order", "Sorry - This Sales Order does not exist", false},
    {"Job Order", "JOBHEADER", "ORDERNUMBER", "coalesce(ORDERSTATUS,'')<>'Lost'", "CUSTOMER", "Select a Job Order",
     "Sorry - This Job Order does not exist", false},
    {"Customer Payment", "CUSTOMERPAYMENTS", "PAYMENTNUMBER", "coalesce(PAYMENTSTATUS,'')<>'Fully Applied'",
     "CUSTOMER", "Select Customer Payment", "Sorry - This Payment Number does not exist", true},
    {"Customer Deposit", "CUSTOMERDEPOSITS", "DEPOSITNUMBER", "coalesce(DEPOSITSTATUS,'')<>'Fully Applied'",
     "CUSTOMER", "Select Customer Deposit", "Sorry - This Deposit Number does not exist", true},
    {"Recurring Invoice", "RECURRINGINVOICES", "CONTRACTNO", "", "CUSTOMER", "Select a Contract",
     "Sorry - This Contract Number does not exist", true},
    {"Purchase Order", "PURCHASEHEADER", "ORDERNUMBER", "", "SUPPLIER", "Select a Purchase Order",
     "Sorry - This Order Number does not exist", false},
    {"Purchase Receipt", "PURCHASERECEIPTS", "RECEIPTNUMBER", "coalesce(RECEIPTSTATUS,'')<>'Closed'", "SUPPLIER",
     "Select a Purchase Receipt", "Sorry - This Receipt Number does not exist", true},
    {"Purchase Invoice", "PURCHASEINVOICES", "INVOICEBATCHNO", "coalesce(PURCHASEINVSTATUS,'')<>'Closed'",
     "SUPPLIER", "Select a Purchase Invoice", "Sorry - This Invoice Number does not exist", true},
    {"Purchase Shipment", "PURCHASESHIPMENTS", "SHIPMENTNUMBER", "coalesce(SHIPMENTSTATUS,'')<>'Closed'",
     "SUPPLIER", "Select a Purchase Order", "Sorry - This Shipment Number does not exist", true},
    {"POS", "POSHEADER", "SALENUMBER", "coalesce(SALESTATUS,'')<>'Closed'", "BILLINGCUSTOMER",
     "Please select a POS Sale", "Sorry - This Sale Number does not exist", false},
    {"Call Ticket", "CALLNOTES", "TICKETID", "", nullptr, "Select a Ticket ID",
     "Sorry - This Ticket ID does not exist", true},
};

// Finds the table entry of a kind, with upper and lower case told apart. Null means the kind has
// no documents to pick or check, and the callers then leave the id box as it is.
const KindDocuments *documentsOfKind(const QString &Kind)
{
    for (const KindDocuments &k : kKindDocuments)
        if (Kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

// The status choices of an area type: the first leaves finished work out.
QStringList statusChoicesOf(const QString &Type)
{
    // These texts are more than captions: passedCompanyName sends the chosen one to the procedure
    // as COMPANYNAME. Rewording one therefore changes what the procedure is asked for.
    // ApplyCompanyType selects the first.
    static const QMap<QString, QStringList> choices = {
        {kCtManufacturing,
         {QStringLiteral("[Manufacturing - Exclude Closed and Updated]"), QStringLiteral("[Manufacturing - All Statuses]")}},
        {kCtSales, {QStringLiteral("[Sales - Exclude Closed and Updated]"), QStringLiteral("[Sales - All Statuses]")}},
        {kCtJobs, {QStringLiteral("[Jobs - Exclude Closed and Updated]"), QStringLiteral("[Jobs - All Statuses]")}},
        {kCtPurchasing,
         {QStringLiteral("[Purchasing - Exclude Closed and Updated]"), QStringLiteral("[Purchasing - All Statuses]")}}};
    return choices.value(Type);
}

QLabel *labelOf(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

QToolButton *toolButton(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setText(Text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Sets a flag for as long as it lives, and puts it back after.
struct FlagScope {
    // Scopes may nest. setControlsQuietly sets m_busy and then ApplyCompanyType sets it again
    // inside; the inner scope found it true and leaves it true, and only the outer one puts it
    // back to false. An exception on the way restores it as well.
    bool &flag;
    bool was;
    explicit FlagScope(bool &Flag) : flag(Flag), was(Flag) { Flag = true; }
    ~FlagScope() { flag = was; }
    // A copy would restore the flag at the end of its own life, while the first scope still needs
    // it set.
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
};

// Gives empty text for a null value, so callers can test with isEmpty and need not tell null from
// blank.
QString trimmedText(const QVariant &Value)
{
    return Value.isNull() ? QString() : Value.toString().trimmed();
}

} // namespace

// ------------------------------------------------------------ rules

QStringList SplitQuickSearchTerms(const QString &Text)
{
    // Takes the text apart character by character. For red, "blue pipe" 12 the comma ends red, the
    // quotes keep the space within blue pipe, and 12 is added by the last flush, which gives three
    // terms. A quote that is never closed runs to the end of the text.
    QStringList terms;
    QString term;
    bool quoted = false;
    // Empty terms are dropped here, so several separators in a row, or a pair of quotes with
    // nothing between them, add nothing to the list.
    const auto flush = [&] {
        if (!term.isEmpty())
            terms << term;
        term.clear();
    };
    for (const QChar c : Text) {
        if (c == QLatin1Char('"')) {
            // A quote opens or closes a term that keeps its separators.
            if (quoted)
                flush();
            // An opening quote does not end the term before it: ab"c d" gives the one term abc d.
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
            flush();
            continue;
        }
        term += c;
    }
    // The last term has no separator after it and would be lost without this.
    flush();
    return terms;
}

// Builds one group of tests per column and joins the groups with "or". For the terms red and pipe
// under "and", a row matches when one and the same column contains both; red in the description
// and pipe in the tracking code is no match.
QuickSearchCondition BuildQuickSearchCondition(const QList<SearchedListColumn> &Columns, const QStringList &Terms,
                                               const QString &Operator)
{
    QuickSearchCondition out;
    // An empty condition tells searchQuickly to add none, so a blank search box brings back the
    // whole list.
    if (Columns.isEmpty() || Terms.isEmpty())
        return out;
    // Anything other than "or", in upper or lower case and with blanks around it ignored, counts
    // as "and". That includes an operator left empty.
    const QString joiner = Operator.trimmed().toUpper() == QLatin1String("OR") ? QStringLiteral(" or ")
                                                                               : QStringLiteral(" and ");
    // What the user typed travels as parameter values and is not written into the SQL. The names
    // QS1, QS2 and so on are shared by the columns: two terms over five columns make ten tests but
    // two parameters.
    for (int t = 0; t < Terms.size(); ++t)
        out.params.insert(QStringLiteral("QS") + QString::number(t + 1), Terms.at(t));
    QStringList groups;
    for (const SearchedListColumn &c : Columns) {
        // A number is searched by its digits, as the user reads it.
        const QString expression = c.integer ? QStringLiteral("cast(") + c.field + QStringLiteral(" as varchar(20))")
                                             : c.field;
        QStringList tests;
        for (int t = 0; t < Terms.size(); ++t)
            tests << expression + QStringLiteral(" containing cast(:QS") + QString::number(t + 1)
                         + QStringLiteral(" as varchar(500))");
        // Each column's tests are bracketed, as the joiner inside them may be "and" while the
        // columns are joined by "or". A single test needs no brackets.
        groups << (tests.size() == 1 ? tests.first() : QStringLiteral("(") + tests.join(joiner) + QStringLiteral(")"));
    }
    // The outer brackets keep the "or" parts together when the dataset combines this condition
    // with others.
    out.condition = QStringLiteral("(") + groups.join(QStringLiteral(" or ")) + QStringLiteral(")");
    return out;
}

// Translates an activity type as the list shows it into the kind the code works with, such as
// "Sales Order" or "Email". An exact match is tried first, then one without regard to case. Empty
// means that neither gave a name.
QString ActivityKindOf(const QString &ActivityType, const QString &CompanyType)
{
    if (ActivityType.trimmed().isEmpty())
        return {};
    const auto read = [&](const QString &Sql) {
        db::Query q(&core::companyDatabase(), core::companyReadTransaction());
        q.setSql(Sql);
        q.setParam(QStringLiteral("T"), ActivityType);
        q.setParam(QStringLiteral("C"), CompanyType);
        q.execute();
        return q.next() ? trimmedText(q.value(0)) : QString();
    };
    // The order prefers the row of the given company type (0) to those of other types (1). A type
    // set up under Customer alone is thus still found when the company type is Sales.
    QString kind = read(QStringLiteral(
        "select first 1 SCREENORTABLENAME from OPCENTREACTIVITIES where ACTIVITYTYPE = :T "
        "order by case when COMPANYTYPE = cast(:C as varchar(30)) then 0 else 1 end"));
    // This second reading also runs when the first found a row whose name is blank, as read
    // returns empty text in both cases.
    if (kind.isEmpty())
        kind = read(QStringLiteral(
            "select first 1 SCREENORTABLENAME from OPCENTREACTIVITIES where upper(ACTIVITYTYPE) = upper(cast(:T as "
            "varchar(30))) order by case when COMPANYTYPE = cast(:C as varchar(30)) then 0 else 1 end"));
    return kind;
}

// The text validateActivityId shows for an unknown number of this kind; empty for a kind that has
// no documents.
QString MissingActivityIdText(const QString &Kind)
{
    const KindDocuments *k = documentsOfKind(Kind);
    return k ? QLatin1String(k->missing) : QString();
}

// ------------------------------------------------------------ the screen

TfrmActivityCentre::TfrmActivityCentre(QWidget *parent)
    : TScreenForm(QStringLiteral("frmActivityCentre"), QStringLiteral("Operations Centre"), parent)
{
    db::Database *database = &core::companyDatabase();
    qryActivityList_ = new db::SqlDataSet(database, this);
    qryActivityList_->setObjectName(QStringLiteral("qryActivityList_"));
    qryActivityList_->setTransaction(core::companyReadTransaction());
    qryActivityList_->setSelectSql(kActivityListSql);
    // refreshKeepingRow and OpenActivityList find a row again by this field after the list has
    // been reopened.
    qryActivityList_->setKeyFields({QStringLiteral("UNIQUEID")});
    // The newest activity first, where the user starts reading.
    qryActivityList_->description = QStringLiteral("GoFirst");
    qryNavigationHistory_ = new db::SqlDataSet(database, this);
    qryNavigationHistory_->setObjectName(QStringLiteral("qryNavigationHistory_"));
    qryNavigationHistory_->setTransaction(core::companyReadTransaction());
    qryNavigationHistory_->setSelectSql(kNavigationHistorySql);
    qryNavigationHistory_->description = QStringLiteral("GoFirst");
    qryNavigationHistory_->fetchSize = 0;

    // The form's layout has to exist before the bars are built: buildTopBar and buildSelectionBar
    // fetch it with layout(), cast it to a box layout and add their rows to it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    buildTopBar();
    buildSelectionBar();

    // Placed between two steps that depend on it: the document actions go onto tbDocuments, which
    // buildTopBar has made, and buildPopupMenu later puts several of this object's actions into
    // the list's menu.
    m_actions = new TActivityActions(*this);
    tbDocuments->addActions(m_actions->documentActions());
    column->addWidget(m_actions->priorityBar());
    column->addWidget(m_actions->balancesBar());

    lblMessageLine = labelOf(this, "lblMessageLine", QString());
    lblMessageLine->setWordWrap(true);
    lblMessageLine->hide();

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    pcMain = new QTabWidget(splMain);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    buildListPage();
    auto *right = new QWidget(splMain);
    right->setObjectName(QStringLiteral("pnlPreview"));
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(lblMessageLine);
    // The row handlers connected in buildListPage use the preview, which is made after them. They
    // are not called in between, because the list stays closed throughout the constructor.
    m_preview = new TActivityPreview(*this, right);
    rightColumn->addWidget(m_preview, 1);
    splMain->addWidget(pcMain);
    splMain->addWidget(right);
    splMain->setStretchFactor(0, 3);
    splMain->setStretchFactor(1, 2);
    column->addWidget(splMain, 1);

    // Handed the tab widget after the list page was added, so "List" is the first tab.
    m_kpis = new TActivityKpiPages(*this, *pcMain);
    connect(m_kpis, &TActivityKpiPages::titleChanged, this, [this](const QString &Title) {
        if (!Title.isEmpty())
            lblTitle->setText(Title);
    });
    // The title follows the tab: the list page shows the mode, another page the title the key
    // figures give for it. A page without a title leaves the last one standing.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == tsList)
            showModeTitle();
        else if (const QString t = m_kpis->titleFor(pcMain->currentWidget()); !t.isEmpty())
            lblTitle->setText(t);
    });
    if (m_preview->acOpen)
        connect(m_preview->acOpen, &QAction::triggered, this,
                [this] { core::RunHandler([this] { m_actions->openActivity(); }); });
    if (m_preview->acPrint)
        connect(m_preview->acPrint, &QAction::triggered, this,
                [this] {
                    core::RunHandler([this] {
                        // An e-mail is printed by the preview's own page, and other kinds go
                        // through the actions. The kind is that of the current row as
                        // listRowChanged last set it, and ClearActivityList empties it.
                        if (m_currentKind == QLatin1String("Email"))
                            m_preview->emailPage()->PrintEmail();
                        else
                            m_actions->printActivity();
                    });
                });

    buildHistoryPanel();
    buildPopupMenu();

    // Creating the screen: both dates today.
    dteDateFrom->setTypedValue(QDate::currentDate());
    dteDateTo->setTypedValue(QDate::currentDate());
    resize(1360, 740);
}

TfrmActivityCentre::~TfrmActivityCentre()
{
    // The pointer would be cleared by Qt as well, but later, while the base classes are destroyed.
    // Clearing it first keeps a half-destroyed screen from being found. The test leaves the
    // pointer alone if it stands for another instance.
    if (frmActivityCentre == this)
        frmActivityCentre = nullptr;
}

void TfrmActivityCentre::buildTopBar()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    lblTitle = labelOf(this, "lblTitle", QStringLiteral("Activity List"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblTitle->setFont(bold);
    row->addWidget(lblTitle);
    tbDocuments = new QToolBar(this);
    tbDocuments->setObjectName(QStringLiteral("tbDocuments"));
    tbDocuments->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(tbDocuments, 1);
    btnBack = toolButton(this, "btnBack", QStringLiteral("Back"));
    btnHistory = toolButton(this, "btnHistory", QStringLiteral("History"));
    btnForward = toolButton(this, "btnForward", QStringLiteral("Forward"));
    btnBack->setEnabled(false);
    row->addWidget(btnBack);
    row->addWidget(btnHistory);
    row->addWidget(btnForward);
    static_cast<QBoxLayout *>(layout())->addLayout(row);
    connect(btnBack, &QToolButton::clicked, this, [this] { core::RunHandler([this] { goBack(); }); });
    connect(btnHistory, &QToolButton::clicked, this, [this] {
        core::RunHandler([this] {
            // The history is normally open from formShow on; this covers a click while it is
            // closed. The column widths are fitted before the panel opens, so that it appears with
            // its final widths.
            if (!qryNavigationHistory_->isActive())
                openHistory();
            DBViewHistory->bestFitColumns();
            pnlHistory->toggle(btnHistory);
        });
    });
    // "Forward" is offered but there is no forward history to go to.
}

void TfrmActivityCentre::buildSelectionBar()
{
    // Two rows keep the bar within a 1366 pixel screen.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    cbxCompanyType = new QComboBox(this);
    cbxCompanyType->setObjectName(QStringLiteral("cbxCompanyType"));
    cbxCompanyType->addItems(ActivityCompanyTypes());
    lblCompany = labelOf(this, "lblCompany", QStringLiteral("Company"));
    // Of the two buttons, the first picks a company from a list and the second opens the master
    // screen of the one in the box.
    edtCompanyName = new ui::TButtonEdit(this, 2);
    edtCompanyName->setObjectName(QStringLiteral("edtCompanyName"));
    edtCompanyName->setAccessibleName(QStringLiteral("Company"));
    edtCompanyName->pressF3 = true;
    edtCompanyName->setMinimumWidth(220);
    cbxCompanyStatus = new QComboBox(this);
    cbxCompanyStatus->setObjectName(QStringLiteral("cbxCompanyStatus"));
    cbxCompanyStatus->setMinimumWidth(220);
    // Shares a cell with the company box. ApplyCompanyType shows one of the two, depending on
    // whether the type is an area.
    cbxCompanyStatus->hide();
    cbxMode = new QComboBox(this);
    cbxMode->setObjectName(QStringLiteral("cbxMode"));
    cbxMode->addItems({kActivity, kRelationship, kSearch});
    lblActivityType = labelOf(this, "lblActivityType", QStringLiteral("Activity Type"));
    cbxActivityType = new QComboBox(this);
    cbxActivityType->setObjectName(QStringLiteral("cbxActivityType"));
    cbxActivityType->setMinimumWidth(130);
    lblActivityID = labelOf(this, "lblActivityID", QStringLiteral("Activity ID"));
    edtActivityID = new ui::TButtonEdit(this, 1);
    edtActivityID->setObjectName(QStringLiteral("edtActivityID"));
    edtActivityID->pressF3 = true;
    edtActivityID->setMinimumWidth(200);
    lblSearchValue = labelOf(this, "lblSearchValue", QStringLiteral("Search Value"));
    edtSearchValue = new QLineEdit(this);
    edtSearchValue->setObjectName(QStringLiteral("edtSearchValue"));
    edtSearchValue->setMinimumWidth(160);
    dteDateFrom = new ui::TTypedDateTimeEdit(QMetaType::QDate, this);
    dteDateFrom->setObjectName(QStringLiteral("dteDateFrom"));
    dteDateFrom->setAccessibleName(QStringLiteral("Date From"));
    dteDateTo = new ui::TTypedDateTimeEdit(QMetaType::QDate, this);
    dteDateTo->setObjectName(QStringLiteral("dteDateTo"));
    dteDateTo->setAccessibleName(QStringLiteral("Date To"));
    for (ui::TTypedDateTimeEdit *d : {dteDateFrom, dteDateTo}) {
        d->setDisplayFormat(ui::dateDisplayFormat());
        d->setCalendarPopup(true);
    }
    chbxSite = new QCheckBox(QStringLiteral("Site"), this);
    chbxSite->setObjectName(QStringLiteral("chbxSite"));
    edtSite = new ui::TButtonEdit(this, 1);
    edtSite->setObjectName(QStringLiteral("edtSite"));
    edtSite->setAccessibleName(QStringLiteral("Site"));
    edtSite->pressF3 = true;
    edtSite->setMinimumWidth(120);
    chbxPendingEvents = new QCheckBox(QStringLiteral("Display Pending Events"), this);
    chbxPendingEvents->setObjectName(QStringLiteral("chbxPendingEvents"));
    btnRefresh = toolButton(this, "btnRefresh", QStringLiteral("Refresh"));
    // The pressed look means that the list does not yet show what is selected. ClearActivityList
    // presses both buttons in; refreshClicked releases this one and OpenActivityList releases
    // Search.
    btnRefresh->setCheckable(true);
    btnSearch = toolButton(this, "btnSearch", QStringLiteral("Search"));
    btnSearch->setCheckable(true);

    int c = 0;
    grid->addWidget(labelOf(this, "lblCompanyType", QStringLiteral("Type")), 0, c++);
    grid->addWidget(cbxCompanyType, 0, c++);
    grid->addWidget(lblCompany, 0, c++);
    auto *companyCell = new QHBoxLayout;
    companyCell->setContentsMargins(0, 0, 0, 0);
    companyCell->addWidget(edtCompanyName);
    companyCell->addWidget(cbxCompanyStatus);
    grid->addLayout(companyCell, 0, c++);
    grid->addWidget(labelOf(this, "lblMode", QStringLiteral("Mode")), 0, c++);
    grid->addWidget(cbxMode, 0, c++);
    grid->addWidget(lblActivityType, 0, c++);
    grid->addWidget(cbxActivityType, 0, c++);
    // The column is not advanced here, so both labels lie in the same cell. applyModeControls
    // shows at most one of them, and likewise one of the two boxes in the next cell.
    grid->addWidget(lblActivityID, 0, c);
    grid->addWidget(lblSearchValue, 0, c++);
    auto *idCell = new QHBoxLayout;
    idCell->setContentsMargins(0, 0, 0, 0);
    idCell->addWidget(edtActivityID);
    idCell->addWidget(edtSearchValue);
    grid->addLayout(idCell, 0, c++);
    grid->setColumnStretch(c, 1);

    c = 0;
    grid->addWidget(labelOf(this, "lblDateFrom", QStringLiteral("Date From")), 1, c++);
    grid->addWidget(dteDateFrom, 1, c++);
    grid->addWidget(labelOf(this, "lblDateTo", QStringLiteral("Date To")), 1, c++);
    auto *rest = new QHBoxLayout;
    rest->setContentsMargins(0, 0, 0, 0);
    rest->addWidget(dteDateTo);
    rest->addSpacing(8);
    rest->addWidget(chbxSite);
    rest->addWidget(edtSite);
    rest->addSpacing(8);
    rest->addWidget(chbxPendingEvents);
    rest->addSpacing(8);
    rest->addWidget(btnRefresh);
    rest->addWidget(btnSearch);
    rest->addStretch(1);
    // The second row has no columns of its own beyond the first three. This layout starts in
    // column 3 and spans seven, up to column 9, where the upper row has the id box.
    grid->addLayout(rest, 1, c, 1, 7);
    static_cast<QBoxLayout *>(layout())->addLayout(grid);

    // The action has to be added to the form itself, since a shortcut does not fire for an action
    // that belongs to no widget. The window context makes F5 work wherever the focus is in this
    // window.
    acRefresh = new QAction(QStringLiteral("Refresh"), this);
    acRefresh->setObjectName(QStringLiteral("acRefresh"));
    acRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    acRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(acRefresh);
    connect(acRefresh, &QAction::triggered, this, [this] { core::RunHandler([this] { refreshClicked(); }); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { core::RunHandler([this] { refreshClicked(); }); });
    connect(btnSearch, &QToolButton::clicked, this, [this] { core::RunHandler([this] { refreshClicked(); }); });

    connect(cbxCompanyType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_busy)
            core::RunHandler([this] { ApplyCompanyType(); });
    });
    // Qt sends textEdited for the user's typing but not for setText. Code that fills the box, such
    // as pickCompany and validateCompany, must therefore call companyChanged itself.
    connect(edtCompanyName, &QLineEdit::textEdited, this, [this] {
        if (!m_busy)
            core::RunHandler([this] { companyChanged(); });
    });
    connect(edtCompanyName, &ui::TButtonEdit::valueChosen, this, [this] {
        if (!m_busy)
            core::RunHandler([this] { companyChanged(); });
    });
    // The box also reports the end of editing when the focus passes to a dialog opened by its own
    // button. Checking the name then would replace a half-typed one with the error text while the
    // user is still choosing.
    connect(edtCompanyName, &QLineEdit::editingFinished, this, [this] {
        if (!m_busy && !edtCompanyName->buttonRunning())
            core::RunHandler([this] { validateCompany(); });
    });
    connect(edtCompanyName, &ui::TButtonEdit::buttonClicked, this, [this](int Button) {
        core::RunHandler([this, Button] { Button == 0 ? pickCompany() : openCompanyMaster(); });
    });
    connect(cbxCompanyStatus, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); });
    // Guarded by m_applyingHistory rather than m_busy, so a mode set inside setListControlsBusy
    // alone still runs modeChanged. Code that must set the mode silently uses setControlsQuietly,
    // which raises both flags.
    connect(cbxMode, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_applyingHistory)
            core::RunHandler([this] { modeChanged(); });
    });
    connect(cbxActivityType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_busy)
            core::RunHandler([this] { activityTypeChanged(); });
    });
    connect(edtActivityID, &QLineEdit::textEdited, this, [this] { selectionChanged(); });
    connect(edtActivityID, &ui::TButtonEdit::valueChosen, this, [this] { selectionChanged(); });
    connect(edtActivityID, &QLineEdit::editingFinished, this, [this] {
        if (!m_busy && !edtActivityID->buttonRunning())
            core::RunHandler([this] { validateActivityId(); });
    });
    connect(edtActivityID, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { pickActivityId(); }); });
    connect(edtSearchValue, &QLineEdit::textEdited, this, [this] {
        selectionChanged();
        // A search is pending until Search is pressed.
        btnSearch->setChecked(true);
    });
    connect(edtSearchValue, &QLineEdit::returnPressed, this, [this] { core::RunHandler([this] { refreshClicked(); }); });
    for (ui::TTypedDateTimeEdit *d : {dteDateFrom, dteDateTo})
        connect(d, &QDateTimeEdit::dateChanged, this, [this] { selectionChanged(); });
    // Unlike textEdited, toggled is also sent when code sets the box. selectionChanged returns at
    // once while m_busy is set, so restoring a history row does not clear the list halfway
    // through.
    connect(chbxSite, &QCheckBox::toggled, this, [this] { selectionChanged(); });
    connect(edtSite, &QLineEdit::textEdited, this, [this] { selectionChanged(); });
    connect(edtSite, &ui::TButtonEdit::valueChosen, this, [this] { selectionChanged(); });
    connect(edtSite, &ui::TButtonEdit::buttonClicked, this, [this](int) { core::RunHandler([this] { pickSite(); }); });
    connect(chbxPendingEvents, &QCheckBox::toggled, this, [this] { selectionChanged(); });
}

void TfrmActivityCentre::buildListPage()
{
    tsList = new QWidget(pcMain);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *page = new QVBoxLayout(tsList);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(2);
    edtQuickSearch = new ui::TButtonEdit(tsList, 2);
    edtQuickSearch->setObjectName(QStringLiteral("edtQuickSearch"));
    edtQuickSearch->setAccessibleName(QStringLiteral("Search"));
    edtQuickSearch->setPlaceholderText(QStringLiteral("Search"));
    edtQuickSearch->installEventFilter(this);
    page->addWidget(edtQuickSearch);
    connect(edtQuickSearch, &QLineEdit::returnPressed, this, [this] { core::RunHandler([this] { searchQuickly(); }); });
    connect(edtQuickSearch, &ui::TButtonEdit::buttonClicked, this, [this](int Button) {
        core::RunHandler([this, Button] { Button == 0 ? clearQuickSearch() : searchQuickly(); });
    });

    ActivityListGrid = new ui::TGrid(QStringLiteral("ActivityListGrid"), tsList);
    DBViewActivityList = ActivityListGrid->addTableView(QStringLiteral("DBViewActivityList"));
    DBViewActivityList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    struct Col {
        const char *field, *caption;
        int width;
        bool visible;
    };
    // A date ("31 Dec 2026") reads whole on one line.
    const Col cols[] = {{"ACTIVITYDATE", "Date", 90, true},
                        {"ACTIVITYTYPE", "Activity Type", 100, true},
                        {"ACTIVITYID", "Activity ID", 80, true},
                        {"ACTIVITYSTATUS", "Status", 75, true},
                        {"ACTIVITYSTYLE", "Style", 65, true},
                        {"ACTIVITYREFTYPE", "Ref Type", 65, true},
                        {"ACTIVITYVALUE", "Value", 75, true},
                        {"ACTIVITYDESCRIPTION", "Description", 160, true},
                        {"ACTIVITYBALANCE", "Balance", 75, true},
                        {"ACTIVITYDUEDATE", "Due Date", 90, true},
                        {"ACTIVITYDATECREATED", "Creation Time", 110, true},
                        {"ACTIVITYTRACKINGCODE", "Tracking Code", 80, true},
                        {"ACTIVITYPARENT", "Parent", 70, true},
                        {"ACTIVITYCOMPANYTYPE", "Type", 70, true},
                        {"ACTIVITYCOMPANYNAME", "Name", 110, true},
                        {"ACTIVITYTRACKINGCOLOUR", "Tracking Colour", 60, false},
                        {"CURRENCYSYMBOL", "Currency Symbol", 60, false},
                        {"ACTIVITYCOLOUR", "Colour", 60, false}};
    for (const Col &c : cols) {
        ui::TGridColumn *column =
            DBViewActivityList->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->setVisible(c.visible);
        column->readOnly = true;
    }
    DBViewActivityList->column(0)->setFooterKind(ui::SummaryKind::Count);
    DBViewActivityList->setPreviewField(QStringLiteral("ACTIVITYDESCRIPTION"));
    // The type's and the tracking code's colours; amounts in the row's
    // own currency.
    const auto colourOf = [this](int Row, const char *Field) {
        // The mask keeps the lower three bytes, the colour itself. A null colour gives an invalid
        // QColor, which bgr passes on unchanged.
        const QVariant v = qryActivityList_->valueAt(Row, QLatin1String(Field));
        return v.isNull() ? QColor() : QColor(QRgb(v.toUInt() & 0xFFFFFF));
    };
    // Example: the stored number 255 means red. QColor reads it as blue 255 with red and green 0,
    // and swapping the two ends gives red 255.
    const auto bgr = [](const QColor &c) {
        // Stored colours are the platform's integers: blue in the high byte.
        return c.isValid() ? QColor(c.blue(), c.green(), c.red()) : c;
    };
    DBViewActivityList->columnByFieldName(QStringLiteral("ACTIVITYTYPE"))->cellStyle =
        [colourOf, bgr](int Row, ui::TGridColumn::CellStyle &Style) {
            Style.backgroundColour = bgr(colourOf(Row, "ACTIVITYCOLOUR"));
        };
    DBViewActivityList->columnByFieldName(QStringLiteral("ACTIVITYTRACKINGCODE"))->cellStyle =
        [colourOf, bgr](int Row, ui::TGridColumn::CellStyle &Style) {
            Style.backgroundColour = bgr(colourOf(Row, "ACTIVITYTRACKINGCOLOUR"));
        };
    // Both columns start with a mask without a currency symbol. A row that names a symbol replaces
    // it for its own cells, so amounts in several currencies can stand in one list.
    for (const char *money : {"ACTIVITYVALUE", "ACTIVITYBALANCE"}) {
        ui::TGridColumn *c = DBViewActivityList->columnByFieldName(QLatin1String(money));
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals());
        c->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &Style) {
            const QString symbol = trimmedText(qryActivityList_->valueAt(Row, QStringLiteral("CURRENCYSYMBOL")));
            if (!symbol.isEmpty())
                Style.displayMask = common::BuildCurrencyFormatMask(symbol, common::DisplayDecimals());
        };
    }
    DBViewActivityList->columnsChanged();
    DBViewActivityList->setDataSet(qryActivityList_);
    page->addWidget(ActivityListGrid, 1);
    pcMain->addTab(tsList, QStringLiteral("List"));

    // Both are watched because Qt delivers the context menu event of the mouse to the viewport and
    // that of the keyboard to the view, which holds the focus.
    DBViewActivityList->viewport()->installEventFilter(this);
    DBViewActivityList->installEventFilter(this);
    // Before the list leaves its row the preview lets go of it (a report
    // being prepared, a ticket's actions); on the new row it shows it.
    qryActivityList_->beforeScroll = [this](db::DataSet &) {
        if (!m_opening)
            m_preview->leavingRow();
    };
    // Rows passed while the list is being filled are ignored. OpenActivityList calls
    // listRowChanged itself once the list stands, so that the final row is shown.
    connect(qryActivityList_, &db::DataSet::currentRowChanged, this, [this] {
        if (!m_opening)
            core::RunHandler([this] { listRowChanged(); });
    });
}

void TfrmActivityCentre::buildHistoryPanel()
{
    pnlHistory = new ui::TPopupPanel(QStringLiteral("pnlHistory"), this);
    pnlHistory->setFixedWidth(550);
    pnlHistory->resize(550, 260);
    auto *box = new QVBoxLayout(pnlHistory);
    box->setContentsMargins(2, 2, 2, 2);
    auto *grid = new ui::TGrid(QStringLiteral("HistoryGrid"), pnlHistory);
    DBViewHistory = grid->addTableView(QStringLiteral("DBViewHistory"));
    DBViewHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const struct {
        const char *field, *caption;
    } cols[] = {{"COMPANYTYPE", "Type"},       {"COMPANYNAME", "Name"},       {"ACTIVITYMODE", "Mode"},
                {"PASSEDACTIVITYTYPE", "Activity Type"}, {"PASSEDACTIVITYID", "Activity ID"},
                {"DATEFROM", "Date From"},     {"DATETO", "Date To"},         {"PENDINGEVENTS", "Pending Events"},
                {"PASSEDSITENAME", "Site"}};
    for (const auto &c : cols) {
        ui::TGridColumn *column = DBViewHistory->addColumn(QLatin1String(c.field), QLatin1String(c.caption), 60);
        column->readOnly = true;
        if (QLatin1String(c.field) == QLatin1String("PENDINGEVENTS"))
            column->properties.kind = ui::EditorKind::CheckBox;
        else if (QLatin1String(c.field).startsWith(QLatin1String("DATE")))
            column->displayFormat = ui::dateDisplayFormat();
    }
    DBViewHistory->columnsChanged();
    DBViewHistory->setDataSet(qryNavigationHistory_);
    box->addWidget(grid);
    // Serves a click and the Enter key alike. The row number is taken first and the panel hidden
    // next, because applyHistoryRow refreshes the list and reloads this very dataset.
    const auto choose = [this] {
        core::RunHandler([this] {
            const int row = qryNavigationHistory_->isActive() ? qryNavigationHistory_->recNo() : -1;
            pnlHistory->hide();
            if (row >= 0)
                applyHistoryRow(row);
        });
    };
    connect(DBViewHistory, &QAbstractItemView::clicked, this, choose);
    connect(DBViewHistory, &QAbstractItemView::activated, this, choose);
}

void TfrmActivityCentre::buildPopupMenu()
{
    pmnuActivityList = new QMenu(this);
    pmnuActivityList->setObjectName(QStringLiteral("pmnuActivityList"));
    // Work is taken and captured by value, since the action runs it long after this function has
    // returned.
    const auto add = [this](const char *Name, const QString &Text, std::function<void()> Work) {
        auto *a = pmnuActivityList->addAction(Text);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, [Work] { core::RunHandler(Work); });
        return a;
    };
    acShowRelationship = add("acShowRelationship", QStringLiteral("Show Relationship"), [this] { showRelationship(); });
    acSetToActivityMode =
        add("acSetToActivityMode", QStringLiteral("Set to Activity Mode"), [this] { setToActivityMode(); });
    // Goes through the button on purpose: Qt ignores click() on a disabled button, so this entry
    // does nothing as long as there is no earlier selection.
    acGoBack = add("acGoBack", QStringLiteral("Go Back"), [this] { btnBack->click(); });
    pmnuActivityList->addSeparator();
    if (m_actions->acCreateNote)
        pmnuActivityList->addAction(m_actions->acCreateNote);
    if (m_actions->acSetPriority)
        pmnuActivityList->addAction(m_actions->acSetPriority);
    acCreateInternalEmail = add("acCreateInternalEmail", QStringLiteral("Create Internal Email"),
                                [this] { ComposeActivityEmail(tagCreateInternalEmail, *this); });
    if (m_actions->acUpdateToActioned)
        pmnuActivityList->addAction(m_actions->acUpdateToActioned);
    acCreateExternalEmail = add("acCreateExternalEmail", QStringLiteral("Create External Email"),
                                [this] { ComposeActivityEmail(tagCreateExternalEmail, *this); });
    acAssignEmail = add("acAssignEmail", AssignEmailCaption(false), [this] { AssignActivityEmail(*this, *acAssignEmail); });
    // Hidden until listRowChanged finds an e-mail on the current row, when the caption is set to
    // fit as well.
    acAssignEmail->setVisible(false);
    acDeleteEmail = add("acDeleteEmail", QStringLiteral("Delete Email"), [this] { DeleteActivityEmail(*this); });
    acDeleteEmail->setVisible(false);
    if (m_actions->acCreateTicket)
        pmnuActivityList->addAction(m_actions->acCreateTicket);
    pmnuActivityList->addSeparator();
    // The list goes to the main data module's grid print and exports.
    const auto onList = [this](void (core::TGoToMenus::*Command)()) {
        return [this, Command] {
            core::TGoToMenus &menus = core::goToMenus();
            menus.PopupComponent = DBViewActivityList;
            (menus.*Command)();
        };
    };
    acPrintGrid = add("acPrintGrid", QStringLiteral("Print Grid"), onList(&core::TGoToMenus::mnuPrintClick));
    mnuExport = pmnuActivityList->addMenu(QStringLiteral("Export"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    const auto exportEntry = [this](const char *Name, const QString &Text, std::function<void()> Work) {
        auto *a = mnuExport->addAction(Text);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, [Work] { core::RunHandler(Work); });
    };
    exportEntry("mnuAsPDF", QStringLiteral("as PDF"), onList(&core::TGoToMenus::mnuAsPDFClick));
    // The shared handler serves several spreadsheet formats and reads the wanted one from the
    // sender's "tag". A temporary action carries it and is gone when the call returns.
    const auto spreadsheet = [this](int Tag) {
        return [this, Tag] {
            core::TGoToMenus &menus = core::goToMenus();
            menus.PopupComponent = DBViewActivityList;
            QAction tagged;
            tagged.setProperty("tag", Tag);
            menus.mnuAsXLSClick(&tagged);
        };
    };
    exportEntry("mnuAsXLS", QStringLiteral("as XLS"), spreadsheet(0));
    exportEntry("mnuAsXLSX", QStringLiteral("as XLSX"), spreadsheet(5));
    exportEntry("mnuAsHTML", QStringLiteral("as HTML"), onList(&core::TGoToMenus::mnuAsHTMLClick));
    exportEntry("mnuAsXML", QStringLiteral("as XML"), onList(&core::TGoToMenus::mnuAsXMLClick));
    exportEntry("mnuAsCSV", QStringLiteral("as CSV"), onList(&core::TGoToMenus::mnuAsCSVClick));
}

// ------------------------------------------------------------ IActivityCentre

QString TfrmActivityCentre::companyType() const
{
    return cbxCompanyType->currentText();
}

QString TfrmActivityCentre::companyName() const
{
    return edtCompanyName->text().trimmed();
}

// Empty for types without a status box, even though that box may still hold the choices of the
// area selected before.
QString TfrmActivityCentre::statusChoice() const
{
    return isAreaType(companyType()) ? cbxCompanyStatus->currentText() : QString();
}

QDate TfrmActivityCentre::dateFrom() const
{
    return dteDateFrom->typedValue().toDate();
}

QDate TfrmActivityCentre::dateTo() const
{
    return dteDateTo->typedValue().toDate();
}

// Sets the date without sending dateChanged, which would otherwise reach selectionChanged and
// clear the list.
void TfrmActivityCentre::setDateFrom(const QDate &Date)
{
    const QSignalBlocker block(dteDateFrom);
    dteDateFrom->setTypedValue(Date);
}

void TfrmActivityCentre::setDateTo(const QDate &Date)
{
    const QSignalBlocker block(dteDateTo);
    dteDateTo->setTypedValue(Date);
}

// The site counts only while its box is ticked. A name left behind in an unticked box is kept for
// the user but not used for the list.
QString TfrmActivityCentre::siteName() const
{
    return chbxSite->isChecked() ? edtSite->text().trimmed() : QString();
}

// Gives an empty value when the list is closed, has no rows or lacks the field, so callers need no
// test of their own before reading.
QVariant TfrmActivityCentre::currentValue(const QString &Field) const
{
    if (!qryActivityList_->isActive() || qryActivityList_->isEmpty())
        return {};
    db::Field *f = qryActivityList_->findField(Field);
    return f ? f->value() : QVariant();
}

void TfrmActivityCentre::refreshList()
{
    refreshClicked();
}

void TfrmActivityCentre::refreshKeepingRow()
{
    // The key must be read before the refresh, which closes the list. The refresh may also stop at
    // a wrong company or date, hence the test that the list is open before looking for the row.
    const QString key = trimmedText(currentValue(QStringLiteral("UNIQUEID")));
    refreshClicked();
    if (!key.isEmpty() && qryActivityList_->isActive())
        common::LocateDataSourceByKey(qryActivityList_, QStringLiteral("UNIQUEID"), key);
}

void TfrmActivityCentre::showAssetRelationship(const QString &AssetName)
{
    // Run as one busy step. The ClearActivityList at the end of ApplyCompanyType is held off by
    // m_busy, so the old list stays open and its current row can still be read below.
    setListControlsBusy([&] {
        applyModeControls(kRelationship);
        lblActivityType->hide();
        cbxActivityType->hide();
        lblActivityID->hide();
        edtActivityID->hide();
        cbxCompanyType->setCurrentText(kCtCustomerAsset);
        ApplyCompanyType();
        edtCompanyName->setText(AssetName);
    });
    // Remembered for a later step back, not for the opening that follows: OpenActivityList uses
    // the key only when ApplyNavigationHistory has asked for it.
    m_reselectKey = trimmedText(currentValue(QStringLiteral("UNIQUEID")));
    OpenActivityList();
}

void TfrmActivityCentre::showMessageLine(const QString &Text)
{
    lblMessageLine->setText(Text);
    lblMessageLine->setVisible(!Text.isEmpty());
}

void TfrmActivityCentre::setPriorityState(bool Shown, bool IsPriority)
{
    m_actions->setPriorityState(Shown, IsPriority);
}

// ------------------------------------------------------------ showing and closing

void TfrmActivityCentre::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // Qt sends a show event each time the window is shown again. Running formShow once keeps later
    // ones from resetting the dates, the company type and the history.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { formShow(); });
}

void TfrmActivityCentre::formShow()
{
    // Switched by hand rather than with a scope, because it must be off again before
    // ApplyCompanyType and modeChanged below. Both end in ClearActivityList, which does nothing
    // while the flag is set.
    m_busy = true;
    if (core::IsDarkSkin())
        for (QCheckBox *box : {chbxSite, chbxPendingEvents})
            box->setStyleSheet(QStringLiteral("color: white"));
    // With DAYSBACK at 30, a screen opened on 31 March starts its range on 1 March.
    setDateFrom(QDate::currentDate().addDays(-core::GetSQLFieldAsInteger(QStringLiteral("OPCENTRERULES"),
                                                                          QStringLiteral("DAYSBACK"))));
    setDateTo(QDate::currentDate());
    m_preview->forgetPreparedType();
    m_preview->hideAllPages();
    btnBack->setEnabled(false);
    common::FitFormToWorkArea(this);
    const QString preferred = crmSettings().DefaultOCCompanyType.trimmed();
    {
        const QSignalBlocker typeBlock(cbxCompanyType);
        const QSignalBlocker modeBlock(cbxMode);
        // A preferred type that is empty or not in the box gives -1, and the first type is taken
        // instead.
        const int at = preferred.isEmpty() ? -1 : cbxCompanyType->findText(preferred);
        cbxCompanyType->setCurrentIndex(at >= 0 ? at : 0);
        cbxMode->setCurrentIndex(0);
    }
    m_busy = false;
    // The two boxes were set with their signals blocked, so the work their handlers would have
    // done is called for here: first the type, then the mode.
    ApplyCompanyType();
    modeChanged();
    m_actions->setDocumentCaptions();
    // Answering an e-mail needs the user's mail client: checked on showing.
    bool outlookUsable = true;
    CheckOutlookAvailable(outlookUsable);
    m_preview->setReplyCommandsUsable(outlookUsable);
    restoreLayouts();
    m_preview->loadRules();
    // Every opening starts a new history.
    common::ClearActivityHistory(false, QDateTime());
    openHistory();
    // The list waits for Refresh.
    btnRefresh->setChecked(true);
}

void TfrmActivityCentre::closeEvent(QCloseEvent *event)
{
    // Done before the base class decides, so the report stops even if the closing is then refused.
    // The layouts further down are saved only for a closing that was accepted.
    core::RunHandler([this] { m_preview->stopReport(); });
    TScreenForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    core::RunHandler([this] { saveLayouts(); });
}

void TfrmActivityCentre::changeEvent(QEvent *event)
{
    TScreenForm::changeEvent(event);
    // The flag asks for a single refresh. It is cleared before anything else happens, also when
    // the list is closed, so that ordinary switching between windows does not reload the list.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_reactivationRefresh)
        return;
    m_reactivationRefresh = false;
    if (!qryActivityList_->isActive())
        return;
    // Back from a screen an action opened: the list as it is now, on the
    // same row.
    QTimer::singleShot(0, this, [this] { core::RunHandler([this] { refreshKeepingRow(); }); });
}

bool TfrmActivityCentre::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the grid does not go on to handle the same request.
    if (event->type() == QEvent::ContextMenu
        && (watched == DBViewActivityList || watched == DBViewActivityList->viewport())) {
        pmnuActivityList->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (watched == edtQuickSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // In the quick search box Ctrl+C clears the search instead of copying. The modifiers must
        // match exactly, so Ctrl+Shift+C goes on to the box as usual.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            core::RunHandler([this] { clearQuickSearch(); });
            return true;
        }
    }
    return TScreenForm::eventFilter(watched, event);
}

QList<QPair<ui::TGridDBTableView *, QString>> TfrmActivityCentre::layoutViews() const
{
    // The list, and the preview's grids known by what they list.
    QList<QPair<ui::TGridDBTableView *, QString>> views{{DBViewActivityList, QStringLiteral("OPCentreList")}};
    // A view of the preview is recognised by a part of its object name, in any case, and the first
    // match decides. Renaming such a view or changing a key here cuts it off from the layouts
    // already stored; a view that matches nothing is neither restored nor saved.
    const struct {
        const char *part, *key;
    } keys[] = {{"Contact", "OPCentreContact"},
                {"Asset", "DBViewCustomerAssets"},
                {"Pricing", "OPCentrePricing"},
                {"History", "OPCentreProductHistory"}};
    for (ui::TGridDBTableView *view : m_preview->findChildren<ui::TGridDBTableView *>())
        for (const auto &k : keys)
            if (view->objectName().contains(QLatin1String(k.part), Qt::CaseInsensitive)) {
                views.append({view, QLatin1String(k.key)});
                break;
            }
    return views;
}

void TfrmActivityCentre::restoreLayouts()
{
    for (const auto &[view, key] : layoutViews())
        common::RestoreGridLayout(nullptr, nullptr, view, key);
    // The panels' sizes of this workstation.
    for (QSplitter *splitter : storedSplitters()) {
        const QVariant stored = settings::readValue(settings::Hive::CurrentUser, splitterKey(splitter), QVariant());
        QList<int> sizes;
        for (const QString &part : stored.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            sizes << part.toInt();
        // Sizes are used only when there is one for each panel and all are above zero. For two
        // panels "800,500" is taken, while "800", "800,0" or an unreadable number, which toInt
        // turns into 0, leaves the sizes as they were built.
        if (sizes.size() == splitter->count() && std::all_of(sizes.begin(), sizes.end(), [](int s) { return s > 0; }))
            splitter->setSizes(sizes);
    }
}

// Writes with the same keys restoreLayouts reads. A collapsed panel has the size 0, which
// restoring refuses, so the next opening starts with the built proportions instead.
void TfrmActivityCentre::saveLayouts()
{
    for (const auto &[view, key] : layoutViews())
        common::SaveGridLayout(nullptr, nullptr, view, key);
    for (QSplitter *splitter : storedSplitters()) {
        QStringList sizes;
        for (int size : splitter->sizes())
            sizes << QString::number(size);
        settings::writeValue(settings::Hive::CurrentUser, splitterKey(splitter), sizes.join(QLatin1Char(',')));
    }
}

QList<QSplitter *> TfrmActivityCentre::storedSplitters() const
{
    // The preview beside the list, and the drill-down panels of the
    // key-figure pages.
    QList<QSplitter *> splitters{splMain};
    // A splitter without an object name is left out, because the name is the last part of its
    // settings key and nameless ones would overwrite each other.
    for (QSplitter *s : pcMain->findChildren<QSplitter *>())
        if (!s->objectName().isEmpty())
            splitters << s;
    return splitters;
}

QString TfrmActivityCentre::splitterKey(const QSplitter *Splitter) const
{
    return QStringLiteral("\\SOFTWARE\\Tarvane\\") + kCentreStoreName + QStringLiteral("\\") + Splitter->objectName();
}

// ------------------------------------------------------------ the selection bar

void TfrmActivityCentre::setListControlsBusy(const std::function<void()> &Work)
{
    const FlagScope busy(m_busy);
    Work();
}

void TfrmActivityCentre::setControlsQuietly(const std::function<void()> &Work)
{
    // Neither the selection handlers nor the mode's handler run.
    const FlagScope history(m_applyingHistory);
    setListControlsBusy(Work);
}

// Gives "Relationship List", for example. While another page is on top nothing changes, as the
// title there belongs to that page.
void TfrmActivityCentre::showModeTitle()
{
    if (pcMain->currentWidget() == tsList)
        lblTitle->setText(cbxMode->currentText() + QStringLiteral(" List"));
}

void TfrmActivityCentre::loadActivityTypes(const QString &CompanyType)
{
    QStringList types{kAll};
    db::Query q(&core::companyDatabase(), core::companyReadTransaction());
    q.setSql(QStringLiteral("select distinct ACTIVITYTYPE from OPCENTREACTIVITIES where COMPANYTYPE = :C "
                            "order by ACTIVITYTYPE"));
    q.setParam(QStringLiteral("C"), CompanyType);
    q.execute();
    while (q.next())
        types << trimmedText(q.value(0));
    // Emptying and refilling the box changes its index, which would otherwise run
    // activityTypeChanged and clear the id box and the list.
    const QSignalBlocker block(cbxActivityType);
    cbxActivityType->clear();
    cbxActivityType->addItems(types);
    cbxActivityType->setCurrentIndex(0);
}

void TfrmActivityCentre::loadCompanyNames()
{
    const CompanyTable t = companyTableOf(companyType());
    if (t.table.isEmpty()) {
        edtCompanyName->setLookupItems({});
        return;
    }
    QStringList names;
    db::Query q(&core::companyDatabase(), core::companyReadTransaction());
    // Only the fixed names from companyTableOf go into this SQL. Records without a status count as
    // active thanks to the coalesce, and assets, which have no status column here, are all
    // offered.
    q.setSql(QStringLiteral("select ") + t.key + QStringLiteral(" from ") + t.table
             + (t.status.isEmpty() ? QString() : QStringLiteral(" where coalesce(") + t.status + QStringLiteral(",'')<>'InActive'"))
             + QStringLiteral(" order by ") + t.key);
    q.execute();
    while (q.next())
        names << trimmedText(q.value(0));
    edtCompanyName->setLookupItems(names);
}

void TfrmActivityCentre::DoLookupTextAddedCustomer()
{
    core::RunHandler([this] {
        if (companyType() == kCtCustomer)
            loadCompanyNames();
    });
}

// Fits the screen to the chosen type: everything is first set to the common case, and the branches
// then take away or fill what differs, so nothing hidden for the former type stays hidden. It may
// run inside a caller's busy scope; the final clearing is then skipped and left to that caller.
void TfrmActivityCentre::ApplyCompanyType()
{
    const QString type = companyType();
    setListControlsBusy([&] {
        m_actions->applyCompanyType(type);
        m_actions->releaseGroup();
        m_kpis->setPagesVisible(true);
        edtCompanyName->setEnabled(true);
        acShowRelationship->setVisible(true);
        acSetToActivityMode->setVisible(true);
        acDeleteEmail->setVisible(type == kCtUnassignedEmails);
        // Mail to the company's own address: for one customer or supplier and the areas that
        // sell or buy.
        acCreateExternalEmail->setVisible(type == kCtCustomer || type == kCtSupplier || type == kCtSales ||
                                          type == kCtJobs || type == kCtPurchasing);
        if (m_actions->acCreateNote)
            m_actions->acCreateNote->setVisible(true);
        if (m_actions->acCreateTicket)
            m_actions->acCreateTicket->setVisible(true);
        if (m_actions->acUpdateToActioned)
            m_actions->acUpdateToActioned->setVisible(false);

        const bool area = isAreaType(type);
        edtCompanyName->setVisible(!area);
        cbxCompanyStatus->setVisible(area);
        if (isOneRecordType(type)) {
            edtCompanyName->clear();
            loadCompanyNames();
            loadActivityTypes(type);
        } else if (area) {
            edtCompanyName->clear();
            {
                const QSignalBlocker block(cbxCompanyStatus);
                cbxCompanyStatus->clear();
                cbxCompanyStatus->addItems(statusChoicesOf(type));
                cbxCompanyStatus->setCurrentIndex(0);
            }
            if (type == kCtManufacturing)
                loadActivityTypes(type);
        } else if (type == kCtUnassignedEmails || type == kCtToDo) {
            edtCompanyName->clear();
            edtCompanyName->setEnabled(false);
            edtCompanyName->setLookupItems({});
            m_kpis->setPagesVisible(false);
            acShowRelationship->setVisible(false);
            acSetToActivityMode->setVisible(false);
            if (m_actions->acCreateNote)
                m_actions->acCreateNote->setVisible(false);
            if (m_actions->acCreateTicket)
                m_actions->acCreateTicket->setVisible(false);
            if (m_actions->acUpdateToActioned)
                m_actions->acUpdateToActioned->setVisible(type == kCtToDo);
        }
        lblCompany->setText(area ? QStringLiteral("Status") : QStringLiteral("Company"));
        // Keeps companyChanged from taking the text set here for a change made by the user.
        m_lastCompanyText = edtCompanyName->text();
    });
    // Outside the busy step, since ClearActivityList returns at once while the flag is set.
    ClearActivityList();
}

// Typing and choosing a name may both report the same text. Comparing with the last one seen lets
// the first report release the group and clear the list, and makes the second do nothing.
void TfrmActivityCentre::companyChanged()
{
    if (edtCompanyName->text() == m_lastCompanyText)
        return;
    m_lastCompanyText = edtCompanyName->text();
    m_actions->releaseGroup();
    ClearActivityList();
}

void TfrmActivityCentre::selectionChanged()
{
    if (m_busy)
        return;
    core::RunHandler([this] { ClearActivityList(); });
}

// The id belongs to the former activity type and would name a wrong document or none under the new
// one.
void TfrmActivityCentre::activityTypeChanged()
{
    setListControlsBusy([this] { edtActivityID->clear(); });
    ClearActivityList();
}

// Activity mode needs none of the extra boxes, Relationship shows the type and the id, and Search
// the type and the search value, with the Search button in place of Refresh. The mode is passed in
// because callers may run this before the mode box is set.
void TfrmActivityCentre::applyModeControls(const QString &Mode)
{
    const bool relationship = Mode == kRelationship;
    const bool search = Mode == kSearch;
    lblActivityType->setVisible(relationship || search);
    cbxActivityType->setVisible(relationship || search);
    lblActivityID->setVisible(relationship);
    edtActivityID->setVisible(relationship);
    lblSearchValue->setVisible(search);
    edtSearchValue->setVisible(search);
    btnRefresh->setVisible(!search);
    btnSearch->setVisible(search);
}

void TfrmActivityCentre::modeChanged()
{
    const QString mode = cbxMode->currentText();
    showModeTitle();
    applyModeControls(mode);
    m_lastMode = mode;
    ClearActivityList();
}

// Checks the typed company and puts either its stored spelling or the "does not exist" text into
// the box. Returns false only for a name that was not found; an empty box or a type without a
// master table passes.
bool TfrmActivityCentre::validateCompany()
{
    const CompanyTable t = companyTableOf(companyType());
    const QString typed = edtCompanyName->text().trimmed();
    if (t.table.isEmpty() || typed.isEmpty())
        return true;
    const QString &missing = t.missing;
    // The error text left by an earlier check is refused without searching for it, so a refresh
    // does not run until the user has typed another name.
    if (typed == missing)
        return false;
    bool ok = common::RecordExists(t.table, t.key, typed);
    QString stored = typed;
    if (ok)
        stored = core::GetKeyAsStored(t.table, t.key, typed, false);
    const QString shown = ok ? stored : missing;
    // When the box already shows the right text nothing is touched, and leaving it keeps the open
    // list. The comparison uses the untrimmed text, so blanks around a name are tidied away too.
    if (shown != edtCompanyName->text()) {
        edtCompanyName->setText(shown);
        companyChanged();
    }
    return ok;
}

// Checks the id against the table of the activity's kind and shows the stored number or the "does
// not exist" text. Types without such a table, "All" among them unless it is set up as a type,
// leave the id as typed.
void TfrmActivityCentre::validateActivityId()
{
    const QString typed = edtActivityID->text().trimmed();
    if (typed.isEmpty())
        return;
    const KindDocuments *k = documentsOfKind(ActivityKindOf(cbxActivityType->currentText(), companyType()));
    if (!k || typed == QLatin1String(k->missing))
        return;
    const QString table = QLatin1String(k->table), key = QLatin1String(k->key);
    QString shown = QLatin1String(k->missing);
    if (k->integerKey) {
        bool number = false;
        const qlonglong id = typed.toLongLong(&number);
        // Text that is no number, or is too large for 64 bits, fails the conversion and is
        // reported as missing without a query.
        if (number && common::RecordExists(table, key, QString::number(id), true))
            shown = QString::number(id);
    } else {
        // Sales invoices share their table with other documents, told apart by INVOICEORCREDIT, so
        // the number of a credit must not pass as an invoice.
        const bool found = QLatin1String(k->kind) == QLatin1String("Sales Invoice")
            ? common::RecordExistsWhere(table, key, typed, QStringLiteral("INVOICEORCREDIT='Invoice'"))
            : common::RecordExists(table, key, typed);
        if (found)
            shown = core::GetKeyAsStored(table, key, typed, false);
    }
    if (shown != edtActivityID->text()) {
        edtActivityID->setText(shown);
        ClearActivityList();
    }
}

void TfrmActivityCentre::pickCompany()
{
    const QString type = companyType();
    QString chosen;
    if (type == kCtCustomer)
        common::LookupRecordByIndex(
            1015, QStringLiteral("CUSTOMERMASTER"),
            QStringLiteral("CUSTOMER,PRIMARYCONTACT,CUSTOMERADDRESS1,CUSTOMERPHONE,CUSTOMERFAX,CUSTOMEREMAIL,"
                           "CUSTOMERTYPE,CUSTOMERREGIONCODE,CUSTOMERPOSTALCODE,MEMBERSHIPNUMBER"),
            QString(),
            QStringLiteral("Customer Name,Contact,Address 1,Phone,Fax,Email,Customer Type,Region,Postal Code,"
                           "Membership Number,"),
            QStringLiteral("CUSTOMER"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Customer"), QString(),
            QStringLiteral("CUSTOMERSTATUS<>'InActive'"), QStringLiteral("CUSTOMER"), QString(), QString(), QString(),
            chosen);
    else if (type == kCtSupplier)
        common::LookupRecordByIndex(
            1001, QStringLiteral("SUPPLIERMASTER"),
            QStringLiteral("SUPPLIER,PRIMARYCONTACT,SUPPLIERPHONE,SUPPLIERFAX,SUPPLIEREMAIL,SUPPLIERTYPE,"
                           "SUPPLIERREGIONCODE,SUPPLIERPOSTALCODE"),
            QString(), QStringLiteral("Supplier Name,Contact,Phone,Fax,Email,Supplier Type,Region,Postal Code,"),
            QStringLiteral("SUPPLIER"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Supplier"), QString(),
            QStringLiteral("SUPPLIERSTATUS<>'InActive'"), QStringLiteral("SUPPLIER"), QString(), QString(), QString(),
            chosen);
    else if (type == kCtCustomerAsset)
        common::LookupRecordByIndex(
            1055, QStringLiteral("CUSTOMERASSETMASTER"),
            QStringLiteral("CUSTASSETNAME,CUSTASSETSTATUS,CUSTASSETDESCRIPTION,CUSTOMER"), QString(),
            QStringLiteral("Asset Name,Status,Description,Customer,"), QStringLiteral("CUSTASSETNAME"),
            QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select Customer Asset"), QString(), QString(),
            QStringLiteral("CUSTASSETNAME"), QString(), QString(), QString(), chosen);
    else
        return;
    // Nothing was chosen, so the selection and the open list stay as they are.
    if (chosen.isEmpty())
        return;
    edtCompanyName->setText(chosen);
    companyChanged();
}

// Opens the master by its registered routine name, so this code needs no knowledge of those
// screens. Area types, "To Do" and "Un-Assigned Emails" have no master, and the button does
// nothing for them.
void TfrmActivityCentre::openCompanyMaster()
{
    const QString type = companyType();
    if (type == kCtCustomer)
        core::CallOpenRoutine(QStringLiteral("ShowCustomerMaster"),
                              {companyName(), false, QVariant::fromValue<QObject *>(this)});
    else if (type == kCtSupplier)
        core::CallOpenRoutine(QStringLiteral("ShowSupplierMaster"), {companyName()});
    else if (type == kCtCustomerAsset)
        core::CallOpenRoutine(QStringLiteral("ShowCustomerAssets"), {QString(), companyName()});
}

void TfrmActivityCentre::pickActivityId()
{
    const KindDocuments *k = documentsOfKind(ActivityKindOf(cbxActivityType->currentText(), companyType()));
    if (!k)
        return;
    // Joins the fixed condition with the company test. For a sales order this gives
    // coalesce(ORDERSTATUS,'')<>'Lost' and CUSTOMER = :COMPANY; a purchase order has no fixed
    // condition and starts directly with SUPPLIER = :COMPANY.
    QString where = QLatin1String(k->condition);
    core::SqlParams params;
    const auto also = [&where](const QString &Test) {
        where = where.isEmpty() ? Test : where + QStringLiteral(" and ") + Test;
    };
    // Call tickets have no company column in the table above, since a ticket may belong to
    // different company types. They are narrowed by type and name together.
    if (k->companyColumn) {
        also(QLatin1String(k->companyColumn) + QStringLiteral(" = :COMPANY"));
        params.insert(QStringLiteral("COMPANY"), companyName());
    } else {
        also(QStringLiteral("COMPANYTYPE = :COMPANYTYPE and COMPANYNAME = :COMPANY"));
        params.insert(QStringLiteral("COMPANYTYPE"), companyType());
        params.insert(QStringLiteral("COMPANY"), companyName());
    }
    QString chosen;
    const QString key = QLatin1String(k->key);
    common::LookupRecord(QLatin1String(k->table), key + QStringLiteral(",SYSUNIQUEID"), QStringLiteral("T,F,"),
                         QStringLiteral("Number,ID,"), key, QStringLiteral("SYSUNIQUEID"),
                         QLatin1String(k->title), QString(), where, key, QString(), QString(), QString(), -1, chosen,
                         params);
    if (chosen.isEmpty())
        return;
    edtActivityID->setText(chosen);
    ClearActivityList();
}

void TfrmActivityCentre::pickSite()
{
    QString chosen;
    common::LookupRecordByIndex(1018, QStringLiteral("COMPANYADDRESSES"),
                                QStringLiteral("SITENAME,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3"),
                                QString(), QStringLiteral("Site Name,Address 1,Address 2,Address 3,"),
                                QStringLiteral("SITENAME"), QStringLiteral("SYSUNIQUEID"),
                                QStringLiteral("Select a Company Address"), QString(), QString(),
                                QStringLiteral("SITENAME"), QString(), QString(), QString(), chosen);
    if (chosen.isEmpty())
        return;
    edtSite->setText(chosen);
    selectionChanged();
}

// ------------------------------------------------------------ the list

void TfrmActivityCentre::ClearActivityList()
{
    // This guard lets ApplyCompanyType and the history run as one batch. Whoever sets m_busy must
    // clear or reopen the list when done.
    if (m_busy)
        return;
    if (auto *dock = findChild<QWidget *>(objectName() + QStringLiteral("FilterDock")))
        dock->hide();
    m_preview->hideAllPages();
    showMessageLine(QString());
    btnBack->setEnabled(false);
    m_preview->closeInquiry();
    qryActivityList_->close();
    // The quick search's condition lives on the dataset, so it has to go together with the text in
    // its box; otherwise the next list would be narrowed with nothing on screen to show why.
    qryActivityList_->clearConditions();
    edtQuickSearch->clear();
    // The bar is looked up by name and may be absent or empty. Its first filter is switched on
    // again, so that the bar agrees with the conditions just removed.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("ScreenFilterBar")))
        if (!bar->actions().isEmpty())
            bar->actions().first()->setChecked(true);
    m_actions->resetBalances();
    // Without this, Print would still treat the closed list's last row as current and could go to
    // the e-mail page.
    m_currentKind.clear();
    btnRefresh->setChecked(true);
    btnSearch->setChecked(true);
    pcMain->setCurrentWidget(tsList);
}

// The procedure has a single parameter for the company, and for the area types it carries the
// status choice, such as "[Jobs - All Statuses]", instead.
QString TfrmActivityCentre::passedCompanyName() const
{
    const QString type = companyType();
    if (isAreaType(type))
        return cbxCompanyStatus->currentText();
    if (isOneRecordType(type) || type == kCtUnassignedEmails || type == kCtToDo)
        return edtCompanyName->text();
    return {};
}

// The id and the search value share one parameter of the procedure and one column of the history;
// the mode tells which of them is meant.
QString TfrmActivityCentre::passedActivityId() const
{
    return cbxMode->currentText() == kSearch ? edtSearchValue->text() : edtActivityID->text();
}

// The path of the buttons, F5 and the history. The checks come first because they may clear the
// list or stop the refresh: a company that does not exist or a date that cannot be accepted leaves
// the list unopened and the button pressed in.
void TfrmActivityCentre::refreshClicked()
{
    // What the user typed last is checked as leaving the box would.
    if (!validateCompany())
        return;
    validateActivityId();
    for (ui::TTypedDateTimeEdit *d : {dteDateFrom, dteDateTo})
        if (!d->acceptTypedValue())
            return;
    btnRefresh->setChecked(false);
    OpenActivityList();
}

// Opens the list for the selection as it stands, without checking it; refreshClicked does that.
// showRelationship and setToActivityMode come here directly. Everything after the opening depends
// on the new rows, so the order below matters.
void TfrmActivityCentre::OpenActivityList()
{
    if (!m_busy) {
        DBViewActivityList->clearFilter();
        qryActivityList_->close();
        qryActivityList_->setParam(QStringLiteral("COMPANYTYPE"), companyType());
        const QString type = companyType();
        const bool known = ActivityCompanyTypes().contains(type);
        qryActivityList_->setParam(QStringLiteral("COMPANYNAME"), known ? QVariant(passedCompanyName()) : QVariant());
        qryActivityList_->setParam(QStringLiteral("ACTIVITYMODE"), cbxMode->currentText());
        qryActivityList_->setParam(QStringLiteral("PASSEDACTIVITYTYPE"), cbxActivityType->currentText());
        qryActivityList_->setParam(QStringLiteral("PASSEDACTIVITYID"), passedActivityId());
        qryActivityList_->setParam(QStringLiteral("DATEFROM"), dateFrom());
        qryActivityList_->setParam(QStringLiteral("DATETO"), dateTo());
        qryActivityList_->setParam(QStringLiteral("PENDINGEVENTS"), chbxPendingEvents->isChecked() ? 1 : 0);
        qryActivityList_->setParam(QStringLiteral("PRIORITYNOTES"), m_actions->priorityNotesValue());
        const QString site = siteName();
        // No site is passed as null, not as empty text, so the procedure can tell "no site chosen"
        // from a name.
        qryActivityList_->setParam(QStringLiteral("PASSEDSITE"), site.isEmpty() ? QVariant() : QVariant(site));
        // The preview follows once the list is open, not row by row as it
        // fills.
        m_opening = true;
        // If the opening fails, m_opening must still be cleared, or the row handlers would ignore
        // every later row. The error then goes on to the caller's handler, and no history row is
        // written.
        try {
            qryActivityList_->open();
        } catch (...) {
            m_opening = false;
            throw;
        }
        m_opening = false;
    }
    // Going back returns to the row the user left. showRelationship stored its key, and
    // ApplyNavigationHistory has set the request; an ordinary refresh sets no request and so
    // leaves the key waiting.
    if (m_reselectRequested && !m_reselectKey.isEmpty()) {
        common::LocateDataSourceByKey(qryActivityList_, QStringLiteral("UNIQUEID"), m_reselectKey);
        m_reselectKey.clear();
    }
    m_reselectRequested = false;
    // Written once the list has opened, then read again, so that the selection now on screen is
    // row 0 and "Back" knows whether one came before it.
    AddNavigationHistory();
    openHistory();
    // The amount columns are hidden while the list shows priority notes and come back with the
    // next ordinary list.
    const bool priorityNotes = m_actions->priorityNotesValue() == 1;
    for (const char *money : {"ACTIVITYBALANCE", "ACTIVITYVALUE"})
        DBViewActivityList->columnByFieldName(QLatin1String(money))->setVisible(!priorityNotes);
    DBViewActivityList->columnsChanged();
    if (DBViewActivityList->isVisible() && DBViewActivityList->isEnabled())
        DBViewActivityList->setFocus();
    m_actions->listOpened();
    applyScreenFilterBar();
    // The row handlers were silent during the opening, so the kind and the preview are set here
    // for the row the list came to rest on.
    listRowChanged();
    m_preview->listOpened();
    btnSearch->setChecked(false);
}

void TfrmActivityCentre::listRowChanged()
{
    if (!qryActivityList_->isActive())
        return;
    // Set before the preview is shown and the menu adjusted, as the lines below and the Print
    // command go by it. The row's own company type is used, because a list may hold rows of other
    // types than the one selected.
    m_currentKind = ActivityKindOf(trimmedText(currentValue(QStringLiteral("ACTIVITYTYPE"))),
                                   trimmedText(currentValue(QStringLiteral("ACTIVITYCOMPANYTYPE"))));
    m_preview->ShowActivityPreview();
    acAssignEmail->setVisible(m_currentKind == QLatin1String("Email"));
    // Asked after ShowActivityPreview, so that the e-mail page already stands on this row and the
    // caption fits it.
    if (m_currentKind == QLatin1String("Email"))
        acAssignEmail->setText(AssignEmailCaption(m_preview->emailPage()->isAssigned()));
}

void TfrmActivityCentre::applyScreenFilterBar()
{
    auto *bar = findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    if (!bar)
        return;
    // Customer 1 … Manufacturing 4, Sales 5, Jobs 6, Purchasing 7.
    static const QStringList areaOrder = {kCtCustomer, kCtSupplier, kCtCustomerAsset, kCtManufacturing,
                                          kCtSales,    kCtJobs,     kCtPurchasing};
    // The filters carry these numbers in their "tag". Jobs is at index 5 and gives 6; "To Do" is
    // not in the list, so -1 gives 0, no filter matches and the dock is hidden.
    const int wanted = int(areaOrder.indexOf(companyType())) + 1;
    bool any = false;
    for (QAction *a : bar->actions()) {
        if (a->text() == kAll) {
            a->setVisible(false);
            continue;
        }
        const bool match = wanted > 0 && a->property("tag").toInt() == wanted;
        a->setVisible(match);
        any = any || match;
    }
    if (QWidget *dock = bar->parentWidget())
        dock->setVisible(any);
}

// ------------------------------------------------------------ history

void TfrmActivityCentre::AddNavigationHistory()
{
    db::Database &database = core::companyDatabase();
    const bool search = cbxMode->currentText() == kSearch;
    const QVariantMap params{
        {QStringLiteral("COMPANYTYPE"), companyType()},
        // The company box itself, also for the area types.
        {QStringLiteral("COMPANYNAME"), edtCompanyName->text()},
        {QStringLiteral("ACTIVITYMODE"), cbxMode->currentText()},
        {QStringLiteral("PASSEDACTIVITYTYPE"), cbxActivityType->currentText()},
        {QStringLiteral("PASSEDACTIVITYID"), search ? edtSearchValue->text() : edtActivityID->text()},
        {QStringLiteral("DATEFROM"), QDateTime(dateFrom(), QTime(0, 0))},
        {QStringLiteral("DATETO"), QDateTime(dateTo(), QTime(0, 0))},
        {QStringLiteral("PENDINGEVENTS"), chbxPendingEvents->isChecked() ? 1 : 0},
        {QStringLiteral("PASSEDSITENAME"), chbxSite->isChecked() ? edtSite->text() : QString()}};
    // The row is saved in a transaction of its own, apart from the shared one used for reading.
    // User, time and unique id are not among the inserted columns although openHistory filters and
    // sorts by them, so the database has to fill them in.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into OPCENTREHISTORY (COMPANYTYPE, COMPANYNAME, ACTIVITYMODE, "
                                   "PASSEDACTIVITYTYPE, PASSEDACTIVITYID, DATEFROM, DATETO, PENDINGEVENTS, "
                                   "PASSEDSITENAME) values (:COMPANYTYPE, :COMPANYNAME, :ACTIVITYMODE, "
                                   ":PASSEDACTIVITYTYPE, :PASSEDACTIVITYID, :DATEFROM, :DATETO, :PENDINGEVENTS, "
                                   ":PASSEDSITENAME)"),
                    params, &t);
    });
}

void TfrmActivityCentre::openHistory()
{
    qryNavigationHistory_->close();
    qryNavigationHistory_->setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
    qryNavigationHistory_->open();
    // The newest row is the list shown: Back needs one before it.
    btnBack->setEnabled(qryNavigationHistory_->recordCount() > 1);
}

// Row 1 is the selection before the one on screen. With C, B and A in the history, C being newest,
// "Back" applies B; the rows from B on are removed and the refresh writes B anew, leaving B and A.
void TfrmActivityCentre::goBack()
{
    if (!qryNavigationHistory_->isActive())
        openHistory();
    if (qryNavigationHistory_->recordCount() < 2) {
        btnBack->setEnabled(false);
        return;
    }
    applyHistoryRow(1);
}

void TfrmActivityCentre::applyHistoryRow(int Row)
{
    if (!qryNavigationHistory_->isActive() || Row < 0 || Row >= qryNavigationHistory_->recordCount())
        return;
    // The time is read from this row now, because the clearing below removes it from the table and
    // the refresh reloads the dataset.
    qryNavigationHistory_->moveTo(Row);
    const QDateTime from = qryNavigationHistory_->fieldByName(QStringLiteral("SYSDATECREATED")).asDateTime();
    ApplyNavigationHistory(Row);
    // The rows from that one on go; the refresh writes it again as the
    // newest, so the history behaves as a stack.
    common::ClearActivityHistory(true, from);
    // The boxes were filled with their handlers held back, so what those would have done follows
    // here by hand: the mode's controls, the clearing and the title, and then the refresh.
    applyModeControls(cbxMode->currentText());
    ClearActivityList();
    showModeTitle();
    refreshClicked();
}

// Fills the selection bar from a history row without opening anything; applyHistoryRow does the
// rest. The handlers are held back throughout, or the first box changed would clear the list and
// empty others.
void TfrmActivityCentre::ApplyNavigationHistory(int Row)
{
    const auto value = [this, Row](const char *Field) {
        return qryNavigationHistory_->valueAt(Row, QLatin1String(Field));
    };
    m_reselectRequested = true;
    setControlsQuietly([&] {
        const int type = cbxCompanyType->findText(trimmedText(value("COMPANYTYPE")));
        if (type >= 0 && type != cbxCompanyType->currentIndex())
            cbxCompanyType->setCurrentIndex(type);
        // Must come before the other boxes are filled, since it empties the company box and
        // reloads the activity types. It is called even when the type is unchanged.
        ApplyCompanyType();
        edtCompanyName->setText(trimmedText(value("COMPANYNAME")));
        m_lastCompanyText = edtCompanyName->text();
        const int mode = cbxMode->findText(trimmedText(value("ACTIVITYMODE")));
        cbxMode->setCurrentIndex(mode >= 0 ? mode : 0);
        const QString activityType = trimmedText(value("PASSEDACTIVITYTYPE"));
        // A type no longer offered is added, because setCurrentText on a box that cannot be edited
        // ignores text it does not contain, and the former selection would be lost.
        if (cbxActivityType->findText(activityType) < 0 && !activityType.isEmpty())
            cbxActivityType->addItem(activityType);
        cbxActivityType->setCurrentText(activityType.isEmpty() ? kAll : activityType);
        const QString id = value("PASSEDACTIVITYID").toString();
        if (cbxMode->currentText() == kSearch) {
            edtSearchValue->setText(id);
            edtActivityID->clear();
        } else {
            edtActivityID->setText(id);
            edtSearchValue->clear();
        }
        setDateFrom(value("DATEFROM").toDate());
        setDateTo(value("DATETO").toDate());
        chbxPendingEvents->setChecked(value("PENDINGEVENTS").toInt() != 0);
        const QString site = trimmedText(value("PASSEDSITENAME"));
        edtSite->setText(site);
        // The history keeps no separate tick: AddNavigationHistory stores an empty name when the
        // box was not ticked, so a name here means it was.
        chbxSite->setChecked(!site.isEmpty());
    });
}

// ------------------------------------------------------------ list commands

void TfrmActivityCentre::showRelationship()
{
    if (!qryActivityList_->isActive() || qryActivityList_->isEmpty())
        return;
    const QString rowType = trimmedText(currentValue(QStringLiteral("ACTIVITYCOMPANYTYPE")));
    const QString rowCompany = trimmedText(currentValue(QStringLiteral("ACTIVITYCOMPANYNAME")));
    const QString activityType = trimmedText(currentValue(QStringLiteral("ACTIVITYTYPE")));
    const QString activityId = trimmedText(currentValue(QStringLiteral("ACTIVITYID")));
    // Kept so that "Back" can return to this row. It has to be read before OpenActivityList closes
    // the list.
    m_reselectKey = trimmedText(currentValue(QStringLiteral("UNIQUEID")));
    setControlsQuietly([&] {
        applyModeControls(kRelationship);
        const int type = cbxCompanyType->findText(rowType);
        // The type is applied again only when it differs, which spares reloading the names and
        // activity types. When it is applied, it empties the company box, so the name has to be
        // set after it.
        if (type >= 0 && type != cbxCompanyType->currentIndex()) {
            cbxCompanyType->setCurrentIndex(type);
            ApplyCompanyType();
        }
        edtCompanyName->setText(rowCompany);
        m_lastCompanyText = rowCompany;
        cbxMode->setCurrentText(kRelationship);
        if (cbxActivityType->findText(activityType) < 0)
            cbxActivityType->addItem(activityType);
        cbxActivityType->setCurrentText(activityType);
        edtActivityID->setText(activityId);
        edtSearchValue->clear();
    });
    showModeTitle();
    OpenActivityList();
}

// Opens the list right away for the same company, whereas choosing the mode in its box clears the
// list and waits for Refresh.
void TfrmActivityCentre::setToActivityMode()
{
    setControlsQuietly([&] {
        applyModeControls(kActivity);
        cbxMode->setCurrentText(kActivity);
    });
    showModeTitle();
    OpenActivityList();
}

// ------------------------------------------------------------ quick search

void TfrmActivityCentre::clearQuickSearch()
{
    edtQuickSearch->clear();
    searchQuickly();
}

void TfrmActivityCentre::searchQuickly()
{
    // Only the list on screen is searched: a cleared list waits for Refresh.
    if (!qryActivityList_->isActive())
        return;
    const QStringList terms = SplitQuickSearchTerms(edtQuickSearch->text());
    QList<SearchedListColumn> columns;
    for (ui::TGridColumn *c : DBViewActivityList->columns()) {
        if (c->fieldName().trimmed().isEmpty())
            continue;
        db::Field *f = qryActivityList_->findField(c->fieldName());
        if (!f)
            continue;
        // Text and whole numbers are searched. Dates, amounts and other field types are left out,
        // so a term such as 2026 does not match a date column.
        switch (f->type()) {
        case db::FieldType::Char:
        case db::FieldType::VarChar:
        case db::FieldType::BlobText:
            columns << SearchedListColumn{f->name(), false};
            break;
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
            columns << SearchedListColumn{f->name(), true};
            break;
        default:
            break;
        }
    }
    const QuickSearchCondition c =
        BuildQuickSearchCondition(columns, terms, core::coreSettings().MultiValueSearchOperator);
    // The dataset is reopened with the parameters OpenActivityList set, so the selection stays the
    // same and only the search changes. No history row is written, which means "Back" does not
    // step through quick searches.
    qryActivityList_->close();
    qryActivityList_->removeCondition(kQuickSearchCondition);
    // Set after the old condition is gone and before the new one is added and opened, so the
    // values belong to the terms now in the box.
    for (auto it = c.params.begin(); it != c.params.end(); ++it)
        qryActivityList_->setParam(it.key(), it.value());
    if (!c.condition.isEmpty())
        qryActivityList_->addCondition(kQuickSearchCondition, c.condition, true);
    qryActivityList_->open();
    // Shows the row the narrowed list came to rest on, also when the search left no row.
    listRowChanged();
}

// ------------------------------------------------------------ open routine

void ShowActivityCentre()
{
    common::OpenScreen<TfrmActivityCentre>(frmActivityCentre);
}

// Makes the screen available under its name, so that other modules can open it through the open
// routines without including this class. Arguments are ignored and an empty value is returned.
void RegisterActivityCentreScreen()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowActivityCentre"), [](const QVariantList &) {
        ShowActivityCentre();
        return QVariant();
    });
}

} // namespace crm
