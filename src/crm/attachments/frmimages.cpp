/*
 * Lists the IMAGEMASTER records of one owner, edits one of them at a time and previews the picture
 * file its path names. The owner is a kind, a key and a line id held in m_owner; the same three
 * values filter the list and fill in a new record, so both must change together. On reopening, any
 * pending edit is posted before the owner changes, and showImages then rebuilds the list and
 * applies the enabling rules again. The type table decides which copy boxes are shown and which
 * lookup the link field uses. The record holds just the path: the preview reads the pixels from
 * disk when the record, the path or the page changes.
 */
#include "crm/attachments/frmimages.h"

#include "common/datasetops.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crm {

// Description and patterns are parted by bars, the form given to core::PromptOpenFile.
// QFileDialog's own filters use ";;" and brackets instead, so this text does not suit a Qt dialog
// directly.
const QString kImageFileFilter =
    QStringLiteral("Pictures (*.bmp *.jpg *.ico *.wmf *.emf)|*.bmp;*.jpg;*.ico;*.wmf;*.emf|All Files|*.*");

namespace {

// A QPointer turns null by itself when the screen is destroyed, so no dangling pointer is left
// here after that.
QPointer<TfrmImages> frmImages;

const QString kType = QStringLiteral("IMAGETYPE");
const QString kLinkedTo = QStringLiteral("LINKEDTO");
const QString kName = QStringLiteral("IMAGENAME");
const QString kFile = QStringLiteral("IMAGEFILE");
const QString kLine = QStringLiteral("HEADERSYSUNIQUEID");

} // namespace

// ------------------------------------------------------------ the list

ImageListSelection ImageListFor(const QString &Kind, const QString &Key, qint64 LineId)
{
    // Without a kind the key and line id are ignored: the selection goes back before chosen is set
    // and with no condition.
    ImageListSelection s;
    const QString kind = Kind.trimmed();
    const QString key = Key.trimmed();
    if (kind.isEmpty())
        return s;
    s.chosen = true;
    // Kind words are compared ignoring case: they are stored as each
    // caller passed them.
    QStringList terms{QStringLiteral("upper(IMAGETYPE) = upper(cast(:KIND as varchar(30)))")};
    // The caller's words travel as parameters and never become part of the SQL text. Unlike the
    // kind, the key is compared without folding its case.
    s.params.insert(QStringLiteral("KIND"), kind);
    if (!key.isEmpty()) {
        terms << QStringLiteral("LINKEDTO = cast(:KEY as varchar(100))");
        s.params.insert(QStringLiteral("KEY"), key);
    }
    // A line's images share the order number with every other line's: the
    // line's own key tells them apart.
    if (LineId != 0) {
        terms << QStringLiteral("HEADERSYSUNIQUEID = cast(:LINEID as bigint)");
        s.params.insert(QStringLiteral("LINEID"), LineId);
    }
    s.where = terms.join(QStringLiteral(" and "));
    return s;
}

// Where is a bare condition without the word "where"; blank lists every record. The select must
// keep IMAGEFILE, which shownFile reads from the list row, and the fields named in
// ImageListColumns.
QString ImageListSql(const QString &Where)
{
    return QStringLiteral("select SYSUNIQUEID, IMAGETYPE, IMAGENAME, LINKEDTO, IMAGEFILE, HEADERSYSUNIQUEID "
                          "from IMAGEMASTER%1 order by IMAGETYPE, IMAGENAME")
        .arg(Where.isEmpty() ? QString() : QStringLiteral(" where ") + Where);
}

// Trimming here lets the rules and the new-record handler test for "no kind" or "no key" with a
// plain isEmpty. A line id of 0 means no line.
void ImageListOwner::set(const QString &Kind, const QString &Key, qint64 LineId)
{
    kind = Kind.trimmed();
    key = Key.trimmed();
    lineId = LineId;
}

// Leaves the list closed, with its statement and parameters ready for the caller to go on with.
// When no kind is chosen the statement it had is kept.
void ImageListOwner::chooseList(db::SqlDataSet &List)
{
    const ImageListSelection s = ImageListFor(kind, key, lineId);
    List.close();
    if (!s.chosen)
        return;
    List.setSelectSql(ImageListSql(s.where));
    for (const QString &p : {QStringLiteral("KIND"), QStringLiteral("KEY"), QStringLiteral("LINEID")})
        List.setParam(p, s.params.value(p));
    // Tells search that the statement now has a where clause, so that its own condition is joined
    // on with "and".
    m_conditioned = true;
}

void ImageListOwner::search(ui::TScreenForm &Form, const QString &Text) const
{
    // Replacing the statement would drop the kind's condition and list
    // every owner's images.
    common::SearchListGrid(Form.ListGrid, Form.qryMaster_, Text, nullptr,
                           m_conditioned ? QStringLiteral("and") : QString(), !m_conditioned);
}

// Each field here must be in the select of ImageListSql. The two id fields are selected there but
// not shown as columns.
QList<ui::ColumnDecl> ImageListColumns()
{
    return {{"IMAGETYPE", "Image Type", 120},
            {"IMAGENAME", "Image Name", 200},
            {"LINKEDTO", "Linked To", 150},
            {"IMAGEFILE", "Filename", 320}};
}

// ------------------------------------------------------------ the types

const QList<ImageTypeSettings> &ImageTypeTable()
{
    //                                     jobs   sales  purch. assem. price list
    static const QList<ImageTypeSettings> table = {
        {"Item", 1004, true, true, true, true, true},
        {"Descriptor", 1010, true, true, true, true, true},
        {"Labour", 1063, true, true, false, true, false},
        {"Company Asset", 1053, true, true, false, false, false},
        {"Employee", 1040},
        {"Customer", 1015, true, true, false, false, false},
        {"Supplier", 1001, false, false, true, false, false},
        {"Project", 1054, true, true, false, false, false},
        {"Knowledge Base", 1072},
        {"Template Task", 1073, true, true, false, false, false},
        {"Job", 1075},
        {"Customer Asset", 1055},
        {"Purchasing", 1085},
        {"Sales", 1092},
        {"Assembly", 1082},
        {"PurchaseShip", 1138},
        {"Matrix", 1171},
    };
    // Built once, on the first call, and kept until the program ends, so pointers to its rows stay
    // valid. A row giving only a word and a lookup number, such as Employee, takes the struct's
    // defaults for its flags.
    return table;
}

// Finds the row by trimmed word, ignoring case: " item" finds "Item". Gives nullptr for a word
// outside the table; the row found belongs to the table and must not be deleted.
const ImageTypeSettings *ImageTypeSettingsOf(const QString &Word)
{
    const QString word = Word.trimmed();
    for (const ImageTypeSettings &t : ImageTypeTable())
        if (t.word.compare(word, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Always yields a usable set of flags, where ImageTypeSettingsOf may yield nullptr. A blank or
// unknown word gets jobs and sales switched on and the struct's defaults for the rest.
ImageTypeSettings ImageTypeBoxes(const QString &Word)
{
    if (const ImageTypeSettings *t = ImageTypeSettingsOf(Word))
        return *t;
    ImageTypeSettings reset;
    reset.word = Word;
    reset.copyToJobs = reset.copyToSales = true;
    return reset;
}

// The words offered in the type box, in the order shown there. "Template Task" and "PurchaseShip"
// are in the type table but not offered here; a new record can still get them when the screen is
// opened for that kind.
QStringList ImageTypeWords()
{
    return {"Item",     "Descriptor", "Labour",         "Company Asset", "Employee",
            "Customer Asset", "Customer", "Supplier",   "Project",       "Knowledge Base",
            "Job",      "Sales",      "Purchasing",     "Assembly",      "Matrix"};
}

// ------------------------------------------------------------ the preview

TImagePreview::TImagePreview(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("imgPreview"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(200, 200);
    // The picture follows the box's size, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The menu is a child of the label and is destroyed with it.
    pmnuImage = new QMenu(this);
    pmnuImage->setObjectName(QStringLiteral("pmnuImage"));
    QAction *copy = pmnuImage->addAction(QStringLiteral("Copy"), this, [this] { copyPicture(); });
    copy->setObjectName(QStringLiteral("mnuCopyImage"));
    QAction *save = pmnuImage->addAction(QStringLiteral("Save As..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                          QStringLiteral("Pictures (*.png *.jpg *.bmp)"));
        if (!path.isEmpty())
            savePicture(path);
    });
    save->setObjectName(QStringLiteral("mnuSaveImage"));
    // With this policy Qt emits customContextMenuRequested, which lets the handler below keep the
    // menu shut while there is no picture to copy or save.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (hasPicture())
            pmnuImage->popup(mapToGlobal(at));
    });
}

// The old picture is dropped first, so a blank path or an unreadable file leaves the box empty
// instead of showing the previous record's picture. The result tells whether a picture is now
// held.
bool TImagePreview::loadPicture(const QString &Path)
{
    m_picture = QPixmap();
    // Read by what the file holds, not by its name: a PNG named .jpg is
    // still shown.
    QImageReader reader(Path);
    reader.setDecideFormatFromContent(true);
    const QImage image = Path.isEmpty() ? QImage() : reader.read();
    if (!image.isNull())
        m_picture = QPixmap::fromImage(image);
    showPicture();
    return hasPicture();
}

void TImagePreview::clearPicture()
{
    m_picture = QPixmap();
    showPicture();
}

// Copies the picture at its full size, not the scaled one on screen.
void TImagePreview::copyPicture() const
{
    if (hasPicture())
        QApplication::clipboard()->setPixmap(m_picture);
}

// QPixmap picks the format from the extension of Path. False means there was no picture or the
// write failed.
bool TImagePreview::savePicture(const QString &Path) const
{
    return hasPicture() && m_picture.save(Path);
}

// Scales from the full-size m_picture every time, so repeated resizing does not blur the result.
// An 800 by 400 picture in a 200 by 200 box is shown at 200 by 100.
void TImagePreview::showPicture()
{
    if (m_picture.isNull())
        clear();
    else
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The pixmap was scaled for the earlier size, so it has to be made again from m_picture whenever
// the box changes.
void TImagePreview::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_picture.isNull())
        showPicture();
}

// ------------------------------------------------------------ the screen

namespace {

using K = ui::FieldKind;

// Works on its own copy of the field and returns it, so the call can wrap a field declaration in
// place.
ui::FieldSpec required(ui::FieldSpec f, const QString &message)
{
    f.required = true;
    f.requiredMessage = message;
    return f;
}

common::RecordScreenSpec imagesSpec()
{
    common::RecordScreenSpec s{.formName = "frmImages", .caption = "Image Management"};
    // The list starts with the unconditioned statement; chooseList replaces it once a kind is
    // known.
    s.list = common::MasterList("IMAGEMASTER", ImageListSql(QString()), ImageListColumns());
    // The four checks, in this order, on the trimmed values.
    s.detail.pages = {{.name = "pnlImage", .groups = {{.name = "grpImage", .columns = 1, .fields = {
        required(ui::editField("edtImageName", kName, "Image Name", 100), "Please enter a Image Name"),
        required(ui::comboField("cbxImageType", kType, "Image Type", QString()), "Please select an Image Type"),
        required(ui::lookupField("edtLinkedTo", kLinkedTo, "Linked To", 1004), "Please select a link for this Image"),
        required(ui::editField("edtImageFile", kFile, "Filename", 500), "Please enter a Filename"),
        ui::besidePrevious(ui::buttonField("btnImageFile", "...")),
        ui::checkField("chbxCopyToJobs", "COPYPROPERTYTOJOBS", "Copy to Jobs"),
        ui::checkField("chbxCopyToSales", "COPYPROPERTYTOSALES", "Copy to Sales"),
        ui::checkField("chbxCopyToPurchases", "COPYPROPERTYTOPURCHASEORDERS", "Copy to Purchases"),
        ui::checkField("chbxCopyToAssemblies", "COPYPROPERTYTOASSEMBLIES", "Copy to Assemblies"),
        ui::checkField("chbxUseOnPriceList", "USEONPRICELIST", "Display on Price List")}}}}};
    s.storeName = QStringLiteral("\\Software\\Tarvane\\Images");
    s.standardKeys = true;
    s.listAfterCancelledInsert = true;
    // The hooks are handed the general form type, hence the casts; a form that is not a TfrmImages
    // is passed over.
    s.adaptContext = [](ui::ScreenDataContext &context) {
        context.listShown = [](ui::TScreenForm &form) {
            if (auto *images = qobject_cast<TfrmImages *>(&form))
                images->showImages();
        };
        context.search = [](ui::TScreenForm &form, const QString &text) {
            if (auto *images = qobject_cast<TfrmImages *>(&form))
                images->owner().search(form, text);
        };
    };
    return s;
}

// Which settings box each flag of the type table governs.
struct TypeBox {
    const char *name;
    // A pointer to member, so one rule body can read a different flag for each box.
    bool ImageTypeSettings::*shown;
};
// The names must match those of the check boxes declared in imagesSpec, since the rules find their
// targets by name.
constexpr TypeBox kTypeBoxes[] = {
    {"chbxCopyToJobs", &ImageTypeSettings::copyToJobs},
    {"chbxCopyToSales", &ImageTypeSettings::copyToSales},
    {"chbxCopyToPurchases", &ImageTypeSettings::copyToPurchases},
    {"chbxCopyToAssemblies", &ImageTypeSettings::copyToAssemblies},
    {"chbxUseOnPriceList", &ImageTypeSettings::displayOnPriceList},
};

QString typeOf(db::DataSet &entry) { return entry.fieldByName(kType).asString(); }

} // namespace

TfrmImages::TfrmImages(const QString &Kind, const QString &Key, qint64 LineId, QWidget *parent)
    : TRecordScreen(imagesSpec(), parent)
{
    // Set before buildScreen, because the rules and the new-record handler made there read
    // m_owner.
    m_owner.set(Kind, Key, LineId);
    resize(900, 640);
    buildScreen();
}

TfrmImages::~TfrmImages() = default;

void TfrmImages::buildScreen()
{
    if (auto *type = component<ui::TDBComboBox>(QStringLiteral("cbxImageType")))
        type->setValues(ImageTypeWords());
    btnImageFile = component<QPushButton>(QStringLiteral("btnImageFile"));
    connect(btnImageFile, &QPushButton::clicked, this, [this] { core::RunHandler([this] { chooseImageFile(); }); });

    imgPreview = new TImagePreview(pnlDetailContent);
    // The cast relies on the detail content having a vertical layout whose last item is the
    // stretch. With a group and a stretch the count is 2: the picture goes in at index 1, the
    // stretch moves to index 2 and is then set to 0.
    auto *column = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    // In place of the stretch that closes the column: the picture takes
    // the room left.
    column->insertWidget(column->count() - 1, imgPreview, 1);
    column->setStretch(column->count() - 1, 0);

    acView = MasterActions->add(QStringLiteral("acView"), QString(), QStringLiteral("View"));
    acView->setHandler([this] { core::RunHandler([this] { viewImage(); }); });
    actionStrip()->addActionButton(acView, QStringLiteral("btnView"));

    // The type and the link are those the screen was opened for; the name
    // of a saved image stays as it is (a new image is entered instead).
    rules()->add({ui::EnablingRule{.targets = {"cbxImageType"},
                                   .predicate = [this](db::DataSet &) { return m_owner.kind.isEmpty(); }},
                  ui::EnablingRule{.targets = {"edtLinkedTo"}, .fields = {kType},
                                   .predicate = [this](db::DataSet &e) {
                                       // The link waits for a type, since the type decides which
                                       // lookup the field opens. When the screen was opened for a
                                       // key, the link stays locked.
                                       return m_owner.key.isEmpty() && !typeOf(e).trimmed().isEmpty();
                                   }},
                  ui::enabledWhileNew({"edtImageName"})});
    // The boxes and the lookup of the type: a type outside the table (a
    // line kind) shows the reset boxes and keeps the lookup it had.
    for (const TypeBox &box : kTypeBoxes) {
        // Copied to a local so that the predicate holds the member pointer by value after the loop
        // has moved on.
        const bool ImageTypeSettings::*shown = box.shown;
        rules()->add(ui::EnablingRule{.targets = {QLatin1String(box.name)}, .effect = ui::RuleEffect::Show,
                                      .fields = {kType}, .predicate = [shown](db::DataSet &e) {
                                          // For "Supplier" only the purchases box is shown; for
                                          // "Labour" the jobs, sales and assemblies boxes are.
                                          return ImageTypeBoxes(typeOf(e)).*shown;
                                      },
                                      .withoutRecord = ImageTypeBoxes(QString()).*shown});
    }
    // The predicate is constant because the work is all in apply, which sets the lookup number as
    // the edit's tag: type "Customer" gives 1015.
    rules()->add(ui::EnablingRule{.targets = {"edtLinkedTo"}, .effect = ui::RuleEffect::Apply, .fields = {kType},
                                  .predicate = [](db::DataSet &) { return true; },
                                  .apply = [this](QObject *target, bool) {
                                      const ImageTypeSettings *t = ImageTypeSettingsOf(common::EntryText(qryMasterEntry_, kType));
                                      if (auto *edit = qobject_cast<ui::TButtonEdit *>(target); edit && t)
                                          edit->setTag(t->lookup);
                                  }});

    // The handler already in place is captured and run first; assigning over it without that would
    // lose what it does for a new record.
    qryMasterEntry_->onNewRecord = [this, plain = qryMasterEntry_->onNewRecord](db::DataSet &image) {
        if (plain)
            plain(image);
        // Checked after the earlier handler has run, because the values below can only be written
        // to a record that is being edited.
        if (!image.isEditing())
            return;
        // These are the values the list is filtered by, so the new image belongs to the list it
        // was added from. Parts of the owner that are blank or 0 are left alone.
        if (!m_owner.kind.isEmpty())
            image.fieldByName(kType).setValue(m_owner.kind);
        if (!m_owner.key.isEmpty())
            image.fieldByName(kLinkedTo).setValue(m_owner.key);
        if (m_owner.lineId != 0)
            image.fieldByName(kLine).setValue(m_owner.lineId);
    };
    connect(qryMasterEntry_, &db::DataSet::recordPosted, this, [this] { listSavedRecordIfListEmpty(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry)
            core::RunHandler([this] { reloadPreview(); });
    });
}

void TfrmImages::showImages()
{
    m_owner.chooseList(*qryMaster_);
    common::SetListGrid(DBView, false);
    // The entry is closed and opened again to follow the rebuilt list, but not while a record is
    // being typed.
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing()) {
        qryMasterEntry_->close();
        qryMasterEntry_->open();
    }
    // The predicates read m_owner as well as the record's fields, so they must be evaluated again
    // after the owner changes.
    rules()->apply();
    updateActions();
}

// Changes owner only when nothing is left pending. If the editors refuse the save, the post does
// not go through or the page will not turn, it returns early and the screen keeps its old owner.
void TfrmImages::reopenFor(const QString &Kind, const QString &Key, qint64 LineId)
{
    core::RunHandler([&] {
        if (qryMasterEntry_->isEditing()) {
            if (!editorsAllowSave(qryMasterEntry_))
                return;
            common::PostDataSetWithRetry(*qryMasterEntry_);
            // A post can come back with the record still in edit; going on would rebuild the list
            // under it.
            if (qryMasterEntry_->isEditing())
                return;
        }
        pcMaster->setCurrentWidget(tsList);
        // Asking for the page does not ensure it is shown, so the page actually current is
        // checked.
        if (pcMaster->currentWidget() != tsList)
            return;
        // Kept until after the post, so that the pending record is saved while its own owner still
        // stands.
        m_owner.set(Kind, Key, LineId);
        showImages();
    });
}

// On the List page the path comes from the focused list row; on the other page it comes from the
// entry record, including a path just chosen and not yet saved.
QString TfrmImages::shownFile() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    return common::EntryText(onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_, kFile).trimmed();
}

void TfrmImages::reloadPreview()
{
    const QString file = common::EntryText(qryMasterEntry_, kFile).trimmed();
    if (file.isEmpty())
        imgPreview->clearPicture();
    else
        imgPreview->loadPicture(core::ExpandPath(file));
}

void TfrmImages::recordShown()
{
    // The preview is made in buildScreen, so a record shown before that has nothing to load into.
    if (imgPreview)
        core::RunHandler([this] { reloadPreview(); });
}

void TfrmImages::fieldChanged(db::Field &field)
{
    // The picture follows the path at once, before the record is saved.
    if (field.name().compare(kFile, Qt::CaseInsensitive) == 0) {
        reloadPreview();
        return;
    }
    // Another owner's type: the link to this one no longer holds.
    if (field.name().compare(kType, Qt::CaseInsensitive) == 0
        && qryMasterEntry_->state() == db::DataSetState::Edit)
        qryMasterEntry_->fieldByName(kLinkedTo).clear();
}

void TfrmImages::acAddExecute()
{
    // Cleared before the insert, so the picture of the record left behind is not shown beside a
    // blank entry.
    imgPreview->clearPicture();
    TRecordScreen::acAddExecute();
    // The base may return without having started a new record; the page and the focus then stay
    // where they are.
    if (qryMasterEntry_->state() != db::DataSetState::Insert)
        return;
    pcMaster->setCurrentWidget(tsEntry);
    if (QWidget *name = component<QWidget>(QStringLiteral("edtImageName")); name && name->isEnabled())
        name->setFocus();
}

void TfrmImages::chooseImageFile()
{
    const QString chosen = core::PromptOpenFile(QString(), kImageFileFilter);
    // A cancelled prompt gives an empty path and leaves the record untouched.
    if (!chosen.isEmpty())
        imageFileChosen(QDir::toNativeSeparators(chosen));
}

// Puts a saved record into edit first when needed. With no record and no insert under way there is
// nowhere to store the path, so the choice is dropped. The preview is refreshed by fieldChanged,
// not here.
void TfrmImages::imageFileChosen(const QString &Path)
{
    db::SqlDataSet *entry = qryMasterEntry_;
    if (!entry->isActive())
        return;
    if (!entry->isEditing()) {
        if (entry->isEmpty())
            return;
        entry->edit();
    }
    entry->fieldByName(kFile).setValue(Path);
}

// Needs a row in the list even when the path is read from the entry, the same condition under
// which updateActions enables the View action.
void TfrmImages::viewImage()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString file = shownFile();
    if (!file.isEmpty())
        core::OpenFileWithShell(file, QStringLiteral("OPEN"));
}

void TfrmImages::updateActions()
{
    TRecordScreen::updateActions();
    // The action is made in buildScreen, so it may not exist yet when this is called.
    if (acView)
        acView->setEnabled(qryMaster_ && qryMaster_->isActive() && !qryMaster_->isEmpty());
}

void ShowImageManagement(const QString &OwnerKind, const QString &Key, qint64 LineId)
{
    // The owner is passed twice: through the lambda for a screen that is already open, and as
    // constructor arguments for a new one.
    common::OpenScreen<TfrmImages>(
        frmImages, [&](TfrmImages &f) { f.reopenFor(OwnerKind, Key, LineId); }, {}, OwnerKind, Key, LineId);
}

} // namespace crm
