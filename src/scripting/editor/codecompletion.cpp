#include "scripting/editor/codecompletion.h"

#include "platform/script/library.h"
#include "platform/ui/codeeditor.h"

#include <QListWidget>

namespace scripting {

QString FindNameType(const QStringList &Lines, int CaretLine, const QString &Name)
{
    Q_UNUSED(Lines);
    Q_UNUSED(CaretLine);
    Q_UNUSED(Name);
    return QString();
}

QList<CompletionEntry> CompletionEntries(const script::Registry &Library, const QStringList &Lines, int CaretLine,
                                         const QString &Identifier)
{
    Q_UNUSED(Library);
    Q_UNUSED(Lines);
    Q_UNUSED(CaretLine);
    Q_UNUSED(Identifier);
    return {};
}

bool CodeCompletionDisabled()
{
    return false;
}

TCodeCompletion::TCodeCompletion(ui::TCodeEditor *Memo) : QObject(Memo), m_memo(Memo)
{
    m_popup = new QListWidget(Memo);
    m_popup->hide();
}

TCodeCompletion::~TCodeCompletion() = default;

bool TCodeCompletion::showForCaret()
{
    return false;
}

bool TCodeCompletion::isListShown() const
{
    return m_popup->isVisible();
}

QStringList TCodeCompletion::shownTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_popup->count(); ++i)
        texts << m_popup->item(i)->text();
    return texts;
}

bool TCodeCompletion::eventFilter(QObject *Watched, QEvent *Event)
{
    return QObject::eventFilter(Watched, Event);
}

void TCodeCompletion::insertChosen() {}

void TCodeCompletion::closeList()
{
    m_popup->hide();
}

TCodeCompletion *AttachCodeCompletion(ui::TCodeEditor *Memo)
{
    if (CodeCompletionDisabled())
        return nullptr;
    return new TCodeCompletion(Memo);
}

} // namespace scripting
