/*
 * Walks the user through up to six pages and writes a table or a dataset handed over by the caller
 * to a CSV, XLS or XLSX file. The presets decide whether the type and table pages take part, and
 * whether the file name is fixed. A move between pages goes through moveTo, which asks
 * pcImportPageChanging for leave and then lets pcImportChange fill the page arrived at. The steps
 * depend on each other: the formats page opens the data and loads the engine's formats, the
 * summary page copies the controls into the engine, and only then can runExport start. The engine
 * in use follows m_fileType.
 */
#include "customscreens/frmexportwizard.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "customscreens/customscreenservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace customscreens {

namespace {

// As a QPointer it turns null by itself when the dialog is deleted, so it cannot dangle between
// two showings.
QPointer<TfrmExportWizard> frmExportWizard;

// Both the first entry of cbxTextQual and the text applyEngineSettings compares with, so the two
// cannot drift apart.
const QString kNone = QStringLiteral("None");

struct FileTypeInfo {
    const char *name;
    const char *extension;
    const char *filter;
};
// Indexed directly by m_fileType, so the rows must stay in the order of the ft constants.
// FormCreate keeps the index within 0 to 2.
const FileTypeInfo kFileTypes[] = {
    {"CSV", "csv", "Comma Separated File (*.csv)|*.csv|All Files (*.*)|*.*"},
    {"XLS", "xls", "Excel Spreadsheet (*.xls)|*.XLS|All Files (*.*)|*.*"},
    {"XLSX", "xlsx", "Excel Spreadsheet (*.xlsx)|*.XLSX|All Files (*.*)|*.*"},
};

// "Caption (*.x)|*.x|..." as the file dialog takes its filters.
QStringList nameFilters(const QString &filter)
{
    // "Excel Spreadsheet (*.xls)|*.XLS|All Files (*.*)|*.*" splits into four parts and gives two
    // filters: "Excel Spreadsheet (*.XLS *.xls)" and "All Files (*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Captions and patterns come in pairs; a last caption without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        // The caption carries its own pattern in brackets; it is cut off because the real patterns
        // are put in brackets again below.
        if (paren >= 0)
            name = name.left(paren).trimmed();
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, not semicolons, and a plain "*" also finds names
        // without a dot.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Names on this platform keep their letter case: "*.XLS" finds
        // "book.xls" too.
        if (patterns != patterns.toLower())
            patterns += QLatin1Char(' ') + patterns.toLower();
        // Both values go into one arg call, so a "%1" or "%2" inside the caption would not be
        // replaced a second time.
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return out;
}

// The first character of a box, none when it is empty.
QChar firstChar(const QLineEdit *edit)
{
    // A null QChar stands for "no separator". Only the first character counts: a box reading "//"
    // gives '/'.
    const QString text = edit->text();
    return text.isEmpty() ? QChar() : text.at(0);
}

// The way back from firstChar: no separator shows as an empty box. Converting a null QChar
// directly would give a text of length one holding a zero character.
QString charText(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// The engines and the query must exist before FormCreate runs, because it may choose qryExport_ as
// the source, and the controls must exist because it fills them.
TfrmExportWizard::TfrmExportWizard(const ExportWizardPresets &Presets, QWidget *Parent)
    : QDialog(Parent), m_presets(Presets)
{
    setObjectName(QStringLiteral("frmExportWizard"));
    setWindowTitle(QStringLiteral("Data Exporting"));
    // Closing only hides the dialog; deleting it is left to the code that ran it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // All three engines live as long as the wizard, so each keeps its own DataFormats when the
    // user goes back and picks another file type.
    CSVExport_ = std::make_unique<TSMExportToText>();
    XLSExport_ = std::make_unique<TSMExportToXLS>();
    XLSXExport_ = std::make_unique<TSMExportToXLSX>();
    qryExport_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryExport_->setObjectName(QStringLiteral("qryExport_"));
    qryExport_->setTransaction(core::companyReadTransaction());
    qryExport_->fetchSize = 1000;
    buildControls();
    FormCreate();
}

// The engines are members and go before the base class deletes the child qryExport_, so no engine
// outlives the query its DataSet may point to.
TfrmExportWizard::~TfrmExportWizard() = default;

// Creates the widgets and connects them, but leaves the lists and format boxes empty: FormCreate
// sets the opening state, and pcImportChange fills a page on arrival.
void TfrmExportWizard::buildControls()
{
    resize(640, 500);
    auto *column = new QVBoxLayout(this);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setFocusPolicy(Qt::NoFocus);
    memInfo->setFixedHeight(64);
    column->addWidget(memInfo);

    pcImport = new QStackedWidget(this);
    pcImport->setObjectName(QStringLiteral("pcImport"));
    column->addWidget(pcImport, 1);
    // Appends a page to the stack, so the order of the calls fixes the indexes: type 0, options 1,
    // table 2, fields 3, formats 4, summary 5. The pg constants are used as stack indexes and must
    // keep the same order.
    auto page = [this](const char *name) {
        auto *w = new QWidget(pcImport);
        w->setObjectName(QLatin1String(name));
        pcImport->addWidget(w);
        return w;
    };

    // File type
    tsType = page("tsType");
    {
        auto *l = new QVBoxLayout(tsType);
        rbCSV = new QRadioButton(QStringLiteral("Comma Separated File (csv)"), tsType);
        rbCSV->setObjectName(QStringLiteral("rbCSV"));
        rbXLS = new QRadioButton(QStringLiteral("Excel Spreadsheet (xls)"), tsType);
        rbXLS->setObjectName(QStringLiteral("rbXLS"));
        rbXLSX = new QRadioButton(QStringLiteral("Excel Spreadsheet (xlsx)"), tsType);
        rbXLSX->setObjectName(QStringLiteral("rbXLSX"));
        for (QRadioButton *r : {rbCSV, rbXLS, rbXLSX}) {
            l->addWidget(r);
            // The clicked signal comes from the user only. With toggled, the setChecked in
            // FormCreate would run the handler too and clear the file name.
            connect(r, &QRadioButton::clicked, this, [this] { rbCSVClick(); });
        }
        l->addStretch();
    }

    // File and options
    tsOptions = page("tsOptions");
    {
        auto *l = new QGridLayout(tsOptions);
        lblFileName = label(QStringLiteral("Filename"), "lblFileName", tsOptions);
        edtFileName = new ui::TButtonEdit(tsOptions, 1);
        edtFileName->setObjectName(QStringLiteral("edtFileName"));
        edtFileName->pressF3 = true;
        lblFileName->setBuddy(edtFileName);
        connect(edtFileName, &ui::TButtonEdit::buttonClicked, this,
                [this](int) { core::RunHandler([this] { edtFileNamePropertiesButtonClick(); }); });
        lblRecSeparator = label(QStringLiteral("Record Seperator"), "lblRecSeparator", tsOptions);
        cbxRecSeparator = new QComboBox(tsOptions);
        cbxRecSeparator->setObjectName(QStringLiteral("cbxRecSeparator"));
        // applyEngineSettings picks the separator by position, so this order must match its
        // kSeparators.
        cbxRecSeparator->addItems({QStringLiteral("CRLF"), QStringLiteral("CR"), QStringLiteral("LF")});
        // Adding items to an empty combo box selects the first one. Going back to -1 marks the box
        // as not chosen yet, which is what FormCreate looks for before it sets the defaults.
        cbxRecSeparator->setCurrentIndex(-1);
        lblRecSeparator->setBuddy(cbxRecSeparator);
        lblTextQual = label(QStringLiteral("Text Qualifier"), "lblTextQual", tsOptions);
        cbxTextQual = new QComboBox(tsOptions);
        cbxTextQual->setObjectName(QStringLiteral("cbxTextQual"));
        // Apart from kNone, the entry's text is itself the qualifier: its first character goes to
        // the engine.
        cbxTextQual->addItems({kNone, QStringLiteral("\""), QStringLiteral("'")});
        cbxTextQual->setCurrentIndex(-1);
        lblTextQual->setBuddy(cbxTextQual);
        l->addWidget(lblFileName, 0, 0);
        l->addWidget(edtFileName, 0, 1);
        l->addWidget(lblRecSeparator, 1, 0);
        l->addWidget(cbxRecSeparator, 1, 1, Qt::AlignLeft);
        l->addWidget(lblTextQual, 2, 0);
        l->addWidget(cbxTextQual, 2, 1, Qt::AlignLeft);
        l->setColumnStretch(1, 1);
        l->setRowStretch(3, 1);
    }

    // Source table
    tsTable = page("tsTable");
    {
        auto *l = new QVBoxLayout(tsTable);
        ListTables = new QListWidget(tsTable);
        ListTables->setObjectName(QStringLiteral("ListTables"));
        ListTables->setSelectionMode(QAbstractItemView::SingleSelection);
        l->addWidget(ListTables);
        connect(ListTables, &QListWidget::itemDoubleClicked, this,
                [this] { core::RunHandler([this] { ListTablesDblClick(); }); });
    }

    // Fields and their order
    tsFields = page("tsFields");
    {
        auto *l = new QVBoxLayout(tsFields);
        ListFields = new QListWidget(tsFields);
        ListFields->setObjectName(QStringLiteral("ListFields"));
        ListFields->setSelectionMode(QAbstractItemView::SingleSelection);
        // Mouse events of an item view arrive at its viewport, so a filter on the list itself
        // would not see the drag.
        ListFields->viewport()->installEventFilter(this);
        l->addWidget(ListFields);
    }

    // Formats
    tsFormats = page("tsFormats");
    {
        auto *l = new QVBoxLayout(tsFormats);
        auto *shown = new QFormLayout;
        edtdateDelimiter = lineEdit("edtdateDelimiter", tsFormats);
        edtTimeDelimiter = lineEdit("edtTimeDelimiter", tsFormats);
        edtDecimal = lineEdit("edtDecimal", tsFormats);
        edtThousands = lineEdit("edtThousands", tsFormats);
        for (QLineEdit *e : {edtdateDelimiter, edtTimeDelimiter, edtDecimal, edtThousands})
            e->setMaximumWidth(60);
        shown->addRow(label(QStringLiteral("Date Delimiter:"), "lblDateDelimiter", tsFormats), edtdateDelimiter);
        shown->addRow(label(QStringLiteral("Time Delimiter:"), "lblTimeDelimiter", tsFormats), edtTimeDelimiter);
        shown->addRow(label(QStringLiteral("Decimal Symbol:"), "lblDecimal", tsFormats), edtDecimal);
        shown->addRow(label(QStringLiteral("Thousands Separator:"), "lblThousands", tsFormats), edtThousands);
        l->addLayout(shown);

        // Hidden below, but still part of the data path: pcImportChange loads these controls from
        // the engine, applyEngineSettings writes them back and fillSummary lists them. Removing
        // one means changing all three.
        pnlHiddenFormats = new QWidget(tsFormats);
        pnlHiddenFormats->setObjectName(QStringLiteral("pnlHiddenFormats"));
        auto *hidden = new QFormLayout(pnlHiddenFormats);
        cbxDateFormat = new QComboBox(pnlHiddenFormats);
        cbxDateFormat->setObjectName(QStringLiteral("cbxDateFormat"));
        // The positions 0 to 5 are stored as the engine's DateOrder, so they must match its
        // constants. "Custom" sits at 6, outside that range.
        cbxDateFormat->addItems({QStringLiteral("MDY"), QStringLiteral("DMY"), QStringLiteral("YMD"),
                                 QStringLiteral("YDM"), QStringLiteral("DYM"), QStringLiteral("MYD"),
                                 QStringLiteral("Custom")});
        connect(cbxDateFormat, &QComboBox::currentIndexChanged, this, [this] { cbxDateFormatPropertiesChange(); });
        chbxFourdigit = new QCheckBox(QStringLiteral("Four digit year"), pnlHiddenFormats);
        chbxFourdigit->setObjectName(QStringLiteral("chbxFourdigit"));
        chbxLeadingZero = new QCheckBox(QStringLiteral("Leading zeros in date"), pnlHiddenFormats);
        chbxLeadingZero->setObjectName(QStringLiteral("chbxLeadingZero"));
        edtCustomDate = lineEdit("edtCustomDate", pnlHiddenFormats);
        edtCurrSymbol = lineEdit("edtCurrSymbol", pnlHiddenFormats);
        edtLogicTrue = lineEdit("edtLogicTrue", pnlHiddenFormats);
        edtLogicFalse = lineEdit("edtLogicFalse", pnlHiddenFormats);
        hidden->addRow(label(QStringLiteral("Date Order:"), "lblDateOrder", pnlHiddenFormats), cbxDateFormat);
        hidden->addRow(chbxFourdigit);
        hidden->addRow(chbxLeadingZero);
        hidden->addRow(label(QStringLiteral("Custom Date Format:"), "lblCustomDate", pnlHiddenFormats),
                       edtCustomDate);
        hidden->addRow(label(QStringLiteral("Currency Symbol:"), "lblCurrSymbol", pnlHiddenFormats), edtCurrSymbol);
        hidden->addRow(label(QStringLiteral("Logical Values:"), "lblLogical", pnlHiddenFormats));
        hidden->addRow(label(QStringLiteral("True Value"), "lblLogicTrue", pnlHiddenFormats), edtLogicTrue);
        hidden->addRow(label(QStringLiteral("False Value"), "lblLogicFalse", pnlHiddenFormats), edtLogicFalse);
        pnlHiddenFormats->setVisible(false);
        l->addWidget(pnlHiddenFormats);
        l->addStretch();
    }

    // Summary
    tsExecute = page("tsExecute");
    {
        auto *l = new QVBoxLayout(tsExecute);
        // Starts without rows; fillSummary builds them again at each arrival on the page.
        SummaryView = new QTableWidget(0, 2, tsExecute);
        SummaryView->setObjectName(QStringLiteral("SummaryView"));
        SummaryView->setHorizontalHeaderLabels({QStringLiteral("Setting"), QStringLiteral("Value")});
        SummaryView->verticalHeader()->setVisible(false);
        // Every row of the summary in view at once.
        SummaryView->verticalHeader()->setDefaultSectionSize(SummaryView->fontMetrics().height() + 6);
        SummaryView->horizontalHeader()->setStretchLastSection(true);
        SummaryView->setColumnWidth(0, 200);
        SummaryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        SummaryView->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->addWidget(SummaryView);
    }

    // Button bar
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnBack = new QPushButton(QStringLiteral("Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    // In a dialog, an auto-default button with the focus takes Enter. Turning that off leaves
    // Enter to Next, even while Back has the focus.
    btnBack->setAutoDefault(false);
    btnNext = new QPushButton(QStringLiteral("Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    column->addLayout(buttons);
    connect(btnBack, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnBackClick(); }); });
    connect(btnNext, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnNextClick(); }); });

    // One dialog serves all file types; its filters and suffix are set just before each showing.
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
}

// ---- opening and closing

void TfrmExportWizard::FormCreate()
{
    // 1. The pages shown; the wizard's own dataset is written when the
    // table is chosen here.
    m_pageShown[pgType] = m_presets.FileType == -1;
    // Moves skip a page whose entry is false, so a page switched off here also drops out of the
    // checks that depend on it.
    m_pageShown[pgTable] = m_presets.ShowTablePage;
    // A null dataset without the table page is tolerated: the field list stays empty, and the
    // fields page then refuses to go forward.
    m_source = m_presets.ShowTablePage ? qryExport_ : m_presets.DataSet;
    // 2.
    if (cbxRecSeparator->currentIndex() < 0 && cbxTextQual->currentIndex() < 0) {
        // CRLF and the double quote. Both boxes have to be unset for this, so a choice already
        // made in either one is kept.
        cbxRecSeparator->setCurrentIndex(0);
        cbxTextQual->setCurrentIndex(1);
    }
    // 3.
    if (!m_presets.FileName.trimmed().isEmpty()) {
        // A preset name also locks the box. The disabled state is the mark that rbCSVClick, the
        // browse button and pcImportChange test before they touch the name or the focus. A name of
        // blanks only counts as none.
        edtFileName->setText(m_presets.FileName);
        edtFileName->setEnabled(false);
    } else {
        edtFileName->setEnabled(true);
    }
    // 4. The first page shown is the active one.
    pcImport->setCurrentIndex(m_pageShown[pgType] ? pgType : pgOptions);
    // The opening page is set without pcImportPageChanging, so Back has to be switched off here.
    btnBack->setEnabled(false);
    // 5. Selecting the type's button here is no choice of the user's: the
    // file box keeps its text.
    m_fileType = m_presets.FileType < 0 || m_presets.FileType > 2 ? 0 : m_presets.FileType;
    (m_fileType == ftXLSX ? rbXLSX : m_fileType == ftXLS ? rbXLS : rbCSV)->setChecked(true);
    // Changing the stack's index does not run this by itself. It must come after m_fileType is
    // set, since the options page shows or hides the text file controls by it. A preset FileType
    // of 5, for instance, hides the type page and falls back to type 0.
    pcImportChange();
}

void TfrmExportWizard::FormClose() {}

void TfrmExportWizard::closeEvent(QCloseEvent *Event)
{
    FormClose();
    QDialog::closeEvent(Event);
}

// ---- pages

QString TfrmExportWizard::pageText(int Page)
{
    switch (Page) {
    case pgType:
        return QStringLiteral("Please select the type of file you wish to export, from the options below. To proceed click Next");
    case pgOptions:
        return QStringLiteral("Please select the file you wish to export to and change any of the options below if you need to. To proceed click Next");
    case pgTable:
        return QStringLiteral("Please select the table you wish to export from. To proceed click Next");
    case pgFields:
        return QStringLiteral("Please select the fields you wish to include, Drag & Drop to change order as needed. To proceed click Next");
    case pgFormats:
        return QStringLiteral("Alter any of the date and number formats below if you need to");
    case pgExecute:
        return QStringLiteral("You are now ready to export, please review the summary below and click Execute to continue or Back to change settings");
    default:
        return QString();
    }
}

// An index outside 0 to 5, such as the -1 of nextShownPage, counts as not shown.
bool TfrmExportWizard::isPageShown(int Page) const
{
    return Page >= 0 && Page < 6 && m_pageShown[Page];
}

int TfrmExportWizard::activePage() const
{
    return pcImport->currentIndex();
}

// Step is 1 for forward and -1 for back. With the table page hidden, going forward from options
// (1) tests 2, skips it and returns fields (3); going back from fields returns 1. With no shown
// page left in that direction the result is -1 and the callers stay where they are.
int TfrmExportWizard::nextShownPage(int From, int Step) const
{
    for (int p = From + Step; p >= 0 && p < 6; p += Step)
        if (m_pageShown[p])
            return p;
    return -1;
}

// Chosen anew at each call from m_fileType, so after a change of type the formats, settings and
// columns go to the new engine. A value other than XLS or XLSX means CSV.
ExportEngine &TfrmExportWizard::engine()
{
    switch (m_fileType) {
    case ftXLS: return *XLSExport_;
    case ftXLSX: return *XLSXExport_;
    default: return *CSVExport_;
    }
}

// The text last built by BuildExportDataset. With a dataset handed over no SQL is built, so it
// stays as it was.
QString TfrmExportWizard::exportSql() const
{
    return m_exportSql;
}

// ---- navigation

void TfrmExportWizard::btnNextClick()
{
    // The summary is the last page, where the same button reads "Execute" and starts the export
    // instead of moving.
    if (activePage() == pgExecute) {
        runExport();
        return;
    }
    const int next = nextShownPage(activePage(), 1);
    if (next >= 0)
        moveTo(next);
}

void TfrmExportWizard::btnBackClick()
{
    const int previous = nextShownPage(activePage(), -1);
    if (previous >= 0)
        moveTo(previous);
}

void TfrmExportWizard::ListTablesDblClick()
{
    // Goes straight to the fields, but still through moveTo, so the check for a selected table
    // applies here as well.
    if (activePage() == pgTable)
        moveTo(pgFields);
}

// The question must come before the index changes, because pcImportPageChanging takes the active
// page as the one being left. On a refusal nothing has moved and the result is false.
bool TfrmExportWizard::moveTo(int Page)
{
    if (!pcImportPageChanging(Page))
        return false;
    pcImport->setCurrentIndex(Page);
    pcImportChange();
    return true;
}

// Decides whether the active page may be left for NewPage, and tells the user why not. The checks
// look at the direction: going back from the file page needs no name, and going back from the
// formats needs no ticked field.
bool TfrmExportWizard::pcImportPageChanging(int NewPage)
{
    const int current = activePage();
    auto information = [](const QString &text) {
        core::ShowMessageDialog(text, core::MsgKind::Information, ui::BtnOK);
    };
    // 1. Back's state for the new page, set once the move goes ahead: a
    // refused move leaves everything as it was.
    const bool backEnabled = !(NewPage == pgType || (NewPage == pgOptions && !m_pageShown[pgType]));
    // 2. Leaving the file page forward needs a file.
    if (current == pgOptions && NewPage > current && edtFileName->text().trimmed().isEmpty()) {
        information(QStringLiteral("Please enter the filename to be exported"));
        return false;
    }
    // 3.
    if (current == pgFields && NewPage == pgTable) {
        if (core::ShowMessageDialog(
                QStringLiteral("Moving back will clear field selections, are you sure you wish to go back?"),
                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return false;
        // The empty list is what makes pcImportChange build the fields again for the table chosen
        // next. With the table page hidden, Back leads to the options instead, and the ticks and
        // the order are kept.
        ListFields->clear();
    }
    // 4.
    if (current == pgTable && NewPage == pgFields && GetSelectedTableName().isEmpty()) {
        information(QStringLiteral("Please select a Table to export from"));
        return false;
    }
    // 5.
    if (current == pgFields && NewPage == pgFormats && tickedFields().isEmpty()) {
        // The ticked fields become both the SELECT list and the engine's columns, so an empty
        // choice has to stop here.
        information(QStringLiteral("Please select at least one field to export"));
        return false;
    }
    // With a preset type of 1 the type page is hidden and the options page comes first, so Back
    // goes off there. With the type page shown, Back stays on at the options and goes off only at
    // the type page.
    btnBack->setEnabled(backEnabled);
    return true;
}

// Fills the page that is already active. The table and field lists are built only while empty, so
// selections, ticks and order survive moving to and fro; the formats and the summary are loaded
// afresh at each arrival.
void TfrmExportWizard::pcImportChange()
{
    const int page = activePage();
    // 1.
    btnNext->setText(QStringLiteral("Next"));
    memInfo->clear();
    memInfo->setPlainText(pageText(page));
    switch (page) {
    case pgOptions: {
        // 2. The separator and qualifier are a text file's only.
        const bool text = m_fileType == ftCSV;
        // The casts give the list one element type; without them the mixed label and combo box
        // pointers could not form a common list.
        for (QWidget *w : {static_cast<QWidget *>(lblRecSeparator), static_cast<QWidget *>(cbxRecSeparator),
                           static_cast<QWidget *>(lblTextQual), static_cast<QWidget *>(cbxTextQual)})
            w->setVisible(text);
        if (edtFileName->isEnabled())
            edtFileName->setFocus();
        break;
    }
    case pgTable:
        // 3.
        if (ListTables->count() == 0) {
            QStringList tables = core::CompanyTableNames();
            core::RemoveSystemTablesFromList(tables);
            ListTables->addItems(tables);
        }
        ListTables->setFocus();
        break;
    case pgFields:
        // 4. Every column of the table, ticked, in the table's order.
        if (ListFields->count() == 0) {
            // The names come from the schema when a table was picked here, else from the caller's
            // dataset. Without a table or a dataset the list stays empty.
            QStringList fields;
            if (m_pageShown[pgTable]) {
                const QString table = GetSelectedTableName();
                if (!table.isEmpty())
                    fields = core::GetTableColumnNames(table);
            } else if (m_source) {
                // A dataset handed over: its own fields.
                if (!m_source->isActive())
                    m_source->open();
                fields = m_source->fieldNames();
            }
            ListFields->setUpdatesEnabled(false);
            core::ShowProgress(QStringLiteral("Building Field List..."), int(fields.size()), false);
            // Its destructor runs at the end of this block, also when an exception leaves it, so
            // the progress display goes away and the list paints again.
            struct Done {
                QListWidget *list;
                ~Done()
                {
                    core::HideProgress();
                    list->setUpdatesEnabled(true);
                }
            } done{ListFields};
            for (int i = 0; i < fields.size(); ++i) {
                auto *item = new QListWidgetItem(fields[i], ListFields);
                // The view's own dragging is turned off because eventFilter moves the fields
                // itself; both at once would compete for the same mouse moves.
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsDragEnabled);
                item->setCheckState(Qt::Checked);
                core::UpdateProgress(i + 1);
            }
            if (ListFields->count() > 0)
                ListFields->setCurrentRow(0);
        }
        ListFields->setFocus();
        break;
    case pgFormats: {
        // 5.
        BuildExportDataset();
        // The boxes show what the chosen engine holds now. What the user types reaches the engine
        // only on arriving at the summary page.
        const ExportDataFormats &f = engine().DataFormats;
        // An order outside 0 to 5 is shown as DMY: a DateOrder of 7 selects doDMY, and the summary
        // page then writes that to the engine.
        cbxDateFormat->setCurrentIndex(f.DateOrder >= 0 && f.DateOrder <= 5 ? f.DateOrder : doDMY);
        chbxFourdigit->setChecked(f.FourDigitYear);
        chbxLeadingZero->setChecked(f.LeadingZerosInDate);
        edtTimeDelimiter->setText(charText(f.TimeSeparator));
        edtdateDelimiter->setText(charText(f.DateSeparator));
        edtLogicTrue->setText(f.LogicalTrue);
        edtLogicFalse->setText(f.LogicalFalse);
        edtDecimal->setText(charText(f.DecimalSeparator));
        edtThousands->setText(charText(f.ThousandSeparator));
        edtCurrSymbol->setText(f.CurrencyString);
        break;
    }
    case pgExecute:
        // 6.
        btnNext->setText(QStringLiteral("Execute"));
        // The engine's own settings are what Execute works with, so they are copied before the
        // button can be pressed. The columns follow in runExport.
        applyEngineSettings();
        fillSummary();
        break;
    default:
        break;
    }
}

// Copies the controls into the chosen engine and leaves the other two untouched. It relies on the
// formats page having loaded the boxes first; empty boxes would overwrite the engine's formats
// with nothing.
void TfrmExportWizard::applyEngineSettings()
{
    ExportEngine &e = engine();
    e.DataSet = m_source;
    e.FileName = edtFileName->text().trimmed();
    if (m_fileType == ftCSV) {
        // Same order as the entries of cbxRecSeparator. Without a selection (-1) the first one,
        // CRLF, is used.
        static const QString kSeparators[] = {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")};
        const int sep = cbxRecSeparator->currentIndex();
        CSVExport_->RecordSeparator = kSeparators[sep >= 0 && sep <= 2 ? sep : 0];
        // A null QChar tells the engine that there is no qualifier; the entry "'" gives the
        // apostrophe itself.
        const QString qualifier = cbxTextQual->currentText();
        CSVExport_->TextQualifier = qualifier == kNone || qualifier.isEmpty() ? QChar() : qualifier.at(0);
    }
    ExportDataFormats &f = e.DataFormats;
    // "Custom" has no order of the engine's: the order stays as it was.
    if (cbxDateFormat->currentIndex() >= 0 && cbxDateFormat->currentIndex() <= 5)
        f.DateOrder = cbxDateFormat->currentIndex();
    f.FourDigitYear = chbxFourdigit->isChecked();
    f.LeadingZerosInDate = chbxLeadingZero->isChecked();
    // An empty box becomes a null QChar, which charText turns back into an empty box at the next
    // visit.
    f.TimeSeparator = firstChar(edtTimeDelimiter);
    f.DateSeparator = firstChar(edtdateDelimiter);
    f.DecimalSeparator = firstChar(edtDecimal);
    f.ThousandSeparator = firstChar(edtThousands);
    f.LogicalTrue = edtLogicTrue->text();
    f.LogicalFalse = edtLogicFalse->text();
    f.CurrencyString = edtCurrSymbol->text();
}

// Reads the controls, not the engine, including those of the hidden panel. A setting added to
// applyEngineSettings needs its own row here to be seen before the export.
void TfrmExportWizard::fillSummary()
{
    QList<QPair<QString, QString>> rows;
    rows.append({QStringLiteral("File Type"), QString::fromLatin1(kFileTypes[m_fileType].name)});
    if (m_fileType == ftCSV) {
        rows.append({QStringLiteral("Record Separator"), cbxRecSeparator->currentText()});
        rows.append({QStringLiteral("Text Qualifier"), cbxTextQual->currentText()});
    }
    rows.append({QStringLiteral("Date Order"), cbxDateFormat->currentText()});
    rows.append({QStringLiteral("Four digit year"), trueFalse(chbxFourdigit->isChecked())});
    rows.append({QStringLiteral("Leading zeros in date"), trueFalse(chbxLeadingZero->isChecked())});
    rows.append({QStringLiteral("Date Delimiter"), edtdateDelimiter->text()});
    rows.append({QStringLiteral("Time Delimiter"), edtTimeDelimiter->text()});
    rows.append({QStringLiteral("Logical True Value"), edtLogicTrue->text()});
    rows.append({QStringLiteral("Logical False Value"), edtLogicFalse->text()});
    rows.append({QStringLiteral("Decimal Symbol"), edtDecimal->text()});
    rows.append({QStringLiteral("Thousands Separator"), edtThousands->text()});
    rows.append({QStringLiteral("Currency Symbol"), edtCurrSymbol->text()});
    // Empty when the caller handed over a dataset, because the table list is then not filled.
    rows.append({QStringLiteral("From Table"), GetSelectedTableName()});
    // Dropping to no rows first deletes the items of an earlier visit. A CSV export then gets 14
    // rows, the Excel types 12, as they have no separator and no qualifier.
    SummaryView->setRowCount(0);
    SummaryView->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        SummaryView->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        SummaryView->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
}

// ---- choices

void TfrmExportWizard::rbCSVClick()
{
    // A file name chosen for one type does not fit another; a preset
    // (locked) name stays.
    if (edtFileName->isEnabled())
        edtFileName->clear();
    // One handler serves all three buttons, so the type is read from their state and not from the
    // sender. Clicking the type already selected comes here too and clears the name as well.
    m_fileType = rbXLSX->isChecked() ? ftXLSX : rbXLS->isChecked() ? ftXLS : ftCSV;
}

void TfrmExportWizard::edtFileNamePropertiesButtonClick()
{
    // A locked name must not be changed through the browse button either.
    if (!edtFileName->isEnabled())
        return;
    const FileTypeInfo &type = kFileTypes[m_fileType];
    SaveDialog->setNameFilters(nameFilters(QString::fromLatin1(type.filter)));
    // Added by the dialog when the name has no extension: "report" becomes "report.xlsx" for that
    // type.
    SaveDialog->setDefaultSuffix(QString::fromLatin1(type.extension));
    // Keeps the dialog's own question before an existing file is chosen.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    const QString current = edtFileName->text().trimmed();
    if (!current.isEmpty())
        SaveDialog->selectFile(current);
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    edtFileName->setText(QDir::toNativeSeparators(SaveDialog->selectedFiles().constFirst()));
}

// Nothing has to follow a change at once: the order is read from the box when the settings are
// applied.
void TfrmExportWizard::cbxDateFormatPropertiesChange() {}

// ---- dragging a field

void TfrmExportWizard::ListFieldsStartDrag()
{
    // The list has handled the press by now, so its current row is the field pressed. In an empty
    // list the row is -1, which means no drag.
    m_dragRow = ListFields->currentRow();
}

void TfrmExportWizard::ListFieldsEndDrag()
{
    const int from = m_dragRow;
    // Cleared before the checks, so the drag is over whichever way the method ends.
    m_dragRow = -1;
    const int to = ListFields->currentRow();
    if (from < 0 || to < 0 || from == to || from >= ListFields->count())
        return;
    // The row is taken out first and put back at the target index, so the field lands where the
    // pointer was in both directions. With A B C D, dragging A (0) onto C (2) gives B C A D;
    // dragging D (3) onto B (1) gives A D B C. It is the same item, so its tick goes with it.
    QListWidgetItem *item = ListFields->takeItem(from);
    ListFields->insertItem(to, item);
    ListFields->setCurrentRow(to);
}

bool TfrmExportWizard::eventFilter(QObject *Watched, QEvent *Event)
{
    // A press on a field and a move beyond the drag distance start a drag;
    // the field under the pointer becomes the current one as it moves; the
    // release drops the dragged field there.
    if (Watched == ListFields->viewport()) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(Event);
            if (e->button() == Qt::LeftButton) {
                // Only noted here. The event goes on to the list, which still selects the field
                // and handles its tick box.
                m_pressed = true;
                m_pressPos = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(Event);
            const QPoint pos = e->position().toPoint();
            // Small shakes of the hand stay a click. With a drag distance of 10, a press at (20,
            // 30) and a move to (24, 37) makes 4 + 7 = 11 and starts the drag. The test of
            // m_dragRow keeps a running drag from starting over.
            if (m_pressed && m_dragRow < 0
                && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                ListFieldsStartDrag();
                if (m_dragRow >= 0)
                    ListFields->viewport()->setCursor(Qt::DragMoveCursor);
            }
            if (m_dragRow >= 0) {
                // Over the empty area there is no item, so the last field passed stays current and
                // is the target.
                if (QListWidgetItem *over = ListFields->itemAt(pos))
                    ListFields->setCurrentItem(over);
                // The list does not get the moves of a drag, which would otherwise change its
                // selection as well.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            m_pressed = false;
            if (m_dragRow >= 0) {
                ListFields->viewport()->unsetCursor();
                if (QListWidgetItem *over = ListFields->itemAt(static_cast<QMouseEvent *>(Event)->position().toPoint()))
                    ListFields->setCurrentItem(over);
                ListFieldsEndDrag();
                // Withheld from the list, so that dropping a field does not switch a tick box
                // under the pointer.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---- the export

QString TfrmExportWizard::GetSelectedTableName() const
{
    // The list allows a single selection, so there is at most one entry; an empty name means no
    // table has been chosen.
    const QList<QListWidgetItem *> selected = ListTables->selectedItems();
    return selected.isEmpty() ? QString() : selected.constLast()->text();
}

// Goes through the list from top to bottom, so the order made by dragging becomes the order of the
// exported columns.
QStringList TfrmExportWizard::tickedFields() const
{
    QStringList fields;
    for (int i = 0; i < ListFields->count(); ++i)
        if (ListFields->item(i)->checkState() == Qt::Checked)
            fields << ListFields->item(i)->text();
    return fields;
}

// Runs at each arrival on the formats page, so ticks or an order changed after going back are
// picked up.
void TfrmExportWizard::BuildExportDataset()
{
    if (!m_pageShown[pgTable]) {
        // The caller's dataset keeps its own query and is only opened when needed. The ticks then
        // take effect through the engine's columns alone.
        if (m_source && !m_source->isActive())
            m_source->open();
        return;
    }
    const QString table = GetSelectedTableName();
    if (table.isEmpty())
        return;
    m_exportSql = core::BuildSelectFieldsSQL(tickedFields(), table);
    // The query may still be open from an earlier visit to the formats page: it is closed, given
    // the new text and opened again, in this order.
    qryExport_->close();
    qryExport_->setSelectSql(m_exportSql);
    qryExport_->open();
}

void TfrmExportWizard::SetExportColumns()
{
    QList<ExportColumn> columns;
    // Both values of a column are the field's name, so the column is exported under the name it
    // has in the source.
    for (const QString &field : tickedFields())
        columns.append({field, field});
    engine().Columns = columns;
}

// Ends the wizard whether the export worked or not: accept after a written file, reject otherwise.
// A failure without an exception shows the engine's text first, if it gave one.
void TfrmExportWizard::runExport()
{
    // applyEngineSettings does not set the columns, so they must be handed over before Execute.
    SetExportColumns();
    QString error;
    bool written = false;
    try {
        written = engine().Execute(&error);
    } catch (const std::exception &e) {
        // A database error has been through the database error handler.
        core::ReportHandlerError(e);
        written = false;
        // The exception has just been reported; the empty text keeps the dialog below from showing
        // a second message.
        error.clear();
    }
    if (!written && !error.isEmpty())
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
    // A failed export is started again from the menu.
    if (written)
        accept();
    else
        reject();
}

// ---- the service routine

void ShowExportWizard(db::DataSet *DataSet, bool ShowTablePage, bool NotUsed1, int FileType, const QString &FileName,
                      int NotUsed2, int NotUsed3)
{
    // Filled by position, so the values must follow the order of the fields of
    // ExportWizardPresets.
    const ExportWizardPresets presets{DataSet, ShowTablePage, NotUsed1, FileType, FileName, NotUsed2, NotUsed3};
    // The factory refers to the local presets, so it must be called before this function returns.
    common::RunModalScreen(
        frmExportWizard, [&] { return new TfrmExportWizard(presets, QApplication::activeWindow()); }, {});
}

void RegisterExportWizard()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowExportWizard"), [](const QVariantList &args) {
        // A missing argument or an object of another class gives a null dataset here, not an
        // error.
        auto *dataSet = qobject_cast<db::DataSet *>(args.value(0).value<QObject *>());
        // The defaults make the full wizard. Called without arguments, the type is -1 and the
        // table page is on, so both optional pages appear, the file name can be edited and the
        // wizard's own query is the source.
        ShowExportWizard(dataSet, args.value(1, true).toBool(), args.value(2, true).toBool(),
                         args.value(3, -1).toInt(), args.value(4).toString(), args.value(5, -1).toInt(),
                         args.value(6, -1).toInt());
        return QVariant();
    });
}

} // namespace customscreens
