// A job quote's life on the job order screen: the drop-down of quote
// commands beside the quote's options button, the conversion into a job or
// into a lost quote and back, the change log offered after a conversion,
// and making a revision the current one (the database then makes the other
// revisions of its family "Non Current").
#include "jobs/frmjoborders.h"

#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "documents/deliveryops.h"
#include "documents/quoteconversion.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace jobs {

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

void TfrmJobOrders::buildQuoteCommands()
{
    auto *button = component<QPushButton>(QStringLiteral("btnQuoteOptions"));
    if (!button)
        return;
    pmnuQuoteOptions = new QMenu(button);
    pmnuQuoteOptions->setObjectName(QStringLiteral("pmnuQuoteOptions"));
    const struct {
        const char *name;
        const char *caption;
        std::function<void()> work;
    } items[] = {{"mnuQuoteOptions", "Quote Options", [this] { runLink(QStringLiteral("acJobQuoteOptions")); }},
                 {"mnuQuoteChangesCheck", "Quote Changes Check",
                  [this] { core::RunHandler([this] { QuoteChangesCheck(); }); }},
                 {"mnuConvertQuote", "Convert Quote", [this] { core::RunHandler([this] { mnuConvertQuoteClick(); }); }}};
    for (const auto &item : items) {
        QAction *a = pmnuQuoteOptions->addAction(QLatin1String(item.caption));
        a->setObjectName(QLatin1String(item.name));
        connect(a, &QAction::triggered, this, item.work);
    }
    button->setMenu(pmnuQuoteOptions);
}

void TfrmJobOrders::mnuConvertQuoteClick()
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
        // A failed save keeps the new values in edit and offers no log.
        if (!saveDocument())
            return;
        applyStatus();
        ApplyOrderModeLayout();
        QuoteChangesCheck();
        return;
    }
    setField(h, "ORDERSTATUS", QStringLiteral("Lost"));
    setField(h, "QUOTELOSTREASON", reason);
    if (!saveDocument())
        return;
    pcMaster->setCurrentWidget(tsList);
    searchList();
    if (DBView)
        DBView->setFocus();
}

void TfrmJobOrders::QuoteChangesCheck()
{
    const QString number = fieldText(*qryMasterEntry_, "ORDERNUMBER").trimmed();
    if (number.isEmpty())
        return;
    const int changes = documents::LogQuoteChanges(QStringLiteral("Job"), number, QStringLiteral("Convert"));
    if (changes <= 0)
        return;
    if (core::ShowMessageDialog(
            QStringLiteral("There are %1 logged changes since this Quote was created \u2013 Do you wish to view these")
                .arg(changes),
            core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Job Quote Change Log"), 0);
    args.DeviceIndex = 0;
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.AllowPreviewChoice = true;
    core::outputHost().RunOutputByName(args);
}

// The list row's quote revision becomes the current one; the database
// makes the other revisions of its family "Non Current".
void TfrmJobOrders::btnSetCurrentClick()
{
    // The row pressed on, even while the header is still to follow it.
    entryFollowsList();
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0
        || fieldText(h, "ORDERNUMBER") != fieldText(*qryMaster_, "ORDERNUMBER"))
        return;
    common::EnsureDataSetEditing(h);
    setField(h, "QUOTEREVISIONSTATUS", QStringLiteral("Current"));
    common::PostDataSetWithRetry(h);
    UpdateSetCurrentButton();
}

} // namespace jobs
