#include "skins.h"

namespace core {

// Applies SystemStyle and the user's skin and palette to every form, then
// reconfigures the accounting-link timer. Built with the styles and skins;
// until then the platform's own style stays.
void ApplyUserSkin()
{
}

} // namespace core
