#pragma once
// The calculator editor: a number typed as text, or worked out on the
// calculator pad that its button (F4, Alt+Down) drops down. The pad starts
// from the editor's number and works as a pocket calculator does, each
// operation applied to the running result in the order keyed; "=" (or
// Enter) puts the result into the editor and closes the pad, Escape closes
// it and leaves the editor as it was.
//
// Numbers show and are typed with decimalSeparator (the user's, set by the
// owner; the locale's until then).

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class QLabel;

namespace ui {

// The pad's arithmetic, apart from its buttons.
class CalcEngine {
public:
    // A digit, the decimal point ('.'), an operator ('+', '-', '*', '/'),
    // '=' or one of the keys below.
    void press(QChar key);
    void backspace();
    void clearEntry();
    void clear();
    void negate();
    // Starts from a number, as if it had been keyed.
    void start(double value);
    // The number shown; with '.' for the point, Error for a division by 0.
    QString display() const;
    double value() const;
    bool error() const { return m_error; }

private:
    void apply();
    QString m_entry = QStringLiteral("0");
    double m_result = 0;
    QChar m_operator;
    // The display holds a result: the next digit starts a new number.
    bool m_fresh = true;
    bool m_error = false;
};

class TCalcEdit;

// The dropped-down pad: a display and its keys, driven by mouse or keyboard.
class TCalculatorPad : public QFrame {
    Q_OBJECT
public:
    explicit TCalculatorPad(TCalcEdit *edit);
    QLabel *display() const { return m_display; }
    CalcEngine &engine() { return m_engine; }
    // Presses the key with that caption ("7", "+", "=", "C", "CE", "Back", "+/-").
    void pressKey(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void accept();
    TCalcEdit *m_edit;
    QLabel *m_display = nullptr;
    CalcEngine m_engine;
};

class TCalcEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCalcEdit(QWidget *parent = nullptr);

    QChar decimalSeparator() const { return m_separator; }
    void setDecimalSeparator(QChar separator);

    // The number typed or worked out; ok false (and 0) when the text is blank
    // or no number.
    double value(bool *ok = nullptr) const;
    void setValue(double value);

    // Drops the pad down under the editor, starting from its number.
    void showCalculator();
    // The pad while it is down; null otherwise.
    TCalculatorPad *calculator() const { return m_pad.data(); }
    QAction *calculatorButton() const { return m_button; }

    // A number as the editor shows it.
    QString numberText(double value) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TCalculatorPad;
    void takeResult(double value);
    void updateValidator();
    QChar m_separator;
    QAction *m_button = nullptr;
    QPointer<TCalculatorPad> m_pad;
};

} // namespace ui
