// The copy of a purchase order: a new order made of another, its lines set
// as the line entry sets typed ones, written in one unit of work.
#include "purchasing/frmpurchaseorders.h"

#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "purchasing/polinespage.h"

#include <QScopeGuard>

namespace purchasing {

namespace {

// Every row of the statement, each as its names and values in the order
// the statement gives them.
QList<common::FirstRow> readRows(const QString &Sql, const QVariantMap &Params)
{
    // The rows are gathered in memory and the query is closed before the list is returned, so a
    // caller can write to the same table while it walks the list. An empty list means that no row
    // matched.
    QList<common::FirstRow> rows;
    db::Database &d = core::companyDatabase();
    db::Query q(&d, Sql, core::companyReadTransaction());
    for (auto it = Params.begin(); it != Params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    while (q.next()) {
        common::FirstRow r;
        r.Found = true;
        for (int i = 0; i < q.columnCount(); ++i) {
            r.Names << q.columns().at(i).name;
            r.Values << q.value(i);
        }
        rows << r;
    }
    q.close();
    return rows;
}

// The columns a copied header keeps as the new order has them.
const QStringList kHeaderKept = {
    QStringLiteral("ORDERNUMBER"),          QStringLiteral("ORDERSTATUS"),         QStringLiteral("ORDERDATE"),
    QStringLiteral("REQUIREDDATE"),         QStringLiteral("PRINTSTATUS"),         QStringLiteral("CREATIONSTYLE"),
    QStringLiteral("ORIGINALORDERAMOUNT"),  QStringLiteral("ORIGINALTAXAMOUNT"),   QStringLiteral("ORIGINALTOTALAMOUNT"),
    QStringLiteral("REMAININGORDERAMOUNT"), QStringLiteral("REMAININGTAXAMOUNT"),  QStringLiteral("REMAININGTOTALAMOUNT"),
    QStringLiteral("SYSUNIQUEID"),          QStringLiteral("SYSDATECREATED"),      QStringLiteral("SYSDATEMODIFIED"),
    QStringLiteral("SYSUSERCREATED"),       QStringLiteral("SYSUSERMODIFIED"),     QStringLiteral("APPROVALSTATUS"),
    QStringLiteral("APPROVALDATE"),         QStringLiteral("APPROVALUSERNAME"),    QStringLiteral("APPROVALAMOUNT"),
    QStringLiteral("APPROVALMESSAGE"),      QStringLiteral("ORDERSCRIPTRUN")};

// The columns a copied line does not take from its source.
const QStringList kLineKept = {
    QStringLiteral("ORDERNUMBER"),    QStringLiteral("LINESTATUS"),        QStringLiteral("TOTALRECEIPTQTY"),
    QStringLiteral("REQUIREDDATE"),   QStringLiteral("HEADERSYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
    QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSDATEMODIFIED"),   QStringLiteral("SYSUSERCREATED"),
    QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("LINKEDCATALOGUENAME"), QStringLiteral("CREATIONSOURCEID"),
    QStringLiteral("PRICEOVERRIDE")};

// The amounts that change sign when the answers ask for reversed quantities. The unit price is not
// among them: a line of 4 at 2.50 with an extended price of 10.00 is entered as -4, 2.50 and
// -10.00.
const QStringList kReversed = {QStringLiteral("ORDERQTY"), QStringLiteral("EXTENDEDORDERPRICE"),
                               QStringLiteral("EXTENDEDORDERTAX")};

QVariant negated(const QVariant &Value)
{
    // A null stays null; the subtraction below would turn it into a number, and an empty column
    // could no longer be told from a zero.
    if (db::isNullValue(Value))
        return Value;
    return QVariant::fromValue(db::Decimal(0) - documents::decimalValue(Value));
}

} // namespace

// Adds and posts one line in the lines dataset for each line of the source order. False means that
// a line could not be started, and CopyOrder then gives up the whole copy; a database error passes
// through to CopyOrder's handler. A source without lines gives true, so that its header alone is
// copied.
bool TfrmPurchaseOrders::copyLines(const QString &Source, const NewPurchaseOrderAnswers &Answers)
{
    db::SqlDataSet &l = *qryDetailLines_;
    if (!l.isActive())
        l.open();
    const QList<common::FirstRow> sources =
        readRows(QStringLiteral("select * from PURCHASELINES where ORDERNUMBER = :N"), {{QStringLiteral("N"), Source}});
    for (const common::FirstRow &source : sources) {
        common::AppendDataSetRecord(l);
        if (l.state() != db::DataSetState::Insert)
            return false;
        // A column that the lines dataset does not have is passed over, so the select * above may
        // bring more columns than the dataset knows.
        const auto setField = [&](const QString &name, const QVariant &value) {
            if (l.findField(name))
                l.fieldByName(name).setValue(value);
        };
        // This column and the next are in kLineKept, so the loop below leaves them alone.
        // CREATIONSOURCEID ties the new line to the row it was copied from.
        setField(QStringLiteral("LINKEDCATALOGUENAME"), source.value(QStringLiteral("LINKEDCATALOGUENAME")));
        setField(QStringLiteral("CREATIONSOURCEID"), source.value(QStringLiteral("SYSUNIQUEID")));
        // Each column as typed: the code brings its defaults (a superseded
        // item its successor), the typed price marks the line overridden,
        // the tax code works the tax out at today's rate.
        for (int i = 0; i < source.Names.size(); ++i) {
            const QString name = source.Names.at(i);
            if (kLineKept.contains(name, Qt::CaseInsensitive))
                continue;
            QVariant value = source.Values.at(i);
            if (Answers.ReverseQty && kReversed.contains(name, Qt::CaseInsensitive))
                value = negated(value);
            setField(name, value);
        }
        // Set after the loop because the price set there marks the line overridden; this puts the
        // source line's own mark back.
        setField(QStringLiteral("PRICEOVERRIDE"), source.value(QStringLiteral("PRICEOVERRIDE")));
        l.post();
    }
    return true;
}

// Works in a fixed sequence: the header is filled and saved, its lines are read, the source's
// lines are added and saved, and then all of it is committed together. True is returned only after
// the commit.
bool TfrmPurchaseOrders::CopyOrder(const NewPurchaseOrderAnswers &Answers)
{
    const QString source = Answers.CopyOrder.trimmed();
    const common::FirstRow header = common::ReadFirstRow(
        QStringLiteral("select * from PURCHASEHEADER where ORDERNUMBER = :N"), {{QStringLiteral("N"), source}});
    // An unknown source number ends here, before the guards, the choices or the datasets are
    // touched.
    if (!header.Found)
        return false;
    documents::GuardScope copying(guards(), {kCopyGuard});
    // The flag holds for this one copy. The scope guard below clears it on every way out, early
    // returns and exceptions included.
    m_copyKeepsPrices = Answers.PricingMethod == kExistingPrices;
    const auto end = qScopeGuard([this] { m_copyKeepsPrices = false; });
    db::SqlDataSet &h = *qryMasterEntry_;
    // The choices are filled before the append, so that a start value taken from them belongs to
    // this copy.
    m_choices.OrderType = Answers.PurchaseType;
    m_choices.OrderNumber = Answers.AutoNumbered ? QString() : Answers.OrderNumber;
    m_choices.Supplier = db::variantText(header.value(QStringLiteral("SUPPLIER")));
    m_choices.OrderDate = Answers.OrderDate;
    m_choices.RequiredDate = Answers.RequiredDate;
    if (!h.isActive())
        h.open();
    h.dropCurrentRecord();
    common::AppendDataSetRecord(h);
    if (h.state() != db::DataSetState::Insert)
        return false;
    // Called from the handlers below, where the unit of work has already gone out of scope, so the
    // list is read again after the unit has ended.
    const auto giveUp = [this] {
        document().cancel();
        qryMasterEntry_->dropCurrentRecord();
        pcMaster->setCurrentWidget(tsList);
        qryMaster_->disableControls();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->enableControls();
    };
    try {
        // The header and its lines are one: a line refused takes the header
        // back with it.
        db::UnitOfWork unit(documentTransaction());
        {
            // These two guards cover the column copy alone and are released before the save.
            documents::GuardScope quiet(guards(), {kSupplierGuard, kDeliveryGuard});
            for (int i = 0; i < header.Names.size(); ++i) {
                const QString name = header.Names.at(i);
                if (kHeaderKept.contains(name, Qt::CaseInsensitive) || !h.findField(name))
                    continue;
                h.fieldByName(name).setValue(header.Values.at(i));
            }
        }
        pcMaster->setCurrentWidget(tsDetail);
        // The number is the database's, given as the header is written.
        if (!saveDocument() || h.isEditing())
            throw db::Abort();
        // Read after the header is saved: copyLines takes neither the order number nor the
        // header's key from the source, so the lines must belong to the new header first.
        readLines();
        // Every column of a line is copied, its additional fields with it.
        if (!copyLines(source, Answers) || !saveDocument())
            throw db::Abort();
        unit.commit();
    } catch (const db::Abort &) {
        giveUp();
        return false;
    } catch (const db::DbError &e) {
        giveUp();
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)), core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // Taken from the saved record and not from the answers, since the database may have given the
    // number.
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryMaster_->disableControls();
    common::RefreshDataSet(*qryMaster_, false, true, false);
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    qryMaster_->enableControls();
    rereadHeader();
    // Done after the commit, so a copy that was given up makes no folder.
    if (!number.trimmed().isEmpty())
        common::ForceDocumentFolder(QStringLiteral("Purchasing"), number);
    return true;
}

} // namespace purchasing
