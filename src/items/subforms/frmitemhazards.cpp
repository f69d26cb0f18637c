#include "items/subforms/frmitemhazards.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

namespace items {

namespace {

const QString kStyle = QStringLiteral("HAZARDSTYLE");
const QString kCodeOrGroup = QStringLiteral("CODEORGROUP");
const QString kOverride = QStringLiteral("OVERRIDEHAZARD");
const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kNotes = QStringLiteral("HAZARDNOTES");
const QString kCodeStyle = QStringLiteral("Code");

SubformDeclaration itemHazards()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemHazards");
    d.caption = QStringLiteral("Item Hazards");
    d.storeName = QStringLiteral("ItemHazards");
    // The list opens at its last item.
    d.listGoFirst = false;
    d.table = QStringLiteral("ITEMHAZARDS");
    ui::ColumnDecl code = SubformColumn(kCodeOrGroup, QStringLiteral("Group or Code"), 140);
    code.properties.kind = ui::EditorKind::ButtonLookup;
    code.properties.repositoryName = QStringLiteral("ItemHazardCodeOrGroup");
    ui::ColumnDecl override = SubformColumn(kOverride, QStringLiteral("Override"), 70);
    override.properties.kind = ui::EditorKind::CheckBox;
    d.columns = {SubformComboColumn(kStyle, QStringLiteral("Hazard Style"), QStringLiteral("HAZARD_STYLE"), 90), code,
                 override, SubformColumn(kDescription, QStringLiteral("Description"), 220),
                 SubformColumn(kNotes, QStringLiteral("Notes"), 220)};
    d.newRowValues = {{kStyle, kCodeStyle}, {kOverride, 0}};
    return d;
}

bool isCodeStyle(const QString &style)
{
    return style.compare(kCodeStyle, Qt::CaseInsensitive) == 0;
}

QPointer<TfrmItemHazards> frmItemHazards;

} // namespace

TfrmItemHazards::TfrmItemHazards() : TfrmItemSubform(itemHazards()), m_codeEditor(std::make_unique<ui::ButtonEditorItem>())
{
    // The button picks a hazard code or group by the row's style; a typed
    // one must exist and is stored as stored.
    m_codeEditor->name = QStringLiteral("ItemHazardCodeOrGroup");
    m_codeEditor->buttonCaptions = QStringList{QString()};
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            db::SqlDataSet &entry = *qryMasterEntry_;
            const bool code = isCodeStyle(entry.fieldByName(kStyle).asString());
            const QString chosen = common::GetLookupValue(code ? 1227 : 1228, edit.text());
            if (chosen.isEmpty())
                return;
            common::EnsureDataSetEditing(entry);
            entry.fieldByName(kCodeOrGroup).setValue(chosen);
            edit.setText(chosen);
        });
    };
    m_codeEditor->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        if (value.trimmed().isEmpty())
            return false;
        bool refused = false;
        core::RunHandler([&] {
            const bool code = isCodeStyle(qryMasterEntry_->fieldByName(kStyle).asString());
            const QString table = code ? QStringLiteral("HAZARDMASTER") : QStringLiteral("HAZARDGROUPS");
            const QString key = code ? QStringLiteral("HAZARDCODE") : QStringLiteral("HAZARDGROUP");
            if (!common::RecordExists(table, key, value)) {
                refused = true;
                error = code ? QStringLiteral("Sorry - This Code does not exist")
                             : QStringLiteral("Sorry - This Group does not exist");
                return;
            }
            value = core::GetKeyAsStored(table, key, value, false);
        });
        return refused;
    };
    ui::registerButtonEditorItem(m_codeEditor.get());

    // The copied texts are typed only on a row that overrides them.
    for (const QString &field : {kDescription, kNotes})
        if (ui::TGridColumn *column = entryColumn(field))
            column->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
                style.readOnly = qryMasterEntry_->valueAt(row, kOverride).toInt() != 1;
            };
    qryMasterEntry_->onFieldChange = [this](db::DataSet &entry, db::Field &f) {
        if (m_filling || (f.name() != kCodeOrGroup && f.name() != kOverride))
            return;
        FillHazardDescription(entry);
    };
}

TfrmItemHazards::~TfrmItemHazards()
{
    ui::unregisterButtonEditorItem(m_codeEditor.get());
}

void TfrmItemHazards::FillHazardDescription(db::DataSet &entry)
{
    if (entry.fieldByName(kOverride).asBool())
        return;
    m_filling = true;
    const QString code = entry.fieldByName(kCodeOrGroup).asString();
    if (isCodeStyle(entry.fieldByName(kStyle).asString())) {
        entry.fieldByName(kDescription)
            .setValue(core::GetFieldValueByKey(QStringLiteral("HAZARDMASTER"), QStringLiteral("HAZARDDESCRIPTION"), code,
                                               QStringLiteral("HAZARDCODE"), true));
        entry.fieldByName(kNotes).setValue(core::GetFieldValueByKey(QStringLiteral("HAZARDMASTER"), kNotes, code,
                                                                    QStringLiteral("HAZARDCODE"), true));
    } else {
        entry.fieldByName(kDescription)
            .setValue(core::GetFieldValueByKey(QStringLiteral("HAZARDGROUPS"), QStringLiteral("GROUPDESCRIPTION"), code,
                                               QStringLiteral("HAZARDGROUP"), true));
        entry.fieldByName(kNotes).setValue(QString());
    }
    m_filling = false;
}

void ShowItemHazards(const QString &ItemCode)
{
    ShowItemSubform(frmItemHazards, ItemCode);
}

} // namespace items
