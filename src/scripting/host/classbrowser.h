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

// How a browser writes its rows. The rules scripts' browser and the script
// editor's have always read differently: where a parameter's type stands
// apart from its name, which defaults are quoted, how a procedure without
// parameters is described and whether a function's or value's row carries
// its name in ClassName.
struct ClassRowRule {
    // Between a parameter and its type in a global or engine function's
    // description (class members always have ": ").
    QString FunctionParamSeparator = QStringLiteral(": ");
    // True: a String default in single quotes, any other as written (the
    // value of a String default without the quotes it was written with).
    // False: a String default as written, any other in single quotes.
    bool QuoteStringDefaults = false;
    // A procedure without parameters described "Name:;" (else "Name;").
    bool ColonForProcedure = true;
    // Functions, variables and constants carry their name in ClassName.
    bool NameAsClassName = false;

    // The rules scripts' browser ("Custom Products").
    static ClassRowRule customProducts() { return ClassRowRule(); }
    // The script editor's.
    static ClassRowRule scriptEditor()
    {
        ClassRowRule r;
        r.FunctionParamSeparator = QStringLiteral(":");
        r.QuoteStringDefaults = true;
        r.ColonForProcedure = false;
        r.NameAsClassName = true;
        return r;
    }
};

// The rows for the engine given (with the global library it sees).
QList<ClassInfoRow> ClassInformationRows(const script::Engine &Engine,
                                         const ClassRowRule &Rule = ClassRowRule::customProducts());

// The class-information table of the main data module: not open until the
// first fill, then kept until the module goes.
class TClassInformation : public QObject {
    Q_OBJECT
public:
    // The main data module's table of that name, or null while it has none
    // (the rules scripts' table when no name is given).
    static TClassInformation *find(const QString &Name = QString());
    // The main data module's table of that name, made when it has none.
    static TClassInformation &obtain(const QString &Name = QString());

    bool isOpen() const { return m_open; }
    const QList<ClassInfoRow> &rows() const { return m_rows; }
    void fill(QList<ClassInfoRow> Rows);
    // Counts the fills, so that a grid knows whether it shows the latest.
    int generation() const { return m_generation; }

signals:
    void filled();

private:
    TClassInformation(const QString &Name, QObject *parent);
    bool m_open = false;
    int m_generation = 0;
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
    // The table's rows, unless the grid shows them already.
    void showTable(const TClassInformation &Table);
    int rowCount() const;
    // The widest the names are fitted to (0: as wide as they are).
    void setNameColumnCap(int Width) { m_nameCap = Width; }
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
    const TClassInformation *m_shownTable = nullptr;
    int m_shownGeneration = -1;
    int m_nameCap = 140;
};

} // namespace scripting
