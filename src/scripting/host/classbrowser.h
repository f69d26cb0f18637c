#pragma once
// What a script can call, as the rules-script writer browses it: one row per
// member of every class of the global library, then every function of the
// global library and of the engine, then the engine's constants, variables
// and objects, each with the text that the browser pastes into the script.
//
// The rows are made once and kept with the main data module for the rest
// of the run (making them needs an engine with every function registered,
// which a script run sets up).

#include <QList>
#include <QObject>
#include <QString>
#include <QTableView>

class QStandardItemModel;

namespace script {
class Engine;
}

namespace scripting {

struct ClassInfoRow {
    QString ClassName;
    QString TypeName;        // "property", "function", "procedure", "constant", "variable", "object"
    QString TypeDescription;
    QString Ancestor;
    QString InsertText;
};

// The rows for the engine given (with the global library it sees).
QList<ClassInfoRow> ClassInformationRows(const script::Engine &Engine);

// The class-information table of the main data module: not open until the
// first fill, then kept until the module goes.
class TClassInformation : public QObject {
    Q_OBJECT
public:
    // The main data module's table, or null while it has none.
    static TClassInformation *find();
    // The main data module's table, made when it has none.
    static TClassInformation &obtain();

    bool isOpen() const { return m_open; }
    const QList<ClassInfoRow> &rows() const { return m_rows; }
    void fill(QList<ClassInfoRow> Rows);

signals:
    void filled();

private:
    explicit TClassInformation(QObject *parent);
    bool m_open = false;
    QList<ClassInfoRow> m_rows;
};

// The browser grid: "Name / Class", "Type", "Content", "Ancestor Class".
// Enter or a double click chooses the row's InsertText; Escape dismisses.
class TClassBrowser : public QTableView {
    Q_OBJECT
public:
    explicit TClassBrowser(QWidget *parent = nullptr);

    // Shows the rows of the table, the first one current, the columns
    // fitted ("Content" at most 300 wide).
    void showRows(const QList<ClassInfoRow> &Rows);
    int rowCount() const;
    QString insertTextAt(int Row) const;
    void goToFirstRow();

signals:
    void chosen(const QString &InsertText);
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStandardItemModel *m_model = nullptr;
    QList<ClassInfoRow> m_rows;
};

} // namespace scripting
