/*
 * Builds the alert list screen from a declaration of its query and columns, and keeps one instance
 * of it for ShowAlertMaster. The constructor reads the user names first, because the column
 * editors need them, then declares the screen, and only afterwards adjusts the grid and adds the
 * buttons. Whether a tolerance can be edited is decided row by row from the data.
 * AssignedUserNames stands apart from the form and takes a stored assignment text to pieces.
 */
#include "setup/frmalertmaster.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace setup {

namespace {

// A QPointer becomes null when the form is destroyed, so a closed and deleted screen can't be
// reached through it. It doesn't own the form.
QPointer<TfrmAlertMaster> frmAlertMaster;

// The fixed items and the repository name are both optional: the module column passes no items,
// and the severity column passes no repository.
ui::EditorProperties comboOf(const QStringList &items, const QString &repository = QString())
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Combo;
    p.items = items;
    p.repositoryName = repository;
    p.dropDownListOnly = true;
    return p;
}

} // namespace

QStringList AssignedUserNames(const QString &AssignList)
{
    static const QRegularExpression entry(QStringLiteral("^(\\d+):(.*)$"));
    QStringList names;
    for (const QString &part : AssignList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        const QRegularExpressionMatch m = entry.match(item);
        // The length must agree before the prefix is dropped: "4:JOHN" gives JOHN, but "5:JOHN" is
        // kept whole as a name. Splitting at ";" comes first, so "4:JOHN;MARY;JOHN" gives JOHN and
        // MARY, repeats being left out and the first order kept. An entry "0:" gives an empty name
        // and is skipped.
        const QString name = m.hasMatch() && m.captured(2).size() == m.captured(1).toInt() ? m.captured(2) : item;
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

TfrmAlertMaster::TfrmAlertMaster(QWidget *parent)
    : TScreenForm(QStringLiteral("frmAlertMaster"), QStringLiteral("System Alerts"), parent)
{
    // Read once for each form, before the "Assigned To" editor takes the list; users added while
    // the screen is open appear when it is next created. Empty parts are dropped, so no users
    // means an empty list.
    AssignableUsers = core::GetFieldValueList(QStringLiteral("USERMASTER"), QStringLiteral("USERNAME"), QString(),
                                              QString(), QString(), 0)
                          .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from ALERTSMASTER order by ALERTMODULE,ALERTNAME");
    d.master.updateTable = QStringLiteral("ALERTSMASTER");
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    ui::EditorProperties active;
    active.kind = ui::EditorKind::CheckBox;
    active.postImmediately = true;
    ui::EditorProperties assigned;
    assigned.kind = ui::EditorKind::CheckCombo;
    assigned.items = AssignableUsers;
    d.listColumns = {
        {.field = QStringLiteral("ALERTACTIVE"), .caption = QStringLiteral("Alert Active"), .width = 80, .properties = active},
        {.field = QStringLiteral("ALERTMODULE"), .caption = QStringLiteral("Alert Module"), .width = 110,
         .properties = comboOf({}, QStringLiteral("MENU_MODULES")), .readOnly = true},
        {.field = QStringLiteral("ALERTNAME"), .caption = QStringLiteral("Alert Name"), .width = 160, .readOnly = true},
        {.field = QStringLiteral("ALERTDESCRIPTION"), .caption = QStringLiteral("Description"), .width = 260, .readOnly = true},
        {.field = QStringLiteral("ALERTASSIGNEDTO"), .caption = QStringLiteral("Assigned To"), .width = 200, .properties = assigned},
        {.field = QStringLiteral("ALERTTOLERANCE"), .caption = QStringLiteral("Tolerance"), .width = 80},
        {.field = QStringLiteral("ALERTSEVERITY"), .caption = QStringLiteral("Severity"), .width = 80,
         .properties = comboOf({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")})},
        {.field = QStringLiteral("ALERTFREQUENCY"), .caption = QStringLiteral("Frequency"), .width = 100, .readOnly = true},
        {.field = QStringLiteral("ALERTEMAIL"), .caption = QStringLiteral("Alert or Email"), .width = 110,
         .properties = comboOf({QStringLiteral("Alert"), QStringLiteral("Email"), QStringLiteral("Alert and Email")},
                               QStringLiteral("ALERT_EMAIL"))},
    };
    d.listPageCaption = QStringLiteral("Alerts");
    declare(d, common::companyScreenContext());
    // Editing starts on a double click, the edit key, typing, or a click on a cell already
    // selected.
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The tolerance is the alert's only where it has one.
    if (ui::TGridColumn *tolerance = DBView->columnByFieldName(QStringLiteral("ALERTTOLERANCE")))
        tolerance->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            // TOLERANCEUSED isn't a listed column but comes with the "select *", so narrowing that
            // query would break this test. A null counts as 0 and makes the cell read-only.
            style.readOnly = qryMaster_->valueAt(row, QStringLiteral("TOLERANCEUSED")).toInt() != 1;
        };

    // Save and Cancel (F6, F7); Add and Delete keep only their keys.
    auto *strip = new ui::TActionStrip(this);
    // No buttons are made for adding and deleting, and the overrides of both actions in the class
    // do nothing, so their keys have no effect either.
    strip->addCloseButton();
    strip->addActionButton(acSave, QStringLiteral("btnSave"));
    strip->addActionButton(acCancel, QStringLiteral("btnCancel"));
    strip->followDataSet(qryMaster_);
    // The strip is a child of the form in any case, but is placed below the list only if the
    // form's layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    resize(1000, 520);
}

void ShowAlertMaster()
{
    // The pointer is null on the first call and after the form has been destroyed; a new form is
    // then made.
    if (common::BringFormToFront(frmAlertMaster.data()))
        return;
    // The form has no parent, and show returns at once, so the pointer must outlive this function.
    // The screen is prepared before it becomes visible.
    frmAlertMaster = new TfrmAlertMaster;
    common::PrepareScreen(frmAlertMaster.data());
    frmAlertMaster->show();
}

} // namespace setup
