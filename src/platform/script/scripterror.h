#pragma once
// The errors of reading a script: a compile error carries its message and
// where it was found, as the editor puts its caret and the user reads it.

#include "syntaxtree.h"

#include <QString>
#include <exception>

namespace script {

class CompileError : public std::exception {
public:
    CompileError(QString message, Position pos)
        : m_message(std::move(message)), m_pos(std::move(pos)), m_utf8(text().toUtf8())
    {
    }

    const QString &message() const { return m_message; }
    const QString &unit() const { return m_pos.unit; }
    int line() const { return m_pos.line; }
    int column() const { return m_pos.column; }
    const Position &position() const { return m_pos; }
    // "3:12" in the main text, "Shared:3:12" inside the unit Shared.
    QString positionText() const
    {
        const QString lineColumn = QString::number(m_pos.line) + QLatin1Char(':') + QString::number(m_pos.column);
        return m_pos.unit.isEmpty() ? lineColumn : m_pos.unit + QLatin1Char(':') + lineColumn;
    }
    // The message and where: "';' expected at 3:3"; a fault of no place
    // (a compiled form that cannot be read) is its message alone.
    QString text() const { return m_pos.line ? m_message + QStringLiteral(" at ") + positionText() : m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    Position m_pos;
    QByteArray m_utf8;
};

// A host declaration text that cannot be read: "Invalid declaration: " and
// the text.
class DeclarationError : public std::exception {
public:
    explicit DeclarationError(const QString &declaration)
        : m_message(QStringLiteral("Invalid declaration: ") + declaration), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace script
