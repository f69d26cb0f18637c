#pragma once
// Services of the point of sale that other subsystems call. Until the
// screens behind them are built each opens its placeholder through the
// core's open-routine registry, under the same routine name the actions use.

#include "documents/possessions.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace core {
class PosHost;
}

namespace pos {

// The point of sale as the core and the common routines ask it; the program
// installs it (core::installPosHost).
core::PosHost &posHost();

// The point-of-sale screen: an open one comes to the front; otherwise the
// operator signs in first.
void ShowPOS();
// The images view of a record; the action passes none.
void ShowImageView(const QString &Kind, const QString &Key, int Option1, int Option2);
// The receipt and invoice form names of the stations, as the output
// screens list them.
using documents::GetPOSStationFormNames;

// A keyed action of a till window: its key works anywhere in the window,
// its work runs under the standard error handler, and Button, when given,
// triggers it.
QAction *AddWindowAction(QWidget &Window, const char *Name, const QString &Caption, const QKeySequence &Key,
                         std::function<void()> Work, QAbstractButton *Button = nullptr);

} // namespace pos
