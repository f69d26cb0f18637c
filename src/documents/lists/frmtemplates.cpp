/*
 * Describes the Lists screen as data and adds the behaviour that the data does not express.
 * listSpec() declares the list, the entry form and two line pages for the base TRecordScreen; the
 * constructor then fetches their datasets and views and hooks the events. A list line is filled
 * from its code: LineCodeCell or pickCatalogueLine supplies the values, onFieldChange keeps
 * dependent fields in step, and beforePost checks the result and refuses by throwing
 * RecordRefused. Line pages are known by position, 0 for lines and 1 for groups.
 */
#include "documents/lists/frmtemplates.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/draglist.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/lookupeditors.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QVBoxLayout>

namespace documents {

namespace {

using namespace ui;

const QString kListCode = QStringLiteral("LISTCODE");
const QString kLinkedTo = QStringLiteral("LISTLINKEDTO");
const QString kCodeType = QStringLiteral("CODETYPE");
const QString kLineCode = QStringLiteral("LINECODE");
// This word is stored in CODETYPE and compared as text, so a changed spelling would no longer
// match the rows already saved.
const QString kItemCodeType = QStringLiteral("Item Code");
const QString kLinkedToAll = QStringLiteral("All");

// Becomes null by itself when the screen is deleted, so no pointer to a dead screen remains.
QPointer<TfrmTemplates> frmTemplates;

// Some control names are looked up again as text: edtListCode and edtCustSupp in listSpec(),
// memListNotes in the constructor. A control renamed here must be renamed there too.
const FormSpec kListDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpList", .fields = {
            {.name = "edtListCode", .field = "LISTCODE", .caption = "List Code", .maxLength = 50,
             .labelName = "lblListCode", .boldLabel = true},
            editField("edtListDescription", "LISTDESCRIPTION", "Description", 255),
            comboField("cbxListStatus", "LISTSTATUS", "Status", "ACTIVE_INACTIVE"),
            comboField("cbxListStyle", "LISTSTYLE", "List Style", "LIST_STYLE"),
            lookupField("edtCustSupp", "LISTLINKEDNAME", "Customer / Supplier", 1015)}},
        {.name = "grpGeneration", .caption = "List Generation", .columns = 1, .fields = {
            checkField("chkGeneratedFromHistory", "GENERATEDFROMHISTORY",
                       "This List is generated dynamically from Order History"),
            fieldOf(FieldKind::Spin, "edtMaxDaysBack", "MAXDAYSBACK", "Max number of Days to look back"),
            fieldOf(FieldKind::Spin, "edtMaxOrderCount", "MAXORDERCOUNT", "Max number of Orders"),
            checkField("chkSetLineQty", "SETLINEQTYTOHISTORYQTY", "Default the Line Qty to the Order Qty"),
            checkField("chkCurrentOrder", "CURRENTORDERFORHISTORY", "Include Current Order in History Results")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memListNotes", "LISTNOTES")}}}}}};

// Text of only spaces counts as blank, so two spaces typed as a List Code are refused like an
// empty one.
bool blankField(db::DataSet &Row, const QString &Field)
{
    return Row.fieldByName(Field).asString().trimmed().isEmpty();
}

bool featureGroups()
{
    // The comparison is exact and case-sensitive: "true" leaves the feature off.
    return core::GetUserDefinedConstant(QStringLiteral("List Feature Groups")) == QLatin1String("True");
}

} // namespace

// The result is an argument of the base constructor, so the screen's own members are not there
// yet: code here reads none of them, and the defaults closure uses this only when it is called
// later.
common::RecordScreenSpec TfrmTemplates::listSpec()
{
    common::RecordScreenSpec s{.formName = "frmTemplates", .caption = "Lists"};
    s.list = common::MasterList(QStringLiteral("LISTMASTER"),
                                QStringLiteral("select SYSUNIQUEID, LISTCODE, LISTDESCRIPTION, LISTSTATUS from LISTMASTER "
                                               "order by LISTCODE"),
                                {{"LISTCODE", "List Code", 140}, {"LISTDESCRIPTION", "Description", 320}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("LISTSTATUS<>'InActive'"));
    s.detail = kListDetail;
    s.codeField = kListCode;
    s.rules = {enabledWhileNew({"edtListCode"}),
               // The customer or supplier of a linked list; none for "All".
               EnablingRule{.targets = {"edtCustSupp"}, .fields = {kLinkedTo},
                            .predicate = [](db::DataSet &d) { return d.fieldByName(kLinkedTo).asString() != kLinkedToAll; }},
               EnablingRule{.targets = {"edtCustSupp"}, .effect = RuleEffect::Apply, .fields = {kLinkedTo},
                            .predicate = [](db::DataSet &d) {
                                return d.fieldByName(kLinkedTo).asString() == QLatin1String("Supplier");
                            },
                            .apply = [](QObject *target, bool supplier) {
                                // Supplier gives 1001; Customer and All both give 1015, the number
                                // the field was declared with in kListDetail. Under All the rule
                                // before this one keeps the control disabled, so its lookup does
                                // not matter. The cast means that a target of this rule must be a
                                // TButtonEdit.
                                static_cast<TButtonEdit *>(target)->setTag(supplier ? 1001 : 1015);
                            }}};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("Templates");
    s.reportsAction = QStringLiteral("acBTNListsReports");
    s.links = {{.action = "acItems"}, {.action = "acDragDropItems"}, {.action = "acDescriptors"},
               {.action = "acLabourCodes"}};
    s.defaults = [this](db::DataSet &entry, const QString &) {
        // All here and Added below must be among the stored values of the radio groups in
        // buildRadioGroups(), or a new list would match none of their buttons.
        entry.fieldByName(kLinkedTo).setValue(kLinkedToAll);
        entry.fieldByName(QStringLiteral("LINENUMBERING")).setValue(QStringLiteral("Added"));
        entry.fieldByName(QStringLiteral("LISTSTATUS")).setValue(QStringLiteral("Active"));
        component<QWidget>("edtListCode")->setFocus();
    };
    ui::ColumnDecl type = common::SubformComboColumn(kCodeType, QStringLiteral("Code Type"), QString(), 120);
    // Two of these texts are compared elsewhere in the class: Item Code decides on units and
    // tracking, Catalogue Code opens the catalogue chooser.
    type.properties.items = {kItemCodeType, QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code"),
                             QStringLiteral("Catalogue Code"), QStringLiteral("Kitset Code")};
    ui::ColumnDecl unit{"LINEUNIT", "Unit", 70, 3000};
    unit.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryDetailEntry_;LINECODE;"));
    ui::ColumnDecl group{"LISTGROUP", "Group", 100};
    group.properties.kind = ui::EditorKind::ButtonLookup;
    // The name ties the column to the button item that bindLines() registers; with a different
    // spelling the two would not meet and pickGroup() would not be reached.
    group.properties.repositoryName = QStringLiteral("ListLineGroup");
    // The order matters: linesDataSet(), linesView(), newLineDefaults() and linesShown() go by
    // position, so a page put in front would shift Lines from 0 to 1.
    s.linesPages = {
        {.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "List Code: ",
         .dataSet = "qryDetailEntry_", .table = "LISTLINES", .linkField = "LISTCODE",
         .orderBy = "LINENUMBER, CODETYPE, LINECODE",
         .columns = {group, {"LINENUMBER", "Line Number", 70}, type, {"LINECODE", "Code", 130},
                     {"LINEDESCRIPTION", "Description", 240}, unit, {"LINEQTY", "Qty", 60},
                     {"SPECIALINSTRUCTIONS", "Special Instructions", 200}, {"ITEMGRADE", "Grade", 70},
                     {"ITEMCOLOUR", "Colour", 70}, {"ITEMSIZE", "Size", 70}},
         .view = "DBEntryView"},
        {.page = "tsGroups", .caption = "Groups", .frame = "gbGroups", .framePrefix = "List Code: ",
         .dataSet = "qryGroups_", .table = "LISTGROUPS", .linkField = "LISTCODE", .orderBy = "LISTGROUP",
         .columns = {{"LISTGROUP", "Group Name", 200}}, .grid = "cxGridGroups", .view = "DBViewGroups"}};
    return s;
}

TfrmTemplates::TfrmTemplates(QWidget *parent) : TRecordScreen(listSpec(), parent)
{
    resize(960, 620);
    qryDetailEntry_ = linesDataSet(0);
    qryGroups_ = linesDataSet(1);
    DBEntryView = linesView(0);
    DBViewGroups = linesView(1);
    common::OfferCommonTexts(component<ui::TDBMemo>("memListNotes"));
    buildRadioGroups();
    bindLines();

    db::SqlDataSet *e = qryMasterEntry_;
    e->beforePost = [](db::DataSet &d) {
        if (blankField(d, kListCode))
            throw core::RecordRefused(QStringLiteral("Please enter a List Code"));
        // Tested only on insert, since a saved list would find its own row and count as its own
        // duplicate. The code field is enabled only while the list is new, so a later edit on the
        // form does not change it.
        if (d.state() == db::DataSetState::Insert
            && common::RecordExists(QStringLiteral("LISTMASTER"), kListCode, d.fieldByName(kListCode).asString()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
    };
    e->afterPost = [this](db::DataSet &) {
        // This serves the first list saved while the master list is empty; with rows already
        // showing, nothing is reread here.
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
    qryGroups_->beforePost = [](db::DataSet &row) {
        if (blankField(row, QStringLiteral("LISTGROUP")))
            throw core::RecordRefused(QStringLiteral("Please enter a Group Name"));
    };
}

TfrmTemplates::~TfrmTemplates() = default;

void TfrmTemplates::buildRadioGroups()
{
    // Captions and stored values pair up by position: the second button, for a Customer, stores
    // Customer. Both lists must keep the same length and order.
    rbgListType = new common::TDBRadioGroup(
        QStringLiteral("rbgListType"), QString(),
        {QStringLiteral("List is available to All"), QStringLiteral("List is linked to a Customer"),
         QStringLiteral("List is linked to a Supplier")},
        {kLinkedToAll, QStringLiteral("Customer"), QStringLiteral("Supplier")}, pnlDetailContent);
    rbgListType->setDataBinding(qryMasterEntry_, kLinkedTo);
    rbgDeliverTo = new common::TDBRadioGroup(
        QStringLiteral("rbgDeliverTo"), QStringLiteral("Line Numbering"),
        {QStringLiteral("When this list is used the line numbers are added to any existing line numbers"),
         QStringLiteral("The specific line numbers will be used when this list is used")},
        {QStringLiteral("Added"), QStringLiteral("Fixed")}, pnlDetailContent);
    rbgDeliverTo->setDataBinding(qryMasterEntry_, QStringLiteral("LINENUMBERING"));
    auto *content = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    content->insertWidget(1, rbgListType);
    content->insertWidget(2, rbgDeliverTo);
}

// Switching a list from Customer to Supplier clears the customer's name. The null test avoids
// clearing a field that is already empty, and with it a needless change.
void TfrmTemplates::fieldChanged(db::Field &Field)
{
    // Another link names another kind of party.
    if (Field.name() == kLinkedTo && !qryMasterEntry_->fieldByName(QStringLiteral("LISTLINKEDNAME")).isNull())
        qryMasterEntry_->fieldByName(QStringLiteral("LISTLINKEDNAME")).clear();
}

void TfrmTemplates::newLineDefaults(int Index, db::DataSet &Row)
{
    // Only list lines get defaults; a new row on the Groups page, index 1, is left as it is.
    if (Index != 0)
        return;
    Row.fieldByName(QStringLiteral("LINENUMBER"))
        .setValue(GetNextListLineNumber(common::EntryText(qryMasterEntry_, kListCode)));
    Row.fieldByName(kCodeType).setValue(kItemCodeType);
    Row.fieldByName(QStringLiteral("LINEQTY")).setValue(1);
}

void TfrmTemplates::linesShown(int Index)
{
    if (Index != 0)
        return;
    // The table is asked only when the constant is off, as || stops at the first true. A list that
    // already has groups thus shows its column even without the company setting.
    const bool groups = featureGroups()
        || common::CheckRowCountByKey(QStringLiteral("LISTGROUPS"), kListCode, common::EntryText(qryMasterEntry_, kListCode),
                                      QStringLiteral("Exists"));
    DBEntryView->columnByFieldName(QStringLiteral("LISTGROUP"))->setVisible(groups);
    DBEntryView->setFocus();
}

// True tells the cell that the choice was dealt with, also when the user backs out of either
// dialog; the row is then left untouched.
bool TfrmTemplates::pickCatalogueLine(db::DataSet &Row, const QString &Typed)
{
    const int catalogue = PickCatalogue(QString(), QString());
    if (catalogue <= 0)
        return true;
    static const QString fields = QStringLiteral(
        "L.SYSUNIQUEID, L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, L.STDSELLPRICE, L.STDBUYPRICE, "
        "L.STANDARDCOST, L.LINKEDITEMCODE, L.MANUFACTURER, L.BRANDNAME, L.MODELNAME, L.ALTERNATECODE, L.TAXGROUP, "
        "L.ANALYSISGROUP, L.CATEGORY, S.CURRENCYCODE, L.CATALOGUENO");
    QString chosen;
    // Columns, T/F flags and captions match by position: CATALOGUENO comes last, against the F and
    // the empty caption, so a column added to fields needs an entry in both strings. The left join
    // keeps the lines of a catalogue whose supplier has no master row.
    common::LookupRecord(
        QString(), QString(), QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,F,"),
        QStringLiteral("ID,Catalogue Code,Description,Unit,Std Sell Price,Std Buy Price,Standard Cost,Linked Item Code,"
                       "Manufacturer,Brand,Model,Substitute Code,Tax Group,Analysis Group,Category,Currency Code,,"),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Catalogue Item"), Typed,
        QString(), QString(),
        QStringLiteral("select %1 from CATALOGUELINES L join CATALOGUEMASTER M on M.CATALOGUENO = L.CATALOGUENO "
                       "left join SUPPLIERMASTER S on S.SUPPLIER = M.CATALOGUESUPPLIER "
                       "where L.CATALOGUENO = :CATALOGUENO")
            .arg(fields),
        QString(), QString(), -1, chosen, {{QStringLiteral("CATALOGUENO"), catalogue}});
    if (chosen.trimmed().isEmpty())
        return true;
    // The lookup gives back only the SYSUNIQUEID as text, so the values are read here by that key.
    // A record gone in the meantime finds no row and changes nothing.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, M.CATALOGUENAME "
                               "from CATALOGUELINES L join CATALOGUEMASTER M on M.CATALOGUENO = L.CATALOGUENO "
                               "where L.SYSUNIQUEID = :ID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ID"), chosen.toLongLong());
    q.execute();
    if (q.next()) {
        common::EnsureDataSetEditing(Row);
        // A changed LINECODE is handled by onFieldChange, which fills from the master. The
        // catalogue name is therefore on the row before the code, and the description and unit
        // follow it, so the catalogue's own values are written last. Columns count from 0 in
        // select order, which makes 3 the CATALOGUENAME.
        Row.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).setValue(q.value(3));
        Row.fieldByName(kLineCode).setValue(q.value(0));
        Row.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(q.value(1));
        Row.fieldByName(QStringLiteral("LINEUNIT")).setValue(q.value(2));
    }
    q.close();
    return true;
}

void TfrmTemplates::bindLines()
{
    m_codeCell = new LineCodeCell(
        {.name = QStringLiteral("ListLineCode"), .typeField = kCodeType, .codeField = kLineCode,
         .unitField = QStringLiteral("LINEUNIT"), .descriptionField = QStringLiteral("LINEDESCRIPTION"),
         .codeTypes = {},
         .ownChooser = [this](db::DataSet &row, const QString &type, const QString &typed) {
             // False declines the other code types and leaves them to the cell.
             if (type != QLatin1String("Catalogue Code"))
                 return false;
             return pickCatalogueLine(row, typed);
         }},
        DBEntryView->columnByFieldName(kLineCode), qryDetailEntry_, this);
    // The unit is chosen among the item's units; other codes keep their
    // master's. An attribute applies only to an item tracked by it.
    DBEntryView->columnByFieldName(QStringLiteral("LINEUNIT"))->cellStyle =
        [this](int row, ui::TGridColumn::CellStyle &style) {
            // The row being drawn may not be the current one, so its type is read with
            // valueAt(row) and not with fieldByName().
            style.readOnly = qryDetailEntry_->valueAt(row, kCodeType).toString() != kItemCodeType;
        };
    for (const char *attribute : {"ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"}) {
        const QString field = QLatin1String(attribute);
        // field is captured by value, since the callback runs after this loop variable is gone.
        DBEntryView->columnByFieldName(field)->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &style) {
            // The type is tested first, so a labour or catalogue code is not looked up as an item.
            const bool tracked = qryDetailEntry_->valueAt(row, kCodeType).toString() == kItemCodeType
                && items::ItemTrackedForField(field, qryDetailEntry_->valueAt(row, kLineCode).toString());
            style.readOnly = !tracked;
            style.notApplicable = !tracked;
        };
    }
    qryDetailEntry_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        // A line still in Insert is not cleared: changing its type keeps the quantity 1 from
        // newLineDefaults() and any code already typed.
        if (f.name() == kCodeType) {
            // A saved line given another type loses what the old type chose.
            if (row.state() == db::DataSetState::Edit)
                for (const char *field : {"LINECODE", "LINEDESCRIPTION", "LINEUNIT", "LINEQTY"})
                    row.fieldByName(QLatin1String(field)).clear();
        } else if (f.name() == kLineCode) {
            m_codeCell->fillFromMaster(row);
            if (row.fieldByName(kCodeType).asString() == kItemCodeType)
                items::SetupTrackingColumns(f.asString(), DBEntryView);
        }
    };
    qryDetailEntry_->beforePost = [this](db::DataSet &row) {
        if (blankField(row, kLineCode))
            throw core::RecordRefused(QStringLiteral("Please enter a Line Code"));
        QString error;
        // The check reports trouble through error, but may also return a blank code without one.
        // Hence the two tests that follow: the first passes on the given reason, the second uses
        // the message of the line's code type.
        const QString stored =
            m_codeCell->checkedCode(row.fieldByName(kCodeType).asString(), row.fieldByName(kLineCode).asString(), &error);
        if (!error.isEmpty())
            throw core::RecordRefused(error);
        if (stored.trimmed().isEmpty())
            throw core::RecordRefused(LineCodeTypeOf(row.fieldByName(kCodeType).asString()).message);
        // Written only when it differs, so an unchanged code does not set off onFieldChange and
        // refill the line.
        if (stored != row.fieldByName(kLineCode).asString())
            row.fieldByName(kLineCode).setValue(stored);
        // Tested last, so a unit filled in by the code's own change counts.
        if (blankField(row, QStringLiteral("LINEUNIT")))
            throw core::RecordRefused(QStringLiteral("Please enter a Unit"));
    };
    common::AcceptDragListDrops(DBEntryView, [this](QObject *source) { DBEntryViewDragDrop(source); });

    // The group's button: the company's feature groups, or the list's own.
    auto *groupItem = new ui::ButtonEditorItem;
    groupItem->name = QStringLiteral("ListLineGroup");
    groupItem->buttonCaptions = QStringList{QString()};
    groupItem->buttonClick = [this](ui::TButtonEdit &, int) { pickGroup(); };
    ui::registerButtonEditorItem(groupItem);
    // The item has no Qt parent, so it is deleted by hand, and unregistered first so that the
    // registry is not left with a pointer to freed memory. The lambda captures the item alone: by
    // the time destroyed is sent, the TfrmTemplates part of the object is gone.
    connect(this, &QObject::destroyed, [groupItem] {
        ui::unregisterButtonEditorItem(groupItem);
        delete groupItem;
    });
}

void TfrmTemplates::pickGroup()
{
    core::RunHandler([this] {
        QString chosen;
        // With the setting on, the company's groups are offered; otherwise only those of this
        // list, its code bound to :LISTCODE.
        if (featureGroups())
            common::LookupRecord(QStringLiteral("FEATUREGROUPS"), QStringLiteral("FEATUREGROUP,GROUPDESCRIPTION"),
                                 QStringLiteral("T,T,"), QStringLiteral("Group,Description,"),
                                 QStringLiteral("FEATUREGROUP"), QString(), QStringLiteral("Select a Feature Group"),
                                 QString(), QString(), QStringLiteral("FEATUREGROUP"), QString(), QString(), QString(), -1,
                                 chosen);
        else
            common::LookupRecord(QStringLiteral("LISTGROUPS"), QStringLiteral("LISTGROUP"), QStringLiteral("T,"),
                                 QStringLiteral("Group,"), QStringLiteral("LISTGROUP"), QString(),
                                 QStringLiteral("Select a Group"), QString(), QStringLiteral("LISTCODE=:LISTCODE"),
                                 QStringLiteral("LISTGROUP"), QString(), QString(), QString(), -1, chosen,
                                 {{kListCode, common::EntryText(qryMasterEntry_, kListCode)}});
        if (chosen.trimmed().isEmpty())
            return;
        // The button can be clicked on a row that is only being browsed, so editing is started
        // first, but not before something was chosen.
        common::EnsureDataSetEditing(*qryDetailEntry_);
        qryDetailEntry_->fieldByName(QStringLiteral("LISTGROUP")).setValue(chosen);
    });
}

void TfrmTemplates::DBEntryViewDragDrop(QObject *Source)
{
    core::RunHandler([&] {
        // A row begun without a code would be refused by beforePost, so it is cancelled before the
        // drop; a row that has a code is kept.
        if (qryDetailEntry_->isEditing() && blankField(*qryDetailEntry_, kLineCode))
            qryDetailEntry_->cancel();
        common::DropDragListRows(DBEntryView, Source, kLineCode, QStringLiteral("CODETYPE=Item Code"), true);
    });
}

void ShowLists()
{
    common::OpenScreen(frmTemplates);
}

} // namespace documents
