#pragma once
// A document without a screen: a header with line sets (common::TLinedRecord)
// and its money worked out in db::Decimal. Quotes, orders, deliveries,
// invoices, purchases, job and assembly orders and point-of-sale sales are
// documents; posting routines (copies, conversions, batch line creation,
// invoice writers) load, change and save them without any widget, and their
// screens show the same object.
//
// A line amount is the product of its factors (quantity × unit price …),
// worked out exactly and rounded to the document currency's decimals, half
// away from zero, before the amounts are summed; a header total is the sum
// of one column over a line set. save() works them out and writes them with
// the header and lines, in the same unit of work. Quantities keep the type
// of their column (a DOUBLE PRECISION quantity is read as the shortest
// decimal that reads back as it); amounts are stored exactly.
//
//     documents::DocumentDecl d;
//     d.record = {.headerTable = "SALESORDERS", .lineSets = {{.name = "Lines",
//                 .table = "SALESORDERLINES", .linkField = "ORDERID", .orderBy = "LINENUMBER"}}};
//     d.amounts = {{.lineSet = "Lines", .amountField = "EXTENDED", .factors = {"QTY", "UNITPRICE"}}};
//     d.totals = {{.headerField = "ORDERTOTAL", .lineSet = "Lines", .lineField = "EXTENDED"}};
//     documents::TDocument order(d);
//     order.load(key);
//     order.changeLine("Lines", 0, {{"QTY", 4.0}});
//     order.save();

#include "common/linedrecord.h"
#include "platform/db/decimal.h"

#include <functional>

namespace documents {

// A line's amount: the product of its factor fields.
struct LineAmountDecl {
    QString lineSet;
    QString amountField;
    QStringList factors;
};

// A header field that holds the sum of a line column.
struct HeaderTotalDecl {
    QString headerField;
    QString lineSet;
    QString lineField;
};

struct DocumentDecl {
    common::LinedRecordDecl record;
    QList<LineAmountDecl> amounts;
    QList<HeaderTotalDecl> totals;
    // The decimals of the document's currency; currencyDecimalsOf, when
    // given, reads them from the header (its currency code).
    int currencyDecimals = 2;
    std::function<int(db::DataSet &header)> currencyDecimalsOf;
};

class TDocument : public common::TLinedRecord {
    Q_OBJECT
public:
    explicit TDocument(const DocumentDecl &declaration, QObject *parent = nullptr,
                       db::Transaction *readTransaction = nullptr, db::Transaction *writeTransaction = nullptr);
    // A document over a screen's entry dataset (see common::TLinedRecord).
    TDocument(const DocumentDecl &declaration, db::SqlDataSet *header, QObject *datasetOwner);

    const DocumentDecl &documentDeclaration() const { return m_document; }
    int currencyDecimals() const;

    // The amount of the current line of the set by its declaration.
    db::Decimal lineAmount(const LineAmountDecl &amount, db::DataSet &lines) const;
    // The sum of the line column over the set's rows, as they are now.
    db::Decimal total(const HeaderTotalDecl &total) const;

    // Works every declared line amount and header total out again and puts
    // them in the datasets (lines posted, held for the save; the header in
    // edit where a total changed). Between saves they follow the lines as
    // they change: a factor's new value gives its line's amount at once, a
    // line posted or removed gives the totals.
    void recalculate();

protected:
    void prepareSave() override { recalculate(); }

private:
    void followLines();
    void settleLineAmount(const LineAmountDecl &amount, db::DataSet &lines);
    void settleTotals();
    DocumentDecl m_document;
    bool m_recalculating = false;
};

// A field's value as an exact decimal: a DOUBLE PRECISION value through its
// shortest text, text through the parser; null is 0.
db::Decimal decimalValue(const QVariant &value);

} // namespace documents
