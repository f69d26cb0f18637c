// The "Customize Fields" dialog on a real list screen: what it offers a
// user without a stored row, the fields and sort items it stores and
// applies at once (a sort item with its direction kept whole and reaching
// the statement quoted), the drags of "Sort By" and of the pick list's
// field rows, the fields it keeps shown whatever was ticked, the order-only
// form, "Set back to Default", and the grid menu's entry.
#include "listscreen.h"

#include "common/frmlistconfig.h"
#include "common/listconfiguration.h"
#include "core/moduleservices.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

using namespace listtest;
using common::TfrmListConfig;

// A designed list over the bills of materials.
class TfrmTestBoms : public ui::TScreenForm {
public:
    // The list and the entry have a statement each: the master reads the rows for the grid, the
    // entry one whole record by SYSUNIQUEID. The master therefore selects SYSUNIQUEID although no
    // list column shows it.
    TfrmTestBoms() : TScreenForm(QStringLiteral("frmTestBoms"), QStringLiteral("Test Boms"))
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral("select SYSUNIQUEID, ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, "
                                            "VERSIONSTATUS from BOMMASTER order by ASSEMBLYCODE");
        d.master.updateTable = QStringLiteral("BOMMASTER");
        d.entry.selectSql = QStringLiteral("select * from BOMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
        d.entry.updateTable = QStringLiteral("BOMMASTER");
        d.listColumns = {{QStringLiteral("ASSEMBLYCODE"), QStringLiteral("Assembly"), 90},
                         {QStringLiteral("ASSEMBLYVERSION"), QStringLiteral("Version"), 60},
                         {QStringLiteral("ITEMCODE"), QStringLiteral("Item"), 90},
                         {QStringLiteral("VERSIONSTATUS"), QStringLiteral("Status"), 80}};
        d.entryFields = {{.field = QStringLiteral("ASSEMBLYCODE"), .caption = QStringLiteral("Assembly")}};
        declare(d, common::companyScreenContext());
    }
};

// OpenScreen() is handed this pointer to the screen. Being a QPointer, it turns null when the form
// is deleted, so it does not dangle between tests.
inline QPointer<TfrmTestBoms> frmTestBoms;

// The helpers drive the dialog as a user would, with keys, clicks and drop events, and look rows
// up by field name, because the order of the rows is itself under test. What was saved is read
// from LISTCONFIGURATION and not from the dialog's widgets.
class ListConfigTest : public ListScreenTest {
protected:
    // A designed list (its columns as declared) that the user may configure.
    TfrmTestItems *designedList()
    {
        // The list is opened with tag 0 and tagged afterwards, so that it comes up as a list
        // nobody may configure, while the dialog opened later finds the tag of a configurable one.
        TfrmTestItems *f = ShowTestItems(0);
        f->DBView->setTag(common::kUserConfiguredListTag);
        return f;
    }

    std::unique_ptr<TfrmListConfig> dialogFor(QWidget *form, ui::TGridView *view)
    {
        // The caller owns the dialog. Tests that close the screens keep it in an inner block, so
        // that it is gone before its form. Waiting for the window matters because the helpers then
        // send it keys and mouse clicks.
        auto d = std::make_unique<TfrmListConfig>(form, view, form);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // Gives -1 for a field the dialog does not offer, which one test expects for SYSUNIQUEID.
    // Callers that go on to read a cell need a row that was found, as item() gives null for row
    // -1.
    static int fieldRow(TfrmListConfig *d, const QString &field)
    {
        for (int row = 0; row < d->grdFields->rowCount(); ++row)
            if (d->grdFields->item(row, TfrmListConfig::ColField)->text() == field)
                return row;
        return -1;
    }

    // The fields come in row order, so a comparison with this list checks the order of the ticked
    // rows along with the ticks.
    static QStringList shownFields(TfrmListConfig *d)
    {
        QStringList out;
        for (int row = 0; row < d->grdFields->rowCount(); ++row)
            if (d->grdFields->item(row, TfrmListConfig::ColShow)->checkState() == Qt::Checked)
                out << d->grdFields->item(row, TfrmListConfig::ColField)->text();
        return out;
    }

    static QStringList fieldOrder(TfrmListConfig *d)
    {
        QStringList out;
        for (int row = 0; row < d->grdFields->rowCount(); ++row)
            out << d->grdFields->item(row, TfrmListConfig::ColField)->text();
        return out;
    }

    static QStringList texts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Space on the "Show Field" cell, as a user toggles it.
    static void toggleShown(TfrmListConfig *d, const QString &field)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which runs on to its own
        // checks.
        const int row = fieldRow(d, field);
        ASSERT_GE(row, 0) << field.toStdString();
        d->grdFields->setFocus();
        // The key goes to the current cell, so that must be the tick's column. A key press is used
        // because setCheckState() would change the item whatever its flags, and the rows the user
        // may not untick could not be tested.
        d->grdFields->setCurrentCell(row, TfrmListConfig::ColShow);
        QTest::keyClick(d->grdFields, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    static void typeCaption(TfrmListConfig *d, const QString &field, const QString &caption)
    {
        const int row = fieldRow(d, field);
        ASSERT_GE(row, 0);
        d->grdFields->setFocus();
        d->grdFields->setCurrentCell(row, TfrmListConfig::ColCaption);
        // editItem() opens a line edit inside the grid, which is then found as a child. Its text
        // is selected first so that typing replaces the old caption, and Return commits the new
        // one to the cell.
        d->grdFields->editItem(d->grdFields->item(row, TfrmListConfig::ColCaption));
        QCoreApplication::processEvents();
        auto *editor = d->grdFields->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        for (const QChar c : caption) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A drag of Row of Source dropped on Target at Pos, through the events
    // the target's viewport gets.
    static void drag(TfrmListConfig *d, QAbstractItemView *source, int row, QAbstractItemView *target, QPoint pos)
    {
        // dragData() hands over ownership, while the three events keep a bare pointer to the data;
        // it must live until the drop has been handled. The order is that of a real drag: enter,
        // move, drop.
        std::unique_ptr<QMimeData> data(d->dragData(source, row));
        QWidget *vp = target->viewport();
        QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QDropEvent drop(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    // The point is relative to the list's viewport, which is where drag() and the mouse clicks
    // send their events. A row scrolled out of sight gives a point outside the viewport.
    static QPoint at(QListWidget *list, int row) { return list->visualItemRect(list->item(row)).center(); }

    // An empty result can mean a row with an empty column or no row at all. Where that matters, a
    // test checks rows() as well.
    QString stored(const QString &column, const QString &key, const QString &user = QStringLiteral("ADMIN")) const
    {
        return committed(QStringLiteral("select %1 from LISTCONFIGURATION where GRIDKEY = '%2' and USERNAME = '%3'")
                             .arg(column, key, user))
            .toString();
    }

    // Counts the rows of all users under the key, so two users with a configuration each give 2.
    int rows(const QString &key) const
    {
        return committed(QStringLiteral("select count(*) from LISTCONFIGURATION where GRIDKEY = '%1'").arg(key)).toInt();
    }

    // The key is the form's name followed by the view's, as with "frmTestBomsDBView" further down.
    const QString key = QStringLiteral("frmTestItemsDBView");
};

// Follows one configuration through its whole life: the starting state taken from the list, the
// edits, the stored row, the list changed on the spot, and the dialog opened again on what was
// stored.
TEST_F(ListConfigTest, AFirstConfigurationStartsFromTheListAndIsAppliedAtOnce)
{
    TfrmTestItems *f = designedList();
    // Set before the dialog is made, because "Sort By" is filled from this clause when there is no
    // stored row.
    f->qryMaster_->orderByClause = QStringLiteral("ITEMDESCRIPTION DESC, ITEMCODE");
    auto d = dialogFor(f, f->DBView);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Customize Fields"));
    EXPECT_EQ(d->grpFields->title(), QStringLiteral("Fields"));
    EXPECT_TRUE(d->grpFields->isVisible());

    // Every column of the table but the record id, the grid's ticked first.
    const int columns = committed(QStringLiteral("select count(*) from RDB$RELATION_FIELDS "
                                                 "where RDB$RELATION_NAME = 'ITEMMASTER' "
                                                 "and RDB$FIELD_NAME not in ('SYSUNIQUEID', 'RECID')"))
                            .toInt();
    // The expected number is read from the database's own catalogue, so the test holds when
    // ITEMMASTER gains a column.
    EXPECT_EQ(d->grdFields->rowCount(), columns);
    EXPECT_EQ(d->lstAvailable->count(), columns);
    EXPECT_EQ(fieldRow(d.get(), QStringLiteral("SYSUNIQUEID")), -1);
    const QStringList shown{QStringLiteral("ITEMBARCODE"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMDESCRIPTION"),
                            QStringLiteral("ITEMSTATUS"), QStringLiteral("ITEMUNIT")};
    EXPECT_EQ(shownFields(d.get()), shown);
    EXPECT_EQ(fieldOrder(d.get()).mid(0, 5), shown);
    EXPECT_EQ(d->grdFields->item(fieldRow(d.get(), QStringLiteral("ITEMUNIT")), TfrmListConfig::ColCaption)->text(),
              QStringLiteral("Unit"));
    // The list's order, each item with its direction.
    EXPECT_EQ(texts(d->lstSortBy), (QStringList{QStringLiteral("ITEMDESCRIPTION DESC"), QStringLiteral("ITEMCODE")}));

    // The unique key stays ticked; another field is unticked by the same key.
    toggleShown(d.get(), QStringLiteral("ITEMCODE"));
    // ITEMBARCODE is the first of the five, so shown.mid(1) is the four left after it. ITEMCODE is
    // still among them, although it was toggled just before.
    toggleShown(d.get(), QStringLiteral("ITEMBARCODE"));
    EXPECT_EQ(shownFields(d.get()), shown.mid(1));
    typeCaption(d.get(), QStringLiteral("ITEMUNIT"), QStringLiteral("Qty, Each"));
    d->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    const QString information = stored(QStringLiteral("FIELDINFORMATION"), key);
    // Entries are separated by commas and a field is parted from its caption by a semicolon. A
    // caption with a comma of its own needs the quotes: without them "ITEMUNIT;Qty, Each" would be
    // read back as two entries.
    EXPECT_TRUE(information.contains(QStringLiteral("\"ITEMUNIT;Qty, Each\""))) << information.toStdString();
    // SYSUNIQUEID leads the stored fields although the dialog does not offer it.
    EXPECT_EQ(core::ParseCommaText(information),
              (QStringList{QStringLiteral("SYSUNIQUEID;SYSUNIQUEID"), QStringLiteral("ITEMCODE;Item Code"),
                           QStringLiteral("ITEMDESCRIPTION;Description"), QStringLiteral("ITEMSTATUS;Status"),
                           QStringLiteral("ITEMUNIT;Qty, Each")}));
    // The item with a direction contains a space and is stored in quotes as one entry; ITEMCODE
    // needs none.
    EXPECT_EQ(stored(QStringLiteral("ORDERINFORMATION"), key), QStringLiteral("\"ITEMDESCRIPTION DESC\",ITEMCODE"));
    EXPECT_EQ(stored(QStringLiteral("LISTDESCRIPTION"), key), QStringLiteral("Test Items"));

    // Applied at once: the columns chosen, the order quoted and descending.
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("\"ITEMDESCRIPTION\" DESC, \"ITEMCODE\""));
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("ITEMBARCODE")), nullptr);
    ASSERT_NE(f->DBView->columnByFieldName(QStringLiteral("ITEMUNIT")), nullptr);
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("ITEMUNIT"))->caption(), QStringLiteral("Qty, Each"));
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMDESCRIPTION")).asString(), QStringLiteral("Walnut panel"));

    // Opened again: the stored captions and the stored sort items, whole.
    d.reset();
    // The old dialog is reset first, since the assignment alone would build the new one while the
    // old still stood.
    d = dialogFor(f, f->DBView);
    EXPECT_EQ(shownFields(d.get()), shown.mid(1));
    EXPECT_EQ(d->grdFields->item(fieldRow(d.get(), QStringLiteral("ITEMUNIT")), TfrmListConfig::ColCaption)->text(),
              QStringLiteral("Qty, Each"));
    EXPECT_EQ(texts(d->lstSortBy), (QStringList{QStringLiteral("ITEMDESCRIPTION DESC"), QStringLiteral("ITEMCODE")}));
    // Cancel stores nothing.
    toggleShown(d.get(), QStringLiteral("ITEMSTATUS"));
    d->btnCancel->click();
    EXPECT_EQ(stored(QStringLiteral("FIELDINFORMATION"), key), information);
}

TEST_F(ListConfigTest, SortByIsFilledReorderedAndEmptiedByDrags)
{
    TfrmTestItems *f = designedList();
    auto d = dialogFor(f, f->DBView);
    // Nothing is stored yet, so the dialog starts with the order the list has by design. The steps
    // below count on this single first item.
    ASSERT_EQ(texts(d->lstSortBy), QStringList{QStringLiteral("ITEMCODE")});
    EXPECT_EQ(d->lstSortBy->toolTip().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(d->lstSortBy->toolTip().contains(QStringLiteral("\"Available Fields\"")));
    const auto available = [&](const QString &field) { return int(texts(d->lstAvailable).indexOf(field)); };

    // From "Available Fields": added at the end, once.
    drag(d.get(), d->lstAvailable, available(QStringLiteral("ITEMSTATUS")), d->lstSortBy, at(d->lstSortBy, 0));
    // ITEMCODE is in "Sort By" already, so this drop adds nothing. The drop before it was also
    // made on row 0, yet ITEMSTATUS goes to the end: the place counts only for moves within the
    // list.
    drag(d.get(), d->lstAvailable, available(QStringLiteral("ITEMCODE")), d->lstSortBy, at(d->lstSortBy, 0));
    // ITEMUNIT can lie below the visible rows, and the clicks need a point inside the viewport.
    d->lstAvailable->scrollToItem(d->lstAvailable->item(available(QStringLiteral("ITEMUNIT"))));
    const QPoint unit = at(d->lstAvailable, available(QStringLiteral("ITEMUNIT")));
    // A click and then a double-click, as a real mouse gives them; together they add ITEMUNIT
    // once.
    QTest::mouseClick(d->lstAvailable->viewport(), Qt::LeftButton, {}, unit);
    QTest::mouseDClick(d->lstAvailable->viewport(), Qt::LeftButton, {}, unit);
    EXPECT_EQ(texts(d->lstSortBy),
              (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMSTATUS"), QStringLiteral("ITEMUNIT")}));
    // Within "Sort By": to the place dropped on.
    drag(d.get(), d->lstSortBy, 2, d->lstSortBy, at(d->lstSortBy, 0));
    EXPECT_EQ(texts(d->lstSortBy),
              (QStringList{QStringLiteral("ITEMUNIT"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMSTATUS")}));
    // The item takes the index of the row it is dropped on, in both directions. ITEMUNIT went from
    // 2 to 0 above; here it goes from 0 to 2 and stands after ITEMSTATUS, not before it.
    drag(d.get(), d->lstSortBy, 0, d->lstSortBy, at(d->lstSortBy, 2));
    EXPECT_EQ(texts(d->lstSortBy),
              (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMSTATUS"), QStringLiteral("ITEMUNIT")}));
    // Back to "Available Fields": removed.
    drag(d.get(), d->lstSortBy, 1, d->lstAvailable, at(d->lstAvailable, 0));
    EXPECT_EQ(texts(d->lstSortBy), (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMUNIT")}));
    // The field rows of an ordinary list are not dragged.
    EXPECT_FALSE(d->grdFields->dragEnabled());

    d->btnSave->click();
    // The names are stored bare. The quotes appear only in the clause given to the query.
    EXPECT_EQ(stored(QStringLiteral("ORDERINFORMATION"), key), QStringLiteral("ITEMCODE,ITEMUNIT"));
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("\"ITEMCODE\", \"ITEMUNIT\""));
}

TEST_F(ListConfigTest, ThePickListsFieldRowsAreDraggedIntoTheColumnOrder)
{
    TfrmTestItems *f = designedList();
    // The shared pick-list screen keys by the view's tag.
    f->setObjectName(QStringLiteral("frmqryLookup"));
    // The form has to bear its new name before the dialog is made: the title, the dragging of
    // field rows and the key all follow from it.
    auto d = dialogFor(f, f->DBView);
    // The doubled ampersand is how Qt shows a plain "&" in a title; a single one would mark a
    // shortcut letter.
    EXPECT_EQ(d->grpFields->title(),
              QStringLiteral("Fields (Drag && Drop fields to change the column order for this Lookup)"));
    EXPECT_TRUE(d->grdFields->dragEnabled());
    ASSERT_EQ(fieldOrder(d.get()).mid(0, 5),
              (QStringList{QStringLiteral("ITEMBARCODE"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMDESCRIPTION"),
                           QStringLiteral("ITEMSTATUS"), QStringLiteral("ITEMUNIT")}));
    const auto rowCentre = [&](int row) {
        return d->grdFields->visualItemRect(d->grdFields->item(row, TfrmListConfig::ColField)).center();
    };
    // Down: just after the row dropped on, once the timer has run.
    drag(d.get(), d->grdFields, 0, d->grdFields, rowCentre(2));
    // Right after the drop the rows still stand as before, because the move waits for a timer.
    // That is why the new order is awaited with QTRY_COMPARE and not compared at once.
    EXPECT_EQ(fieldOrder(d.get()).first(), QStringLiteral("ITEMBARCODE"));
    // ITEMBARCODE leaves row 0 and is put after ITEMDESCRIPTION, the row dropped on. With its old
    // place closed up, that is index 2.
    QTRY_COMPARE(fieldOrder(d.get()).mid(0, 5),
                 (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("ITEMBARCODE"),
                              QStringLiteral("ITEMSTATUS"), QStringLiteral("ITEMUNIT")}));
    // Up: the same rule.
    drag(d.get(), d->grdFields, 4, d->grdFields, rowCentre(0));
    // ITEMUNIT is dropped on row 0 and lands at index 1, behind ITEMCODE. "Sort By" differs here:
    // there a drop on row 0 makes the item the first.
    QTRY_COMPARE(fieldOrder(d.get()).mid(0, 5),
                 (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMUNIT"), QStringLiteral("ITEMDESCRIPTION"),
                              QStringLiteral("ITEMBARCODE"), QStringLiteral("ITEMSTATUS")}));
    d->btnSave->click();
    // The tag stands between the form's name and the view's, so pick lists with different tags on
    // this one form keep separate rows.
    const QString pickKey = QStringLiteral("frmqryLookup%1DBView").arg(common::kUserConfiguredListTag);
    EXPECT_EQ(common::BuildFieldsClause(stored(QStringLiteral("FIELDINFORMATION"), pickKey)),
              QStringLiteral("SYSUNIQUEID,ITEMCODE,ITEMUNIT,ITEMDESCRIPTION,ITEMBARCODE,ITEMSTATUS"));
    // The grid's own columns are read as well, to show that the new order was applied and not just
    // stored. SYSUNIQUEID is in the stored fields but not among the columns.
    QStringList columns;
    for (ui::TGridColumn *c : f->DBView->orderedColumns())
        columns << c->fieldName();
    EXPECT_EQ(columns, (QStringList{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMUNIT"), QStringLiteral("ITEMDESCRIPTION"),
                                    QStringLiteral("ITEMBARCODE"), QStringLiteral("ITEMSTATUS")}));
}

TEST_F(ListConfigTest, KeyFieldsAreStoredWhateverWasTicked)
{
    // A stored list without its unique key: the key cannot be ticked by the
    // user, and is stored all the same.
    exec(QStringLiteral("insert into LISTCONFIGURATION (USERNAME, GRIDKEY, FIELDINFORMATION, ORDERINFORMATION) "
                        "values ('ADMIN', :K, 'SYSUNIQUEID;SYSUNIQUEID,ITEMDESCRIPTION;Name', 'ITEMDESCRIPTION')"),
         {{QStringLiteral("K"), key}});
    // Opened with the tag from the start, unlike designedList(), so the stored row takes effect as
    // the list comes up.
    TfrmTestItems *f = ShowTestItems(common::kUserConfiguredListTag);
    {
        auto d = dialogFor(f, f->DBView);
        EXPECT_EQ(shownFields(d.get()), QStringList{QStringLiteral("ITEMDESCRIPTION")});
        toggleShown(d.get(), QStringLiteral("ITEMCODE"));
        EXPECT_EQ(shownFields(d.get()), QStringList{QStringLiteral("ITEMDESCRIPTION")});
        d->btnSave->click();
    }
    // The missing key is added behind the stored fields, so ITEMDESCRIPTION keeps its place before
    // ITEMCODE.
    EXPECT_EQ(common::BuildFieldsClause(stored(QStringLiteral("FIELDINFORMATION"), key)).toStdString(),
              "SYSUNIQUEID,ITEMDESCRIPTION,ITEMCODE")
        << messageTexts().join(QLatin1Char('|')).toStdString();
    closeScreens(false);

    // The bills of materials: their assembly, version and status always,
    // the item code only when ticked.
    TfrmTestBoms *b = common::OpenScreen(frmTestBoms, {});
    ASSERT_NE(b, nullptr);
    b->DBView->setTag(common::kUserConfiguredListTag);
    auto d = dialogFor(b, b->DBView);
    // The four columns start out ticked, so a toggle unticks them. Rows whose tick the user cannot
    // change are passed over.
    for (const char *field : {"ASSEMBLYCODE", "ASSEMBLYVERSION", "ITEMCODE", "VERSIONSTATUS"})
        if (d->grdFields->item(fieldRow(d.get(), QLatin1String(field)), TfrmListConfig::ColShow)->flags()
            & Qt::ItemIsUserCheckable)
            toggleShown(d.get(), QLatin1String(field));
    EXPECT_FALSE(shownFields(d.get()).contains(QStringLiteral("ITEMCODE")));
    // VERSIONSTATUS could be unticked in the dialog, and the stored fields below still contain it:
    // saving puts it back. ITEMCODE, unticked in the same way, stays out.
    EXPECT_FALSE(shownFields(d.get()).contains(QStringLiteral("VERSIONSTATUS")));
    d->btnSave->click();
    // Split into names so that contains() compares whole fields and not parts of longer ones.
    const QStringList fields = common::BuildFieldsClause(stored(QStringLiteral("FIELDINFORMATION"), "frmTestBomsDBView"))
                                   .split(QLatin1Char(','));
    for (const char *field : {"ASSEMBLYCODE", "ASSEMBLYVERSION", "VERSIONSTATUS"})
        EXPECT_TRUE(fields.contains(QLatin1String(field))) << field;
    EXPECT_FALSE(fields.contains(QStringLiteral("ITEMCODE")));
}

TEST_F(ListConfigTest, EachUserKeepsARowAndSetBackToDefaultRemovesOnlyTheirs)
{
    TfrmTestItems *f = designedList();
    {
        auto d = dialogFor(f, f->DBView);
        d->btnSave->click();
    }
    closeScreens(false);
    // The user is changed with the screens closed, so the list opened next belongs to the new user
    // from the start. The name is shared run state and is set back at the end of the test.
    core::run().CurrentUserName = QStringLiteral("NOLAYOUTS");
    f = designedList();
    {
        auto d = dialogFor(f, f->DBView);
        toggleShown(d.get(), QStringLiteral("ITEMSTATUS"));
        d->btnSave->click();
    }
    EXPECT_EQ(rows(key), 2);
    // The two rows differ in ITEMSTATUS, which shows that the second save left ADMIN's row as it
    // was.
    EXPECT_FALSE(stored(QStringLiteral("FIELDINFORMATION"), key, QStringLiteral("NOLAYOUTS")).contains(QStringLiteral("ITEMSTATUS")));
    EXPECT_TRUE(stored(QStringLiteral("FIELDINFORMATION"), key).contains(QStringLiteral("ITEMSTATUS")));

    ui::clearShownMessages();
    {
        auto d = dialogFor(f, f->DBView);
        d->btnDefault->click();
        // The dialog ends as rejected although it has removed a row; the result does not tell that
        // anything changed.
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Changes will take affect next time you run this screen")});
    // One of the two rows is left, and the next check finds it under ADMIN.
    EXPECT_EQ(rows(key), 1);
    EXPECT_FALSE(stored(QStringLiteral("FIELDINFORMATION"), key).isEmpty());
    core::run().CurrentUserName = QStringLiteral("ADMIN");
}

TEST_F(ListConfigTest, AnOrderOnlyListStoresItsSortingAndAnEmptyOneRestoresTheDesign)
{
    // This tag allows a change of the sorting but not of the columns, so the dialog hides its
    // field group and no field is ticked.
    TfrmTestItems *f = ShowTestItems(common::kConfiguredOrderOnlyListTag);
    {
        auto d = dialogFor(f, f->DBView);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Customize Sorting"));
        EXPECT_FALSE(d->grpFields->isVisible());
        EXPECT_TRUE(shownFields(d.get()).isEmpty());
        drag(d.get(), d->lstAvailable, int(texts(d->lstAvailable).indexOf(QStringLiteral("ITEMUNIT"))), d->lstSortBy,
             at(d->lstSortBy, 0));
        // "Sort By" began with the list's own order, and ITEMUNIT was added behind it. Taking out
        // row 0 leaves ITEMUNIT alone.
        drag(d.get(), d->lstSortBy, 0, d->lstAvailable, at(d->lstAvailable, 0));
        d->btnSave->click();
    }
    EXPECT_EQ(rows(key), 1);
    // An empty field list here means that the columns stay as designed, hence the five columns
    // counted below.
    EXPECT_EQ(stored(QStringLiteral("FIELDINFORMATION"), key), QString());
    EXPECT_EQ(stored(QStringLiteral("ORDERINFORMATION"), key), QStringLiteral("ITEMUNIT"));
    EXPECT_EQ(f->qryMaster_->orderByClause, QStringLiteral("\"ITEMUNIT\""));
    EXPECT_EQ(f->DBView->columnCount(), 5);

    ui::clearShownMessages();
    {
        auto d = dialogFor(f, f->DBView);
        EXPECT_EQ(texts(d->lstSortBy), QStringList{QStringLiteral("ITEMUNIT")});
        drag(d.get(), d->lstSortBy, 0, d->lstAvailable, at(d->lstAvailable, 0));
        d->btnSave->click();
    }
    // With no sort item left there is nothing to keep, so the row is deleted and not stored empty.
    // The list falls back on its design when it is opened again, as the message says.
    EXPECT_EQ(rows(key), 0);
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("The original sorting will be restored once you close and re open the screen you are in")});
}

TEST_F(ListConfigTest, TheGridMenuOpensTheDialogOnTheViewUnderIt)
{
    common::RegisterCustomizeListFields();
    TfrmTestItems *f = designedList();
    QString title;
    int rowsOffered = 0;
    // The handler has to be in place before the menu entry is triggered, because the dialog is
    // modal. It notes what it sees for the checks afterwards and cancels, so that the dialog
    // closes.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmListConfig *>(modal);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        rowsOffered = d->grdFields->rowCount();
        d->btnCancel->click();
    });
    // The entry finds its list through PopupComponent, which the test sets itself as no menu is
    // popped up.
    core::goToMenus().PopupComponent = f->DBView;
    core::goToMenus().entry(QStringLiteral("mnuConfigureListFields"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(title, QStringLiteral("Customize Fields"));
    // More than the five columns the list shows: the dialog offers the table's other fields too.
    EXPECT_GT(rowsOffered, 5);
    EXPECT_EQ(rows(key), 0);
}

TEST(SortItems, KeepTheirDirectionWhole)
{
    struct Case {
        const char *text;
        QStringList items;
    };
    // A comma parts two items only outside quotes and brackets: the one inside COALESCE(A, B) does
    // not, so the third text gives two items and not three. Blanks around an item are dropped, and
    // " , " gives no item at all.
    const Case cases[] = {
        {"ORDERDATE DESC, ITEMCODE", {QStringLiteral("ORDERDATE DESC"), QStringLiteral("ITEMCODE")}},
        {"\"ORDERDATE DESC\",ITEMCODE", {QStringLiteral("ORDERDATE DESC"), QStringLiteral("ITEMCODE")}},
        {"COALESCE(A, B) DESC NULLS LAST,2", {QStringLiteral("COALESCE(A, B) DESC NULLS LAST"), QStringLiteral("2")}},
        {" , ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::ParseSortItems(QString::fromLatin1(c.text)), c.items);
    }
    // Building the stored text and parsing it again must give the same items, or a direction would
    // be lost between saving and the next opening.
    EXPECT_EQ(common::ParseSortItems(common::BuildSortInformation(cases[0].items)), cases[0].items);
}

} // namespace
