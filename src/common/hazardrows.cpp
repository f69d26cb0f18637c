/*
 * Keeps the rows of a hazard dataset in step with the hazard and hazard group tables, the row's
 * style deciding which of the two its code belongs to. A code picked or typed in the button editor
 * reaches the row's field, and the dataset's change handler then copies the matching texts into
 * the row unless it is marked as overridden. The same mark unlocks those text cells for typing.
 * The handlers capture this object, so it must stay alive for as long as the dataset, the editor
 * or the columns can call them.
 */
#include "common/hazardrows.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QScopedValueRollback>

namespace common {

namespace {

const QString kStyle = QStringLiteral("HAZARDSTYLE");
const QString kCodeOrGroup = QStringLiteral("CODEORGROUP");
const QString kOverride = QStringLiteral("OVERRIDEHAZARD");
const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kLocation = QStringLiteral("HAZARDLOCATION");
const QString kNotes = QStringLiteral("HAZARDNOTES");
const QString kCodeStyle = QStringLiteral("Code");
const QString kHazards = QStringLiteral("HAZARDMASTER");
const QString kGroups = QStringLiteral("HAZARDGROUPS");

// Letter case is ignored, and anything else, a blank style included, is treated as a group.
bool isCodeStyle(const QString &style)
{
    return style.compare(kCodeStyle, Qt::CaseInsensitive) == 0;
}

} // namespace

// EditorName must be the name later given to codeOrGroupColumn, because the column refers to this
// editor by name.
HazardRows::HazardRows(db::SqlDataSet &Entry, const QString &EditorName, bool WithLocation)
    : m_entry(Entry), m_withLocation(WithLocation), m_codeEditor(std::make_unique<ui::ButtonEditorItem>())
{
    // The button picks a hazard code or group by the row's style; a typed
    // one must exist and is kept as stored.
    m_codeEditor->name = EditorName;
    m_codeEditor->buttonCaptions = QStringList{QString()};
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            const bool code = isCodeStyle(m_entry.fieldByName(kStyle).asString());
            const QString chosen = GetLookupValue(code ? 1227 : 1228, edit.text());
            if (chosen.isEmpty())
                return;
            // The row has to be in edit state before its field is set, and pressing the button may
            // be the first change made to it.
            EnsureDataSetEditing(m_entry);
            // Setting the field runs the change handler below, which fills the texts; the open
            // editor is then given the same code.
            m_entry.fieldByName(kCodeOrGroup).setValue(chosen);
            edit.setText(chosen);
        });
    };
    m_codeEditor->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        // False accepts the value, so a code can be cleared without a lookup.
        if (value.trimmed().isEmpty())
            return false;
        // The inner lambda returns nothing, so the verdict leaves it through this variable; true
        // refuses the value, with the reason in error.
        bool refused = false;
        core::RunHandler([&] {
            const bool code = isCodeStyle(m_entry.fieldByName(kStyle).asString());
            const QString table = code ? kHazards : kGroups;
            const QString key = code ? QStringLiteral("HAZARDCODE") : QStringLiteral("HAZARDGROUP");
            if (!RecordExists(table, key, value)) {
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

    // The override flag is watched as well as the code: setting it from 1 back to 0 replaces the
    // user's own texts with the looked-up ones at once.
    m_entry.onFieldChange = [this](db::DataSet &entry, db::Field &f) {
        if (m_filling || (f.name() != kCodeOrGroup && f.name() != kOverride))
            return;
        fillTexts(entry);
    };
}

// The registration holds a bare pointer, so it has to end before the member that owns the editor
// is destroyed.
HazardRows::~HazardRows()
{
    ui::unregisterButtonEditorItem(m_codeEditor.get());
}

ui::ColumnDecl HazardRows::styleColumn()
{
    return SubformComboColumn(kStyle, QStringLiteral("Hazard Style"), QStringLiteral("HAZARD_STYLE"), 90);
}

ui::ColumnDecl HazardRows::codeOrGroupColumn(const QString &EditorName)
{
    ui::ColumnDecl code = SubformColumn(kCodeOrGroup, QStringLiteral("Group or Code"), 140);
    code.properties.kind = ui::EditorKind::ButtonLookup;
    code.properties.repositoryName = EditorName;
    return code;
}

ui::ColumnDecl HazardRows::overrideColumn()
{
    ui::ColumnDecl override = SubformColumn(kOverride, QStringLiteral("Override"), 70);
    override.properties.kind = ui::EditorKind::CheckBox;
    return override;
}

// A new row starts as a single code without override, so its texts are looked up and locked from
// the beginning.
void HazardRows::setNewRowValues(QVariantMap &Values)
{
    Values.insert(kStyle, kCodeStyle);
    Values.insert(kOverride, 0);
}

// These are the fields fillTexts writes, and the two must stay in step: a field missing here would
// be open to typing and then overwritten by the next fill.
QStringList HazardRows::copiedFields() const
{
    return m_withLocation ? QStringList{kDescription, kLocation, kNotes} : QStringList{kDescription, kNotes};
}

// ColumnOf may answer null for a column the grid does not have; that field is passed over.
void HazardRows::lockCopiedTexts(const std::function<ui::TGridColumn *(const QString &)> &ColumnOf)
{
    for (const QString &field : copiedFields())
        if (ui::TGridColumn *column = ColumnOf(field))
            column->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
                // Reads the flag of the row being styled and not of the current record, since each
                // row has its own. An empty flag reads as 0 and keeps the cell locked.
                style.readOnly = m_entry.valueAt(row, kOverride).toInt() != 1;
            };
}

void HazardRows::fillTexts(db::DataSet &Entry)
{
    // An overridden row keeps the texts the user typed, even when its code changes.
    if (Entry.fieldByName(kOverride).asBool())
        return;
    // Tells the change handler to ignore the writes below; the former value comes back on leaving,
    // also when a lookup throws.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const QString code = Entry.fieldByName(kCodeOrGroup).asString();
    const QString key = QStringLiteral("HAZARDCODE");
    if (isCodeStyle(Entry.fieldByName(kStyle).asString())) {
        // The description has another name in the hazard table, while location and notes are
        // called the same on both sides.
        Entry.fieldByName(kDescription)
            .setValue(core::GetFieldValueByKey(kHazards, QStringLiteral("HAZARDDESCRIPTION"), code, key, true));
        if (m_withLocation)
            Entry.fieldByName(kLocation).setValue(core::GetFieldValueByKey(kHazards, kLocation, code, key, true));
        Entry.fieldByName(kNotes).setValue(core::GetFieldValueByKey(kHazards, kNotes, code, key, true));
    } else {
        Entry.fieldByName(kDescription)
            .setValue(core::GetFieldValueByKey(kGroups, QStringLiteral("GROUPDESCRIPTION"), code,
                                               QStringLiteral("HAZARDGROUP"), true));
        // For a group only the description is looked up, so location and notes left from an
        // earlier code are blanked.
        if (m_withLocation)
            Entry.fieldByName(kLocation).setValue(QString());
        Entry.fieldByName(kNotes).setValue(QString());
    }
}

} // namespace common
