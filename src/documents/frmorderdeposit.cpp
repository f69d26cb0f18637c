/*
 * Collects a customer's deposit against an order in a dialog that works on its own copy of the
 * record, so cancelling leaves the caller's record alone. ShowOrderDeposit builds the dialog,
 * prepares it for the order's currency and copies the row back on acceptance. While the user
 * types, changes reach rowFieldChanged, which passes them to methodChanged or calculate; both
 * write fields themselves and hold m_calculating while they do. RegisterOrderDepositDialog offers
 * the same dialog by name, turning an argument list into a record and the accepted record into a
 * map.
 */
#include "documents/frmorderdeposit.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QDateTime>

namespace documents {

namespace {

using namespace ui;

// The amounts show in the order's currency (the screen preparation gives
// them its decimals and symbol).
const char *const kDepositAmountEdits[] = {"edtOrderAmount", "edtDepositAmount", "edtRemainingBalance"};

// Order number, customer, order amount and balance are read-only because they come from the order
// or are calculated. The text lengths given here (20, 50, 30 and 30) match the sizes in
// DefineOrderDepositTable and need to change with them.
const GroupSpec kOrderDepositFields{
    .name = "grpOrderDeposit",
    .columns = 1,
    .fields = {readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order Number"),
               readOnlyField("edtBillingCustomer", "BILLINGCUSTOMER", "Billing Customer"),
               {.name = "edtDepositDate", .field = "DEPOSITDATE", .kind = FieldKind::Date, .caption = "Deposit Date"},
               lookupField("edtPaymentMethod", "PAYMENTMETHOD", "Payment Method", 1088),
               comboField("cbxBankingMethod", "BANKINGMETHOD", "Banking Method", "BANKING_METHOD"),
               lookupField("edtAccountForPayment", "ACCOUNTFORPAYMENT", "Account for Payment", 1089),
               editField("edtPaymentReference", "PAYMENTREFERENCE", "Payment Reference", 20),
               readOnlyField("edtOrderAmount", "ORDERAMOUNT", "Order Amount"),
               editField("edtDepositAmount", "DEPOSITAMOUNT", "Deposit Amount"),
               readOnlyField("edtRemainingBalance", "REMAININGBALANCE", "Remaining Balance"),
               editField("edtPayerName", "PAYERNAME", "Payer Name", 50),
               editField("edtPayerBank", "PAYERBANK", "Payer Bank Name", 30),
               editField("edtPayerBranch", "PAYERBRANCH", "Payer Branch Name", 30)}};

// Trimmed, so that padding around a stored code does not get into the lookups by customer, payment
// method or currency.
QString depositText(db::DataSet &Row, const char *Field)
{
    return db::variantText(Row.fieldByName(QLatin1String(Field)).value()).trimmed();
}

} // namespace

// Also sets the contract with callers of the registered routine, since these field names become
// the keys of the map it answers.
void DefineOrderDepositTable(db::MemTable &Table)
{
    using db::FieldType;
    // Clearing first lets a table be defined a second time without doubling its fields.
    Table.clearFieldDefs();
    Table.addField(QStringLiteral("ORDERNUMBER"), FieldType::VarChar, 15);
    Table.addField(QStringLiteral("BILLINGCUSTOMER"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("DEPOSITDATE"), FieldType::Timestamp);
    Table.addField(QStringLiteral("PAYMENTMETHOD"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("BANKINGMETHOD"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("ACCOUNTFORPAYMENT"), FieldType::VarChar, 30);
    Table.addField(QStringLiteral("PAYMENTREFERENCE"), FieldType::VarChar, 20);
    for (const char *f : {"ORDERAMOUNT", "DEPOSITAMOUNT", "REMAININGBALANCE"})
        Table.addField(QLatin1String(f), FieldType::Numeric, 18, 4);
    Table.addField(QStringLiteral("CURRENCYCODE"), FieldType::VarChar, 3);
    Table.addField(QStringLiteral("PAYERNAME"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("PAYERBANK"), FieldType::VarChar, 30);
    Table.addField(QStringLiteral("PAYERBRANCH"), FieldType::VarChar, 30);
}

// The order of steps counts: the fields are copied, the table opened and the row filled before
// buildFields creates the controls over it. Caller must have every field that newRow and calculate
// name, because the dialog's table has no others of its own added here.
TfrmOrderDeposit::TfrmOrderDeposit(db::DataSet &Caller, QWidget *parent)
    : TPaymentEntryDialog(QStringLiteral("frmOrderDeposit"), QStringLiteral("Create Order Deposit"), parent)
{
    // The record the caller built, field for field.
    for (const db::FieldDef &def : Caller.fieldDefs())
        tblPayNow_->addField(def.name, def.type, def.size, def.scale);
    tblPayNow_->open();
    newRow(Caller);
    buildFields(kOrderDepositFields);
    // The banking method follows from the payment method through methodChanged, so it is shown but
    // cannot be picked.
    if (auto *banking = findChild<QWidget *>(QStringLiteral("cbxBankingMethod")))
        banking->setEnabled(false);
    for (const char *name : kDepositAmountEdits)
        if (auto *edit = findChild<ui::TDBEdit *>(QLatin1String(name))) {
            // Marked here in the constructor, because ShowOrderDeposit calls PrepareScreen
            // straight after it and the mark must be there by then.
            edit->setProperty("currencyEdit", true);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
}

// Copies just the four facts about the order and starts the rest afresh, so values left in the
// caller's payer or reference fields are not carried in. methodChanged and calculate are called
// outright, which completes the row whether or not field events have fired by now.
void TfrmOrderDeposit::newRow(db::DataSet &Caller)
{
    tblPayNow_->append();
    for (const char *f : {"ORDERNUMBER", "BILLINGCUSTOMER", "ORDERAMOUNT", "CURRENCYCODE"})
        tblPayNow_->fieldByName(QLatin1String(f)).setValue(Caller.fieldByName(QLatin1String(f)).value());
    // An invalid QTime is taken as midnight, so the deposit is dated today without a time of day.
    tblPayNow_->fieldByName(QStringLiteral("DEPOSITDATE")).setValue(QDateTime(QDate::currentDate(), QTime()));
    QString method;
    GetCustomerPaymentMethod(depositText(Caller, "BILLINGCUSTOMER"), method);
    tblPayNow_->fieldByName(QStringLiteral("PAYMENTMETHOD")).setValue(method);
    methodChanged();
    // With nothing paid yet the balance starts at the full order amount: an order of 500 shows 500
    // remaining.
    tblPayNow_->fieldByName(QStringLiteral("DEPOSITAMOUNT")).setValue(QVariant::fromValue(db::Money(0)));
    calculate();
}

void TfrmOrderDeposit::rowFieldChanged(const QString &Field)
{
    // methodChanged and calculate write to the row themselves; without this check their own writes
    // could start another round.
    if (m_calculating)
        return;
    if (Field == QLatin1String("PAYMENTMETHOD"))
        methodChanged();
    else if (Field == QLatin1String("DEPOSITAMOUNT") || Field == QLatin1String("ORDERAMOUNT"))
        calculate();
}

// The method's account and banking method, again for every method chosen.
void TfrmOrderDeposit::methodChanged()
{
    // Both start blank, so a method for which no default is filled in clears the previous method's
    // values and does not leave them standing.
    QString account;
    QString banking;
    GetPaymentMethodDefaults(depositText(*tblPayNow_, "PAYMENTMETHOD"), account, banking);
    m_calculating = true;
    tblPayNow_->fieldByName(QStringLiteral("ACCOUNTFORPAYMENT")).setValue(account);
    tblPayNow_->fieldByName(QStringLiteral("BANKINGMETHOD")).setValue(banking);
    m_calculating = false;
}

// An order of 1000 with a deposit of 250 leaves 750. The result is not held at zero: a deposit of
// 1200 gives -200. The subtraction is done in decimals, so no binary rounding creeps into the
// money.
void TfrmOrderDeposit::calculate()
{
    m_calculating = true;
    const db::Money remaining = decimalValue(tblPayNow_->fieldByName(QStringLiteral("ORDERAMOUNT")).value())
                                - decimalValue(tblPayNow_->fieldByName(QStringLiteral("DEPOSITAMOUNT")).value());
    tblPayNow_->fieldByName(QStringLiteral("REMAININGBALANCE")).setValue(QVariant::fromValue(remaining));
    m_calculating = false;
}

// Any amount goes to the database, which decides on it; only the three
// choices that say where the money went are required here.
QString TfrmOrderDeposit::refusal()
{
    return PaymentChoiceRefusal(*tblPayNow_);
}

// The dialog is a local object, so its row has to be copied into Deposit before the function
// returns.
bool ShowOrderDeposit(db::MemTable &Deposit)
{
    TfrmOrderDeposit dialog(Deposit, QApplication::activeWindow());
    common::PrepareScreen(&dialog, -1, depositText(Deposit, "CURRENCYCODE"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeDialogRow(*dialog.tblPayNow_, Deposit);
    return true;
}

void RegisterOrderDepositDialog()
{
    // Each call builds its own table, so nothing carries over from one deposit to the next.
    // args.value answers an empty value for a missing argument, so a short list gives empty fields
    // and not an out-of-range access.
    core::RegisterOpenRoutine(QStringLiteral("ShowOrderDeposit"), [](const QVariantList &args) -> QVariant {
        db::MemTable tblDeposit_;
        tblDeposit_.setObjectName(QStringLiteral("tblDeposit_"));
        DefineOrderDepositTable(tblDeposit_);
        tblDeposit_.open();
        tblDeposit_.append();
        tblDeposit_.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(args.value(0));
        tblDeposit_.fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(args.value(1));
        tblDeposit_.fieldByName(QStringLiteral("ORDERAMOUNT"))
            .setValue(QVariant::fromValue(decimalValue(args.value(2))));
        tblDeposit_.fieldByName(QStringLiteral("CURRENCYCODE")).setValue(args.value(3).toString().trimmed());
        // Posted first because ShowOrderDeposit reads the caller's record as a finished row.
        tblDeposit_.post();
        if (!ShowOrderDeposit(tblDeposit_))
            return QVariant();
        QVariantMap deposit;
        // The whole record is answered, including the values the dialog worked out, such as the
        // account and the remaining balance.
        for (int i = 0; i < tblDeposit_.fieldCount(); ++i) {
            db::Field &f = tblDeposit_.field(i);
            deposit.insert(f.name(), f.value());
        }
        return deposit;
    });
}

} // namespace documents
