#pragma once
// The date orders of the import and export engines, numbered as the
// wizards' "Date Order:" lists are; only the import reads "Custom".

namespace customscreens {

enum DataDateOrder { doMDY = 0, doDMY = 1, doYMD = 2, doYDM = 3, doDYM = 4, doMYD = 5, doCustom = 6 };

} // namespace customscreens
