#include "platform/net/mail.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <vmime/vmime.hpp>
#include <vmime/contentDispositionField.hpp>
#include <vmime/contentTypeField.hpp>
#include <vmime/platforms/posix/posixHandler.hpp>

#include <cctype>
#include <mutex>

namespace net {

TransferError::TransferError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

void checkServerAddress(const QString &host, int port)
{
    if (host.trimmed().isEmpty())
        throw TransferError(QStringLiteral("The server's host name (Host) is empty"));
    if (port < 1 || port > 65535)
        throw TransferError(QStringLiteral("The server's port (Port) must be from 1 to 65535, not %1").arg(port));
}

namespace {

// TLS 1.2 and 1.3 only, whatever the caller or the library would allow.
const char *const kTlsPriority = "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";
const char *const kSystemStore = "/etc/ssl/certs/ca-certificates.crt";

void initPlatform()
{
    static std::once_flag once;
    std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

std::string utf8(const QString &s)
{
    return s.toStdString();
}

QString fromUtf8(const std::string &s)
{
    return QString::fromStdString(s);
}

QString serverName(const MailServer &s)
{
    return QStringLiteral("%1:%2").arg(s.host).arg(s.port);
}

using X509List = std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>>;

// Every certificate of a PEM bundle.
void readPemBundle(const QString &path, X509List &into, bool mustExist)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (mustExist)
            throw TransferError(QStringLiteral("The CA file %1 cannot be read: %2").arg(path, f.errorString()));
        return;
    }
    const QByteArray all = f.readAll();
    const QByteArray begin("-----BEGIN CERTIFICATE-----");
    const QByteArray end("-----END CERTIFICATE-----");
    qsizetype from = 0;
    int found = 0;
    while ((from = all.indexOf(begin, from)) >= 0) {
        const qsizetype stop = all.indexOf(end, from);
        if (stop < 0)
            break;
        const QByteArray pem = all.mid(from, stop + end.size() - from) + '\n';
        from = stop + end.size();
        if (auto cert = vmime::security::cert::X509Certificate::import(
                reinterpret_cast<const vmime::byte_t *>(pem.constData()), size_t(pem.size()))) {
            into.push_back(cert);
            ++found;
        }
    }
    if (mustExist && found == 0)
        throw TransferError(QStringLiteral("The CA file %1 holds no certificate").arg(path));
}

vmime::shared_ptr<vmime::security::cert::certificateVerifier> verifierFor(const MailServer &s)
{
    X509List roots;
    readPemBundle(QString::fromLatin1(kSystemStore), roots, false);
    if (!s.caFile.trimmed().isEmpty())
        readPemBundle(s.caFile.trimmed(), roots, true);
    auto verifier = vmime::make_shared<vmime::security::cert::defaultCertificateVerifier>();
    verifier->setX509RootCAs(roots);
    return verifier;
}

vmime::shared_ptr<vmime::net::session> sessionFor()
{
    initPlatform();
    auto session = vmime::net::session::create();
    auto tls = vmime::make_shared<vmime::net::tls::TLSProperties>();
    tls->setCipherSuite(std::string(kTlsPriority));
    session->setTLSProperties(tls);
    return session;
}

// Keeps the last refusal the server said (an SMTP reply of code 400 or
// above, a POP3 "-ERR" reply), so that a failure can carry it.
class LastReply : public vmime::net::tracer {
public:
    LastReply(std::shared_ptr<std::string> into, bool pop3) : m_into(std::move(into)), m_pop3(pop3) {}
    void traceSend(const vmime::string &) override {}
    void traceReceive(const vmime::string &line) override
    {
        if (m_pop3) {
            if (line.rfind("-ERR", 0) == 0)
                *m_into = line;
            return;
        }
        if (line.size() >= 4 && (line[0] == '4' || line[0] == '5') && std::isdigit(static_cast<unsigned char>(line[1])) &&
            std::isdigit(static_cast<unsigned char>(line[2])) && (line[3] == ' ' || line[3] == '-'))
            *m_into = line;
    }

private:
    std::shared_ptr<std::string> m_into;
    bool m_pop3;
};

class LastReplyFactory : public vmime::net::tracerFactory {
public:
    explicit LastReplyFactory(bool pop3 = false) : m_pop3(pop3) {}
    std::shared_ptr<std::string> line = std::make_shared<std::string>();
    vmime::shared_ptr<vmime::net::tracer> create(vmime::shared_ptr<vmime::net::service>, const int) override
    {
        return vmime::make_shared<LastReply>(line, m_pop3);
    }

private:
    bool m_pop3;
};

// A server that answers nothing for a minute ends the session.
class MinuteTimeout : public vmime::net::timeoutHandler {
public:
    bool isTimeOut() override { return m_clock.hasExpired(60000); }
    void resetTimeOut() override { m_clock.restart(); }
    bool handleTimeOut() override { return false; }

private:
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

class MinuteTimeoutFactory : public vmime::net::timeoutHandlerFactory {
public:
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override { return vmime::make_shared<MinuteTimeout>(); }
};

void configure(vmime::net::service &service, const MailServer &s, bool sasl)
{
    service.setTimeoutHandlerFactory(vmime::make_shared<MinuteTimeoutFactory>());
    service.setProperty("auth.username", utf8(s.user));
    service.setProperty("auth.password", utf8(s.password));
    service.setProperty("server.address", utf8(s.host));
    service.setProperty("server.port", s.port);
    service.setProperty("options.sasl", sasl);
    service.setProperty("options.sasl.fallback", false);
    if (s.security == MailSecurity::StartTls) {
        service.setProperty("connection.tls", true);
        // Never on in the clear when the switch fails.
        service.setProperty("connection.tls.required", true);
    } else {
        service.setProperty("connection.tls", false);
    }
    if (s.security != MailSecurity::Plain)
        service.setCertificateVerifier(verifierFor(s));
}

// The text of a vmime failure: what went wrong, with the server's reply
// when there is one, naming the server.
[[noreturn]] void raise(const MailServer &s, const std::exception &e, const std::string &lastReply = {})
{
    QString text;
    if (dynamic_cast<const vmime::security::cert::certificateException *>(&e))
        text = QStringLiteral("The certificate of %1 was refused: %2").arg(serverName(s), fromUtf8(e.what()));
    else if (dynamic_cast<const vmime::exceptions::tls_exception *>(&e))
        text = QStringLiteral("No secure connection with %1: %2").arg(serverName(s), fromUtf8(e.what()));
    else {
        text = QStringLiteral("%1: %2").arg(serverName(s), fromUtf8(e.what()));
        if (auto *c = dynamic_cast<const vmime::exceptions::command_error *>(&e)) {
            if (!c->response().empty())
                text += QStringLiteral(" (%1)").arg(fromUtf8(c->response()).trimmed());
        } else if (auto *a = dynamic_cast<const vmime::exceptions::authentication_error *>(&e)) {
            if (!a->response().empty())
                text += QStringLiteral(" (%1)").arg(fromUtf8(a->response()).trimmed());
        }
    }
    if (!lastReply.empty() && !text.contains(fromUtf8(lastReply).trimmed()))
        text += QStringLiteral(" [%1]").arg(fromUtf8(lastReply).trimmed());
    throw TransferError(text);
}

void setField(vmime::header &header, const std::string &name, const std::string &value)
{
    header.removeAllFields(name);
    header.appendField(vmime::headerFieldFactory::getInstance()->create(name, value));
}

// Sets the part's body to the text, in UTF-8 and quoted-printable, under
// the content type given as text ("text/calendar; method=REQUEST"): its
// parameters are kept, the charset is ours.
void setText(vmime::bodyPart &part, const QString &text, const QString &type)
{
    const QStringList segments = type.split(QLatin1Char(';'));
    part.getBody()->setContents(vmime::make_shared<vmime::stringContentHandler>(utf8(text)),
                                vmime::mediaType(utf8(segments.first().trimmed())),
                                vmime::charset(vmime::charsets::UTF_8), vmime::encoding("quoted-printable"));
    auto field = vmime::dynamicCast<vmime::contentTypeField>(part.getHeader()->ContentType());
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QString name = segments[i].section(QLatin1Char('='), 0, 0).trimmed();
        QString value = segments[i].section(QLatin1Char('='), 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (name.isEmpty() || name.compare(QLatin1String("charset"), Qt::CaseInsensitive) == 0)
            continue;
        field->appendParameter(vmime::make_shared<vmime::parameter>(utf8(name), vmime::word(utf8(value))));
    }
}

vmime::shared_ptr<vmime::bodyPart> textPart(const QString &text, const QString &type)
{
    auto part = vmime::make_shared<vmime::bodyPart>();
    setText(*part, text, type);
    return part;
}

vmime::shared_ptr<vmime::bodyPart> filePart(const OutgoingMail::File &file)
{
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("%1 cannot be read: %2").arg(file.path, f.errorString()));
    const QByteArray data = f.readAll();
    const std::string name = utf8(file.path.section(QLatin1Char('/'), -1));
    auto part = vmime::make_shared<vmime::bodyPart>();
    part->getBody()->setContents(
        vmime::make_shared<vmime::stringContentHandler>(std::string(data.constData(), size_t(data.size()))),
        vmime::mediaType(utf8(file.contentType)), vmime::charset(), vmime::encoding("base64"));
    if (auto ct = vmime::dynamicCast<vmime::contentTypeField>(part->getHeader()->ContentType()))
        ct->appendParameter(vmime::make_shared<vmime::parameter>("name", vmime::word(name, vmime::charsets::UTF_8)));
    auto disposition =
        vmime::dynamicCast<vmime::contentDispositionField>(part->getHeader()->ContentDisposition());
    disposition->setValue(vmime::contentDisposition(vmime::contentDispositionTypes::ATTACHMENT));
    disposition->setFilename(vmime::word(name, vmime::charsets::UTF_8));
    return part;
}

vmime::addressList addresses(const QString &list)
{
    vmime::addressList parsed;
    parsed.parse(utf8(list));
    return parsed;
}

} // namespace

void sendMail(const MailServer &server, const OutgoingMail &mail)
{
    checkServerAddress(server.host, server.port);
    // Outlives the session, whose end takes the factory along.
    std::shared_ptr<std::string> lastRefusal;
    try {
        auto message = vmime::make_shared<vmime::message>();
        auto header = message->getHeader();
        header->From()->setValue(vmime::mailbox(utf8(mail.from)));
        const vmime::addressList to = addresses(mail.to), cc = addresses(mail.cc), bcc = addresses(mail.bcc);
        if (!to.isEmpty())
            header->To()->setValue(to);
        if (!cc.isEmpty())
            header->Cc()->setValue(cc);
        header->Subject()->setValue(vmime::text(utf8(mail.subject), vmime::charsets::UTF_8));
        header->Date()->setValue(vmime::datetime::now());
        header->MimeVersion()->setValue(std::string("1.0"));

        const QString type = mail.contentType.trimmed().isEmpty()
                                 ? (mail.htmlPart || !mail.attachments.isEmpty() ? QStringLiteral("multipart/mixed")
                                                                                 : QStringLiteral("text/plain"))
                                 : mail.contentType.trimmed();
        const QString messageType = mail.attachments.isEmpty() ? type : QStringLiteral("multipart/mixed");
        if (messageType.startsWith(QLatin1String("multipart/"), Qt::CaseInsensitive)) {
            setField(*header, vmime::fields::CONTENT_TYPE, utf8(messageType));
            auto body = message->getBody();
            if (mail.htmlPart)
                body->appendPart(textPart(mail.body, QStringLiteral("text/html")));
            else if (!mail.body.isEmpty())
                body->appendPart(textPart(mail.body, type.startsWith(QLatin1String("multipart/"), Qt::CaseInsensitive)
                                                         ? QStringLiteral("text/plain")
                                                         : type));
            for (const OutgoingMail::File &f : mail.attachments)
                body->appendPart(filePart(f));
        } else {
            setText(*message, mail.body, messageType);
        }

        vmime::mailboxList recipients;
        // Blind copies travel in the envelope only, never in the header.
        for (const vmime::addressList *l : {&to, &cc, &bcc}) {
            const auto boxes = l->toMailboxList();
            for (size_t i = 0; i < boxes->getMailboxCount(); ++i)
                recipients.appendMailbox(vmime::make_shared<vmime::mailbox>(*boxes->getMailboxAt(i)));
        }
        if (recipients.isEmpty())
            throw TransferError(QStringLiteral("The message has no recipient (Recipients)"));

        std::string data;
        vmime::utility::outputStreamStringAdapter out(data);
        message->generate(out);

        auto session = sessionFor();
        vmime::utility::url url("smtp", utf8(server.host), server.port);
        auto transport = session->getTransport(url);
        auto factory = vmime::make_shared<LastReplyFactory>();
        lastRefusal = factory->line;
        transport->setTracerFactory(factory);
        configure(*transport, server, true);
        transport->setProperty("options.need-authentication", !server.user.isEmpty());
        try {
            transport->connect();
            vmime::utility::inputStreamStringAdapter in(data);
            transport->send(vmime::mailbox(utf8(mail.from)), recipients, in, data.size());
        } catch (...) {
            try {
                if (transport->isConnected())
                    transport->disconnect();
            } catch (...) {
            }
            throw;
        }
        transport->disconnect();
    } catch (const TransferError &) {
        throw;
    } catch (const std::exception &e) {
        raise(server, e, lastRefusal ? *lastRefusal : std::string());
    }
}

// --- reading

namespace {

QString converted(const std::string &bytes, const vmime::charset &from)
{
    if (from.getName().empty() || from == vmime::charset(vmime::charsets::UTF_8) ||
        from == vmime::charset(vmime::charsets::US_ASCII))
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    std::string out;
    try {
        vmime::charset::convert(bytes, out, from, vmime::charset(vmime::charsets::UTF_8));
    } catch (const std::exception &) {
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

std::string decoded(const vmime::body &body)
{
    std::string bytes;
    vmime::utility::outputStreamStringAdapter out(bytes);
    body.getContents()->extract(out);
    return bytes;
}

QString fileNameOf(const vmime::header &header)
{
    if (auto d = header.findField<vmime::contentDispositionField>(vmime::fields::CONTENT_DISPOSITION))
        if (d->hasFilename()) {
            const QString name = fromUtf8(d->getFilename().getConvertedText(vmime::charsets::UTF_8));
            if (!name.trimmed().isEmpty())
                return name;
        }
    if (auto t = header.findField<vmime::contentTypeField>(vmime::fields::CONTENT_TYPE))
        if (auto p = t->findParameter("name"))
            return fromUtf8(p->getValue().getConvertedText(vmime::charsets::UTF_8));
    return {};
}

bool isAttachmentDisposition(const vmime::header &header)
{
    if (auto d = header.findField<vmime::contentDispositionField>(vmime::fields::CONTENT_DISPOSITION))
        if (auto v = d->getValue<vmime::contentDisposition>())
            return v->getName() == vmime::contentDispositionTypes::ATTACHMENT;
    return false;
}

void walk(const vmime::bodyPart &part, ReceivedMail &mail)
{
    const auto body = part.getBody();
    const auto header = part.getHeader();
    if (body->getPartCount() > 0) {
        for (size_t i = 0; i < body->getPartCount(); ++i)
            walk(*body->getPartAt(i), mail);
        return;
    }
    const bool hasType = header->hasField(vmime::fields::CONTENT_TYPE);
    const vmime::mediaType type = body->getContentType();
    const QString name = fileNameOf(*header);
    if (type.getType() == vmime::mediaTypes::TEXT && name.isEmpty() && !isAttachmentDisposition(*header)) {
        mail.textParts.append({converted(decoded(*body), body->getCharset()), hasType});
        return;
    }
    if (type.getType() == vmime::mediaTypes::MULTIPART)
        return;
    const std::string bytes = decoded(*body);
    mail.attachments.append({name, QByteArray(bytes.data(), qsizetype(bytes.size()))});
}

QList<MailAddress> addressesOf(const vmime::header &header, const std::string &field)
{
    QList<MailAddress> list;
    if (!header.hasField(field))
        return list;
    auto value = header.findField(field)->getValue<vmime::addressList>();
    if (!value)
        return list;
    const auto boxes = value->toMailboxList();
    for (size_t i = 0; i < boxes->getMailboxCount(); ++i) {
        const auto box = boxes->getMailboxAt(i);
        list.append({fromUtf8(box->getName().getConvertedText(vmime::charsets::UTF_8)),
                     fromUtf8(box->getEmail().toString())});
    }
    return list;
}

ReceivedMail parsed(const std::string &raw)
{
    vmime::message message;
    message.parse(raw);
    ReceivedMail mail;
    const auto header = message.getHeader();
    if (header->hasField(vmime::fields::FROM))
        if (auto box = header->From()->getValue<vmime::mailbox>()) {
            mail.from.name = fromUtf8(box->getName().getConvertedText(vmime::charsets::UTF_8));
            mail.from.address = fromUtf8(box->getEmail().toString());
        }
    mail.to = addressesOf(*header, vmime::fields::TO);
    mail.cc = addressesOf(*header, vmime::fields::CC);
    mail.bcc = addressesOf(*header, vmime::fields::BCC);
    if (header->hasField(vmime::fields::SUBJECT))
        if (auto subject = header->Subject()->getValue<vmime::text>())
            mail.subject = fromUtf8(subject->getConvertedText(vmime::charsets::UTF_8));
    if (header->hasField(vmime::fields::DATE))
        if (auto date = header->Date()->getValue<vmime::datetime>()) {
            const QDateTime at(QDate(date->getYear(), date->getMonth(), date->getDay()),
                               QTime(date->getHour(), date->getMinute(), date->getSecond()),
                               QTimeZone(date->getZone() * 60));
            if (at.isValid())
                mail.date = at.toLocalTime();
        }
    mail.header = fromUtf8(header->generate());
    walk(message, mail);
    return mail;
}

} // namespace

struct Mailbox::Impl {
    Protocol protocol;
    MailServer server;
    vmime::shared_ptr<vmime::net::session> session;
    vmime::shared_ptr<vmime::net::store> store;
    vmime::shared_ptr<vmime::net::folder> folder;
    std::vector<vmime::shared_ptr<vmime::net::message>> messages;
    int count = 0;
    // The server's last refusal (POP3), carried by a failure.
    std::shared_ptr<std::string> lastReply = std::make_shared<std::string>();

    template <typename F> auto guarded(F &&f) -> decltype(f())
    {
        // Only a refusal of this call's own commands.
        lastReply->clear();
        try {
            return f();
        } catch (const TransferError &) {
            throw;
        } catch (const std::exception &e) {
            raise(server, e, *lastReply);
        }
    }
};

Mailbox::Mailbox(Protocol protocol, const MailServer &server) : d(std::make_unique<Impl>())
{
    d->protocol = protocol;
    d->server = server;
}

Mailbox::~Mailbox()
{
    try {
        if (d->store && d->store->isConnected())
            d->store->disconnect();
    } catch (...) {
    }
}

void Mailbox::connect()
{
    checkServerAddress(d->server.host, d->server.port);
    d->guarded([&] {
        d->session = sessionFor();
        const bool secure = d->server.security == MailSecurity::Implicit;
        const std::string scheme = d->protocol == Protocol::Pop3 ? (secure ? "pop3s" : "pop3")
                                                                 : (secure ? "imaps" : "imap");
        d->store = d->session->getStore(vmime::utility::url(scheme, utf8(d->server.host), d->server.port));
        configure(*d->store, d->server, d->protocol == Protocol::Imap && d->server.sasl);
        if (d->protocol == Protocol::Pop3) {
            d->store->setProperty("options.apop", false);
            auto factory = vmime::make_shared<LastReplyFactory>(true);
            d->lastReply = factory->line;
            d->store->setTracerFactory(factory);
        }
        d->store->connect();
    });
}

bool Mailbox::open(const QString &name)
{
    vmime::net::folder::path path;
    for (const QString &segment : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path /= vmime::net::folder::path::component(utf8(segment));
    try {
        d->folder = d->store->getFolder(path);
        d->folder->open(vmime::net::folder::MODE_READ_WRITE);
    } catch (const vmime::exception &) {
        d->folder.reset();
        return false;
    }
    return d->guarded([&] {
        d->count = int(d->folder->getMessageCount());
        if (d->protocol == Protocol::Imap && d->count > 0) {
            // The list of the selected mailbox, with each message's UID.
            d->messages = d->folder->getMessages(vmime::net::messageSet::byNumber(1, size_t(d->count)));
            d->folder->fetchMessages(d->messages, vmime::net::fetchAttributes::UID);
        }
        return true;
    });
}

int Mailbox::count() const
{
    return d->count;
}

ReceivedMail Mailbox::fetch(int number)
{
    return d->guarded([&] {
        auto message = d->protocol == Protocol::Imap ? d->messages.at(size_t(number - 1))
                                                     : d->folder->getMessage(size_t(number));
        std::string raw;
        vmime::utility::outputStreamStringAdapter out(raw);
        message->extract(out);
        return parsed(raw);
    });
}

void Mailbox::remove(int number)
{
    d->guarded([&] {
        if (d->protocol == Protocol::Imap) {
            const vmime::net::message::uid uid = d->messages.at(size_t(number - 1))->getUID();
            d->folder->deleteMessages(vmime::net::messageSet::byUID(uid));
            d->folder->expunge();
        } else {
            d->folder->deleteMessages(vmime::net::messageSet::byNumber(size_t(number)));
        }
    });
}

void Mailbox::close()
{
    d->guarded([&] {
        if (d->folder && d->folder->isOpen())
            d->folder->close(true);
        d->folder.reset();
        if (d->store && d->store->isConnected())
            d->store->disconnect();
    });
}

} // namespace net
