#include "crm/crmservices.h"

#include "core/screenregistry.h"

namespace crm {

void ShowBatchStatementPrinting(int Customer)
{
    core::CallOpenRoutine(QStringLiteral("ShowBatchStatementPrinting"), {Customer},
                          QStringLiteral("Customer Statements"));
}

void ShowTarvaneSupport()
{
    core::CallOpenRoutine(QStringLiteral("ShowTarvaneSupport"), {}, QStringLiteral("Tarvane Support"));
}

void ShowDocumentManagement(const QString &OwnerKind, const QString &Key)
{
    core::CallOpenRoutine(QStringLiteral("ShowDocumentManagement"), {OwnerKind, Key});
}

} // namespace crm
