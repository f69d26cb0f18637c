#include "customscreens/editview/customentry.h"

#include "common/columnproperties.h"
#include "common/hyperlinks.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/layoutcontrol.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>

namespace customscreens {

namespace {

const char *const kClassName = "className";
const char *const kDataField = "dataField";

// A link shown as text that opens on a single click, as the grids'
// hyperlink cells do.
class HyperlinkEditor : public QLabel {
public:
    HyperlinkEditor(db::DataSet *DataSet, const QString &FieldName, QWidget *Parent)
        : QLabel(Parent), m_link(this, [this] { showField(); })
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setStyleSheet(QStringLiteral("color: palette(link);"));
        m_link.setDataBinding(DataSet, FieldName);
        showField();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        const db::Field *field = m_link.field();
        if (!field || field->isNull())
            return;
        const QVariant value = field->value();
        const QString name = m_link.dataField();
        core::RunHandler([&] { common::StartHyperlink(name, value); });
    }

private:
    void showField()
    {
        const db::Field *field = m_link.field();
        setText(field ? field->asString() : QString());
    }
    ui::TFieldDataLink m_link;
};

// The ticks of the layout's check combo and check list, kept in their
// field as comma text.
class TickedField {
public:
    TickedField(QWidget *Control, db::DataSet *DataSet, const QString &FieldName,
                std::function<void(const QList<bool> &)> Show)
        : m_link(new ui::TFieldDataLink(Control, [this] { showField(); })), m_show(std::move(Show))
    {
        m_link->setDataBinding(DataSet, FieldName);
    }
    // The ticks of the field's value: those it names, the others clear.
    void showField()
    {
        const db::Field *field = m_link->field();
        QList<bool> ticks(captions.size(), false);
        if (field)
            CheckComboStatesFromValue(field->value(), captions, ticks);
        m_showing = true;
        m_show(ticks);
        m_showing = false;
    }
    void ticksChanged(const QList<bool> &Ticks)
    {
        if (m_showing)
            return;
        const QVariant value = CheckComboValueFromStates(captions, Ticks);
        if (!m_link->write(value.isValid() ? value : QVariant(QString())))
            showField();
    }
    QStringList captions;

private:
    ui::TFieldDataLink *m_link;
    std::function<void(const QList<bool> &)> m_show;
    bool m_showing = false;
};

class CustomEntryCheckCombo : public ui::TCheckComboBox {
public:
    CustomEntryCheckCombo(db::DataSet *DataSet, const QString &FieldName, QWidget *Parent)
        : ui::TCheckComboBox(Parent), m_ticks(this, DataSet, FieldName, [this](const QList<bool> &Ticks) {
              for (int i = 0; i < Ticks.size(); ++i)
                  setItemChecked(i, Ticks.at(i));
          })
    {
        delimiter = QStringLiteral(",");
        connect(this, &ui::TCheckComboBox::checkedChanged, this, [this] { m_ticks.ticksChanged(states()); });
    }
    void setItems(const QStringList &Items)
    {
        m_ticks.captions = Items;
        setCheckItems(Items);
        m_ticks.showField();
    }
    QStringList captions() const { return m_ticks.captions; }
    QList<bool> states() const
    {
        QList<bool> ticks;
        for (int i = 0; i < count(); ++i)
            ticks << isItemChecked(i);
        return ticks;
    }

private:
    TickedField m_ticks;
};

class CustomEntryCheckList : public QWidget {
public:
    CustomEntryCheckList(db::DataSet *DataSet, const QString &FieldName, int ColumnCount, QWidget *Parent)
        : QWidget(Parent), m_columns(qMax(1, ColumnCount)),
          m_ticks(this, DataSet, FieldName, [this](const QList<bool> &Ticks) {
              for (int i = 0; i < m_boxes.size(); ++i)
                  m_boxes.at(i)->setChecked(Ticks.value(i));
          })
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(2, 2, 2, 2);
    }
    void setItems(const QStringList &Items)
    {
        qDeleteAll(m_boxes);
        m_boxes.clear();
        m_ticks.captions = Items;
        const int rows = int((Items.size() + m_columns - 1) / m_columns);
        for (int i = 0; i < Items.size(); ++i) {
            auto *box = new QCheckBox(Items.at(i), this);
            m_grid->addWidget(box, i % qMax(1, rows), i / qMax(1, rows));
            connect(box, &QCheckBox::toggled, this, [this] { m_ticks.ticksChanged(states()); });
            m_boxes << box;
        }
        m_ticks.showField();
    }
    QStringList captions() const { return m_ticks.captions; }
    QList<bool> states() const
    {
        QList<bool> ticks;
        for (const QCheckBox *box : m_boxes)
            ticks << box->isChecked();
        return ticks;
    }
    void setItemChecked(int Index, bool Checked)
    {
        if (QCheckBox *box = m_boxes.value(Index))
            box->setChecked(Checked);
    }

private:
    int m_columns;
    QGridLayout *m_grid = nullptr;
    QList<QCheckBox *> m_boxes;
    TickedField m_ticks;
};

template <class Editor>
Editor *bound(Editor *editor, db::DataSet *DataSet, const QString &FieldName)
{
    editor->setDataBinding(DataSet, FieldName);
    return editor;
}

} // namespace

const QStringList &customEntryEditorClasses()
{
    static const QStringList classes{
        QStringLiteral("TcxDBTextEdit"),      QStringLiteral("TcxDBCheckBox"),      QStringLiteral("TcxDBDateEdit"),
        QStringLiteral("TcxDBCurrencyEdit"),  QStringLiteral("TcxDBCalcEdit"),      QStringLiteral("TcxDBTimeEdit"),
        QStringLiteral("TcxDBImage"),         QStringLiteral("TcxDBColorComboBox"), QStringLiteral("TcxDBMemo"),
        QStringLiteral("TcxDBComboBox"),      QStringLiteral("TcxDBButtonEdit"),    QStringLiteral("TcxDBCheckComboBox")};
    return classes;
}

bool IsCustomEntryEditorClass(const QString &ClassName)
{
    return customEntryEditorClasses().contains(ClassName, Qt::CaseInsensitive);
}

QString GetEditorDataField(const QWidget *Editor)
{
    if (!Editor || !IsCustomEntryEditorClass(Editor->property(kClassName).toString()))
        return QString();
    return Editor->property(kDataField).toString();
}

QWidget *CreateCustomEntryEditor(const db::FieldDef &Def, db::DataSet *DataSet, QWidget *Parent)
{
    const ui::EditorKind kind = EditViewEditorKind(Def);
    QWidget *editor = nullptr;
    QString className;
    switch (kind) {
    case ui::EditorKind::CheckBox: {
        auto *box = bound(new ui::TDBCheckBox(QString(), Parent), DataSet, Def.name);
        box->setAttribute(Qt::WA_TranslucentBackground);
        editor = box;
        className = QStringLiteral("TcxDBCheckBox");
        break;
    }
    case ui::EditorKind::Date:
    case ui::EditorKind::DateTime:
    {
        auto *date = bound(new ui::TDBDateEdit(Parent), DataSet, Def.name);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        editor = date;
        className = QStringLiteral("TcxDBDateEdit");
    }
        break;
    case ui::EditorKind::Time:
        editor = bound(new ui::TDBTimeEdit(Parent), DataSet, Def.name);
        className = QStringLiteral("TcxDBTimeEdit");
        break;
    case ui::EditorKind::Image:
        editor = bound(new ui::TDBImage(Parent), DataSet, Def.name);
        className = QStringLiteral("TcxDBImage");
        break;
    case ui::EditorKind::Memo:
        editor = bound(new ui::TDBMemo(Parent), DataSet, Def.name);
        className = QStringLiteral("TcxDBMemo");
        break;
    case ui::EditorKind::Hyperlink:
        editor = new HyperlinkEditor(DataSet, Def.name, Parent);
        className = QStringLiteral("TcxDBHyperLinkEdit");
        break;
    case ui::EditorKind::Combo: {
        auto *combo = bound(new ui::TDBComboBox(Parent), DataSet, Def.name);
        editor = combo;
        className = QStringLiteral("TcxDBComboBox");
        break;
    }
    default: {
        auto *edit = bound(new ui::TDBEdit(Parent), DataSet, Def.name);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        editor = edit;
        className = kind == ui::EditorKind::Currency      ? QStringLiteral("TcxDBCurrencyEdit")
                    : kind == ui::EditorKind::Calc        ? QStringLiteral("TcxDBCalcEdit")
                    : kind == ui::EditorKind::ColorCombo  ? QStringLiteral("TcxDBColorComboBox")
                    : kind == ui::EditorKind::ButtonLookup ? QStringLiteral("TcxDBButtonEdit")
                                                           : QStringLiteral("TcxDBTextEdit");
        break;
    }
    }
    editor->setProperty(kClassName, className);
    editor->setProperty(kDataField, Def.name);
    return editor;
}

void SetCustomEntryEditorClass(QWidget *Editor, const QString &ClassName, const QString &FieldName)
{
    Editor->setProperty(kClassName, ClassName);
    Editor->setProperty(kDataField, FieldName);
}

QString CustomEntryEditorField(const QWidget *Editor)
{
    return Editor ? Editor->property(kDataField).toString() : QString();
}

QWidget *CreateCustomEntryCheckCombo(db::DataSet *DataSet, const QString &FieldName, const QStringList &Items,
                                     QWidget *Parent)
{
    auto *combo = new CustomEntryCheckCombo(DataSet, FieldName, Parent);
    combo->setItems(Items);
    SetCustomEntryEditorClass(combo, QStringLiteral("TcxDBCheckComboBox"), FieldName);
    return combo;
}

QWidget *CreateCustomEntryCheckList(db::DataSet *DataSet, const QString &FieldName, const QStringList &Items,
                                    int ColumnCount, QWidget *Parent)
{
    auto *list = new CustomEntryCheckList(DataSet, FieldName, ColumnCount, Parent);
    list->setItems(Items);
    SetCustomEntryEditorClass(list, QStringLiteral("TcxDBCheckListBox"), FieldName);
    return list;
}

bool SetCustomEntryCheckItems(QWidget *Editor, const QStringList &Items)
{
    if (auto *combo = dynamic_cast<CustomEntryCheckCombo *>(Editor)) {
        combo->setItems(Items);
        return true;
    }
    if (auto *list = dynamic_cast<CustomEntryCheckList *>(Editor)) {
        list->setItems(Items);
        return true;
    }
    return false;
}

QStringList CustomEntryCheckCaptions(const QWidget *Editor)
{
    if (auto *combo = dynamic_cast<const CustomEntryCheckCombo *>(Editor))
        return combo->captions();
    if (auto *list = dynamic_cast<const CustomEntryCheckList *>(Editor))
        return list->captions();
    return {};
}

QList<bool> CustomEntryCheckStates(const QWidget *Editor)
{
    if (auto *combo = dynamic_cast<const CustomEntryCheckCombo *>(Editor))
        return combo->states();
    if (auto *list = dynamic_cast<const CustomEntryCheckList *>(Editor))
        return list->states();
    return {};
}

void SetCustomEntryItemChecked(QWidget *Editor, int Index, bool Checked)
{
    if (auto *combo = dynamic_cast<CustomEntryCheckCombo *>(Editor))
        combo->setItemChecked(Index, Checked);
    else if (auto *list = dynamic_cast<CustomEntryCheckList *>(Editor))
        list->setItemChecked(Index, Checked);
}

ui::EditorKind EditViewEditorKind(const db::FieldDef &Def)
{
    ui::EditorKind kind = common::GetColumnPropertiesClass(Def.type, Def.name, Def.domain).kind;
    if (IsCurrencyDomain(Def.domain))
        kind = ui::EditorKind::Currency;
    return kind;
}

bool IsCurrencyDomain(const QString &Domain)
{
    static const QStringList domains{QStringLiteral("CURRENCY_2DEC"), QStringLiteral("CURRENCY_4DEC"),
                                     QStringLiteral("LOCALCURRENCY_2DEC"), QStringLiteral("LOCALCURRENCY_4DEC")};
    return domains.contains(Domain.trimmed(), Qt::CaseInsensitive);
}

QVariant CheckComboValueFromStates(const QStringList &Captions, const QList<bool> &Ticked)
{
    if (Captions.isEmpty())
        return QVariant();
    QString value;
    for (int i = 0; i < Captions.size(); ++i) {
        if (!Ticked.value(i))
            continue;
        const QString &caption = Captions.at(i);
        if (caption.contains(QLatin1Char(' ')))
            value += QLatin1Char('"') + caption + QStringLiteral("\",");
        else
            value += caption + QLatin1Char(',');
    }
    value.chop(1);
    return value;
}

void CheckComboStatesFromValue(const QVariant &Value, const QStringList &Captions, QList<bool> &Ticked)
{
    if (Value.isNull() || !Value.isValid() || Captions.isEmpty())
        return;
    while (Ticked.size() < Captions.size())
        Ticked.append(false);
    for (const QString &entry : core::ParseCommaText(db::variantText(Value))) {
        const qsizetype at = Captions.indexOf(entry);
        if (at >= 0)
            Ticked[at] = true;
    }
}

namespace {

void removeEmptyItemsOf(ui::TLayoutControl *Layout, ui::TLayoutGroup *Group)
{
    for (int i = Group->count() - 1; i >= 0; --i) {
        ui::TLayoutElement *element = Group->element(i);
        if (!element)
            continue;
        if (element->kind() == ui::TLayoutElement::Kind::Group)
            removeEmptyItemsOf(Layout, static_cast<ui::TLayoutGroup *>(element));
        else if (element->kind() == ui::TLayoutElement::Kind::Item
                 && !static_cast<ui::TLayoutItem *>(element)->control())
            Layout->removeElement(element);
    }
}

} // namespace

void RemoveEmptyLayoutItems(ui::TLayoutControl *Layout)
{
    if (!Layout)
        return;
    try {
        removeEmptyItemsOf(Layout, Layout->root());
    } catch (const std::exception &) {
        // A layout that cannot be walked keeps what it has.
    }
}

} // namespace customscreens
