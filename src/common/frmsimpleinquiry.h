#pragma once
// The simple inquiry dialog: one modal grid that shows the rows of a table
// or a statement, searched like every list, and on OK hands back a column
// of the chosen row (or rows). The rows arrive in slices.

#include "core/fieldlookups.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db {
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
}

namespace common {

class TfrmSimpleInquiry : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimpleInquiry(QWidget *parent = nullptr);

    QTabWidget *pcSimpleInquiry = nullptr;
    QWidget *tsLineInfo = nullptr;
    ui::TGrid *ListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QGroupBox *gbNotes = nullptr;
    QPlainTextEdit *memNotes = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblSearch = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;
    db::SqlDataSet *qrySearch_ = nullptr;
    // The price levels and margins of an order line.
    QWidget *tsPricelevels = nullptr;
    ui::TGrid *PricesGrid = nullptr;
    ui::TGridDBTableView *DBViewPrices = nullptr;
    db::SqlDataSet *qryPrices_ = nullptr;
    QPushButton *btnClearLog = nullptr;
    QPushButton *btnOverridePrice = nullptr;

    // A query of its own (SelectFromSqlInquiry) rather than a table.
    bool QueryMode = false;
    // The line of the price page is a sales line (else a job line).
    bool SalesLine = true;
    // Searches the rows for the text of the search box.
    void RunSearch();
    // The page change: the search on the first page, the override button
    // (for users who may change order prices) on the price page.
    void pcSimpleInquiryChange();
    void btnOverridePriceClick();
    void btnClearLogClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};

// Shows the rows of Table (Fields with their flags and captions, the
// condition and order, whose named parameters take Params) for viewing
// only; NotesText shows under the grid in a box captioned NotesCaption.
//
// The table and every field are looked up in the catalogue first: a name it
// lacks is refused with a message naming it, and nothing opens. With
// ShowLinePrices the price page lists the price levels of the order line
// LineID (a sales line, else a job line).
void ShowTableInquiry(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                      const QString &ColumnCaptions, const QString &KeyFieldNames, const QString &Caption,
                      const QString &Condition, const QString &Order, bool AllowColumnFiltering,
                      const QString &NotesText = QString(), const QString &NotesCaption = QString(),
                      bool ShowLinePrices = false, double LineID = 0, const core::SqlParams &Params = {});

// Shows the rows of a statement (its first parameter, when ParamValue is
// not blank, takes that text) and hands back ResultField of the chosen row
// (with MultiSelect of every selected row, one per line) when the user
// closes with OK; empty otherwise. Result receives the same text.
// The statement runs on the main data module's read-only transaction, so
// one that writes fails with the database's message and changes nothing.
QString SelectFromSqlInquiry(const QString &SQL, const QString &Caption, const QString &ResultField, int Height,
                             int Width, bool ShowSearch, const QString &ParamValue, bool MultiSelect, bool StayOnTop,
                             QString &Result);

// Shows the rows of a statement for viewing only, Width by Height: its
// named parameters take Params, its columns the comma-separated Captions in
// order (a field's own label past their end). Read-only like the above.
void ShowSqlInquiry(const QString &SQL, const core::SqlParams &Params, const QString &Captions,
                    const QString &Caption, int Width, int Height);

// Writes the rows of the statement to the temporary file of the kind
// ("HTML", "XLS", "XML", "CSV", "PDF", "XLSX" or "XLXS", in any case) in the
// run's private temporary folder; the path (also in FileName), or empty
// for any other kind.
QString ExportSqlData(const QString &SQL, const QString &ExportKind, QString &FileName);

// The table and fields of a list as the catalogue names them (Fields
// comma-separated); false, after a message naming the first name it lacks.
bool CheckTableAndFields(const QString &Table, const QString &FieldList, QString &CheckedTable,
                         QString &CheckedFields);

// The open routines ShowTableInquiry and SelectFromSqlInquiry, with their
// arguments in the routines' order.
void RegisterSimpleInquiry();

} // namespace common
