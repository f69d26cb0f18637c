/*
 * Binds the database layer to the Firebird client. Failures the client throws are turned by
 * makeError into a DbError with text, codes and SQL code, and guarded then hands that to
 * throwThroughHandler, which passes it to the database's error handler. Two per-thread records
 * accompany this path: a stack of the components at work and a count of handler pauses. The blob
 * functions at the end run whole inside guarded, so their failures take the same path.
 */
#include "fbapi.h"

#include "database.h"

#include <array>
#include <vector>
#include <ibase.h>

namespace db::fb {

Firebird::IMaster *master()
{
    // Fetched on the first call and kept. Initialisation of a local static is thread-safe, so the
    // first callers may race.
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    // Kept for the life of the process: the dispatcher is shared by every
    // attachment and releasing it at exit would race the engine's own
    // shutdown.
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Status::Status()
    : Firebird::ThrowStatusWrapper(master()->getStatus())
{
}

Status::~Status()
{
    // The wrapper only borrows the status it is given, so without this each Status would leak one.
    dispose();
}

DbError makeError(const Firebird::IStatus *status)
{
    if (!status)
        return DbError(ErrorKind::Other, QStringLiteral("unknown database error"));
    auto *s = const_cast<Firebird::IStatus *>(status);
    const ISC_STATUS *vector = s->getErrors();
    QStringList lines;
    QVector<qint64> codes;
    int sqlCode = 0;
    // A vector that starts with code 0 means success; it yields no text and falls through to the
    // unknown error below.
    if (vector && vector[0] == isc_arg_gds && vector[1] != 0) {
        char buffer[2048];
        // fb_interpret advances this cursor, so vector itself stays at the start for the code walk
        // and isc_sqlcode.
        const ISC_STATUS *p = vector;
        while (fb_interpret(buffer, sizeof buffer, &p) > 0)
            lines << QString::fromUtf8(buffer);
        for (const ISC_STATUS *q = vector; *q != isc_arg_end;) {
            const ISC_STATUS type = q[0];
            if (type == isc_arg_gds)
                codes << qint64(q[1]);
            // A counted string takes three slots (tag, length, pointer), other arguments two: for
            // gds, code, cstring, length, pointer, end, q goes 0, 2, 5. A wrong step would read a
            // value as a tag.
            q += (type == isc_arg_cstring) ? 3 : 2;
        }
        sqlCode = int(isc_sqlcode(vector));
    }
    if (lines.isEmpty())
        lines << QStringLiteral("unknown database error");
    return DbError(classifyGdsCodes(codes), lines.join(QLatin1Char('\n')), codes, sqlCode);
}

DbError makeError(const Firebird::FbException &e)
{
    return makeError(e.getStatus());
}

DbError clientError(ErrorKind kind, qint64 gdsCode, const QString &message)
{
    return DbError(kind, message, {gdsCode}, gdsCode ? int(isc_sqlcode(std::array<ISC_STATUS, 3>{isc_arg_gds, ISC_STATUS(gdsCode), isc_arg_end}.data())) : 0);
}

void reportIfLost(Database *database, const DbError &e)
{
    if (database && e.kind() == ErrorKind::LostConnection)
        database->reportLostConnection();
}

namespace {
thread_local std::vector<Sender> t_senders;
thread_local int t_pauses = 0;
} // namespace

SenderScope::SenderScope(const Query *query)
{
    t_senders.push_back(Sender{query, nullptr});
}

SenderScope::SenderScope(QObject *component)
{
    t_senders.push_back(Sender{nullptr, component});
}

SenderScope::~SenderScope()
{
    // Removes the last entry whichever it is, so scopes must end in reverse order on the thread
    // that opened them.
    t_senders.pop_back();
}

Sender currentSender()
{
    return t_senders.empty() ? Sender{} : t_senders.back();
}

HandlerPause::HandlerPause()
{
    // A count, not a flag, so an inner pause that ends leaves an outer one in force.
    ++t_pauses;
}

HandlerPause::~HandlerPause()
{
    --t_pauses;
}

bool HandlerPause::active()
{
    return t_pauses > 0;
}

void throwThroughHandler(Database *database, const DbError &e)
{
    if (!database)
        throw e;
    // This function is declared noreturn, so raiseError must leave by throwing.
    database->raiseError(e);
}

Xpb::Xpb(unsigned kind, const unsigned char *buffer, unsigned length)
{
    m_builder = util()->getXpbBuilder(&m_status, kind, buffer, length);
}

Xpb::~Xpb()
{
    if (m_builder)
        m_builder->dispose();
}

unsigned Xpb::length()
{
    return m_builder->getBufferLength(&m_status);
}

const unsigned char *Xpb::buffer()
{
    return m_builder->getBuffer(&m_status);
}

QByteArray readBlob(Database *database, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                    const ISC_QUAD &id)
{
    return guarded(database, [&] {
        Status st;
        ISC_QUAD blobId = id;
        Firebird::IBlob *blob = att->openBlob(&st, tra, &blobId, 0, nullptr);
        QByteArray data;
        try {
            // Ask for the total length first so the buffer grows once.
            const unsigned char items[] = {isc_info_blob_total_length};
            unsigned char info[32] = {};
            blob->getInfo(&st, sizeof items, items, sizeof info, info);
            // The reply is an item byte, a two-byte length, then the value at offset 3. Without it
            // the read still works, only without the reservation.
            if (info[0] == isc_info_blob_total_length) {
                const int len = isc_vax_integer(reinterpret_cast<const char *>(info + 1), 2);
                const int total = isc_vax_integer(reinterpret_cast<const char *>(info + 3), short(len));
                if (total > 0)
                    data.reserve(total);
            }
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                // Only the end of the blob stops the loop. A segment longer than the chunk arrives
                // in parts, each appended as it comes.
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    break;
                data.append(chunk, int(got));
            }
            blob->close(&st);
        } catch (...) {
            // A successful close gives up the reference itself, so release belongs only on the
            // failure path.
            blob->release();
            throw;
        }
        return data;
    });
}

ISC_QUAD writeBlob(Database *database, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   const QByteArray &data)
{
    return guarded(database, [&] {
        Status st;
        ISC_QUAD id{};
        Firebird::IBlob *blob = att->createBlob(&st, tra, &id, 0, nullptr);
        try {
            const int chunk = 32768;
            // 70000 bytes go out as 32768, 32768 and 4464. Empty data writes no segment but still
            // creates a blob with an id.
            for (int pos = 0; pos < data.size(); pos += chunk)
                blob->putSegment(&st, unsigned(qMin(chunk, int(data.size()) - pos)), data.constData() + pos);
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return id;
    });
}

} // namespace db::fb
