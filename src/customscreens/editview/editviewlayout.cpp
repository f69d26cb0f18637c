// The edit view's script shaping its fields: read-only fields, fixed and
// free lists, domain lists, check combos, hidden fields and Add.

#include "customscreens/editview/customentry.h"
#include "customscreens/editview/frmeditform.h"

#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/script/interpreter.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/verticalgrid.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace customscreens {

namespace {

// An editor given by the script that hands its values to no event.
const char *const kUnvalidated = "unvalidated";

void makeList(ui::EditorProperties &Properties, const QStringList &Items, bool Fixed)
{
    Properties.kind = ui::EditorKind::Combo;
    Properties.items = Items;
    Properties.dropDownListOnly = Fixed;
}

} // namespace

void TfrmEditForm::DetailReadOnly(const QString &FieldName, bool ReadOnly)
{
    if (isDetailGrid()) {
        if (ui::TGridColumn *c = DBViewDetailOnly->columnByFieldName(FieldName)) {
            c->readOnly = ReadOnly;
            DBViewDetailOnly->columnsChanged();
        }
        return;
    }
    if (isCustomEntry())
        for (QWidget *editor : LayoutControl->findChildren<QWidget *>())
            if (GetEditorDataField(editor).compare(FieldName, Qt::CaseInsensitive) == 0)
                editor->setEnabled(!ReadOnly);
    if (ui::TVerticalGridRow *r = VGDetail->rowByFieldName(FieldName)) {
        r->readOnly = ReadOnly;
        VGDetail->rowsChanged();
    }
}

void TfrmEditForm::LinesReadOnly(const QString &FieldName, bool ReadOnly)
{
    if (ui::TGridColumn *c = DBViewDetail->columnByFieldName(FieldName)) {
        c->readOnly = ReadOnly;
        DBViewDetail->columnsChanged();
    }
}

namespace {

// The Detail Grid's column or the vertical grid's row of the field, given
// its new editor; Unvalidated: its values reach no event afterwards.
void shapeDetail(TfrmEditForm *Form, const QString &FieldName, bool Unvalidated,
                 const std::function<void(ui::EditorProperties &)> &Shape)
{
    if (Form->isDetailGrid()) {
        if (ui::TGridColumn *c = Form->DBViewDetailOnly->columnByFieldName(FieldName)) {
            Shape(c->properties);
            c->setProperty(kUnvalidated, Unvalidated);
            Form->DBViewDetailOnly->columnsChanged();
        }
        return;
    }
    if (ui::TVerticalGridRow *r = Form->VGDetail->rowByFieldName(FieldName)) {
        Shape(r->properties);
        r->setProperty(kUnvalidated, Unvalidated);
        Form->VGDetail->rowsChanged();
    }
}

void shapeLines(TfrmEditForm *Form, const QString &FieldName, bool Unvalidated,
                const std::function<void(ui::EditorProperties &)> &Shape)
{
    if (ui::TGridColumn *c = Form->DBViewDetail->columnByFieldName(FieldName)) {
        Shape(c->properties);
        c->setProperty(kUnvalidated, Unvalidated);
        Form->DBViewDetail->columnsChanged();
    }
}

QStringList domainValues(const QString &DomainName)
{
    return core::ParseCommaText(core::GetDomainCheckValues(DomainName));
}

} // namespace

void TfrmEditForm::DetailValuesCombo(const QString &FieldName, const QString &Values, bool FixedList)
{
    const QStringList items = Values.split(QLatin1Char(','));
    shapeDetail(this, FieldName, true, [&](ui::EditorProperties &p) { makeList(p, items, FixedList); });
}

void TfrmEditForm::LinesValuesCombo(const QString &FieldName, const QString &Values, bool FixedList)
{
    const QStringList items = Values.split(QLatin1Char(','));
    shapeLines(this, FieldName, true, [&](ui::EditorProperties &p) { makeList(p, items, FixedList); });
}

void TfrmEditForm::DetailDomainCombo(const QString &FieldName, const QString &DomainName)
{
    const QStringList items = domainValues(DomainName);
    shapeDetail(this, FieldName, false, [&](ui::EditorProperties &p) { makeList(p, items, true); });
}

void TfrmEditForm::LinesDomainCombo(const QString &FieldName, const QString &DomainName)
{
    const QStringList items = domainValues(DomainName);
    shapeLines(this, FieldName, false, [&](ui::EditorProperties &p) { makeList(p, items, true); });
}

void TfrmEditForm::DetailCheckCombo(const QString &FieldName, const QString &Values)
{
    const QStringList items = core::ParseCommaText(Values);
    shapeDetail(this, FieldName, true, [&](ui::EditorProperties &p) {
        p.kind = ui::EditorKind::CheckCombo;
        p.items = items;
    });
}

void TfrmEditForm::ApplyHeaderFieldVisible(const QString &FieldName, bool Visible)
{
    if (isDetailGrid()) {
        if (ui::TGridColumn *c = DBViewDetailOnly->columnByFieldName(FieldName))
            c->setVisible(Visible);
        return;
    }
    if (ui::TGridColumn *c = DBView->columnByFieldName(FieldName))
        c->setVisible(Visible);
    if (ui::TVerticalGridRow *r = VGDetail->rowByFieldName(FieldName))
        r->setVisible(Visible);
}

void TfrmEditForm::FieldVisible(const QString &FieldName, bool Visible, const QString &HeaderLine)
{
    if (HeaderLine.toUpper() != QLatin1String("HEADER")) {
        if (ui::TGridColumn *c = DBViewDetail->columnByFieldName(FieldName))
            c->setVisible(Visible);
        return;
    }
    if (m_shownOnce) {
        ApplyHeaderFieldVisible(FieldName, Visible);
        return;
    }
    State.FieldVisibility.append({FieldName, Visible, HeaderLine});
}

void TfrmEditForm::ScriptAdd()
{
    if (m_shownOnce)
        acAddExecute();
    else
        State.AddRequested = true;
}

void TfrmEditForm::CustomEntryAssignFontByFieldName(const QString &FieldName, const QFont &Font)
{
    if (!isCustomEntry())
        return;
    ui::TLayoutGroup *root = LayoutControl->root();
    for (int i = 0; i < root->count(); ++i) {
        ui::TLayoutElement *element = root->element(i);
        if (!element || element->kind() != ui::TLayoutElement::Kind::Item)
            continue;
        if (GetEditorDataField(static_cast<ui::TLayoutItem *>(element)->control()) == FieldName)
            element->setCaptionFont(Font);
    }
}

namespace {

// The first group (by its own caption, before its items) or item with the
// caption, searched in order from Group.
ui::TLayoutElement *elementCaptioned(ui::TLayoutGroup *Group, const QString &Caption)
{
    for (int i = 0; i < Group->count(); ++i) {
        ui::TLayoutElement *element = Group->element(i);
        if (!element)
            continue;
        if (element->caption() == Caption)
            return element;
        if (element->kind() == ui::TLayoutElement::Kind::Group)
            if (ui::TLayoutElement *found = elementCaptioned(static_cast<ui::TLayoutGroup *>(element), Caption))
                return found;
    }
    return nullptr;
}

} // namespace

void TfrmEditForm::ApplyCaptionFont(const QString &Caption, const QFont &Font)
{
    if (ui::TLayoutElement *element = elementCaptioned(LayoutControl->root(), Caption))
        element->setCaptionFont(Font);
}

void TfrmEditForm::CustomEntryAssignFontByCaption(const QString &Caption, const QFont &Font)
{
    if (!isCustomEntry())
        return;
    if (State.LayoutRestored)
        ApplyCaptionFont(Caption, Font);
    else
        State.CaptionFonts.append({Caption, Font});
}

void TfrmEditForm::CustomEntryAssignLayoutFont(const QFont &Font)
{
    if (isCustomEntry())
        LayoutControl->setFont(Font);
}

void TfrmEditForm::EditViewTabFont(const QFont &Font)
{
    if (isCustomEntry())
        pcMaster->tabBar()->setFont(Font);
}

QLabel *TfrmEditForm::DetailImage(const QString &FileName, bool Stretch, bool Transparent)
{
    if (!isCustomEntry())
        return nullptr;
    int number = 1;
    while (findChild<QObject *>(QStringLiteral("Image_") + QString::number(number)))
        ++number;
    QPixmap picture;
    if (!picture.load(FileName, "JPEG") && !picture.load(FileName))
        throw script::RuntimeError(QStringLiteral("Cannot load the picture ") + FileName);
    auto *image = new QLabel(LayoutControl);
    const QString name = QStringLiteral("Image_") + QString::number(number);
    image->setObjectName(name);
    image->setPixmap(picture);
    image->setScaledContents(Stretch);
    image->setAlignment(Qt::AlignCenter);
    if (Transparent) {
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->setFrameShape(QFrame::NoFrame);
        image->setFocusPolicy(Qt::NoFocus);
    } else {
        image->setFrameShape(QFrame::StyledPanel);
    }
    // Its menu copies and saves the picture, nothing more.
    image->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(QStringLiteral("Copy"), image);
    connect(copy, &QAction::triggered, image,
            [image] { QGuiApplication::clipboard()->setPixmap(image->pixmap()); });
    auto *save = new QAction(QStringLiteral("Save As..."), image);
    connect(save, &QAction::triggered, image, [image] {
        const QString file = QFileDialog::getSaveFileName(image, QStringLiteral("Save As"), QString(),
                                                          QStringLiteral("JPEG Image (*.jpg *.jpeg)"));
        if (!file.isEmpty())
            image->pixmap().save(file, "JPEG");
    });
    image->addAction(copy);
    image->addAction(save);
    const QString caption = number == 1 ? QStringLiteral("Image") : name;
    ui::TLayoutItem *item = LayoutControl->root()->addItem(image, caption, name);
    item->setDefaultCaption(caption);
    return image;
}

void TfrmEditForm::DetailLookup(const QString &FieldName, int LookupIndex)
{
    shapeDetail(this, FieldName, false, [](ui::EditorProperties &p) {
        p.kind = ui::EditorKind::ButtonLookup;
        p.repositoryName = core::kGridOneButtonLookup;
    });
    if (isDetailGrid()) {
        if (ui::TGridColumn *c = DBViewDetailOnly->columnByFieldName(FieldName))
            c->setTag(LookupIndex);
    } else if (ui::TVerticalGridRow *r = VGDetail->rowByFieldName(FieldName)) {
        r->setTag(LookupIndex);
    }
}

void TfrmEditForm::LinesLookup(const QString &FieldName, int LookupIndex)
{
    shapeLines(this, FieldName, false, [](ui::EditorProperties &p) {
        p.kind = ui::EditorKind::ButtonLookup;
        p.repositoryName = core::kGridOneButtonLookup;
    });
    if (ui::TGridColumn *c = DBViewDetail->columnByFieldName(FieldName))
        c->setTag(LookupIndex);
}

namespace {

std::unique_ptr<ui::ButtonEditorItem> customLookupItem(TfrmEditForm *Form, bool Lines)
{
    auto item = std::make_unique<ui::ButtonEditorItem>();
    // Each view its own item: two views never press each other's buttons.
    item->name = (Lines ? QStringLiteral("EditViewLinesLookup_") : QStringLiteral("EditViewDetailLookup_"))
                 + QString::number(quintptr(Form), 16);
    item->buttons = 1;
    item->buttonClick = [Form, Lines](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] { Form->CustomLookupButtonClick(edit, Lines); });
    };
    ui::registerButtonEditorItem(item.get());
    return item;
}

void useCustomLookup(ui::EditorProperties &Properties, const ui::ButtonEditorItem &Item)
{
    Properties.kind = ui::EditorKind::ButtonLookup;
    Properties.repositoryName = Item.name;
}

} // namespace

void TfrmEditForm::DetailCustomLookup(const QString &FieldName)
{
    if (!m_detailCustomLookup)
        m_detailCustomLookup = customLookupItem(this, false);
    shapeDetail(this, FieldName, false, [this](ui::EditorProperties &p) { useCustomLookup(p, *m_detailCustomLookup); });
}

void TfrmEditForm::LinesCustomLookup(const QString &FieldName)
{
    if (!m_linesCustomLookup)
        m_linesCustomLookup = customLookupItem(this, true);
    shapeLines(this, FieldName, false, [this](ui::EditorProperties &p) { useCustomLookup(p, *m_linesCustomLookup); });
}

void TfrmEditForm::CustomLookupButtonClick(ui::TButtonEdit &Edit, bool Lines)
{
    QAbstractItemView *view = Lines ? static_cast<QAbstractItemView *>(DBViewDetail)
                              : isDetailGrid() ? static_cast<QAbstractItemView *>(DBViewDetailOnly)
                                               : static_cast<QAbstractItemView *>(VGDetail);
    const QModelIndex at = view->currentIndex();
    QString field;
    db::DataSet *dataSet = Lines ? static_cast<db::DataSet *>(DC_1) : qryMasterEntry_;
    if (Lines || isDetailGrid()) {
        ui::TGridDBTableView *grid = Lines ? DBViewDetail : DBViewDetailOnly;
        if (ui::TGridColumn *c = grid->column(at.column()))
            field = c->fieldName();
    } else if (ui::TVerticalGridRow *r = VGDetail->rows().value(at.row())) {
        field = r->fieldName();
    }
    if (field.isEmpty())
        return;
    raiseValueEvent(Lines ? QStringLiteral("LinesCustomLookupButtonClick")
                          : QStringLiteral("DetailCustomLookupButtonClick"),
                    Edit.text(), dataSet, field);
    if (Lines)
        return;
    // What the script put into the editor reaches the field as an entered
    // value does: through DetailValidate.
    view->model()->setData(at, Edit.text(), Qt::EditRole);
}

} // namespace customscreens
