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
#include "platform/ui/dbcontrols.h"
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
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace customscreens {

namespace {

// An editor given by the script that hands its values to no event.
const char *const kUnvalidated = "unvalidated";

// A column read-only takes no focus either: Tab passes over it.
void setColumnReadOnly(ui::TGridDBTableView *View, const QString &FieldName, bool ReadOnly)
{
    if (ui::TGridColumn *c = View->columnByFieldName(FieldName)) {
        c->readOnly = ReadOnly;
        c->focusable = !ReadOnly;
        View->columnsChanged();
    }
}

// The grids' and rows' check combo keeps its ticks as each ticked caption's
// length, ":" and the caption, one after another ("4:Weld5:Paint"), the
// form stored values already have.
QString captionFormOfTicks(const ui::TCheckComboBox &Combo)
{
    QString value;
    for (int i = 0; i < Combo.count(); ++i)
        if (Combo.isItemChecked(i))
            value += QString::number(Combo.itemText(i).size()) + QLatin1Char(':') + Combo.itemText(i);
    return value;
}

QStringList captionsOfCaptionForm(const QString &Value)
{
    QStringList captions;
    qsizetype at = 0;
    while (at < Value.size()) {
        const qsizetype colon = Value.indexOf(QLatin1Char(':'), at);
        if (colon < 0)
            break;
        bool ok = false;
        const int length = Value.mid(at, colon - at).toInt(&ok);
        if (!ok || length < 0)
            break;
        captions << Value.mid(colon + 1, length);
        at = colon + 1 + length;
    }
    return captions;
}

const QString &captionCheckComboName()
{
    static const QString name = QStringLiteral("EditViewCaptionCheckCombo");
    static const std::unique_ptr<ui::CheckComboItem> item = [] {
        auto made = std::make_unique<ui::CheckComboItem>();
        made->name = name;
        made->statesToEditValue = [](const ui::TCheckComboBox &combo) { return captionFormOfTicks(combo); };
        made->editValueToStates = [](ui::TCheckComboBox &combo, const QVariant &value) {
            const QStringList ticked = captionsOfCaptionForm(value.toString());
            for (int i = 0; i < combo.count(); ++i)
                combo.setItemChecked(i, ticked.contains(combo.itemText(i)));
        };
        ui::registerCheckComboItem(made.get());
        return made;
    }();
    return name;
}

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
        setColumnReadOnly(DBViewDetailOnly, FieldName, ReadOnly);
        return;
    }
    for (QWidget *editor : customEntryEditorsOf(FieldName))
        if (!GetEditorDataField(editor).isEmpty())
            editor->setEnabled(!ReadOnly);
    if (ui::TVerticalGridRow *r = VGDetail->rowByFieldName(FieldName)) {
        r->readOnly = ReadOnly;
        r->focusable = !ReadOnly;
        VGDetail->rowsChanged();
    }
}

void TfrmEditForm::LinesReadOnly(const QString &FieldName, bool ReadOnly)
{
    setColumnReadOnly(DBViewDetail, FieldName, ReadOnly);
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

QList<QWidget *> TfrmEditForm::customEntryEditorsOf(const QString &FieldName) const
{
    QList<QWidget *> editors;
    if (!isCustomEntry())
        return editors;
    for (QWidget *w : LayoutControl->findChildren<QWidget *>())
        if (w->property("className").isValid()
            && CustomEntryEditorField(w).compare(FieldName, Qt::CaseInsensitive) == 0)
            editors << w;
    return editors;
}

QList<QWidget *> TfrmEditForm::replaceCustomEntryTextEditors(const QString &FieldName,
                                                             const std::function<QWidget *(QWidget *)> &Make)
{
    QList<QWidget *> made;
    for (QWidget *old : customEntryEditorsOf(FieldName)) {
        if (old->property("className").toString() != QLatin1String("TcxDBTextEdit"))
            continue;
        const QString field = CustomEntryEditorField(old);
        const QString name = old->objectName();
        // The editor given up answers to nothing any more: not to the
        // scripts' names, the stored layout or the focus events.
        old->removeEventFilter(this);
        old->setProperty("className", QVariant());
        old->setObjectName(QString());
        QWidget *editor = Make(LayoutControl);
        editor->setObjectName(name);
        editor->setEnabled(old->isEnabled());
        wireCustomEntryEditor(editor, field);
        if (ui::TLayoutItem *item = LayoutControl->itemOfControl(old))
            item->setControl(editor);
        old->hide();
        old->deleteLater();
        made << editor;
    }
    return made;
}

namespace {

QWidget *comboEditor(db::DataSet *DataSet, const QString &FieldName, const QStringList &Items, bool Fixed,
                     QWidget *Parent)
{
    auto *combo = new ui::TDBComboBox(Parent);
    combo->setEditable(!Fixed);
    combo->setValues(Items);
    combo->setDataBinding(DataSet, FieldName);
    SetCustomEntryEditorClass(combo, QStringLiteral("TcxDBComboBox"), FieldName);
    return combo;
}

} // namespace

void TfrmEditForm::DetailValuesCombo(const QString &FieldName, const QString &Values, bool FixedList)
{
    const QStringList items = Values.split(QLatin1Char(','));
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        return comboEditor(qryMasterEntry_, FieldName, items, FixedList, parent);
    });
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
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        return comboEditor(qryMasterEntry_, FieldName, items, true, parent);
    });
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
    for (QWidget *editor : customEntryEditorsOf(FieldName))
        if (editor->property("className").toString() == QLatin1String("TcxDBCheckComboBox"))
            SetCustomEntryCheckItems(editor, items);
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        return CreateCustomEntryCheckCombo(qryMasterEntry_, FieldName, items, parent);
    });
    shapeDetail(this, FieldName, true, [&](ui::EditorProperties &p) {
        p.kind = ui::EditorKind::CheckCombo;
        p.items = items;
        p.repositoryName = captionCheckComboName();
    });
}

void TfrmEditForm::DetailCheckList(const QString &FieldName, const QString &Values, int ColumnCount)
{
    if (!isCustomEntry())
        return;
    const QStringList items = core::ParseCommaText(Values);
    for (QWidget *editor : customEntryEditorsOf(FieldName))
        if (editor->property("className").toString() == QLatin1String("TcxDBCheckComboBox"))
            SetCustomEntryCheckItems(editor, items);
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        return CreateCustomEntryCheckList(qryMasterEntry_, FieldName, items, ColumnCount, parent);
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
    for (QWidget *editor : customEntryEditorsOf(FieldName))
        if (auto *button = qobject_cast<ui::TButtonEdit *>(editor))
            button->setTag(LookupIndex);
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        auto *edit = new ui::TButtonEdit(parent);
        edit->setRepositoryItem(core::kEditOneButtonLookup);
        edit->setTag(LookupIndex);
        edit->setDataBinding(qryMasterEntry_, FieldName);
        SetCustomEntryEditorClass(edit, QStringLiteral("TcxDBButtonEdit"), FieldName);
        return edit;
    });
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
    replaceCustomEntryTextEditors(FieldName, [&](QWidget *parent) {
        auto *edit = new ui::TButtonEdit(parent);
        edit->setRepositoryItem(m_detailCustomLookup->name);
        edit->setDataBinding(qryMasterEntry_, FieldName);
        SetCustomEntryEditorClass(edit, QStringLiteral("TcxDBButtonEdit"), FieldName);
        return edit;
    });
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
    if (!Lines && !Edit.containerView()) {
        customEntryLookupClick(Edit);
        return;
    }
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

namespace customscreens {

void TfrmEditForm::customEntryLookupClick(ui::TButtonEdit &Edit)
{
    const QString field = Edit.dataField();
    QPointer<ui::TButtonEdit> edit(&Edit);
    raiseValueEvent(QStringLiteral("DetailCustomLookupButtonClick"), Edit.text(), qryMasterEntry_, field);
    if (!edit || !qryMasterEntry_->isActive() || !qryMasterEntry_->findField(field))
        return;
    // What the editor holds now is entered as a typed value is: the script
    // sees it first, and the editor shows the field whatever became of it.
    auto showStored = [this, edit, field] {
        if (!edit)
            return;
        const db::Field *f = qryMasterEntry_->findField(field);
        edit->setText(f ? f->asString() : QString());
        edit->setModified(false);
    };
    QVariant value = edit->text();
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    bool keep = false;
    try {
        keep = VGRowValidate(field, value, false);
    } catch (...) {
        showStored();
        throw;
    }
    if (keep)
        qryMasterEntry_->fieldByName(field).setValue(value);
    showStored();
}

} // namespace customscreens
