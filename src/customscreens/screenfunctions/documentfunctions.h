#pragma once
// The data screen's and the edit view's copies of the functions that
// write to the company database: statements and rows in the screen's own
// script transaction, a job order through its creation dialog.

#include "scripting/functions/scriptfunctions.h"

namespace customscreens {

// Adds ExecuteSQL and InsertJob, the two copies that part from the general
// functions of their names; the other document copies are the general
// functions given the screen's transaction and their declarations'
// defaults.
void AddScreenDocumentFunctions(scripting::FunctionTable &Table);

} // namespace customscreens
