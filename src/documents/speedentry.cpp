/*
 * Moves the focus through a sheet's entry fields in the order a text lists them, and builds such a
 * text from the sheet's tab order. entryLines and controlNameOf read the text, sheetChild finds
 * the control and canFocus decides whether it may be entered. Nothing is kept between calls: the
 * place in the list is found afresh from the current control each time, so a changed text takes
 * effect at the next Enter.
 */
#include "documents/speedentry.h"

#include <QAction>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace documents {

namespace {

QStringList entryLines(const QString &Text)
{
    QStringList lines;
    // The CR LF alternative stands first so that the pair is matched as one break. Blank lines are
    // dropped, so they never count as a step.
    for (const QString &line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The control name of a line: after the "=" in the paired form.
QString controlNameOf(const QString &Line, bool Paired)
{
    // Takes all that follows the first "=", so "Quantity=edtOrderQty" gives "edtOrderQty". A line
    // without "=" in a paired text gives a blank name, for which sheetChild finds nothing, and the
    // line is passed over.
    return Paired ? Line.section(QLatin1Char('='), 1).trimmed() : Line;
}

QWidget *sheetChild(QWidget *Sheet, const QString &Name)
{
    if (!Sheet || Name.isEmpty())
        return nullptr;
    for (QWidget *w : Sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool canFocus(const QWidget *w)
{
    // Visibility is asked relative to the window, so the answer does not depend on the window
    // itself being on screen yet.
    return w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(w->window());
}

void focusIfPossible(QWidget *w)
{
    if (canFocus(w))
        w->setFocus(Qt::OtherFocusReason);
}

bool isOrderScreen(const QWidget *Control)
{
    const QString form = Control->window()->objectName();
    return form == QLatin1String("frmSalesOrders") || form == QLatin1String("frmJobOrders")
        || form == QLatin1String("frmPurchaseOrders");
}

} // namespace

QString SpeedEntryHint(const QWidget *Control)
{
    // A "hint" property that is set but blank still wins over the tool tip, because only its
    // presence is tested.
    const QVariant hint = Control->property("hint");
    return hint.isValid() ? hint.toString() : Control->toolTip();
}

void SetSpeedEntryFields(QWidget *Sheet, std::span<const SpeedEntryField> Fields, QObject *Filter)
{
    if (!Sheet)
        return;
    QWidget *previous = nullptr;
    for (const SpeedEntryField &f : Fields) {
        QWidget *w = Sheet->findChild<QWidget *>(QLatin1String(f.name));
        if (!w)
            continue;
        w->setProperty("hint", QLatin1String(f.hint));
        if (Filter)
            w->installEventFilter(Filter);
        // The tab order is chained from the last control found, so a missing name leaves no gap:
        // with A, B and C listed and B absent, C follows A.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void FocusNamedControl(QWidget *Sheet, const QString &SpeedEntryText)
{
    const QStringList lines = entryLines(SpeedEntryText);
    if (lines.isEmpty())
        return;
    const bool paired = SpeedEntryText.contains(QLatin1Char('='));
    focusIfPossible(sheetChild(Sheet, controlNameOf(lines.first(), paired)));
}

void FocusNextSpeedEntryControl(QWidget *Current, QWidget *Sheet, QAction *AddAction, const QString &SpeedEntryText)
{
    if (!Current || !Sheet)
        return;
    const QStringList lines = entryLines(SpeedEntryText);
    const bool paired = SpeedEntryText.contains(QLatin1Char('='));
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i) {
        // In the paired form the current control is recognised by its hint, left of the "=", while
        // the controls to go to are found by name, right of it. The first matching line wins.
        const QString name = paired ? lines.at(i).section(QLatin1Char('='), 0, 0).trimmed() : lines.at(i);
        const QString own = paired ? SpeedEntryHint(Current) : Current->objectName();
        if (!own.isEmpty() && name.compare(own, Qt::CaseInsensitive) == 0)
            at = i;
    }
    if (at < 0) {
        // The pack field can receive the focus in place of "edtOrderQty" without being listed, so
        // Enter in it goes on to that field, from whose line the walk can continue.
        if (Current->objectName() == QLatin1String("edtPackQty"))
            focusIfPossible(sheetChild(Sheet, QStringLiteral("edtOrderQty")));
        return;
    }
    for (int i = at + 1; i < lines.size(); ++i) {
        QWidget *next = sheetChild(Sheet, controlNameOf(lines.at(i), paired));
        if (!canFocus(next))
            continue;
        if (isOrderScreen(Current) && next->objectName() == QLatin1String("edtOrderQty")) {
            QWidget *pack = sheetChild(Sheet, QStringLiteral("edtPackQty"));
            if (pack && pack->isVisibleTo(Sheet)) {
                focusIfPossible(pack);
                return;
            }
        }
        next->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached when no later line names a control that can take the focus; the walk does not wrap
    // round to the first line.
    if (AddAction)
        AddAction->trigger();
}

void GetSpeedEntryOrderText(QWidget *Sheet, bool WithNames, QString &Text)
{
    Text.clear();
    if (!Sheet)
        return;
    QStringList lines;
    // The tab-order chain from the sheet: every focusable control inside it
    // in the order Tab visits them.
    QWidget *w = Sheet->nextInFocusChain();
    // The focus chain is a ring through the whole window, so it also passes controls outside the
    // sheet, which isAncestorOf filters out. The list of seen controls ends the loop even if the
    // chain does not come back to the sheet.
    QList<QWidget *> seen;
    while (w && w != Sheet && !seen.contains(w)) {
        seen << w;
        // With the tool tip blank, SpeedEntryHint can only answer from the "hint" property here.
        if (Sheet->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->toolTip().isEmpty()) {
            const QString hint = SpeedEntryHint(w);
            if (!hint.trimmed().isEmpty())
                lines << (WithNames ? hint + QLatin1Char('=') + w->objectName() : hint);
        }
        w = w->nextInFocusChain();
    }
    Text = lines.join(QStringLiteral("\r\n"));
}

} // namespace documents
