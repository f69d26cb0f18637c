// Per-user list configuration: the stored fields, captions and order make
// the columns of a configurable list when its screen is prepared; a stored
// configuration the list's table does not accept is reported, deleted and
// the designed list shown; keys, column editors and the resets.
#include "listscreen.h"

#include "common/listconfiguration.h"
#include "core/valuelists.h"

namespace {

using namespace listtest;

// Writes rows into LISTCONFIGURATION, opens the test list screen and checks which select fields,
// captions, columns and sort order come out. A row has to be stored before ShowTestItems, because
// the configuration is applied while the screen is being prepared, and closeScreens(false) comes
// before the next opening so that the list is prepared anew. Rows are found by list key and by
// core::run().CurrentUserName, so the helpers here default to ADMIN. The last tests leave most of
// the screen out and call the key, editor and reset functions directly.
class ListConfigurationTest : public ListScreenTest {
protected:
    // A null QString is stored as SQL NULL, while an empty but non-null one is stored as empty
    // text. Callers choose between the two: QString() leaves the column unset,
    // QString::fromLatin1("") does not.
    void storeConfiguration(const QString &key, const QString &fields, const QString &order,
                            const QString &user = QStringLiteral("ADMIN"))
    {
        exec(QStringLiteral("insert into LISTCONFIGURATION (USERNAME, GRIDKEY, FIELDINFORMATION, ORDERINFORMATION) "
                            "values (:U, :K, :F, :O)"),
             {{QStringLiteral("U"), user},
              {QStringLiteral("K"), key},
              {QStringLiteral("F"), fields.isNull() ? QVariant() : QVariant(fields)},
              {QStringLiteral("O"), order.isNull() ? QVariant() : QVariant(order)}});
    }

    // Counts the user's rows over all keys, so two configured lists give 2.
    int configurationRows(const QString &user = QStringLiteral("ADMIN")) const
    {
        return committed(QStringLiteral("select count(*) from LISTCONFIGURATION where USERNAME='%1'").arg(user)).toInt();
    }

    // Gives one "FIELD=Caption" entry per column in display order, so a single comparison checks
    // field, caption and position together.
    static QStringList captions(ui::TGridView *view)
    {
        QStringList out;
        for (ui::TGridColumn *c : view->orderedColumns())
            out << c->fieldName() + QLatin1Char('=') + c->caption();
        return out;
    }

    // The screen name followed by the view name, frmTestItems + DBView. A row stored under another
    // key would not be picked up by the test screen.
    const QString key = QStringLiteral("frmTestItemsDBView");
};

TEST_F(ListConfigurationTest, TheUsersFieldsCaptionsAndOrderMakeTheList)
{
    // No row: the list as designed (here: columns from the dataset).
    TfrmTestItems *plain = ShowTestItems(common::kUserConfiguredListTag);
    EXPECT_EQ(plain->DBView->columnCount(), 0);
    // Five commas mean six selected fields, the designed list untouched.
    EXPECT_EQ(plain->qryMaster_->fieldsClause.count(QLatin1Char(',')), 5);
    closeScreens(false);

    // Each entry is a field name, its caption and optional further settings, separated by
    // semicolons. The lower-case itemunit is there to show that names are upper-cased on the way
    // into the statement.
    storeConfiguration(key,
                       core::BuildCommaText({QStringLiteral("ITEMDESCRIPTION;Item Name;w=200"),
                                               QStringLiteral("ITEMCODE;Code"), QStringLiteral("itemunit;Unit of Sale")}),
                       QStringLiteral("ITEMDESCRIPTION DESC, itemcode"));
    TfrmTestItems *f = ShowTestItems(common::kUserConfiguredListTag);
    db::SqlDataSet *ds = f->qryMaster_;
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->fieldsClause, QStringLiteral("ITEMDESCRIPTION,ITEMCODE,ITEMUNIT,SYSUNIQUEID"));
    // Each name is upper-cased and quoted on its own and the direction stays outside the quotes:
    // "ITEMDESCRIPTION DESC, itemcode" becomes "ITEMDESCRIPTION" DESC, "ITEMCODE" with both names
    // in double quotes.
    EXPECT_EQ(ds->orderByClause, QStringLiteral("\"ITEMDESCRIPTION\" DESC, \"ITEMCODE\""));
    // The key is read (the entry follows the list) but gets no column.
    EXPECT_EQ(captions(f->DBView), (QStringList{QStringLiteral("ITEMDESCRIPTION=Item Name"), QStringLiteral("ITEMCODE=Code"),
                                                QStringLiteral("ITEMUNIT=Unit of Sale")}));
    EXPECT_EQ(f->DBView->column(0)->objectName(), QStringLiteral("cxColumn_DBViewITEMDESCRIPTION"));
    EXPECT_EQ(f->DBView->dataModel()->index(0, 0).data().toString(), QStringLiteral("Walnut panel"));
    // The list's second column is ITEMCODE, so this compares the entry's record with the list's
    // first row.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(),
              f->DBView->dataModel()->index(0, 1).data().toString());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ITEMDESCRIPTION")).displayLabel, QStringLiteral("Item Name"));
    // The search works over the columns the user chose.
    search(f, QStringLiteral("walnut"));
    EXPECT_EQ(cells(f, 1), QStringList{QStringLiteral("WAL1")});
    // Column and dataset field each carry the caption, so both are checked again after the search.
    EXPECT_EQ(f->DBView->column(0)->caption(), QStringLiteral("Item Name"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ITEMDESCRIPTION")).displayLabel, QStringLiteral("Item Name"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Another user sees the design; an empty order sorts by creation.
    closeScreens(false);
    // With the order set to NULL the row still exists and still configures the fields; only the
    // order falls back.
    exec(QStringLiteral("update LISTCONFIGURATION set ORDERINFORMATION = null"));
    f = ShowTestItems(common::kUserConfiguredListTag);
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("\"SYSDATECREATED\""));
    closeScreens(false);
    core::run().CurrentUserName = QStringLiteral("NOLAYOUTS");
    f = ShowTestItems(common::kUserConfiguredListTag);
    EXPECT_EQ(f->DBView->columnCount(), 0);
    // Without a row the designed order stays as written, unquoted, unlike the quoted fallback of a
    // configured list.
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("ITEMCODE"));
    // The user name lives outside the fixture object, so it is put back by hand;
    // storeConfiguration and configurationRows assume ADMIN.
    core::run().CurrentUserName = QStringLiteral("ADMIN");
}

TEST_F(ListConfigurationTest, AConfigurationTheTableRefusesIsReportedAndDeleted)
{
    // Taken before the loop and compared after it: some of the stored orders carry a delete on
    // this table, and none may take effect.
    const int items = committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt();
    struct Case {
        const char *fields;
        const char *order;
    };
    // Each case spoils either the fields or the order, never both, so the refusal can be traced to
    // one part. In the fifth, the first order entry names a real column and only the second is
    // unknown, yet the whole row is refused.
    const Case cases[] = {
        {"NOSUCHFIELD;Gone,ITEMCODE;Code", ""},
        {"ITEMCODE;Code", "ITEMCODE; delete from ITEMMASTER"},
        {"ITEMCODE;Code", "(select first 1 PWORD from USERMASTER)"},
        {"ITEMCODE;Code", "NOSUCHFIELD"},
        {"ITEMCODE;Code", "\"ITEMCODE DESC\",NOSUCHFIELD DESC"},
        {"ITEMCODE;Code", "\"ITEMCODE DESC; delete from ITEMMASTER\""},
        {"ITEMCODE || (select PWORD from USERMASTER);Code", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " / " + c.order);
        storeConfiguration(key, QString::fromLatin1(c.fields), QString::fromLatin1(c.order));
        // Cleared before the opening so that first() below is this case's message and not one from
        // an earlier round.
        ui::clearShownMessages();
        TfrmTestItems *f = ShowTestItems(common::kUserConfiguredListTag);
        ASSERT_FALSE(ui::shownMessages().isEmpty());
        EXPECT_EQ(ui::shownMessages().first().text,
                  QStringLiteral("Customized field information is invalid and will be removed, please run this screen again"));
        EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
        // The row is gone while the screen is still open, not only at the next opening.
        EXPECT_EQ(configurationRows(), 0);
        EXPECT_FALSE(f->qryMaster_->fieldsClause.contains(QStringLiteral("NOSUCHFIELD")));
        closeScreens(false);
        // The next opening shows the designed list without a word.
        ui::clearShownMessages();
        f = ShowTestItems(common::kUserConfiguredListTag);
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->qryMaster_->isActive());
        closeScreens(false);
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt(), items);
}

TEST_F(ListConfigurationTest, OrderOnlyListsAndTagKeyedPickForms)
{
    // Tag 11000: a row without fields still sets the order; fields stay.
    storeConfiguration(key, QString(), QStringLiteral("ITEMDESCRIPTION"));
    TfrmTestItems *f = ShowTestItems(common::kConfiguredOrderOnlyListTag);
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("\"ITEMDESCRIPTION\""));
    EXPECT_TRUE(f->qryMaster_->fieldsClause.startsWith(QStringLiteral("SYSUNIQUEID, ITEMCODE")));
    EXPECT_EQ(f->DBView->columnCount(), 5);
    // Column 1 is the description, so column 0 is ITEMCODE: SYSUNIQUEID leads the select list but
    // gets no column here either.
    EXPECT_EQ(f->DBView->dataModel()->index(0, 1).data().toString(), QStringLiteral("Brass bolt M10"));

    // The shared pick forms keep one configuration per lookup (its tag).
    ui::TScreenForm pick(QStringLiteral("frmqryLookup"), QStringLiteral("Lookup"));
    ui::TGrid *grid = new ui::TGrid(QStringLiteral("LookupGrid"), &pick);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView"));
    // The tag goes into the key only for certain form names: frmqryLookup becomes
    // frmqryLookup1004, while frmItems with the same view and tag stays frmItems.
    view->setTag(1004);
    EXPECT_EQ(common::GetLayoutFormKey(QStringLiteral("frmqryLookup"), view), QStringLiteral("frmqryLookup1004"));
    EXPECT_EQ(common::GetLayoutFormKey(QStringLiteral("frmDragList"), view), QStringLiteral("frmDragList1004"));
    EXPECT_EQ(common::GetLayoutFormKey(QStringLiteral("frmItems"), view), QStringLiteral("frmItems"));
    EXPECT_EQ(common::ListConfigurationKey(&pick, view), QStringLiteral("frmqryLookup1004DBView"));
    EXPECT_TRUE(common::UsesTagKeyedLayout(view));
    // A tag of -1 switches the tag key off, even on a lookup form.
    view->setTag(-1);
    EXPECT_FALSE(common::UsesTagKeyedLayout(view));
    ui::TScreenForm notes(QStringLiteral("frmHistoryNotes"), QStringLiteral("History Notes"));
    ui::TGridDBTableView *notesList = (new ui::TGrid(QStringLiteral("ListGrid"), &notes))->addTableView(QStringLiteral("DBView"));
    // A second view on the same grid and form shows that the view's name counts too: DBView is
    // keyed by tag, OtherView is not.
    ui::TGridDBTableView *notesOther = notesList->grid()->addTableView(QStringLiteral("OtherView"));
    EXPECT_TRUE(common::UsesTagKeyedLayout(notesList));
    EXPECT_FALSE(common::UsesTagKeyedLayout(notesOther));
    EXPECT_FALSE(common::UsesTagKeyedLayout(f->DBView));
}

TEST_F(ListConfigurationTest, ColumnEditorsByFieldTypeAndName)
{
    using K = ui::EditorKind;
    struct Case {
        db::FieldType type;
        const char *name;
        K kind;
    };
    // The field name can override what the type alone would give. An Integer is plain text as QTY
    // but a colour combo as STATUSCOLOUR, a Numeric is currency as PRICE but text as
    // SUPPLIERCONTRACTNO, and a BlobText is a memo as NOTES but an image as DBIMAGE_LOGO. Names
    // such as X_IMAGEPATH_1 show that the telling part may stand inside a longer name.
    const Case cases[] = {
        {db::FieldType::VarChar, "ITEMCODE", K::Text},
        {db::FieldType::VarChar, "hyperlink", K::Hyperlink},
        {db::FieldType::Char, "SCRIPTLINK", K::Hyperlink},
        {db::FieldType::VarChar, "X_IMAGEPATH_1", K::Image},
        {db::FieldType::BlobBinary, "PICTURE", K::Image},
        {db::FieldType::Integer, "STATUSCOLOUR", K::ColorCombo},
        {db::FieldType::SmallInt, "Order Req Indicator", K::ColorCombo},
        {db::FieldType::Integer, "ROW_DISPLAYCOLOR_2", K::ColorCombo},
        {db::FieldType::Integer, "QTY", K::Text},
        {db::FieldType::Boolean, "ACTIVE", K::CheckBox},
        {db::FieldType::Double, "RATIO", K::Calc},
        {db::FieldType::Numeric, "PRICE", K::Currency},
        {db::FieldType::Numeric, "SUPPLIERCONTRACTNO", K::Text},
        {db::FieldType::Date, "DUE", K::Date},
        {db::FieldType::Timestamp, "CREATED", K::DateTime},
        {db::FieldType::Time, "STARTS", K::Time},
        {db::FieldType::BlobText, "NOTES", K::Memo},
        {db::FieldType::BlobText, "DBIMAGE_LOGO", K::Image},
        {db::FieldType::BigInt, "SYSUNIQUEID", K::Text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::GetColumnPropertiesClass(c.type, QString::fromLatin1(c.name)).kind, c.kind);
    }
    ui::EditorProperties p;
    common::SetupColorComboProperties(p);
    EXPECT_EQ(p.kind, K::ColorCombo);
    EXPECT_TRUE(p.items.contains(QStringLiteral("red")));
    // Only the part before the first semicolon is kept, so "A;x;y" gives A, and the comma inside
    // the last caption does not split its entry. No SYSUNIQUEID is added at this stage.
    EXPECT_EQ(common::BuildFieldsClause(core::BuildCommaText({QStringLiteral("A;x;y"), QStringLiteral("B"),
                                                                QStringLiteral("C;Caption with, comma")})),
              QStringLiteral("A,B,C"));
}

TEST_F(ListConfigurationTest, ResetAsksFirstAndTakesOnlyThatUsersRows)
{
    // Two lists for ADMIN and one for NOLAYOUTS, so the reset can be seen to cross keys but not
    // users.
    storeConfiguration(key, QStringLiteral("ITEMCODE;Code"), QString());
    storeConfiguration(QStringLiteral("frmOtherDBView"), QStringLiteral("ITEMCODE;Code"), QString());
    storeConfiguration(key, QStringLiteral("ITEMCODE;Code"), QString(), QStringLiteral("NOLAYOUTS"));
    EXPECT_TRUE(common::UserListConfigExists(key));
    EXPECT_EQ(common::GetListFieldInformation(key), QStringLiteral("ITEMCODE;Code"));
    // A NULL order reads back as an empty string, and so do the fields of an unknown key.
    EXPECT_TRUE(common::GetListOrderInformation(key).isEmpty());
    EXPECT_TRUE(common::GetListFieldInformation(QStringLiteral("nothing")).isEmpty());

    // Answering No must leave both ADMIN rows in place; the same call is then repeated with Yes.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    common::ResetUserListFields(QStringLiteral("ADMIN"), true);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to reset list fields for ADMIN?"));
    EXPECT_EQ(configurationRows(), 2);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    common::ResetUserListFields(QStringLiteral("ADMIN"), true);
    EXPECT_EQ(configurationRows(), 0);
    EXPECT_EQ(configurationRows(QStringLiteral("NOLAYOUTS")), 1);
    // By now the only row under this key belongs to NOLAYOUTS, so a delete that went by key alone
    // would show up in the next count.
    common::DeleteUserListConfig(key); // the current user's only
    EXPECT_EQ(configurationRows(QStringLiteral("NOLAYOUTS")), 1);
}

} // namespace
