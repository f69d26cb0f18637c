#include "documents/invoicedocument.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace documents {

DocumentDecl SalesInvoiceDocument()
{
    DocumentDecl d;
    d.record.headerTable = QStringLiteral("SALESINVOICEHEADER");
    d.record.headerReadOnlyFields = SalesInvoiceDerivedFields();
    const QString number = QStringLiteral("INVOICENUMBER");
    d.record.lineSets = {
        {.name = QStringLiteral("qryInvoiceGrouping_"), .table = QStringLiteral("SALESINVOICEGROUPING"),
         .linkField = number, .headerField = number, .orderBy = QStringLiteral("GROUPNO"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryDetailLines_"), .table = QStringLiteral("SALESINVOICELINES"), .linkField = number,
         .headerField = number, .orderBy = QStringLiteral("GROUPNO, LINENUMBER"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryVariants_"), .table = QStringLiteral("SALESINVLINEVARIANTS"), .linkField = number,
         .headerField = number, .orderBy = QStringLiteral("HEADERSYSUNIQUEID, SYSUNIQUEID"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryLineProperties_"), .table = QStringLiteral("SALESINVLINEPROPERTIES"),
         .linkField = number, .headerField = number, .orderBy = QStringLiteral("HEADERSYSUNIQUEID, SYSUNIQUEID"),
         .deletedWithHeader = true},
    };
    return d;
}

QStringList SalesInvoiceDerivedFields()
{
    return {QStringLiteral("INVOICESTATUS"),
            QStringLiteral("INVOICEORCREDIT"),
            QStringLiteral("INVOICENETTAMOUNT"),
            QStringLiteral("INVOICEFREIGHTAMOUNT"),
            QStringLiteral("INVOICETAXAMOUNT"),
            QStringLiteral("INVOICETOTALAMOUNT"),
            QStringLiteral("AMOUNTPAID"),
            QStringLiteral("BALANCEDUE"),
            QStringLiteral("LASTPAYMENTDATE"),
            QStringLiteral("GROUPORDERNUMBERS"),
            QStringLiteral("LOCALINVOICENETTAMOUNT"),
            QStringLiteral("LOCALINVOICEFREIGHTAMOUNT"),
            QStringLiteral("LOCALINVOICETAXAMOUNT"),
            QStringLiteral("LOCALINVOICETOTALAMOUNT"),
            QStringLiteral("LOCALAMOUNTPAID"),
            QStringLiteral("LOCALBALANCEDUE"),
            QStringLiteral("LOCALRETENTIONNETTAMOUNT"),
            QStringLiteral("LOCALRETENTIONTAXAMOUNT"),
            QStringLiteral("LOCALRETENTIONTOTALAMOUNT")};
}

void SaveSalesInvoice(TDocument &Invoice)
{
    Invoice.save();
    // The lines were written after the header row, and their triggers moved
    // its totals and status on.
    if (Invoice.header().isActive() && !Invoice.header().isEmpty())
        Invoice.header().refreshRecord();
}

FreightAmounts FreightTotals(const QVariant &Net, bool Taxable, const QString &TaxCode)
{
    FreightAmounts amounts;
    const db::Money net = decimalValue(Net);
    db::Money tax(0);
    if (Taxable) {
        const QVariant rate = db::selectValue(core::companyDatabase(),
                                              QStringLiteral("select TAXRATE from TAXCODES where TAXCODE=:TAXCODE"),
                                              {{QStringLiteral("TAXCODE"), TaxCode}}, core::companyReadTransaction());
        tax = net * decimalValue(rate) / db::Money(100);
    }
    amounts.tax = tax;
    amounts.total = net + tax;
    return amounts;
}

QString GetNextInvoiceNumber(db::Transaction *Transaction)
{
    db::Transaction *t = Transaction ? Transaction : core::companyReadTransaction();
    return db::selectValue(core::companyDatabase(), QStringLiteral("select INVOICENUMBER from RETURN_INVOICENUMBER"),
                           {}, t)
        .toString()
        .trimmed();
}

bool IsNonDeliveryOrderOnInvoice(const QString &InvoiceNumber, int GroupNo, const QString &OrderNumber)
{
    const QVariant style = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 coalesce(S.ORDERSTYLE, '') from SALESINVOICEGROUPING G "
                       "left join SALESHEADER S on S.ORDERNUMBER = G.ORDERNUMBER "
                       "where G.INVOICENUMBER = :INV and G.GROUPNO = :GN and G.GROUPORDERTYPE = :GT "
                       "and G.ORDERNUMBER = :ONO"),
        {{QStringLiteral("INV"), InvoiceNumber}, {QStringLiteral("GN"), GroupNo},
         {QStringLiteral("GT"), QStringLiteral("Sales Orders")}, {QStringLiteral("ONO"), OrderNumber}},
        core::companyReadTransaction());
    return style.isValid() && !style.isNull() && style.toString().trimmed() != QLatin1String("Delivery");
}

} // namespace documents
