#pragma once
// What the party screens (customers, suppliers, employees, contacts) do
// alike: their name fields, the contact made for a new primary contact, the
// open buttons of their e-mail and web fields, where a new record starts,
// and how the list and pages follow the entry.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QAction;
class QLineEdit;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace common {
class TRecordScreen;
}

class QComboBox;
class QPainter;

namespace crm {

// Quote characters typed into the name are dropped at once: names are the
// keys other records hold as text.
void StripQuotesAsTyped(QLineEdit *Edit);

// A party's primary contact: the kind of contact it is ("Customer",
// "Supplier") and the party's fields that the contact row takes.
struct PartyContact {
    const char *kind;
    const char *keyField;
    const char *phoneField;
    const char *mobileField;
    const char *emailField;
};
// The primary contact is given and is not yet a contact of that kind of
// this party (one named so in another letter case is that contact: the
// field takes its stored name). Then the user is asked "This Contact doesn't exist - Do you
// wish to automatically create them": Yes answers true (the contact is to
// be written with the party); No gives the save up without a word.
bool AskToCreatePrimaryContact(db::DataSet &Entry, const PartyContact &Party);
// Writes the CONTACTMASTER row of the entry's primary contact (the kind,
// the party, "Active", the party's phone, mobile and e-mail) in the entry's
// update transaction, so it stands or falls with the party.
void CreatePrimaryContact(db::SqlDataSet &Entry, const PartyContact &Party);

// The list and the pages follow the entry as on every party screen: after
// a save into an empty list the list is read again; a new record given up
// reads the record shown before and returns to the list (Cancelled runs
// then); after a delete the list is read again from its first row. Shown
// runs whenever the entry shows another state.
void FollowPartyEntry(common::TRecordScreen &Screen, std::function<void()> Shown,
                      std::function<void()> Cancelled = {});

// The address a field of the record opens: "mailto:" and the e-mail
// address; the web address as http or https (one without a scheme is
// taken as http). Empty (nothing to open) for anything else, such as a
// file, a folder or a program.
QUrl PartyEmailLink(const QString &Text);
QUrl PartyWebLink(const QString &Text);

enum class LinkKind { Email, Web };
// Gives the screen's edit EditName an "Open" button at its right-hand end
// (the action "actOpen" + the name after "edt": "actOpenEmail"): it hands
// the desktop the address made from the entry's Field as it is stored,
// and nothing when that is no address of the kind.
QAction *AddOpenLinkButton(common::TRecordScreen &Screen, const QString &EditName, const QString &Field,
                           LinkKind Kind);

// A new record starts at the beginning of the Detail page: every tab
// control of the page on its first tab ("General") and the name focused,
// whichever tab Add was pressed on. (The screen makes the name editable.)
void StartNewRecordAtName(common::TRecordScreen &Screen, QWidget *Name);

// The "Assignment Image" of a resource: a picture combo ("cbxAssignmentImage")
// on the next row of the screen's group GroupName, one picture per name,
// each Shape drawn (on 24 by 24 pixels, the brush set) in the next colour
// of the resources' palette. A picture the user chooses while the entry
// shows a stored or new record calls Chosen with its index (the screen
// stores it as its resources keep it).
QComboBox *AddAssignmentImageCombo(common::TRecordScreen &Screen, const QString &GroupName, const QStringList &Names,
                                   const std::function<void(QPainter &)> &Shape, std::function<void(int)> Chosen);

} // namespace crm
