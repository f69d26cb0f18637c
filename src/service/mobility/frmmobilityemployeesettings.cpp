/*
 * Builds the window for the mobility settings of employees, mostly from a table of fields grouped
 * by page. General fields form the header of the entry, most other groups become sub-pages of
 * pcSettings, and the pictures get a main tab with a data set of their own. Warehouses, picking
 * classes and pictures are rows linked to the employee by name. The tab in front decides which
 * data set the add, delete and other commands work on. Saving the entry passes through a hook that
 * turns a typed password into its stored form and leaves a mask in the entry column.
 */
#include "service/mobility/frmmobilityemployeesettings.h"

#include "common/frmqrylookup.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "crm/frmcustomermobility.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/masterchecks.h"
#include "service/mobility/frmdevicelayout.h"
#include "service/mobility/mobilitysettingsfields.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmMobilityEmployeeSettings> frmMobilityEmployeeSettings;

// Holds the function that shows the layout window, starting with ShowDeviceLayout. As a local
// static it is created on first use, so it can be replaced without regard to the order in which
// global objects are set up.
DeviceLayoutShower &layoutShower()
{
    static DeviceLayoutShower shower = ShowDeviceLayout;
    return shower;
}

// The employee's name is the key of the settings and the link of the warehouse, picking class and
// picture rows.
const QString kEmployeeName = QStringLiteral("EMPLOYEENAME");
// The column the user types into. After a save it holds only the mask, while the password itself
// goes to MOBILITYPASSWORD in its stored form.
const QString kPasswordEntry = QStringLiteral("PASSWORDENTRY");
const QString kMobilityPassword = QStringLiteral("MOBILITYPASSWORD");
const QString kMobileLayout = QStringLiteral("MOBILELAYOUT");
const QString kDrillDownInquiry = QStringLiteral("PICKINGPRODUCTINQUIRYNAME");
const QString kNoPasswordKey = QStringLiteral("The installation setting MobilityPasswordKey is not set, so the "
                                              "device password cannot be stored");

// Positions in the detailRows list of settingsSpec(). The two orders must agree, or the grids
// would change places.
enum DetailRowsIndex { kWarehouseRows = 0, kPickingClassRows = 1 };

// What the window needs beside the sub-pages' tab bar: the Detail page's
// frame and margins and its scroll bar.
constexpr int kTabsMargin = 64;

// The component name of a settings field: its editor's prefix and its
// column, so that scripts find every field by the column it edits.
QString componentName(const MobilitySettingsField &f)
{
    // Text, password, read-only, lookup and button fields share this prefix. The column
    // EMPLOYEENAME thus becomes edtEMPLOYEENAME, a name settingsSpec() relies on to set the focus.
    const char *prefix = "edt";
    switch (f.editor) {
    case MobilityEditor::Check:
        prefix = "chbx";
        break;
    case MobilityEditor::Number:
        prefix = "spn";
        break;
    case MobilityEditor::Choice:
        prefix = "cbx";
        break;
    case MobilityEditor::Picture:
        prefix = "img";
        break;
    default:
        break;
    }
    return QLatin1String(prefix) + QLatin1String(f.column);
}

// Turns one entry of the field table into the form's own field description. The switch has no
// default, so a compiler can warn when a new editor kind is not handled.
FieldSpec fieldSpecOf(const MobilitySettingsField &f)
{
    const QString name = componentName(f), column = QLatin1String(f.column), caption = QLatin1String(f.caption);
    switch (f.editor) {
    case MobilityEditor::Check:
        return checkField(name, column, caption);
    case MobilityEditor::Number:
        return fieldOf(FieldKind::Spin, name, column, caption);
    case MobilityEditor::ReadOnly:
        return readOnlyField(name, column, caption);
    case MobilityEditor::Choice:
        return comboField(name, column, caption, QLatin1String(f.domain));
    case MobilityEditor::Lookup:
        return lookupField(name, column, caption, f.lookup);
    case MobilityEditor::Button:
        // The number 0 stands for no lookup: the field gets its button, but what a click does must
        // be connected by the window, as is done for the drill-down inquiry.
        return lookupField(name, column, caption, 0);
    case MobilityEditor::Picture:
        return fieldOf(FieldKind::Image, name, column, caption);
    // A password is built as a plain edit like any text. Its characters are hidden later, in the
    // constructor.
    case MobilityEditor::Text:
    case MobilityEditor::Password:
        break;
    }
    return editField(name, column, caption);
}

// Makes an object name from a caption by dropping everything but letters and digits, so a group
// called "Stock Take" would give tsStockTake. Two captions that differ only in spaces or signs
// would get the same name.
QString pageName(const QString &Group)
{
    QString name = QStringLiteral("ts");
    for (const QChar c : Group)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

GroupSpec groupSpec(const QString &Group, int Columns)
{
    // mid(2) cuts off the "ts" that pageName puts in front, so "Transfers" becomes grpTransfers.
    GroupSpec g{.name = QStringLiteral("grp") + pageName(Group).mid(2), .columns = Columns};
    for (const MobilitySettingsField &f : MobilitySettingsFieldsOf(Group))
        g.fields << fieldSpecOf(f);
    return g;
}

// Collects what the two detail grids have in common, the link by employee name above all, so that
// their declarations state only what differs.
common::DetailRowsDecl rowsDecl(const char *DataSet, const char *Table, const char *OrderBy, const char *Frame,
                                const char *Caption, const char *Grid, const char *View, QList<ColumnDecl> Columns)
{
    common::DetailRowsDecl d;
    d.dataSet = QLatin1String(DataSet);
    d.table = QLatin1String(Table);
    d.linkFields = {kEmployeeName};
    d.orderBy = QLatin1String(OrderBy);
    d.columns = std::move(Columns);
    d.frame = QLatin1String(Frame);
    d.caption = QLatin1String(Caption);
    d.grid = QLatin1String(Grid);
    d.view = QLatin1String(View);
    // Tells the base screen not to place the grid itself, because the constructor puts it into a
    // tab of pcSettings.
    d.placedByScreen = true;
    return d;
}

common::DetailRowsDecl warehouseRows()
{
    // The site cannot be typed. It is filled in from the warehouse code by the fieldChanged
    // handler in the constructor.
    ColumnDecl site = common::SubformColumn(QStringLiteral("SITENAME"), QStringLiteral("Site"), 180);
    site.readOnly = true;
    return rowsDecl("qryWarehouses_", "EMPLOYEEWAREHOUSES", "WAREHOUSECODE", "gbWarehouses", "Restricted Warehouses",
                    "cxGridWarehouses", "DBWarehousesView",
                    {site, common::SubformLookupColumn(QStringLiteral("WAREHOUSECODE"), QStringLiteral("Warehouse"),
                                                       1059, 180)});
}

// Sorting by INCLUDEOREXCLUDE first keeps the included classes together and the excluded ones
// together.
common::DetailRowsDecl pickingClassRows()
{
    return rowsDecl("qryPickingClasses_", "EMPLOYEEPICKINGCLASSES", "INCLUDEOREXCLUDE, PICKINGCLASS",
                    "gbPickingClasses", "Picking Classes", "cxGridPickingClasses", "DBPickingClassesView",
                    {common::SubformComboColumn(QStringLiteral("INCLUDEOREXCLUDE"), QStringLiteral("Include or Exclude"),
                                                QStringLiteral("INCLUDE_EXCLUDE"), 150),
                     common::SubformLookupColumn(QStringLiteral("PICKINGCLASS"), QStringLiteral("Picking Class"), 1242,
                                                 200)});
}

ColumnDecl listCheckColumn(const char *Field, const char *Caption)
{
    ColumnDecl c{.field = QLatin1String(Field), .caption = QLatin1String(Caption), .width = 150};
    c.properties.kind = EditorKind::CheckBox;
    return c;
}

} // namespace

// An empty function brings back ShowDeviceLayout, so layoutShower() always holds something that
// can be called.
void SetDeviceLayoutShower(DeviceLayoutShower Shower)
{
    layoutShower() = Shower ? std::move(Shower) : DeviceLayoutShower(ShowDeviceLayout);
}

common::RecordScreenSpec TfrmMobilityEmployeeSettings::settingsSpec()
{
    common::RecordScreenSpec s{.formName = "frmMobilityEmployeeSettings", .caption = "Employee Mobility Settings "};
    s.list = common::MasterList(
        QStringLiteral("EMPLOYEEMOBILITYSETTINGS"),
        QStringLiteral("select * from EMPLOYEEMOBILITYSETTINGS order by EMPLOYEESTYLE, DEPARTMENTCODE, EMPLOYEENAME"),
        {{.field = kEmployeeName, .caption = QStringLiteral("Employee"), .width = 200},
         {.field = QStringLiteral("EMPLOYEESITENAME"), .caption = QStringLiteral("Sitename"), .width = 160},
         listCheckColumn("SERVICESHEETLINKEDTOJOB", "Job Selection Available"),
         listCheckColumn("SERVICESHEETWITHNOJOB", "Customer Selection Available"),
         listCheckColumn("SERVICESHEETPURCHASING", "Supplier Selection Available"),
         listCheckColumn("SERVICESHEETDELIVERIES", "Delivery Selection Available"),
         listCheckColumn("SERVICESHEETINTERNAL", "Internal Selection Available")});
    // The General group must stay the first page, because the loop that makes the employee
    // required looks only at pages.first().
    QList<PageSpec> pages{{.name = "pnlGeneral", .groups = {groupSpec(kMobilityGeneralGroup, 2)}}};
    // General is already placed above, and the pictures are built by buildButtonsPage on another
    // data set, so both are left out. Each remaining group becomes a sub-page with one column.
    for (const QString &group : MobilitySettingsGroups())
        if (group != kMobilityGeneralGroup && group != kMobilityButtonsGroup)
            pages << PageSpec{.name = pageName(group), .caption = group, .tabs = QStringLiteral("pcSettings"),
                              .groups = {groupSpec(group, 1)}};
    // The employee is the row's key: a row without one cannot be saved.
    for (FieldSpec &f : pages.first().groups.first().fields)
        if (f.field == kEmployeeName) {
            f.required = true;
            f.requiredMessage = QStringLiteral("Please enter an Employee");
            f.boldLabel = true;
        }
    s.detail = FormSpec{pages};
    s.codeField = kEmployeeName;
    s.listAfterCancelledInsert = true;
    // The settings show "Device" again whenever the Detail page is left.
    s.settingsReturnToFirstTab = true;
    s.storeName = QStringLiteral("MobilityEmployeeSettings");
    // The order must match DetailRowsIndex.
    s.detailRows = {warehouseRows(), pickingClassRows()};
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtEMPLOYEENAME")); };
    return s;
}

// The base class has built the pages of the specification by the time this body runs, so their
// controls can be looked up by name. The two grids are placed next, and only then is "Transfers"
// moved, since it has to end up behind them.
TfrmMobilityEmployeeSettings::TfrmMobilityEmployeeSettings(QWidget *parent) : TRecordScreen(settingsSpec(), parent)
{
    resize(1200, 720);
    btnLayout = new QPushButton(QStringLiteral("Layout"), this);
    btnLayout->setObjectName(QStringLiteral("btnLayout"));
    actionStrip()->addWidget(btnLayout);
    actionStrip()->addCloseButton();
    btnRelated->setEnabled(false);
    connect(btnLayout, &QPushButton::clicked, this, [this] { core::RunHandler([this] { editLayout(); }); });

    pcSettings = component<QTabWidget>(QStringLiteral("pcSettings"));
    // Remembered as a pointer and not by its position, so buttonsPageShown can return to it
    // whatever happens to the order of the tabs.
    tsDevice = pcSettings->widget(0);
    // Fourteen sub-pages: every tab stays in sight (shortened before any
    // hides behind scroll arrows on a narrow screen).
    pcSettings->setUsesScrollButtons(false);
    pcSettings->setElideMode(Qt::ElideRight);
    qryWarehouses_ = detailRows(kWarehouseRows);
    qryPickingClasses_ = detailRows(kPickingClassRows);
    tsWarehouses = common::PlaceDetailRowsInTab(*this, kWarehouseRows, pcSettings, QStringLiteral("tsWarehouses"),
                                                QStringLiteral("Restricted Warehouses"));
    tsPickingClasses = common::PlaceDetailRowsInTab(*this, kPickingClassRows, pcSettings,
                                                    QStringLiteral("tsPickingClasses"),
                                                    QStringLiteral("Picking Classes"));
    // "Transfers" closes the row of sub-pages, after the two grids.
    if (QWidget *transfers = component<QWidget>(pageName(QStringLiteral("Transfers"))))
        pcSettings->tabBar()->moveTab(pcSettings->indexOf(transfers), pcSettings->count() - 1);
    // Wide enough for the sub-pages' tabs in full, within the work area.
    if (const QScreen *shown = screen()) {
        // If the tabs ask for 1300 pixels, 64 are added and the window grows from 1200 to 1364. On
        // a work area 1280 wide it stops at 1280, and the tabs are then shortened.
        const int tabs = pcSettings->tabBar()->sizeHint().width() + kTabsMargin;
        resize(qMin(qMax(width(), tabs), shown->availableGeometry().width()), height());
    }

    // The password field is found by its position, so it must remain the second entry of the
    // General group. Another field moved there would be shown with hidden characters instead.
    if (auto *password = component<QLineEdit>(componentName(MobilitySettingsFieldsOf(kMobilityGeneralGroup).at(1))))
        password->setEchoMode(QLineEdit::Password);
    // The drill-down inquiry is picked from the employee's inquiry pack, not
    // through a lookup number.
    if (auto *drillDown = component<ui::TButtonEdit>(QStringLiteral("edt") + kDrillDownInquiry)) {
        drillDown->repositoryName.clear();
        connect(drillDown, &ui::TButtonEdit::buttonClicked, this,
                [this] { core::RunHandler([this] { pickDrillDownInquiry(); }); });
    }

    // The typed password never stays in the row.
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        // Runs before each post of the employee's row, so it covers the save command as well as
        // posts made from code such as editLayout.
        db::Field &entry = d.fieldByName(kPasswordEntry);
        const QString typed = entry.asString();
        // A row stored without an entry (made elsewhere) keeps its password
        // when it is saved without one typed.
        const bool untouchedBlank = d.state() == db::DataSetState::Edit && typed.isEmpty()
            && entry.oldValue().toString().isEmpty();
        // The mask means the password was not touched and is kept. Any other text replaces it. An
        // emptied entry that held the mask before clears the stored password, as does a new row
        // saved without an entry, since "stored" then stays empty.
        if (typed != kMobilityPasswordMask && !untouchedBlank) {
            QString stored;
            // The exception leaves before either password column is written and so stops the save
            // with both as they were.
            if (!typed.isEmpty() && !crm::MobilityPasswordStoredForm(typed, stored))
                throw core::RecordRefused(kNoPasswordKey);
            d.fieldByName(kMobilityPassword).setValue(stored);
        }
        // From now on the mask marks the entry as unchanged. If the typed text stayed, the next
        // save would treat it as a new password once more.
        entry.setValue(kMobilityPasswordMask);
    };
    // A restricted warehouse names its site.
    connect(qryWarehouses_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        // Only the warehouse code leads to a lookup. The test also ends the matter if writing
        // SITENAME below raises the same signal again.
        if (field != QLatin1String("WAREHOUSECODE"))
            return;
        const QString code = qryWarehouses_->fieldByName(field).asString();
        const QString site = core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"),
                                                      code, QStringLiteral("WAREHOUSECODE"), true);
        qryWarehouses_->fieldByName(QStringLiteral("SITENAME")).setValue(site);
    });
    buildButtonsPage();

    // The layout button belongs to the entry page alone. The pictures are fetched only when their
    // tab comes to the front, so employees who are merely looked at in the list cost no reading of
    // images.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        btnLayout->setVisible(detailShown());
        if (buttonsShown())
            core::RunHandler([this] { buttonsPageShown(); });
        updateActions();
    });
    connect(pcSettings, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // The signal above reports only changes, so the button's state for the page already in front
    // has to be set once by hand.
    btnLayout->setVisible(detailShown());
}

TfrmMobilityEmployeeSettings::~TfrmMobilityEmployeeSettings() = default;

// Adds the pictures' tab with its own data set. They live in the table EMPLOYEEBUTTONSANDBG, so
// the form builder of the entry cannot edit them.
void TfrmMobilityEmployeeSettings::buildButtonsPage()
{
    DataSetDecl rows;
    rows.selectSql = QStringLiteral("select * from EMPLOYEEBUTTONSANDBG where EMPLOYEENAME = :EMPLOYEENAME "
                                    "order by SYSUNIQUEID");
    rows.updateTable = QStringLiteral("EMPLOYEEBUTTONSANDBG");
    qryButtons_ = addDataSet(QStringLiteral("qryButtons_"), rows);
    qryButtons_->setMasterSource(qryMasterEntry_);
    // The select finds the row through the employee's name, so a new row must carry it or it would
    // not be found again.
    qryButtons_->onNewRecord = [this](db::DataSet &row) { row.fieldByName(kEmployeeName).setValue(employeeName()); };
    followActionDataSet(qryButtons_);
    watchPendingChanges(qryButtons_);

    tsButtons = new QWidget(pcMaster);
    tsButtons->setObjectName(QStringLiteral("tsButtons"));
    auto *layout = new QVBoxLayout(tsButtons);
    auto *scroll = new QScrollArea(tsButtons);
    scroll->setObjectName(QStringLiteral("sbButtons"));
    // Lets the content take the width of the scroll area. Without it the fields would keep their
    // own size when the window is made wider.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pnlButtons"));
    auto *column = new QVBoxLayout(content);
    TFormBuilder buttons(qryButtons_);
    // Two columns: each picture's portrait and landscape form (or the
    // buttons' neighbours) side by side, half the page to scroll through.
    GroupSpec pictures = groupSpec(kMobilityButtonsGroup, 2);
    for (FieldSpec &f : pictures.fields)
        if (f.field == QLatin1String("BACKGROUNDSTYLE"))
            f = wholeRow(f);
    buttons.build(FormSpec{{{.name = "pnlButtonsAndBackgrounds", .groups = {pictures}}}}, column);
    // Takes up the space left over, so the fields stay together at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    // Placed relative to the entry page, directly after it, so the position holds if the number of
    // tabs before it changes.
    pcMaster->insertTab(pcMaster->indexOf(tsEntry) + 1, tsButtons, kMobilityButtonsGroup);
    // A double click on a picture offers an image file for it.
    for (ui::TDBImage *image : tsButtons->findChildren<ui::TDBImage *>()) {
        // Each picture keeps room to be seen beside a drop-down in its row.
        image->setFixedHeight(96);
        connect(image, &ui::TDBImage::doubleClicked, this, [this, image] {
            const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Button and Background Picture"),
                                                              QString(),
                                                              QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
            // The dialog returns an empty name when it is cancelled, and the picture then stays as
            // it was.
            if (!file.isEmpty())
                core::RunHandler([&] { image->loadFromFile(file); });
        });
    }
}

QString TfrmMobilityEmployeeSettings::employeeName() const
{
    return common::EntryText(qryMasterEntry_, kEmployeeName);
}

bool TfrmMobilityEmployeeSettings::detailShown() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry;
}

// tsButtons is tested as well, because an empty tab widget has a null current page, which would
// otherwise count as equal to a page not yet created.
bool TfrmMobilityEmployeeSettings::buttonsShown() const
{
    return pcMaster && tsButtons && pcMaster->currentWidget() == tsButtons;
}

// Returns the rows of the grid in front, or null when the entry itself, the list or the pictures
// are shown. Its callers use the null to tell work on the employee from work on detail rows.
db::SqlDataSet *TfrmMobilityEmployeeSettings::gridRowsShown() const
{
    if (!detailShown() || !pcSettings)
        return nullptr;
    if (pcSettings->currentWidget() == tsWarehouses)
        return qryWarehouses_;
    if (pcSettings->currentWidget() == tsPickingClasses)
        return qryPickingClasses_;
    return nullptr;
}

// Returning false refuses the change of page. Only the pictures' tab is ever refused, and only
// when the entry is neither being edited nor holding a record.
bool TfrmMobilityEmployeeSettings::pageLeaving(QWidget *Left, QWidget *Shown)
{
    Q_UNUSED(Left);
    // The pictures belong to a stored employee's row.
    if (Shown == tsButtons && !qryMasterEntry_->isEditing() && !entryHoldsRecord())
        return false;
    return true;
}

// Prepares the pictures' tab each time it comes to the front. The sub-pages go back to the first
// one, the data set is opened if needed and a missing row is created.
void TfrmMobilityEmployeeSettings::buttonsPageShown()
{
    pcSettings->setCurrentWidget(tsDevice);
    if (!qryButtons_->isActive())
        qryButtons_->open();
    // Every employee shown here has exactly one row of pictures.
    if (qryButtons_->isEmpty() && !qryButtons_->isEditing() && !employeeName().isEmpty()) {
        // Appending fills in the employee's name through onNewRecord, and the post stores the row
        // at once. The user then edits an existing row, and the next visit finds it and adds no
        // second one.
        qryButtons_->append();
        common::PostDataSetWithRetry(*qryButtons_);
    }
}

// The pictures are asked for first, then the two grids. What remains, the list and the plain
// sub-pages, is left to the base screen.
db::SqlDataSet *TfrmMobilityEmployeeSettings::actionDataSet() const
{
    if (buttonsShown())
        return qryButtons_;
    if (db::SqlDataSet *rows = gridRowsShown())
        return rows;
    return TRecordScreen::actionDataSet();
}

// The base screen sets all commands first, and the cases below then correct them. In the opposite
// order the corrections would be overwritten.
void TfrmMobilityEmployeeSettings::updateActions()
{
    TRecordScreen::updateActions();
    // The actions may be missing when this is called, and then there is nothing to correct.
    if (!acDelete || !acAdd)
        return;
    if (buttonsShown()) {
        // Add starts another employee's settings; the pictures are never
        // deleted on their own.
        acAdd->setEnabled(!qryMasterEntry_->isEditing());
        acDelete->setEnabled(false);
    } else if (detailShown() && !gridRowsShown()) {
        // On the plain sub-pages Delete means the whole employee, so it is offered only for an
        // existing record that is not being edited.
        acDelete->setEnabled(qryMasterEntry_->state() == db::DataSetState::Browse && entryHoldsRecord());
    }
}

void TfrmMobilityEmployeeSettings::acAddExecute()
{
    if (db::SqlDataSet *rows = gridRowsShown()) {
        // A detail row needs its employee, so the helper is given saveEntry as the way to store
        // the entry.
        crm::AppendRecordRow(*qryMasterEntry_, *rows, [this] { return saveEntry(); });
        detailRowsView(rows == qryWarehouses_ ? kWarehouseRows : kPickingClassRows)->setFocus();
        return;
    }
    if (buttonsShown()) {
        if (qryButtons_->isEditing())
            common::PostDataSetWithRetry(*qryButtons_);
        // Still editing means the post did not go through. Staying here keeps the unsaved pictures
        // in front of the user.
        if (qryButtons_->isEditing())
            return;
        pcMaster->setCurrentWidget(tsEntry);
        // The change of page may have been refused. In that case no new employee is started behind
        // a page that does not show it.
        if (!detailShown())
            return;
    }
    TRecordScreen::acAddExecute();
}

// Deletes a grid row or a list entry through the base screen alone. For the employee in the entry
// it also finds out whether the deletion took place, and returns to the list if it did.
void TfrmMobilityEmployeeSettings::acDeleteExecute()
{
    if (buttonsShown())
        return;
    if (gridRowsShown() || !detailShown()) {
        TRecordScreen::acDeleteExecute();
        return;
    }
    // The id is compared because the base method reports no result. If 17 is still 17 afterwards,
    // nothing was deleted and the page stays. If it becomes 18, or empty after the last employee,
    // the list is shown. An entry empty both before and after counts as unchanged.
    const QVariant before = qryMasterEntry_->isEmpty() ? QVariant()
                                                       : qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    TRecordScreen::acDeleteExecute();
    const QVariant after = qryMasterEntry_->isEmpty() ? QVariant()
                                                      : qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (before != after)
        pcMaster->setCurrentWidget(tsList);
}

// Hands the stored layout to the layout window and takes back the edited one. An empty answer
// changes nothing, so a layout cannot be cleared this way.
void TfrmMobilityEmployeeSettings::editLayout()
{
    if (!qryMasterEntry_->isEditing() && !entryHoldsRecord())
        return;
    const QString layout = layoutShower()(qryMasterEntry_->fieldByName(kMobileLayout).asString(), this);
    if (layout.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kMobileLayout).setValue(layout);
    // Saves at once, and other changes pending in the entry are saved along with the layout.
    saveEntry();
}

// Offers only product inquiries from the pack named in the employee's entry. The values are passed
// as parameters, so a quotation mark in a pack name does no harm to the condition.
void TfrmMobilityEmployeeSettings::pickDrillDownInquiry()
{
    QString result;
    common::LookupRecord(QStringLiteral("MOBILITYINQUIRYPACKCONTENT"), QStringLiteral("PACKNAME,INQUIRYTYPE,INQUIRYNAME"),
                         QString(), QStringLiteral("Inquiry Pack,Type,Name,"), QStringLiteral("INQUIRYNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select Inquiry Pack Content Record"), QString(),
                         QStringLiteral("PACKNAME = :PACKNAME and INQUIRYTYPE = :INQUIRYTYPE"),
                         QStringLiteral("PACKNAME, INQUIRYNAME"), QString(), QString(), QString(), -1, result,
                         {{QStringLiteral("PACKNAME"), common::EntryText(qryMasterEntry_, QStringLiteral("INQUIRYPACKNAME"))},
                          {QStringLiteral("INQUIRYTYPE"), QStringLiteral("PRODUCTINQUIRY")}});
    if (result.trimmed().isEmpty())
        return;
    // The entry is put into edit state before the field is set. Unlike the layout, the choice is
    // not saved here but stays pending with the other changes.
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kDrillDownInquiry).setValue(result);
}

// Passes the file's single window pointer, which becomes null by itself once the window is
// destroyed.
void ShowMobilityEmployeeSettings()
{
    common::OpenScreen(frmMobilityEmployeeSettings);
}

} // namespace service
