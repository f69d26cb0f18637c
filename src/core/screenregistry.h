#pragma once
// The open routines of the screens, by name. Every screen has one open
// routine ("ShowItemMaster"); actions, menus, scripts and other screens
// reach a screen only through it. A subsystem registers its routines when
// the program starts; a routine that nobody has registered yet opens a
// placeholder window that stands in for the screen, one per routine and
// arguments, brought to the front when it is opened again.
//
// Arguments travel as a list of values in the order the routine declares
// them; a routine called with fewer treats the missing ones as empty keys.
// A routine answers a value where it gives one back (a confirmed modal
// selection, a choice); a placeholder answers an invalid value.

#include <QLabel>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>

namespace core {

using OpenRoutine = std::function<QVariant(const QVariantList &args)>;

// Registers (or replaces) the routine of that name; an empty function
// removes it again.
void RegisterOpenRoutine(const QString &name, OpenRoutine routine);
bool IsOpenRoutineRegistered(const QString &name);
// Runs the routine, or opens (or brings forward) its placeholder. The
// placeholder caption is the screen's caption when the routine's screen is
// known, else PlaceholderCaption, else the routine's name without "Show".
QVariant CallOpenRoutine(const QString &name, const QVariantList &args = {},
                         const QString &PlaceholderCaption = QString());

// The caption and form class of the screen an open routine opens; empty
// when that screen is not known here.
struct ScreenInfo {
    QString caption;
    QString formClass;
};
ScreenInfo ScreenOfOpenRoutine(const QString &name);
// The captions of every screen known here, sorted, each once.
QStringList ScreenCaptions();

// The window that stands in for a screen whose subsystem is not built yet.
class TfrmPlaceholder : public QWidget {
    Q_OBJECT
public:
    TfrmPlaceholder(const QString &routine, const QVariantList &args, const QString &caption,
                    QWidget *parent = nullptr);

    QString routine() const { return m_routine; }
    QVariantList arguments() const { return m_args; }

    QLabel *lblScreen = nullptr;

private:
    QString m_routine;
    QVariantList m_args;
};

// The open placeholder of the routine with these arguments, or null.
TfrmPlaceholder *FindPlaceholder(const QString &name, const QVariantList &args = {});
// Every open placeholder (tests, the window list).
QList<TfrmPlaceholder *> OpenPlaceholders();

// A screen's caption as screen logging and the data triggers record it:
// "Point of Sale" for a caption whose first 13 characters are "Point of
// Sale" (the numbered stations), "Assignment Board" for one that contains
// it anywhere (applied last), else the caption unchanged.
QString NormaliseScreenCaption(const QString &Caption);

} // namespace core
