/*
 * Declares the capability screen as data and leaves the list, the detail page, the notes and the
 * saving to the shared record screen. capabilitySpec builds the whole description before the base
 * class is constructed, and the constructor then adjusts the finished controls. The two line pages
 * come from one helper, and their position in the spec is the index by which the rest of the class
 * addresses them.
 */
#include "service/frmcapabilities.h"

#include "common/commontext.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmCapabilities> frmCapabilities;

const QString kCapabilityName = QStringLiteral("CAPABILITYNAME");

// Builds a page of rows tied to the capability by CAPABILITYNAME. The control names derive from
// the caption: "Dependants" gives gbDependants, cxGridDependants and DBDependantsView, so changing
// a caption renames these too.
common::LinesPageDecl capabilityRows(const char *page, const char *caption, const char *table, const char *dataSet,
                                     QList<ColumnDecl> columns)
{
    common::LinesPageDecl lines;
    lines.page = QLatin1String(page);
    lines.caption = QLatin1String(caption);
    lines.frame = QStringLiteral("gb") + lines.caption;
    lines.framePrefix = QStringLiteral("Capability Name: ");
    lines.dataSet = QLatin1String(dataSet);
    lines.table = QLatin1String(table);
    lines.linkField = kCapabilityName;
    lines.orderBy = QStringLiteral("SYSUNIQUEID");
    lines.columns = std::move(columns);
    lines.grid = QStringLiteral("cxGrid") + lines.caption;
    lines.view = QStringLiteral("DB") + lines.caption + QStringLiteral("View");
    return lines;
}

} // namespace

// Runs in the constructor's initialiser list, before the base class exists, so it must stay static
// and touch no member.
common::RecordScreenSpec TfrmCapabilities::capabilitySpec()
{
    common::RecordScreenSpec s{.formName = "frmCapabilities", .caption = "Capabilities"};
    s.list = common::MasterList(QStringLiteral("CAPABILITYMASTER"),
                                QStringLiteral("select * from CAPABILITYMASTER order by CAPABILITYNAME"),
                                {{"CAPABILITYNAME", "Capability Name", 160},
                                 {"CAPABILITYDESCRIPTION", "Description", 260},
                                 {"CAPABILITYTYPE", "Type", 140}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpCapability", .fields = {
            editField("edtCapabilityName", "CAPABILITYNAME", "Capability Name", 50),
            wholeRow(editField("edtCapabilityDescription", "CAPABILITYDESCRIPTION", "Description", 255)),
            lookupField("edtCapabilityType", "CAPABILITYTYPE", "Type", 1208)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memCapabilityNotes", "CAPABILITYNOTES")}}}}}};
    s.codeField = kCapabilityName;
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    // The window's size is kept with the locations screen's.
    s.storeName = QStringLiteral("Locations");
    // The name can be typed only on a new record: the rows of both line pages refer to the
    // capability by it, and a later change would leave them under the old name.
    s.rules = {enabledWhileNew({"edtCapabilityName"})};
    // The order matters: dependants() and newLineDefaults count on index 0 for the dependants, and
    // equivalents() on index 1.
    s.linesPages = {
        capabilityRows("tsDependants", "Dependants", "CAPABILITYDEPENDANTS", "qryDependants_",
                       {common::SubformLookupColumn(QStringLiteral("DEPENDANTNAME"), QStringLiteral("Dependant Name"),
                                                    1209, 200),
                        common::SubformColumn(QStringLiteral("DEPENDANTQTY"), QStringLiteral("Qty"), 80),
                        common::SubformComboColumn(QStringLiteral("DEPENDANTTYPE"), QStringLiteral("Type"),
                                                   QStringLiteral("DEPENDANT_TYPE"), 120)}),
        capabilityRows("tsEquivalents", "Equivalents", "CAPABILITYEQUIVALENTS", "qryEquivalents_",
                       {common::SubformLookupColumn(QStringLiteral("EQUIVALENTNAME"),
                                                    QStringLiteral("Equivalent Name"), 1209, 200)})};
    return s;
}

TfrmCapabilities::TfrmCapabilities(QWidget *parent) : TRecordScreen(capabilitySpec(), parent)
{
    resize(820, 560);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    btnReports->hide();
    // The memo is found by the name given to it in capabilitySpec, so the two spellings must stay
    // the same.
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memCapabilityNotes")));
}

TfrmCapabilities::~TfrmCapabilities() = default;

void TfrmCapabilities::newLineDefaults(int Index, db::DataSet &Row)
{
    // Only the dependants have a quantity, which starts at 1. The equivalents page declares no
    // such field, so the index has to be checked before the field is asked for.
    if (Index == 0)
        Row.fieldByName(QStringLiteral("DEPENDANTQTY")).setValue(1);
}

void ShowCapabilities()
{
    common::OpenScreen(frmCapabilities);
}

} // namespace service
