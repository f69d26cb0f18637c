/*
 * Describes and runs the modal screen for re-stocking templates: a header record with its code,
 * description and reorder style, and the level lines linked to it by the template code.
 * templatesSpec is the declaration the base class is given for the list, detail and lines pages;
 * the constructor then adds the row checks and field reactions. Both datasets check a row before
 * it is posted and refuse it by throwing, ahead of the handler that was there before. Changing a
 * line's item sets its unit from the item.
 */
#include "inventory/frminventorytemplates.h"

#include "common/commontext.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "inventory/restockrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace inventory {

namespace {

using namespace ui;

QPointer<TfrmInventoryTemplates> frmInventoryTemplates;

const QString kTemplateCode = QStringLiteral("TEMPLATECODE");

} // namespace

common::RecordScreenSpec TfrmInventoryTemplates::templatesSpec()
{
    common::RecordScreenSpec s{.formName = "frmInventoryTemplates", .caption = "Re-Stocking Template"};
    s.list = common::MasterList(QStringLiteral("INVENTORYTEMPLATES"),
                                QStringLiteral("select SYSUNIQUEID, TEMPLATECODE, TEMPLATEDESCRIPTION "
                                               "from INVENTORYTEMPLATES order by TEMPLATECODE"),
                                {{"TEMPLATECODE", "Template", 140}, {"TEMPLATEDESCRIPTION", "Description", 260}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpTemplate", .fields = {
                editField("edtTemplateCode", "TEMPLATECODE", "Template", 50),
                wholeRow(editField("edtDescription", "TEMPLATEDESCRIPTION", "Description", 255)),
                comboField("cbxReorderStyle", "REORDERSTYLE", "ReOrder Style", "REORDER_STYLE")}},
            {.name = "grpNotes", .caption = "Notes", .fields = {
                fieldOf(FieldKind::Memo, "memNotes", "TEMPLATENOTES")}}}}}};
    s.codeField = kTemplateCode;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("InventoryTemplates");
    s.reportsAction = QStringLiteral("acBTNInventoryTemplatesReports");
    s.reportsMenu = QStringLiteral("pumnuInventoryTemplatesReports");
    // The code can be typed only while the template is new: the level lines hold it as their link,
    // and a later change would part them from their header.
    s.rules = {enabledWhileNew({"edtTemplateCode"})};
    common::LinesPageDecl levels;
    levels.page = QStringLiteral("tsLevels");
    levels.caption = QStringLiteral("Levels");
    levels.frame = QStringLiteral("gbLevels");
    levels.frameCaption = [](db::DataSet &) { return QStringLiteral("Item Inventory Levels"); };
    levels.dataSet = QStringLiteral("qryDetailLines_");
    levels.table = QStringLiteral("INVENTORYTEMPLATELINES");
    levels.linkField = kTemplateCode;
    levels.orderBy = QStringLiteral("SYSUNIQUEID");
    levels.grid = QStringLiteral("cxGridLevels");
    levels.view = QStringLiteral("DBViewLevels");
    ColumnDecl unit = common::SubformLookupColumn(QStringLiteral("INVENTORYUNIT"), QStringLiteral("Unit"), 3000, 80);
    // The string names the lines dataset as levels.dataSet does, followed by its ITEMCODE field,
    // so renaming one without the other would break the unit lookup's tie to the line's item.
    unit.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryDetailLines_;ITEMCODE;"));
    levels.columns = {common::SubformLookupColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 1004, 140),
                      unit,
                      common::SubformColumn(QStringLiteral("REORDERLEVEL"), QStringLiteral("ReOrder Level"), 100),
                      common::SubformColumn(QStringLiteral("REORDERTOQTY"), QStringLiteral("ReOrder Upto Qty"), 110),
                      common::SubformColumn(QStringLiteral("TRANSFERQTY"), QStringLiteral("Transfer Multiple"), 110)};
    s.linesPages = {levels};
    return s;
}

TfrmInventoryTemplates::TfrmInventoryTemplates(QWidget *parent) : TRecordScreen(templatesSpec(), parent)
{
    resize(760, 540);
    btnRelated->hide();
    qryLevels_ = linesDataSet();
    DBViewLevels = linesView();
    // The handler already in place is captured before it is replaced, and is called last, so it
    // sees just rows that passed the check. It may be empty, hence the test.
    qryMasterEntry_->beforePost = [earlier = qryMasterEntry_->beforePost](db::DataSet &d) {
        const QString refused = ValidateInventoryTemplate(d.fieldByName(kTemplateCode).asString(),
                                                          d.fieldByName(QStringLiteral("TEMPLATEDESCRIPTION")).asString());
        if (!refused.isEmpty())
            throw core::RecordRefused(refused);
        if (earlier)
            earlier(d);
    };
    qryLevels_->beforePost = [earlier = qryLevels_->beforePost](db::DataSet &d) {
        const QString refused = ValidateTemplateLevel(d.fieldByName(QStringLiteral("ITEMCODE")).asString(),
                                                      d.fieldByName(QStringLiteral("INVENTORYUNIT")).asString());
        if (!refused.isEmpty())
            throw core::RecordRefused(refused);
        if (earlier)
            earlier(d);
    };
    // A new item brings its only unit; of several units none is guessed.
    connect(qryLevels_, &db::DataSet::fieldChanged, this, [this](const QString &name) {
        // The name test also ends the chain: writing INVENTORYUNIT below changes a field again,
        // but under a name that returns here.
        if (name.compare(QLatin1String("ITEMCODE"), Qt::CaseInsensitive) != 0 || !qryLevels_->isEditing())
            return;
        QString unit;
        GetOnlyItemUnit(qryLevels_->fieldByName(QStringLiteral("ITEMCODE")).asString(), unit);
        // An empty result clears the unit, so that the previous item's unit cannot stay behind
        // with the new item.
        qryLevels_->fieldByName(QStringLiteral("INVENTORYUNIT")).setValue(unit.isEmpty() ? QVariant() : QVariant(unit));
    });
    // The memo is declared without a caption, so its name for screen readers is set here.
    if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))) {
        memo->setAccessibleName(QStringLiteral("Notes"));
        common::OfferCommonTexts(memo);
    }
}

TfrmInventoryTemplates::~TfrmInventoryTemplates() = default;

void TfrmInventoryTemplates::updateActions()
{
    // The base sets the state first; the test below can then only take Delete away. On the detail
    // page, where neither the list nor a lines page shows, it is disabled.
    TRecordScreen::updateActions();
    // A template is deleted from the list, a level from its page.
    if (acDelete && pcMaster && pcMaster->currentWidget() != tsList && linesPageShown() < 0)
        acDelete->setEnabled(false);
}

void ShowInventoryTemplates()
{
    // An open screen is brought forward instead of making a second one. The QPointer is null once
    // the form is destroyed, so the next call builds a new form.
    if (common::BringFormToFront(frmInventoryTemplates.data()))
        return;
    auto *form = new TfrmInventoryTemplates();
    frmInventoryTemplates = form;
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace inventory
