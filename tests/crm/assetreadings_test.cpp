// The meters and movements of customer assets as a user keeps them: reading
// names defined per asset, readings dated today with the type of their name
// and listed newest first, the "Close" button that only closes, the screens
// opened by the asset's key; and the movements of an asset, dates oldest
// first and times latest first, the grid on the last of them.
#include "masterstest.h"

#include "core/screenregistry.h"
#include "crm/assets/frmcustassetreadingnames.h"
#include "crm/assets/frmcustassetreadings.h"
#include "crm/assets/frmcustomerassettracking.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>

namespace {

using common::TfrmSubform;

// Adds one customer, two reading types, two active assets and one inactive one to the base
// fixture. Each active asset has a single reading name of its own, and the two names differ in
// type, so a name or type taken from the wrong asset shows up. The counts the tests expect start
// from these rows.
class AssetReadingsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        crm::RegisterCustAssetReadingScreens();
        crm::RegisterCustomerAssetTracking();
        addCustomer(QStringLiteral("Harbour Marine"));
        exec(QStringLiteral("insert into CUSTASSETREADINGTYPES (READINGTYPE) values ('COPIES')"));
        exec(QStringLiteral("insert into CUSTASSETREADINGTYPES (READINGTYPE) values ('HOURS')"));
        addAsset("COPIER-HM1", "Active");
        addAsset("COPIER-HM2", "Active");
        addAsset("OLD-PRESS", "InActive");
        exec(QStringLiteral("insert into CUSTASSETREADINGNAMES (CUSTASSETNAME, READINGNAME, READINGTYPE) values "
                            "('COPIER-HM1', 'Meter', 'COPIES')"));
        exec(QStringLiteral("insert into CUSTASSETREADINGNAMES (CUSTASSETNAME, READINGNAME, READINGTYPE) values "
                            "('COPIER-HM2', 'Counter', 'HOURS')"));
        // Rows written straight to the tables are followed by this call before a screen reads
        // them; a test that adds more rows repeats it.
        refreshReads();
    }

    // Closes the screens a test left open before the base fixture is taken down, since several
    // tests end with a row still pending.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSubform *>(w) && w->isVisible()) {
                // A pending row makes closing ask whether to save. The answer No is set before
                // close() so that the question is settled at once and the row is not stored.
                ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
                w->close();
            }
        MastersTest::TearDown();
    }

    // The name also serves as the asset number, so :N stands twice in the statement and is bound
    // once. The customer is the one SetUp adds.
    void addAsset(const char *name, const char *status)
    {
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTASSETSTATUS, CUSTOMER, "
                            "CUSTASSETTYPE, CUSTASSETNUMBER) values (:N, :S, 'Harbour Marine', 'COPIER', :N)"),
             {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("S"), QLatin1String(status)}});
    }

    // The readings and reading names screens are opened with this key, while the tracking screen
    // is opened with the asset's name.
    QString assetId(const char *name) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from CUSTOMERASSETMASTER where CUSTASSETNAME=:N"),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toString();
    }

    // Always writes for COPIER-HM1 with the type COPIES, whatever the name. The name goes straight
    // to the table, so it need not be defined for the asset: "Hours" is not.
    void addReading(const char *name, double value, int daysAgo)
    {
        exec(QStringLiteral("insert into CUSTASSETREADINGS (CUSTASSETNAME, READINGNAME, READINGTYPE, READINGVALUE, "
                            "READINGDATE) values ('COPIER-HM1', :N, 'COPIES', :V, :D)"),
             {{QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("V"), value},
              {QStringLiteral("D"), QDate::currentDate().addDays(-daysAgo)}});
    }

    // A negative daysAgo gives a future date: -1 becomes addDays(1), which is tomorrow. The
    // comment text is the label by which tests recognise the row.
    void addMovement(const char *asset, int daysAgo, QTime time, const char *comment)
    {
        exec(QStringLiteral("insert into CUSTOMERASSETTRACKING (CUSTASSETNAME, TRANSDATE, TRANSTIME, TRANSSITE, "
                            "TRANSCOMMENTS) values (:A, :D, :T, 'Customer Site', :C)"),
             {{QStringLiteral("A"), QLatin1String(asset)},
              {QStringLiteral("D"), QDate::currentDate().addDays(-daysAgo)},
              {QStringLiteral("T"), time},
              {QStringLiteral("C"), QLatin1String(comment)}});
    }

    // The screen the routine opened, made active.
    template <class Form> Form *openedBy(const char *routine, const QString &arg)
    {
        core::CallOpenRoutine(QLatin1String(routine), {arg});
        QCoreApplication::processEvents();
        // The routine hands nothing back, so the screen is looked up as the first visible
        // top-level window of class Form. One of that class already open would be found just as
        // well.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible()) {
                EXPECT_TRUE(activate(f));
                return f;
            }
        // This records the failure but does not stop the test, so callers check the pointer with
        // ASSERT_NE before using it.
        ADD_FAILURE() << "no screen for " << routine;
        return nullptr;
    }

    static bool onDetail(const TfrmSubform *f) { return f->pcMaster->currentWidget() == f->tsDetail; }
    // Reads the row the dataset stands on, including values typed but not yet saved.
    static QString value(const TfrmSubform *f, const QString &field)
    {
        return f->qryMasterEntry_->fieldByName(field).asString();
    }
    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Saves with F6 as the user does: the message it showed, if any.
    static QString save(TfrmSubform *f)
    {
        // Old messages are cleared first, so the text returned can only come from this save. An
        // empty result means no message was shown, which the tests take as a successful save.
        ui::clearShownMessages();
        QTest::keyClick(f, Qt::Key_F6);
        settle();
        return lastMessageText();
    }
    // Types into the row the dataset stands on, so a test must be on the right row first. recNo()
    // counts from 0 here and doubles as the grid row.
    static void type(TfrmSubform *f, const QString &field, const QString &text)
    {
        typeIntoCell(f->DBEntryView, f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, field), text);
        settle();
    }
    // Asks the grid's model, not the dataset, because whether a cell can be edited depends on the
    // row as well as the column.
    static bool editable(const TfrmSubform *f, const QString &field)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        return m->flags(m->index(f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, field))) & Qt::ItemIsEditable;
    }
    // The column's values down the grid.
    static QStringList column(const TfrmSubform *f, const QString &field)
    {
        QStringList values;
        db::SqlDataSet &rows = *f->qryMasterEntry_;
        // Reading the column moves the dataset's cursor, so the position is kept and put back.
        // Tests check the current row with value() straight after this call. It is used only while
        // no row is pending.
        const int at = rows.recNo();
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(field).asString();
        rows.moveTo(at);
        return values;
    }
    // The answer stays in force for later questions until another one is set, and it must be set
    // before the click that raises the question.
    static void answer(ui::ModalResult result)
    {
        ui::setMessageAnswerer([result](const ui::MessageRequest &) { return int(result); });
    }
};

TEST_F(AssetReadingsTest, ReadingsAreListedByNameNewestFirstAndANewOneTakesItsNamesType)
{
    // Inserted in the reverse of the expected order: the list must show 510 (10 days old), then
    // 14350 (30 days), then 12000 (60 days).
    addReading("Meter", 12000, 60);
    addReading("Meter", 14350, 30);
    addReading("Hours", 510, 10);
    refreshReads();
    auto *f = openedBy<crm::TfrmCustAssetReadings>("ShowCustAssetReadings", assetId("COPIER-HM1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Asset Readings "));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(column(f, QStringLiteral("READINGVALUE")),
              (QStringList{QStringLiteral("510"), QStringLiteral("14350"), QStringLiteral("12000")}));

    // Add goes to the top (not after the row the grid is on), dated today,
    // for the asset shown.
    f->qryMasterEntry_->last();
    // The grid stands on the third row, number 2. A row inserted there or appended would be number
    // 2 or 3, so a number of at most 1 shows that Add went to the top.
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_LE(f->qryMasterEntry_->recNo(), 1);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("READINGDATE")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(value(f, QStringLiteral("CUSTASSETNAME")), QStringLiteral("COPIER-HM1"));

    // The name is one of the asset's (not another asset's) and brings its
    // type, which can still be changed.
    ui::clearShownMessages();
    // "Counter" is defined for COPIER-HM2 only, so it must be refused here even though the name
    // exists.
    type(f, QStringLiteral("READINGNAME"), QStringLiteral("Counter"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Reading Name does not exist"));
    // The refused text may leave the cell's editor open. Escape is sent only if the focus is
    // inside the grid, to end that edit while the new row stays pending for the next steps.
    if (QWidget *editor = QApplication::focusWidget(); editor && f->DBEntryView->isAncestorOf(editor))
        QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    // The refused name must not have brought HOURS along from the other asset.
    EXPECT_TRUE(value(f, QStringLiteral("READINGTYPE")).isEmpty());
    type(f, QStringLiteral("READINGNAME"), QStringLiteral("Meter"));
    EXPECT_EQ(value(f, QStringLiteral("READINGTYPE")), QStringLiteral("COPIES"));
    EXPECT_EQ(save(f), QStringLiteral("Please select a Reading Value"));
    // A refused save leaves the row pending, so the user can complete it instead of starting
    // again.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    type(f, QStringLiteral("READINGTYPE"), QStringLiteral("HOURS"));
    type(f, QStringLiteral("READINGVALUE"), QStringLiteral("15020"));
    EXPECT_EQ(save(f), QString());
    // 15020 is the only value above 15000, so the query finds just the new row. HOURS shows that
    // the typed type replaced the COPIES brought by the name, and the final 0 is the age in days.
    EXPECT_EQ(committed(QStringLiteral("select READINGNAME || '/' || READINGTYPE || '/' || cast(READINGVALUE as "
                                       "integer) || '/' || (current_date - READINGDATE) from CUSTASSETREADINGS "
                                       "where READINGVALUE > 15000"))
                  .toString(),
              QStringLiteral("Meter/HOURS/15020/0"));

    // Without a type the reading is refused before its value is asked for.
    click(f->btnAdd);
    type(f, QStringLiteral("READINGVALUE"), QStringLiteral("7"));
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Reading Type"));
    // Three readings inserted directly plus the saved 15020 make four; the refused 7 is not among
    // them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETREADINGS")), 4);
}

TEST_F(AssetReadingsTest, CloseClosesTheScreenAndAddsNoReading)
{
    auto *f = openedBy<crm::TfrmCustAssetReadings>("ShowCustAssetReadings", assetId("COPIER-HM1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->btnClose->text(), QStringLiteral("Close"));
    click(f->btnClose);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETREADINGS")), 0);

    // With a reading pending the question comes first: No drops it, Yes keeps it.
    const struct {
        ui::ModalResult answer;
        // The total in the table after the case, not the number added by it. No runs first and
        // leaves 0, then Yes brings it to 1, so the order of the cases matters.
        int stored;
    } cases[] = {{ui::mrNo, 0}, {ui::mrYes, 1}};
    for (const auto &c : cases) {
        auto *g = openedBy<crm::TfrmCustAssetReadings>("ShowCustAssetReadings", assetId("COPIER-HM1"));
        ASSERT_NE(g, nullptr);
        click(g->btnAdd);
        // The name brings its type, so with the value below the row is complete and can be stored
        // when the answer is Yes.
        type(g, QStringLiteral("READINGNAME"), QStringLiteral("Meter"));
        type(g, QStringLiteral("READINGVALUE"), QStringLiteral("100"));
        ui::clearShownMessages();
        answer(c.answer);
        click(g->btnClose);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETREADINGS")), c.stored);
    }
}

TEST_F(AssetReadingsTest, BothScreensOpenByTheAssetsKeyAndMoveOnlyWithNothingPending)
{
    // From the main window: the list of every asset.
    for (const char *action : {"acCustAssetReadings", "acCustAssetReadingNames"}) {
        // Opened through the common base class, so that one loop serves both screens.
        auto *s = openFromAction<TfrmSubform>(action);
        ASSERT_NE(s, nullptr) << action;
        EXPECT_FALSE(onDetail(s)) << action;
        s->close();
        settle();
    }

    // An id that is not listed shows the list only.
    auto *f = openedBy<crm::TfrmCustAssetReadingNames>("ShowCustAssetReadingNames", QStringLiteral("999999999"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Asset Reading Names "));
    EXPECT_FALSE(onDetail(f));
    // Every asset is listed, inactive ones too, by name.
    QStringList listed;
    for (f->qryParent_->first(); !f->qryParent_->eof(); f->qryParent_->next())
        listed << f->qryParent_->fieldByName(QStringLiteral("CUSTASSETNAME")).asString();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("COPIER-HM1"), QStringLiteral("COPIER-HM2"),
                                   QStringLiteral("OLD-PRESS")}));

    // Called directly and not through openedBy, because the point is that the screen already open
    // in f moves to the asset.
    crm::ShowCustAssetReadingNames(assetId("COPIER-HM2"));
    settle();
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->currentCode(), QStringLiteral("COPIER-HM2"));

    // A row pending: the screen is only brought forward.
    click(f->btnAdd);
    crm::ShowCustAssetReadingNames(assetId("COPIER-HM1"));
    settle();
    EXPECT_EQ(f->currentCode(), QStringLiteral("COPIER-HM2"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
}

// Follows one screen through adding, refusals, saving, a return to the list and deleting. Each
// step builds on the rows left by the one before.
TEST_F(AssetReadingsTest, AReadingNameIsTypedOnlyWhileNew)
{
    auto *f = openedBy<crm::TfrmCustAssetReadingNames>("ShowCustAssetReadingNames", assetId("COPIER-HM1"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(onDetail(f));
    EXPECT_FALSE(editable(f, QStringLiteral("READINGNAME")));
    EXPECT_TRUE(editable(f, QStringLiteral("DESCRIPTION")));

    // Add appends; the new row's name can be typed and is needed.
    click(f->btnAdd);
    // The asset's one stored name, "Meter", is row 0, so an appended row is number 1.
    EXPECT_EQ(f->qryMasterEntry_->recNo(), 1);
    ASSERT_TRUE(editable(f, QStringLiteral("READINGNAME")));
    type(f, QStringLiteral("READINGTYPE"), QStringLiteral("HOURS"));
    EXPECT_EQ(save(f), QStringLiteral("Please select a Reading Name"));
    // Differs from the stored "Meter" only in case, so the duplicate check must ignore case.
    type(f, QStringLiteral("READINGNAME"), QStringLiteral("METER"));
    EXPECT_EQ(save(f), QStringLiteral("Sorry - Duplicates are not allowed"));
    type(f, QStringLiteral("READINGNAME"), QStringLiteral("Hours run"));
    EXPECT_EQ(save(f), QString());
    EXPECT_FALSE(editable(f, QStringLiteral("READINGNAME")));
    EXPECT_EQ(committed(QStringLiteral("select READINGTYPE from CUSTASSETREADINGNAMES where READINGNAME='Hours run' "
                                       "and CUSTASSETNAME='COPIER-HM1'"))
                  .toString(),
              QStringLiteral("HOURS"));

    // Back on the list after a save, the assets are read again and the list
    // still stands on this one.
    addAsset("COPIER-HM0", "Active");
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->qryParent_->recordCount(), 4);
    EXPECT_EQ(f->currentCode(), QStringLiteral("COPIER-HM1"));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();

    // Without a type the name is refused.
    click(f->btnAdd);
    type(f, QStringLiteral("READINGNAME"), QStringLiteral("Copies"));
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Reading Type"));
    // Counted over all assets: "Meter" and "Hours run" of COPIER-HM1 and "Counter" of COPIER-HM2.
    // The refused "Copies" is not stored.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETREADINGNAMES")), 3);

    // Deleting one leaves the screen on the asset, Delete still there for the other.
    QTest::keyClick(f, Qt::Key_Escape);
    // Drops the refused row, so that Delete below acts on the located "Hours run" and not on the
    // pending row.
    f->qryMasterEntry_->cancel();
    settle();
    ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("READINGNAME"), QStringLiteral("Hours run")));
    answer(ui::mrYes);
    click(f->btnDelete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETREADINGNAMES where CUSTASSETNAME='COPIER-HM1'")), 1);
    EXPECT_EQ(f->currentCode(), QStringLiteral("COPIER-HM1"));
    EXPECT_TRUE(onDetail(f));
    EXPECT_EQ(column(f, QStringLiteral("READINGNAME")), QStringList{QStringLiteral("Meter")});
    EXPECT_TRUE(f->btnDelete->isEnabled());
}

TEST_F(AssetReadingsTest, MovementsRunByDateThenLatestTimeAndTheGridStandsOnTheLast)
{
    // Dates rise but times within a date fall, so the last row is today 09:00, not the later
    // 14:00. The rows are inserted in a different order from the one expected.
    addMovement("COPIER-HM1", 0, QTime(9, 0), "today 09:00");
    addMovement("COPIER-HM1", 1, QTime(16, 0), "yesterday");
    addMovement("COPIER-HM1", 0, QTime(14, 0), "today 14:00");
    addMovement("COPIER-HM2", 3, QTime(8, 0), "second older");
    addMovement("COPIER-HM2", 2, QTime(8, 0), "second newer");
    refreshReads();
    auto *f = openedBy<crm::TfrmCustomerAssetTracking>("ShowCustomerAssetTracking", QStringLiteral("COPIER-HM1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Asset Tracking"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_TRUE(f->pnlDBButtons->isVisible());
    EXPECT_EQ(column(f, QStringLiteral("TRANSCOMMENTS")),
              (QStringList{QStringLiteral("yesterday"), QStringLiteral("today 14:00"), QStringLiteral("today 09:00")}));
    EXPECT_EQ(value(f, QStringLiteral("TRANSCOMMENTS")), QStringLiteral("today 09:00"));

    // Another asset: its last movement.
    f->qryParent_->locate(QStringLiteral("CUSTASSETNAME"), QStringLiteral("COPIER-HM2"));
    settle();
    EXPECT_EQ(value(f, QStringLiteral("TRANSCOMMENTS")), QStringLiteral("second newer"));

    // Asked for another asset while open, the screen stays on its own.
    crm::ShowCustomerAssetTracking(QStringLiteral("COPIER-HM1"));
    settle();
    EXPECT_EQ(f->currentCode(), QStringLiteral("COPIER-HM2"));
}

TEST_F(AssetReadingsTest, ANewMovementIsDatedNowAndNeedsItsWhere)
{
    addMovement("COPIER-HM1", 1, QTime(16, 0), "yesterday");
    // A later movement is there so that the new one does not come last. That tells standing on the
    // saved row apart from standing on the last row, as the grid does on opening.
    addMovement("COPIER-HM1", -1, QTime(8, 0), "tomorrow");
    refreshReads();
    auto *f = openedBy<crm::TfrmCustomerAssetTracking>("ShowCustomerAssetTracking", QStringLiteral("COPIER-HM1"));
    ASSERT_NE(f, nullptr);
    // A second is allowed on either side because the stored time may lack fractions: a click at
    // 10:00:00.700 kept as 10:00:00 would otherwise seem earlier than the click.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // Date and time are separate fields; joined, they can be compared as one moment.
    const QDateTime at(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSDATE")).value().toDate(),
                       f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSTIME")).value().toTime());
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(value(f, QStringLiteral("TRANSSITE")).isEmpty());
    EXPECT_EQ(save(f), QStringLiteral("Please select the \"Where\" site"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERASSETTRACKING")), 2);

    chooseInCell(f->DBEntryView, f->qryMasterEntry_->recNo(), QStringLiteral("TRANSSITE"), QStringLiteral("Company Site"));
    type(f, QStringLiteral("TRANSCOMMENTS"), QStringLiteral("to the workshop"));
    EXPECT_EQ(save(f), QString());
    // Read again, the grid stands on the new movement in its place: today,
    // between yesterday and tomorrow.
    EXPECT_EQ(column(f, QStringLiteral("TRANSCOMMENTS")),
              (QStringList{QStringLiteral("yesterday"), QStringLiteral("to the workshop"), QStringLiteral("tomorrow")}));
    EXPECT_EQ(value(f, QStringLiteral("TRANSCOMMENTS")), QStringLiteral("to the workshop"));
    // The asset's name was never typed, so finding it in the stored row shows that the screen
    // filled it in.
    EXPECT_EQ(committed(QStringLiteral("select CUSTASSETNAME || '/' || TRANSSITE from CUSTOMERASSETTRACKING "
                                       "where TRANSCOMMENTS='to the workshop'"))
                  .toString(),
              QStringLiteral("COPIER-HM1/Company Site"));
}

TEST_F(AssetReadingsTest, InactiveAssetsAreTrackedOnlyWhenAskedFor)
{
    // The inactive asset is not in the list at first, so the screen cannot go to its details: it
    // stays on the list with the edit buttons hidden.
    auto *f = openedBy<crm::TfrmCustomerAssetTracking>("ShowCustomerAssetTracking", QStringLiteral("OLD-PRESS"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(onDetail(f));
    EXPECT_FALSE(f->pnlDBButtons->isVisible());
    // COPIER-HM1 and COPIER-HM2 only; ticking the box below adds OLD-PRESS and makes three.
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    auto *inactive = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->text(), QStringLiteral("Include InActive Status"));
    inactive->setChecked(true);
    settle();
    EXPECT_EQ(f->qryParent_->recordCount(), 3);
}

} // namespace
