// The views road on the demonstration company at 1366x768, walked with the
// mouse through the main window's menu bar: Sales → Views → "Sales Pivot"
// arranged by customer and month, its figures counted through the summary
// menu, the layout saved as "By customer" and the table exported as an
// ".xlsx" that is read back; then "Orders by Customer" (a list whose rows
// open into their lines) and "Order Value by Customer" (a chart) from the
// same menu.
#include "roadtest.h"

#include "core/frmmain.h"
#include "platform/report/workbook.h"
#include "platform/ui/chartview.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/pivotgrid.h"
#include "reporting/viewers/frmanalysis.h"
#include "support/pivotdrop.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

using reporting::TfrmAnalysis;

class ViewsRoadTest : public demotest::ScreenRoadTest {
protected:
    // The entry of the menu with that text (its "&" ignored), or null.
    static QAction *entryOf(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->isVisible() && a->text().remove(QLatin1Char('&')) == text)
                return a;
        return nullptr;
    }

    // The entry clicked with the mouse in the menu that is up.
    static void clickEntry(QMenu *menu, const QString &text)
    {
        ASSERT_TRUE(menu->isVisible()) << "the menu of \"" << text.toStdString() << "\" is not up";
        QAction *a = entryOf(menu, text);
        QStringList listed;
        for (QAction *each : menu->actions())
            listed << each->text();
        ASSERT_NE(a, nullptr) << "no entry \"" << text.toStdString() << "\" in " << listed.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(a->isEnabled()) << '"' << text.toStdString() << "\" is disabled";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }

    // Sales of the menu bar clicked, then its "Views": the sub-menu up,
    // filled from the company's views as it opened.
    QMenu *openSalesViews()
    {
        QMenuBar *bar = main->MainMenuBar;
        QAction *sales = main->SalesMenu->menuAction();
        EXPECT_TRUE(bar->actionGeometry(sales).isValid()) << "Sales is not on the menu bar";
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(sales).center());
        settle();
        EXPECT_TRUE(main->SalesMenu->isVisible()) << "Sales did not open";
        QAction *views = entryOf(main->SalesMenu, QStringLiteral("Views"));
        EXPECT_TRUE(views && views->menu()) << "Sales has no Views";
        if (!views || !views->menu())
            return nullptr;
        QTest::mouseClick(main->SalesMenu, Qt::LeftButton, {}, main->SalesMenu->actionGeometry(views).center());
        QMenu *sub = views->menu();
        EXPECT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 5000)) << "Views did not open";
        settle();
        return sub;
    }

    // The view's entry of Sales → Views clicked; Inspect runs on the
    // analysis while it is up, then "&Close" is clicked (whatever Inspect
    // left undone, the window goes).
    void runView(const QString &title, const std::function<void(TfrmAnalysis *)> &Inspect)
    {
        bool seen = false;
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmAnalysis *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *form = static_cast<TfrmAnalysis *>(w);
                        seen = true;
                        const auto close = qScopeGuard([form] {
                            if (form->isVisible())
                                form->reject();
                        });
                        activate(form);
                        settle();
                        EXPECT_EQ(form->windowTitle(), core::run().ApplicationTitle + " [" + title + ']');
                        Inspect(form);
                        if (!form->isVisible())
                            return;
                        click(form, QStringLiteral("Close"));
                        EXPECT_FALSE(form->isVisible()) << "\"&Close\" left the analysis up";
                    });
        QMenu *views = openSalesViews();
        ASSERT_NE(views, nullptr);
        ROAD_STEP(clickEntry(views, title));
        settle();
        EXPECT_TRUE(seen) << '"' << title.toStdString() << "\" showed no analysis";
    }

    // When the menu comes up (a tool button's menu runs its own loop),
    // its entry is clicked.
    void whenMenuUp(QMenu *menu, const QString &text)
    {
        auto *poll = new QTimer(modalTimerOwner());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [menu, text, poll] {
            if (!menu->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            clickEntry(menu, text);
        });
        poll->start();
    }

    // A right click, with the context menu request the window system
    // makes of it (a click sent to the widget alone makes none).
    static void rightClick(QWidget *w, const QPoint &at)
    {
        QTest::mousePress(w, Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &request);
        QTest::mouseRelease(w, Qt::RightButton, {}, at);
    }

    // A field dragged from its header onto an area of the pivot.
    static void drop(ui::TPivotGrid *pivot, const QString &field, ui::PivotArea area)
    {
        ASSERT_TRUE(pivot->header(field)) << "no field " << field.toStdString() << " to drag";
        ASSERT_TRUE(testsupport::dropPivotField(pivot, field, area)) << field.toStdString() << " was refused";
        settle();
        ASSERT_EQ(pivot->field(field)->area, area) << field.toStdString() << " did not land";
    }

    // The committed rows of a query as key → value pairs (the first column
    // the key, the rest joined by "|").
    QMap<QString, QString> keyed(const QString &sql) const
    {
        QMap<QString, QString> out;
        for (const QString &row : rows(sql).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int bar = int(row.indexOf(QLatin1Char('|')));
            out.insert(row.left(bar).trimmed(), row.mid(bar + 1));
        }
        return out;
    }
};

TEST_F(ViewsRoadTest, SalesPivotCountedSavedByCustomerAndExportedAsXlsx)
{
    // Worked from the demo's orders: how many each customer placed, and in
    // which months.
    const QMap<QString, QString> perCustomer =
        keyed(QStringLiteral("select CUSTOMER, count(*) from SALESHEADER group by CUSTOMER"));
    const QString month = QStringLiteral(
        "EXTRACT(YEAR FROM ORDERDATE) || '-' || LPAD(EXTRACT(MONTH FROM ORDERDATE), 2, '0')");
    const QMap<QString, QString> perCustomerMonth = keyed(
        QStringLiteral("select trim(CUSTOMER) || '/' || %1, count(*) from SALESHEADER group by 1").arg(month));
    const QStringList months =
        rows(QStringLiteral("select distinct %1 from SALESHEADER order by 1").arg(month)).split(QLatin1Char(';'));
    ASSERT_GE(perCustomer.size(), 2) << "the demo's orders have too few customers to pivot";
    const QString xlsx = testsupport::scratchDir() + QStringLiteral("/sales-pivot.xlsx");
    QFile::remove(xlsx);

    runView(QStringLiteral("Sales Pivot"), [&](TfrmAnalysis *form) {
        ui::TPivotGrid *pivot = form->PivotGrid;
        EXPECT_TRUE(form->pcPivot->isVisible());
        EXPECT_TRUE(form->PivotBar->isVisible());
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-1-pivot-opened"));

        // Customers down, months across, the order totals as the figures.
        ROAD_STEP(drop(pivot, QStringLiteral("CUSTOMER"), ui::PivotArea::Row));
        ROAD_STEP(drop(pivot, QStringLiteral("ORDERMONTH"), ui::PivotArea::Column));
        ROAD_STEP(drop(pivot, QStringLiteral("TOTAL"), ui::PivotArea::Data));
        ASSERT_EQ(pivot->rowCount(), perCustomer.size() + 1);
        // Every customer's name on one line, nothing cut short: the text
        // fits inside the margins the view leaves on either side of a cell
        // and its grid line.
        QTableWidget *table = pivot->table();
        const int inside = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
            + (table->showGrid() ? 1 : 0);
        for (int r = 0; r < pivot->rowCount(); ++r)
            for (int c = 0; c < pivot->columnCount(); ++c) {
                QTableWidgetItem *item = table->item(r, c);
                ASSERT_NE(item, nullptr);
                EXPECT_LE(QFontMetricsF(item->font()).horizontalAdvance(item->text()), table->columnWidth(c) - inside)
                    << item->text().toStdString() << " does not fit its column";
            }
        // The figures say what they are as soon as they show.
        EXPECT_EQ(pivot->field(QStringLiteral("TOTAL"))->caption, QStringLiteral("TOTAL (Sum)"));
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-2-pivot-arranged"));

        // "Count" of the pop-up opened with a right click on a figure.
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        ASSERT_TRUE(cell.isValid());
        rightClick(table->viewport(), cell.center());
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->pumnuSummary->isVisible(); }, 5000))
            << "no pop-up on the figure";
        ROAD_STEP(clickEntry(form->pumnuSummary, QStringLiteral("Count")));
        settle();
        EXPECT_EQ(pivot->field(QStringLiteral("TOTAL"))->summaryType, ui::SummaryKind::Count);
        EXPECT_EQ(pivot->field(QStringLiteral("TOTAL"))->caption, QStringLiteral("TOTAL (Cnt)"));
        const int last = pivot->columnCount() - 1;
        QMap<QString, QString> counted;
        for (int r = 0; r + 1 < pivot->rowCount(); ++r)
            counted.insert(pivot->cellText(r, 0).trimmed(), pivot->cellText(r, last));
        EXPECT_EQ(counted, perCustomer);
        picture(form, QStringLiteral("views-3-pivot-counted"));

        // "Save" of the pivot bar, the name typed.
        onDialog(QStringLiteral("Save Pivot layout"), [](QWidget *w) {
            auto *ask = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->labelText(), QStringLiteral("Please type a Name"));
            auto *name = ask->findChild<QLineEdit *>();
            ASSERT_NE(name, nullptr);
            type(name, QStringLiteral("By customer"), false);
            picture(ask, QStringLiteral("views-4-save-layout"));
            click(ask, QStringLiteral("OK"));
        });
        QWidget *save = form->PivotBar->widgetForAction(form->action(QStringLiteral("acSavePivot")));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Save Pivot layout")]);
        QStringList restorable;
        for (QAction *a : form->mnuRestore->actions())
            restorable << a->text();
        EXPECT_EQ(restorable, QStringList{QStringLiteral("By customer")});
        EXPECT_TRUE(form->PivotBar->widgetForAction(form->action(QStringLiteral("acRestorePivot")))->isVisible());
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-5-pivot-saved"));

        // Export → "as XLSX", the file named in the save dialog.
        bool asked = false;
        whenModalUp([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                    [&asked, xlsx](QWidget *w) {
                        auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        ASSERT_NE(name, nullptr);
                        asked = true;
                        picture(w, QStringLiteral("views-6-export-xlsx"));
                        // Set whole: typed, the path's completion list
                        // would hold the dialog open.
                        name->setText(xlsx);
                        static_cast<QDialog *>(w)->accept();
                    });
        auto *exportButton = form->StandardBar->findChild<QToolButton *>(QStringLiteral("btnExport"));
        ASSERT_NE(exportButton, nullptr);
        EXPECT_EQ(entryOf(form->mnuExport, QStringLiteral("Mail Merge")), nullptr) << "a pivot offers a mail merge";
        whenMenuUp(form->mnuExport, QStringLiteral("as XLSX"));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        settle();
        EXPECT_TRUE(asked) << "\"as XLSX\" asked for no file";
    });
    if (HasFatalFailure())
        return;

    EXPECT_TRUE(rows(QStringLiteral("select LAYOUTKEY from GRIDLAYOUTS where USERNAME = 'ADMIN'"))
                    .split(QLatin1Char(';'))
                    .contains(QStringLiteral("Sales_PivotPivotGrid=By_customer")));

    // The workbook as the export wrote it: the month headings over one row
    // per customer, each month's count and the customer's total as numbers.
    report::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(xlsx, &error)) << error.toStdString();
    const report::WorkbookSheet &sheet = book.sheet(0);
    ASSERT_EQ(sheet.columnCount(), months.size() + 2);
    for (int m = 0; m < months.size(); ++m)
        EXPECT_EQ(sheet.cellText(0, m + 1), months.at(m));
    QMap<QString, QString> totals;
    for (int r = 1; r < sheet.rowCount(); ++r) {
        const QString customer = sheet.cellText(r, 0).trimmed();
        if (customer.isEmpty() || customer == QLatin1String("Grand Total"))
            continue;
        const report::WorkbookCell *total = sheet.cell(r, months.size() + 1);
        ASSERT_TRUE(total && total->kind == report::CellKind::Number) << customer.toStdString();
        totals.insert(customer, QString::number(total->number));
        for (int m = 0; m < months.size(); ++m) {
            const QString expected = perCustomerMonth.value(customer + QLatin1Char('/') + months.at(m));
            EXPECT_EQ(sheet.cellText(r, m + 1), expected) << customer.toStdString() << ' ' << months.at(m).toStdString();
        }
    }
    EXPECT_EQ(totals, perCustomer);
}

TEST_F(ViewsRoadTest, OrdersByCustomerListsTheOrdersWithTheirLines)
{
    const QString orders = rows(QStringLiteral("select count(*) from SALESHEADER"));
    const QString first = rows(QStringLiteral("select first 1 ORDERNUMBER from SALESHEADER order by CUSTOMER, ORDERNUMBER"));
    const QString lines =
        rows(QStringLiteral("select LINECODE from SALESLINES where ORDERNUMBER = :O order by LINENUMBER"),
             {{QStringLiteral("O"), first}});
    runView(QStringLiteral("Orders by Customer"), [&](TfrmAnalysis *form) {
        EXPECT_TRUE(form->listLevelShown());
        EXPECT_FALSE(form->pcPivot->isVisible());
        EXPECT_FALSE(form->PivotBar->isVisible());
        EXPECT_TRUE(form->GridSearch->isVisible());
        db::DataSet *list = form->listDataSet();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QString::number(list->recordCount()), orders);
        EXPECT_EQ(list->valueAt(0, QStringLiteral("ORDERNUMBER")).toString().trimmed(), first);
        EXPECT_EQ(form->DBView->columnByFieldName(QStringLiteral("ORIGINALTOTALAMOUNT"))->caption(),
                  QStringLiteral("ORIGINALTOTALAMOUNT"));
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-7-orders-by-customer"));

        // The first order opened: its lines below it.
        form->DBView->setRowExpanded(0, true);
        settle();
        db::DataSet *detail = form->detailDataSet();
        ASSERT_NE(detail, nullptr);
        QStringList codes;
        for (int r = 0; r < detail->recordCount(); ++r)
            if (detail->valueAt(r, QStringLiteral("ORDERNUMBER")).toString().trimmed() == first)
                codes << detail->valueAt(r, QStringLiteral("LINECODE")).toString().trimmed();
        EXPECT_EQ(codes.join(QLatin1Char(';')), lines);
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-8-orders-expanded"));
    });
}

TEST_F(ViewsRoadTest, OrderValueByCustomerChartsEachCustomer)
{
    const QStringList customers =
        rows(QStringLiteral("select CUSTOMER from SALESHEADER group by CUSTOMER order by CUSTOMER")).split(QLatin1Char(';'));
    const QStringList values =
        rows(QStringLiteral("select sum(ORIGINALTOTALAMOUNT) from SALESHEADER group by CUSTOMER order by CUSTOMER"))
            .split(QLatin1Char(';'));
    runView(QStringLiteral("Order Value by Customer"), [&](TfrmAnalysis *form) {
        EXPECT_TRUE(form->chartLevelShown());
        ui::TChartView *chart = form->DBChartView;
        EXPECT_TRUE(chart->isVisible());
        EXPECT_EQ(chart->pointLabels(), customers);
        EXPECT_EQ(chart->seriesCaptions(), (QStringList{QStringLiteral("ORDERVALUE"), QStringLiteral("ORDERS")}));
        QStringList charted;
        for (double v : chart->seriesValues(0))
            charted << QString::number(v, 'f', 2);
        QStringList summed;
        for (const QString &v : values)
            summed << QString::number(v.toDouble(), 'f', 2);
        EXPECT_EQ(charted, summed);
        fitsTheScreen(form);
        picture(form, QStringLiteral("views-9-order-value-chart"));
    });
}

} // namespace
