// The catalogue-line reads of the line routines and the invoice group
// numbers.
#include "items/itemservices.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// The column of the matching line; null when there is none.
QVariant catalogueLineValue(const QString &Code, const QString &Field, qint64 CatalogueNo)
{
    const QString column = core::CheckColumnName(QStringLiteral("CATALOGUELINES"), Field);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ") + column
                    + QStringLiteral(" from CATALOGUELINES where CATALOGUENO=:CATALOGUENO "
                                     "and upper(CATALOGUECODE)=:CATALOGUECODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CATALOGUENO"), CatalogueNo);
    q.setParam(QStringLiteral("CATALOGUECODE"), Code.toUpper());
    q.execute();
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.close();
    return value;
}

} // namespace

void GetCatalogueLineText(const QString &Code, const QString &Field, QString &Text, qint64 CatalogueNo)
{
    Text = catalogueLineValue(Code, Field, CatalogueNo).toString();
}

double GetCatalogueLineValue(const QString &Code, const QString &Field, qint64 CatalogueNo)
{
    const QVariant value = catalogueLineValue(Code, Field, CatalogueNo);
    return value.isNull() ? 0.0 : value.toDouble();
}

bool GetCatalogueLineID(const QString &Code, const QString &CatalogueName)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 L.SYSUNIQUEID from CATALOGUEMASTER M join CATALOGUELINES L "
                                          "on L.CATALOGUENO=M.CATALOGUENO where M.CATALOGUENAME=:CATALOGUENAME "
                                          "and upper(L.CATALOGUECODE)=:CATALOGUECODE"),
                           {{QStringLiteral("CATALOGUENAME"), CatalogueName},
                            {QStringLiteral("CATALOGUECODE"), Code.toUpper()}},
                           core::companyReadTransaction())
        .isValid();
}

int GetNextInvoiceGroupNo(const QString &InvoiceNumber, db::Transaction *Transaction)
{
    return int(common::GetMaxSequence(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("GROUPNO"),
                                      QStringLiteral("INVOICENUMBER"), InvoiceNumber, false, Transaction))
        + 1;
}

} // namespace items
