#pragma once
// The options the core itself reads: the signed-in user's look, desktop,
// workflow, log-in script and posting options (USERMASTER, at log-in) and
// the company's spelling, messages, screen logging, accounting-link and
// currency options (SYSTEMMASTER, when the company is loaded). Kept apart
// from the run state so that a new option recompiles its readers only.

#include <QString>

namespace core {

struct CoreSettings {
    // --- the user's (USERMASTER)
    QString SkinName;
    QString SkinPaletteName;
    bool EnableDesktopViews = false;
    bool EnableWorkflow = false;
    bool StartOnWorkflow = false;
    bool DisableWorkflowEdit = false;
    bool AllowSiteChange = false;
    // The purchase order approval status may be set (the database checks
    // it again).
    bool AllowPurchaseApprovals = false;
    QString LoginScriptName;
    bool GLPostingAllowed = false;
    bool AnnouncementRead = false;
    bool TurnOffTiles = false;

    // --- the company's (SYSTEMMASTER)
    QString OverrideCurrencySymbol;
    // How the words of a list search combine: "AND" unless the company
    // sets one.
    QString MultiValueSearchOperator;
    bool SpellChecking = false;
    // The spell checker leaves typed words as they are.
    bool DisableAutoCorrect = false;
    // Database errors raised by stored procedures and triggers show the
    // server's whole message (with its trace) instead of the short one.
    bool EnableMessageTrace = false;
    bool ActivateScreenLogging = false;
    QString AccLinkOutputStyle;
    QString ExternalARStyle;
    bool GLPostingExternalAR = false;
    // The accounting link is one of the online packages, and the database
    // it was set up on is the one connected.
    bool AccLinkIsOnline = false;
    bool AccLinkDatabaseMatches = false;
    // --- the company's (CUSTOMSCRIPTPREFERENCES)
    bool UseHttpCompression = false;
};

// The core's options of this run; a fresh run state starts them afresh.
CoreSettings &coreSettings();

} // namespace core
