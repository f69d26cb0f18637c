/*
 * Reads a contact record and formats it as the single text line an address book export takes.
 * ReadContactForOutlook fills the struct and OutlookContactLine turns it into text, while the
 * routines that would reach the library give fixed answers: not available, no folders, nothing
 * added.
 */
#include "common/outlookcontacts.h"

#include "core/maindm.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace common {

bool OutlookLibraryAvailable()
{
    return false;
}

QString GetOutlookContactFolders()
{
    return QString();
}

bool ExportContactsToOutlook(const QString &Contacts, int Reserved, const QString &FolderName)
{
    Q_UNUSED(Contacts);
    Q_UNUSED(Reserved);
    Q_UNUSED(FolderName);
    return false;
}

bool IsSingleFolderList(const QString &Text)
{
    int lines = 0;
    // Blank lines do not count, so "A" followed by two line breaks is still one folder and gives
    // true, "A" and "B" on separate lines give false, and an empty text gives true.
    for (const QString &line : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty())
            ++lines;
    return lines < 2;
}

OutlookContact ReadContactForOutlook(qint64 ContactKey)
{
    OutlookContact c;
    // Without a data module the contact comes back empty, just as it does for a key with no row,
    // so the caller cannot tell the two apart.
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return c;
    db::Query q(dm->IBDatabase, QStringLiteral("select CONTACTNAME, CONTACTFIRSTNAME, CONTACTTITLE, CONTACTPOSITION, CONTACTPHONE, "
                             "CONTACTFAX, CONTACTMOBILE, CONTACTLASTNAME, COMPANYLINKEDTO, CONTACTEMAIL, CONTACTNOTES "
                             "from CONTACTMASTER where SYSUNIQUEID=:SYSUNIQUEID"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("SYSUNIQUEID"), ContactKey);
    q.execute();
    if (!q.next())
        return c;
    const auto v = [&q](const char *name) { return db::resolveBlob(q.value(QLatin1String(name))).toString(); };
    c.name = v("CONTACTNAME");
    c.firstName = v("CONTACTFIRSTNAME");
    c.title = v("CONTACTTITLE");
    c.position = v("CONTACTPOSITION");
    c.phone = v("CONTACTPHONE");
    c.fax = v("CONTACTFAX");
    c.mobile = v("CONTACTMOBILE");
    c.lastName = v("CONTACTLASTNAME");
    c.company = v("COMPANYLINKEDTO");
    c.email = v("CONTACTEMAIL");
    c.notes = v("CONTACTNOTES");
    return c;
}

QString OutlookContactLine(const OutlookContact &Contact)
{
    // The order of this table is the order of the items in the line. An empty field still yields
    // its item, such as Fax= with nothing after it.
    const std::pair<const char *, const QString *> items[] = {
        {"ContactName=", &Contact.name},   {"FirstName=", &Contact.firstName}, {"Title=", &Contact.title},
        {"Position=", &Contact.position},  {"Phone=", &Contact.phone},         {"Fax=", &Contact.fax},
        {"Mobile=", &Contact.mobile},      {"LastName=", &Contact.lastName},   {"CompanyName=", &Contact.company},
        {"EmailAddress=", &Contact.email}, {"ContactNotes=", &Contact.notes}};
    QStringList parts;
    for (const auto &[name, value] : items) {
        QString item = QLatin1String(name) + *value;
        // The quotes enclose name and value together: Title=Head "A" becomes "Title=Head ""A""".
        if (item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"')))
            item = QLatin1Char('"') + item.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        parts << item;
    }
    return parts.join(QLatin1Char(','));
}

} // namespace common
