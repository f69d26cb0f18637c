#pragma once
// The objects of the classes unit: components with owners, lists of texts
// and streams. A list of texts is an interface over its lines, so that a
// control's items can be one too.

#include <QByteArray>
#include <QObject>
#include <QStringList>

namespace script::classlib {

// TStrings: the lines, however they are kept.
class ScriptStrings : public QObject {
    Q_OBJECT
public:
    virtual int count() const = 0;
    virtual QString at(int i) const = 0;
    virtual void setAt(int i, const QString &s) = 0;
    virtual void insertAt(int i, const QString &s) = 0;
    virtual void removeAt(int i) = 0;
    virtual void clearAll() = 0;
    virtual bool sorted() const { return false; }
    virtual bool caseSensitive() const { return false; }

    // Raises "List index out of bounds (i)" unless 0 <= i < limit.
    static void checkIndex(qint64 i, int limit);

    // Add on a sorted list goes to its place; the index it went to.
    int add(const QString &s);
    int indexOf(const QString &s) const;
    int indexOfName(const QString &name) const;
    QStringList lines() const;
    void setLines(const QStringList &lines);

    QString text() const;  // every line ended by CR LF
    void setText(const QString &text);
    QString delimitedText(QChar delimiter) const;
    void setDelimitedText(const QString &text, QChar delimiter);
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);

    QChar delimiter = QLatin1Char(',');
    QChar quoteChar = QLatin1Char('"');
};

// TStringList: its lines in memory, optionally kept sorted.
class ScriptStringList : public ScriptStrings {
    Q_OBJECT
public:
    int count() const override { return int(items.size()); }
    QString at(int i) const override { return items.at(i); }
    void setAt(int i, const QString &s) override;
    void insertAt(int i, const QString &s) override;
    void removeAt(int i) override { items.removeAt(i); }
    void clearAll() override { items.clear(); }
    bool sorted() const override { return m_sorted; }
    bool caseSensitive() const override { return m_caseSensitive; }
    void setSorted(bool s);
    void setCaseSensitive(bool s);
    void sort();

    QStringList items;

private:
    bool m_sorted = false;
    bool m_caseSensitive = false;
};

// TComponent: a name, a tag and an owner that frees it.
class ScriptComponent : public QObject {
    Q_OBJECT
public:
    qint64 tag = 0;
};

// TStream, TMemoryStream, TStringStream: bytes and a position. A stream
// the host hands in read-only (the web request's body) refuses writes.
class ScriptStream : public QObject {
    Q_OBJECT
public:
    ScriptStream() = default;
    explicit ScriptStream(QByteArray bytes, bool readOnly = false) : data(std::move(bytes)), m_readOnly(readOnly) {}

    QByteArray data;
    qint64 position = 0;

    bool readOnly() const { return m_readOnly; }
    void checkWritable() const;
    // From the position to the end, leaving the position at the end.
    QByteArray readRest();
    // At the position, growing the stream, the position after it.
    void write(const QByteArray &bytes);

private:
    bool m_readOnly = false;
};

class ScriptMemoryStream : public ScriptStream {
    Q_OBJECT
public:
    using ScriptStream::ScriptStream;
};

class ScriptStringStream : public ScriptStream {
    Q_OBJECT
public:
    using ScriptStream::ScriptStream;
};

// The stream a host hands to scripts read-only (WS_STREAM).
ScriptStream *makeReadOnlyStream(const QByteArray &bytes, QObject *parent = nullptr);

} // namespace script::classlib
