#pragma once
// Batch line entry: many lines written at once into one of ten target
// documents (job, sales, purchase and assembly orders, the three bills of
// material, a point-of-sale sale, a supplier invoice batch and a sales
// invoice), with the columns, prices, tax and companion rows each kind
// takes. The four batch screens (lists, items, descriptors and kitsets,
// catalogue lines) hand their rows to the one creation run here.
//
// A run is all or nothing: every line and companion row is written in one
// unit of work on the run's own transaction and committed once at the end;
// an error rolls the whole run back. The run first locks its document's
// header (or parent row), waiting 5 seconds at most for another
// workstation's run into the same document, so that two runs never draw
// the same line numbers.

#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QPushButton;
class QTableWidget;

namespace documents {

// The target documents, by the number the screens pass.
enum BatchTargetKind {
    btJobOrder = 0,
    btSalesOrder = 1,
    btPurchaseOrder = 2,
    btAssemblyOrder = 3,
    btSalesLineBOM = 4,
    btJobLineBOM = 5,
    btItemBOM = 6,
    btPOSSale = 7,
    btSupplierInvoiceBatch = 8,
    btSalesInvoice = 9,
};
// The catalogue screen numbers its six kinds 0 to 5: job, sales and
// purchase orders, point of sale, supplier invoice batch, sales invoice.
// -1 for any other number.
int batchKindOfCatalogueKind(int CatalogueKind);

// Which screen the rows come from: L lists, I items, D descriptors and
// kitsets, C catalogue lines.
enum class BatchFlavour : char { Lists = 'L', Items = 'I', Descriptors = 'D', Catalogue = 'C' };

// The document the lines go to, as the calling screen passes it.
struct BatchTarget {
    int Kind = btSalesOrder;
    // The key argument: order, sale, invoice or batch number, or the item
    // of a bill (kind 6); empty for kinds 4 and 5.
    QString OrderNumber;
    QString Party;
    QDateTime Date;
    QString CurrencyCode;
    db::Decimal ExchangeRate;
    // Kinds 4 and 5: the sales or job line of the bill; kind 6: the bill's
    // BOMMASTER row.
    qint64 ParentLineId = 0;
    QString SiteName;
    // The catalogue screen's catalogue (CATALOGUEMASTER.CATALOGUENO).
    qint64 CatalogueNo = 0;
    // Descriptors screen: kitsets rather than descriptors.
    bool KitsetMode = false;
};

// One row a screen hands to the run.
struct BatchSourceRow {
    QString CodeType; // lists only; the other screens' code type is fixed
    QString Code;
    QString Description;
    QString Unit;
    db::Decimal Quantity; // on lists the row's extended quantity
    QString Notes;
    // lists
    qint64 ListLineId = 0;
    // the list line's own number, the line's number when the list's
    // numbering is not "Added"
    int ListLineNumber = 0;
    QString SpecialInstructions;
    QString LinkedCatalogueName;
    // tracking and place (lists and items, point of sale)
    QString SerialNo;
    QDate ExpiryDate;
    QString BatchNo, RevisionNo, ItemGrade, ItemColour, ItemSize, WarehouseCode, LocationCode;
    // catalogue screen: the CATALOGUELINES row
    qint64 CatalogueLineId = 0;
};

enum class BatchRunResult {
    Written,   // every row was written and committed
    Cancelled, // the task or step question was cancelled: nothing written
    Refused,   // the target is missing or held by another run: nothing written, the user told why
    Failed,    // an error rolled the run back; the user was shown it
};

// What a list run does besides the pickers' run: the rows are the list
// lines taken (ticked, suited to the target, their codes already replaced
// by superseding items), in the list's order.
struct BatchListRun {
    // "Added": the lines count on from the document's next number by 10,
    // one step for every row handed over; otherwise each line keeps its
    // list line's number.
    bool NumberingAdded = true;
    // The loaded list holds an item in a grade, colour or size: the item
    // lines of one code are written as one line carrying their total, with
    // a variant row (job and sales orders) or an allocation row (purchase
    // orders and supplier invoice batches) per sized row. Assembly orders
    // never consolidate.
    bool VariantMode = false;
};

// The creation run. The job questions and messages are shown to the user;
// nothing escapes as an exception but the silent abort of a refused price.
BatchRunResult RunBatchLineCreation(BatchFlavour Flavour, const BatchTarget &Target,
                                    const QList<BatchSourceRow> &Rows, const BatchListRun &List = {});

// The text shown when another workstation's run holds the document.
inline const QString kDocumentBusyMessage =
    QStringLiteral("This document is being updated at another workstation, please try again");

// --- the batch screens' base: the target, the rows to write, the run and
// the result flag. Each screen lays out its own list and selection and
// the two buttons below them.
class TfrmBatchEntry : public QDialog {
    Q_OBJECT
public:
    TfrmBatchEntry(BatchFlavour Flavour, const BatchTarget &Target, QWidget *parent = nullptr);

    BatchFlavour Flavour;
    BatchTarget Target;
    // The picked rows the run writes, in their order.
    QList<BatchSourceRow> Rows;
    // True once a run has begun and was not abandoned at the task or step
    // question.
    bool Result = false;

    // "Create Lines from &Selected Contents" and "&Cancel".
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

    // Runs the creation over Rows; the screen closes after a run that
    // wrote its rows or whose question was cancelled, and stays open with
    // its rows after an error.
    virtual void btnCreateClick();
    // "&Cancel" and the window's close box.
    virtual void acCancelExecute();

protected:
    // The run's outcome, the result flag and the screen's closing as
    // above.
    BatchRunResult runAndClose(const QList<BatchSourceRow> &RunRows, const BatchListRun &List = {});
    void reject() override { acCancelExecute(); }
    void closeEvent(QCloseEvent *Event) override;
    // Enter belongs to the grids and edits (a quantity typed, a list code
    // chosen): no button of the screen takes it. Called once a screen has
    // made its buttons.
    void keepEnterForTheFields();
    // The base's close once a screen's own cancelling is done.
    void closeScreen() { QDialog::reject(); }
};

// The entry routines: each opens its screen modally and returns its result
// flag; while its screen is open another call brings it forward and
// returns false.
bool ShowBatchLists(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                    const QString &ListCode, const QString &CurrencyCode, const db::Decimal &ExchangeRate,
                    qint64 ParentLineId, const QString &SiteName);
bool ShowBatchItems(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                    const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId,
                    const QString &SiteName);
bool ShowBatchDescriptors(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                          const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId,
                          bool KitsetMode);
// Kind in the catalogue screen's numbering; a catalogue number of 0 opens
// nothing.
bool ShowBatchCatalogue(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                        qint64 CatalogueNo, const QString &CurrencyCode, const db::Decimal &ExchangeRate);
// What a job order's menus check before they open a batch screen: the job
// has a task that takes multiple job lines; false after telling the user.
bool JobCanTakeBatchLines(const QString &OrderNumber);
// The open screens of the four routines (null when closed).
TfrmBatchEntry *openBatchScreen(BatchFlavour Flavour);

// What the entry routines share: the one instance of each screen, and the
// modal showing that returns its result flag and releases it.
QPointer<TfrmBatchEntry> &batchScreenSlot(BatchFlavour Flavour);
bool showBatchScreen(TfrmBatchEntry *Form);
BatchTarget batchTargetOf(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                          const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId);

} // namespace documents
