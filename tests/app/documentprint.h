#pragma once
// Reading printed documents back: the text of a PDF (whole or one page)
// through pdftotext, and the checks the document tests make on it. The
// tests require pdftotext (poppler-utils) and fail without it.

#include "core/outputhost.h"
#include "platform/os/printers.h"
#include "platform/report/printer.h"
#include "platform/ui/messagebox.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace documentprint {

// The text of the PDF as pdftotext lays it out; page 0 is every page.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "pdftotext cannot be run (poppler-utils is needed): " << p.errorString().toStdString();
        return {};
    }
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of the PDF, from pdfinfo.
inline int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << pdf.toStdString();
        return 0;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// True when one line of the text holds the words in this order, each a
// whole word (a line of a document: code, quantity, price, amount).
inline bool lineHolds(const QString &text, const QStringList &words)
{
    QStringList parts;
    for (const QString &w : words)
        parts << QStringLiteral("(?<![\\w.,-])") + QRegularExpression::escape(w) + QStringLiteral("(?![\\w.,-])");
    const QRegularExpression re(parts.join(QStringLiteral(".*")));
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (re.match(line).hasMatch())
            return true;
    return false;
}

// True when the text holds the word whole (not as part of a longer number).
inline bool holdsWord(const QString &text, const QString &word)
{
    return lineHolds(text, {word});
}

// The output run by name for a screen's key, exported to the PDF without
// a dialog, as the queue's export-only run does. False (and the messages
// shown as a failure) when no PDF was written.
inline bool printToPdf(const QString &output, const QString &key, const QString &pdf)
{
    QFile::remove(pdf);
    core::OutputRunArgs a = core::OutputByName(output, 0);
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    a.CCAddress = pdf;
    a.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(key);
    const auto mark = ui::shownMessages().size();
    reporting::RunOutputByName(a);
    QStringList shown;
    const auto messages = ui::shownMessages();
    for (auto i = mark; i < messages.size(); ++i)
        shown << messages.at(i).text;
    EXPECT_TRUE(shown.isEmpty()) << output.toStdString() << ": " << shown.join(QLatin1Char('|')).toStdString();
    if (!QFileInfo::exists(pdf)) {
        ADD_FAILURE() << output.toStdString() << " of " << key.toStdString() << " made no PDF";
        return false;
    }
    return true;
}

// While it lives, the one printer is a PDF printer and each print makes a
// file of its own, Folder/Prefix1.pdf, Prefix2.pdf …, named in files in
// the order printed, as on a computer without a print system.
struct PdfPrinters {
    PdfPrinters(const QString &Folder, const QString &Prefix)
    {
        report::setPrintDeviceSource([this, Folder, Prefix](const QString &, QString *) {
            files << Folder + QStringLiteral("/%1%2.pdf").arg(Prefix).arg(files.size() + 1);
            QFile::remove(files.last());
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(files.last());
            return printer;
        });
        os::setPrinterNamesSource([] { return QStringList{QStringLiteral("PDF")}; });
    }
    ~PdfPrinters()
    {
        report::setPrintDeviceSource({});
        os::setPrinterNamesSource({});
    }
    PdfPrinters(const PdfPrinters &) = delete;
    PdfPrinters &operator=(const PdfPrinters &) = delete;
    QStringList files;
};

// The demo company's statement that inserts the output of that name, as
// schema/demo/demo.sql writes it; empty when it has none.
inline QString demoOutputInsert(const QString &schemaDir, const QString &output)
{
    QFile demo(schemaDir + QStringLiteral("/demo/demo.sql"));
    if (!demo.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(demo.readAll());
    const qsizetype at = all.indexOf(QStringLiteral("VALUES ('%1', 0").arg(output));
    if (at < 0)
        return {};
    const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO OUTPUTMASTER"), at);
    const qsizetype to = all.indexOf(QStringLiteral(");"), at);
    return all.mid(from, to + 1 - from);
}

} // namespace documentprint
