#pragma once
// The record screen: a master screen (items, descriptors, customers …) as a
// declaration of its list, its Detail page, its links and its code dialog,
// on the list-and-detail behaviour of ui::TScreenForm. What every record
// screen does is here once:
//
// - the strip above the pages (ui::TActionStrip): Add, Save, Cancel,
//   Delete and the screen's own buttons, then at its right-hand end
//   "Related" (the links menu "pmnuLinks") and "Reports" (the screen's
//   report outputs, filled by the main data module's reports action, then
//   dropped down);
// - the Related menu from the table of links: each link is an action of the
//   screen (run with the current record's code through its open routine)
//   and an entry of the menu that runs the main data module's action of the
//   same name (the rights apply there), this screen's own when the module
//   has none; any other command saves pending edits first;
// - the Detail page from the form declaration (ui::TFormBuilder) in a
//   scroll area; its required fields are checked before a save; its
//   enabling rules (ui::TEnablingRules) follow the entry;
// - the additional fields of the module: on their page of the form when
//   the Detail page is narrow, on the right-hand panel when it is wide, and
//   not shown at all when the company has none for the module;
// - opening on a code (the list goes to it and the Detail page shows), or
//   starting a new record under a given code without the code dialog;
// - Add through the code-creation dialog: a new code starts a record with
//   the screen's defaults; a code to copy from has the database make the
//   copy, and the screen then shows it; a cancelled dialog is the cancel
//   of the insert;
// - after a delete, the list read again from its first row;
// - the pending-changes question on close (ui::TScreenForm);
// - where the screen asks for them: the settings tabs of the Detail page
//   back on their first tab whenever the Detail page is left, a record
//   navigator over the list shown on the Detail page only, and the current
//   code handed back on close to the lookup field that opened the screen to
//   create it (common/pendingbuttonedit.h).
//
// src/platform/ui/README.md shows a whole small master screen.

#include "common/datasetops.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"
#include "platform/ui/screenform.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace ui {
class TAction;
class TActionList;
class TActionStrip;
}

namespace common {

// What the code-creation dialog answered.
struct NewCodeAnswer {
    bool accepted = false;
    QString code;
    QString copyFrom; // blank: a new record from scratch
};

// One command of the Related menu.
struct LinkAction {
    QString action;   // "acItemBatches"
    // The caption of the screen's own action; blank: the entry runs the
    // main data module's action only, under its caption.
    QString caption;
    // The open routine the own action calls, with the current code (or the
    // arguments made from it).
    QString routine;
    std::function<QVariantList(const QString &code)> arguments;
    // The sub-menu the entry sits in ("Item Traceability"), and its name.
    QString subMenu;
    QString subMenuName;
    // False: an action of the screen only, not in the menu.
    bool inMenu = true;
};

// The List page of a master table, from its first row, and its entry: the
// row of Table with the list's SYSUNIQUEID, written back to Table.
ui::ScreenDeclaration MasterList(const QString &Table, const QString &ListSql, const QList<ui::ColumnDecl> &Columns);
// The list leaves out the rows Condition excludes until the status box
// (Caption: "Include Obsolete Status") is ticked.
void ExcludeStatusUnlessAsked(ui::ScreenDeclaration &List, const QString &Caption, const QString &Condition);
// The same, and the ticked box adds the rows whose StatusField is Status
// only within the company's archive period (BuildArchiveStatusTerm).
void ExcludeStatusUnlessAsked(ui::ScreenDeclaration &List, const QString &Caption, const QString &Condition,
                              const QString &StatusField, const QString &Status);

// A link to the screen of Routine, its own action under Caption, passing
// the current code alone unless Arguments makes them.
LinkAction OpenLink(const char *Action, const char *Caption, const char *Routine,
                    std::function<QVariantList(const QString &code)> Arguments = {});

// A page of the record's own lines (a kitset's components, a list's lines):
// a grid over the rows of Table whose LinkField holds the record's field of
// the same name, in a frame captioned FramePrefix and the record's code.
// The page shows a saved record only; leaving it saves its pending row (a
// refused row keeps the page), and the record actions work on its rows
// while it shows. Each row posted is committed at once.
//
// A line may carry rows of its own (a delivery line's picks): the sub-grid
// below the lines, over the rows of its table whose linkField holds the
// current line's parentField, each committed at once. With
// commandsOnSubGrid the strip's commands work on the sub-grid's rows while
// the page shows. The add and delete rules, when given, answer the text
// that refuses the command (blank: allowed).
struct SubGridDecl {
    QString dataSet;      // "qryPickedLines_"
    QString table;        // "SALESDELLINESPICKED"
    QString linkField;    // "HEADERSYSUNIQUEID"
    QString parentField;  // "SYSUNIQUEID" of the line
    QString orderBy;
    QList<ui::ColumnDecl> columns;
    QString frame;        // "gbPickedLines"
    QString caption;      // "Picked Lines"
    QString grid = QStringLiteral("cxGrid2");
    QString view = QStringLiteral("DBPickedView");
};

struct LinesPageDecl {
    QString page;         // "tsLines"
    QString caption;      // "Lines"
    QString frame;        // "gbLines"
    QString framePrefix;  // "Kitset Code: "
    QString dataSet;      // "qryDetailLines_"
    QString table;        // "KITSETCONTENTS"
    QString linkField;    // "KITSETCODE"
    // The record's field linkField holds, where it is named otherwise (a
    // find pack's FINDPACKNAME in its rows' PACKNAME); blank: the same name.
    QString ownerField;
    QString orderBy;      // "LINENUMBER"
    QList<ui::ColumnDecl> columns;
    QString grid = QStringLiteral("cxGrid1");
    QString view = QStringLiteral("DBEntryView");
    // The lines are a dataset the screen already holds under the name
    // dataSet (a document's line set, read and saved by the document): the
    // page shows it and does not read it again itself.
    bool existingDataSet = false;
    // The frame's caption for the record shown (blank: framePrefix and the
    // record's linkField).
    std::function<QString(db::DataSet &entry)> frameCaption;
    std::function<QString()> addRefusal, deleteRefusal;
    // Which commands the page offers for its rows (a page that only shows
    // what the database keeps offers none and cannot be edited).
    bool offersAdd = true;
    bool offersDelete = true;
    bool readOnly = false;
    // The page's rows belong to the current row of another lines page
    // (by its index) rather than to the record: those whose linkField
    // holds that row's field of the same name (a product row's forecasts).
    int followsLinesPage = -1;
    // Unset: no sub-grid.
    std::optional<SubGridDecl> subGrid;
    bool commandsOnSubGrid = false;
    // The current line's editor under the grid, bound to the lines (the
    // fields the grid leaves out: notes, instructions); unset: none.
    std::optional<ui::GroupSpec> entry;
};

// Rows of the record shown on its Detail page, under its fields, rather
// than on a page of their own (a job's tasks under the job): a grid over
// the rows of Table whose linkFields hold the same fields of their owner,
// the record or the current row of an earlier set of them (follows, by
// index: a task's resources by order number and task name). A set is read
// with its owner and follows it; a new row takes its owner's link values;
// each row posted or deleted is committed at once.
struct DetailRowsDecl {
    QString dataSet;        // "qryJobTasks_"
    QString table;          // "JOBTASKS"
    QStringList linkFields; // "ORDERNUMBER", "TASKNAME"
    QString orderBy;
    QList<ui::ColumnDecl> columns;
    QString frame;          // the grid's frame ("gbTasks")
    QString caption;
    QString grid;
    QString view;
    int follows = -1;       // -1: the record
    // The owner's fields the linkFields hold, in order, where they are
    // named otherwise (a print line's HEADERSYSUNIQUEID holds its row's
    // SYSUNIQUEID); empty: the same names.
    QStringList ownerFields;
    bool readOnly = false;
    // The screen lays the frame out itself (in a tab of its Detail page).
    bool placedByScreen = false;
    // The rows are a dataset the screen already holds under the name
    // dataSet (a document's line set, written by the document): the grid
    // shows it, and it follows its owner as the declared rows do.
    bool existingDataSet = false;
};

class TRecordScreen;

struct RecordScreenSpec {
    QString formName;
    QString caption;
    ui::ScreenDeclaration list;
    ui::FormSpec detail;
    QString codeField;        // "ITEMCODE"
    QString additionalModule; // "Items": the module of the additional fields
    QList<LinkAction> links;
    // The enabling and visibility rules of the Detail page, over the entry.
    QList<ui::EnablingRule> rules;
    QString reportsAction;    // "acBTNItemsReports"
    QString reportsMenu;      // "pumnuItemsReports"
    // The code-creation dialog; unset: Add starts a blank record.
    std::function<NewCodeAnswer()> askNewCode;
    // Makes the copy of answer.copyFrom under answer.code in the database.
    std::function<void(const NewCodeAnswer &answer)> copy;
    // A new record's values, its code given.
    std::function<void(db::DataSet &entry, const QString &code)> defaults;
    // Wider than this (scaled to the screen) the Detail page is laid out
    // wide: the right-hand panel shows beside the main column.
    int wideWidth = 840;
    int mainColumnWidth = 700;
    // Every tab control of the Detail page shows its first tab again when
    // the Detail page is left.
    bool settingsReturnToFirstTab = false;
    // A navigator (first, prior, next, last record of the list) in the
    // strip, shown on the Detail page only.
    bool recordNavigator = false;
    // A new record given up (Cancel of an insert): the entry reads the
    // list's row again and the List page shows.
    bool listAfterCancelledInsert = false;
    // On close the current code goes to the lookup field waiting for it.
    bool handsBackCode = false;
    // Beside F5 to F8: Insert adds, Ctrl+S saves, Escape cancels and Delete
    // deletes.
    bool standardKeys = false;
    // The store of the window's size and state ("Customers"); blank: none.
    QString storeName;
    // Pages of the record's lines, after the Detail page.
    QList<LinesPageDecl> linesPages;
    // Sets of rows on the Detail page, in order.
    QList<DetailRowsDecl> detailRows;
    // An order screen: its line-entry page control (by name) gets the
    // company's own pages of the screen ("Sales Orders") when it shows.
    QString lineEntryPages;
    QString userDefinedTabsScreen;
    // The screen's data context as the screen needs it (a document screen
    // saves its header through its document).
    std::function<void(ui::ScreenDataContext &context)> adaptContext;
    // Runs once the entry exists, before the lines pages are built (a
    // document screen makes its document's line sets here).
    std::function<void(TRecordScreen &screen)> beforeLinesPages;
};

class TRecordScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    TRecordScreen(const RecordScreenSpec &spec, QWidget *parent = nullptr);
    ~TRecordScreen() override;

    // Before the screen is shown: the code to show, or with Create the
    // code of a new record to start (acts once, when the screen shows).
    void setStartRequest(const QString &Code, bool Create);
    // The open screen asked for another record: pending edits are saved and
    // the list goes to it; its Detail page shows when it is there.
    void locateCode(const QString &Code);
    // A new record under the given code, without the code dialog.
    void startNewWithCode(const QString &Code);
    // The code the links work on: the list's current row on the List page,
    // the entry's on the Detail page.
    QString currentCode() const;
    // Runs a command by its action name: the main data module's action
    // (which hands over to this screen's own action while it is active), or
    // this screen's own.
    void runLink(const QString &ActionName);
    bool addingWithGivenCode() const { return m_addingWithGivenCode; }

    template <class T> T *component(const QString &name) const { return findChild<T *>(name); }
    const RecordScreenSpec &spec() const { return m_spec; }

    // The datasets, views and pages of the declared lines pages, in order.
    db::SqlDataSet *linesDataSet(int Index = 0) const { return m_lines.value(Index).rows; }
    ui::TGridDBTableView *linesView(int Index = 0) const { return m_lines.value(Index).view; }
    // The sub-grid's rows and view of a lines page (null without one).
    db::SqlDataSet *subDataSet(int Index = 0) const { return m_lines.value(Index).subRows; }
    ui::TGridDBTableView *subView(int Index = 0) const { return m_lines.value(Index).subView; }
    QWidget *linesPage(int Index = 0) const { return m_lines.value(Index).page; }
    // The datasets, views and frames of the declared Detail-page rows.
    db::SqlDataSet *detailRows(int Index = 0) const { return m_detailRows.value(Index).rows; }
    ui::TGridDBTableView *detailRowsView(int Index = 0) const { return m_detailRows.value(Index).view; }
    QWidget *detailRowsFrame(int Index = 0) const { return m_detailRows.value(Index).frame; }
    // The lines page shown, or -1.
    int linesPageShown() const;

    // The rules of the Detail page (the declared ones and any added since).
    ui::TEnablingRules *rules() const { return m_rules; }
    // The strip above the pages; a screen adds its own buttons to it.
    ui::TActionStrip *actionStrip() const;

    // --- components
    QWidget *pnlToolBar = nullptr;
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *reportsMenu = nullptr;
    // The record navigator (with recordNavigator): btnFirstRecord,
    // btnPriorRecord, btnNextRecord, btnLastRecord.
    QWidget *pnlRecordNavigator = nullptr;
    QWidget *grpDetail = nullptr;
    QScrollArea *sbDetail = nullptr;
    QWidget *pnlDetailContent = nullptr;
    QWidget *pnlRight = nullptr;
    QTabWidget *pcRightPanel = nullptr;
    QWidget *tsAdditionalFields = nullptr;
    ui::TDBVerticalGrid *cvAdditionalFields = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override;
    // After a save of a lined record that was not made (refused, or its
    // conflict question answered No), Cancel gives up everything pending
    // of the record, header and lines, and reads them again as stored now;
    // any other Cancel is the dataset's own.
    void acCancelExecute() override;
    void acDeleteExecute() override;
    // The save of that dataset (a record's header or one of its line sets)
    // was not made.
    void noteSaveNotMade(const db::DataSet &DataSet) noexcept;
    db::SqlDataSet *actionDataSet() const override;
    // A lines page was shown for the record (its rows read again).
    virtual void linesShown(int Index) { Q_UNUSED(Index); }
    // A new line of a lines page, after it took the record's code.
    virtual void newLineDefaults(int Index, db::DataSet &Row) { Q_UNUSED(Index); Q_UNUSED(Row); }
    bool validateEntry(db::DataSet &entry) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The screen's own parts of the events the base handles.
    virtual void formShow() {}
    // The entry shows another record, or its state changed.
    virtual void recordShown() {}
    // The user changed a field of the entry.
    virtual void fieldChanged(db::Field &field) { Q_UNUSED(field); }
    virtual void layoutChanged(bool wide) { Q_UNUSED(wide); }
    // With listAfterCancelledInsert: a new record was given up, before the
    // entry reads the list's row again.
    virtual void insertGivenUp() {}
    bool isWideLayout() const;
    // False: the navigator moves the list without saving the record shown
    // first (what is entered stays pending).
    virtual bool savesBeforeMoving() const { return true; }
    // The builder of the Detail page (pop-up panels are built with it too).
    ui::TFormBuilder &builder() { return *m_builder; }
    // Lays the Detail page out wide or narrow for its width now.
    void applyWideLayout();
    // After the entry's post: a record saved into an empty list is listed,
    // and the list goes to it (once the save's work is committed).
    void listSavedRecordIfListEmpty();
    // The entry reads the list's row now, unless it shows it already or is
    // being edited (it otherwise follows once the list stops scrolling).
    void entryFollowsList();

private:
    void buildStrip();
    void buildLinks();
    void buildDetail();
    void newRecord(db::DataSet &entry);
    void copyRecord(const NewCodeAnswer &answer);
    void followCancels();
    void buildNavigator(ui::TActionStrip *strip);
    void moveList(RecordMove move);
    void listRecordShown();
    void detailPageTurned();
    void buildLinesPages();
    struct LinesPage;
    void buildSubGrid(LinesPage &Page, const SubGridDecl &Sub, QVBoxLayout *PageLayout);
    // False when the page turned to may not show (turned back).
    bool linesPageTurned(QWidget *Left, QWidget *Shown);
    struct LinesPage {
        QWidget *page = nullptr;
        QGroupBox *frame = nullptr;
        db::SqlDataSet *rows = nullptr;
        ui::TGridDBTableView *view = nullptr;
        db::SqlDataSet *subRows = nullptr;
        ui::TGridDBTableView *subView = nullptr;
    };
    QList<LinesPage> m_lines;
    void buildDetailRows();
    struct DetailRows {
        db::SqlDataSet *rows = nullptr;
        ui::TGridDBTableView *view = nullptr;
        QWidget *frame = nullptr;
    };
    QList<DetailRows> m_detailRows;
    bool m_turningLinesBack = false;
    RecordScreenSpec m_spec;
    QWidget *m_pageBefore = nullptr;
    std::unique_ptr<ui::TFormBuilder> m_builder;
    ui::TEnablingRules *m_rules = nullptr;
    QString m_keptCode;
    bool m_createWithCode = false;
    bool m_addingWithGivenCode = false;
    bool m_shownOnce = false;
    bool m_cancellingInsert = false;
    std::unique_ptr<NewCodeAnswer> m_pendingCopy;
};

// Puts the Detail-page rows of that index (declared placedByScreen) on a
// tab of their own, named TabName and captioned Caption, after the tabs of
// Tabs: the strip's commands follow the rows, their pending row is asked
// about on close, and leaving the tab saves it (a refused row keeps the
// tab). The new tab.
QWidget *PlaceDetailRowsInTab(TRecordScreen &Screen, int Index, QTabWidget *Tabs, const QString &TabName,
                              const QString &Caption);

// The main data module's action of that name; null when there is none.
ui::TAction *MainAction(const QString &Name);
// The user may run the main data module's action of that name.
bool MainActionEnabled(const QString &Name);
// Runs a screen's command by its action name: the main data module's
// action (the rights apply there; it hands over to the screen's own action
// of the name while the screen is the active one), or the screen's own
// from OwnActions when the module has none or the screen is not active.
void RunScreenCommand(QWidget *Screen, ui::TActionList *OwnActions, const QString &ActionName);
// An action of the screen that opens Routine's screen with the arguments
// made when it runs (PlaceholderCaption: see core::CallOpenRoutine).
ui::TAction *AddOpenCommand(ui::TActionList *Actions, const QString &ActionName, const QString &Category,
                            const QString &Caption, const QString &Routine,
                            std::function<QVariantList()> Arguments, const QString &PlaceholderCaption = QString());
// The Reports button: the main data module's reports action fills the menu
// with the screen's report outputs for the current record, then the menu
// drops down below the button.
void DropDownReports(const QString &ReportsAction, QWidget *Button, QMenu *Menu);

// Gives the form builder the domains' words, the money decimals and the
// lookup editor of this company (the record screens do it when made).
void InstallFormServices();

// The value of a field of the entry's current record: false or blank when
// there is none.
bool EntryFlag(db::DataSet *Entry, const QString &Field);
QString EntryText(db::DataSet *Entry, const QString &Field);

} // namespace common
