/*
 * Rebuilds a grid's columns or a vertical grid's rows from the fields of the bound dataset. Both
 * builders clear the old layout, stop at a missing or closed dataset, load the field domains, and
 * then choose an editor per field, with money overriding that choice. The domains must be loaded
 * before the loop, because the choice of editor and the money test both read them. Everything
 * built is read-only, and painting is held back until the builder returns.
 */
#include "common/datasetlayouts.h"

#include "common/columnproperties.h"
#include "common/currencydisplay.h"
#include "common/hyperlinks.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QHeaderView>
#include <QScopeGuard>

namespace common {

namespace {

const QString kSysUniqueId = QStringLiteral("SYSUNIQUEID");

// Where the catalogue knows the fields' domains (a select on the company
// database), read them once so money columns are known by their domain.
void loadDomains(db::DataSet *DataSet)
{
    // Fields of any other dataset, or of a closed one, keep the domains they already have.
    if (auto *sql = qobject_cast<db::SqlDataSet *>(DataSet); sql && sql->isActive())
        sql->loadFieldDomains();
}

// Either sign is enough: the editor already chosen is a currency one, or the domain is a currency
// domain such as CURRENCY_4DEC.
bool isMoney(const ui::EditorProperties &Properties, const db::FieldDef &Def)
{
    return Properties.kind == ui::EditorKind::Currency || IsCurrencyFormat(Def.domain);
}

bool hasField(db::DataSet *DataSet, const QString &Name)
{
    for (const db::FieldDef &def : DataSet->fieldDefs())
        if (def.name.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// "DISPLAYCOLOR_ROW_STATE" becomes "ROW STATE". The marks are removed first because they end in an
// underscore and would no longer match once underscores are spaces. They are removed wherever they
// stand in the name, not only at its start.
QString DatasetFieldCaption(const QString &FieldName)
{
    QString caption = FieldName;
    caption.remove(QStringLiteral("DISPLAYCOLOR_"), Qt::CaseInsensitive);
    caption.remove(QStringLiteral("IMAGEPATH_"), Qt::CaseInsensitive);
    caption.replace(QLatin1Char('_'), QLatin1Char(' '));
    return caption;
}

// The list is in upper case, so the name is raised to match it whatever its case.
bool IsLayoutSkippedField(const QString &FieldName)
{
    static const QStringList skipped = {kSysUniqueId, QStringLiteral("GRIDUNIQUEINDEX"),
                                        QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSDATEMODIFIED")};
    return skipped.contains(FieldName.toUpper());
}

void BuildGridColumnsFromDataset(ui::TGridDBTableView *View)
{
    if (!View)
        return;
    View->setUpdatesEnabled(false);
    // Painting is switched on again on every way out, the early return and an exception included.
    const auto updatesBack = qScopeGuard([View] { View->setUpdatesEnabled(true); });
    View->clearColumns();
    db::DataSet *ds = View->dataSet();
    // A closed dataset's fields are those of the statement it ran last.
    if (!ds || !ds->isActive()) {
        View->columnsChanged();
        return;
    }
    // Rows are told apart by their record key where the statement reads one.
    if (ds->keyFields().isEmpty() && hasField(ds, kSysUniqueId))
        ds->setKeyFields({kSysUniqueId});
    loadDomains(ds);
    // Built once, before the loop, as the money columns share the same mask.
    const QString currencyMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
    bool hyperlinks = false;
    for (const db::FieldDef &def : ds->fieldDefs()) {
        ui::TGridColumn *c = View->addColumn(def.name, DatasetFieldCaption(def.name));
        // A view tagged 7 with a field "UNIT PRICE" gets "cxDetColumn7UNIT_PRICE". The name is
        // copied first because replace changes the string it is called on.
        c->setObjectName(QStringLiteral("cxDetColumn") + QString::number(View->tag())
                         + QString(def.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        c->properties = GetColumnPropertiesClass(def.type, def.name, def.domain);
        // The grids show what a stored statement read: nothing in them is
        // written back.
        c->readOnly = true;
        switch (c->properties.kind) {
        case ui::EditorKind::Hyperlink:
            hyperlinks = true;
            break;
        case ui::EditorKind::ColorCombo:
            SetupColorComboProperties(c->properties);
            break;
        case ui::EditorKind::Image:
            c->properties.stretchImage = true;
            break;
        default:
            break;
        }
        // Runs after the switch so that it has the last word: a field on a currency domain becomes
        // a currency column whatever editor its type led to.
        if (isMoney(c->properties, def)) {
            c->properties.kind = ui::EditorKind::Currency;
            c->properties.displayMask = currencyMask;
            c->alignment = Qt::AlignLeft;
        }
        const QString upper = def.name.toUpper();
        // Tested before the skipped fields, which include this name too; in the other branch it
        // would be hidden but not kept out of customization.
        if (upper == QLatin1String("GRIDUNIQUEINDEX")) {
            c->setVisible(false);
            c->hiddenInCustomization = true;
        } else if (IsLayoutSkippedField(upper)) {
            c->setVisible(false);
        }
        c->setMinWidth(15);
    }
    // Installed once for the view after the loop, however many hyperlink columns there are.
    if (hyperlinks)
        InstallHyperlinkClicks(View);
    // The view learns of its new columns before their widths are fitted.
    View->columnsChanged();
    View->bestFitColumns();
}

// Unlike the grid builder, which hides the key and audit columns, this one makes no rows for them
// at all.
void BuildVerticalGridRowsFromDataset(ui::TDBVerticalGrid *Grid)
{
    if (!Grid)
        return;
    Grid->setUpdatesEnabled(false);
    const auto updatesBack = qScopeGuard([Grid] { Grid->setUpdatesEnabled(true); });
    Grid->clearRows();
    db::DataSet *ds = Grid->dataSet();
    if (!ds || !ds->isActive())
        return;
    loadDomains(ds);
    const QString currencyMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
    QList<int> memoRows;
    for (const db::FieldDef &def : ds->fieldDefs()) {
        if (IsLayoutSkippedField(def.name))
            continue;
        ui::TVerticalGridRow *row = Grid->addRow(def.name, DatasetFieldCaption(def.name));
        row->properties = GetColumnPropertiesClass(def.type, def.name, def.domain);
        switch (row->properties.kind) {
        case ui::EditorKind::ColorCombo:
            SetupColorComboProperties(row->properties);
            break;
        case ui::EditorKind::Image:
            row->properties.stretchImage = true;
            break;
        case ui::EditorKind::CheckBox:
            row->properties.postImmediately = true;
            break;
        case ui::EditorKind::Memo:
            // The position of the row just added, counted in rows and not in fields, because
            // skipped fields make none: the third row made is stored as 2.
            memoRows << int(Grid->rows().size()) - 1;
            break;
        default:
            break;
        }
        if (isMoney(row->properties, def)) {
            row->properties.kind = ui::EditorKind::Currency;
            row->properties.displayMask = currencyMask;
        }
        // The flag is set on the editor's properties and on the row itself.
        row->properties.readOnly = true;
        row->readOnly = true;
    }
    // Heights come after this call, because a header ignores a size given to a section it does not
    // have. With a line spacing of 16 pixels a memo row becomes 96 high.
    Grid->rowsChanged();
    // A memo row shows six lines of its text.
    for (int r : std::as_const(memoRows))
        Grid->verticalHeader()->resizeSection(r, 6 * Grid->fontMetrics().lineSpacing());
}

} // namespace common
