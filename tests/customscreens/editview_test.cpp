// Edit views on a fresh company copy with two tables of its own, vans and
// their services: how a view opens (names, the one Custom Entry view, the
// script's main block, sizes and layouts under the caption), what its
// actions write (a deleted van takes its services with it, a new service
// belongs to its van), the list condition and the script services, and
// the free layout's buttons, focus events, check texts and stored layout.
#include "editviewtest.h"

namespace {


// Both halves turn on what is already open when a view is requested. The first opens a view inside
// another's callback, so the two are alive together. The second leaves a Custom Entry view open
// and asks for another. The refusal arrives as a shown message and not as an error, which is why
// open still returns an empty text there.
TEST_F(EditViewTest, ModalViewsAreNumberedAndASecondCustomEntryViewIsRefused)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), QString());
    define(QStringLiteral("Vehicle List"), QStringLiteral("Vehicle List"), QStringLiteral("Detail Grid"), QString());
    // Both callbacks append to this list by reference. The outer one adds its name before it opens
    // the inner view, so the order of the list is the order of opening and can be compared with
    // the numbers 1 and 2.
    QStringList names;
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       names << form->objectName();
                       // A view opened from within the open one takes the next number.
                       EXPECT_EQ(open(QStringLiteral("Vehicle List"), QStringLiteral("Vehicle List"),
                                      QStringLiteral("Detail Grid"), false,
                                      [&](TfrmEditForm *inner) {
                                          names << inner->objectName();
                                          // A view of the style "Detail Grid" reports itself as
                                          // detail only, even when it is opened from within a
                                          // Standard one.
                                          EXPECT_TRUE(inner->DetailOnly);
                                      }),
                                 QString());
                   }),
              QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("frmEditForm_1"), QStringLiteral("frmEditForm_2")}));

    TfrmEditForm *entry = openCustomEntry(QStringLiteral("Vehicle Entry"), QString());
    ASSERT_NE(entry, nullptr);
    // Messages from the first opening are dropped, so that the last message checked below can only
    // come from the refused second one.
    ui::clearShownMessages();
    EXPECT_EQ(open(QStringLiteral("Vehicle Entry"), QStringLiteral("Vehicle Entry"), QStringLiteral("Custom Entry"),
                   true),
              QString());
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text,
              QStringLiteral("Sorry you cannot run more than one Custom Entry style Edit View"));
    // The refused request must not leave a second window behind. The name is compared whole, so
    // numbered views such as frmEditForm_1 are not counted, and the single match is the view
    // opened above.
    int entries = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmEditForm") && w->isVisible())
            ++entries;
    EXPECT_EQ(entries, 1);
}

// Three runs of a script's main block: one with a screen, one without, and one that raises an
// error. The marks the scripts leave show what ran and in which order, and a search by form name
// shows whether a view was left behind.
TEST_F(EditViewTest, MainBlockRunsBeforeTheScreenAndItsFailureReleasesTheView)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QString::fromLatin1(kVanMark)
               + QStringLiteral("procedure TabChange(i: Integer); begin Mark('tab' + IntToStr(i)); end;\n"
                                "begin Mark('main'); end."));
    // The callback moves to the detail page, which fires TabChange with that page's index, 1. The
    // expected "main|tab1" therefore says two things: the main block had finished before the page
    // change, and opening the view had not fired TabChange by itself.
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) { form->pcMaster->setCurrentWidget(form->tsDetail); }),
              QString());
    EXPECT_EQ(marks(), QStringLiteral("main|tab1"));

    // The script editor's run: the main block, and no screen.
    exec("delete from ANALYSISGROUPS");
    // A request with neither caption nor style, shown with null datasets, runs the main block
    // alone. The earlier marks were deleted first, so "main" here belongs to this run, and the
    // lookup below finds no form.
    reporting::TReporterInfo run = request(QStringLiteral("Vehicles"), QString(), QString());
    customscreens::ShowEditView(run, nullptr, nullptr, false);
    EXPECT_EQ(marks(), QStringLiteral("main"));
    EXPECT_EQ(common::FindFormByName(QStringLiteral("frmEditForm_1")), nullptr);

    // The main block fails before there is a screen. ShowEditView is called directly here, because
    // the exception itself has to reach the caller. The form must be gone afterwards, or its name
    // would still be found.
    define(QStringLiteral("Broken"), QStringLiteral("Broken"), QStringLiteral("Standard"),
           QStringLiteral("begin RaiseException('no vans'); end."));
    db::SqlDataSet *master = query(QStringLiteral("select * from TVNDEF_VEHICLES"));
    EXPECT_THROW(customscreens::ShowEditView(request(QStringLiteral("Broken"), QStringLiteral("Broken"),
                                                     QStringLiteral("Standard")),
                                             master, nullptr, false),
                 std::exception);
    EXPECT_EQ(common::FindFormByName(QStringLiteral("frmEditForm_1")), nullptr);
}

// Name and caption differ on purpose: the view is called "Vans" and captioned "My Vans". The
// layout key My_Vans can then only have come from the caption, with its blank turned into an
// underscore.
TEST_F(EditViewTest, SizesAndLayoutsAreKeptUnderTheCaption)
{
    define(QStringLiteral("Vans"), QStringLiteral("My Vans"), QStringLiteral("Standard"),
           QStringLiteral("begin end."));
    EXPECT_EQ(open(QStringLiteral("Vans"), QStringLiteral("My Vans"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       EXPECT_EQ(form->layoutKey(), QStringLiteral("My_Vans"));
                       // This width comes back as the first number of the stored text "130;262",
                       // which is written by the time the view has closed.
                       form->VGDetail->verticalHeader()->setFixedWidth(130);
                   }),
              QString());
    EXPECT_EQ(common::LoadTextLayout(QStringLiteral("EditViewVerticalGridMy_Vans")), QStringLiteral("130;262"));

    // A blank caption restores no size, and closing still stores one under
    // the key of the views without a caption.
    const QString blank = QStringLiteral("\\SOFTWARE\\Tarvane\\TarvaneEditView\\");
    // The key ends in a backslash and the value name begins with one, so the place where a caption
    // would stand is empty between the two. The 700 by 500 stored here is what a restore would
    // pick up if a blank caption were treated like any other.
    settings::writeValue(settings::Hive::CurrentUser, blank + QStringLiteral("\\Width"), 700);
    settings::writeValue(settings::Hive::CurrentUser, blank + QStringLiteral("\\Height"), 500);
    define(QStringLiteral("Untitled"), QString(), QStringLiteral("Standard"), QString());
    EXPECT_EQ(open(QStringLiteral("Untitled"), QString(), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       // The stored 700 must not have been applied. The resize to 900 then gives
                       // closing a width that differs from the stored one, so reading 900
                       // afterwards proves that closing wrote it.
                       EXPECT_NE(form->width(), 700);
                       form->resize(900, 600);
                   }),
              QString());
    EXPECT_EQ(settings::readValue(settings::Hive::CurrentUser, blank + QStringLiteral("\\Width")).toInt(), 900);
}

// One session covers both directions of the link between a van and its services: a service is
// added under van 102, then van 101 is deleted from the list. The database is read after the view
// has closed, so the counts show what was really written.
TEST_F(EditViewTest, DeletingAVanTakesItsServicesAndANewServiceBelongsToItsVan)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QString::fromLatin1(kVanMark)
               + QStringLiteral("procedure LinesNewRecord(DataSet: TpFIBDataSet); begin "
                                "Mark(DataSet.FieldByName('HEADERSYSUNIQUEID').AsString); end;\nbegin end."));
    // Each message is answered with Yes, so a question asked along the way, such as one before a
    // delete, does not hold up the test.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       // An ASSERT inside the callback leaves the callback and not the test. The
                       // view then closes and the checks below still run, so one failed locate can
                       // show up as several failures.
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 102));
                       form->pcMaster->setCurrentWidget(form->tsLines);
                       form->acAdd->trigger();
                       // Triggering Add while the lines page is current puts the lines dataset
                       // into editing and leaves the master alone. The service text is set on DC_1
                       // for that reason.
                       ASSERT_TRUE(form->DC_1->isEditing());
                       form->DC_1->fieldByName(QStringLiteral("SERVICE")).setValue(QStringLiteral("Wipers"));
                       form->acSave->trigger();
                       form->pcMaster->setCurrentWidget(form->tsList);
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 101));
                       form->acDelete->trigger();
                   }),
              QString());
    // LinesNewRecord marks the new line's HEADERSYSUNIQUEID. Reading "102" shows that the link to
    // the van was already filled in when the script's event ran, and that the event ran once.
    EXPECT_EQ(marks(), QStringLiteral("102"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=102 and "
                                   "SERVICE='Wipers'")),
              1);
    // Van 101 had services before the delete, so a zero in both tables means that the services
    // went with it and no orphaned lines remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLES where SYSUNIQUEID=101")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=101")), 0);
}

// The script adds the condition 'Active' twice with different texts, and the callback later takes
// it away. Of the three vans two have ACTIVE=1, so the record count tells which condition is in
// force.
TEST_F(EditViewTest, ListConditionAndScriptServices)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QString::fromLatin1(kVanMark)
               + QStringLiteral("procedure ReportMenuItemClicked(i: Integer); begin Mark('report' + IntToStr(i)); "
                                "end;\n"
                                "begin AddReportMenuItem('First'); AddReportMenuItem('Second');\n"
                                "  ListCondition('Active', 'ACTIVE=0', True);\n"
                                "  ListCondition('Active', 'ACTIVE=1', True); end."));
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       // The second ListCondition call replaces the first because the names match.
                       // One condition is left, under a generated name, and two vans remain. Had
                       // both texts applied together, ACTIVE=0 and ACTIVE=1 would have excluded
                       // each other and left none.
                       EXPECT_EQ(form->qryMasterEntry_->conditionNames(),
                                 QStringList{QStringLiteral("List_Condition_1")});
                       EXPECT_EQ(form->qryMasterEntry_->recordCount(), 2);
                       EXPECT_TRUE(form->cbxFilter->isVisible());
                       // The values of the filtered rows come back as one text with CR LF between
                       // them and none at the end. Splitting such a text on CR LF therefore gives
                       // the number of rows.
                       EXPECT_EQ(form->GridFilteredRecords(QStringLiteral("list"), QStringLiteral("REGO")),
                                 QStringLiteral("VAN-001\r\nVAN-002"));
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 101));
                       // The lines grid answers both to 'Lines' and to an empty name. Van 101 is
                       // made current first, because its two services are what the lines grid then
                       // shows.
                       for (const QString &which : {QStringLiteral("Lines"), QString()})
                           EXPECT_EQ(form->GridFilteredRecords(which, QStringLiteral("SERVICE")).split(
                                         QStringLiteral("\r\n")).size(),
                                     2);
                       // Passing false removes the condition and all three vans return, yet the
                       // filter box keeps the text "Active". A change that clears the box together
                       // with the condition would fail here.
                       form->ApplyListCondition(QStringLiteral("Active"), QStringLiteral("ACTIVE=1"), false);
                       EXPECT_EQ(form->qryMasterEntry_->recordCount(), 3);
                       EXPECT_EQ(form->cbxFilter->text(), QStringLiteral("Active"));
                       // Menu items keep the order in which the script added them, and
                       // ReportMenuItemClicked receives a position counted from zero: 'First'
                       // gives report0 and 'Second' gives report1.
                       const QList<QAction *> items = form->pumnuReports->actions();
                       ASSERT_EQ(items.size(), 2);
                       items.at(0)->trigger();
                       items.at(1)->trigger();
                       // A column the script hid is stored visible.
                       form->DBView->columnByFieldName(QStringLiteral("REGO"))->setVisible(false);
                   }),
              QString());
    EXPECT_EQ(marks(), QStringLiteral("report0|report1"));
}

// The same ListCondition call that narrows a Standard view has no effect on a Detail Grid view: no
// condition is registered and all three vans stay. The script call itself must still pass without
// an error.
TEST_F(EditViewTest, ListConditionLeavesADetailGridViewAlone)
{
    define(QStringLiteral("Vehicle List"), QStringLiteral("Vehicle List"), QStringLiteral("Detail Grid"),
           QStringLiteral("begin ListCondition('Active', 'ACTIVE=1', True); end."));
    EXPECT_EQ(open(QStringLiteral("Vehicle List"), QStringLiteral("Vehicle List"), QStringLiteral("Detail Grid"),
                   false,
                   [&](TfrmEditForm *form) {
                       EXPECT_TRUE(form->qryMasterEntry_->conditionNames().isEmpty());
                       EXPECT_EQ(form->qryMasterEntry_->recordCount(), 3);
                   }),
              QString());
}

// A set of ticks is turned into text and back, so the two functions have to agree on quoting and
// on item order. Ticks belong to items by position, which makes the order of the colours part of
// the rule.
TEST_F(EditViewTest, CheckTextsFollowTheTicks)
{
    const QStringList colours{QStringLiteral("Red"), QStringLiteral("Dark Blue"), QStringLiteral("Green"),
                              QStringLiteral("Yellow")};
    struct Case {
        QList<bool> ticks;
        QString value;
    };
    // Ticked items are joined by commas in list order, and an item containing a blank is put in
    // double quotes: ticks on the first three colours give Red,"Dark Blue",Green. With no tick the
    // value is an empty text.
    const Case cases[] = {{{true, true, true, false}, QStringLiteral("Red,\"Dark Blue\",Green")},
                          {{false, false, false, false}, QString(QLatin1String(""))},
                          {{false, false, false, true}, QStringLiteral("Yellow")}};
    for (const Case &c : cases) {
        const QVariant value = customscreens::CheckComboValueFromStates(colours, c.ticks);
        EXPECT_EQ(value.toString(), c.value);
        // An empty and a null QString compare equal, so the comparison above cannot tell an empty
        // value from a missing one. The null check does that: no ticks is still a value to be
        // stored.
        EXPECT_FALSE(value.isNull());
        // The list is handed over with one entry for each colour, and the function fills it in
        // place.
        QList<bool> back{false, false, false, false};
        customscreens::CheckComboStatesFromValue(value, colours, back);
        EXPECT_EQ(back, c.ticks) << c.value.toStdString();
    }
    // With no items at all there is nothing to choose from, and the result is an invalid variant.
    // That differs from a list with items of which none is ticked.
    EXPECT_FALSE(customscreens::CheckComboValueFromStates({}, {}).isValid());
    // A removed item is ignored; letter case counts.
    QList<bool> ticks{false, false, false, false};
    // Purple is not among the colours and "green" does not match Green, so neither sets a tick.
    // Red and Dark Blue are ticked although the text names them in the opposite order.
    customscreens::CheckComboStatesFromValue(QStringLiteral("Purple,\"Dark Blue\",green,Red"), colours, ticks);
    EXPECT_EQ(ticks, (QList<bool>{true, true, false, false}));
}

// The script changes the free layout from its main block: the lines grid moves into it and three
// buttons are added. The test then uses the buttons and editors as a user would and reads the
// script's marks.
TEST_F(EditViewTest, CustomEntryButtonsFocusAndLines)
{
    TfrmEditForm *form = openCustomEntry(
        QStringLiteral("Vehicle Entry"),
        QString::fromLatin1(kVanMark)
            + QStringLiteral("procedure DetailButtonClick(i: Integer; c: String); begin Mark(IntToStr(i) + c); end;\n"
                             "procedure DetailFocusedItemChanged(f: String; p: String); begin Mark(f + '<' + p); "
                             "end;\n"
                             "begin AddLinesGridToCustomEntry; DetailButton('One'); DetailButton('Two');\n"
                             "  DetailButton('Book Service'); end."));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->State.LinesInLayout);
    // Once the lines grid sits in the free layout its own page would be empty, so the tab is
    // hidden while the page object itself remains.
    EXPECT_FALSE(form->pcMaster->isTabVisible(form->pcMaster->indexOf(form->tsLines)));
    ASSERT_NE(form->LayoutControl->findItem(QStringLiteral("cxLayoutCtrl_LinesGrid")), nullptr);
    EXPECT_EQ(form->LayoutControl->findItem(QStringLiteral("cxLayoutCtrl_LinesGrid"))->caption(),
              QStringLiteral("Lines"));
    // Buttons are numbered from 1 in the order of the DetailButton calls. The third call makes
    // Button_3, and its click passes 3 and the caption to the script, which gives the mark "3Book
    // Service".
    auto *third = form->findChild<QPushButton *>(QStringLiteral("Button_3"));
    ASSERT_NE(third, nullptr);
    form->pcMaster->setCurrentWidget(form->tsDetail);
    QApplication::processEvents();
    // The layout gives the button its size some time after the page is shown. A click before that
    // would aim at the centre of an empty rectangle.
    QTRY_VERIFY(third->height() > 0);
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(marks(), QStringLiteral("3Book Service"));

    // Focus from MAKE's editor to REGO's.
    exec("delete from ANALYSISGROUPS");
    QWidget *make = nullptr;
    QWidget *rego = nullptr;
    // The search goes through all nested child widgets and finds an editor by the field it is
    // bound to. It keeps the last match, if more than one widget reports the same field.
    for (QWidget *w : form->LayoutControl->findChildren<QWidget *>()) {
        if (customscreens::GetEditorDataField(w) == QLatin1String("MAKE"))
            make = w;
        if (customscreens::GetEditorDataField(w) == QLatin1String("REGO"))
            rego = w;
    }
    ASSERT_NE(make, nullptr);
    ASSERT_NE(rego, nullptr);
    // Qt delivers focus events to widgets of the active window, so the window is activated before
    // focus is moved.
    form->activateWindow();
    make->setFocus();
    QApplication::processEvents();
    // Moving focus onto MAKE may leave a mark of its own. Clearing here leaves just the step from
    // MAKE to REGO, marked as the new field, then "<", then the previous one.
    exec("delete from ANALYSISGROUPS");
    rego->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(marks(), QStringLiteral("REGO<MAKE"));
    // The class name is accepted in all lower case, so the lookup does not depend on its spelling
    // in capitals. A button class is not an editor.
    EXPECT_TRUE(customscreens::IsCustomEntryEditorClass(QStringLiteral("tcxdbcheckcombobox")));
    EXPECT_FALSE(customscreens::IsCustomEntryEditorClass(QStringLiteral("TcxButton")));
    form->close();
}

// A layout is changed, stored and read back after a field has left the view. The user's own group
// has to survive, while the item of the lost field has to go without leaving an empty place.
TEST_F(EditViewTest, AStoredLayoutComesBackWithoutTheItemsOfRemovedFields)
{
    TfrmEditForm *form = openCustomEntry(QStringLiteral("Vehicle Entry"), QStringLiteral("begin end."), false);
    ASSERT_NE(form, nullptr);
    // Without lines the lines grid stays where it was.
    form->AddLinesGridToCustomEntry();
    EXPECT_FALSE(form->State.LinesInLayout);
    EXPECT_EQ(form->LayoutControl->findItem(QStringLiteral("cxLayoutCtrl_LinesGrid")), nullptr);
    // A group holding MAKE's item, and an item whose editor is gone.
    ui::TLayoutGroup *group = form->LayoutControl->root()->addGroup(QStringLiteral("Van"), QStringLiteral("VanGroup"));
    ui::TLayoutItem *make = nullptr;
    // Elements include groups as well as items, so the cast relies on the caption "MAKE" belonging
    // to an item. The group added above is captioned "Van" and cannot match.
    for (ui::TLayoutElement *e : form->LayoutControl->allElements())
        if (e->caption() == QLatin1String("MAKE"))
            make = static_cast<ui::TLayoutItem *>(e);
    ASSERT_NE(make, nullptr);
    make->moveTo(group);
    // The layout is stored after the move, so it records MAKE's item inside VanGroup. Pending
    // events are run after the close, because a Custom Entry view that is still open would cause
    // the next one to be refused.
    form->SaveCustomEntryLayout();
    form->close();
    QApplication::processEvents();

    // MAKE leaves the definition: its item comes back empty and is removed.
    exec("update OUTPUTMASTER set MASTERSQL='select SYSUNIQUEID, REGO from TVNDEF_VEHICLES' where OUTPUTNAME='Vehicle "
         "Entry'");
    // MAKE is missing from this query as well as from the stored definition, so the reopened view
    // has no such field to build an editor for.
    db::SqlDataSet *master = query(QStringLiteral("select SYSUNIQUEID, REGO, ODOMETER, ACTIVE from TVNDEF_VEHICLES"));
    customscreens::ShowEditView(request(QStringLiteral("Vehicle Entry"), QStringLiteral("Vehicle Entry"),
                                        QStringLiteral("Custom Entry")),
                                master, nullptr, false);
    auto *again = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(again));
    // The flag shows that the stored layout was really used. Without it, a view that had quietly
    // built a default layout would pass the loop below, since that has no item for MAKE either.
    EXPECT_TRUE(again->State.LayoutRestored);
    EXPECT_NE(again->LayoutControl->findElement(QStringLiteral("VanGroup")), nullptr);
    for (ui::TLayoutElement *e : again->LayoutControl->allElements()) {
        // Groups hold no control of their own, so the kind is tested before the cast. Each
        // remaining item must have its editor.
        if (e->kind() == ui::TLayoutElement::Kind::Item) {
            EXPECT_NE(static_cast<ui::TLayoutItem *>(e)->control(), nullptr) << e->objectName().toStdString();
        }
    }
    again->close();
}

// The queries at the end of the open call add a GRIDUNIQUEINDEX column and an IMAGEPATH_PHOTO
// column to the van table's own. The callback then compares how the list, the vertical grid and
// the lines grid treat them.
TEST_F(EditViewTest, SystemColumnsAndPicturePrefixesInTheGrids)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), QString());
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       // When the query supplies GRIDUNIQUEINDEX, the list uses it as its key
                       // field. It is hidden and also kept out of the column chooser. SYSUNIQUEID
                       // is hidden too but can still be chosen, and the vertical grid has no row
                       // for it.
                       EXPECT_EQ(form->listKeyField(), QStringLiteral("GRIDUNIQUEINDEX"));
                       ui::TGridColumn *index = form->DBView->columnByFieldName(QStringLiteral("GRIDUNIQUEINDEX"));
                       ASSERT_NE(index, nullptr);
                       EXPECT_FALSE(index->isVisible());
                       EXPECT_TRUE(index->hiddenInCustomization);
                       ui::TGridColumn *key = form->DBView->columnByFieldName(QStringLiteral("SYSUNIQUEID"));
                       ASSERT_NE(key, nullptr);
                       EXPECT_FALSE(key->isVisible());
                       EXPECT_FALSE(key->hiddenInCustomization);
                       EXPECT_EQ(form->VGDetail->rowByFieldName(QStringLiteral("SYSUNIQUEID")), nullptr);
                       ui::TGridColumn *photo = form->DBView->columnByFieldName(QStringLiteral("IMAGEPATH_PHOTO"));
                       ASSERT_NE(photo, nullptr);
                       // The list and the vertical grid drop the IMAGEPATH_ prefix from the
                       // caption, and the list shows the field as a picture. The lines grid keeps
                       // the prefix and just turns the underscore into a blank, giving "IMAGEPATH
                       // PHOTO".
                       EXPECT_EQ(photo->caption(), QStringLiteral("PHOTO"));
                       EXPECT_EQ(photo->properties.kind, ui::EditorKind::Image);
                       ui::TVerticalGridRow *row = form->VGDetail->rowByFieldName(QStringLiteral("IMAGEPATH_PHOTO"));
                       ASSERT_NE(row, nullptr);
                       EXPECT_EQ(row->caption(), QStringLiteral("PHOTO"));
                       ui::TGridColumn *line = form->DBViewDetail->columnByFieldName(QStringLiteral("IMAGEPATH_PHOTO"));
                       ASSERT_NE(line, nullptr);
                       EXPECT_EQ(line->caption(), QStringLiteral("IMAGEPATH PHOTO"));
                   },
                   QStringLiteral("select v.*, cast(v.SYSUNIQUEID as integer) as GRIDUNIQUEINDEX, "
                                  "cast('' as varchar(100)) as IMAGEPATH_PHOTO from TVNDEF_VEHICLES v"),
                   QStringLiteral("select s.*, cast('' as varchar(100)) as IMAGEPATH_PHOTO from "
                                  "TVNDEF_VEHICLESERVICES s")),
              QString());
}

// Without a record there is nothing to show on the other pages, so the view stays on its list
// until a record is added. The script shows Save alone, which also tests that hidden buttons keep
// their actions disabled.
TEST_F(EditViewTest, AnEmptyListOpensOnlyForAdd)
{
    exec("delete from TVNDEF_VEHICLESERVICES");
    exec("delete from TVNDEF_VEHICLES");
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QStringLiteral("begin DisplayEditButtons('Save'); end."));
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       QTabBar *bar = form->pcMaster->tabBar();
                       for (int tab : {1, 2}) {
                           // The tabs are clicked with the mouse, as a user would, and both
                           // attempts must end on page 0.
                           QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                           EXPECT_EQ(form->pcMaster->currentIndex(), 0) << tab;
                       }
                       // Only Save is shown, and only Save may be enabled.
                       EXPECT_FALSE(form->btnDBAdd->isVisible());
                       EXPECT_TRUE(form->btnDBSave->isVisible());
                       EXPECT_FALSE(form->acAdd->isEnabled());
                       // Add is disabled because its button is hidden, and triggering a disabled
                       // QAction does nothing. The handler is therefore called directly; it moves
                       // to the detail page and starts the insert.
                       form->acAddExecute();
                       EXPECT_EQ(form->pcMaster->currentWidget(), form->tsDetail);
                       EXPECT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert);
                       EXPECT_TRUE(form->acSave->isEnabled());
                       // During an insert Cancel would normally have work to do. It stays disabled
                       // here because the script did not list its button, whatever state the
                       // dataset is in.
                       EXPECT_FALSE(form->acCancel->isEnabled());
                       EXPECT_FALSE(form->acDelete->isEnabled());
                       form->qryMasterEntry_->fieldByName(QStringLiteral("REGO")).setValue(QStringLiteral("NEW-1"));
                       form->acSave->trigger();
                   }),
              QString());
    // The test sets REGO alone, so a SYSUNIQUEID above zero shows that the new van was given a key
    // before it was written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLES where REGO='NEW-1' and SYSUNIQUEID>0")), 1);
}

// Close called by a script ends the running procedure at once, so 'before' is marked and 'after'
// is not. The view is destroyed as well, although the call came from one of its own buttons.
TEST_F(EditViewTest, CloseFromAButtonEventStopsTheScriptAndClosesTheView)
{
    TfrmEditForm *form = openCustomEntry(
        QStringLiteral("Vehicle Entry"),
        QString::fromLatin1(kVanMark)
            + QStringLiteral("procedure DetailButtonClick(i: Integer; c: String); begin Mark('before'); Close; "
                             "Mark('after'); end;\n"
                             "begin DetailButton('Done'); end."));
    ASSERT_NE(form, nullptr);
    // QPointer becomes null when the form is destroyed. The wait below allows for a deletion that
    // happens after the click has returned, and from the click on the plain pointer must not be
    // used.
    QPointer<TfrmEditForm> alive(form);
    form->pcMaster->setCurrentWidget(form->tsDetail);
    auto *button = form->findChild<QPushButton *>(QStringLiteral("Button_1"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!alive);
    EXPECT_EQ(marks(), QStringLiteral("before"));
}

// The HYPERLINK field holds the name of a stored script, here 'Van manual'. Clicking the link once
// runs that script, and its mark is the proof.
TEST_F(EditViewTest, AHyperlinkFieldOpensOnASingleClickInTheFreeLayout)
{
    define(QStringLiteral("Vehicle Entry"), QStringLiteral("Vehicle Entry"), QStringLiteral("Custom Entry"),
           QString());
    exec("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) values ('Van manual', "
         "'Standard', 'ALL_USERS', :S)",
         {{QStringLiteral("S"), QString::fromLatin1(kVanMark) + QStringLiteral("begin Mark('manual'); end.")}});
    db::SqlDataSet *master = query(QStringLiteral("select v.*, cast('Van manual' as varchar(40)) as HYPERLINK from "
                                                  "TVNDEF_VEHICLES v order by REGO"));
    customscreens::ShowEditView(request(QStringLiteral("Vehicle Entry"), QStringLiteral("Vehicle Entry"),
                                        QStringLiteral("Custom Entry")),
                                master, nullptr, false);
    auto *form = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(form, nullptr);
    form->pcMaster->setCurrentWidget(form->tsDetail);
    QWidget *link = nullptr;
    // The link is found by its dataField property and is a QLabel showing the field's text, not an
    // edit box. It must have been laid out before it can be clicked.
    for (QWidget *w : form->LayoutControl->findChildren<QWidget *>())
        if (w->property("dataField").toString() == QLatin1String("HYPERLINK"))
            link = w;
    ASSERT_NE(link, nullptr);
    QTRY_VERIFY(link->isVisible() && link->height() > 0);
    EXPECT_EQ(qobject_cast<QLabel *>(link)->text(), QStringLiteral("Van manual"));
    QTest::mouseClick(link, Qt::LeftButton);
    QTRY_COMPARE(marks(), QStringLiteral("manual"));
    form->close();
}

// Two workstations on the Firebird server: the other one holds the van.
class EditViewServerTest : public EditViewTest {
protected:
    // The company is a new database on the server, so that a second connection can hold a lock on
    // it. An empty path is returned as it is, with the reason left to why. The ADMIN user is
    // written in a transaction of its own, and the connection is closed before the path is handed
    // out.
    QString makeCompany(QString &why) override
    {
        const QString path = serverdb::newServerDatabase(QStringLiteral("ev"), why);
        if (path.isEmpty())
            return path;
        db::Database d;
        d.setDatabaseName(path);
        d.open();
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')"),
                        {}, &t);
        });
        d.close();
        return path;
    }

    // The path is copied first, so the drop does not depend on what the base TearDown leaves in
    // company. Firebird will not drop a database that others are attached to, hence the shared
    // attachments are closed beforehand. A failed drop is reported as a test failure instead of
    // escaping as an exception.
    void TearDown() override
    {
        const QString path = company;
        EditViewTest::TearDown();
        if (path.isEmpty())
            return;
        testsupport::closeSharedAttachments();
        try {
            db::Database d;
            d.setDatabaseName(path);
            d.open();
            d.dropDatabase();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "could not drop " << path.toStdString() << ": " << e.what();
        }
    }
};

// A second connection changes van 101 and leaves its transaction open while the view tries to save
// the same row. The user declines to retry, and neither the typed text nor the stored row may be
// lost.
TEST_F(EditViewServerTest, APostRefusedByAnotherWorkstationsLockWritesNothing)
{
    db::Database other;
    other.setDatabaseName(company);
    other.open();
    db::Transaction hold(&other, db::TransactionParams::write());
    hold.start();
    // The lock covers the whole row. Changing MAKE here is enough to make the view's change of
    // REGO collide.
    db::execSql(other, QStringLiteral("update TVNDEF_VEHICLES set MAKE='Held' where SYSUNIQUEID=101"), {}, &hold);

    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), QString());
    QStringList asked;
    // Every question is recorded and answered with No, so the save gives up after the conflict
    // instead of trying again against a lock that is still held.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrNo);
    });
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 101));
                       form->pcMaster->setCurrentWidget(form->tsDetail);
                       form->qryMasterEntry_->edit();
                       form->qryMasterEntry_->fieldByName(QStringLiteral("REGO")).setValue(QStringLiteral("VAN-101"));
                       form->acSave->trigger();
                       // After the refusal the dataset is still editing and keeps the typed
                       // VAN-101, so the user could save again later. The cancel that follows
                       // drops the edit before the view closes.
                       EXPECT_TRUE(form->qryMasterEntry_->isEditing());
                       EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("REGO")).asString(),
                                 QStringLiteral("VAN-101"));
                       form->qryMasterEntry_->cancel();
                   }),
              QString());
    EXPECT_TRUE(asked.contains(QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?")))
        << asked.join(QLatin1Char('|')).toStdString();
    // The rollback releases the row and undoes MAKE='Held'. It has no bearing on REGO, so finding
    // VAN-001 below shows that the view's refused save wrote nothing.
    hold.rollback();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select REGO from TVNDEF_VEHICLES where SYSUNIQUEID=101")).toString(),
              QStringLiteral("VAN-001"));
    other.close();
}

} // namespace
