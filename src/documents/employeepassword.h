#pragma once
// The check of an employee's point-of-sale password.

#include <QString>

namespace documents {

// True when the employee (RESOURCEMASTER, type Employee) exists and the
// password is the stored point-of-sale password (a salted hash, letter
// case counting, as the point-of-sale sign-in checks it); an employee with
// none stored accepts only the empty password.
bool ValidateEmployeePOSPassword(const QString &EmployeeName, const QString &Password);

} // namespace documents
