/*
 * Shows the rate rules of a labour code and works out, for display only, the rate and currency
 * each row leads to. The rate combines the row's method and value with the standard rate and cost
 * of the parent labour code, through LabourRateOf. Currencies are looked up once per rate level
 * and remembered until the detail is shown again. The value column's caption is renewed when the
 * detail shows, when a row gets focus and when a method changes.
 */
#include "items/labour/frmlabourrates.h"

#include "common/currencydisplay.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/labour/labourrules.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

namespace items {

namespace {

const QString kRateLevel = QStringLiteral("RATELEVEL");
const QString kMethod = QStringLiteral("CALCULATIONMETHOD");
const QString kValue = QStringLiteral("PRICEFACTOR");

common::SubformDeclaration labourRates()
{
    common::SubformDeclaration d = LabourSubform(QStringLiteral("frmLabourRates"), QStringLiteral("Labour Rates"),
                                                 QStringLiteral("LabourRates"), QStringLiteral("LABOURSELLRATES"));
    ui::ColumnDecl method = common::SubformColumn(kMethod, QStringLiteral("Price Calculation Method"), 200);
    method.properties.kind = ui::EditorKind::Combo;
    // The row stores the chosen name itself and LabourRateOf is later given that text, so the list
    // must come from the same rules and typing other text is ruled out.
    method.properties.items = LabourRateRuleNames();
    method.properties.dropDownListOnly = true;
    // Passes the choice on without waiting for the cell to be left, which lets the fieldChanged
    // handler in the constructor renew the caption at once.
    method.properties.postImmediately = true;
    d.columns = {common::SubformLookupColumn(kRateLevel, QStringLiteral("Rate Level"), 1069, 120), method,
                 common::SubformColumn(kValue, QStringLiteral("Value"), 90)};
    return d;
}

QPointer<TfrmLabourRates> frmLabourRates;

// Another row of the code already has the rate level (in any letter case).
bool otherRowHasLevel(db::DataSet &Row)
{
    // The row's own id is excluded because the stored version of an edited row would otherwise
    // count as its own duplicate.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 1 from LABOURSELLRATES where LABOURCODE = :CODE "
                               "and upper(RATELEVEL) = upper(:LEVEL) and SYSUNIQUEID <> :ID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), Row.fieldByName(QStringLiteral("LABOURCODE")).asString());
    q.setParam(QStringLiteral("LEVEL"), Row.fieldByName(kRateLevel).asString().trimmed());
    q.setParam(QStringLiteral("ID"), Row.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

} // namespace

TfrmLabourRates::TfrmLabourRates() : TfrmLabourSubform(labourRates())
{
    // The calculated column below keeps a copy of this lambda, since it is called long after the
    // constructor has ended. It reads the parent's current values at each call, so the new rate
    // follows a changed standard rate or cost.
    const auto parentValue = [this](const char *field) {
        return pricing::decimalOf(qryParent_->fieldByName(QLatin1String(field)).value());
    };
    ui::TGridColumn *rate = DBEntryView->addColumn(QStringLiteral("UnitPrice"), QStringLiteral("New Rate"), 90);
    rate->calculatedValue = [this, parentValue](int row) -> QVariant {
        const LabourRateResult r = LabourRateOf(qryMasterEntry_->valueAt(row, kMethod).toString(),
                                                parentValue("STDSELLRATE"), parentValue("STANDARDCOST"),
                                                pricing::decimalOf(qryMasterEntry_->valueAt(row, kValue)));
        // A method that the rules do not know leaves the cell blank instead of showing a rate of
        // 0.
        return r.known ? QVariant::fromValue(r.rate) : QVariant();
    };
    ui::TGridColumn *currency = DBEntryView->addColumn(QStringLiteral("CurrencyCode"), QStringLiteral("Currency"), 70);
    currency->calculatedValue = [this](int row) -> QVariant {
        return rateLevelCurrency(qryMasterEntry_->valueAt(row, kRateLevel).toString());
    };
    // The caption follows a method as soon as it is chosen.
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == kMethod)
            updateValueCaption();
    });
}

QString TfrmLabourRates::rateLevelCurrency(const QString &RateLevel)
{
    if (RateLevel.trimmed().isEmpty())
        return QString();
    // The grid asks for this value per row, and without the cache each request would be a query.
    // The key is the exact text, so a level written in another letter case has an entry of its
    // own.
    const auto found = m_currencies.constFind(RateLevel);
    if (found != m_currencies.constEnd())
        return found.value();
    QString value;
    core::RunHandler([&] {
        value = core::GetFieldValueByKey(QStringLiteral("RATELEVELS"), QStringLiteral("CURRENCYCODE"), RateLevel,
                                         kRateLevel);
    });
    // An empty answer is kept as well, so a level without a currency is not looked up again and
    // again.
    m_currencies.insert(RateLevel, value);
    return value;
}

void TfrmLabourRates::updateValueCaption()
{
    // Without rows the column keeps the caption it has, as there is no method to go by.
    const int rows = qryMasterEntry_->isActive() ? qryMasterEntry_->recordCount() : 0;
    if (rows == 0)
        return;
    // With three rows this reads row 2, the last one. The zeros stand in for rate, cost and value
    // because only the caption is taken from the result.
    const LabourRateResult last = LabourRateOf(qryMasterEntry_->valueAt(rows - 1, kMethod).toString(), 0, 0, 0);
    entryColumn(kValue)->setCaption(last.valueCaption);
}

void TfrmLabourRates::detailShown()
{
    // Emptied before the rows are drawn for this showing, so a currency changed in the meantime is
    // picked up.
    m_currencies.clear();
    common::SetGridCurrencyFormats(DBEntryView, false, false);
    updateValueCaption();
}

void TfrmLabourRates::entryRowFocused()
{
    // Adding or leaving a row can change which row is last, and with it the caption.
    updateValueCaption();
}

// The general rate check runs first, so its refusal comes before the one for duplicates. The extra
// query runs only for a row in the Edit state; a row being inserted is left to
// CheckLabourRateBeforePost.
void TfrmLabourRates::checkBeforePost(db::DataSet &entry)
{
    CheckLabourRateBeforePost(entry);
    // An edited row may not take a level another row has either.
    if (entry.state() == db::DataSetState::Edit && otherRowHasLevel(entry))
        throw core::RecordRefused(kDuplicateRateLevels);
}

void ShowLabourRates(const QString &Code)
{
    ShowLabourSubform(frmLabourRates, Code);
}

} // namespace items
