/*
 * Changes tax codes across the whole company database from one dialog. The button handler gathers
 * five options and two tax codes into a TaxCodeChange, checks it and passes it to
 * ApplyTaxCodeChange(), which runs three stored procedures in one transaction of its own.
 * Exclusive use of the database is checked before the dialog opens and again before each change. A
 * failure is reported and closes the dialog, while success leaves it open for a further change.
 */
#include "invoicing/frmglobaltaxcodechange.h"

#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/sessions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

void ApplyTaxCodeChange(const TaxCodeChange &Change)
{
    db::Database &database = core::companyDatabase();
    const auto flag = [](bool On) { return On ? 1 : 0; };
    // The update runs between switching the order tax triggers off and on, and all three calls
    // must stay on t. An exception from the update skips the last call, so the switch-off has to
    // be undone with the rest of the transaction.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, QStringLiteral("TURNOFF_ORDERTAXTRIGGERS"), {}, &t);
        // Arguments go by position: five flags as 1 or 0, then the old and the new code. Codes are
        // trimmed here, and a blank one is passed as null, so " A1 " arrives as A1 and three
        // spaces as null.
        db::executeProcedure(database, QStringLiteral("UPDATE_TAXCODEFORORDERS"),
                             {flag(Change.Sales), flag(Change.Purchases), flag(Change.Jobs), flag(Change.Prices),
                              flag(Change.Recurring),
                              Change.OldTaxCode.trimmed().isEmpty() ? QVariant() : QVariant(Change.OldTaxCode.trimmed()),
                              Change.NewTaxCode.trimmed().isEmpty() ? QVariant() : QVariant(Change.NewTaxCode.trimmed())},
                             &t);
        db::executeProcedure(database, QStringLiteral("TURNON_ORDERTAXTRIGGERS"), {}, &t);
    });
}

namespace {

QCheckBox *option(QWidget *Parent, QVBoxLayout *Column, const char *Name, const QString &Caption)
{
    auto *c = new QCheckBox(Caption, Parent);
    c->setObjectName(QLatin1String(Name));
    Column->addWidget(c);
    return c;
}

ui::TButtonEdit *taxCodeEdit(QWidget *Parent, const char *Name)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(1022);
    return e;
}

} // namespace

TfrmGlobalTaxCodeChange::TfrmGlobalTaxCodeChange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGlobalTaxCodeChange"));
    setWindowTitle(QStringLiteral("Global Tax Code Change"));
    common::InstallFormServices();
    auto *column = new QVBoxLayout(this);
    chbxSales = option(this, column, "chbxSales", QStringLiteral("Update all Open Sales Orders with Tax Codes from Tax Matrix"));
    chbxPurchases = option(this, column, "chbxPurchases",
                           QStringLiteral("Update all Open Purchase Orders with Tax Codes from Tax Matrix"));
    chbxJobs = option(this, column, "chbxJobs", QStringLiteral("Update all Open Job Orders with Tax Codes from Tax Matrix"));
    chbxPrices = option(this, column, "chbxPrices",
                        QStringLiteral("Recalculate all Item && Descriptor Tax Inclusive Prices from Tax Matrix"));
    auto *recurring = new QHBoxLayout;
    chbxRecurring = new QCheckBox(QStringLiteral("Update all Open Recurring Invoices from Tax Code: "), this);
    chbxRecurring->setObjectName(QStringLiteral("chbxRecurring"));
    edtOldTaxCode = taxCodeEdit(this, "edtOldTaxCode");
    edtNewTaxCode = taxCodeEdit(this, "edtNewTaxCode");
    recurring->addWidget(chbxRecurring);
    recurring->addWidget(edtOldTaxCode);
    recurring->addWidget(new QLabel(QStringLiteral("to"), this));
    recurring->addWidget(edtNewTaxCode);
    column->addLayout(recurring);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnApply = new QPushButton(QStringLiteral("Apply Change to Entire Database"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);
    connect(btnApply, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnApplyClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGlobalTaxCodeChange::btnApplyClick()
{
    // Another user may have logged in since the dialog opened.
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    // Filled by position, with five bools in a row: swapping two would still compile and would
    // update the wrong kind of record.
    TaxCodeChange change{chbxSales->isChecked(), chbxPurchases->isChecked(), chbxJobs->isChecked(),
                         chbxPrices->isChecked(), chbxRecurring->isChecked(), edtOldTaxCode->text(),
                         edtNewTaxCode->text()};
    // The two codes are required only for recurring invoices; the other options work from the tax
    // matrix, as their captions say.
    if (change.Recurring && (change.OldTaxCode.trimmed().isEmpty() || change.NewTaxCode.trimmed().isEmpty())) {
        core::ShowMessageDialog(kSelectBothTaxCodes, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Override cursors stack, so this one needs exactly one restore on each path out; both
    // restores come before the message box, which thus shows a normal cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ApplyTaxCodeChange(change);
    } catch (const std::exception &error) {
        QGuiApplication::restoreOverrideCursor();
        // A RecordRefused carries its own text; for another exception the cast gives null and
        // what() is read as UTF-8.
        const auto *refused = dynamic_cast<const core::RecordRefused *>(&error);
        core::ShowMessageDialog(QStringLiteral("an error occured") + QLatin1Char('\n')
                                    + (refused ? refused->text() : QString::fromUtf8(error.what())),
                                core::MsgKind::Error, ui::BtnOK);
        reject();
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    core::ShowMessageDialog(kTaxChangeDone, core::MsgKind::Information, ui::BtnOK);
}

void ShowGlobalTaxCodeChange()
{
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    // Built on the stack and destroyed on return, so each opening starts with unticked boxes.
    TfrmGlobalTaxCodeChange dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace invoicing
