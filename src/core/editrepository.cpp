#include "editrepository.h"

namespace core {

EditRepository::EditRepository()
{
    // Domain-named drop-downs start empty and are filled from the database
    // after each connection.
    for (const char *domain : {"SCRIPT_STYLE", "SQL_TYPE", "SCHEDULE_TYPE", "SCHEDULE_OUTPUTTYPE", "CONTAINER_TRACKING"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
}

RepositoryComboEditor *EditRepository::findCombo(const QString &name)
{
    for (RepositoryComboEditor &c : m_combos)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace core
