#pragma once
// The providers of the higher subsystems. A lower level that must reach a
// higher one declares a small interface for it (core/outputhost.h …); the
// higher subsystem implements it and the program installs it at start. Until
// it is installed the interface answers through a null provider, which tells
// the user plainly that the feature is not available and fails the call, so a
// missing subsystem is never mistaken for one that did nothing.

#include <QString>

namespace core {

// "<feature> are not available yet" in the desktop through the one message
// routine (written to the log in unattended runs). Always false, the failure
// the caller passes on.
bool ReportUnavailable(const QString &text);

// The installed provider of one interface, or its null provider.
template <class Host, class NullHost>
class ProviderSlot {
public:
    static Host &get() { return installedHost() ? *installedHost() : nullHost(); }
    static void install(Host *host) { installedHost() = host; }
    static bool installed() { return installedHost() != nullptr; }

private:
    static Host *&installedHost()
    {
        static Host *host = nullptr;
        return host;
    }
    static Host &nullHost()
    {
        static NullHost host;
        return host;
    }
};

} // namespace core
