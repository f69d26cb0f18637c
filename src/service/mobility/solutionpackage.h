#pragma once
// A standalone solution: the mobile settings and data one employee's device
// would receive, packed as one table of (Tablename, Tabledata) rows in our
// table-stream format, each Tabledata the rows of one table of the list the
// database gives for the employee, and posted to the companion web API
// under the solution's id.
//
// The API's base address is the installation setting "HalvernAPIAddress"
// (a private certificate authority of its server: "HalvernAPICAFile"). The
// provider's password goes only to an HTTPS address (plain HTTP only to
// this computer itself), and its certificate is always verified. The
// maker's own installations may name a debug host for one upload; it obeys
// the same rule.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace service {

// Address as the API's base: a scheme of "https://" is taken as given; a
// bare host gets "https://"; "http://" is accepted for a loopback host
// (127.0.0.0/8, ::1, "localhost") only. False, with Refusal saying why,
// for anything else.
bool CheckSolutionApiAddress(const QString &Address, QString &Base, QString &Refusal);
// The base address for one request: the installation's, or on the maker's
// own installation the debug host typed when one is; false (the message
// shown) when none is set or the address is refused.
bool SolutionApiBaseForRequest(QString &Base);

// The comma-separated name=source list of the employee's package
// (procedure MOBILEDATASYNCSA, initialising, no device).
bool GetMobileSyncTableList(const QString &Employee, QString &Tables);
// DATABASEINFO.HALVERNSERVICEVERSION of its first row; "0" when the
// database has no such table or column, or the value is blank.
QString GetMobileServiceVersion();
// The package for the employee: one row per entry of the list, in list
// order. A source the database does not have raises its error.
QByteArray BuildSolutionPackage(const QString &Employee);

// The transport failed (no answer came): the text says why.
class SolutionTransportError : public std::runtime_error {
public:
    explicit SolutionTransportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// What the API answered: its status and text (an error status's own text
// when it has one, else a line naming the status).
struct SolutionAnswer {
    int status = 0;
    QString text;
    bool succeeded() const { return status >= 200 && status <= 299; }
};
// Plain requests, 30,000 ms to connect and to finish, basic authentication
// from the address, no content type; the status becomes the last response
// code. Throws SolutionTransportError when no answer came.
SolutionAnswer SolutionHttpGet(const QString &Url);
SolutionAnswer SolutionHttpPost(const QString &Url, const QByteArray &Body);

// The upload's solution as the screen holds it.
struct SolutionUpload {
    QString solutionId;
    QString employee;
    QString name;
    QString description;
    bool isPrivate = false;
    QString privateCode;
};
// The query of "/postsolution" (every value URL-encoded, the service
// version as read).
QString SolutionPostQuery(const SolutionUpload &Solution, int Version, const QString &ServiceVersion);
// Whether an answer of "/postsolution" says the package was taken: a 2xx
// answer whose first line is "OK"; its second line, when it has one, is the
// private code for the client.
bool SolutionPostAccepted(const SolutionAnswer &Answer, QString &PrivateClientCode);
// Builds the package, posts it as Version to the API (the base address
// for this request: SolutionApiBaseForRequest) and tells whether it was
// taken (and the code for the client). An unreachable server is a failure
// too; a database error while building raises.
bool PostSolutionPackage(const SolutionUpload &Solution, int Version, QString &PrivateClientCode);

} // namespace service
