/*
 * Expands the bracketed tags of a stored text in two stages. The text is first read once into a
 * list of pieces (plain text, select, setting, field or error), and that list is then filled with
 * values for each row wanted. Rows come from an executed query or from a dataset through two
 * overloads that share the reading and filling helpers and differ in how a name is resolved and
 * how the rows are stepped. The record variant first finds which tags are columns of a table,
 * fetches those columns for one key and hands the row to the query overload. Select tags run
 * separately, each in its own read-only transaction.
 */
#include "common/fieldtags.h"

#include "common/currencydisplay.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/schemaqueries.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <functional>

namespace common {

namespace {

// Tags are tested for this prefix in exact case, so "[SYS_CITY]" is a setting while "[sys_CITY]"
// is looked up as a field named sys_CITY.
const QString kSysPrefix = QStringLiteral("SYS_");

// Any letter case counts, but the word must follow the bracket directly and be followed by a
// space. A tag with a quote between the bracket and the word is not a select.
bool isSelectTag(const QString &Tag)
{
    return Tag.toUpper().contains(QLatin1String("[SELECT "));
}

// Walks Text as the tags are written: Plain gets each character outside a
// tag, Tag each closed tag. A tag left open at the end is dropped.
void walkTags(const QString &Text, const std::function<void(QChar)> &Plain,
              const std::function<void(const QString &)> &Tag)
{
    QString collected;
    bool inTag = false;
    for (const QChar c : Text) {
        if (!inTag) {
            if (c == QLatin1Char('[')) {
                inTag = true;
                // Inside an open tag a further "[" is an ordinary character, so "[A[B]" reaches
                // Tag as one tag whose content is "A[B". The first "]" closes the tag, whatever
                // surrounds it.
                collected = c;
            } else if (Plain) {
                Plain(c);
            }
            continue;
        }
        collected += c;
        if (c == QLatin1Char(']')) {
            inTag = false;
            Tag(collected);
            collected.clear();
        }
    }
}

QString invalidField(const QString &Name)
{
    return QStringLiteral("Invalid Field(") + Name + QLatin1Char(')');
}

// Tries the exact routes first: a decimal is taken as it is, then the value's text is parsed. The
// conversion through double, which can lose digits, is left for values whose text does not parse.
db::Decimal decimalOfValue(const QVariant &Value)
{
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    db::Decimal d;
    if (db::Decimal::fromString(Value.toString(), &d))
        return d;
    return db::Decimal::fromDouble(Value.toDouble());
}

// A field's value as the tag shows it: money on a currency domain, written
// with Mask.
QString fieldText(const QVariant &Value, bool Money, const QString &Mask)
{
    // A null amount goes out as plain text like other values and never reaches the mask, where the
    // conversion would have to make a number of it.
    if (!Money || !Value.isValid() || Value.isNull())
        return db::variantText(Value);
    return ui::formatWithMask(decimalOfValue(Value), Mask);
}

// Reads from the setup dataset already in memory. No data module, a closed dataset and an unknown
// name all end in the same "Invalid Field(NAME)" text, so a missing setting shows in the message
// instead of raising an error.
QString settingText(const QString &Name)
{
    core::TdmModule *dm = core::dmModule();
    db::DataSet *setup = dm ? dm->SetupInformation : nullptr;
    db::Field *f = setup && setup->isActive() ? setup->findField(Name) : nullptr;
    return f ? f->asString() : invalidField(Name);
}

// A text read once into its pieces, so that every row only fills in values.
struct Piece {
    enum Kind { Plain, Select, Setting, Field, Invalid } kind = Plain;
    QString text;   // the plain text, the select, the setting's name, or the shown error
    int field = -1; // the field's index
    bool money = false;
};

// Field resolves a field tag's content to the field's index and domain
// (false: no such field).
QVector<Piece> readPieces(const QString &Text, const std::function<bool(const QString &, int &, QString &)> &Field)
{
    QVector<Piece> pieces;
    QString plain;
    // Ends the current run of plain text. It is called before a tag's piece is added, which keeps
    // the pieces in text order: "Dear [NAME]," becomes Plain "Dear ", Field, Plain ",". An empty
    // run adds no piece.
    auto flush = [&] {
        if (!plain.isEmpty())
            pieces.append(Piece{Piece::Plain, plain, -1, false});
        plain.clear();
    };
    walkTags(Text, [&](QChar c) { plain += c; },
             [&](const QString &tag) {
                 flush();
                 const QString content = GetTagContent(tag);
                 // The order of the tests decides the kind: a tag that meets both the select test
                 // and the prefix test is a select, and only a tag that meets neither is resolved
                 // as a field.
                 if (isSelectTag(tag)) {
                     pieces.append(Piece{Piece::Select, content, -1, false});
                 } else if (tag.contains(kSysPrefix)) {
                     pieces.append(Piece{Piece::Setting, content, -1, false});
                 } else {
                     int index = -1;
                     QString domain;
                     if (Field(content, index, domain))
                         pieces.append(Piece{Piece::Field, QString(), index, IsCurrencyFormat(domain)});
                     else
                         pieces.append(Piece{Piece::Invalid, invalidField(content), -1, false});
                 }
             });
    // Adds the text after the last closed tag. The characters of a tag still open at the end were
    // never passed to Plain, so they are not in it.
    flush();
    return pieces;
}

// One row's expansion, appended to Result; Value gives a field's value.
void expandRow(const QVector<Piece> &Pieces, db::DataSet *ParamDataSet, const QString &Mask,
               const std::function<QVariant(int)> &Value, QString &Result,
               SelectTagFailure Failure = SelectTagFailure::Raise)
{
    for (const Piece &p : Pieces) {
        switch (p.kind) {
        case Piece::Plain:
        case Piece::Invalid:
            Result += p.text;
            break;
        case Piece::Select:
            if (Failure == SelectTagFailure::Raise) {
                Result += RunTagSelect(p.text, ParamDataSet);
                break;
            }
            // A refused or failing select of a stored text is left out:
            // it ran nothing that could write, and the rest still shows.
            try {
                // Result grows only after the select has returned, so a caught error leaves what
                // was already written untouched and the loop goes on with the next piece.
                Result += RunTagSelect(p.text, ParamDataSet);
            } catch (const db::UsageError &) {
            } catch (const db::DbError &) {
            } catch (const db::Abort &) {
            }
            break;
        case Piece::Setting:
            Result += settingText(p.text);
            break;
        case Piece::Field:
            // Value is called for resolved fields only. Callers without a row depend on this:
            // their field tags were read as Invalid pieces, so the missing row is never touched.
            Result += fieldText(Value(p.field), p.money, Mask);
            break;
        }
    }
}

// The mask is built once for the whole expansion and shared by its rows, and not at all when no
// field is money.
QString moneyMask(const QVector<Piece> &Pieces)
{
    for (const Piece &p : Pieces)
        if (p.money)
            return BuildCurrencyFormatMask(QString(), -1);
    return QString();
}

} // namespace

// Example: ["NAME"] leaves NAME"] after the first quote, and dropping two characters gives NAME.
// "[SYS_CITY]" loses its prefix and then its brackets, giving CITY.
QString GetTagContent(const QString &Tag)
{
    QString tag = Tag;
    if (tag.contains(kSysPrefix))
        tag.remove(kSysPrefix, Qt::CaseInsensitive);
    // The limit keeps the cut within what is left: for ["] only one character follows the quote,
    // so one is dropped and the content is empty.
    if (const int quote = int(tag.indexOf(QLatin1Char('"'))); quote >= 0)
        return tag.mid(quote + 1).chopped(qMin<qsizetype>(2, tag.size() - quote - 1));
    const int open = int(tag.indexOf(QLatin1Char('[')));
    const QString rest = tag.mid(open + 1);
    return rest.isEmpty() ? rest : rest.chopped(1);
}

bool ListTableFieldTags(const QString &Table, const QString &Text, QString &FieldList)
{
    if (Text.trimmed().isEmpty())
        return false;
    QString list;
    walkTags(Text, {}, [&](const QString &tag) {
        // The prefix is already gone here, so "[SYS_CITY]" on a table with a CITY column lists
        // CITY too. That only fetches an extra column, since the expansion still treats the tag as
        // a setting. A column tagged twice is listed twice.
        const QString content = GetTagContent(tag);
        // Only a plain name can be a column (and is later put in a select).
        if (db::SqlScanner::isIdentifier(content) && !content.startsWith(QLatin1Char('"'))
            && core::FieldExists(Table, content))
            list += content + QLatin1Char(',');
    });
    // From here FieldList is overwritten even when the result is false. True with an empty list
    // means that the text holds a select tag but no column of the table.
    FieldList = list.isEmpty() ? list : list.chopped(1);
    return Text.toUpper().contains(QLatin1String("[SELECT ")) || !FieldList.isEmpty();
}

QString RunTagSelect(const QString &Statement, db::DataSet *ParamDataSet)
{
    // A stored text is run only as the one select it claims to be.
    for (int i = 0; i < Statement.size();) {
        // Steps over the stretches the scanner counts as non-code, so a semicolon inside a quoted
        // value is allowed. One in the code itself is refused, even as the last character of the
        // statement.
        const int after = db::SqlScanner::skipNonCode(Statement, i);
        if (after != i) {
            i = after;
            continue;
        }
        if (Statement.at(i) == QLatin1Char(';'))
            throw db::UsageError(QStringLiteral("A select tag may hold one SELECT only: ") + Statement);
        ++i;
    }
    // A read-only transaction of its own: whatever the select calls can
    // write nothing, and nothing of the caller's reads goes with it.
    db::Transaction own(&core::companyDatabase(), db::TransactionParams::read());
    db::Query q(&core::companyDatabase(), Statement, &own);
    // The kind is checked before the parameters are bound and before execute, so a refused
    // statement has not run.
    if (q.statementKind() != db::StatementKind::Select)
        throw db::UsageError(QStringLiteral("A select tag may hold one SELECT only: ") + Statement);
    for (const QString &name : q.paramNames()) {
        db::Field *f = ParamDataSet ? ParamDataSet->findField(name) : nullptr;
        if (!f)
            throw db::UsageError(QStringLiteral("No field gives the parameter ") + name + QStringLiteral(" of ")
                                 + Statement);
        q.setParam(name, f->value());
    }
    q.execute();
    // Only the first row is fetched; further rows of the select are ignored without an error.
    const QString value = q.next() ? db::variantText(q.value(0)) : QString();
    q.close();
    own.commit();
    return value;
}

QString ExpandFieldTags(db::Query *Query, const QString &Text, bool EveryRow, db::DataSet *ParamDataSet,
                        SelectTagFailure Failure)
{
    QString result;
    if (Text.trimmed().isEmpty())
        return result;
    // This says that the query was executed, not that it stands on a row. The caller must have
    // called next() successfully before asking for field values.
    const bool hasRow = Query && Query->isActive();
    bool domainsLoaded = false;
    const QVector<Piece> pieces = readPieces(Text, [&](const QString &name, int &index, QString &domain) {
        index = hasRow ? Query->columnIndex(name) : -1;
        if (index < 0)
            return false;
        // Domains are loaded when the first tag that names a column is met, and once only; a text
        // without such tags does not pay for them.
        if (!domainsLoaded) {
            Query->loadDomains();
            domainsLoaded = true;
        }
        domain = Query->columns().at(index).domain;
        return true;
    });
    const QString mask = moneyMask(pieces);
    const auto value = [&](int index) { return Query->value(index); };
    // The body runs before next() because the caller has already fetched the current row. It also
    // runs once without a query, so that plain text, settings and selects still come out. With
    // EveryRow the query ends up past its last row.
    do {
        expandRow(pieces, ParamDataSet, mask, value, result, Failure);
    } while (EveryRow && hasRow && Query->next());
    return result;
}

QString ExpandRecordTags(const QString &Table, const QString &KeyField, const QVariant &KeyValue, const QString &Text,
                         db::DataSet *ParamDataSet, SelectTagFailure Failure)
{
    QString fields;
    // A text whose only tags are settings also comes back here unchanged unless a setting's name
    // happens to be a column of Table; its "[SYS_…]" tags are then not replaced.
    if (!ListTableFieldTags(Table, Text, fields))
        return Text;
    if (fields.isEmpty())
        return ExpandFieldTags(static_cast<db::Query *>(nullptr), Text, false, ParamDataSet, Failure);
    // The tags' columns of the row; the names are the table's own columns.
    QStringList checked;
    // Splitting at commas is sound because the list holds plain identifiers only, none of which
    // can contain a comma.
    for (const QString &f : fields.split(QLatin1Char(',')))
        checked << core::checkedIdentifier(f, "field");
    db::Query row(&core::companyDatabase(),
                  QStringLiteral("select ") + checked.join(QLatin1Char(',')) + QStringLiteral(" from ")
                      + core::checkedIdentifier(Table, "table") + QStringLiteral(" where ")
                      + core::checkedIdentifier(KeyField, "field") + QStringLiteral(" = :KEYVALUE"),
                  core::companyReadTransaction());
    row.setParam(QStringLiteral("KEYVALUE"), KeyValue);
    row.execute();
    // The row must be fetched before the expansion reads it. When no row has the key, the text is
    // still expanded without one, and its field tags show as "Invalid Field(NAME)".
    const QString expanded = row.next() ? ExpandFieldTags(&row, Text, false, ParamDataSet, Failure)
                                        : ExpandFieldTags(static_cast<db::Query *>(nullptr), Text, false,
                                                          ParamDataSet, Failure);
    row.close();
    return expanded;
}

QString ExpandFieldTags(db::DataSet *DataSet, const QString &Text, bool EveryRow, db::DataSet *ParamDataSet)
{
    QString result;
    if (Text.trimmed().isEmpty())
        return result;
    const bool open = DataSet && DataSet->isActive();
    const QVector<Piece> pieces = readPieces(Text, [&](const QString &name, int &index, QString &domain) {
        db::Field *f = open ? DataSet->findField(name) : nullptr;
        if (!f)
            return false;
        index = f->index();
        // A field that carries no domain of its own is looked up in the schema through its source
        // table and column, so that a currency column is still recognised as money.
        domain = f->def().domain;
        if (domain.isEmpty() && !f->def().relation.isEmpty())
            domain = core::GetFieldDomain(f->def().relation, f->def().origin);
        return true;
    });
    const QString mask = moneyMask(pieces);
    const auto value = [&](int index) { return DataSet->field(index).value(); };
    // This moves the dataset's own cursor and leaves it at the end; the caller must reposition it
    // if the place matters. An open dataset with no records gives an empty text, without even the
    // plain parts.
    if (EveryRow && open) {
        for (DataSet->first(); !DataSet->eof(); DataSet->next())
            expandRow(pieces, ParamDataSet, mask, value, result);
        return result;
    }
    // One pass for the current record, or for a dataset that is not open, where field tags show as
    // invalid. Failing selects raise here, since this overload passes no Failure.
    expandRow(pieces, ParamDataSet, mask, value, result);
    return result;
}

} // namespace common
