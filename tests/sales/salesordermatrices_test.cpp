// The sales order's way into its size-and-colour matrices: "Matrices" on
// the Lines page opens them on the order, the lines they wrote are read
// again on the last line, and a double click on a matrix line opens them
// too.
#include "../documents/linestest.h"

#include "core/screenregistry.h"
#include "documents/frmbatchmatrices.h"
#include "platform/db/dataset.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using sales::TfrmSalesOrders;

// Style BOLTS: thread M8 across, kinds Bolt and Nut down, BOLT-M8 and
// NUT-M8 in EA (Harbour Marine buys BOLT-M8 at 36, VAT20).
class SalesOrderMatricesTest : public linestest::LinesTest {
protected:
    // The base fixture comes first, then each dimension before its values and the style before its
    // cells. The two values across and down make two cells, M8/Bolt and M8/Nut, and each cell
    // names the item code and unit that a quantity typed there orders.
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE) values ('THREAD')"),
              QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE) values ('KIND')"),
              QStringLiteral("insert into MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                             "values ('THREAD', 'M8', 10)"),
              QStringLiteral("insert into MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                             "values ('KIND', 'Bolt', 10)"),
              QStringLiteral("insert into MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                             "values ('KIND', 'Nut', 20)"),
              QStringLiteral("insert into MATRIXMASTER (MATRIXSTYLE, MATRIXDESCRIPTION, MATRIXTYPE, MATRIXDIMXCODE, "
                             "MATRIXDIMYCODE) values ('BOLTS', 'Bolts and nuts', 'XY', 'THREAD', 'KIND')"),
              QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, MATRIXDIMENSIONX, MATRIXDIMENSIONY, CODETYPE, "
                             "LINECODE, LINEUNIT) values ('BOLTS', 'M8', 'Bolt', 'Item Code', 'BOLT-M8', 'EA')"),
              QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, MATRIXDIMENSIONX, MATRIXDIMENSIONY, CODETYPE, "
                             "LINECODE, LINEUNIT) values ('BOLTS', 'M8', 'Nut', 'Item Code', 'NUT-M8', 'EA')")});
    }

    // Opens the order through the registered routine, picks the visible form from the top-level
    // windows and turns to its Lines page. Returns null when no form is shown.
    TfrmSalesOrders *openLines(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }
};

TEST_F(SalesOrderMatricesTest, MatricesWriteTheOrderAndTheLinesAreReadAgain)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    ASSERT_TRUE(f->Lines->mnuBatchMatrices);
    EXPECT_EQ(f->Lines->mnuBatchMatrices->text(), QStringLiteral("Matrices"));

    // Filled inside the dialog's callback and checked after it has closed, so it is declared out
    // here.
    documents::MatrixOrder seen;
    // Has to be set up before the click, because the modal dialog holds up the click until the
    // callback closes it.
    whenModal([&](QWidget *modal) {
        auto *m = qobject_cast<documents::TfrmBatchMatrices *>(modal);
        ASSERT_NE(m, nullptr);
        seen = m->order();
        // A matrix is added first and then given its style; the grid has its rows only once the
        // style is known.
        m->acAdd->trigger();
        settle(3);
        m->list()->fieldByName(QStringLiteral("MATRIXSTYLE")).setValue(QStringLiteral("BOLTS"));
        settle(3);
        QTableWidget *v = m->MatrixView;
        ASSERT_EQ(v->rowCount(), 4);
        v->setFocus();
        v->setCurrentCell(1, 1);
        // Opening the cell creates a line edit inside the table's viewport. Events are processed
        // first so that the search below finds it.
        v->editItem(v->item(1, 1));
        QCoreApplication::processEvents();
        auto *editor = v->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, QStringLiteral("4"));
        // Tab ends the edit and hands the 4 to the matrix. No save is pressed before the dialog is
        // closed, yet the order line must exist afterwards.
        QTest::keyClick(editor, Qt::Key_Tab);
        settle(5);
        EXPECT_EQ(v->item(1, 1)->text(), QStringLiteral("4"));
        m->btnClose->click();
    });
    f->Lines->mnuBatchMatrices->click();
    settle();
    EXPECT_EQ(seen.OrderNumber, QStringLiteral("SO2"));
    EXPECT_EQ(seen.PartyCode, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(seen.OrderKind, 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The order's lines as stored, the new one focused.
    db::SqlDataSet &l = *f->qryDetailLines_;
    // SO2 had no stored lines, so one row means that the single filled cell became a line and the
    // empty Nut cell did not.
    EXPECT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("ORDERQTY")).value()), linestest::d("4"));
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("ORDERUNITPRICE")).value()), linestest::d("36"));
    // 4 x 36 = 144: the line made from the matrix is priced for the customer like a typed one.
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("EXTENDEDNETTPRICE")).value()), linestest::d("144"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("MATRIXDIMENSIONY")).asString(), QStringLiteral("Bolt"));

    // A double click on the matrix line opens the matrices again; typed
    // once more, the cell rewrites its line instead of adding one.
    bool again = false;
    whenModal([&](QWidget *modal) {
        auto *m = qobject_cast<documents::TfrmBatchMatrices *>(modal);
        ASSERT_NE(m, nullptr);
        again = true;
        settle(3);
        QTableWidget *v = m->MatrixView;
        // The 4 must come back from the stored line, which shows that the dialog was opened on the
        // existing matrix and not on a new one.
        EXPECT_EQ(v->item(1, 1)->text(), QStringLiteral("4"));
        v->setFocus();
        v->setCurrentCell(1, 1);
        v->editItem(v->item(1, 1));
        QCoreApplication::processEvents();
        auto *editor = v->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        // The old 4 is selected so that the 6 replaces it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("6"));
        QTest::keyClick(editor, Qt::Key_Tab);
        settle(5);
        m->btnClose->click();
    });
    // The double click is meant for a line that belongs to a matrix, so the link is asserted
    // before the handler is called on the current line.
    ASSERT_FALSE(l.fieldByName(QStringLiteral("ORDERMATRIXID")).isNull());
    f->Lines->DBViewLinesDblClick();
    settle();
    EXPECT_TRUE(again);
    // SO2 has no required date: the line is still found by its cell.
    EXPECT_EQ(committed(QStringLiteral("select count(*) || '|' || cast(max(ORDERQTY) as integer) from SALESLINES "
                                       "where ORDERNUMBER = 'SO2'"))
                  .toString(),
              QStringLiteral("1|6"));
    f->close();
    settle();
}

} // namespace
