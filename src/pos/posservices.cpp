/*
 * Gives till windows one way to wire a key, a button and their work together, and passes other
 * requests on to the core's open routines or the documents' station host.
 */
#include "pos/posservices.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include "core/providers.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/possessions.h"

namespace pos {

QAction *AddWindowAction(QWidget &Window, const char *Name, const QString &Caption, const QKeySequence &Key,
                         std::function<void()> Work, QAbstractButton *Button)
{
    auto *a = new QAction(Caption, &Window);
    a->setObjectName(QLatin1String(Name));
    if (!Key.isEmpty())
        a->setShortcut(Key);
    a->setShortcutContext(Qt::WindowShortcut);
    Window.addAction(a);
    // Window is the connection's context, so the work is not called once the window is gone. The
    // button triggers the action, so it shares this error handling.
    QObject::connect(a, &QAction::triggered, &Window, [Work = std::move(Work)] { core::RunHandler(Work); });
    if (Button)
        QObject::connect(Button, &QAbstractButton::clicked, a, &QAction::trigger);
    return a;
}

void ShowImageView(const QString &Kind, const QString &Key, int Option1, int Option2)
{
    core::CallOpenRoutine(QStringLiteral("ShowImageView"), {Kind, Key, Option1, Option2});
}

core::PosHost &posHost()
{
    return documents::posStationsHost();
}

} // namespace pos
