/*
 * Offers three ways to start a budget: from scratch, as a copy of another, or from history. The
 * editors work on a one-row memory table, and choiceChanged enables the parts that fit the radio
 * buttons chosen. On Create, btnCreateClick checks the input and runs the matching database
 * procedure in a transaction of its own; the from-scratch choice runs none. ShowNewBudget then
 * hands the name and the from-scratch flag to its caller.
 */
#include "invoicing/frmnewbudget.h"

#include "common/recordscreen.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/fieldlookups.h"
#include "invoicing/budgetrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

using namespace ui;

// The copy has its own name field, PASSEDTOBUDGETNAME; the other two ways take BUDGETNAME, so a
// name typed for one is not carried over to the other.
const GroupSpec kCopyFields{.name = "grpCopy", .columns = 1, .fields = {
    lookupField("edtFromBudget", "PASSEDFROMBUDGETNAME", "Budget to be copied", 1178),
    editField("edtToBudget", "PASSEDTOBUDGETNAME", "New Budget Name", 50),
    editField("edtRatio", "RATIOPERCENTAGE", "Factor % to use")}};

// The name of a budget made from scratch or from history.
const GroupSpec kNameFields{.name = "grpName", .columns = 1, .fields = {
    {.name = "edtBudgetName", .field = "BUDGETNAME", .caption = "Budget name", .maxLength = 50}}};

// The history year and the days belong to different bases, and choiceChanged enables one or the
// other by editor name. Renaming spnHistoryYear or spnHistoryDays here means changing it there
// too.
const GroupSpec kHistoryFields{.name = "grpHistory", .columns = 2, .fields = {
    fieldOf(FieldKind::Spin, "spnBudgetYear", "BUDGETYEAR", "Budget Year"),
    comboField("cbxBudgetClass", "BUDGETCLASS", "Budget Class", "BUDGET_CLASS"),
    comboField("cbxStyle1", "BUDGETSTYLE1", "Budget Style 1", "BUDGET_STYLE"),
    comboField("cbxStyle2", "BUDGETSTYLE2", "Budget Style 2", "BUDGET_STYLE"),
    comboField("cbxStyle3", "BUDGETSTYLE3", "Budget Style 3", "BUDGET_STYLE"),
    comboField("cbxValueType", "BUDGETVALUETYPE", "Budget Type", "BUDGET_VALUETYPE"),
    fieldOf(FieldKind::Spin, "spnHistoryYear", "HISTORYYEAR", "History Year"),
    editField("edtHistoryFactor", "HISTORYFACTOR", "Factor % to use"),
    fieldOf(FieldKind::Spin, "spnHistoryDays", "HISTORYDAYS", "Days")}};

// Parent does more than own the button: Qt makes radio buttons with the same parent exclude one
// another, so it also decides the group.
QRadioButton *radio(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *r = new QRadioButton(Caption, Parent);
    r->setObjectName(QLatin1String(Name));
    return r;
}

} // namespace

TfrmNewBudget::TfrmNewBudget(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewBudget"));
    setWindowTitle(QStringLiteral("New Budget"));
    common::InstallFormServices();
    // The dialog is the table's parent and deletes it when it goes.
    auto *t = new db::MemTable(this);
    t->setObjectName(QStringLiteral("tblNewBudget_"));
    // The width of 50 matches the length limit of the two name editors, so a name that can be
    // typed also fits its field.
    for (const char *f : {"PASSEDFROMBUDGETNAME", "PASSEDTOBUDGETNAME", "BUDGETNAME"})
        t->addField(QLatin1String(f), db::FieldType::VarChar, 50);
    for (const char *f : {"BUDGETCLASS", "BUDGETVALUETYPE"})
        t->addField(QLatin1String(f), db::FieldType::VarChar, 10);
    for (const char *f : {"BUDGETSTYLE1", "BUDGETSTYLE2", "BUDGETSTYLE3"})
        t->addField(QLatin1String(f), db::FieldType::VarChar, 30);
    for (const char *f : {"BUDGETYEAR", "HISTORYYEAR", "HISTORYDAYS"})
        t->addField(QLatin1String(f), db::FieldType::Integer);
    for (const char *f : {"RATIOPERCENTAGE", "HISTORYFACTOR"})
        t->addField(QLatin1String(f), db::FieldType::Double);
    // The words of the drop-downs are the database domains'.
    t->open();
    // The row must exist before the starting values are set and before the editors are built over
    // the table.
    t->append();
    const QDate today = QDate::currentDate();
    // The history year is that of the day twelve months back: on 15 March 2025 the budget year
    // starts as 2025 and the history year as 2024. The names and HISTORYDAYS get no starting
    // value.
    const QVariantMap initial{{QStringLiteral("RATIOPERCENTAGE"), 0.0},
                              {QStringLiteral("BUDGETYEAR"), today.year()},
                              {QStringLiteral("BUDGETCLASS"), QStringLiteral("Sales")},
                              {QStringLiteral("BUDGETSTYLE1"), QStringLiteral("All")},
                              {QStringLiteral("BUDGETSTYLE2"), QStringLiteral("All")},
                              {QStringLiteral("BUDGETSTYLE3"), QStringLiteral("All")},
                              {QStringLiteral("BUDGETVALUETYPE"), QStringLiteral("Revenue")},
                              {QStringLiteral("HISTORYYEAR"), today.addMonths(-12).year()},
                              {QStringLiteral("HISTORYFACTOR"), 0.0}};
    for (auto it = initial.cbegin(); it != initial.cend(); ++it)
        t->fieldByName(it.key()).setValue(it.value());
    tblNewBudget_ = t;

    auto *column = new QVBoxLayout(this);
    // These three share the dialog as parent and so form one group, although a group box stands
    // between them in the layout.
    rbScratch = radio(this, "rbScratch", QStringLiteral("Create Budget from scratch"));
    rbCopy = radio(this, "rbCopy", QStringLiteral("Copy Budget from another"));
    rbHistory = radio(this, "rbHistory", QStringLiteral("Generate from History"));
    TFormBuilder builder(t);
    // The name stands outside both group boxes, so it stays enabled whichever way is chosen. A
    // copy does not read it.
    auto *nameFields = new QWidget(this);
    builder.fillGroup(kNameFields, nameFields);
    column->addWidget(nameFields);
    column->addWidget(rbScratch);
    column->addWidget(rbCopy);
    auto *copy = new QGroupBox(this);
    copy->setObjectName(QStringLiteral("gbCopy"));
    auto *copyLayout = new QVBoxLayout(copy);
    auto *copyFields = new QWidget(copy);
    builder.fillGroup(kCopyFields, copyFields);
    copyLayout->addWidget(copyFields);
    column->addWidget(copy);
    column->addWidget(rbHistory);
    auto *history = new QGroupBox(this);
    history->setObjectName(QStringLiteral("gbHistory"));
    auto *historyLayout = new QVBoxLayout(history);
    auto *options = new QHBoxLayout;
    // Parented to the history box, these two form a group of their own; choosing between them
    // leaves the three main choices alone.
    rbPreviousYear = radio(history, "rbPreviousYear", QStringLiteral("From Previous Year"));
    rbMonthlyAverage = radio(history, "rbMonthlyAverage", QStringLiteral("Monthly Average from past"));
    options->addWidget(rbPreviousYear);
    options->addWidget(rbMonthlyAverage);
    historyLayout->addLayout(options);
    auto *historyFields = new QWidget(history);
    builder.fillGroup(kHistoryFields, historyFields);
    historyLayout->addWidget(historyFields);
    column->addWidget(history);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // The defaults are checked before the signals are connected, so choiceChanged does not run for
    // each of them but once, at the end of the constructor.
    rbScratch->setChecked(true);
    rbPreviousYear->setChecked(true);
    // Switching within a group fires toggled twice, for the button going off and the one coming
    // on. This does no harm, as choiceChanged sets everything afresh from the current state.
    for (QRadioButton *r : {rbScratch, rbCopy, rbHistory, rbPreviousYear, rbMonthlyAverage})
        connect(r, &QRadioButton::toggled, this, [this] { choiceChanged(); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    choiceChanged();
}

QString TfrmNewBudget::text(const char *Field) const
{
    return db::variantText(tblNewBudget_->fieldByName(QLatin1String(Field)).value()).trimmed();
}

// The year and days editors follow their own radio buttons even when history is not chosen. They
// still cannot be used then, because Qt keeps the children of a disabled group box disabled.
void TfrmNewBudget::choiceChanged()
{
    const auto enable = [this](const char *Name, bool On) {
        // A name that matches no widget is passed over without a message, so a misspelt one shows
        // only as an editor that never changes state.
        if (auto *w = findChild<QWidget *>(QLatin1String(Name)))
            w->setEnabled(On);
    };
    enable("gbCopy", rbCopy->isChecked());
    enable("gbHistory", rbHistory->isChecked());
    enable("spnHistoryYear", rbPreviousYear->isChecked());
    enable("spnHistoryDays", rbMonthlyAverage->isChecked());
}

// Returns true only when the dialog has been accepted. A refusal returns false and leaves it open
// with the input kept, so the user can correct it and press Create again.
bool TfrmNewBudget::btnCreateClick()
{
    // Posts what has been entered and reopens the row at once, so it can still be edited if one of
    // the checks below refuses.
    if (tblNewBudget_->isEditing())
        tblNewBudget_->post();
    tblNewBudget_->edit();
    const auto refuse = [](const QString &Text) {
        core::ShowMessageDialog(Text, core::MsgKind::Information, ui::BtnOK);
        return false;
    };
    // Nothing is written to the database here and the name is not checked: a blank or existing one
    // is passed on as it stands.
    if (rbScratch->isChecked()) {
        m_scratch = true;
        m_name = text("BUDGETNAME");
        accept();
        return true;
    }
    m_scratch = false;
    db::Database &database = core::companyDatabase();
    if (rbCopy->isChecked()) {
        const QString to = text("PASSEDTOBUDGETNAME");
        if (to.isEmpty())
            return refuse(kEnterBudgetName);
        // Checked before the procedure starts, so a name already in use costs no transaction.
        if (BudgetNameExists(to))
            return refuse(kNoDuplicates);
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::executeProcedure(database, QStringLiteral("COPY_BUDGET"),
                                 {text("PASSEDFROMBUDGETNAME"), to,
                                  tblNewBudget_->fieldByName(QStringLiteral("RATIOPERCENTAGE")).value().toDouble()},
                                 &t);
        });
        // The name is kept only after COPY_BUDGET has returned. If it throws, neither this line
        // nor accept is reached, and the dialog stays open.
        m_name = to;
        accept();
        return true;
    }
    const QString name = text("BUDGETNAME");
    if (name.isEmpty())
        return refuse(kEnterBudgetName);
    if (!rbPreviousYear->isChecked() && !rbMonthlyAverage->isChecked())
        return refuse(kChooseHistoryBasis);
    if (BudgetNameExists(name))
        return refuse(kNoDuplicates);
    const auto number = [this](const char *Field) { return tblNewBudget_->fieldByName(QLatin1String(Field)).value(); };
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The arguments are matched by position, so their order must stay that of the procedure.
        // HISTORYYEAR and HISTORYDAYS are both passed whichever basis is chosen; the word
        // "Monthly" or "Average" tells the procedure which basis it is.
        db::executeProcedure(database, QStringLiteral("CREATE_BUDGETFROMHISTORY"),
                             {name, number("BUDGETYEAR"), text("BUDGETCLASS"), text("BUDGETSTYLE1"),
                              text("BUDGETSTYLE2"), text("BUDGETSTYLE3"), text("BUDGETVALUETYPE"),
                              rbPreviousYear->isChecked() ? QStringLiteral("Monthly") : QStringLiteral("Average"),
                              number("HISTORYYEAR"), number("HISTORYFACTOR").toDouble(), number("HISTORYDAYS")},
                             &t);
    });
    m_name = name;
    accept();
    return true;
}

// Name and FromScratch are written only after a successful Create; on cancel they keep the
// caller's values. When FromScratch comes back true, no budget has been stored under that name by
// this dialog.
bool ShowNewBudget(QString &Name, bool &FromScratch)
{
    TfrmNewBudget dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Name = dialog.createdName();
    FromScratch = dialog.fromScratch();
    return true;
}

} // namespace invoicing
