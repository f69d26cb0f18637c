/*
 * Shows what an item or descriptor costs a customer or a prospect, with the route to that price,
 * the stock and the price levels, in a window that ShowPriceInquiry keeps to one at a time. A
 * changed code runs CodeChange, which fills unit, description and stock and then calls
 * Recalculate; the other inputs go to Recalculate directly. Recalculate gathers the inputs into a
 * request, has CalculatePriceInquiry price it and passes the result to showPrices. Code that
 * writes to the inputs sets m_settingInputs meanwhile, so the change signals do not start further
 * calculations. A single-shot timer replaces a superseded item code once typing pauses.
 */
#include "sales/frmpriceinquiry.h"
#include "sales/priceinquiry.h"
#include "sales/salesparts.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sales {

namespace {

const QString kAvailability = QStringLiteral(
    "select ITEMCODE,ONHANDQTY,SUPPLYQTY,FREEQTY,AVAILABLEQTY,DEMANDQTY from ITEMMASTER where ITEMCODE=:ITEMCODE");
// The left joins keep stock whose warehouse or unit has no matching row; it then shows without a
// site name instead of vanishing from the list.
const QString kStock = QStringLiteral(
    "select I.SYSUNIQUEID, W.SITENAME, I.WAREHOUSECODE, I.LOCATIONCODE, I.INVENTORYQTY, I.INVENTORYUNIT, "
    "I.SERIALNO, I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, I.ITEMCOLOUR, I.ITEMSIZE, U.CONVERSIONFACTOR "
    "from INVENTORY I "
    "left join ITEMUNITS U on U.ITEMCODE = I.ITEMCODE and U.TOUNIT = I.INVENTORYUNIT "
    "left join WAREHOUSEMASTER W on W.WAREHOUSECODE = I.WAREHOUSECODE "
    "where I.ITEMCODE = :ITEMCODE "
    "order by I.WAREHOUSECODE, I.LOCATIONCODE, I.ITEMCOLOUR, I.ITEMSIZE, I.BATCHNO, I.ITEMGRADE, I.REVISIONNO, "
    "I.EXPIRYDATE, I.SERIALNO");
const QString kPriceLevels = QStringLiteral("select * from RETURN_PRODUCTPRICES(:ITEMCODE,:CODETYPE,:CAT)");
// Both default queries name their columns UNIT and DESCRIPTION and take CODE as parameter, so
// CodeChange can read an item and a descriptor the same way. A change to these names has to be
// made in both.
const QString kItemDefaults =
    QStringLiteral("select first 1 ITEMUNIT as UNIT, ITEMDESCRIPTION as DESCRIPTION from ITEMMASTER where ITEMCODE=:CODE");
const QString kDescriptorDefaults = QStringLiteral(
    "select first 1 DESCRIPTORUNIT as UNIT, DESCRIPTORDESCRIPTION as DESCRIPTION from DESCRIPTORMASTER "
    "where DESCRIPTORCODE=:CODE");

// These numbers tell LookupEdit which lookup a box opens. The code box alone changes its number
// later: forWhatChanged sets its tag to the item or the descriptor lookup.
constexpr int kCustomerLookup = 1015;
constexpr int kPriceLevelLookup = 1000;
constexpr int kItemLookup = 1004;
constexpr int kDescriptorLookup = 1010;
constexpr int kItemUnitLookup = 3000;

// Read-only and not disabled, so the user can still select and copy the figures.
QLineEdit *shownEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QRadioButton *radio(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QRadioButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Only prepares the dataset, on the shared read transaction; no query runs until openAvailability
// or LoadPriceLevels sets the parameters and opens it. The parent owns it.
db::SqlDataSet *readDataSet(QObject *parent, const char *name, const QString &sql)
{
    auto *ds = new db::SqlDataSet(&core::companyDatabase(), parent);
    ds->setObjectName(QLatin1String(name));
    ds->setSelectSql(sql);
    ds->setTransaction(core::companyReadTransaction());
    return ds;
}

// The quantity typed, read under the user's locale; false when it is no
// number.
bool typedQuantity(const QString &Text, db::Decimal &Qty)
{
    return db::Decimal::fromLocaleString(Text.trimmed(), QLocale(), &Qty);
}

// A QPointer turns null by itself when the form is deleted, so the next call finds no stale
// address. It is returned by reference so that ShowPriceInquiry can store a new form in it.
QPointer<TfrmPriceInquiry> &openInquiry()
{
    static QPointer<TfrmPriceInquiry> form;
    return form;
}

} // namespace

// Builds the widgets and datasets, brings the inputs to their starting state and connects the
// signals last, so none of the setup starts a calculation.
TfrmPriceInquiry::TfrmPriceInquiry(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmPriceInquiry"), QStringLiteral("Price Inquiry"), parent)
{
    auto *column = new QVBoxLayout(this);
    auto *inputs = new QHBoxLayout;

    auto *forWho = new QGroupBox(QStringLiteral("For Who"), this);
    forWho->setObjectName(QStringLiteral("rgForWho"));
    auto *whoGrid = new QGridLayout(forWho);
    rbCustomer = radio(forWho, "rbCustomer", "Customer");
    rbProspect = radio(forWho, "rbProspect", "Prospect");
    edtCustomer = LookupEdit(forWho, "edtCustomer", kCustomerLookup);
    edtPriceLevel = LookupEdit(forWho, "edtPriceLevel", kPriceLevelLookup);
    whoGrid->addWidget(rbCustomer, 0, 0);
    whoGrid->addWidget(rbProspect, 0, 1);
    whoGrid->addWidget(new QLabel(QStringLiteral("Customer"), forWho), 1, 0);
    whoGrid->addWidget(edtCustomer, 1, 1);
    whoGrid->addWidget(new QLabel(QStringLiteral("Price Level"), forWho), 2, 0);
    whoGrid->addWidget(edtPriceLevel, 2, 1);
    inputs->addWidget(forWho);

    auto *forWhat = new QGroupBox(QStringLiteral("For What"), this);
    forWhat->setObjectName(QStringLiteral("rgForWhat"));
    auto *whatGrid = new QGridLayout(forWhat);
    rbItem = radio(forWhat, "rbItem", "Item");
    rbDescriptor = radio(forWhat, "rbDescriptor", "Descriptor");
    edtCode = LookupEdit(forWhat, "edtCode", kItemLookup);
    edtUnit = LookupEdit(forWhat, "edtUnit", kItemUnitLookup);
    // The units of the code typed.
    edtUnit->buttonCaptions = {QStringLiteral("ST;edtCode")};
    edtQty = new QLineEdit(QStringLiteral("1"), forWhat);
    edtQty->setObjectName(QStringLiteral("edtQty"));
    edtQty->setAlignment(Qt::AlignRight);
    whatGrid->addWidget(rbItem, 0, 0);
    whatGrid->addWidget(rbDescriptor, 0, 1);
    whatGrid->addWidget(new QLabel(QStringLiteral("Code"), forWhat), 1, 0);
    whatGrid->addWidget(edtCode, 1, 1, 1, 3);
    whatGrid->addWidget(new QLabel(QStringLiteral("Unit"), forWhat), 2, 0);
    whatGrid->addWidget(edtUnit, 2, 1);
    whatGrid->addWidget(new QLabel(QStringLiteral("Qty"), forWhat), 2, 2);
    whatGrid->addWidget(edtQty, 2, 3);
    inputs->addWidget(forWhat, 1);
    column->addLayout(inputs);

    auto *answer = new QGridLayout;
    edtDescription = shownEdit(this, "edtDescription");
    lblCurrency = new QLabel(QStringLiteral("Currency"), this);
    lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
    edtCurrency = shownEdit(this, "edtCurrency");
    // The figures are read by what they are, as their captions say.
    edtDescription->setAccessibleName(QStringLiteral("Description"));
    edtCurrency->setAccessibleName(QStringLiteral("Currency"));
    answer->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 0);
    answer->addWidget(edtDescription, 0, 1, 1, 3);
    answer->addWidget(lblCurrency, 0, 4);
    answer->addWidget(edtCurrency, 0, 5);
    answer->addWidget(new QLabel(QStringLiteral("Ex Tax"), this), 1, 1);
    answer->addWidget(new QLabel(QStringLiteral("Incl Tax"), this), 1, 2);
    edtBaseSellPrice = shownEdit(this, "edtBaseSellPrice");
    edtBaseSellPriceInc = shownEdit(this, "edtBaseSellPriceInc");
    edtUnitPrice = shownEdit(this, "edtUnitPrice");
    edtUnitPriceInc = shownEdit(this, "edtUnitPriceInc");
    edtExtendedPrice = shownEdit(this, "edtExtendedPrice");
    edtExtendedPriceInc = shownEdit(this, "edtExtendedPriceInc");
    // The table copies the pointers, so the six boxes must be created before it. Each row gives
    // its pair of boxes one caption, which also forms their accessible names, such as "Unit Price
    // Ex Tax".
    const struct {
        const char *caption;
        QLineEdit *ex, *inc;
    } prices[] = {{"Base Sell Price", edtBaseSellPrice, edtBaseSellPriceInc},
                  {"Unit Price", edtUnitPrice, edtUnitPriceInc},
                  {"Extended Price", edtExtendedPrice, edtExtendedPriceInc}};
    // Row 0 holds the description and currency and row 1 the two tax headings, so the three prices
    // take rows 2 to 4.
    int row = 2;
    for (const auto &p : prices) {
        answer->addWidget(new QLabel(QLatin1String(p.caption), this), row, 0);
        p.ex->setAlignment(Qt::AlignRight);
        p.inc->setAlignment(Qt::AlignRight);
        p.ex->setAccessibleName(QLatin1String(p.caption) + QStringLiteral(" Ex Tax"));
        p.inc->setAccessibleName(QLatin1String(p.caption) + QStringLiteral(" Incl Tax"));
        answer->addWidget(p.ex, row, 1);
        answer->addWidget(p.inc, row, 2);
        ++row;
    }
    column->addLayout(answer);

    pcInquiry = new QTabWidget(this);
    pcInquiry->setObjectName(QStringLiteral("pcInquiry"));
    tsPriceRoute = new QWidget(pcInquiry);
    tsPriceRoute->setObjectName(QStringLiteral("tsPriceRoute"));
    auto *routeLayout = new QVBoxLayout(tsPriceRoute);
    memPriceRoute = new QPlainTextEdit(tsPriceRoute);
    memPriceRoute->setObjectName(QStringLiteral("memPriceRoute"));
    memPriceRoute->setReadOnly(true);
    memPriceRoute->setAccessibleName(QStringLiteral("Price Route"));
    routeLayout->addWidget(memPriceRoute);
    pcInquiry->addTab(tsPriceRoute, QStringLiteral("Price Route"));

    tsInventory = new QWidget(pcInquiry);
    tsInventory->setObjectName(QStringLiteral("tsInventory"));
    auto *stockLayout = new QVBoxLayout(tsInventory);
    auto *figures = new QHBoxLayout;
    edtOnhandQty = shownEdit(tsInventory, "edtOnhandQty");
    edtSupply = shownEdit(tsInventory, "edtSupply");
    edtDemand = shownEdit(tsInventory, "edtDemand");
    edtAvailable = shownEdit(tsInventory, "edtAvailable");
    edtFreeQty = shownEdit(tsInventory, "edtFreeQty");
    const struct {
        const char *caption;
        QLineEdit *edit;
    } quantities[] = {{"Onhand Qty", edtOnhandQty},
                      {"Supply", edtSupply},
                      {"Demand", edtDemand},
                      {"Available", edtAvailable},
                      {"Free Qty", edtFreeQty}};
    for (const auto &q : quantities) {
        auto *label = new QLabel(QLatin1String(q.caption), tsInventory);
        label->setBuddy(q.edit);
        figures->addWidget(label);
        q.edit->setAlignment(Qt::AlignRight);
        figures->addWidget(q.edit);
    }
    stockLayout->addLayout(figures);
    qryAvailability_ = readDataSet(this, "qryAvailability_", kAvailability);
    qryStock_ = readDataSet(this, "qryStock_", kStock);
    cxGridStock = new ui::TGrid(QStringLiteral("cxGridStock"), tsInventory);
    DBViewStock = cxGridStock->addTableView(QStringLiteral("DBViewStock"));
    DBViewStock->setDataSet(qryStock_);
    // The widths add up to 990, which fits the 1060 the window opens with. A wider or further
    // column needs the size at the end of the constructor raised too.
    const struct {
        const char *field, *caption;
        int width;
    } stockColumns[] = {{"SITENAME", "Site Name", 100},     {"WAREHOUSECODE", "Warehouse", 90},
                        {"LOCATIONCODE", "Location", 90},   {"INVENTORYQTY", "OnHand Qty", 80},
                        {"INVENTORYUNIT", "Unit", 60},      {"SERIALNO", "Serial No", 100},
                        {"EXPIRYDATE", "Expiry Date", 90},  {"BATCHNO", "Batch No", 90},
                        {"REVISIONNO", "Revision No", 80},  {"ITEMGRADE", "Grade", 70},
                        {"ITEMCOLOUR", "Color", 70},        {"ITEMSIZE", "Size", 70}};
    for (const auto &c : stockColumns)
        DBViewStock->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    stockLayout->addWidget(cxGridStock, 1);
    pcInquiry->addTab(tsInventory, QStringLiteral("Inventory Availability"));

    tsPriceLevels = new QWidget(pcInquiry);
    tsPriceLevels->setObjectName(QStringLiteral("tsPriceLevels"));
    auto *levelsLayout = new QVBoxLayout(tsPriceLevels);
    qryPriceLevels_ = readDataSet(this, "qryPriceLevels_", kPriceLevels);
    qryPriceLevels_->setKeyFields({QStringLiteral("PRICELEVEL")});
    cxGridPriceLevels = new ui::TGrid(QStringLiteral("cxGridPriceLevels"), tsPriceLevels);
    DBViewPriceLevels = cxGridPriceLevels->addTableView(QStringLiteral("DBViewPriceLevels"));
    DBViewPriceLevels->setDataSet(qryPriceLevels_);
    DBViewPriceLevels->addColumn(QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 150)->readOnly = true;
    ui::TGridColumn *levelPrice = DBViewPriceLevels->addColumn(QStringLiteral("UNITPRICE"), QStringLiteral("Unit Price"), 100);
    levelPrice->readOnly = true;
    levelPrice->properties.kind = ui::EditorKind::Currency;
    levelsLayout->addWidget(cxGridPriceLevels, 1);
    pcInquiry->addTab(tsPriceLevels, QStringLiteral("Price Levels"));
    column->addWidget(pcInquiry, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnRecalculate = new QPushButton(QStringLiteral("Re-Calculate"), this);
    btnRecalculate->setObjectName(QStringLiteral("btnRecalculate"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnRecalculate);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);

    SupersedeTimer = new QTimer(this);
    SupersedeTimer->setObjectName(QStringLiteral("SupersedeTimer"));
    SupersedeTimer->setSingleShot(true);
    // CodeChange restarts the timer on each change of an item code, so the check waits for a pause
    // of this length. Typing a code of three letters quickly gives three restarts and one check.
    SupersedeTimer->setInterval(kSupersedeCheckMs);

    rbCustomer->setChecked(true);
    rbItem->setChecked(true);
    // The radio buttons were checked before their signals were connected, so both handlers are
    // called by hand. forWhatChanged looks up the inventory tab in pcInquiry, so the tabs must
    // have been added by now.
    forWhoChanged();
    forWhatChanged();
    m_settingInputs = true;
    resetInputs();
    m_settingInputs = false;

    // Turns a member function into a slot that runs it through core::RunHandler.
    const auto handled = [this](void (TfrmPriceInquiry::*handler)()) {
        return [this, handler] { core::RunHandler([this, handler] { (this->*handler)(); }); };
    };
    // This one signal serves both directions. When the prospect button is chosen, it is already
    // checked by the time the customer button reports going off, so the condition holds and
    // forWhoChanged runs once for either switch.
    connect(rbCustomer, &QRadioButton::toggled, this, [this](bool on) {
        if (on || rbProspect->isChecked())
            core::RunHandler([this] { forWhoChanged(); });
    });
    // No condition is needed here: isItem() reads rbItem itself, so on means item and off means
    // descriptor.
    connect(rbItem, &QRadioButton::toggled, this, [this] { core::RunHandler([this] { forWhatChanged(); }); });
    connect(edtCode, &QLineEdit::textChanged, this, [this] {
        if (!m_settingInputs)
            core::RunHandler([this] { CodeChange(); });
    });
    // The casts bring the edits to one pointer type, which the braced list requires. The price
    // level is left out on purpose, as it is taken only when complete.
    for (QLineEdit *input : {static_cast<QLineEdit *>(edtUnit), static_cast<QLineEdit *>(edtCustomer), edtQty})
        connect(input, &QLineEdit::textChanged, this, [this] {
            if (!m_settingInputs)
                core::RunHandler([this] { Recalculate(); });
        });
    // A level is taken when typed and left, or chosen: a text half typed
    // is no level to price at.
    const auto levelTaken = [this] {
        // editingFinished comes for Enter and again when the box loses the focus, and may come
        // without any change. Comparing with the level last taken lets each level be priced once.
        if (m_settingInputs || edtPriceLevel->text() == m_levelTaken)
            return;
        // This must be stored before the focus moves below: setFocus makes the level box lose the
        // focus, which fires editingFinished again, and the comparison above then ends that second
        // call.
        m_levelTaken = edtPriceLevel->text();
        core::RunHandler([this] { Recalculate(); });
        edtCode->setFocus();
    };
    connect(edtPriceLevel, &QLineEdit::editingFinished, this, levelTaken);
    connect(edtPriceLevel, &ui::TButtonEdit::valueChosen, this, levelTaken);
    connect(edtCustomer, &QLineEdit::editingFinished, this, [this] {
        if (m_settingInputs)
            return;
        core::RunHandler([this] { Recalculate(); });
        edtCode->setFocus();
    });
    connect(SupersedeTimer, &QTimer::timeout, this, handled(&TfrmPriceInquiry::SupersedeTimerTimer));
    // The levels are queried only while their tab is in front. Opening the tab loads them for the
    // current code, and CodeChange reloads them when the code changes with the tab showing.
    connect(pcInquiry, &QTabWidget::currentChanged, this, [this] {
        if (priceLevelsShowing())
            core::RunHandler([this] { LoadPriceLevels(); });
    });
    // The figures follow every change of the inputs already; the button
    // is where the user's click leaves a field.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Wide enough for the stock grid's twelve columns side by side.
    resize(1060, 620);
}

TfrmPriceInquiry::~TfrmPriceInquiry() = default;

// A blank customer leaves the box as it is. Otherwise setting the text fires Recalculate, which
// returns at once on a new form because no code has been entered.
void TfrmPriceInquiry::setCustomer(const QString &Customer)
{
    if (!Customer.trimmed().isEmpty())
        edtCustomer->setText(Customer);
}

bool TfrmPriceInquiry::isProspect() const
{
    return rbProspect->isChecked();
}

bool TfrmPriceInquiry::isItem() const
{
    return rbItem->isChecked();
}

// Compares the page itself and not its index, so the answer does not depend on the order of the
// tabs.
bool TfrmPriceInquiry::priceLevelsShowing() const
{
    return pcInquiry->currentWidget() == tsPriceLevels;
}

// Empties both boxes, because Recalculate reads the customer and the level regardless of which is
// enabled, and an entry from the earlier choice would go into the request. m_levelTaken is cleared
// along with the level, so typing the same level again counts as new.
void TfrmPriceInquiry::forWhoChanged()
{
    const bool prospect = isProspect();
    // The flag is a plain bool and not a counter: this method ends by setting it false. A caller
    // that set it before calling would find it off afterwards, so set it around single edits and
    // not around methods that set it themselves.
    m_settingInputs = true;
    edtCustomer->clear();
    edtPriceLevel->clear();
    m_levelTaken.clear();
    m_settingInputs = false;
    edtCustomer->setEnabled(!prospect);
    edtPriceLevel->setEnabled(prospect);
}

// Switches the code box between item and descriptor lookup and starts over with an empty code,
// since a code of one kind means nothing in the other. Only items have the inventory tab and a
// unit that can be edited.
void TfrmPriceInquiry::forWhatChanged()
{
    const bool item = isItem();
    // A check still waiting for the previous item code must not run against the emptied box.
    SupersedeTimer->stop();
    edtCode->setRepositoryItem(item ? core::kEditLookupAndScan : core::kEditTwoButtonLookup);
    edtCode->setTag(item ? kItemLookup : kDescriptorLookup);
    edtUnit->setEnabled(item);
    pcInquiry->setTabVisible(pcInquiry->indexOf(tsInventory), item);
    // With the flag on, emptying the code does not run CodeChange, so the stock that CodeChange
    // would have closed is closed separately below.
    m_settingInputs = true;
    resetInputs();
    m_settingInputs = false;
    closeAvailability();
}

// Callers must set m_settingInputs first. Without it, each box emptied here would fire its change
// handler while the others still hold old values. The customer and the price level are kept.
void TfrmPriceInquiry::resetInputs()
{
    edtQty->setText(QStringLiteral("1"));
    edtCode->clear();
    edtDescription->clear();
    edtUnit->clear();
    clearPrices();
}

// The prices become formatted zeros, not blanks, using the currency symbol of the last result
// shown.
void TfrmPriceInquiry::clearPrices()
{
    for (QLineEdit *e : {edtBaseSellPrice, edtBaseSellPriceInc, edtUnitPrice, edtUnitPriceInc, edtExtendedPrice,
                         edtExtendedPriceInc})
        e->setText(ui::formatWithMask(db::Decimal(0), InquiryAmountMask(m_symbol)));
    memPriceRoute->clear();
}

// Closes both datasets and blanks the figures, so nothing of the previous item stays visible while
// the next one is looked up.
void TfrmPriceInquiry::closeAvailability()
{
    qryAvailability_->close();
    qryStock_->close();
    for (QLineEdit *e : {edtOnhandQty, edtSupply, edtDemand, edtAvailable, edtFreeQty})
        e->clear();
}

// Expects both datasets to be closed, as CodeChange leaves them: it sets the parameters and opens
// them without closing them first.
void TfrmPriceInquiry::openAvailability(const QString &ItemCode)
{
    qryAvailability_->setParam(QStringLiteral("ITEMCODE"), ItemCode);
    qryAvailability_->open();
    const struct {
        const char *field;
        QLineEdit *edit;
    } figures[] = {{"ONHANDQTY", edtOnhandQty},
                   {"SUPPLYQTY", edtSupply},
                   {"DEMANDQTY", edtDemand},
                   {"AVAILABLEQTY", edtAvailable},
                   {"FREEQTY", edtFreeQty}};
    // Blank figures mean that the code has no row in ITEMMASTER, which keeps an unknown or
    // half-typed code apart from an item whose stock is zero. The fields are read only when there
    // is a row.
    const bool found = !qryAvailability_->isEmpty();
    for (const auto &f : figures)
        f.edit->setText(found ? ui::localNumberText(qryAvailability_->fieldByName(QLatin1String(f.field)).value())
                              : QString());
    qryStock_->setParam(QStringLiteral("ITEMCODE"), ItemCode);
    qryStock_->open();
}

// Runs on each change of the code text, so half-typed codes pass through too. The order matters:
// old stock is closed first, then unit and description are filled, and the price comes last
// because Recalculate reads the unit box.
void TfrmPriceInquiry::CodeChange()
{
    closeAvailability();
    const QString code = edtCode->text().trimmed();
    const common::FirstRow defaults =
        code.isEmpty() ? common::FirstRow()
                       : common::ReadFirstRow(isItem() ? kItemDefaults : kDescriptorDefaults,
                                              {{QStringLiteral("CODE"), code}});
    // Setting the unit would otherwise start a calculation of its own, and the price would be
    // worked out twice for one code. A unit the user picked for the previous code is replaced
    // here.
    m_settingInputs = true;
    edtUnit->setText(db::variantText(defaults.value(QStringLiteral("UNIT"))));
    edtDescription->setText(db::variantText(defaults.value(QStringLiteral("DESCRIPTION"))));
    m_settingInputs = false;
    if (isItem()) {
        // Starting a running timer begins its interval again. This happens for a blank code too,
        // which SupersedeTimerTimer then passes over.
        SupersedeTimer->start();
        if (!code.isEmpty())
            openAvailability(code);
    }
    // Recalculate returns early on a blank code without touching the figures, so the prices of the
    // previous code have to be cleared here.
    if (code.isEmpty()) {
        clearPrices();
        return;
    }
    Recalculate();
    if (priceLevelsShowing())
        LoadPriceLevels();
}

// Looks up the item that supersedes the one entered, after typing has paused. The code and the
// kind are read again here because they may have changed since the timer was started.
void TfrmPriceInquiry::SupersedeTimerTimer()
{
    SupersedeTimer->stop();
    const QString code = edtCode->text().trimmed();
    if (code.isEmpty() || !isItem())
        return;
    QString superseding;
    items::GetSupersedingItem(code, true, superseding, db::Decimal(0));
    // Setting the code fires CodeChange, which reloads unit, stock and price and restarts the
    // timer, so the new code is checked in its turn. This ends when the answer is blank or the
    // code itself.
    if (!superseding.isEmpty() && superseding != code)
        edtCode->setText(superseding);
}

// Closes the dataset first so that it is opened again with the new parameters. If the tab is
// opened before a code is entered, the query runs with a blank code.
void TfrmPriceInquiry::LoadPriceLevels()
{
    qryPriceLevels_->close();
    qryPriceLevels_->setParam(QStringLiteral("ITEMCODE"), edtCode->text().trimmed());
    qryPriceLevels_->setParam(QStringLiteral("CODETYPE"),
                              isItem() ? QStringLiteral("Item Code") : QStringLiteral("Descriptor Code"));
    qryPriceLevels_->setParam(QStringLiteral("CAT"), QString());
    qryPriceLevels_->open();
}

// Prices the inputs as they stand now, at today's date. It is the one place that builds the
// request, so a new input has to be read here and its change signal connected in the constructor.
void TfrmPriceInquiry::Recalculate()
{
    PriceInquiryRequest request;
    request.Code = edtCode->text().trimmed();
    // The quantity test also stores the number it reads in request.Qty. A blank code or a text
    // that is no number, as happens halfway through typing, ends here without a price call or a
    // message.
    if (request.Code.isEmpty() || !typedQuantity(edtQty->text(), request.Qty))
        return;
    request.Prospect = isProspect();
    request.Customer = edtCustomer->text().trimmed();
    // For a customer the level box is disabled, but it may hold a level that showPrices put there
    // after an earlier price. Customer and PriceLevel can therefore both be filled, and Prospect
    // says which kind of inquiry it is.
    request.PriceLevel = edtPriceLevel->text().trimmed();
    request.IsItem = isItem();
    request.Unit = edtUnit->text().trimmed();
    request.PriceDate = QDate::currentDate();
    try {
        const PriceInquiryResult result = CalculatePriceInquiry(request);
        showPrices(result);
    } catch (...) {
        // A refused or failed price leaves no figure of an earlier one.
        clearPrices();
        // The error goes on to the caller: CodeChange then stops before loading the price levels,
        // and it reaches core::RunHandler.
        throw;
    }
}

// Puts one result on the screen. The amounts, and the price level column too, share one mask made
// from the result's currency symbol.
void TfrmPriceInquiry::showPrices(const PriceInquiryResult &Result)
{
    // The level found for a customer is shown in the disabled box. m_levelTaken gets the same
    // text, so this level does not count as one the user entered. A prospect's level is the user's
    // own input and is left alone.
    if (!isProspect() && !Result.PriceLevel.isEmpty() && Result.PriceLevel != edtPriceLevel->text()) {
        m_settingInputs = true;
        edtPriceLevel->setText(Result.PriceLevel);
        m_levelTaken = Result.PriceLevel;
        m_settingInputs = false;
    }
    edtCurrency->setText(Result.CurrencyCode);
    edtCurrency->setVisible(!Result.CurrencyCode.isEmpty());
    lblCurrency->setVisible(!Result.CurrencyCode.isEmpty());
    // Kept beyond this call because clearPrices formats its zeros with it.
    m_symbol = Result.CurrencySymbol;
    const QString mask = InquiryAmountMask(m_symbol);
    // The table refers to the amounts inside Result and copies none of them, which works because
    // Result outlives this loop.
    const struct {
        QLineEdit *edit;
        const db::Money &value;
    } prices[] = {{edtBaseSellPrice, Result.BaseSellPrice},       {edtBaseSellPriceInc, Result.BaseSellPriceInclTax},
                  {edtUnitPrice, Result.UnitPrice},               {edtUnitPriceInc, Result.UnitPriceInclTax},
                  {edtExtendedPrice, Result.ExtendedPrice},       {edtExtendedPriceInc, Result.ExtendedPriceInclTax}};
    for (const auto &p : prices)
        p.edit->setText(ui::formatWithMask(p.value, mask));
    // The levels grid has no currency of its own, so its price column takes the mask of the
    // current result, and columnsChanged is called for the view after the change.
    if (ui::TGridColumn *c = DBViewPriceLevels->columnByFieldName(QStringLiteral("UNITPRICE"))) {
        c->properties.displayMask = mask;
        DBViewPriceLevels->columnsChanged();
    }
    memPriceRoute->setPlainText(Result.Route.join(QLatin1Char('\n')));
}

// If an inquiry is open and can be brought to the front, it is shown as it stands and Customer is
// not used, so the work in it is kept. Otherwise a new form is built, and the customer is set
// before the form is prepared and placed.
void ShowPriceInquiry(const QString &Customer)
{
    QPointer<TfrmPriceInquiry> &open = openInquiry();
    if (open && common::BringFormToFront(open.data()))
        return;
    auto *form = new TfrmPriceInquiry;
    // open refers to the static pointer in openInquiry, so this assignment is what lets the next
    // call find the form.
    open = form;
    form->setCustomer(Customer);
    common::PrepareScreen(form);
    common::PlaceNewScreen(form);
    form->show();
}

void RegisterPriceInquiry()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPriceInquiry"), [](const QVariantList &args) {
        // value(0) on an empty list gives an invalid QVariant, whose text is blank, so the routine
        // can be opened without arguments and then starts with no customer.
        ShowPriceInquiry(args.value(0).toString());
        return QVariant();
    });
}

} // namespace sales
