/*
 * Describes the currency screen as data and leaves the building of it to TRecordScreen.
 * currencySpec sets out the list, the entry fields, the notes and the grid of rates; the
 * constructor then adds the behaviour that needs the finished widgets and data sets.
 * RateTakesEffectiveTo is the single test behind both the read-only cells and the clearing before
 * a rate is posted, so the two cannot disagree.
 */
#include "invoicing/frmcurrencycodes.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "core/dbroutines.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>

namespace invoicing {

namespace {

using namespace ui;
using K = ui::FieldKind;

// A QPointer turns null by itself when the screen is destroyed, so it does not point at a closed
// one.
QPointer<TfrmCurrencyCodes> frmCurrencyCodes;

// Used both as a choice in the "Rate Type" combo and in the test on the stored value, so the two
// texts stay the same.
const QString kFixedTerm = QStringLiteral("Fixed Term");

// The cost centre fields share lookup 1086 and differ only in name, field and caption.
FieldSpec costCentre(const char *name, const char *field, const char *caption)
{
    return lookupField(QLatin1String(name), QLatin1String(field), QLatin1String(caption), 1086);
}

} // namespace

// The comparison is exact, including case. "Open Ended" gives false, and so does an empty type, so
// a new rate takes no end date until its type is chosen.
bool RateTakesEffectiveTo(const QString &RateType)
{
    return RateType == kFixedTerm;
}

// Runs while the arguments of the base constructor are being prepared, before any widget or member
// of this class exists. Code added here should only describe the screen; whatever needs a
// component belongs in a callback, as with defaults, or in the constructor body.
common::RecordScreenSpec TfrmCurrencyCodes::currencySpec()
{
    common::RecordScreenSpec s{.formName = "frmCurrencyCodes", .caption = "Currency Codes"};
    // SYSUNIQUEID is selected but given no column, so it is read without being shown in the list.
    s.list = common::MasterList(
        QStringLiteral("CURRENCYCODES"),
        QStringLiteral("select SYSUNIQUEID, CURRENCYCODE, CURRENCYSYMBOL, CODEDESCRIPTION, PURRECLOCALCOSTCENTRE, "
                       "PURRECEXCHANGECOSTCENTRE, CURRENCYNOTES from CURRENCYCODES order by CURRENCYCODE"),
        {{"CURRENCYCODE", "Currency Code", 100},
         {"CURRENCYSYMBOL", "Symbol", 70},
         {"CODEDESCRIPTION", "Description", 200},
         {"PURRECLOCALCOSTCENTRE", "Purchase Receipt Local Cost Centre", 200},
         {"PURRECEXCHANGECOSTCENTRE", "Purchase Receipt Exchange Cost Centre", 200},
         {"CURRENCYNOTES", "Notes", 200}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpCurrency", .fields = {
                {.name = "edtCurrencyCode", .field = "CURRENCYCODE", .caption = "Currency Code", .maxLength = 3,
                 .labelName = "lblCurrencyCode", .boldLabel = true},
                editField("edtDescription", "CODEDESCRIPTION", "Description", 50),
                editField("edtSymbol", "CURRENCYSYMBOL", "Symbol", 10)}},
            {.name = "grpCostCentres", .caption = "Cost Centres", .fields = {
                costCentre("edtPurRecLocal", "PURRECLOCALCOSTCENTRE", "Foreign Purchase Reciepts"),
                costCentre("edtDebtor", "DEBTORCOSTCENTRE", "Foreign Debtors Control"),
                costCentre("edtDebtorExchange", "DEBTOREXCHANGECOSTCENTRE", "Foreign Debtors Exchange"),
                costCentre("edtUnappliedPayment", "UNAPPLIEDPAYMENTCOSTCENTRE", "Foreign Un-Applied Payments"),
                costCentre("edtUnappliedDeposit", "UNAPPLIEDDEPOSITCOSTCENTRE", "Foreign Un-Applied Deposits"),
                costCentre("edtDiscountsGiven", "DISCOUNTSGIVENCOSTCENTRE", "Foreign Discounts Given"),
                costCentre("edtPaymentRounding", "PAYMENTROUNDINGCOSTCENTRE", "Foreign Payment Rounding"),
                costCentre("edtExchangeGainLoss", "EXCHANGELOSSORGAIN", "Exchange Gain or Loss"),
                costCentre("edtPaymentCharge", "PAYMENTCHARGECOSTCENTRE", "Foreign Payment Charge")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(K::Memo, "memCurrencyNotes", "CURRENCYNOTES")}}}}}};
    s.codeField = QStringLiteral("CURRENCYCODE");
    // The code can be entered only on a new currency. The rates are linked to their currency by
    // this same CURRENCYCODE.
    s.rules = {enabledWhileNew({"edtCurrencyCode"})};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CurrencyCodes");
    // Fills in no values; it only puts the cursor in the code field, the one that is open just for
    // a new record.
    s.defaults = [this](db::DataSet &, const QString &) { component<QWidget>("edtCurrencyCode")->setFocus(); };
    // Declared apart from the other columns because it needs combo settings. With dropDownListOnly
    // the user picks one of the two texts and cannot type a variant that RateTakesEffectiveTo
    // would not recognise.
    ui::ColumnDecl rateType{"EXCHANGETYPE", "Rate Type", 120};
    rateType.properties.kind = ui::EditorKind::Combo;
    rateType.properties.items = {kFixedTerm, QStringLiteral("Open Ended")};
    rateType.properties.dropDownListOnly = true;
    // linkField ties the rates to the currency by its code, and they are listed by starting date.
    s.linesPages = {{.page = "tsRates", .caption = "Rates", .frame = "gbRates", .framePrefix = "Currency Code: ",
                     .dataSet = "qryRates_", .table = "CURRENCYRATES", .linkField = "CURRENCYCODE",
                     .orderBy = "EFFECTIVEDATEFROM",
                     .columns = {{"EXCHANGERATE", "Exchange Rate", 110}, rateType,
                                 {"EFFECTIVEDATEFROM", "Effective From", 110},
                                 {"EFFECTIVEDATETO", "Effective To", 110}},
                     .grid = "cxGridRates", .view = "DBViewRates"}};
    return s;
}

TfrmCurrencyCodes::TfrmCurrencyCodes(QWidget *parent) : TRecordScreen(currencySpec(), parent)
{
    resize(820, 600);
    // Both come from the lines page described in the spec, so they can be fetched only after the
    // base class has been built.
    qryRates_ = linesDataSet();
    DBViewRates = linesView();
    common::OfferCommonTexts(component<ui::TDBMemo>("memCurrencyNotes"));
    actionStrip()->addCloseButton();
    // "Effective To" belongs to a fixed-term rate only; another type keeps
    // it empty.
    if (DBViewRates)
        if (ui::TGridColumn *to = DBViewRates->columnByFieldName(QStringLiteral("EFFECTIVEDATETO")))
            to->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
                // Asked for each row, so cells of the same column can differ: open on a "Fixed
                // Term" rate, locked on an "Open Ended" one.
                style.readOnly = !RateTakesEffectiveTo(qryRates_->valueAt(row, QStringLiteral("EXCHANGETYPE")).toString());
            };
    // The locked cell only stops typing. A rate given an end date as "Fixed Term" and then
    // switched to "Open Ended" would still hold that date, so it is cleared before the row is
    // written.
    if (qryRates_)
        qryRates_->beforePost = [](db::DataSet &rate) {
            if (!RateTakesEffectiveTo(rate.fieldByName(QStringLiteral("EXCHANGETYPE")).asString()))
                rate.fieldByName(QStringLiteral("EFFECTIVEDATETO")).clear();
        };
    // Every screen shows a new symbol at once.
    qryMasterEntry_->afterPost = [](db::DataSet &) { core::LoadCurrencySymbols(); };
    // The cost centres of the currency by site.
    auto *bySite = new QPushButton(QStringLiteral("Cost Centres"), actionStrip());
    bySite->setObjectName(QStringLiteral("btnCostCentreCurrencyBySite"));
    actionStrip()->addWidget(bySite);
    // The action is looked up at the moment of the click; if MainActions has none by that name,
    // the button does nothing.
    connect(bySite, &QPushButton::clicked, this, [] {
        if (auto *a = core::dmModule()->MainActions->find(QStringLiteral("acCostCentreCurrencyBySite")))
            a->trigger();
    });
}

TfrmCurrencyCodes::~TfrmCurrencyCodes() = default;

void ShowCurrencyCodes()
{
    common::OpenScreen(frmCurrencyCodes);
}

} // namespace invoicing
