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
// datasets, its list columns, its entry fields, the captions of its pages)
// and overrides the handlers of its rules; the base class builds the
// components. The standard handlers of F5 to F8 add, save, cancel and
// delete on the entry dataset through the operations of the data context
// (the common routines give the confirmations and the deadlock retry).
//
// The screen's datasets read in the context's read transaction and write
// in its write transaction.

#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QPointer>
#include <QWidget>
#include <functional>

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
    QString entryPageCaption = QStringLiteral("Details");
    QString filterCaption = QStringLiteral("Filter");
    QString statusCaption;           // blank: the status box is hidden
    bool masterActions = true;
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
    TGrid *ListGrid = nullptr;
    TGridDBTableView *DBView = nullptr;
    TDBVerticalGrid *EntryGrid = nullptr;
    db::SqlDataSet *qryMaster_ = nullptr;
    db::SqlDataSet *qryMasterEntry_ = nullptr;

signals:
    void closing();

protected:
    // The handlers of the master actions; a screen overrides the ones whose
    // rules are its own.
    virtual void acAddExecute();
    virtual void acSaveExecute();
    virtual void acCancelExecute();
    virtual void acDeleteExecute();

    // Creates "MasterActions" with acAdd, acSave, acCancel and acDelete
    // bound to the handlers above, for a screen that lays itself out
    // without declare().
    void createMasterActions();

    void closeEvent(QCloseEvent *event) override;

private:
    db::SqlDataSet *makeDataSet(const QString &name, const DataSetDecl &declaration);
    int m_tag = 0;
    ScreenDataContext m_context;
    bool m_closed = false;
};

} // namespace ui
