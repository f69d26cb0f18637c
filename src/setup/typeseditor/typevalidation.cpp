#include "setup/typeseditor/typevalidation.h"

#include "common/existencetests.h"
#include "core/documenthost.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "setup/setupscreens.h"
#include "setup/typeseditor/additionalfieldlayouts.h"
#include "setup/typeseditor/typecatalogue.h"

#include <QHash>
#include <QRegularExpression>

namespace setup {

namespace {

struct ValidationRow {
    int number;
    const char *required;
    DuplicateTest duplicates;
    const char *keys;
};

const ValidationRow kValidations[] = {
#include "setup/typeseditor/typevalidation_data.inc"
};

TypeValidation validationOf(const ValidationRow &row)
{
    TypeValidation v;
    v.TypeNumber = row.number;
    const QString required = QString::fromUtf8(row.required);
    if (!required.isEmpty())
        for (const QString &item : required.split(QLatin1Char('|'))) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            v.RequiredFields << (eq < 0 ? qMakePair(item, kEnterDescription)
                                        : qMakePair(item.left(eq), item.mid(eq + 1)));
        }
    v.Duplicates = row.duplicates;
    const QString keys = QString::fromUtf8(row.keys);
    if (!keys.isEmpty())
        v.DuplicateKeys = keys.split(QLatin1Char(';'));
    return v;
}

const QList<TypeValidation> &validations()
{
    static const QList<TypeValidation> list = [] {
        QList<TypeValidation> l;
        for (const ValidationRow &row : kValidations)
            l << validationOf(row);
        return l;
    }();
    return list;
}

QString textOf(db::DataSet &record, const QString &field)
{
    return record.fieldByName(field).asString();
}

bool keyExists(const TypeDefinition &definition, const TypeValidation &v, db::DataSet &record)
{
    const QStringList &k = v.DuplicateKeys;
    switch (k.size()) {
    case 1:
        return common::RecordExists(definition.TableName, k.at(0), textOf(record, k.at(0)));
    case 2:
        return common::RecordExistsByTwoKeys(definition.TableName, k.at(0), k.at(1), textOf(record, k.at(0)),
                                             textOf(record, k.at(1)));
    case 3:
        return common::RecordExistsByThreeKeys(definition.TableName, QStringLiteral("SYSUNIQUEID"), k.at(0), k.at(1),
                                               k.at(2), textOf(record, k.at(0)), textOf(record, k.at(1)),
                                               textOf(record, k.at(2)));
    default:
        return false;
    }
}

constexpr int kAdditionalFieldsType = 78;

// A new definition of an additional field takes the next free column of
// its series and makes it exist before the row is written; every
// definition needs a caption and values of at most 100 characters.
void validateAdditionalField(db::DataSet &Record)
{
    const QString module = textOf(Record, QStringLiteral("MODULENAME")).trimmed();
    if (module.isEmpty())
        throw RecordRefused(QStringLiteral("Please Select a Module"));
    const QString type = textOf(Record, QStringLiteral("ADDFIELDTYPE")).trimmed();
    if (type.isEmpty())
        throw RecordRefused(QStringLiteral("Please Select a Data Type"));
    if (Record.state() == db::DataSetState::Insert) {
        const bool date = type.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0;
        int number = 0;
        QString name;
        // The document routines tell when they are not there.
        if (!core::documentHost().GetNextAdditionalFieldName(module, date, number, name))
            throw db::Abort();
        if (name.isEmpty())
            throw RecordRefused(date ? QStringLiteral("You have reached the maximum number of Additional Date Fields")
                                     : QStringLiteral("You have reached the maximum number of Additional General Fields"));
        bool added = false;
        if (!core::documentHost().AddAdditionalFieldColumn(module, name,
                                                          date ? QStringLiteral("DATE") : QStringLiteral("VARCHAR(100)"),
                                                          number, added))
            throw db::Abort();
        // A module outside the list has no table to add it to.
        if (!added)
            throw RecordRefused(QStringLiteral("Please Select a Module"));
        Record.fieldByName(QStringLiteral("FIELDASSIGNEDTO")).setValue(name);
    }
    if (textOf(Record, QStringLiteral("ADDFIELDCAPTION")).trimmed().isEmpty())
        throw RecordRefused(QStringLiteral("Please enter a Caption"));
    const QString values = textOf(Record, QStringLiteral("ADDFIELDVALUES"));
    for (const QString &line : values.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (line.size() > 100)
            throw RecordRefused(QStringLiteral("You have a value that is more than 100 characters"));
}

} // namespace

bool ConfirmTypeRecordDelete(const TypeDefinition &Definition, db::DataSet &Record, DeletedAdditionalField &Deleted)
{
    Deleted = DeletedAdditionalField();
    if (Definition.TypeNumber != kAdditionalFieldsType)
        return true;
    if (core::ShowMessageDialog(QStringLiteral("Deleting this Additional Field will remove all historical data saved "
                                               "against it, Do you wish to continue"),
                                core::MsgKind::Warning, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return false;
    Deleted.Remembered = true;
    Deleted.ModuleName = textOf(Record, QStringLiteral("MODULENAME"));
    Deleted.FieldName = textOf(Record, QStringLiteral("FIELDASSIGNEDTO"));
    return true;
}

void AfterTypeRecordDelete(DeletedAdditionalField &Deleted)
{
    if (!Deleted.Remembered)
        return;
    const DeletedAdditionalField field = Deleted;
    Deleted = DeletedAdditionalField();
    ResetAdditionalFieldLayout(field.ModuleName);
    if (!field.FieldName.trimmed().isEmpty())
        core::documentHost().ClearAdditionalFieldValues(field.ModuleName, field.FieldName);
}

const TypeValidation *FindTypeValidation(int TypeNumber)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        for (int i = 0; i < validations().size(); ++i)
            h.insert(validations().at(i).TypeNumber, i);
        return h;
    }();
    const auto it = index.constFind(TypeNumber);
    return it == index.constEnd() ? nullptr : &validations().at(*it);
}

void ValidateTypeRecord(const TypeDefinition &Definition, db::DataSet &Record, const QString &EditStartKey)
{
    if (Definition.TypeNumber == kAdditionalFieldsType) {
        validateAdditionalField(Record);
        return;
    }
    const TypeValidation *v = FindTypeValidation(Definition.TypeNumber);
    if (!v)
        return;
    for (const auto &required : v->RequiredFields)
        if (textOf(Record, required.first).trimmed().isEmpty())
            throw RecordRefused(required.second);

    bool test = false;
    switch (v->Duplicates) {
    case DuplicateTest::New:
        test = Record.state() == db::DataSetState::Insert;
        break;
    case DuplicateTest::ChangedKey:
        test = Record.state() == db::DataSetState::Edit && !v->DuplicateKeys.isEmpty()
            && textOf(Record, v->DuplicateKeys.first()) != EditStartKey;
        break;
    case DuplicateTest::None:
        break;
    }
    if (test && keyExists(Definition, *v, Record))
        throw RecordRefused(kDuplicatesNotAllowed);
}

} // namespace setup
