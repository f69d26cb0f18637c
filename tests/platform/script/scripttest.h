#pragma once
// What the engine tests share: a library with the few classes the corpus
// uses, the host declarations of registrations.txt as stubs, and running a
// body with its globals.

#include "platform/script/engine.h"

#include <QObject>
#include <QStringList>

namespace scripttest {

// A list of texts as scripts use one: Add, Count, Strings (the default
// indexed property), Values by name.
class TestList : public QObject {
    Q_OBJECT
public:
    QStringList items;
};

// A query that has no rows.
class TestQuery : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Eof READ eof)
public:
    bool eof() const { return true; }
    Q_INVOKABLE void next() {}
};

// A host object reached only through its QMetaObject.
class MetaThing : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Count READ count)
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    int count() const { return 7; }
    Q_INVOKABLE int twice(int n) const { return 2 * n; }
    Q_INVOKABLE QString join(const QString &a, const QString &b) const { return a + QLatin1Char('-') + b; }

private:
    QString m_caption;
};

// The library of the tests: the standard one and TStringList, TpFIBQuery,
// TMsgDlgType/TMsgDlgButtons. Built once, then frozen.
script::GlobalLibrary &library();

// Every declaration of registrations.txt, with a stub that writes each var
// argument's position into it and returns Unassigned.
void registerStubs(script::Engine &engine);

struct Outcome {
    script::RunResult result;
    QString text;  // "name=value" of the asked names, or the failure text
};

// "var <globals> begin\n<body>\nend." run on a fresh engine with the
// function F and the stubs; the values of the names asked for.
QString runBody(const QString &globals, const QString &body, const QStringList &names);

// The corpus's line of results: each global "name=value", or the failure.
QString corpusOut(script::Engine &engine, const script::RunResult &result);

} // namespace scripttest
