#pragma once
// The web service: the main data module's HTTP and HTTPS server in
// web-service mode. A request with a SCRIPT parameter runs that stored
// script for a caller who signs in with a Tarvane user name and password
// (HTTP Basic), one script at a time, on an attachment of its own; any
// other request is answered with a file of the web root, "<AppPath>webroot/",
// and nothing outside it.

#include "core/webservices.h"

#include <memory>

namespace net {
struct HttpRequest;
struct HttpResponse;
} // namespace net

namespace scripting {

class WebServiceServer : public core::TWebServices {
public:
    WebServiceServer();
    ~WebServiceServer() override;

    // Starts listening (the default port, and the secure port when a
    // certificate and key are set) or stops. Throws when a port cannot be
    // bound, the certificate or key file cannot be read, or the script
    // attachment cannot be opened; nothing listens then.
    void setActive(bool active) override;
    void setLocalOnly(bool on) override;

    // The ports bound while active (useful when 0 asked for any free port);
    // 0 when none.
    int boundPort() const;
    int boundSecurePort() const;

    // One request, whatever its method.
    void WebServicesCommandGet(const net::HttpRequest &RequestInfo, net::HttpResponse &ResponseInfo);
    void WebServicesCommandOther(const net::HttpRequest &RequestInfo, net::HttpResponse &ResponseInfo);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

std::unique_ptr<core::TWebServices> createWebServiceServer();

} // namespace scripting
