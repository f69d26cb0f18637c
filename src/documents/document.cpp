/*
 * Keeps a document's line amounts and header totals in step with its lines. Signals of the line
 * sets settle one amount when a factor changes and the totals when a line is posted or removed,
 * while recalculate() walks all the lines and then settles the totals once. Both paths use the
 * same settling methods, which leave an equal value alone so that unchanged rows are not put in
 * edit.
 */
#include "documents/document.h"

#include "platform/db/dberror.h"

namespace documents {

db::Decimal decimalValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>();
    if (type == QMetaType::fromType<double>() || type == QMetaType::fromType<float>())
        return db::Decimal::fromDouble(value.toDouble());
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<qint64>()
        || type == QMetaType::fromType<short>() || type == QMetaType::fromType<bool>())
        return db::Decimal(value.toLongLong());
    db::Decimal d;
    if (db::Decimal::fromString(value.toString().trimmed(), &d))
        return d;
    // Text that does not parse, blank text included, stops the work instead of counting as zero in
    // a sum.
    throw db::UsageError(QStringLiteral("'%1' is not a number").arg(value.toString()));
}

TDocument::TDocument(const DocumentDecl &declaration, QObject *parent, db::Transaction *readTransaction,
                     db::Transaction *writeTransaction)
    : common::TLinedRecord(declaration.record, parent, readTransaction, writeTransaction), m_document(declaration)
{
    followLines();
}

TDocument::TDocument(const DocumentDecl &declaration, db::SqlDataSet *header, QObject *datasetOwner)
    : common::TLinedRecord(declaration.record, header, datasetOwner), m_document(declaration)
{
    followLines();
}

int TDocument::currencyDecimals() const
{
    // The currency is read from the header's row, so without a row the fixed number of decimals is
    // used.
    if (m_document.currencyDecimalsOf && header().isActive() && !header().isEmpty())
        return m_document.currencyDecimalsOf(header());
    return m_document.currencyDecimals;
}

db::Decimal TDocument::lineAmount(const LineAmountDecl &amount, db::DataSet &lines) const
{
    db::Decimal product(1);
    for (const QString &f : amount.factors)
        product = product * decimalValue(lines.fieldByName(f).value());
    // Rounded once, after the last factor: 3 × 1.115 is 3.345, which at 2 decimals gives 3.35.
    return db::roundToCurrency(product, currencyDecimals());
}

db::Decimal TDocument::total(const HeaderTotalDecl &total) const
{
    common::TLineSet &set = lines(total.lineSet);
    db::Decimal sum(0);
    if (!set.isActive())
        return sum;
    // recordCount must cover the whole set, or rows not fetched yet would be left out of the sum.
    set.fetchAll();
    for (int row = 0; row < set.recordCount(); ++row) {
        // The row being edited counts with what it holds now.
        const QVariant v = set.isEditing() && row == set.recNo() ? set.fieldByName(total.lineField).value()
                                                                   : set.valueAt(row, total.lineField);
        sum += decimalValue(v);
    }
    return sum;
}

void TDocument::followLines()
{
    // As the user or a routine changes lines, the document shows their
    // amounts and its totals; save() works them all out again anyway.
    for (const LineAmountDecl &a : std::as_const(m_document.amounts)) {
        common::TLineSet *set = &lines(a.lineSet);
        connect(set, &db::DataSet::fieldChanged, this, [this, a, set](const QString &name) {
            // Writing the amount raises this signal again; it is ignored then, unless the amount
            // is itself listed as a factor.
            if (set->isEditing() && a.factors.contains(name, Qt::CaseInsensitive))
                settleLineAmount(a, *set);
        });
    }
    for (const HeaderTotalDecl &t : std::as_const(m_document.totals)) {
        common::TLineSet *set = &lines(t.lineSet);
        connect(set, &db::DataSet::recordPosted, this, [this] { settleTotals(); });
        connect(set, &db::DataSet::rowRemoved, this, [this] { settleTotals(); });
    }
}

void TDocument::settleLineAmount(const LineAmountDecl &amount, db::DataSet &lines)
{
    const db::Decimal value = lineAmount(amount, lines);
    db::Field &f = lines.fieldByName(amount.amountField);
    // A null amount is written even when the result is 0, so a settled line does not keep a null.
    if (!f.isNull() && decimalValue(f.value()) == value)
        return;
    if (!lines.isEditing())
        lines.edit();
    f.setValue(QVariant::fromValue(value));
}

void TDocument::settleTotals()
{
    // Each line recalculate() posts would otherwise sum the whole set again; it settles the totals
    // itself at the end.
    if (m_recalculating)
        return;
    db::SqlDataSet &h = header();
    if (!h.isActive() || (h.isEmpty() && !h.isEditing()))
        return;
    for (const HeaderTotalDecl &t : std::as_const(m_document.totals)) {
        const db::Decimal sum = total(t);
        db::Field &f = h.fieldByName(t.headerField);
        if (!f.isNull() && decimalValue(f.value()) == sum)
            continue;
        if (!h.isEditing())
            h.edit();
        f.setValue(QVariant::fromValue(sum));
    }
}

void TDocument::recalculate()
{
    // Lowered on both ways out; left raised, it would stop the totals from following later
    // changes.
    m_recalculating = true;
    try {
        for (const LineAmountDecl &a : std::as_const(m_document.amounts)) {
            common::TLineSet &set = lines(a.lineSet);
            if (!set.isActive())
                continue;
            set.fetchAll();
            const int current = set.recNo();
            // The row being edited first: moving away posts it.
            if (set.isEditing())
                settleLineAmount(a, set);
            for (int row = 0; row < set.recordCount(); ++row) {
                if (set.isEditing() && row == set.recNo())
                    continue;
                set.moveTo(row);
                settleLineAmount(a, set);
                // Only a line whose amount changed is in edit here, so the others are not posted.
                if (set.isEditing())
                    set.post();
            }
            // Back to the row the set was on, unless a row is still in edit, since moving would
            // post it.
            if (current >= 0 && current < set.recordCount() && !set.isEditing())
                set.moveTo(current);
        }
    } catch (...) {
        m_recalculating = false;
        throw;
    }
    m_recalculating = false;
    settleTotals();
}

} // namespace documents
