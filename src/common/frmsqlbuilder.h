#pragma once
// The query builder: the editor of a statement the user writes, with the
// database's tables and their fields to insert at the caret. It refuses a
// statement that would change data.
//
// Ok mode edits a statement and nothing more (a lookup that asks for a
// statement). The full Run mode with selection criteria and the saved
// queries of QUERYMASTER is not offered yet: Run mode edits the statement
// the same way, under a "Run" button.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace common {

class TfrmSqlBuilder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSqlBuilder(QWidget *parent = nullptr);

    QListWidget *ListTables = nullptr;
    QListWidget *ListFields = nullptr;
    QPushButton *btnAddTable = nullptr;
    QPushButton *btnAddField = nullptr;
    QPlainTextEdit *memSQL = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnCancel = nullptr;
    QWidget *pnlConditions = nullptr;

    bool OkMode = true;
    // Inserts the text at the insertion point and moves past it.
    void insertText(const QString &text);
    // Lists the fields of the selected table.
    void listFields();
    // Selects the table named after FROM in the statement.
    void selectStatementTable(const QString &sql);

private:
    void runClick();
    int m_insertAt = 0;
};

// The message refusing a statement that changes data ("Update is not
// permitted", "Insert is not permitted", "Delete is not permitted"), or
// empty when the statement only reads.
QString RefusedStatementMessage(const QString &Statement);

// Opens the builder on InitialText. True when the user confirmed a
// statement it accepts; Statement then holds the memo's text (else it is
// left as passed). Criteria, when given, is emptied (no criteria yet).
bool ShowQueryBuilder(QString &Statement, QStringList *Criteria, bool OkMode, const QString &InitialText);

} // namespace common
