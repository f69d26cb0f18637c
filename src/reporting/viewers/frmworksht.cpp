#include "reporting/viewers/frmworksht.h"

#include "common/frmsqlbuilder.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/report/spreadsheet.h"
#include "platform/ui/tablewriters.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/outputs/outputdefinitions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

namespace reporting {

namespace {

const QString kWorkShtStore = QStringLiteral("\\Software\\Tarvane\\Spreadsheet");
const QString kWorkShtNoRecords = QStringLiteral("The query returned no records.");
const QString kWorkShtNotValid = QStringLiteral("Sorry - This is not a valid SQL statement.");

QPointer<TfrmWorkSht> frmWorkSht;

enum class FillKind { Number, DateTime, Text };

FillKind fillKindOf(db::FieldType Type)
{
    switch (Type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Numeric:
    case db::FieldType::Float:
    case db::FieldType::Double:
        return FillKind::Number;
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::Timestamp:
        return FillKind::DateTime;
    default:
        return FillKind::Text;
    }
}

} // namespace

// The hourglass until restored or gone.
class TfrmWorkSht::WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

TfrmWorkSht::TfrmWorkSht(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmWorkSht"));
    setWindowTitle(QStringLiteral("Data Spreadsheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(782, 550);

    cxSpreadBook = new report::TSpreadSheet(this);
    setCentralWidget(cxSpreadBook);
    connect(cxSpreadBook, &report::TSpreadSheet::editValueChanged, this, [this] { cxSpreadBookEditValueChanged(); });

    core::TdmModule *dm = core::dmModule();
    qrySS_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qrySS_->setObjectName(QStringLiteral("qrySS_"));
    if (dm)
        qrySS_->setTransaction(dm->ReadTransaction);
    tblConditions_ = new db::MemTable(this);
    tblConditions_->setObjectName(QStringLiteral("tblConditions_"));
    common::AddConditionFields(*tblConditions_);

    ViewTimer = new QTimer(this);
    ViewTimer->setObjectName(QStringLiteral("ViewTimer"));
    ViewTimer->setInterval(500);
    ViewTimer->setSingleShot(false);
    connect(ViewTimer, &QTimer::timeout, this, [this] { ViewTimerTimer(); });

    buildMenus();
    buildToolBar();
    // The window sees the keys before the sheet does (Esc stops a load).
    qApp->installEventFilter(this);

    common::RestoreFormSizeFromRegistry(this, kWorkShtStore);
    core::CenterFormInMainWindow(this);
}

TfrmWorkSht::~TfrmWorkSht() { qApp->removeEventFilter(this); }

void TfrmWorkSht::buildMenus()
{
    auto action = [this](const QString &Name, const QString &Caption, std::function<void()> Run) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(Name);
        connect(a, &QAction::triggered, this, [Run] { Run(); });
        addAction(a);
        return a;
    };
    actNew = action(QStringLiteral("actNew"), QStringLiteral("&New"), [this] { actNewExecute(); });
    acPrint = action(QStringLiteral("acPrint"), QStringLiteral("Print"), [this] { acPrintExecute(); });
    actOpenSpreadSheet = action(QStringLiteral("actOpenSpreadSheet"), QStringLiteral("&Open SpreadSheet"), [this] {
        const QString path = askFileName(false);
        if (path.isEmpty())
            return;
        QString error;
        if (!cxSpreadBook->loadFile(path, &error)) {
            core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
            return;
        }
        FileName = path;
        Modified = false;
        actSaveSpeadSheet->setEnabled(false);
    });
    actSaveSpeadSheet = action(QStringLiteral("actSaveSpeadSheet"), QStringLiteral("&Save SpreadSheet"),
                               [this] { actSaveSpeadSheetExecute(); });
    actSaveSpeadSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveSpeadSheet->setEnabled(false);
    actSaveAs = action(QStringLiteral("actSaveAs"), QStringLiteral("Save As"), [this] {
        const QString path = askFileName(true);
        if (path.isEmpty())
            return;
        QString error;
        if (!cxSpreadBook->saveFile(path, &error)) {
            core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
            return;
        }
        FileName = path;
        Modified = false;
        actSaveSpeadSheet->setEnabled(false);
    });
    actExit = action(QStringLiteral("actExit"), QStringLiteral("E&xit"), [this] { actExitExecute(); });
    actExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addActions({actNew, acPrint, actOpenSpreadSheet, actSaveSpeadSheet, actSaveAs});
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);

    auto option = [&](const QString &Name, const QString &Caption, bool Checked, std::function<void()> Run) {
        QAction *a = action(Name, Caption, std::move(Run));
        a->setCheckable(true);
        a->setChecked(Checked);
        return a;
    };
    actShowgrid = option(QStringLiteral("actShowgrid"), QStringLiteral("Show &grid"), true, [this] { actShowgridExecute(); });
    actShowheaders = option(QStringLiteral("actShowheaders"), QStringLiteral("Show &headers"), true,
                            [this] { actShowheadersExecute(); });
    actShowformulas = option(QStringLiteral("actShowformulas"), QStringLiteral("Show &formulas"), false,
                             [this] { actShowformulasExecute(); });
    actR1C1Referencestyle = option(QStringLiteral("actR1C1Referencestyle"), QStringLiteral("R1C1 &Reference style"), false,
                                   [this] { actR1C1ReferencestyleExecute(); });
    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptions->addActions({actShowgrid, actShowheaders, actShowformulas, actR1C1Referencestyle});

    mnuQueryBuilder = action(QStringLiteral("mnuQueryBuilder"), QStringLiteral("&Query Builder"), [this] { bbnQueryClick(0); });
    mnuQueryBuilder->setData(0);
    mnuRunQuery = action(QStringLiteral("mnuRunQuery"), QStringLiteral("Run Query"), [this] { bbnQueryClick(1); });
    mnuRunQuery->setData(1);
    mnuRunQuery->setShortcut(QKeySequence(Qt::Key_F9));
    mnuData = menuBar()->addMenu(QStringLiteral("Data"));
    mnuData->setObjectName(QStringLiteral("mnuData"));
    mnuData->addActions({mnuQueryBuilder, mnuRunQuery});
    auto *viewTable = new QWidgetAction(this);
    viewTable->setObjectName(QStringLiteral("actViewATable"));
    mnuViewATable = new QComboBox(this);
    mnuViewATable->setObjectName(QStringLiteral("mnuViewATable"));
    mnuViewATable->setToolTip(QStringLiteral("View Table"));
    mnuViewATable->setMinimumWidth(200);
    viewTable->setDefaultWidget(mnuViewATable);
    mnuData->addSection(QStringLiteral("View Table"));
    mnuData->addAction(viewTable);
    connect(mnuViewATable, &QComboBox::currentTextChanged, this, [this](const QString &Text) { mnuViewATableCurChange(Text); });
    // A table chosen in the list closes the menu, which starts the load.
    connect(mnuViewATable, &QComboBox::activated, mnuData, [this] { mnuData->hide(); });
    connect(mnuData, &QMenu::aboutToShow, this, [this] { mnuDataPopup(); });
    connect(mnuData, &QMenu::aboutToHide, this, [this] { mnuDataCloseUp(); });
}

void TfrmWorkSht::buildToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Spreadsheet"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto tool = [this](const QString &Name, const QString &Caption, std::function<void()> Run) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(Name);
        connect(a, &QAction::triggered, this, [Run] { Run(); });
        ToolBar->addAction(a);
        return a;
    };
    report::TSpreadSheet *sheet = cxSpreadBook;
    actUndo = tool(QStringLiteral("actUndo"), QStringLiteral("Undo"), [this] { actUndoExecute(); });
    actRedo = tool(QStringLiteral("actRedo"), QStringLiteral("Redo"), [this] { actRedoExecute(); });
    ToolBar->addAction(acPrint);
    ToolBar->addAction(actOpenSpreadSheet);
    ToolBar->addAction(actSaveSpeadSheet);
    // The bar shows short captions, so that the whole of it fits the window.
    actOpenSpreadSheet->setIconText(QStringLiteral("Open"));
    actSaveSpeadSheet->setIconText(QStringLiteral("Save"));
    ToolBar->addSeparator();
    tool(QStringLiteral("actCut"), QStringLiteral("Cut"), [sheet] { sheet->cut(); })->setShortcut(QKeySequence::Cut);
    tool(QStringLiteral("actCopy"), QStringLiteral("Copy"), [sheet] { sheet->copy(); })->setShortcut(QKeySequence::Copy);
    tool(QStringLiteral("actPaste"), QStringLiteral("Paste"), [sheet] { sheet->paste(); })->setShortcut(QKeySequence::Paste);
    ToolBar->addSeparator();
    cbxFontName = new QFontComboBox(this);
    cbxFontName->setObjectName(QStringLiteral("cbxFontName"));
    cbxFontName->setMaximumWidth(160);
    ToolBar->addWidget(cbxFontName);
    connect(cbxFontName, &QFontComboBox::currentFontChanged, this,
            [sheet](const QFont &Font) { sheet->setFontName(Font.family()); });
    cbxFontSize = new QComboBox(this);
    cbxFontSize->setObjectName(QStringLiteral("cbxFontSize"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cbxFontSize->addItem(QString::number(size));
    cbxFontSize->setCurrentText(QStringLiteral("10"));
    ToolBar->addWidget(cbxFontSize);
    connect(cbxFontSize, &QComboBox::textActivated, this, [sheet](const QString &Size) { sheet->setFontSize(Size.toInt()); });
    ToolBar->addSeparator();
    tool(QStringLiteral("actAlignLeft"), QStringLiteral("Align Left"), [sheet] { sheet->setAlignment(report::CellAlign::Left); })
        ->setIconText(QStringLiteral("Left"));
    tool(QStringLiteral("actAlignCenter"), QStringLiteral("Center"), [sheet] { sheet->setAlignment(report::CellAlign::Centre); });
    tool(QStringLiteral("actAlignRight"), QStringLiteral("Align Right"), [sheet] { sheet->setAlignment(report::CellAlign::Right); })
        ->setIconText(QStringLiteral("Right"));
    tool(QStringLiteral("actBold"), QStringLiteral("Bold"), [sheet] { sheet->toggleBold(); })->setShortcut(QKeySequence::Bold);
    tool(QStringLiteral("actUnderline"), QStringLiteral("Underline"), [sheet] { sheet->toggleUnderline(); })
        ->setShortcut(QKeySequence::Underline);
    tool(QStringLiteral("actItalic"), QStringLiteral("Italic"), [sheet] { sheet->toggleItalic(); })->setShortcut(QKeySequence::Italic);
    tool(QStringLiteral("actStrikeout"), QStringLiteral("Strikeout"), [sheet] { sheet->toggleStrikeOut(); });
    tool(QStringLiteral("actMergeAndCenter"), QStringLiteral("Merge and Center"), [sheet] { sheet->mergeAndCentre(); })
        ->setIconText(QStringLiteral("Merge"));
    tool(QStringLiteral("actUnmerge"), QStringLiteral("Unmerge Cells"), [sheet] { sheet->unmerge(); })
        ->setIconText(QStringLiteral("Unmerge"));
}

void TfrmWorkSht::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    common::FitFormToWorkArea(this);
    cxSpreadBook->setFocus();
}

void TfrmWorkSht::closeEvent(QCloseEvent *event)
{
    // A load in progress ends with the window.
    StopLoad = true;
    common::SaveFormSizeToRegistry(this, kWorkShtStore);
    QMainWindow::closeEvent(event);
}

void TfrmWorkSht::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmWorkSht::FormResize() { common::ScaleBarManagerToMonitor(this, ToolBar); }

bool TfrmWorkSht::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this)
            FormKeyDown(static_cast<QKeyEvent *>(event)->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmWorkSht::FormKeyDown(int Key)
{
    if (Key == Qt::Key_Escape)
        StopLoad = true;
}

void TfrmWorkSht::bbnQueryClick(int Tag) { LoadQueryIntoSheet(Tag); }

void TfrmWorkSht::LoadQueryIntoSheet(int Tag)
{
    StopLoad = false;
    cxSpreadBook->clearActiveSheet();
    QString sql = qrySS_->selectSql();
    QStringList lines;
    qrySS_->clearConditions();
    TReporterInfo info;

    if (Tag == 1) {
        const QString chosen = common::PickSavedQueryName();
        if (chosen.isEmpty())
            return;
        QString text;
        QByteArray conditions;
        // A query gone since the list was read leaves the last statement.
        if (common::ReadSavedQuery(chosen, text, conditions)) {
            sql = text;
            tblConditions_->close();
            if (!conditions.isEmpty())
                tblConditions_->loadFromBytes(conditions);
            tblConditions_->open();
            if (tblConditions_->recordCount() > 0)
                common::ConditionsTableToLines(*tblConditions_, lines);
        }
    } else if (!common::ShowQueryBuilder(sql, &lines, false, sql)) {
        cxSpreadBook->setFocus();
        return;
    }

    WaitCursor wait;
    qrySS_->close();
    qrySS_->setSelectSql(sql);
    for (const QString &line : std::as_const(lines)) {
        qrySS_->addCondition(core::GetSemicolonItem(line, 1), core::GetSemicolonItem(line, 2), true);
        info.ParamInfo << core::GetSemicolonItem(line, 3);
    }
    qrySS_->applyConditions();
    if (!lines.isEmpty()) {
        info.Conditions = lines;
        if (!GetReportParameters(qrySS_, info, false))
            return;
    }
    if (!OpenQuery(wait))
        return;
    FillSheet(wait);
}

bool TfrmWorkSht::OpenQuery(WaitCursor &Wait)
{
    try {
        qrySS_->open();
    } catch (const std::exception &) {
        qrySS_->close();
        Wait.restore();
        core::ShowMessageDialog(kWorkShtNotValid, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    if (qrySS_->isEmpty()) {
        qrySS_->close();
        Wait.restore();
        core::ShowMessageDialog(kWorkShtNoRecords, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    return true;
}

void TfrmWorkSht::mnuDataPopup()
{
    ViewTableName.clear();
    const QSignalBlocker block(mnuViewATable);
    mnuViewATable->clear();
    mnuViewATable->addItem(QString());
    mnuViewATable->addItems(core::CompanyTableNames());
    mnuViewATable->setCurrentIndex(0);
}

void TfrmWorkSht::mnuViewATableCurChange(const QString &Text) { ViewTableName = Text; }

void TfrmWorkSht::mnuDataCloseUp() { ViewTimer->start(); }

void TfrmWorkSht::ViewTimerTimer()
{
    ViewTimer->stop();
    if (!ViewTableName.trimmed().isEmpty())
        LoadTableIntoSheet();
}

void TfrmWorkSht::LoadTableIntoSheet()
{
    // The name goes into the statement: only a table of the database.
    const QString table = ViewTableName.trimmed();
    if (!core::CompanyTableNames().contains(table))
        return;
    StopLoad = false;
    cxSpreadBook->setFocus();
    cxSpreadBook->clearActiveSheet();
    qrySS_->close();
    qrySS_->clearConditions();
    WaitCursor wait;
    qrySS_->setSelectSql(QStringLiteral("select * from ") + table);
    if (!OpenQuery(wait))
        return;
    FillSheet(wait);
}

void TfrmWorkSht::FillSheet(WaitCursor &Wait)
{
    cxSpreadBook->beginUpdate();
    cxSpreadBook->activeWorksheet().clear();
    const int fields = qrySS_->fieldCount();
    std::vector<FillKind> kinds;
    for (int c = 0; c < fields; ++c) {
        SetSheetText(c, 0, qrySS_->field(c).name());
        kinds.push_back(fillKindOf(qrySS_->field(c).type()));
    }
    RecordCount = 0;
    int row = 1;
    qrySS_->disableControls();
    for (qrySS_->first(); !qrySS_->eof(); qrySS_->next(), ++row) {
        setWindowTitle(QStringLiteral("Spreadsheet Records = %1 Press ESC key to stop").arg(row));
        QCoreApplication::processEvents();
        if (StopLoad || !qrySS_->isActive())
            break;
        for (int c = 0; c < fields; ++c) {
            // Read once: each read of a field resolves its value again.
            const QVariant v = qrySS_->field(c).value();
            if (!v.isValid() || v.isNull())
                continue;
            switch (kinds[size_t(c)]) {
            case FillKind::Number:
                SetSheetNumber(c, row, db::variantDouble(v));
                break;
            case FillKind::DateTime:
                if (v.typeId() == QMetaType::QTime)
                    SetSheetDateTime(c, row, QDateTime(QDate(1899, 12, 30), v.toTime()));
                else
                    SetSheetDateTime(c, row, db::variantDateTime(v));
                break;
            case FillKind::Text: {
                // Kept as it came, commas and all.
                const QString text = db::variantText(v);
                if (!text.isEmpty())
                    SetSheetText(c, row, text);
                break;
            }
            }
        }
        ++RecordCount;
    }
    if (qrySS_->isActive()) {
        qrySS_->enableControls();
        qrySS_->close();
    }
    Wait.restore();
    setWindowTitle(QStringLiteral("Spreadsheet"));
    cxSpreadBook->endUpdate();
    cxSpreadBook->fitColumnsToContents();
    cxSpreadBook->update();
    cxSpreadBook->setFocus();
    Modified = true;
    actSaveSpeadSheet->setEnabled(true);
    FileName.clear();
}

void TfrmWorkSht::SetSheetText(int Column, int Row, const QString &Text) { cxSpreadBook->setCellText(Row, Column, Text); }

void TfrmWorkSht::SetSheetNumber(int Column, int Row, double Value) { cxSpreadBook->setCellNumber(Row, Column, Value); }

void TfrmWorkSht::SetSheetDateTime(int Column, int Row, const QDateTime &Value)
{
    cxSpreadBook->setCellDateTime(Row, Column, Value);
}

void TfrmWorkSht::actNewExecute()
{
    bool anyRows = false;
    for (int i = 0; i < cxSpreadBook->sheetCount() && !anyRows; ++i)
        anyRows = cxSpreadBook->workbook().sheet(i).rowCount() > 0;
    if (Modified && anyRows
        && core::ShowMessageDialog(QStringLiteral("Do you wish to save this spreadsheet?"), core::MsgKind::Confirmation,
                                   ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        SaveWorkbook();
    cxSpreadBook->deleteOtherSheets();
    cxSpreadBook->clearActiveSheet();
    cxSpreadBook->update();
    cxSpreadBook->setFocus();
    FileName.clear();
}

QString TfrmWorkSht::askFileName(bool Save)
{
    QFileDialog dialog(this);
    dialog.setObjectName(Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(report::TSpreadSheet::fileFilter().split(QStringLiteral(";;")));
    if (Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("xls"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(QStringList{QStringLiteral("Spreadsheets (*.xls *.xlsx *.csv)")}
                              + report::TSpreadSheet::fileFilter().split(QStringLiteral(";;")));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().first();
    // A name typed without a kind the control writes takes the filter's.
    if (Save && !report::Workbook::canWrite(path)) {
        const QString filter = dialog.selectedNameFilter();
        const qsizetype star = filter.indexOf(QStringLiteral("*."));
        path += filter.mid(star + 1, filter.indexOf(QLatin1Char(')'), star) - star - 1);
    }
    return path;
}

bool TfrmWorkSht::SaveWorkbook()
{
    QString path = FileName;
    if (path.isEmpty()) {
        path = askFileName(true);
        // Nothing saved: the sheet stays marked as changed.
        if (path.isEmpty())
            return false;
    }
    QString error;
    if (!cxSpreadBook->saveFile(path, &error)) {
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    FileName = path;
    Modified = false;
    actSaveSpeadSheet->setEnabled(false);
    return true;
}

void TfrmWorkSht::actSaveSpeadSheetExecute() { SaveWorkbook(); }

void TfrmWorkSht::PrintWorkbook()
{
    core::TVCLPrintDm printDm;
    std::unique_ptr<ui::TExportableTable> table = cxSpreadBook->exportable();
    printDm.Run(*table, cxSpreadBook->workbook().sheet(cxSpreadBook->activeSheet()).name(), true);
}

void TfrmWorkSht::acPrintExecute() { PrintWorkbook(); }

void TfrmWorkSht::actExitExecute() { close(); }

void TfrmWorkSht::actUndoExecute() { cxSpreadBook->undo(); }

void TfrmWorkSht::actRedoExecute() { cxSpreadBook->redo(); }

void TfrmWorkSht::actShowgridExecute() { cxSpreadBook->setShowGrid(actShowgrid->isChecked()); }

void TfrmWorkSht::actShowheadersExecute() { cxSpreadBook->setShowHeaders(actShowheaders->isChecked()); }

void TfrmWorkSht::actShowformulasExecute() { cxSpreadBook->setShowFormulas(actShowformulas->isChecked()); }

void TfrmWorkSht::actR1C1ReferencestyleExecute() { cxSpreadBook->setR1C1ReferenceStyle(actR1C1Referencestyle->isChecked()); }

void TfrmWorkSht::cxSpreadBookEditValueChanged()
{
    Modified = true;
    actSaveSpeadSheet->setEnabled(true);
}

void ShowWorksheet()
{
    if (common::BringFormToFront(frmWorkSht.data()))
        return;
    frmWorkSht = new TfrmWorkSht;
    common::PrepareScreen(frmWorkSht.data());
    frmWorkSht->show();
}

void RegisterWorksheet()
{
    for (const QString &name : {QStringLiteral("ShowWorksheet"), QStringLiteral("ShowWorkSht")})
        core::RegisterOpenRoutine(name, [](const QVariantList &) {
            ShowWorksheet();
            return QVariant();
        });
}

} // namespace reporting
