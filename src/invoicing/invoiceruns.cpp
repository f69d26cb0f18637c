/*
 * Builds the one-row options table of an invoice run and puts the dialog that fills it in front of
 * the user. The table comes from a fixed field list, with a handler that gives each new row its
 * defaults. A run starts by replacing the old row with a fresh one left in insert, and then opens
 * the dialog on that same dataset. The choices therefore come back in the dataset, while the
 * returned bool tells only whether the dialog was accepted.
 */
#include "invoicing/invoiceruns.h"

#include "core/messagedialog.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmnewinvoice.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>

#include <QDateTime>

namespace invoicing {

namespace {

// One field of the options table; size is the text length of a VarChar and 0 for the other types.
struct OptionField {
    const char *name;
    db::FieldType type;
    int size;
};

// The names are looked up as text by the defaults handler below, so a field renamed here must be
// renamed there as well.
const OptionField kOptionFields[] = {
    {"CREATIONINDEX", db::FieldType::Integer, 0},    {"INVOICEDATE", db::FieldType::Timestamp, 0},
    {"INVREQFROM", db::FieldType::Timestamp, 0},     {"INVREQTO", db::FieldType::Timestamp, 0},
    {"INCSALESDELIVERYS", db::FieldType::Boolean, 0}, {"FROMSONO", db::FieldType::VarChar, 15},
    {"TOSONO", db::FieldType::VarChar, 15},           {"FROMDELNO", db::FieldType::Integer, 0},
    {"TODELNO", db::FieldType::Integer, 0},           {"RTINVOICE", db::FieldType::Boolean, 0},
    {"INCSOCOUNTER", db::FieldType::Boolean, 0},      {"FROMCOUNTNO", db::FieldType::VarChar, 15},
    {"TOCOUNTNO", db::FieldType::VarChar, 15},        {"INCRECURRING", db::FieldType::Boolean, 0},
    {"FROMCONTRACTNO", db::FieldType::Integer, 0},    {"TOCONTRACTNO", db::FieldType::Integer, 0},
    {"CONTRACTCATEGORY", db::FieldType::VarChar, 20}, {"INCJOBORDERS", db::FieldType::Boolean, 0},
    {"FROMJOBORDER", db::FieldType::VarChar, 15},     {"TOJOBORDER", db::FieldType::VarChar, 15},
    {"PROJECTNAME", db::FieldType::VarChar, 30},      {"FROMSCHEDULE", db::FieldType::Boolean, 0},
    {"FROMACTUALS", db::FieldType::Boolean, 0},       {"FINISHEDONLY", db::FieldType::Boolean, 0},
    {"JOBSBYSELECTION", db::FieldType::Boolean, 0},   {"SELECTEDJOBS", db::FieldType::BlobText, 0},
    {"BILLINGCUSTOMER", db::FieldType::VarChar, 50},  {"INVOICINGGROUP", db::FieldType::VarChar, 20},
    {"SPECIFICSITE", db::FieldType::Boolean, 0},      {"SITENAME", db::FieldType::VarChar, 50},
    {"OVERRIDECONSOL", db::FieldType::Boolean, 0},    {"CONSOLLEVEL", db::FieldType::VarChar, 25},
    {"CREDITBILLINGCUSTOMER", db::FieldType::VarChar, 50}, {"EXISTINGINVOICENO", db::FieldType::VarChar, 15},
    {"APPLYASPAYMENT", db::FieldType::Boolean, 0},
};

} // namespace

db::MemTable *MakeNewInvoiceTable(QObject *Parent)
{
    auto *t = new db::MemTable(Parent);
    t->setObjectName(QStringLiteral("tblNewInvoice_"));
    for (const OptionField &f : kOptionFields)
        t->addField(QLatin1String(f.name), f.type, f.size);
    // Set before open, so that the first row appended already has its defaults. INVREQTO starts as
    // today while INVREQFROM is given nothing. The invalid QTime makes Qt use midnight.
    t->onNewRecord = [](db::DataSet &ds) {
        const auto set = [&ds](const char *name, const QVariant &v) { ds.fieldByName(QLatin1String(name)).setValue(v); };
        set("CREATIONINDEX", 0);
        set("INVOICEDATE", QDateTime(QDate::currentDate(), QTime()));
        set("INVREQTO", QDateTime(QDate::currentDate(), QTime()));
        for (const char *flag : {"INCSALESDELIVERYS", "RTINVOICE", "INCSOCOUNTER", "INCRECURRING", "INCJOBORDERS",
                                 "JOBSBYSELECTION", "SPECIFICSITE", "OVERRIDECONSOL", "APPLYASPAYMENT"})
            set(flag, false);
        for (const char *flag : {"FROMSCHEDULE", "FROMACTUALS", "FINISHEDONLY"})
            set(flag, true);
        set("CONSOLLEVEL", QStringLiteral("Consolidate by Order"));
    };
    t->open();
    return t;
}

void AppendNewInvoiceRow(db::DataSet &Options)
{
    if (!Options.isActive())
        Options.open();
    // A pending insert or edit is dropped first, so that the loop below deals with stored rows
    // only.
    if (Options.isEditing())
        Options.cancel();
    // Deletes from the front until nothing is left, so it clears any number of rows and does
    // nothing on an empty table.
    while (!Options.isEmpty()) {
        Options.first();
        Options.deleteRecord();
    }
    // The row is left unposted, for the caller or the dialog to complete.
    Options.append();
}

bool SelectInvoiceRequirements(db::DataSet &Options, bool DirectMode, const QString &OrderNumber, const QDate &Date,
                               bool CounterOrder, const QString &BillingCustomer)
{
    // The dialog works on Options itself, and being modal it can live on the stack.
    TfrmNewInvoice dialog(Options, DirectMode, QApplication::activeWindow());
    dialog.setStart(OrderNumber, Date, CounterOrder, BillingCustomer, 0);
    return dialog.exec() == QDialog::Accepted;
}

bool SelectDeliveryInvoiceRequirements(db::DataSet &Options, int DeliveryNo)
{
    TfrmNewInvoice dialog(Options, false, QApplication::activeWindow());
    // The delivery is the only proposal besides today's date: order and customer are blank and the
    // counter flag is off.
    dialog.setStart(QString(), QDate::currentDate(), false, QString(), DeliveryNo);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace invoicing
