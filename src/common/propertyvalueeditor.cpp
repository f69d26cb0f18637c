#include "common/propertyvalueeditor.h"

#include "common/datasetops.h"
#include "common/lookuppickers.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QLocale>

namespace common {

namespace {

const QString kPropertyName = QStringLiteral("PROPERTYNAME");
const QString kPropertyValue = QStringLiteral("PROPERTYVALUE");
const QString kNotSet = QStringLiteral("The property value you have entered is not one you have set");

QStringList allowedValues(const QString &PropertyName)
{
    const QString text = core::GetFieldValueByKey(QStringLiteral("STANDARDPROPERTIES"), QStringLiteral("PROPERTYVALUES"),
                                                  PropertyName, kPropertyName, true);
    QStringList values;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString value = QString(line).remove(QLatin1Char('\r')).trimmed();
        if (!value.isEmpty())
            values << value;
    }
    return values;
}

const QString kWholeNumber = QStringLiteral("INTEGER");

// The standard editor of a property type; false: the button editor stays.
// A whole number has an editor of its own (wholeNumberItem).
bool editorOfType(const QString &Type, ui::EditorKind &Kind)
{
    static const QHash<QString, ui::EditorKind> kinds{
        {QStringLiteral("TEXT"), ui::EditorKind::Text},         {kWholeNumber, ui::EditorKind::Text},
        {QStringLiteral("DECIMAL"), ui::EditorKind::Calc},      {QStringLiteral("CURRENCY"), ui::EditorKind::Currency},
        {QStringLiteral("YES/NO"), ui::EditorKind::CheckBox},   {QStringLiteral("DATE"), ui::EditorKind::Date},
        {QStringLiteral("TIME"), ui::EditorKind::Time},
    };
    const auto it = kinds.constFind(Type.trimmed().toUpper());
    if (it == kinds.constEnd())
        return false;
    Kind = *it;
    return true;
}

} // namespace

bool HasStandardPropertyValues(const QString &PropertyName)
{
    return !allowedValues(PropertyName).isEmpty();
}

bool IsStandardPropertyValue(const QString &Value, const QString &PropertyName)
{
    return allowedValues(PropertyName).contains(Value.trimmed(), Qt::CaseInsensitive);
}

PropertyValueEditor::PropertyValueEditor(ui::TGridColumn *Column, db::DataSet *Entry, const QString &Name,
                                         bool CheckTypedValues, QObject *parent)
    : QObject(parent), m_entry(Entry), m_item(std::make_unique<ui::ButtonEditorItem>()),
      m_wholeNumber(std::make_unique<ui::ButtonEditorItem>())
{
    m_item->name = Name;
    m_item->buttons = 1;
    m_item->buttonCaptions = QStringList{QString()};
    m_item->buttonClick = [this](ui::TButtonEdit &edit, int) {
        const int row = edit.containerIndex().isValid() ? edit.containerIndex().row() : m_entry->recNo();
        buttonClick(row);
        if (m_entry->recNo() == row)
            edit.setText(m_entry->fieldByName(kPropertyValue).asString());
    };
    if (CheckTypedValues) {
        m_item->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
            if (value.trimmed().isEmpty())
                return false;
            bool refused = false;
            core::RunHandler([&] {
                const Property &p = property(m_entry->fieldByName(kPropertyName).asString());
                refused = !p.values.contains(value.trimmed(), Qt::CaseInsensitive);
            });
            if (refused)
                error = kNotSet;
            return refused;
        };
    }
    ui::registerButtonEditorItem(m_item.get());
    // A whole number: a plain edit that refuses any other text, as a number
    // field does, and stores the number as digits.
    m_wholeNumber->name = Name + QStringLiteral("WholeNumber");
    m_wholeNumber->buttons = 0;
    m_wholeNumber->validate = [](ui::TButtonEdit &, QString &value, QString &error) {
        const QString typed = value.trimmed();
        if (typed.isEmpty()) {
            value = typed;
            return false;
        }
        bool ok = false;
        const qlonglong number = QLocale().toLongLong(typed, &ok);
        if (!ok) {
            error = ui::notANumberMessage(typed);
            return true;
        }
        value = QString::number(number);
        return false;
    };
    ui::registerButtonEditorItem(m_wholeNumber.get());
    Column->properties.kind = ui::EditorKind::ButtonLookup;
    Column->properties.repositoryName = Name;
    Column->rowProperties = [this](int row, ui::EditorProperties &p) {
        const Property &prop = property(m_entry->valueAt(row, kPropertyName).toString());
        ui::EditorKind kind;
        if (prop.values.isEmpty() && editorOfType(prop.type, kind)) {
            p.kind = kind;
            p.repositoryName =
                prop.type.trimmed().toUpper() == kWholeNumber ? m_wholeNumber->name : QString();
        }
    };
    // A property chosen anew may be of another type.
    connect(Entry, &db::DataSet::opened, this, [this] { m_properties.clear(); });
    // A ticked box is stored as "1", a cleared one as "0", as the other
    // types keep their locale-free forms (digits, "1234.5", yyyy-MM-dd,
    // HH:mm:ss).
    Entry->onFieldChange = [this, before = Entry->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (before)
            before(ds, f);
        if (f.name() != kPropertyValue)
            return;
        if (property(ds.fieldByName(kPropertyName).asString()).type.trimmed().toUpper() != QLatin1String("YES/NO"))
            return;
        const QString text = f.asString().trimmed().toLower();
        if (text == QLatin1String("true"))
            f.setValue(QStringLiteral("1"));
        else if (text == QLatin1String("false"))
            f.setValue(QStringLiteral("0"));
    };
}

PropertyValueEditor::~PropertyValueEditor()
{
    ui::unregisterButtonEditorItem(m_item.get());
    ui::unregisterButtonEditorItem(m_wholeNumber.get());
}

const PropertyValueEditor::Property &PropertyValueEditor::property(const QString &Name)
{
    const QString key = Name.trimmed().toUpper();
    auto it = m_properties.find(key);
    if (it == m_properties.end()) {
        Property p;
        if (!key.isEmpty()) {
            p.type = core::GetStandardPropertyType(Name);
            if (p.type.isEmpty())
                p.type = core::GetFieldValueByKey(QStringLiteral("STANDARDPROPERTIES"), QStringLiteral("PROPERTYTYPE"),
                                                  Name, kPropertyName, true);
            p.values = allowedValues(Name);
        }
        it = m_properties.insert(key, p);
    }
    return *it;
}

void PropertyValueEditor::buttonClick(int row)
{
    core::RunHandler([&] {
        if (row >= 0 && m_entry->recNo() != row)
            m_entry->moveTo(row);
        QString value;
        SelectPropertyValue(m_entry->fieldByName(kPropertyName).asString(), value);
        if (value.isEmpty())
            return;
        EnsureDataSetEditing(*m_entry);
        m_entry->fieldByName(kPropertyValue).setValue(value);
    });
}

} // namespace common
