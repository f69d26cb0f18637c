/*
 * Shows the rows of SYSTEMLOOKUPFIELDS in a grid that is edited in place, and locks the condition
 * cells according to the conditional type of the current row. The constructor declares the
 * columns, then hangs the drop-down lists, cell styles and data set handlers on what declare() has
 * set up. Each handler that can change the current type ends in followConditionType, which sets
 * two flags and repaints; the cell styles read those flags when cells are drawn or opened.
 */
#include "setup/customisation/frmlookupfields.h"

#include "common/screenprep.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "setup/customisation/frmrequiredfields.h"

#include <QBoxLayout>

namespace setup {

namespace {

// These names must match the declared columns letter for letter: a name that differs here gets no
// style, and its cell stays editable whatever the type is.
bool isFixedCell(const QString &field)
{
    return field == QLatin1String("CONIDTIONALFIXEDFIELD") || field == QLatin1String("CONDITIONALFIELDNAME")
        || field == QLatin1String("CONDITIONALVALUE");
}

} // namespace

TfrmLookupFields::TfrmLookupFields(QWidget *parent)
    : TScreenForm(QStringLiteral("frmLookupFields"), QStringLiteral("Lookup Fields"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from SYSTEMLOOKUPFIELDS order by BASETABLENAME, BASEFIELDNAME");
    d.master.updateTable = QStringLiteral("SYSTEMLOOKUPFIELDS");
    d.entryPage = false;
    const QStringList tables = core::CompanyTableNames();
    ui::ColumnDecl entry{.field = QStringLiteral("BASETABLENAME"), .caption = QStringLiteral("Entry Table"), .width = 160};
    DeclareTableColumn(entry, tables);
    ui::ColumnDecl lookup{.field = QStringLiteral("LOOKUPTABLENAME"), .caption = QStringLiteral("Lookup Table"), .width = 160};
    DeclareTableColumn(lookup, tables);
    ui::ColumnDecl type{.field = QStringLiteral("CONDITIONALFIELDTYPE"), .caption = QStringLiteral("Conditional Type"), .width = 110};
    type.properties.kind = ui::EditorKind::Combo;
    type.properties.items = {QStringLiteral("None"), QStringLiteral("Fixed"), QStringLiteral("Lookup")};
    type.properties.repositoryName = QStringLiteral("CONDITIONAL_TYPE");
    type.properties.dropDownListOnly = true;
    // The chosen word reaches the field at once, so onFieldChange can lock or open the condition
    // cells while the user is still in the row.
    type.properties.postImmediately = true;
    ui::ColumnDecl allow{.field = QStringLiteral("ALLOWDELETION"), .caption = QStringLiteral("Allow Deletion"), .width = 90};
    allow.properties.kind = ui::EditorKind::CheckBox;
    auto col = [](const char *field, const char *caption, int width) {
        return ui::ColumnDecl{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
    };
    d.listColumns = {entry,
                     col("BASEFIELDNAME", "Entry Field", 150),
                     col("BASETABLECAPTION", "Entry Table Caption", 150),
                     type,
                     col("CONDITIONALFIELDNAME", "Conditional Field", 140),
                     col("CONIDTIONALFIXEDFIELD", "Fixed Field Name", 140),
                     col("CONDITIONALVALUE", "Fixed Value", 120),
                     lookup,
                     col("LOOKUPFIELDNAME", "Lookup Field", 150),
                     col("LOOKUPCONFIELDNAME", "Lookup Conditional Field", 160),
                     allow,
                     col("MESSAGEFIELDCAPTION", "Message Field Caption", 200)};
    d.listPageCaption = QStringLiteral("Lookup Fields");
    declare(d, common::companyScreenContext());
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Each pair is a column and the field naming the table its list comes from. This has to follow
    // declare(), because DeclareColumnOfTable returns quietly when the view has no such column.
    for (const auto &[field, table] : {std::pair{"BASEFIELDNAME", "BASETABLENAME"}, std::pair{"CONDITIONALFIELDNAME", "BASETABLENAME"},
                                       std::pair{"CONIDTIONALFIXEDFIELD", "BASETABLENAME"},
                                       std::pair{"LOOKUPFIELDNAME", "LOOKUPTABLENAME"},
                                       std::pair{"LOOKUPCONFIELDNAME", "LOOKUPTABLENAME"}})
        DeclareColumnOfTable(DBView, qryMaster_, QLatin1String(field), QLatin1String(table));
    for (ui::TGridColumn *c : DBView->columns()) {
        const QString field = c->fieldName();
        // The styles capture the form and not the flag values, so a change of type needs no new
        // styles, only a repaint.
        if (isFixedCell(field))
            c->cellStyle = [this](int, ui::TGridColumn::CellStyle &style) { style.readOnly = !m_fixed; };
        else if (field == QLatin1String("LOOKUPCONFIELDNAME"))
            c->cellStyle = [this](int, ui::TGridColumn::CellStyle &style) { style.readOnly = !m_lookup; };
    }

    qryMaster_->onNewRecord = [](db::DataSet &ds) {
        // Without a starting type a new row would match none of the words in followConditionType
        // and keep the locks of the row before it.
        ds.fieldByName(QStringLiteral("CONDITIONALFIELDTYPE")).setValue(QStringLiteral("None"));
    };
    qryMaster_->afterScroll = [this](db::DataSet &) { followConditionType(); };
    qryMaster_->afterInsert = [this](db::DataSet &) { followConditionType(); };
    // Cancelling can bring back another type than the one last shown, so the flags are worked out
    // again.
    qryMaster_->afterCancel = [this](db::DataSet &) { followConditionType(); };
    qryMaster_->onFieldChange = [this](db::DataSet &ds, db::Field &f) {
        const QString name = f.name();
        if (name == QLatin1String("CONDITIONALFIELDTYPE"))
            followConditionType();
        if (!ds.isEditing())
            return;
        if (name == QLatin1String("BASETABLENAME")) {
            // The chosen columns belong to the former table, so they are emptied when the table
            // changes. Clearing them raises onFieldChange for other names, which match neither
            // branch, so it goes no further.
            ds.fieldByName(QStringLiteral("BASEFIELDNAME")).clear();
            ds.fieldByName(QStringLiteral("CONDITIONALFIELDNAME")).clear();
        } else if (name == QLatin1String("LOOKUPTABLENAME")) {
            ds.fieldByName(QStringLiteral("LOOKUPFIELDNAME")).clear();
            ds.fieldByName(QStringLiteral("LOOKUPCONFIELDNAME")).clear();
        }
    };
    // The handlers were attached after declare(), so the row that is current now is followed by
    // hand once.
    followConditionType();

    auto *strip = new ui::TActionStrip(this);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    resize(1100, 520);
}

// Turns the type word into the two flags: "None" gives false and false, "Fixed" true and false,
// "Lookup" true and true. Fixed cells are thus open for two types, the lookup cell for one.
void TfrmLookupFields::followConditionType()
{
    // Without a current row there is no type to read, and the flags keep their last values.
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString type = qryMaster_->fieldByName(QStringLiteral("CONDITIONALFIELDTYPE")).asString();
    if (type == QLatin1String("None")) {
        m_fixed = m_lookup = false;
    } else if (type == QLatin1String("Fixed")) {
        m_fixed = true;
        m_lookup = false;
    } else if (type == QLatin1String("Lookup")) {
        m_fixed = m_lookup = true;
    }
    // Any other word leaves the cells as they were.
    DBView->viewport()->update();
}

void ShowLookupFields()
{
    auto *form = new TfrmLookupFields;
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace setup
