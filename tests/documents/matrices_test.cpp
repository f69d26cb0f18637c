// The size-and-colour matrix of sales and purchase orders: the grid built
// from a style's axes, every filled cell one line of the order that the
// style row owns, the purchase allocation and amounts of a new line, and the
// total and dates the database keeps for a style row.
#include "documentstest.h"

#include "documents/document.h"
#include "documents/frmbatchmatrices.h"
#include "documents/matrixlines.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using documents::MatrixGrid;
using documents::MatrixOrder;

db::Decimal dec(const char *text)
{
    return db::Decimal::parse(QString::fromLatin1(text));
}

// A stored quantity as typed: "20" for 20.0000.
QString qtyText(const QVariant &value)
{
    QString t = documents::decimalValue(value).toString();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Harbour Marine buys at the standard sell prices (BOLT-M8 0.45, NUT-M8
// 0.12) with GST at 15 %, the company's default tax code. Style BOLTS:
// threads M8 and M10 across, kinds Bolt, Nut and Washer down; M8 Bolt is
// BOLT-M8, M8 Nut and M10 Nut both NUT-M8 in EA, M8 Washer the descriptor
// WASHERS, M10 Bolt and M10 Washer undefined. Style BOXES (for purchases):
// M8 Bolt BOLT-M8 by the BOX, M8 Nut the descriptor WASHERS. Style SETS
// ("XYZ"): the BOLTS axes with finishes Zinc and Black; M8 Bolt Zinc is
// BOLT-M8. Harbour Fasteners sells BOLT-M8 by the box at 18.00.
class MatricesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, "
                             "ROUNDSTYLE = 'Round Standard'"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, "
                             "ANALYSISGROUP, SALESNOTES, PURCHASENOTES) values ('BOLT-M8', 'Steel bolt M8', 'EA', "
                             "0.45, 'HARDWARE', 'Keep dry', 'Boxes of 100')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, "
                             "ANALYSISGROUP) values ('NUT-M8', 'Steel hex nut M8', 'EA', 0.12, 'HARDWARE')"),
              QStringLiteral(
                  "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 100)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "ANALYSISGROUP, STDSELLPRICE, STDBUYPRICE) values ('WASHERS', 'Washers', 'EA', "
                             "'SUNDRY', 2, 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, PURCHASECONVERSION, "
                             "UNITBUYPRICE) values ('BOLT-M8', 'Harbour Fasteners', 'BOX', 100, 18.00)"),
              QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE) values ('THREAD')"),
              QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE) values ('KIND')"),
              QStringLiteral("insert into MATRIXDIMMASTER (MATRIXDIMCODE) values ('FINISH')"),
              dim("THREAD", "M8", 10),
              dim("THREAD", "M10", 20),
              dim("KIND", "Bolt", 10),
              dim("KIND", "Nut", 20),
              dim("KIND", "Washer", 30),
              dim("FINISH", "Zinc", 10),
              dim("FINISH", "Black", 20),
              style("BOLTS", "XY", ""),
              style("BOXES", "XY", ""),
              style("SETS", "XYZ", "FINISH"),
              cell("BOLTS", "M8", "Bolt", "", "Item Code", "BOLT-M8", "EA"),
              cell("BOLTS", "M8", "Nut", "", "Item Code", "NUT-M8", "EA"),
              cell("BOLTS", "M10", "Nut", "", "Item Code", "NUT-M8", "EA"),
              cell("BOLTS", "M8", "Washer", "", "Descriptor Code", "WASHERS", "EA"),
              cell("BOXES", "M8", "Bolt", "", "Item Code", "BOLT-M8", "BOX"),
              cell("BOXES", "M8", "Nut", "", "Descriptor Code", "WASHERS", "EA"),
              cell("SETS", "M8", "Bolt", "Zinc", "Item Code", "BOLT-M8", "EA"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE, REQUIREDDATE) "
                             "values ('SD4', 'Harbour Marine', 'Open', '2026-03-01', '2026-03-10')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS, ORDERDATE, "
                             "REQUIREDDATE, DEFAULTALLOCATIONTYPE) values ('PO1001', 'Harbour Fasteners', 'Open', "
                             "'2026-03-01', '2026-03-10', 'Default')")});
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
    }

    static QString dim(const char *code, const char *value, int sequence)
    {
        return QStringLiteral("insert into MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                              "values ('%1', '%2', %3)")
            .arg(QLatin1String(code), QLatin1String(value))
            .arg(sequence);
    }
    static QString style(const char *name, const char *type, const char *z)
    {
        return QStringLiteral("insert into MATRIXMASTER (MATRIXSTYLE, MATRIXDESCRIPTION, MATRIXTYPE, MATRIXDIMXCODE, "
                              "MATRIXDIMYCODE, MATRIXDIMZCODE) values ('%1', '%1 by thread', '%2', 'THREAD', 'KIND', "
                              "'%3')")
            .arg(QLatin1String(name), QLatin1String(type), QLatin1String(z));
    }
    static QString cell(const char *style, const char *x, const char *y, const char *z, const char *type,
                        const char *code, const char *unit)
    {
        return QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, MATRIXDIMENSIONX, MATRIXDIMENSIONY, "
                              "MATRIXDIMENSIONZ, CODETYPE, LINECODE, LINEUNIT) values ('%1', '%2', '%3', '%4', '%5', "
                              "'%6', '%7')")
            .arg(QLatin1String(style), QLatin1String(x), QLatin1String(y), QLatin1String(z), QLatin1String(type),
                 QLatin1String(code), QLatin1String(unit));
    }

    static MatrixOrder salesOrder()
    {
        MatrixOrder o;
        o.OrderNumber = QStringLiteral("SD4");
        o.PartyCode = QStringLiteral("Harbour Marine");
        o.OrderKind = 1;
        o.RequiredDate = QDate(2026, 3, 10);
        o.ExchangeRate = 1;
        return o;
    }
    static MatrixOrder purchaseOrder()
    {
        MatrixOrder o;
        o.OrderNumber = QStringLiteral("PO1001");
        o.PartyCode = QStringLiteral("Harbour Fasteners");
        o.OrderKind = 2;
        o.RequiredDate = QDate(2026, 3, 10);
        o.ExchangeRate = 1;
        return o;
    }

    // A style row of the order's kind, as the screen posts it.
    qint64 styleRow(const MatrixOrder &o, const char *name, const char *date = "2026-03-10")
    {
        const qint64 id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE")).toLongLong();
        rows(
            {QStringLiteral("insert into %1 (SYSUNIQUEID, ORDERNUMBER, MATRIXSTYLE, MATRIXTYPE, REQUIREDDATE) "
                            "select %2, '%3', MATRIXSTYLE, MATRIXTYPE, '%4' from MATRIXMASTER where MATRIXSTYLE = '%5'")
                 .arg(o.stylesTable())
                 .arg(id)
                 .arg(o.OrderNumber, QLatin1String(date), QLatin1String(name))});
        return id;
    }

    // The grid of a style row as the screen builds it.
    MatrixGrid gridOf(const MatrixOrder &o, const char *name, qint64 id, const QDate &date = QDate(2026, 3, 10))
    {
        refreshReads();
        MatrixGrid g = documents::BuildMatrixGrid(
            QLatin1String(name), core::GetFieldValueByKey(QStringLiteral("MATRIXMASTER"), QStringLiteral("MATRIXTYPE"),
                                                          QLatin1String(name), QStringLiteral("MATRIXSTYLE"), true));
        documents::MarkUndefinedMatrixCells(g);
        documents::LoadMatrixLineQuantities(g, o, date, id);
        documents::ComputeMatrixTotals(g);
        return g;
    }

    // The lines of a style row: code, quantity and X/Y, "|"-joined, in line
    // number order.
    QStringList linesOf(const MatrixOrder &o, qint64 id) const
    {
        QStringList out;
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select LINECODE, ORDERQTY, MATRIXDIMENSIONX, MATRIXDIMENSIONY, REQUIREDDATE from ")
                        + o.linesTable() + QStringLiteral(" where ORDERMATRIXID = :ID order by LINENUMBER"),
                    &read);
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
        while (q.next())
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(db::variantText(q.value(0)), qtyText(q.value(1)), db::variantText(q.value(2)),
                            db::variantText(q.value(3)), q.value(4).toDate().toString(Qt::ISODate));
        read.commit();
        return out;
    }

    // Types into a data cell of the open screen and leaves it with Tab.
    static bool typeCell(documents::TfrmBatchMatrices *f, int row, int column, const QString &text)
    {
        QTableWidget *v = f->MatrixView;
        v->setFocus();
        v->setCurrentCell(row, column);
        v->editItem(v->item(row, column));
        QCoreApplication::processEvents();
        auto *editor = v->viewport()->findChild<QLineEdit *>();
        if (!editor || !editor->isVisible())
            return false;
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            for (const QChar c : text) {
                QTest::keyClicks(editor, QString(c));
                QCoreApplication::processEvents();
            }
        QTest::keyClick(editor, Qt::Key_Tab);
        settle(5);
        return true;
    }
};

// The grid of a two-dimensional style: X values across, Y values down, the
// undefined combinations marked, totals blank until something is typed.
TEST_F(MatricesTest, TheGridFollowsTheStylesAxes)
{
    const MatrixOrder o = salesOrder();
    const MatrixGrid g = gridOf(o, "BOLTS", styleRow(o, "BOLTS"));
    ASSERT_EQ(g.rowCount(), 5);    // X values, three kinds, totals
    ASSERT_EQ(g.columnCount(), 4); // Y label, two threads, totals
    EXPECT_EQ(g.Cells[0], (QStringList{QString(), QStringLiteral("M8"), QStringLiteral("M10"), QString()}));
    EXPECT_EQ(g.Cells[1], (QStringList{QStringLiteral("Bolt"), QString(), QStringLiteral("----"), QString()}));
    EXPECT_EQ(g.Cells[2], (QStringList{QStringLiteral("Nut"), QString(), QString(), QString()}));
    EXPECT_EQ(g.Cells[3], (QStringList{QStringLiteral("Washer"), QString(), QStringLiteral("----"), QString()}));
    EXPECT_EQ(g.Cells[4], QStringList(4));
    EXPECT_TRUE(documents::IsMatrixCellEditable(g, 1, 1));
    EXPECT_FALSE(documents::IsMatrixCellEditable(g, 1, 2));
    for (const auto &[r, c] : {std::pair{0, 1}, {1, 0}, {1, 3}, {4, 1}})
        EXPECT_FALSE(documents::IsMatrixCellEditable(g, r, c)) << r << "," << c;
    // A style without a master row, and one whose X axis has no values.
    EXPECT_EQ(documents::BuildMatrixGrid(QStringLiteral("NONE"), QString()).rowCount(), 0);
    exec(QStringLiteral("update MATRIXMASTER set MATRIXDIMXCODE = 'EMPTY' where MATRIXSTYLE = 'BOXES'"));
    refreshReads();
    EXPECT_EQ(documents::BuildMatrixGrid(QStringLiteral("BOXES"), QStringLiteral("XY")).rowCount(), 0);
}

// A three-dimensional style: one row per kind and finish, the kind repeated
// on each finish row, the finish column never editable.
TEST_F(MatricesTest, AThreeDimensionalStyleHasARowPerKindAndFinish)
{
    const MatrixOrder o = salesOrder();
    const qint64 id = styleRow(o, "SETS");
    MatrixGrid g = gridOf(o, "SETS", id);
    ASSERT_EQ(g.rowCount(), 8);    // X values, 3 kinds x 2 finishes, totals
    ASSERT_EQ(g.columnCount(), 5); // kind, finish, two threads, totals
    EXPECT_EQ(g.Cells[0], (QStringList{QString(), QString(), QStringLiteral("M8"), QStringLiteral("M10"), QString()}));
    EXPECT_EQ(g.Cells[1].mid(0, 4),
              (QStringList{QStringLiteral("Bolt"), QStringLiteral("Zinc"), QString(), QStringLiteral("----")}));
    EXPECT_EQ(g.Cells[2].mid(0, 4), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Black"),
                                                 QStringLiteral("----"), QStringLiteral("----")}));
    EXPECT_EQ(g.Cells[3].mid(0, 2), (QStringList{QStringLiteral("Nut"), QStringLiteral("Zinc")}));
    for (int r = 1; r < 7; ++r)
        EXPECT_FALSE(documents::IsMatrixCellEditable(g, r, 1)) << r;
    EXPECT_TRUE(documents::IsMatrixCellEditable(g, 1, 2));

    // The cell writes its finish with it and is read back onto its row.
    g.setCell(1, 2, QStringLiteral("5"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(committed(QStringLiteral("select MATRIXDIMENSIONZ from SALESLINES where ORDERMATRIXID = %1").arg(id))
                  .toString(),
              QStringLiteral("Zinc"));
    EXPECT_EQ(gridOf(o, "SETS", id).cell(1, 2), QStringLiteral("5"));
}

// The road of one style row: every filled cell is its own line, written
// again on every change; a cleared cell goes to 0; the row's total is what
// the database keeps.
TEST_F(MatricesTest, EveryFilledCellIsOneLineOfTheStyleRow)
{
    const MatrixOrder o = salesOrder();
    const qint64 id = styleRow(o, "BOLTS");
    MatrixGrid g = gridOf(o, "BOLTS", id);
    g.setCell(2, 1, QStringLiteral("20")); // Nut x M8
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id), QStringList{QStringLiteral("NUT-M8 20 M8/Nut 2026-03-10")});
    // Priced by the engine at the standard price, GST 15 %, not overridden.
    const QString line = QStringLiteral("select %1 from SALESLINES where ORDERMATRIXID = %2 and LINECODE = 'NUT-M8'");
    const auto value = [&](const char *column) {
        return documents::decimalValue(committed(line.arg(QLatin1String(column)).arg(id)));
    };
    EXPECT_EQ(value("ORDERUNITPRICE"), dec("0.12"));
    EXPECT_EQ(value("CUSTOMERUNITPRICE"), dec("0.12"));
    EXPECT_EQ(value("CALCULATEDUNITPRICE"), dec("0.12"));
    EXPECT_EQ(value("EXTENDEDNETTPRICE"), dec("2.40"));
    EXPECT_EQ(value("EXTENDEDTAX"), dec("0.36"));
    EXPECT_EQ(value("EXTENDEDTOTALPRICE"), dec("2.76"));
    EXPECT_EQ(committed(line.arg(QStringLiteral("PRICEOVERRIDE")).arg(id)).toInt(), 0);
    EXPECT_EQ(committed(line.arg(QStringLiteral("TAXCODE")).arg(id)).toString(), QStringLiteral("GST"));
    EXPECT_EQ(committed(line.arg(QStringLiteral("LINESTATUS")).arg(id)).toString(), QStringLiteral("Open"));
    EXPECT_EQ(committed(line.arg(QStringLiteral("ANALYSISCODE")).arg(id)).toString(), QStringLiteral("HARDWARE"));
    EXPECT_EQ(documents::decimalValue(
                  committed(QStringLiteral("select MATRIXQTY from SALESMATRIXSTYLES where SYSUNIQUEID = %1").arg(id))),
              dec("20"));

    // A second cell: both are written again, the totals cover both.
    g.setCell(1, 1, QStringLiteral("10"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id), (QStringList{QStringLiteral("NUT-M8 20 M8/Nut 2026-03-10"),
                                           QStringLiteral("BOLT-M8 10 M8/Bolt 2026-03-10")}));
    g = gridOf(o, "BOLTS", id);
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("30"));
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("10"));
    EXPECT_EQ(g.cell(4, 3), QString());
    EXPECT_EQ(committed(QStringLiteral("select LINENOTES from SALESLINES where ORDERMATRIXID = %1 "
                                       "and LINECODE = 'BOLT-M8'")
                            .arg(id))
                  .toString(),
              QStringLiteral("Keep dry"));

    // Two cells naming NUT-M8 in EA keep a line each.
    g.setCell(2, 1, QStringLiteral("4"));
    g.setCell(2, 2, QStringLiteral("6"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id), (QStringList{QStringLiteral("NUT-M8 4 M8/Nut 2026-03-10"),
                                           QStringLiteral("BOLT-M8 10 M8/Bolt 2026-03-10"),
                                           QStringLiteral("NUT-M8 6 M10/Nut 2026-03-10")}));

    // A cleared cell sets its line to 0, and the grid shows 0 again.
    g.setCell(1, 1, QString());
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id).value(1), QStringLiteral("BOLT-M8 0 M8/Bolt 2026-03-10"));
    EXPECT_EQ(gridOf(o, "BOLTS", id).cell(1, 1), QStringLiteral("0"));
    EXPECT_EQ(documents::decimalValue(
                  committed(QStringLiteral("select MATRIXQTY from SALESMATRIXSTYLES where SYSUNIQUEID = %1").arg(id))),
              dec("10"));

    // 0 typed into an empty defined cell adds a line of 0.
    g.setCell(3, 1, QStringLiteral("0"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id).value(3), QStringLiteral("WASHERS 0 M8/Washer 2026-03-10"));

    // A line deleted on the order leaves the total.
    exec(QStringLiteral("delete from SALESLINES where ORDERMATRIXID = %1 and MATRIXDIMENSIONX = 'M10'").arg(id));
    EXPECT_EQ(documents::decimalValue(
                  committed(QStringLiteral("select MATRIXQTY from SALESMATRIXSTYLES where SYSUNIQUEID = %1").arg(id))),
              dec("4"));
}

// One update is all the cells or none: a cell that is not a number leaves
// the order as it was, the cells before it included.
TEST_F(MatricesTest, AnUpdateWithATextThatIsNoNumberWritesNothing)
{
    const MatrixOrder o = salesOrder();
    const qint64 id = styleRow(o, "BOLTS");
    MatrixGrid g = gridOf(o, "BOLTS", id);
    g.setCell(1, 1, QStringLiteral("10"));
    g.setCell(2, 1, QStringLiteral("abc"));
    EXPECT_THROW(documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id), db::UsageError);
    EXPECT_TRUE(linesOf(o, id).isEmpty());
    // The totals count only the numbers.
    documents::ComputeMatrixTotals(g);
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("10"));
}

// A line carrying a combination the style does not define shows its
// quantity in place of the marker, and writing the grid leaves it alone.
TEST_F(MatricesTest, ALineOfAnUndefinedCombinationIsShownButNotWritten)
{
    const MatrixOrder o = salesOrder();
    const qint64 id = styleRow(o, "BOLTS");
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, LINEUNIT, "
                        "ORDERQTY, REQUIREDDATE, ORDERMATRIXID, MATRIXDIMENSIONX, MATRIXDIMENSIONY) values ('SD4', 10, "
                        "'Open', 'Item Code', 'BOLT-M8', 'EA', 7, '2026-03-10', %1, 'M10', 'Bolt')")
             .arg(id));
    MatrixGrid g = gridOf(o, "BOLTS", id);
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("7"));
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("7"));
    g.setCell(1, 2, QStringLiteral("9"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(linesOf(o, id), QStringList{QStringLiteral("BOLT-M8 7 M10/Bolt 2026-03-10")});
}

// Each style row owns its lines: two rows of one style with other dates
// have their own grids; moving a row's date takes its lines with it.
TEST_F(MatricesTest, AStyleRowsDateCarriesItsLines)
{
    const MatrixOrder o = salesOrder();
    const qint64 tenth = styleRow(o, "BOLTS");
    const qint64 twentieth = styleRow(o, "BOLTS", "2026-03-20");
    MatrixGrid g = gridOf(o, "BOLTS", tenth);
    g.setCell(1, 1, QStringLiteral("10"));
    documents::UpdateOrderFromMatrix(g, o, QDate(2026, 3, 10), tenth);
    MatrixGrid h = gridOf(o, "BOLTS", twentieth, QDate(2026, 3, 20));
    EXPECT_EQ(h.cell(1, 1), QString());
    h.setCell(1, 1, QStringLiteral("3"));
    documents::UpdateOrderFromMatrix(h, o, QDate(2026, 3, 20), twentieth);
    EXPECT_EQ(linesOf(o, tenth), QStringList{QStringLiteral("BOLT-M8 10 M8/Bolt 2026-03-10")});
    EXPECT_EQ(linesOf(o, twentieth), QStringList{QStringLiteral("BOLT-M8 3 M8/Bolt 2026-03-20")});

    // The first row moves to the 25th: its line goes along, and the next
    // edit rewrites it instead of adding another.
    exec(QStringLiteral("update SALESMATRIXSTYLES set REQUIREDDATE = '2026-03-25' where SYSUNIQUEID = %1").arg(tenth));
    EXPECT_EQ(linesOf(o, tenth), QStringList{QStringLiteral("BOLT-M8 10 M8/Bolt 2026-03-25")});
    MatrixGrid moved = gridOf(o, "BOLTS", tenth, QDate(2026, 3, 25));
    EXPECT_EQ(moved.cell(1, 1), QStringLiteral("10"));
    moved.setCell(1, 1, QStringLiteral("12"));
    documents::UpdateOrderFromMatrix(moved, o, QDate(2026, 3, 25), tenth);
    EXPECT_EQ(linesOf(o, tenth), QStringList{QStringLiteral("BOLT-M8 12 M8/Bolt 2026-03-25")});
    EXPECT_EQ(linesOf(o, twentieth), QStringList{QStringLiteral("BOLT-M8 3 M8/Bolt 2026-03-20")});

    // Deleting a row deletes its properties; its lines stay on the order.
    exec(QStringLiteral("insert into SALESMATRIXPROPERTIES (HEADERSYSUNIQUEID, PROPERTYNAME, PROPERTYVALUE) "
                        "values (%1, 'Finish', 'Galvanised')")
             .arg(tenth));
    exec(QStringLiteral("delete from SALESMATRIXSTYLES where SYSUNIQUEID = %1").arg(tenth));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESMATRIXPROPERTIES")).toInt(), 0);
    EXPECT_EQ(linesOf(o, tenth).size(), 1);
}

// A new purchase line's allocation from the header's default, by code type.
TEST_F(MatricesTest, APurchaseLineIsAllocatedByTheHeadersDefault)
{
    struct Case {
        const char *type, *reference, *codeType;
        QVariant wantType, wantReference;
    };
    const QVariant null;
    const QString empty;
    const Case cases[] = {
        {"Default", "", "Item Code", QStringLiteral("Inventory"), null},
        {"Default", "", "Descriptor Code", QStringLiteral("Cost Centre"), null},
        {"Default", "", "Kitset Code", QStringLiteral("Cost Centre"), null},
        {"Cost Centre", "OPS", "Item Code", QStringLiteral("Inventory"), empty},
        {"Cost Centre", "OPS", "Descriptor Code", QStringLiteral("Cost Centre"), QStringLiteral("OPS")},
        {"Cost Centre", "OPS", "Kitset Code", empty, empty},
        {"Cost Centre", "OPS", "Catalogue Code", QStringLiteral("Cost Centre"), QStringLiteral("OPS")},
        {"Assembly Order", "AO7", "Item Code", QStringLiteral("Assembly Order"), QStringLiteral("AO7")},
        {"", "", "Descriptor Code", empty, empty},
    };
    for (const Case &c : cases) {
        const documents::MatrixAllocation a = documents::MatrixPurchaseAllocation(
            QLatin1String(c.type), QLatin1String(c.reference), QLatin1String(c.codeType));
        EXPECT_EQ(a.Type, c.wantType) << c.type << " " << c.codeType;
        EXPECT_EQ(a.Reference.isNull(), c.wantReference.isNull()) << c.type << " " << c.codeType;
        EXPECT_EQ(a.Reference.toString(), c.wantReference.toString()) << c.type << " " << c.codeType;
    }

    // As written: under "Cost Centre" OPS an item line and a descriptor line.
    exec(QStringLiteral("update PURCHASEHEADER set DEFAULTALLOCATIONTYPE = 'Cost Centre', DEFAULTALLOCATIONREF = 'OPS' "
                        "where ORDERNUMBER = 'PO1001'"));
    const MatrixOrder o = purchaseOrder();
    const qint64 id = styleRow(o, "BOXES");
    MatrixGrid g = gridOf(o, "BOXES", id);
    g.setCell(1, 1, QStringLiteral("2"));
    g.setCell(2, 1, QStringLiteral("1"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    const QString sql = QStringLiteral("select coalesce(ALLOCATIONTYPE, '<null>') || '|' || "
                                       "coalesce(ALLOCATIONREFERENCE, '<null>') from PURCHASELINES "
                                       "where ORDERMATRIXID = %1 and LINECODE = '%2'");
    EXPECT_EQ(committed(sql.arg(id).arg(QStringLiteral("BOLT-M8"))).toString(), QStringLiteral("Inventory|"));
    EXPECT_EQ(committed(sql.arg(id).arg(QStringLiteral("WASHERS"))).toString(), QStringLiteral("Cost Centre|OPS"));
}

// A purchase line's price is the supplier's buy price, its tax by the tax
// code's rate unrounded; an unknown tax code taxes nothing; an update
// touches only quantity, dimensions, tax and prices.
TEST_F(MatricesTest, APurchaseLineIsPricedAtTheBuyPrice)
{
    const MatrixOrder o = purchaseOrder();
    const qint64 id = styleRow(o, "BOXES");
    MatrixGrid g = gridOf(o, "BOXES", id);
    g.setCell(1, 1, QStringLiteral("2"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    const QString line =
        QStringLiteral("select %1 from PURCHASELINES where ORDERMATRIXID = %2 and LINECODE = 'BOLT-M8'");
    const auto value = [&](const char *column) {
        return documents::decimalValue(committed(line.arg(QLatin1String(column)).arg(id)));
    };
    EXPECT_EQ(value("ORDERUNITPRICE"), dec("18.00"));
    EXPECT_EQ(value("ORDERUNITTAX"), dec("2.70"));
    EXPECT_EQ(value("EXTENDEDORDERTAX"), dec("5.40"));
    EXPECT_EQ(value("EXTENDEDORDERPRICE"), dec("41.40"));
    EXPECT_EQ(committed(line.arg(QStringLiteral("ALLOCATIONTYPE")).arg(id)).toString(), QStringLiteral("Inventory"));
    EXPECT_TRUE(committed(line.arg(QStringLiteral("ALLOCATIONREFERENCE")).arg(id)).isNull());
    EXPECT_EQ(committed(line.arg(QStringLiteral("LINENOTES")).arg(id)).toString(), QStringLiteral("Boxes of 100"));

    // Edited on the order screen meanwhile: description, notes, number.
    exec(QStringLiteral("update PURCHASELINES set LINEDESCRIPTION = 'Bolts, boxed', LINENOTES = 'Call first', "
                        "LINENUMBER = 90 where ORDERMATRIXID = %1")
             .arg(id));
    // The tax code now has no rate row: no tax.
    setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("NOPE"));
    g.setCell(1, 1, QStringLiteral("3"));
    documents::UpdateOrderFromMatrix(g, o, o.RequiredDate, id);
    EXPECT_EQ(committed(QStringLiteral("select LINEDESCRIPTION || '|' || LINENOTES || '|' || LINENUMBER || '|' || "
                                       "cast(ORDERQTY as integer) from PURCHASELINES where ORDERMATRIXID = %1")
                            .arg(id))
                  .toString(),
              QStringLiteral("Bolts, boxed|Call first|90|3"));
    EXPECT_EQ(value("ORDERUNITTAX"), dec("0"));
    EXPECT_EQ(value("EXTENDEDORDERTAX"), dec("0"));
    EXPECT_EQ(value("EXTENDEDORDERPRICE"), dec("54.00"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES where ORDERMATRIXID = %1").arg(id)).toInt(),
              1);
}

// The screen on SD4: a style row added and chosen, quantities typed into
// the grid become lines as the user leaves each cell; text that is no
// number is refused in the cell; the style of a saved row cannot change.
TEST_F(MatricesTest, TheScreenWritesTheOrderAsCellsAreTyped)
{
    // The style's pictures: one that loads, then one that does not.
    const QString app = core::run().AppPath;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(app + QStringLiteral("bolts.png")));
    QFile broken(app + QStringLiteral("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    rows({QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, IMAGEFILE, SYSUNIQUEID) values "
                         "('Bolts', 'Matrix', 'BOLTS', '{AppPath}bolts.png', gen_id(SYSUNIQUEID, 1))"),
          QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, IMAGEFILE, SYSUNIQUEID) values "
                         "('Broken', 'Matrix', 'BOLTS', '{AppPath}broken.png', gen_id(SYSUNIQUEID, 1))")});
    bool ran = false;
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<documents::TfrmBatchMatrices *>(modal);
        ASSERT_NE(f, nullptr);
        ran = true;
        // Nothing may escape into the event loop that runs the dialog.
        try {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Entry - Matrices"));
            EXPECT_GE(f->minimumWidth(), 650);
            EXPECT_FALSE(f->acSave->isEnabled());
            EXPECT_FALSE(f->acDelete->isEnabled());
            f->acAdd->trigger();
            settle(3);
            ASSERT_EQ(f->list()->state(), db::DataSetState::Insert);
            EXPECT_TRUE(f->acSave->isEnabled());
            EXPECT_EQ(f->list()->fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate(), QDate(2026, 3, 10));
            f->list()->fieldByName(QStringLiteral("MATRIXSTYLE")).setValue(QStringLiteral("BOLTS"));
            settle(3);
            EXPECT_EQ(f->list()->fieldByName(QStringLiteral("MATRIXDESCRIPTION")).asString(),
                      QStringLiteral("BOLTS by thread"));
            ASSERT_EQ(f->MatrixView->rowCount(), 5);
            EXPECT_TRUE(f->gbImage->isVisibleTo(f));
            EXPECT_EQ(f->gbImage->title(), QStringLiteral("Matrix Style Image"));
            EXPECT_TRUE(f->btnImageNext->isVisibleTo(f));
            EXPECT_FALSE(f->imgStyle->pixmap().isNull());
            f->btnImageNext->click();
            EXPECT_FALSE(f->gbImage->isVisibleTo(f));
            EXPECT_EQ(f->MatrixView->item(1, 2)->text(), QStringLiteral("----"));
            EXPECT_FALSE(typeCell(f, 1, 2, QStringLiteral("5")));

            ASSERT_TRUE(typeCell(f, 2, 1, QStringLiteral("20")));
            const qint64 id = f->list()->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
            EXPECT_NE(id, 0);
            EXPECT_EQ(linesOf(f->order(), id), QStringList{QStringLiteral("NUT-M8 20 M8/Nut 2026-03-10")});
            EXPECT_EQ(documents::decimalValue(f->list()->fieldByName(QStringLiteral("MATRIXQTY")).value()), dec("20"));
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Entry - Matrices"));
            ASSERT_TRUE(typeCell(f, 1, 1, QStringLiteral("10")));
            EXPECT_EQ(linesOf(f->order(), id).size(), 2);
            EXPECT_EQ(f->MatrixView->item(4, 1)->text(), QStringLiteral("30"));
            EXPECT_EQ(f->MatrixView->item(2, 3)->text(), QStringLiteral("20"));

            ui::clearShownMessages();
            ASSERT_TRUE(typeCell(f, 3, 1, QStringLiteral("abc")));
            EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("is not a valid number")))
                << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(f->MatrixView->item(3, 1)->text(), QString());
            EXPECT_EQ(linesOf(f->order(), id).size(), 2);

            // The cell's information: code, description, price and stock.
            f->MatrixView->setCurrentCell(2, 1);
            settle(3);
            EXPECT_TRUE(
                f->mnuInfo->text().startsWith(QStringLiteral("Item Code: NUT-M8    Steel hex nut M8    Price: ")))
                << f->mnuInfo->text().toStdString();
            EXPECT_TRUE(f->mnuInfo->text().contains(QStringLiteral("    UOM: EA    Qty On-Hand: ")));

            // The saved row's style is no longer chosen in the grid.
            EXPECT_EQ(f->list()->state(), db::DataSetState::Browse);
            ui::TGridColumn::CellStyle cellStyle;
            f->MatrixStyleGrid->columnByFieldName(QStringLiteral("MATRIXSTYLE"))->cellStyle(0, cellStyle);
            EXPECT_TRUE(cellStyle.readOnly);

            // The row's date moved and the list left: the lines go along.
            f->MatrixStyleGrid->setFocus();
            f->list()->edit();
            f->list()->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(QDate(2026, 3, 20));
            f->MatrixView->setFocus();
            settle(3);
            EXPECT_EQ(f->list()->state(), db::DataSetState::Browse);
            EXPECT_EQ(linesOf(f->order(), id), (QStringList{QStringLiteral("NUT-M8 20 M8/Nut 2026-03-20"),
                                                            QStringLiteral("BOLT-M8 10 M8/Bolt 2026-03-20")}));

            // Properties of the row, and the bar naming it.
            f->pcUpper->setCurrentWidget(f->tsProperties);
            settle(3);
            EXPECT_EQ(f->mnuRecordInfo->text(),
                      QStringLiteral("Style: BOLTS    BOLTS by thread    Required Date: ")
                          + f->list()->fieldByName(QStringLiteral("REQUIREDDATE")).asString());
            f->acAdd->trigger();
            f->properties()->fieldByName(QStringLiteral("PROPERTYNAME")).setValue(QStringLiteral("Finish"));
            f->properties()->fieldByName(QStringLiteral("PROPERTYVALUE")).setValue(QStringLiteral("Galvanised"));
            f->acSave->trigger();
            settle(3);
            EXPECT_EQ(committed(QStringLiteral("select PROPERTYVALUE from SALESMATRIXPROPERTIES where "
                                               "HEADERSYSUNIQUEID = %1")
                                    .arg(id))
                          .toString(),
                      QStringLiteral("Galvanised"));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        f->btnClose->click();
    });
    EXPECT_TRUE(documents::ShowBatchMatrices(QStringLiteral("SD4"), QStringLiteral("Harbour Marine"), 1,
                                             QDate(2026, 3, 10), QString(), db::Decimal(1)));
    EXPECT_TRUE(ran);
    EXPECT_EQ(documents::frmBatchMatrices(), nullptr);
}

} // namespace
