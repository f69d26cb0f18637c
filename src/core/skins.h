#pragma once
// Styles and skins of the user interface.

namespace core {

// Applies the current user's style and skin to the application.
void ApplyUserSkin();

} // namespace core
