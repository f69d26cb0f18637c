#pragma once
// The base class of every screen: a top-level window whose objectName() is
// the form name ("frmSalesOrders") and whose window title is its caption.
// Its children keep the component names the common routines and scripts
// look for with findChild: the action list "MasterActions" (acAdd, acSave,
// acCancel, acDelete), the page control "pcMaster", the list panel
// "pnlList" with the search box "GridSearch", the filter check box
// "cbxFilter", the status check box "chbxListStatus" and the list grid
// "ListGrid" with its view "DBView", the entry grid "EntryGrid", and the
// datasets "qryMaster_" (the list) and "qryMasterEntry_" (the record being
// edited).
//
// A concrete screen declares only what is its own (the statements of its
// datasets, its list columns, its entry fields, the captions of its pages,
// its required fields) and overrides the handlers of its rules
// (validateEntry, the ac...Execute handlers); the base class builds the
// components and gives every list-and-detail screen the same behaviour:
//
// - F5 to F8 add, save, cancel and delete on the entry dataset through the
//   operations of the data context (the common routines give the
//   confirmations and the deadlock retry); Add, Save, Cancel and Delete
//   are enabled as the entry's state allows (browse: Add, and Delete on the
//   list page with a record; editing: Add, Save and Cancel).
// - The list page is set up the first time the screen shows (the context's
//   listShown: the common list set-up with the user's layout); Enter in
//   "GridSearch" or its search button searches the list (the context's
//   search), its clear button or Ctrl+C clears the text and searches again.
// - "Filtering && Sorting" ("cbxFilter") lets the user sort and filter the
//   list's columns (done by the database) and shows the footer count;
//   cleared, the list is back in its plain order.
// - The status box ("chbxListStatus", when the declaration gives it a
//   caption and a condition) switches the list's status condition off while
//   ticked and searches again.
// - Enter or a double click in the list opens the entry page when the list
//   has rows; returning to the list after a save refreshes it and, after a
//   new record, positions it on that record. Leaving the entry page saves
//   its pending edits first (a refused save stays on the page); the entry
//   page does not show while the list is empty unless a new record is being
//   added; cancelling a new record (of a record entry page) shows the list.
// - A save first writes the grid cell being edited and checks and writes a
//   code typed into the focused lookup field, as leaving them would; it is
//   refused while any editor of the record holds a text it refused (a
//   number, date or code that cannot be taken): that editor says why and
//   takes the focus, and nothing is stored. An error that ends one of the
//   master actions goes to the context's reportError.
// - Closing with pending changes asks the context (the common routines ask
//   "Do you wish to save pending changes?"): yes saves, anything else drops
//   them; then the layouts are saved (the context's closing).
//
// The screen's datasets read in the context's read transaction and write
// in its write transaction.

#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QCheckBox;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace db {
class Database;
class DataSet;
class SqlDataSet;
class Transaction;
}

namespace ui {

class TScreenForm;

struct DataSetDecl {
    QString selectSql;       // blank: no dataset
    QString updateTable;     // blank: read-only
    QStringList keyFields{QStringLiteral("SYSUNIQUEID")};
    QString keyGenerator{QStringLiteral("SYSUNIQUEID")};
    QStringList readOnlyFields;
    QString description;     // "GoFirst" and the like
    int tag = 0;
    int fetchSize = 50;
};

struct ColumnDecl {
    QString field;
    QString caption;
    int width = 100;
    int tag = 0;              // lookup number
    bool visible = true;
    SummaryKind footer = SummaryKind::None;
    EditorProperties properties;
    bool readOnly = false;
    // "I.ITEMCODE" when the select names the column through a table alias:
    // what searches and filters use.
    QString alternateCaption;
};

// A field that must not be left blank, and the message saying so ("Please
// enter a Code").
struct RequiredFieldDecl {
    QString field;
    QString message;
};

struct FieldDecl {
    QString field;
    QString caption;
    int tag = 0;              // lookup number
    EditorProperties properties;
    bool readOnly = false;
};

struct ScreenDeclaration {
    // "qryMaster_": the rows of the list page.
    DataSetDecl master;
    // "qryMasterEntry_": the record of the entry page, reopened whenever
    // the list moves; its parameters named after list fields take their
    // values (":SYSUNIQUEID"). Blank: the entry page edits qryMaster_.
    DataSetDecl entry;
    QList<ColumnDecl> listColumns;   // "ListGrid" / "DBView"
    int listViewTag = 0;
    QList<FieldDecl> entryFields;    // "EntryGrid" on the entry page
    QString listPageCaption = QStringLiteral("List");
    QString entryPageCaption = QStringLiteral("Detail");
    QString filterCaption = QStringLiteral("Filtering && Sorting");
    QString statusCaption;           // blank: the status box is hidden
    // The condition of qryMaster_ that the status box switches off while
    // ticked ("StatusExclude", "ITEMSTATUS<>'Obsolete'"); on when the
    // screen opens.
    QString statusConditionName;
    QString statusCondition;
    // While the box is ticked the condition reads this instead of being
    // switched off (the excluded rows limited to recent ones); blank: off.
    QString statusIncludedCondition;
    // How the search joins the list's statement: blank replaces the
    // statement, "and" appends to a statement with a fixed WHERE part.
    QString searchConnector;
    // Checked in order before a save; the first blank one is reported.
    QList<RequiredFieldDecl> requiredFields;
    bool masterActions = true;
    // The entry page holds the rows that belong to the list's record
    // (qryMasterEntry_ follows qryMaster_ and has many rows): the screen
    // lays that page out itself (no "EntryGrid" is built there), and
    // Delete removes the entry's current row, so it is enabled on the
    // entry page while the entry has rows, not on the list.
    bool entryHoldsRows = false;
    // The screen has an entry page ("tsEntry"). One that lays the entry's
    // rows out beside the list, on its one page, declares none: Add stays
    // on that page.
    bool entryPage = true;
};

// Where a screen's datasets live and what the standard handlers call.
struct ScreenDataContext {
    db::Database *database = nullptr;
    db::Transaction *readTransaction = nullptr;
    db::Transaction *writeTransaction = nullptr;
    // F5 to F8 on the entry dataset; when empty, the plain dataset calls.
    std::function<void(db::DataSet &)> add, save, cancel, remove;
    // Runs when the screen closes (the grid layouts are saved there).
    std::function<void(TScreenForm &)> closing;
    // The list page's set-up, the first time the screen shows.
    std::function<void(TScreenForm &)> listShown;
    // The search of the list for the text typed in "GridSearch".
    std::function<void(TScreenForm &, const QString &text)> search;
    // The list again after the entry was saved (keeping the position).
    std::function<void(TScreenForm &)> refreshList;
    // Asked on close with pending changes: true saves them.
    std::function<bool(TScreenForm &)> confirmSavePending;
    // Tells the user why a save is refused.
    std::function<void(const QString &message)> showWarning;
    // Reports an error that ended one of the standard handlers (a refused
    // or failed save when the page changes or the screen closes).
    std::function<void(const std::exception &error)> reportError;
};

class TScreenForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    // A top-level window, freed when it closes.
    TScreenForm(const QString &formName, const QString &caption, QWidget *parent = nullptr);
    ~TScreenForm() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString formName() const { return objectName(); }
    QString caption() const { return windowTitle(); }

    // Builds the standard components from the declaration.
    void declare(const ScreenDeclaration &declaration, const ScreenDataContext &context);
    const ScreenDataContext &dataContext() const { return m_context; }

    // A further dataset of the screen, on the context's transactions.
    db::SqlDataSet *addDataSet(const QString &name, const DataSetDecl &declaration);
    // The links pop-up menu "pmnuLinks" (created on first use).
    QMenu *linksMenu();

    // The dataset the standard handlers act on: qryMasterEntry_ when the
    // screen has one, else qryMaster_.
    db::SqlDataSet *entryDataSet() const;
    // Whether that dataset holds a record (one stored counts even while the
    // list, read before it was, does not show it yet).
    bool entryHoldsRecord() const;
    // The dataset the master actions act on and follow: the entry unless
    // the screen says otherwise (on screens with several datasets, the one
    // of the page shown). Delete is offered for the entry's record on the
    // list page only, for any other dataset's record while it has one.
    virtual db::SqlDataSet *actionDataSet() const { return entryDataSet(); }
    // The master actions follow the states and rows of this dataset too
    // (one the screen's actionDataSet may answer).
    void followActionDataSet(db::DataSet *dataSet);
    // Pending changes of this dataset are offered for saving on close with
    // those of the entry (one question for all of them).
    void watchPendingChanges(db::DataSet *dataSet);
    const ScreenDeclaration &declaration() const { return m_declaration; }

    // The list page's standard behaviour, callable by screens that drive it
    // themselves: search the list for the box's text, switch filtering and
    // sorting, show the entry page of the list's current row.
    void searchList();
    void setFilteringAndSorting(bool on);
    void showEntryPage();
    // The list is read again when it shows next (its rows were changed by
    // other means than the entry's save).
    void markListStale() { m_listStale = true; }
    // Enables the master actions as the state of the action dataset and the
    // page allow.
    virtual void updateActions();
    // Insert, Ctrl+S, Esc and Del for acAdd, acSave, acCancel and acDelete,
    // beside the function keys, for a screen whose record keys include
    // them. Esc and Del reach the record only while no grid cell's editor
    // holds the keyboard; with one open, the key is the editor's.
    void useStandardKeys();

    // --- components (null when the declaration leaves them out)
    TActionList *MasterActions = nullptr;
    TAction *acAdd = nullptr;
    TAction *acSave = nullptr;
    TAction *acCancel = nullptr;
    TAction *acDelete = nullptr;
    QTabWidget *pcMaster = nullptr;
    QWidget *tsList = nullptr;
    QWidget *tsEntry = nullptr;
    QWidget *pnlList = nullptr;
    QLineEdit *GridSearch = nullptr;
    QCheckBox *cbxFilter = nullptr;
    QCheckBox *chbxListStatus = nullptr;
    // A further box of the list's status filter, after the status box and
    // those added before it, on the search row.
    void addListStatusBox(QWidget *Box);
    TGrid *ListGrid = nullptr;
    TGridDBTableView *DBView = nullptr;
    TDBVerticalGrid *EntryGrid = nullptr;
    db::SqlDataSet *qryMaster_ = nullptr;
    db::SqlDataSet *qryMasterEntry_ = nullptr;

signals:
    void closing();

protected:
    // Asked before anything else when the user turns from page Left to
    // page Shown (before a pending entry is saved); false keeps Left.
    virtual bool pageLeaving(QWidget *Left, QWidget *Shown) { Q_UNUSED(Left); Q_UNUSED(Shown); return true; }
    // The handlers of the master actions; a screen overrides the ones whose
    // rules are its own.
    virtual void acAddExecute();
    virtual void acSaveExecute();
    virtual void acCancelExecute();
    virtual void acDeleteExecute();
    // The screen's own checks before a save; false refuses it (the screen
    // has told the user why). The declared required fields come first.
    virtual bool validateEntry(db::DataSet &entry);
    // Saves pending edits of the entry as acSave does; false when they are
    // still pending afterwards (refused, or the retry declined). Errors
    // are reported through the context.
    bool saveEntry();
    // Whether the editors let a save of ds go on: the cell being edited and
    // the focused lookup field are written first, as leaving them would;
    // false when one of them, or any editor of the record (and of the rows
    // saved with it), holds a text it refused. That editor has said why
    // and has the focus.
    bool editorsAllowSave(db::DataSet *ds);
    // Runs a handler; an error it raises goes to the context's reportError.
    // False when it raised one.
    bool runGuarded(const std::function<void()> &work);

    // Creates "MasterActions" with acAdd, acSave, acCancel and acDelete
    // bound to the handlers above, for a screen that lays itself out
    // without declare().
    void createMasterActions();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::SqlDataSet *makeDataSet(const QString &name, const DataSetDecl &declaration);
    // The actions follow the dataset's state changes.
    void followActionStates(db::DataSet *dataSet);
    int m_tag = 0;
    ScreenDataContext m_context;
    ScreenDeclaration m_declaration;
    void pageChanged();
    bool m_closed = false;
    bool m_standardKeys = false;
    bool m_listShown = false;
    bool m_listStale = false;
    // A state change came while its dataset's controls were off.
    bool m_actionsHeld = false;
    QPointer<QWidget> m_page;
    bool m_turningPage = false;
    QList<QPointer<db::DataSet>> m_pendingWatch;
    QList<QPointer<QWidget>> m_listStatusBoxes;
    // Posts a dataset as a save does; the entry takes its pending detail
    // rows into its unit of work.
    void postWithDetails(db::DataSet &ds);
    // The entry's last state, and the key of the new record posted since
    // the list was last shown (empty when none).
    int m_entryState = 0;
    bool m_entryWasInserting = false;
    QVariantList m_newRecordKey;
    bool saveDataSet(db::SqlDataSet *ds);
};

// "Filtering && Sorting" of a list view. On: the user sorts and filters its
// columns (done by the database, the rows still come in slices) and the
// footer counts the list under its first visible column. Off: back to the
// list's own order, without a filter or footer count.
void setFilteringAndSorting(TGridView *view, bool on);

} // namespace ui
