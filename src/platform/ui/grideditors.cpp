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
#include <cmath>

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

QString formatWithMask(double value, const QString &mask)
{
    const QStringList sections = mask.split(QLatin1Char(';'));
    const bool negativeSection = value < 0 && sections.size() > 1 && !sections.at(1).isEmpty();
    const QString section = negativeSection ? sections.at(1) : sections.at(0);
    const double v = negativeSection ? -value : value;
    auto isDigitMark = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (isDigitMark(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return section;
    auto isSeparator = [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(' ') || c == QChar(0x00A0)
            || c == QLatin1Char('\'');
    };
    // The separator just before the first digit mark groups thousands; the
    // last separator inside (or right after) the marks is the decimal one.
    QChar thousands;
    int start = first;
    if (first > 0 && isSeparator(section.at(first - 1))) {
        thousands = section.at(first - 1);
        start = first - 1;
    }
    const QString pattern = section.mid(first, last - first + 1);
    QChar decimal;
    int decimals = 0;
    int end = last + 1;
    const int sep = [&] {
        for (int i = int(pattern.size()) - 1; i >= 0; --i)
            if (!isDigitMark(pattern.at(i)))
                return i;
        return -1;
    }();
    if (sep >= 0) {
        decimal = pattern.at(sep);
        decimals = int(pattern.size()) - sep - 1;
        if (thousands.isNull())
            for (int i = 0; i < sep; ++i)
                if (!isDigitMark(pattern.at(i))) {
                    thousands = pattern.at(i);
                    break;
                }
    } else if (end < section.size() && isSeparator(section.at(end)) && section.at(end) != thousands) {
        decimal = section.at(end); // a separator with no decimals after it
        ++end;
    }
    QString number = QString::number(std::abs(v), 'f', decimals);
    QString whole = number.section(QLatin1Char('.'), 0, 0);
    const QString fraction = number.section(QLatin1Char('.'), 1, 1);
    if (!thousands.isNull())
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, thousands);
    QString text = whole;
    if (decimals > 0)
        text += (decimal.isNull() ? QLatin1Char('.') : decimal) + fraction;
    const QString sign = v < 0 && !negativeSection ? QStringLiteral("-") : QString();
    return section.left(start) + sign + text + section.mid(end);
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
    // Money and numbers with a display mask ("$,0.00;($,0.00)") show by it.
    if (!properties.displayMask.isEmpty()
        && (properties.kind == EditorKind::Currency || properties.kind == EditorKind::Calc)) {
        bool ok = false;
        const double d = value.metaType() == QMetaType::fromType<db::Decimal>() ? (ok = true, value.value<db::Decimal>().toDouble())
                                                                               : value.toDouble(&ok);
        if (ok)
            return formatWithMask(d, properties.displayMask);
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
