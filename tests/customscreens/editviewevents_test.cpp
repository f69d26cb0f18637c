// What an edit view's script sees while a user edits: the value entered in
// a lines cell, a vertical-grid row or a free-layout editor before it is
// written (and a refused one never written), the focus moving between
// fields, the header and its lines started, posted and deleted with the
// script able to stop it, and the tab events it declared or not.
#include "editviewtest.h"

#include <QImage>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// The events a test follows, each appended to the script's Log.
const char *const kEventLog =
    "var Log: String;\n"
    "procedure Note(s: String); begin Log := Log + s + ';'; end;\n"
    "procedure LinesValidate(DisplayValue: Variant; AField: TField);\n"
    "begin Note('LV ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']'); end;\n"
    "procedure DetailValidate(DisplayValue: Variant; AField: TField);\n"
    "begin\n"
    "  Note('DV ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']');\n"
    "  if VarToStr(DisplayValue) = 'bad' then raise Exception.Create('Not that one');\n"
    "end;\n"
    "procedure LinesFocusedItemChanged(F: String; P: String); begin Note('LF ' + F + '<' + P); end;\n"
    "procedure DetailFocusedItemChanged(F: String; P: String); begin Note('DF ' + F + '<' + P); end;\n"
    "procedure DetailNewRecord(DataSet: TpFIBDataSet); begin Note('DN'); end;\n"
    "procedure LinesBeforeDelete(DataSet: TpFIBDataSet); begin Note('LBD'); Abort; end;\n"
    "procedure DetailBeforePost(DataSet: TpFIBDataSet);\n"
    "begin\n"
    "  if DataSet.FieldByName('CUSTOMER').AsString = '' then raise Exception.Create('Please choose a customer');\n"
    "  Note('DBP');\n"
    "end;\n";

class EditViewEventsTest : public EditViewTest {
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setup::CreateUserDefinedTable(core::companyDatabase(), QStringLiteral("SITEVISITS"),
                                      {{QStringLiteral("CUSTOMER"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("DONE"), QStringLiteral("SMALLINT"), 0,
                                        QStringLiteral("BOOLEAN_INT")},
                                       {QStringLiteral("NOTES"), QStringLiteral("VARCHAR"), 40, {}}});
        exec("insert into TVNDEF_SITEVISITS (SYSUNIQUEID, CUSTOMER, DONE, NOTES) values (201, 'C001', 0, 'Gate')");
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
        ui::clearShownMessages();
    }


    static QStringList errorsShown()
    {
        QStringList texts;
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.kind != ui::MsgKind::Confirmation)
                texts << m.text;
        return texts;
    }

    // Types Text into the cell (all of it replaced), then leaves it with Tab.
    static void typeIntoCell(QAbstractItemView *View, const QModelIndex &Cell, const QString &Text)
    {
        View->setFocus();
        View->setCurrentIndex(Cell);
        View->edit(Cell);
        QApplication::processEvents();
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        if (!Text.isEmpty())
            QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }

    static int rowOf(ui::TDBVerticalGrid *Grid, const QString &Field)
    {
        return int(Grid->rows().indexOf(Grid->rowByFieldName(Field)));
    }
};

TEST_F(EditViewEventsTest, LinesCellsAreSeenBeforeTheyAreWrittenAndAnAbortedDeleteKeepsTheLine)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QString::fromLatin1(kEventLog) + QStringLiteral("begin end."));
    QString seen;
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 101));
                       form->pcMaster->setCurrentWidget(form->tsLines);
                       ASSERT_EQ(form->DC_1->recordCount(), 2);
                       ui::TGridDBTableView *lines = form->DBViewDetail;
                       const int service = int(lines->columns().indexOf(
                           lines->columnByFieldName(QStringLiteral("SERVICE"))));
                       const QModelIndex cell = lines->model()->index(0, service);
                       const QString was = form->DC_1->fieldByName(QStringLiteral("SERVICE")).asString();
                       // A cell cleared and left: the script sees the blank text, the field is null.
                       typeIntoCell(lines, cell, QString());
                       form->acSave->trigger();
                       EXPECT_FALSE(form->DC_1->isEditing());
                       EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLESERVICES where "
                                                      "HEADERSYSUNIQUEID=101 and SERVICE is null")),
                                 1)
                           << was.toStdString();
                       // Abort in the before-delete event: the line stays, and nothing is said.
                       ui::clearShownMessages();
                       form->acDelete->trigger();
                       QApplication::processEvents();
                       EXPECT_EQ(errorsShown(), QStringList());
                       EXPECT_EQ(form->DC_1->recordCount(), 2);
                       seen = log(form);
                   }),
              QString());
    EXPECT_TRUE(seen.contains(QStringLiteral("LV SERVICE=[];"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("LF SERVICE<"))) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith(QStringLiteral("LBD;"))) << seen.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=101")), 2);
}

TEST_F(EditViewEventsTest, ALinesCellPassedThroughWithoutTypingIsNeitherSeenNorWritten)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QString::fromLatin1(kEventLog) + QStringLiteral("begin end."));
    QString seen;
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("SYSUNIQUEID"), 101));
                       form->pcMaster->setCurrentWidget(form->tsLines);
                       ui::TGridDBTableView *lines = form->DBViewDetail;
                       const int service = int(lines->columns().indexOf(
                           lines->columnByFieldName(QStringLiteral("SERVICE"))));
                       const QModelIndex cell = lines->model()->index(0, service);
                       lines->setFocus();
                       lines->setCurrentIndex(cell);
                       lines->edit(cell);
                       QApplication::processEvents();
                       QWidget *editor = QApplication::focusWidget();
                       ASSERT_NE(editor, nullptr);
                       QTest::keyClick(editor, Qt::Key_Tab);
                       QApplication::processEvents();
                       EXPECT_FALSE(form->DC_1->isEditing());
                       seen = log(form);
                   }),
              QString());
    EXPECT_FALSE(seen.contains(QStringLiteral("LV SERVICE"))) << seen.toStdString();
}

TEST_F(EditViewEventsTest, HeaderRowsFocusValidationRefusedPostAndCancelledAdd)
{
    define(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"),
           QString::fromLatin1(kEventLog) + QStringLiteral("begin end."));
    EXPECT_EQ(
        open(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"), false,
             [&](TfrmEditForm *form) {
                 ui::TDBVerticalGrid *grid = form->VGDetail;
                 // Building the screen and the first visit's focus on its first row are silent.
                 form->pcMaster->setCurrentWidget(form->tsDetail);
                 QApplication::processEvents();
                 EXPECT_EQ(log(form), QString());
                 grid->setCurrentIndex(grid->model()->index(rowOf(grid, QStringLiteral("NOTES")), 0));
                 EXPECT_EQ(log(form), QStringLiteral("DF NOTES<CUSTOMER;"));

                 // A row validated while the header is only browsed: seen, nothing written.
                 form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
                 QVariant typed(QStringLiteral("Back door"));
                 EXPECT_FALSE(form->VGRowValidate(QStringLiteral("NOTES"), typed, false));
                 EXPECT_EQ(log(form), QStringLiteral("DV NOTES=[Back door];"));
                 EXPECT_FALSE(form->qryMasterEntry_->isEditing());
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("NOTES")).asString(),
                           QStringLiteral("Gate"));

                 // A Boolean row ticked: the script sees the new state.
                 form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
                 const QModelIndex done = grid->model()->index(rowOf(grid, QStringLiteral("DONE")), 0);
                 grid->model()->setData(done, Qt::Checked, Qt::CheckStateRole);
                 EXPECT_EQ(log(form), QStringLiteral("DV DONE=[True];"));
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("DONE")).value().toInt(), 1);

                 // A refused value is not written: the row keeps what the field held.
                 typeIntoCell(grid, grid->model()->index(rowOf(grid, QStringLiteral("NOTES")), 0),
                              QStringLiteral("bad"));
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("NOTES")).asString(),
                           QStringLiteral("Gate"));
                 EXPECT_TRUE(errorsShown().join(QString()).contains(QStringLiteral("Not that one")));
                 form->acCancel->trigger();

                 // A new header refused by DetailBeforePost stays in insert with what was typed.
                 form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
                 ui::clearShownMessages();
                 form->acAdd->trigger();
                 ASSERT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert);
                 typeIntoCell(grid, grid->model()->index(rowOf(grid, QStringLiteral("NOTES")), 0),
                              QStringLiteral("Side gate"));
                 form->acSave->trigger();
                 QApplication::processEvents();
                 EXPECT_TRUE(errorsShown().join(QString()).contains(QStringLiteral("Please choose a customer")));
                 EXPECT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert);
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("NOTES")).asString(),
                           QStringLiteral("Side gate"));
                 EXPECT_EQ(count(QStringLiteral("select count(*) from TVNDEF_SITEVISITS")), 1);
                 EXPECT_TRUE(log(form).startsWith(QStringLiteral("DN;"))) << log(form).toStdString();
                 EXPECT_FALSE(log(form).contains(QStringLiteral("DBP")));

                 // Cancelling the new header shows the list.
                 EXPECT_TRUE(form->acCancel->isEnabled());
                 form->acCancel->trigger();
                 EXPECT_FALSE(form->qryMasterEntry_->isEditing());
                 EXPECT_EQ(form->pcMaster->currentWidget(), form->tsList);
                 EXPECT_FALSE(form->State.AddingMaster);
             },
             QStringLiteral("select * from TVNDEF_SITEVISITS")),
        QString());
}

TEST_F(EditViewEventsTest, ACustomEntryEditorShowsTheStoredValueAgainWhenItsValueIsRefused)
{
    define(QStringLiteral("Visit Entry"), QStringLiteral("Visit Entry"), QStringLiteral("Custom Entry"),
           QString::fromLatin1(kEventLog)
               + QStringLiteral("var f: TFont;\n"
                                "begin\n"
                                "  f := TFont.Create; f.Size := 15;\n"
                                "  CustomEntryAssignLayoutFont(f);\n"
                                "  CustomEntryAssignFontByCaption('NOTES', f);\n"
                                "  DetailReadOnly('DONE', True);\n"
                                "end."));
    EXPECT_EQ(open(QStringLiteral("Visit Entry"), QStringLiteral("Visit Entry"), QStringLiteral("Custom Entry"),
                   false, {}, QStringLiteral("select * from TVNDEF_SITEVISITS")),
              QString());
    auto *form = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    form->pcMaster->setCurrentWidget(form->tsDetail);
    QApplication::processEvents();
    ui::TDBEdit *notes = nullptr;
    ui::TDBEdit *customer = nullptr;
    for (auto *edit : form->findChildren<ui::TDBEdit *>()) {
        if (customscreens::GetEditorDataField(edit) == QLatin1String("NOTES"))
            notes = edit;
        if (customscreens::GetEditorDataField(edit) == QLatin1String("CUSTOMER"))
            customer = edit;
    }
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(customer, nullptr);
    // The fonts of the main block: the layout's at once, the caption's once
    // the stored layout was restored; a read-only field's editor disabled.
    EXPECT_EQ(form->LayoutControl->font().pointSize(), 15);
    bool captionFont = false;
    for (int i = 0; i < form->LayoutControl->root()->count(); ++i)
        if (ui::TLayoutElement *e = form->LayoutControl->root()->element(i); e && e->caption() == QLatin1String("NOTES"))
            captionFont = e->hasCaptionFont() && e->captionFont().pointSize() == 15;
    EXPECT_TRUE(captionFont);
    for (QWidget *w : form->LayoutControl->findChildren<QWidget *>())
        if (customscreens::GetEditorDataField(w) == QLatin1String("DONE")) {
            EXPECT_FALSE(w->isEnabled());
        }
    struct Case {
        const char *typed;
        const char *stored;
        bool refused;
    };
    for (const Case &c : {Case{"bad", "Gate", true}, Case{"Front", "Front", false}}) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        notes->setFocus();
        notes->selectAll();
        QApplication::processEvents();
        QTest::keyClicks(notes, QString::fromLatin1(c.typed));
        customer->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("NOTES")).asString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(notes->text(), QString::fromLatin1(c.stored));
        EXPECT_EQ(errorsShown().join(QString()).contains(QStringLiteral("Not that one")), c.refused)
            << errorsShown().join(QLatin1Char('|')).toStdString() << log(form).toStdString();
        EXPECT_TRUE(log(form).contains(QStringLiteral("DV NOTES=[") + QString::fromLatin1(c.typed) + QLatin1Char(']')));
    }
}

TEST_F(EditViewEventsTest, ATabChangeWithoutItsParameterFailsWhenTheTabChanges)
{
    define(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"),
           QStringLiteral("procedure TabChange; begin end;\nbegin end."));
    EXPECT_EQ(open(QStringLiteral("Vehicles"), QStringLiteral("Vehicles"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       EXPECT_EQ(errorsShown(), QStringList());
                       form->pcMaster->setCurrentWidget(form->tsDetail);
                       QApplication::processEvents();
                       EXPECT_FALSE(errorsShown().isEmpty());
                   }),
              QString());
}

} // namespace

namespace {

TEST_F(EditViewEventsTest, TheMainBlockShapesFieldsListsButtonsAndHiddenFields)
{
    define(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"),
           QString::fromLatin1(kEventLog)
               + QStringLiteral("var g: TFont;\n"
                                "begin\n"
                                "  DetailValuesCombo('NOTES', 'Planned, In Work,Done');\n"
                                "  DetailCheckCombo('customer', 'Weld \"Pipe Fit\" Paint');\n"
                                "  DetailDomainCombo('DONE', 'NOPE');\n"
                                "  DetailReadOnly('NOSUCHFIELD', True);\n"
                                "  FieldVisible('NOTES', False);\n"
                                "  FieldVisible('SERVICE', False, 'LINE');\n"
                                "  HideReportButton;\n"
                                "  DisplayEditButtons('save,add');\n"
                                "  g := TFont.Create; g.Size := 21; CustomEntryAssignLayoutFont(g); EditViewTabFont(g);\n"
                                "  Add;\n"
                                "end."));
    EXPECT_EQ(
        open(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"), true,
             [&](TfrmEditForm *form) {
                 ui::TDBVerticalGrid *grid = form->VGDetail;
                 const ui::TVerticalGridRow *notes = grid->rowByFieldName(QStringLiteral("NOTES"));
                 const ui::TVerticalGridRow *customer = grid->rowByFieldName(QStringLiteral("CUSTOMER"));
                 const ui::TVerticalGridRow *done = grid->rowByFieldName(QStringLiteral("DONE"));
                 ASSERT_TRUE(notes && customer && done);
                 // Split only at commas, blanks kept; comma text for the check combo.
                 EXPECT_EQ(notes->properties.kind, ui::EditorKind::Combo);
                 EXPECT_EQ(notes->properties.items,
                           (QStringList{QStringLiteral("Planned"), QStringLiteral(" In Work"), QStringLiteral("Done")}));
                 EXPECT_FALSE(notes->properties.dropDownListOnly);
                 EXPECT_EQ(customer->properties.kind, ui::EditorKind::CheckCombo);
                 EXPECT_EQ(customer->properties.items, (QStringList{QStringLiteral("Weld"), QStringLiteral("Pipe Fit"),
                                                                    QStringLiteral("Paint")}));
                 EXPECT_TRUE(done->properties.items.isEmpty());
                 bool told = false;
                 for (const ui::MessageRequest &m : ui::shownMessages())
                     told = told || m.text == QLatin1String("The Domain NOPE was not found!");
                 EXPECT_TRUE(told);
                 // Hidden once the screen showed; the lines column at once.
                 EXPECT_FALSE(notes->isVisible());
                 EXPECT_FALSE(form->DBView->columnByFieldName(QStringLiteral("NOTES"))->isVisible());
                 EXPECT_FALSE(form->DBViewDetail->columnByFieldName(QStringLiteral("SERVICE"))->isVisible());
                 EXPECT_TRUE(form->btnReports->isHidden());
                 // Fonts are for the free layout only.
                 EXPECT_NE(form->LayoutControl->font().pointSize(), 21);
                 EXPECT_NE(form->pcMaster->tabBar()->font().pointSize(), 21);
                 // Add from the main block: a new header on Detail; only Add and Save offered.
                 EXPECT_EQ(form->pcMaster->currentWidget(), form->tsDetail);
                 EXPECT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert);
                 EXPECT_FALSE(form->btnDBAdd->isHidden());
                 EXPECT_FALSE(form->btnDBSave->isHidden());
                 EXPECT_TRUE(form->btnDBCancel->isHidden());
                 EXPECT_TRUE(form->btnDBDelete->isHidden());
                 EXPECT_FALSE(form->acCancel->isEnabled());
                 EXPECT_FALSE(form->acDelete->isEnabled());
                 // A list the script gave the row hands its values to no event.
                 form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
                 grid->model()->setData(grid->model()->index(int(grid->rows().indexOf(notes)), 0),
                                        QStringLiteral("Done"), Qt::EditRole);
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("NOTES")).asString(),
                           QStringLiteral("Done"));
                 EXPECT_EQ(log(form), QString());
                 form->qryMasterEntry_->cancel();
             },
             QStringLiteral("select * from TVNDEF_SITEVISITS")),
        QString());

    // The field hidden by the script is not hidden in the layout kept for
    // the caption; a blank list of actions hides all four.
    define(QStringLiteral("Visits Plain"), QStringLiteral("Visits"), QStringLiteral("Standard"),
           QStringLiteral("begin DisplayEditButtons(''); end."));
    EXPECT_EQ(open(QStringLiteral("Visits Plain"), QStringLiteral("Visits"), QStringLiteral("Standard"), false,
                   [&](TfrmEditForm *form) {
                       EXPECT_TRUE(form->DBView->columnByFieldName(QStringLiteral("NOTES"))->isVisible());
                       for (QPushButton *b : {form->btnDBAdd, form->btnDBSave, form->btnDBCancel, form->btnDBDelete})
                           EXPECT_TRUE(b->isHidden() && !b->isEnabled()) << b->objectName().toStdString();
                   },
                   QStringLiteral("select * from TVNDEF_SITEVISITS")),
              QString());
}

} // namespace

namespace {

TEST_F(EditViewEventsTest, CustomLookupButtonsRaiseTheirEventAndTheHeaderTakesTheEditorsValue)
{
    define(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"),
           QString::fromLatin1(kEventLog)
               + QStringLiteral("procedure DetailCustomLookupButtonClick(DisplayValue: Variant; AField: TField);\n"
                                "begin Note('DCL ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']'); end;\n"
                                "procedure LinesCustomLookupButtonClick(DisplayValue: Variant; AField: TField);\n"
                                "begin Note('LCL ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']'); end;\n"
                                "begin DetailCustomLookup('CUSTOMER'); LinesCustomLookup('SERVICE'); end."));
    QString header;
    QString lines;
    EXPECT_EQ(
        open(QStringLiteral("Visits"), QStringLiteral("Visits"), QStringLiteral("Standard"), true,
             [&](TfrmEditForm *form) {
                 // F3 in the header's row: the event with the editor's text, then that
                 // text handled as entered.
                 form->pcMaster->setCurrentWidget(form->tsDetail);
                 ui::TDBVerticalGrid *grid = form->VGDetail;
                 const QModelIndex customer = grid->model()->index(rowOf(grid, QStringLiteral("CUSTOMER")), 0);
                 grid->setFocus();
                 grid->setCurrentIndex(customer);
                 grid->edit(customer);
                 QApplication::processEvents();
                 auto *edit = qobject_cast<ui::TButtonEdit *>(QApplication::focusWidget());
                 ASSERT_NE(edit, nullptr);
                 edit->setText(QStringLiteral("C100"));
                 edit->clickButton(0);
                 QApplication::processEvents();
                 header = log(form);
                 EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).asString(),
                           QStringLiteral("C100"));
                 form->qryMasterEntry_->cancel();

                 // The lines' button raises its event and nothing more.
                 form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
                 form->pcMaster->setCurrentWidget(form->tsLines);
                 ui::TGridDBTableView *view = form->DBViewDetail;
                 const int service = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("SERVICE"))));
                 if (form->DC_1->isEmpty())
                     form->acAdd->trigger();
                 const QModelIndex cell = view->model()->index(0, service);
                 view->setFocus();
                 view->setCurrentIndex(cell);
                 view->edit(cell);
                 QApplication::processEvents();
                 auto *linesEdit = qobject_cast<ui::TButtonEdit *>(QApplication::focusWidget());
                 ASSERT_NE(linesEdit, nullptr);
                 linesEdit->setText(QStringLiteral("Hinges"));
                 linesEdit->clickButton(0);
                 QApplication::processEvents();
                 lines = log(form);
             },
             QStringLiteral("select * from TVNDEF_SITEVISITS")),
        QString());
    EXPECT_EQ(header, QStringLiteral("DCL CUSTOMER=[C100];DV CUSTOMER=[C100];"));
    EXPECT_TRUE(lines.endsWith(QStringLiteral("LCL SERVICE=[Hinges];"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("LV "))) << lines.toStdString();
}

} // namespace

namespace {

TEST_F(EditViewEventsTest, PicturesOfTheScriptAreNamedInTurnAndAMissingFileIsTheScriptsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("logo.jpg"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(picture, "JPEG"));
    define(QStringLiteral("Visit Entry"), QStringLiteral("Visit Entry"), QStringLiteral("Custom Entry"),
           QStringLiteral("begin DetailImage('%1'); DetailImage('%1', True, False); end.").arg(picture));
    EXPECT_EQ(open(QStringLiteral("Visit Entry"), QStringLiteral("Visit Entry"), QStringLiteral("Custom Entry"),
                   false, {}, QStringLiteral("select * from TVNDEF_SITEVISITS")),
              QString());
    auto *form = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(form, nullptr);
    QStringList captions;
    for (int i = 0; i < form->LayoutControl->root()->count(); ++i)
        if (ui::TLayoutElement *e = form->LayoutControl->root()->element(i);
            e && e->kind() == ui::TLayoutElement::Kind::Item
            && static_cast<ui::TLayoutItem *>(e)->control()->objectName().startsWith(QLatin1String("Image_")))
            captions << static_cast<ui::TLayoutItem *>(e)->control()->objectName() + QLatin1Char('=') + e->caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Image_1=Image"), QStringLiteral("Image_2=Image_2")}));
    auto *second = form->findChild<QLabel *>(QStringLiteral("Image_2"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->hasScaledContents());
    delete form;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    define(QStringLiteral("Broken Entry"), QStringLiteral("Broken Entry"), QStringLiteral("Custom Entry"),
           QStringLiteral("begin DetailImage('%1'); end.").arg(missing));
    const QString error = open(QStringLiteral("Broken Entry"), QStringLiteral("Broken Entry"),
                               QStringLiteral("Custom Entry"), false, {},
                               QStringLiteral("select * from TVNDEF_SITEVISITS"));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}

} // namespace
