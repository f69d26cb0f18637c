#include "setup/setupscreens.h"

#include "core/screenregistry.h"
#include "setup/setupservices.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/users/frmeditusers.h"

#include "platform/ui/actions.h"

#include <QEventLoop>
#include <QPushButton>
#include <QPointer>
#include <QWidget>

namespace setup {

QPushButton *ActionButton(QWidget *Parent, const QString &Name, ui::TAction *Action)
{
    auto *b = new QPushButton(Action->text(), Parent);
    b->setObjectName(Name);
    QObject::connect(b, &QPushButton::clicked, Action, [Action] { Action->execute(); });
    QObject::connect(Action, &QAction::changed, b, [b, Action] {
        b->setEnabled(Action->isEnabled());
        b->setVisible(Action->isVisible());
    });
    return b;
}

void RunScreenModally(QWidget *Form)
{
    if (!Form)
        return;
    QPointer<QWidget> form(Form);
    QEventLoop loop;
    QObject::connect(Form, &QObject::destroyed, &loop, &QEventLoop::quit);
    Form->setWindowModality(Qt::ApplicationModal);
    Form->show();
    Form->raise();
    Form->activateWindow();
    // The screen frees itself when it closes; a screen hidden without
    // closing is closed here so that the caller is not held for ever.
    while (form) {
        loop.exec();
        if (form && !form->isVisible())
            form->close();
    }
}

void RegisterSetupScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowTypesEditor"), [](const QVariantList &args) {
        ShowTypesEditor(args.value(0).toInt(), args.value(1).toBool(), args.value(2).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowEditUsers"), [](const QVariantList &) {
        ShowEditUsers();
        return QVariant();
    });
}

} // namespace setup
