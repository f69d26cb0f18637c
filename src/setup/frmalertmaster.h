#pragma once
// "System Alerts": the alerts the system raises, as supplied with it. Each
// is switched on or off here, given its severity, its tolerance where it
// has one, the users it is assigned to and whether it is shown or
// e-mailed. Alerts are neither added nor deleted here (their keys stay).

#include "platform/ui/screenform.h"

namespace setup {

class TfrmAlertMaster : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmAlertMaster(QWidget *parent = nullptr);

    // The user names "Assigned To" offers, in the database's order.
    QStringList AssignableUsers;

protected:
    void acAddExecute() override {}
    void acDeleteExecute() override {}
};

// The user names an assignment text holds: names joined by ";", or the
// older entries of the length of the name, ":" and the name.
QStringList AssignedUserNames(const QString &AssignList);

// Opens the screen without blocking the others, or brings the open one to
// the front.
void ShowAlertMaster();

} // namespace setup
