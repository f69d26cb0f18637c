#include "documents/purchaseorderdocument.h"

#include "platform/db/dataset.h"

namespace documents {

DocumentDecl PurchaseOrderDocument()
{
    DocumentDecl d;
    d.record.headerTable = QStringLiteral("PURCHASEHEADER");
    d.record.headerReadOnlyFields = PurchaseOrderDerivedFields();
    const QString number = QStringLiteral("ORDERNUMBER");
    // The lines go with their order in the database's rule, after it has
    // looked for receipts: deleted here first, a received line would be
    // refused with the line's message instead of the order's.
    d.record.lineSets = {{.name = QStringLiteral("qryDetailLines_"), .table = QStringLiteral("PURCHASELINES"),
                          .linkField = number, .headerField = number, .orderBy = QStringLiteral("LINENUMBER"),
                          .readOnlyFields = PurchaseLineDerivedFields()}};
    return d;
}

QStringList PurchaseOrderDerivedFields()
{
    return {QStringLiteral("ORIGINALORDERAMOUNT"),       QStringLiteral("ORIGINALTAXAMOUNT"),
            QStringLiteral("ORIGINALTOTALAMOUNT"),       QStringLiteral("REMAININGORDERAMOUNT"),
            QStringLiteral("REMAININGTAXAMOUNT"),        QStringLiteral("REMAININGTOTALAMOUNT"),
            QStringLiteral("LOCALORIGINALORDERAMOUNT"),  QStringLiteral("LOCALORIGINALTAXAMOUNT"),
            QStringLiteral("LOCALORIGINALTOTALAMOUNT"),  QStringLiteral("LOCALREMAININGORDERAMOUNT"),
            QStringLiteral("LOCALREMAININGTAXAMOUNT"),   QStringLiteral("LOCALREMAININGTOTALAMOUNT"),
            QStringLiteral("CURRENTDUECOLOUR")};
}

QStringList PurchaseLineDerivedFields()
{
    return {QStringLiteral("REMAININGQTY"), QStringLiteral("EXTENDEDNETTPRICE"), QStringLiteral("HEADERSYSUNIQUEID"),
            QStringLiteral("TOTALRECEIPTQTY"), QStringLiteral("TOTALMATCHEDQTY"), QStringLiteral("ALLOCATIONSUMMARY")};
}

void SavePurchaseOrder(TDocument &Order)
{
    Order.save();
    // The number of a new order and the amounts the lines moved are the
    // database's.
    if (Order.header().isActive() && !Order.header().isEmpty())
        Order.header().refreshRecord();
}

} // namespace documents
