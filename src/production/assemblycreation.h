#pragma once
// A new assembly order built whole from the creation dialog's answers:
// from the item's bill of material (a version) or as a scaled copy of
// another order. Header, steps, resources, outputs, lines and the copied
// additional-field values are written in one unit of work that commits
// once; any refusal leaves nothing of the order.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace common {
struct WorkingWeek;
}

namespace documents {
struct DocumentDecl;
}

namespace production {

// The creation dialog's answers, in the order it hands them back.
struct NewAssemblyAnswers {
    QString OrderNumber;
    QString ItemCode;
    double Qty = 1;
    QString Version;
    QString NewItemCode;
    bool UseNewCode = false;
    double CopyQty = 1;
    QString CopyOrder;
    bool AutomaticNumbering = true;
    QDate RequiredDate;
    QDate OrderDate;
};

struct CreatedAssemblyOrder {
    QString OrderNumber;
    qint64 HeaderId = 0;
};

// A new assembly order as a document: its header with the steps,
// resources, outputs and lines of its number.
documents::DocumentDecl AssemblyOrderDocument();

// The order the answers describe, counted from Today. Throws
// core::RecordRefused with the user's message (a held number, the version
// check's reason) and db::DbError when the database refuses a row; nothing
// is written then.
CreatedAssemblyOrder CreateAssemblyOrder(const NewAssemblyAnswers &Answers, const QDate &Today = QDate::currentDate());

// A bill's run duration for Qty: Duration for every Per made, a Per of 0 or
// below counting as 1.
double AssemblyRunDuration(double Duration, double Qty, double Per);
// Whole minutes of Duration in Scale ("Hours" times 60, "Minutes" as they
// are; days of 24 hours).
qint64 AssemblyDurationMinutes(double Duration, const QString &Scale);
// The moment RunMinutes of working time after the start of Start (its
// midnight, moved onto the working week); plain elapsed time when the week
// has no working day.
QDateTime AssemblyRunFinish(const common::WorkingWeek &Week, const QDate &Start, qint64 RunMinutes);

} // namespace production
