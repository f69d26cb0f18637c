/*
 * Describes a record screen for an item's nutrition texts, with a second page of nutrition lines,
 * and lets TRecordScreen build it from that description. The constructor then looks up the built
 * controls by the names used in the description, so both must be changed together. Line numbering,
 * focus and the limits on deleting are added through overrides.
 */
#include "items/subforms/frmitemnutrition.h"

#include "common/commontext.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>
#include <QTabWidget>

namespace items {

namespace {

using namespace ui;

const QString kNutritionItemCode = QStringLiteral("ITEMCODE");

QPointer<TfrmItemNutrition> frmItemNutrition;

FieldSpec notesPage(const char *memo, const char *field)
{
    return fieldOf(FieldKind::Memo, QLatin1String(memo), QLatin1String(field));
}

// The pages that name pcNotes as their tabs are gathered in that one tab control below the header.
// The memo names are looked up again in the constructor.
const FormSpec kNutritionDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpNutrition", .fields = {
        {.name = "edtItemCode", .field = "ITEMCODE", .kind = FieldKind::Lookup, .caption = "Item Code",
         .lookup = 1004, .maxLength = 50, .labelName = "lblItemCode", .boldLabel = true},
        wholeRow(editField("edtDescription", "NUTRITIONDESCRIPTION", "Nutritional Description")),
        editField("edtPerServingCaption", "PERSERVINGCAPTION", "Per Serving Caption"),
        editField("edtPerWeightCaption", "PERWEIGHTCAPTION", "Per Weight/Volume Caption"),
        editField("edtDailyIntakeCaption", "DAILYINTAKECAPTION", "Daily Intake Caption"),
        wholeRow(editField("edtNotes", "NUTRITIONNOTES", "Notes"))}}}},
    {.name = "tsIngredientNotes", .caption = "Ingredient Notes", .tabs = "pcNotes",
     .groups = {{.fields = {notesPage("memIngredientNotes", "INGREDIENTNOTES")}}}},
    {.name = "tsServingNotes", .caption = "Serving Notes", .tabs = "pcNotes",
     .groups = {{.fields = {notesPage("memServingNotes", "SERVINGNOTES")}}}},
    {.name = "tsStorageNotes", .caption = "Storage Notes", .tabs = "pcNotes",
     .groups = {{.fields = {notesPage("memStorageNotes", "STORAGENOTES")}}}},
    {.name = "tsOriginNotes", .caption = "Origin Notes", .tabs = "pcNotes",
     .groups = {{.fields = {notesPage("memOriginNotes", "ORIGINNOTES")}}}},
    {.name = "tsAllergenNotes", .caption = "Allergen Notes", .tabs = "pcNotes",
     .groups = {{.fields = {notesPage("memAllergenNotes", "ALLERGENNOTES")}}}}}};

} // namespace

// Called while the base is still being constructed, so it may not use members of the form.
common::RecordScreenSpec TfrmItemNutrition::nutritionSpec()
{
    common::RecordScreenSpec s{.formName = "frmItemNutrition", .caption = "Item Nutrition"};
    s.list = common::MasterList(QStringLiteral("ITEMNUTRITION"), QStringLiteral("select * from ITEMNUTRITION order by ITEMCODE"),
                                {{"ITEMCODE", "Item Code", 120},
                                 {"NUTRITIONDESCRIPTION", "Nutritional Description", 240},
                                 {"NUTRITIONNOTES", "Notes", 240}});
    s.detail = kNutritionDetail;
    s.codeField = kNutritionItemCode;
    // The record belongs to its item for good once saved.
    s.rules = {enabledWhileNew({"edtItemCode", "lblItemCode"})};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CrossContamination");
    s.reportsAction = QStringLiteral("acBTNItemNutritionReports");
    s.reportsMenu = QStringLiteral("pumnuItemNutritionReports");
    // Does nothing on purpose: a new record gets no preset values here, and the item code is left
    // to the user.
    s.defaults = [](db::DataSet &, const QString &) {};
    // The lines are tied to the record by ITEMCODE and sorted by SEQUENCENO, the number
    // newLineDefaults hands out.
    s.linesPages = {{.page = "tsInfo", .caption = "Info", .frame = "gbInfo", .framePrefix = "Item Code: ",
                     .dataSet = "qryInfo_", .table = "ITEMNUTRITIONINFO", .linkField = "ITEMCODE",
                     .orderBy = "SEQUENCENO",
                     .columns = {{"SEQUENCENO", "Seq No", 60}, {"NUTRITIONLINE", "Nutrition Line", 220},
                                 {"PERSERVINGVALUE", "Per Serving Value", 120},
                                 {"PERWEIGHTVALUE", "Per Weight/Volume Value", 140},
                                 {"DAILYINTAKEVALUE", "Per Serving Daily Intake %", 160}},
                     .grid = "cxGridInfo", .view = "DBInfoView"}};
    return s;
}

TfrmItemNutrition::TfrmItemNutrition(QWidget *parent) : TRecordScreen(nutritionSpec(), parent)
{
    resize(860, 600);
    // Both belong to the base's lines page; linesShown relies on DBInfoView being set.
    qryInfo_ = linesDataSet();
    DBInfoView = linesView();
    for (const char *memo : {"memIngredientNotes", "memServingNotes", "memStorageNotes", "memOriginNotes",
                             "memAllergenNotes"})
        common::OfferCommonTexts(component<ui::TDBMemo>(QLatin1String(memo)));
    // A new record's item is typed or picked at once.
    qryMasterEntry_->afterInsert = [this](db::DataSet &) {
        if (QWidget *code = component<QWidget>(QStringLiteral("edtItemCode")))
            code->setFocus();
    };
    // A virtual call made in the base constructor does not reach the override below, so the rule
    // on Delete is applied here.
    updateActions();
}

// Runs after the base and only ever switches Delete off, so whatever the base has refused stays
// refused.
void TfrmItemNutrition::updateActions()
{
    TRecordScreen::updateActions();
    // A record is deleted from the List page only; lines from their page.
    if (acDelete && pcMaster && pcMaster->currentWidget() == tsEntry)
        acDelete->setEnabled(false);
}

// The sequence is asked for under the item code of the record, not of the new line, so each item's
// lines have their own numbering. The page index goes unused, as there is one lines page.
void TfrmItemNutrition::newLineDefaults(int, db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("SEQUENCENO"))
        .setValue(common::GetMaxSequence(QStringLiteral("ITEMNUTRITIONINFO"), QStringLiteral("SEQUENCENO"), kNutritionItemCode,
                                         common::EntryText(qryMasterEntry_, kNutritionItemCode), true));
}

void TfrmItemNutrition::linesShown(int)
{
    DBInfoView->setFocus();
}

// Repeats the test of updateActions, which only disables the action, so that a direct call on the
// entry page does nothing either. Elsewhere the base decides what is deleted.
void TfrmItemNutrition::acDeleteExecute()
{
    if (pcMaster->currentWidget() == tsEntry)
        return;
    TRecordScreen::acDeleteExecute();
}

void ShowItemNutrition(const QString &ItemCode)
{
    // ItemCode is captured by reference, so the function has to run before this call returns.
    common::OpenScreen(
        frmItemNutrition, {},
        [&](TfrmItemNutrition &f) { f.setStartRequest(ItemCode, false); });
}

} // namespace items
