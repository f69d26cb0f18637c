/*
 * Gathers what an outgoing e-mail needs and passes the message on: addresses from the company
 * database, texts and attachment names from templates, linked documents, upload settings and the
 * sender. Several helpers leave their QString reference alone when they find nothing, so a caller
 * can preset a default there. SendEmailThroughClient picks the sender, adds the address prefix,
 * sorts the recipients into To, CC and BCC and hands a ComposedMail to DeliverComposedMail.
 * SendEmailViaSmtp goes past all this, straight to the data module. The reporting settings are
 * shared state that AddMapiAddressPrefix and SendEmailThroughClient both use.
 */
#include "reporting/emailroutines.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"

#include "common/fieldtags.h"
#include "common/frmsimpleinquiry.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <stdexcept>

namespace reporting {

namespace {

// Throws when the data module or its database is missing, so that SendEmailViaSmtp and
// SetEmailLogLink can use the reference without testing it. Even the plain SMTP send needs the
// open database for this reason.
core::TdmModule &module()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase)
        throw std::runtime_error("The company database is not open");
    return *dm;
}

// Only a string of length zero becomes a null; one made of spaces is written to the column as it
// is.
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
    // The update has a transaction of its own, so the link does not wait for other work in
    // progress to be committed. The statement must be given t to belong to that transaction. An id
    // that matches no row changes nothing.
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

void GetSupplierEmail(const QString &Supplier, const QString &Address, QString &Email)
{
    Email = Address;
    // The blank test stands at the start of each round, so it judges the value of the round
    // before: Address first, then PURCHASEEMAIL. With both blank, the second round reads
    // SUPPLIEREMAIL and the loop ends with that value, blank or not.
    for (const char *column : {"PURCHASEEMAIL", "SUPPLIEREMAIL"}) {
        if (!Email.trimmed().isEmpty())
            return;
        Email = core::GetFieldValueByKey(QStringLiteral("SUPPLIERMASTER"), QLatin1String(column), Supplier,
                                         QStringLiteral("SUPPLIER"));
    }
}

void SelectCompanyEmailAddress(const QString &CompanyType, const QString &CompanyName, QString &Address)
{
    const QVariantMap params{{QStringLiteral("T"), CompanyType}, {QStringLiteral("N"), CompanyName}};
    const int count = db::selectValue(core::companyDatabase(),
                                      QStringLiteral("select count(*) from RETURN_COMPANYEMAILADDRESSES(:T, :N)"),
                                      params, core::companyReadTransaction())
                          .toInt();
    if (count == 1) {
        Address = db::selectValue(core::companyDatabase(),
                                  QStringLiteral("select first 1 EMAILADDRESS from RETURN_COMPANYEMAILADDRESSES(:T, :N)"),
                                  params, core::companyReadTransaction())
                      .toString();
        return;
    }
    if (count == 0)
        return;
    // The pick list binds one parameter: type and name travel in it joined
    // by a character neither holds, and the statement parts them again, so
    // that neither is ever written into the statement's text.
    const QString sql = QStringLiteral(
        "select COMPANYORCONTACT as \"Email Type\", CONTACTNAME as \"Contact\", EMAILADDRESS as \"Email Address\" "
        "from RETURN_COMPANYEMAILADDRESSES("
        "substring(cast(:COMPANYKEY as varchar(200)) from 1 for position(ascii_char(1) in cast(:COMPANYKEY as "
        "varchar(200))) - 1), "
        "substring(cast(:COMPANYKEY as varchar(200)) from position(ascii_char(1) in cast(:COMPANYKEY as "
        "varchar(200))) + 1))");
    // For the type "Supplier" the separator stands at position 9, so the statement takes
    // characters 1 to 8 as the type and everything from position 10 as the name. The cast limits
    // type, separator and name together to 200 characters.
    QString picked;
    common::SelectFromSqlInquiry(sql, QStringLiteral("Select an Email Address"), QStringLiteral("Email Address"), 320,
                                 600, false, CompanyType + QChar(1) + CompanyName, false, false, picked);
    Address = picked;
}

void GetOrderCustomerEmail(const QString &Customer, const QString &Address, const QString &Style, QString &Email)
{
    if (Style.trimmed().compare(QLatin1String("Company Asset"), Qt::CaseInsensitive) == 0) {
        Email.clear();
        return;
    }
    GetCustomerEmail(Customer, Address, Email);
}

// --- templates

namespace {

const char *const kTemplateForms[] = {"Invoice",         "Proforma Invoice", "Statement",
                                      "Sales Order",     "Job Order",        "Delivery Document",
                                      "Purchase Order",  "Job Quote",        "Sales Quote"};

const QString kCallCentreEmailAction = QStringLiteral("Call Centre (Email Action)");

// The column's text of the form's row, its tags filled from the dataset;
// nothing for a form without templates.
std::optional<QString> expandedTemplate(const QString &PrintForm, const QString &Column, db::DataSet *DataSet)
{
    // An unknown form and a blank text both come back as nullopt rather than as an empty string,
    // which lets the three callers keep the Result they were given.
    if (!IsEmailTemplatePrintForm(PrintForm))
        return std::nullopt;
    const QString text = core::GetFieldValueByKey(QStringLiteral("SPECIFICEMAILTEXT"), Column, PrintForm,
                                                  QStringLiteral("PRINTFORMNAME"), true);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // A template can consist of tags whose fields are empty, so the expanded text is tested for
    // blank again. Without a dataset the text is used with its tags unfilled.
    const QString expanded = DataSet ? common::ExpandFieldTags(DataSet, text, false, nullptr) : text;
    if (expanded.trimmed().isEmpty())
        return std::nullopt;
    return expanded;
}

} // namespace

bool IsEmailTemplatePrintForm(const QString &PrintForm)
{
    for (const char *form : kTemplateForms)
        if (PrintForm.compare(QLatin1String(form), Qt::CaseInsensitive) == 0)
            return true;
    // The fixed text is searched for PrintForm, not the other way round: "Call Centre" and "Email
    // Action" pass, while "email action" fails because this test minds letter case. The empty
    // string needs its own check, since every string contains it.
    return !PrintForm.isEmpty() && kCallCentreEmailAction.contains(PrintForm);
}

void GetEmailSubjectTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result)
{
    if (const auto t = expandedTemplate(PrintForm, QStringLiteral("EMAILSUBJECT"), DataSet))
        Result = *t;
}

void GetEmailBodyTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result)
{
    if (const auto t = expandedTemplate(PrintForm, QStringLiteral("EMAILTEXTBODY"), DataSet))
        Result = *t;
}

void GetEmailFileNameTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result)
{
    const auto t = expandedTemplate(PrintForm, QStringLiteral("EMAILFILENAME"), DataSet);
    if (!t)
        return;
    // Only the part after the last separator is cleaned, so a drive colon survives. "C:/Out/INV:
    // 12?.pdf" has its last separator at index 6; the seven characters "C:/Out/" stay and the name
    // becomes "INV 12.pdf". Without a separator slash is -1, so the whole text is the name and the
    // folder part is empty.
    const qsizetype slash = std::max(t->lastIndexOf(QLatin1Char('/')), t->lastIndexOf(QLatin1Char('\\')));
    QString name = t->mid(slash + 1);
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);
    Result = t->left(slash + 1) + name;
}

// --- linked documents

QString DocumentTypeOfPrintForm(const QString &Kind)
{
    if (Kind == QLatin1String("Sales Quote"))
        return QStringLiteral("Sales");
    if (Kind == QLatin1String("Job Quote"))
        return QStringLiteral("Job");
    return Kind;
}

namespace {

struct LinkedDocument {
    QString name;
    QString file;
};

// The documents flagged to go with the kind's output, in the order read.
QList<LinkedDocument> linkedDocuments(const QString &Kind, const QString &LinkedTo)
{
    // A column name cannot be bound as a parameter, so flag is joined into the statement; it takes
    // one of the three literals set here and no caller's text. "Purchase Order" reads
    // PRINTWITHORDER under its own type, "Sales Quote" reads PRINTWITHQUOTE under the type
    // "Sales".
    QString flag = QStringLiteral("PRINTWITHORDER");
    QString type = Kind;
    if (Kind == QLatin1String("Statement")) {
        flag = QStringLiteral("PRINTWITHSTATEMENT");
        type = QStringLiteral("Customer");
    } else if (Kind == QLatin1String("Job Quote") || Kind == QLatin1String("Sales Quote")) {
        flag = QStringLiteral("PRINTWITHQUOTE");
        type = DocumentTypeOfPrintForm(Kind);
    }
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select DOCUMENTNAME, DOCUMENTFILE from DOCUMENTMASTER where ") + flag
                    + QStringLiteral("=1 and DOCUMENTTYPE=:DOCUMENTTYPE and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("DOCUMENTTYPE"), type);
    q.setParam(QStringLiteral("LINKEDTO"), LinkedTo);
    q.execute();
    QList<LinkedDocument> out;
    while (q.next())
        out.append({q.value(0).toString(), core::ExpandPath(q.value(1).toString())});
    return out;
}

// The word the question ends on.
QString documentWord(const QString &Kind)
{
    if (Kind.contains(QLatin1String("Quote"), Qt::CaseInsensitive))
        return QStringLiteral("quote");
    if (Kind.compare(QLatin1String("Statement"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("statement");
    return QStringLiteral("order");
}

} // namespace

void GetLinkedDocumentAttachments(const QString &Kind, const QString &LinkedTo, QString &Text)
{
    QStringList lines;
    for (const LinkedDocument &d : linkedDocuments(Kind, LinkedTo))
        lines << d.name + QLatin1Char('=') + d.file;
    Text = lines.join(QLatin1Char('\n'));
}

void PrintLinkedDocuments(const QString &Kind, const QString &LinkedTo, bool NoPrompt, bool OpenInstead)
{
    // The list is read before the question, so the user is not asked when nothing is linked. One
    // answer covers the whole list.
    const QList<LinkedDocument> documents = linkedDocuments(Kind, LinkedTo);
    if (documents.isEmpty())
        return;
    if (!NoPrompt) {
        const QString question =
            (OpenInstead ? kOpenLinkedQuestion : kPrintLinkedQuestion) + documentWord(Kind) + QLatin1Char('?');
        if (core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
            return;
    }
    for (const LinkedDocument &d : documents)
        core::OpenFileWithShell(d.file, OpenInstead ? QStringLiteral("OPEN") : QStringLiteral("PRINT"), true, false);
}

// --- links

bool GetEmailLinkSettings(const QString &Address, QString &FtpHost, QString &FtpUser, QString &FtpPass,
                          QString &HttpLink)
{
    // The table test comes before the lookups, and this early return is the one path that leaves
    // the outputs as they were. Further down, a search without a result empties all four.
    if (!core::TableExists(QStringLiteral("EMAILLINK")))
        return false;
    // The lookup returns the very column it searches by, so a non-empty answer means that the row
    // exists. The address's own row is tried only after "All Emails" has failed.
    QString key = QStringLiteral("All Emails");
    if (core::GetFieldValueByKey(QStringLiteral("EMAILLINK"), QStringLiteral("EMAILADDRESS"), key,
                                 QStringLiteral("EMAILADDRESS"))
            .isEmpty())
        key = Address.trimmed();
    const QString found = key.isEmpty() ? QString()
                                        : core::GetFieldValueByKey(QStringLiteral("EMAILLINK"),
                                                                   QStringLiteral("EMAILADDRESS"), key,
                                                                   QStringLiteral("EMAILADDRESS"));
    const auto column = [&](const char *name) {
        return found.isEmpty() ? QString()
                               : core::GetFieldValueByKey(QStringLiteral("EMAILLINK"), QString::fromLatin1(name),
                                                          found, QStringLiteral("EMAILADDRESS"));
    };
    FtpHost = column("FTPHOST");
    FtpUser = column("FTPUSER");
    FtpPass = column("FTPPASS");
    HttpLink = column("HTTPLINK");
    return !found.isEmpty();
}

void MakeUniqueUploadFileName(const QString &Folder, const QString &Extension, QString &Name)
{
    static const QString characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXY");
    QString folder = Folder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The 35 characters give bounded(35), an index from 0 to 34. Name is rebuilt from nothing on
    // each attempt, otherwise a clash would lengthen it. The dot is added here, so Extension must
    // come without one: "pdf", not ".pdf".
    do {
        Name.clear();
        for (int i = 0; i < 8; ++i)
            Name += characters.at(int(QRandomGenerator::system()->bounded(quint32(characters.size()))));
        Name += QLatin1Char('.') + Extension;
    } while (QFileInfo::exists(folder + Name));
}

QString OpenStoredPassword(const QString &Stored)
{
    if (Stored.isEmpty())
        return Stored;
    // A missing cipher is passed on to the caller, since returning Stored would then offer the
    // protected form as if it were the password. Its handler stands first so that the general one
    // cannot catch it.
    try {
        return core::DecryptString(Stored, 0);
    } catch (const core::CipherUnavailable &) {
        throw;
    } catch (const std::exception &) {
        // Kept in the clear before passwords were protected.
        return Stored;
    }
}

// --- sender and recipients

void GetOnBehalfSenderAddress(QString &Address)
{
    if (!core::GetSQLFieldAsBoolean(QStringLiteral("GENERALRULES"), QStringLiteral("EMAILREPORTONBEHALF")))
        return;
    const QString user = core::run().CurrentUserName;
    if (user.trimmed().isEmpty())
        return;
    const QVariant v = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select first 1 EMAILADDRESS from USERMASTER where USERNAME=:U"),
                                       {{QStringLiteral("U"), user}}, core::companyReadTransaction());
    const QString address = v.isNull() ? QString() : v.toString();
    if (!address.trimmed().isEmpty())
        Address = address;
}

void AddMapiAddressPrefix(QStringList &Recipients)
{
    const QString prefix = reportingSettings().EmailPrefix;
    if (prefix.trimmed().isEmpty())
        return;
    // The marker has to stay at the front, because SendEmailThroughClient later sorts the lines by
    // it. With the prefix "smtp:" the line "CC:sales" becomes "CC:smtp:sales", and "sales" becomes
    // "smtp:sales". The cuts of 3 and 4 are the lengths of the two markers.
    for (QString &line : Recipients) {
        if (line.startsWith(QLatin1String("CC:")))
            line = QStringLiteral("CC:") + prefix + line.mid(3);
        else if (line.startsWith(QLatin1String("BCC:")))
            line = QStringLiteral("BCC:") + prefix + line.mid(4);
        else
            line = prefix + line;
    }
}

void InsertTextIntoHtmlBody(const QString &Text, const QString &Html, bool AtEnd, QString &Result)
{
    const QString headEnd = QStringLiteral("</HEAD>");
    // The text is taken apart into lines without their line ends. A final newline would leave an
    // empty last element, which is dropped; Result is joined again with plain newlines.
    QStringList lines = Html.isEmpty() ? QStringList() : Html.split(QLatin1Char('\n'));
    if (Html.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).toUpper().contains(headEnd))
            continue;
        // The block can only go in between lines, so a head end that shares its line with other
        // markup is split off first. In "<HEAD></HEAD><BODY>" the mark is found at 6, the cut
        // falls at 13, and the line becomes "<HEAD></HEAD>" and "<BODY>". Only the first line with
        // a head end is treated.
        if (lines.at(i).trimmed().compare(headEnd, Qt::CaseInsensitive) != 0) {
            // A break after each "</HEAD>", its letters kept as written.
            QString kept;
            qsizetype from = 0;
            const QString upper = lines.at(i).toUpper();
            qsizetype at;
            while ((at = upper.indexOf(headEnd, from)) >= 0) {
                kept += lines.at(i).mid(from, at + headEnd.size() - from) + QLatin1Char('\n');
                from = at + headEnd.size();
            }
            kept += lines.at(i).mid(from);
            QStringList split = kept.split(QLatin1Char('\n'));
            if (kept.endsWith(QLatin1Char('\n')))
                split.removeLast();
            lines.removeAt(i);
            for (qsizetype k = 0; k < split.size(); ++k)
                lines.insert(i + k, split.at(k));
        }
        break;
    }
    // The position is worked out after the split, since the split changes the number of lines. A
    // value still at -1 means that no head end was found and nothing is inserted.
    qsizetype insertAt = -1;
    if (AtEnd) {
        insertAt = lines.size();
    } else {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).toUpper().contains(headEnd)) {
                insertAt = i + 1;
                break;
            }
    }
    if (insertAt < 0) {
        Result = lines.join(QLatin1Char('\n'));
        return;
    }
    QStringList block{QStringLiteral("<BODY>"), QStringLiteral("<PR>")};
    QStringList textLines = Text.isEmpty() ? QStringList() : QString(Text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (Text.endsWith(QLatin1Char('\n')))
        textLines.removeLast();
    // The break goes between lines only: "a" and "b" give "a", "<BR/>", "b", and a single line
    // gets none. An empty Text still yields the surrounding tags.
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (i > 0)
            block << QStringLiteral("<BR/>");
        block << textLines.at(i);
    }
    block << QStringLiteral("</PR>") << QStringLiteral("<BR/>") << QStringLiteral("</BODY>");
    for (qsizetype k = 0; k < block.size(); ++k)
        lines.insert(insertAt + k, block.at(k));
    Result = lines.join(QLatin1Char('\n'));
}

// --- the client road

bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                            const QString &SenderName, const QStringList &Recipients,
                            const QStringList &Attachments, bool RequestReceipt, bool ShowDialog)
{
    ReportingSettings &settings = reportingSettings();
    const QString client = settings.EmailClientType.trimmed();
    const bool outlook = client.compare(QLatin1String("Outlook"), Qt::CaseInsensitive) == 0;
    const bool other = client.isEmpty() || client.compare(QLatin1String("Other"), Qt::CaseInsensitive) == 0;
    if (!outlook && !other)
        return false;
    ComposedMail mail;
    mail.Subject = Subject;
    mail.Attachments = Attachments;
    mail.RequestReceipt = RequestReceipt;
    QStringList lines = Recipients;
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    // A caller's own sender, else the user on whose behalf the company
    // mails, else the company's default sender.
    QString sender = SenderAddress;
    if (sender.trimmed().isEmpty())
        GetOnBehalfSenderAddress(sender);
    mail.Sender = sender;
    bool show = ShowDialog;
    if (outlook) {
        // The automated client always shows its item.
        show = true;
        mail.Body = Body;
        mail.Html = core::IsHtmlMailBody(Body);
    } else {
        mail.Body = Body;
        mail.SenderName = SenderName;
        if (!lines.isEmpty()) {
            AddMapiAddressPrefix(lines);
        } else {
            // The placeholder holds no "@", which is how DeliverComposedMail recognises the mail
            // as unaddressed. The default "smtp:" is written to the shared settings, so later
            // calls of AddMapiAddressPrefix find it too.
            if (settings.EmailPrefix.trimmed().isEmpty())
                settings.EmailPrefix = QStringLiteral("smtp:");
            lines << settings.EmailPrefix + kRecipientNotAssigned;
        }
    }
    // A line "CC:smtp:x" leaves "smtp:x" in CC; the address type stays on here, and PlainAddress
    // takes it off before sending.
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("CC:"), Qt::CaseInsensitive))
            mail.CC << line.mid(3);
        else if (line.startsWith(QLatin1String("BCC:"), Qt::CaseInsensitive))
            mail.BCC << line.mid(4);
        else
            mail.To << line;
    }
    return DeliverComposedMail(mail, show);
}

} // namespace reporting
