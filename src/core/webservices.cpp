#include "webservices.h"

namespace core {

namespace {
WebServicesFactory &factory()
{
    static WebServicesFactory f;
    return f;
}
} // namespace

void setWebServicesFactory(WebServicesFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<TWebServices> createWebServices()
{
    if (factory())
        return factory()();
    // The stand-in: keeps what it is told and answers no request.
    return std::make_unique<TWebServices>();
}

} // namespace core
