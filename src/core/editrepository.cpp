#include "editrepository.h"

namespace core {

EditRepository::EditRepository()
{
    // Domain-named drop-downs start empty and are filled from the database
    // after each connection.
    for (const char *domain :
         {"SCRIPT_STYLE", "SQL_TYPE", "SCHEDULE_TYPE", "SCHEDULE_OUTPUTTYPE", "CONTAINER_TRACKING", "ACTIVE_INACTIVE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};

    // The screens whose lists a per-user filter may narrow, after the two
    // entries that name a lookup instead.
    m_combos << RepositoryComboEditor{
        QStringLiteral("FilterScreensCombo"),
        0,
        {QStringLiteral("Add Lookup by Index"), QStringLiteral("Add Lookup by Tablename"),
         QStringLiteral("Assembly Orders"), QStringLiteral("Bank Deposits"),
         QStringLiteral("Batch Entry - Descriptors"), QStringLiteral("Batch Entry - Items"),
         QStringLiteral("Batch Invoicing"), QStringLiteral("Call Centre"), QStringLiteral("Customer Assets"),
         QStringLiteral("Customer Deposits"), QStringLiteral("Customer Payments"), QStringLiteral("Customers"),
         QStringLiteral("Descriptor Costing"), QStringLiteral("Descriptor Pricing"), QStringLiteral("Descriptors"),
         QStringLiteral("Drag & Drop Items"), QStringLiteral("Inventory Availability"),
         QStringLiteral("Item Costing"), QStringLiteral("Item Pricing"), QStringLiteral("Items"),
         QStringLiteral("Job Orders"), QStringLiteral("Job Pending Invoices"), QStringLiteral("Labour Codes"),
         QStringLiteral("POS History"), QStringLiteral("Projects"), QStringLiteral("Purchase Invoicing"),
         QStringLiteral("Purchase Orders"), QStringLiteral("Purchase Receipts"),
         QStringLiteral("Purchase Shipments"), QStringLiteral("Sales Deliveries"), QStringLiteral("Sales Orders"),
         QStringLiteral("Service Orders Required"), QStringLiteral("Suppliers"), QStringLiteral("Timesheets")}};
}

RepositoryComboEditor *EditRepository::findCombo(const QString &name)
{
    for (RepositoryComboEditor &c : m_combos)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace core
