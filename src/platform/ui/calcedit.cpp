/*
 * Evaluates keyed arithmetic strictly left to right and connects it to a line editor through a
 * popup pad. CalcEngine holds the entry as text with '.' for the point, together with the running
 * result and the waiting operator. The pad turns clicks and key events into captions, feeds them
 * to the engine and redraws its display. On '=' it closes and hands the number to the editor,
 * which writes it with its own separator. Only the pad and the editor know that separator; the
 * engine never sees it.
 */
#include "calcedit.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace ui {

namespace {

// Fifteen significant digits: what a double keeps exactly.
constexpr int kDigits = 15;

// Rounding to 15 digits hides binary residue: 0.1 + 0.2 comes out as 0.3. From 1e15 up the 'g'
// format switches to an exponent, as in 1e+15.
QString plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', kDigits);
}

int digitCount(const QString &entry)
{
    int digits = 0;
    for (const QChar c : entry)
        digits += c.isDigit() ? 1 : 0;
    return digits;
}

QIcon calculatorIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(2, 1, 11, 13);
    painter.fillRect(4, 3, 8, 3, Qt::black);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            painter.fillRect(4 + col * 3, 8 + row * 3, 2, 2, Qt::black);
    return QIcon(p);
}

} // namespace

// ------------------------------------------------------------ CalcEngine

void CalcEngine::press(QChar key)
{
    // A key pressed after an error starts over, so the failed result can't enter the next sum.
    if (m_error)
        clear();
    if (key.isDigit()) {
        if (m_fresh) {
            m_entry = key;
            m_fresh = false;
        } else if (digitCount(m_entry) < kDigits) {
            // A lone zero is replaced, not extended, so 0 then 7 gives 7. The form -0 is reached
            // by deleting from a negative fraction: -0.5 loses two characters, and 7 then gives
            // -7.
            if (m_entry == QLatin1String("0"))
                m_entry = key;
            else if (m_entry == QLatin1String("-0"))
                m_entry = QLatin1Char('-') + key;
            else
                m_entry += key;
        }
        return;
    }
    if (key == QLatin1Char('.')) {
        if (m_fresh) {
            m_entry = QStringLiteral("0.");
            m_fresh = false;
        } else if (!m_entry.contains(QLatin1Char('.'))) {
            m_entry += key;
        }
        return;
    }
    // An operator first settles the one before it, so there is no precedence: 2 + 3 * 4 = runs as
    // 2, then 5, then 20. With no operator waiting, apply() runs even on a fresh display, which
    // takes a started number or an earlier result as the left operand.
    if (key == QLatin1Char('+') || key == QLatin1Char('-') || key == QLatin1Char('*') || key == QLatin1Char('/')) {
        // Two operators in a row: the second one counts.
        if (!m_fresh || m_operator.isNull())
            apply();
        if (!m_error)
            m_operator = key;
        m_fresh = true;
        return;
    }
    if (key == QLatin1Char('=')) {
        // The entry is the right operand even if nothing was keyed after the operator: 5 + = gives
        // 10.
        apply();
        m_operator = QChar();
        m_fresh = true;
    }
}

// Folds the entry into the running result with the waiting operator; with none waiting the entry
// becomes the result. Division by zero and overflow past a double's range both set the error,
// which also drops the result and operator so that nothing of the failed sum remains.
void CalcEngine::apply()
{
    const double operand = m_entry.toDouble();
    if (m_operator.isNull())
        m_result = operand;
    else if (m_operator == QLatin1Char('+'))
        m_result += operand;
    else if (m_operator == QLatin1Char('-'))
        m_result -= operand;
    else if (m_operator == QLatin1Char('*'))
        m_result *= operand;
    else if (operand == 0)
        m_error = true;
    else
        m_result /= operand;
    if (!std::isfinite(m_result))
        m_error = true;
    if (m_error) {
        m_result = 0;
        m_operator = QChar();
    }
    m_entry = plainNumber(m_result);
}

void CalcEngine::backspace()
{
    // A result can't be shortened, only a number being keyed; -5 loses its digit and goes to 0,
    // not to a bare minus.
    if (m_error || m_fresh)
        return;
    m_entry.chop(1);
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

void CalcEngine::clearEntry()
{
    if (m_error) {
        clear();
        return;
    }
    m_entry = QStringLiteral("0");
    // The zero counts as keyed while the sum so far is kept: 8 + 3 CE 4 = gives 12.
    m_fresh = false;
}

void CalcEngine::clear()
{
    m_entry = QStringLiteral("0");
    m_result = 0;
    m_operator = QChar();
    m_fresh = true;
    m_error = false;
}

// After 5 + the display still holds 5, so negating makes -5 the right operand and = gives 0.
void CalcEngine::negate()
{
    if (m_error || m_entry.toDouble() == 0)
        return;
    if (m_entry.startsWith(QLatin1Char('-')))
        m_entry.remove(0, 1);
    else
        m_entry.prepend(QLatin1Char('-'));
    // The negated number is the one keyed now.
    m_fresh = false;
}

void CalcEngine::start(double value)
{
    clear();
    m_entry = plainNumber(value);
}

QString CalcEngine::display() const
{
    return m_error ? QStringLiteral("Error") : m_entry;
}

double CalcEngine::value() const
{
    return m_error ? 0 : m_entry.toDouble();
}

// ------------------------------------------------------------ the pad

TCalculatorPad::TCalculatorPad(TCalcEdit *edit) : QFrame(edit, Qt::Popup), m_edit(edit)
{
    setObjectName(QStringLiteral("CalculatorPad"));
    // Closing deletes the pad, and the editor's guarded pointer to it then turns null, which lets
    // the next one open.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);

    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("CalculatorDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(24);

    static const char *const keys[5][4] = {{"Back", "CE", "C", "/"},
                                           {"7", "8", "9", "*"},
                                           {"4", "5", "6", "-"},
                                           {"1", "2", "3", "+"},
                                           {"0", "+/-", ".", "="}};
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QString caption = QString::fromLatin1(keys[row][col]);
            auto *button = new QToolButton(this);
            button->setObjectName(QStringLiteral("CalcKey") + caption);
            button->setText(caption == QLatin1String(".") ? QString(edit->decimalSeparator()) : caption);
            // The keys never take focus, so after a click the keyboard still goes to the pad.
            button->setFocusPolicy(Qt::NoFocus);
            button->setMinimumSize(32, 24);
            connect(button, &QToolButton::clicked, this, [this, caption] { pressKey(caption); });
            grid->addWidget(button, row, col);
        }
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_display);
    layout->addLayout(grid);

    bool ok = false;
    const double start = edit->value(&ok);
    m_engine.start(ok ? start : 0);
    refresh();
}

void TCalculatorPad::pressKey(const QString &caption)
{
    if (caption == QLatin1String("="))
        return accept();
    if (caption == QLatin1String("Back"))
        m_engine.backspace();
    else if (caption == QLatin1String("CE"))
        m_engine.clearEntry();
    else if (caption == QLatin1String("C"))
        m_engine.clear();
    else if (caption == QLatin1String("+/-"))
        m_engine.negate();
    else if (caption.size() == 1)
        m_engine.press(caption.at(0));
    refresh();
}

void TCalculatorPad::refresh()
{
    QString shown = m_engine.display();
    if (!m_engine.error())
        shown.replace(QLatin1Char('.'), m_edit->decimalSeparator());
    m_display->setText(shown);
}

void TCalculatorPad::accept()
{
    m_engine.press(QLatin1Char('='));
    if (m_engine.error()) {
        refresh();
        return; // the pad stays for the user to clear
    }
    const double result = m_engine.value();
    // close() may run other handlers and schedules this pad's deletion, so the result is copied
    // out first and the editor is watched in case it goes away meanwhile.
    QPointer<TCalcEdit> edit(m_edit);
    close();
    if (edit)
        edit->takeResult(result);
}

void TCalculatorPad::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        pressKey(QStringLiteral("Back"));
        return;
    case Qt::Key_Delete:
        pressKey(QStringLiteral("CE"));
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        QChar c = text.at(0);
        if (c == m_edit->decimalSeparator() || c == QLatin1Char('.') || c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (c.isDigit() || QStringLiteral(".+-*/=").contains(c)) {
            pressKey(QString(c));
            return;
        }
        if (c.toUpper() == QLatin1Char('C')) {
            pressKey(QStringLiteral("C"));
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

// ------------------------------------------------------------ the editor

TCalcEdit::TCalcEdit(QWidget *parent) : QLineEdit(parent), m_separator(QLocale().decimalPoint().at(0))
{
    m_button = addAction(calculatorIcon(), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("calculatorButton"));
    m_button->setToolTip(QStringLiteral("Calculator"));
    connect(m_button, &QAction::triggered, this, &TCalcEdit::showCalculator);
    updateValidator();
}

void TCalcEdit::setDecimalSeparator(QChar separator)
{
    if (separator.isNull() || separator == m_separator)
        return;
    // The number is read under the old separator before the switch, then written under the new
    // one: 1,5 becomes 1.5. Text that is no number stays as it is.
    bool ok = false;
    const double current = value(&ok);
    m_separator = separator;
    updateValidator();
    if (ok)
        setText(numberText(current));
}

void TCalcEdit::updateValidator()
{
    // Escaped because a bare '.' in the pattern would match any character. Unfinished text such as
    // - or 5. passes too; value() decides whether it is a number.
    const QString point = QRegularExpression::escape(QString(m_separator));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d*(") + point + QStringLiteral("\\d*)?$")), this));
}

double TCalcEdit::value(bool *ok) const
{
    QString t = text().trimmed();
    t.replace(m_separator, QLatin1Char('.'));
    bool read = false;
    const double v = t.toDouble(&read);
    if (ok)
        *ok = read;
    return read ? v : 0;
}

void TCalcEdit::setValue(double value)
{
    setText(numberText(value));
}

QString TCalcEdit::numberText(double value) const
{
    QString t = plainNumber(value);
    t.replace(QLatin1Char('.'), m_separator);
    return t;
}

void TCalcEdit::showCalculator()
{
    if (m_pad || isReadOnly())
        return;
    auto *pad = new TCalculatorPad(this);
    m_pad = pad;
    pad->adjustSize();
    pad->move(mapToGlobal(QPoint(0, height())));
    pad->show();
    pad->setFocus(Qt::PopupFocusReason);
}

void TCalcEdit::takeResult(double value)
{
    // setText() clears the modified flag, so the flag is set after it to make the result count as
    // a user's edit.
    setText(numberText(value));
    setModified(true);
    setFocus(Qt::PopupFocusReason);
}

void TCalcEdit::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    // F4 counts only without modifiers, which leaves Alt+F4 to the base class.
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalculator();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
