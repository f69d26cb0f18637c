/*
 * Opens screens by routine name: a registered routine is run, and for any other name a placeholder
 * window says that the screen is not available yet. CallOpenRoutine is the centre. It consults the
 * registered routines first, then the open placeholders, and takes a new placeholder's caption
 * from the included screen table where it can. Both tables are shared by the whole program, and
 * names are upper-cased before every lookup.
 */
#include "core/screenregistry.h"

#include "core/workstation.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>

namespace core {

namespace {

struct ScreenRow {
    const char *routine;
    const char *caption;
    const char *formClass;
};

const ScreenRow kScreens[] = {
#include "core/screenregistry_data.inc"
};

// Kept inside a function so that the table is built on first use, even if a routine is registered
// while other static objects are still being set up.
QHash<QString, OpenRoutine> &routines()
{
    static QHash<QString, OpenRoutine> table;
    return table;
}

// Holds guarded pointers and owns nothing. A closed window's entry stays under its key but reads
// as null until a new window replaces it.
QHash<QString, QPointer<TfrmPlaceholder>> &placeholders()
{
    static QHash<QString, QPointer<TfrmPlaceholder>> table;
    return table;
}

// Text is quoted so that "5" and the number 5 give different keys. A value with no text form is
// represented by its type name alone, so two such values of one type count as equal.
QString argumentText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("none");
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

// Routine names are matched without regard to case, like the rest of the
// names the system looks up.
QString keyOf(const QString &name, const QVariantList &args)
{
    QStringList parts;
    for (const QVariant &a : args)
        parts << argumentText(a);
    return name.toUpper() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// "ShowSalesOrders" reads "Sales Orders": the words of a routine's name for
// a screen that has no caption of its own.
QString captionOfRoutine(const QString &routine)
{
    const QString name = routine.startsWith(QStringLiteral("Show")) ? routine.mid(4) : routine;
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A blank goes in only where a capital follows a character that is not one, so a run of
        // capitals stays together: "ShowPOSItems" gives "POSItems".
        if (i > 0 && c.isUpper() && !name.at(i - 1).isUpper())
            words += QLatin1Char(' ');
        words += c;
    }
    return words.trimmed();
}

void bringScreenForward(QWidget *w)
{
    // show() alone would leave a minimised window minimised.
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

// An empty routine unregisters the name; registering a name again replaces its earlier routine.
void RegisterOpenRoutine(const QString &name, OpenRoutine routine)
{
    if (routine)
        routines().insert(name.toUpper(), std::move(routine));
    else
        routines().remove(name.toUpper());
}

bool IsOpenRoutineRegistered(const QString &name)
{
    return routines().contains(name.toUpper());
}

QStringList ScreenCaptions()
{
    QStringList captions;
    for (const ScreenRow &row : kScreens)
        if (row.caption && *row.caption)
            captions << QString::fromUtf8(row.caption);
    // Duplicates are matched by exact case, so captions differing only in case both stay.
    captions.removeDuplicates();
    captions.sort(Qt::CaseInsensitive);
    return captions;
}

ScreenInfo ScreenOfOpenRoutine(const QString &name)
{
    // Built once, on the first call. When a routine has several rows the last one wins, and an
    // unknown name gives an empty ScreenInfo.
    static const QHash<QString, ScreenInfo> byName = [] {
        QHash<QString, ScreenInfo> h;
        for (const ScreenRow &row : kScreens)
            h.insert(QString::fromLatin1(row.routine).toUpper(),
                     ScreenInfo{QString::fromUtf8(row.caption), QString::fromLatin1(row.formClass)});
        return h;
    }();
    return byName.value(name.toUpper());
}

QVariant CallOpenRoutine(const QString &name, const QVariantList &args, const QString &PlaceholderCaption)
{
    const auto it = routines().constFind(name.toUpper());
    if (it != routines().constEnd()) {
        // A copy: the routine may register or remove routines itself.
        const OpenRoutine routine = it.value();
        return routine(args);
    }

    const QString key = keyOf(name, args);
    // Null both for a key never used and for a window since closed; either way a new one is made
    // below.
    if (TfrmPlaceholder *open = placeholders().value(key)) {
        bringScreenForward(open);
        return {};
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {}; // a run without screens has nothing to show

    // The table's caption comes first, then the caller's, then one made from the routine's name.
    QString caption = ScreenOfOpenRoutine(name).caption;
    if (caption.isEmpty())
        caption = PlaceholderCaption;
    if (caption.isEmpty())
        caption = captionOfRoutine(name);
    auto *form = new TfrmPlaceholder(name, args, caption);
    placeholders().insert(key, form);
    CentreFormOnMainWindow(form);
    bringScreenForward(form);
    return {};
}

TfrmPlaceholder::TfrmPlaceholder(const QString &routine, const QVariantList &args, const QString &caption,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window), m_routine(routine), m_args(args)
{
    // Closing destroys the window, which is what clears its guarded pointer in the table.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPlaceholder"));
    setWindowTitle(caption);

    // A user is told what is missing in words, never by its routine or class.
    const QString text = QStringLiteral("%1 is not available yet").arg(caption);

    auto *layout = new QVBoxLayout(this);
    lblScreen = new QLabel(text, this);
    lblScreen->setObjectName(QStringLiteral("lblScreen"));
    lblScreen->setAlignment(Qt::AlignCenter);
    lblScreen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblScreen);
    resize(420, 200);
}

TfrmPlaceholder *FindPlaceholder(const QString &name, const QVariantList &args)
{
    // The arguments must match those of the opening call, since they are part of the key.
    return placeholders().value(keyOf(name, args));
}

QList<TfrmPlaceholder *> OpenPlaceholders()
{
    QList<TfrmPlaceholder *> open;
    for (const auto &p : placeholders())
        if (p)
            open << p.data();
    return open;
}

QString NormaliseScreenCaption(const QString &Caption)
{
    QString name = Caption;
    // Cuts off whatever follows the 13 characters of the name, so "Point of Sale 2" becomes "Point
    // of Sale". The board's name below is found anywhere in the caption; both tests heed case.
    if (name.left(13) == QLatin1String("Point of Sale"))
        name = QStringLiteral("Point of Sale");
    if (name.contains(QLatin1String("Assignment Board")))
        name = QStringLiteral("Assignment Board");
    return name;
}

} // namespace core
