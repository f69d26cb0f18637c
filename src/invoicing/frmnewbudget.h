#pragma once
// "New Budget": a budget from scratch (only its name goes back), a copy of
// another with a factor, or one generated from the history of a previous
// year or of a run of past days. Copies and generated budgets are written
// by the database.

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace db {
class MemTable;
}

namespace invoicing {

class TfrmNewBudget : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewBudget(QWidget *parent = nullptr);

    // "Create": the record posted, then the checks of the choice; false
    // (the dialog open, what was typed kept) on a refusal.
    bool btnCreateClick();
    QString createdName() const { return m_name; }
    bool fromScratch() const { return rbScratch && m_scratch; }

    db::MemTable *tblNewBudget_ = nullptr;
    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QRadioButton *rbHistory = nullptr;
    QRadioButton *rbPreviousYear = nullptr;
    QRadioButton *rbMonthlyAverage = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void choiceChanged();
    QString text(const char *Field) const;
    QString m_name;
    bool m_scratch = true;
};

// Modal "New Budget": true when Create succeeded, with the name to go to
// or to create and whether it is to be made from scratch.
bool ShowNewBudget(QString &Name, bool &FromScratch);

} // namespace invoicing
