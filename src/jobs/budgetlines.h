#pragma once
// The budget-lines screens of projects and jobs: on "Detail" the record's
// budget lines, each for what its style and style value name (optionally
// narrowed by a second style), with a value for each of 36 months captioned
// "MMM-YYYY" from the record's first month on. The style decides the list
// a line's value is picked from; a style changed on a line empties its
// value; the lists follow the current line as the user moves. The database
// keeps a line's total.

#include "common/frmsubform.h"

#include <QDate>

#include <functional>

namespace jobs {

struct BudgetLinesRules {
    // The lookup of a line's style value for its style ("BUDGETSTYLE" or
    // "BUDGETSTYLE2"): 0 where the style takes no value, -1 for a word it
    // does not know (the value keeps the list it had).
    std::function<int(const QString &StyleField, const QString &Style)> styleLookup;
    // The month of the first period for the record of that code; a null
    // date where it has none (the columns keep their captions).
    std::function<QDate(const QString &Code)> firstMonth;
};

// The grid's columns: the two styles (combos of the domains named) with
// their values (lookups with the editor parameters given), the value type,
// the read-only total and the 36 months.
QList<ui::ColumnDecl> BudgetLineColumns(const QString &StyleDomain, const QString &Style2Domain,
                                        const QString &ValueParameters = QString());

class TBudgetLinesForm : public common::TfrmSubform {
    Q_OBJECT
public:
    TBudgetLinesForm(const common::SubformDeclaration &declaration, BudgetLinesRules rules);

    // The period columns captioned "MMM-YYYY" from the record's first
    // month on, in column order.
    void SetBudgetPeriodCaptions();

protected:
    void detailShown() override;
    void entryRowFocused() override;
    // The style value columns take the lookup of the current line's styles.
    void followStyles();

private:
    void styleChanged(db::DataSet &Entry, const QString &Field);

    BudgetLinesRules m_rules;
};

} // namespace jobs
