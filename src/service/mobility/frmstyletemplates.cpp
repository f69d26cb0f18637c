/*
 * Edits style templates together with three sets of rows that hang on the style's name: the
 * sheet's subjects, the posting settings and the forwarding list. The specification describes the
 * form and its pages, and the constructor then fetches the data sets and views the base has built
 * and attaches the behaviour that depends on a row's content. Small functions map a subject type,
 * forwarding kind or charge style to what its neighbouring cell may hold; the per-row cell styles
 * and the pickers of the current row both rely on them. The tab shown, on the main pages and in
 * the notes box, decides which rows Add and Delete work on.
 */
#include "service/mobility/frmstyletemplates.h"

#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "documents/assignmentprocs.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/masterchecks.h"
#include "service/mobility/mobilitylines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmStyleTemplates> frmStyleTemplates;

// These names are used both to declare columns and to find them again, so a column renamed in one
// place only would no longer be found.
const QString kStyleName = QStringLiteral("STYLENAME");
const QString kSubjectType = QStringLiteral("SUBJECTTYPE");
const QString kSubjectOption = QStringLiteral("SUBJECTOPTION");
const QString kDisplayOption = QStringLiteral("DISPLAYOPTION");
const QString kForwardKind = QStringLiteral("EMPLOYEEORCAPABILITY");
const QString kForwardName = QStringLiteral("EMPLOYEEORCAPABILITYNAME");
const QString kChargeStyle = QStringLiteral("CHARGESTYLE");
const QString kNonChargeCode = QStringLiteral("NONCHARGECODE");
const QString kFramePrefix = QStringLiteral("Style Name: ");
// The images are numbered 0 to 19, and that number is what the style row stores. Lowering the
// count would leave stored numbers without a picture.
constexpr int kStyleImages = 20;
constexpr int kStyleImageSize = 48;

// The values are positions in the linesPages list of the specification and must keep its order.
enum LinesIndex { kTemplatePage = 0, kSettingsPage = 1 };

// Pairs a subject type with the number of the lookup its Option cell picks from.
struct SubjectLookup {
    const char *type;
    int lookup;
};
// CHECKLIST and REGISTER share one lookup. A type that is missing here has no option to pick, and
// its Option cell becomes read-only.
const SubjectLookup kSubjectLookups[] = {
    {"SKETCH", 1197},     {"SIGNATURE", 1198}, {"CHECKLIST", 1199},       {"NOTE", 1200},    {"PRINT", 1202},
    {"REGISTER", 1199},   {"QUANTITIES", 1071}, {"TRANSFERRESTOCK", 1008}, {"INQUIRY", 1240}, {"NOTIFY", 1251}};

// One of the twenty style images: a disc of its own colour holding its
// number, so that each is told apart on the device's small screen.
QPixmap styleImage(int Index)
{
    QPixmap pixmap(kStyleImageSize, kStyleImageSize);
    // A new pixmap starts with undefined content, so it is cleared before the disc is drawn; the
    // corners stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Twenty images share the 360 degrees of hue, 18 degrees apart: image 5 gets 90 and image 19
    // gets 342, so no two are alike.
    painter.setBrush(QColor::fromHsv((Index * 360 / kStyleImages) % 360, 170, 200));
    painter.setPen(Qt::NoPen);
    // The disc is inset by 2 pixels on each side, 44 across in a picture of 48, so its smoothed
    // edge is not cut off.
    painter.drawEllipse(2, 2, kStyleImageSize - 4, kStyleImageSize - 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(Index));
    return pixmap;
}

ColumnDecl lookupColumn(const char *Field, const char *Caption, int Lookup, int Width)
{
    return common::SubformLookupColumn(QLatin1String(Field), QLatin1String(Caption), Lookup, Width);
}

ColumnDecl domainColumn(const char *Field, const char *Caption, const char *Domain, int Width)
{
    return common::SubformComboColumn(QLatin1String(Field), QLatin1String(Caption), QLatin1String(Domain), Width);
}

ColumnDecl plainColumn(const char *Field, const char *Caption, int Width)
{
    return common::SubformColumn(QLatin1String(Field), QLatin1String(Caption), Width);
}

// Starts as a plain column and changes only the editor, so caption and width are handled as in the
// other columns.
ColumnDecl checkColumn(const char *Field, const char *Caption, int Width)
{
    ColumnDecl c = plainColumn(Field, Caption, Width);
    c.properties.kind = EditorKind::CheckBox;
    return c;
}

// Binds a page to the style: both lines pages are linked by STYLENAME and share the frame caption
// prefix, so only what differs is passed in.
common::LinesPageDecl linesOf(const char *Page, const char *Caption, const char *Frame, const char *DataSet,
                              const char *Table, const char *OrderBy, QList<ColumnDecl> Columns)
{
    return MobilityLinesPage(Page, Caption, Frame, DataSet, Table, OrderBy, kStyleName, kFramePrefix, std::move(Columns));
}

common::LinesPageDecl templatePage()
{
    // The type's list offers the known types; a typed one is kept too.
    ColumnDecl type = domainColumn("SUBJECTTYPE", "Type", "SUBJECT_TYPES", 130);
    // Typed text outside the list is accepted, which is why the lookup table above must cope with
    // unknown types.
    type.properties.dropDownListOnly = false;
    // The subjects are ordered by sequence, with the unique id settling equal numbers so that
    // their order does not change between readings. The Option column is declared with lookup 0
    // because its real lookup depends on the row; followSubjectType sets it.
    return linesOf("tsTemplate", "Template", "gbTemplate", "qryTemplates_", "SERVICESHEETTEMPLATES",
                   "SUBJECTSEQ, SYSUNIQUEID",
                   {plainColumn("SUBJECTSEQ", "Sequence", 80), type,
                    plainColumn("SUBJECTDESCRIPTION", "Description", 240),
                    lookupColumn("SUBJECTOPTION", "Option", 0, 160),
                    domainColumn("DISPLAYOPTION", "Display Option", "DISPLAY_OPTION", 110),
                    checkColumn("INCLUDEINPRINT", "Include In Print", 100),
                    checkColumn("OVERRIDEGROUPCAPTION", "Override Group Caption", 140),
                    checkColumn("MANDATORYENTRY", "Mandatory Entry", 110)});
}

common::LinesPageDecl settingsPage()
{
    // Rows are grouped by whether they are for a specific employee, then by name, and the unique
    // id again settles ties.
    return linesOf("tsSettings", "Settings", "gbSettings", "qrySettings_", "SERVICESHEETSTYLERULES",
                   "SPECIFICEMPLOYEE, EMPLOYEENAME, SYSUNIQUEID",
                   {checkColumn("SPECIFICEMPLOYEE", "Specific Employee", 100),
                    lookupColumn("EMPLOYEENAME", "Employee Name", 1040, 130),
                    domainColumn("LABOURPOSTING", "How Times are Posted in Tarvane", "STYLELABOUR_POSTING", 170),
                    lookupColumn("SERVICESHEETLABOURCODE", "Default Labour Code for Time Entry", 1063, 170),
                    domainColumn("SERVICESHEETINSERTTIMERULE", "Auto Time Entry Creation Rule", "STYLEINSERT_TIME",
                                 150),
                    lookupColumn("SERVICESHEETMATERIALPREFILL", "Material Pre-Fill List", 1071, 130),
                    checkColumn("USEPREFILLLISTQTY", "Use Pre-Fill Qty", 90),
                    domainColumn("CHARGESTYLE", "Charge Style", "CHARGE_NONCHARGE", 110),
                    lookupColumn("NONCHARGECODE", "Non-Charge Code", 1077, 110),
                    plainColumn("ASSIGNEDTRANSFERHORIZON", "Assigned Transfer Horizon Days", 150)});
}

// Declares the forwarding list as rows of the style. Its Name column starts with lookup 0, as the
// kind of each row decides between employees and capabilities.
common::DetailRowsDecl forwardingRows()
{
    common::DetailRowsDecl d;
    d.dataSet = QStringLiteral("qryForwarding_");
    d.table = QStringLiteral("MOBILITYFORWARDLIST");
    d.linkFields = {kStyleName};
    d.orderBy = QStringLiteral("EMPLOYEEORCAPABILITY, EMPLOYEEORCAPABILITYNAME");
    d.columns = {domainColumn("EMPLOYEEORCAPABILITY", "Employee or Capability", "EMPLOYEE_OR_CAPABILITY", 160),
                 lookupColumn("EMPLOYEEORCAPABILITYNAME", "Name", 0, 220)};
    d.frame = QStringLiteral("gbForwarding");
    d.caption = QStringLiteral("Forwarding Employees");
    d.grid = QStringLiteral("cxGridForwarding");
    d.view = QStringLiteral("DBForwardingView");
    // The constructor puts these rows into a tab beside the notes, so they are not to be laid out
    // from the declaration.
    d.placedByScreen = true;
    return d;
}

FieldSpec creationField(const char *Name, const char *Field, const char *Caption, const char *Domain)
{
    return comboField(QLatin1String(Name), QLatin1String(Field), QLatin1String(Caption), QLatin1String(Domain));
}

// Reads a cell of a given row, not of the current one, so that cell styles can be worked out for
// any row without moving the data set.
QString rowText(db::DataSet *Rows, int Row, const QString &Field)
{
    return Rows->valueAt(Row, Field).toString();
}

} // namespace

// Returns the lookup for a subject type, or 0 when there is none. The comparison is exact and
// case-sensitive: NOTE gives 1200, while Note or an empty type gives 0.
int SubjectOptionLookup(const QString &SubjectType)
{
    for (const SubjectLookup &s : kSubjectLookups)
        if (SubjectType == QLatin1String(s.type))
            return s.lookup;
    return 0;
}

// An empty or unknown kind gives 0, which keeps the Name cell closed until a kind has been chosen.
int ForwardingNameLookup(const QString &Kind)
{
    if (Kind == QLatin1String("Employee"))
        return 1040;
    if (Kind == QLatin1String("Capability"))
        return 1209;
    return 0;
}

// A code can be entered only once a charge style is set and it is something other than Chargeable.
// An empty style therefore counts as not editable.
bool NonChargeCodeEditable(const QString &ChargeStyle)
{
    return !ChargeStyle.isEmpty() && ChargeStyle != QLatin1String("Chargeable");
}

common::RecordScreenSpec TfrmStyleTemplates::styleSpec()
{
    common::RecordScreenSpec s{.formName = "frmStyleTemplates", .caption = "Style Templates"};
    // The list reads only the name and description; the many settings below belong to the detail
    // form.
    s.list = common::MasterList(
        QStringLiteral("SERVICESHEETSTYLES"),
        QStringLiteral("select SYSUNIQUEID, STYLENAME, STYLEDESCRIPTION from SERVICESHEETSTYLES order by STYLENAME"),
        {{"STYLENAME", "Style Name", 200}, {"STYLEDESCRIPTION", "Description", 420}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpStyle", .fields = {
                {.name = "edtName", .field = "STYLENAME", .caption = "Name", .maxLength = 50, .boldLabel = true},
                editField("edtDescription", "STYLEDESCRIPTION", "Description", 255),
                lookupField("edtTemplateGroup", "TEMPLATEGROUP", "Template Group", 1243),
                fieldOf(FieldKind::Label, "lblStyleImage", QString(), "Style Image")}},
            {.name = "grpCreation", .fields = {
                creationField("cbxCustomerCreation", "CUSTOMERCREATIONSTYLE", "Creation Style when Selecting Customer",
                              "ORDER_CREATIONSTYLE"),
                creationField("cbxSupplierCreation", "SUPPLIERCREATIONSTYLE", "Creation Style when selecting Supplier",
                              "MOBILITYSUPPLIER_CREATIONSTYLE"),
                creationField("cbxJobCreation", "JOBCREATIONSTYLE", "Creation Style when selecting Job",
                              "MOBILITYORDER_CREATIONSTYLE"),
                creationField("cbxAssemblyCreation", "ASSEMBLYCREATIONSTYLE", "Creation Style when selecting Assembly",
                              "MOBILITYORDER_CREATIONSTYLE"),
                creationField("cbxDeliveryCreation", "DELIVERYCREATIONSTYLE", "Creation Style when selecting Delivery",
                              "MOBILITYORDER_CREATIONSTYLE"),
                creationField("cbxPurchaseCreation", "PURCHASECREATIONSTYLE", "Creation Style when selecting Purchase",
                              "MOBILITYRECEIPT_CREATIONSTYLE"),
                creationField("cbxCountCreation", "COUNTCREATIONSTYLE", "Creation Style when selecting Count",
                              "MOBILITYCOUNT_CREATIONSTYLE"),
                creationField("cbxTransferCreation", "TRANSFERCREATIONSTYLE", "Creation Style when selecting Transfer",
                              "MOBILITYTRANSFER_CREATIONSTYLE"),
                creationField("cbxInternalCreation", "INTERNALCREATIONSTYLE", "Creation Style when selecting Internal",
                              "MOBILITYINTERNAL_CREATIONSTYLE")}},
            {.name = "grpTypes", .fields = {
                lookupField("edtJobTypeForNewJob", "JOBTYPEFORNEWJOB", "Job Type for New Job Order", 1049),
                lookupField("edtJobTypeWithAsset", "JOBTYPEFORNEWJOBWITHASSET", "Job Type for New Job with Customer Asset",
                            1049),
                lookupField("edtPurchaseType", "PURCHASETYPEFORNEWPURCHASE", "Purchase Type for New Purchase Order", 1019),
                lookupField("edtSalesType", "SALESTYPEFORNEWSALE", "Sales Type for New Sales Order", 1043),
                comboField("cbxMaterialLookup", "MATERIALLOOKUPSTYLE", "Material Lookup Style", "MOBILITYMATERIAL_LOOKUP"),
                comboField("cbxMaterialQty", "MATERIALQTYSTYLE", "How Material Quantities are Posted", "MATERIALQTY_STYLE"),
                comboField("cbxLocationLogic", "TRANSFERLOCATIONLOGIC", "Default Picking and Receipting Location Logic",
                           "STYLELOCATION_LOGIC"),
                editField("edtCompleteCaption", "COMPLETESHEETCAPTION", "Sheet Completion Instruction", 255),
                editField("edtCompleteSubCaption", "COMPLETESHEETSUBCAPTION", "Sheet Completion Caption", 255)},
             .besidePrevious = true},
            {.name = "grpOptions", .fields = {
                checkField("chbxCopyToInvoice", "COPYDATASHEETTOINVOICE",
                           "Set Copy to Invoice for Linked Job Data Sheet Creation"),
                checkField("chbxTimeTracking", "TIMETRACKING",
                           "Time Tracking is Active if Auto On and Off Site for Start/Stop Times is set"),
                checkField("chbxNoAutoPost", "NOAUTOPOST", "No Auto Post"),
                checkField("chbxAssignmentUnfinished", "ASSIGNMENTUNFINISHED", "Assignment Un-Finished on Completion"),
                checkField("chbxPlannedOnly", "MATERIALSPLANNEDFORJOBS", "Materials are Added as Planned Only")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "STYLENOTES")}}}}}};
    s.codeField = kStyleName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("StyleTemplates");
    // A new style starts with the cursor in its name, the key that links the subjects, settings
    // and forwarding rows to it.
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtName")); };
    // The order must match LinesIndex, since the data sets and views are fetched by position.
    s.linesPages = {templatePage(), settingsPage()};
    // The forwarding rows are the only detail rows, hence the index 0 wherever this class asks for
    // them.
    s.detailRows = {forwardingRows()};
    return s;
}

TfrmStyleTemplates::TfrmStyleTemplates(QWidget *parent) : TRecordScreen(styleSpec(), parent)
{
    resize(1200, 700);
    actionStrip()->addCloseButton();
    btnRelated->setEnabled(false);
    // The base owns these pages; the members are only shorter ways to reach them and must be set
    // before the lambdas below use them.
    qryTemplates_ = linesDataSet(kTemplatePage);
    qrySettings_ = linesDataSet(kSettingsPage);
    qryForwarding_ = detailRows(0);
    pcNotes = component<QTabWidget>(QStringLiteral("pcNotes"));
    tsNotes = pcNotes->widget(0);
    // The returned tab is kept because comparing it with the current one is how the screen knows
    // that the forwarding rows are shown.
    tsForwarding = common::PlaceDetailRowsInTab(*this, 0, pcNotes, QStringLiteral("tsForwarding"),
                                                QStringLiteral("Forwarding Employees"));
    buildStyleImage();

    // Each row's cells that do not apply to it cannot be entered.
    if (TGridColumn *option = linesView(kTemplatePage)->columnByFieldName(kSubjectOption))
        option->cellStyle = [this](int row, TGridColumn::CellStyle &style) {
            // Asked anew for each row. The tag set by followSubjectType cannot serve here, because
            // it describes only the current row while the grid shows many.
            style.readOnly = SubjectOptionLookup(rowText(qryTemplates_, row, kSubjectType)) == 0;
        };
    if (TGridColumn *name = detailRowsView(0)->columnByFieldName(kForwardName))
        name->cellStyle = [this](int row, TGridColumn::CellStyle &style) {
            style.readOnly = ForwardingNameLookup(rowText(qryForwarding_, row, kForwardKind)) == 0;
        };
    if (TGridColumn *code = linesView(kSettingsPage)->columnByFieldName(kNonChargeCode))
        code->cellStyle = [this](int row, TGridColumn::CellStyle &style) {
            // Rows marked Chargeable, or with no charge style yet, keep their code cell closed.
            style.readOnly = !NonChargeCodeEditable(rowText(qrySettings_, row, kChargeStyle));
        };
    // The pickers follow the row's type and kind.
    for (db::SqlDataSet *rows : {qryTemplates_, qryForwarding_}) {
        // One loop serves both data sets, and this flag is captured by value so that each
        // connection keeps its own answer.
        const bool subjects = rows == qryTemplates_;
        auto follow = [this, subjects] { subjects ? followSubjectType() : followForwardingKind(); };
        connect(rows, &db::DataSet::currentRowChanged, this, follow);
        connect(rows, &db::DataSet::opened, this, follow);
        // Needed besides the row change: a type or kind edited within the same row must switch the
        // picker at once, before the row is posted.
        connect(rows, &db::DataSet::fieldChanged, this, follow);
    }
    // A changed display option regroups the sheet on the device: the
    // subjects are read again as stored, and the grid stays on the one
    // posted.
    qryTemplates_->beforePost = [this](db::DataSet &d) {
        db::Field &display = d.fieldByName(kDisplayOption);
        m_rereadSubject = display.value() != display.oldValue()
            ? d.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong()
            : 0;
    };
    qryTemplates_->afterPost = [this](db::DataSet &) {
        if (!m_rereadSubject)
            return;
        // The refresh waits for the event loop, as reading the rows again inside afterPost would
        // replace them while the post is still running. Naming this as the context drops the call
        // if the form is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // The id is taken and cleared in one step. If two posts queue two calls, the first
            // does the work and the second finds 0 and leaves.
            const qint64 subject = std::exchange(m_rereadSubject, 0);
            // A row already being edited again is left alone, and the re-reading is then skipped,
            // not postponed.
            if (!subject || qryTemplates_->isEditing())
                return;
            core::RunHandler([&] {
                qryTemplates_->refresh();
                // The subject is found by its unique id, since its position may differ after the
                // rows have been read again.
                qryTemplates_->locate(QStringLiteral("SYSUNIQUEID"), subject);
            });
        });
    };
    // Every change of the main page shows the notes again.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcNotes->currentWidget() != tsNotes)
            pcNotes->setCurrentWidget(tsNotes);
        // Called even when the notes were already in front, because the main page itself also
        // decides what Delete may do.
        updateActions();
    });
    connect(pcNotes, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // The connections above act only on later changes, so the pickers are set once for the state
    // the form starts in.
    followSubjectType();
    followForwardingKind();
}

TfrmStyleTemplates::~TfrmStyleTemplates() = default;

// Taken from the entry row, so a name still being typed is returned as it stands there.
QString TfrmStyleTemplates::styleName() const
{
    return common::EntryText(qryMasterEntry_, kStyleName);
}

// Builds the picture box by hand and ties it to ICONINDICATOR in both directions: show copies the
// row into the box, and a choice by the user goes back into the row.
void TfrmStyleTemplates::buildStyleImage()
{
    auto *label = component<QLabel>(QStringLiteral("lblStyleImage"));
    cbxStyleImage = new QComboBox(label ? static_cast<QWidget *>(label) : tsEntry);
    cbxStyleImage->setObjectName(QStringLiteral("cbxStyleImage"));
    cbxStyleImage->setIconSize(QSize(kStyleImageSize, kStyleImageSize));
    cbxStyleImage->setFixedWidth(kStyleImageSize * 3);
    // The blank entry comes first and carries a null value, so positions are one ahead of the
    // stored numbers: image 7 sits at position 8 with the value 7.
    cbxStyleImage->addItem(QString(), QVariant());
    for (int i = 0; i < kStyleImages; ++i)
        cbxStyleImage->addItem(QIcon(styleImage(i)), QString::number(i), i);
    if (label) {
        // The picture box sits in the cell placed for it beside its caption.
        auto *cell = new QHBoxLayout(label);
        cell->setContentsMargins(0, 0, 0, 0);
        cell->addWidget(cbxStyleImage);
        cell->addStretch(1);
        // A QLabel takes its size from its own text or picture and not from a layout placed in it,
        // so without this minimum the box could be squeezed.
        label->setMinimumSize(cbxStyleImage->sizeHint());
    }
    const QString field = QStringLiteral("ICONINDICATOR");
    auto show = [this, field] {
        const QSignalBlocker block(cbxStyleImage);
        // The box is also refreshed while the data set is closed or has no current row, when no
        // field may be read; it then shows the blank entry.
        const bool row = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
        const QVariant v = row ? qryMasterEntry_->fieldByName(field).value() : QVariant();
        // Null selects the blank entry, which keeps it apart from image 0, a real picture. A
        // stored number outside 0 to 19 is not found, gives -1 and leaves the box with nothing
        // selected.
        cbxStyleImage->setCurrentIndex(v.isNull() ? 0 : cbxStyleImage->findData(v.toInt()));
    };
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, show);
    connect(qryMasterEntry_, &db::DataSet::opened, this, show);
    connect(qryMasterEntry_, &db::DataSet::dataChanged, this, show);
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, show);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // showing a row never writes to it.
    connect(cbxStyleImage, &QComboBox::activated, this, [this, field](int index) {
        core::RunHandler([&] {
            // The row has to be in edit mode before its field is set; the change is then saved or
            // cancelled with the rest of the style.
            common::EnsureDataSetEditing(*qryMasterEntry_);
            // The item's value is stored, not its position; choosing the blank entry writes null
            // and so removes the image.
            qryMasterEntry_->fieldByName(field).setValue(cbxStyleImage->itemData(index));
        });
    });
    show();
}

// The column's tag holds the lookup number for its picker. It belongs to the column as a whole, so
// it must be set again whenever the current row or its type changes; with no row it falls back to
// 0.
void TfrmStyleTemplates::followSubjectType()
{
    TGridColumn *option = linesView(kTemplatePage)->columnByFieldName(kSubjectOption);
    const bool row = qryTemplates_->isActive() && qryTemplates_->recNo() >= 0;
    option->setTag(row ? SubjectOptionLookup(qryTemplates_->fieldByName(kSubjectType).asString()) : 0);
}

// Does the same for the forwarding names: moving from an Employee row to a Capability row changes
// the tag from 1040 to 1209.
void TfrmStyleTemplates::followForwardingKind()
{
    TGridColumn *name = detailRowsView(0)->columnByFieldName(kForwardName);
    const bool row = qryForwarding_->isActive() && qryForwarding_->recNo() >= 0;
    name->setTag(row ? ForwardingNameLookup(qryForwarding_->fieldByName(kForwardKind).asString()) : 0);
}

// True only for the main detail page; the Template and Settings pages are pages of their own and
// do not count.
bool TfrmStyleTemplates::detailShown() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry;
}

// The notes box remembers its tab while another main page is in front, so its tab alone is not
// enough and the main page is tested too.
bool TfrmStyleTemplates::forwardingShown() const
{
    return detailShown() && pcNotes && pcNotes->currentWidget() == tsForwarding;
}

// Only subjects get a default, a sequence number based on those of this style; a new settings row
// starts without one from here.
void TfrmStyleTemplates::newLineDefaults(int Index, db::DataSet &Row)
{
    if (Index == kTemplatePage)
        Row.fieldByName(QStringLiteral("SUBJECTSEQ")).setValue(documents::GetServiceSheetSubjectMaxSeq(styleName(), true));
}

db::SqlDataSet *TfrmStyleTemplates::actionDataSet() const
{
    // While the forwarding tab is in front the record buttons work on its rows; everywhere else
    // the base chooses the data set.
    if (forwardingShown())
        return qryForwarding_;
    return TRecordScreen::actionDataSet();
}

void TfrmStyleTemplates::updateActions()
{
    // The base decides first, and Delete is then switched off for the detail page. With the
    // forwarding tab in front it stays as the base left it, because it then means a forwarding
    // row.
    TRecordScreen::updateActions();
    // The style itself is deleted from the list only.
    if (detailShown() && !forwardingShown() && acDelete)
        acDelete->setEnabled(false);
}

void TfrmStyleTemplates::acAddExecute()
{
    if (!forwardingShown()) {
        TRecordScreen::acAddExecute();
        return;
    }
    // A forwarding row is linked by the style's name, so the style's entry and the means to save
    // it are handed over along with the rows to append to.
    crm::AppendRecordRow(*qryMasterEntry_, *qryForwarding_, [this] { return saveEntry(); });
    detailRowsView(0)->setFocus();
}

void TfrmStyleTemplates::acDeleteExecute()
{
    // Repeats the condition of updateActions, so a delete that arrives by another way than the
    // greyed button does not remove the style either.
    if (detailShown() && !forwardingShown())
        return;
    // With the forwarding tab in front, the base works on the data set named by actionDataSet, so
    // it is the forwarding row that goes.
    TRecordScreen::acDeleteExecute();
}

void ShowStyleTemplates()
{
    // Goes through the guarded pointer, which is null again once the screen has been destroyed.
    common::OpenScreen(frmStyleTemplates);
}

} // namespace service
