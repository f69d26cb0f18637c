/*
 * Builds a modal dialog over a dataset that holds a single new row, posting the row on accept and
 * cancelling it on any other close. ShowPOSCashInOut constructs the dialog with site, station,
 * operator and type; showEvent then opens the dataset and appends the row, and the onNewRecord
 * hook copies those four values into it. F12 leads to acAcceptExecute, whose post passes through
 * beforePost, where the replaceable clock supplies date and time. Both ways of closing meet in
 * done(). The instance pointer and the clock are shared by the whole process.
 */
#include "pos/frmposcashinout.h"

#include "pos/posservices.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so frmPOSCashInOut() gives null
// after the close instead of a dangling pointer.
QPointer<TfrmPOSCashInOut> cashInOutInstance;

const QString kCashInOutStore = QStringLiteral("POSCashInOut");

// Returns the stored function by reference so that SetCashInOutClock can replace it; the local
// static is built on first use, whatever the order in which other statics start up.
std::function<QDateTime()> &cashClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime cashClockNow()
{
    // An empty std::function tests false and would throw if called, so it falls through to the
    // system time.
    return cashClock() ? cashClock()() : QDateTime::currentDateTime();
}

} // namespace

void SetCashInOutClock(std::function<QDateTime()> Clock)
{
    // Reaches a dialog that is already open too, because beforePost asks for the clock at the
    // post.
    cashClock() = std::move(Clock);
}

void StampCashTransaction(db::DataSet &Entry, const QDateTime &Now)
{
    // Both columns come from one reading. Two readings around midnight could pair the old date
    // with a time of 00:00, a whole day off.
    Entry.fieldByName(QStringLiteral("CASHTRANSACTIONDATE")).setValue(Now.date());
    Entry.fieldByName(QStringLiteral("CASHTRANSACTIONTIME")).setValue(Now.time());
}

TfrmPOSCashInOut::TfrmPOSCashInOut(const QString &Site_, const QString &Station_, const QString &Operator_,
                                   const QString &TransactionType_, QWidget *parent)
    : QDialog(parent), Site(Site_), Station(Station_), Operator(Operator_), TransactionType(TransactionType_)
{
    setObjectName(QStringLiteral("frmPOSCashInOut"));
    setWindowTitle(QStringLiteral("Cash In & Cash Out"));
    setModal(true);
    resize(440, 200);

    // Only the new row is ever read or written here: the select finds none.
    qryCashInOut_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryCashInOut_->setObjectName(QStringLiteral("qryCashInOut_"));
    qryCashInOut_->setSelectSql(QStringLiteral("select * from POSCASHINANDOUT where SYSUNIQUEID = :SYSUNIQUEID"));
    qryCashInOut_->setParam(QStringLiteral("SYSUNIQUEID"), -1);
    qryCashInOut_->setUpdateTable(QStringLiteral("POSCASHINANDOUT"));
    qryCashInOut_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryCashInOut_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryCashInOut_->setTransaction(core::companyReadTransaction());
    qryCashInOut_->setUpdateTransaction(core::companyWriteTransaction());
    // The hook reads the members when the row is appended, not here, and has to be in place before
    // appendEntry runs.
    qryCashInOut_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("CASHTRANSACTIONTYPE")).setValue(TransactionType);
        ds.fieldByName(QStringLiteral("COMPANYSITE")).setValue(Site);
        ds.fieldByName(QStringLiteral("OPERATORNAME")).setValue(Operator);
        ds.fieldByName(QStringLiteral("STATIONID")).setValue(Station);
    };
    // Stamped at the post, not when the screen opened: an entry made just
    // after midnight belongs to the new day.
    qryCashInOut_->beforePost = [](db::DataSet &ds) { StampCashTransaction(ds, cashClockNow()); };

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto edit = [this, form](const char *name, const char *field, const QString &caption) {
        auto *e = new ui::TDBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAccessibleName(caption);
        e->setDataBinding(qryCashInOut_, QLatin1String(field));
        auto *label = new QLabel(caption, this);
        label->setBuddy(e);
        form->addRow(label, e);
        return e;
    };
    edtTransactionType = edit("edtTransactionType", "CASHTRANSACTIONTYPE", QStringLiteral("Transaction Type"));
    // The type is fixed by the caller and already in the row, so Tab and clicks pass this field
    // by.
    edtTransactionType->setReadOnly(true);
    edtTransactionType->setFocusPolicy(Qt::NoFocus);
    edtCashAmount = edit("edtCashAmount", "CASHAMOUNT", QStringLiteral("Cash Amount"));
    edtReason = edit("edtReason", "CASHTRANSACTIONREASON", QStringLiteral("Reason"));
    layout->addLayout(form);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    btnAccept = new QPushButton(QStringLiteral("(F12) Accept"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnBack = new QPushButton(QStringLiteral("(Alt-F4) Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    for (QPushButton *b : {btnAccept, btnBack}) {
        // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter in the
        // amount or reason would press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(0, 1);
    layout->addLayout(buttons);

    const auto make = [this](const char *name, const QString &caption, const QKeySequence &key, QPushButton *button,
                             std::function<void()> work) {
        return AddWindowAction(*this, name, caption, key, std::move(work), button);
    };
    acAccept = make("acAccept", QStringLiteral("Accept"), Qt::Key_F12, btnAccept, [this] { acAcceptExecute(); });
    acBack = make("acBack", QStringLiteral("Back"), Qt::ALT | Qt::Key_F4, btnBack, [this] { reject(); });

    // Comes after resize(440, 200), so a size stored at an earlier close replaces that default.
    common::RestoreFormSizeFromRegistry(this, kCashInOutStore);
}

void TfrmPOSCashInOut::appendEntry()
{
    if (!qryCashInOut_->isActive())
        qryCashInOut_->open();
    common::AppendDataSetRecord(*qryCashInOut_);
}

void TfrmPOSCashInOut::acAcceptExecute()
{
    // With no row in edit, for instance after a failed append, there is nothing to post; F12 does
    // nothing and Back still closes.
    if (!qryCashInOut_->isEditing())
        return;
    // An amount that is no number is not stored as something else.
    if (ui::refuseSaveOverRefusedText(this, {qryCashInOut_}))
        return;
    common::PostDataSetWithRetry(*qryCashInOut_);
    // The dataset's state tells whether the post went through: a row still in edit was not stored,
    // so the dialog stays.
    if (!qryCashInOut_->isEditing())
        accept();
}

void TfrmPOSCashInOut::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for example after being hidden. The active dataset
    // marks the first show as done, so no second row is appended.
    if (qryCashInOut_->isActive())
        return;
    core::RunHandler([this] { appendEntry(); });
    edtCashAmount->setFocus();
}

// accept() and reject() both end here. The cancel comes before QDialog::done because that call
// ends the modal loop, after which the dialog may be freed.
void TfrmPOSCashInOut::done(int Result)
{
    // Back, Esc or the window's close: the unposted row is discarded.
    if (Result != QDialog::Accepted && qryCashInOut_->isEditing())
        qryCashInOut_->cancel();
    common::SaveFormSizeToRegistry(this, kCashInOutStore);
    QDialog::done(Result);
}

TfrmPOSCashInOut *frmPOSCashInOut()
{
    return cashInOutInstance.data();
}

void ShowPOSCashInOut(const QString &Site, const QString &Station, const QString &Operator,
                      const QString &TransactionType)
{
    common::RunModalScreen(
        cashInOutInstance, [&] { return new TfrmPOSCashInOut(Site, Station, Operator, TransactionType); }, nullptr);
}

void RegisterPOSCashInOut()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPOSCashInOut"), [](const QVariantList &args) {
        // Arguments go by position: site, station, operator, type. value() yields an invalid
        // QVariant past the end of the list, so a call with two arguments gets an empty operator
        // and type rather than an assertion.
        ShowPOSCashInOut(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                         args.value(3).toString());
        return QVariant();
    });
}

} // namespace pos
