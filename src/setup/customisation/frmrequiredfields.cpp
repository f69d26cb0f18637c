/*
 * Keeps the rows of SYSTEMREQUIREDFIELDS in a grid that is edited in place, and supplies the table
 * and column drop-downs that the lookup fields screen uses too. Rows of type "SYSTEM" are
 * protected outside the maker's company in two places: the cell style refuses typing, and
 * acDeleteExecute refuses removal. A change to that rule has to be made in both.
 */
#include "setup/customisation/frmrequiredfields.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>

namespace setup {

void DeclareTableColumn(ui::ColumnDecl &Column, const QStringList &Tables)
{
    Column.properties.kind = ui::EditorKind::Combo;
    Column.properties.items = Tables;
}

// Fills the list afresh for each row through rowProperties. The callback keeps the DataSet
// pointer, so the data set must live as long as the column can be edited.
void DeclareColumnOfTable(ui::TGridDBTableView *View, db::SqlDataSet *DataSet, const QString &Field,
                          const QString &TableField)
{
    ui::TGridColumn *column = View->columnByFieldName(Field);
    if (!column)
        return;
    column->properties.kind = ui::EditorKind::Combo;
    column->rowProperties = [DataSet, TableField](int row, ui::EditorProperties &p) {
        // The row being edited is read from its edit buffer, other rows from their stored values.
        // If a user changes the table from A to B and goes on to the column cell before saving,
        // the list already shows the columns of B.
        const QString table = DataSet->isEditing() && row == DataSet->recNo()
                                  ? DataSet->fieldByName(TableField).asString()
                                  : DataSet->valueAt(row, TableField).toString();
        p.kind = ui::EditorKind::Combo;
        // The list is emptied first, so a blank or unknown table name offers no columns instead of
        // those left from another row.
        p.items.clear();
        if (!table.trimmed().isEmpty() && core::TableExists(table.trimmed()))
            p.items = core::GetTableColumnNames(table.trimmed());
    };
}

TfrmRequiredFields::TfrmRequiredFields(QWidget *parent)
    : TScreenForm(QStringLiteral("frmRequiredFields"), QStringLiteral("Required Fields"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql =
        QStringLiteral("select * from SYSTEMREQUIREDFIELDS order by REQUIREDTYPE, REQUIREDTABLENAME, REQUIREDFIELDNAME");
    d.master.updateTable = QStringLiteral("SYSTEMREQUIREDFIELDS");
    d.entryPage = false;
    d.statusCaption = QStringLiteral("Display System Required Fields");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // The condition leaves the "SYSTEM" rows out; the status box captioned above is tied to it by
    // name.
    d.statusCondition = QStringLiteral("REQUIREDTYPE<>'SYSTEM'");
    ui::ColumnDecl type{.field = QStringLiteral("REQUIREDTYPE"), .caption = QStringLiteral("Required Type"), .width = 110};
    type.properties.kind = ui::EditorKind::Combo;
    type.properties.items = {QStringLiteral("SYSTEM"), QStringLiteral("COMPANY")};
    type.properties.dropDownListOnly = true;
    ui::ColumnDecl table{.field = QStringLiteral("REQUIREDTABLENAME"), .caption = QStringLiteral("Table Name"), .width = 200};
    DeclareTableColumn(table, core::CompanyTableNames());
    d.listColumns = {type, table,
                     {.field = QStringLiteral("REQUIREDFIELDNAME"), .caption = QStringLiteral("Field Name"), .width = 200},
                     {.field = QStringLiteral("MESSAGEFIELDCAPTION"), .caption = QStringLiteral("Display Field Name"), .width = 240}};
    d.listPageCaption = QStringLiteral("Required Fields");
    declare(d, common::companyScreenContext());
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Runs after declare(), since it looks the column up in the view.
    DeclareColumnOfTable(DBView, qryMaster_, QStringLiteral("REQUIREDFIELDNAME"), QStringLiteral("REQUIREDTABLENAME"));
    // Outside the maker's installation a "SYSTEM" row (as stored) is not edited at all.
    const bool maker = core::IsMakerCompany();
    for (ui::TGridColumn *c : DBView->columns())
        c->cellStyle = [this, maker](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = !maker && qryMaster_->valueAt(row, QStringLiteral("REQUIREDTYPE")).toString() == QLatin1String("SYSTEM");
        };
    qryMaster_->onNewRecord = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("REQUIREDTYPE")).setValue(QStringLiteral("COMPANY")); };
    qryMaster_->onFieldChange = [](db::DataSet &ds, db::Field &f) {
        // A column name from the former table would be meaningless under the new one, so it is
        // cleared, but only while the row is being edited.
        if (f.name() == QLatin1String("REQUIREDTABLENAME") && ds.isEditing())
            ds.fieldByName(QStringLiteral("REQUIREDFIELDNAME")).clear();
    };

    auto *strip = new ui::TActionStrip(this);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    resize(900, 520);
}

// Stops the delete for a protected row before the inherited method is reached; other rows take the
// inherited path with its own handling.
void TfrmRequiredFields::acDeleteExecute()
{
    if (qryMaster_->isEmpty())
        return;
    // The type is compared in capitals, so a row stored as "System" is refused as well.
    if (!core::IsMakerCompany()
        && qryMaster_->fieldByName(QStringLiteral("REQUIREDTYPE")).asString().toUpper() == QLatin1String("SYSTEM")) {
        core::ShowMessageDialog(QStringLiteral("You cannot delete System Required Fields"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    TScreenForm::acDeleteExecute();
}

void ShowRequiredFields()
{
    auto *form = new TfrmRequiredFields;
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace setup
