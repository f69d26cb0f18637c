// The quote's life on the sales order screen: its drop-down of quote
// commands (options, changes check, conversion), the conversion to an order
// or to a lost quote and back, the change log offered after a conversion,
// and making a revision the current one.
#include "sales/frmsalesorders.h"
#include "documents/quoteconversion.h"

#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "documents/deliveryops.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QMenu>
#include <QPushButton>

namespace sales {

namespace {

void setField(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

QString fieldText(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

void TfrmSalesOrders::buildQuoteCommands()
{
    pmnuQuoteOptions = new QMenu(btnQuoteOptions);
    pmnuQuoteOptions->setObjectName(QStringLiteral("pmnuQuoteOptions"));
    const struct {
        const char *name;
        const char *caption;
        void (TfrmSalesOrders::*handler)();
    } items[] = {{"mnuQuoteOptions", "Quote Options", &TfrmSalesOrders::acSalesQuoteOptionsExecute},
                 {"mnuQuoteChangesCheck", "Quote Changes Check", &TfrmSalesOrders::QuoteChangesCheck},
                 {"mnuConvertQuote", "Convert Quote", &TfrmSalesOrders::mnuConvertQuoteClick}};
    for (const auto &item : items) {
        QAction *a = pmnuQuoteOptions->addAction(QLatin1String(item.caption));
        a->setObjectName(QLatin1String(item.name));
        const auto handler = item.handler;
        connect(a, &QAction::triggered, this, [this, handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
    }
    btnQuoteOptions->setMenu(pmnuQuoteOptions);
    // The screen's own "Quote Options" (the main command of that name runs
    // it while this screen is active).
    ui::TAction *options = MasterActions->find(QStringLiteral("acSalesQuoteOptions"));
    if (!options) {
        ui::TAction *main = common::MainAction(QStringLiteral("acSalesQuoteOptions"));
        options = MasterActions->add(QStringLiteral("acSalesQuoteOptions"), QStringLiteral("Sales Orders"),
                                     main ? main->text() : QStringLiteral("Quote Options"));
    }
    options->setHandler([this] { core::RunHandler([this] { acSalesQuoteOptionsExecute(); }); });
    connect(btnSetCurrent, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSetCurrentClick(); }); });
}

void TfrmSalesOrders::acSalesQuoteOptionsExecute()
{
    const QString number = currentOrderNumber().trimmed();
    if (!number.isEmpty())
        documents::ShowQuoteOptions(false, number);
}

void TfrmSalesOrders::mnuConvertQuoteClick()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    if (fieldText(h, "ORDERSTATUS") == QLatin1String("Lost")) {
        if (core::ShowMessageDialog(
                QStringLiteral("Are you sure you wish to convert this lost quote back to an active quote?"),
                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return;
        common::EnsureDataSetEditing(h);
        setField(h, "ORDERSTATUS", QStringLiteral("Quote"));
        if (saveDocument())
            applyStatus();
        return;
    }
    const QString customer = fieldText(h, "CUSTOMER");
    const bool mandatory = core::GetSQLFieldAsInteger(QStringLiteral("CUSTOMERMASTER where CUSTOMER=:C"),
                                                      QStringLiteral("PURCHASEORDERMANDATORY"),
                                                      {{QStringLiteral("C"), customer}})
                           != 0;
    bool toOrder = true;
    QString reason, po;
    if (!documents::AskConvertQuote(customer, toOrder, reason, po, mandatory))
        return;
    activateWindow();
    common::EnsureDataSetEditing(h);
    if (toOrder) {
        setField(h, "ORDERSTATUS", QStringLiteral("Open"));
        // A number typed for a customer who gives none is not kept.
        if (mandatory)
            setField(h, "PURCHASEREFERENCE", po);
        if (!saveDocument())
            return;
        applyStatus();
        QuoteChangesCheck();
        return;
    }
    setField(h, "ORDERSTATUS", QStringLiteral("Lost"));
    setField(h, "QUOTELOSTREASON", reason);
    if (!saveDocument())
        return;
    pcMaster->setCurrentWidget(tsList);
    searchList();
}

void TfrmSalesOrders::QuoteChangesCheck()
{
    const QString number = fieldText(*qryMasterEntry_, "ORDERNUMBER").trimmed();
    if (number.isEmpty())
        return;
    const int changes = documents::LogQuoteChanges(QStringLiteral("Sales"), number, QStringLiteral("Convert"));
    if (changes <= 0)
        return;
    if (core::ShowMessageDialog(
            QStringLiteral("There are %1 logged changes since this Quote was created \u2013 Do you wish to view these")
                .arg(changes),
                                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Sales Quote Change Log"), 0);
    args.DeviceIndex = 0;
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.AllowPreviewChoice = true;
    core::outputHost().RunOutputByName(args);
}

void TfrmSalesOrders::btnSetCurrentClick()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    common::EnsureDataSetEditing(h);
    setField(h, "QUOTEREVISIONSTATUS", QStringLiteral("Current"));
    if (saveDocument())
        UpdateStatusControls();
}

} // namespace sales
