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

} // namespace crm
