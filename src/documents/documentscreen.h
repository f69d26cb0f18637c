#pragma once
// The document screen: a screen over a TDocument (a header with its lines),
// declared on the record screen. What every document screen does is here
// once, and a screen declares only its own:
//
// - the list, the header form and the lines pages of common::TRecordScreen,
//   the lines being the document's own line sets (a lines page declared
//   with existingDataSet and the line set's name), a line's own rows in
//   its sub-grid; or a line set shown on the Detail page as its rows (a
//   DetailRowsDecl with existingDataSet), which follows the header at once
//   and carries the rows that follow its current line;
// - the header follows the list as the record screen's entry does; the
//   lines are read again linesDelayMs after the header settles, so that
//   scrolling quickly through the list reads no lines;
// - the status table: per status word of statusField, the controls and
//   commands enabled or disabled and the datasets whose rows are read-only,
//   applied whenever the header shows another record or changes state;
// - one save: the totals hook works the header's totals out, then the
//   header row is locked (waiting at most lockTimeoutSeconds for another
//   workstation) and the document's one unit of work writes the header and
//   its lines. A header held longer by another workstation gets "This
//   document is being updated at another workstation, please try again"
//   and nothing is written; what was typed stays. A header or line that
//   another workstation stored since it was read gets the record screens'
//   question (common::SaveWithConflictRetry): Yes writes the user's
//   changes over what is stored now, No keeps them on the screen in edit,
//   unsaved, for the next Save or the question on close;
// - the page names of pcMaster (list, detail, lines), the rules before a
//   page change (a refusal keeps the page and what was typed) and after it,
//   and the money editors in the header's currency on the detail and lines
//   pages;
// - the lines declaration: the document's lines dataset (every column of
//   the line table for the header's link value), its grid and the line
//   page control below it, whose pages the screen (and the company's own
//   tabs) fill;
// - the numbering loop: a new header of a type that numbers automatically
//   takes prefix + the generator's next value, skipping every value whose
//   number is already held (the skipped values stay used); another
//   workstation taking the same number between the test and the post makes
//   the save take the next one, without a message;
// - guards: named flags the screen raises while it sets a field itself, so
//   that the field's own handler does nothing; a GuardScope lowers them on
//   every exit, errors included;
// - the loop marker on the lines dataset: while a loop posts many lines, a
//   reopen of the lines asked for is done once when the loop ends
//   (ReopenLinesIfNeeded), keeping the current line;
// - the close guard: no close while an output of the screen still runs,
//   then the pending-changes question, the grid layouts saved and the
//   screen released even when the layouts cannot be written.

#include "common/recordscreen.h"
#include "core/outputhost.h"
#include "documents/document.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QTimer>

#include <optional>

class QTabWidget;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
}

namespace db {
class Database;
class Transaction;
}

namespace documents {

// One status word's state of the screen. Names are the screen's widgets or
// its actions (MasterActions); readOnly names datasets. The non-label
// controls of the declared editableGroups take the row's editable flag first;
// enabled and disabled then change single controls again. captions are
// (button or label, caption) pairs; shown and hidden name widgets.
struct DocumentStatusRule {
    QString status;
    QStringList enabled;
    QStringList disabled;
    QStringList readOnly;
    bool editable = true;
    QList<std::pair<QString, QString>> captions;
    QStringList shown;
    QStringList hidden;
};

// The delivery-address chooser of a header: "This Customer" offers the
// delivery addresses of customerField's customer, "Another Customer" that
// customer's own delivery address with its code as the first line. fields
// are the header's address 1-3, postal code, state, city, country, contact,
// phone and fax columns, in that order; editor the control whose state
// says whether the address may change (blank: any).
struct DocumentAddressDecl {
    QString customerField;
    QStringList fields;
    QString editor;
};

// The party's pop-up message (kind "Customer" or "Supplier", the column
// prefix + "MESSAGE") shown in label on every page but the list.
struct DocumentMessageDecl {
    QString label;
    QString partyField;
    QString kind = QStringLiteral("Customer");
    QString prefix = QStringLiteral("Order");
};

// The list's status filter: the open statuses always, and with the box
// ticked the archived status (of the archive period) and the closed ones.
struct DocumentListStatusDecl {
    QString field;
    QStringList open;
    QString archived;
    QStringList closed;
};
// The filter's text; leading words come before the open ones; a blank
// ArchiveDays reads the company's option.
QString DocumentStatusFilter(const DocumentListStatusDecl &Decl, bool IncludeArchived,
                             const QStringList &Leading = {}, const QString &ArchiveDays = QString());

// A sub-screen the document screen opens that may change the document:
// while its flag is set (markSubScreenOpened), every activation of the
// screen reads the header again (and the lines with readsLines); the flag
// goes once none of the watched screens (by form name, or the placeholder
// of an open routine) is open any more.
struct DocumentSubScreenWatch {
    QString flag;
    QStringList routines;
    QStringList formNames;
    bool readsLines = false;
};
// Whether a screen the watch names is open.
bool SubScreenStillOpen(const DocumentSubScreenWatch &Watch);

// The names of pcMaster's pages.
struct DocumentPageNames {
    QString list = QStringLiteral("tsList");
    QString detail = QStringLiteral("tsDetail");
    QString lines = QStringLiteral("tsLines");
};

// The document's lines: a line set of the document named dataSet over every
// column of table whose linkField holds the header's field of the same
// name, shown on the lines page in a grid, with the line page control
// below it (its first page firstEntryPage, captioned firstEntryCaption).
struct DocumentLinesDecl {
    QString dataSet;          // "qryDetailLines_"
    QString table;
    QString linkField;
    QString orderBy;
    QList<ui::ColumnDecl> columns;
    QString caption = QStringLiteral("Lines");
    QString frame = QStringLiteral("gbLines");
    QString grid = QStringLiteral("cxGridLines");
    QString view = QStringLiteral("DBViewLines");
    QString entryPages = QStringLiteral("pcLineEntry");
    QString firstEntryPage;
    QString firstEntryCaption;
    // The frame's caption for the header shown (blank: the caption).
    std::function<QString(db::DataSet &header)> frameCaption;
    // The lines go with their header when it is deleted.
    bool deletedWithHeader = false;
    // The column that numbers the lines within their document (blank:
    // none). A new line whose number another workstation has stored since
    // the line was started takes the highest stored number + 10 as it is
    // written, the header row locked.
    QString numberField;
};

// Automatic numbers of new headers: the header's typeField names the row of
// sourceTable (by sourceKey) whose automaticField holds automaticWord when
// the type numbers automatically, and whose prefixField starts the number;
// the rest is the next value of generator. The number goes into keyField
// of the header table.
struct DocumentNumberingDecl {
    QString keyField;
    QString typeField;
    QString sourceTable;
    QString sourceKey;
    QString prefixField;
    QString automaticField;
    QString automaticWord = QStringLiteral("Automatic");
    QString generator;
};

// The lines frame's caption of an order: "Order No: " + number + " [" +
// status + "]" + " Customer:" + customer, ampersands doubled.
QString OrderLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer);
// "Go to Order" of a line-source row: the supply order its
// PURCHASEORDERNUMBER names, by its SOURCEDBY ("Purchasing": the purchase
// order screen, "Assembly" or "Custom": the assembly order screen), each
// only for a user who holds the main data module's action of those orders.
void GotoSourceOrder(db::DataSet *Source);

// Whether headers of Type number automatically.
bool NumbersAutomatically(const DocumentNumberingDecl &Numbering, const QString &Type);
// The prefix of Type's numbers (blank when there is none).
QString NumberPrefix(const DocumentNumberingDecl &Numbering, const QString &Type);
// Prefix + the generator's next value, repeated until no row of Table holds
// the number in keyField (exactly, then ignoring case).
QString NextFreeNumber(const DocumentNumberingDecl &Numbering, const QString &Table, const QString &Prefix);

// The named flags a screen raises while it writes a field itself. Each name
// counts how often it is raised, so that scopes may nest.
class TScreenGuards {
public:
    bool raised(const QString &Name) const { return m_raised.value(Name) > 0; }
    bool anyRaised() const;

private:
    friend class GuardScope;
    QHash<QString, int> m_raised;
};

// Raises the guards for its lifetime; lowers them on every exit.
class GuardScope {
public:
    GuardScope(TScreenGuards &Guards, const QStringList &Names);
    ~GuardScope();
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

private:
    TScreenGuards &m_guards;
    QStringList m_names;
};

// The description the lines dataset carries while a loop posts its lines.
inline const QString kLoopingMarker = QStringLiteral("Looping");

struct DocumentScreenSpec {
    common::RecordScreenSpec record;
    DocumentPageNames pages;
    // Unset: the record's own lines pages only.
    std::optional<DocumentLinesDecl> lines;
    std::optional<DocumentNumberingDecl> numbering;
    // The header's currency code field: the money editors of the detail
    // and lines pages show its symbol (blank: the company's).
    QString currencyField;
    DocumentDecl document;
    QString statusField;
    QList<DocumentStatusRule> statuses;
    // Groups (containers) whose non-label controls follow the status's
    // editable flag.
    QStringList editableGroups;
    std::optional<DocumentAddressDecl> deliveryAddress;
    std::optional<DocumentMessageDecl> partyMessage;
    std::optional<DocumentListStatusDecl> listStatus;
    // The memos (by name) that offer the stored common texts while they
    // have the focus.
    QStringList commonTextMemos;
    // The sub-screens whose closing makes the screen read its document
    // again, activationDelayMs after the next activation.
    QList<DocumentSubScreenWatch> subScreenWatches;
    int activationDelayMs = 0;
    // Before the header is posted (in edit or insert): its own numbers and
    // totals.
    std::function<void(db::DataSet &header)> totals;
    int linesDelayMs = 100;
    int lockTimeoutSeconds = 5;
};

// The list of Spec's documents read a hundred rows at a time as they are
// scrolled into view, the statuses past its open ones (Spec's listStatus)
// left out unless the user ticks IncludeCaption.
void ListOpenDocumentsPaged(DocumentScreenSpec &Spec, const QString &IncludeCaption);

// A line editor's repository item (Base's buttons, captions, lookups and
// handlers, under Name) whose Check refuses a typed value with its message
// and puts the focus back in the editor, the value typed again where it
// was; Check may correct the value it accepts. When RefusalFocus names a
// widget after a refusal, the focus goes there instead (the editor that
// must be filled first).
std::unique_ptr<ui::ButtonEditorItem> CheckedEditorItem(const QString &Name, const ui::ButtonEditorItem &Base,
                                                        std::function<bool(QString &Value, QString &Message)> Check,
                                                        std::function<QWidget *()> RefusalFocus = {});
// The same item registered and given to Edit (when there is one); the
// caller unregisters it when it goes.
std::unique_ptr<ui::ButtonEditorItem> InstallCheckedEditor(ui::TButtonEdit *Edit, const QString &Name,
                                                           const ui::ButtonEditorItem &Base,
                                                           std::function<bool(QString &Value, QString &Message)> Check,
                                                           std::function<QWidget *()> RefusalFocus = {});

class TDocumentScreen : public common::TRecordScreen {
    Q_OBJECT
public:
    TDocumentScreen(const DocumentScreenSpec &spec, QWidget *parent = nullptr);
    ~TDocumentScreen() override;

    const DocumentScreenSpec &documentSpec() const { return m_docSpec; }
    TDocument &document() const { return *m_document; }
    // The status word of the header shown (blank without one).
    QString status() const;
    // The status table for the header shown.
    void applyStatus();
    // The one save of header and lines; false when nothing could be
    // written (the user has been told why). Errors other than a held
    // header pass on.
    bool saveDocument();
    // A save is under way (a line posted by it must not start another).
    bool savingDocument() const { return m_saving > 0; }
    // A step of the save's own unit of work, after the header and lines
    // are written and before the commit: a test that must read what the
    // write reads, rows kept in step with a line. What it throws rolls the
    // whole save back.
    std::function<void(db::Transaction &)> afterDocumentWrite;
    // The document's lines for the header shown, at once; inside a loop over
    // the lines, once when it ends.
    void readLines();
    // The header's update transaction: it waits for other workstations'
    // locks at most lockTimeoutSeconds.
    db::Transaction *documentTransaction() const { return m_transaction; }

    // --- pages
    QWidget *tsDetail = nullptr;
    QWidget *tsLines = nullptr;
    // --- the declared lines (null without them)
    db::SqlDataSet *documentLines() const { return m_lines; }
    ui::TGridDBTableView *documentLinesView() const { return m_linesView; }
    QTabWidget *lineEntryPages() const { return m_lineEntry; }

    // --- guards
    TScreenGuards &guards() { return m_guards; }
    bool guarded(const QString &Name) const { return m_guards.raised(Name); }

    // --- the loop over the lines
    // Marks the lines dataset "Looping" and forgets an earlier reopen asked
    // for.
    void beginLinesLoop();
    bool linesLooping() const;
    // The lines read again, keeping the current line: at once outside a
    // loop, once at its end inside one.
    void reopenLines();
    // Ends the loop: the marker removed, the reopen asked for done.
    void ReopenLinesIfNeeded();
    // A loop over the declared lines: the open line posted first (Post),
    // Run handed the step after each line's post, which writes the line
    // held for the loop's unit of work and then runs AfterEachPost (the
    // order pricing that must see it); the lines read again once when it
    // ends and the user put back on the line focused before (the screen
    // reads its header again after). A loop that throws keeps nothing held
    // and the lines as stored.
    void runLinesLoop(const std::function<void(db::DataSet &)> &Post, const std::function<void()> &AfterEachPost,
                      const std::function<void(const std::function<void()> &AfterPost)> &Run);
    bool linesNeedReopen() const { return m_linesNeedReopen; }

    // --- opening one document from outside the list
    // The document whose KeyField is Number on its Detail page: the status
    // box ticked so that any status shows, the list narrowed to it by a key
    // condition (found by the database, not by reading the list up to it;
    // the list's own conditions still apply). Nothing when it is not there.
    void openByKey(const QString &KeyField, const QString &Number);
    // Back on the List page: the key condition gone, the status box as the
    // list starts, the row shown before still current.
    void dropKeyCondition();

    // --- numbering: whether the header shown numbers automatically, and
    // the number it takes (its keyField set).
    bool headerNumbersAutomatically() const;
    void numberHeader();

    // The money editors in the currency of Code's symbol (blank: the
    // company's).
    void applyCurrencyFormats(const QString &CurrencyCode);
    // The page shown was turned to (the after-change rules ran for it).
    QWidget *pageShown() const { return m_pageShown; }

    // The declared delivery-address chooser: "Choose Delivery Address
    // From...", then this customer's addresses or another customer's.
    void chooseDeliveryAddress();
    // Posts the header (in edit or insert) through the one save; false when
    // it stays unsaved.
    bool postHeader();
    // One command of the screen: its action (a main data module's caption
    // when Caption is blank), the shortcut and the work it runs.
    struct ScreenCommand {
        const char *name;
        const char *caption;
        const char *shortcut;
        std::function<void()> work;
    };
    // The screen's commands under Category (an action already there is
    // kept), the print destinations' tags on acPrint (0), acDirectPrint (2),
    // acDirectEmail (4) and acDirectScreen (5), acDetailTab (Ctrl+F5: the
    // Detail page, then Add), and every shortcut on the window.
    void addScreenCommands(const QString &Category, const QList<ScreenCommand> &Commands);
    // " (" + the company's weight, volume or area unit + ")" after the
    // captions of the planned and actual weight, volume and area labels
    // (lblPlannedWeight … lblActualArea), once.
    void SetDimensionCaptions();
    // The declared party message in its label (cleared on the list page);
    // shown again whenever the header or the page changes.
    void showPartyMessage();
    // The declared status filter on the list, searched again when open.
    void applyListStatus(bool IncludeArchived, const QStringList &Leading = {});
    // Whether a dataset of the screen is being edited.
    bool hasPendingEdits() const;
    // Once the window is next activated, activationRefresh runs.
    void refreshOnActivation() { m_refreshOnActivation = true; }
    // A declared sub-screen was opened for the document shown.
    void markSubScreenOpened(const QString &Flag) { m_subScreensOpened.insert(Flag); }
    bool subScreenOpened(const QString &Flag) const { return m_subScreensOpened.contains(Flag); }
    // The one-shot timer of the declared refresh after activation.
    QTimer ActiveTimer;
    // A header changed elsewhere (picks, procedures) read again as stored,
    // when nothing of it is being edited; the list's row with it.
    void rereadHeader();

    // The open routine's steps: when Instance is open it comes to the
    // front (false: it has pending edits and nothing else may happen);
    // otherwise a new screen is made, its list left empty while a script
    // request is pending (TEMPNOREC), prepared, placed and shown.
    template <class Screen>
    static bool openScreen(QPointer<Screen> &Instance, bool *Created = nullptr)
    {
        if (Created)
            *Created = false;
        if (Instance && bringToFront(Instance.data()))
            return !Instance->hasPendingEdits();
        Instance = new Screen();
        showNewScreen(Instance.data());
        if (Created)
            *Created = true;
        return true;
    }

protected:
    // Before pcMaster shows another page: false refuses it (the page and
    // what was typed stay). From is the page left.
    virtual bool pageChanging(QWidget *From, QWidget *To) { Q_UNUSED(From); Q_UNUSED(To); return true; }
    // After the page shown changed.
    virtual void pageChangedTo(QWidget *Page) { Q_UNUSED(Page); }
    // The currency the money editors follow (by default the header's
    // currencyField).
    virtual QString displayCurrencyCode() const;
    void closeEvent(QCloseEvent *event) override;

    void recordShown() override;
    // Before the status table is applied (what the table then changes
    // again), and after it: the screen's own rules.
    virtual void statusApplying(const QString &Status) { Q_UNUSED(Status); }
    // After the status table was applied: the screen's own rules.
    virtual void statusApplied(const QString &Status) { Q_UNUSED(Status); }
    // The window activated after refreshOnActivation: the screen's own
    // reading again.
    virtual void activationRefresh() {}
    // Whether the screen's own state asks for that refresh as well.
    virtual bool activationRefreshWanted() const { return false; }
    // After a declared sub-screen's refresh read the document again: the
    // screen's own rules for it.
    virtual void subScreenRefreshed(const QString &Flag) { Q_UNUSED(Flag); }
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool bringToFront(QWidget *Screen);
    static void showNewScreen(TDocumentScreen *Screen);
    static common::RecordScreenSpec recordSpec(const DocumentScreenSpec &spec);
    static DocumentScreenSpec withLines(DocumentScreenSpec spec);
    void buildLineEntry();
    void masterPageChanged();
    // Posts the header: on a unique number taken meanwhile by another
    // workstation, the next number and the post again.
    void postNumbered(const std::function<void()> &post);
    bool saveOnce();
    void lockHeader();
    // After a conflict: the header and the pending lines as stored now, the
    // user's changes on top.
    void rereadPending();
    // After a save not made: lines posted on the screen back in edit.
    void keepUnsaved();
    void numberNewLine(common::TLineSet &Lines, QVariantList &Values);
    DocumentScreenSpec m_docSpec;
    TScreenGuards m_guards;
    db::SqlDataSet *m_lines = nullptr;
    ui::TGridDBTableView *m_linesView = nullptr;
    QTabWidget *m_lineEntry = nullptr;
    bool m_linesNeedReopen = false;
    // The line a reopen lands on instead of the current one (a loop's
    // focused line: the loop ends on its last).
    QVariant m_reopenAt;
    // The header read again after its lines changed: its rules are applied
    // again, its lines stay as they are.
    bool m_rereadingHeader = false;
    QString m_linesDescription;
    std::optional<QString> m_currencyShown;
    QPointer<db::Database> m_database;
    QWidget *m_pageShown = nullptr;
    bool m_turningBack = false;
    TDocument *m_document = nullptr;
    db::Transaction *m_transaction = nullptr;
    QTimer m_linesTimer;
    bool m_refreshOnActivation = false;
    int m_saving = 0;
    QSet<QString> m_subScreensOpened;
    void subScreensRefresh();
};

// Whether an output run marks its document printed: only when it went
// out, to a printer or accepted by the mail server, whichever destination
// asked for it or the user chose; a preview, an export, a cancelled or
// failed run leaves it as it is.
bool MarksPrinted(core::OutputOutcome Outcome);

} // namespace documents
