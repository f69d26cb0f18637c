/*
 * Runs a modal grid in which quantities of POSEODPAYMENTCALC rows are entered, and hands back the
 * sum of the rows' values. A changed quantity queues postPending; the post then fires afterPost,
 * which redraws the total from the dataset. OK commits the open cell and posts before it accepts.
 * Accept and reject both pass through done, which drops a row still in edit unless the result is
 * accepted, and stores the window size. ShowPOSPaymentCalculator wraps this for callers.
 */
#include "pos/frmpospaymentcalculator.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

namespace {

// Follows the open dialog and turns null by itself when the dialog is deleted, so
// frmPOSPaymentCalculator cannot hand out a dangling pointer.
QPointer<TfrmPOSPaymentCalculator> calculatorInstance;

// The constructor restores the window size under this name and done saves it there, so both must
// use the same one.
const QString kCalculatorStore = QStringLiteral("POSPaymentCalculator");

} // namespace

QString PosCurrencyMask()
{
    const core::FormatSettings &f = core::run().RunFormatSettings;
    const QString number = QString(f.thousandSeparator) + QStringLiteral("0") + QString(f.decimalSeparator)
        + QStringLiteral("00");
    // Two sections parted by a semicolon, the second with a minus in front of the symbol. With
    // "$", "," and "." the mask is "$,0.00;-$,0.00".
    return f.currencyString + number + QLatin1Char(';') + QLatin1Char('-') + f.currencyString + number;
}

TfrmPOSPaymentCalculator::TfrmPOSPaymentCalculator(int EndOfDayNumber_, const QString &PaymentMethod_,
                                                   const QString &OpeningOrClosing_, QWidget *parent)
    : QDialog(parent), EndOfDayNumber(EndOfDayNumber_), PaymentMethod(PaymentMethod_),
      OpeningOrClosing(OpeningOrClosing_)
{
    setObjectName(QStringLiteral("frmPOSPaymentCalculator"));
    setWindowTitle(QStringLiteral("POS Payment Calculator"));
    setModal(true);
    resize(420, 420);

    qryPaymentCalc_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryPaymentCalc_->setObjectName(QStringLiteral("qryPaymentCalc_"));
    // SYSUNIQUEID settles the order of rows with equal denomination values, so rows do not swap
    // places between openings.
    qryPaymentCalc_->setSelectSql(
        QStringLiteral("select * from POSEODPAYMENTCALC where POSEODNUMBER = :POSEODNUMBER and "
                       "PAYMENTMETHOD = :PAYMENTMETHOD and OPENINGORCLOSING = :OPENINGORCLOSING\n"
                       "order by DENOMINATIONVALUE, SYSUNIQUEID"));
    qryPaymentCalc_->setUpdateTable(QStringLiteral("POSEODPAYMENTCALC"));
    qryPaymentCalc_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryPaymentCalc_->setTransaction(core::companyReadTransaction());
    qryPaymentCalc_->setUpdateTransaction(core::companyWriteTransaction());
    qryPaymentCalc_->description = QStringLiteral("GoFirst");
    qryPaymentCalc_->fetchSize = 0;
    qryPaymentCalc_->setParam(QStringLiteral("POSEODNUMBER"), EndOfDayNumber);
    qryPaymentCalc_->setParam(QStringLiteral("PAYMENTMETHOD"), PaymentMethod);
    qryPaymentCalc_->setParam(QStringLiteral("OPENINGORCLOSING"), OpeningOrClosing);
    // A quantity is stored as soon as it is entered; the row comes back
    // with the value the database gave it.
    qryPaymentCalc_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        // Only the quantity starts a post; changes to other fields, such as the calculated value,
        // must not queue another one.
        if (f.name().compare(QLatin1String("DENOMINATIONQTY"), Qt::CaseInsensitive) != 0)
            return;
        // The zero timer lets the field change finish before the row is posted from the event
        // loop. With this as its context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { core::RunHandler([this] { postPending(); }); });
    };
    qryPaymentCalc_->afterPost = [this](db::DataSet &) { showTotal(); };
    qryPaymentCalc_->afterOpen = [this](db::DataSet &) { showTotal(); };

    auto *layout = new QVBoxLayout(this);
    cxGridCalc = new ui::TGrid(QStringLiteral("cxGridCalc"), this);
    DBViewCalc = cxGridCalc->addTableView(QStringLiteral("DBViewCalc"));
    DBViewCalc->columnSorting = false;
    DBViewCalc->columnFiltering = false;
    DBViewCalc->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBViewCalc->addColumn(QStringLiteral("DENOMINATIONNAME"), QStringLiteral("Denomination"), 180)->readOnly = true;
    ui::TGridColumn *quantity = DBViewCalc->addColumn(QStringLiteral("DENOMINATIONQTY"), QStringLiteral("Quantity"), 90);
    quantity->properties.kind = ui::EditorKind::Calc;
    // Notes and coins are counted whole; a part shows only where typed.
    quantity->properties.displayMask = QStringLiteral("0.####");
    ui::TGridColumn *value = DBViewCalc->addColumn(QStringLiteral("CALCULATEDVALUE"), QStringLiteral("Total"), 110);
    value->readOnly = true;
    value->properties.kind = ui::EditorKind::Currency;
    DBViewCalc->setDataSet(qryPaymentCalc_);
    layout->addWidget(cxGridCalc, 1);

    auto *footer = new QHBoxLayout;
    lblTotalCaption = new QLabel(QStringLiteral("Total"), this);
    lblTotalCaption->setObjectName(QStringLiteral("lblTotalCaption"));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotalCaption->setFont(bold);
    lblTotal->setFont(bold);
    footer->addWidget(lblTotalCaption);
    footer->addStretch(1);
    footer->addWidget(lblTotal);
    layout->addLayout(footer);

    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default, so without this Enter, pressed to finish a
    // quantity, could press OK or Cancel.
    for (QPushButton *b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the resize above, which would otherwise overwrite the restored size.
    common::RestoreFormSizeFromRegistry(this, kCalculatorStore);
    // Opened only once the widgets exist: afterOpen calls showTotal, which writes to lblTotal,
    // still null further up.
    qryPaymentCalc_->open();
    showTotal();
}

// Adds up CALCULATEDVALUE over the rows and gives the sum two decimals: 150, 40 and 2.5 make
// 192.50. A closed dataset gives 0.
db::Money TfrmPOSPaymentCalculator::total() const
{
    db::Money sum(0);
    if (!qryPaymentCalc_->isActive())
        return sum;
    // The row in edit is read through its current field, the others by row number, so the sum
    // follows the edit buffer and does not move the cursor.
    const bool editing = qryPaymentCalc_->isEditing();
    for (int row = 0; row < qryPaymentCalc_->recordCount(); ++row)
        sum += editing && row == qryPaymentCalc_->recNo()
            ? documents::decimalValue(qryPaymentCalc_->fieldByName(QStringLiteral("CALCULATEDVALUE")).value())
            : documents::decimalValue(qryPaymentCalc_->valueAt(row, QStringLiteral("CALCULATEDVALUE")));
    return sum.rescaled(2);
}

void TfrmPOSPaymentCalculator::showTotal()
{
    lblTotal->setText(ui::formatWithMask(total(), PosCurrencyMask()));
}

// Does nothing when no row is in edit, so a queued call that arrives after OK has already posted
// is harmless.
void TfrmPOSPaymentCalculator::postPending()
{
    if (qryPaymentCalc_->isEditing())
        common::PostDataSetWithRetry(*qryPaymentCalc_);
}

void TfrmPOSPaymentCalculator::btnOKClick()
{
    // The quantity being typed is written first, as leaving its cell would.
    if (!ui::commitOpenCell(DBViewCalc))
        return;
    postPending();
    // A row still in edit after the post was not stored; the dialog then stays open, so that no
    // sum is confirmed with an unstored quantity in it.
    if (qryPaymentCalc_->isEditing())
        return;
    accept();
}

void TfrmPOSPaymentCalculator::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The symbol in front, over the company's money format of the
    // screen's preparation.
    if (ui::TGridColumn *value = DBViewCalc->columnByFieldName(QStringLiteral("CALCULATEDVALUE"))) {
        value->properties.displayMask = PosCurrencyMask();
        DBViewCalc->columnsChanged();
    }
    showTotal();
}

// Overridden here because QDialog's accept and reject both end in done. Cancelling gives up only
// the row in edit; quantities posted earlier are not taken back.
void TfrmPOSPaymentCalculator::done(int Result)
{
    // A quantity not yet stored is given up with the count.
    if (Result != QDialog::Accepted && qryPaymentCalc_->isEditing())
        qryPaymentCalc_->cancel();
    common::SaveFormSizeToRegistry(this, kCalculatorStore);
    QDialog::done(Result);
}

TfrmPOSPaymentCalculator *frmPOSPaymentCalculator()
{
    return calculatorInstance.data();
}

// Builds the dialog on demand and looks at its result once it has closed. Total is written in the
// accepted branch alone, together with the flag that is returned.
bool ShowPOSPaymentCalculator(db::Money &Total, int EndOfDayNumber, const QString &PaymentMethod,
                              const QString &OpeningOrClosing, QWidget *Parent)
{
    bool confirmed = false;
    common::RunModalScreen(
        calculatorInstance,
        [&] { return new TfrmPOSPaymentCalculator(EndOfDayNumber, PaymentMethod, OpeningOrClosing, Parent); },
        [&](TfrmPOSPaymentCalculator &f) {
            if (f.result() != QDialog::Accepted)
                return;
            confirmed = true;
            // Must be read inside this callback, while the form and the dataset it owns are at
            // hand.
            Total = f.total();
        });
    return confirmed;
}

} // namespace pos
