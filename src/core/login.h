#pragma once
// Log-in and the current user.

#include <QString>

namespace core {

// The log-in dialog at start; true when a user logged in.
bool LoginUser(const QString &UserName, const QString &Password);
// Run by the settings load after each connection: a company with exactly
// one user whose password is empty logs that user in without the dialog;
// otherwise LoginRequired stays set.
void AutoLoginSingleUser();
// The first SYSTEMMASTER row of an empty company.
void CreateDefaultCompanyRow();

} // namespace core
