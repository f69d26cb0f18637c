/*
 * Sends a ComposedMail through the company's outgoing server, either at once or after the user has
 * edited it in a window. DeliverComposedMail chooses the way: an unattended run never opens the
 * window, while an attended one opens it on request or when no usable recipient is given. Both
 * ways end in SendComposedMail, which filters the addresses, reads the server's row, checks the
 * attachments and calls the data module. It leaves telling the user about a failure to its caller.
 * The window keeps the mail it was given and lays its edited fields over it before sending.
 */
#include "reporting/frmcomposeemail.h"

#include "common/htmlmailview.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/startup.h"
#include "platform/db/query.h"
#include "reporting/emailroutines.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/runoutcome.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace reporting {

namespace {

// The address fields hold their addresses apart by ";" (or ",").
QStringList addressesOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

QStringList realAddresses(const QStringList &list)
{
    QStringList out;
    for (const QString &a : list)
        if (IsRealRecipient(a))
            out << PlainAddress(a);
    return out;
}

// The company's outgoing server: the defaults of the queue master.
struct OutgoingServer {
    QString host;
    int port = 25;
    QString from;
    QString user;
    QString storedPassword;
    bool ssl = false;
    bool tls = false;
};

OutgoingServer outgoingServer()
{
    OutgoingServer s;
    // Without a row the struct comes back with its defaults, and the empty host is what
    // SendComposedMail reads as no server set up. A port that is null, zero or negative leaves 25
    // in force. The password stays in its stored form until the send itself.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                               "DEFAULTUSESSL, DEFAULTUSETLS from QUEUEMASTER order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.execute();
    if (q.next()) {
        s.host = q.value(0).toString().trimmed();
        if (!q.value(1).isNull() && q.value(1).toInt() > 0)
            s.port = q.value(1).toInt();
        s.from = q.value(2).toString().trimmed();
        s.user = q.value(3).toString();
        s.storedPassword = q.value(4).toString();
        s.ssl = q.value(5).toInt() == 1;
        s.tls = q.value(6).toInt() == 1;
    }
    return s;
}

// A body written in HTML travels as an HTML part: one that is not a whole
// document yet is made one.
QString htmlDocument(const QString &body)
{
    if (body.toUpper().contains(QLatin1String("<HTML>")))
        return body;
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

// The file name a path ends in, whichever separator it was written with.
QString bareName(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// An HTML body being written. Its pictures are the message's own attached
// files, named in the body by their file name or their path; nothing else
// the body names is read (a reply carries HTML that came from outside).
class HtmlBodyEdit : public QTextEdit {
public:
    HtmlBodyEdit(const QStringList &attachments, QWidget *parent) : QTextEdit(parent), m_attachments(attachments) {}

    // Qt calls this for resources the document names. The base method is not called, which keeps
    // it from loading by the name itself. The name only selects among the attachments:
    // "C:/Temp/logo.png" in the body matches the attachment "D:/Mail/Logo.PNG" by its bare name,
    // and the file read is the attachment's. One that cannot be opened gives way to the next
    // match.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return common::RefusedResource(type);
        const QString source = name.isLocalFile() ? name.toLocalFile() : name.toString();
        const QString wanted = bareName(source.trimmed());
        for (const QString &file : m_attachments) {
            const QString f = file.trimmed();
            if (f.isEmpty() || (bareName(f).compare(wanted, Qt::CaseInsensitive) != 0
                                && f.compare(source.trimmed(), Qt::CaseInsensitive) != 0))
                continue;
            QFile picture(f);
            if (picture.open(QIODevice::ReadOnly))
                return picture.readAll();
        }
        return common::RefusedResource(type);
    }

private:
    QStringList m_attachments;
};

} // namespace

QString PlainAddress(const QString &Address)
{
    // The user's own prefix goes first, then one address type of letters and a colon. The pattern
    // asks for an "@" after the colon with no other colon between, so text without an "@" keeps
    // what stands before its colon.
    QString a = Address.trimmed();
    const QString prefix = reportingSettings().EmailPrefix.trimmed();
    if (!prefix.isEmpty() && a.startsWith(prefix, Qt::CaseInsensitive))
        a = a.mid(prefix.size()).trimmed();
    // An address type of the client ("smtp:", "SMTP:") is no part of the
    // address the server delivers to.
    static const QRegularExpression type(QStringLiteral("^[A-Za-z]+:(?=[^:]*@)"));
    a.remove(type);
    return a.trimmed();
}

bool IsRealRecipient(const QString &Address)
{
    const QString a = PlainAddress(Address);
    return a.contains(QLatin1Char('@')) && a.compare(kRecipientNotAssigned, Qt::CaseInsensitive) != 0;
}

// Error must point to a string, as the failure paths write to it without a test. Recipients are
// checked before the database is read, and one real address in any of the three lists is enough.
bool SendComposedMail(const ComposedMail &Mail, QString *Error)
{
    const QStringList to = realAddresses(Mail.To);
    const QStringList cc = realAddresses(Mail.CC);
    const QStringList bcc = realAddresses(Mail.BCC);
    if (to.isEmpty() && cc.isEmpty() && bcc.isEmpty()) {
        *Error = kNoRecipient;
        return false;
    }
    try {
        core::TdmModule *dm = core::dmModule();
        if (!dm)
            throw std::runtime_error("The company database is not open");
        const OutgoingServer server = outgoingServer();
        if (server.host.isEmpty()) {
            *Error = kNoOutgoingServer;
            return false;
        }
        const QString from = Mail.Sender.trimmed().isEmpty() ? server.from : PlainAddress(Mail.Sender);
        // Copies only: the first of them carries the message.
        const QString mainTo = to.isEmpty() ? QString() : to.join(QStringLiteral(", "));
        const QString body = Mail.Html ? htmlDocument(Mail.Body) : Mail.Body;
        QStringList files;
        for (const QString &f : Mail.Attachments)
            if (!f.trimmed().isEmpty())
                files << f.trimmed();
        // The files are checked before the send, so one missing attachment holds back the whole
        // message instead of letting it go out incomplete.
        for (const QString &f : files)
            if (!QFileInfo(f).isFile()) {
                *Error = QStringLiteral("The attachment %1 does not exist").arg(f);
                return false;
            }
        return dm->SendEmailMessage(server.host, from, mainTo, Mail.Subject, body, files.join(QLatin1Char(';')),
                                    cc.join(QStringLiteral(", ")), bcc.join(QStringLiteral(", ")), server.user,
                                    OpenStoredPassword(server.storedPassword), server.port, server.ssl, QString(),
                                    server.tls);
    } catch (const std::exception &e) {
        *Error = core::ExceptionText(e);
        if (Error->trimmed().isEmpty())
            *Error = QStringLiteral("the mail server gave no reason");
        return false;
    }
}

bool DeliverComposedMail(ComposedMail Mail, bool Show)
{
    const bool addressed = !realAddresses(Mail.To).isEmpty() || !realAddresses(Mail.CC).isEmpty()
                           || !realAddresses(Mail.BCC).isEmpty();
    // This comes before the window test and overrides Show, because SendEmailThroughClient sets it
    // for Outlook even in an unattended run.
    if (core::IsServiceSession()) {
        // Nobody can look at the window here.
        if (!addressed) {
            NoteOutputFailure(kUnattendedNoRecipient);
            core::AddOutputWarning(kUnattendedNoRecipient + QStringLiteral(" (") + Mail.Subject + QLatin1Char(')'));
            return false;
        }
        Show = false;
    }
    if (Show || !addressed) {
        // The window lives on the stack and exec() returns only when it is closed, so sent() can
        // still be read; it must not be set to delete itself on close. A failed attempt inside
        // keeps it open, and the result is true only after a successful send.
        TfrmComposeEmail window(Mail);
        window.exec();
        if (!window.sent())
            NoteOutputFailure(kMailWindowClosed);
        return window.sent();
    }
    QString error;
    if (SendComposedMail(Mail, &error))
        return true;
    TellOutputFailure(kMailNotSent + error);
    return false;
}

TfrmComposeEmail *OpenComposedMail(const ComposedMail &Mail)
{
    auto *window = new TfrmComposeEmail(Mail);
    // The constructor makes the window modal, so this has to be undone before show(). With
    // WA_DeleteOnClose the window frees itself on closing: the caller must not delete it
    // afterwards nor use the pointer from then on.
    window->setModal(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TfrmComposeEmail::TfrmComposeEmail(const ComposedMail &Mail, QWidget *parent) : QDialog(parent), m_mail(Mail)
{
    setObjectName(QStringLiteral("frmComposeEmail"));
    setWindowTitle(kComposeCaption);
    setModal(true);
    auto *form = new QFormLayout;
    auto line = [&](const char *name, const QString &label, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        return edit;
    };
    // Real addresses are shown without their prefix; anything else, such as the placeholder,
    // appears as it came, so that the user sees what to replace. The "; " is a separator that
    // addressesOf splits on again.
    const auto joined = [](const QStringList &list) {
        QStringList plain;
        for (const QString &a : list)
            plain << (IsRealRecipient(a) ? PlainAddress(a) : a.trimmed());
        return plain.join(QStringLiteral("; "));
    };
    edtTo = line("edtTo", QStringLiteral("To"), joined(Mail.To));
    edtCC = line("edtCC", QStringLiteral("CC"), joined(Mail.CC));
    edtBCC = line("edtBCC", QStringLiteral("BCC"), joined(Mail.BCC));
    edtSubject = line("edtSubject", QStringLiteral("Subject"), Mail.Subject);
    // The plain editor receives the body of HTML mails too, though hidden: mail() takes the text
    // from it when the HTML editor was not changed.
    memBody = new QPlainTextEdit(Mail.Body, this);
    memBody->setObjectName(QStringLiteral("memBody"));
    memHtmlBody = new HtmlBodyEdit(Mail.Attachments, this);
    memHtmlBody->setObjectName(QStringLiteral("memHtmlBody"));
    memHtmlBody->setAcceptRichText(true);
    if (Mail.Html) {
        memHtmlBody->setHtml(Mail.Body);
        // Untouched, the body travels exactly as it was handed over.
        memHtmlBody->document()->setModified(false);
        memBody->hide();
    } else {
        memHtmlBody->hide();
    }
    lstAttachments = new QListWidget(this);
    lstAttachments->setObjectName(QStringLiteral("lstAttachments"));
    lstAttachments->setMaximumHeight(80);
    for (const QString &f : Mail.Attachments) {
        auto *item = new QListWidgetItem(QFileInfo(f).fileName(), lstAttachments);
        item->setToolTip(f);
        item->setData(Qt::UserRole, f);
    }
    btnSend = new QPushButton(QStringLiteral("Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    // Buttons in a QDialog are auto-default, so Enter in an address field would press one.
    // Switching this off keeps a half-written mail from being sent that way.
    btnSend->setDefault(false);
    btnSend->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnSend, &QPushButton::clicked, this, &TfrmComposeEmail::sendClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(memBody, 1);
    layout->addWidget(memHtmlBody, 1);
    layout->addWidget(new QLabel(QStringLiteral("Attachments"), this));
    layout->addWidget(lstAttachments);
    layout->addLayout(buttons);
    resize(640, 480);
}

ComposedMail TfrmComposeEmail::mail() const
{
    // Starting from the mail as given keeps what the window does not edit, such as the sender and
    // the attachments. lstAttachments only displays and is not read back.
    ComposedMail m = m_mail;
    m.To = addressesOf(edtTo->text());
    m.CC = addressesOf(edtCC->text());
    m.BCC = addressesOf(edtBCC->text());
    m.Subject = edtSubject->text();
    // toHtml() writes a whole document with its own "<html>" tag, so htmlDocument does not wrap it
    // a second time.
    if (m.Html && memHtmlBody->document()->isModified())
        m.Body = memHtmlBody->toHtml();
    else
        m.Body = memBody->toPlainText();
    return m;
}

void TfrmComposeEmail::sendClicked()
{
    QString error;
    if (!SendComposedMail(mail(), &error)) {
        // The window stays for the user to mend the message or cancel it.
        NoteOutputFailure(kMailNotSent + error);
        core::ShowMessageDialog(kMailNotSent + error, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    // Set before accept(), which ends exec(); a cancel goes through reject() and does not get
    // here.
    m_sent = true;
    accept();
}

} // namespace reporting
