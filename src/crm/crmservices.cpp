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

void ShowImageManagement(const QString &OwnerKind, const QString &Key, int Option1, int Option2)
{
    core::CallOpenRoutine(QStringLiteral("ShowImageManagement"), {OwnerKind, Key, Option1, Option2});
}

} // namespace crm
