/*
 * Edits the employee cost rows directly in a grid, where each row narrows its costs by employee,
 * labour, customer and order. Each of these has a level column and a selection column, and the
 * level decides which pick-list the selection offers or whether it is locked. CostLevelLookup
 * turns a level's text into that decision, and followLevels applies it to the grid columns for the
 * current row. It runs again whenever the row, a field or the opened data changes, because the
 * columns hold one setting for the whole grid.
 */
#include "service/frmemployeecostmatrix.h"

#include "common/frmsubform.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QMenu>
#include <QToolButton>

namespace service {

// Pairs each level field with the selection field that depends on it. Both the clearing of old
// selections and followLevels walk this table, so a new pair needs its entry here and its words in
// kLevelValues.
const CostLevel kCostLevels[4] = {{"EMPLOYEELEVEL", "EMPLOYEESELECTION"},
                                  {"LABOURLEVEL", "LABOURSELECTION"},
                                  {"CUSTOMERLEVEL", "CUSTOMERSELECTION"},
                                  {"ORDERLEVEL", "ORDERSELECTION"}};

namespace {

QPointer<TfrmEmployeeCostMatrix> frmEmployeeCostMatrix;

const QString kCostMatrixStore = QStringLiteral("EmployeeCostMatrix");

struct LevelValue {
    const char *levelField;
    const char *value;
    int lookup; // 0: all, nothing to select
};
// The level words with the pick-list number each one calls for. The field is part of the key, and
// one list may serve two levels: both department words use 1039.
const LevelValue kLevelValues[] = {
    {"EMPLOYEELEVEL", "All Employees", 0},        {"EMPLOYEELEVEL", "Employee", 1040},
    {"EMPLOYEELEVEL", "Employee Department", 1039}, {"LABOURLEVEL", "All Labour Codes", 0},
    {"LABOURLEVEL", "Labour Code", 1063},         {"LABOURLEVEL", "Labour Department", 1039},
    {"CUSTOMERLEVEL", "All Customers", 0},        {"CUSTOMERLEVEL", "Customer", 1015},
    {"CUSTOMERLEVEL", "Customer Type", 1028},     {"ORDERLEVEL", "All Orders", 0},
    {"ORDERLEVEL", "Project", 1054},              {"ORDERLEVEL", "Order Type", 1049},
    {"ORDERLEVEL", "Order Category", 1061}};

// The pick-list number travels in the column's tag. The four selection columns start with 0 and
// get theirs from followLevels, while Rate Scale keeps its fixed 1078.
ui::ColumnDecl lookupColumn(const char *field, const char *caption, int lookup, int width)
{
    return {.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width, .tag = lookup,
            .properties = core::RepositoryEditor(core::kGridOneButtonLookup)};
}

ui::ColumnDecl domainColumn(const char *field, const char *caption, const char *domain, int width)
{
    return common::SubformComboColumn(QLatin1String(field), QLatin1String(caption), QLatin1String(domain), width);
}

ui::ColumnDecl plainColumn(const char *field, const char *caption, int width)
{
    return {.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
}

ui::ScreenDeclaration matrixDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from EMPLOYEECOSTSMATRIX");
    d.master.updateTable = QStringLiteral("EMPLOYEECOSTSMATRIX");
    // The total is shown but not edited: it is read-only here for the dataset and again below for
    // its grid column.
    d.master.readOnlyFields = {QStringLiteral("UNITTOTALCOST")};
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    ui::ColumnDecl total = plainColumn("UNITTOTALCOST", "Total Cost per Unit", 120);
    total.readOnly = true;
    ui::ColumnDecl orderClass = domainColumn("ORDERCLASS", "Order Class", "ORDERCLASS_SELECTION", 130);
    orderClass.footer = ui::SummaryKind::Count;
    d.listColumns = {orderClass,
                     lookupColumn("RATESCALE", "Rate Scale", 1078, 110),
                     domainColumn("EMPLOYEELEVEL", "Employee Level", "EMPLOYEE_SELECTION", 140),
                     lookupColumn("EMPLOYEESELECTION", "Employee Level Selection", 0, 160),
                     domainColumn("LABOURLEVEL", "Labour Level", "LABOUR_SELECTION", 130),
                     lookupColumn("LABOURSELECTION", "Labour Level Selection", 0, 160),
                     domainColumn("CUSTOMERLEVEL", "Customer Level", "CUSTOMER_SELECTION", 130),
                     lookupColumn("CUSTOMERSELECTION", "Customer Level Selection", 0, 160),
                     domainColumn("ORDERLEVEL", "Order Level", "ORDER_SELECTION", 120),
                     lookupColumn("ORDERSELECTION", "Order Level Selection", 0, 160),
                     plainColumn("UNITLABOURCOST", "Direct Labour", 100),
                     plainColumn("UNITFIXEDOHCOST", "Fixed O/H Value", 100),
                     plainColumn("UNITVAROHPERCENT", "Variable O/H %", 100),
                     total};
    d.listPageCaption = QStringLiteral("Employee Cost Matrix");
    return d;
}

} // namespace

// Gives three kinds of answer: a positive pick-list number, 0 when there is nothing to select
// (blank or an "All" word), and -1 for a word not known for that field. " employee " under
// EMPLOYEELEVEL gives 1040, since blanks around it and letter case are ignored, but "Labour Code"
// under the same field gives -1.
int CostLevelLookup(const QString &LevelField, const QString &Value)
{
    const QString value = Value.trimmed();
    if (value.isEmpty())
        return 0;
    for (const LevelValue &v : kLevelValues)
        if (LevelField.compare(QLatin1String(v.levelField), Qt::CaseInsensitive) == 0
            && value.compare(QLatin1String(v.value), Qt::CaseInsensitive) == 0)
            return v.lookup;
    return -1;
}

// Starts a row at its widest scope. All four levels hold an "All" word, each with lookup 0, so
// followLevels locks the four selections until a narrower level is chosen. The words must match
// kLevelValues, or the lookup would be -1 and the columns would keep the previous row's state.
void CostMatrixDefaults(db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("ORDERCLASS")).setValue(QStringLiteral("Jobs and Assembly"));
    Row.fieldByName(QStringLiteral("EMPLOYEELEVEL")).setValue(QStringLiteral("All Employees"));
    Row.fieldByName(QStringLiteral("LABOURLEVEL")).setValue(QStringLiteral("All Labour Codes"));
    Row.fieldByName(QStringLiteral("CUSTOMERLEVEL")).setValue(QStringLiteral("All Customers"));
    Row.fieldByName(QStringLiteral("ORDERLEVEL")).setValue(QStringLiteral("All Orders"));
    for (const char *cost : {"UNITLABOURCOST", "UNITFIXEDOHCOST", "UNITTOTALCOST"})
        Row.fieldByName(QLatin1String(cost)).setValue(0);
}

TfrmEmployeeCostMatrix::TfrmEmployeeCostMatrix(QWidget *parent)
    : TScreenForm(QStringLiteral("frmEmployeeCostMatrix"), QStringLiteral("Employee Cost Matrix "), parent)
{
    declare(matrixDeclaration(), common::companyScreenContext());
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBView->setSortingEnabled(false);
    useStandardKeys();

    qryMaster_->onNewRecord = [this](db::DataSet &row) {
        // The defaults go in first, as followLevels reads the level fields they fill.
        CostMatrixDefaults(row);
        followLevels();
    };
    // Tag and read-only state belong to the column, not to the cell, so moving to a row with other
    // levels has to set them anew.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { followLevels(); });
    connect(qryMaster_, &db::DataSet::opened, this, [this] { followLevels(); });
    connect(qryMaster_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        // Changes outside an edit must not clear anything, as the clearing below writes to the
        // row.
        if (!qryMaster_->isEditing())
            return;
        // Another level: what was selected under the old one no longer applies.
        for (const CostLevel &l : kCostLevels)
            if (field.compare(QLatin1String(l.levelField), Qt::CaseInsensitive) == 0)
                qryMaster_->fieldByName(QLatin1String(l.selectionField)).clear();
        followLevels();
    });

    // A row of buttons above the grid: standing in a column they took the
    // grid's full width each and pushed it down.
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);

    btnRelated = new QToolButton(strip);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    pmnuLinks = linksMenu();
    for (const auto &[action, caption] : {std::pair{"acEmployeeMaster", "Employees"},
                                          std::pair{"acLabourCodes", "Labour Codes"}}) {
        // Captured by value in the entry's handler, which runs long after this loop has ended. The
        // same name gives the entry its own: acLabourCodes becomes mnuLabourCodes.
        const QString name = QLatin1String(action);
        // The entry takes the text of the main action where there is one; the caption in the list
        // is only the fallback.
        ui::TAction *main = common::MainAction(name);
        QAction *entry = pmnuLinks->addAction(main ? main->text() : QLatin1String(caption), this, [this, name] {
            core::RunHandler([&] { common::RunScreenCommand(this, MasterActions, name); });
        });
        // The entry is known as its command's ("mnu" for "ac"), so the user's rights reach it.
        entry->setObjectName(QStringLiteral("mnu") + name.mid(2));
    }
    btnRelated->setMenu(pmnuLinks);
    strip->addWidget(btnRelated, true);

    btnReports = new QToolButton(strip);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    pumnuCostMatrixReports = new QMenu(this);
    pumnuCostMatrixReports->setObjectName(QStringLiteral("pumnuCostMatrixReports"));
    // The menu is created empty and handed over with the button at each click, instead of being
    // attached to the button as the links menu is.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        core::RunHandler([this] {
            common::DropDownReports(QStringLiteral("acBTNEmployeeCostMatrixReports"), btnReports,
                                    pumnuCostMatrixReports);
        });
    });
    strip->addWidget(btnReports, true);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, strip);
    resize(1400, 520);
}

TfrmEmployeeCostMatrix::~TfrmEmployeeCostMatrix() = default;

void TfrmEmployeeCostMatrix::followLevels()
{
    if (!qryMaster_ || !DBView)
        return;
    // A first row being added to an empty table still counts as a row, so its selections can be
    // filled in before it is saved.
    const bool row = qryMaster_->isActive() && (!qryMaster_->isEmpty() || qryMaster_->isEditing());
    for (const CostLevel &l : kCostLevels) {
        ui::TGridColumn *selection = DBView->columnByFieldName(QLatin1String(l.selectionField));
        if (!selection)
            continue;
        // Without a row the lookup is 0, which locks all the selection columns. With one,
        // "Project" gives 1054 and an editable Order Level Selection, and "All Orders" gives 0 and
        // a locked one.
        const int lookup = row ? CostLevelLookup(QLatin1String(l.levelField),
                                                 qryMaster_->fieldByName(QLatin1String(l.levelField)).asString())
                               : 0;
        // A level the matrix does not know leaves its selection as it was.
        if (lookup < 0)
            continue;
        selection->setTag(lookup);
        selection->readOnly = lookup == 0;
    }
}

void TfrmEmployeeCostMatrix::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // The stored size is applied at the first show only, so a window hidden and shown again keeps
    // the size it has. The levels are followed at each show.
    if (!m_shownOnce)
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kCostMatrixStore); });
    m_shownOnce = true;
    followLevels();
}

void TfrmEmployeeCostMatrix::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // A close that was refused leaves the window open, so its size is not stored yet.
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kCostMatrixStore); });
}

void ShowEmployeeCostMatrix()
{
    common::OpenScreen(frmEmployeeCostMatrix);
}

} // namespace service
