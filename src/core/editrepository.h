#pragma once
// The edit repository: named editor definitions that screens bind to by
// name. For now it holds the drop-down editors whose items are the allowed
// values of a database domain (tag 4000, named after the domain); the other
// editors and their shared behaviour join it with the screens.

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

struct RepositoryComboEditor {
    QString name;
    int tag = 0;
    QStringList items;
};

class EditRepository {
public:
    // The editors of the system, in their order.
    EditRepository();

    QList<RepositoryComboEditor> &comboEditors() { return m_combos; }
    const QList<RepositoryComboEditor> &comboEditors() const { return m_combos; }
    RepositoryComboEditor *findCombo(const QString &name);
    void addCombo(const RepositoryComboEditor &editor) { m_combos << editor; }

    // Tag of the editors whose items come from the domain they are named after.
    static constexpr int DomainTag = 4000;

private:
    QList<RepositoryComboEditor> m_combos;
};

} // namespace core
