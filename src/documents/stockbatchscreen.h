#pragma once
// The stock batch screen: a numbered batch (a header with a status word and
// its lines) entered on three pages, List, Detail and Lines, and posted by
// writing its final status word; the database moves the stock. Adjustments,
// transfers, counts, location re-stock and purchase receipts are each a
// declaration on it.
//
// What every stock batch screen does is here once, on the document screen
// (the batch is a TDocument, one unit of work per save):
// - the list of open batches in grid mode (100 rows), a footer on the
//   number, "Filtering && Sorting", "Include Updated Status"
//   (chbxListStatus switching the condition StatusExclude off) and the
//   search box;
// - a new batch "InProgress" and dated today, without a number until its
//   first save draws the generator's next value (a save that fails leaves
//   a gap, never a duplicate);
// - the page rules: leaving for any page but Detail saves the header,
//   leaving Lines saves the lines, and Detail or Lines need a batch; the
//   List page shown reads the list again (on a new batch, positioned on
//   it); the Lines page shows the tracking columns that some item uses and
//   the caption with number and status;
// - an "Updated" batch is final: its lines and its header cannot change,
//   and Add, Save and Delete stay off;
// - UpdateBatchControls, the screen's own enabling, after every state
//   change.

#include "documents/documentscreen.h"

#include <functional>
#include <memory>

namespace ui {
struct ButtonEditorItem;
class TGridColumn;
}

namespace documents {

// The per-screen values of a stock batch.
struct StockBatchDecl {
    QString formName;
    QString caption;
    QString headerTable;
    QString numberField;
    QString generator;
    QString statusField;
    QString dateField;
    QString referenceField;
    QString notesField;
    QString linesTable;
    QString linesCaptionPrefix; // "Adjustment No: "
    QString storeName;
    // The script abort marker is removed from the header's statements
    // before it is saved.
    bool removesScriptMarker = false;
    QString reportsAction;
    QString reportsMenu;
    // The list's condition StatusExclude (blank: the status column not
    // "Updated").
    QString statusExclude;
    // Fields a new batch starts with besides its status and date.
    QVariantMap newBatchValues;
    // The batch's own defaults of a new header, after those above.
    std::function<void(db::DataSet &Header)> newBatchDefaults;
    // The order of the lines.
    QString linesOrderBy = QStringLiteral("SYSUNIQUEID");
    // The module of the header's additional fields (blank: none).
    QString additionalModule;
    // The party's message above the pages (the screen makes its label).
    std::optional<DocumentMessageDecl> partyMessage;
    // The list's columns after SYSUNIQUEID (the number first).
    QList<ui::ColumnDecl> listColumns;
    ui::FormSpec detail;
    QStringList editableGroups;
    QList<ui::ColumnDecl> lineColumns;
    QList<common::LinkAction> links;
};

// A line column that picks from the lookup (a parameterised one names
// where its parameter comes from, "DS1;qryDetailLines_;ITEMCODE;").
ui::ColumnDecl BatchLookupColumn(const char *Field, const char *Caption, int Width, int Lookup,
                                 const QString &Param = {});

// A button editor of that name registered for a line column (its kind
// and repository item set); unregister it before it is freed.
std::unique_ptr<ui::ButtonEditorItem> BatchColumnButtonEditor(const QString &Name, ui::TGridColumn *Column);

inline const QString kInProgress = QStringLiteral("InProgress");
inline const QString kInTransit = QStringLiteral("InTransit");
inline const QString kUpdated = QStringLiteral("Updated");

class TStockBatchScreen : public TDocumentScreen {
    Q_OBJECT
public:
    TStockBatchScreen(const StockBatchDecl &Decl, QWidget *parent = nullptr);

    const StockBatchDecl &batchDecl() const { return m_decl; }
    // The batch shown is posted.
    bool batchUpdated() const;
    bool headerInserting() const;
    // The screen's own enabling; the base calls it after every state
    // change of the header or the lines.
    virtual void UpdateBatchControls() {}
    // Posts the batch shown: writes "Updated" (and Values) into the header
    // and saves it. A batch that another workstation posted since it was
    // read is not posted again: nothing moves, the header is read again and
    // the refusal is shown, as is the database's refusal of the stock.
    // True when the batch was posted.
    bool postBatch(const QVariantMap &Values = {});

    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;

protected:
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void updateActions() override;
    void recordShown() override;
    // After the header dataset moved to the list's row (the list scrolled).
    virtual void batchScrolled() {}
    // The screen's own handling of its lines: a new line (after the base's
    // defaults), a field changed, and the checks before a line is posted
    // (a refusal throws core::RecordRefused).
    virtual void lineNewRecord(db::DataSet &Line) { Q_UNUSED(Line); }
    virtual void lineFieldChanged(db::DataSet &Line, db::Field &Field) { Q_UNUSED(Line); Q_UNUSED(Field); }
    virtual void lineBeforePost(db::DataSet &Line) { Q_UNUSED(Line); }

private:
    static DocumentScreenSpec documentSpecOf(const StockBatchDecl &Decl);
    void showTrackingColumns();
    StockBatchDecl m_decl;
    bool m_newBatch = false;
    bool m_updatingControls = false;
};

} // namespace documents
