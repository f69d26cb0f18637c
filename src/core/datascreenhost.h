#pragma once
// The custom data screens as the main window's menus ask them.

#include <QString>

namespace core {

class DataScreenHost {
public:
    virtual ~DataScreenHost() = default;
    // The script of the custom data screen of that name in Script; false
    // when the name is no data screen.
    virtual bool GetCustomDataScreenScript(const QString &Name, QString &Script) = 0;
    // Opens one with its script under its name and runs it; with
    // ClassListMode it only hands its engine to the script editor's class
    // list, with SyntaxCheckMode it only compiles the script. False when the
    // run failed (its error shown).
    virtual bool ShowDataScreen(const QString &ScriptText, const QString &ScreenName, bool ClassListMode = false,
                                bool SyntaxCheckMode = false) = 0;
};

inline const QString kDataScreensUnavailable = QStringLiteral("Custom data screens are not available yet");

DataScreenHost &dataScreenHost();
// Null restores the null provider.
void installDataScreenHost(DataScreenHost *host);
bool dataScreenHostInstalled();

} // namespace core
