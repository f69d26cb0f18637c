/*
 * Builds the modal dialogs of the assignment board: a resource search, a profile chooser, two date
 * prompts and a legend drawn in code. Each is run by a free function that creates it on the stack,
 * and those that ask for something copy the answer out afterwards. In the resource search a
 * procedure's rows feed the upper grid, and moving through them reloads the capabilities below.
 * When several resources may be chosen, the rows are first copied into a memory table that can
 * hold ticks. The grid and the result reach the list through resources(), which picks the query or
 * that copy.
 */
#include "service/board/boarddialogs.h"

#include "common/columnproperties.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kSelected = QStringLiteral("Selected");
const QString kResourceType = QStringLiteral("RESOURCETYPE");
const QString kResourceName = QStringLiteral("RESOURCENAME");

// The captions of the resource list's fields, and those it keeps hidden.
struct ResourceColumn {
    const char *field;
    const char *caption;
    bool visible;
};
// The order here is the order of the grid's columns. An entry whose field the rows lack is passed
// over, and a field not listed here still gets a column, captioned with its field name.
const ResourceColumn kResourceColumns[] = {
    {"Selected", "Selected", true},
    {"RESOURCETYPE", "Resource Type", true},
    {"RESOURCENAME", "Resource Name", true},
    {"DEPARTMENTCODE", "Department", true},
    {"RESOURCEDESCRIPTION", "Description", true},
    {"CALENDARORDER", "Order", false},
    {"RESOURCEID", "ID", false},
};

// The in-memory copy's fields, Selected first.
struct CopyField {
    const char *name;
    db::FieldType type;
    // The length of a VarChar field; the other types in the table carry 0.
    int size;
};
// Only these fields reach the copy, so a further column from the procedure shows when one resource
// is chosen but not when several are ticked. A name must match the procedure's field, in any
// letter case, for its values to be carried over.
const CopyField kCopyFields[] = {
    {"Selected", db::FieldType::Boolean, 0},
    {"RESOURCETYPE", db::FieldType::VarChar, 10},
    {"RESOURCENAME", db::FieldType::VarChar, 50},
    {"DEPARTMENTCODE", db::FieldType::VarChar, 20},
    {"RESOURCEDESCRIPTION", db::FieldType::VarChar, 100},
    {"CALENDARORDER", db::FieldType::Integer, 0},
    {"RESOURCEID", db::FieldType::Integer, 0},
};

// The box owns the button and places it by its role, so the order on screen follows the platform's
// style and not the order of the calls.
QPushButton *dialogButton(QDialogButtonBox *box, const QString &name, const QString &text,
                          QDialogButtonBox::ButtonRole role)
{
    QPushButton *b = box->addButton(text, role);
    b->setObjectName(name);
    return b;
}

// "OK" (the default) and "Cancel" under a prompt dialog.
QDialogButtonBox *okCancel(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    // The two buttons go back through the reference parameters so that a dialog can keep them as
    // members; the box is returned for the caller to put into its layout.
    auto *box = new QDialogButtonBox(dialog);
    ok = dialogButton(box, QStringLiteral("btnOK"), QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    cancel = dialogButton(box, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}

void fixedPromptDialog(QDialog *dialog, const char *name, const char *caption)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(QLatin1String(caption));
    // This replaces the window's flags as a whole, which leaves no maximize button. It belongs
    // before the dialog is shown, because changing the flags hides a visible window.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
}

QWidget *parentWindow()
{
    // Null when no window of the application is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

} // namespace

// ------------------------------------------------------------ resource lookup

TfrmAssignResLookup::TfrmAssignResLookup(const QString &ProfileName, bool Several, QWidget *parent)
    : QDialog(parent), m_profile(ProfileName), m_several(Several)
{
    setObjectName(QStringLiteral("frmAssignResLookup"));
    setWindowTitle(QStringLiteral("Assign Resources"));
    // The existing flags are kept and two are added, unlike in fixedPromptDialog: this window can
    // be resized, and fitColumns may widen it.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(680, 650);
    auto *layout = new QVBoxLayout(this);

    // The search strip.
    auto *strip = new QHBoxLayout;
    auto *lblValue = new QLabel(QStringLiteral("Value"), this);
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setMaxLength(50);
    lblValue->setBuddy(edtValue);
    auto *lblCapability = new QLabel(QStringLiteral("Capability Req"), this);
    edtCapability = new ui::TButtonEdit(this);
    edtCapability->setObjectName(QStringLiteral("edtCapability"));
    edtCapability->setRepositoryItem(core::kEditOneButtonLookup);
    edtCapability->setTag(1209);
    edtCapability->pressF3 = true;
    lblCapability->setBuddy(edtCapability);
    // Capability names are kept in upper case.
    connect(edtCapability, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires for typing but not for setText, so the change below does not call this
        // handler again.
        if (text == text.toUpper())
            return;
        // setText moves the cursor to the end. Without saving its place, typing in the middle of a
        // name would continue at the end after the first letter.
        const int at = edtCapability->cursorPosition();
        edtCapability->setText(text.toUpper());
        edtCapability->setCursorPosition(at);
    });
    btnSearch = new QPushButton(QStringLiteral("Search"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Otherwise Search would become the default button while it has the focus and take the Enter
    // key from Return.
    btnSearch->setAutoDefault(false);
    strip->addWidget(lblValue);
    strip->addWidget(edtValue, 1);
    strip->addWidget(lblCapability);
    strip->addWidget(edtCapability, 1);
    strip->addWidget(btnSearch);
    layout->addLayout(strip);

    auto *split = new QSplitter(Qt::Vertical, this);
    cxGridResources = new ui::TGrid(QStringLiteral("cxGridResources"), split);
    DBResourcesView = cxGridResources->addTableView(QStringLiteral("DBResourcesView"));
    cxGridCapabilities = new ui::TGrid(QStringLiteral("cxGridCapabilities"), split);
    DBCapabilitiesView = cxGridCapabilities->addTableView(QStringLiteral("DBCapabilitiesView"));
    split->addWidget(cxGridResources);
    split->addWidget(cxGridCapabilities);
    // The resource list gets three parts of the height for each part given to the capabilities.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *box = new QDialogButtonBox(this);
    btnReturn = dialogButton(box, QStringLiteral("btnReturn"), QStringLiteral("Return"), QDialogButtonBox::AcceptRole);
    btnReturn->setDefault(true);
    btnCancel = dialogButton(box, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    connect(btnReturn, &QPushButton::clicked, this, [this] {
        // accept() follows whatever takeResult found. An empty list leaves returned false, which
        // ShowAssignmentResourceLookup treats like a cancel.
        core::RunHandler([this] { takeResult(); });
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch, &QPushButton::clicked, this, [this] { core::RunHandler([this] { search(); }); });

    core::TdmModule *dm = core::dmModule();
    qryResources_ = new db::SqlDataSet(dm->IBDatabase, this);
    qryResources_->setObjectName(QStringLiteral("qryResources_"));
    qryResources_->setTransaction(dm->ReadTransaction);
    qryResources_->setSelectSql(QStringLiteral(
        "select * from LOOKUP_ASSIGNMENTRESOURCES(:PASSEDPROFILE, :PASSEDSEARCHVALUE, :PASSEDCAPABILITY)"));
    qryCapabilities_ = new db::SqlDataSet(dm->IBDatabase, this);
    qryCapabilities_->setObjectName(QStringLiteral("qryCapabilities_"));
    qryCapabilities_->setTransaction(dm->ReadTransaction);
    qryCapabilities_->setSelectSql(
        QStringLiteral("select * from RETURN_RESOURCECAPABILITIES(:RESOURCETYPE, :RESOURCENAME)"));
    // The ticks need a field that can be edited, which this table supplies. It must exist before
    // the scroll handler is attached below, because resources() returns it in this mode.
    if (m_several) {
        tblResources_ = new db::MemTable(this);
        tblResources_->setObjectName(QStringLiteral("tblResources_"));
        for (const CopyField &f : kCopyFields)
            tblResources_->addField(QLatin1String(f.name), f.type, f.size);
    }
    resources()->afterScroll = [this](db::DataSet &) { core::RunHandler([this] { showCapabilities(); }); };

    DBCapabilitiesView->setDataSet(qryCapabilities_);
    DBCapabilitiesView->addColumn(QStringLiteral("CAPABILITYNAME"), QStringLiteral("Capability Name"), 160);
    ui::TGridColumn *expires =
        DBCapabilitiesView->addColumn(QStringLiteral("CAPABILITYEXPIRES"), QStringLiteral("Expiry Applies"), 90);
    expires->properties.kind = ui::EditorKind::CheckBox;
    DBCapabilitiesView->addColumn(QStringLiteral("EXPIRYDATE"), QStringLiteral("Expiry Date"), 100)
        ->properties.kind = ui::EditorKind::Date;
    DBCapabilitiesView->addColumn(QStringLiteral("CAPABILITYREFERENCE"), QStringLiteral("Reference"), 160);
    common::SetupColorComboProperties(
        DBCapabilitiesView->addColumn(QStringLiteral("TRACKINGCOLOUR"), QStringLiteral("Expiry Indicator"), 110)
            ->properties);
    // This runs after the last addColumn so that the loop reaches all the capability columns.
    for (ui::TGridColumn *c : DBCapabilitiesView->columns())
        c->readOnly = true;

    // Choosing one: a double click returns, as "Return" does.
    auto returnOnDoubleClick = [this] {
        // While several are being ticked, a double click must not close the dialog.
        if (m_several)
            return;
        core::RunHandler([this] { takeResult(); });
        accept();
    };
    connect(DBResourcesView, &QAbstractItemView::doubleClicked, this, returnOnDoubleClick);
    // Nothing of the lists is edited but the ticks, which toggle in place.
    DBResourcesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCapabilitiesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_several)
        DBResourcesView->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(DBCapabilitiesView, &QAbstractItemView::doubleClicked, this, returnOnDoubleClick);
    DBResourcesView->installEventFilter(this);

    // The first load comes last, since it uses the datasets, the grids and the scroll handler set
    // up above.
    openResources(QString(), QString());
}

TfrmAssignResLookup::~TfrmAssignResLookup() = default;

db::DataSet *TfrmAssignResLookup::resources() const
{
    // The cast gives both branches a common type. When several may be chosen, qryResources_ is
    // only the source that copyResources reads from.
    return m_several ? static_cast<db::DataSet *>(tblResources_) : qryResources_;
}

void TfrmAssignResLookup::search()
{
    openResources(edtValue->text(), edtCapability->text());
}

void TfrmAssignResLookup::openResources(const QString &SearchValue, const QString &Capability)
{
    // The query is closed before its parameters change, and opening it again runs it with the new
    // ones.
    qryResources_->close();
    qryResources_->setParam(QStringLiteral("PASSEDPROFILE"), m_profile);
    qryResources_->setParam(QStringLiteral("PASSEDSEARCHVALUE"), SearchValue);
    qryResources_->setParam(QStringLiteral("PASSEDCAPABILITY"), Capability);
    qryResources_->open();
    // copyResources walks the rows by recordCount, so all of them must have been fetched by then.
    qryResources_->fetchAll();
    if (m_several)
        copyResources();
    // The same dataset object serves each search, so the columns are built on the first load and
    // kept afterwards. This comes after the open because the columns are made from the dataset's
    // fields.
    if (DBResourcesView->dataSet() != resources()) {
        DBResourcesView->setDataSet(resources());
        buildResourceColumns();
    }
    resources()->first();
    // Asked for directly, so that the lower grid is refreshed whether or not first() fires the
    // scroll handler.
    showCapabilities();
    fitColumns();
}

// The procedure's rows into the in-memory list, field by field where the
// names match; every row starts unticked.
void TfrmAssignResLookup::copyResources()
{
    // The grid is held still while the rows change. An early return added in between would have to
    // call enableControls as well, or the grid would stay cut off from its rows.
    tblResources_->disableControls();
    if (!tblResources_->isActive())
        tblResources_->open();
    // The table is opened once and emptied for each search, so ticks made before a new search go
    // with their rows.
    tblResources_->emptyTable();
    const QStringList names = qryResources_->fieldNames();
    for (int row = 0; row < qryResources_->recordCount(); ++row) {
        tblResources_->append();
        tblResources_->fieldByName(kSelected).setValue(false);
        for (const CopyField &f : kCopyFields) {
            const QString name = QLatin1String(f.name);
            // Selected is passed over so that a source field of that name cannot overwrite the
            // false set above. A field the procedure does not return stays unset.
            if (name != kSelected && names.contains(name, Qt::CaseInsensitive))
                tblResources_->fieldByName(name).setValue(qryResources_->valueAt(row, name));
        }
        tblResources_->post();
    }
    tblResources_->first();
    tblResources_->enableControls();
}

void TfrmAssignResLookup::buildResourceColumns()
{
    DBResourcesView->clearColumns();
    db::DataSet *rows = resources();
    // The known fields in the list's order, whatever order the rows bring
    // them in, then any other.
    QStringList names;
    // For example, rows that bring RESOURCENAME, X and RESOURCETYPE give the columns RESOURCETYPE,
    // RESOURCENAME and X.
    const QStringList fields = rows->fieldNames();
    for (const ResourceColumn &known : kResourceColumns)
        for (const QString &name : fields)
            if (name.compare(QLatin1String(known.field), Qt::CaseInsensitive) == 0)
                names << name;
    // The names were copied as the dataset spells them, so an exact comparison is enough to keep a
    // field from getting a second column.
    for (const QString &name : fields)
        if (!names.contains(name))
            names << name;
    for (const QString &name : std::as_const(names)) {
        // The field name serves as the caption until an entry of the table below replaces it.
        ui::TGridColumn *c = DBResourcesView->addColumn(name, name);
        c->readOnly = true;
        for (const ResourceColumn &known : kResourceColumns)
            if (name.compare(QLatin1String(known.field), Qt::CaseInsensitive) == 0) {
                c->setCaption(QLatin1String(known.caption));
                c->setVisible(known.visible);
            }
        if (name.compare(QStringLiteral("TRACKINGCOLOUR"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("EXPIRY INDICATOR"), Qt::CaseInsensitive) == 0) {
            common::SetupColorComboProperties(c->properties);
        } else {
            // Fields other than the colour ones get their editor from their type, name and domain.
            const db::Field &field = rows->fieldByName(name);
            c->properties = common::GetColumnPropertiesClass(field.type(), name, field.def().domain);
            // A memo shows its text.
            if (c->properties.kind == ui::EditorKind::Memo)
                c->properties.kind = ui::EditorKind::Text;
        }
        if (name == kSelected) {
            // The tick is the one thing of the list that is edited.
            c->readOnly = false;
            // This replaces the editor chosen above, so the tick is a check box whatever the field
            // type led to.
            c->properties.kind = ui::EditorKind::CheckBox;
            c->properties.postImmediately = true;
        }
    }
}

void TfrmAssignResLookup::fitColumns()
{
    DBResourcesView->bestFitColumns();
    int total = 0;
    for (ui::TGridColumn *c : DBResourcesView->visibleColumns()) {
        // The floor is applied after the best fit, and before the width is added, so that total
        // counts the final widths.
        c->setMinWidth(15);
        if (c->width() < 15)
            c->setWidth(15);
        total += c->width();
    }
    // With columns of 700 in a grid 680 wide, 720 exceeds 680 and the window becomes 850 wide.
    // With columns of 650 the sum is 670 and the window keeps its size.
    if (total + 20 > DBResourcesView->width())
        resize(total + 150, height());
}

void TfrmAssignResLookup::showCapabilities()
{
    db::DataSet *rows = resources();
    qryCapabilities_->close();
    // Without a current row both parameters are null. The query has been closed by then, so the
    // capabilities of the previous resource do not stay on show.
    const bool any = rows->isActive() && !rows->isEmpty();
    qryCapabilities_->setParam(QStringLiteral("RESOURCETYPE"),
                               any ? rows->fieldByName(kResourceType).value() : QVariant());
    qryCapabilities_->setParam(QStringLiteral("RESOURCENAME"),
                               any ? rows->fieldByName(kResourceName).value() : QVariant());
    qryCapabilities_->open();
}

void TfrmAssignResLookup::takeResult()
{
    // Reset first, so that leaving early on an empty list reports no result although the dialog is
    // accepted.
    returned = false;
    SelectedResources.clear();
    db::DataSet *rows = resources();
    if (!rows->isActive() || rows->isEmpty())
        return;
    // The last tick may still sit in an open edit; posting puts it into the rows that are read
    // below.
    if (rows->isEditing())
        rows->post();
    if (!m_several) {
        // Choosing one takes the current row, the same one whose capabilities are on show.
        ResourceType = rows->fieldByName(kResourceType).asString();
        ResourceName = rows->fieldByName(kResourceName).asString();
        returned = true;
        return;
    }
    // Each ticked resource becomes a line of name=type: two of them give "Lathe=ASSET", a line
    // break and "Press=ASSET". A ticked row that the grid's filter hides is left out.
    QStringList lines;
    for (int row = 0; row < rows->recordCount(); ++row)
        if (rows->valueAt(row, kSelected).toBool() && DBResourcesView->rowPassesFilter(row))
            lines << rows->valueAt(row, kResourceName).toString() + QLatin1Char('=')
                         + rows->valueAt(row, kResourceType).toString();
    SelectedResources = lines.join(QLatin1Char('\n'));
    // This is set even when nothing is ticked, so a caller can get a returned result whose
    // Resources is blank.
    returned = true;
}

bool TfrmAssignResLookup::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the list: the cancel of choosing one; while ticking several
    // it does nothing.
    if (watched == DBResourcesView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (!m_several)
            reject();
        // True swallows the key. Passed on, it could travel up to the QDialog, which rejects on
        // Escape even while several are being ticked.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

AssignedResources ShowAssignmentResourceLookup(const QString &ProfileName, bool Several)
{
    TfrmAssignResLookup dialog(ProfileName, Several, parentWindow());
    common::PrepareScreen(&dialog, -1, QString());
    // The size is restored after PrepareScreen and saved below under the same name. The save does
    // not depend on the button pressed, so a new size is remembered after Cancel too.
    core::RunHandler([&] { common::RestoreFormSizeFromRegistry(&dialog, QStringLiteral("AssignmentResLookup")); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    core::RunHandler([&] { common::SaveFormSizeToRegistry(&dialog, QStringLiteral("AssignmentResLookup")); });
    AssignedResources result;
    // Both are needed: the user accepted, and takeResult found rows to take from. Otherwise the
    // caller gets the result as it was constructed.
    if (!accepted || !dialog.returned)
        return result;
    result.Returned = true;
    result.ResourceType = dialog.ResourceType;
    result.ResourceName = dialog.ResourceName;
    result.Resources = dialog.SelectedResources;
    return result;
}

// ------------------------------------------------------------ profile chooser

TfrmSelectProfile::TfrmSelectProfile(QWidget *parent) : QDialog(parent)
{
    fixedPromptDialog(this, "frmSelectProfile", "Select Profile");
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(QStringLiteral("Please select a Profile Name"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(lblPrompt);
    edtProfileName = new ui::TButtonEdit(this);
    edtProfileName->setObjectName(QStringLiteral("edtProfileName"));
    edtProfileName->setRepositoryItem(core::kEditOneButtonLookup);
    edtProfileName->setTag(1210);
    edtProfileName->setMaxLength(50);
    lblPrompt->setBuddy(edtProfileName);
    layout->addWidget(edtProfileName);
    layout->addWidget(okCancel(this, btnOK, btnCancel));
}

bool SelectAssignmentProfile(QString &ProfileName)
{
    TfrmSelectProfile dialog(parentWindow());
    common::PrepareScreen(&dialog, -1, QString());
    dialog.edtProfileName->setText(ProfileName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The text is copied back after Cancel too, so a caller must go by the return value and not by
    // a change in ProfileName.
    ProfileName = dialog.edtProfileName->text();
    return accepted;
}

// ------------------------------------------------------------ date prompts

TfrmSelectDateTime::TfrmSelectDateTime(QWidget *parent) : QDialog(parent)
{
    fixedPromptDialog(this, "frmSelectDateTime", "Select Date & Time");
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(QStringLiteral("Please select date and time"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(lblPrompt);
    dtpDateTime = new QDateTimeEdit(this);
    dtpDateTime->setObjectName(QStringLiteral("dtpDateTime"));
    dtpDateTime->setCalendarPopup(true);
    // The system's short date, a blank and its short time.
    const QLocale locale = QLocale::system();
    // A system with dd/MM/yyyy and HH:mm gives dd/MM/yyyy HH:mm.
    dtpDateTime->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
                                  + locale.timeFormat(QLocale::ShortFormat));
    lblPrompt->setBuddy(dtpDateTime);
    layout->addWidget(dtpDateTime);
    layout->addWidget(okCancel(this, btnOK, btnCancel));
}

bool SelectDateTime(const QString &Prompt, QDateTime &DateTime)
{
    TfrmSelectDateTime dialog(parentWindow());
    common::PrepareScreen(&dialog, -1, QString());
    // A blank prompt keeps the text that the constructor gave the label.
    if (!Prompt.trimmed().isEmpty())
        dialog.lblPrompt->setText(Prompt);
    // The editor ignores an invalid DateTime and keeps its own default, which is then what the
    // caller gets back.
    dialog.dtpDateTime->setDateTime(DateTime);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // As with the profile, this is written after Cancel as well.
    DateTime = dialog.dtpDateTime->dateTime();
    return accepted;
}

TfrmAssignmentResourceDate::TfrmAssignmentResourceDate(QWidget *parent) : QDialog(parent)
{
    fixedPromptDialog(this, "frmAssignmentResourceDate", "Select Dates");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto dateField = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
        return d;
    };
    lblFrom = new QLabel(QStringLiteral("From"), this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    dtpFrom = dateField("dtpFrom");
    lblFrom->setBuddy(dtpFrom);
    form->addRow(lblFrom, dtpFrom);
    lblTo = new QLabel(QStringLiteral("To"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dtpTo = dateField("dtpTo");
    lblTo->setBuddy(dtpTo);
    form->addRow(lblTo, dtpTo);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, btnOK, btnCancel));
}

bool SelectAssignmentResourceDate(const QString &Prompt, QDate &FromDate, QDate &ToDate)
{
    TfrmAssignmentResourceDate dialog(parentWindow());
    common::PrepareScreen(&dialog, -1, QString());
    // The prompt takes the place of "From"; the second field keeps its caption "To".
    if (!Prompt.trimmed().isEmpty())
        dialog.lblFrom->setText(Prompt);
    dialog.dtpFrom->setDate(FromDate);
    dialog.dtpTo->setDate(ToDate);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Both dates are overwritten whichever button closed the dialog, so here too the return value
    // decides whether they count.
    FromDate = dialog.dtpFrom->date();
    ToDate = dialog.dtpTo->date();
    return accepted;
}

// ------------------------------------------------------------ legend

QPixmap AssignmentLegendPicture()
{
    // What a bar's colour shows under each highlight button, the resource
    // rows that are not ordinary resources, and the kinds of bar and the
    // states their icon names carry.
    struct Swatch {
        QColor colour;
        const char *text;
    };
    // A new entry needs no other change, since the height and the loop below both follow the size
    // of the array.
    const Swatch colours[] = {
        {QColor(0xE4, 0x9E, 0x84), "No highlight: the assignment's own highlight colour"},
        {QColor(0x4F, 0x81, 0xBD), "Tracking Code: the colour of the booking's tracking code"},
        {QColor(0x9B, 0xBB, 0x59), "Assignment Status: Active, InProgress or Finished"},
        {QColor(0xC0, 0x50, 0x4D), "Overdue: finishing after the booking's required date"},
        {QColor(0xF7, 0x96, 0x46), "Out of Sequence: booked before an earlier task or step"},
        {QColor(0x80, 0x64, 0xA2), "Double Booked: overlapping another bar of the resource"},
        {QColor(0xD9, 0xC2, 0x2E), "Shortages: material short of stock when the work starts"},
    };
    const struct {
        const char *kind;
        const char *text;
    } icons[] = {
        {"Single", "one booking"},          {"Multiple", "several bookings"},
        {"Activity", "an activity"},        {"Ticket", "a service ticket"},
        {"BlockedTime", "time not available"},
    };
    const struct {
        const char *suffix;
        const char *text;
    } states[] = {
        {"-Warning", "has a warning"}, {"-Error", "cannot be met"},    {"-Actual", "time actually worked"},
        {"-InP", "in progress"},       {"-Finished", "finished"},
    };

    const int width = 620, line = 22;
    // With 7 colours, 5 icons and 5 states this is 228 + 162 + 162 + 20 = 572, while the drawing
    // ends at y = 526. The 2 allows for the two rows drawn singly after the colour loop; they are
    // not in the array, so another such row has to be counted here.
    const int height = 30 + line * (int(std::size(colours)) + 2) + 30 + line * (int(std::size(icons)) + 1) + 30
                       + line * (int(std::size(states)) + 1) + 20;
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont heading = p.font();
    heading.setBold(true);
    const QFont plain = p.font();
    int y = 10;
    // title and row draw at y and then move it on, so the order of the calls below is the layout.
    // A title takes 26 pixels and a row 22.
    auto title = [&](const QString &text) {
        p.setFont(heading);
        p.setPen(Qt::black);
        p.drawText(QRect(10, y, width - 20, line), Qt::AlignVCenter, text);
        p.setFont(plain);
        y += line + 4;
    };
    auto row = [&](const std::function<void(const QRect &)> &glyph, const QString &text) {
        // The glyph gets a box 70 wide and 16 high. The text starts at 104, which is 14 pixels
        // past the right edge of the box.
        glyph(QRect(20, y + 3, 70, line - 6));
        // The glyph may have left another pen in the painter, so the text sets its own colour
        // again.
        p.setPen(Qt::black);
        p.drawText(QRect(104, y, width - 114, line), Qt::AlignVCenter, text);
        y += line;
    };
    auto bar = [&](const QColor &colour) {
        // The colour is captured by value because this function is called after bar has returned;
        // the painter is captured by reference and outlives both.
        return [&p, colour](const QRect &r) {
            p.setPen(colour.darker(140));
            p.setBrush(colour);
            p.drawRoundedRect(r, 3, 3);
        };
    };

    title(QStringLiteral("Bar colours by highlight"));
    for (const Swatch &s : colours)
        row(bar(s.colour), QLatin1String(s.text));
    row([&](const QRect &r) {
        p.setPen(Qt::gray);
        p.setBrush(QApplication::palette().color(QPalette::ToolTipBase));
        p.drawRect(r);
    }, QStringLiteral("A resource row that is not an employee or asset"));
    row([&](const QRect &r) {
        // The painter still holds the brush of the row before, which would fill this outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 255), 2));
        // A pen 2 pixels wide is centred on the edge, so the rectangle is drawn in by one pixel to
        // keep the line inside its box.
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }, QStringLiteral("The selected resource"));

    y += 10;
    title(QStringLiteral("Icons: the kind of bar"));
    for (const auto &i : icons)
        row([&](const QRect &r) {
            // A square of 16 by 16 with the first letter of the kind is drawn in place of the
            // picture: S for Single, B for BlockedTime.
            const QRect icon(r.left(), r.top(), r.height(), r.height());
            p.setPen(Qt::darkGray);
            p.setBrush(QColor(0xF2, 0xF2, 0xF2));
            p.drawRect(icon);
            p.setPen(Qt::black);
            p.drawText(icon, Qt::AlignCenter, QString(QLatin1Char(i.kind[0])));
        }, QStringLiteral("%1: %2").arg(QLatin1String(i.kind), QLatin1String(i.text)));

    y += 10;
    title(QStringLiteral("Added to an icon's name"));
    for (const auto &s : states)
        row([&](const QRect &r) {
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QLatin1String(s.suffix));
        }, QLatin1String(s.text));
    // Painting must end before the pixmap is handed out, because until then the painter still has
    // it open.
    p.end();
    return picture;
}

TfrmLegend::TfrmLegend(QWidget *parent) : QDialog(parent)
{
    // No buttons are added, so the legend is closed from its title bar or with Escape.
    fixedPromptDialog(this, "frmLegend", "Legend");
    auto *layout = new QVBoxLayout(this);
    imgLegend = new QLabel(this);
    imgLegend->setObjectName(QStringLiteral("imgLegend"));
    imgLegend->setPixmap(AssignmentLegendPicture());
    layout->addWidget(imgLegend);
}

void ShowAssignmentLegend()
{
    TfrmLegend dialog(parentWindow());
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
}

} // namespace service
