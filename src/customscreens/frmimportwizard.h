#pragma once
// "Data Importing": the wizard that maps the columns of a CSV file or of a
// workbook's first sheet onto a table chosen in it, or onto a dataset its
// caller hands over (a supplier catalogue's lines, a memory table), and
// imports the rows whole or not at all through the import engine. Eight
// pages walked with Next and Back, each move checked first; settings kept
// in ".smi" settings files for reuse.

#include "customscreens/importengine.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QButtonGroup;
class QGroupBox;

namespace db {
class DataSet;
class SqlDataSet;
} // namespace db

namespace ui {
class TCheckComboBox;
}

namespace customscreens {

struct ImportWizardPresets {
    QString linkField;
    // 0: a supplier catalogue's lines; any other value general.
    int purpose = -1;
    db::DataSet *dataSet = nullptr;
    bool showTablePage = true;
    bool showModePage = true;
    int initialMode = imAppend;
    // -1 chosen on the file-type page; 0 CSV, 1 XLS, 2 XLSX.
    int fileType = -1;
    QString fileName;
    int startRow = -1;
    int fieldNamesRow = -1;
};

class TfrmImportWizard : public QWidget {
    Q_OBJECT
public:
    enum Page { pgType = 0, pgTable, pgOptions, pgPreview, pgCatDefaults, pgFormats, pgMode, pgExecute, pgCount };

    explicit TfrmImportWizard(const ImportWizardPresets &Presets, QWidget *parent = nullptr);
    ~TfrmImportWizard() override;

    // The page shown, and whether a page is shown at all.
    int activePage() const;
    bool isPageShown(int Page) const { return m_shown[Page]; }
    // The visible pages in order (tests, the summary).
    QList<int> shownPages() const;
    // A move to that page through the checks and page-entry actions; false
    // when a check refused it.
    bool moveTo(int Page);
    bool HasMappedField() const;
    // The mapping lines the grid gives, left to right.
    QStringList gridMappings() const;
    int fileType() const { return m_fileType; }
    int importMode() const { return m_importMode; }
    bool specificationInForce() const { return m_specInForce; }
    const ImportErrorLines &errorLines() const { return m_errors; }
    // The engine settings of the current file type.
    const ImportSettings &engineSettings() const { return engine(); }
    db::SqlDataSet *tableDataSet() const { return qryImport_; }

    // --- components
    QPlainTextEdit *memInfo = nullptr;
    QWidget *pnlTop = nullptr;
    QStackedWidget *pcImport = nullptr;
    QWidget *tsType = nullptr, *tsTable = nullptr, *tsOptions = nullptr, *tsPreview = nullptr,
            *tsCatDefaults = nullptr, *tsFormats = nullptr, *tsMode = nullptr, *tsExecute = nullptr;
    QRadioButton *rbCSV = nullptr, *rbXLS = nullptr, *rbXLSX = nullptr;
    QListWidget *ListTables = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QSpinBox *sedtStartAtRow = nullptr;
    QSpinBox *sedtFieldNames = nullptr;
    QLabel *lblRecSeparator = nullptr, *lblTextQual = nullptr;
    QComboBox *cbxRecSeparator = nullptr;
    QComboBox *cbxTextQual = nullptr;
    QTableWidget *MappingGrid = nullptr;
    QLabel *lblTaxGroup = nullptr, *lblAnalysisGrp = nullptr;
    QComboBox *cbxTaxGroup = nullptr;
    QComboBox *cbxAnalysisGrp = nullptr;
    QComboBox *cbxDateFormat = nullptr;
    QCheckBox *chbxFourdigit = nullptr;
    QCheckBox *chbxLeadingZero = nullptr;
    QLabel *lblCustomDate = nullptr;
    QLineEdit *edtCustomDate = nullptr;
    QLineEdit *edtdateDelimiter = nullptr, *edtTimeDelimiter = nullptr, *edtLogicTrue = nullptr,
              *edtLogicFalse = nullptr, *edtDecimal = nullptr, *edtThousands = nullptr, *edtCurrSymbol = nullptr;
    QGroupBox *rgpMode = nullptr;
    QButtonGroup *rgpModeButtons = nullptr;
    QLabel *lblKeys = nullptr;
    ui::TCheckComboBox *checkcomboKeys = nullptr;
    QTableWidget *SummaryView = nullptr;
    QPlainTextEdit *memErrors = nullptr;
    QPushButton *btnSpecification = nullptr, *btnBack = nullptr, *btnNext = nullptr, *btnPrint = nullptr,
                *btnClose = nullptr;
    db::SqlDataSet *qryImport_ = nullptr;

    // --- handlers
    void btnNextClick();
    void btnBackClick();
    void rbCSVClick();
    void edtFileNamePropertiesButtonClick();
    void sedtStartAtRowPropertiesChange();
    void sedtFieldNamesPropertiesChange();
    void cbxDateFormatPropertiesChange();
    void rgpModePropertiesChange();
    void ListTablesDblClick();
    void btnSpecificationClick();
    void btnCloseClick();
    void btnPrintClick();
    void MappingGridFocusedRecordChanged(int Row);
    // 0 for the settings of a text file, 1 for a workbook's.
    int GetSpecificationFileType(const QString &Path) const;
    void CSVImport_AfterLoadSpecification(const ImportSpecification &Spec);
    // Writes the chosen table into the settings file just saved.
    void CSVImport_AfterSaveSpecification(const QString &Path);
    // A row failed or the run was refused: one more error line.
    void CSVImport_ErrorEvent(const QString &Message);

    QString GetSelectedTableName() const;
    void SelectImportTable(const QString &Table);
    void FillKeyFieldList();
    void SupplierCatalogue_BeforePost(db::DataSet &DataSet);
    // The summary page's settings into the engine of the file type.
    void ApplySettingsToEngine();
    void ApplySpecificationToPages(const ImportSpecification &Spec);
    // Loads a settings file as the button does after its dialog.
    void LoadSpecification(const QString &Path);
    // Saves one as the button does on the summary page after its dialog.
    void SaveSpecification(const QString &Path);
    // The run on "Execute".
    void Execute();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPages();
    QWidget *page(int Page) const;
    bool pcImportPageChanging(int From, int To);
    void pcImportChange();
    void buildMappingPage();
    void BuildTextPreview(bool AutoMap);
    void BuildSpreadsheetPreview(bool AutoMap);
    // The mapping cells' lists and, for loaded settings or auto-map, their choices.
    void finishMappingGrid(bool AutoMap, bool Workbook);
    void fillSummary();
    void loadFormatsFromEngine();
    bool catalogueMandatoryFieldsMapped();
    void decideCatalogueDefaults();
    bool catalogueDefaultsAllowed();
    void fillTableList();
    void showErrorView();
    ImportSettings &engine() { return m_fileType == 0 ? CSVImport_ : XLSImport_; }
    const ImportSettings &engine() const { return m_fileType == 0 ? CSVImport_ : XLSImport_; }
    db::DataSet *target() const;
    QStringList destinationFields() const;
    QStringList mappedDestinations() const;
    int nextShown(int From, int Step) const;

    ImportWizardPresets m_presets;
    QPointer<db::DataSet> m_target;
    bool m_shown[pgCount] = {};
    int m_fileType = 0;
    int m_importMode = imAppend;
    bool m_specInForce = false;
    QString m_specTableName;
    QStringList m_columnLetters;
    ImportErrorLines m_errors;
    // The text engine's and the spreadsheet engine's settings.
    ImportSettings CSVImport_;
    ImportSettings XLSImport_;
    QStringList m_pageTexts;
    bool m_changing = false;
    std::function<void(db::DataSet &)> m_previousBeforePost;
};

// The open wizard, null when none is open.
TfrmImportWizard *OpenImportWizard();

} // namespace customscreens
