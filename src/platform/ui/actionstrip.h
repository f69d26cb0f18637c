#pragma once
// The action strip of a screen: a column of buttons at the side of the
// window (or a row across its top), Close first, then the record buttons
// Add, Save, Cancel and Delete of the screen's action list, then the
// screen's own buttons. Every button but Close stands for an action: its
// caption is the action's, a click runs the action through its list (the
// list's hook first), and the button is enabled and shown exactly while
// the action is, so a screen enables its actions and never its buttons.
//
// The record actions take their states from a dataset: Add always, Save
// and Cancel while the dataset is being edited, Delete while it shows a
// record and nothing is pending (and only where the screen offers it).
// Screens on the declared framework get this from TScreenForm; a screen
// that lays itself out names its dataset with followDataSet.
//
//     auto *strip = new ui::TActionStrip(this);
//     strip->addCloseButton();
//     strip->addRecordButtons(MasterActions);
//     strip->addActionButton(acCopyUser);   // "btnCopyUser"
//     row->addWidget(strip);

#include <QPointer>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QPushButton;

namespace db {
class DataSet;
}

namespace ui {

class TAction;
class TActionList;

// A push button that stands for the action (see above), named Name.
QPushButton *actionButton(QWidget *parent, const QString &name, TAction *action);

// The states of the record actions of the list (acAdd, acSave, acCancel,
// acDelete, where present) for the dataset; deleteHere false keeps Delete
// off whatever the dataset holds (the page shown does not offer it).
void applyRecordActionStates(TActionList *actions, const db::DataSet *dataSet, bool deleteHere = true);

class TActionStrip : public QWidget {
    Q_OBJECT
public:
    explicit TActionStrip(QWidget *parent, Qt::Orientation orientation = Qt::Vertical,
                          const QString &name = QStringLiteral("pnlButtons"));

    Qt::Orientation orientation() const { return m_orientation; }

    // "Close": closes the strip's window.
    QPushButton *addCloseButton(const QString &name = QStringLiteral("btnClose"),
                                const QString &caption = QStringLiteral("Close"));
    // btnAdd, btnSave, btnCancel and btnDelete for the list's acAdd ...
    // acDelete, in that order; inside a panel of their own when Group
    // names one ("pnlDBButtons"). Returns them in that order (null for an
    // action the list lacks).
    QList<QPushButton *> addRecordButtons(TActionList *actions, const QString &group = QString());
    // A button for one of the screen's own actions; a blank name is "btn"
    // followed by the action's name without its "ac".
    QPushButton *addActionButton(TAction *action, const QString &name = QString());
    // A further widget of the strip after the buttons so far; trailing:
    // at the far end (a row's right-hand side).
    void addWidget(QWidget *widget, bool trailing = false);
    // A gap between groups of buttons.
    void addGap(int size = 8);
    // A box for buttons a screen adds later, at this place in the strip.
    QBoxLayout *addSection();

    QPushButton *button(const QString &name) const;

    // The record actions follow this dataset's states from now on (see
    // applyRecordActionStates); deleteHere asks, each time, whether the
    // screen offers Delete at the moment.
    void followDataSet(db::DataSet *dataSet, std::function<bool()> deleteHere = {});
    // Applies the followed dataset's states now.
    void applyStates();

private:
    void insert(QWidget *widget);
    Qt::Orientation m_orientation;
    QBoxLayout *m_layout = nullptr;
    int m_next = 0; // where the next button goes, before the stretch
    TActionList *m_recordActions = nullptr;
    QPointer<QObject> m_followed; // the db::DataSet
    std::function<bool()> m_deleteHere;
};

} // namespace ui
