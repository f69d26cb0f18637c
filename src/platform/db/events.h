#pragma once
// Database events (POST_EVENT) delivered on the thread that owns the alerter.
// Any number of names; the client takes at most 15 per block, so the names
// are queued in blocks of 15. Registration is repeated after a reconnect.

#include <QObject>
#include <QStringList>
#include <memory>

namespace db {

class Database;

class EventAlerter : public QObject {
    Q_OBJECT
public:
    explicit EventAlerter(Database *database, QObject *parent = nullptr);
    ~EventAlerter() override;

    void setEvents(const QStringList &names);
    QStringList events() const { return m_names; }
    void registerEvents();   // throws DbError
    void unregisterEvents();
    bool isRegistered() const { return m_registered; }

signals:
    // One per event name that fired, with how many times it was posted since
    // the last delivery.
    void eventAlert(const QString &name, int count);

private:
    struct Block;
    friend struct Block;
    // Runs on the alerter's thread when the engine answered a block.
    Q_INVOKABLE void handleFired(int blockId);
    void queue(Block *block);
    void requeue(Block *block); // a failure is logged; the block then waits
    void requeueLater(int blockId, int generation);
    void cancelBlock(Block *block);
    void deliver(const QString &name, int count);
    Database *m_database;
    QStringList m_names;
    bool m_registered = false;
    bool m_resume = false; // registered before the attachment went away
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_generation = 0; // counts the times the blocks were made
};

} // namespace db
