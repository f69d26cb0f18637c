#include "crm/centre/activitycompose.h"

#include "core/fieldlookups.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activityemail.h"
#include "platform/settings/settings.h"
#include "reporting/emailroutines.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace crm {

namespace {

// Set once the mail window's check has been made in this run; later
// showings of the centre take its answer as read.
bool g_mailWindowChecked = false;

// "Outlook" is the word for the program's own mail window.
bool mailWindowIsTheClient()
{
    return reporting::reportingSettings().EmailClientType.trimmed().compare(QLatin1String("Outlook"),
                                                                           Qt::CaseInsensitive)
           == 0;
}

// The window needs someone in front of a screen.
bool mailWindowUsable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr && !core::UnattendedRun();
}

QString bareFileName(const QString &Path)
{
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(cut + 1);
}

// An address list as the mail programs write it: entries apart by ";" or
// blanks.
QStringList addressEntries(const QString &List)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return List.split(separators, Qt::SkipEmptyParts);
}

bool sameAddress(const QString &A, const QString &B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// The selected company's own address: customers' and suppliers' only.
QString companyAddress(IActivityCentre &Centre)
{
    QString email;
    const QString type = Centre.companyType();
    if (type == QLatin1String("Customer"))
        reporting::GetCustomerEmail(Centre.companyName(), QString(), email);
    else if (type == QLatin1String("Supplier"))
        reporting::GetSupplierEmail(Centre.companyName(), QString(), email);
    return email.trimmed();
}

bool hasActivityRow(IActivityCentre &Centre)
{
    return !Centre.currentValue(QStringLiteral("ACTIVITYTYPE")).isNull()
           || !Centre.currentValue(QStringLiteral("ACTIVITYID")).isNull();
}

QString activitySubject(IActivityCentre &Centre)
{
    return Centre.currentValue(QStringLiteral("ACTIVITYTYPE")).toString().trimmed() + QStringLiteral(" [")
           + Centre.currentValue(QStringLiteral("ACTIVITYID")).toString().trimmed() + QLatin1Char(']');
}

// The address the command writes to first, for both channels; a reply to
// all and a forward have none of their own.
QString firstAddress(int Tag, IActivityCentre &Centre, const TComposeSources &Sources)
{
    switch (Tag) {
    case tagNewEmail:
        return companyAddress(Centre);
    case tagReply:
        return Sources.Email ? Sources.Email->From.trimmed() : QString();
    case tagCreateInternalEmail:
        return Centre.currentValue(QStringLiteral("INTERNALEMAILADDRESS")).toString().trimmed();
    case tagCreateExternalEmail: {
        QString address;
        reporting::SelectCompanyEmailAddress(Centre.companyType(), Centre.companyName(), address);
        return address.trimmed();
    }
    case tagEmailContact: {
        const QString contact = Sources.ContactEmail.trimmed();
        return contact.isEmpty() ? companyAddress(Centre) : contact;
    }
    default:
        return QString();
    }
}

// The body of a reply or forward: the e-mail's own pictures, named in the
// body by their stored paths, are named by their file names and travel
// with it; its other files travel only with a forward.
void takeEmbeddedFiles(QString &Body, const QStringList &Files, bool AllFiles, QStringList &Attached)
{
    for (const QString &entry : Files) {
        const QString file = entry.trimmed();
        if (file.isEmpty())
            continue;
        if (Body.contains(file, Qt::CaseInsensitive)) {
            Body.replace(file, bareFileName(file), Qt::CaseInsensitive);
            Attached << file;
        } else if (AllFiles) {
            Attached << file;
        }
    }
}

void addAddress(QStringList &List, const QString &Address)
{
    if (!Address.trimmed().isEmpty())
        List << Address.trimmed();
}

// A reply to all goes back to the sender and to the other addressees; a
// mail that had a single addressee (this company) goes to the sender alone.
void replyAllRecipients(const TCurrentEmail &Email, reporting::ComposedMail &Mail)
{
    for (const QString &cc : addressEntries(Email.Cc))
        addAddress(Mail.CC, cc);
    for (const QString &bcc : addressEntries(Email.Bcc))
        addAddress(Mail.BCC, bcc);
    const QStringList to = addressEntries(Email.To);
    addAddress(Mail.To, Email.From);
    if (to.size() < 2)
        return;
    for (const QString &entry : to)
        if (!sameAddress(entry, Email.From))
            addAddress(Mail.To, entry);
}

// The body with the user's signature: before the text of a new mail, after
// the signature for an answer when the company wants it there too.
QString withSignature(int Tag, const QString &Body)
{
    if (!reporting::reportingSettings().IncludeOutlookSignature)
        return Body;
    const bool answer = Tag == tagReply || Tag == tagReplyAll || Tag == tagForward;
    if (answer && !core::GetSQLFieldAsBoolean(QStringLiteral("OPCENTRERULES"), QStringLiteral("REPLYSIGNATURE")))
        return Body;
    const QString signature = UserEmailSignature();
    if (signature.isEmpty())
        return Body;
    QString result;
    reporting::InsertTextIntoHtmlBody(answer ? Body : QString(), signature, answer, result);
    return result;
}

reporting::ComposedMail buildMail(int Tag, const QString &Address, IActivityCentre &Centre,
                                  const TComposeSources &Sources)
{
    reporting::ComposedMail mail;
    mail.Html = true;
    QString sender;
    reporting::GetOnBehalfSenderAddress(sender);
    mail.Sender = sender;
    const TCurrentEmail none;
    const TCurrentEmail &email = Sources.Email ? *Sources.Email : none;
    switch (Tag) {
    case tagReply:
    case tagReplyAll:
    case tagForward: {
        QString body = Sources.ViewHtml;
        takeEmbeddedFiles(body, email.Attachments, Tag == tagForward, mail.Attachments);
        if (Tag == tagReply)
            addAddress(mail.To, Address);
        else if (Tag == tagReplyAll)
            replyAllRecipients(email, mail);
        mail.Subject = (Tag == tagForward ? QStringLiteral("FW: ") : QStringLiteral("RE: ")) + email.Subject;
        mail.Body = withSignature(Tag, body);
        break;
    }
    case tagNewEmail:
        addAddress(mail.To, Address);
        mail.Body = withSignature(Tag, QString());
        break;
    case tagCreateInternalEmail:
    case tagCreateExternalEmail:
        addAddress(mail.To, Address);
        mail.Subject = activitySubject(Centre);
        mail.Body = withSignature(Tag, QString());
        break;
    case tagEmailContact:
        // The contact's mail starts blank, signature or not.
        addAddress(mail.To, Address);
        break;
    default:
        break;
    }
    return mail;
}

} // namespace

QString UserSignatureFile()
{
    return QFileInfo(settings::hiveFile(settings::Hive::CurrentUser)).absolutePath()
           + QStringLiteral("/signature.html");
}

QString UserEmailSignature()
{
    QFile file(UserSignatureFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void ComposeActivityEmail(int Tag, IActivityCentre &Centre, const TComposeSources &Sources)
{
    if (Tag < tagNewEmail || Tag > tagEmailContact)
        return;
    if ((Tag == tagCreateInternalEmail || Tag == tagCreateExternalEmail) && !hasActivityRow(Centre))
        return;
    const bool window = mailWindowIsTheClient() && mailWindowUsable();
    // The mail handler is given one address and nothing more: an answer to
    // all and a forward cannot be written that way.
    if (!window && (Tag == tagReplyAll || Tag == tagForward))
        return;
    const QString address = firstAddress(Tag, Centre, Sources);
    if (!window) {
        // The address comes from data (a received mail's sender among
        // them): encoded, it cannot add a subject, a body or files.
        core::OpenFileWithShell(QStringLiteral("mailto:")
                                    + QString::fromLatin1(QUrl::toPercentEncoding(address, QByteArrayLiteral("@"))),
                                QStringLiteral("OPEN"));
        return;
    }
    reporting::OpenComposedMail(buildMail(Tag, address, Centre, Sources));
}

void CheckOutlookAvailable(bool &OutlookUsable)
{
    // Another client is asked again on every showing: the user may have
    // changed it.
    if (!mailWindowIsTheClient()) {
        OutlookUsable = false;
        return;
    }
    if (g_mailWindowChecked)
        return;
    if (!mailWindowUsable())
        OutlookUsable = false;
    g_mailWindowChecked = true;
}

} // namespace crm
