#pragma once
// The settings a field employee's device reads, as one table of data: each
// column of EMPLOYEEMOBILITYSETTINGS (and of the home-screen pictures,
// EMPLOYEEBUTTONSANDBG) that the settings screen offers, with its group,
// its caption and its editor. The screen builds its groups from this table;
// the columns it does not offer are listed apart and written back as read.

#include <QList>
#include <QString>
#include <QStringList>

namespace service {

enum class MobilityEditor {
    Check,    // a yes/no column (unticked is also the state of null)
    Number,   // a spin edit
    Text,     // the plain editor of the column's type
    ReadOnly, // shown, never typed into
    Password, // masked entry, replaced by "****" on every post
    Choice,   // the words of a database domain
    Lookup,   // a code chosen through a lookup number
    Button,   // a text with a button that picks it
    Picture,  // an image in a binary column
};

struct MobilitySettingsField {
    const char *column;
    const char *group;
    const char *caption;
    MobilityEditor editor;
    const char *domain; // Choice: the domain of the words
    int lookup;         // Lookup: its number
};

// The groups in the order the screen shows them: "General" at the top of
// the Detail page, one sub-page for each of the others, and "Buttons and
// Backgrounds" on a page of its own.
QStringList MobilitySettingsGroups();
// Every offered column, groups in that order and each group in its order.
const QList<MobilitySettingsField> &MobilitySettingsFields();
QList<MobilitySettingsField> MobilitySettingsFieldsOf(const QString &Group);
// The columns of the settings row no screen of this system sets.
const QStringList &MobilityCarriedColumns();

inline const QString kMobilityGeneralGroup = QStringLiteral("General");
inline const QString kMobilityButtonsGroup = QStringLiteral("Buttons and Backgrounds");
// What the password entry shows once the typed password is stored.
inline const QString kMobilityPasswordMask = QStringLiteral("****");

} // namespace service
