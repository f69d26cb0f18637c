#pragma once
// Contacts handed to the desktop mail program's address book through the
// maker's contacts library, and the text that library takes: one line per
// contact of "Name=value" items.
//
// The library is a Windows library of the mail program; this system has no
// counterpart of it, so it is never found: the folder names come back
// empty and nothing is added.

#include <QString>
#include <QStringList>

namespace common {

// Whether the contacts library can be used on this workstation.
bool OutlookLibraryAvailable();
// The names of the address book's contact folders, one per line; empty
// when the library cannot be used.
QString GetOutlookContactFolders();
// Adds the contacts (lines of OutlookContactLine) to the folder (blank: the
// library's default folder); does nothing when the library cannot be used.
// False when nothing was added.
bool ExportContactsToOutlook(const QString &Contacts, int Reserved, const QString &FolderName);
// Fewer than two non-blank lines.
bool IsSingleFolderList(const QString &Text);

// The fields of a contact the library takes.
struct OutlookContact {
    QString name, firstName, title, position, phone, fax, mobile, lastName, company, email, notes;
};
// The contact of CONTACTMASTER by its SYSUNIQUEID (empty when there is none).
OutlookContact ReadContactForOutlook(qint64 ContactKey);
// The contact's line: "ContactName=", "FirstName=", "Title=", "Position=",
// "Phone=", "Fax=", "Mobile=", "LastName=", "CompanyName=", "EmailAddress=",
// "ContactNotes=", each followed by its value, separated by commas; an item
// holding a blank, a comma or a double quote is enclosed in double quotes
// with its inner double quotes doubled.
QString OutlookContactLine(const OutlookContact &Contact);

} // namespace common
