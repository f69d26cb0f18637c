/*
 * Sorts invoice ages into periods 0 to 4 and edits the limits of those periods in two dialogs over
 * one-row tables. Both dialogs share one base class, which opens the row, prepares defaults when
 * there is none, builds the fields and keeps the captions in step with the chosen basis. Edits
 * stay in the dataset until Save posts them; Cancel and closing drop them. The show functions keep
 * at most one instance of each dialog.
 */
#include "invoicing/frmagingperiods.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

// Each limit is the last day of the period before it. With limits 30, 60 and 90, age 0 gives 0, 30
// gives 1, 31 gives 2, 90 gives 3 and 91 gives 4. The tests run upwards, so the limits must
// ascend; with Period3 below Period2, period 2 could never come out.
int AgingPeriod(int Age, const AgingPeriodLimits &Limits)
{
    if (Age <= 0)
        return 0;
    if (Age <= Limits.Period2)
        return 1;
    if (Age <= Limits.Period3)
        return 2;
    if (Age <= Limits.Period4)
        return 3;
    return 4;
}

int AgingPeriodOf(const QDate &AsAt, const QDate &InvoiceDate, const QDate &DueDate, const QString &Basis,
                  const AgingPeriodLimits &Limits)
{
    // Any basis other than kInvoiceDateBasis, an empty one included, counts from the due date, and
    // from the invoice date when there is no due date.
    const QDate from = Basis == kInvoiceDateBasis ? InvoiceDate : (DueDate.isValid() ? DueDate : InvoiceDate);
    // Without both dates no age can be counted, and the invoice falls into period 0 like one not
    // yet due.
    if (!from.isValid() || !AsAt.isValid())
        return 0;
    return AgingPeriod(static_cast<int>(from.daysTo(AsAt)), Limits);
}

QString AgingPeriodCaption(const QString &Basis, int Period)
{
    const QString word = Basis == kInvoiceDateBasis ? QStringLiteral("Period") : QStringLiteral("Overdue");
    // Period 4 has no upper end, hence the plus: "Period 4 +" or "Overdue 4 +", against "Overdue
    // 2".
    return Period >= 4 ? word + QStringLiteral(" 4 +") : QStringLiteral("%1 %2").arg(word).arg(Period);
}

QString AgingPeriodNote(const QString &Basis)
{
    return Basis == kInvoiceDateBasis ? QStringLiteral("(Each Period End is determined by the next Period Start)")
                                      : QStringLiteral("(Each Overdue End is determined by the next Overdue Start)");
}

// Row is captured as a bare pointer by the handlers, so it must live as long as the dialog does.
OneRowButtons AddOneRowButtons(QDialog *Dialog, QBoxLayout *Column, db::DataSet *Row)
{
    OneRowButtons strip;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The table holds the addresses of strip's members, so the loop below fills strip itself.
    const struct {
        QPushButton **button;
        const char *name;
        const char *caption;
    } made[] = {{&strip.save, "btnSave", "&Save"}, {&strip.cancel, "btnCancel", "&Cancel"},
                {&strip.close, "btnClose", "C&lose"}};
    for (const auto &m : made) {
        *m.button = new QPushButton(QLatin1String(m.caption), Dialog);
        (*m.button)->setObjectName(QLatin1String(m.name));
        buttons->addWidget(*m.button);
    }
    Column->addLayout(buttons);
    QObject::connect(strip.save, &QPushButton::clicked, Dialog, [Row] {
        // post can fail in the database; RunHandler wraps it so that the failure is dealt with
        // inside the click handler.
        core::RunHandler([Row] {
            if (Row->isEditing())
                Row->post();
        });
    });
    QObject::connect(strip.cancel, &QPushButton::clicked, Dialog, [Row] {
        if (Row->isEditing())
            Row->cancel();
    });
    QObject::connect(strip.close, &QPushButton::clicked, Dialog, &QDialog::close);
    // strip is captured by value because the connection outlives this function and its local
    // variables.
    const auto show = [strip, Row] {
        strip.save->setEnabled(Row->isEditing());
        strip.cancel->setEnabled(Row->isEditing());
    };
    QObject::connect(Row, &db::DataSet::stateChanged, Dialog, show);
    // The signal reports later changes only; this call sets the buttons for the state Row is in
    // already, such as the insert of a first row.
    show();
    return strip;
}

namespace {

// A QPointer turns null by itself when its dialog is deleted, so it never points to a closed
// dialog.
QPointer<TfrmAgingPeriods> frmAgingPeriods;
QPointer<TfrmStatementPeriods> frmStatementPeriods;

// Trimmed because the basis is compared exactly with kInvoiceDateBasis; trailing blanks would
// switch the captions to "Overdue".
QString basisOf(db::DataSet &Periods)
{
    return db::variantText(Periods.fieldByName(QStringLiteral("CALCULATEDFROM")).value()).trimmed();
}

} // namespace

TfrmPeriodsBase::TfrmPeriodsBase(const QString &FormName, const QString &Caption, const QString &Table,
                                 const QString &BasisCaption, QWidget *parent)
    : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(FormName);
    setWindowTitle(Caption);
    qryPeriods_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryPeriods_->setObjectName(QStringLiteral("qryPeriods_"));
    // The table name is put into the SQL as text, so it must be a fixed name, as the two derived
    // classes pass it. Should the table hold several rows, the one with the lowest key is edited.
    qryPeriods_->setSelectSql(QStringLiteral("select first 1 * from %1 order by SYSUNIQUEID").arg(Table));
    qryPeriods_->setUpdateTable(Table);
    qryPeriods_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryPeriods_->setTransaction(core::companyReadTransaction());
    qryPeriods_->setUpdateTransaction(core::companyWriteTransaction());
    qryPeriods_->open();
    // The first save creates the row.
    if (qryPeriods_->isEmpty()) {
        // The dataset stays in insert with these defaults, so Save is enabled from the start and
        // closing without it stores no row.
        qryPeriods_->append();
        qryPeriods_->fieldByName(QStringLiteral("CALCULATEDFROM")).setValue(kInvoiceDateBasis);
        qryPeriods_->fieldByName(QStringLiteral("PERIOD2")).setValue(30);
        qryPeriods_->fieldByName(QStringLiteral("PERIOD3")).setValue(60);
        qryPeriods_->fieldByName(QStringLiteral("PERIOD4")).setValue(90);
    }

    auto *column = new QVBoxLayout(this);
    ui::TFormBuilder builder(qryPeriods_);
    auto *basisRow = new QHBoxLayout;
    auto *basisLabel = new QLabel(BasisCaption, this);
    basisLabel->setObjectName(QStringLiteral("lblCalculatedFrom"));
    QWidget *basis = builder.makeField(
        ui::comboField(QStringLiteral("cbxCalculatedFrom"), QStringLiteral("CALCULATEDFROM"), BasisCaption,
                       QStringLiteral("PERIOD_DATETYPE")),
        this);
    basisRow->addWidget(basisLabel);
    basisRow->addWidget(basis, 1);
    column->addLayout(basisRow);

    auto *grid = new QGridLayout;
    auto *fixedStart = new QLabel(QStringLiteral("0"), this);
    fixedStart->setObjectName(QStringLiteral("lblPeriod1Start"));
    const char *spins[] = {"spnPeriod2", "spnPeriod3", "spnPeriod4"};
    const char *fields[] = {"PERIOD2", "PERIOD3", "PERIOD4"};
    // Labels are indexed from 1 and the field arrays from 0: period 2 uses spins[0] and fields[0].
    // Period 1 shows a fixed 0 and has no field, since its start cannot be changed.
    for (int p = 1; p <= 4; ++p) {
        lblPeriod[p] = new QLabel(this);
        lblPeriod[p]->setObjectName(QStringLiteral("lblPeriod%1").arg(p));
        grid->addWidget(lblPeriod[p], p - 1, 0);
        if (p == 1) {
            grid->addWidget(fixedStart, 0, 1);
            continue;
        }
        QWidget *spin = builder.makeField(
            ui::fieldOf(ui::FieldKind::Spin, QLatin1String(spins[p - 2]), QLatin1String(fields[p - 2])), this);
        grid->addWidget(spin, p - 1, 1);
    }
    column->addLayout(grid);
    lblPeriodNote = new QLabel(this);
    lblPeriodNote->setObjectName(QStringLiteral("lblPeriodNote"));
    column->addWidget(lblPeriodNote);

    const OneRowButtons strip = AddOneRowButtons(this, column, qryPeriods_);
    btnSave = strip.save;
    btnCancel = strip.cancel;
    btnClose = strip.close;
    // Connected after AddOneRowButtons, so this slot runs after the one that cancels the edit, and
    // the captions are built from the restored basis.
    connect(btnCancel, &QPushButton::clicked, this, [this] { showCaptions(); });
    // The captions follow the basis as soon as it changes, before it is saved.
    connect(qryPeriods_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("CALCULATEDFROM"))
            showCaptions();
    });
    showCaptions();
}

void TfrmPeriodsBase::showCaptions()
{
    const QString basis = basisOf(*qryPeriods_);
    for (int p = 1; p <= 4; ++p)
        lblPeriod[p]->setText(AgingPeriodCaption(basis, p));
    lblPeriodNote->setText(AgingPeriodNote(basis));
}

void TfrmPeriodsBase::closeEvent(QCloseEvent *event)
{
    // Closing asks nothing: what was not saved is dropped.
    if (qryPeriods_->isEditing())
        qryPeriods_->cancel();
    QDialog::closeEvent(event);
}

TfrmAgingPeriods::TfrmAgingPeriods(QWidget *parent)
    : TfrmPeriodsBase(QStringLiteral("frmAgingPeriods"), QStringLiteral("Aging Periods"),
                      QStringLiteral("AGINGPERIODS"), QStringLiteral("Aging Periods are calculated from"), parent)
{
}

TfrmStatementPeriods::TfrmStatementPeriods(QWidget *parent)
    : TfrmPeriodsBase(QStringLiteral("frmStatementPeriods"), QStringLiteral("Statement Periods"),
                      QStringLiteral("STATEMENTPERIODS"), QStringLiteral("Statements are calculated from"), parent)
{
}

namespace {

template <typename Form>
void showPeriodsDialog(QPointer<Form> &Instance)
{
    if (common::BringFormToFront(Instance.data()))
        return;
    auto *dialog = new Form(core::activeForm());
    // Set before exec, which runs its own event loop: a second request arriving meanwhile finds
    // this instance and brings it to the front.
    Instance = dialog;
    common::PrepareScreen(dialog);
    dialog->exec();
    // Deleting clears Instance, so the next call builds a new dialog and reads the row again.
    delete dialog;
}

} // namespace

void ShowAgingPeriods()
{
    showPeriodsDialog(frmAgingPeriods);
}

void ShowStatementPeriods()
{
    showPeriodsDialog(frmStatementPeriods);
}

} // namespace invoicing
