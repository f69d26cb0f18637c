/*
 * Takes an update from its header, through a price file, to posted prices. Importing saves the
 * header first, collects codes and prices in a memory table, filled by the registered import
 * wizard or by the screen's own reader, and turns its rows into stored lines. Posting saves again,
 * applies the update by its number and rereads the header afterwards. The header's status and the
 * presence of lines drive applyEnabling, which is called after every step that can change them and
 * locks the choices once lines exist and the whole record once it is updated.
 */
#include "items/pricing/frmpricingupdatefromfile.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/pricing/pricefiles.h"
#include "items/pricing/pricingbatches.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

const QString kUpdateNo = QStringLiteral("PRICINGUPDATENO");
const QString kFileStatus = QStringLiteral("PRICINGUPDATESTATUS");
const QString kMatchedTo = QStringLiteral("MATCHEDTOCODE");
const QString kSupplier = QStringLiteral("MATCHEDSUPPLIER");
const QString kFileUpdateType = QStringLiteral("UPDATETYPE");
// The status that closes an update. applyEnabling compares with exactly this text and the list's
// filter repeats it in SQL, so the three places that know it, counting the posting's result, have
// to agree.
const QString kFileUpdated = QStringLiteral("Updated");
// The two fields of tblImport_. The screen's own reader fills them and generateLines reads them,
// and the wizard receives the table that holds them.
const QString kImportCode = QStringLiteral("ItemCode");
const QString kImportPrice = QStringLiteral("NewPrice");

QPointer<TfrmPricingUpdateFromFile> frmPricingUpdateFromFile;

const FormSpec kUpdateDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpUpdate", .fields = {
            readOnlyField("edtUpdateNo", "PRICINGUPDATENO", "Update No"),
            readOnlyField("edtStatus", "PRICINGUPDATESTATUS", "Status"),
            {.name = "edtUpdateDate", .field = "PRICINGUPDATEDATE", .kind = FieldKind::Date, .caption = "Update Date",
             .readOnly = true},
            editField("edtReference", "PRICINGUPDATEREFERENCE", "Reference", 50),
            lookupField("edtSupplier", "MATCHEDSUPPLIER", "Supplier", 1001)}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memNotes", "PRICINGUPDATENOTES")}}}}}};

// Which of the file's columns hold the code and the new price: the
// columns named like that, else the first two.
class TfrmPriceFileColumns : public QDialog {
public:
    TfrmPriceFileColumns(const QStringList &Headings, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("frmPriceFileColumns"));
        setWindowTitle(QStringLiteral("Import Price File"));
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        cbxCodeColumn = new QComboBox(this);
        cbxCodeColumn->setObjectName(QStringLiteral("cbxCodeColumn"));
        cbxPriceColumn = new QComboBox(this);
        cbxPriceColumn->setObjectName(QStringLiteral("cbxPriceColumn"));
        // The headings are added in file order, so an index in either box is also the position of
        // the column in the file.
        for (QComboBox *c : {cbxCodeColumn, cbxPriceColumn})
            c->addItems(Headings);
        // Takes the leftmost heading that contains one of the words, in any letter case. With the
        // headings Item Code, Description and Cost Price, the code gets index 0 and the price
        // index 2. With Ref and Amount nothing matches, so the fallbacks 0 and 1 are used.
        const auto named = [&](std::initializer_list<const char *> words, int fallback) {
            for (int i = 0; i < Headings.size(); ++i)
                for (const char *w : words)
                    if (Headings.at(i).contains(QLatin1String(w), Qt::CaseInsensitive))
                        return i;
            return fallback;
        };
        cbxCodeColumn->setCurrentIndex(named({"code"}, 0));
        cbxPriceColumn->setCurrentIndex(named({"price", "cost"}, 1));
        form->addRow(QStringLiteral("Code"), cbxCodeColumn);
        form->addRow(QStringLiteral("New Price"), cbxPriceColumn);
        layout->addWidget(new QLabel(QStringLiteral("Choose the columns of the file that hold the code and the new price"),
                                     this));
        layout->addLayout(form);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->setObjectName(QStringLiteral("bbxButtons"));
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // The dialog stays open after the warning, since accept is not reached, and the user
            // can correct the choice at once.
            if (cbxCodeColumn->currentIndex() == cbxPriceColumn->currentIndex()) {
                core::ShowMessageDialog(QStringLiteral("The code and the new price must come from two columns"),
                                        core::MsgKind::Warning, ui::BtnOK);
                return;
            }
            accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    QComboBox *cbxCodeColumn;
    QComboBox *cbxPriceColumn;
};

} // namespace

common::RecordScreenSpec TfrmPricingUpdateFromFile::updateSpec()
{
    common::RecordScreenSpec s{.formName = "frmPricingUpdateFromFile", .caption = "Pricing Update from File"};
    s.list = common::MasterList(
        QStringLiteral("PRICINGFILEUPDATE"),
        QStringLiteral("select SYSUNIQUEID, PRICINGUPDATENO, PRICINGUPDATEREFERENCE, PRICINGUPDATESTATUS, "
                       "PRICINGUPDATEDATE from PRICINGFILEUPDATE order by PRICINGUPDATENO"),
        {{"PRICINGUPDATENO", "Update No", 90}, {"PRICINGUPDATEREFERENCE", "Reference", 220},
         {"PRICINGUPDATESTATUS", "Status", 80}, {"PRICINGUPDATEDATE", "Update Date", 100}});
    // The condition leaves out updates already posted until the user ticks the box to include
    // them.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Updated Status"),
                                     QStringLiteral("PRICINGUPDATESTATUS<>'Updated'"));
    s.detail = kUpdateDetail;
    s.codeField = kUpdateNo;
    s.storeName = QStringLiteral("PriceUpdateFile");
    s.reportsAction = QStringLiteral("acBTNPriceUpdateFromFileReports");
    s.reportsMenu = QStringLiteral("pumnuPriceUpdateFromFileReports");
    s.links = {{.action = "acItemPricing"}, {.action = "acDescriptorPricing"}, {.action = "acPriceInquiry"}};
    s.listAfterCancelledInsert = true;
    // A new update starts as a planned buy price update of items matched by item code. These texts
    // have to be the stored values of the radio groups in buildControls, or no button would match
    // the new record.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(kFileStatus).setValue(QStringLiteral("Planned"));
        entry.fieldByName(QStringLiteral("PRICINGUPDATEDATE")).setValue(QDate::currentDate());
        entry.fieldByName(QStringLiteral("ITEMORDESCRIPTOR")).setValue(QStringLiteral("Items"));
        entry.fieldByName(kMatchedTo).setValue(QStringLiteral("Item Code"));
        entry.fieldByName(kFileUpdateType).setValue(QStringLiteral("Buy Price"));
    };
    // The price columns start with their buy price captions; applyLineColumns changes them when
    // the update is for sell prices.
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Update No: ",
                     .dataSet = "qryDetailLines_", .table = "PRICINGFILEUPDATELINES", .linkField = "PRICINGUPDATENO",
                     .orderBy = "SYSUNIQUEID",
                     .columns = {{"LINECODE", "Code", 120}, {"LINEDESCRIPTION", "Description", 240},
                                 {"LINEUNIT", "Unit", 60}, {"OLDPRICE", "Old Buy Price", 100},
                                 {"NEWPRICE", "New Buy Price", 100}, {"PERCENTCHANGE", "% Change", 80}},
                     .grid = "cxGridLines", .view = "DBViewLines",
                     .frameCaption = [](db::DataSet &entry) {
                         // Update 12 that has not been posted is headed "Update No: 12 [Planned]",
                         // so the status can be read on the lines page too.
                         return QStringLiteral("Update No: ") + common::EntryText(&entry, kUpdateNo)
                                + QStringLiteral(" [") + common::EntryText(&entry, kFileStatus) + QStringLiteral("]");
                     },
                     // The lines come from the file: none is added or deleted by hand.
                     .offersAdd = false,
                     .offersDelete = false}};
    return s;
}

TfrmPricingUpdateFromFile::TfrmPricingUpdateFromFile(QWidget *parent) : TRecordScreen(updateSpec(), parent)
{
    resize(900, 620);
    qryDetailLines_ = linesDataSet();
    DBViewLines = linesView();
    // Adding and deleting are switched off in the page's declaration; this closes the cells to
    // typing as well.
    for (ui::TGridColumn *c : DBViewLines->columns())
        c->readOnly = true;
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));

    // A work table in memory between the file and the stored lines. It belongs to the screen
    // through its parent and is opened afresh for each import.
    tblImport_ = new db::MemTable(this);
    tblImport_->setObjectName(QStringLiteral("tblImport_"));
    tblImport_->addField(kImportCode, db::FieldType::VarChar, 50);
    tblImport_->addField(kImportPrice, db::FieldType::Double);
    tblImport_->open();
    tblImport_->fieldByName(kImportCode).displayLabel = QStringLiteral("Code");
    tblImport_->fieldByName(kImportPrice).displayLabel = QStringLiteral("New Price");

    buildControls();

    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        // A new update takes its number as it is first saved.
        if (d.fieldByName(kUpdateNo).isNull())
            d.fieldByName(kUpdateNo).setValue(common::GetNextGeneratorValue(QStringLiteral("PRICINGFILENO"), 1));
    };
    qryMasterEntry_->afterPost = [this](db::DataSet &) { listSavedRecordIfListEmpty(); };
    // Any changed header field leads to a new check of what is enabled, so the controls follow the
    // entry while it is being typed.
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &) { applyEnabling(); });
    // Run again now that the buttons exist, because applyEnabling does nothing before that.
    updateActions();
}

void TfrmPricingUpdateFromFile::buildControls()
{
    // The cast is not checked at run time, so the detail panel must have a vertical box layout.
    // The choices go in at position 1 and the buttons at position 2, which puts the buttons
    // directly below the choices.
    auto *content = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    gbItemOrDescriptor = new common::TDBRadioGroup(QStringLiteral("gbItemOrDescriptor"), QString(),
                                                   {QStringLiteral("Items"), QStringLiteral("Descriptors")},
                                                   {QStringLiteral("Items"), QStringLiteral("Descriptors")},
                                                   pnlDetailContent);
    gbItemOrDescriptor->setDataBinding(qryMasterEntry_, QStringLiteral("ITEMORDESCRIPTOR"));
    // The first list is what the user reads and the second what is stored. "Matched to Supplier
    // Code" is stored as "Suppliers Code", the exact text headerAllowed looks for.
    rgMatchedTo = new common::TDBRadioGroup(
        QStringLiteral("rgMatchedTo"), QString(),
        {QStringLiteral("Matched to Item Code"), QStringLiteral("Matched to Supplier Code")},
        {QStringLiteral("Item Code"), QStringLiteral("Suppliers Code")}, pnlDetailContent);
    rgMatchedTo->setDataBinding(qryMasterEntry_, kMatchedTo);
    // The stored text "Sell Price" is what applyLineColumns tests to choose the captions of the
    // price columns.
    rgBuySell = new common::TDBRadioGroup(QStringLiteral("rgBuySell"), QString(),
                                          {QStringLiteral("Update Std Buy Price"), QStringLiteral("Update Std Sell Price")},
                                          {QStringLiteral("Buy Price"), QStringLiteral("Sell Price")}, pnlDetailContent);
    rgBuySell->setDataBinding(qryMasterEntry_, kFileUpdateType);
    auto *choices = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(gbItemOrDescriptor), static_cast<QWidget *>(rgMatchedTo),
                       static_cast<QWidget *>(rgBuySell)})
        choices->addWidget(w, 1);
    content->insertLayout(1, choices);

    auto *buttons = new QHBoxLayout;
    btnWizard = new QPushButton(QStringLiteral("Import data from file and generate price update lines"), pnlDetailContent);
    btnWizard->setObjectName(QStringLiteral("btnWizard"));
    btnPost = new QPushButton(QStringLiteral("Apply Update based on the above settings"), pnlDetailContent);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    buttons->addWidget(btnWizard);
    buttons->addWidget(btnPost);
    buttons->addStretch(1);
    content->insertLayout(2, buttons);
    connect(btnWizard, &QPushButton::clicked, this, [this] { core::RunHandler([this] { importFile(); }); });
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { postUpdate(); }); });
}

// The inherited checks come first, then the supplier check, and the question last, so that the
// user is asked to confirm only an entry that has passed the rest. Answering No returns false like
// a failed check.
bool TfrmPricingUpdateFromFile::validateEntry(db::DataSet &entry)
{
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // A line or row saved on its page has checks of its own.
    if (&entry != qryMasterEntry_)
        return true;
    if (!headerAllowed(entry))
        return false;
    // A new update on its way to its lines is saved only when the user says.
    if (entry.state() == db::DataSetState::Insert && pcMaster->currentWidget() == linesPage()
        && core::ShowMessageDialog(QStringLiteral("Are you ready to save this batch and generate lines?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return false;
    return true;
}

// Kept apart from validateEntry because importing and posting repeat it on the header after
// saving. A supplier made up of spaces counts as missing; when matching by item code the supplier
// may stay empty.
bool TfrmPricingUpdateFromFile::headerAllowed(db::DataSet &entry) const
{
    if (entry.fieldByName(kMatchedTo).asString() == QLatin1String("Suppliers Code")
        && entry.fieldByName(kSupplier).asString().trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please select a Supplier when matching to Supplier Code"),
                                core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    return true;
}

// The in-memory tests come first, so the lines table is not queried for an update that has no
// number or is still being inserted. Such an update counts as having no lines.
bool TfrmPricingUpdateFromFile::updateHasLines() const
{
    const QString no = common::EntryText(qryMasterEntry_, kUpdateNo);
    return !no.isEmpty() && qryMasterEntry_->state() != db::DataSetState::Insert
           && common::CheckRowCountByKey(QStringLiteral("PRICINGFILEUPDATELINES"), kUpdateNo, no, QStringLiteral("Exists"));
}

void TfrmPricingUpdateFromFile::importFile()
{
    // A record number below zero means that there is no current row to import for.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // Saved as Save saves, with the same checks; a stored header that
    // breaks them is not processed either.
    if (!saveEntry() || !headerAllowed(*qryMasterEntry_) || updateHasLines())
        return;
    // Each import starts from a freshly opened table, because generateLines takes every row it
    // finds there.
    tblImport_->close();
    tblImport_->open();
    if (core::IsOpenRoutineRegistered(QStringLiteral("ShowImportWizard"))) {
        // Into the memory table, with neither the table nor the mode page:
        // the rows are always appended.
        core::CallOpenRoutine(QStringLiteral("ShowImportWizard"),
                              {QString(), -1, QVariant::fromValue<QObject *>(tblImport_), false, false, 0, -1,
                               QString(), -1, -1},
                              QStringLiteral("Data Importing"));
    } else if (!readFileIntoImport()) {
        return;
    }
    // An import that brought in no rows ends here, with the header saved and the page unchanged.
    if (!tblImport_->isEmpty())
        generateLines();
}

// Returns false when the user leaves either dialog or the file is refused. The rows are gathered
// in a list first and reach the import table only after the whole file has been read, so a refused
// file leaves no partial import behind.
bool TfrmPricingUpdateFromFile::readFileIntoImport()
{
    const QString path = core::PromptOpenFile(QStringLiteral("Pricing Update from File"),
                                              QStringLiteral("Text Files (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*"));
    if (path.isEmpty())
        return false;
    QList<PriceFileRow> rows;
    try {
        const DelimitedFile file = ReadDelimitedFile(path);
        // Built on the stack inside the try block, so the dialog and its boxes are gone as soon as
        // the chosen columns have been used.
        TfrmPriceFileColumns columns(file.headings, this);
        if (columns.exec() != QDialog::Accepted)
            return false;
        rows = PriceFileRows(file, columns.cbxCodeColumn->currentIndex(), columns.cbxPriceColumn->currentIndex());
    } catch (const core::RecordRefused &refused) {
        core::ShowMessageDialog(refused.text(), core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    for (const PriceFileRow &row : std::as_const(rows)) {
        tblImport_->append();
        tblImport_->fieldByName(kImportCode).setValue(row.code);
        tblImport_->fieldByName(kImportPrice).setValue(row.newPrice.toDouble());
        tblImport_->post();
    }
    return true;
}

// Turns the import table into price rows, whichever route filled it, and shows the result.
void TfrmPricingUpdateFromFile::generateLines()
{
    QList<PriceFileRow> rows;
    for (int r = 0; r < tblImport_->recordCount(); ++r) {
        const QString code = tblImport_->valueAt(r, kImportCode).toString().trimmed();
        const QVariant price = tblImport_->valueAt(r, kImportPrice);
        // Rows without a code or a price are passed over. A code of spaces is trimmed to nothing
        // and skipped, while a price of 0 is kept because it is not null.
        if (code.isEmpty() || price.isNull())
            continue;
        rows << PriceFileRow{code, db::Decimal::fromDouble(price.toDouble())};
    }
    // The lines are written under the update's number, so the grid has to be reread before they
    // can be seen.
    GeneratePriceFileLines(qryMasterEntry_->fieldByName(kUpdateNo).asInt(), rows);
    common::RefreshDataSet(*qryDetailLines_, false, false, false);
    // An empty list is reread so that it can pick up the update just saved; a list that already
    // has rows is left as it is.
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        common::RefreshDataSet(*qryMaster_, false, true, false);
    pcMaster->setCurrentWidget(linesPage());
    // Now that lines exist, the import button and the choices are disabled, which keeps the
    // settings as they were when the lines were made.
    applyEnabling();
}

void TfrmPricingUpdateFromFile::postUpdate()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // Asked before anything is saved, so answering No leaves the entry as it stands, pending
    // changes included.
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this Price Update Batch now?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The posting is given just the number, so the settings on the screen have to be stored before
    // it runs.
    if (!saveEntry() || !headerAllowed(*qryMasterEntry_))
        return;
    try {
        PostPricingFileUpdate(qryMasterEntry_->fieldByName(kUpdateNo).asInt());
    } catch (const std::exception &e) {
        // Nothing was written: the update can be posted again.
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        applyEnabling();
        return;
    }
    // The update as the posting left it, read once the handler's work is
    // committed.
    QTimer::singleShot(0, this, [this] {
        core::RunHandler([this] {
            qryMasterEntry_->refresh();
            core::ShowMessageDialog(QStringLiteral("Posting is complete"), core::MsgKind::Information, ui::BtnOK);
            applyEnabling();
        });
    });
}

void TfrmPricingUpdateFromFile::applyLineColumns()
{
    // Any text other than "Sell Price", an empty one included, gives the buy price captions.
    const bool sell = common::EntryText(qryMasterEntry_, kFileUpdateType) == QLatin1String("Sell Price");
    DBViewLines->columnByFieldName(QStringLiteral("OLDPRICE"))
        ->setCaption(sell ? QStringLiteral("Old Sell Price") : QStringLiteral("Old Buy Price"));
    DBViewLines->columnByFieldName(QStringLiteral("NEWPRICE"))
        ->setCaption(sell ? QStringLiteral("New Sell Price") : QStringLiteral("New Buy Price"));
}

void TfrmPricingUpdateFromFile::linesShown(int)
{
    // The captions are set each time the page is shown, since the update type may have been
    // changed on the header in between.
    applyLineColumns();
    applyEnabling();
}

void TfrmPricingUpdateFromFile::recordShown()
{
    applyEnabling();
}

// Works out every control from the record's state. A planned update without lines has its choices
// and the import open; once it has lines these close, but the reference, the notes and posting
// stay available; once it is updated all of them close.
void TfrmPricingUpdateFromFile::applyEnabling()
{
    // btnPost is the last control buildControls creates, so when it is set the others exist too.
    // Calls that come earlier, while the screen is still being built, end here.
    if (!btnPost)
        return;
    const bool row = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    // Without a current row the search for lines is skipped.
    const bool lines = row && updateHasLines();
    const bool updated = common::EntryText(qryMasterEntry_, kFileStatus) == kFileUpdated;
    // These settings decide how the file is matched and which price is changed, so they close as
    // soon as lines have been made from them. A component that is not found is passed over.
    for (QWidget *w : {static_cast<QWidget *>(btnWizard), static_cast<QWidget *>(gbItemOrDescriptor),
                       static_cast<QWidget *>(rgMatchedTo), static_cast<QWidget *>(rgBuySell),
                       component<QWidget>(QStringLiteral("edtSupplier"))})
        if (w)
            w->setEnabled(row && !lines && !updated);
    for (const char *name : {"edtReference", "memNotes"})
        if (QWidget *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(!updated);
    // An update still being inserted cannot be posted from the button, as it has no stored number
    // yet.
    btnPost->setEnabled(row && !updated && qryMasterEntry_->state() != db::DataSetState::Insert);
    // The buttons are switched off only while they act on the header. They are never switched on
    // here: that is left to the inherited updateActions.
    if (updated && actionDataSet() == qryMasterEntry_) {
        if (acSave)
            acSave->setEnabled(false);
        if (acDelete)
            acDelete->setEnabled(false);
    }
}

void TfrmPricingUpdateFromFile::updateActions()
{
    // The inherited part has to run first, because it sets the buttons by its own rules and would
    // otherwise undo the lock on an updated record.
    TRecordScreen::updateActions();
    applyEnabling();
}

void ShowPricingUpdateFromFile()
{
    // The guarded pointer is handed over without further setup, since the constructor and
    // recordShown already bring the controls up to date.
    common::OpenScreen(frmPricingUpdateFromFile);
}

} // namespace items
