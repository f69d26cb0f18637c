// How an edit view's script reshapes its fields, as a user then meets
// them: the free layout's text editors replaced by lookups, lists, check
// combos and check lists that keep their place and their rules, the grids'
// check combos keeping the form stored values have, read-only fields that
// Tab passes over, and no function of the view left standing in.
#include "editviewtest.h"

#include "common/frmqrylookup.h"
#include "core/editrepository.h"
#include "customscreens/screenfunctions.h"
#include "platform/script/library.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// The events these tests follow, each appended to the script's Log.
const char *const kLayoutLog =
    "var Log: String;\n"
    "procedure Note(s: String); begin Log := Log + s + ';'; end;\n"
    "procedure DetailValidate(DisplayValue: Variant; AField: TField);\n"
    "begin\n"
    "  Note('DV ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']');\n"
    "  if VarToStr(DisplayValue) = 'bad' then raise Exception.Create('Not that one');\n"
    "end;\n"
    "procedure LinesValidate(DisplayValue: Variant; AField: TField);\n"
    "begin Note('LV ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']'); end;\n"
    "procedure DetailCustomLookupButtonClick(DisplayValue: Variant; AField: TField);\n"
    "begin Note('DCL ' + AField.FieldName + '=[' + VarToStr(DisplayValue) + ']'); end;\n";

// The base fixture supplies the helpers the tests lean on, such as define, open, exec, log and
// clearLog. This class adds one job card with one line, plus static helpers that drive a form the
// way a user would. The column order and starting values set up here are relied on by the tests,
// so a change in SetUp can break checks far below.
class EditViewLayoutTest : public EditViewTest {
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so control
        // still arrives here. Without this test the statements below would go on to a database
        // that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        db::Database &d = core::companyDatabase();
        // STATUS has to stand between CUSTOMER and SKILLS: the Tab test makes it read-only and
        // expects to go from CUSTOMER straight to SKILLS. The statements below address the table
        // as TVNDEF_JOBCARDS and use a key column, SYSUNIQUEID, that is not in this list.
        setup::CreateUserDefinedTable(d, QStringLiteral("JOBCARDS"),
                                      {{QStringLiteral("CUSTOMER"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("STATUS"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("SKILLS"), QStringLiteral("VARCHAR"), 60, {}},
                                       {QStringLiteral("TRADES"), QStringLiteral("VARCHAR"), 60, {}},
                                       {QStringLiteral("ALERT"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("REF"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("AREA"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("NOTES"), QStringLiteral("VARCHAR"), 40, {}}});
        // HOURS sits between TASK and RATE for the same reason: it is the read-only column that
        // Tab must pass over in the lines.
        setup::CreateUserDefinedTable(d, QStringLiteral("JOBCARDLINES"),
                                      {{QStringLiteral("TASK"), QStringLiteral("VARCHAR"), 30, {}},
                                       {QStringLiteral("HOURS"), QStringLiteral("INTEGER"), 0, {}},
                                       {QStringLiteral("RATE"), QStringLiteral("INTEGER"), 0, {}}});
        // SKILLS and TRADES stay null, so the first click on an item ticks it. 'Planned' is the
        // first entry of the list given to STATUS later, which is why a single Down key reaches
        // the second one.
        exec("insert into TVNDEF_JOBCARDS (SYSUNIQUEID, CUSTOMER, STATUS, NOTES) values (301, 'C001', 'Planned', "
             "'Gate')");
        // The header number ties this line to job card 301. The Tab test asserts that the lines
        // hold exactly one record.
        exec("insert into TVNDEF_JOBCARDLINES (HEADERSYSUNIQUEID, TASK, HOURS, RATE) values (301, 'Weld', 2, 40)");
        // These two codes are the ones the lookup tests count on as known. NOPE9 is deliberately
        // not inserted, so it serves as the unknown one.
        exec("insert into CUSTOMERMASTER (CUSTOMER) values ('C001')");
        exec("insert into CUSTOMERMASTER (CUSTOMER) values ('C002')");
        // An unknown customer is not created when the check offers it.
        ui::setMessageAnswerer([](const ui::MessageRequest &m) {
            return int(m.kind == ui::MsgKind::Confirmation ? ui::mrNo : ui::mrOk);
        });
        // Tests look through the list of shown messages, one of them expecting it to be empty, so
        // anything reported during the set-up is dropped first.
        ui::clearShownMessages();
    }

    // Reads the form's dataset, not the editor on screen and not the table. It therefore shows a
    // value once it has been entered, before any save.
    static QString field(TfrmEditForm *Form, const char *Name)
    {
        return Form->qryMasterEntry_->fieldByName(QLatin1String(Name)).asString();
    }

    // The layout's editors bound to the field.
    static QList<QWidget *> editorsOf(TfrmEditForm *Form, const QString &Field)
    {
        QList<QWidget *> editors;
        // findChildren goes down through every level and also returns the inner parts of composite
        // editors, such as the line edit of a combo. Requiring the className property keeps those
        // out, so one editor is counted once. The result is empty when no editor is bound to the
        // field.
        for (QWidget *w : Form->LayoutControl->findChildren<QWidget *>())
            if (w->property("className").isValid() && customscreens::CustomEntryEditorField(w) == Field)
                editors << w;
        return editors;
    }

    // Ticks the item of the open list of a check combo as a click on it does.
    static void clickListItem(QComboBox *Combo, int Row)
    {
        // Opens the list on each call, so it can be used several times in a row. It does not close
        // the list; callers do that with hidePopup when their last tick is made.
        Combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView *list = Combo->view();
        // visualRect answers in the coordinates of the viewport, hence the click goes to
        // list->viewport() and not to the list itself. The events processed before this let the
        // popup be laid out, without which the rectangle could be empty.
        const QPoint at = list->visualRect(list->model()->index(Row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Leaves an editor of the layout for another.
    static void leaveFor(QWidget *Next)
    {
        // Moving the focus is what makes the editor being left enter its text. The round of events
        // afterwards lets queued work finish before the caller looks at the field or the log.
        Next->setFocus();
        QApplication::processEvents();
    }

    static void typeInto(QLineEdit *Edit, const QString &Text)
    {
        // The old text is selected after the focus has arrived, so the keys replace it instead of
        // adding to it. With C001 showing, typing C002 leaves C002 and not C001C002. The text
        // stays pending until the caller moves on with leaveFor.
        Edit->setFocus();
        QApplication::processEvents();
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }

    static bool shown(const QString &Text)
    {
        // A part of the message is enough to match, so a caller need not know what is put around
        // the script's own words.
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.text.contains(Text))
                return true;
        return false;
    }

    // The pick list's row of that code chosen.
    static void choose(const QString &Code)
    {
        common::TfrmqryLookup *pick = common::frmqryLookup();
        // ASSERT leaves this helper only; the test that called it runs on, and its own checks on
        // the field then fail as well. The pick list must already be open, so this is called from
        // inside whenModal.
        ASSERT_NE(pick, nullptr);
        ui::TGridDBTableView *view = pick->DBView;
        // The column's place among the view's columns is used as the column number of the data
        // model, so the two must run in the same order.
        const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("CUSTOMER"))));
        for (int row = 0; row < view->dataModel()->rowCount(); ++row)
            if (view->dataModel()->text(row, column) == Code) {
                // The row is focused before the button is clicked, because closing the list is
                // what hands the focused row's code back to the editor.
                view->setFocusedRow(row);
                pick->btnClose->click();
                return;
            }
        // Reached when no row carries the code. The failure is recorded, but the list has not been
        // closed by this helper.
        ADD_FAILURE() << "no " << Code.toStdString() << " in the pick list";
    }

    static int rowOf(ui::TDBVerticalGrid *Grid, const char *Field)
    {
        // The place in rows() is used by the tests as a row number of the grid's model. A field
        // without a row gives -1, which makes an invalid index.
        return int(Grid->rows().indexOf(Grid->rowByFieldName(QLatin1String(Field))));
    }

    static int columnOf(ui::TGridDBTableView *View, const char *Field)
    {
        return int(View->columns().indexOf(View->columnByFieldName(QLatin1String(Field))));
    }

    // Neither query has a where clause or an order. That works because SetUp stores a single row
    // in each table, so row 0 is always that record.
    const QString jobs = QStringLiteral("select * from TVNDEF_JOBCARDS");
    const QString jobLines = QStringLiteral("select * from TVNDEF_JOBCARDLINES");
};

// One form is used from start to end, and the steps build on each other: the values entered along
// the way are the ones the saved row is compared with at the end. A step that is moved or dropped
// changes what later checks must expect.
TEST_F(EditViewLayoutTest, TheFreeLayoutsTextEditorsBecomeTheKindTheScriptAsksForInTheirOwnPlace)
{
    // The STATUS list is split at commas alone, so ' In Work' keeps its leading blank through the
    // list, the field and the saved row. The SKILLS list is split at blanks except inside quotes,
    // which gives three captions and not four. The last call names a field the table does not
    // have, and the view must still open without an error.
    define(QStringLiteral("Job Cards"), QStringLiteral("Job Cards"), QStringLiteral("Custom Entry"),
           QString::fromLatin1(kLayoutLog)
               + QStringLiteral("begin\n"
                                "  DetailReadOnly('NOTES', True);\n"
                                "  DetailLookup('CUSTOMER', 1015);\n"
                                "  DetailValuesCombo('STATUS', 'Planned, In Work,Done', True);\n"
                                "  DetailCheckCombo('SKILLS', 'Weld \"Pipe Fit\" Paint');\n"
                                "  DetailCheckList('TRADES', 'Roof,Wall,Floor', 2);\n"
                                "  DetailDomainCombo('ALERT', 'ALERT_EMAIL');\n"
                                "  DetailCustomLookup('REF');\n"
                                "  DetailValuesCombo('AREA', 'North,South');\n"
                                "  DetailLookup('NOSUCHFIELD', 1015);\n"
                                "end."));
    // An empty string from open means success. No callback is passed here, so the form stays open
    // and is fetched by its name below; the test closes it itself at the end.
    EXPECT_EQ(open(QStringLiteral("Job Cards"), QStringLiteral("Job Cards"), QStringLiteral("Custom Entry"), false,
                   {}, jobs),
              QString());
    auto *form = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // A widget given up with deleteLater is not removed by an ordinary processEvents call made
    // from a test function. Delivering these events now keeps a replaced editor from being counted
    // by editorsOf next to its successor.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QVector<db::FieldDef> &defs = form->qryMasterEntry_->fieldDefs();
    // The layout editor and the vertical grid's row are checked separately because they need not
    // agree. TRADES becomes a check list box in the layout while its row stays plain text. NOTES
    // keeps its text editor, as the script only makes it read-only.
    const struct {
        const char *field;
        const char *className;
        ui::EditorKind rowKind;
    } kinds[] = {
        {"CUSTOMER", "TcxDBButtonEdit", ui::EditorKind::ButtonLookup},
        {"STATUS", "TcxDBComboBox", ui::EditorKind::Combo},
        {"SKILLS", "TcxDBCheckComboBox", ui::EditorKind::CheckCombo},
        {"TRADES", "TcxDBCheckListBox", ui::EditorKind::Text},
        {"ALERT", "TcxDBComboBox", ui::EditorKind::Combo},
        {"REF", "TcxDBButtonEdit", ui::EditorKind::ButtonLookup},
        {"AREA", "TcxDBComboBox", ui::EditorKind::Combo},
        {"NOTES", "TcxDBTextEdit", ui::EditorKind::Text},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.field);
        const QList<QWidget *> editors = editorsOf(form, QLatin1String(k.field));
        // None would mean the field lost its editor, two that the old one is still there. Stopping
        // here also protects the calls to first() further down, which need a list that is not
        // empty.
        ASSERT_EQ(editors.size(), 1);
        QWidget *editor = editors.first();
        EXPECT_EQ(editor->property("className").toString(), QLatin1String(k.className));
        // The layout item of the field holds the new editor under the old name.
        int index = -1;
        // The editor and its layout item are named after the field's position among all fields of
        // the query, so the position is looked up and not written down. For an unknown field index
        // stays -1 and the name checks fail.
        for (int i = 0; i < defs.size(); ++i)
            if (defs.at(i).name == QLatin1String(k.field))
                index = i;
        EXPECT_EQ(editor->objectName(), QStringLiteral("cxDBEditor_") + QString::number(index));
        ui::TLayoutItem *item = form->LayoutControl->itemOfControl(editor);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), QStringLiteral("cxLayoutCtrl_") + QString::number(index));
        EXPECT_EQ(item->caption(), QLatin1String(k.field));
        // The hidden vertical grid's row changed with it.
        EXPECT_EQ(form->VGDetail->rowByFieldName(QLatin1String(k.field))->properties.kind, k.rowKind);
        EXPECT_EQ(editor->isEnabled(), QLatin1String(k.field) != QLatin1String("NOTES"));
    }
    auto *customer = qobject_cast<ui::TButtonEdit *>(editorsOf(form, QStringLiteral("CUSTOMER")).first());
    auto *status = qobject_cast<ui::TDBComboBox *>(editorsOf(form, QStringLiteral("STATUS")).first());
    auto *skills = qobject_cast<QComboBox *>(editorsOf(form, QStringLiteral("SKILLS")).first());
    QWidget *trades = editorsOf(form, QStringLiteral("TRADES")).first();
    auto *alert = qobject_cast<QComboBox *>(editorsOf(form, QStringLiteral("ALERT")).first());
    auto *ref = qobject_cast<ui::TButtonEdit *>(editorsOf(form, QStringLiteral("REF")).first());
    // qobject_cast gives null for an editor of another class, so this one check covers all the
    // casts above. trades is taken without a cast and needs no check.
    ASSERT_TRUE(customer && status && skills && alert && ref);
    // The number given to DetailLookup is carried as the tag of both the editor and the grid row.
    EXPECT_EQ(customer->tag(), 1015);
    EXPECT_EQ(form->VGDetail->rowByFieldName(QStringLiteral("CUSTOMER"))->tag(), 1015);
    // The True that ends the STATUS call makes it a fixed list. AREA is set up without that
    // argument and is checked further down to be one the user can type into.
    EXPECT_FALSE(status->isEditable());
    QStringList statuses;
    for (int i = 0; i < status->count(); ++i)
        statuses << status->itemText(i);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Planned"), QStringLiteral(" In Work"), QStringLiteral("Done")}));
    EXPECT_EQ(customscreens::CustomEntryCheckCaptions(skills),
              (QStringList{QStringLiteral("Weld"), QStringLiteral("Pipe Fit"), QStringLiteral("Paint")}));
    QStringList alerts;
    for (int i = 0; i < alert->count(); ++i)
        alerts << alert->itemText(i);
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("Alert"), QStringLiteral("Email"), QStringLiteral("Alert and Email")}));

    // Focus moves and key presses reach the editors properly only in an active window with their
    // page in front, so both are arranged before any typing.
    form->activateWindow();
    form->pcMaster->setCurrentWidget(form->tsDetail);
    QApplication::processEvents();
    ASSERT_EQ(field(form, "CUSTOMER"), QStringLiteral("C001"));

    // A typed code the lookup does not know is refused before the script
    // sees it; one it knows is the script's to see, then written.
    clearLog(form);
    // NOPE9 is not in the customer table, and the answerer from SetUp says No to any offer to
    // create it. The field must keep C001, and the log must hold no DetailValidate entry for it.
    typeInto(customer, QStringLiteral("NOPE9"));
    leaveFor(ref);
    EXPECT_FALSE(log(form).contains(QStringLiteral("DV CUSTOMER"))) << log(form).toStdString();
    EXPECT_EQ(field(form, "CUSTOMER"), QStringLiteral("C001"));
    typeInto(customer, QStringLiteral("C002"));
    leaveFor(ref);
    // Comparing the whole log, and not searching in it, also shows that the script is called just
    // once for one entry.
    EXPECT_EQ(log(form), QStringLiteral("DV CUSTOMER=[C002];"));
    EXPECT_EQ(field(form, "CUSTOMER"), QStringLiteral("C002"));

    // F3 opens the customers' pick list; the choice is entered as typed.
    clearLog(form);
    bool picked = false;
    // The handler has to be in place before F3 is pressed, since a modal window may hold up the
    // key press until it is closed.
    whenModal([&](QWidget *) {
        picked = true;
        choose(QStringLiteral("C001"));
    });
    customer->setFocus();
    QApplication::processEvents();
    // The dataset holds C002 at this point, so choosing C001 is a real change that both the field
    // and the log can show.
    customer->clear();
    QTest::keyClick(customer, Qt::Key_F3);
    QTRY_VERIFY(picked);
    EXPECT_EQ(field(form, "CUSTOMER"), QStringLiteral("C001"));
    EXPECT_EQ(log(form), QStringLiteral("DV CUSTOMER=[C001];"));

    // The fixed list, the check combo and the check list, used as a user
    // uses them; the ticks are kept as comma text.
    clearLog(form);
    status->setFocus();
    QApplication::processEvents();
    // Down moves from 'Planned' to ' In Work', and the field is checked without leaving the combo:
    // a choice from a fixed list is entered at once.
    QTest::keyClick(status, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(field(form, "STATUS"), QStringLiteral(" In Work"));
    clickListItem(skills, 0);
    clickListItem(skills, 2);
    skills->hidePopup();
    // The window the list was over is the user's again.
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(field(form, "SKILLS"), QStringLiteral("Weld,Paint"));
    auto boxes = trades->findChildren<QCheckBox *>();
    // The boxes come in the order of the script's list: 0 is Roof, 1 is Wall, 2 is Floor.
    ASSERT_EQ(boxes.size(), 3);
    // Two columns: Floor beside Roof, Wall under it.
    EXPECT_GT(boxes.at(2)->geometry().x(), boxes.at(0)->geometry().x());
    EXPECT_GT(boxes.at(1)->geometry().y(), boxes.at(0)->geometry().y());
    // The click lands 6 pixels from the left edge, where the tick square is, so it does not depend
    // on how wide the box or its caption is.
    for (QCheckBox *box : {boxes.at(0), boxes.at(2)})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(field(form, "TRADES"), QStringLiteral("Roof,Floor"));
    // These look for one entry in the log and do not compare all of it, because earlier ticks may
    // have logged values of their own, such as Weld before Weld,Paint. For TRADES the last entry
    // must be the complete one.
    EXPECT_TRUE(log(form).contains(QStringLiteral("DV STATUS=[ In Work];"))) << log(form).toStdString();
    EXPECT_TRUE(log(form).contains(QStringLiteral("DV SKILLS=[Weld,Paint];"))) << log(form).toStdString();
    EXPECT_TRUE(log(form).endsWith(QStringLiteral("DV TRADES=[Roof,Floor];"))) << log(form).toStdString();

    // A list one may type into: what was typed is seen once, on leaving.
    auto *area = qobject_cast<QComboBox *>(editorsOf(form, QStringLiteral("AREA")).first());
    ASSERT_TRUE(area && area->isEditable());
    clearLog(form);
    area->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(area, QStringLiteral("East"));
    leaveFor(ref);
    // Had each key been passed on, the log would also hold entries for E, Ea and Eas. Equality
    // with the single entry rules that out.
    EXPECT_EQ(log(form), QStringLiteral("DV AREA=[East];"));
    EXPECT_EQ(field(form, "AREA"), QStringLiteral("East"));

    // The custom lookup's button: its event with the editor's text, then
    // that text entered.
    clearLog(form);
    ref->setFocus();
    QApplication::processEvents();
    ref->setText(QStringLiteral("C100"));
    // The log must show the click event first and the validation second, both with the same text.
    // C100 is not a known customer either, but a custom lookup leaves the judgement to the script.
    ref->clickButton(0);
    QApplication::processEvents();
    EXPECT_EQ(log(form), QStringLiteral("DCL REF=[C100];DV REF=[C100];"));
    EXPECT_EQ(field(form, "REF"), QStringLiteral("C100"));
    // Refused by the script: the field and the editor keep what was stored.
    ui::clearShownMessages();
    ref->setText(QStringLiteral("bad"));
    // DetailValidate raises an exception for the text 'bad'. It has to end as a shown message,
    // with both the field and the editor back at C100.
    ref->clickButton(0);
    QApplication::processEvents();
    EXPECT_TRUE(shown(QStringLiteral("Not that one")));
    EXPECT_EQ(field(form, "REF"), QStringLiteral("C100"));
    EXPECT_EQ(ref->text(), QStringLiteral("C100"));

    form->acSave->trigger();
    // The dataset no longer being in edit mode shows that the save went through and was not
    // stopped by a validation.
    EXPECT_FALSE(form->qryMasterEntry_->isEditing());
    // ALERT is left out because it was never given a value: joining a null with || makes the whole
    // result null in standard SQL.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select CUSTOMER || '|' || STATUS || '|' || SKILLS || '|' || TRADES || "
                                                "'|' || REF from TVNDEF_JOBCARDS where SYSUNIQUEID = 301"))
                  .toString(),
              QStringLiteral("C001| In Work|Weld,Paint|Roof,Floor|C100"));
    // What is stored comes back as ticks.
    form->qryMasterEntry_->refresh();
    EXPECT_EQ(customscreens::CustomEntryCheckStates(skills), (QList<bool>{true, false, true}));
    EXPECT_EQ(customscreens::CustomEntryCheckStates(trades), (QList<bool>{true, false, true}));
    form->close();
}

// The grid and the vertical grid keep a check combo's ticks in the caption
// form, and hand them to no event (as they always have).
TEST_F(EditViewLayoutTest, GridCheckCombosKeepTheCaptionForm)
{
    // The same steps run on both grids against the same record, so each round has to leave SKILLS
    // as it found it.
    for (const char *style : {"Standard", "Detail Grid"}) {
        SCOPED_TRACE(style);
        const QString name = QStringLiteral("Skills ") + QLatin1String(style);
        define(name, name, QLatin1String(style),
               QString::fromLatin1(kLayoutLog)
                   + QStringLiteral("begin DetailCheckCombo('SKILLS', 'Weld \"Pipe Fit\" Paint'); end."));
        QString seen;
        // The checks run inside the callback while open has the form up. An ASSERT in there leaves
        // only the callback; seen then stays empty and the comparisons after open still run.
        EXPECT_EQ(open(name, name, QLatin1String(style), false,
                       [&](TfrmEditForm *form) {
                           QAbstractItemView *view = nullptr;
                           QModelIndex cell;
                           // The two grids lie crosswise. In the Detail Grid a field is a column
                           // of record row 0; in the vertical grid it is a row, with the value in
                           // column 0.
                           if (form->isDetailGrid()) {
                               view = form->DBViewDetailOnly;
                               cell = view->model()->index(0, columnOf(form->DBViewDetailOnly, "SKILLS"));
                           } else {
                               form->pcMaster->setCurrentWidget(form->tsDetail);
                               view = form->VGDetail;
                               cell = view->model()->index(rowOf(form->VGDetail, "SKILLS"), 0);
                           }
                           clearLog(form);
                           view->setFocus();
                           view->setCurrentIndex(cell);
                           view->edit(cell);
                           QApplication::processEvents();
                           // The editor of a cell is created when editing starts and takes the
                           // focus, so it is reached through focusWidget.
                           auto *combo = qobject_cast<ui::TCheckComboBox *>(QApplication::focusWidget());
                           ASSERT_NE(combo, nullptr);
                           clickListItem(combo, 0);
                           clickListItem(combo, 2);
                           combo->hidePopup();
                           // Tab closes the cell's editor and enters the ticks, so the field is
                           // read after this key.
                           QTest::keyClick(combo, Qt::Key_Tab);
                           QApplication::processEvents();
                           // Each ticked caption is preceded by its own length, with nothing
                           // between the entries: Weld has 4 letters and Paint has 5. Pipe Fit is
                           // not ticked and leaves no trace. The free layout stores the same ticks
                           // as Weld,Paint.
                           EXPECT_EQ(field(form, "SKILLS"), QStringLiteral("4:Weld5:Paint"));
                           form->acSave->trigger();
                           // Opened again, the editor ticks what the form names.
                           view->setFocus();
                           view->setCurrentIndex(cell);
                           view->edit(cell);
                           QApplication::processEvents();
                           combo = qobject_cast<ui::TCheckComboBox *>(QApplication::focusWidget());
                           ASSERT_NE(combo, nullptr);
                           EXPECT_TRUE(combo->isItemChecked(0));
                           EXPECT_FALSE(combo->isItemChecked(1));
                           EXPECT_TRUE(combo->isItemChecked(2));
                           // Escape leaves the cell without entering anything, so the saved value
                           // stays as it is.
                           QTest::keyClick(combo, Qt::Key_Escape);
                           // The log is read from the form's script, so it is copied out here
                           // while the form is still at hand.
                           seen = log(form);
                       },
                       jobs),
                  QString());
        EXPECT_EQ(valueFrom(company, QStringLiteral("select SKILLS from TVNDEF_JOBCARDS")).toString(),
                  QStringLiteral("4:Weld5:Paint"));
        EXPECT_FALSE(seen.contains(QStringLiteral("DV SKILLS"))) << seen.toStdString();
        // Without this the second style would start with Weld and Paint ticked, and the same two
        // clicks would untick them.
        exec("update TVNDEF_JOBCARDS set SKILLS = null");
    }
}

// A read-only field is passed over by Tab in the vertical grid, the Detail
// Grid and the lines; tabs change normally for a script without TabChange.
TEST_F(EditViewLayoutTest, ReadOnlyFieldsAreSkippedByTab)
{
    // One script serves both forms. In the Detail Grid form, which is opened with no lines query,
    // the LinesReadOnly call runs as well and must do no harm.
    const QString script = QString::fromLatin1(kLayoutLog)
                           + QStringLiteral("begin DetailReadOnly('STATUS', True); LinesReadOnly('HOURS', True); end.");
    define(QStringLiteral("Jobs Standard"), QStringLiteral("Jobs Standard"), QStringLiteral("Standard"), script);
    EXPECT_EQ(open(QStringLiteral("Jobs Standard"), QStringLiteral("Jobs Standard"), QStringLiteral("Standard"), true,
                   [&](TfrmEditForm *form) {
                       form->pcMaster->setCurrentWidget(form->tsDetail);
                       QApplication::processEvents();
                       ui::TDBVerticalGrid *grid = form->VGDetail;
                       grid->setFocus();
                       grid->setCurrentIndex(grid->model()->index(rowOf(grid, "CUSTOMER"), 0));
                       QTest::keyClick(grid, Qt::Key_Tab);
                       // STATUS lies between the two, so landing on SKILLS means exactly one field
                       // was passed over. The flags checked next show that the row cannot be
                       // edited by other ways either.
                       EXPECT_EQ(grid->currentIndex().row(), rowOf(grid, "SKILLS"));
                       EXPECT_FALSE(grid->model()->flags(grid->model()->index(rowOf(grid, "STATUS"), 0))
                                    & Qt::ItemIsEditable);

                       form->pcMaster->setCurrentWidget(form->tsLines);
                       QApplication::processEvents();
                       // The change of page must hold although the script declares no TabChange,
                       // and the empty message list below shows that nothing was reported about
                       // it.
                       EXPECT_EQ(form->pcMaster->currentWidget(), form->tsLines);
                       ui::TGridDBTableView *lines = form->DBViewDetail;
                       ASSERT_EQ(form->DC_1->recordCount(), 1);
                       lines->setFocus();
                       lines->setCurrentIndex(lines->model()->index(0, columnOf(lines, "TASK")));
                       QTest::keyClick(lines, Qt::Key_Tab);
                       // Starting at TASK, Tab must skip HOURS and stop at RATE.
                       EXPECT_EQ(lines->currentIndex().column(), columnOf(lines, "RATE"));
                       EXPECT_TRUE(ui::shownMessages().isEmpty());
                   },
                   jobs, jobLines),
              QString());

    define(QStringLiteral("Jobs Grid"), QStringLiteral("Jobs Grid"), QStringLiteral("Detail Grid"), script);
    EXPECT_EQ(open(QStringLiteral("Jobs Grid"), QStringLiteral("Jobs Grid"), QStringLiteral("Detail Grid"), false,
                   [&](TfrmEditForm *form) {
                       ui::TGridDBTableView *view = form->DBViewDetailOnly;
                       view->setFocus();
                       view->setCurrentIndex(view->model()->index(0, columnOf(view, "CUSTOMER")));
                       QTest::keyClick(view, Qt::Key_Tab);
                       EXPECT_EQ(view->currentIndex().column(), columnOf(view, "SKILLS"));
                   },
                   jobs),
              QString());
}

// On a Detail Grid view the customer column is a lookup: a typed code it
// does not know is refused before the script sees anything.
TEST_F(EditViewLayoutTest, ADetailGridLookupRefusesAnUnknownCodeBeforeTheScriptSeesIt)
{
    define(QStringLiteral("Jobs Grid"), QStringLiteral("Jobs Grid"), QStringLiteral("Detail Grid"),
           QString::fromLatin1(kLayoutLog) + QStringLiteral("begin DetailLookup('CUSTOMER', 1015); end."));
    EXPECT_EQ(open(QStringLiteral("Jobs Grid"), QStringLiteral("Jobs Grid"), QStringLiteral("Detail Grid"), false,
                   [&](TfrmEditForm *form) {
                       ui::TGridDBTableView *view = form->DBViewDetailOnly;
                       ui::TGridColumn *column = view->columnByFieldName(QStringLiteral("CUSTOMER"));
                       EXPECT_EQ(column->tag(), 1015);
                       // The column takes its lookup editor from the edit repository by name, so
                       // the name is compared and not an editor kind.
                       EXPECT_EQ(column->properties.repositoryName, core::kGridOneButtonLookup);
                       const QModelIndex cell = view->model()->index(0, columnOf(view, "CUSTOMER"));
                       // The order matters, as both cases work on the same record. The refused
                       // code comes first and must leave the original C001; the known one then
                       // replaces it. An empty seen means that the script must not have been
                       // called for CUSTOMER.
                       const struct {
                           const char *typed;
                           const char *stored;
                           const char *seen;
                       } cases[] = {{"NOPE9", "C001", ""}, {"C002", "C002", "DV CUSTOMER=[C002];"}};
                       for (const auto &c : cases) {
                           SCOPED_TRACE(c.typed);
                           clearLog(form);
                           view->setFocus();
                           view->setCurrentIndex(cell);
                           view->edit(cell);
                           QApplication::processEvents();
                           auto *edit = qobject_cast<ui::TButtonEdit *>(QApplication::focusWidget());
                           ASSERT_NE(edit, nullptr);
                           edit->selectAll();
                           QTest::keyClicks(edit, QLatin1String(c.typed));
                           QTest::keyClick(edit, Qt::Key_Tab);
                           // One round may queue further work, such as moving the focus after a
                           // refusal, so several are run before the state is looked at.
                           for (int i = 0; i < 3; ++i)
                               QApplication::processEvents();
                           // After a refused code a button editor can still have the focus. Escape
                           // closes it, so that the next case opens the cell afresh and does not
                           // find NOPE9 in it.
                           if (QWidget *open = QApplication::focusWidget(); qobject_cast<ui::TButtonEdit *>(open))
                               QTest::keyClick(open, Qt::Key_Escape);
                           EXPECT_EQ(field(form, "CUSTOMER"), QLatin1String(c.stored));
                           const QString seen = log(form);
                           // For the refused code this is the check that counts, since comparing
                           // the first 0 characters below is always true. For C002 the log must
                           // also begin with the expected entry, though more may follow it.
                           EXPECT_EQ(seen.contains(QStringLiteral("DV CUSTOMER")), *c.seen != 0) << seen.toStdString();
                           EXPECT_EQ(seen.left(int(qstrlen(c.seen))), QLatin1String(c.seen)) << seen.toStdString();
                       }
                       // The change to C002 is given up, so the form is not left with an unsaved
                       // edit when the callback ends.
                       form->qryMasterEntry_->cancel();
                   },
                   jobs),
              QString());
}

// Every function of the view's table, in each style, is the view's own or
// a general one: none answers that it is not available yet.
TEST_F(EditViewLayoutTest, NoFunctionOfTheViewStandsIn)
{
    for (const char *style : {"Standard", "Custom Entry", "Detail Grid"}) {
        SCOPED_TRACE(style);
        QStringList standing;
        size_t functions = 0;
        // The lister is handed the script engine while the view is being shown. It holds
        // references to standing and functions, which live for one round of the loop, so it must
        // be taken out again before the round ends.
        customscreens::setEditViewClassLister([&](script::Engine &engine) {
            for (const script::FunctionInfo *f : engine.functions()) {
                ++functions;
                if (customscreens::IsEditViewStandIn(*f))
                    standing << f->decl.name;
            }
        });
        const QString name = QStringLiteral("Jobs ") + QLatin1String(style);
        define(name, name, QLatin1String(style), QStringLiteral("begin end."));
        try {
            // Anything thrown is turned into a test failure here, so that the line removing the
            // lister is still reached.
            customscreens::ShowEditView(request(name, name, QLatin1String(style)), query(jobs), query(jobLines), true);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        customscreens::setEditViewClassLister({});
        // The exact count proves that the lister really ran; otherwise an empty standing list
        // would pass without having looked at anything. Adding or removing a function of the view
        // means changing this number.
        EXPECT_EQ(functions, 183u);
        EXPECT_EQ(standing, QStringList());
    }
    // Without its screen the host alone still stands in for the view's own.
    EXPECT_TRUE(customscreens::editViewStandIns().contains(QStringLiteral("DetailCheckList")));
}

} // namespace
