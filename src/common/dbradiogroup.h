#pragma once
// A group of radio buttons bound to a text field of a dataset, each button
// standing for one stored word (a kitset's sell-price method, a list's link
// and line numbering). Choosing a button puts the record in edit and
// stores its word; the buttons follow the record shown and every change of
// the field.

#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace db {
class DataSet;
}

namespace common {

class TDBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // Buttons are named Name + their position ("rbgListType0" …).
    TDBRadioGroup(const QString &Name, const QString &Title, const QStringList &Captions, const QStringList &Values,
                  QWidget *parent);
    void setDataBinding(db::DataSet *DataSet, const QString &Field);

    const QList<QRadioButton *> &buttons() const { return m_buttons; }
    // The word of the button chosen; blank for none.
    QString value() const;

private:
    void showField();
    QList<QRadioButton *> m_buttons;
    QStringList m_values;
    db::DataSet *m_dataSet = nullptr;
    QString m_field;
    bool m_showing = false;
};

} // namespace common
