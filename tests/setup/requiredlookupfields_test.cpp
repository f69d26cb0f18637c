// Required fields and lookup fields: the rows supplied with the system kept
// out of reach outside the maker's installation, the column drop-downs of
// the row's table, and the condition cells that follow the condition type.
#include "setuptest.h"

#include "core/screenregistry.h"
#include "platform/settings/settings.h"
#include "setup/customisation/frmlookupfields.h"
#include "setup/customisation/frmrequiredfields.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class CustomisationGridsTest : public setuptest::SetupTest {
protected:
    // Types into a cell whose editor is a line edit or an editable drop-down.
    static void typeInto(ui::TGridDBTableView *view, int row, int column, const QString &text)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QWidget *editor = view->indexWidget(at);
        ASSERT_NE(editor, nullptr);
        QLineEdit *line = qobject_cast<QLineEdit *>(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            line = combo->lineEdit();
            if (!line) {
                // A fixed list: the typed letters choose the item.
                QTest::keyClicks(combo, text);
                ASSERT_EQ(combo->currentText(), text);
                QTest::keyClick(combo, Qt::Key_Return);
                QCoreApplication::processEvents();
                return;
            }
        }
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static bool editable(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->model()->flags(view->model()->index(row, columnOf(view, field))) & Qt::ItemIsEditable;
    }

    static int rowOf(db::DataSet *ds, const QString &field, const QString &value)
    {
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->valueAt(i, field).toString() == value)
                return i;
        return -1;
    }
};

TEST_F(CustomisationGridsTest, SystemRequiredFieldsAreHiddenFirstAndKeptOutOfReach)
{
    for (const char *row : {"('SYSTEM', 'ITEMMASTER', 'ITEMCODE', 'Item')", "('COMPANY', 'CUSTOMERMASTER', 'CUSTOMER', 'Cust')",
                            "('system', 'SUPPLIERMASTER', 'SUPPLIER', 'Supp')"})
        exec(QStringLiteral("insert into SYSTEMREQUIREDFIELDS (REQUIREDTYPE, REQUIREDTABLENAME, REQUIREDFIELDNAME, "
                            "MESSAGEFIELDCAPTION) values ")
             + QLatin1String(row));
    // The company name alone is no maker's installation.
    core::run().CompanyName = QStringLiteral("Varnholt-Tech Limited");
    setup::TfrmRequiredFields f;
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(f.qryMaster_->recordCount(), 2);
    EXPECT_EQ(rowOf(f.qryMaster_, QStringLiteral("REQUIREDTYPE"), QStringLiteral("SYSTEM")), -1);
    f.chbxListStatus->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.qryMaster_->recordCount(), 3);

    const int system = rowOf(f.qryMaster_, QStringLiteral("REQUIREDTYPE"), QStringLiteral("SYSTEM"));
    const int lower = rowOf(f.qryMaster_, QStringLiteral("REQUIREDTYPE"), QStringLiteral("system"));
    EXPECT_FALSE(editable(f.DBView, system, QStringLiteral("MESSAGEFIELDCAPTION")));
    EXPECT_TRUE(editable(f.DBView, lower, QStringLiteral("MESSAGEFIELDCAPTION")));
    for (int row : {system, lower}) {
        f.qryMaster_->moveTo(row);
        f.acDelete->execute();
        EXPECT_EQ(messageTexts().last(), QStringLiteral("You cannot delete System Required Fields"));
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SYSTEMREQUIREDFIELDS")).toInt(), 3);

    // A new row is the company's; another table empties its field name.
    f.acAdd->execute();
    EXPECT_EQ(f.qryMaster_->fieldByName(QStringLiteral("REQUIREDTYPE")).asString(), QStringLiteral("COMPANY"));
    const int added = f.qryMaster_->recNo();
    typeInto(f.DBView, added, columnOf(f.DBView, QStringLiteral("REQUIREDTABLENAME")), QStringLiteral("ITEMMASTER"));
    typeInto(f.DBView, added, columnOf(f.DBView, QStringLiteral("REQUIREDFIELDNAME")), QStringLiteral("ITEMDESCRIPTION"));
    EXPECT_EQ(f.qryMaster_->fieldByName(QStringLiteral("REQUIREDFIELDNAME")).asString(), QStringLiteral("ITEMDESCRIPTION"));
    typeInto(f.DBView, added, columnOf(f.DBView, QStringLiteral("REQUIREDTABLENAME")), QStringLiteral("CUSTOMERMASTER"));
    EXPECT_TRUE(f.qryMaster_->fieldByName(QStringLiteral("REQUIREDFIELDNAME")).isNull());
    f.acCancel->execute();

    // In the maker's installation the system's rows are kept too.
    const QString maker = settings::productKey() + QStringLiteral("\\MakerInstallation");
    settings::writeValue(settings::Hive::LocalMachine, maker, QStringLiteral("1"));
    setup::TfrmRequiredFields makers;
    settings::removeValue(settings::Hive::LocalMachine, maker);
    ASSERT_TRUE(activate(&makers));
    makers.chbxListStatus->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editable(makers.DBView, rowOf(makers.qryMaster_, QStringLiteral("REQUIREDTYPE"), QStringLiteral("SYSTEM")),
                         QStringLiteral("MESSAGEFIELDCAPTION")));
}

TEST_F(CustomisationGridsTest, ConditionCellsFollowTheTypeAndTablesClearTheirFields)
{
    setup::TfrmLookupFields f;
    ASSERT_TRUE(activate(&f));
    // More shipped rows than the list reads at first.
    const int shipped = committed(QStringLiteral("select count(*) from SYSTEMLOOKUPFIELDS")).toInt();
    f.acAdd->execute();
    const int row = f.qryMaster_->recNo();
    EXPECT_EQ(f.qryMaster_->fieldByName(QStringLiteral("CONDITIONALFIELDTYPE")).asString(), QStringLiteral("None"));
    const QStringList conditionCells{QStringLiteral("CONDITIONALFIELDNAME"), QStringLiteral("CONIDTIONALFIXEDFIELD"),
                                     QStringLiteral("CONDITIONALVALUE"), QStringLiteral("LOOKUPCONFIELDNAME")};
    for (const QString &c : conditionCells)
        EXPECT_FALSE(editable(f.DBView, row, c)) << c.toStdString();
    typeInto(f.DBView, row, columnOf(f.DBView, QStringLiteral("CONDITIONALFIELDTYPE")), QStringLiteral("Lookup"));
    EXPECT_EQ(f.qryMaster_->fieldByName(QStringLiteral("CONDITIONALFIELDTYPE")).asString(), QStringLiteral("Lookup"));
    for (const QString &c : conditionCells)
        EXPECT_TRUE(editable(f.DBView, row, c)) << c.toStdString();

    typeInto(f.DBView, row, columnOf(f.DBView, QStringLiteral("BASETABLENAME")), QStringLiteral("ITEMMASTER"));
    for (const char *field : {"BASEFIELDNAME", "CONDITIONALFIELDNAME", "CONIDTIONALFIXEDFIELD"})
        typeInto(f.DBView, row, columnOf(f.DBView, QLatin1String(field)), QStringLiteral("ITEMCODE"));
    typeInto(f.DBView, row, columnOf(f.DBView, QStringLiteral("BASETABLENAME")), QStringLiteral("ITEMSELLPRICES"));
    EXPECT_TRUE(f.qryMaster_->fieldByName(QStringLiteral("BASEFIELDNAME")).isNull());
    EXPECT_TRUE(f.qryMaster_->fieldByName(QStringLiteral("CONDITIONALFIELDNAME")).isNull());
    EXPECT_EQ(f.qryMaster_->fieldByName(QStringLiteral("CONIDTIONALFIXEDFIELD")).asString(), QStringLiteral("ITEMCODE"));
    f.acSave->execute();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SYSTEMLOOKUPFIELDS")).toInt(), shipped + 1);

    // An edit of a shipped rename target carries its replacement columns unchanged.
    exec(QStringLiteral("update SYSTEMLOOKUPFIELDS set MESSAGEFIELDCAPTION='x' where REPLACEMENTCOMBINED='ITEMMASTER-ITEMCODE'"));
    f.qryMaster_->close();
    f.qryMaster_->open();
    // As far down as the row is, as scrolling there reads it.
    f.qryMaster_->fetchAll();
    const int target = rowOf(f.qryMaster_, QStringLiteral("REPLACEMENTCOMBINED"), QStringLiteral("ITEMMASTER-ITEMCODE"));
    ASSERT_GE(target, 0);
    typeInto(f.DBView, target, columnOf(f.DBView, QStringLiteral("MESSAGEFIELDCAPTION")), QStringLiteral("Item"));
    f.acSave->execute();
    EXPECT_EQ(committed(QStringLiteral("select REPLACEMENTLEVEL from SYSTEMLOOKUPFIELDS where "
                                       "REPLACEMENTCOMBINED='ITEMMASTER-ITEMCODE' and MESSAGEFIELDCAPTION='Item'"))
                  .toInt(),
              0);
}

} // namespace
