#pragma once
// "Data Exporting": the wizard that writes chosen columns of one table (or
// of a dataset handed to it) to a comma-separated text file or to an xls
// or xlsx workbook. Six pages walked with Next and Back: file type, file
// and options, table, fields and their order (ticked, dragged), formats,
// summary; "Execute" on the summary writes the file through the engine of
// the file type (exportengine.h) and closes the wizard, whether or not the
// file could be written (an error says why it could not).

#include "customscreens/exportengine.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
}

namespace customscreens {

// The arguments of ShowExportWizard, in its order.
struct ExportWizardPresets {
    // Replaced by the wizard's own dataset when the table page is shown.
    db::DataSet *DataSet = nullptr;
    bool ShowTablePage = true;
    bool NotUsed1 = true;
    // -1: chosen on the file-type page; 0 CSV, 1 XLS, 2 XLSX with that
    // page hidden.
    int FileType = -1;
    // Blank: chosen by the user; otherwise shown and locked.
    QString FileName;
    int NotUsed2 = -1;
    int NotUsed3 = -1;
};

class TfrmExportWizard : public QDialog {
    Q_OBJECT
public:
    enum Page { pgType = 0, pgOptions = 1, pgTable = 2, pgFields = 3, pgFormats = 4, pgExecute = 5 };
    enum FileKind { ftCSV = 0, ftXLS = 1, ftXLSX = 2 };

    explicit TfrmExportWizard(const ExportWizardPresets &Presets, QWidget *Parent = nullptr);
    ~TfrmExportWizard() override;

    // --- components
    QPlainTextEdit *memInfo = nullptr;
    QStackedWidget *pcImport = nullptr;
    QWidget *tsType = nullptr;
    QWidget *tsOptions = nullptr;
    QWidget *tsTable = nullptr;
    QWidget *tsFields = nullptr;
    QWidget *tsFormats = nullptr;
    QWidget *tsExecute = nullptr;
    QRadioButton *rbCSV = nullptr;
    QRadioButton *rbXLS = nullptr;
    QRadioButton *rbXLSX = nullptr;
    QLabel *lblFileName = nullptr;
    ui::TButtonEdit *edtFileName = nullptr;
    QLabel *lblRecSeparator = nullptr;
    QComboBox *cbxRecSeparator = nullptr;
    QLabel *lblTextQual = nullptr;
    QComboBox *cbxTextQual = nullptr;
    QListWidget *ListTables = nullptr;
    QListWidget *ListFields = nullptr;
    QLineEdit *edtdateDelimiter = nullptr;
    QLineEdit *edtTimeDelimiter = nullptr;
    QLineEdit *edtDecimal = nullptr;
    QLineEdit *edtThousands = nullptr;
    // Present, never shown, and handed to the engine all the same.
    QWidget *pnlHiddenFormats = nullptr;
    QComboBox *cbxDateFormat = nullptr;
    QCheckBox *chbxFourdigit = nullptr;
    QCheckBox *chbxLeadingZero = nullptr;
    QLineEdit *edtCustomDate = nullptr;
    QLineEdit *edtCurrSymbol = nullptr;
    QLineEdit *edtLogicTrue = nullptr;
    QLineEdit *edtLogicFalse = nullptr;
    QTableWidget *SummaryView = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    // The browse dialog of the file box (tests answer it).
    QFileDialog *SaveDialog = nullptr;
    db::SqlDataSet *qryExport_ = nullptr;
    std::unique_ptr<TSMExportToText> CSVExport_;
    std::unique_ptr<TSMExportToXLS> XLSExport_;
    std::unique_ptr<TSMExportToXLSX> XLSXExport_;

    // --- state
    int FileType() const { return m_fileType; }
    bool isPageShown(int Page) const;
    int activePage() const;
    // The dataset written: the wizard's own when the table page is shown.
    db::DataSet *sourceDataSet() const { return m_source; }
    // The engine of the current file type.
    ExportEngine &engine();
    // The six information texts, by page.
    static QString pageText(int Page);
    // The select statement the export dataset was last given.
    QString exportSql() const;

    // --- handlers
    void FormCreate();
    void FormClose();
    void btnNextClick();
    void btnBackClick();
    // The move checks: false refuses the move to NewPage.
    bool pcImportPageChanging(int NewPage);
    // The page-entry actions of the page now active.
    void pcImportChange();
    void rbCSVClick();
    void edtFileNamePropertiesButtonClick();
    void ListTablesDblClick();
    void ListFieldsStartDrag();
    void ListFieldsEndDrag();
    void cbxDateFormatPropertiesChange();

    // --- internal operations
    QString GetSelectedTableName() const;
    void BuildExportDataset();
    void SetExportColumns();
    // The ticked field names in list order.
    QStringList tickedFields() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void buildControls();
    // Moves to the page through the checks and the page-entry actions.
    bool moveTo(int Page);
    int nextShownPage(int From, int Step) const;
    void applyEngineSettings();
    void fillSummary();
    void runExport();

    ExportWizardPresets m_presets;
    db::DataSet *m_source = nullptr;
    int m_fileType = 0;
    QString m_exportSql;
    bool m_pageShown[6] = {true, true, true, true, true, true};
    // The field being dragged: its row when the drag started, -1 when none.
    int m_dragRow = -1;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace customscreens
