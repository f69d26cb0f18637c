/*
 * Walks the user through importing a csv, xls or xlsx file into a database table or into a dataset
 * handed over by the caller. Eight pages sit in a stacked widget; moveTo is the way from one to
 * another, asking pcImportPageChanging for permission and then letting pcImportChange prepare the
 * new page. The choices live in the widgets until the summary page copies them into the settings
 * returned by engine(), which Execute passes to RunImport. A saved specification fills the same
 * settings and widgets and jumps straight to the summary; m_specInForce marks that state and
 * changes several checks on the way.
 */
#include "customscreens/frmimportwizard.h"

#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "customscreens/customscreenservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/report/workbook.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStylePainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace customscreens {

namespace {

// The one open wizard. QPointer turns null by itself when the form is deleted, so the open routine
// and OpenImportWizard can test it without being told about the closing.
QPointer<TfrmImportWizard> frmImportWizard;

// Serves as the placeholder of the mapping combos and is also compared against when mappings are
// collected, so both uses have to keep the same text.
const QString kClickToMap = QStringLiteral("(Click here to Map)");
const QString kNoKeys = QStringLiteral("No Key Fields Selected");
// The destinations a supplier catalogue import cannot do without. The message in
// catalogueMandatoryFieldsMapped spells out the same five names, so a change here needs one there
// too.
const QStringList kCatalogueMandatory{QStringLiteral("CATALOGUECODE"), QStringLiteral("CODEDESCRIPTION"),
                                      QStringLiteral("STDBUYPRICE"), QStringLiteral("STDSELLPRICE"),
                                      QStringLiteral("CODEUNIT")};
const QString kTaxGroup = QStringLiteral("TAXGROUP");
const QString kAnalysisGroup = QStringLiteral("ANALYSISGROUP");
const QString kSpecFilter = QStringLiteral("Import Specifications (*.smi)|*.smi|All Files (*.*)|*.*");

void information(const QString &Text)
{
    core::ShowMessageDialog(Text, core::MsgKind::Information, ui::BtnOK);
}

// "Text (*.x)|*.x|All Files (*.*)|*.*" as the file dialog takes it.
QString dialogFilter(const QString &Filter)
{
    // The input alternates captions and patterns, so the loop takes two parts at a time and an
    // unpaired last part is ignored. "Excel Spreadsheet (*.xls)|*.XLS|All Files (*.*)|*.*" becomes
    // "Excel Spreadsheet (*.XLS);;All Files (*)": the bracketed part of the caption is cut off
    // because the patterns are put back in brackets afterwards.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i);
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0)
            name = name.left(paren).trimmed();
        QString patterns = parts.at(i + 1);
        // Qt separates patterns with blanks, not semicolons. "*.*" is turned into "*" because it
        // would leave out file names that have no dot.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

// Returns the chosen path, or an empty string when the dialog is cancelled; the callers take the
// empty string as "change nothing". The dialog starts in the program folder, and the Qt dialog is
// used instead of the platform's, so that it is an ordinary widget that can be found by its object
// name.
QString runFileDialog(QWidget *Parent, const QString &Name, const QString &Filter, bool Save)
{
    QFileDialog dialog(Parent, QString(), core::run().AppPath, dialogFilter(Filter));
    dialog.setObjectName(Name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("smi"));
        // Clearing this option keeps the question that Qt asks before an existing file is
        // replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The statistics window of a run: the counts as they grow, Cancel while
// it runs, the result and Close once it has ended.
class TfrmImportStatistics : public QDialog {
public:
    explicit TfrmImportStatistics(QWidget *Parent) : QDialog(Parent)
    {
        setObjectName(QStringLiteral("frmImportStatistics"));
        setWindowTitle(QStringLiteral("Importing..."));
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        // These names, the captions below and the values in showCounts are matched by position. A
        // new count has to be inserted at the same place in all three, and the array size and both
        // loops, which run to 6, have to grow with them.
        const char *names[] = {"lblRead", "lblSkipped", "lblUpdated", "lblDeleted", "lblAdded", "lblFailed"};
        const char *captions[] = {"Rows read", "Rows skipped", "Rows updated", "Rows deleted", "Rows added",
                                  "Rows failed"};
        for (int i = 0; i < 6; ++i) {
            counts[i] = new QLabel(QStringLiteral("0"), this);
            counts[i]->setObjectName(QLatin1String(names[i]));
            form->addRow(QLatin1String(captions[i]), counts[i]);
        }
        layout->addLayout(form);
        lblResult = new QLabel(this);
        lblResult->setObjectName(QStringLiteral("lblResult"));
        layout->addWidget(lblResult);
        btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnClose = new QPushButton(QStringLiteral("Close"), this);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->hide();
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(btnCancel);
        buttons->addWidget(btnClose);
        layout->addLayout(buttons);
        // The click merely raises a flag. The run notices it the next time its progress callback
        // returns, so the window stays open until RunImport has come back and finish has been
        // called.
        connect(btnCancel, &QPushButton::clicked, this, [this] { cancelled = true; });
        connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    }
    void showCounts(const ImportStatistics &S)
    {
        const int values[] = {S.read, S.skipped, S.updated, S.deleted, S.added, S.failed};
        for (int i = 0; i < 6; ++i)
            counts[i]->setText(QString::number(values[i]));
    }
    void finish(const ImportResult &Result)
    {
        // Has to be cleared before the window is run with exec, because reject looks at it: while
        // it is true, Escape asks for cancellation and leaves the window open.
        running = false;
        showCounts(Result.statistics);
        lblResult->setText(Result.resultText);
        btnCancel->hide();
        btnClose->show();
        btnClose->setDefault(true);
    }
    // Escape or the window's close button while rows are written cancels
    // the run, as Cancel does; once it has ended they close the window.
    void reject() override
    {
        if (running)
            cancelled = true;
        else
            QDialog::reject();
    }
    QLabel *counts[6] = {};
    QLabel *lblResult = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;
    bool cancelled = false;
    bool running = true;
};

// The key list: its ticked names, or that none is ticked.
class TKeyFieldsCombo : public ui::TCheckComboBox {
public:
    using TCheckComboBox::TCheckComboBox;

protected:
    // The combo is painted by hand because its text is not that of a current item: it is the list
    // of ticked names, or a fixed phrase when nothing is ticked. The style still draws the frame
    // and the label, so the box looks like its neighbours.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QString ticked = checkedText();
        option.currentText = ticked.isEmpty() ? kNoKeys : ticked;
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

// Gives the open wizard, or null when there is none.
TfrmImportWizard *OpenImportWizard()
{
    return frmImportWizard.data();
}

// Builds the pages, applies the presets, shows the first permitted page and runs its entry
// actions. The order matters: a preset of -1 means "left to the user", and the code that shows or
// locks something tests for -1 before the value is replaced by a usable default.
TfrmImportWizard::TfrmImportWizard(const ImportWizardPresets &Presets, QWidget *parent)
    : QWidget(parent), m_presets(Presets)
{
    setObjectName(QStringLiteral("frmImportWizard"));
    setWindowTitle(QStringLiteral("Data Importing"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 600);
    m_pageTexts = {
        QStringLiteral("Please select the type of file you will be importing, from the options below. To proceed click Next"),
        QStringLiteral("Please select the table you wish to import into. To proceed click Next"),
        QStringLiteral("Please select the file you wish to import from and change any of the options below if you need to. To proceed click Next"),
        QStringLiteral("Map fields from your source import file (shown in the grid below) to the appropriate destination fields"),
        QStringLiteral("Select default values to be used when importing the Catalogue"),
        QStringLiteral("Alter any of the date, number and logical formats below to match your import file if you need to"),
        QStringLiteral("Select the appropriate Import Mode to suit your needs"),
        QStringLiteral("You are now ready to import, please review the summary below and click Execute to continue or Back to change settings")};
    XLSImport_.workbook = true;
    buildPages();

    // What the presets show and lock.
    m_shown[pgType] = m_presets.fileType == -1;
    m_shown[pgTable] = m_presets.showTablePage;
    m_shown[pgOptions] = m_shown[pgPreview] = m_shown[pgFormats] = m_shown[pgExecute] = true;
    // Hidden to begin with; decideCatalogueDefaults turns it on or off when the user leaves the
    // mapping page of a supplier catalogue import.
    m_shown[pgCatDefaults] = false;
    m_shown[pgMode] = m_presets.showModePage;
    sedtStartAtRow->setEnabled(m_presets.startRow == -1);
    sedtFieldNames->setEnabled(m_presets.fieldNamesRow == -1);
    // With the table page the wizard owns its dataset, which SelectImportTable points at the
    // chosen table later. Without it, the caller's dataset is the target and remains the caller's
    // property. Parenting qryImport_ to the form frees it together with the form.
    if (m_presets.showTablePage) {
        qryImport_ = new db::SqlDataSet(core::dmModule()->IBDatabase, this);
        qryImport_->setObjectName(QStringLiteral("qryImport_"));
        qryImport_->setTransaction(core::dmModule()->WriteTransaction);
        qryImport_->setUpdateTransaction(core::dmModule()->WriteTransaction);
        m_target = qryImport_;
    } else {
        m_target = m_presets.dataSet;
    }
    // Done after the box was enabled or locked above, which depends on the -1. With no preset, the
    // import starts at row 1 and fieldNamesRow of -1 becomes 0, meaning that no row holds field
    // names.
    if (m_presets.startRow == -1)
        m_presets.startRow = 1;
    sedtStartAtRow->setValue(m_presets.startRow);
    sedtFieldNames->setValue(qMax(0, m_presets.fieldNamesRow));
    cbxRecSeparator->setCurrentIndex(0);
    cbxTextQual->setCurrentIndex(1);
    if (!m_presets.fileName.trimmed().isEmpty()) {
        edtFileName->setText(m_presets.fileName);
        edtFileName->setEnabled(false);
        btnBrowse->setEnabled(false);
    }
    // Searching forward from -1 begins at index 0 and gives the first shown page. With both the
    // type and the table page hidden this is the options page, which is shown in every case, so a
    // page is certain to be found.
    pcImport->setCurrentIndex(nextShown(-1, 1));
    memInfo->setPlainText(m_pageTexts.value(activePage()));
    if (m_presets.fileType == -1)
        m_presets.fileType = 0;
    m_fileType = qBound(0, m_presets.fileType, 2);
    {
        // Choosing the preset type empties nothing.
        QRadioButton *button = m_fileType == 0 ? rbCSV : m_fileType == 1 ? rbXLS : rbXLSX;
        const QSignalBlocker block(button);
        button->setChecked(true);
    }
    if (QAbstractButton *b = rgpModeButtons->button(qBound(0, m_presets.initialMode, 5)))
        b->setChecked(true);
    // The mode is read back from the buttons, which also enables or greys out the key list to suit
    // the preset mode.
    rgpModePropertiesChange();
    // Purpose 0 is the supplier catalogue import. The hook already on the dataset is kept, so that
    // SupplierCatalogue_BeforePost can call it and closing can put it back; losing it would switch
    // off the caller's own handling of posts. Saved specifications are not offered for this
    // purpose.
    if (m_presets.purpose == 0) {
        if (m_target) {
            m_previousBeforePost = m_target->beforePost;
            m_target->beforePost = [this](db::DataSet &d) { SupplierCatalogue_BeforePost(d); };
        }
        btnSpecification->hide();
    }
    btnBack->setEnabled(false);
    cbxDateFormatPropertiesChange();
    // Changing the index of the stacked widget does not run the entry actions, so they are called
    // by hand for the first page.
    pcImportChange();
    frmImportWizard = this;
}

// Puts the caller's hook back when the form is destroyed without having been closed. The lambda
// installed by the constructor captures this form and must not outlive it. After a normal close,
// purpose is no longer 0 and nothing happens here.
TfrmImportWizard::~TfrmImportWizard()
{
    if (m_presets.purpose == 0 && m_target)
        m_target->beforePost = m_previousBeforePost;
}

// Creates all widgets and connections once; values and visibility are set afterwards by the
// constructor and the page handlers. Signals are connected to named handler methods through
// lambdas, so the handlers can also be called directly.
void TfrmImportWizard::buildPages()
{
    auto *layout = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    memInfo = new QPlainTextEdit(pnlTop);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setMaximumHeight(60);
    top->addWidget(memInfo);
    layout->addWidget(pnlTop);

    pcImport = new QStackedWidget(this);
    pcImport->setObjectName(QStringLiteral("pcImport"));
    layout->addWidget(pcImport, 1);
    // The position in these two arrays becomes the page's index in the stacked widget, and the
    // rest of the class addresses pages by that index through the pg constants. The constants,
    // m_pageTexts and both arrays therefore have to share one order.
    const char *names[] = {"tsType", "tsTable", "tsOptions", "tsPreview", "tsCatDefaults", "tsFormats", "tsMode", "tsExecute"};
    QWidget **pages[] = {&tsType, &tsTable, &tsOptions, &tsPreview, &tsCatDefaults, &tsFormats, &tsMode, &tsExecute};
    for (int i = 0; i < pgCount; ++i) {
        *pages[i] = new QWidget(pcImport);
        (*pages[i])->setObjectName(QLatin1String(names[i]));
        pcImport->addWidget(*pages[i]);
    }

    // File type.
    {
        auto *l = new QVBoxLayout(tsType);
        rbCSV = new QRadioButton(QStringLiteral("Comma Separated File (csv)"), tsType);
        rbCSV->setObjectName(QStringLiteral("rbCSV"));
        rbXLS = new QRadioButton(QStringLiteral("Excel Spreadsheet (xls)"), tsType);
        rbXLS->setObjectName(QStringLiteral("rbXLS"));
        rbXLSX = new QRadioButton(QStringLiteral("Excel Spreadsheet (xlsx)"), tsType);
        rbXLSX->setObjectName(QStringLiteral("rbXLSX"));
        for (QRadioButton *b : {rbCSV, rbXLS, rbXLSX}) {
            l->addWidget(b);
            connect(b, &QRadioButton::toggled, this, [this](bool on) {
                // Changing the type toggles two buttons, one off and one on. Reacting to the one
                // switched on runs the handler once per change.
                if (on)
                    rbCSVClick();
            });
        }
        l->addStretch(1);
    }
    // Target table.
    {
        auto *l = new QVBoxLayout(tsTable);
        ListTables = new QListWidget(tsTable);
        ListTables->setObjectName(QStringLiteral("ListTables"));
        l->addWidget(ListTables);
        connect(ListTables, &QListWidget::itemDoubleClicked, this, [this] { ListTablesDblClick(); });
    }
    // File and options.
    {
        auto *form = new QFormLayout(tsOptions);
        auto *fileRow = new QHBoxLayout;
        edtFileName = new QLineEdit(tsOptions);
        edtFileName->setObjectName(QStringLiteral("edtFileName"));
        btnBrowse = new QPushButton(QStringLiteral("..."), tsOptions);
        btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
        fileRow->addWidget(edtFileName, 1);
        fileRow->addWidget(btnBrowse);
        form->addRow(QStringLiteral("File to Import"), fileRow);
        connect(btnBrowse, &QPushButton::clicked, this, [this] { edtFileNamePropertiesButtonClick(); });
        sedtStartAtRow = new QSpinBox(tsOptions);
        sedtStartAtRow->setObjectName(QStringLiteral("sedtStartAtRow"));
        sedtStartAtRow->setRange(0, 1000000000);
        form->addRow(QStringLiteral("Start at row"), sedtStartAtRow);
        sedtFieldNames = new QSpinBox(tsOptions);
        sedtFieldNames->setObjectName(QStringLiteral("sedtFieldNames"));
        // Typed negatives are taken and made 0, as the rule says.
        sedtFieldNames->setRange(-1000000, 1000000000);
        sedtStartAtRow->setMinimum(-1000000);
        form->addRow(QStringLiteral("This row contains Field Names"), sedtFieldNames);
        connect(sedtStartAtRow, &QSpinBox::valueChanged, this, [this] { sedtStartAtRowPropertiesChange(); });
        connect(sedtFieldNames, &QSpinBox::valueChanged, this, [this] { sedtFieldNamesPropertiesChange(); });
        cbxRecSeparator = new QComboBox(tsOptions);
        cbxRecSeparator->setObjectName(QStringLiteral("cbxRecSeparator"));
        // The order counts as well as the texts: ApplySpecificationToPages selects by index (0
        // CRLF, 1 CR, 2 LF), while the preview and ApplySettingsToEngine compare the text and take
        // anything other than CR and LF as CRLF.
        cbxRecSeparator->addItems({QStringLiteral("CRLF"), QStringLiteral("CR"), QStringLiteral("LF")});
        lblRecSeparator = new QLabel(QStringLiteral("Record Separator"), tsOptions);
        form->addRow(lblRecSeparator, cbxRecSeparator);
        cbxTextQual = new QComboBox(tsOptions);
        cbxTextQual->setObjectName(QStringLiteral("cbxTextQual"));
        // Index 0 is no qualifier, 1 the double quote and 2 the apostrophe. The constructor and
        // ApplySpecificationToPages rely on these positions; other code takes the first character
        // of the text, after ruling out "None".
        cbxTextQual->addItems({QStringLiteral("None"), QStringLiteral("\""), QStringLiteral("'")});
        lblTextQual = new QLabel(QStringLiteral("Text Qualifier"), tsOptions);
        form->addRow(lblTextQual, cbxTextQual);
    }
    // Mapping.
    {
        auto *l = new QVBoxLayout(tsPreview);
        MappingGrid = new QTableWidget(tsPreview);
        MappingGrid->setObjectName(QStringLiteral("MappingGrid"));
        // Row 0 holds the mapping combos and the rows below hold sample data. Sorting would treat
        // them all as equal rows and could break up that arrangement.
        MappingGrid->setSortingEnabled(false);
        MappingGrid->horizontalHeader()->setSectionsMovable(false);
        MappingGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->addWidget(MappingGrid);
        connect(MappingGrid, &QTableWidget::currentCellChanged, this,
                [this](int Row) { MappingGridFocusedRecordChanged(Row); });
    }
    // Catalogue defaults.
    {
        tsCatDefaults->setWindowTitle(QStringLiteral("Catalogue Defaults"));
        auto *form = new QFormLayout(tsCatDefaults);
        lblTaxGroup = new QLabel(QStringLiteral("Use the following Tax Group"), tsCatDefaults);
        cbxTaxGroup = new QComboBox(tsCatDefaults);
        cbxTaxGroup->setObjectName(QStringLiteral("cbxTaxGroup"));
        lblAnalysisGrp = new QLabel(QStringLiteral("Use the following Analysis Group"), tsCatDefaults);
        cbxAnalysisGrp = new QComboBox(tsCatDefaults);
        cbxAnalysisGrp->setObjectName(QStringLiteral("cbxAnalysisGrp"));
        form->addRow(lblTaxGroup, cbxTaxGroup);
        form->addRow(lblAnalysisGrp, cbxAnalysisGrp);
    }
    // Formats.
    {
        auto *form = new QFormLayout(tsFormats);
        cbxDateFormat = new QComboBox(tsFormats);
        cbxDateFormat->setObjectName(QStringLiteral("cbxDateFormat"));
        // The index is stored as the date order in the settings, so entries may not be rearranged
        // without changing the meaning of stored values. "Custom" at index 6 is recognised by its
        // text when the format boxes are shown or hidden.
        cbxDateFormat->addItems({QStringLiteral("MDY"), QStringLiteral("DMY"), QStringLiteral("YMD"), QStringLiteral("YDM"),
                                 QStringLiteral("DYM"), QStringLiteral("MYD"), QStringLiteral("Custom")});
        form->addRow(QStringLiteral("Date Order:"), cbxDateFormat);
        connect(cbxDateFormat, &QComboBox::currentIndexChanged, this, [this] { cbxDateFormatPropertiesChange(); });
        chbxFourdigit = new QCheckBox(QStringLiteral("Four digit year"), tsFormats);
        chbxFourdigit->setObjectName(QStringLiteral("chbxFourdigit"));
        chbxLeadingZero = new QCheckBox(QStringLiteral("Leading zeros in date"), tsFormats);
        chbxLeadingZero->setObjectName(QStringLiteral("chbxLeadingZero"));
        form->addRow(chbxFourdigit);
        form->addRow(chbxLeadingZero);
        lblCustomDate = new QLabel(QStringLiteral("Custom Date Format:"), tsFormats);
        edtCustomDate = new QLineEdit(tsFormats);
        edtCustomDate->setObjectName(QStringLiteral("edtCustomDate"));
        form->addRow(lblCustomDate, edtCustomDate);
        // Takes the member pointer by reference, so that one call creates the box, stores it in
        // the member and adds its labelled row.
        const auto edit = [&](QLineEdit *&Box, const char *Name, const char *Caption) {
            Box = new QLineEdit(tsFormats);
            Box->setObjectName(QLatin1String(Name));
            form->addRow(QLatin1String(Caption), Box);
        };
        edit(edtdateDelimiter, "edtdateDelimiter", "Date Delimiter:");
        edit(edtTimeDelimiter, "edtTimeDelimiter", "Time Delimiter:");
        form->addRow(new QLabel(QStringLiteral("Logical Values:"), tsFormats));
        edit(edtLogicTrue, "edtLogicTrue", "True Value");
        edit(edtLogicFalse, "edtLogicFalse", "False Value");
        edit(edtDecimal, "edtDecimal", "Decimal Symbol:");
        edit(edtThousands, "edtThousands", "Thousands Separator:");
        edit(edtCurrSymbol, "edtCurrSymbol", "Currency Symbol:");
    }
    // Mode.
    {
        auto *l = new QHBoxLayout(tsMode);
        rgpMode = new QGroupBox(tsMode);
        rgpMode->setObjectName(QStringLiteral("rgpMode"));
        rgpModeButtons = new QButtonGroup(this);
        auto *modes = new QVBoxLayout(rgpMode);
        const char *captions[] = {"Append: Add records",
                                  "Update: Update matching record (Key Field Req)",
                                  "Append / Update: If record exists update it, otherwise add it (Key Field Req)",
                                  "Delete: Delete matching record (Key Field Req)",
                                  "Copy: Delete all records in destination and repopulate",
                                  "Append New: Add records only if they do not already exist (Key Field Req)"};
        // The button's id is the import mode itself, from 0 for Append to 5 for Append New.
        // ImportModeNeedsKeys, ImportModeName and the settings receive that number, so the
        // captions have to stay in this order.
        for (int i = 0; i < 6; ++i) {
            auto *b = new QRadioButton(QLatin1String(captions[i]), rgpMode);
            b->setObjectName(QStringLiteral("rbMode%1").arg(i));
            rgpModeButtons->addButton(b, i);
            modes->addWidget(b);
        }
        connect(rgpModeButtons, &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on)
                rgpModePropertiesChange();
        });
        l->addWidget(rgpMode, 1);
        auto *keys = new QVBoxLayout;
        lblKeys = new QLabel(QStringLiteral("Key Field(s): Used to match records "), tsMode);
        lblKeys->setObjectName(QStringLiteral("lblKeys"));
        checkcomboKeys = new TKeyFieldsCombo(tsMode);
        checkcomboKeys->setObjectName(QStringLiteral("checkcomboKeys"));
        keys->addWidget(lblKeys);
        keys->addWidget(checkcomboKeys);
        keys->addStretch(1);
        l->addLayout(keys, 1);
    }
    // Summary.
    {
        auto *l = new QVBoxLayout(tsExecute);
        SummaryView = new QTableWidget(0, 2, tsExecute);
        SummaryView->setObjectName(QStringLiteral("SummaryView"));
        SummaryView->setHorizontalHeaderLabels({QStringLiteral("Setting"), QStringLiteral("Value")});
        SummaryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        SummaryView->horizontalHeader()->setStretchLastSection(true);
        l->addWidget(SummaryView);
    }

    // Lies outside the stacked pages and stays hidden until showErrorView swaps it in for them.
    memErrors = new QPlainTextEdit(this);
    memErrors->setObjectName(QStringLiteral("memErrors"));
    memErrors->setReadOnly(true);
    memErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    memErrors->hide();
    layout->addWidget(memErrors, 1);

    auto *bar = new QHBoxLayout;
    btnSpecification = new QPushButton(QStringLiteral("Load Specification"), this);
    btnSpecification->setObjectName(QStringLiteral("btnSpecification"));
    btnBack = new QPushButton(QStringLiteral("Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(QStringLiteral("Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->hide();
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->hide();
    bar->addWidget(btnSpecification);
    bar->addStretch(1);
    for (QPushButton *b : {btnBack, btnNext, btnPrint, btnClose})
        bar->addWidget(b);
    layout->addLayout(bar);
    connect(btnSpecification, &QPushButton::clicked, this, [this] { btnSpecificationClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

QWidget *TfrmImportWizard::page(int Page) const
{
    return pcImport->widget(Page);
}

int TfrmImportWizard::activePage() const
{
    return pcImport->currentIndex();
}

QList<int> TfrmImportWizard::shownPages() const
{
    QList<int> pages;
    for (int i = 0; i < pgCount; ++i)
        if (m_shown[i])
            pages << i;
    return pages;
}

// Looks for the nearest shown page in the direction of Step, which must be 1 or -1, since 0 would
// never end. With the catalogue defaults page (4) hidden, going forward from the mapping page (3)
// skips 4 and gives 5. The result is -1 when no shown page is left in that direction.
int TfrmImportWizard::nextShown(int From, int Step) const
{
    for (int i = From + Step; i >= 0 && i < pgCount; i += Step)
        if (m_shown[i])
            return i;
    return -1;
}

db::DataSet *TfrmImportWizard::target() const
{
    return m_target.data();
}

// The wizard is a plain QWidget, and Qt presses a default button on Return only inside dialogs, so
// the key is passed on to Next here. Return does nothing special while Next is hidden, as in the
// error view. F3 opens the browse dialog on the options page unless a preset has locked the file
// name.
void TfrmImportWizard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && activePage() == pgOptions && edtFileName->isEnabled()) {
        edtFileNamePropertiesButtonClick();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnNext->isVisible()
        && btnNext->isEnabled()) {
        btnNextClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmImportWizard::closeEvent(QCloseEvent *event)
{
    // The hook is given back as soon as the form closes, because deletion follows later and the
    // caller may use its dataset in between. Setting purpose to -1 keeps the destructor from
    // restoring a second time over a hook that has been installed since then.
    if (m_presets.purpose == 0 && m_target) {
        m_target->beforePost = m_previousBeforePost;
        m_presets.purpose = -1;
    }
    QWidget::closeEvent(event);
}

// ---- file type, browsing, formats, mode

void TfrmImportWizard::rbCSVClick()
{
    // A path picked for one file type seldom suits another, so the box is emptied. A specification
    // in force is the exception: it ticks the type button itself, after having filled in its own
    // file name.
    if (!m_specInForce)
        edtFileName->clear();
    m_fileType = rbXLSX->isChecked() ? 2 : rbXLS->isChecked() ? 1 : 0;
}

void TfrmImportWizard::edtFileNamePropertiesButtonClick()
{
    // Indexed by m_fileType: 0 csv, 1 xls, 2 xlsx.
    static const QString filters[] = {QStringLiteral("Comma Separated File (*.csv)|*.csv|All Files (*.*)|*.*"),
                                      QStringLiteral("Excel Spreadsheet (*.xls)|*.XLS|All Files (*.*)|*.*"),
                                      QStringLiteral("Excel Spreadsheet (*.xlsx)|*.XLSX|All Files (*.*)|*.*")};
    const QString path = runFileDialog(this, QStringLiteral("OpenDialog"), filters[m_fileType], false);
    if (!path.isEmpty())
        edtFileName->setText(QFileInfo(path).absoluteFilePath());
}

void TfrmImportWizard::sedtStartAtRowPropertiesChange()
{
    // Setting the value emits the change signal again and re-enters this method once; the second
    // pass finds 0 and ends. Typing -3 therefore gives 0.
    if (sedtStartAtRow->value() < 0)
        sedtStartAtRow->setValue(0);
}

void TfrmImportWizard::sedtFieldNamesPropertiesChange()
{
    if (sedtFieldNames->value() < 0)
        sedtFieldNames->setValue(0);
}

void TfrmImportWizard::cbxDateFormatPropertiesChange()
{
    const bool custom = cbxDateFormat->currentText() == QLatin1String("Custom");
    chbxFourdigit->setVisible(!custom);
    chbxLeadingZero->setVisible(!custom);
    lblCustomDate->setVisible(custom);
    edtCustomDate->setVisible(custom);
}

void TfrmImportWizard::rgpModePropertiesChange()
{
    // checkedId is -1 when no button is ticked, which counts as mode 0, Append. The key list is
    // greyed out for modes that do not match records, but its ticks stay as they are.
    m_importMode = qMax(0, rgpModeButtons->checkedId());
    const bool keys = ImportModeNeedsKeys(m_importMode);
    lblKeys->setEnabled(keys);
    checkcomboKeys->setEnabled(keys);
}

void TfrmImportWizard::ListTablesDblClick()
{
    // Goes through moveTo like the Next button, so the same checks apply to a double click.
    moveTo(pgOptions);
}

// ---- moves

void TfrmImportWizard::btnNextClick()
{
    if (activePage() == pgExecute) {
        Execute();
        return;
    }
    // Has to come before the search for the next page, because it decides whether the defaults
    // page counts as shown. The other way round, the search would use the answer from an earlier
    // mapping.
    if (activePage() == pgPreview && m_presets.purpose == 0)
        decideCatalogueDefaults();
    const int next = nextShown(activePage(), 1);
    if (next >= 0)
        moveTo(next);
}

void TfrmImportWizard::btnBackClick()
{
    const int previous = nextShown(activePage(), -1);
    if (previous >= 0)
        moveTo(previous);
}

// Returns true only after a completed move. The index changes first and pcImportChange follows,
// because that method works on whichever page is active; a refused move leaves the page and its
// contents alone. Asking for the current page or an index out of range gives false.
bool TfrmImportWizard::moveTo(int Page)
{
    if (m_changing || Page < 0 || Page >= pgCount || Page == activePage())
        return false;
    if (!pcImportPageChanging(activePage(), Page))
        return false;
    pcImport->setCurrentIndex(Page);
    pcImportChange();
    return true;
}

// Most checks look at the pair of pages, so they stop the user going forward and let Back through:
// leaving the mapping page for the options needs no mapped field. Checks on the target alone also
// hold for jumps, such as the one LoadSpecification makes to the summary. A refusal has told the
// user why, except for the table page, which is simply closed while a specification is in force.
bool TfrmImportWizard::pcImportPageChanging(int From, int To)
{
    if (To == pgTable && m_specInForce)
        return false;
    if (From == pgTable && To == pgOptions && GetSelectedTableName().isEmpty()) {
        information(QStringLiteral("Please select a Table to import into"));
        return false;
    }
    if (From == pgOptions && To == pgPreview) {
        const QString file = edtFileName->text().trimmed();
        if (file.isEmpty()) {
            information(QStringLiteral("Please select a file to import"));
            return false;
        }
        if (!QFileInfo(file).isFile()) {
            core::ShowMessageDialog(QStringLiteral("The file you have selected could not be found"), core::MsgKind::Error,
                                    ui::BtnOK);
            return false;
        }
        // A file that cannot be read is said here, before any grid is built.
        if (m_specInForce || !HasMappedField()) {
            try {
                if (m_fileType == 0)
                    report::readTextFile(file);
                else
                    ReadWorkbookRows(file, 1);
            } catch (const report::DelimitedTextError &e) {
                core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
                return false;
            } catch (const ImportError &e) {
                core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
                return false;
            }
        }
    }
    if (From == pgPreview && To == pgFormats && !HasMappedField()) {
        information(QStringLiteral("Please map at least one field for importing"));
        return false;
    }
    if (m_presets.purpose == 0 && From == pgPreview && (To == pgFormats || To == pgCatDefaults)
        && !catalogueMandatoryFieldsMapped())
        return false;
    if (From == pgCatDefaults && To == pgFormats && !catalogueDefaultsAllowed())
        return false;
    if (To == pgExecute && ImportModeNeedsKeys(m_importMode)) {
        // The ticked names come as one text separated by semicolons, for instance
        // "CODEUNIT;CATALOGUECODE"; empty parts are dropped, so an empty text gives no keys.
        const QStringList keys = checkcomboKeys->checkedText().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (keys.isEmpty()) {
            information(QStringLiteral("You must supply at least one key field for this import mode"));
            return false;
        }
        // A key that no column gives matches nothing; said before the run.
        const QStringList mapped = HasMappedField() ? mappedDestinations() : QStringList();
        QStringList fromSpec;
        // A mapping line reads destination=source, so "CODEUNIT=Field3" yields CODEUNIT. These
        // lines are accepted next to the grid's because a loaded specification goes straight to
        // the summary and its mappings may never have been shown in the grid.
        for (const QString &line : engine().mappings)
            fromSpec << line.section(QLatin1Char('='), 0, 0).trimmed();
        for (const QString &key : keys)
            if (!mapped.contains(key.trimmed(), Qt::CaseInsensitive) && !fromSpec.contains(key.trimmed(), Qt::CaseInsensitive)) {
                information(QStringLiteral("The key field \"%1\" is not mapped").arg(key.trimmed()));
                return false;
            }
    }
    btnBack->setEnabled(!(To == pgType || (To == pgOptions && !m_shown[pgType])));
    return true;
}

// Prepares the page that has just become active, so it must run after the index was changed. It
// resets the button captions first; fillSummary then renames Next to Execute for the summary.
void TfrmImportWizard::pcImportChange()
{
    const int active = activePage();
    btnSpecification->setText(active == pgExecute ? QStringLiteral("Save Specification")
                                                  : QStringLiteral("Load Specification"));
    btnNext->setText(QStringLiteral("Next"));
    memInfo->clear();
    memInfo->setPlainText(m_pageTexts.value(active));
    switch (active) {
    case pgTable:
        // The list is filled on the first visit and kept afterwards, which preserves the selection
        // when the user comes back.
        if (ListTables->count() == 0)
            fillTableList();
        ListTables->setFocus();
        break;
    case pgOptions: {
        const QString table = GetSelectedTableName();
        // A specification belongs to one table. Selecting a different one ends its hold, after
        // which the mapping page asks about auto-mapping again and the table page can be visited.
        if (m_specInForce && !table.isEmpty() && table.compare(m_specTableName, Qt::CaseInsensitive) != 0)
            m_specInForce = false;
        if (!table.isEmpty())
            SelectImportTable(table);
        else
            FillKeyFieldList();
        // Separators and qualifiers have a meaning for text files alone, so the four widgets
        // disappear for workbooks.
        const bool text = m_fileType == 0;
        for (QWidget *w : {static_cast<QWidget *>(lblRecSeparator), static_cast<QWidget *>(cbxRecSeparator),
                           static_cast<QWidget *>(lblTextQual), static_cast<QWidget *>(cbxTextQual)})
            w->setVisible(text);
        if (edtFileName->isEnabled())
            edtFileName->setFocus();
        break;
    }
    case pgPreview:
        buildMappingPage();
        MappingGrid->setFocus();
        // Starting on row 0 leaves the mapping combos enabled through
        // MappingGridFocusedRecordChanged.
        if (MappingGrid->columnCount() > 0)
            MappingGrid->setCurrentCell(0, 0);
        break;
    case pgFormats:
        loadFormatsFromEngine();
        break;
    case pgExecute:
        fillSummary();
        break;
    default:
        break;
    }
}

// ---- the target

QString TfrmImportWizard::GetSelectedTableName() const
{
    // Empty when nothing is selected, which is also the case when the caller supplied the dataset
    // and the table list was never filled. Callers use the empty result to tell those cases from a
    // chosen table.
    const QList<QListWidgetItem *> selected = ListTables->selectedItems();
    return selected.isEmpty() ? QString() : selected.constLast()->text();
}

void TfrmImportWizard::fillTableList()
{
    QStringList names = core::CompanyTableNames();
    core::RemoveSystemTablesFromList(names);
    ListTables->clear();
    ListTables->addItems(names);
}

void TfrmImportWizard::SelectImportTable(const QString &Table)
{
    // With a dataset from the caller there is no query to set up, and the call does nothing.
    if (!qryImport_)
        return;
    // Only a table the database has is spliced into the statements.
    if (!core::TableExists(Table) || Table.trimmed().compare(QLatin1String("USERMASTER"), Qt::CaseInsensitive) == 0)
        return;
    // The query is closed before its statement, update table and key are replaced, then opened on
    // the new table. Opening it is what makes the field definitions available to the key list and
    // the mapping combos, so the key list is filled last.
    qryImport_->close();
    qryImport_->setSelectSql(common::BuildSelectAllFieldsSQL(Table.trimmed().toUpper(),
                                                             QStringLiteral("SYSDATECREATED,SYSDATEMODIFIED")));
    qryImport_->setUpdateTable(Table.trimmed().toUpper());
    qryImport_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryImport_->open();
    FillKeyFieldList();
}

void TfrmImportWizard::FillKeyFieldList()
{
    // The names come from the target's field definitions, so a target that is missing or not yet
    // open leaves the list untouched.
    if (checkcomboKeys->count() > 0 || !target() || !target()->isActive())
        return;
    QStringList names;
    for (const db::FieldDef &f : target()->fieldDefs())
        if (IsImportKeyField(f.name))
            names << f.name;
    checkcomboKeys->setCheckItems(names);
}

QStringList TfrmImportWizard::destinationFields() const
{
    QStringList names;
    // Without an open target the list is empty, and the mapping combos then offer nothing but
    // their blank entry.
    if (!target() || !target()->isActive())
        return names;
    // The generated key only finds rows; the audit columns are the database's.
    for (const db::FieldDef &f : target()->fieldDefs())
        if (IsImportKeyField(f.name))
            names << f.name;
    return names;
}

// ---- the mapping page

bool TfrmImportWizard::HasMappedField() const
{
    return !mappedDestinations().isEmpty();
}

QStringList TfrmImportWizard::mappedDestinations() const
{
    // Gathers the destinations chosen in row 0, from left to right. A combo at index -1 shows the
    // placeholder and index 0 is the blank entry; neither counts as mapped. The same destination
    // chosen for two columns appears twice in the result.
    QStringList out;
    for (int c = 0; c < MappingGrid->columnCount(); ++c)
        if (auto *combo = qobject_cast<QComboBox *>(MappingGrid->cellWidget(0, c))) {
            const QString text = combo->currentIndex() < 0 ? QString() : combo->currentText().trimmed();
            if (!text.isEmpty() && text != kClickToMap)
                out << text;
        }
    return out;
}

// Writes the grid as the mapping lines the settings use. The third column mapped to CODEUNIT gives
// "CODEUNIT=Field3" for a text file, counted from 1, while a workbook line ends in the column's
// letters. finishMappingGrid reads the same form back, so the two have to change together.
QStringList TfrmImportWizard::gridMappings() const
{
    QStringList lines;
    const bool workbook = m_fileType != 0;
    for (int c = 0; c < MappingGrid->columnCount(); ++c)
        if (auto *combo = qobject_cast<QComboBox *>(MappingGrid->cellWidget(0, c))) {
            const QString text = combo->currentIndex() < 0 ? QString() : combo->currentText().trimmed();
            if (text.isEmpty() || text == kClickToMap)
                continue;
            lines << text + QLatin1Char('=')
                         + (workbook ? m_columnLetters.value(c, ColumnLetters(c)) : QStringLiteral("Field%1").arg(c + 1));
        }
    return lines;
}

void TfrmImportWizard::MappingGridFocusedRecordChanged(int Row)
{
    // Only the mapping row edits; the preview rows are read only.
    for (int c = 0; c < MappingGrid->columnCount(); ++c)
        if (QWidget *cell = MappingGrid->cellWidget(0, c))
            cell->setEnabled(Row <= 0);
}

// A grid that already has a mapping is kept, so paging back and forth does not lose the user's
// work. Otherwise it is rebuilt, after asking whether to match columns by name. A specification in
// force rebuilds it without the question, since its own lines say how to map. A file that cannot
// be read is reported and the grid stays empty, so no field can be mapped and the move to the
// formats page is refused.
void TfrmImportWizard::buildMappingPage()
{
    bool autoMap = false;
    if (!m_specInForce) {
        if (HasMappedField())
            return;
        autoMap = core::ShowMessageDialog(QStringLiteral("Would you like Tarvane to attempt to Auto-Map fields?"),
                                          core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
                  == ui::mrYes;
    }
    MappingGrid->clear();
    MappingGrid->setRowCount(0);
    MappingGrid->setColumnCount(0);
    try {
        if (m_fileType == 0)
            BuildTextPreview(autoMap);
        else
            BuildSpreadsheetPreview(autoMap);
    } catch (const report::DelimitedTextError &e) {
        core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
    } catch (const ImportError &e) {
        core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
    }
}

void TfrmImportWizard::BuildTextPreview(bool AutoMap)
{
    const report::RecordSeparator separator = cbxRecSeparator->currentText() == QLatin1String("CR")
                                                  ? report::RecordSeparator::CR
                                              : cbxRecSeparator->currentText() == QLatin1String("LF")
                                                  ? report::RecordSeparator::LF
                                                  : report::RecordSeparator::CRLF;
    const QString qualifier = cbxTextQual->currentText();
    // A null character stands for having no qualifier. The same options serve the reader of the
    // whole file and the small readers for single records below, so both split the text alike.
    report::DelimitedOptions options{.delimiter = QLatin1Char(','),
                                     .qualifier = qualifier == QLatin1String("None") ? QChar() : qualifier.at(0),
                                     .separator = separator};
    const int namesRow = sedtFieldNames->value();
    const int startRow = sedtStartAtRow->value();
    report::DelimitedTextReader reader(report::readTextFile(edtFileName->text().trimmed()), options);
    QString header;
    QList<QStringList> preview;
    QString raw;
    int line = 0;
    // Only as far as the last line the page shows.
    const int lastLine = qMax(namesRow, startRow + 14);
    while (line < lastLine && reader.nextRaw(raw, line)) {
        if (line == namesRow)
            header = raw;
        if (line >= startRow && line <= startRow + 14) {
            QStringList fields;
            // The record is fetched raw and split by a reader of its own, because the names line
            // is needed as unsplit text for GetCommaItem. Blank records are left out, so fewer
            // than fifteen rows may appear.
            report::DelimitedTextReader one(raw, options);
            int l = 0;
            one.next(fields, l);
            if (!report::isBlankRecord(fields))
                preview << fields;
        }
    }
    // The extra row is the mapping row, and it has to exist before setCellWidget can place a combo
    // in it.
    MappingGrid->setRowCount(int(preview.size()) + 1);
    for (qsizetype r = 0; r < preview.size(); ++r) {
        const QStringList &fields = preview.at(r);
        // Columns are added as wider records turn up. If the first record has 3 fields and a later
        // one 5, columns 4 and 5 are created then, with an empty heading; auto-mapping passes over
        // them, but the user can still choose a destination.
        while (MappingGrid->columnCount() < fields.size()) {
            const int c = MappingGrid->columnCount();
            MappingGrid->insertColumn(c);
            auto *combo = new QComboBox(MappingGrid);
            combo->setObjectName(QStringLiteral("cbxMap%1").arg(c + 1));
            MappingGrid->setCellWidget(0, c, combo);
            QString caption;
            if (r == 0) {
                // Column c counts from 0 while the items of the names line count from 1. With the
                // names row at 0, the captions are Field1, Field2 and so on.
                caption = namesRow > 0 ? core::GetCommaItem(header, c + 1, true) : QStringLiteral("Field%1").arg(c + 1);
                combo->setPlaceholderText(kClickToMap);
            }
            MappingGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(caption));
        }
        for (qsizetype c = 0; c < fields.size(); ++c) {
            QString text = fields.at(c);
            if (text.endsWith(QLatin1Char(',')))
                text.chop(1);
            MappingGrid->setItem(int(r) + 1, int(c), new QTableWidgetItem(text));
        }
    }
    finishMappingGrid(AutoMap, false);
}

void TfrmImportWizard::BuildSpreadsheetPreview(bool AutoMap)
{
    const int namesRow = sedtFieldNames->value();
    // Sheet rows count from 1, so a start of 0 is raised to 1; the row list counts from 0, which
    // is why 1 is subtracted below. Starting at 2 with names in row 1 requests 17 rows, and the
    // loop shows indexes 1 to 15, which are sheet rows 2 to 16.
    const int startRow = qMax(1, sedtStartAtRow->value());
    const WorkbookRows rows = ReadWorkbookRows(edtFileName->text().trimmed(), qMax(startRow + 15, namesRow));
    m_columnLetters.clear();
    for (int c = 0; c < rows.columnCount; ++c)
        m_columnLetters << ColumnLetters(c);
    MappingGrid->setColumnCount(int(m_columnLetters.size()));
    MappingGrid->setRowCount(1);
    // Turns a cell value into display text by its type. A date whose time is midnight is shown
    // without the time, so 5 March 2020 at 00:00 reads 05/03/2020. The result also serves as
    // caption for the names row and is therefore what auto-mapping compares.
    const auto shown = [](const QVariant &v) {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (v.typeId() == QMetaType::Double)
            return report::workbookNumberText(v.toDouble());
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        return v.toString();
    };
    for (int c = 0; c < m_columnLetters.size(); ++c) {
        QString caption = m_columnLetters.at(c);
        if (namesRow > 0)
            caption = namesRow - 1 < rows.rows.size() ? shown(rows.rows.at(namesRow - 1).value(c)) : QString();
        MappingGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(caption));
        auto *combo = new QComboBox(MappingGrid);
        combo->setObjectName(QStringLiteral("cbxMap%1").arg(c + 1));
        combo->setPlaceholderText(kClickToMap);
        MappingGrid->setCellWidget(0, c, combo);
    }
    for (int r = startRow - 1; r < startRow + 14 && r < rows.rows.size(); ++r) {
        const int at = MappingGrid->rowCount();
        MappingGrid->insertRow(at);
        for (int c = 0; c < m_columnLetters.size(); ++c)
            MappingGrid->setItem(at, c, new QTableWidgetItem(shown(rows.rows.at(r).value(c))));
    }
    finishMappingGrid(AutoMap, true);
}

// The common last step of both previews: fills the combos with the target's fields, then
// preselects from the specification or from the captions. It runs after the columns and their
// headings exist, since it works on what the grid contains.
void TfrmImportWizard::finishMappingGrid(bool AutoMap, bool Workbook)
{
    const QStringList destinations = destinationFields();
    for (int c = 0; c < MappingGrid->columnCount(); ++c) {
        auto *combo = qobject_cast<QComboBox *>(MappingGrid->cellWidget(0, c));
        if (!combo)
            continue;
        const QSignalBlocker block(combo);
        // The blank first entry lets the user take a mapping back. The index is then set to -1, so
        // that the combo starts with no choice and can show its placeholder.
        combo->addItem(QString());
        combo->addItems(destinations);
        combo->setCurrentIndex(-1);
        combo->setMinimumWidth(120);
    }
    const auto setCell = [&](int Column, const QString &Destination) {
        if (auto *combo = qobject_cast<QComboBox *>(MappingGrid->cellWidget(0, Column))) {
            // The match covers the whole text and ignores case, so a heading "codeunit" finds
            // CODEUNIT, while "Code Unit" finds nothing and leaves the column unmapped.
            const int at = combo->findText(Destination, Qt::MatchFixedString);
            if (at >= 0)
                combo->setCurrentIndex(at);
        }
    };
    if (m_specInForce) {
        // A column's combo holds one destination, so if two lines name the same source column the
        // later one stays selected.
        for (const QString &line : engine().mappings) {
            const QString dest = line.section(QLatin1Char('='), 0, 0).trimmed();
            const QString source = line.section(QLatin1Char('='), 1).trimmed();
            if (Workbook) {
                const int column = int(m_columnLetters.indexOf(source.toUpper()));
                if (column >= 0)
                    setCell(column, dest);
            } else if (!source.mid(5).trimmed().isEmpty()) {
                const int column = SourceColumn(source, false);
                if (column >= 0 && column < MappingGrid->columnCount())
                    setCell(column, dest);
            }
        }
    } else if (AutoMap) {
        for (int c = 0; c < MappingGrid->columnCount(); ++c) {
            QTableWidgetItem *h = MappingGrid->horizontalHeaderItem(c);
            const QString caption = h ? h->text().trimmed() : QString();
            if (!caption.isEmpty())
                setCell(c, caption);
        }
    }
    MappingGrid->resizeColumnsToContents();
}

// ---- formats and summary

void TfrmImportWizard::loadFormatsFromEngine()
{
    const ImportDataFormats &f = engine().formats;
    cbxDateFormat->setCurrentIndex(qBound(0, f.dateOrder, 6));
    chbxFourdigit->setChecked(f.fourDigitYear);
    chbxLeadingZero->setChecked(f.leadingZeros);
    edtCustomDate->setText(f.customDateFormat);
    edtTimeDelimiter->setText(f.timeSeparator);
    edtdateDelimiter->setText(f.dateSeparator);
    edtLogicTrue->setText(f.trueWord);
    edtLogicFalse->setText(f.falseWord);
    edtDecimal->setText(f.decimalSeparator);
    edtThousands->setText(f.thousandsSeparator);
    edtCurrSymbol->setText(f.currencyText);
}

// Copies the widgets into the settings that RunImport and SaveSpecification use. The mappings are
// not part of it; fillSummary sets them from the grid. For a workbook, the separator and qualifier
// already in the settings are left as they were.
void TfrmImportWizard::ApplySettingsToEngine()
{
    ImportSettings &e = engine();
    e.workbook = m_fileType != 0;
    e.mode = m_importMode;
    e.sourceFileName = edtFileName->text().trimmed();
    // The box accepts 0, but the settings count rows from 1, so 0 and 1 both start at the first
    // row.
    e.firstRow = qMax(1, sedtStartAtRow->value());
    e.fieldNamesRow = sedtFieldNames->value();
    if (m_fileType == 0) {
        const QString sep = cbxRecSeparator->currentText();
        e.recordSeparator = sep == QLatin1String("CR")   ? report::RecordSeparator::CR
                            : sep == QLatin1String("LF") ? report::RecordSeparator::LF
                                                         : report::RecordSeparator::CRLF;
        const QString q = cbxTextQual->currentText();
        e.textQualifier = q == QLatin1String("None") ? QChar() : q.at(0);
    }
    ImportDataFormats &f = e.formats;
    f.dateOrder = cbxDateFormat->currentIndex();
    f.customDateFormat = edtCustomDate->text();
    f.fourDigitYear = chbxFourdigit->isChecked();
    f.leadingZeros = chbxLeadingZero->isChecked();
    // The separators are single characters, so only the first one typed is kept: "::" becomes ":".
    // An emptied box gives an empty separator.
    f.timeSeparator = edtTimeDelimiter->text().left(1);
    f.dateSeparator = edtdateDelimiter->text().left(1);
    f.decimalSeparator = edtDecimal->text().left(1);
    f.thousandsSeparator = edtThousands->text().left(1);
    f.trueWord = edtLogicTrue->text();
    f.falseWord = edtLogicFalse->text();
    f.currencyText = edtCurrSymbol->text();
    // Ticks may remain in the greyed-out list after a change of mode; they are left out here so
    // that a mode without matching gets no keys.
    e.keyFields = ImportModeNeedsKeys(m_importMode) ? checkcomboKeys->checkedText() : QString();
}

void TfrmImportWizard::fillSummary()
{
    btnNext->setText(QStringLiteral("Execute"));
    ApplySettingsToEngine();
    // Without a mapping in the grid, the lines in the settings are kept. That is how a loaded
    // specification reaches the run when the mapping page was never opened.
    if (HasMappedField())
        engine().mappings = gridMappings();
    const bool text = m_fileType == 0;
    const QString keys = checkcomboKeys->checkedText();
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(QStringLiteral("File Type"), text ? QStringLiteral("CSV") : QStringLiteral("XLS"));
    rows << qMakePair(QStringLiteral("Mode"), ImportModeName(m_importMode));
    if (text) {
        rows << qMakePair(QStringLiteral("Record Separator"), cbxRecSeparator->currentText());
        rows << qMakePair(QStringLiteral("Text Qualifier"), cbxTextQual->currentText());
    }
    rows << qMakePair(QStringLiteral("Starting Row"), sedtStartAtRow->text());
    rows << qMakePair(QStringLiteral("Date Order"), cbxDateFormat->currentText());
    rows << qMakePair(QStringLiteral("Four digit year"), chbxFourdigit->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    rows << qMakePair(QStringLiteral("Leading zeros in date"),
                      chbxLeadingZero->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    rows << qMakePair(QStringLiteral("Date Delimiter"), edtdateDelimiter->text());
    rows << qMakePair(QStringLiteral("Time Delimiter"), edtTimeDelimiter->text());
    rows << qMakePair(QStringLiteral("Logical True Value"), edtLogicTrue->text());
    rows << qMakePair(QStringLiteral("Logical False Value"), edtLogicFalse->text());
    rows << qMakePair(QStringLiteral("Decimal Symbol"), edtDecimal->text());
    rows << qMakePair(QStringLiteral("Thousands Separator"), edtThousands->text());
    rows << qMakePair(QStringLiteral("Currency Symbol"), edtCurrSymbol->text());
    rows << qMakePair(QStringLiteral("Key Fields"), keys.isEmpty() ? kNoKeys : keys);
    // Blank when the caller supplied the dataset, since no table was chosen in the wizard.
    rows << qMakePair(QStringLiteral("Into Table"), m_shown[pgTable] ? GetSelectedTableName() : QString());
    SummaryView->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        SummaryView->setItem(r, 0, new QTableWidgetItem(rows.at(r).first));
        SummaryView->setItem(r, 1, new QTableWidgetItem(rows.at(r).second));
    }
    SummaryView->resizeColumnToContents(0);
    SummaryView->resizeRowsToContents();
}

// ---- supplier catalogues

bool TfrmImportWizard::catalogueMandatoryFieldsMapped()
{
    const QStringList mapped = mappedDestinations();
    for (const QString &f : kCatalogueMandatory)
        if (!mapped.contains(f, Qt::CaseInsensitive)) {
            information(QStringLiteral("The following fields are mandatory for Supplier Catalogues\r\rCATALOGUECODE\rCODEDESCRIPTION\rSTDBUYPRICE\rSTDSELLPRICE\rCODEUNIT"));
            return false;
        }
    for (QWidget *w : {static_cast<QWidget *>(lblTaxGroup), static_cast<QWidget *>(cbxTaxGroup),
                       static_cast<QWidget *>(lblAnalysisGrp), static_cast<QWidget *>(cbxAnalysisGrp)})
        w->setVisible(false);
    // The inUse property records whether a default is needed. Visibility could not serve for that,
    // because a widget on a page that is not showing counts as invisible. The property is false
    // for both boxes first, so a group mapped since the last visit is no longer overridden.
    cbxTaxGroup->setProperty("inUse", false);
    cbxAnalysisGrp->setProperty("inUse", false);
    // Refilling the box drops an earlier choice, and the blank entry at the top makes the user
    // choose deliberately; catalogueDefaultsAllowed refuses that blank.
    const auto offer = [](QLabel *Label, QComboBox *Box, const QString &Table, const QString &Field) {
        Label->setVisible(true);
        Box->setVisible(true);
        Box->setProperty("inUse", true);
        Box->clear();
        Box->addItem(QString());
        Box->addItems(core::FieldValueLines(core::GetFieldValueList(Table, Field, Field, QString(), QString(), 0)));
    };
    if (!mapped.contains(kTaxGroup, Qt::CaseInsensitive))
        offer(lblTaxGroup, cbxTaxGroup, QStringLiteral("TAXGROUPS"), kTaxGroup);
    if (!mapped.contains(kAnalysisGroup, Qt::CaseInsensitive))
        offer(lblAnalysisGrp, cbxAnalysisGrp, QStringLiteral("ANALYSISGROUPS"), kAnalysisGroup);
    return true;
}

void TfrmImportWizard::decideCatalogueDefaults()
{
    const QStringList mapped = mappedDestinations();
    // Shown when at least one group is missing from the mapping. With TAXGROUP mapped and
    // ANALYSISGROUP not, the page appears with the analysis group alone; with both mapped it is
    // skipped in both directions.
    m_shown[pgCatDefaults] = !mapped.contains(kTaxGroup, Qt::CaseInsensitive)
                             || !mapped.contains(kAnalysisGroup, Qt::CaseInsensitive);
}

bool TfrmImportWizard::catalogueDefaultsAllowed()
{
    // An inUse property that was never set reads as false, so a box that was not offered cannot
    // block the move.
    if (cbxTaxGroup->property("inUse").toBool() && cbxTaxGroup->currentText().trimmed().isEmpty()) {
        information(QStringLiteral("You must select a Tax Group to use"));
        return false;
    }
    if (cbxAnalysisGrp->property("inUse").toBool() && cbxAnalysisGrp->currentText().trimmed().isEmpty()) {
        information(QStringLiteral("You must select a Analysis Group to use"));
        return false;
    }
    return true;
}

// Runs before each post on the target while the wizard has its hook installed. The caller's own
// hook goes first, so the chosen groups overwrite whatever it put into those fields, and prices it
// filled in are no longer null and are kept. A price left null is stored as 0.
void TfrmImportWizard::SupplierCatalogue_BeforePost(db::DataSet &DataSet)
{
    if (m_previousBeforePost)
        m_previousBeforePost(DataSet);
    if (cbxTaxGroup->property("inUse").toBool())
        DataSet.fieldByName(kTaxGroup).setValue(cbxTaxGroup->currentText());
    if (cbxAnalysisGrp->property("inUse").toBool())
        DataSet.fieldByName(kAnalysisGroup).setValue(cbxAnalysisGrp->currentText());
    for (const char *price : {"STDSELLPRICE", "STDBUYPRICE"})
        if (db::Field *f = DataSet.findField(QLatin1String(price)); f && f->isNull())
            f->setValue(0);
}

// ---- saved settings

void TfrmImportWizard::btnSpecificationClick()
{
    // One button with two tasks: it saves on the summary page and loads on the others, matching
    // the caption set by pcImportChange. The widgets are copied into the settings before saving,
    // so the file gets what the summary shows.
    if (activePage() == pgExecute) {
        ApplySettingsToEngine();
        const QString path = runFileDialog(this, QStringLiteral("SaveDialog"), kSpecFilter, true);
        if (!path.isEmpty())
            SaveSpecification(path);
        return;
    }
    const QString path = runFileDialog(this, QStringLiteral("OpenDialog"), kSpecFilter, false);
    if (!path.isEmpty())
        LoadSpecification(path);
}

void TfrmImportWizard::SaveSpecification(const QString &Path)
{
    ImportSpecification spec;
    spec.settings = engine();
    try {
        // The settings are written first and the table name is then added to that same file. An
        // ImportError from either step is shown to the user, and the wizard stays where it is.
        SaveImportSpecification(Path, spec);
        CSVImport_AfterSaveSpecification(Path);
    } catch (const ImportError &e) {
        core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
    }
}

void TfrmImportWizard::CSVImport_AfterSaveSpecification(const QString &Path)
{
    WriteImportSpecificationTableName(Path, m_shown[pgTable] ? GetSelectedTableName() : QString());
}

// Everything is read into a local copy and checked before the wizard changes, so a specification
// that fails leaves the current settings and pages as they were. After that the settings, the flag
// and the widgets are replaced and the wizard tries to jump to the summary, where the key checks
// of pcImportPageChanging still apply.
void TfrmImportWizard::LoadSpecification(const QString &Path)
{
    ImportSpecification spec;
    try {
        spec = LoadImportSpecification(Path);
        // What it names must exist before anything is taken from it.
        QStringList fields;
        // With the table page, the specification must name an existing table that is open to
        // imports. Otherwise its mappings are measured against the fields of the caller's dataset,
        // and its table name is not checked.
        if (m_shown[pgTable]) {
            const QString table = spec.tableName;
            if (table.isEmpty() || !core::TableExists(table)
                || table.compare(QLatin1String("USERMASTER"), Qt::CaseInsensitive) == 0)
                throw ImportError(QStringLiteral("Table \"%1\" cannot be imported into").arg(table));
            fields = core::GetTableColumnNames(table);
        } else if (target()) {
            fields = target()->fieldNames();
        }
        for (const QString &line : spec.settings.mappings) {
            const QString dest = line.section(QLatin1Char('='), 0, 0).trimmed();
            if (!fields.contains(dest, Qt::CaseInsensitive))
                throw ImportError(QStringLiteral("The specification maps the column \"%1\", which %2 does not have")
                                      .arg(dest, spec.tableName.isEmpty() ? target()->objectName() : spec.tableName));
        }
    } catch (const ImportError &e) {
        core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    // A file the saved import settings name relative to the program folder (the
    // demo's) is the one beside the program.
    if (QFileInfo(spec.settings.sourceFileName).isRelative() && !spec.settings.sourceFileName.isEmpty()
        && !core::run().AppPath.isEmpty())
        spec.settings.sourceFileName = QDir(core::run().AppPath).filePath(spec.settings.sourceFileName);
    m_fileType = GetSpecificationFileType(Path);
    // Has to be true before the pages are filled: ticking a file type button calls rbCSVClick,
    // which would otherwise clear the file name just taken from the specification.
    m_specInForce = true;
    engine() = spec.settings;
    CSVImport_AfterLoadSpecification(spec);
    moveTo(pgExecute);
}

int TfrmImportWizard::GetSpecificationFileType(const QString &Path) const
{
    try {
        return ImportSpecificationFileType(Path);
    } catch (const ImportError &) {
        // If the type cannot be determined, the file is taken as a specification for text files.
        return 0;
    }
}

void TfrmImportWizard::CSVImport_AfterLoadSpecification(const ImportSpecification &Spec)
{
    // Kept apart from the selection in the list, because pcImportChange compares the two to notice
    // a change of table and Execute falls back on this name when nothing is selected.
    m_specTableName = Spec.tableName;
    ApplySpecificationToPages(Spec);
}

void TfrmImportWizard::ApplySpecificationToPages(const ImportSpecification &Spec)
{
    const ImportSettings &s = engine();
    edtFileName->setText(s.sourceFileName);
    (m_fileType == 0 ? rbCSV : rbXLS)->setChecked(true);
    m_fileType = s.workbook ? 1 : 0;
    sedtStartAtRow->setValue(s.firstRow);
    sedtFieldNames->setValue(s.fieldNamesRow);
    if (m_fileType == 0) {
        cbxRecSeparator->setCurrentIndex(s.recordSeparator == report::RecordSeparator::CR   ? 1
                                         : s.recordSeparator == report::RecordSeparator::LF ? 2
                                                                                            : 0);
        cbxTextQual->setCurrentIndex(s.textQualifier.isNull() ? 0 : s.textQualifier == QLatin1Char('\'') ? 2 : 1);
    }
    loadFormatsFromEngine();
    // The table is opened before the key list is handled, because the list takes its names from
    // the open target. The separate call after it serves the case where the caller's dataset is
    // the target.
    if (!Spec.tableName.isEmpty())
        SelectImportTable(Spec.tableName);
    FillKeyFieldList();
    // Every stored key is ticked, one or several.
    QStringList ticks;
    // Stored keys such as "codeunit; CATALOGUECODE" are split at the semicolons, trimmed and
    // compared without regard to case. The list's own spelling is what gets ticked, and stored
    // names that are not in the list are dropped.
    const QStringList stored = s.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < checkcomboKeys->count(); ++i)
        for (const QString &k : stored)
            if (checkcomboKeys->itemText(i).compare(k.trimmed(), Qt::CaseInsensitive) == 0)
                ticks << checkcomboKeys->itemText(i);
    checkcomboKeys->setCheckedText(ticks.join(QLatin1Char(';')));
    if (QAbstractButton *b = rgpModeButtons->button(qBound(0, s.mode, 5)))
        b->setChecked(true);
    // Called directly as well, because a button that was already ticked emits no signal and the
    // mode and key list would not be brought up to date.
    rgpModePropertiesChange();
    if (m_shown[pgTable]) {
        fillTableList();
        const QList<QListWidgetItem *> found = ListTables->findItems(Spec.tableName, Qt::MatchFixedString);
        ListTables->clearSelection();
        if (!found.isEmpty()) {
            found.constFirst()->setSelected(true);
            ListTables->setCurrentItem(found.constFirst());
        }
    }
}

// ---- the run

void TfrmImportWizard::Execute()
{
    std::unique_ptr<ImportTarget> into;
    try {
        if (m_shown[pgTable])
            into = MakeTableTarget(*core::dmModule()->IBDatabase, core::dmModule()->WriteTransaction,
                                   GetSelectedTableName().isEmpty() ? m_specTableName : GetSelectedTableName());
        else
            into = MakeDataSetTarget(target());
    } catch (const ImportError &e) {
        CSVImport_ErrorEvent(e.text());
        showErrorView();
        return;
    }
    TfrmImportStatistics statistics(this);
    // Modality matters because events are processed during the run. It keeps clicks and keys away
    // from the wizard, where a second Execute could otherwise start within the first.
    statistics.setModal(true);
    statistics.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportObserver observer;
    observer.progress = [&statistics](const ImportStatistics &s) {
        statistics.showCounts(s);
        // RunImport occupies this thread, so without this call the counts would not repaint and a
        // click on Cancel would never arrive. Returning false asks the run to stop.
        QApplication::processEvents();
        return !statistics.cancelled;
    };
    observer.error = [this](const QString &m) { CSVImport_ErrorEvent(m); };
    const ImportResult result = RunImport(engine(), *into, observer);
    QApplication::restoreOverrideCursor();
    // The wizard's own query still holds what it read before the run, so it is opened again to
    // take in the imported rows.
    if (qryImport_ && qryImport_->isActive())
        qryImport_->reopen();
    statistics.finish(result);
    // The window was only shown until now; exec waits here until the user has read the result and
    // closed it.
    statistics.exec();
    if (result.outcome == ImportOutcome::Cancelled)
        return;
    if (m_errors.count() < 1)
        close();
    else
        showErrorView();
}

void TfrmImportWizard::CSVImport_ErrorEvent(const QString &Message)
{
    m_errors.add(Message);
}

// The last state of the wizard: nothing here leads back to the pages. All collected messages are
// shown, one per line, and Print and Close are the buttons that remain.
void TfrmImportWizard::showErrorView()
{
    pnlTop->hide();
    memInfo->hide();
    pcImport->hide();
    memErrors->setPlainText(m_errors.lines().join(QLatin1Char('\n')));
    memErrors->show();
    btnClose->show();
    btnPrint->show();
    btnSpecification->hide();
    btnBack->hide();
    btnNext->hide();
}

void TfrmImportWizard::btnCloseClick()
{
    close();
}

void TfrmImportWizard::btnPrintClick()
{
    core::PrintMemo(memErrors, false);
}

// ---- the open routine

void RegisterImportWizard()
{
    // The arguments are read by position, and positions missing at the end get defaults. A missing
    // purpose, file type, start row or names row becomes -1, which leaves it to the user or unset,
    // while missing page switches are false and hide those pages.
    core::RegisterOpenRoutine(QStringLiteral("ShowImportWizard"), [](const QVariantList &Args) {
        // One wizard at a time: if one is open it is brought to the front and the new arguments
        // are ignored.
        if (common::BringFormToFront(frmImportWizard.data()))
            return QVariant();
        ImportWizardPresets p;
        p.linkField = Args.value(0).toString();
        p.purpose = Args.value(1, -1).toInt();
        // Gives null when the argument is absent or is not a dataset.
        p.dataSet = qobject_cast<db::DataSet *>(Args.value(2).value<QObject *>());
        p.showTablePage = Args.value(3).toBool();
        p.showModePage = Args.value(4).toBool();
        p.initialMode = Args.value(5).toInt();
        p.fileType = Args.value(6, -1).toInt();
        p.fileName = Args.value(7).toString();
        p.startRow = Args.value(8, -1).toInt();
        p.fieldNamesRow = Args.value(9, -1).toInt();
        // Created without a parent and not deleted here, because the form has WA_DeleteOnClose set
        // and frees itself when it closes.
        auto *form = new TfrmImportWizard(p);
        common::PrepareScreen(form);
        common::RunScreenModally(form);
        return QVariant();
    });
}

} // namespace customscreens
