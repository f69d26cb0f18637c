#include "events.h"

#include "database.h"
#include "fbapi.h"

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <ibase.h>
#include <mutex>

namespace db {

// A named namespace, not a file-local one: EventAlerter::Block holds an
// EventSink, and a class of the library must not hold a file-local type.
namespace eventsdetail {

constexpr int kNamesPerBlock = 15; // the most one event block holds

// Receives the engine's calls on its own thread. Reference counted, since
// the engine may still hold it for a moment after we cancel.
class EventSink final : public Firebird::IEventCallbackImpl<EventSink, Firebird::ThrowStatusWrapper> {
public:
    EventSink(EventAlerter *alerter, int blockId, unsigned length)
        : m_alerter(alerter)
        , m_blockId(blockId)
        , m_buffer(length, 0)
    {
    }

    void addRef() override { ++m_refs; }
    int release() override
    {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }

    void eventCallbackFunction(unsigned length, const unsigned char *events) override
    {
        // Under the lock, so that once deactivate() returns nothing more is
        // posted; a posted call dies with its alerter.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The client also calls back, with nothing, when a finished request
        // is released or cancelled: that is no answer of the server, and
        // taking it for one would ask again at once, for ever.
        if (!m_active || !events || !length)
            return;
        std::memcpy(m_buffer.data(), events, qMin<size_t>(length, m_buffer.size()));
        m_fired = true;
        QMetaObject::invokeMethod(m_alerter, "handleFired", Qt::QueuedConnection, Q_ARG(int, m_blockId));
    }

    // Copies the counts the engine delivered; false when nothing arrived.
    bool take(unsigned char *result, size_t length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_fired)
            return false;
        m_fired = false;
        std::memcpy(result, m_buffer.data(), qMin(length, m_buffer.size()));
        return true;
    }

    void deactivate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active = false;
    }

private:
    ~EventSink() override = default;
    EventAlerter *m_alerter;
    int m_blockId;
    std::atomic<int> m_refs{1};
    std::mutex m_mutex;
    std::vector<unsigned char> m_buffer;
    bool m_fired = false;
    bool m_active = true;
};

} // namespace eventsdetail
using namespace eventsdetail;

struct EventAlerter::Block {
    int id = 0;
    QStringList names;
    QList<QByteArray> utf8Names;
    ISC_UCHAR *eventBuffer = nullptr;
    ISC_UCHAR *resultBuffer = nullptr;
    unsigned length = 0;
    EventSink *sink = nullptr;
    Firebird::IEvents *events = nullptr;
    // Requests that were answered. The remote client reuses an answered
    // request's slot for the next request, and releasing the answered one
    // cancels whatever request holds that slot by then (another block's,
    // say): they are released only once this block's listening ends.
    std::vector<Firebird::IEvents *> answered;
    bool primed = false; // the first delivery only reports the current counts
    int idleAnswers = 0; // answers in a row that changed no count

    void releaseAll()
    {
        fb::releaseAndClear(events);
        for (Firebird::IEvents *e : answered)
            e->release();
        answered.clear();
    }

    ~Block()
    {
        for (Firebird::IEvents *e : answered)
            e->release();
        if (sink) {
            sink->deactivate();
            sink->release();
        }
        if (eventBuffer)
            isc_free(reinterpret_cast<ISC_SCHAR *>(eventBuffer));
        if (resultBuffer)
            isc_free(reinterpret_cast<ISC_SCHAR *>(resultBuffer));
    }
};

EventAlerter::EventAlerter(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    if (m_database) {
        connect(m_database, &QObject::destroyed, this, [this] {
            for (auto &b : m_blocks)
                b->releaseAll();
            m_blocks.clear();
            m_registered = m_resume = false;
            m_database = nullptr;
        });
        // Registrations end with the attachment and come back with a new one.
        connect(m_database, &Database::beforeDisconnect, this, [this] {
            const bool wanted = m_registered || m_resume;
            unregisterEvents();
            m_resume = wanted;
        });
        connect(m_database, &Database::connectionLost, this, [this] {
            const bool wanted = m_registered || m_resume;
            for (auto &b : m_blocks)
                b->releaseAll();
            m_blocks.clear();
            m_registered = false;
            m_resume = wanted;
        });
        auto resume = [this] {
            if (m_resume && !m_registered) {
                try {
                    fb::HandlerPause pause;
                    registerEvents();
                } catch (const DbError &e) {
                    qWarning("event registration after reconnect failed: %s", qPrintable(e.message()));
                }
            }
        };
        connect(m_database, &Database::reconnected, this, resume);
        connect(m_database, &Database::afterConnect, this, resume);
    }
}

EventAlerter::~EventAlerter()
{
    unregisterEvents();
}

void EventAlerter::setEvents(const QStringList &names)
{
    const bool wasRegistered = m_registered;
    if (wasRegistered)
        unregisterEvents();
    m_names.clear();
    for (const QString &n : names)
        if (!n.trimmed().isEmpty() && !m_names.contains(n.trimmed()))
            m_names << n.trimmed();
    if (wasRegistered)
        registerEvents();
}

void EventAlerter::registerEvents()
{
    if (m_registered)
        return;
    if (!m_database || !m_database->isConnected())
        throw UsageError(QStringLiteral("Events cannot be registered: the database is not connected"));
    m_blocks.clear();
    ++m_generation;
    try {
        for (int first = 0; first < m_names.size(); first += kNamesPerBlock) {
            auto block = std::make_unique<Block>();
            block->id = int(m_blocks.size());
            block->names = m_names.mid(first, kNamesPerBlock);
            ISC_SCHAR *pointers[kNamesPerBlock] = {};
            for (const QString &n : std::as_const(block->names))
                block->utf8Names << n.toUtf8();
            for (int i = 0; i < block->utf8Names.size(); ++i)
                pointers[i] = block->utf8Names[i].data();
            ISC_UCHAR *eventBuffer = nullptr;
            ISC_UCHAR *resultBuffer = nullptr;
            // The client takes the names as variable arguments and reads only
            // as many as the count says; the unused ones are null.
            block->length = unsigned(isc_event_block(
                &eventBuffer, &resultBuffer, ISC_USHORT(block->names.size()), pointers[0], pointers[1],
                pointers[2], pointers[3], pointers[4], pointers[5], pointers[6], pointers[7], pointers[8],
                pointers[9], pointers[10], pointers[11], pointers[12], pointers[13], pointers[14]));
            block->eventBuffer = eventBuffer;
            block->resultBuffer = resultBuffer;
            block->sink = new EventSink(this, block->id, block->length);
            Block *raw = block.get();
            m_blocks.push_back(std::move(block));
            queue(raw);
        }
    } catch (...) {
        for (auto &b : m_blocks)
            cancelBlock(b.get());
        m_blocks.clear();
        throw;
    }
    m_registered = true;
    m_resume = false;
}

void EventAlerter::queue(Block *b)
{
    Firebird::IAttachment *att = m_database->attachment();
    fb::guarded(m_database, [&] {
        fb::Status st;
        b->events = att->queEvents(&st, b->sink, b->length, b->eventBuffer);
    });
}

void EventAlerter::cancelBlock(Block *b)
{
    if (!b->events)
        return;
    b->sink->deactivate();
    if (m_database && m_database->isConnected()) {
        try {
            fb::Status st;
            b->events->cancel(&st); // releases on success
            b->events = nullptr;
        } catch (const Firebird::FbException &) {
        }
    }
    fb::releaseAndClear(b->events);
}

void EventAlerter::unregisterEvents()
{
    for (auto &b : m_blocks)
        cancelBlock(b.get());
    m_blocks.clear();
    m_registered = false;
    m_resume = false;
}

void EventAlerter::handleFired(int blockId)
{
    if (!m_registered || blockId < 0 || blockId >= int(m_blocks.size()))
        return;
    Block *b = m_blocks[size_t(blockId)].get();
    if (!b->sink->take(b->resultBuffer, b->length))
        return;
    ISC_ULONG counts[kNamesPerBlock] = {};
    // Counts since the previous delivery; the buffers then hold the new
    // totals for the next request.
    isc_event_counts(counts, short(b->length), b->eventBuffer, b->resultBuffer);
    // The engine answers every new request at once with the current totals;
    // the first answer is only that.
    const bool report = b->primed;
    b->primed = true;
    bool changed = false;
    for (int i = 0; i < b->names.size(); ++i)
        changed = changed || counts[i] > 0;
    // A failed request below reports the connection lost, which drops every
    // block, this one too: nothing of it is used after the request.
    const QStringList names = b->names;
    // The request that fired is finished: ask again before telling anyone,
    // so an event posted meanwhile is not missed.
    b->answered.push_back(std::exchange(b->events, nullptr));
    if (report && !changed) {
        // An answer that changed no count is not what a waiting request
        // gives: whatever made it, asking again at once could repeat it as
        // fast as the server answers. Ask again after a pause instead,
        // longer each time it repeats.
        b->idleAnswers = qMin(b->idleAnswers + 1, 10);
        const int pauseMs = qMin(1000, 50 << (b->idleAnswers - 1));
        const int id = b->id;
        const int generation = m_generation;
        QTimer::singleShot(pauseMs, this, [this, id, generation] { requeueLater(id, generation); });
        return;
    }
    b->idleAnswers = 0;
    requeue(b);
    if (!report)
        return;
    for (int i = 0; i < names.size(); ++i)
        if (counts[i] > 0)
            deliver(names.at(i), int(counts[i]));
}

void EventAlerter::requeue(Block *b)
{
    if (!m_database || !m_database->isConnected())
        return;
    try {
        fb::HandlerPause pause;
        queue(b);
    } catch (const DbError &e) {
        qWarning("events could not be queued again: %s", qPrintable(e.message()));
    }
}

void EventAlerter::requeueLater(int blockId, int generation)
{
    // The blocks may have been made anew (a reconnect, other names) meanwhile.
    if (generation != m_generation || !m_registered || blockId < 0 || blockId >= int(m_blocks.size()))
        return;
    Block *b = m_blocks[size_t(blockId)].get();
    if (!b->events)
        requeue(b);
}

void EventAlerter::deliver(const QString &name, int count)
{
    emit eventAlert(name, count);
}

} // namespace db
