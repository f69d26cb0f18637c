#pragma once
// The query builder: the editor of a statement the user writes, with the
// database's tables and their fields to insert at the caret, keywords,
// operators and parameters, and the refusal of a statement that would
// change data.
//
// Run mode adds the selection criteria (named parameters with a field, an
// operator and a condition type) and the saved queries of QUERYMASTER:
// statement and criteria kept under a name through TfrmSaveQuery. Ok mode
// edits a statement and nothing more (a lookup that asks for a statement).

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TGrid;
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace common {

class TfrmSqlBuilder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSqlBuilder(QWidget *parent = nullptr);
    ~TfrmSqlBuilder() override;

    QListWidget *ListTables = nullptr;
    QListWidget *ListFields = nullptr;
    QPushButton *btnAddTable = nullptr;
    QPushButton *btnAddField = nullptr;
    QPlainTextEdit *memSQL = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOptions = nullptr;
    QMenu *mnuOptions = nullptr;
    QPushButton *btnQueryList = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnDelete = nullptr;
    // The small panel without caption: the tables again, system tables too.
    QFrame *pnlSystemTables = nullptr;
    QWidget *pnlConditions = nullptr;
    ui::TGrid *ConditionsGrid = nullptr;
    ui::TGridDBTableView *ConditionsView = nullptr;
    db::MemTable *tblConditions_ = nullptr;
    QPushButton *btnAddCondition = nullptr;
    QPushButton *btnSaveCondition = nullptr;
    QPushButton *btnCancelCondition = nullptr;
    QPushButton *btnDeleteCondition = nullptr;

    bool OkMode = true;
    // The name of the query last loaded from the list (empty for a new one).
    QString LoadedQueryName;
    // One line per criterion: display name, ";", field, operator, ":par"
    // and its number from 0, ";", the condition type.
    QStringList CriteriaList() const;
    // Inserts the text at the insertion point and moves past it.
    void insertText(const QString &text);
    // Lists the fields of the selected table.
    void listFields();
    // Lists the tables, with the system tables when asked.
    void listTables(bool withSystemTables);
    // Selects the table named after FROM in the statement.
    void selectStatementTable(const QString &sql);
    void btnQueryListClick();
    void btnSaveClick();
    void btnDeleteClick();
    void addParameterClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void runClick();
    void conditionButtonsChanged();
    int m_insertAt = 0;
    ui::ButtonEditorItem *m_typeEditor = nullptr;
};

// The message refusing a statement that changes data ("Update is not
// permitted", "Insert is not permitted", "Delete is not permitted"), or
// empty when the statement only reads. The words count when they begin the
// statement or stand between blanks, line breaks or tabs.
QString RefusedStatementMessage(const QString &Statement);

// The fields of a conditions table, defined before it opens: DisplayName
// (30), FieldName (50), Operator (5), LookupTable (50), all texts.
void AddConditionFields(db::MemTable &Table);
// One line per row of a conditions table (DisplayName, FieldName,
// Operator, LookupTable) in table order: the display name, ";", the field
// name, the operator, ":par" and the row's position from 0, ";", the
// lookup table. Lines is emptied first.
void ConditionsTableToLines(db::DataSet &Conditions, QStringList &Lines);
// The saved queries' pick list ("Select an SQL Query"): the chosen
// QUERYNAME, or empty when nothing was picked.
QString PickSavedQueryName();
// The statement and the conditions stream of a saved query; false when
// there is no query of that name.
bool ReadSavedQuery(const QString &Name, QString &Text, QByteArray &Conditions);

// Opens the builder on InitialText. True when the user confirmed a
// statement it accepts; Statement then holds the memo's text (else it is
// left as passed). Criteria, when given, is replaced by the criteria list.
bool ShowQueryBuilder(QString &Statement, QStringList *Criteria, bool OkMode, const QString &InitialText);

// "Save SQL Query" (SaveMode) or "Delete SQL Query": a new or an existing
// name of QUERYMASTER, each write in a transaction of its own.
class TfrmSaveQuery : public QDialog {
    Q_OBJECT
public:
    TfrmSaveQuery(const QString &Statement, const QByteArray *Criteria, bool SaveMode, const QString &QueryName,
                  QWidget *parent = nullptr);
    QRadioButton *rbNewQuery = nullptr;
    QLineEdit *edtQueryName = nullptr;
    QRadioButton *rbExistingQuery = nullptr;
    QComboBox *cbxQueryName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void okClick();
    QString m_statement;
    QByteArray m_criteria;
    bool m_hasCriteria = false;
    bool m_saveMode = true;
};

void ShowSaveQuery(const QString &Statement, const QByteArray *Criteria, bool SaveMode, const QString &QueryName);

} // namespace common
