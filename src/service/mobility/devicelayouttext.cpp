#include "devicelayouttext.h"

#include <QStringList>

namespace service {

const QList<int> &DeviceTileTextOrder()
{
    static const QList<int> order = {1, 2, 3, 4, 7, 5, 6, 8, 9, 10};
    return order;
}

QString DeviceButtonName(int Tag)
{
    static const char *const names[kDeviceButtons] = {"Update", "Solutions", "New",     "Existing", "To Do",
                                                      "Notify", "Inquiry",   "Scan On", "Find",     "Guides"};
    return Tag >= 1 && Tag <= kDeviceButtons ? QLatin1String(names[Tag - 1]) : QString();
}

int CellToPosition(int Column, int Row)
{
    if (Column < 1 || Column > kDeviceColumns || Row < 1 || Row > kDeviceRows)
        return 0;
    return (Row - 1) * kDeviceColumns + Column;
}

bool PositionToCell(int Position, int &Column, int &Row)
{
    if (Position < 1 || Position > kDeviceButtons)
        return false;
    Column = (Position - 1) % kDeviceColumns + 1;
    Row = (Position - 1) / kDeviceColumns + 1;
    return true;
}

int PositionToGroupIndex(int Position)
{
    int column = 0, row = 0;
    if (!PositionToCell(Position, column, row))
        return -1;
    return (column - 1) * kDeviceRows + (row - 1);
}

int GroupIndexToPosition(int Index)
{
    if (Index < 0 || Index >= kDeviceButtons)
        return 0;
    return CellToPosition(Index / kDeviceRows + 1, Index % kDeviceRows + 1);
}

bool PositionMayBeShown(int Position)
{
    return Position >= 1 && Position <= kDeviceButtons - kDeviceColumns;
}

void DeviceLayout::moveTo(int Tag, int Position)
{
    const int index = PositionToGroupIndex(Position);
    if (index < 0 || !order.contains(Tag))
        return;
    order.removeAll(Tag);
    order.insert(std::min(index, int(order.size())), Tag);
}

DeviceLayout DesignDeviceLayout()
{
    DeviceLayout layout;
    for (int index = 0; index < kDeviceButtons; ++index) {
        const int tag = GroupIndexToPosition(index);
        layout.order << tag;
        layout.shown.insert(tag, true);
    }
    return layout;
}

namespace {

bool readNumber(const QString &Text, int &Value)
{
    bool ok = false;
    Value = Text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

void ApplyLayoutText(const QString &Text, DeviceLayout &Layout)
{
    if (Text.trimmed().isEmpty()) {
        for (int tag : std::as_const(Layout.order))
            Layout.shown[tag] = true;
        return;
    }
    const QStringList entries = Text.split(QLatin1Char('|'));
    for (const QString &entry : entries) {
        const int equals = int(entry.indexOf(QLatin1Char('=')));
        if (equals < 0)
            continue;
        const QStringList parts = entry.mid(equals + 1).split(QLatin1Char(','));
        if (parts.size() < 3)
            continue;
        int tag = 0, column = 0, row = 0;
        if (!readNumber(parts.size() >= 4 ? parts.at(3) : entry.left(equals), tag) || !Layout.order.contains(tag))
            continue;
        if (!readNumber(parts.at(0), column) || !readNumber(parts.at(1), row))
            continue;
        Layout.shown[tag] = parts.at(2).trimmed() == QLatin1String("1");
        if (const int position = CellToPosition(column, row))
            Layout.moveTo(tag, position);
    }
}

QString BuildLayoutText(const DeviceLayout &Layout)
{
    QStringList entries;
    for (int tag : DeviceTileTextOrder()) {
        const int position = Layout.positionOf(tag);
        int column = 0, row = 0;
        if (!PositionToCell(position, column, row))
            continue;
        entries << QStringLiteral("%1=%2,%3,%4,%5")
                       .arg(position)
                       .arg(column)
                       .arg(row)
                       .arg(Layout.shown.value(tag) ? 1 : 0)
                       .arg(tag);
    }
    return entries.join(QLatin1Char('|'));
}

void ClickDeviceButton(DeviceLayout &Layout, int Tag)
{
    if (!Layout.order.contains(Tag))
        return;
    Layout.shown[Tag] = PositionMayBeShown(Layout.positionOf(Tag)) && !Layout.shown.value(Tag);
}

void RestoreTileStates(DeviceLayout &Layout, const QMap<int, bool> &Remembered)
{
    for (int tag : std::as_const(Layout.order))
        Layout.shown[tag] = PositionMayBeShown(Layout.positionOf(tag)) && Remembered.value(tag);
}

} // namespace service
