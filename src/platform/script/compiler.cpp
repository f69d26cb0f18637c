#include "compiler.h"

#include "parser.h"

#include <QStringList>

namespace script {

namespace {

class UnitLoader {
public:
    UnitLoader(const UnitSource &source, Program &program) : m_source(source), m_program(program) {}

    // The units a text names, each loaded before the text that names it.
    void loadUses(const std::vector<Name> &uses)
    {
        for (const Name &name : uses) {
            const QString key = name.text.trimmed().toLower();
            if (m_loading.contains(key))
                throw CompileError(QStringLiteral("Circular unit reference: '%1'").arg(name.text), name.pos);
            if (m_loaded.contains(key))
                continue;
            if (m_loading.size() >= kMaxNesting)
                throw CompileError(QStringLiteral("Nesting too deep"), name.pos);
            const QString text = m_source ? m_source(name.text) : QString();
            Module unit = parseModule(text, name.text, true);
            m_loading.append(key);
            loadUses(unit.uses);
            m_loading.removeLast();
            m_loaded.append(key);
            m_program.units.push_back(std::move(unit));
        }
    }

private:
    const UnitSource &m_source;
    Program &m_program;
    QStringList m_loading;  // the units whose own units are being loaded
    QStringList m_loaded;
};

} // namespace

Program compile(const QString &text, const UnitSource &unitSource)
{
    Program program;
    program.main = parseModule(text);
    UnitLoader(unitSource, program).loadUses(program.main.uses);
    return program;
}

std::optional<CompileError> checkSyntax(const QString &text, const UnitSource &unitSource)
{
    try {
        compile(text, unitSource);
    } catch (const CompileError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace script
