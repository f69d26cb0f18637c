#pragma once
// "Run Email Query": runs a stored e-mail query for one key value and opens
// the message it makes (subject and body) in the user's mail program, for
// the user to complete and send. The kind of key the query takes chooses
// the box the key is typed into.

#include <QDialog>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui {
class TButtonEdit;
}

namespace setup {

// The message a query makes for a key.
struct EmailQueryMessage {
    QString Subject;
    QString Body;
};
// Runs RETURN_EMAILSQL in a transaction of its own, committed; a database
// error (no such query, a key the query cannot use) is raised.
EmailQueryMessage RunEmailQuery(const QString &QueryName, const QString &Condition);

class TfrmRunEmailQuery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRunEmailQuery(QWidget *parent = nullptr);

    // Shows the one key box LOOKUPINDEX names (none for others).
    void ShowKeyBox(int LookupIndex);
    // The shown box's value as text (empty when none shows).
    QString KeyText() const;
    // "Create Email": the message of the query for the key, handed to the
    // mail program; the dialog stays open.
    void btnCreateEmailClick();

    ui::TButtonEdit *edtQueryName = nullptr;
    ui::TButtonEdit *edtKeyLookup = nullptr; // 1000 to 1999
    QLineEdit *edtKeyText = nullptr;         // 2001
    QDateEdit *dteKeyDate = nullptr;         // 2002
    QLineEdit *edtKeyNumber = nullptr;       // 2004
    QDoubleSpinBox *edtKeyCurrency = nullptr; // 2005
    QSpinBox *spnKeyInteger = nullptr;       // 2006
    QPushButton *btnCreateEmail = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void queryChosen();
    QString m_query;
};

// Opens the dialog modally.
void ShowRunEmailQuery();

} // namespace setup
