#include "reporting/emailroutines.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace reporting {

namespace {

core::TdmModule &module()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase)
        throw std::runtime_error("The company database is not open");
    return *dm;
}

QVariant valueOrNull(const QString &v)
{
    return v.isEmpty() ? QVariant() : QVariant(v);
}

} // namespace

void ComposeEmailTo(const QString &Address, bool EvenIfBlank)
{
    if (Address.trimmed().isEmpty() && !EvenIfBlank)
        return;
    core::outputHost().SendEmailThroughClient(QString(), QString(), QString(), true, false, {},
                                              {Address.trimmed()}, QString());
}

bool SendEmailViaSmtp(const QString &Host, const QString &From, const QString &Recipients, const QString &Subject,
                      const QString &Body, const QString &Attachments, const QString &CC, const QString &BCC,
                      const QString &User, const QString &Password, int Port, bool SSL, const QString &ContentType,
                      bool UseTLS)
{
    return module().SendEmailMessage(Host, From, Recipients, Subject, Body, Attachments, CC, BCC, User, Password,
                                     Port, SSL, ContentType, UseTLS);
}

void SetEmailLogLink(const QString &EmailId, const QString &EmailType, const QString &EmailValue)
{
    db::Database &database = *module().IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("update EMAILLOG set EMAILTYPE=:ET, EMAILVALUE=:EV where EMAILID=:EMAILID"),
                    {{QStringLiteral("ET"), valueOrNull(EmailType)},
                     {QStringLiteral("EV"), valueOrNull(EmailValue)},
                     {QStringLiteral("EMAILID"), EmailId}},
                    &t);
    });
}

void GetCustomerEmail(const QString &Customer, const QString &Address, QString &Email)
{
    Email = Address.trimmed().isEmpty()
                ? core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMEREMAIL"), Customer,
                                           QStringLiteral("CUSTOMER"))
                : Address;
}

void GetOrderCustomerEmail(const QString &Customer, const QString &Address, const QString &Style, QString &Email)
{
    if (Style.trimmed().compare(QLatin1String("Company Asset"), Qt::CaseInsensitive) == 0) {
        Email.clear();
        return;
    }
    GetCustomerEmail(Customer, Address, Email);
}

} // namespace reporting
