/*
 * Keeps a set of radio buttons and one dataset field in step. A button the user ticks goes through
 * the toggled handler into the field; the dataset's signals come back through showField, which
 * ticks the button whose word matches. The m_showing flag separates the two directions, so a tick
 * made by showField is not written back.
 */
#include "common/dbradiogroup.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace common {

TDBRadioGroup::TDBRadioGroup(const QString &Name, const QString &Title, const QStringList &Captions,
                             const QStringList &Values, QWidget *parent)
    : QGroupBox(Title, parent), m_values(Values)
{
    setObjectName(Name);
    auto *column = new QVBoxLayout(this);
    for (int i = 0; i < Captions.size(); ++i) {
        auto *b = new QRadioButton(Captions.at(i), this);
        b->setObjectName(Name + QString::number(i));
        column->addWidget(b);
        m_buttons << b;
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing a button also unticks the old one, which fires toggled with false; that
            // half is ignored.
            if (!on || m_showing || !m_dataSet)
                return;
            core::RunHandler([&] {
                EnsureDataSetEditing(*m_dataSet);
                m_dataSet->fieldByName(m_field).setValue(m_values.value(i));
            });
            // A refused change shows the stored word again.
            showField();
        });
    }
}

void TDBRadioGroup::setDataBinding(db::DataSet *DataSet, const QString &Field)
{
    m_dataSet = DataSet;
    m_field = Field;
    connect(DataSet, &db::DataSet::opened, this, [this] { showField(); });
    connect(DataSet, &db::DataSet::currentRowChanged, this, [this] { showField(); });
    connect(DataSet, &db::DataSet::stateChanged, this, [this] { showField(); });
    connect(DataSet, &db::DataSet::fieldChanged, this, [this](const QString &name) {
        if (name == m_field)
            showField();
    });
    // The dataset may be open before it is bound, with no signal left to come.
    showField();
}

QString TDBRadioGroup::value() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            return m_values.value(i);
    return QString();
}

void TDBRadioGroup::showField()
{
    m_showing = true;
    const bool any = m_dataSet && m_dataSet->isActive() && (m_dataSet->recNo() >= 0 || m_dataSet->isEditing());
    // The match is exact, letter case included. A stored word that is not in the list gives -1,
    // and no button is ticked.
    const int chosen = any ? m_values.indexOf(m_dataSet->fieldByName(m_field).asString()) : -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Exclusive buttons cannot all be unticked one by one.
        m_buttons.at(i)->setAutoExclusive(false);
        m_buttons.at(i)->setChecked(i == chosen);
        m_buttons.at(i)->setAutoExclusive(true);
    }
    setEnabled(any);
    m_showing = false;
}

} // namespace common
