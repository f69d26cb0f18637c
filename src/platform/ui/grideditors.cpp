#include "platform/ui/grideditors.h"

#include "platform/db/decimal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QStyle>
#include <QTimeEdit>

namespace ui {

TButtonEdit::TButtonEdit(QWidget *parent, int buttons) : QLineEdit(parent)
{
    for (int i = 0; i < qMax(1, buttons); ++i) {
        QAction *button = addAction(style()->standardIcon(i == 0 ? QStyle::SP_FileDialogContentsView
                                                                 : QStyle::SP_FileDialogNewFolder),
                                    QLineEdit::TrailingPosition);
        connect(button, &QAction::triggered, this, [this, i] { emit buttonClicked(i); });
        m_buttons << button;
    }
}

void TButtonEdit::clickButton(int index)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons.at(index)->trigger();
}

void TButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (pressF3 && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        clickButton(0);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

namespace {

EditorProperties propertiesOf(const QModelIndex &index)
{
    return index.data(EditorPropertiesRole).value<EditorProperties>();
}

QIcon swatch(const QColor &colour)
{
    QPixmap p(16, 12);
    p.fill(colour);
    return QIcon(p);
}

} // namespace

int colourToStoredValue(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor storedValueToColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString storedColourName(int value)
{
    const QColor colour = storedValueToColour(value);
    for (const QString &name : QColor::colorNames())
        if (QColor(name) == colour)
            return name;
    return colour.name();
}

QWidget *TGridEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const EditorProperties p = propertiesOf(index);
    switch (p.kind) {
    case EditorKind::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(!p.dropDownListOnly);
        combo->addItems(p.items);
        return combo;
    }
    case EditorKind::Date: {
        auto *edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    case EditorKind::DateTime: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    case EditorKind::Time:
        return new QTimeEdit(parent);
    case EditorKind::ButtonLookup: {
        auto *edit = new TButtonEdit(parent);
        const QPersistentModelIndex at(index);
        connect(edit, &TButtonEdit::buttonClicked, this, [this, at](int button) { emit lookupRequested(at, button); });
        return edit;
    }
    case EditorKind::ColorCombo: {
        auto *combo = new QComboBox(parent);
        for (const QString &name : QColor::colorNames())
            combo->addItem(swatch(QColor(name)), name, colourToStoredValue(QColor(name)));
        return combo;
    }
    case EditorKind::CheckBox:
        return nullptr; // toggled in place through the check state
    default: {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && p.password)
            edit->setEchoMode(QLineEdit::Password);
        return editor;
    }
    }
}

void TGridEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (propertiesOf(index).kind == EditorKind::ColorCombo) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            bool ok = false;
            const int stored = value.toInt(&ok);
            combo->setCurrentIndex(ok ? combo->findData(stored) : -1);
            return;
        }
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int at = combo->findText(value.toString());
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        return;
    }
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        if (value.metaType().id() == QMetaType::QDate)
            edit->setDate(value.toDate());
        else if (value.metaType().id() == QMetaType::QTime)
            edit->setTime(value.toTime());
        else if (value.isValid())
            edit->setDateTime(value.toDateTime());
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(value.canConvert<db::Decimal>() && value.metaType() == QMetaType::fromType<db::Decimal>()
                          ? value.value<db::Decimal>().toString()
                          : value.toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (propertiesOf(index).kind == EditorKind::ColorCombo) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        model->setData(index, edit->date(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        model->setData(index, edit->time(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        model->setData(index, edit->dateTime(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QString displayText(const QVariant &value, const EditorProperties &properties, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (properties.password)
        return QString(value.toString().size(), QChar(0x25CF));
    if (properties.kind == EditorKind::ColorCombo) {
        bool ok = false;
        const int stored = value.toInt(&ok);
        if (ok)
            return storedColourName(stored);
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return displayFormat.isEmpty() ? value.toDate().toString(Qt::ISODate) : value.toDate().toString(displayFormat);
    case QMetaType::QTime:
        return displayFormat.isEmpty() ? value.toTime().toString(Qt::ISODate) : value.toTime().toString(displayFormat);
    case QMetaType::QDateTime:
        return displayFormat.isEmpty() ? value.toDateTime().toString(Qt::ISODate)
                                       : value.toDateTime().toString(displayFormat);
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<db::Decimal>()) {
        if (properties.decimals >= 0)
            return QString::number(value.value<db::Decimal>().toDouble(), 'f', properties.decimals);
        return value.value<db::Decimal>().toString();
    }
    if ((properties.kind == EditorKind::Currency || properties.kind == EditorKind::Calc) && properties.decimals >= 0
        && (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float))
        return QString::number(value.toDouble(), 'f', properties.decimals);
    return value.toString();
}

} // namespace ui
