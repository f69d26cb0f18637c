#pragma once
// The pick list: the one searchable list of the system from which the user
// chooses a row of a table or a statement. LookupRecord fills the dialog,
// shows it modally and hands back the value (or the values) of the row the
// user chose; every lookup number of the catalogue ends here, and screens
// with statements of their own call it directly. The special pickers
// (lookuppickers.h) use the same dialog over in-memory tables.
//
// Rows arrive in slices of 50 as the grid needs them; opening the list or
// searching it never reads the whole table. The search box searches every
// text column for every typed word (BuildSearchCondition, listgrid.h); the
// typed text and every parent value always travel as bound parameters. The
// fixed condition of the list is the dataset condition "whereclause",
// apart from the search, so that the status boxes ("Include Closed
// Status", "Include In-Active") can rewrite it and the search still holds.
//
// The dialog's tag is the lookup number (-1 for lists without one): the
// user's list configuration and grid layouts of the dialog are kept per
// number.
//
//     QString result;
//     common::LookupRecord("COMMONTEXT", "COMMONDTEXTCODE,TEXTDESCRIPTION", "", "Name,Description,",
//                          "COMMONTEXTBODY", "SYSUNIQUEID", "Select Text", "", "", "COMMONDTEXTCODE",
//                          "", "", "", -1, result);

#include "core/fieldlookups.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
class TGridLevel;
class TGridView;
}

namespace common {

// The description of the current pick list, shared by the routines and the
// dialog's handlers (one dialog at a time). Overwritten by each call.
struct LookupState {
    // The table (or the comma list of tables) the list reads: it decides
    // the status boxes, the pictures and the cross-reference view.
    QString LookupTableName;
    // The fixed condition, order and grouping, without their keywords.
    QString LookupWhereClause;
    QString LookupOrderClause;
    QString LookupGroupByClause;
    // The column list of the list statement.
    QString LookupFieldList;
    // "T"/"F" per field of the list (trailing comma); "F" hides it.
    QString LookupColumnFlags;
    // One caption per field; an empty item keeps the field's own label.
    QString LookupColumnCaptions;
    // Blank, or "FIELD;lookup number": the one column the user may edit in
    // the list through its own lookup.
    QString LookupEditColumn;
    // The table is ITEMMASTER or BOMOPTIONS: the row's pictures may show.
    bool LookupImagesPossible = false;
    // The dialog has shown (the search behaves differently before).
    bool LookupShown = false;
    // The condition picker lists lookups only.
    bool ConditionLookupsOnly = false;
    // The tracking columns the multiple-match picker gathers; absent for
    // every other list.
    std::optional<QStringList> MultiMatchTrackingFields;
};
LookupState &lookupState();

class TfrmqryLookup : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TfrmqryLookup(QWidget *parent = nullptr);
    ~TfrmqryLookup() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // --- components
    ui::TGrid *ListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    ui::TGridLevel *DetailLevel = nullptr;
    ui::TGridView *DetailView = nullptr;
    QWidget *pnlImage = nullptr;
    QLabel *LineImage = nullptr;
    QWidget *ImageNav = nullptr;
    QToolButton *btnImagePrior = nullptr;
    QToolButton *btnImageNext = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *cbxFilter = nullptr;
    QCheckBox *chbxClosedStatus = nullptr;
    QCheckBox *chbxShowImages = nullptr;
    QCheckBox *chbxInActiveStatus = nullptr;
    QLabel *lblSearch = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;
    db::SqlDataSet *qrySearch_ = nullptr;
    db::SqlDataSet *qryCR_ = nullptr;
    db::SqlDataSet *qryLineImages_ = nullptr;
    // The in-memory tables of the special pickers; each has the record
    // number RecID ahead of its fields.
    db::MemTable *tblPropValues_ = nullptr;
    db::MemTable *tblConditions_ = nullptr;
    db::MemTable *tblDomains_ = nullptr;
    db::MemTable *tblMultiCodes_ = nullptr;
    db::MemTable *tblActions_ = nullptr;
    db::MemTable *tblScriptTemplates_ = nullptr;
    db::MemTable *tblScriptTemplateSelect_ = nullptr;
    db::MemTable *tblFieldNames_ = nullptr;

    // --- handlers
    void FormShow();
    void GridSearchPropertiesButtonClick(int AButtonIndex);
    void GridSearchEnter();
    void GridSearchExit();
    // True when the key was the box's (Enter, Ctrl+C, Escape).
    bool GridSearchKeyPress(int Key, Qt::KeyboardModifiers Modifiers);
    void DBViewCellDblClick();
    void DBViewFocusedRecordChanged();
    void qrySearch_AfterOpen();
    void cbxFilterClick();
    void chbxClosedStatusClick();
    void chbxInActiveStatusClick();
    void chbxShowImagesClick();
    void qryLineImages_EndScroll();
    // Rows the condition picker accepts while it lists lookups only.
    bool tblConditions_FilterRecord(db::DataSet &DataSet) const;
    void tblMultiCodes_BeforePost(db::DataSet &DataSet);

    // --- routines
    // The columns of a view from its dataset's fields by the lookup state's
    // flags, captions and edit column; nothing when it has columns.
    void SetupLookupColumns(ui::TGridView *View);
    // Searches the list for the text of the search box.
    void RunLookupSearch();
    void SetLineImagesQuery();
    void ShowLinkedImage();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStatusCondition(const QString &from, const QString &to);
    void fitToColumns(ui::TGridView *View);
    void applyUserCaptions();
    int m_tag = 0;
    bool m_shownOnce = false;
    bool m_searching = false;
};

// The open pick list, or null.
TfrmqryLookup *frmqryLookup();
// A new dialog over the active window, the open pick list until it is freed.
std::unique_ptr<TfrmqryLookup> CreateLookupDialog();

// Fills the pick list with the rows of a table (TableName, FieldList,
// WhereClause, OrderClause) or of a complete statement (SelectSQL, its own
// WHERE, ORDER BY and GROUP BY), shows it and hands back the current row's
// ReturnFields value as text; several fields separated by ";" each add
// their value and ";" to Result (not emptied first). Result is left as it
// was when the user cancels or the list is empty. Every text may be empty.
// ColumnFlags and ColumnCaptions have one item per list field (trailing
// comma); a list whose FieldList lacks SYSUNIQUEID reads it as a hidden
// first column "ID". KeyFieldNames is the grid key; InitialSearch is
// searched before the dialog shows (the whole list when it finds nothing).
// AdditionalFieldsModule appends the user-defined fields of that module.
// LookupNumber identifies the list (-1: none). Params are the values of the
// named parameters of the condition or statement.
void LookupRecord(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                  const QString &ColumnCaptions, const QString &ReturnFields, const QString &KeyFieldNames,
                  const QString &Title, const QString &InitialSearch, const QString &WhereClause,
                  const QString &OrderClause, const QString &SelectSQL, const QString &EditColumn,
                  const QString &AdditionalFieldsModule, int LookupNumber, QString &Result,
                  const core::SqlParams &Params = {});
// LookupRecord with the number first; a number outside 1 to 8999 becomes -1.
void LookupRecordByIndex(int LookupNumber, const QString &TableName, const QString &FieldList,
                         const QString &ColumnFlags, const QString &ColumnCaptions, const QString &ReturnFields,
                         const QString &KeyFieldNames, const QString &Title, const QString &InitialSearch,
                         const QString &WhereClause, const QString &OrderClause, const QString &SelectSQL,
                         const QString &EditColumn, const QString &AdditionalFieldsModule, QString &Result,
                         const core::SqlParams &Params = {});

// The columns of a list built from its dataset's fields, as the pick list
// and the inquiry dialog build them: per field (RECID skipped) a column,
// hidden where its flag is "F", captioned by its caption item or else the
// field's label, its editor by its type and name (TRACKINGCOLOUR and
// STATUSCOLOUR a colour list), named "cxColumn_" + view + field. The
// EditColumn's field ("FIELD;number") gets the grid lookup editor with the
// number as its tag and "DS1;qrySearch_;FIELD" as its parameter source.
// Nothing when the view has columns.
struct FlaggedColumns {
    QString Flags;
    QString Captions;
    QString EditColumn;
    // The inquiry dialog: SYSUNIQUEID always hidden, and dates of fields
    // named with "TIME" shown with the time.
    bool HideUniqueId = false;
    bool TimeInTimeFields = false;
};
void CreateFlaggedColumns(ui::TGridView *View, const FlaggedColumns &Columns);

// Rewrites a list's statement for a search of its text columns by the
// view's columns (BuildSearchCondition) with the words bound as
// parameters, keeping its fields, tables, order, grouping and named
// conditions; an empty text lists every row again. Leaves the dataset
// closed for the caller to open.
void SetSearchStatement(db::SqlDataSet &DataSet, ui::TGrid *Grid, ui::TGridView *View, const QString &SearchText,
                        const QStringList &CrossReferenceList = {});
// Moves the fixed WHERE part of a list's statement into its named
// condition "whereclause", apart from what a search adds; the condition
// text (blank for none).
QString SeparateFixedCondition(db::SqlDataSet &DataSet);

} // namespace common
