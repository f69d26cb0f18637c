#pragma once
// The service sheets' routines of the output queue and the mobility
// settings.

namespace reporting {

// Exports the pending service sheets (from MOBILITYRULES.CREATEDATASHEETSFROM
// on) as datasheet PDF files into their orders' document folders and marks
// them saved.
void CreateServiceSheetDatasheets();

} // namespace reporting
