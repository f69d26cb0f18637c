/*
 * Runs the accounting link, either from a dialog or unattended, and chooses the route by the
 * output style read from the system settings. Offline styles write and read batch files through
 * AccountingLinkRun, "Other Accounting Solution" hands the dialog's work to a custom script, and
 * the online styles leave a request in the shared run state for the posting worker. The dialog
 * reads the style again before processing or reprocessing, because batchStyle answers from the
 * stored Style. RunAccountingLink is the entry point for both ways of running and uses two
 * file-wide markers to tell whether the link is in use.
 */
#include "invoicing/accounting_link/frmaccountinglink.h"

#include "common/textutil.h"
#include "core/coresettings.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "invoicing/accounting_link/batchfiles.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "invoicing/accounting_link/frmfailedbatches.h"
#include "invoicing/accounting_link/frmselectbatch.h"
#include "invoicing/frmcostcentres.h"
#include "invoicing/frmcurrencycodes.h"
#include "invoicing/frmlabourmatrix.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// A QPointer turns null by itself when the form is destroyed, so nobody has to reset it after the
// dialog closes.
QPointer<TfrmAccountingLink> openAccountingLink;
// Set while an unattended run holds the form's place.
bool unattendedRunning = false;

QString currentStyle()
{
    return core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE"), true);
}

void information(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Information, ui::BtnOK);
}

// Asks the posting worker to post now (ResendBatchNo 0: what is ready).
// False with the reason when it may not.
bool requestOnlinePosting(int ResendBatchNo, const QString &NoRightText, bool Unattended)
{
    core::RunState &r = core::run();
    const auto say = [Unattended](const QString &text) {
        if (!Unattended)
            information(text);
    };
    // The refusals are tested before anything is changed, so a refused request leaves the run
    // state and the rows untouched. An unattended caller gets only the false, without a message
    // box.
    if (!core::coreSettings().GLPostingAllowed) {
        say(NoRightText);
        return false;
    }
    if (!core::coreSettings().AccLinkDatabaseMatches) {
        say(QStringLiteral("Unable to proceed due to accounting database mismatch"));
        return false;
    }
    if (r.AccLinkPostingBusy) {
        say(QStringLiteral("Accounting posting in progress, please try again later"));
        return false;
    }
    // Both fields are written on each request, so a 0 also wipes the batch number of an earlier
    // resend.
    r.AccLinkPostNow = 1;
    r.AccLinkResendBatchNo = ResendBatchNo;
    // The rows must be "Ready to Send" again before the timer routine below is called. This is
    // skipped for 0, which names no batch.
    if (ResendBatchNo > 0)
        ResetBatchToReadyToSend(QString::number(ResendBatchNo));
    // Calls the timer routine directly instead of waiting for its next tick. Without a data module
    // the request simply stays set in the run state.
    if (core::TdmModule *dm = core::dmModule())
        dm->AccLinkTimerTimer();
    return true;
}

} // namespace

QString AccountingLinkCaption(const QString &Style)
{
    // Each "link" is cut out whatever its case, and the spaces around it stay: "Online Link" is
    // shown as "Online " with the trailing space.
    QString shown = Style;
    shown.remove(QRegularExpression(QStringLiteral("link"), QRegularExpression::CaseInsensitiveOption));
    return QStringLiteral("Accounting Link - Output to: ") + shown;
}

// Builds the controls for all styles at once; FormShow later hides those the current style has no
// use for. The child widgets belong to the dialog through their parent, so no destructor code is
// needed for them.
TfrmAccountingLink::TfrmAccountingLink(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccountingLink"));
    setWindowTitle(QStringLiteral("Accounting Link"));
    auto *column = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    auto *lblLastBatch = new QLabel(QStringLiteral("Last Date Time run"), this);
    edtLastBatch = new QLineEdit(this);
    edtLastBatch->setObjectName(QStringLiteral("edtLastBatch"));
    edtLastBatch->setReadOnly(true);
    lblBatchCount = new QLabel(QStringLiteral("Number of Batches Received"), this);
    lblBatchCount->setObjectName(QStringLiteral("lblBatchCount"));
    edtBatchCount = new QLineEdit(this);
    edtBatchCount->setObjectName(QStringLiteral("edtBatchCount"));
    edtBatchCount->setReadOnly(true);
    fields->addWidget(lblLastBatch, 0, 0);
    fields->addWidget(edtLastBatch, 0, 1);
    fields->addWidget(lblBatchCount, 1, 0);
    fields->addWidget(edtBatchCount, 1, 1);
    chbxImport = new QCheckBox(QStringLiteral("Import Received Batch Files"), this);
    chbxImport->setObjectName(QStringLiteral("chbxImport"));
    chbxImport->setChecked(true);
    chbxExport = new QCheckBox(QStringLiteral("Export Batch Files for Sending"), this);
    chbxExport->setObjectName(QStringLiteral("chbxExport"));
    chbxExport->setChecked(true);
    fields->addWidget(chbxImport, 2, 0, 1, 2);
    fields->addWidget(chbxExport, 3, 0, 1, 2);
    column->addLayout(fields);
    auto *warning = new QHBoxLayout;
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    btnFailedBatches = new QPushButton(QStringLiteral("Display All Batches that Failed"), this);
    btnFailedBatches->setObjectName(QStringLiteral("btnFailedBatches"));
    warning->addWidget(lblWarning, 1);
    warning->addWidget(btnFailedBatches);
    column->addLayout(warning);
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("Process Batches"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnReProcess = new QPushButton(QStringLiteral("Re-Process Old Batch"), this);
    btnReProcess->setObjectName(QStringLiteral("btnReProcess"));
    btnExport = new QPushButton(QStringLiteral("Export Lookup Files"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnCancel = new QPushButton(QStringLiteral("Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnReProcess, btnExport, btnCancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and pressing Enter in
        // a field could then start a batch run.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    lblWarning->hide();
    btnFailedBatches->hide();
    setFixedSize(core::ScaleToScreenDPI(560), core::ScaleToScreenDPI(160));
    connect(btnOK, &QPushButton::clicked, this, &TfrmAccountingLink::btnOKClick);
    connect(btnReProcess, &QPushButton::clicked, this, &TfrmAccountingLink::btnReProcessClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmAccountingLink::btnExportClick);
    connect(btnFailedBatches, &QPushButton::clicked, this, &TfrmAccountingLink::btnFailedBatchesClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAccountingLink::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden or minimised window comes back; the flag keeps the
    // set-up to the first one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Answers for the Style last stored, not for the present setting, so Style must be assigned from
// currentStyle first.
bool TfrmAccountingLink::batchStyle() const
{
    return core::IsOfflineAccountingLinkStyle(Style);
}

// Keeps exceptions from leaving a slot, which Qt's event loop does not support, and shows them as
// an error box instead. Work stops at the throw, so steps after it in the same call are skipped;
// false tells the caller so. Only std::exception and its descendants are caught.
bool TfrmAccountingLink::guarded(const std::function<void()> &Work)
{
    try {
        Work();
        return true;
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
    }
    return false;
}

void TfrmAccountingLink::fillBatchCount()
{
    edtBatchCount->setText(QString::number(core::CountDatFilesInFolder(AccountingLinkFolders().processed)));
}

void TfrmAccountingLink::fillLastBatch()
{
    // Kept as a timestamp: shown in the company's date and time format.
    const QString stored = core::GetSystemMasterValue(QStringLiteral("GLPOSTINGLASTTIME"), true);
    edtLastBatch->setText(ui::displayText(stored, {}, QString()));
}

void TfrmAccountingLink::FormShow()
{
    // Must come first: the caption and batchStyle both depend on it.
    Style = currentStyle();
    setWindowTitle(AccountingLinkCaption(Style));
    const bool batch = batchStyle();
    // Process Batches and Re-Process Old Batch are not in this list because they also serve the
    // online styles.
    for (QWidget *w : std::initializer_list<QWidget *>{lblBatchCount, edtBatchCount, chbxImport, chbxExport, btnExport})
        w->setVisible(batch);
    if (batch) {
        // A folder that cannot be made is reported, but the form still opens and the remaining
        // fields are filled.
        guarded([] { EnsureAccountingLinkFolders(AccountingLinkFolders()); });
        fillBatchCount();
    }
    fillLastBatch();
    RefreshFailedBatchWarning();
}

void TfrmAccountingLink::RefreshFailedBatchWarning()
{
    // Also refills FailedBatchList, which btnFailedBatchesClick passes on, so the count in the
    // warning and the list shown come from the same query.
    const int failed = GetFailedBatches(FailedBatchList);
    if (failed == 0) {
        setFixedHeight(core::ScaleToScreenDPI(160));
        lblWarning->hide();
        btnFailedBatches->hide();
        return;
    }
    // The dialog has a fixed size, so the warning row needs its extra height set explicitly: 200
    // with the warning, 160 without, both scaled to the screen.
    setFixedHeight(core::ScaleToScreenDPI(200));
    lblWarning->setText(QStringLiteral("Warning There are [") + QString::number(failed)
                        + QStringLiteral("] Failed Batches"));
    lblWarning->show();
    btnFailedBatches->show();
}

void TfrmAccountingLink::btnOKClick()
{
    // Message boxes and scripts can run their own event loop, so the button is disabled to keep a
    // second click from starting another run inside this one.
    btnOK->setEnabled(false);
    // Runs on each way out, including the early returns and an exception. The batch count is read
    // again here because the import moves files out of Processed.
    const auto done = qScopeGuard([this] {
        btnOK->setEnabled(true);
        if (batchStyle())
            fillBatchCount();
    });
    Style = currentStyle();
    if (!batchStyle()) {
        // Batch number 0 asks for whatever is ready, not for an old batch to be sent again.
        requestOnlinePosting(0, QStringLiteral("Unable to proceed. Your user setting is set to No External GL Posting"),
                             false);
        return;
    }
    if (Style == kOtherAccountingSolution) {
        // The script learns the state of the check boxes only through these two values, so they
        // must be set before it starts.
        core::scriptHost().SetScriptValue(QStringLiteral("ACCOUNTINGLINKEXPORT"), chbxExport->isChecked());
        core::scriptHost().SetScriptValue(QStringLiteral("ACCOUNTINGLINKIMPORT"), chbxImport->isChecked());
        core::scriptHost().RunCustomScript(core::GetSystemMasterValue(QStringLiteral("ACCLINKPROCESSSCRIPT"), true),
                                           false, false, false);
        return;
    }
    AccountingLinkRun run(false);
    run.ClientDataSet = Style == kReckonAccountsHosted;
    bool failed = false;
    // Export comes before import, and both share one guarded call: if the export throws, the
    // import does not run and failed stays false.
    guarded([&] {
        if (chbxExport->isChecked())
            run.ExportFinancialBatch();
        if (chbxImport->isChecked())
            failed = run.ImportProcessedBatches();
    });
    fillLastBatch();
    // A ticked import refreshes the warning even when no batch failed or the run threw, so a
    // warning that no longer applies disappears too.
    if (failed || chbxImport->isChecked())
        RefreshFailedBatchWarning();
}

void TfrmAccountingLink::btnReProcessClick()
{
    Style = currentStyle();
    // Tested before the number is asked for, as the script receives no batch number from here.
    if (Style == kOtherAccountingSolution) {
        core::scriptHost().RunCustomScript(core::GetSystemMasterValue(QStringLiteral("ACCLINKREPROCESSSCRIPT"), true),
                                           false, false, false);
        return;
    }
    int batchNo = 0;
    // Besides a cancelled choice this stops 0, which requestOnlinePosting would take as a request
    // to post everything that is ready.
    if (!SelectBatchNumber(batchNo) || batchNo <= 0)
        return;
    if (batchStyle()) {
        AccountingLinkRun run(false);
        run.ClientDataSet = Style == kReckonAccountsHosted;
        guarded([&] { run.ReprocessBatch(batchNo); });
        return;
    }
    // A positive number makes requestOnlinePosting set that batch's posting rows back to "Ready to
    // Send" before it calls the worker.
    requestOnlinePosting(batchNo, QStringLiteral("Unable to proceed due to lack of user permissions"), false);
}

void TfrmAccountingLink::btnExportClick()
{
    AccountingLinkRun run(false);
    guarded([&] { run.ExportLookupFiles(); });
}

void TfrmAccountingLink::btnFailedBatchesClick()
{
    // The list is the one from the last refresh. The warning is worked out again afterwards, since
    // batch statuses may have changed while the screen was open.
    ShowFailedBatches(FailedBatchList);
    RefreshFailedBatchWarning();
}

bool IsAccountingLinkOpen()
{
    return !openAccountingLink.isNull() || unattendedRunning;
}

void RunAccountingLink(bool Unattended, const QString &Mode)
{
    if (!Unattended) {
        if (openAccountingLink) {
            openAccountingLink->raise();
            return;
        }
        // The form lives on the stack and exec returns only when it is closed, so
        // openAccountingLink is valid for exactly that time. A second call meanwhile just raises
        // the open form.
        TfrmAccountingLink form(QApplication::activeWindow());
        openAccountingLink = &form;
        form.exec();
        return;
    }
    // An unattended run gives way silently to an open form or to another unattended run; it is not
    // queued for later.
    if (IsAccountingLinkOpen())
        return;
    unattendedRunning = true;
    // Clears the marker on the early returns and on an exception too; if it stayed set, no later
    // unattended run would start.
    const auto done = qScopeGuard([] { unattendedRunning = false; });
    // The position in the list is the mode: 0 exports, 1 imports, 2 does both, and a negative
    // answer means the text is none of them. "Import and Export" gives 2, so both steps below run,
    // export first.
    const int mode = common::IndexOfText(Mode, {QStringLiteral("Export"), QStringLiteral("Import"),
                                                QStringLiteral("Import and Export")});
    if (mode < 0)
        return;
    const QString style = currentStyle();
    // The online styles write no file: the posting worker posts.
    if (!core::IsOfflineAccountingLinkStyle(style)) {
        // Import alone has no online counterpart, so mode 1 does nothing; modes 0 and 2 both
        // become a single posting request.
        if (mode != 1)
            requestOnlinePosting(0, QString(), true);
        return;
    }
    // There is no guarded call here, so an exception from the run reaches whoever called
    // RunAccountingLink, and an export that throws prevents the import.
    AccountingLinkRun run(true);
    run.ClientDataSet = style == kReckonAccountsHosted;
    if (mode == 0 || mode == 2)
        run.ExportFinancialBatch();
    if (mode == 1 || mode == 2)
        run.ImportProcessedBatches();
}

// Makes the screens callable by name with a list of arguments. These names must stay in step with
// whatever opens the screens by text, as the compiler cannot check them.
void RegisterAccountingLinkScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("RunAccountingLink"), [](const QVariantList &args) {
        // QVariantList::value gives an invalid QVariant for a missing argument, which converts to
        // false, so a call without arguments opens the dialog.
        RunAccountingLink(args.value(0).toBool(), args.value(1).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCostCentres"), [](const QVariantList &) {
        ShowCostCentres();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCurrencyCodes"), [](const QVariantList &) {
        ShowCurrencyCodes();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesMappingMatrix"), [](const QVariantList &) {
        ShowSalesMappingMatrix();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowLabourMappingMatrix"), [](const QVariantList &) {
        ShowLabourMappingMatrix();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowFailedBatches"), [](const QVariantList &args) {
        // The argument is passed on as text, in the place where the dialog passes the
        // comma-separated batch numbers from GetFailedBatches.
        ShowFailedBatches(args.value(0).toString());
        return QVariant();
    });
}

} // namespace invoicing
