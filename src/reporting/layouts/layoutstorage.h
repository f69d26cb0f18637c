#pragma once
// Where report layouts live: files in the reports folder, or the rows of
// OUTPUTMASTERLAYOUTS when the company keeps them in the database (the
// user-defined constant "DB_Reports" is "True"), and the one move of the
// layout files into the database when that is switched on. Also the saved
// screen arrangement of edit views (OUTPUTMASTER.EDITVIEWLAYOUT).

#include <QByteArray>
#include <QString>

namespace db {
class Database;
class Transaction;
}

namespace reporting {

// The storage switch: core::run().ReportsInDatabase, read with the system
// settings.
bool LayoutsInDatabase();

// LAYOUTSTORAGE of the row; empty when there is no such row.
QByteArray LoadReportLayout(const QString &LayoutID);
// Replaces LAYOUTSTORAGE of the row; committed at once.
void SaveReportLayout(const QString &LayoutID, const QByteArray &Layout);
// With the switch on: a new row with a new id, committed at once; the id.
// With it off nothing is stored and the answer is "".
QString StoreReportLayout(const QString &OutputName, const QString &Description, const QByteArray &Layout);
// A new row in the caller's transaction, whatever the switch says; the id.
QString StoreReportLayout(db::Database &Database, db::Transaction &Transaction, const QString &OutputName,
                          const QString &Description, const QByteArray &Layout);
// The description of a stored layout; empty when there is no such row.
QString StoredLayoutDescription(const QString &LayoutID);
bool StoredLayoutExists(const QString &LayoutID);

// Each in a transaction of its own.
void SetOutputLayoutID(const QString &LayoutID, qint64 OutputKey);
void SetOutputLayoutDescription(const QString &Description, qint64 OutputKey);
void SetFormLayoutReportID(const QString &LayoutID, qint64 FormLayoutKey);
void SetFormLayoutEmailID(const QString &LayoutID, qint64 FormLayoutKey);

// EDITVIEWLAYOUT of the type-5 output of that name (empty when none), and
// its save into every type-5 row of that name.
QByteArray LoadEditViewLayout(const QString &EditViewName);
void SaveEditViewLayout(const QString &EditViewName, const QByteArray &Layout);

// The one move of layout files into the database, shown as "Storing
// Reports into Database": nothing unless the switch is on and
// OUTPUTMASTERLAYOUTS is empty. Every report output's file (the user
// folders' copies first, then the shared one) and every specific form's
// files become rows. The move is one transaction that first locks the
// company's SYSTEMMASTER row and looks at OUTPUTMASTERLAYOUTS again, so a
// failure moves nothing (the next start-up tries again) and a second
// workstation starting at the same time waits, then moves nothing. The
// number of layouts stored.
int StoreReportLayoutsInDatabase();
// The same on a given attachment, without the wait message.
int StoreReportLayoutsInDatabase(db::Database &Database);
inline const QString kStoringReports = QStringLiteral("Storing Reports into Database");

} // namespace reporting
