/*
 * Picks the viewer that serves the report preview, printing and designer, and holds the two
 * viewers that can serve when no other is installed: one shows real dialogs, the other fails every
 * call with a fixed message. Callers go through reportViewer(), which looks up the installed
 * pointer on each call, so an install takes effect at once. Failures come back as false plus a
 * text in the caller's error string, which may be null.
 */
#include "viewer.h"

#include "designer.h"
#include "preview.h"
#include "printer.h"

#include <QApplication>
#include <QPrinter>

namespace report {

namespace {

class UnavailableViewer final : public ReportViewer {
public:
    bool showPreview(PreviewSession &, QString *error) override { return fail(error); }
    bool print(const PrintJob &, QString *error) override { return fail(error); }
    bool showDesigner(DesignerSession &, QString *error) override { return fail(error); }

private:
    static bool fail(QString *error)
    {
        if (error)
            *error = kPreviewUnavailable;
        return false;
    }
};

bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The program's own viewer: the preview dialog, the printer and the designer.
class WidgetViewer final : public ReportViewer {
public:
    bool showPreview(PreviewSession &session, QString *error) override
    {
        if (session.hostMode != HostMode::Desktop)
            return failWith(error, unattendedError(session.hostMode));
        if (!session.pages)
            return failWith(error, QStringLiteral("The report has no pages to preview"));
        // The handler runs before the dialog is built, so buttons it adds to the session are there
        // when setSession reads it.
        if (session.onPreview)
            session.onPreview(session);
        ReportPreviewDialog dialog(QApplication::activeWindow());
        dialog.preview()->setSession(&session);
        dialog.exec();
        // The session belongs to the caller and outlives the dialog, so a hook that could still
        // reach the closed dialog is emptied here.
        session.pagesChanged = {};
        return true;
    }

    bool print(const PrintJob &job, QString *error) override
    {
        if (!job.pages)
            return failWith(error, QStringLiteral("The report has no pages to print"));
        std::unique_ptr<QPrinter> printer = ReportPrinter::printerNamed(job.printerName, error);
        if (!printer)
            return false;
        PrintRange range;
        range.copies = job.copies;
        if (!job.showDialog)
            return ReportPrinter::print(*job.pages, *printer, range, error);
        // A cancelled dialog printed nothing: false, and nothing to say.
        return ReportPrinter::printWithDialog(*job.pages, *printer, range, QApplication::activeWindow(), error);
    }

    bool showDesigner(DesignerSession &session, QString *error) override
    {
        if (session.hostMode != HostMode::Desktop)
            return failWith(error, unattendedError(session.hostMode));
        if (!session.layout)
            return failWith(error, QStringLiteral("The designer has no layout to edit"));
        ReportDesigner designer(session, QApplication::activeWindow());
        designer.exec();
        return true;
    }
};

ReportViewer *&installed()
{
    static ReportViewer *viewer = nullptr;
    return viewer;
}

} // namespace

QString unattendedError(HostMode mode)
{
    // Any mode but Queue gets the web service text, so callers test for Desktop first.
    return mode == HostMode::Queue ? QStringLiteral("The report preview and designer cannot open in the output queue")
                                   : QStringLiteral("The report preview and designer cannot open in the web service");
}

ReportViewer &unavailableViewer()
{
    static UnavailableViewer standIn;
    return standIn;
}

ReportViewer &reportViewer()
{
    static WidgetViewer own;
    return installed() ? *installed() : own;
}

void installReportViewer(ReportViewer *viewer)
{
    // Just the pointer is kept: the caller goes on owning the viewer and must install null before
    // destroying it.
    installed() = viewer;
}

} // namespace report
