/*
 * Turns a clicked menu entry into a one-line "Key=value" text and later runs that text.
 * BuildActionReferences makes the text from the entry's action, its properties and the menu that
 * owns it. LookOfReference and CaptionOfReference read the same text for a tile's colour, image
 * and caption. ExecuteTileReference picks the key to run and hands it to ExecuteReferenceKey, so a
 * new key has to be known to the builder and the readers alike. The colour functions convert
 * between a QColor and the integer kept in the database.
 */
#include "common/desktop/actionreference.h"

#include "core/actiondispatch.h"
#include "core/datascreenhost.h"
#include "core/frmmain.h"
#include "core/messagedialog.h"
#include "core/scripthost.h"
#include "core/userrights.h"
#include "platform/os/shell.h"

#include <QAction>
#include <QMenu>

namespace common {

QColor GetTileTypeColour(const QString &TypeName)
{
    struct Entry {
        const char *name;
        int r, g, b;
    };
    static const Entry kColours[] = {
        {"Report", 179, 72, 179},  {"Inquiry", 110, 166, 146}, {"Edit View", 35, 75, 105},
        {"Analysis", 255, 102, 102}, {"Chart", 0, 191, 191},  {"Pivot", 191, 0, 0},
        {"URL", 47, 107, 85},      {"File", 102, 102, 255},   {"Script", 255, 192, 0},
    };
    for (const Entry &e : kColours)
        if (TypeName.trimmed().compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return QColor(e.r, e.g, e.b);
    return QColor(0, 124, 191);
}

// The value 49407 is 0xC0FF: red 255, green 192, blue 0. Bits above the lowest 24 are ignored.
QColor ColourFromValue(int Value)
{
    return QColor(Value & 0xff, (Value >> 8) & 0xff, (Value >> 16) & 0xff);
}

// The inverse of ColourFromValue; the alpha part is dropped. Black gives 0, which the tile code
// reads as no colour of its own.
int ColourToValue(const QColor &Colour)
{
    return Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16);
}

namespace {

// A bar item answers from the action it is bound to, and one without an action gives blank; other
// entries carry the name in their actionName property.
QString actionNameOf(const QAction *entry)
{
    if (auto *item = qobject_cast<const core::TBarItem *>(entry))
        return item->action() ? item->action()->objectName() : QString();
    return entry->property("actionName").toString();
}

bool isHeader(const QString &name)
{
    return name.contains(QLatin1String("acMM")) || name.contains(QLatin1String("acSM"));
}

} // namespace

QStringList BuildActionReferences(const QAction *Entry)
{
    QStringList refs;
    if (!Entry)
        return refs;
    const QString bound = actionNameOf(Entry);
    // A bound entry is settled here, header or not, so its caption and its owner menu are not
    // looked at.
    if (!bound.isEmpty()) {
        if (!isHeader(bound))
            refs << QStringLiteral("Action=") + bound;
        return refs;
    }
    const auto *owner = qobject_cast<const QMenu *>(Entry->parent());
    if (!owner)
        return refs;
    const QString caption = Entry->text();
    // The user's menu and its sub-menus of scripts, links and edit views.
    bool userMenu = false;
    // The walk goes up through the parents, so an entry deep in a sub-menu of mnuCustom counts as
    // the user's own too.
    for (const QObject *o = owner; o && !userMenu; o = o->parent())
        userMenu = o->objectName() == QLatin1String("mnuCustom");
    if (userMenu || Entry->property("description").toString() == QLatin1String("USERDEFINEDMENUITEM")) {
        // The tag tells what the entry stands for; a missing tag property reads as 0, a link.
        // Caption Notes with hint notes.txt gives "Link=Notes;notes.txt": the name before the
        // semicolon is for show, the part after it is what gets opened.
        switch (Entry->property("tag").toInt()) {
        case 0: refs << QStringLiteral("Link=") + caption + QLatin1Char(';') + Entry->property("hint").toString(); break;
        case 1: refs << QStringLiteral("Script=") + caption; break;
        case 3: refs << QStringLiteral("EditView=") + caption; break;
        default: break;
        }
    }
    if (owner->objectName() == QLatin1String("mnuCustomDataScreens"))
        refs << QStringLiteral("CustomDataScreen=") + caption;
    const QString ownerAction = owner->menuAction()->property("actionName").toString().toUpper();
    {
        // The owner's action name was put in upper case, so these tests ignore letter case. For a
        // view the entry's data number follows the semicolon, and ExecuteReferenceKey reads it
        // back as the kind of output to run.
        if (ownerAction.contains(QLatin1String("ACSM"))) {
            if (ownerAction.contains(QLatin1String("REPORTS")))
                refs << QStringLiteral("Report=") + caption;
            else if (ownerAction.contains(QLatin1String("ANALYSIS")) || ownerAction.contains(QLatin1String("VIEW")))
                refs << QStringLiteral("View=") + caption + QLatin1Char(';') + QString::number(Entry->data().toInt());
            else if (ownerAction.contains(QLatin1String("INQUIRIES")))
                refs << QStringLiteral("Inquiry=") + caption;
        }
    }
    return refs;
}

ReferenceLook LookOfReference(const QString &Reference)
{
    const QString key = Reference.section(QLatin1Char('='), 0, 0).trimmed();
    auto is = [&](const char *k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("Link"))
        return {QStringLiteral("URL"), 1};
    if (is("Script"))
        return {QStringLiteral("Script"), 6};
    if (is("Report"))
        return {QStringLiteral("Report"), 3};
    if (is("View"))
        return {QStringLiteral("Analysis"), 7};
    if (is("Inquiry"))
        return {QStringLiteral("Inquiry"), 5};
    // Action, EditView and CustomDataScreen references end here as well as unknown keys.
    return {QStringLiteral("Standard"), 0};
}

QString CaptionOfReference(const QString &Reference)
{
    const int eq = int(Reference.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return QString();
    const QString key = Reference.left(eq).trimmed();
    const QString value = Reference.mid(eq + 1);
    auto is = [&](const char *k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("Action"))
        return core::GetActionCaption(value.trimmed());
    // These names are returned whole, so a semicolon inside one stays part of it.
    if (is("Script") || is("Report") || is("CustomDataScreen"))
        return value;
    if (is("Link") || is("View") || is("Inquiry") || is("EditView"))
        return value.section(QLatin1Char(';'), 0, 0);
    return QString();
}

QString GetNameValueFromText(const QString &Name, const QString &Text)
{
    const QStringList lines = Text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // The value is what follows the first equals sign, so later ones are kept: "Link=a;b=c"
        // gives "a;b=c" for Link. The first matching line wins, and a line that starts with the
        // equals sign has no name and is passed over.
        if (eq > 0 && line.left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool OpenTileTarget(const QString &Target)
{
    const QString target = Target.trimmed();
    if (target.isEmpty())
        return false;
    const os::OpenResult result = os::openWithDesktop(target, QStringLiteral("OPEN"));
    if (result.opened())
        return true;
    // The shell layer's own message goes first; the codes are consulted when it gave none.
    QString message = result.message;
    if (message.isEmpty())
        switch (result.shellCode()) {
        case 2: message = QStringLiteral("The specified file was not found: %1").arg(target); break;
        case 3: message = QStringLiteral("The specified path was not found: %1").arg(target); break;
        case 5: message = QStringLiteral("Access denied: %1").arg(target); break;
        default: message = QStringLiteral("There is no application associated with %1").arg(target); break;
        }
    core::ShowMessageDialog(message, ui::MsgKind::Error, ui::BtnOK);
    return false;
}

bool ExecuteReferenceKey(const QString &Key, const QString &Value)
{
    auto is = [&](const char *k) { return Key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("Action"))
        return core::ExecuteActionByName(Value.trimmed());
    if (is("Script"))
        return core::scriptHost().RunCustomScript(Value, false, false, false);
    if (is("Link"))
        return OpenTileTarget(Value.section(QLatin1Char(';'), 1, 1));
    if (is("EditView"))
        return core::RunOutputWithRights(Value, 5, false);
    if (is("CustomDataScreen")) {
        QString script;
        // Without a script for that name nothing is shown and the caller gets false.
        if (!core::dataScreenHost().GetCustomDataScreenScript(Value, script))
            return false;
        return core::dataScreenHost().ShowDataScreen(script, Value);
    }
    if (is("Report"))
        return core::RunOutputWithRights(Value, 0, false);
    if (is("View")) {
        // "stock ageing;1" runs stock ageing as kind 1. A reference with no kind after the name is
        // run as kind 1 too.
        const QString kindText = Value.section(QLatin1Char(';'), 1, 1).trimmed();
        return core::RunOutputWithRights(Value.section(QLatin1Char(';'), 0, 0),
                                         kindText.isEmpty() ? 1 : kindText.toInt(), true);
    }
    if (is("Inquiry"))
        return core::RunOutputWithRights(Value, 4, false);
    return false;
}

bool ExecuteTileReference(const QString &Reference)
{
    // The exact key: an "Action=" anywhere names the action to run.
    if (Reference.contains(QLatin1String("Action="))) {
        // Once the text holds "Action=" the other keys are not tried, even when the name turns out
        // blank.
        const QString name = GetNameValueFromText(QStringLiteral("Action"), Reference).trimmed();
        return !name.isEmpty() && ExecuteReferenceKey(QStringLiteral("Action"), name);
    }
    // The order here decides, not the order of the lines: a text with a Report line above a Script
    // line runs the script.
    static const char *const kKeys[] = {"Script", "Link", "EditView", "CustomDataScreen", "Report", "View", "Inquiry"};
    for (const char *key : kKeys) {
        const QString value = GetNameValueFromText(QLatin1String(key), Reference);
        if (!value.trimmed().isEmpty())
            return ExecuteReferenceKey(QLatin1String(key), value.trimmed());
    }
    return false;
}

} // namespace common
