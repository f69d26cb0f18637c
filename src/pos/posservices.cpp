#include "pos/posservices.h"

#include "core/screenregistry.h"

namespace pos {

void ShowPOS()
{
    core::CallOpenRoutine(QStringLiteral("ShowPOS"), {}, QStringLiteral("Point of Sale"));
}

void ShowImageView(const QString &Kind, const QString &Key, int Option1, int Option2)
{
    core::CallOpenRoutine(QStringLiteral("ShowImageView"), {Kind, Key, Option1, Option2});
}

} // namespace pos
