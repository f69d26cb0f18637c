#include "progress.h"

namespace common {

namespace {
QString g_waitText;
}

// Until the wait form exists the text is only kept, so that whoever asks
// can tell that a wait is in progress.
void ShowWaitMessage(const QString &text)
{
    g_waitText = text;
}

void HideProgress()
{
    g_waitText.clear();
}

QString currentWaitMessage()
{
    return g_waitText;
}

} // namespace common
