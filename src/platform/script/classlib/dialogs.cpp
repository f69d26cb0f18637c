// The dialog enumerations and the modal results scripts pass to and get
// from MessageDlg and ShowModal.

#include "classlib.h"

namespace script::classlib {

// Registration only describes names and values to the script side; no dialog is opened from here.
void registerDialogs(Registry &r)
{
    r.registerEnum(QStringLiteral("TMsgDlgType"), {QStringLiteral("mtWarning"), QStringLiteral("mtError"),
                                                   QStringLiteral("mtInformation"), QStringLiteral("mtConfirmation"),
                                                   QStringLiteral("mtCustom")});
    r.registerEnum(QStringLiteral("TMsgDlgBtn"),
                   {QStringLiteral("mbYes"), QStringLiteral("mbNo"), QStringLiteral("mbOK"), QStringLiteral("mbCancel"),
                    QStringLiteral("mbAbort"), QStringLiteral("mbRetry"), QStringLiteral("mbIgnore"),
                    QStringLiteral("mbAll"), QStringLiteral("mbNoToAll"), QStringLiteral("mbYesToAll"),
                    QStringLiteral("mbHelp")});
    // The buttons of one dialog travel as a set over the enumeration above, whereas its answer
    // comes back as a single integer constant from the table below.
    r.registerSetType(QStringLiteral("TMsgDlgButtons"), QStringLiteral("TMsgDlgBtn"));

    // A name's place in this array is its value: mrNone is 0, mrOk 1, mrYes 6 and mrYesToAll 10.
    // Inserting or reordering names would shift the values that follow.
    static const char *const results[] = {"mrNone", "mrOk",    "mrCancel",  "mrAbort",   "mrRetry",   "mrIgnore",
                                          "mrYes",  "mrNo",    "mrAll",     "mrNoToAll", "mrYesToAll"};
    for (int i = 0; i < int(std::size(results)); ++i)
        r.registerConstant(QString::fromLatin1(results[i]), QStringLiteral("Integer"), Value(qint64(i)));
}

} // namespace script::classlib
