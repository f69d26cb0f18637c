/*
 * Inserts a tax code, a customer and a sales rule, then builds orders and their lines through two
 * helpers that derived tests can call again for more data. Both helpers end with refreshReads(),
 * so a screen opened afterwards works from the new rows. openDeliveryLines() drives the real
 * screen through the open-routine registry, while row() and count() ask the database directly,
 * which lets a test compare what a screen did with what was committed.
 */
#pragma once
// Shared set-up of the sales tests: the document tests' fixture with the
// order SO210 of the deliveries: "Delivery" style, "Open", freight taxed
// at 12.5 % on 80.00, two open lines required today (one ordered 6 with 1
// picked) and one "Closed" line.

#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/values.h"
#include "sales/frmsalesdeliveries.h"

#include <QDate>

namespace salestest {

class SalesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The code FT is the one order() puts on each order's freight, so 80.00 at 12.5 % gives
        // 10.00 of tax.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('FT', 12.5)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('ACME', 'ACME')"),
              QStringLiteral("insert into SALESRULES (ALLOWPRINTINGFORPLANNED) values (0)")});
        order("SO210", "Delivery", "Open");
        line(2101, "SO210", 10, "Open", 6, 1, "Fragile");
        line(2102, "SO210", 20, "Open", 2, 0, "Top shelf");
        line(2103, "SO210", 30, "Closed", 4, 0, "");
        testsupport::setUpDone("SalesTest");
    }

    // With taxed false only FREIGHTTAXABLE changes to 0; the tax code and the 80 net stay on the
    // order.
    void order(const char *number, const char *style, const char *status, bool taxed = true)
    {
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERADDRESS1, ORDERCITY, ORDERSTYLE, "
                            "ORDERSTATUS, SHIPPINGMETHOD, CHARGEFREIGHT, FREIGHTTAXABLE, FREIGHTTAXCODE, "
                            "FREIGHTNETTAMOUNT) values (:N, 'ACME', '12 Wharf Rd', 'Lower Hutt', :S, :T, 'Courier', "
                            "1, :X, 'FT', 80)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(style)},
              {QStringLiteral("T"), QLatin1String(status)}, {QStringLiteral("X"), taxed ? 1 : 0}});
        refreshReads();
    }

    // The caller keeps id unique. lineNo also makes the code, so 10 gives CODE10, and a negative
    // daysFromToday makes the line overdue. picked goes straight into TOTALPICKEDQTY; no picking
    // rows are written for it.
    void line(qint64 id, const char *number, int lineNo, const char *status, double qty, double picked,
              const char *instructions, int daysFromToday = 0)
    {
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE, "
                            "SPECIALINSTRUCTIONS) values (:ID, :N, :L, 'Descriptor Code', :C, 'Line', 'EA', :Q, :P, "
                            ":S, :D, :I)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("C"), QStringLiteral("CODE%1").arg(lineNo)}, {QStringLiteral("Q"), qty},
              {QStringLiteral("P"), picked}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("D"), QDate::currentDate().addDays(daysFromToday)},
              {QStringLiteral("I"), QLatin1String(instructions)}});
        refreshReads();
    }

    // The delivery screen opened on that delivery's Lines page (null when
    // the screen did not open).
    sales::TfrmSalesDeliveries *openDeliveryLines(int DeliveryNo)
    {
        refreshReads();
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), -1, QString()});
        sales::TfrmSalesDeliveries *f = nullptr;
        // The open routine's result is not used, so the screen is looked up among the visible
        // top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<sales::TfrmSalesDeliveries *>(w); d && d->isVisible())
                f = d;
        // EXPECT, since ASSERT cannot be used in a function that returns a value; callers must
        // check for null themselves.
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        activate(f);
        f->locateDelivery(DeliveryNo);
        settle();
        f->pcMaster->setCurrentWidget(f->linesPage());
        settle();
        return f;
    }

    // One committed row's values joined by "|" (null as empty).
    QString row(const QString &sql) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A read transaction of its own for each call, apart from those the screens hold.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        q.execute();
        QStringList values;
        // No row gives an empty string, just as a single null column does; the values a, null and
        // c give "a||c".
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
        q.close();
        read.commit();
        return values.join(QLatin1Char('|'));
    }

    // The condition is given without the word "where"; left empty, the whole table is counted.
    int count(const QString &table, const QString &where = QString()) const
    {
        return committed(QStringLiteral("select count(*) from ") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
            .toInt();
    }
};

} // namespace salestest
