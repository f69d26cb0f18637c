// The Types editor's grid following the current record: cells that may be
// edited only when another field of the row says so, editors that follow
// another column, fields that fill themselves, and the tax breakdown grid
// that the actions move to while it has the focus. Each rule is a small
// handler in a table keyed by type; the grid events only look up the type.

#include "setup/typeseditor/frmeditdefault.h"

#include "common/datasetops.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "setup/typeseditor/typecolumns.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>
#include <QApplication>

namespace setup {

namespace {

QString rowText(db::DataSet &ds, int row, const QString &field)
{
    return db::variantText(ds.valueAt(row, field));
}

// A cell of the column may be edited only while Allowed says so for the row.
void editableWhen(ui::TGridDBTableView &view, db::DataSet &ds, const QString &field,
                  std::function<bool(db::DataSet &, int)> allowed)
{
    ui::TGridColumn *c = view.columnByFieldName(field);
    if (!c)
        return;
    c->cellStyle = [&ds, allowed](int row, ui::TGridColumn::CellStyle &style) {
        if (!allowed(ds, row))
            style.readOnly = true;
    };
}

ui::EditorProperties plainText()
{
    ui::EditorProperties p;
    p.repositoryName = QStringLiteral("StdTextProperties");
    return p;
}

ui::EditorProperties repositoryDropDown(const QString &name)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Combo;
    p.repositoryName = name;
    p.dropDownListOnly = true;
    if (core::TdmModule *dm = core::dmModule())
        if (core::RepositoryComboEditor *combo = dm->Repository->findCombo(name))
            p.items = combo->items;
    return p;
}

// A lookup cell of the lookup number, its button answered by the editor.
void lookupEditor(ui::TGridColumn &c, int lookup)
{
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    c.setTag(lookup);
    c.setProperty("ButtonAction", int(ButtonAction::Lookup));
}

void plainEditor(ui::TGridColumn &c, int tag = 0)
{
    c.properties = plainText();
    c.setTag(tag);
    c.setProperty("ButtonAction", int(ButtonAction::None));
}

// The editor of a constant's value follows its type, upper-cased.
void constantValueEditor(const QString &type, ui::EditorProperties &p)
{
    const QString t = type.toUpper();
    const struct {
        const char *type;
        const char *item;
        ui::EditorKind kind;
        int decimals;
    } editors[] = {
        {"TEXT", "StdTextProperties", ui::EditorKind::Text, -1},
        {"INTEGER", "StdNumberProperties", ui::EditorKind::Calc, 0},
        {"DECIMAL", "StdCalcProperties", ui::EditorKind::Calc, -1},
        {"CURRENCY", "StdCurrencyProperties", ui::EditorKind::Currency, -1},
        {"YES/NO", "StdCheckProperties", ui::EditorKind::CheckBox, -1},
        {"DATE", "StdDateProperties", ui::EditorKind::Date, -1},
        {"TIME", "StdTimeProperties", ui::EditorKind::Time, -1},
    };
    for (const auto &e : editors)
        if (t == QLatin1String(e.type)) {
            p = ui::EditorProperties{};
            p.kind = e.kind;
            p.repositoryName = QString::fromLatin1(e.item);
            p.decimals = e.decimals;
            p.postImmediately = e.kind == ui::EditorKind::CheckBox;
            return;
        }
}

} // namespace

void TfrmEditDefault::installRecordRules()
{
    ui::TGridDBTableView &v = *DBView;
    db::SqlDataSet &ds = *qryTypes_;
    switch (m_typeNumber) {
    case 2: // a composite code's rate is its components'
        editableWhen(v, ds, QStringLiteral("TAXRATE"),
                     [](db::DataSet &d, int r) { return rowText(d, r, QStringLiteral("TAXTYPE")) == QLatin1String("Standard"); });
        break;
    case 37:
        editableWhen(v, ds, QStringLiteral("TIMEPERHOUR"),
                     [](db::DataSet &d, int r) { return db::variantBool(d.valueAt(r, QStringLiteral("ISTIMEUNIT"))); });
        break;
    case 52:
        editableWhen(v, ds, QStringLiteral("OUTPUTITEM"), [](db::DataSet &d, int r) {
            return rowText(d, r, QStringLiteral("INVOICESTYLE")) == QLatin1String("No Invoice");
        });
        break;
    case 103:
        for (int n = 1; n <= 4; ++n) {
            const QString start = QStringLiteral("PERIOD%1STARTDATETYPE").arg(n);
            const auto offsets = [start](db::DataSet &d, int r) {
                const QString t = rowText(d, r, start);
                return t != QLatin1String("None") && t != QLatin1String("FixedDate");
            };
            editableWhen(v, ds, QStringLiteral("PERIOD%1STARTOFFSETTYPE").arg(n), offsets);
            editableWhen(v, ds, QStringLiteral("PERIOD%1STARTOFFSET").arg(n), offsets);
            editableWhen(v, ds, QStringLiteral("PERIOD%1STARTFIXEDDATE").arg(n), [start](db::DataSet &d, int r) {
                return rowText(d, r, start) == QLatin1String("FixedDate");
            });
        }
        break;
    case 104:
        if (ui::TGridColumn *c = v.columnByFieldName(QStringLiteral("CONSTANTVALUE")))
            c->rowProperties = [&ds](int row, ui::EditorProperties &p) {
                constantValueEditor(rowText(ds, row, QStringLiteral("CONSTANTTYPE")), p);
            };
        break;
    case 113: // filled on save from the report's criterion
        editableWhen(v, ds, QStringLiteral("CONDITIONNAME"), [](db::DataSet &, int) { return false; });
        break;
    case 124:
        if (ui::TGridColumn *c = v.columnByFieldName(QStringLiteral("SCREENORTABLENAME")))
            c->rowProperties = [&ds](int row, ui::EditorProperties &p) {
                p = repositoryDropDown(rowText(ds, row, QStringLiteral("SCREENORTABLESTYLE")) == QLatin1String("Screen")
                                           ? QStringLiteral("OPCENTRE_SCREENS")
                                           : QStringLiteral("ComboTableNames"));
            };
        break;
    case 145:
        editableWhen(v, ds, QStringLiteral("EMPLOYEENAME"),
                     [](db::DataSet &d, int r) { return db::variantBool(d.valueAt(r, QStringLiteral("SPECIFICEMPLOYEE"))); });
        editableWhen(v, ds, QStringLiteral("SPECIFICDATE"),
                     [](db::DataSet &d, int r) { return rowText(d, r, QStringLiteral("DAYOFWEEK")) == QLatin1String("Date"); });
        break;
    case 172:
        editableWhen(v, ds, QStringLiteral("MESSAGEEMPLOYEE"), [](db::DataSet &d, int r) {
            const QString level = rowText(d, r, QStringLiteral("MESSAGELEVEL"));
            return level == QLatin1String("Specific Employee") || level == QLatin1String("Notify Group");
        });
        break;
    case 141:
        // A path cell that is not the database now connected is drawn red.
        if (ui::TGridColumn *path = v.columnByFieldName(QStringLiteral("DATABASEPATH")))
            path->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
                if (qryTypes_->valueAt(row, QStringLiteral("DATABASEPATH")).toString() != currentDatabasePath())
                    style.textColour = QColor(Qt::red);
            };
        break;
    default:
        break;
    }

    connect(&ds, &db::DataSet::currentRowChanged, this, [this] { recordRulesOnMove(); });
    connect(&ds, &db::DataSet::opened, this, [this] { recordRulesOnMove(); });
    connect(&ds, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        // An OC activity without a type takes the screen or table chosen.
        if (m_typeNumber == 124 && field == QLatin1String("SCREENORTABLENAME")
            && qryTypes_->fieldByName(QStringLiteral("ACTIVITYTYPE")).isNull())
            qryTypes_->fieldByName(QStringLiteral("ACTIVITYTYPE"))
                .setValue(qryTypes_->fieldByName(QStringLiteral("SCREENORTABLENAME")).value());
        if ((m_typeNumber == 172 && (field == QLatin1String("MESSAGELEVEL") || field == QLatin1String("NOTIFICATIONLEVEL")))
            || (m_typeNumber == 191 && field == QLatin1String("TILETYPE")))
            recordRulesOnMove();
        if (m_typeNumber == 2 && field == QLatin1String("TAXTYPE"))
            recordRulesOnMove();
    });
    if (QItemSelectionModel *selection = DBView->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &now, const QModelIndex &before) {
                    if (now.column() != before.column())
                        core::RunHandler([&] { recordRulesOnColumnFocus(now.column()); });
                });
    recordRulesOnMove();
}

void TfrmEditDefault::recordRulesOnMove()
{
    db::SqlDataSet &ds = *qryTypes_;
    if (!ds.isActive())
        return;
    const bool empty = ds.isEmpty();
    const auto text = [&](const char *field) {
        return empty ? QString() : ds.fieldByName(QString::fromLatin1(field)).asString();
    };
    switch (m_typeNumber) {
    case 2:
        DBViewTaxBreakdown->setEnabled(!empty && text("TAXTYPE") != QLatin1String("Standard"));
        break;
    case 141:
        setUpLedgerRow();
        break;
    case 172: {
        if (ui::TGridColumn *c = DBView->columnByFieldName(QStringLiteral("MESSAGEEMPLOYEE"))) {
            const QString level = text("MESSAGELEVEL");
            if (level == QLatin1String("Specific Employee"))
                lookupEditor(*c, 1040);
            else if (level == QLatin1String("Notify Group"))
                lookupEditor(*c, 1251);
            else
                plainEditor(*c);
        }
        if (ui::TGridColumn *c = DBView->columnByFieldName(QStringLiteral("NOTIFICATIONEMPLOYEE"))) {
            const QString level = text("NOTIFICATIONLEVEL");
            if (level == QLatin1String("Specific Employee"))
                lookupEditor(*c, 1040);
            else if (level == QLatin1String("Mobility Team"))
                lookupEditor(*c, 1201);
            else
                plainEditor(*c);
        }
        break;
    }
    case 191:
        if (ui::TGridColumn *c = DBView->columnByFieldName(QStringLiteral("TILEACTION"))) {
            const QString type = text("TILETYPE");
            if (type == QLatin1String("System Action"))
                lookupEditor(*c, 1254);
            else if (type == QLatin1String("URL"))
                plainEditor(*c);
            else if (type == QLatin1String("File")) {
                c->properties = ui::EditorProperties{};
                c->properties.kind = ui::EditorKind::ButtonLookup;
                c->properties.repositoryName = QStringLiteral("FileOpenDialog");
                c->setTag(0);
                c->setProperty("ButtonAction", int(ButtonAction::TypeButton));
            }
        }
        break;
    default:
        break;
    }
}

void TfrmEditDefault::recordRulesOnColumnFocus(int Column)
{
    Q_UNUSED(Column);
    if (m_typeNumber == 141) {
        setUpLedgerRow();
        return;
    }
    if (m_typeNumber != 191 || !qryTypes_->isActive() || qryTypes_->isEmpty())
        return;
    recordRulesOnMove();
    db::SqlDataSet &ds = *qryTypes_;
    // A system-action tile without a caption takes the action's own.
    const QString action = ds.fieldByName(QStringLiteral("TILEACTION")).asString();
    if (ds.fieldByName(QStringLiteral("TILETYPE")).asString() == QLatin1String("System Action") && !action.isEmpty()
        && ds.fieldByName(QStringLiteral("TILECAPTION")).asString().isEmpty()) {
        common::EnsureDataSetEditing(ds);
        ds.fieldByName(QStringLiteral("TILECAPTION")).setValue(action.split(QLatin1Char('|')).value(1));
    }
}

db::SqlDataSet *TfrmEditDefault::activeDataSet() const
{
    return m_taxBreakdownActive ? qryTaxBreakdown_ : qryTypes_;
}

void TfrmEditDefault::setTaxBreakdownActive(bool Active)
{
    if (m_taxBreakdownActive == Active)
        return;
    m_taxBreakdownActive = Active;
    QPalette palette = pnlTax->palette();
    // Pure blue shows which grid the actions work on.
    palette.setColor(QPalette::Window, Active ? QColor(0, 0, 255) : QApplication::palette().color(QPalette::Button));
    pnlTax->setAutoFillBackground(true);
    pnlTax->setPalette(palette);
    pnlTax->update();
    TaxGrid->update();
    dsSourceStateChange();
}

} // namespace setup
