#include "platform/os/printers.h"

#include <QPrinterInfo>

namespace os {

namespace {
std::function<QStringList()> &source()
{
    static std::function<QStringList()> s;
    return s;
}
} // namespace

QStringList printerNames()
{
    if (source())
        return source()();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterNamesSource(std::function<QStringList()> Source)
{
    source() = std::move(Source);
}

} // namespace os
