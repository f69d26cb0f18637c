/*
 * Previews the selected activity row on tabs that come and go with the row's kind and its company.
 * ShowActivityPreview picks the tabs by kind, fills the note, e-mail, document or inquiry at once
 * and brings one forward; the report, pricing and history are read when their tab is in front.
 * listOpened sets up the company's tabs. Three shared fields hold this together: currentKind
 * drives the toolbar and the time line, arranging keeps tab changes made by the code from filling
 * pages, and rowGeneration tells a finished report whether its row is still the one shown.
 */
#include "crm/centre/activitypreview.h"

#include "common/columnproperties.h"
#include "common/currencydisplay.h"
#include "common/datasetlayouts.h"
#include "common/storedselect.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/outputhost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "crm/calls/callservices.h"
#include "crm/calls/ticketindicators.h"
#include "crm/centre/activitycompose.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activityemail.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"
#include "platform/report/preview.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/timeline.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/runner/reportrunner.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolBar>

namespace crm {

namespace {

// These captions are also the keys of Private::pages, so a page is found by the text on its tab.
// kEmail is used a second time as the activity kind of an e-mail; changing it would break that
// comparison as well as the tab.
const QString kInquiry = QStringLiteral("Inquiry");
const QString kReport = QStringLiteral("Report");
const QString kEmail = QStringLiteral("Email");
const QString kNotes = QStringLiteral("Notes");
const QString kDocuments = QStringLiteral("Documents");
const QString kContacts = QStringLiteral("Contacts");
const QString kAssets = QStringLiteral("Assets");
const QString kPricing = QStringLiteral("Pricing");
const QString kHistory = QStringLiteral("History");
const QString kTimeLine = QStringLiteral("Time Line");
const QString kAbout = QStringLiteral("About");

const QString kCustomer = QStringLiteral("Customer");
const QString kSupplier = QStringLiteral("Supplier");
// Put before the path in the document link and cut off again by openDocumentLink, so both must use
// this one constant.
const QString kFilePrefix = QStringLiteral("File: ");

const QString kOpenDocumentQuestion = QStringLiteral("Would you like to open this document?");

// The grey-blue of the header labels.
const QColor kHeaderLabelColour(155, 154, 179);

// A row of level "Company" sorts before other levels, so a company's own title wins over another
// one of the same name.
const QString kInquiryTitleSql = QStringLiteral(
    "select first 1 ANALYSISTITLE from OUTPUTMASTER where OUTPUTNAME = :OUTPUTNAME and OUTPUTTYPE = 4 "
    "order by case when OUTPUTLEVEL = 'Company' then 0 else 1 end");
const QString kNoteSql = QStringLiteral(
    "select HISTORYNOTEREFERENCE, HISTORYNOTEDATE, HISTORYNOTETIME, CALLCLASSIFICATION, CALLSUBCLASS, "
    "FOLLOWUPREQUIRED, FOLLOWUPDATE, HISTORYNOTETYPE, LINKEDTO, PRIORITYNOTE, RECORDEDHISTORYNOTES "
    "from NOTESHISTORYMASTER where SYSUNIQUEID = :SYSUNIQUEID");
const QString kDocumentSql = QStringLiteral(
    "select DOCUMENTNAME, SYSDATECREATED, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, DOCUMENTNOTES "
    "from DOCUMENTMASTER where SYSUNIQUEID = :SYSUNIQUEID");
// Contacts with a null or empty name are left out, so a company with only such contacts has no
// Contacts tab.
const QString kContactsSql = QStringLiteral(
    "select CONTACTNAME, CONTACTTITLE, CONTACTFIRSTNAME, CONTACTLASTNAME, CONTACTPOSITION, CONTACTPHONE, "
    "CONTACTFAX, CONTACTEMAIL, CONTACTMOBILE, SYSUNIQUEID from CONTACTMASTER "
    "where CONTACTTYPE = :COMPANYTYPE and COMPANYLINKEDTO = :COMPANYNAME and CONTACTNAME is not null "
    "and CONTACTNAME <> '' order by CONTACTNAME");
const QString kAssetsSql = QStringLiteral(
    "select CUSTASSETNAME, CUSTASSETDESCRIPTION, CUSTASSETTYPE, CUSTASSETNUMBER, SERVICEZONE, CUSTASSETSTATUS, "
    "SYSUNIQUEID from CUSTOMERASSETMASTER where CUSTOMER = :COMPANYNAME order by CUSTASSETNAME");
const QString kPricingSql =
    QStringLiteral("select * from RETURN_COMPANYPRICERULES(:COMPANYTYPE, :COMPANYNAME)");
const QString kHistorySql =
    QStringLiteral("select * from RETURN_COMPANYPRODUCTHISTORY(:COMPANYTYPE, :COMPANYNAME)");
const QString kTicketActionsSql = QStringLiteral(
    "select ACTIONREQUIREDDATE, ACTIONREQUIREDTIME, ACTIONINDICATORCOLOUR, ACTIONDESCRIPTION, ACTIONFONTCOLOUR, "
    "ACTIONCOLOUR, ACTIONINDICATORPOSITION, ACTIONINDICATORSHAPE, ACTIONINDICATORFIXED, ACTIONCOMPLETED, "
    "SYSUNIQUEID from CALLNOTEACTIONS where TICKETID = :TICKETID "
    "order by STAGESEQUENCE, STAGENAME, ACTIONSEQUENCE");

// Holds bare pointers, so it is meant for string literals, which outlive any column list.
struct ColumnSpec {
    const char *field;
    const char *caption;
};

// The kinds whose "Open" is the main action of their screen.
const struct KindAction {
    const char *kind;
    const char *action;
} kKindActions[] = {
    {"Sales Invoice", "acInvoicing"},           {"Sales Order", "acSalesOrders"},
    {"Job Order", "acJobOrders"},               {"Customer Payment", "acCustomerPayments"},
    {"Customer Deposit", "acCustomerDeposits"}, {"Recurring Invoice", "acRecurringInvoices"},
    {"Purchase Order", "acPurchaseOrders"},     {"Purchase Receipt", "acPurchaseReceipts"},
    {"Purchase Invoice", "acPurchaseInvoice"},  {"Purchase Shipment", "acPurchaseShipments"},
    {"POS", "acPOS"},                           {"Call Ticket", "acCallCentre"},
    {"Sales Delivery", "acSalesDeliveries"},    {"Assembly Order", "acAssemblyOrders"},
};

// The documents whose preview prints them as well as opens them.
const QStringList kPrintedKinds = {QStringLiteral("Sales Invoice"),  QStringLiteral("Sales Order"),
                                   QStringLiteral("Job Order"),      QStringLiteral("Purchase Order"),
                                   QStringLiteral("Sales Delivery"), QStringLiteral("Assembly Order")};
// Together with kPrintedKinds and the e-mail kind, this decides whether the toolbar shows at all.
// A kind in this list gets no Print button.
const QStringList kOpenOnlyKinds = {QStringLiteral("Customer Payment"),  QStringLiteral("Customer Deposit"),
                                    QStringLiteral("Recurring Invoice"), QStringLiteral("Purchase Receipt"),
                                    QStringLiteral("Purchase Invoice"),  QStringLiteral("Purchase Shipment"),
                                    QStringLiteral("Call Ticket")};

// "Open" follows the rights of the main screen: it is allowed just when that screen's action
// exists and is enabled. An unlisted kind, a missing data module or an unknown action name all
// give false.
bool mayRunMainAction(const QString &Kind)
{
    for (const KindAction &k : kKindActions)
        if (Kind == QLatin1String(k.kind)) {
            core::TdmModule *dm = core::dmModule();
            ui::TAction *action = dm && dm->MainActions ? dm->MainActions->find(QLatin1String(k.action)) : nullptr;
            return action && action->isEnabled();
        }
    return false;
}

// Label and value are both escaped, so a stored text such as "A < B & C" reads as written and is
// not taken for markup.
QString htmlLabelLine(const QString &Label, const QString &Value)
{
    return QStringLiteral("<font color=\"%1\">%2</font> %3<br>")
        .arg(kHeaderLabelColour.name(), Label.toHtmlEscaped(), Value.toHtmlEscaped());
}

// Opens a div that the caller must close after its last line, as showNote and showDocument do.
QString headerStart(const QString &Title)
{
    return QStringLiteral("<div style=\"font-family: 'MS Sans Serif';\"><b style=\"font-size: large;\">%1</b><br>")
        .arg(Title.toHtmlEscaped());
}

// Null or unreadable values give an empty text, so the label stands alone in the header.
QString dateText(const QVariant &Value)
{
    const QDate d = Value.toDate();
    return d.isValid() ? d.toString(ui::dateDisplayFormat()) : QString();
}

QString timeText(const QVariant &Value)
{
    const QTime t = Value.toTime();
    return t.isValid() ? t.toString(ui::timeDisplayFormat()) : QString();
}

// Three outcomes: null is blank, 0 is "False", any other number is "True".
QString yesNo(const QVariant &Value)
{
    return Value.isNull() ? QString() : (Value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False"));
}

// A row of one select on the company database by its named parameters;
// empty when there is none.
QVariantMap readRow(const QString &Sql, const QVariantMap &Params)
{
    // The values are keyed by column name as the query reports it. Only the first row is read,
    // which is enough for the selects by SYSUNIQUEID that use this.
    QVariantMap row;
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, q.value(i));
    return row;
}

} // namespace

struct TActivityPreview::Private {
    // The pane itself, the QTabWidget. Pages, datasets and the toolbar are created with it as
    // parent or ancestor, so they go with it and not with this struct.
    TActivityPreview *self = nullptr;
    IActivityCentre *centre = nullptr;
    QToolBar *toolbar = nullptr;
    QAction *acReply = nullptr, *acReplyAll = nullptr, *acForward = nullptr, *acShowImages = nullptr,
            *acViewAsPlainText = nullptr;

    QHash<QString, QWidget *> pages;
    // Captions in the order the pages were added, since a QHash keeps none. hideAllPages walks
    // through it.
    QStringList order;

    // Inquiry
    QGroupBox *grpInquiry = nullptr;
    ui::TDBVerticalGrid *vgInquiry = nullptr;
    ui::TGridDBTableView *DBViewInquiryDetail = nullptr;
    db::SqlDataSet *qryInquiryMaster_ = nullptr;
    db::SqlDataSet *qryInquiryDetail_ = nullptr;
    // The activity type for which the inquiry's rows and columns were last laid out. With
    // layoutBuilt it decides whether PrepareActivityInquiry can keep the layout.
    QString lastBuiltType;
    bool layoutBuilt = false;

    // Report
    report::ReportPreview *reportPreview = nullptr;
    // The report of the current row's type. PrepareActivityInquiry sets it and prepareReport reads
    // it later, when the Report tab comes forward.
    QString reportName;
    // True from the start of a preparation until prepareReport returns. It blocks a second run and
    // tells stopReport whether there is one to stop.
    bool preparingReport = false;
    // Counts up when a row is shown, when it is left and when a report starts. A report that finds
    // another number at its end knows that its pages are out of date.
    int rowGeneration = 0;

    // Email, Notes, Documents
    TActivityEmail *emailPage = nullptr;
    // "Reply", "Reply All" and "Forward" reach the user's mail client.
    bool replyUsable = false;
    QTextBrowser *notesHeader = nullptr;
    QPlainTextEdit *notesText = nullptr;
    QTextBrowser *documentHeader = nullptr;
    QPlainTextEdit *documentNotes = nullptr;
    // The link's text, prefix included; empty while no document is shown, which makes
    // openDocumentLink do nothing.
    QString documentLinkText;

    // Company pages
    QGroupBox *grpContacts = nullptr;
    ui::TGridDBTableView *DBViewContacts = nullptr;
    db::SqlDataSet *qryContacts_ = nullptr;
    ui::TGridDBTableView *DBViewCustomerAssets = nullptr;
    db::SqlDataSet *qryCustomerAssets_ = nullptr;
    QGroupBox *grpPricing = nullptr;
    ui::TGridDBTableView *DBViewPricing = nullptr;
    db::SqlDataSet *qryPricing_ = nullptr;
    // Company type and name the pricing was last read for, joined by a line break; openForCompany
    // compares and sets it.
    QString pricingFor;
    QGroupBox *grpHistory = nullptr;
    ui::TGridDBTableView *DBViewProductHistory = nullptr;
    db::SqlDataSet *qryProductHistory_ = nullptr;
    QString historyFor;

    // Time Line
    ui::TTimeLine *timeLine = nullptr;
    db::SqlDataSet *qryTicketActions_ = nullptr;

    // About
    QLabel *aboutImage = nullptr;
    // The drawing in its own size. Each resize scales from this one, so repeated resizing does not
    // blur the picture further.
    QPixmap aboutPixmap;

    // The pane rearranges its pages: bringing one forward then fills nothing.
    bool arranging = false;
    // The kind of the row shown last, set by ShowActivityPreview before anything that depends on
    // it.
    QString currentKind;

    // Makes an empty page, adds its tab and records it under the caption. The returned layout
    // belongs to the page, so callers reach the page through parentWidget().
    QVBoxLayout *addPage(const QString &Caption, const QString &Name)
    {
        auto *page = new QWidget(self);
        page->setObjectName(Name);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        self->addTab(page, Caption);
        pages.insert(Caption, page);
        order << Caption;
        return layout;
    }

    db::SqlDataSet *makeDataSet(const QString &Name)
    {
        auto *ds = new db::SqlDataSet(&core::companyDatabase(), self);
        ds->setObjectName(Name);
        // The datasets read in the shared read transaction, as readRow does.
        ds->setTransaction(core::companyReadTransaction());
        ds->description = QStringLiteral("GoFirst");
        return ds;
    }

    ui::TGridDBTableView *makeView(const QString &Name, QWidget *Parent, db::SqlDataSet *DataSet,
                                   std::initializer_list<ColumnSpec> Columns)
    {
        auto *view = new ui::TGridDBTableView(Name, Parent);
        view->setDataSet(DataSet);
        view->columnFiltering = false;
        for (const ColumnSpec &c : Columns) {
            ui::TGridColumn *column = view->addColumn(QLatin1String(c.field), QLatin1String(c.caption));
            // View and field name together make the column's object name, for example
            // "DBViewContactsCONTACTNAME", so the same field in two grids keeps separate names.
            column->setObjectName(Name + QLatin1String(c.field));
            column->readOnly = true;
        }
        view->columnsChanged();
        view->optionsChanged();
        return view;
    }

    void setPageShown(const QString &Caption, bool Shown)
    {
        // Only the tab is hidden. The page and what it holds stay, and an unknown caption is
        // ignored.
        if (QWidget *p = pages.value(Caption))
            self->setTabVisible(self->indexOf(p), Shown);
    }

    bool pageShown(const QString &Caption) const
    {
        QWidget *p = pages.value(Caption);
        return p && self->isTabVisible(self->indexOf(p));
    }

    QString frontCaption() const
    {
        // The hash order does not matter, because each page is stored under one caption. With no
        // page in front the result is empty, which matches no caption.
        for (auto it = pages.cbegin(); it != pages.cend(); ++it)
            if (it.value() == self->currentWidget())
                return it.key();
        return QString();
    }

    void bringForward(const QString &Caption)
    {
        if (QWidget *p = pages.value(Caption))
            self->setCurrentWidget(p);
    }

    // Grid print and export of a company page, through the main data
    // module's grid commands.
    void addGridOutputs(QMenu *Menu, ui::TGridView *View)
    {
        QAction *print = Menu->addAction(QStringLiteral("Print Grid"));
        print->setObjectName(View->name() + QStringLiteral("PrintGrid"));
        QObject::connect(print, &QAction::triggered, self, [View] {
            core::RunHandler([View] {
                core::TGoToMenus &menus = core::goToMenus();
                // The grid commands work on the component named here, so it must be set before the
                // click; otherwise they would act on the grid used before.
                menus.PopupComponent = View->widget();
                menus.mnuPrintClick();
            });
        });
        QMenu *exports = Menu->addMenu(QStringLiteral("Export"));
        exports->setObjectName(View->name() + QStringLiteral("Export"));
        const struct {
            const char *caption, *moduleEntry;
        } entries[] = {{"as PDF", "mnuAsPDF"},   {"as XLS", "mnuAsXLS"}, {"as XLSX", "mnuAsXLSX"},
                       {"as HTML", "mnuAsHTML"}, {"as XML", "mnuAsXML"}, {"as CSV", "mnuAsCSV"}};
        for (const auto &e : entries) {
            QAction *a = exports->addAction(QLatin1String(e.caption));
            // Copied for the handler, which runs after this loop and its table have gone.
            const QString entry = QLatin1String(e.moduleEntry);
            QObject::connect(a, &QAction::triggered, self, [View, entry] {
                core::RunHandler([View, entry] {
                    core::TGoToMenus &menus = core::goToMenus();
                    menus.PopupComponent = View->widget();
                    // The module's entry is looked up at the click, and a name it does not know
                    // does nothing.
                    if (QAction *moduleEntry = menus.entry(entry))
                        moduleEntry->trigger();
                });
            });
        }
    }

    void attachMenu(ui::TGridDBTableView *View, QMenu *Menu)
    {
        View->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position in viewport coordinates, so it is the viewport that
        // maps it to the screen. Mapping from the view itself would be off by the frame and
        // headers.
        QObject::connect(View, &QWidget::customContextMenuRequested, Menu,
                         [View, Menu](const QPoint &at) { Menu->popup(View->viewport()->mapToGlobal(at)); });
    }

    // The About drawing zoomed to fit its page, its shape kept.
    void fitAbout()
    {
        if (aboutPixmap.isNull()) {
            aboutImage->clear();
            return;
        }
        // An 800 by 400 drawing on a 400 by 400 label becomes 400 by 200. The size is raised to at
        // least 1 by 1, since scaling to an empty size would give a null pixmap.
        aboutImage->setPixmap(
            aboutPixmap.scaled(aboutImage->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void build();
    void buildPages();
    void buildToolbar();
    void placeToolbar();
    void setToolbarForKind();
    void pageBroughtForward();
    void prepareReport();
    void showNote();
    void showDocument();
    void showEmail();
    void openDocumentLink();
    void fillTimeLine();
    void closeTicketActions();
    void openForCompany(db::SqlDataSet *DataSet, QString &OpenedFor);
    void applyPricingFormats();
    void applyHistoryFormats();
};

// The order matters: the toolbar's actions and all pages must exist before currentChanged is
// connected. Adding the first page makes it current, and the handler would otherwise run on a pane
// that is half built.
void TActivityPreview::Private::build()
{
    // Bold white captions on a dark bar, readable on any skin.
    self->setStyleSheet(QStringLiteral(
        "QTabBar::tab { font-weight: bold; color: white; background: #3a4a5e; padding: 4px 8px; "
        "border: 1px solid #26313f; } QTabBar::tab:selected { background: #1d5a94; } "
        "QTabBar::tab:!selected:hover { background: #4b5f78; }"));
    // The pane has many tabs and may be narrow; the scroll buttons keep the last ones within
    // reach.
    self->tabBar()->setUsesScrollButtons(true);
    buildToolbar();
    buildPages();
    QObject::connect(self, &QTabWidget::currentChanged, self, [this] {
        core::RunHandler([this] { pageBroughtForward(); });
    });
}

// Makes one toolbar for the whole pane. placeToolbar moves it into whichever page is in front, so
// there is no second set of actions to keep in step.
void TActivityPreview::Private::buildToolbar()
{
    toolbar = new QToolBar(self);
    toolbar->setObjectName(QStringLiteral("tbPreview"));
    auto add = [this](const QString &caption, const QString &name) {
        QAction *a = toolbar->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    acReply = add(QStringLiteral("Reply"), QStringLiteral("acReply"));
    acReplyAll = add(QStringLiteral("Reply All"), QStringLiteral("acReplyAll"));
    acForward = add(QStringLiteral("Forward"), QStringLiteral("acForward"));
    acShowImages = add(QStringLiteral("Show Images"), QStringLiteral("acShowImages"));
    // Open and Print are members of the pane itself, not of Private. setToolbarForKind decides for
    // which kinds they are visible.
    self->acOpen = add(QStringLiteral("Open"), QStringLiteral("acOpen"));
    self->acPrint = add(QStringLiteral("Print"), QStringLiteral("acPrint"));
    acViewAsPlainText = add(QStringLiteral("View as Plain Text"), QStringLiteral("acViewAsPlainText"));
    // Reply, Reply All and Forward differ only by the tag. The sources are collected at the click,
    // so they are those of the e-mail then shown, and Email points into the page rather than
    // holding a copy.
    const auto compose = [this](QAction *Command, int Tag) {
        QObject::connect(Command, &QAction::triggered, self, [this, Tag] {
            core::RunHandler([this, Tag] {
                TComposeSources sources;
                sources.Email = &emailPage->currentEmail();
                sources.ViewHtml = emailPage->viewHtml();
                ComposeActivityEmail(Tag, *centre, sources);
            });
        });
    };
    compose(acReply, tagReply);
    compose(acReplyAll, tagReplyAll);
    compose(acForward, tagForward);
    acShowImages->setCheckable(true);
    // triggered is emitted by the user's click and not by setChecked, so setting the button from
    // code would not change the e-mail page.
    QObject::connect(acShowImages, &QAction::triggered, self,
                     [this](bool On) { core::RunHandler([this, On] { emailPage->setImagesShown(On); }); });
    acViewAsPlainText->setCheckable(true);
    QObject::connect(acViewAsPlainText, &QAction::triggered, self,
                     [this](bool Down) { core::RunHandler([this, Down] { emailPage->setPlainTextShown(Down); }); });
}

// Builds the pages in tab order, one block each. The SQL of the fixed datasets is set here, but
// none is opened: that waits for a company, a ticket or an activity. Moving a block moves its tab.
void TActivityPreview::Private::buildPages()
{
    // Inquiry: the master's fields above, the first detail's rows below.
    {
        QVBoxLayout *l = addPage(kInquiry, QStringLiteral("tsInquiry"));
        grpInquiry = new QGroupBox(l->parentWidget());
        grpInquiry->setObjectName(QStringLiteral("grpInquiry"));
        auto *gl = new QVBoxLayout(grpInquiry);
        auto *split = new QSplitter(Qt::Vertical, grpInquiry);
        qryInquiryMaster_ = makeDataSet(QStringLiteral("qryInquiryMaster_"));
        qryInquiryDetail_ = makeDataSet(QStringLiteral("qryInquiryDetail_"));
        // Makes the detail depend on the master, which is why closeInquiry closes the detail
        // first.
        qryInquiryDetail_->setMasterSource(qryInquiryMaster_);
        vgInquiry = new ui::TDBVerticalGrid(QStringLiteral("DBVerticalGridInquiry"), split);
        vgInquiry->setDataSet(qryInquiryMaster_);
        // No columns are set here, because they differ from one inquiry to the next.
        // PrepareActivityInquiry makes them from the opened detail.
        DBViewInquiryDetail = new ui::TGridDBTableView(QStringLiteral("DBViewInquiryDetail"), split);
        DBViewInquiryDetail->setDataSet(qryInquiryDetail_);
        DBViewInquiryDetail->columnFiltering = false;
        DBViewInquiryDetail->optionsChanged();
        gl->addWidget(split);
        l->addWidget(grpInquiry);
    }
    {
        QVBoxLayout *l = addPage(kReport, QStringLiteral("tsReport"));
        reportPreview = new report::ReportPreview(l->parentWidget());
        reportPreview->setObjectName(QStringLiteral("ReportPreview"));
        l->addWidget(reportPreview);
    }
    {
        QVBoxLayout *l = addPage(kEmail, QStringLiteral("tsEmail"));
        emailPage = new TActivityEmail(l->parentWidget());
        emailPage->setObjectName(QStringLiteral("EmailPage"));
        l->addWidget(emailPage);
    }
    {
        QVBoxLayout *l = addPage(kNotes, QStringLiteral("tsNotes"));
        notesHeader = new QTextBrowser(l->parentWidget());
        notesHeader->setObjectName(QStringLiteral("NotesHeader"));
        // The header is limited in height so that the note's text, added with the stretch, gets
        // the rest of the page.
        notesHeader->setMaximumHeight(190);
        notesText = new QPlainTextEdit(l->parentWidget());
        notesText->setObjectName(QStringLiteral("NotesText"));
        notesText->setReadOnly(true);
        l->addWidget(notesHeader);
        l->addWidget(notesText, 1);
    }
    {
        QVBoxLayout *l = addPage(kDocuments, QStringLiteral("tsDocuments"));
        documentHeader = new QTextBrowser(l->parentWidget());
        documentHeader->setObjectName(QStringLiteral("DocumentHeader"));
        documentHeader->setMaximumHeight(160);
        // The browser must not follow the link itself, as its target is only a marker. The click
        // goes to openDocumentLink, which asks before it opens the file.
        documentHeader->setOpenLinks(false);
        QObject::connect(documentHeader, &QTextBrowser::anchorClicked, self,
                         [this] { core::RunHandler([this] { openDocumentLink(); }); });
        documentNotes = new QPlainTextEdit(l->parentWidget());
        documentNotes->setObjectName(QStringLiteral("DocumentNotes"));
        documentNotes->setReadOnly(true);
        l->addWidget(documentHeader);
        l->addWidget(documentNotes, 1);
    }
    {
        QVBoxLayout *l = addPage(kContacts, QStringLiteral("tsContacts"));
        grpContacts = new QGroupBox(l->parentWidget());
        grpContacts->setObjectName(QStringLiteral("grpContacts"));
        auto *gl = new QVBoxLayout(grpContacts);
        qryContacts_ = makeDataSet(QStringLiteral("qryContacts_"));
        qryContacts_->setSelectSql(kContactsSql);
        DBViewContacts = makeView(QStringLiteral("DBViewContacts"), grpContacts, qryContacts_,
                                  {{"CONTACTNAME", "Contact"},
                                   {"CONTACTTITLE", "Title"},
                                   {"CONTACTFIRSTNAME", "First Name"},
                                   {"CONTACTLASTNAME", "Last Name"},
                                   {"CONTACTPOSITION", "Position"},
                                   {"CONTACTPHONE", "Phone No"},
                                   {"CONTACTFAX", "Fax No"},
                                   {"CONTACTEMAIL", "Email"},
                                   {"CONTACTMOBILE", "Mobile"}});
        gl->addWidget(DBViewContacts);
        l->addWidget(grpContacts);
        auto *menu = new QMenu(DBViewContacts);
        menu->setObjectName(QStringLiteral("pmnuContacts"));
        QAction *email = menu->addAction(QStringLiteral("Email Contact"));
        email->setObjectName(QStringLiteral("mnuEmailContact"));
        QObject::connect(email, &QAction::triggered, self, [this] {
            core::RunHandler([this] {
                TComposeSources sources;
                // Without a contact the address stays empty and the command is still passed on, so
                // ComposeActivityEmail has the last word on that case.
                if (qryContacts_->isActive() && !qryContacts_->isEmpty())
                    sources.ContactEmail = qryContacts_->fieldByName(QStringLiteral("CONTACTEMAIL")).asString();
                ComposeActivityEmail(tagEmailContact, *centre, sources);
            });
        });
        addGridOutputs(menu, DBViewContacts);
        attachMenu(DBViewContacts, menu);
    }
    {
        QVBoxLayout *l = addPage(kAssets, QStringLiteral("tsAssets"));
        qryCustomerAssets_ = makeDataSet(QStringLiteral("qryCustomerAssets_"));
        qryCustomerAssets_->setSelectSql(kAssetsSql);
        DBViewCustomerAssets = makeView(QStringLiteral("DBViewCustomerAssets"), l->parentWidget(), qryCustomerAssets_,
                                        {{"CUSTASSETNAME", "Asset Name"},
                                         {"CUSTASSETDESCRIPTION", "Description"},
                                         {"CUSTASSETTYPE", "Asset Type"},
                                         {"CUSTASSETNUMBER", "Number"},
                                         {"SERVICEZONE", "Service Zone"},
                                         {"CUSTASSETSTATUS", "Status"}});
        l->addWidget(DBViewCustomerAssets);
        auto *menu = new QMenu(DBViewCustomerAssets);
        menu->setObjectName(QStringLiteral("pmnuAssets"));
        QAction *relationship = menu->addAction(QStringLiteral("Show Relationship"));
        relationship->setObjectName(QStringLiteral("mnuAssetRelationship"));
        QObject::connect(relationship, &QAction::triggered, self, [this] {
            core::RunHandler([this] {
                // An empty or closed asset list has no current row to read a name from.
                if (!qryCustomerAssets_->isActive() || qryCustomerAssets_->isEmpty())
                    return;
                const QString asset = qryCustomerAssets_->fieldByName(QStringLiteral("CUSTASSETNAME")).asString();
                if (!asset.trimmed().isEmpty())
                    centre->showAssetRelationship(asset);
            });
        });
        addGridOutputs(menu, DBViewCustomerAssets);
        attachMenu(DBViewCustomerAssets, menu);
    }
    {
        QVBoxLayout *l = addPage(kPricing, QStringLiteral("tsPricing"));
        // A single "&" in a group box title marks a shortcut key; doubled, it is shown as "&".
        grpPricing = new QGroupBox(QStringLiteral("Pricing Levels && Rules"), l->parentWidget());
        grpPricing->setObjectName(QStringLiteral("grpPricing"));
        auto *gl = new QVBoxLayout(grpPricing);
        qryPricing_ = makeDataSet(QStringLiteral("qryPricing_"));
        qryPricing_->setSelectSql(kPricingSql);
        // The last two columns carry the row's currency symbol and format. They are captioned with
        // their field names because applyPricingFormats hides them.
        DBViewPricing = makeView(QStringLiteral("DBViewPricing"), grpPricing, qryPricing_,
                                 {{"PRICECLASS", "Class"},
                                  {"FROMDATE", "From date"},
                                  {"TODATE", "To Date"},
                                  {"PRICEDESCRIPTION", "Description"},
                                  {"COMPANYLEVEL", "Company Level"},
                                  {"PRODUCTLEVEL", "Product level"},
                                  {"PRICECONDITION", "Condition"},
                                  {"PRICESTYLE", "Style"},
                                  {"PRICEVALUE", "Value"},
                                  {"CURRENCYCODE", "Currency"},
                                  {"PRICENOTE", "Notes"},
                                  {"CURRENCYSYMBOL", "CURRENCYSYMBOL"},
                                  {"VALUEFORMAT", "VALUEFORMAT"}});
        // Looks the columns up by field name, so it has to come after makeView has added them.
        applyPricingFormats();
        gl->addWidget(DBViewPricing);
        l->addWidget(grpPricing);
    }
    {
        QVBoxLayout *l = addPage(kHistory, QStringLiteral("tsHistory"));
        grpHistory = new QGroupBox(l->parentWidget());
        grpHistory->setObjectName(QStringLiteral("grpHistory"));
        auto *gl = new QVBoxLayout(grpHistory);
        qryProductHistory_ = makeDataSet(QStringLiteral("qryProductHistory_"));
        qryProductHistory_->setSelectSql(kHistorySql);
        DBViewProductHistory = makeView(QStringLiteral("DBViewProductHistory"), grpHistory, qryProductHistory_,
                                        {{"PRODUCTRANKING", "Ranking"},
                                         {"PRODUCTTYPE", "Code Type"},
                                         {"PRODUCTCODE", "Code"},
                                         {"PRODUCTDESCRIPTION", "Description"},
                                         {"PRODUCTUNIT", "Unit"},
                                         {"TOTALQTY", "Total Invoiced Qty"},
                                         {"TOTALEXTENDEDPRICE", "Total Invoiced Value"},
                                         {"AVERAGEUNITPRICE", "Average Unit Price"},
                                         {"STANDARDUNITPRICE", "Standard Unit Price"},
                                         {"AVERAGEDISCOUNT", "Average Discount"},
                                         {"LASTINVOICEDATE", "Last Invoiced Date"},
                                         {"PRODUCTCATEGORY", "Category"},
                                         {"PRODUCTSUBCATEGORY", "Sub Category"},
                                         {"GROWTHDECLINE", "Growth/Decline"},
                                         {"GROWTHDECLINEPERCENTAGE", "Growth/Decline Percentage"}});
        applyHistoryFormats();
        gl->addWidget(DBViewProductHistory);
        l->addWidget(grpHistory);
    }
    {
        QVBoxLayout *l = addPage(kTimeLine, QStringLiteral("tsTimeLine"));
        timeLine = new ui::TTimeLine(l->parentWidget());
        timeLine->setObjectName(QStringLiteral("TimeLine"));
        qryTicketActions_ = makeDataSet(QStringLiteral("qryTicketActions_"));
        // The query has no master and no grid. fillTimeLine opens it for one ticket and turns its
        // rows into indicators.
        qryTicketActions_->setSelectSql(kTicketActionsSql);
        l->addWidget(timeLine);
        l->addStretch(1);
    }
    {
        QVBoxLayout *l = addPage(kAbout, QStringLiteral("tsAbout"));
        aboutImage = new QLabel(l->parentWidget());
        aboutImage->setObjectName(QStringLiteral("AboutImage"));
        aboutImage->setAlignment(Qt::AlignCenter);
        aboutImage->setMinimumSize(1, 1);
        // A label asks for the size of its picture. Ignoring that lets the page shrink below the
        // drawing, and fitAbout then fits the picture to the label instead of the other way round.
        aboutImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // The label's resizes arrive in the pane's eventFilter, which scales the drawing anew.
        aboutImage->installEventFilter(self);
        l->addWidget(aboutImage, 1);
    }
}

// Sets what makeView cannot: hidden columns, editor kinds and the value's format by row.
// columnsChanged at the end tells the view about it.
void TActivityPreview::Private::applyPricingFormats()
{
    DBViewPricing->columnByFieldName(QStringLiteral("CURRENCYSYMBOL"))->setVisible(false);
    DBViewPricing->columnByFieldName(QStringLiteral("VALUEFORMAT"))->setVisible(false);
    ui::TGridColumn *value = DBViewPricing->columnByFieldName(QStringLiteral("PRICEVALUE"));
    // The plain number is the default for the column; the hook below replaces it for rows that
    // hold money.
    value->properties.kind = ui::EditorKind::Calc;
    // A value kept as money shows as money, in the row's own currency
    // where it names one.
    value->rowProperties = [this](int row, ui::EditorProperties &p) {
        if (!qryPricing_->isActive())
            return;
        // Blanks at the ends and letter case are ignored, so "currency " counts as money too. All
        // other words keep the plain number, for example for a percentage or a factor.
        if (qryPricing_->valueAt(row, QStringLiteral("VALUEFORMAT")).toString().trimmed()
                .compare(QLatin1String("Currency"), Qt::CaseInsensitive) != 0)
            return;
        p.kind = ui::EditorKind::Currency;
        // The mask is built per row because two rules of one company may be in different
        // currencies. The number of decimals is the general display setting.
        p.displayMask = common::BuildCurrencyFormatMask(
            qryPricing_->valueAt(row, QStringLiteral("CURRENCYSYMBOL")).toString().trimmed(),
            common::DisplayDecimals());
    };
    DBViewPricing->columnByFieldName(QStringLiteral("PRICENOTE"))->properties.kind = ui::EditorKind::Memo;
    DBViewPricing->columnsChanged();
}

// Unlike pricing, the history formats are fixed for whole columns, so no row hook is needed: three
// money columns with two decimals, two percentages, a quantity and a date.
void TActivityPreview::Private::applyHistoryFormats()
{
    const QString money = common::BuildCurrencyFormatMask(QString(), 2);
    for (const char *field : {"TOTALEXTENDEDPRICE", "AVERAGEUNITPRICE", "STANDARDUNITPRICE"}) {
        ui::TGridColumn *c = DBViewProductHistory->columnByFieldName(QLatin1String(field));
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = money;
        c->properties.decimals = 2;
    }
    for (const char *field : {"AVERAGEDISCOUNT", "GROWTHDECLINEPERCENTAGE"}) {
        ui::TGridColumn *c = DBViewProductHistory->columnByFieldName(QLatin1String(field));
        c->properties.kind = ui::EditorKind::Calc;
        c->properties.displayMask = QStringLiteral("###.##%");
    }
    DBViewProductHistory->columnByFieldName(QStringLiteral("TOTALQTY"))->properties.kind = ui::EditorKind::Calc;
    DBViewProductHistory->columnByFieldName(QStringLiteral("LASTINVOICEDATE"))->properties.kind =
        ui::EditorKind::Date;
    DBViewProductHistory->columnsChanged();
}

// ----------------------------------------------------------------- toolbar

void TActivityPreview::Private::placeToolbar()
{
    QWidget *front = self->currentWidget();
    const QString caption = frontCaption();
    // Moves the toolbar only when another page came forward. Taking it from the old page and
    // inserting it at position 0 puts it above that page's content.
    if (front && toolbar->parentWidget() != front) {
        if (auto *layout = qobject_cast<QVBoxLayout *>(front->layout())) {
            toolbar->setParent(front);
            layout->insertWidget(0, toolbar);
        }
    }
    // Both conditions must hold: the front page has commands and the row's kind has some. A Sales
    // Order shows the toolbar on Inquiry, but not while Contacts or Time Line is in front.
    const bool pageTakesIt = caption == kInquiry || caption == kEmail;
    const QString &kind = currentKind;
    const bool kindTakesIt = kPrintedKinds.contains(kind) || kOpenOnlyKinds.contains(kind) || kind == kEmail;
    // This must follow the move, because Qt hides a widget when its parent changes; without it the
    // toolbar would be gone after each change of page.
    toolbar->setVisible(pageTakesIt && kindTakesIt);
}

// Sets which buttons the current kind has and then places the toolbar. currentKind must be up to
// date when this runs. An e-mail gets Print but not Open, and the reply buttons only while a mail
// client can be reached.
void TActivityPreview::Private::setToolbarForKind()
{
    const QString &kind = currentKind;
    const bool email = kind == kEmail;
    self->acOpen->setVisible(!email && mayRunMainAction(kind));
    self->acPrint->setVisible(email || kPrintedKinds.contains(kind));
    acShowImages->setVisible(email);
    acViewAsPlainText->setVisible(email);
    for (QAction *a : {acReply, acReplyAll, acForward})
        a->setVisible(email && replyUsable);
    placeToolbar();
}

// ----------------------------------------------------------------- pages

void TActivityPreview::Private::pageBroughtForward()
{
    // The code that rearranges tabs fills the pages it needs itself. Reacting here too would read
    // data for a page that is in front only for a moment.
    if (arranging)
        return;
    const QString caption = frontCaption();
    // Another page in front: a report still being prepared is not wanted.
    if (caption != kReport && preparingReport)
        reporting::StopReportPreparation();
    placeToolbar();
    // These pages are read only on coming forward, because a report or a procedure for a whole
    // company is too much for each row the user passes. Pages not named here are already filled.
    if (caption == kReport)
        prepareReport();
    else if (caption == kPricing)
        openForCompany(qryPricing_, pricingFor);
    else if (caption == kHistory)
        openForCompany(qryProductHistory_, historyFor);
    else if (caption == kTimeLine)
        fillTimeLine();
}

// Runs the report of the current row and loads its pages into the preview. The runner leaves its
// result in a shared stream, so the method clears the stream, runs the report, checks that the row
// is still wanted, and only then takes the pages.
void TActivityPreview::Private::prepareReport()
{
    db::SqlDataSet *list = centre->activityList();
    const QString id = centre->currentValue(QStringLiteral("ACTIVITYID")).toString();
    // One preparation at a time: the runner takes no second report while
    // one is being made.
    if (preparingReport || !list || !list->isActive() || id.trimmed().isEmpty())
        return;
    // An empty report clears the pages of the row before, so they do not stand there while the new
    // ones are made or when this type has no report.
    reportPreview->loadFromBytes(report::PreparedReport().toBytes(), nullptr);
    if (reportName.trimmed().isEmpty())
        return;
    // Remembers the number of this run. If it is 8 and leavingRow raises the counter to 9 during
    // the run, the check after the run drops the result.
    const int generation = ++rowGeneration;
    preparingReport = true;
    // Lowers the flag on every way out, also when the run throws; a flag left up would block later
    // reports.
    const auto done = qScopeGuard([this] { preparingReport = false; });
    // Emptied first, so that a run which makes nothing cannot pass off the pages of an earlier one
    // as its own.
    reporting::ActivityPreviewStream().clear();
    core::OutputRunArgs args = core::OutputByName(reporting::kActivityCentreMarker + reportName, 0);
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.Preview = true;
    // The row's id goes in as the value of the report's screen parameter, quotation marks
    // included: for the id 1042 the text is "SCREENPARAM;1042".
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;") + id + QStringLiteral("\"");
    args.DeviceIndex = 5;
    core::outputHost().RunOutputByName(args);
    // The row or the page changed while the report was prepared: what it
    // made belongs to another row.
    if (generation != rowGeneration || frontCaption() != kReport)
        return;
    const QByteArray &pages = reporting::ActivityPreviewStream();
    // A run that was stopped or made nothing leaves the stream empty, and the preview then stays
    // blank.
    if (!pages.isEmpty()) {
        QString error;
        reportPreview->loadFromBytes(pages, &error);
    }
}

// Reads the note by the row's ACTIVITYID and writes its fields as a small HTML header above the
// plain text. Both parts are cleared first, so a note that is not found leaves the page empty.
void TActivityPreview::Private::showNote()
{
    notesHeader->clear();
    notesText->clear();
    const QVariant id = centre->currentValue(QStringLiteral("ACTIVITYID"));
    bool ok = false;
    // The id arrives as text. If it is not a whole number no query is run, and the note counts as
    // not found.
    const qint64 key = id.toString().trimmed().toLongLong(&ok);
    const QVariantMap note = ok ? readRow(kNoteSql, {{QStringLiteral("SYSUNIQUEID"), key}}) : QVariantMap();
    // Set before the return below, so a note that is not found resets the mark too: a missing
    // value converts to 0. For kinds other than notes, ShowActivityPreview makes this call with
    // false for both.
    centre->setPriorityState(true, note.value(QStringLiteral("PRIORITYNOTE")).toInt() != 0);
    if (note.isEmpty())
        return;
    QString html = headerStart(note.value(QStringLiteral("HISTORYNOTEREFERENCE")).toString());
    html += htmlLabelLine(QStringLiteral("Date:"), dateText(note.value(QStringLiteral("HISTORYNOTEDATE"))));
    html += htmlLabelLine(QStringLiteral("Time:"), timeText(note.value(QStringLiteral("HISTORYNOTETIME"))));
    html += htmlLabelLine(QStringLiteral("Classification:"), note.value(QStringLiteral("CALLCLASSIFICATION")).toString());
    html += htmlLabelLine(QStringLiteral("Sub Classification:"), note.value(QStringLiteral("CALLSUBCLASS")).toString());
    html += htmlLabelLine(QStringLiteral("Followup Required:"), yesNo(note.value(QStringLiteral("FOLLOWUPREQUIRED"))));
    html += htmlLabelLine(QStringLiteral("Followup Date:"), dateText(note.value(QStringLiteral("FOLLOWUPDATE"))));
    html += htmlLabelLine(QStringLiteral("Type:"), note.value(QStringLiteral("HISTORYNOTETYPE")).toString());
    html += htmlLabelLine(QStringLiteral("Linked To:"), note.value(QStringLiteral("LINKEDTO")).toString());
    html += htmlLabelLine(QStringLiteral("Priority Note:"), yesNo(note.value(QStringLiteral("PRIORITYNOTE"))));
    html += QStringLiteral("</div>");
    notesHeader->setHtml(html);
    notesText->setPlainText(note.value(QStringLiteral("RECORDEDHISTORYNOTES")).toString());
}

// Works like showNote, but also keeps the file's path for the link. Everything of the former
// document is cleared first, so the link cannot open a file of another row.
void TActivityPreview::Private::showDocument()
{
    documentHeader->clear();
    documentNotes->clear();
    documentLinkText.clear();
    documentHeader->setProperty("linkInstruction", QString());
    bool ok = false;
    const qint64 key = centre->currentValue(QStringLiteral("ACTIVITYID")).toString().trimmed().toLongLong(&ok);
    const QVariantMap doc = ok ? readRow(kDocumentSql, {{QStringLiteral("SYSUNIQUEID"), key}}) : QVariantMap();
    if (doc.isEmpty())
        return;
    const QDateTime created = doc.value(QStringLiteral("SYSDATECREATED")).toDateTime();
    // The stored path is expanded once, here. The link's text, the instruction and the later
    // opening all use the same result.
    const QString path = core::ExpandPath(doc.value(QStringLiteral("DOCUMENTFILE")).toString());
    documentLinkText = kFilePrefix + path;
    documentHeader->setProperty("linkInstruction", TActivityPreview::DocumentLinkInstruction(path));
    QString html = headerStart(doc.value(QStringLiteral("DOCUMENTNAME")).toString());
    html += htmlLabelLine(QStringLiteral("Date:"), dateText(created.date()));
    html += htmlLabelLine(QStringLiteral("Time:"), timeText(created.time()));
    html += htmlLabelLine(QStringLiteral("Type:"), doc.value(QStringLiteral("DOCUMENTTYPE")).toString());
    html += htmlLabelLine(QStringLiteral("Linked To:"), doc.value(QStringLiteral("LINKEDTO")).toString());
    // The target is just a marker, so paths with blanks or backslashes need no encoding as a URL.
    // The path is taken from documentLinkText at the click.
    html += QStringLiteral("<a href=\"#document\">%1</a></div>").arg(documentLinkText.toHtmlEscaped());
    documentHeader->setHtml(html);
    documentNotes->setPlainText(doc.value(QStringLiteral("DOCUMENTNOTES")).toString());
}

void TActivityPreview::Private::openDocumentLink()
{
    // With no document shown the text is empty and lacks the prefix, so the question is not asked.
    if (!documentLinkText.startsWith(kFilePrefix))
        return;
    if (core::ShowMessageDialog(kOpenDocumentQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Cuts off exactly the prefix that showDocument put on: "File: C:\a.txt" opens "C:\a.txt".
    core::OpenFileWithShell(documentLinkText.mid(kFilePrefix.size()));
}

TActivityEmail *TActivityPreview::emailPage() const { return d->emailPage; }

// Takes effect at once on the row in front, since the buttons' visibility is worked out again.
void TActivityPreview::setReplyCommandsUsable(bool Usable)
{
    d->replyUsable = Usable;
    d->setToolbarForKind();
}

void TActivityPreview::Private::showEmail()
{
    // E-mails are found by UNIQUEID, while notes, documents and tickets use ACTIVITYID. ShowEmail
    // clears the page itself when there is no such row.
    emailPage->ShowEmail(centre->currentValue(QStringLiteral("UNIQUEID")).toString().trimmed());
}

// Removes everything that belongs to one ticket. fillTimeLine begins with it and leavingRow calls
// it, so indicators of the last ticket do not outlive it.
void TActivityPreview::Private::closeTicketActions()
{
    if (qryTicketActions_->isActive())
        qryTicketActions_->close();
    timeLine->beginUpdate();
    timeLine->clearIndicators();
    timeLine->endUpdate();
}

void TActivityPreview::Private::fillTimeLine()
{
    // Comes before the tests below, so a row that is no ticket, or has no usable id, leaves an
    // empty line and not the old one.
    closeTicketActions();
    if (currentKind != QLatin1String("Call Ticket"))
        return;
    bool ok = false;
    const int ticket = centre->currentValue(QStringLiteral("ACTIVITYID")).toString().trimmed().toInt(&ok);
    if (!ok)
        return;
    qryTicketActions_->setParam(QStringLiteral("TICKETID"), ticket);
    qryTicketActions_->open();
    const QString key = QString::number(ticket);
    const QDate required =
        core::GetDateFieldByKey(QStringLiteral("CALLNOTES"), QStringLiteral("ACTIONREQUIREDDATE"), key,
                                QStringLiteral("TICKETID"))
            .date();
    const QDate start =
        core::GetDateFieldByKey(QStringLiteral("CALLNOTES"), QStringLiteral("CALLDATE"), key,
                                QStringLiteral("TICKETID"))
            .date();
    // The line is to reach from the day of the call to the ticket's last action; the required date
    // is passed along for working out that end.
    QDate end = GetTicketLastActionDate(ticket, required);
    if (!start.isValid())
        return;
    // Keeps the range valid for ScaleTimeLine: with no end, or one before the call, the line
    // covers the day of the call alone.
    if (!end.isValid() || end < start)
        end = start;
    timeLine->beginUpdate();
    // Balances beginUpdate however the block is left, so the line is not stuck in its update
    // state.
    const auto ended = qScopeGuard([this] { timeLine->endUpdate(); });
    TActivityPreview::ScaleTimeLine(*timeLine, start, end);
    qryTicketActions_->first();
    // The rows arrive in portions, so recordCount may be less than the whole. The loop goes on
    // until all are fetched.
    for (int row = 0; row < qryTicketActions_->recordCount() || !qryTicketActions_->isAllFetched(); ++row) {
        // When the loaded rows are used up, up to 50 more are asked for. With 50 loaded, row 50
        // triggers the next portion; if nothing comes, the loop ends although isAllFetched was
        // still false.
        if (row >= qryTicketActions_->recordCount() && qryTicketActions_->fetchMore(50) == 0)
            break;
        ui::TTimeLine::Indicator item;
        // Reads the fields by row index without moving the dataset's current row. A false result
        // means the action has no place on the line, and it is skipped.
        if (TicketActionIndicator(
                [this, row](const char *field) { return qryTicketActions_->valueAt(row, QLatin1String(field)); },
                item))
            timeLine->addIndicator(item);
    }
}

// Pricing and product history are read again only for another company.
void TActivityPreview::Private::openForCompany(db::SqlDataSet *DataSet, QString &OpenedFor)
{
    const QString type = centre->companyType();
    const QString name = centre->companyName();
    // The line break keeps the two parts apart, so different pairs of type and name do not run
    // together into one key.
    const QString key = type + QLatin1Char('\n') + name;
    if (DataSet->isActive() && OpenedFor == key)
        return;
    // Closed before its parameters change, so that opening reads the new company.
    DataSet->close();
    DataSet->setParam(QStringLiteral("COMPANYTYPE"), type);
    DataSet->setParam(QStringLiteral("COMPANYNAME"), name);
    DataSet->open();
    // Set last: if opening throws, the dataset is closed and the next call reads again, whatever
    // the key says.
    OpenedFor = key;
}

// ----------------------------------------------------------------- the pane

TActivityPreview::TActivityPreview(IActivityCentre &Centre, QWidget *parent)
    : QTabWidget(parent), d(new Private)
{
    setObjectName(QStringLiteral("pcPreview"));
    d->self = this;
    d->centre = &Centre;
    d->build();
    // The pane starts empty. Tabs appear once listOpened or ShowActivityPreview has something for
    // them.
    hideAllPages();
}

TActivityPreview::~TActivityPreview()
{
    // The order counts: a running report is told to stop while the private data still exists,
    // since its preparation uses it.
    stopReport();
    // Pages go with the widget: nothing of the pane may react to that.
    disconnect(this, &QTabWidget::currentChanged, nullptr, nullptr);
    // The label is destroyed later, with the pane's children. Without the filter its last events
    // no longer come here, and the null pointer below is what eventFilter tests for.
    d->aboutImage->removeEventFilter(this);
    delete d;
    d = nullptr;
}

bool TActivityPreview::eventFilter(QObject *Watched, QEvent *Event)
{
    if (d && Watched == d->aboutImage && Event->type() == QEvent::Resize)
        d->fitAbout();
    // The resize is only observed; the event goes on to the base class and to the label.
    return QTabWidget::eventFilter(Watched, Event);
}

QWidget *TActivityPreview::page(const QString &Caption) const { return d->pages.value(Caption); }

bool TActivityPreview::isPageShown(const QString &Caption) const { return d->pageShown(Caption); }

// The type the inquiry's layout was last made for; empty after forgetPreparedType.
QString TActivityPreview::preparedActivityType() const { return d->lastBuiltType; }

QToolBar *TActivityPreview::previewToolbar() const { return d->toolbar; }

QString TActivityPreview::DocumentLinkInstruction(const QString &Path)
{
    QString escaped = Path;
    // The literal is four backslashes once the compiler has read it, so each one in the path
    // becomes four: C:\a.txt turns into C:\\\\a.txt, within the quotation marks added below.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
    return QStringLiteral("HYPERLINK \"") + escaped + QLatin1Char('"');
}

// Chooses the divisions by the length of the range. End must not lie before Start, which
// fillTimeLine makes sure of.
void TActivityPreview::ScaleTimeLine(ui::TTimeLine &Line, const QDate &Start, const QDate &End)
{
    Line.setFullRange(Start, End);
    Line.setVisibleRange(Start, End);
    const qint64 days = Start.daysTo(End);
    if (days < 60) {
        Line.setDivisionUnit(ui::TTimeLine::DivisionUnit::Day);
        Line.setSubDivisions(0);
        // Up to 14 days use 1 here and 15 to 59 days use 2. A line of one day has the length 0 and
        // falls in the first group; from 60 days on the division is the month.
        Line.setDivisionsPerUnit(days < 15 ? 1 : 2);
    } else {
        Line.setDivisionUnit(ui::TTimeLine::DivisionUnit::Month);
        Line.setDivisionsPerUnit(1);
        Line.setSubDivisions(2);
    }
    Line.setDateCaptionFormat(QStringLiteral("dd/MM/yyyy"));
}

void TActivityPreview::hideAllPages()
{
    d->arranging = true;
    // Hiding the tab in front makes Qt choose another one, again and again until none is left. The
    // flag keeps those changes from reading data, and the guard lowers it at the end.
    const auto back = qScopeGuard([this] { d->arranging = false; });
    for (const QString &caption : std::as_const(d->order))
        d->setPageShown(caption, false);
    // With no page there is nothing for Open, Print or the mail buttons to
    // act on.
    d->toolbar->hide();
}

void TActivityPreview::closeInquiry()
{
    // The detail depends on the master, so it is closed first and does not have to follow a master
    // that is closing.
    d->qryInquiryDetail_->close();
    d->qryInquiryMaster_->close();
}

// Makes the next PrepareActivityInquiry lay out the inquiry anew even for the same type, for use
// when the definitions may have changed.
void TActivityPreview::forgetPreparedType()
{
    d->lastBuiltType.clear();
    d->layoutBuilt = false;
}

void TActivityPreview::stopReport()
{
    // Asks only while this pane prepares a report, so that it does not stop one started elsewhere.
    if (d->preparingReport)
        reporting::StopReportPreparation();
}

void TActivityPreview::leavingRow()
{
    // Raised before the stop, so a report that still finishes finds a number other than its own
    // and drops its pages.
    ++d->rowGeneration;
    stopReport();
    d->closeTicketActions();
}

void TActivityPreview::loadRules()
{
    const QString days =
        core::GetSQLFieldAsString(QStringLiteral("OPCENTRERULES"), QStringLiteral("PRODUCTHISTORYDAYSBACK"));
    d->grpHistory->setTitle(QStringLiteral("Invoiced History for  ") + days + QStringLiteral(" Days"));
    const QString about = core::GetSQLFieldAsString(QStringLiteral("OPCENTRERULES"), QStringLiteral("ABOUTFILENAME"));
    // Emptied first, so that a blank or unreadable file name shows no drawing instead of the
    // former one.
    d->aboutPixmap = QPixmap();
    if (!about.trimmed().isEmpty())
        d->aboutPixmap.load(core::ExpandPath(about.trimmed()));
    d->fitAbout();
}

// Sets up the tabs that depend on the company, not on the row. Contacts and assets are read at
// once, because their tabs show only when there are rows; pricing and history are only made
// available and read when brought forward.
void TActivityPreview::listOpened()
{
    d->arranging = true;
    const auto back = qScopeGuard([this] { d->arranging = false; });
    const QString type = d->centre->companyType();
    const QString name = d->centre->companyName();
    const bool customer = type == kCustomer;
    // Contacts and history exist for customers and suppliers; assets and pricing for customers
    // only.
    const bool party = customer || type == kSupplier;

    // Closed for every company type, so that an area without contacts does not keep those of the
    // company before.
    d->qryContacts_->close();
    d->grpContacts->setTitle(type + QStringLiteral(" Contacts"));
    if (party) {
        d->qryContacts_->setParam(QStringLiteral("COMPANYTYPE"), type);
        d->qryContacts_->setParam(QStringLiteral("COMPANYNAME"), name);
        d->qryContacts_->open();
    }
    // The type is tested first, so a dataset that was not opened is not asked whether it is empty.
    d->setPageShown(kContacts, party && !d->qryContacts_->isEmpty());

    d->qryCustomerAssets_->close();
    if (customer) {
        d->qryCustomerAssets_->setParam(QStringLiteral("COMPANYNAME"), name);
        d->qryCustomerAssets_->open();
    }
    d->setPageShown(kAssets, customer && !d->qryCustomerAssets_->isEmpty());

    d->setPageShown(kPricing, customer);
    d->setPageShown(kHistory, party && core::GetDisplayHistoryTab(type, name));
    // pageBroughtForward returns at once while this is up, so it has to be lowered before the call
    // below; the guard lowering it again does no harm.
    d->arranging = false;
    // Showing pages may have brought one of them forward unasked: it is
    // filled for the company now shown.
    const QString front = d->frontCaption();
    // Only these two depend on the company and are read on coming forward. openForCompany reads
    // nothing when the company is still the same.
    if (front == kPricing || front == kHistory)
        d->pageBroughtForward();
}

// Finds the report and the inquiry set for the activity's type, shows the Report tab if there is a
// report, and opens the inquiry's master and detail for this row. The report is only named here;
// prepareReport runs it later.
void TActivityPreview::PrepareActivityInquiry()
{
    const QString type = d->centre->currentValue(QStringLiteral("ACTIVITYTYPE")).toString();
    const QString id = d->centre->currentValue(QStringLiteral("ACTIVITYID")).toString();
    d->reportName = core::GetFieldValueByKey(QStringLiteral("OPCENTREPREVIEW"), QStringLiteral("REPORTNAME"), type,
                                             QStringLiteral("ACTIVITYTYPE"), true);
    d->setPageShown(kReport, !d->reportName.trimmed().isEmpty());
    const QString inquiry = core::GetFieldValueByKey(QStringLiteral("OPCENTREPREVIEW"), QStringLiteral("INQUIRYNAME"),
                                                     type, QStringLiteral("ACTIVITYTYPE"), true);
    QString title;
    if (!inquiry.trimmed().isEmpty())
        title = db::selectValue(core::companyDatabase(), kInquiryTitleSql, {{QStringLiteral("OUTPUTNAME"), inquiry}},
                                core::companyReadTransaction())
                    .toString();
    d->grpInquiry->setTitle(title);
    // The rows of the former activity go in any case, also when this type has no inquiry.
    closeInquiry();
    if (inquiry.trimmed().isEmpty())
        return;
    // Rows of one type share an inquiry, so going from one Sales Order to the next changes only
    // the data. The layout is made again for another type or after forgetPreparedType.
    const bool rebuild = !d->layoutBuilt || type != d->lastBuiltType;
    if (rebuild) {
        // Cleared before the new statement opens, so the grids do not look for the old type's
        // fields in it.
        d->vgInquiry->clearRows();
        d->DBViewInquiryDetail->clearColumns();
    }
    const QString masterSql = reporting::GetInquiryDefinitionSQL(inquiry, QStringLiteral("MASTER"));
    if (!masterSql.trimmed().isEmpty()) {
        const QString detailSql = reporting::GetInquiryDefinitionSQL(inquiry, QStringLiteral("DETAIL1"));
        QVariantMap masterParams;
        // SCREENPARAM, in any letter case, receives the activity's id. Other names are set to
        // null, so each parameter in the statement has an entry.
        for (const QString &name : db::parseNamedParams(masterSql).names)
            masterParams.insert(name, name.compare(QLatin1String("SCREENPARAM"), Qt::CaseInsensitive) == 0
                                          ? QVariant(id)
                                          : QVariant());
        // The detail is opened only after the master, since its parameters are filled from the
        // master's current row.
        if (common::OpenStoredSelect(*d->qryInquiryMaster_, masterSql, masterParams)
            && !detailSql.trimmed().isEmpty()) {
            // The detail takes the master's fields of its parameters' names.
            QVariantMap detailParams;
            for (const QString &name : db::parseNamedParams(detailSql).names) {
                // A detail with :ORDERNO takes the value of the master's ORDERNO field. An empty
                // master, or one without that field, gives null.
                db::Field *f = d->qryInquiryMaster_->isEmpty() ? nullptr : d->qryInquiryMaster_->findField(name);
                detailParams.insert(name, f ? f->value() : QVariant());
            }
            common::OpenStoredSelect(*d->qryInquiryDetail_, detailSql, detailParams);
        }
    }
    // The fields are known only once the datasets are open, so the rows and columns are made here
    // and not where they were cleared.
    if (rebuild) {
        common::BuildVerticalGridRowsFromDataset(d->vgInquiry);
        common::BuildGridColumnsFromDataset(d->DBViewInquiryDetail);
        common::SetGridCurrencyFormats(d->DBViewInquiryDetail, true, false);
    }
    d->lastBuiltType = type;
    d->layoutBuilt = true;
}

// Shows the current row: sets the tabs for its kind, fills them, brings one forward and then
// adjusts the toolbar. With no open list or no row it leaves the pane as it is.
void TActivityPreview::ShowActivityPreview()
{
    db::SqlDataSet *list = d->centre->activityList();
    if (!list || !list->isActive() || list->isEmpty())
        return;
    // A report still being made for the row before is out of date from here on.
    ++d->rowGeneration;
    d->currentKind = d->centre->currentKind();
    const QString &kind = d->currentKind;
    d->arranging = true;
    {
        const auto back = qScopeGuard([this] { d->arranging = false; });
        const bool note = kind == QLatin1String("History Note");
        // Only notes have a priority; showNote sets the state for them.
        if (!note)
            d->centre->setPriorityState(false, false);
        // Each branch names the tabs of its kind and the one to bring forward; the front stays
        // Inquiry unless a branch changes it. Note, e-mail and document hide the Report tab
        // themselves, while for the others PrepareActivityInquiry decides on it.
        QStringList shown;
        QString front = kInquiry;
        if (note) {
            shown = {kNotes};
            front = kNotes;
            d->setPageShown(kReport, false);
        } else if (kind == kEmail) {
            shown = {kEmail};
            front = kEmail;
            d->setPageShown(kReport, false);
        } else if (kind == QLatin1String("Document")) {
            shown = {kDocuments};
            front = kDocuments;
            d->setPageShown(kReport, false);
        } else if (kind == QLatin1String("Call Ticket")) {
            shown = {kInquiry, kTimeLine};
        } else if (!kind.isEmpty()) {
            shown = {kInquiry};
        } else {
            front = kAbout;
        }
        // Sets these tabs both ways, so those of the former kind disappear in the same pass. The
        // company's tabs are not in the list and stay as listOpened left them.
        for (const QString &caption : {kInquiry, kTimeLine, kEmail, kNotes, kDocuments})
            d->setPageShown(caption, shown.contains(caption));
        // Shown for each kind, so the pane has a tab to fall back on.
        d->setPageShown(kAbout, true);
        if (note) {
            d->showNote();
        } else if (kind == kEmail) {
            d->showEmail();
        } else if (kind == QLatin1String("Document")) {
            d->showDocument();
        } else {
            PrepareActivityInquiry();
            // Filled here directly, because pageBroughtForward does nothing while the tabs are
            // being arranged.
            if (kind == QLatin1String("Call Ticket"))
                d->fillTimeLine();
        }
        // Comes after the tabs are set, as a hidden tab cannot usefully be in front, and still
        // under the flag, so the page just filled is not read twice.
        d->bringForward(front);
    }
    // Runs last, when the kind and the page in front are both final; placeToolbar needs the two of
    // them.
    d->setToolbarForKind();
}

} // namespace crm
