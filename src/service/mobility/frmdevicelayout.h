#pragma once
// "Device Layout": the home screen of an employee's mobile device, ten
// buttons on two columns and five rows, switched on and off and moved.

#include <QString>

class QWidget;

namespace service {

// Shows the dialog over Layout (the stored layout text, maybe empty); the new
// layout text on "Save", "" on "Cancel" or when it is closed.
QString ShowDeviceLayout(const QString &Layout, QWidget *Parent = nullptr);

} // namespace service
