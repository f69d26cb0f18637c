#pragma once
// A telephone call waiting for this workstation: taken from INCOMINGCALLS,
// matched with the contacts, and handed to the call centre.

#include <QString>
#include <QVariantMap>
#include <functional>

namespace core {

// The characters "0" to "9" of the text, in order.
QString KeepDigits(const QString &Text);
// This workstation's oldest waiting call: its CALLERID, trimmed, and the row
// is deleted; empty when none waits.
void TakeIncomingCall(QString &CallerID);
// The caller among the contacts: one match asks whether to create a call,
// several open the pick list. Contact becomes "type;company;contact;phone;
// email"; true when one was chosen.
bool FindCallerContact(const QString &CallerID, QString &Contact);
// The whole handling of the event "INCOMINGCALL".
void HandleIncomingCall();

// The pick list of several matching contacts, from the common routines one
// level up: the chosen row's values joined by ";", empty when cancelled.
using CallerPickList = std::function<QString(const QString &SelectSQL, const QVariantMap &Params,
                                             const QString &Title, const QString &Captions,
                                             const QString &ReturnFields)>;
// Null restores the stand-in, which says the list is not available yet.
void setCallerPickList(CallerPickList pick);

} // namespace core
