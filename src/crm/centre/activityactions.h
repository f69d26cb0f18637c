#pragma once
// The commands of the "Operations Centre": new documents for the selected
// company, the priority notes and aged balances bars, follow-ups marked
// actioned, notes and tickets written from an activity, and a previewed
// activity's document opened or printed.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace crm {

class IActivityCentre;

// A history note made or unmade a priority note; false when there is no
// such note.
bool SetNotePriority(qint64 NoteId, bool Priority);

class TActivityActions : public QObject {
    Q_OBJECT
public:
    // The actions are children of the centre's form, named as the main
    // actions they stand in for (acSalesOrders ...), so that the main
    // dispatcher runs them while the centre is active.
    explicit TActivityActions(IActivityCentre &Centre);
    ~TActivityActions() override;

    // The document buttons of the top bar, in caption order ("New Sales
    // Order" ... "New Customer Asset"), then "New History Note".
    QList<QAction *> documentActions() const;
    // Give the document buttons their captions (the screen shows).
    void setDocumentCaptions();
    // Button visibility per company type; releases the priority and
    // balance buttons.
    void applyCompanyType(const QString &CompanyType);
    // Release the priority and balance buttons (the company changed).
    void releaseGroup();

    // The bar of "IMPORTANT: …" and "Display Priority Notes", and the
    // balances bar (seven buttons, their amounts, "Statement"); the centre
    // places them.
    QWidget *priorityBar() const;
    QWidget *balancesBar() const;
    // PRIORITYNOTES of the list: 1 "Display Priority Notes", 2–8 a
    // balance button, 0 none down.
    int priorityNotesValue() const;
    // ClearActivityList: the seven amounts back to 0.
    void resetBalances();
    // After each list opening: the priority count, the balances, the
    // company message line.
    void listOpened();

    // The company and company type a new document is for.
    QString GetCompanyForNewDocument();
    QString GetCompanyTypeForNewDocument() const;

    // List pop-up commands (the centre puts them in its pop-up menu and
    // shows or hides them per company type).
    QAction *acCreateNote = nullptr;
    QAction *acSetPriority = nullptr;
    QAction *acUpdateToActioned = nullptr;
    QAction *acCreateTicket = nullptr;
    // "Set Priority" shown for a history note, its caption by the note.
    void setPriorityState(bool Shown, bool IsPriority);

    // The preview toolbar's "Open" and "Print" for the current row's kind.
    void openActivity();
    void printActivity();

private:
    struct Private;
    Private *d;
};

} // namespace crm
