/*
 * Stores the dates before which transactions are refused in a FINANCIALCUTOFFS row, edits them in
 * a modal dialog and tells callers whether a customer invoicing date comes too early. The dialog's
 * constructor opens the row, fills in missing dates and posts it before the fields are built on
 * the same data set. Closing and Escape both pass through closingAllowed(), which ends a pending
 * edit by posting or cancelling it. The date check reads the table by its own query, so it needs
 * no open dialog.
 */
#include "invoicing/frmcutoffdates.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "invoicing/frmagingperiods.h"
#include "invoicing/frmcustomeraging.h"
#include "invoicing/frmspecificemailtext.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

QDate CustomerInvoicingCutoff(db::Transaction *Transaction)
{
    db::Transaction *t = Transaction ? Transaction : core::companyReadTransaction();
    t->ensureStarted();
    // max() returns one row even for an empty table, and null when no date is stored; with several
    // rows the latest date counts.
    const QVariant v = db::selectValue(*t->database(),
                                       QStringLiteral("select max(CUSTINVOICINGDATE) from FINANCIALCUTOFFS"), {}, t);
    return v.isNull() ? QDate() : v.toDate();
}

QString CustomerCutoffRefusal(const QDate &Date)
{
    const QDate cutoff = CustomerInvoicingCutoff();
    // The cutoff day itself is accepted: with a cutoff of 1 July, 30 June gives the refusal text
    // and 1 July gives an empty string. An invalid Date, or no stored cutoff, refuses nothing.
    return Date.isValid() && cutoff.isValid() && Date < cutoff ? kCustomerCutoffRefused : QString();
}

namespace {

QPointer<TfrmCutoffDates> frmCutoffDates;

const ui::GroupSpec kPriorTo{.name = QStringLiteral("grpPriorTo"),
                             .caption = QStringLiteral("Prevent Transactions Prior To"),
                             .columns = 1,
                             .fields = {
                                 ui::fieldOf(ui::FieldKind::Date, QStringLiteral("dteOrderInventory"),
                                             QStringLiteral("ORDERINVENTORYDATE"),
                                             QStringLiteral("Orders, Order Transactions && Inventory")),
                                 ui::fieldOf(ui::FieldKind::Date, QStringLiteral("dteSuppInvoicing"),
                                             QStringLiteral("SUPPINVOICINGDATE"), QStringLiteral("Supplier Invoicing")),
                                 ui::fieldOf(ui::FieldKind::Date, QStringLiteral("dteCustInvoicing"),
                                             QStringLiteral("CUSTINVOICINGDATE"),
                                             QStringLiteral("Customer Invoicing && Payments")),
                             }};

} // namespace

TfrmCutoffDates::TfrmCutoffDates(QWidget *parent) : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmCutoffDates"));
    setWindowTitle(QStringLiteral("Financial Cutoff Dates"));
    qryCutoffs_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryCutoffs_->setObjectName(QStringLiteral("qryCutoffs_"));
    qryCutoffs_->setSelectSql(QStringLiteral("select first 1 * from FINANCIALCUTOFFS order by SYSUNIQUEID"));
    qryCutoffs_->setUpdateTable(QStringLiteral("FINANCIALCUTOFFS"));
    qryCutoffs_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryCutoffs_->setTransaction(core::companyReadTransaction());
    qryCutoffs_->setUpdateTransaction(core::companyWriteTransaction());
    qryCutoffs_->open();
    // Either branch leaves the row in an editing state, which the assignments below and post()
    // need; an empty table gets its first row here.
    if (qryCutoffs_->isEmpty())
        qryCutoffs_->append();
    else
        qryCutoffs_->edit();
    // The three dates always exist once the dialog has been opened.
    const QDate start = QLocale().toDate(QStringLiteral("01/01/2000"), QLocale().dateFormat(QLocale::ShortFormat));
    // The text parses only where the short date format matches its slashes; under dd.MM.yyyy the
    // parse fails and the fallback gives the same day, 1 January 2000. An invalid QTime beside a
    // valid date makes QDateTime use midnight.
    const QDateTime first(start.isValid() ? start : QDate(2000, 1, 1), QTime());
    for (const char *f : {"ORDERINVENTORYDATE", "SUPPINVOICINGDATE", "CUSTINVOICINGDATE"})
        if (qryCutoffs_->fieldByName(QLatin1String(f)).isNull())
            qryCutoffs_->fieldByName(QLatin1String(f)).setValue(first);
    qryCutoffs_->post();

    auto *column = new QVBoxLayout(this);
    ui::TFormBuilder builder(qryCutoffs_);
    auto *group = new QGroupBox(kPriorTo.caption, this);
    group->setObjectName(kPriorTo.name);
    auto *inner = new QVBoxLayout(group);
    auto *fields = new QWidget(group);
    ui::GroupSpec plain = kPriorTo;
    plain.caption.clear();
    builder.fillGroup(plain, fields);
    inner->addWidget(fields);
    column->addWidget(group);

    const OneRowButtons strip = AddOneRowButtons(this, column, qryCutoffs_);
    btnSave = strip.save;
    btnCancel = strip.cancel;
    btnClose = strip.close;
}

// Returns true when the dialog may close. The question comes up only for a modified edit;
// answering No, or having changed nothing, falls through to cancel().
bool TfrmCutoffDates::closingAllowed()
{
    if (qryCutoffs_->isEditing() && qryCutoffs_->isModified()
        && core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                   ui::BtnYes | ui::BtnNo)
               == ui::mrYes) {
        // Set only after post() has returned, so an exception from it leaves the flag false.
        bool saved = false;
        core::RunHandler([this, &saved] {
            qryCutoffs_->post();
            saved = true;
        });
        // A refused save keeps the dialog and what was typed.
        if (!saved)
            return false;
    }
    if (qryCutoffs_->isEditing())
        qryCutoffs_->cancel();
    return true;
}

void TfrmCutoffDates::closeEvent(QCloseEvent *event)
{
    if (!closingAllowed()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject() on a visible dialog, so closingAllowed() runs a second
    // time; the edit has ended by then, and no second question appears.
    QDialog::closeEvent(event);
}

void TfrmCutoffDates::reject()
{
    if (closingAllowed())
        QDialog::reject();
}

void ShowCutoffDates()
{
    if (common::BringFormToFront(frmCutoffDates.data()))
        return;
    auto *dialog = new TfrmCutoffDates(core::activeForm());
    frmCutoffDates = dialog;
    common::PrepareScreen(dialog);
    dialog->exec();
    // Deleting the dialog also clears the QPointer, so the next call builds a new one.
    delete dialog;
}

void RegisterAgingScreens()
{
    // Routine is captured by value as a plain function pointer, so the stored handlers stay valid
    // after this function returns.
    const auto open = [](const char *Name, void (*Routine)()) {
        core::RegisterOpenRoutine(QLatin1String(Name), [Routine](const QVariantList &) {
            Routine();
            return QVariant();
        });
    };
    open("ShowAgingPeriods", ShowAgingPeriods);
    open("ShowStatementPeriods", ShowStatementPeriods);
    open("ShowCutoffDates", ShowCutoffDates);
    open("ShowCustomerAging", ShowCustomerAging);
    open("ShowSpecificEmailText", ShowSpecificEmailText);
}

} // namespace invoicing
