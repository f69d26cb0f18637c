/*
 * Lets the user split a line's quantity again over its source rows, working in a memory table and
 * storing the result in one step. The constructor builds the controls and the empty table; the
 * first show event reads the owner's rows from the kind's table and binds the grid to them. Ok
 * checks the quantities against the line's quantity, hands them with their row ids to
 * WriteLineSourceQuantities and closes, while Cancel drops what was typed. The last function
 * registers routines that open this dialog and related ones by name.
 */
#include "documents/frmsourcequantities.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/frmalternateitemdisplay.h"
#include "documents/frminventorydetailsinquiry.h"
#include "documents/frmqaview.h"
#include "documents/orderlinetools.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// The one dialog on screen, if there is one. The pointer clears itself when the dialog is
// destroyed, so frmSourceQuantities gives null from then on.
QPointer<TfrmSourceQuantities> sourceQuantitiesInstance;

const QString kSourceQuantitiesStore = QStringLiteral("SourceQuantities");

} // namespace

// Reads no source rows: the memory table only gets its fields here, and FormShow fills it. Kind,
// OwnerId and LineQty are kept for that read and for the check behind Ok.
TfrmSourceQuantities::TfrmSourceQuantities(const QString &Code, const QString &Description, int Kind, qint64 OwnerId,
                                           double LineQty, QWidget *parent)
    : QDialog(parent), m_kind(Kind), m_ownerId(OwnerId), m_lineQty(LineQty)
{
    setObjectName(QStringLiteral("frmSourceQuantities"));
    setWindowTitle(QStringLiteral("Source Quantities"));
    setModal(true);
    setMinimumSize(600, 400);
    resize(720, 420);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QFormLayout;
    const auto infoEdit = [this, info](const char *Name, const char *Caption, const QString &Text) {
        auto *e = new QLineEdit(Text, this);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        // ClickFocus keeps the read-only details out of the tab order, while their text can still
        // be clicked into and copied.
        e->setFocusPolicy(Qt::ClickFocus);
        info->addRow(QLatin1String(Caption), e);
        return e;
    };
    auto *caption = new QLabel(QStringLiteral("Line Information"), this);
    caption->setObjectName(QStringLiteral("lblLineInformation"));
    layout->addWidget(caption);
    edtLineCode = infoEdit("edtLineCode", "Code", Code);
    edtLineDescription = infoEdit("edtLineDescription", "Description", Description);
    // Fifteen significant digits keep larger quantities readable: with Qt's default of six,
    // 1234567.5 would show rounded and in exponent form.
    edtLineQty = infoEdit("edtLineQty", "Line Qty", QLocale().toString(LineQty, 'g', 15));
    layout->addLayout(info);

    tblBatchLists_ = new db::MemTable(this);
    tblBatchLists_->setObjectName(QStringLiteral("tblBatchLists_"));
    tblBatchLists_->addField(QStringLiteral("SupplyMethod"), db::FieldType::VarChar, 30);
    tblBatchLists_->addField(QStringLiteral("SourcedBy"), db::FieldType::VarChar, 30);
    tblBatchLists_->addField(QStringLiteral("SourceQty"), db::FieldType::Double);
    tblBatchLists_->addField(QStringLiteral("Supplier"), db::FieldType::VarChar, 50);
    tblBatchLists_->addField(QStringLiteral("PONumber"), db::FieldType::VarChar, 15);
    // Has no column in the grid. It carries the SYSUNIQUEID of the stored row through the edit, so
    // btnCreateClick can say which row a quantity belongs to.
    tblBatchLists_->addField(QStringLiteral("SourceID"), db::FieldType::BigInt);

    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->columnFiltering = false;
    layout->addWidget(cxGrid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Ok"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    common::RestoreFormSizeFromRegistry(this, kSourceQuantitiesStore);
    common::PlaceNewScreen(this);
}

void TfrmSourceQuantities::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can get more than one show event, for instance when it is restored after being
    // minimised. A second FormShow would append the source rows again and add the columns twice.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmSourceQuantities::FormShow()
{
    tblBatchLists_->open();
    // With an empty table name nothing is read, and the grid shows its columns over no rows.
    const QString table = LineSourceTable(m_kind);
    if (!table.isEmpty()) {
        // The table is the kind's own, never a caller's text.
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select * from %1 where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID order by SYSUNIQUEID")
                        .arg(table),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), m_ownerId);
        q.execute();
        while (q.next()) {
            tblBatchLists_->append();
            const auto copy = [&](const char *To, const char *From) {
                tblBatchLists_->fieldByName(QLatin1String(To)).setValue(q.value(QLatin1String(From)));
            };
            copy("SupplyMethod", "SUPPLYMETHOD");
            copy("SourcedBy", "SOURCEDBY");
            copy("SourceQty", "SOURCEQTY");
            copy("Supplier", "SUPPLIER");
            copy("PONumber", "PURCHASEORDERNUMBER");
            copy("SourceID", "SYSUNIQUEID");
            tblBatchLists_->post();
        }
        q.close();
    }
    tblBatchLists_->first();

    // Bound after the load, so the grid does not have to follow the cursor through the appends.
    DBView->setDataSet(tblBatchLists_);
    struct Column {
        const char *field, *caption;
        int width;
    };
    static const Column columns[] = {{"SourceQty", "Source Qty", 90},
                                     {"SupplyMethod", "Supply Method", 130},
                                     {"SourcedBy", "Sourced By", 110},
                                     {"Supplier", "Supplier", 150},
                                     {"PONumber", "Purchase Order Number", 150}};
    for (const Column &c : columns) {
        ui::TGridColumn *column = DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        // qstrcmp gives 0 for equal texts, so SourceQty is the one column that can be typed in.
        column->readOnly = qstrcmp(c.field, "SourceQty") != 0;
    }
    // A saved layout applies to columns that exist, so this has to come after the loop that adds
    // them.
    common::RestoreGridLayout(this, cxGrid1, DBView, QString());
    DBView->setFocus();
}

void TfrmSourceQuantities::btnCreateClick()
{
    // The row still in edit is posted first, so that the total and the rows written back are both
    // taken from posted values.
    if (tblBatchLists_->isEditing())
        tblBatchLists_->post();
    QList<double> quantities;
    QList<LineSourceQty> rows;
    // Both lists come from the same pass, so the quantities checked are the ones written. With a
    // line quantity of 10, rows of 6 and 4 pass, while 6 and 3 bring up the message and leave the
    // dialog open with the rows as typed.
    for (int r = 0; r < tblBatchLists_->recordCount(); ++r) {
        const double qty = db::variantDouble(tblBatchLists_->valueAt(r, QStringLiteral("SourceQty")));
        quantities << qty;
        rows << LineSourceQty{db::variantInt64(tblBatchLists_->valueAt(r, QStringLiteral("SourceID"))), qty};
    }
    if (!SourceQuantitiesTotalLine(m_lineQty, quantities)) {
        core::ShowMessageDialog(QStringLiteral("Please adjust your quantities to total the Line Qty"),
                                core::MsgKind::Error, ui::BtnOK);
        DBView->setFocus();
        return;
    }
    // All rows or none: a failure throws before the dialog closes, so what
    // was typed stays for another try.
    WriteLineSourceQuantities(m_kind, rows);
    accept();
}

// Runs for Ok, Cancel and the window's close button alike, since QDialog ends them all through
// done. The grid layout and form size are therefore kept even when the split is dropped.
void TfrmSourceQuantities::done(int Result)
{
    // Without a dataset FormShow did not get as far as adding the columns, and there is no layout
    // worth saving.
    if (DBView->dataSet())
        common::SaveGridLayout(this, cxGrid1, DBView, QString());
    common::SaveFormSizeToRegistry(this, kSourceQuantitiesStore);
    QDialog::done(Result);
}

TfrmSourceQuantities *frmSourceQuantities()
{
    return sourceQuantitiesInstance.data();
}

void ShowSourceQuantities(const QString &Code, const QString &Description, int Kind, qint64 OwnerId, double LineQty)
{
    common::RunModalScreen(
        sourceQuantitiesInstance,
        [&] { return new TfrmSourceQuantities(Code, Description, Kind, OwnerId, LineQty); }, nullptr);
}

void RegisterLineSourceDialogs()
{
    // The arguments go by position: code, description, kind, owner id, line quantity. QList's
    // value gives an empty QVariant past the end, so a short list is read as empty values and not
    // out of range.
    core::RegisterOpenRoutine(QStringLiteral("ShowSourceQuantities"), [](const QVariantList &args) {
        ShowSourceQuantities(args.value(0).toString(), args.value(1).toString(), args.value(2).toInt(),
                             db::variantInt64(args.value(3)), db::variantDouble(args.value(4)));
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAlternateItems"), [](const QVariantList &args) {
        ShowAlternateItems(args.value(0).toString());
        return QVariant();
    });
    // "ShowInventoryDetailsInquiry" is the name the availability screen
    // calls.
    for (const char *name : {"ShowInventoryDetails", "ShowInventoryDetailsInquiry"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &args) {
            ShowInventoryDetails(args.value(0).toString());
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowProductQuestionAnswers"), [](const QVariantList &args) {
        ShowProductQuestionAnswers(args.value(0).toBool(), db::variantInt64(args.value(1)));
        return QVariant();
    });
}

} // namespace documents
