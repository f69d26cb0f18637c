#include "viewer.h"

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

ReportViewer *&installed()
{
    static ReportViewer *viewer = nullptr;
    return viewer;
}

} // namespace

ReportViewer &reportViewer()
{
    static UnavailableViewer standIn;
    return installed() ? *installed() : standIn;
}

void installReportViewer(ReportViewer *viewer)
{
    installed() = viewer;
}

} // namespace report
