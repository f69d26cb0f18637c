/*
 * Describes the screen that keeps WARRANTYCODES, the table the warranty list joins to by
 * WARRANTYCODE for its cover texts. There are no rules of its own here: definitionsSpec hands the
 * base screen the list, the fields and the tabs, and the constructor only adds the close button
 * and the common texts for the three memos.
 */
#include "service/frmwarrantydefinitions.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

namespace service {

namespace {

using namespace ui;

QPointer<TfrmWarrantyDefinitions> frmWarrantyDefinitions;

} // namespace

common::RecordScreenSpec TfrmWarrantyDefinitions::definitionsSpec()
{
    common::RecordScreenSpec s{.formName = "frmWarrantyDefinitions", .caption = "Warranty Definitions"};
    s.list = common::MasterList(QStringLiteral("WARRANTYCODES"),
                                QStringLiteral("select SYSUNIQUEID, WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTERM, "
                                               "WARRANTYTIMEUNIT from WARRANTYCODES order by WARRANTYCODE"),
                                {{"WARRANTYCODE", "Warranty Code", 140},
                                 {"WARRANTYDESCRIPTION", "Description", 280},
                                 {"WARRANTYTERM", "Term", 70},
                                 {"WARRANTYTIMEUNIT", "Term Unit", 90}});
    // The three memo pages name the same tab control, pcCover, so they become tabs side by side
    // under the header. Their columns are long texts and are left out of the list's select.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpDefinition", .fields = {
            {.name = "edtWarrantyCode", .field = "WARRANTYCODE", .caption = "Warranty Code", .maxLength = 50,
             .boldLabel = true},
            editField("edtDescription", "WARRANTYDESCRIPTION", "Description", 50),
            comboField("cbxTimeUnit", "WARRANTYTIMEUNIT", "Time Unit", "WARRANTY_TIMEUNIT"),
            fieldOf(FieldKind::Spin, "edtTerm", "WARRANTYTERM", "Term"),
            comboField("cbxWarrantyCovers", "WARRANTYCOVERS", "Warranty Covers", "WARRANTY_COVERS")}}}},
        {.name = "tsDetailCover", .caption = "Detailed Cover", .tabs = "pcCover", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memDetailCover", "WARRANTYDETAILCOVER")}}}},
        {.name = "tsExclusions", .caption = "Any Warranty Exclusions", .tabs = "pcCover", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memExclusions", "WARRANTYEXCLUSIONS")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcCover", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "STANDARDNOTES")}}}}}};
    // WARRANTYCODE is the value other records hold to find a definition, so it serves as the
    // record's code here.
    s.codeField = QStringLiteral("WARRANTYCODE");
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("WarrantyDefinitions");
    s.reportsAction = QStringLiteral("acBTNWarrantyDefinitionsReports");
    s.reportsMenu = QStringLiteral("pumnuWarrantyDefinitionsReports");
    s.links = {{.action = "acCustomerAssets"}, {.action = "acWarrantyList"}};
    return s;
}

TfrmWarrantyDefinitions::TfrmWarrantyDefinitions(QWidget *parent) : TRecordScreen(definitionsSpec(), parent)
{
    resize(860, 600);
    actionStrip()->addCloseButton();
    // The names must match the memo names in definitionsSpec, because the controls are found by
    // name. A memo added there gets the common texts only if it is listed here too.
    for (const char *memo : {"memDetailCover", "memExclusions", "memNotes"})
        common::OfferCommonTexts(component<ui::TDBMemo>(QLatin1String(memo)));
}

TfrmWarrantyDefinitions::~TfrmWarrantyDefinitions() = default;

void ShowWarrantyDefinitions()
{
    common::OpenScreen(frmWarrantyDefinitions);
}

} // namespace service
