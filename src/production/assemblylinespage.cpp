/*
 * Builds the line-entry pages of the assembly order screen and drives the lines dataset behind
 * them. buildPage creates the controls, then the constructor attaches the dataset's events. A
 * changed field goes through fieldChanged to a handler that fills or clears other fields and
 * adjusts the controls, while scrolling brings the controls in line with the row now current.
 * Posting works in two halves that share m_relocate and m_relocateKey: the first notes whether the
 * line changed its step, the second saves the document and reopens the lines on the same row.
 * Handlers for new records, changed fields and finished posts leave the screen alone while the
 * dataset's controls are disabled.
 */
#include "production/assemblylinespage.h"
#include "production/assemblylines.h"
#include "production/frmassemblyorders.h"
#include "production/productionsettings.h"

#include "common/draglist.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "documents/batchlines.h"
#include "documents/lineprices.h"
#include "documents/numbering.h"
#include "documents/orderlinetools.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace production {

namespace {

QString assemblyLineText(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

// Hides the tab but leaves the page in the tab control, so the other tabs keep their indexes and
// the page can be shown again later. A missing control, or a page that is not one of its tabs
// (indexOf gives -1), is passed over.
void showEntryTab(QTabWidget *Tabs, QWidget *Page, bool Visible)
{
    if (Tabs && Page && Tabs->indexOf(Page) >= 0)
        Tabs->setTabVisible(Tabs->indexOf(Page), Visible);
}

} // namespace

// The page is built before the events are attached because the handlers work on the widgets that
// buildPage creates. The screen is the QObject parent, so it also deletes this object.
TAssemblyOrderLines::TAssemblyOrderLines(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("AssemblyOrderLines"));
    buildPage();
    documents::FollowLinesPage(*Screen, *this, lines(),
                               {.newRecord = [this](db::DataSet &ds) { qryDetailLines_NewRecord(ds); },
                                .beforePost = [this](db::DataSet &ds) { qryDetailLines_BeforePost(ds); },
                                .afterPost = [this](db::DataSet &) { qryDetailLines_AfterPost(); },
                                .afterDelete = [this](db::DataSet &) { qryDetailLines_AfterDelete(); }},
                               [this](const QString &f) { fieldChanged(f); }, [this] { qryDetailLines_AfterScroll(); });
    if (ui::TGridDBTableView *view = Screen->documentLinesView()) {
        // Only the step's description, the line number and the quantity are
        // typed in the grid; the rest on the line's page.
        for (ui::TGridColumn *c : view->columns())
            c->readOnly = c->fieldName() != QLatin1String("LINESTEPDESCRIPTION")
                          && c->fieldName() != QLatin1String("LINENUMBER") && c->fieldName() != QLatin1String("ORDERQTY");
        common::AcceptDragListDrops(view, [this](QObject *Source) {
            core::RunHandler([this, Source] { DBViewLinesDragDrop(Source); });
        });
    }
}

// The editor item was registered by address and is owned by m_codeItem, so it has to leave the
// registry before that member frees it. The body runs before members are destroyed, which gives
// this order. The destructor also has to be defined here, where ButtonEditorItem is a complete
// type; the header only declares it.
TAssemblyOrderLines::~TAssemblyOrderLines()
{
    if (m_codeItem)
        ui::unregisterButtonEditorItem(m_codeItem.get());
}

// Dereferences both the screen and its dataset, so the screen must still exist. Code that can run
// late, such as fieldChanged and the delayed reopening, tests m_screen first.
db::SqlDataSet &TAssemblyOrderLines::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TAssemblyOrderLines::header() const
{
    return *m_screen->qryMasterEntry_;
}

QString TAssemblyOrderLines::orderNumber() const
{
    return assemblyLineText(header(), "ORDERNUMBER");
}

// Searches the whole screen by object name, so it also finds controls that were not built here. It
// gives null when the name is absent, and callers must test for that.
QWidget *TAssemblyOrderLines::control(const char *Name) const
{
    return m_screen ? m_screen->findChild<QWidget *>(QLatin1String(Name)) : nullptr;
}

// ------------------------------------------------------------ the page

void TAssemblyOrderLines::buildPage()
{
    // Without this page nothing below is built: edtCode and the bar's widgets keep their null
    // values, which is why later methods test them before use.
    tsAssemblyLine = m_screen->findChild<QWidget *>(QStringLiteral("tsAssemblyLine"));
    if (!tsAssemblyLine)
        return;
    using namespace ui;
    // The first text of an entry is the control's object name, the second the dataset field, the
    // third the caption. The object names are looked up again by control() and findChild, so a
    // renamed control silently loses its enabling, focus or value list.
    GroupSpec line{.name = QStringLiteral("grpAssemblyLine"), .caption = QStringLiteral("Line No: "), .columns = 4,
                   .fields = {
                       editField("edtLineNo", "LINENUMBER", "Line No"),
                       fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
                       lookupField("edtCode", "LINECODE", "Code", 0),
                       editField("edtLineDescription", "LINEDESCRIPTION", "Description", 100),
                       lookupField("edtUnit", "LINEUNIT", "Unit", 3000, "DS;qryDetailLines_;LINECODE"),
                       editField("edtLineOrderQty", "ORDERQTY", "Order Qty"),
                       editField("edtUnitCost", "ORDERUNITCOST", "Unit Cost"),
                       readOnlyField("edtIssuedQty", "TOTALISSUEDQTY", "Actual Qty"),
                       labelled(lookupField("edtStepName", "STEPNAME", "Step", 3008, "DS;qryMasterEntry_;ORDERNUMBER"),
                                "lblStepName"),
                       labelled(readOnlyField("edtStepSequence", "STEPSEQUENCE", "Step Seq"), "lblStepSequence"),
                       fieldOf(FieldKind::Combo, "cbxLineStatus", "LINESTATUS", "Line Status"),
                       labelled(fieldOf(FieldKind::Combo, "cbxRunOrSetup", "RUNORSETUP", "Run or Setup"),
                                "lblRunOrSetup"),
                       editField("edtPositionReference", "POSITIONREFERENCE", "Position Reference", 100),
                       wholeRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Line Instructions")),
                   }};
    auto *body = new QWidget(tsAssemblyLine);
    body->setObjectName(QStringLiteral("pnlAssemblyLine"));
    // Bound to the lines dataset and used for both groups, so the schedule fields below belong to
    // the same current line as the main ones.
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    if (!tsAssemblyLine->layout())
        new QVBoxLayout(tsAssemblyLine);
    tsAssemblyLine->layout()->addWidget(body);

    // The information bar: the item's stock, its alternates, the alert.
    auto *bar = new QHBoxLayout;
    btnStock = new QPushButton(QStringLiteral("Stock"), tsAssemblyLine);
    btnStock->setObjectName(QStringLiteral("btnStock"));
    btnAlternateItem = new QPushButton(QStringLiteral("Alternate Item"), tsAssemblyLine);
    btnAlternateItem->setObjectName(QStringLiteral("btnAlternateItem"));
    lblLineAlert = new QLabel(tsAssemblyLine);
    lblLineAlert->setObjectName(QStringLiteral("lblLineAlert"));
    lblLineAlert->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    lblLineAlert->hide();
    bar->addWidget(btnStock);
    bar->addWidget(btnAlternateItem);
    bar->addWidget(lblLineAlert);
    bar->addStretch();
    // The cast is unchecked: a layout that the page already had must be a box layout, as the one
    // created above is.
    static_cast<QBoxLayout *>(tsAssemblyLine->layout())->addLayout(bar);
    // The action is looked up at the click, not here, so it need not exist yet while the page is
    // being built. The name is kept as a pointer to a string literal, which stays valid after the
    // loop ends.
    for (auto [button, action] : {std::pair{btnStock, "acLineStock"}, std::pair{btnAlternateItem, "acLineAlternate"}})
        connect(button, &QPushButton::clicked, this, [this, action = action] {
            if (ui::TAction *a = m_screen->MasterActions->find(QLatin1String(action)))
                a->execute();
        });

    // "Schedule Info": the labour code and speed scheduling goes by.
    if (QWidget *schedule = m_screen->findChild<QWidget *>(QStringLiteral("tsScheduleInfo"))) {
        GroupSpec info{.name = QStringLiteral("grpScheduleInfo"), .caption = QStringLiteral("Schedule Info"),
                       .columns = 2,
                       .fields = {checkField("chbxOverrideScheduleCode", "OVERRIDESCHEDULECODE",
                                             "Override Labour Code for Scheduling"),
                                  lookupField("edtScheduleCode", "SCHEDULECODE", "Labour Code", 1063),
                                  editField("edtScheduleFactor", "SCHEDULEFACTOR", "Speed Percent")}};
        auto *infoBody = new QWidget(schedule);
        builder.fillGroup(info, infoBody);
        if (!schedule->layout())
            new QVBoxLayout(schedule);
        schedule->layout()->addWidget(infoBody);
    }

    if (auto *types = tsAssemblyLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType")))
        types->setValues(AssemblyLineTypes());
    if (auto *statuses = tsAssemblyLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineStatus")))
        statuses->setValues({QStringLiteral("Open"), QStringLiteral("InProgress"), QStringLiteral("Finished"),
                             QStringLiteral("OnHold"), QStringLiteral("Closed")});
    if (auto *run = tsAssemblyLine->findChild<TDBComboBox *>(QStringLiteral("cbxRunOrSetup")))
        run->setValues({QStringLiteral("Run"), QStringLiteral("Setup")});

    // The code edit: lookup, bar code, the code's master; its check by type.
    edtCode = tsAssemblyLine->findChild<TButtonEdit *>(QStringLiteral("edtCode"));
    // The captions' order fixes the button numbers that edtCodePropertiesButtonClick tests: 0 for
    // the lookup, 1 for the bar code, 2 for opening the master.
    ButtonEditorItem code;
    code.buttons = 3;
    code.buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Bar Code"), QStringLiteral("Open")};
    code.buttonClick = [this](TButtonEdit &, int button) {
        core::RunHandler([this, button] { edtCodePropertiesButtonClick(button); });
    };
    code.enter = [this](TButtonEdit &) { edtCodeEnter(); };
    // The returned item is kept in m_codeItem for as long as the page lives, because the
    // destructor needs it to undo the registration.
    m_codeItem = documents::InstallCheckedEditor(
        edtCode, QStringLiteral("AssemblyLineCode"), code,
        [this](QString &v, QString &m) { return edtCodePropertiesValidate(v, m); });
}

// ------------------------------------------------------------ new lines

void TAssemblyOrderLines::qryDetailLines_NewRecord(db::DataSet &Lines)
{
    // An order being built elsewhere brings its own lines.
    if (lines().controlsDisabled())
        return;
    m_lineAdded = true;
    // Comes before the layout is applied, since applyLayout reads the line type from the row.
    NewAssemblyLine(Lines, orderNumber());
    if (edtCode) {
        edtCode->setEnabled(true);
        // The focus goes to the code unless the user is in the line type box. Moving it then would
        // pull them out of the choice they are making.
        if (!(control("cbxLineType") && control("cbxLineType")->hasFocus()))
            edtCode->setFocus();
    }
    applyLayout();
}

// ------------------------------------------------------------ type and code

void TAssemblyOrderLines::fieldChanged(const QString &Field)
{
    // Bulk changes made with controls disabled must not set off master lookups or repaint the page
    // for each field they write.
    if (!m_screen || lines().controlsDisabled())
        return;
    if (Field == QLatin1String("CODETYPE"))
        core::RunHandler([this] { qryDetailLines_CODETYPEChange(); });
    else if (Field == QLatin1String("LINECODE"))
        core::RunHandler([this] { qryDetailLines_LINECODEChange(); });
    else if (Field == QLatin1String("STEPNAME"))
        core::RunHandler([this] { qryDetailLines_STEPNAMEChange(); });
    else if (Field == QLatin1String("OVERRIDESCHEDULECODE"))
        core::RunHandler([this] { chbxOverrideScheduleCodeChange(); });
}

// Clearing LINECODE reports a change of that field too, but its handler returns on a blank code,
// so no master is read for the type just left. Going from "Item Code" to "Labour Code", for
// example, empties the code, unit and description and then lays the page out for labour.
void TAssemblyOrderLines::qryDetailLines_CODETYPEChange()
{
    db::SqlDataSet &l = lines();
    for (const char *name : {"cbxLineType", "edtCode", "edtStepName"})
        if (QWidget *w = control(name))
            w->setEnabled(true);
    // What was chosen for the old type goes.
    if (l.isEditing())
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION"})
            if (!l.fieldByName(QLatin1String(f)).isNull())
                l.fieldByName(QLatin1String(f)).setValue(QVariant());
    applyLayout();
}

void TAssemblyOrderLines::applyLayout()
{
    db::SqlDataSet &l = lines();
    // The type cannot be read from a closed dataset, so the controls keep the state they had.
    if (!l.isActive())
        return;
    // The layout comes from the type's text alone, so this can be called again at no risk to the
    // row: it changes controls, not fields.
    const AssemblyLineTypeLayout layout = AssemblyLineLayout(assemblyLineText(l, "CODETYPE"));
    if (QWidget *unit = control("edtUnit"))
        unit->setEnabled(layout.UnitLookup);
    if (edtCode)
        edtCode->setReadOnly(!layout.CodeButtons && false);
    QTabWidget *entry = m_screen->lineEntryPages();
    showEntryTab(entry, control("tsLineSource"), layout.LineSource);
    showEntryTab(entry, control("tsScheduleInfo"), layout.ScheduleInfo);
    // Showing the schedule tab does not settle whether its editors are usable; that depends on
    // this row's override flag and is worked out again here.
    chbxOverrideScheduleCodeChange();
}

void TAssemblyOrderLines::chbxOverrideScheduleCodeChange()
{
    db::SqlDataSet &l = lines();
    // The order of the tests matters: the flag is read only once the dataset is known to be open
    // and on a row. Otherwise the labour code and speed editors are disabled.
    const bool on = l.isActive() && l.recNo() >= 0 && l.fieldByName(QStringLiteral("OVERRIDESCHEDULECODE")).asBool();
    for (const char *name : {"edtScheduleCode", "edtScheduleFactor"})
        if (QWidget *w = control(name))
            w->setEnabled(on);
}

// The type is read at the moment of checking, so the same typed code may pass for one line type
// and be refused for another.
bool TAssemblyOrderLines::edtCodePropertiesValidate(QString &Value, QString &Message)
{
    return documents::AcceptTypedLineCode(assemblyLineText(lines(), "CODETYPE"), Value, Message);
}

// Filled again on every entry because the line type may have changed since the last one, and the
// list depends on it.
void TAssemblyOrderLines::edtCodeEnter()
{
    if (edtCode)
        items::FillLineCodeLookupItems(edtCode, assemblyLineText(lines(), "CODETYPE"));
}

void TAssemblyOrderLines::edtCodePropertiesButtonClick(int Button)
{
    db::SqlDataSet &l = lines();
    const QString type = assemblyLineText(l, "CODETYPE");
    // Shared by the lookup and bar code buttons. An empty code, as when nothing was chosen, leaves
    // the row and the focus untouched.
    const auto store = [&](const QString &code) {
        if (code.isEmpty())
            return;
        // A row that is only being browsed has to be put into edit state before a field can be
        // set.
        if (!l.isEditing())
            l.edit();
        // Setting the field reaches qryDetailLines_LINECODEChange, which fills in the rest from
        // the code's master, so that is not repeated here.
        l.fieldByName(QStringLiteral("LINECODE")).setValue(code);
        // With SpeedEntry on, the focus stays where it is; otherwise it moves on to the quantity,
        // the next thing to type.
        if (!assemblyOrderState().SpeedEntry)
            if (QWidget *qty = control("edtLineOrderQty"))
                qty->setFocus();
    };
    if (Button == 0) {
        // A lookup number of zero means that this type has no lookup to open, and the button does
        // nothing.
        if (const int lookup = AssemblyLineCodeLookup(type))
            store(documents::LookupLineCode(lookup, edtCode));
    } else if (Button == 1) {
        QString scanned;
        if (documents::PromptLineBarcode(scanned)) {
            if (!l.isEditing())
                l.edit();
            const QString code = AssemblyBarcodeLineCode(type, scanned);
            // The scan is translated according to the line type. One that gives no code clears
            // LINECODE, and store then returns at its empty test, leaving the focus alone.
            l.fieldByName(QStringLiteral("LINECODE")).setValue(code.isEmpty() ? QVariant() : QVariant(code));
            store(code);
        }
    } else if (Button == 2) {
        // The master opens only if the matching main action is enabled, so this button cannot
        // reach a screen that the main menu keeps closed to the user. Other line types open
        // nothing.
        const QString code = assemblyLineText(l, "LINECODE");
        if (type == QLatin1String("Item Code") && common::MainActionEnabled(QStringLiteral("acItems")))
            core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {code});
        else if (type == QLatin1String("Descriptor Code") && common::MainActionEnabled(QStringLiteral("acDescriptors")))
            core::CallOpenRoutine(QStringLiteral("ShowDescriptorMaster"), {code});
        else if (type == QLatin1String("Labour Code") && common::MainActionEnabled(QStringLiteral("acLabourCodes")))
            core::CallOpenRoutine(QStringLiteral("ShowLabourCodes"), {code});
    }
}

void TAssemblyOrderLines::acBarcodeExecute()
{
    // The key does nothing while another control has the focus, so it cannot change the line's
    // code by accident.
    if (edtCode && edtCode->hasFocus())
        edtCodePropertiesButtonClick(1);
}

void TAssemblyOrderLines::qryDetailLines_LINECODEChange()
{
    db::SqlDataSet &l = lines();
    // A cleared code has no master to read. This is also where the handler stops when a change of
    // type empties the field.
    if (assemblyLineText(l, "LINECODE").trimmed().isEmpty())
        return;
    if (l.isEditing()) {
        // Emptied before the fill so that nothing of the former code stays behind where the new
        // master has no value. Instructions typed into LINENOTES go as well.
        for (const char *f : {"LINEUNIT", "LINEDESCRIPTION", "LINENOTES"})
            l.fieldByName(QLatin1String(f)).setValue(QVariant());
        FillAssemblyLineFromMaster(l);
    }
    // Runs even when the row is not in edit state, because the bar and the tracking columns depend
    // on the code and not on editing.
    showLineState();
}

void TAssemblyOrderLines::qryDetailLines_STEPNAMEChange()
{
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        return;
    const QString step = assemblyLineText(l, "STEPNAME");
    // The sequence belongs to the step within this order, so both order number and step name are
    // needed. A blank step stores null and not zero, leaving the line without a sequence.
    l.fieldByName(QStringLiteral("STEPSEQUENCE"))
        .setValue(step.isEmpty() ? QVariant() : QVariant(documents::GetAssemblyStepSequence(orderNumber(), step)));
}

// ------------------------------------------------------------ posting

void TAssemblyOrderLines::qryDetailLines_BeforePost(db::DataSet &Lines)
{
    // Tested after trimming, so a code of spaces counts as missing.
    if (assemblyLineText(Lines, "LINECODE").trimmed().isEmpty()) {
        core::ShowMessageDialog(QLatin1String(documents::kSelectACode), ui::MsgKind::Warning, ui::BtnOK);
        if (edtCode)
            edtCode->setFocus();
        // The exception is what stops the post; the message alone would let the row be saved.
        throw db::Abort();
    }
    db::Field &step = Lines.fieldByName(QStringLiteral("STEPNAME"));
    db::Field &sequence = Lines.fieldByName(QStringLiteral("STEPSEQUENCE"));
    // An existing line has to move when its step's name or sequence differs from the stored one,
    // for example when the sequence goes from 10 to 30. An inserted line is left out. The old name
    // is compared as text, so a null and an empty name count as equal.
    m_relocate = Lines.state() != db::DataSetState::Insert
                 && (db::variantText(step.oldValue()) != step.asString() || sequence.oldValue() != sequence.value());
    // Taken now, while the row is still current, because the reopening in the after half may start
    // from another row.
    m_relocateKey = Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

void TAssemblyOrderLines::qryDetailLines_AfterPost()
{
    m_lineAdded = false;
    // While the lines are being looped over, a save and a reread for each posted row would disturb
    // the loop, so neither is done.
    if (m_screen->linesLooping() || lines().controlsDisabled())
        return;
    // A post that is itself part of a document save must not start a second one. If a save started
    // here fails, the rereading below is skipped.
    if (!m_screen->savingDocument() && !m_screen->saveDocument())
        return;
    // The line moves to its new step's place; the same line stays focused,
    // once the save under way has read the lines again.
    if (m_relocate) {
        m_relocate = false;
        // A zero delay runs this from the event loop, after the current post and save have
        // returned, so the dataset is not reopened inside its own event. The key is copied because
        // the member may change before then. With this object as context, the timer is dropped if
        // the object is destroyed first.
        QTimer::singleShot(0, this, [this, key = m_relocateKey] {
            core::RunHandler([this, key] {
                // The user may have begun another edit in the meantime; the lines are then left as
                // they stand and not reopened under it.
                if (!m_screen || lines().isEditing())
                    return;
                m_screen->reopenLines();
                if (key.isValid())
                    lines().locate(QStringLiteral("SYSUNIQUEID"), key);
            });
        });
    }
    // These two datasets hang on the line and may show values from before the post. One with an
    // edit under way is left alone so that the edit is not disturbed.
    for (db::SqlDataSet *ds : {m_screen->qryLineSource_, m_screen->qryLineProperties_})
        if (ds && ds->isActive() && !ds->isEditing())
            ds->refresh();
    m_screen->rereadHeader();
}

void TAssemblyOrderLines::qryDetailLines_AfterDelete()
{
    // The filter is cleared whether or not a loop is running, but the document is saved only
    // outside one.
    if (m_screen->documentLinesView())
        m_screen->documentLinesView()->clearFilter();
    if (!m_screen->linesLooping())
        m_screen->saveDocument();
}

// ------------------------------------------------------------ the line shown

void TAssemblyOrderLines::qryDetailLines_AfterScroll()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive())
        return;
    const bool item = assemblyLineText(l, "CODETYPE") == QLatin1String("Item Code");
    for (ui::TGridDBTableView *v : m_screen->findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewLineSource")))
        if (ui::TGridColumn *c = v->columnByFieldName(QStringLiteral("SUPPLYMETHOD"))) {
            // The supply method's list of choices depends on the line type, and the column is
            // shared by all rows, so it is switched whenever another line becomes current.
            c->properties.kind = ui::EditorKind::Combo;
            c->properties.repositoryName = item ? QStringLiteral("SupplyMethodCombo")
                                                : QStringLiteral("SupplyMethodNonStockCombo");
        }
    const QString caption = QStringLiteral("Line No: ") + assemblyLineText(l, "LINENUMBER");
    for (const char *box : {"grpAssemblyLine", "grpLineProperties", "grpActualIssues", "grpDimensions"})
        if (auto *g = qobject_cast<QGroupBox *>(control(box)))
            g->setTitle(caption);
    showLineState();
}

// Shared by scrolling and by a change of code, the two events after which the bar and the tracking
// columns may no longer fit the line.
void TAssemblyOrderLines::showLineState()
{
    applyLayout();
    UpdateLineInfoBar();
    // The issues' tracking columns are the line code's.
    for (ui::TGridDBTableView *v : m_screen->findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues")))
        items::SetupTrackingColumns(assemblyLineText(lines(), "LINECODE"), v);
}

void TAssemblyOrderLines::UpdateLineInfoBar()
{
    db::SqlDataSet &l = lines();
    // The bar's widgets are created together in buildPage, so testing one of them stands for all.
    if (!btnStock || !l.isActive())
        return;
    const QString type = assemblyLineText(l, "CODETYPE");
    const QString code = assemblyLineText(l, "LINECODE");
    // Stock and alternates make sense only for a real row of type "Item Code" with a code filled
    // in; otherwise both buttons are hidden and no stock is read.
    const bool item = type == QLatin1String("Item Code") && !code.trimmed().isEmpty() && l.recNo() >= 0;
    btnStock->setVisible(item);
    if (item) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        items::GetItemStockQuantities(code, productionSettings().InventoryForSite, assemblyLineText(header(), "SITENAME"),
                                      onHandText, unit, onHand, availableText, free);
        btnStock->setText(AssemblyStockCaption(onHandText, onHand, availableText, unit));
    }
    // The alternates are queried only when the line is an item, since the test stops at the first
    // false part.
    btnAlternateItem->setVisible(item && items::ItemHasAlternates(code));
    QString alert;
    // Unlike the buttons, the alert is looked up for any line type that has a code. The label is
    // emptied when there is none, so an earlier line's text does not linger.
    const bool hasAlert = !code.trimmed().isEmpty() && items::GetLineCodeMessage(type, code, QStringLiteral("ASSEMBLY"),
                                                                                  alert, &header());
    lblLineAlert->setText(hasAlert ? alert : QString());
    lblLineAlert->setVisible(hasAlert);
}

// ------------------------------------------------------------ drops and batches

void TAssemblyOrderLines::CancelEmptyLine()
{
    db::SqlDataSet &l = lines();
    // A line still without a code could not be posted, as qryDetailLines_BeforePost refuses it, so
    // it is given up before dropped items are added. A line with a code is kept.
    if (l.isEditing() && assemblyLineText(l, "LINECODE").trimmed().isEmpty())
        common::CancelDataSetWithConfirm(l);
}

void TAssemblyOrderLines::DBViewLinesDragDrop(QObject *Source)
{
    documents::DropItemCodeLines(m_screen->documentLinesView(), Source, [this] { CancelEmptyLine(); });
}

void TAssemblyOrderLines::BatchEntry(int Which)
{
    const QString number = orderNumber();
    // The header is posted first because the batch entry works by order number and so needs a
    // stored order to add to. Without a number, or if the post fails, nothing is opened.
    if (number.trimmed().isEmpty() || !m_screen->postHeader())
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QString site = assemblyLineText(header(), "SITENAME");
    bool added = false;
    if (Which == 0)
        added = documents::ShowBatchLists(number, QString(), documents::btAssemblyOrder, today, QString(), QString(),
                                          db::Decimal(1), 0, site);
    else if (Which == 1)
        added = documents::ShowBatchItems(number, QString(), documents::btAssemblyOrder, today, QString(),
                                          db::Decimal(1), 0, site);
    else
        added = documents::ShowBatchDescriptors(number, QString(), documents::btAssemblyOrder, today, QString(),
                                                db::Decimal(1), 0, false);
    // Nothing was added, so the datasets need no rereading and the current line stays where it is.
    if (!added)
        return;
    AssemblyOrderScreenState &st = assemblyOrderState();
    if (st.NewOrderCreated) {
        st.NewOrderCreated = false;
        // The key is read before the list is refreshed, as the refresh may leave another order
        // current.
        const QVariant key = header().fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*m_screen->qryMaster_, false, true, false);
        m_screen->qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    } else {
        m_screen->rereadHeader();
    }
    // The batch windows are given only the order number and not this dataset, so the lines are
    // reopened to show what was added. Going to the last row then brings the end of the list into
    // view.
    m_screen->reopenLines();
    lines().last();
}

} // namespace production
