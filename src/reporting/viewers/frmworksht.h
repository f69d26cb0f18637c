#pragma once
// "Data Spreadsheet": a spreadsheet window into which the user loads the
// rows of a query (from the query builder or a saved query of QUERYMASTER,
// its conditions asked for first) or of a whole table, then works on them
// with the spreadsheet's own tools and saves them as a spreadsheet file.
// Nothing in the sheet is written back to the database.

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QFontComboBox;
class QMenu;
class QTimer;
class QToolBar;

namespace db {
class MemTable;
class SqlDataSet;
}

namespace report {
class TSpreadSheet;
}

namespace reporting {

class TfrmWorkSht : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmWorkSht(QWidget *parent = nullptr);
    ~TfrmWorkSht() override;

    report::TSpreadSheet *cxSpreadBook = nullptr;
    db::SqlDataSet *qrySS_ = nullptr;
    db::MemTable *tblConditions_ = nullptr;
    QTimer *ViewTimer = nullptr;
    QToolBar *ToolBar = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuOptions = nullptr;
    QMenu *mnuData = nullptr;
    QAction *actNew = nullptr;
    QAction *acPrint = nullptr;
    QAction *actOpenSpreadSheet = nullptr;
    QAction *actSaveSpeadSheet = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actExit = nullptr;
    QAction *actShowgrid = nullptr;
    QAction *actShowheaders = nullptr;
    QAction *actShowformulas = nullptr;
    QAction *actR1C1Referencestyle = nullptr;
    QAction *mnuQueryBuilder = nullptr; // tag 0
    QAction *mnuRunQuery = nullptr;     // tag 1
    QComboBox *mnuViewATable = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QFontComboBox *cbxFontName = nullptr;
    QComboBox *cbxFontSize = nullptr;

    // The remembered file name, the modified flag, the rows of the last
    // load and the table chosen in "View Table".
    QString FileName;
    bool Modified = false;
    int RecordCount = 0;
    bool StopLoad = false;
    QString ViewTableName;

    // Tag 1 "Run Query" (a saved query), 0 "&Query Builder".
    void bbnQueryClick(int Tag);
    void LoadQueryIntoSheet(int Tag);
    void LoadTableIntoSheet();
    void mnuDataPopup();
    void mnuViewATableCurChange(const QString &Text);
    void mnuDataCloseUp();
    void ViewTimerTimer();
    void actNewExecute();
    void acPrintExecute();
    void actSaveSpeadSheetExecute();
    void actExitExecute();
    void actUndoExecute();
    void actRedoExecute();
    void actShowgridExecute();
    void actShowheadersExecute();
    void actShowformulasExecute();
    void actR1C1ReferencestyleExecute();
    void cxSpreadBookEditValueChanged();

    void SetSheetText(int Column, int Row, const QString &Text);
    void SetSheetNumber(int Column, int Row, double Value);
    void SetSheetDateTime(int Column, int Row, const QDateTime &Value);
    // Saves to the remembered file, or to one the user names; false when
    // nothing was saved.
    bool SaveWorkbook();
    void PrintWorkbook();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class WaitCursor;
    void FormKeyDown(int Key);
    void FormResize();
    // The rows of the open query into the active sheet.
    void FillSheet(WaitCursor &Wait);
    // Opens qrySS_; false (the message shown) when it has no rows or
    // cannot be opened.
    bool OpenQuery(WaitCursor &Wait);
    QString askFileName(bool Save);
    void buildMenus();
    void buildToolBar();
    bool m_shown = false;
};

// Brings the open window to the front or opens a new one (modeless).
void ShowWorksheet();
// The open routines "ShowWorksheet" and "ShowWorkSht" (the main action's).
void RegisterWorksheet();

} // namespace reporting
