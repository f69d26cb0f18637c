#pragma once
// TFont over QFont, and the colours as TColor numbers (red in the low
// byte, blue in the high one).

#include <QColor>
#include <QFont>
#include <QObject>

namespace script::classlib {

class ScriptFont : public QObject {
    Q_OBJECT
public:
    QFont font;
    qint64 color = 0;  // clBlack
};

// A TColor number and a QColor; clNone (536870911) and other system
// colours give an invalid QColor.
QColor colorFromTColor(qint64 color);
qint64 tcolorFromColor(const QColor &color);

} // namespace script::classlib
