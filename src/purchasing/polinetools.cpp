/*
 * Builds the controls around the line fields of the purchase order screen and carries out what
 * they ask. The constructor looks up host widgets by object name and leaves out the information
 * bar, batch buttons or touch pad when there is no place for them. The handlers read the screen's
 * own header and line datasets (qryMasterEntry_ and qryDetailLines_), so a click works with
 * whatever row is current then. The information buttons and batch entry first post the line
 * through postLine and stop if it stays in edit. When a batch tool reports added lines, the header
 * and lines are read again.
 */
#include "purchasing/polinetools.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/batchlines.h"
#include "documents/orderlinetools.h"
#include "documents/pickers.h"
#include "documents/speedentry.h"
#include "documents/touchpadactions.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/touchpad.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/purchasingsettings.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>

namespace purchasing {

// The position is the number handed to BatchEntry, so this order must match the cases there:
// "Matrices" is at 4 and runs case 4.
const char *const kBatchEntryCaptions[5] = {"Lists", "Items", "Descriptors", "Catalogue Items", "Matrices"};

namespace {

// The text comes back untrimmed, so callers that test for a blank code or number trim it
// themselves.
QString toolText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}


// The line fields speed entry walks, in their tab order, with the hints it
// lists them under.
const documents::SpeedEntryField kSpeedEntryFields[] = {{"edtLineNo", "Line No"},
                                                         {"cbxCodeType", "Line Type"},
                                                         {"edtLineDescription", "Description"},
                                                         {"edtCode", "Code"},
                                                         {"edtUnit", "Unit"},
                                                         {"edtOrderQty", "Order Qty"},
                                                         {"edtUnitPrice", "Unit Price"},
                                                         {"edtPackQty", "Pack Qty"},
                                                         {"edtTaxCode", "Tax Code"},
                                                         {"cbxLineStatus", "Line Status"},
                                                         {"dteRequiredDate", "Required Date"},
                                                         {"edtAnalysisGroup", "Analysis Group"},
                                                         {"edtSupplierContract", "Supplier Contract No"}};

// The explicit hide() matters: a child hidden this way stays hidden when the page is shown, until
// RefreshLineInformation decides that it applies to the line.
QPushButton *barButton(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->hide();
    return b;
}

} // namespace

// The screen is the QObject parent and so deletes this object; m_screen is a guarded pointer that
// turns null once the screen is gone.
TPurchaseLineTools::TPurchaseLineTools(TfrmPurchaseOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("PurchaseLineTools"));
    buildInformationBar();
    buildBatchButtons();
    buildSpeedEntryHints();
    buildTouchPad();
    // Double clicks and drops are wired only when the screen has a lines grid.
    if (ui::TGridDBTableView *view = Screen->documentLinesView()) {
        connect(view, &QTableView::doubleClicked, this, [this] { core::RunHandler([this] { DBViewLinesDblClick(); }); });
        common::AcceptDragListDrops(view, [this](QObject *Source) {
            core::RunHandler([this, Source] { DBViewLinesDragDrop(Source); });
        });
    }
    // The Related entry made the command, with no routine of its own.
    ui::TAction *order = Screen->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder"));
    // An action already registered under this name is reused and given the handler below, so no
    // second one is added.
    if (!order)
        order = Screen->MasterActions->add(QStringLiteral("acSetSpeedEntryOrder"), QStringLiteral("Purchase Orders"),
                                           QStringLiteral("Set Speed Entry Order"));
    order->setHandler([this] { core::RunHandler([this] { SetSpeedEntryOrder(); }); });
}

TPurchaseLineTools::~TPurchaseLineTools() = default;

// Looked up by name on each call and null when the screen has no such panel. The speed entry
// routines all work on the fields under it.
QWidget *TPurchaseLineTools::linePanel() const
{
    return m_screen->findChild<QWidget *>(QStringLiteral("pnlPurchaseLine"));
}

// ------------------------------------------------------------ information bar

void TPurchaseLineTools::buildInformationBar()
{
    // Without the page or its layout no bar is built and the button pointers stay null, which is
    // why RefreshLineInformation tests btnStock first.
    QWidget *page = m_screen->findChild<QWidget *>(QStringLiteral("tsPurchaseLine"));
    if (!page || !page->layout())
        return;
    // The bar holds its room while its buttons come and go: a code typed
    // with stock shows them without moving the line's fields.
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pnlLineInformation"));
    auto *bar = new QHBoxLayout(panel);
    bar->setContentsMargins(0, 0, 0, 0);
    btnStock = barButton(QStringLiteral("Stock"), "btnStock", page);
    btnAlternateItem = barButton(QStringLiteral("Alternate Item"), "btnAlternateItem", page);
    btnQtyBreakPricing = barButton(QStringLiteral("Qty Break Pricing"), "btnQtyBreakPricing", page);
    // The alert: the code's message as the caption of a button of no
    // action of its own.
    pnlAlert = new QWidget(page);
    pnlAlert->setObjectName(QStringLiteral("pnlAlert"));
    auto *alert = new QHBoxLayout(pnlAlert);
    alert->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Alert"), pnlAlert);
    caption->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    btnAlert = new QPushButton(pnlAlert);
    btnAlert->setObjectName(QStringLiteral("btnAlert"));
    alert->addWidget(caption);
    alert->addWidget(btnAlert, 1);
    pnlAlert->hide();
    // The casts give the list one element type, which a braced range needs. Adding the widgets to
    // the bar's layout also moves them from the page to the panel as their parent.
    for (QWidget *w : {static_cast<QWidget *>(btnStock), static_cast<QWidget *>(btnAlternateItem),
                       static_cast<QWidget *>(btnQtyBreakPricing), pnlAlert})
        bar->addWidget(w);
    bar->addStretch();
    // Hidden widgets take no room in a layout, so the height comes from the size hints of a button
    // and the alert, whichever is taller.
    panel->setMinimumHeight(qMax(btnStock->sizeHint().height(), pnlAlert->sizeHint().height()));
    // Relies on the page being laid out with a QBoxLayout.
    static_cast<QBoxLayout *>(page->layout())->addWidget(panel);
    connect(btnStock, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnStockClick(); }); });
    connect(btnAlternateItem, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnAlternateItemClick(); }); });
    connect(btnQtyBreakPricing, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnQtyBreakPricingClick(); }); });
}

// Works from the line as it stands in the dataset, posted or not. Without a current row, or with a
// blank code, everything on the bar is hidden. Stock and alternates are asked for "Item Code"
// lines only; price breaks and the alert for a code of any type.
void TPurchaseLineTools::RefreshLineInformation()
{
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    if (!btnStock || !l.isActive())
        return;
    db::DataSet &h = *m_screen->qryMasterEntry_;
    const QString type = toolText(l, "CODETYPE");
    const QString code = toolText(l, "LINECODE").trimmed();
    // The tests further down start with hasCode or item, so no lookup is made for a line without a
    // code.
    const bool hasCode = l.recNo() >= 0 && !code.isEmpty();
    const bool item = hasCode && type == QLatin1String("Item Code");
    bool stockShown = false;
    if (item) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        stockShown = items::GetItemStockQuantities(code, purchasingSettings().InventoryForSite, toolText(h, "SITENAME"),
                                                   onHandText, unit, onHand, availableText, free);
        if (stockShown)
            btnStock->setText(documents::LineStockCaption(onHandText, onHand, availableText, unit));
    }
    // Hidden as well when the lookup reports no stock figures, so a caption left from an earlier
    // line is never on view.
    btnStock->setVisible(stockShown);
    btnAlternateItem->setVisible(item && items::ItemHasAlternates(code));
    btnQtyBreakPricing->setVisible(
        hasCode && items::HasPriceQuantityBreaks(code, QString(), type, false, toolText(h, "SUPPLIER")));
    QString message;
    const bool alert = hasCode && items::GetLineCodeMessage(type, code, QStringLiteral("PURCHASE"), message, &h);
    // The text is cleared when there is no alert, so the message of the previous line does not
    // linger on the button.
    btnAlert->setText(alert ? message : QString());
    pnlAlert->setVisible(alert);
}

// A line that is not in edit counts as posted and nothing is written. Success is judged by the
// dataset's state after the attempt, so callers must stop on false.
bool TPurchaseLineTools::postLine()
{
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    if (l.isEditing())
        common::PostDataSetWithRetry(l);
    return !l.isEditing();
}

void TPurchaseLineTools::btnStockClick()
{
    if (!postLine())
        return;
    // The order's site is passed here whatever the user's InventoryForSite setting says; that
    // setting is handed over only for the figures in the button's caption.
    core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"),
                          {toolText(*m_screen->qryDetailLines_, "LINECODE"),
                           toolText(*m_screen->qryMasterEntry_, "SITENAME"), 0});
}

void TPurchaseLineTools::btnAlternateItemClick()
{
    if (!postLine())
        return;
    core::CallOpenRoutine(QStringLiteral("ShowAlternateItems"), {toolText(*m_screen->qryDetailLines_, "LINECODE")});
}

// The fields are read after postLine, so the window gets the quantity and price the line has once
// posted, including changes made while posting.
void TPurchaseLineTools::btnQtyBreakPricingClick()
{
    if (!postLine())
        return;
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    db::DataSet &h = *m_screen->qryMasterEntry_;
    documents::TOrderLine line;
    // For a purchase the other party is the supplier, and it travels in the Customer field of the
    // order line record.
    line.Customer = toolText(h, "SUPPLIER");
    line.LineType = toolText(l, "CODETYPE");
    line.LineCode = toolText(l, "LINECODE");
    line.LineUnit = toolText(l, "LINEUNIT");
    line.OrderQty = l.fieldByName(QStringLiteral("ORDERQTY")).asDouble();
    line.UnitPrice = l.fieldByName(QStringLiteral("ORDERUNITPRICE")).asDouble();
    line.OrderNumber = toolText(h, "ORDERNUMBER");
    documents::ShowQtyBreakPricing(line, false, toolText(h, "CURRENCYCODE"));
}

// ------------------------------------------------------------ batch entry

void TPurchaseLineTools::buildBatchButtons()
{
    // The buttons need the "gbLines" box with a box layout, because the bar is inserted at its
    // top; otherwise none are made.
    QWidget *frame = m_screen->tsLines ? m_screen->tsLines->findChild<QWidget *>(QStringLiteral("gbLines")) : nullptr;
    auto *column = frame ? qobject_cast<QBoxLayout *>(frame->layout()) : nullptr;
    if (!column)
        return;
    auto *bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("pnlBatchEntry"));
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QLatin1String(kBatchEntryCaptions[i]), frame);
        b->setObjectName(QStringLiteral("btnBatch") + QString::number(i));
        bar->addWidget(b);
        // The index is captured by value, so each button keeps its own number: btnBatch3 calls
        // BatchEntry(3).
        connect(b, &QPushButton::clicked, this, [this, i] { core::RunHandler([this, i] { BatchEntry(i); }); });
    }
    bar->addStretch();
    column->insertLayout(0, bar);
}

// Prepares the order, opens the chosen picker and rereads the order if lines were added. The order
// of the steps matters: the header is posted before the line, and the order number is read only
// after both, when posting can no longer change it.
void TPurchaseLineTools::BatchEntry(int Which)
{
    db::SqlDataSet &h = *m_screen->qryMasterEntry_;
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    // Checked here as well as through the buttons' state, since a double click on a matrix line
    // comes in without a button.
    if (!h.isActive() || !BatchEntryAllowed(toolText(h, "DEFAULTALLOCATIONTYPE")))
        return;
    // The pickers add to the order as stored.
    if (!m_screen->postHeader())
        return;
    // A pending line whose code is blank or only spaces is dropped rather than posted, so a line
    // just begun does not hold up the picker.
    if (l.isEditing() && toolText(l, "LINECODE").trimmed().isEmpty())
        l.cancel();
    if (!postLine() || h.recNo() < 0)
        return;
    const QString number = toolText(h, "ORDERNUMBER");
    const QString supplier = toolText(h, "SUPPLIER");
    const QString currency = toolText(h, "CURRENCYCODE");
    if (number.trimmed().isEmpty())
        return;
    // Today at midnight, a date without a time of day.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const db::Decimal rate = documents::decimalValue(h.fieldByName(QStringLiteral("EXCHANGERATE")).value());
    bool added = false;
    switch (Which) {
    case 0:
        added = documents::ShowBatchLists(number, supplier, documents::btPurchaseOrder, today, QString(), currency,
                                          rate, 0, QString());
        break;
    case 1:
        added = documents::ShowBatchItems(number, supplier, documents::btPurchaseOrder, today, currency, rate, 0,
                                          QString());
        break;
    case 2:
        added = documents::ShowBatchDescriptors(number, supplier, documents::btPurchaseOrder, today, currency, rate, 0,
                                                false);
        break;
    case 3: {
        // A result of 0 is taken as no catalogue chosen, and nothing is opened.
        const int catalogue = documents::PickCatalogue(supplier, QString());
        if (catalogue == 0)
            return;
        // The catalogue screen numbers purchase orders 2.
        added = documents::ShowBatchCatalogue(number, supplier, 2, today, catalogue, currency, rate);
        break;
    }
    case 4:
        // This screen is called by name through the registry, so its arguments and result travel
        // as QVariants: the document type is cast to int and the rate wrapped. It is given the
        // order's required date where the other pickers get today's.
        added = core::CallOpenRoutine(QStringLiteral("ShowBatchMatrices"),
                                      {number, supplier, int(documents::btPurchaseOrder),
                                       h.fieldByName(QStringLiteral("REQUIREDDATE")).value(), currency,
                                       QVariant::fromValue(rate)})
                    .toBool();
        break;
    default:
        return;
    }
    // With nothing added the datasets are left alone and the current line stays current.
    if (!added)
        return;
    // An order that was new is brought into the screen's list by refreshing it, then found again
    // by its key, which is copied before the refresh. For an existing order rereading the header
    // is enough.
    if (m_screen->takeHeaderWasNew()) {
        const QVariant key = h.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*m_screen->qryMaster_, false, true, false);
        m_screen->qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    } else {
        m_screen->rereadHeader();
    }
    // The lines are reread before moving, so that last() lands on the last line including those
    // just added.
    m_screen->readLines();
    l.last();
}

// A null and a zero ORDERMATRIXID both mean that the line has no matrix, and the double click then
// does nothing.
void TPurchaseLineTools::DBViewLinesDblClick()
{
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    if (l.recNo() < 0 || l.fieldByName(QStringLiteral("ORDERMATRIXID")).isNull()
        || l.fieldByName(QStringLiteral("ORDERMATRIXID")).asInt64() == 0)
        return;
    BatchEntry(4);
}

// The callback gives up a line only if it is being inserted and has no code. An existing line in
// edit is left alone, even with its code blanked.
void TPurchaseLineTools::DBViewLinesDragDrop(QObject *Source)
{
    documents::DropItemCodeLines(m_screen->documentLinesView(), Source, [this] {
        db::SqlDataSet &l = *m_screen->qryDetailLines_;
        if (l.state() == db::DataSetState::Insert && toolText(l, "LINECODE").trimmed().isEmpty())
            common::CancelDataSetWithConfirm(l);
    });
}

// ------------------------------------------------------------ speed entry

void TPurchaseLineTools::buildSpeedEntryHints()
{
    documents::SetSpeedEntryFields(linePanel(), kSpeedEntryFields, this);
}

// Worked out anew at each call, so an order set in SetSpeedEntryOrder applies from the next Enter.
// An order of only spaces counts as none.
QString TPurchaseLineTools::speedEntryOrder() const
{
    if (!m_screen->speedEntryOrder().trimmed().isEmpty())
        return m_screen->speedEntryOrder();
    QString order;
    documents::GetSpeedEntryOrderText(linePanel(), true, order);
    return order;
}

// Takes over Enter on both the main keys and the keypad, but only with speed entry on and a line
// being inserted; in an existing line the key keeps its usual effect. m_screen is tested because
// events can still arrive while the screen is being destroyed.
bool TPurchaseLineTools::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && m_screen && m_screen->speedEntry()
        && m_screen->qryDetailLines_->state() == db::DataSetState::Insert) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *current = qobject_cast<QWidget *>(Watched);
            const QString order = speedEntryOrder();
            core::RunHandler([this, current, order] {
                documents::FocusNextSpeedEntryControl(current, linePanel(), m_screen->acAdd, order);
            });
            // Returning true ends the key press here, so the field does not handle the same Enter
            // a second time.
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TPurchaseLineTools::SetSpeedEntryOrder()
{
    if (!m_screen->speedEntry())
        return;
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(QStringLiteral("tsPurchaseLine")))
            pages->setCurrentWidget(line);
    QString all;
    documents::GetSpeedEntryOrderText(linePanel(), true, all);
    // The chooser gets the panel's full field order and the order in use. A blank answer keeps the
    // present order and writes nothing.
    const QString chosen = documents::ChooseListOrder(all, speedEntryOrder(), QStringLiteral("Set Speed Entry Order"));
    if (chosen.trimmed().isEmpty())
        return;
    // The screen is given the new order directly, so it need not read PURCHASERULES again to use
    // it.
    m_screen->setSpeedEntryOrder(chosen);
    common::UpdateColumnForAllRows(QStringLiteral("PURCHASERULES"), QStringLiteral("SPEEDENTRYORDERPR"), chosen);
}

// ------------------------------------------------------------ touch pad

void TPurchaseLineTools::buildTouchPad()
{
    // Null when no pad could be placed; LoadTouchPad then does nothing.
    TouchPad = documents::PlaceTouchPadBesideLines(*m_screen);
    if (!TouchPad)
        return;
    // The control is copied into the handler, so the handler does not depend on the signal's
    // reference.
    connect(TouchPad, &ui::TTouchPad::controlClicked, this, [this](const ui::TouchPadControl &Control) {
        core::RunHandler([this, Control] { TouchPadClick(Control); });
    });
}

void TPurchaseLineTools::LoadTouchPad()
{
    if (TouchPad)
        documents::LoadOrderTouchPad(*TouchPad, QStringLiteral("Purchasing"));
}

// Goes through the screen's Add action, so whatever that does for a new line happens here too. The
// action may decline to add, so the result is whether the dataset is really inserting.
bool TPurchaseLineTools::addLine()
{
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(QStringLiteral("tsPurchaseLine")))
            pages->setCurrentWidget(line);
    m_screen->acAdd->execute();
    return m_screen->qryDetailLines_->state() == db::DataSetState::Insert;
}

// Clicks count only while the Lines page is the one shown. New lines are made through addLine,
// handed over as a callback, and not by inserting into the dataset directly.
void TPurchaseLineTools::TouchPadClick(const ui::TouchPadControl &Control)
{
    if (m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return;
    documents::RunTouchPadControl({.Screen = m_screen, .Lines = m_screen->qryDetailLines_,
                                   .AddLine = [this] { return addLine(); }},
                                  Control);
}

} // namespace purchasing
