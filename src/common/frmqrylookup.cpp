/*
 * Shows a modal search list over a table or a statement and returns fields of the chosen row as
 * text. LookupRecord fills the shared LookupState, makes the dialog, opens its list query, creates
 * the columns, runs an initial search if given and blocks in exec; the result is then read from
 * the query's current row. The fixed condition is held as a named condition, apart from the
 * statement's WHERE part, so a search replaces the one while the status boxes rewrite the other.
 * The state is a single static object, so it describes the lookup started last.
 */
#include "common/frmqrylookup.h"
#include "common/additionalfields.h"
#include "common/textutil.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "core/messagedialog.h"
#include "common/lookupcatalogue.h"
#include "core/schemaqueries.h"
#include "common/screenfilters.h"
#include "common/screenprep.h"
#include "core/valuelists.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltext.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/screenform.h"
#include "common/itemhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace common {

namespace {

// Tracking by attribute as the items subsystem answers it; no answer hides
// the column.
bool trackingInUse(const QString &field)
{
    bool inUse = false;
    return itemHost().TrackingFieldInUse(field, inUse) && inUse;
}

// Read like trackingInUse: a question the subsystem does not answer counts as not tracked, so
// tblMultiCodes_BeforePost adds no column for it.
bool itemTracked(const QString &field, const QString &item)
{
    bool tracked = false;
    return itemHost().ItemTrackedForField(field, item, tracked) && tracked;
}

// The designed client area and the size limits of the window (the limits
// are those of the whole window; the frame takes about this much).
constexpr int kClientWidth = 672;
constexpr int kClientHeight = 366;
// The limits below include the frame, while Qt's size calls take the client area, so the frame is
// subtracted wherever they are used: 680 - 8 gives the designed width of 672 and 400 - 34 the
// designed height of 366.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;
constexpr int kLookupMinWidth = 680;
constexpr int kMaxWidth = 770;
constexpr int kMinHeight = 400;
constexpr int kMaxHeight = 540;
constexpr int kStatusBoxMinWidth = 674;
constexpr int kSearchSlice = 50;

// The name under which the fixed condition is filed in the list query. LookupRecord and
// SeparateFixedCondition add it and setStatusCondition rewrites it, so they must agree on this one
// name.
const QString kWhereClause = QStringLiteral("whereclause");

// The dialog created last. It is not owned here but by the caller of CreateLookupDialog, and the
// pointer turns null by itself when the dialog is deleted.
QPointer<TfrmqryLookup> g_form;

// The company keeps the rows of cross-reference hits folded.
bool collapseCrossReferences()
{
    // A setting that cannot be read counts as off, so the cross-reference rows are then shown
    // expanded and the search goes on.
    try {
        return core::GetSystemMasterBoolean(QStringLiteral("COLLAPSEONADVANCEDSEARCH"));
    } catch (const std::exception &) {
        return false;
    }
}

// A date-time as its day number in the workstation's number format.
QString dateTimeNumberText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QDateTime dt = value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        dt = value.toDate().startOfDay();
    QLocale locale = core::run().RunFormatSettings.locale;
    // Without group separators the text stays one plain number: 45000.5 comes out as 45000.5, or
    // as 45000,5 where the locale has a decimal comma. Fifteen significant digits leave room for
    // the time of day behind a five-digit day number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(core::DateTimeToNumber(dt), 'g', 15);
}

// The fields of the list's own statement that the key names, when the
// dataset delivers them all; else the first returned field; else none.
QStringList gridKey(db::DataSet &ds, const QString &keyFieldNames, const QString &returnFields)
{
    QStringList keys;
    for (const QString &k : keyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << k.trimmed();
    // The key is taken whole or not at all. With "ITEMCODE;LINENO" and only ITEMCODE in the
    // dataset, the loop ends false and the first returned field is tried instead. A blank key
    // starts out false and goes the same way.
    bool all = !keys.isEmpty();
    for (const QString &k : keys)
        all = all && ds.findField(k);
    if (all)
        return keys;
    const QString first = returnFields.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.isEmpty() && ds.findField(first))
        return {first};
    return {};
}

// The user-defined columns of a module that are columns of the table.
void additionalFields(const QString &module, const QString &table, QString &fields, QString &captions)
{
    // Leaving early does not touch fields and captions, so the caller has to pass them in empty.
    if (module.trimmed().isEmpty() || !AdditionalFieldsExist(module))
        return;
    QString moduleFields, moduleCaptions, flags;
    int count = 0;
    BuildAdditionalFieldLists(module, moduleFields, moduleCaptions, QString(), count, flags);
    const QStringList names = moduleFields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Blank captions are kept in the split because captions are matched to fields by position:
    // fields "A,B,C" with captions "One,,Three" leave B without a caption and C with "Three". A
    // caption list that is too short yields blanks through value().
    const QStringList labels = moduleCaptions.split(QLatin1Char(','));
    QStringList keptFields, keptCaptions;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).trimmed();
        // A stored name goes into the statement only as a column of the table.
        if (!db::SqlScanner::isIdentifier(name) || !core::FieldExists(table, name))
            continue;
        // Field and caption are kept or dropped together, which keeps the two joined lists in step
        // for the column setup.
        keptFields << name;
        keptCaptions << labels.value(i);
    }
    fields = keptFields.join(QLatin1Char(','));
    captions = keptCaptions.join(QLatin1Char(','));
}

} // namespace

LookupState &lookupState()
{
    // Made on the first call and kept until the program ends, so values outlive a dialog.
    // LookupRecord sets its own members anew for each lookup but leaves MultiMatchTrackingFields
    // and ConditionLookupsOnly as it finds them.
    static LookupState state;
    return state;
}

TfrmqryLookup *frmqryLookup()
{
    return g_form.data();
}

std::unique_ptr<TfrmqryLookup> CreateLookupDialog()
{
    // The active window becomes the parent, while the unique_ptr decides the lifetime; deleting
    // the dialog takes it off the parent's list of children, so it is not deleted a second time.
    std::unique_ptr<TfrmqryLookup> form(new TfrmqryLookup(QApplication::activeWindow()));
    g_form = form.get();
    return form;
}

// ---------------------------------------------------------------- columns

void CreateFlaggedColumns(ui::TGridView *View, const FlaggedColumns &Columns)
{
    // A view that already has columns is left alone, which makes a repeated call harmless to
    // widths and captions set since. The dataset must be open, because the columns are made from
    // its fields.
    if (!View || View->columnCount() > 0)
        return;
    db::DataSet *ds = View->dataSet();
    if (!ds || !ds->isActive())
        return;
    // EditColumn holds the field name and, after a semicolon, the tag for its column: "QTY;12"
    // makes QTY the edit column with tag 12. Without a number the tag is 0.
    const QString editField = core::GetSemicolonItem(Columns.EditColumn, 1).trimmed();
    const int editTag = core::GetSemicolonItem(Columns.EditColumn, 2).trimmed().toInt();
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    QSet<QString> names;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        db::Field &f = ds->field(i);
        const QString fieldName = f.name();
        const QString upper = fieldName.toUpper();
        // The skipped field still counts as a position, since flags and captions are looked up by
        // i + 1. With RecID as the first field, the next one takes the second caption and the
        // second flag.
        if (upper == QLatin1String("RECID"))
            continue;
        const QString caption = core::GetCommaItem(Columns.Captions, i + 1);
        ui::TGridColumn *c = View->addColumn(
            fieldName, !caption.isEmpty() ? caption : (f.displayLabel.isEmpty() ? fieldName : f.displayLabel), 100);
        // Only the flag F hides a column; any other text there leaves it shown. Hidden columns are
        // still created, so their fields stay known to the view.
        c->setVisible(core::GetCommaItem(Columns.Flags, i + 1, true) != QLatin1String("F")
                      && !(Columns.HideUniqueId && upper == QLatin1String("SYSUNIQUEID")));
        c->readOnly = true;
        // The colour columns are tested first, so one of them stays read-only even if EditColumn
        // names it. The edit field itself is compared with its letter case, unlike the upper-case
        // comparisons around it.
        if (upper == QLatin1String("TRACKINGCOLOUR") || upper == QLatin1String("STATUSCOLOUR")) {
            SetupColorComboProperties(c->properties);
        } else if (!editField.isEmpty() && fieldName == editField) {
            // The one column the user edits in the list, through its own lookup.
            c->properties = core::RepositoryEditor(core::kGridOneButtonLookup,
                                                   QStringLiteral("DS1;qrySearch_;") + fieldName);
            c->setTag(editTag);
            c->readOnly = false;
        } else {
            c->properties = GetColumnPropertiesClass(f.type(), fieldName, f.def().domain);
            if (c->properties.kind == ui::EditorKind::Memo)
                c->properties.kind = ui::EditorKind::Text; // a blob shows as its text
        }
        if (Columns.TimeInTimeFields && f.type() == db::FieldType::Timestamp && upper.contains(QLatin1String("TIME")))
            c->displayFormat = formats.shortDateFormat + QLatin1Char(' ') + formats.longTimeFormat;
        QString name = QStringLiteral("cxColumn_") + View->name() + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_'));
        // Object names must differ within the view. "ITEM CODE" and "ITEM_CODE" both turn into
        // ITEM_CODE, so the second of them is named by its position instead, such as cxColumn_4
        // for i = 4.
        if (names.contains(name))
            name = QStringLiteral("cxColumn_") + QString::number(i);
        names.insert(name);
        c->setObjectName(name);
    }
    // The loop writes properties and formats straight into the columns, so the view is told once,
    // when all of them are complete.
    View->columnsChanged();
}

// ---------------------------------------------------------------- form

TfrmqryLookup::TfrmqryLookup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmqryLookup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setMinimumSize(kLookupMinWidth - kFrameWidth, kMinHeight - kFrameHeight);
    setMaximumSize(kMaxWidth - kFrameWidth, kMaxHeight - kFrameHeight);
    resize(kClientWidth, kClientHeight);

    // Without a data module the queries are made with no database and no transaction;
    // RunLookupSearch tests for that and returns.
    core::TdmModule *dm = core::dmModule();
    db::Database *database = dm ? dm->IBDatabase : nullptr;
    db::Transaction *read = dm ? dm->ReadTransaction : nullptr;
    // Each query is a child of the dialog, goes with it, and reads in the data module's shared
    // read transaction.
    auto makeQuery = [&](const char *name) {
        auto *q = new db::SqlDataSet(database, this);
        q->setObjectName(QString::fromLatin1(name));
        q->setTransaction(read);
        return q;
    };
    qrySearch_ = makeQuery("qrySearch_");
    qrySearch_->fetchSize = kSearchSlice;
    qrySearch_->description = QStringLiteral("GoFirst");
    qrySearch_->afterOpen = [this](db::DataSet &) { qrySearch_AfterOpen(); };
    qryCR_ = makeQuery("qryCR_");
    qryCR_->fetchSize = 0;
    qryCR_->setProperty("DisplayFormatDate", QStringLiteral("dd/MM/yyyy"));
    qryCR_->afterOpen = [](db::DataSet &ds) { ds.first(); };
    qryLineImages_ = makeQuery("qryLineImages_");
    qryLineImages_->fetchSize = 0;
    // The pictures follow the list: the item code parameter in SetLineImagesQuery's statement
    // comes from the current row of qrySearch_.
    qryLineImages_->setMasterSource(qrySearch_);
    qryLineImages_->afterScroll = [this](db::DataSet &) { qryLineImages_EndScroll(); };

    // Builds an in-memory table with an integer RecID in front of the given fields. Only the
    // layout is made here; the tables start without rows.
    auto makeTable = [this](const char *name, std::initializer_list<std::tuple<const char *, db::FieldType, int>> fields) {
        auto *t = new db::MemTable(this);
        t->setObjectName(QString::fromLatin1(name));
        t->addField(QStringLiteral("RecID"), db::FieldType::Integer);
        for (const auto &[field, type, size] : fields)
            t->addField(QString::fromLatin1(field), type, size);
        return t;
    };
    using T = db::FieldType;
    tblPropValues_ = makeTable("tblPropValues_", {{"PropertyValue", T::VarChar, 100}});
    tblConditions_ = makeTable("tblConditions_",
                               {{"ConditionType", T::VarChar, 50}, {"TypeIndex", T::Integer, 0}, {"Category", T::VarChar, 30}});
    tblDomains_ = makeTable("tblDomains_", {{"DomainName", T::VarChar, 50}, {"DomainValues", T::BlobText, 0}});
    tblMultiCodes_ = makeTable("tblMultiCodes_",
                               {{"CodeType", T::VarChar, 20},       {"LineCode", T::VarChar, 50},
                                {"LineDescription", T::VarChar, 255}, {"LineUnit", T::VarChar, 20},
                                {"QtyString", T::VarChar, 20},      {"WarehouseCode", T::VarChar, 20},
                                {"LocationCode", T::VarChar, 20},   {"SerialNo", T::VarChar, 30},
                                {"ExpiryDate", T::Date, 0},         {"BatchNo", T::VarChar, 50},
                                {"RevisionNo", T::VarChar, 10},     {"ItemGrade", T::VarChar, 50},
                                {"ItemColour", T::VarChar, 50},     {"ItemSize", T::VarChar, 50},
                                {"TableName", T::VarChar, 50},      {"SYSUNIQUEID", T::Double, 0},
                                {"BarcodeID", T::VarChar, 100}});
    tblMultiCodes_->beforePost = [this](db::DataSet &ds) { tblMultiCodes_BeforePost(ds); };
    tblActions_ = makeTable("tblActions_", {{"Category", T::VarChar, 30},
                                            {"SystemAction", T::VarChar, 50},
                                            {"ActionDescription", T::VarChar, 100},
                                            {"ActionType", T::VarChar, 50}});
    // One field list serves both template tables, so the selection table has the same columns as
    // the template table with Select in front. A field added here reaches both.
    const std::initializer_list<std::tuple<const char *, db::FieldType, int>> templateFields = {
        {"Style", T::VarChar, 20},         {"Category", T::VarChar, 30},       {"Name", T::VarChar, 50},
        {"Description", T::VarChar, 100},  {"Link", T::VarChar, 255},          {"CurrentVersion", T::VarChar, 10},
        {"TemplateVersion", T::VarChar, 10}, {"RequiredScripts", T::VarChar, 500}};
    tblScriptTemplates_ = makeTable("tblScriptTemplates_", templateFields);
    tblScriptTemplateSelect_ = makeTable("tblScriptTemplateSelect_", {{"Select", T::Boolean, 0}});
    for (const auto &[field, type, size] : templateFields)
        tblScriptTemplateSelect_->addField(QString::fromLatin1(field), type, size);
    tblFieldNames_ = makeTable("tblFieldNames_", {{"FieldName", T::VarChar, 100}});

    // Upper panel: the list, its cross-reference level and the pictures.
    auto *layout = new QVBoxLayout(this);
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("pnlUpper"));
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), upper);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    DBView->setDataSet(qrySearch_);
    DBView->gridMode = true;
    DBView->columnFiltering = false;
    DBView->columnSorting = false;
    // Read-only with whole rows selected is the normal state; LookupRecord changes both settings
    // when the lookup names an edit column.
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBView->setSelectionMode(QAbstractItemView::SingleSelection);
    DBView->setTextElideMode(Qt::ElideRight);
    DetailLevel = ListGrid->addLevel(QStringLiteral("DetailLevel"), QStringLiteral("DetailView"));
    DetailView = DetailLevel->view();
    DetailView->setDataSet(qryCR_);
    DetailView->addColumn(QStringLiteral("CROSSREFTYPE"), QStringLiteral("Type"), 120);
    DetailView->addColumn(QStringLiteral("CROSSREFNAME"), QStringLiteral("Name"), 250);
    DetailView->addColumn(QStringLiteral("CROSSREFVALUE"), QStringLiteral("Value"), 250);
    DetailView->columnFiltering = false;
    DetailView->columnSorting = false;
    DetailView->gridMode = false;
    // A double click on a cross-reference row accepts the dialog just as one on the list does. The
    // cast skips this when the view's widget is not an item view.
    if (auto *detail = qobject_cast<QAbstractItemView *>(DetailView->widget())) {
        detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(detail, &QAbstractItemView::doubleClicked, this, [this] { DBViewCellDblClick(); });
    }
    // Hidden until a search finds cross references; RunLookupSearch then gives it its key fields
    // and shows it.
    DetailLevel->setVisible(false);
    upperLayout->addWidget(ListGrid, 1);

    pnlImage = new QWidget(upper);
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    auto *imageLayout = new QHBoxLayout(pnlImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    LineImage = new QLabel(pnlImage);
    LineImage->setObjectName(QStringLiteral("LineImage"));
    LineImage->setAlignment(Qt::AlignCenter);
    LineImage->setMinimumHeight(120);
    imageLayout->addWidget(LineImage, 1);
    ImageNav = new QWidget(pnlImage);
    ImageNav->setObjectName(QStringLiteral("ImageNav"));
    auto *navLayout = new QVBoxLayout(ImageNav);
    btnImagePrior = new QToolButton(ImageNav);
    btnImagePrior->setArrowType(Qt::UpArrow);
    btnImageNext = new QToolButton(ImageNav);
    btnImageNext->setArrowType(Qt::DownArrow);
    navLayout->addWidget(btnImagePrior);
    navLayout->addWidget(btnImageNext);
    imageLayout->addWidget(ImageNav);
    // The image query opens only once the panel is shown, so the buttons do nothing before that.
    // Moving it fires afterScroll, which draws the picture of the new row.
    connect(btnImagePrior, &QToolButton::clicked, this, [this] {
        if (qryLineImages_->isActive())
            qryLineImages_->prior();
    });
    connect(btnImageNext, &QToolButton::clicked, this, [this] {
        if (qryLineImages_->isActive())
            qryLineImages_->next();
    });
    pnlImage->hide();
    upperLayout->addWidget(pnlImage);
    layout->addWidget(upper, 1);

    // Lower bar.
    auto *bar = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    cbxFilter = new QCheckBox(QStringLiteral("Filtering && Sorting"), this);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    chbxClosedStatus = new QCheckBox(QStringLiteral("Include Closed Status"), this);
    chbxClosedStatus->setObjectName(QStringLiteral("chbxClosedStatus"));
    chbxShowImages = new QCheckBox(QStringLiteral("Show Linked Images"), this);
    chbxShowImages->setObjectName(QStringLiteral("chbxShowImages"));
    chbxInActiveStatus = new QCheckBox(QStringLiteral("Include In-Active"), this);
    chbxInActiveStatus->setObjectName(QStringLiteral("chbxInActiveStatus"));
    lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(this, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    GridSearch->setMinimumWidth(200);
    // These boxes start hidden because each has a meaning for certain tables only. LookupRecord
    // shows the two status boxes by table name, and FormShow the image box when the lookup can
    // have pictures.
    chbxClosedStatus->hide();
    chbxShowImages->hide();
    chbxInActiveStatus->hide();
    bar->addWidget(btnClose);
    bar->addWidget(btnCancel);
    bar->addWidget(cbxFilter);
    bar->addWidget(chbxClosedStatus);
    bar->addWidget(chbxShowImages);
    bar->addWidget(chbxInActiveStatus);
    bar->addStretch(1);
    bar->addWidget(lblSearch);
    bar->addWidget(GridSearch);
    layout->addLayout(bar);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes are wired to clicked, which setChecked does not send. Code that ticks a box
    // therefore has to call the handler itself, as RunLookupSearch does for cbxFilter and FormShow
    // for chbxShowImages.
    connect(cbxFilter, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { cbxFilterClick(); }); });
    connect(chbxClosedStatus, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { chbxClosedStatusClick(); }); });
    connect(chbxInActiveStatus, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { chbxInActiveStatusClick(); }); });
    connect(chbxShowImages, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { chbxShowImagesClick(); }); });
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this,
            [this](int index) { core::RunHandler([this, index] { GridSearchPropertiesButtonClick(index); }); });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { DBViewCellDblClick(); });
    connect(qrySearch_, &db::DataSet::currentRowChanged, this, [this] { DBViewFocusedRecordChanged(); });
    GridSearch->installEventFilter(this);
}

TfrmqryLookup::~TfrmqryLookup()
{
    // Cleared only while it still means this dialog, so the end of an earlier dialog does not wipe
    // the pointer to a later one.
    if (g_form == this)
        g_form = nullptr;
}

bool TfrmqryLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridSearch) {
        switch (event->type()) {
        // Focus events are acted on and then passed on, so the box still gets its cursor and
        // selection; only keys it has handled are held back.
        case QEvent::FocusIn:
            GridSearchEnter();
            break;
        case QEvent::FocusOut:
            GridSearchExit();
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            bool handled = false;
            core::RunHandler([&] { handled = GridSearchKeyPress(key->key(), key->modifiers()); });
            // A handled key stops here. Passed on, Return could press a button of the dialog and
            // Escape would close it while the user is still typing.
            if (handled)
                return true;
            break;
        }
        case QEvent::ShortcutOverride: {
            // Ctrl+C belongs to the box's own command, not to copying.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                // Accepting the override makes Qt deliver Ctrl+C as an ordinary key press, which
                // the KeyPress branch turns into clearing the box and searching again.
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmqryLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, for instance after being hidden. The flag is set
    // before FormShow so that a further show event during it does not start the setup again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TfrmqryLookup::done(int result)
{
    // The user's arrangement of this list comes back next time.
    try {
        // OK, Cancel and the window's close button all end in done, so the layout is saved
        // whichever way the dialog closes. A failed save is swallowed, as it must not keep the
        // dialog open or change its result.
        if (qrySearch_->isActive())
            SaveGridLayout(this, ListGrid, DBView, QString());
    } catch (const std::exception &) {
    }
    QDialog::done(result);
}

void TfrmqryLookup::FormShow()
{
    LookupState &st = lookupState();
    // From here on a search that finds nothing leaves the list empty; before, RunLookupSearch
    // falls back to all rows.
    st.LookupShown = true;
    if (st.LookupImagesPossible) {
        // The statement has to be in place first, because ShowLinkedImage opens the image query as
        // soon as the panel is visible.
        SetLineImagesQuery();
        ShowLinkedImage();
    }
    chbxShowImages->setVisible(st.LookupImagesPossible);
    chbxShowImages->setChecked(st.LookupTableName == QLatin1String("BOMOPTIONS"));
    if (chbxShowImages->isChecked())
        chbxShowImagesClick();

    // Tracking columns show only where they mean something.
    for (ui::TGridColumn *c : DBView->columns()) {
        if (!IsTrackingFieldName(c->fieldName()))
            continue;
        // A list collected by tblMultiCodes_BeforePost takes precedence over the general setting.
        // It holds upper-case names, hence the toUpper.
        const bool wanted = st.MultiMatchTrackingFields
                                ? st.MultiMatchTrackingFields->contains(c->fieldName().toUpper())
                                : trackingInUse(c->fieldName());
        // Tracking can only hide a column here; one that its flag has already hidden stays hidden
        // even if it is wanted.
        if (!wanted)
            c->setVisible(false);
    }
    if (st.LookupTableName == QLatin1String("CATALOGUELINES")) {
        // The currency test goes by the domain of each field, so the domains must be loaded before
        // the loop. Columns without a field, or with another domain, keep the editor they have.
        qrySearch_->loadFieldDomains();
        for (ui::TGridColumn *c : DBView->columns()) {
            db::Field *f = qrySearch_->findField(c->fieldName());
            if (!f || !IsCurrencyFormat(f->def().domain))
                continue;
            c->properties.kind = ui::EditorKind::Currency;
            c->properties.displayMask = BuildCurrencyFormatMask(QString(), DisplayDecimals());
        }
        DBView->columnsChanged();
    }

    try {
        // The saved layout is restored last, so the user's own arrangement is laid over the
        // columns once filters and captions are in place.
        ApplyScreenFilterConditions(this, *qrySearch_);
        applyUserCaptions();
        RestoreGridLayout(this, ListGrid, DBView, QString());
    } catch (const std::exception &) {
        // The list shows as designed.
    }
    DBView->setFocus();
}

// The captions the user gave the fields of this list (its list
// configuration) on the fields and their columns.
void TfrmqryLookup::applyUserCaptions()
{
    // The text is a comma list of "field;caption" items: "ITEMCODE;Part No" heads the ITEMCODE
    // column with Part No. An item without a caption changes nothing, and a field that has no
    // column here is passed over.
    const QString information = GetListFieldInformation(GetLayoutFormKey(objectName(), DBView) + DBView->name());
    if (information.trimmed().isEmpty())
        return;
    ApplyFieldDisplayLabels(*qrySearch_, information);
    for (const QString &item : core::ParseCommaText(information)) {
        const QString label = item.section(QLatin1Char(';'), 1, 1);
        if (label.isEmpty())
            continue;
        if (ui::TGridColumn *c = DBView->columnByFieldName(item.section(QLatin1Char(';'), 0, 0).trimmed()))
            c->setCaption(label);
    }
}

void TfrmqryLookup::qrySearch_AfterOpen()
{
    qrySearch_->first();
}

void TfrmqryLookup::GridSearchPropertiesButtonClick(int AButtonIndex)
{
    // Button 0 empties the box before the search, which brings the whole list back; the other
    // button searches for the text as it stands.
    if (AButtonIndex == 0)
        GridSearch->clear();
    RunLookupSearch();
}

void TfrmqryLookup::GridSearchEnter()
{
    // Enter and Escape belong to the box while it has the focus.
    btnClose->setDefault(false);
    // Switching off the default alone is not enough: in a dialog, Qt also lets an auto-default
    // button take Return.
    btnClose->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
}

void TfrmqryLookup::GridSearchExit()
{
    // Outside the search box Return presses OK again.
    btnClose->setDefault(true);
}

bool TfrmqryLookup::GridSearchKeyPress(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        RunLookupSearch();
        return true;
    }
    if (Key == Qt::Key_C && Modifiers == Qt::ControlModifier) {
        GridSearch->clear();
        RunLookupSearch();
        return true;
    }
    // Escape is reported as handled although nothing is done, so it cannot cancel the dialog from
    // within the box.
    return Key == Qt::Key_Escape;
}

void TfrmqryLookup::DBViewCellDblClick()
{
    // Going through the button gives a double click the same path as OK, including doing nothing
    // while the button is disabled.
    btnClose->click();
}

void TfrmqryLookup::DBViewFocusedRecordChanged()
{
    if (lookupState().LookupImagesPossible)
        ShowLinkedImage();
}

void TfrmqryLookup::cbxFilterClick()
{
    ui::setFilteringAndSorting(DBView, cbxFilter->isChecked());
}

// Rewrites the fixed condition (system text of the catalogue, not user
// input) and reads the list again with the search in force.
void TfrmqryLookup::setStatusCondition(const QString &from, const QString &to)
{
    LookupState &st = lookupState();
    // Nothing happens unless the list has a fixed condition that holds the fragment exactly,
    // letter case and spaces included; the rows shown then stay as they are.
    if (!qrySearch_->hasCondition(kWhereClause) || !st.LookupWhereClause.contains(from))
        return;
    // The changed text goes into both the state and the query. The next click searches the state's
    // copy for the fragment put in here, so the two must not drift apart.
    st.LookupWhereClause.replace(from, to);
    qrySearch_->setConditionText(kWhereClause, st.LookupWhereClause);
    qrySearch_->applyConditions();
}

void TfrmqryLookup::chbxClosedStatusClick()
{
    // Works on a bracketed condition ending in a quoted value: "(ORDERSTATUS='New')" becomes
    // "(ORDERSTATUS='New' or ORDERSTATUS='Closed')" when ticked. Unticking finds the added part
    // and puts the single bracket back, which restores the first text.
    if (chbxClosedStatus->isChecked())
        setStatusCondition(QStringLiteral("')"), QStringLiteral("' or ORDERSTATUS='Closed')"));
    else
        setStatusCondition(QStringLiteral(" or ORDERSTATUS='Closed')"), QStringLiteral(")"));
}

void TfrmqryLookup::chbxInActiveStatusClick()
{
    const QString table = lookupState().LookupTableName.toUpper();
    const QString f = table == QLatin1String("CUSTOMERMASTER") ? QStringLiteral("CUSTOMERSTATUS")
                      : table == QLatin1String("SUPPLIERMASTER") ? QStringLiteral("SUPPLIERSTATUS")
                                                                  : QString();
    if (f.isEmpty())
        return;
    // Ticked, "CUSTOMERSTATUS<>'InActive'" becomes that test or its opposite, which holds for each
    // row with a status; a null status meets neither. The brackets keep the "or" apart from
    // conditions joined by "and", and let unticking find the whole piece again.
    const QString active = f + QStringLiteral("<>'InActive'");
    const QString both = QLatin1Char('(') + active + QStringLiteral(" or ") + f + QStringLiteral("='InActive')");
    if (chbxInActiveStatus->isChecked())
        setStatusCondition(active, both);
    else
        setStatusCondition(both, active);
}

void TfrmqryLookup::chbxShowImagesClick()
{
    // The panel must be switched first, since ShowLinkedImage does nothing while it is hidden.
    pnlImage->setVisible(chbxShowImages->isChecked());
    ShowLinkedImage();
}

void TfrmqryLookup::qryLineImages_EndScroll()
{
    ShowLinkedImage();
}

bool TfrmqryLookup::tblConditions_FilterRecord(db::DataSet &DataSet) const
{
    // With ConditionLookupsOnly set, rows of the category Editor are left out. A dataset without a
    // Category field keeps all its rows.
    if (!lookupState().ConditionLookupsOnly)
        return true;
    db::Field *category = DataSet.findField(QStringLiteral("Category"));
    return !category || category->asString() != QLatin1String("Editor");
}

void TfrmqryLookup::tblMultiCodes_BeforePost(db::DataSet &DataSet)
{
    LookupState &st = lookupState();
    // Runs for item lines only, and only while a caller has supplied the list of tracking fields
    // that it extends through the pointer.
    if (!st.MultiMatchTrackingFields || DataSet.fieldByName(QStringLiteral("CodeType")).asString() != QLatin1String("Item Code"))
        return;
    const QString item = DataSet.fieldByName(QStringLiteral("LineCode")).asString();
    for (const char *kind : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"}) {
        const QString name = QString::fromLatin1(kind);
        // The list is checked before the item is asked about, so a name enters once and known ones
        // cost no question. From an empty list, a batch-tracked item followed by one with batch
        // and serial tracking gives BATCHNO, SERIALNO.
        if (!st.MultiMatchTrackingFields->contains(name) && itemTracked(name, item))
            *st.MultiMatchTrackingFields << name;
    }
}

void TfrmqryLookup::SetLineImagesQuery()
{
    // Options are linked by OPTIONITEMCODE and show only pictures marked for the price list; other
    // lists go by ITEMCODE. The query is left closed for ShowLinkedImage to open.
    const bool options = lookupState().LookupTableName.compare(QLatin1String("BOMOPTIONS"), Qt::CaseInsensitive) == 0;
    qryLineImages_->close();
    qryLineImages_->setSelectSql(
        QStringLiteral("SELECT IMAGENAME,IMAGEFILE from IMAGEMASTER\n")
        + (options ? QStringLiteral("WHERE (IMAGETYPE='Item' or IMAGETYPE='Descriptor') and LINKEDTO=:OPTIONITEMCODE "
                                    "and USEONPRICELIST=1")
                   : QStringLiteral("WHERE (IMAGETYPE='Item' or IMAGETYPE='Descriptor') and LINKEDTO=:ITEMCODE")));
}

void TfrmqryLookup::ShowLinkedImage()
{
    // isHidden asks for the panel's own flag, so the answer also holds while the dialog itself is
    // not yet on screen.
    if (pnlImage->isHidden())
        return;
    if (!lookupState().LookupImagesPossible) {
        pnlImage->hide();
        return;
    }
    try {
        // Opened at the first need and then left open, so later calls only read its current row. A
        // query that fails to open leaves the picture empty and the list usable.
        if (!qryLineImages_->isActive())
            qryLineImages_->open();
    } catch (const std::exception &) {
        LineImage->clear();
        return;
    }
    LineImage->clear();
    // The arrows are of use only when the row has more than one picture.
    ImageNav->setVisible(qryLineImages_->recordCount() > 1);
    if (qryLineImages_->isEmpty())
        return;
    const QString file = qryLineImages_->fieldByName(QStringLiteral("IMAGEFILE")).asString();
    if (file.trimmed().isEmpty())
        return;
    const QString path = core::ExpandPath(file);
    if (!QFileInfo::exists(path))
        return;
    // A file that cannot be read leaves the picture empty.
    const QPixmap picture(path);
    // Scaled to the label's size at this moment, keeping the proportions of the picture.
    if (!picture.isNull())
        LineImage->setPixmap(picture.scaled(LineImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmqryLookup::SetupLookupColumns(ui::TGridView *View)
{
    if (!View || View->columnCount() > 0)
        return;
    const LookupState &st = lookupState();
    View->columnFiltering = false;
    View->columnSorting = false;
    // Both switches are off: SYSUNIQUEID is hidden only if its flag says so, and timestamps get no
    // special format.
    CreateFlaggedColumns(View, {st.LookupColumnFlags, st.LookupColumnCaptions, st.LookupEditColumn, false, false});
    fitToColumns(View);
}

void TfrmqryLookup::fitToColumns(ui::TGridView *View)
{
    for (ui::TGridColumn *c : View->columns())
        c->setMinWidth(15);
    // Widths are measured from the contents first, then each column gets 30 more. Hidden columns
    // are widened too, but only visible ones count towards the sum that sizes the window.
    View->bestFitColumns();
    int sum = 0;
    for (ui::TGridColumn *c : View->columns()) {
        c->setWidth(c->width() + 30);
        if (c->isVisible())
            sum += c->width();
    }
    // Brings the grid's width up to date before it is compared below, since the dialog is usually
    // not shown yet at this point.
    if (layout())
        layout()->activate();
    int width = this->width() + kFrameWidth;
    // Columns of 130, 230 and 280 sum to 640; if the grid is 650 wide, 660 exceeds it and the
    // window would become 790. The limit brings that down to 770, so 762 remain inside the frame.
    if (sum + 20 > ListGrid->width())
        width = sum + 150;
    // isVisibleTo tells whether a box will show once the dialog does; isVisible would be false for
    // both until then.
    if (chbxClosedStatus->isVisibleTo(this) || chbxInActiveStatus->isVisibleTo(this))
        width = qMax(width, kStatusBoxMinWidth);
    resize(qBound(kLookupMinWidth, width, kMaxWidth) - kFrameWidth, height());
}

void TfrmqryLookup::RunLookupSearch()
{
    // A search started by something this one sets off is dropped rather than nested. Without a
    // database, or without a statement set, there is nothing to search.
    if (m_searching || !qrySearch_->database())
        return;
    LookupState &st = lookupState();
    db::SqlDataSet *ds = qrySearch_;
    if (ds->fieldsClause.trimmed().isEmpty())
        return;
    const QString text = ui::cleanTypedText(GridSearch->text());
    // A text the quick search would refuse is refused here too, before any
    // statement: the list keeps the rows it shows.
    if (const QString refused = quickSearchRefusal(DBView, text); !refused.isEmpty()) {
        core::ShowMessageDialog(refused, core::MsgKind::Warning, ui::BtnOK);
        GridSearch->setFocus();
        GridSearch->selectAll();
        return;
    }
    bool again = false;
    {
        // Both guards end with this block, also when a statement throws: the grid paints again and
        // the next search is let in.
        const QScopedValueRollback<bool> searching(m_searching, true);
        ListGrid->setUpdatesEnabled(false);
        const auto updatesBack = qScopeGuard([this] { ListGrid->setUpdatesEnabled(true); });

        // Cross references (the company's advanced search): the rows whose
        // other names hold the text, with those names shown under them.
        QStringList hits;
        if (!text.trimmed().isEmpty())
            hits = core::ParseCommaText(core::FindCrossReferenceMatches(*ds, text));
        // SetSearchStatement closes the list and replaces its statement, so the captions of the
        // fields are noted here and put back after the reopening.
        const QString labels = GetFieldDisplayLabels(*ds);
        QString key;
        if (!hits.isEmpty()) {
            if (!cbxFilter->isChecked()) {
                cbxFilter->setChecked(true);
                cbxFilterClick();
            }
            // The first hit names the key column for all: "ITEMMASTER.ITEMCODE=A100" is cut at the
            // equals sign and then after the last dot, leaving ITEMCODE.
            key = hits.first().section(QLatin1Char('='), 0, 0).section(QLatin1Char('.'), -1).trimmed();
            // The key goes into the statement as bare text and as the parameter's name, so only a
            // plain identifier is accepted.
            if (db::SqlScanner::isIdentifier(key)) {
                qryCR_->close();
                qryCR_->setSelectSql(QStringLiteral("select * from ")
                                     + db::SqlScanner::quoteIdentifier(core::GetCrossReferenceViewName(st.LookupTableName))
                                     + QStringLiteral(" where ") + key + QStringLiteral(" = :") + key
                                     + QStringLiteral("\nOrder By CROSSREFTYPE,CROSSREFNAME"));
                // With the list as master, the parameter named after the key takes its value from
                // the current list row, and the level's two key fields tie the detail rows to it.
                qryCR_->setMasterSource(ds);
                DetailLevel->masterKeyField = key;
                DetailLevel->detailKeyField = key;
                DetailLevel->setVisible(true);
            }
        } else {
            DetailLevel->setVisible(false);
        }

        // This leaves the list closed, with the new statement and its parameters set; it is opened
        // below only if ApplyScreenFilterConditions returns false.
        SetSearchStatement(*ds, ListGrid, DBView, text, hits);
        if (!ApplyScreenFilterConditions(this, *ds))
            ds->open();
        // Opened after the list, whose current row supplies the key. There is no master source as
        // long as no search in this dialog has found a usable key.
        if (!hits.isEmpty() && qryCR_->masterSource() && !qryCR_->isActive())
            qryCR_->open();

        // Before the dialog shows, a search that finds nothing gives way
        // to the whole list.
        if (!st.LookupShown && ds->isEmpty() && !text.isEmpty()) {
            GridSearch->clear();
            again = true;
        } else if (st.LookupShown && !ds->isEmpty()) {
            // Rows found move the focus to the list, ready for choosing; otherwise the box keeps
            // it, with its text selected for retyping.
            DBView->setFocus();
        } else {
            GridSearch->setFocus();
            GridSearch->selectAll();
        }
        ApplyFieldDisplayLabels(*ds, labels);
        if (!again && !hits.isEmpty() && !collapseCrossReferences())
            ExpandCrossReferenceMatches(DBView, key, hits);
    }
    // Must stand outside the block, where m_searching is false again, or the second run would
    // return at once. The box is empty by then, so that run cannot ask for a third.
    if (again)
        RunLookupSearch();
}

// ---------------------------------------------------------------- routines

void SetSearchStatement(db::SqlDataSet &DataSet, ui::TGrid *Grid, ui::TGridView *View, const QString &SearchText,
                        const QStringList &CrossReferenceList)
{
    // The fixed condition is a named condition of the dataset: the WHERE
    // part of the statement is the search's alone.
    const QString fields = DataSet.fieldsClause;
    // The clauses are copied first because setSelectSql replaces them. The dataset is left closed
    // on both paths, and opening it is the caller's part.
    const QString from = DataSet.fromClause;
    const QString order = DataSet.orderByClause;
    const QString group = DataSet.groupByClause;
    DataSet.close();
    // No text means no search: only the WHERE part goes, and the named fixed condition still
    // limits the list.
    if (SearchText.isEmpty()) {
        DataSet.whereClause.clear();
        return;
    }
    const SearchCondition condition = BuildSearchCondition(Grid, from, fields, View, CrossReferenceList,
                                                           QStringLiteral("where"), true, SearchText, order, group);
    // The statement is set before the values because they belong to the parameters it brings
    // along.
    DataSet.setSelectSql(condition.text);
    for (auto it = condition.params.cbegin(); it != condition.params.cend(); ++it)
        DataSet.setParam(it.key(), it.value());
}

QString SeparateFixedCondition(db::SqlDataSet &DataSet)
{
    // Moves the WHERE part into the named condition and returns it for the state. A blank one adds
    // no condition, and the status boxes then have nothing to rewrite.
    const QString condition = DataSet.whereClause.trimmed();
    if (!condition.isEmpty()) {
        DataSet.addCondition(kWhereClause, condition, true);
        DataSet.whereClause.clear();
    }
    return condition;
}

void LookupRecord(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                  const QString &ColumnCaptions, const QString &ReturnFields, const QString &KeyFieldNames,
                  const QString &Title, const QString &InitialSearch, const QString &WhereClause,
                  const QString &OrderClause, const QString &SelectSQL, const QString &EditColumn,
                  const QString &AdditionalFieldsModule, int LookupNumber, QString &Result, const core::SqlParams &Params)
{
    LookupState &st = lookupState();
    st.LookupImagesPossible = TableName == QLatin1String("ITEMMASTER") || TableName == QLatin1String("BOMOPTIONS");
    const bool statement = !SelectSQL.trimmed().isEmpty();

    // The list as the catalogue's own routines build it: the hidden key
    // column in front, the module's user-defined columns behind.
    LookupEntry list;
    list.TableName = TableName;
    list.FieldList = FieldList;
    list.ColumnFlags = ColumnFlags;
    list.ColumnCaptions = ColumnCaptions;
    list.OrderClause = OrderClause;
    list.SelectSQL = SelectSQL;
    QString extraFields, extraCaptions;
    // A list with its own statement already fixes its columns, so the module's user-defined ones
    // are added to table lists only.
    if (!statement)
        additionalFields(AdditionalFieldsModule, TableName, extraFields, extraCaptions);
    const LookupColumns columns = LookupListColumns(list, extraFields, extraCaptions);

    st.LookupEditColumn = EditColumn;
    st.LookupColumnFlags = columns.ColumnFlags;
    st.LookupColumnCaptions = columns.ColumnCaptions;
    // Must be false before the initial search further down, which may then fall back to the whole
    // list.
    st.LookupShown = false;

    std::unique_ptr<TfrmqryLookup> form = CreateLookupDialog();
    form->setTag(LookupNumber);
    form->chbxClosedStatus->setVisible(isOneOf(TableName, {"ASSEMBLYHEADER", "JOBHEADER", "SALESHEADER", "PURCHASEHEADER"}));
    form->chbxInActiveStatus->setVisible(isOneOf(TableName, {"CUSTOMERMASTER", "SUPPLIERMASTER"}));
    if (!EditColumn.trimmed().isEmpty()) {
        // Cells rather than rows are selected so that the edit column can be entered by itself.
        form->DBView->setEditTriggers(QAbstractItemView::AllEditTriggers);
        form->DBView->setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    st.LookupTableName = TableName;
    st.LookupWhereClause = WhereClause;
    st.LookupOrderClause = OrderClause;
    st.LookupGroupByClause.clear();
    st.LookupFieldList = columns.FieldList;

    form->setWindowTitle(Title);
    db::SqlDataSet *ds = form->qrySearch_;
    ds->close();
    if (statement) {
        // The statement's own condition becomes the list's fixed condition.
        ds->setSelectSql(SelectSQL);
        st.LookupOrderClause = ds->orderByClause;
        st.LookupGroupByClause = ds->groupByClause;
        st.LookupFieldList = ds->fieldsClause;
        // With its own statement a list takes its fixed condition from there; the WhereClause
        // argument put into the state above is overwritten and not added to the query.
        st.LookupWhereClause = SeparateFixedCondition(*ds);
    } else {
        ds->setSelectSql(LookupListStatement(list, extraFields));
        if (!WhereClause.trimmed().isEmpty())
            ds->addCondition(kWhereClause, WhereClause, true);
    }
    // Set once the statement and its condition stand, and before the opening that needs the
    // values.
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        ds->setParam(it.key(), it.value());

    form->DBView->setTag(LookupNumber);
    if (!ds->isActive())
        ds->open();
    PrepareScreen(form.get());
    // Where several tables were named, separated by commas, the state gets the single name found
    // from the open dataset, as FormShow and the search compare or use it as one table.
    if (statement && TableName.contains(QLatin1Char(',')))
        st.LookupTableName = core::GetDataSetTableName(*ds, false);

    // Columns and key both come after the opening, since they are looked up among the fields the
    // dataset delivers.
    form->SetupLookupColumns(form->DBView);
    ds->setKeyFields(gridKey(*ds, KeyFieldNames, ReturnFields));

    if (!InitialSearch.isEmpty()) {
        form->GridSearch->setText(InitialSearch);
        form->RunLookupSearch();
    }

    // The catalogue's name is read through the number in the list's current row and added to the
    // title: with a catalogue called Spring, it ends in "From The Spring Catalogue".
    if (Title == QLatin1String("Select a Catalogue Item") && ds->findField(QStringLiteral("CATALOGUENO")))
        form->setWindowTitle(form->windowTitle() + QStringLiteral(" From The ")
                             + core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENAME"),
                                                  ds->fieldByName(QStringLiteral("CATALOGUENO")).asString(),
                                                  QStringLiteral("CATALOGUENO"))
                             + QStringLiteral(" Catalogue"));

    // exec returns when the dialog closes; the query keeps its current row, which is the choice.
    // After a cancel, or with an empty list, Result keeps what the caller put in.
    const bool chosen = form->exec() == QDialog::Accepted && ds->isActive() && !ds->isEmpty();
    if (!chosen || ReturnFields.trimmed().isEmpty())
        return;
    // A single field replaces Result and gets no semicolon. Several are appended to whatever
    // Result already holds: "ITEMCODE;UNIT" with A100 and EA adds "A100;EA;".
    if (!ReturnFields.contains(QLatin1Char(';'))) {
        Result = ds->fieldByName(ReturnFields.trimmed()).asString();
        return;
    }
    // Several fields: each value followed by ";". The API security lists
    // hand their expiry date on as a day number.
    const bool expiryAsNumber = LookupNumber >= 1244 && LookupNumber <= 1246;
    for (const QString &name : ReturnFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        db::Field &f = ds->fieldByName(name.trimmed());
        if (expiryAsNumber && name.trimmed().toUpper() == QLatin1String("EXPIRYDATE"))
            Result += dateTimeNumberText(f.value());
        else
            Result += f.asString();
        Result += QLatin1Char(';');
    }
}

void LookupRecordByIndex(int LookupNumber, const QString &TableName, const QString &FieldList,
                         const QString &ColumnFlags, const QString &ColumnCaptions, const QString &ReturnFields,
                         const QString &KeyFieldNames, const QString &Title, const QString &InitialSearch,
                         const QString &WhereClause, const QString &OrderClause, const QString &SelectSQL,
                         const QString &EditColumn, const QString &AdditionalFieldsModule, QString &Result,
                         const core::SqlParams &Params)
{
    // Numbers outside 1 to 8999, such as 0 or 9000, are passed on as -1; the lookup itself runs
    // the same way, with that as the tag of dialog and view.
    if (LookupNumber < 1 || LookupNumber > 8999)
        LookupNumber = -1;
    LookupRecord(TableName, FieldList, ColumnFlags, ColumnCaptions, ReturnFields, KeyFieldNames, Title, InitialSearch,
                 WhereClause, OrderClause, SelectSQL, EditColumn, AdditionalFieldsModule, LookupNumber, Result, Params);
}

} // namespace common
