/*
 * Lets a user choose which table columns a list shows and under which captions, and keeps the
 * choice as one LISTCONFIGURATION row per user and list key. The dialog fills its grid from the
 * stored row and the database catalogue, then turns the checked rows back into one text on Save.
 * The key worked out in the constructor is shared by reading, saving and deleting, so all three
 * concern the same row. Saving also applies the configuration to the open screen, while going back
 * to the default only deletes the row and closes.
 */
#include "common/customizelistfields.h"

#include "common/listconfiguration.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace common {

namespace {

enum { ColField = 0, ColCaption = 1, ColShow = 2 }; // the field grid's columns

// The table or view the list reads: the first name after FROM.
QString customizedListTable(const ui::TGridView *View)
{
    // Only an SQL dataset has a from clause to read; any other kind gives an empty name.
    auto *ds = qobject_cast<db::SqlDataSet *>(View->dataSet());
    if (!ds)
        return QString();
    // For "customers c join regions r" the result is "CUSTOMERS". Upper case matters because
    // Firebird stores unquoted relation names that way and the catalogue is compared exactly.
    return ds->fromClause.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
}

QStringList customizableColumns(const QString &Table)
{
    // The catalogue pads its names with blanks, so without the trim in the select they would not
    // equal the stored field names that fillFields compares them with. The order is that of the
    // columns in the table.
    QStringList columns;
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                               "order by RDB$FIELD_POSITION"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("T"), Table);
    q.execute();
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

} // namespace

TfrmCustomizeListFields::TfrmCustomizeListFields(QWidget *Form, ui::TGridView *View, QWidget *parent)
    : QDialog(parent), m_form(Form), m_view(View), m_key(ListConfigurationKey(Form, View))
{
    setObjectName(QStringLiteral("frmCustomizeListFields"));
    setWindowTitle(View->tag() == kConfiguredOrderOnlyListTag ? QStringLiteral("Customize Sorting")
                                                             : QStringLiteral("Customize Fields"));
    auto *layout = new QVBoxLayout(this);
    grdFields = new QTableWidget(0, 3, this);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Caption"),
                                          QStringLiteral("Show Field")});
    grdFields->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdFields);
    auto *buttons = new QHBoxLayout;
    btnDefault = new QPushButton(QStringLiteral("Set back to Default"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton *b : {btnDefault, btnSave, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([&] { save(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QPushButton::clicked, this, [this] { core::RunHandler([&] { setBackToDefault(); }); });
    // Filling comes after the widgets exist and m_key is set, since it writes to grdFields and
    // reads the stored row under that key.
    fillFields();
    resize(460, 420);
}

// Lists the stored fields first, in their stored order, then the table's remaining columns in
// table order. With NAME and CODE stored and a table of CODE, NAME, CITY the rows are NAME, CODE,
// CITY, and CITY starts unchecked. A stored field is listed even when the table has no such
// column.
void TfrmCustomizeListFields::fillFields()
{
    QStringList stored;
    for (const QString &item : GetListFieldInformation(m_key).split(QLatin1Char(','), Qt::SkipEmptyParts))
        stored << item.section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
    // Each field gets one row, however often it is stored or found again in the catalogue.
    QStringList fields;
    for (const QString &f : stored)
        if (!fields.contains(f))
            fields << f;
    for (const QString &f : customizableColumns(customizedListTable(m_view)))
        if (!fields.contains(f))
            fields << f;
    const bool hasRow = !stored.isEmpty();
    for (const QString &field : fields) {
        // The user can't switch these two off or on. SYSUNIQUEID is put into the saved text by
        // fieldInformation instead.
        if (field == QLatin1String("RECID") || field == QLatin1String("SYSUNIQUEID"))
            continue;
        ui::TGridColumn *column = m_view->columnByFieldName(field);
        const QString caption = column ? column->caption() : QString();
        // Once a configuration is stored, it alone decides what is checked. Before that, the list
        // as it stands does: a column counts as shown when it is visible and has a caption.
        const bool shown = hasRow ? stored.contains(field) : column && column->isVisible() && !caption.isEmpty();
        const int row = grdFields->rowCount();
        grdFields->insertRow(row);
        auto *name = new QTableWidgetItem(field);
        // The name is saved back as the field's identity, so only the caption beside it may be
        // typed over.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grdFields->setItem(row, ColField, name);
        // The caption comes from the list's live column, and a field without one is offered under
        // its own name.
        grdFields->setItem(row, ColCaption, new QTableWidgetItem(caption.isEmpty() ? field : caption));
        auto *show = new QTableWidgetItem;
        // Leaving out the editable flag makes this cell a check box only, with no text to type.
        show->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        show->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        grdFields->setItem(row, ColShow, show);
    }
}

// The key always leads the text, even when no row is checked, and rows follow in grid order.
// Semicolons are taken out of captions because they part field from caption: NAME with the caption
// "Name; full" becomes "NAME;Name full".
QString TfrmCustomizeListFields::fieldInformation() const
{
    QStringList items{QStringLiteral("SYSUNIQUEID;SYSUNIQUEID")};
    for (int row = 0; row < grdFields->rowCount(); ++row)
        if (grdFields->item(row, ColShow)->checkState() == Qt::Checked)
            items << grdFields->item(row, ColField)->text() + QLatin1Char(';')
                         + grdFields->item(row, ColCaption)->text().remove(QLatin1Char(';'));
    // A comma text: items with spaces in their captions come quoted.
    return core::BuildCommaText(items);
}

// Writes the user's row, then reapplies the configuration to the screen and closes. The dialog is
// accepted last, so it is reached only when the write and the reapplying have returned normally.
void TfrmCustomizeListFields::save()
{
    const QString information = fieldInformation();
    // The sort stays: the user's own, else the list's order as it is.
    QString order = GetListOrderInformation(m_key);
    // The row holds fields and order together, so a first save must supply an order as well. It is
    // taken from the dataset's present order by clause, and stays blank for a dataset that is not
    // an SQL one.
    if (order.trimmed().isEmpty())
        if (auto *ds = qobject_cast<db::SqlDataSet *>(m_view->dataSet()))
            order = ds->orderByClause;
    db::Database &database = core::companyDatabase();
    // Both statements below bind the same four names, so one map serves the update and the insert.
    const QVariantMap params{{QStringLiteral("UN"), core::run().CurrentUserName},
                             {QStringLiteral("GRIDKEY"), m_key},
                             {QStringLiteral("FI"), information},
                             {QStringLiteral("OI"), order}};
    // Decides between update and insert before the write transaction opens, so that a user keeps a
    // single row for this key.
    const bool exists = UserListConfigExists(m_key);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    exists ? QStringLiteral("update LISTCONFIGURATION set FIELDINFORMATION = :FI, ORDERINFORMATION = :OI "
                                            "where USERNAME = :UN and GRIDKEY = :GRIDKEY")
                           : QStringLiteral("insert into LISTCONFIGURATION (USERNAME, GRIDKEY, FIELDINFORMATION, "
                                            "ORDERINFORMATION) values (:UN, :GRIDKEY, :FI, :OI)"),
                    params, &t);
    });
    // A board view is reconfigured by itself; for other lists the whole form is passed and no
    // single view is named.
    if (m_view->tag() == kBoardViewTag)
        ApplyListConfigurationToView(m_form, m_view, true);
    else
        ApplyListConfiguration(m_form, nullptr, true, 0);
    accept();
}

// Nothing on the open screen is changed here, which is why the message speaks of the next run.
// Closing through reject also leaves unsaved edits in the grid behind.
void TfrmCustomizeListFields::setBackToDefault()
{
    core::ShowInformationMessage(QStringLiteral("Changes will take affect next time you run this screen"));
    DeleteUserListConfig(m_key);
    reject();
}

void CustomizeListFields(ui::TGridView *View)
{
    if (!View)
        return;
    // Cleared by Qt when the dialog is destroyed, so the next call opens a new one. While exec
    // runs its own event loop, a further call, even for another view, only brings the open dialog
    // to the front.
    static QPointer<TfrmCustomizeListFields> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The top-level window serves both as the form that the list key is built from and as the
    // dialog's parent.
    QWidget *form = View->widget()->window();
    TfrmCustomizeListFields dialog(form, View, form);
    open = &dialog;
    dialog.exec();
}

void RegisterCustomizeListFields()
{
    // The first argument carries the view's widget as a QObject; the routine returns an empty
    // value.
    core::RegisterOpenRoutine(QStringLiteral("CustomizeListFields"), [](const QVariantList &a) {
        CustomizeListFields(ui::asGridView(a.value(0).value<QObject *>()));
        return QVariant();
    });
}

} // namespace common
