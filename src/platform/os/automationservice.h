#pragma once
// The automation object on the session bus: another program of the
// signed-in desktop user (only the same user's programs reach a session
// bus) calls ReturnString or ReturnVariant with a script name, parameters
// and a company, and gets the script's result and status back. The bus
// starts the program for its first client through a service file in the
// user's own D-Bus services folder.

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

class QDBusServiceWatcher;
class QTimer;

namespace os {

inline const QString kAutomationBusName = QStringLiteral("org.tarvane.Script");
inline const QString kAutomationObjectPath = QStringLiteral("/Script");
inline const QString kAutomationInterface = QStringLiteral("org.tarvane.IScript");
// A process the bus started and nobody called ends after this long.
inline constexpr int kAutomationIdleMs = 60000;

class AutomationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvane.IScript")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.tarvane.IScript\">\n"
                "    <method name=\"ReturnString\">\n"
                "      <arg name=\"ScriptName\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Parameters\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Status\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"CompanyID\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Result\" type=\"s\" direction=\"out\"/>\n"
                "      <arg name=\"Status\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"ReturnVariant\">\n"
                "      <arg name=\"ScriptName\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Parameters\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Status\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"CompanyID\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"Result\" type=\"v\" direction=\"out\"/>\n"
                "      <arg name=\"Status\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "  </interface>\n")
public:
    // One call: the result (a text, or a value of a D-Bus basic type) with
    // Status set. An exception becomes the call's error reply, its message
    // the error's text.
    using StringCall = std::function<QString(const QString &ScriptName, const QString &Parameters, QString &Status,
                                             const QString &CompanyID)>;
    using VariantCall = std::function<QVariant(const QString &ScriptName, const QString &Parameters,
                                               QString &Status, const QString &CompanyID)>;

    AutomationService(StringCall ReturnString, VariantCall ReturnVariant, QObject *parent = nullptr);
    ~AutomationService() override;

    // Connects to the session bus at Address, puts the object at /Script and
    // takes the bus name. False with Error when any of it fails.
    bool serve(const QString &Address, QString &Error);
    // The idle time before a process nobody called ends (for tests).
    void setIdleMs(int Ms);

public Q_SLOTS:
    QString ReturnString(const QString &ScriptName, const QString &Parameters, const QString &Status,
                         const QString &CompanyID, QString &StatusOut);
    QDBusVariant ReturnVariant(const QString &ScriptName, const QString &Parameters, const QString &Status,
                               const QString &CompanyID, QString &StatusOut);

Q_SIGNALS:
    // Every client that called has left the bus, or nobody called in time.
    void finished();

private:
    void callerArrived();
    void callerLeft(const QString &Caller);
    // Runs one call; an exception becomes the error reply.
    template <typename Call> auto answer(Call &&Work) -> decltype(Work());

    StringCall m_returnString;
    VariantCall m_returnVariant;
    QString m_connectionName;
    QDBusServiceWatcher *m_watcher = nullptr;
    QTimer *m_idle = nullptr;
    QSet<QString> m_callers;
};

// The user's service file that lets the session bus start Executable for
// the automation object: $XDG_DATA_HOME/dbus-1/services (by default
// ~/.local/share/dbus-1/services)/org.tarvane.Script.service.
QString automationServiceFile();
// Writes it, its Exec the program's path; false with Error.
bool registerAutomationService(const QString &Executable, QString &Error);
// Removes it; true when it is gone (or never was).
bool unregisterAutomationService(QString &Error);

} // namespace os
