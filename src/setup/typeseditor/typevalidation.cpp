#include "setup/typeseditor/typevalidation.h"

#include "common/existencetests.h"
#include "platform/db/dataset.h"
#include "setup/setupscreens.h"
#include "setup/typeseditor/typecatalogue.h"

#include <QHash>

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

} // namespace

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
