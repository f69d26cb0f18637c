#include "crm/partyfields.h"

#include <QLineEdit>

namespace crm {

void StripQuotesAsTyped(QLineEdit *Edit)
{
    if (!Edit)
        return;
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &text) {
        QString plain = text;
        plain.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (plain == text)
            return;
        const int removedBefore = int(text.left(Edit->cursorPosition()).count(QLatin1Char('\''))
                                      + text.left(Edit->cursorPosition()).count(QLatin1Char('"')));
        const int pos = Edit->cursorPosition() - removedBefore;
        Edit->setText(plain);
        Edit->setCursorPosition(pos);
        // setText is not an edit: the bound field takes the text as typing would.
        emit Edit->textEdited(plain);
    });
}

} // namespace crm
