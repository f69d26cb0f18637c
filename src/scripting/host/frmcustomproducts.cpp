/*
 * Keeps one record per made-to-order item and lets its rules script be written, loaded from a text
 * file and tried out beside the record's other fields. The base screen supplies the list, the
 * detail page and the entry data set, and this class adds a script page and a results page. The
 * script exists twice while it is worked on: in the memo and in the entry's RULESSCRIPT. loadMemo
 * carries it from entry to memo, and the beforePost hook carries it back just before a save. A new
 * record passes through askNewCode and then defaults, with m_copyFrom holding the source item
 * between the two.
 */
#include "scripting/host/frmcustomproducts.h"

#include "scripting/customproductrun.h"
#include "scripting/host/classbrowser.h"
#include "scripting/host/frmcustomproductcreation.h"

#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "items/pricing/priceengine.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/codeeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace scripting {

namespace {

using namespace ui;

// Becomes null by itself when the screen is destroyed, so frmCustomProducts() cannot hand out a
// dangling pointer.
QPointer<TfrmCustomProducts> frmCustomProductsInstance;

const QString kRulesScript = QStringLiteral("RULESSCRIPT");
const QString kItemCode = QStringLiteral("ITEMCODE");
const QString kNewScript = QStringLiteral("begin\n\nend.");

// The numbers of the test run's summary as the user writes them.
QString testRunNumber(double Value)
{
    // The shortest form drops padding zeros: 1 shows as "1" and 2.5 as "2.5", with the decimal
    // sign of the user's locale.
    return QLocale().toString(Value, 'f', QLocale::FloatingPointShortest);
}

QString entryFieldText(db::DataSet *Entry, const QString &Field)
{
    return common::EntryText(Entry, Field);
}

} // namespace

// Draws on two tables. Description and unit come from ITEMMASTER for the new item itself, even
// when a design is copied, because they belong to the item and not to the design. Script and notes
// come from the CUSTOMPRODUCTS row of CopyFrom, and an empty CopyFrom means the row starts from
// scratch.
CustomProductStart NewCustomProductValues(const QString &ItemCode, const QString &CopyFrom)
{
    CustomProductStart s;
    const common::FirstRow item = common::ReadFirstRow(
        QStringLiteral("select ITEMDESCRIPTION, ITEMUNIT from ITEMMASTER where ITEMCODE=:ITEMCODE"),
        {{kItemCode, ItemCode}});
    s.ItemDescription = db::variantText(item.value(QStringLiteral("ITEMDESCRIPTION")));
    s.ItemUnit = db::variantText(item.value(QStringLiteral("ITEMUNIT")));
    if (CopyFrom.isEmpty()) {
        // Returning here leaves CustomNotes empty, so a product from scratch starts with a script
        // skeleton and no revision notes.
        s.RulesScript = kNewScript;
        return s;
    }
    const common::FirstRow design = common::ReadFirstRow(
        QStringLiteral("select RULESSCRIPT, CUSTOMNOTES from CUSTOMPRODUCTS where ITEMCODE=:ITEMCODE"),
        {{kItemCode, CopyFrom}});
    s.RulesScript = db::variantText(design.value(kRulesScript));
    s.CustomNotes = db::variantText(design.value(QStringLiteral("CUSTOMNOTES")));
    return s;
}

common::RecordScreenSpec TfrmCustomProducts::customProductsSpec()
{
    common::RecordScreenSpec s{.formName = "frmCustomProducts", .caption = "Custom Products"};
    s.list = common::MasterList(
        QStringLiteral("CUSTOMPRODUCTS"),
        QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT from CUSTOMPRODUCTS order by ITEMCODE"),
        {{"ITEMCODE", "Item Code", 160}, {"ITEMDESCRIPTION", "Description", 380}, {"ITEMUNIT", "Unit", 80}});
    s.list.master.fetchSize = 100;
    // The three item fields are read-only here since they are filled from the item when the row is
    // made; the notes are the field to type in. RULESSCRIPT is not part of this form, as the
    // script page and its memo look after it.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpCustomProduct", .fields = {
            readOnlyField("edtItemCode", "ITEMCODE", "Item Code"),
            readOnlyField("edtItemUnit", "ITEMUNIT", "Unit"),
            wholeRow(readOnlyField("edtItemDescription", "ITEMDESCRIPTION", "Description")),
            wholeRow(fieldOf(FieldKind::Memo, "memNotes", "CUSTOMNOTES", "Revision Notes"))}}}}}};
    s.codeField = kItemCode;
    s.links = {common::OpenLink("acItems", "Items", "ShowItemMaster"),
               {.action = "acDescriptors"},
               {.action = "acLabourCodes"},
               {.action = "acEmployeeMaster"},
               {.action = "acAsset"},
               {.action = "acWhereUsedInquiry"}};
    s.reportsAction = QStringLiteral("acBTNCustomProductsReports");
    s.reportsMenu = QStringLiteral("pumnuCustomProductsReports");
    // Cleared before the dialog is shown, m_copyFrom cannot carry a source over from an earlier
    // creation when this one is cancelled. Copying A to B gives code B with m_copyFrom A; from
    // scratch for C gives code C with m_copyFrom empty.
    s.askNewCode = [this] {
        QString item, copyFrom, copyTo;
        bool copy = false;
        common::NewCodeAnswer answer;
        m_copyFrom.clear();
        if (!ShowCustomProductCreation(item, copy, copyFrom, copyTo))
            return answer;
        answer.accepted = true;
        // The copy is a new row of its own (its script and notes taken over
        // here), never a copy the database makes of the whole row.
        answer.code = copy ? copyTo : item;
        m_copyFrom = copy ? copyFrom : QString();
        return answer;
    };
    // Uses up the m_copyFrom that askNewCode left, then clears it so that the next new row does
    // not inherit it.
    s.defaults = [this](db::DataSet &entry, const QString &code) {
        const CustomProductStart start = NewCustomProductValues(code, m_copyFrom);
        m_copyFrom.clear();
        entry.fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(start.ItemDescription);
        entry.fieldByName(QStringLiteral("ITEMUNIT")).setValue(start.ItemUnit);
        entry.fieldByName(kRulesScript).setValue(start.RulesScript);
        entry.fieldByName(QStringLiteral("CUSTOMNOTES")).setValue(start.CustomNotes);
        m_memoDirty = false;
        // The load is forced so that the memo takes the script just put in the entry. Without it
        // the memo could still hold another record's text, and beforePost would write that text
        // over the new row's script.
        loadMemo(true);
    };
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("\\Software\\Tarvane\\CustomProducts");
    return s;
}

TfrmCustomProducts::TfrmCustomProducts(QWidget *parent) : TRecordScreen(customProductsSpec(), parent)
{
    // Wide enough for a script line of 80 characters beside the class
    // browser.
    resize(1340, 700);
    // The base's entry page goes by a second name here; both pointers refer to the same widget.
    tsDetail = tsEntry;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    actionStrip()->addCloseButton();
    btnTest = new QPushButton(QStringLiteral("Test Script"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnLoad = new QPushButton(QStringLiteral("Load From File"), this);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    lblItemCode = new QLabel(this);
    lblItemCode->setObjectName(QStringLiteral("lblItemCode"));
    actionStrip()->addWidget(btnTest);
    actionStrip()->addWidget(btnLoad);
    actionStrip()->addWidget(lblItemCode);
    connect(btnTest, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnTestClick(); }); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnLoadClick(); }); });

    // F2 belongs to the whole screen once the action is added to it, so acClassesExecute itself
    // checks which page is open.
    acClasses = MasterActions->add(QStringLiteral("acClasses"), QStringLiteral("Script"),
                                   QStringLiteral("Classes and Functions"), QKeySequence(Qt::Key_F2));
    acClasses->setHandler([this] { core::RunHandler([this] { acClassesExecute(); }); });
    addAction(acClasses);

    // Has to come before the hook and the page signal below: both use widgets that are made in
    // this call.
    buildScriptPages();

    // What the memo holds is the record's script from here on.
    const auto before = qryMasterEntry_->beforePost;
    // Wraps the handler that was there before instead of replacing it. The script is stored first,
    // so the earlier handler already sees the text that is about to be saved.
    qryMasterEntry_->beforePost = [this, before](db::DataSet &d) {
        d.fieldByName(kRulesScript).setValue(ScriptMemo->text());
        if (before)
            before(d);
    };
    // Connecting does not report the page that is already open, hence the direct call after it,
    // which sets the buttons and the label for the first time.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    pageShown();
}

TfrmCustomProducts::~TfrmCustomProducts() = default;

void TfrmCustomProducts::buildScriptPages()
{
    // Memo and class browser share one row with equal stretch. While the browser is hidden the
    // memo has the full width, and showing it halves the row.
    tsCustomScript = new QWidget(pcMaster);
    tsCustomScript->setObjectName(QStringLiteral("tsCustomScript"));
    pcMaster->addTab(tsCustomScript, QStringLiteral("Script"));
    auto *column = new QVBoxLayout(tsCustomScript);
    lblClassesHint = new QLabel(QStringLiteral("Press (F2) for classes and functions"), tsCustomScript);
    lblClassesHint->setObjectName(QStringLiteral("lblClassesHint"));
    column->addWidget(lblClassesHint);
    auto *row = new QHBoxLayout;
    ScriptMemo = new TCodeEditor(tsCustomScript);
    ScriptMemo->setObjectName(QStringLiteral("ScriptMemo"));
    ScriptMemo->editor()->setAccessibleName(QStringLiteral("Script"));
    ClassesGrid = new TClassBrowser(tsCustomScript);
    ClassesGrid->hide();
    row->addWidget(ScriptMemo, 1);
    row->addWidget(ClassesGrid, 1);
    column->addLayout(row, 1);

    tsTestResults = new QWidget(pcMaster);
    tsTestResults->setObjectName(QStringLiteral("tsTestResults"));
    pcMaster->addTab(tsTestResults, QStringLiteral("Function Results"));
    auto *results = new QVBoxLayout(tsTestResults);
    memTest = new QPlainTextEdit(tsTestResults);
    memTest->setObjectName(QStringLiteral("memTest"));
    memTest->setAccessibleName(QStringLiteral("Function Results"));
    memTest->setReadOnly(true);
    memTest->setLineWrapMode(QPlainTextEdit::NoWrap);
    results->addWidget(memTest);

    connect(ScriptMemo, &TCodeEditor::edited, this, [this] { memoEdited(); });
    // Where the writer was is kept when the memo is left, and the browser
    // gives way to the memo when it is entered.
    connect(ScriptMemo, &TCodeEditor::focusLeft, this, [this] { ScriptMemo->setBookmark(1, ScriptMemo->caretLine()); });
    connect(ScriptMemo, &TCodeEditor::focusEntered, this, [this] { ClassesGrid->hide(); });
    // Choosing and dismissing end in the same method; an empty text is what tells it that nothing
    // was chosen.
    connect(ClassesGrid, &TClassBrowser::chosen, this, [this](const QString &text) { closeClassBrowser(text); });
    connect(ClassesGrid, &TClassBrowser::dismissed, this, [this] { closeClassBrowser(QString()); });
}

bool TfrmCustomProducts::pageLeaving(QWidget *Left, QWidget *Shown)
{
    Q_UNUSED(Left);
    // A return of false refuses the change of page. That happens when the list is empty and no new
    // row is being inserted, and when pending changes cannot be saved.
    db::SqlDataSet *entry = qryMasterEntry_;
    // Nothing to show on the record's pages while there is no record.
    if (Shown != tsList && qryMaster_->isActive() && qryMaster_->isEmpty()
        && entry->state() != db::DataSetState::Insert && !entryHoldsRecord())
        return false;
    // "Detail" is exempt, so an edit begun by typing in the script stays open while the notes are
    // changed there, and both go into one save. Going from the script to the list or to "Function
    // Results" saves first.
    if (Shown != tsDetail && entry->isEditing() && !saveEntry())
        return false;
    return true;
}

void TfrmCustomProducts::pageShown()
{
    // The buttons and the item code sit in the action strip, which is common to all pages, so they
    // are shown or hidden by page here. "Test Script" stays on the results page too, which allows
    // another run without going back to the script.
    QWidget *page = pcMaster->currentWidget();
    const bool script = page == tsCustomScript;
    const bool scriptPages = script || page == tsTestResults;
    lblClassesHint->setVisible(script);
    btnTest->setVisible(scriptPages);
    lblItemCode->setVisible(scriptPages);
    btnLoad->setVisible(script);
    lblItemCode->setText(QStringLiteral("Item Code: ") + entryFieldText(qryMasterEntry_, kItemCode));
    // The focus goes to the list so that the arrow keys work there at once; the grid pointer is
    // tested because it may be null.
    if (page == tsList && DBView)
        DBView->setFocus();
    updateActions();
}

void TfrmCustomProducts::recordShown()
{
    // Memo and label are made in this class's constructor, after the base has been built. A record
    // shown before that finds null pointers and is passed over; the constructor's own pageShown()
    // fills the label.
    if (ScriptMemo)
        loadMemo(false);
    if (lblItemCode)
        lblItemCode->setText(QStringLiteral("Item Code: ") + entryFieldText(qryMasterEntry_, kItemCode));
}

// Decides whether the memo keeps its text or takes the entry's script. The decision rests on which
// record the memo was last loaded for, held in m_memoKey and m_memoForInsert, compared with the
// entry's present record and state.
void TfrmCustomProducts::loadMemo(bool Force)
{
    db::SqlDataSet *entry = qryMasterEntry_;
    const db::DataSetState state = entry->state();
    const bool inserting = state == db::DataSetState::Insert;
    // A row being inserted and no row at all both give an invalid key, so the insert flag is
    // compared as well to tell the two apart. A recNo below 0 means there is no current row whose
    // field could be read.
    const QVariant key = inserting || entry->recNo() < 0 ? QVariant()
                                                         : entry->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // Say row 7 is being edited. Shown again in Edit, it is the same record and the typed text
    // stays. After a cancel the state is Browse, so the test below fails and the stored script
    // comes back. Moving on to row 8 changes the key and loads that row's script, whatever the
    // state.
    const bool otherRecord = key != m_memoKey || inserting != m_memoForInsert;
    // An edit keeps what is typed; anything else shows the record's script
    // (after a save the same text, after a cancel the stored one).
    if (!Force && !otherRecord && (state == db::DataSetState::Edit || (inserting && m_memoDirty)))
        return;
    m_memoKey = key;
    m_memoForInsert = inserting;
    m_memoDirty = false;
    const QString stored = entry->recNo() < 0 && !inserting ? QString() : entryFieldText(entry, kRulesScript);
    // Equal text is not set again, so a save, after which memo and entry agree, leaves the memo
    // untouched.
    if (ScriptMemo->text() != stored)
        ScriptMemo->setText(stored);
}

void TfrmCustomProducts::memoEdited()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    // Matters for a row being inserted: loadMemo then keeps the typed text when the same row is
    // shown again. For an existing row the Edit state alone has that effect.
    m_memoDirty = true;
    // An entry already in Edit or Insert needs no second start, and without a current row there is
    // nothing to edit.
    if (entry->state() == db::DataSetState::Browse && entry->recNo() >= 0)
        core::RunHandler([entry] { entry->edit(); });
}

// Runs the text in the memo, not the stored script, so changes can be tried before they are saved.
// What the run leaves in quantity and description goes into the summary, after the lines the run
// itself collected.
void TfrmCustomProducts::btnTestClick()
{
    QString customer;
    // The field list, the "T" flags and the captions run in parallel, ten entries each. A column
    // added to one must be added to the others at the same position.
    common::LookupRecord(
        QStringLiteral("CUSTOMERMASTER"),
        QStringLiteral("CUSTOMER,PRIMARYCONTACT,CUSTOMERADDRESS1,CUSTOMERPHONE,CUSTOMERFAX,CUSTOMEREMAIL,CUSTOMERTYPE,"
                       "CUSTOMERREGIONCODE,CUSTOMERPOSTALCODE,MEMBERSHIPNUMBER"),
        QStringLiteral("T,T,T,T,T,T,T,T,T,T,"),
        QStringLiteral("Customer,Primary Contact,Address,Phone,Fax,Email,Type,Region,Postal Code,Membership No,"),
        QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER"), QStringLiteral("Select a Customer"), QString(),
        QString(), QStringLiteral("CUSTOMER"), QString(), QString(), QString(), -1, customer);
    // No customer chosen: no run.
    if (customer.trimmed().isEmpty())
        return;
    memTest->clear();
    bool succeeded = false;
    QString codeType;
    // The run gets local copies of the record's values, so whatever it does to these variables
    // does not reach the entry.
    QString code = entryFieldText(qryMasterEntry_, kItemCode);
    QString description = entryFieldText(qryMasterEntry_, QStringLiteral("ITEMDESCRIPTION"));
    QString notes = entryFieldText(qryMasterEntry_, QStringLiteral("CUSTOMNOTES"));
    // The test line starts with a quantity of 1. The pricing below uses the variable as it stands
    // after the run, so a quantity changed by the script also counts for the price.
    double quantity = 1;
    QStringList lines;
    const double price = RunSalesCustomProductScript(succeeded, QString(), customer, codeType, code, description,
                                                     quantity, 0, ScriptMemo->text(), notes, &lines, false, false);
    // The price the line would get for the customer, starting from the
    // script's own.
    db::Money standard = db::Money::fromDouble(price), list;
    db::Decimal discount;
    bool inclusive = false;
    qint64 special = -1;
    const db::Money sell = items::CalculateSellPrice(
        standard, list, discount, inclusive, special, customer, entryFieldText(qryMasterEntry_, kItemCode),
        QStringLiteral("Each"), QDateTime(QDate::currentDate(), QTime()), db::Decimal::fromDouble(quantity), true,
        QString(), nullptr, false, true, QString(), false, false, QString(), QString());
    lines << QString() << QStringLiteral("*** Script Variable Values ***")
          << QStringLiteral("LINEQTY: ") + testRunNumber(quantity)
          << QStringLiteral("LINEUNITPRICE: ") + testRunNumber(sell.toDouble())
          << QStringLiteral("CUSTOMPRODUCTDESCRIPTION: ") + description;
    memTest->setPlainText(lines.join(QLatin1Char('\n')));
    if (!memTest->document()->isEmpty())
        pcMaster->setCurrentWidget(tsTestResults);
    memTest->viewport()->update();
}

void TfrmCustomProducts::acClassesExecute()
{
    // On the other pages the key does nothing: the browser lives on the script page, and its
    // choice is pasted into the memo there.
    if (pcMaster->currentWidget() != tsCustomScript)
        return;
    TClassInformation *table = TClassInformation::find();
    // The class list comes from a running engine, so when there is no open table an empty script
    // is run to have one made. The wait message has to go on both ways out; a failure is then
    // passed on and the browser stays hidden.
    if (!table || !table->isOpen()) {
        core::ShowWaitMessage(QStringLiteral("Generating Class Info"));
        bool succeeded = false;
        QString codeType, code, description, notes;
        double quantity = 0;
        try {
            RunSalesCustomProductScript(succeeded, QString(), QString(), codeType, code, description, quantity, 0,
                                        QStringLiteral("Begin\nend."), notes, nullptr, false, true);
        } catch (...) {
            core::HideProgress();
            throw;
        }
        core::HideProgress();
        // The wait form had the keys: they come back to the browser here.
        activateWindow();
        // Looked up again because the run may have created the table, and the pointer from before
        // would still be null.
        table = TClassInformation::find();
    }
    // Rows are compared by number alone. A grid that already has as many rows as the table is not
    // refilled.
    if (table && table->isOpen() && ClassesGrid->rowCount() != table->rows().size())
        ClassesGrid->showRows(table->rows());
    ClassesGrid->show();
    ClassesGrid->setFocus();
}

void TfrmCustomProducts::LoadClasses(const script::Engine &Engine)
{
    // The table is filled before the grid reads it. Both then have the same number of rows, so
    // acClassesExecute has no reason to load the grid again.
    TClassInformation &table = TClassInformation::obtain();
    table.fill(ClassInformationRows(Engine));
    ClassesGrid->showRows(table.rows());
}

void TfrmCustomProducts::closeClassBrowser(const QString &InsertText)
{
    // A choice replaces what the user had on the clipboard; dismissing the browser leaves the
    // clipboard alone.
    if (!InsertText.isEmpty()) {
        // Through the clipboard, as the writer would paste it.
        QApplication::clipboard()->setText(InsertText);
        ScriptMemo->setFocus();
        ScriptMemo->editor()->paste();
    }
    ScriptMemo->setFocus();
    // Back at the top, so that the next F2 starts from the first row and not from the last choice.
    ClassesGrid->goToFirstRow();
    ClassesGrid->hide();
}

void TfrmCustomProducts::btnLoadClick()
{
    const QString file = core::PromptOpenFile(QStringLiteral("Load From File"),
                                              QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                                              QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    // The file is opened and read before the record is touched, so a file that cannot be opened
    // starts no edit and leaves the script as it was.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        core::ShowMessageDialog(QStringLiteral("Unable to open ") + file, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    // Read as UTF-8, with Windows line ends turned into single newlines by the Text flag; bytes
    // that are not valid UTF-8 become replacement characters.
    const QString text = QString::fromUtf8(f.readAll());
    // The edit has to start before the memo changes: if edit() throws, the old text is still
    // there. With no current row and no insert under way the loaded text has nowhere to go and is
    // dropped.
    if (!qryMasterEntry_->isEditing()) {
        if (qryMasterEntry_->recNo() < 0)
            return;
        qryMasterEntry_->edit();
    }
    ScriptMemo->setText(text);
    m_memoDirty = true;
}

void ShowCustomProducts()
{
    common::OpenScreen(frmCustomProductsInstance);
}

TfrmCustomProducts *frmCustomProducts()
{
    // Null before the first opening and again after the screen has been destroyed, so callers have
    // to test it.
    return frmCustomProductsInstance.data();
}

} // namespace scripting
