/*
 * Declares how a purchase invoice batch is stored: a header table, one set of lines tied to it by
 * the batch number, and the fields of each that are read-only. The two field lists are functions
 * of their own, and the declaration is filled from them.
 */
#include "documents/purchaseinvoicedocument.h"

namespace documents {

DocumentDecl PurchaseInvoiceDocument()
{
    DocumentDecl d;
    d.record.headerTable = QStringLiteral("PURCHASEINVOICES");
    d.record.headerReadOnlyFields = PurchaseInvoiceDerivedFields();
    // Used as both linkField and headerField, because the lines carry the batch number under the
    // header's column name.
    const QString number = QStringLiteral("INVOICEBATCHNO");
    // Designated initialisers must follow the order in which the members are declared. LINECODE
    // decides the order of lines that share a LINENUMBER.
    d.record.lineSets = {{.name = QStringLiteral("qryDetailLines_"), .table = QStringLiteral("PURCHASEINVOICELINES"),
                          .linkField = number, .headerField = number,
                          .orderBy = QStringLiteral("LINENUMBER, LINECODE"),
                          .readOnlyFields = PurchaseInvoiceLineDerivedFields()}};
    return d;
}

QStringList PurchaseInvoiceDerivedFields()
{
    // The batch number too: a new batch sends none and is numbered as it
    // is stored.
    QStringList fields{QStringLiteral("INVOICEBATCHNO"),        QStringLiteral("BATCHNETT"),
                       QStringLiteral("BATCHADDITIONAL"),       QStringLiteral("BATCHTAX"),
                       QStringLiteral("BATCHTAXNOADDITIONAL"),  QStringLiteral("BATCHTOTAL"),
                       QStringLiteral("BATCHTOTALNOADDITIONAL"), QStringLiteral("BATCHDIFFERENCENETT"),
                       QStringLiteral("BATCHDIFFERENCETAX"),    QStringLiteral("APPROVALUSERNAME"),
                       QStringLiteral("CREATEDFROM")};
    // Each name is listed with LOCAL in front, so BATCHNETT adds LOCALBATCHNETT. The freight,
    // other and supplier amounts appear in their LOCAL form alone; their plain columns are not
    // made read-only here.
    for (const char *local : {"ADDITIONALFREIGHTNETT", "ADDITIONALFREIGHTTAX", "ADDITIONALFREIGHTTOTAL",
                              "ADDITIONALOTHERNETT", "ADDITIONALOTHERTAX", "ADDITIONALOTHERTOTAL", "SUPPLIERINVNETT",
                              "SUPPLIERINVTAX", "SUPPLIERINVTOTAL", "BATCHNETT", "BATCHADDITIONAL", "BATCHTAX",
                              "BATCHTAXNOADDITIONAL", "BATCHTOTAL", "BATCHTOTALNOADDITIONAL"})
        fields << QStringLiteral("LOCAL") + QLatin1String(local);
    return fields;
}

// The linking INVOICEBATCHNO is not among these, although the header's list has it.
QStringList PurchaseInvoiceLineDerivedFields()
{
    return {QStringLiteral("EXTENDEDLINETAX"),       QStringLiteral("EXTENDEDLINEPRICE"),
            QStringLiteral("LOCALRECEIPTUNITPRICE"), QStringLiteral("LOCALINVOICEUNITPRICE"),
            QStringLiteral("ALLOCATIONSUMMARY"),     QStringLiteral("HEADERSYSUNIQUEID")};
}

} // namespace documents
