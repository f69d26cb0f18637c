#pragma once
// Records the caption of every wait message shown while it lives.
#include "core/progress.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>

namespace scripttest {

class WaitMessageWatch : public QObject {
public:
    WaitMessageWatch() { qApp->installEventFilter(this); }
    ~WaitMessageWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmWorking"))
            shown << core::currentWaitMessage();
        return false;
    }
};

} // namespace scripttest
