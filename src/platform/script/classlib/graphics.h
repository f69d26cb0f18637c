#pragma once
// TFont over QFont, and the colours as TColor numbers (red in the low
// byte, blue in the high one).

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace script::classlib {

// A font of its own, or the live font of a control (its parent widget).
class ScriptFont : public QObject {
    Q_OBJECT
public:
    ScriptFont() = default;
    explicit ScriptFont(QWidget *control);

    QFont get() const;
    void put(const QFont &f);
    qint64 color() const;
    void setColor(qint64 c);

private:
    QPointer<QWidget> m_control;
    bool m_live = false;
    QFont m_font;
    qint64 m_color = 0;  // clBlack
};

// The live font of a control, made once.
ScriptFont *controlFont(QWidget *control);

// A TColor number and a QColor; clNone (536870911) and other system
// colours give an invalid QColor.
QColor colorFromTColor(qint64 color);
qint64 tcolorFromColor(const QColor &color);

} // namespace script::classlib
