/*
 * Shows prepared pages in a widget with tool bars, outline, zoom, search, printing and export, and
 * wraps it in a modal dialog. Pages come from a file the user opened, from the host's session or
 * from a plain pointer, and pages() decides between them at each call. A change of pages ends in
 * the outline, canvas size and counter being brought up to date and a repaint. Page coordinates
 * are millimetres; pixelsPerMm and kPaperMargin turn them into canvas pixels and back, so
 * painting, clicking and scrolling to a match must use the same two. The bars' actions are found
 * by object name, which makes those names part of the code's wiring.
 */
#include "preview.h"

#include "exports.h"
#include "printer.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowfit.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Painting, clicks, pointOf and the canvas size share this value; if one of them used another,
// clicks and marks would sit beside the items.
constexpr int kPaperMargin = 12; // pixels of grey around the page

// The one list behind both the export menu and previewExportKinds. A kind added here also needs a
// branch in exportByKind, or choosing it ends in an error message.
const QStringList &exportKinds()
{
    static const QStringList kinds{QStringLiteral("PDF"),  QStringLiteral("CSV"),  QStringLiteral("TXT"),
                                   QStringLiteral("HTML"), QStringLiteral("XLSX"), QStringLiteral("ODS"),
                                   QStringLiteral("ODT"),  QStringLiteral("RTF"),  QStringLiteral("JPEG")};
    return kinds;
}

// Two kinds have a suffix that is not just their name in small letters; for the others XLSX gives
// xlsx.
QString suffixOf(const QString &kind)
{
    if (kind == QLatin1String("HTML"))
        return QStringLiteral("htm");
    if (kind == QLatin1String("JPEG"))
        return QStringLiteral("jpg");
    return kind.toLower();
}

// Joins the broken lines with a space, so that a phrase split by a line break is still found:
// "annual" and "report" on two lines match "annual report".
QString itemText(const PreparedItem &item)
{
    return item.lines.join(QLatin1Char(' '));
}

} // namespace

QStringList previewExportKinds()
{
    return exportKinds();
}

// Picks the exporter by name in either case, so "pdf" works like "PDF". Returns false for an
// unknown kind with the reason in error, which may be null.
bool exportByKind(const PreparedReport &report, const QString &kind, const QString &path, QString *error)
{
    const QString k = kind.toUpper();
    if (k == QLatin1String("PDF"))
        return exportPdf(report, path, PdfOptions{false, false, report.name}, error);
    if (k == QLatin1String("CSV"))
        return exportCsv(report, path, error);
    if (k == QLatin1String("TXT"))
        return exportTxt(report, path, error);
    if (k == QLatin1String("HTML"))
        return exportHtml(report, path, error);
    if (k == QLatin1String("XLSX"))
        return exportXlsx(report, path, error);
    if (k == QLatin1String("ODS"))
        return exportOds(report, path, error);
    if (k == QLatin1String("ODT"))
        return exportOdt(report, path, error);
    if (k == QLatin1String("RTF"))
        return exportRtf(report, path, error);
    if (k == QLatin1String("JPEG"))
        return exportJpeg(report, path, error);
    if (error)
        *error = QStringLiteral("There is no export of the kind \"%1\"").arg(kind);
    return false;
}

QString viewerSettingsKey(const QString &value)
{
    return settings::productKey() + QStringLiteral("\\ReportDesigner\\") + value;
}

// The page shown: drawn at the preview's zoom, the current match marked.
class PageCanvas : public QWidget {
public:
    // Takes the preview as a plain pointer, not as its parent, because the scroll area becomes the
    // parent when the canvas is put into it.
    explicit PageCanvas(ReportPreview *preview) : QWidget(nullptr), m_preview(preview)
    {
        setObjectName(QStringLiteral("PageView"));
        // Promises Qt that the whole area is painted here, so Qt does not clear it first. The fill
        // at the start of paintEvent keeps that promise and must come before the early return.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(false);
    }

    // Counts the paint events; nothing here depends on it.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const PreparedReport *pages = m_preview->pages();
        // The page number can be 0 with no pages at all, so it is checked before the list is used.
        if (!pages || m_preview->m_page >= pages->pageCount())
            return;
        const PreparedPage &page = pages->pages[m_preview->m_page];
        const double k = m_preview->pixelsPerMm();
        const QRectF paper(kPaperMargin, kPaperMargin, page.width * k, page.height * k);
        // The shadow, three pixels down and to the right; the white paper then covers the rest of
        // it.
        p.fillRect(paper.translated(3, 3), QColor(80, 80, 80));
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.save();
        // drawPage puts the page's corner at the painter's origin, so the origin is moved to the
        // paper. The clip after it is in the moved coordinates and keeps items that overhang the
        // page off the grey.
        p.translate(paper.topLeft());
        p.setClipRect(QRectF(0, 0, paper.width(), paper.height()));
        // drawPage wants dots per inch: 4 pixels per mm are 101.6.
        pages->drawPage(p, m_preview->m_page, k * 25.4);
        const ReportPreview::Match &m = m_preview->m_match;
        // The item index is checked again before use. The mark is half transparent and drawn after
        // the page, so the text under it stays readable.
        if (m.page == m_preview->m_page && m.item >= 0 && m.item < page.items.size()) {
            const QRectF r = page.items[m.item].rect;
            const QRectF on(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
            p.fillRect(on, QColor(255, 220, 0, 110));
            p.setPen(QPen(QColor(230, 120, 0), 1.5));
            p.drawRect(on);
        }
        p.restore();
    }

    // The way back from pixels to millimetres: at 4 pixels per mm a click at x = 92 is (92 - 12) /
    // 4 = 20 mm from the paper's left edge. A click on the grey to the left or above gives a
    // negative value.
    void mousePressEvent(QMouseEvent *event) override
    {
        const double k = m_preview->pixelsPerMm();
        const QPointF mm((event->position().x() - kPaperMargin) / k, (event->position().y() - kPaperMargin) / k);
        m_preview->clickedAt(mm, event->button());
    }

private:
    ReportPreview *m_preview;
};

ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The commands and the host's buttons on "ToolBar", the zoom, find and
    // navigator below it, so that neither row runs out of room.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(m_toolBar);
    m_navBar = new QToolBar(this);
    m_navBar->setObjectName(QStringLiteral("NavigatorBar"));
    layout->addWidget(m_navBar);

    auto *split = new QSplitter(this);
    m_outline = new QTreeWidget(split);
    m_outline->setObjectName(QStringLiteral("trvOutline"));
    m_outline->setHeaderHidden(true);
    m_outline->hide();
    // The page's index was put into the item's user data by rebuildOutline.
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        showPage(item->data(0, Qt::UserRole).toInt());
    });
    m_scroll = new QScrollArea(split);
    m_scroll->setObjectName(QStringLiteral("PageScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(this);
    m_scroll->setWidget(m_canvas);
    // The canvas keeps the size that layoutCanvas gives it; if the scroll area resized it, zooming
    // would have no effect on scrolling.
    m_scroll->setWidgetResizable(false);
    // The viewport also changes size without the preview doing so, for instance when the splitter
    // is moved or the outline appears, and the fitted zoom must follow.
    m_scroll->viewport()->installEventFilter(this);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    // Must come before updateCounter, which looks up the navigator's actions and uses them without
    // a check.
    buildToolBar();
    updateCounter();
}

// The session's callback holds a pointer to this preview, so it is emptied before the preview is
// gone.
ReportPreview::~ReportPreview()
{
    if (m_session)
        m_session->pagesChanged = {};
}

// Creates the actions, gives them the names by which action() finds them, and connects them. Which
// of them are visible is decided later by applyButtons.
void ReportPreview::buildToolBar()
{
    QToolBar *bar = m_toolBar;
    // Holds bar by reference, so assigning another bar further down sends the actions that follow
    // to that one.
    auto add = [this, &bar](const QString &name, const QString &text, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, slot);
        bar->addAction(a);
        return a;
    };
    add(QStringLiteral("actPrint"), tr("Print"), [this] { printReport(); });
    add(QStringLiteral("actOpen"), tr("Open"), [this] { openFile(); });
    add(QStringLiteral("actSave"), tr("Save"), [this] { saveFile(); });
    QAction *exp = add(QStringLiteral("actExport"), tr("Export"), [this] {
        // The action is looked up when clicked, as the variable exp has no value yet while this is
        // being created. The menu opens at the lower left corner of its button.
        if (QWidget *w = buttonOf(action(QStringLiteral("actExport"))))
            m_exportMenu->popup(w->mapToGlobal(QPoint(0, w->height())));
    });
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("mnuExport"));
    for (const QString &kind : exportKinds()) {
        QAction *a = m_exportMenu->addAction(kind + QStringLiteral("…"));
        a->setObjectName(QStringLiteral("actExport") + kind);
        // The kind is captured by value, because the loop's reference ends with each turn.
        connect(a, &QAction::triggered, this, [this, kind] { exportAs(kind); });
    }
    exp->setMenu(m_exportMenu);
    add(QStringLiteral("actQuickExport"), tr("Quick export (PDF)"), [this] { quickExport(); });
    add(QStringLiteral("actPageSetup"), tr("Page setup"), [this] { pageSetup(); });
    add(QStringLiteral("actEdit"), tr("Edit page"), [this] { editPage(); });
    m_toolBar->addSeparator();
    bar = m_navBar;
    // The navigator first: it is what a narrow window must still show.
    m_navigator << add(QStringLiteral("actFirst"), tr("First page"), [this] { showPage(0); });
    m_navigator << add(QStringLiteral("actPrior"), tr("Previous page"), [this] { showPage(m_page - 1); });
    m_pageEdit = new QLineEdit(this);
    m_pageEdit->setObjectName(QStringLiteral("edtPage"));
    m_pageEdit->setMaximumWidth(60);
    // Stops letters, zero and negative numbers, but does not know how many pages there are;
    // showPage refuses numbers that are too high.
    m_pageEdit->setValidator(new QIntValidator(1, 1000000, m_pageEdit));
    connect(m_pageEdit, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const int n = m_pageEdit->text().toInt(&ok);
        if (!ok || !showPage(n - 1)) {
            tell(tr("The report has no page %1").arg(m_pageEdit->text()));
            // Puts the number of the page still shown back into the field.
            updateCounter();
        }
    });
    // Keeps the action that the bar made for the field, not the field itself: a widget in a tool
    // bar is shown and hidden through its action.
    m_navigator << m_navBar->addWidget(m_pageEdit);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblPageCounter"));
    m_navigator << m_navBar->addWidget(m_counter);
    m_navigator << add(QStringLiteral("actNext"), tr("Next page"), [this] { showPage(m_page + 1); });
    m_navigator << add(QStringLiteral("actLast"), tr("Last page"), [this] { showPage(pageCount() - 1); });
    m_navBar->addSeparator();
    add(QStringLiteral("actZoomWhole"), tr("Whole page"), [this] { setZoomMode(ZoomMode::WholePage); });
    add(QStringLiteral("actZoomWidth"), tr("Page width"), [this] { setZoomMode(ZoomMode::PageWidth); });
    add(QStringLiteral("actZoom100"), tr("100 %"), [this] { setZoom(1.0); });
    // Starts from the zoom now in effect, fitted or not, as layoutCanvas stores the fitted one in
    // m_zoom too. From a whole page at 0.8 this gives 1.0 and leaves the fitting mode.
    add(QStringLiteral("actZoomIn"), tr("Zoom in"), [this] { setZoom(m_zoom * 1.25); });
    add(QStringLiteral("actZoomOut"), tr("Zoom out"), [this] { setZoom(m_zoom / 1.25); });
    m_toolBar->addSeparator();
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("edtFind"));
    m_findEdit->setPlaceholderText(tr("Find"));
    m_findEdit->setMaximumWidth(160);
    QAction *findEditAction = m_navBar->addWidget(m_findEdit);
    findEditAction->setObjectName(QStringLiteral("actFindText"));
    QAction *findAction = add(QStringLiteral("actFind"), tr("Find next"), [this] {
        // An empty search field also makes find return false, but that is not worth a message.
        if (!find(m_findEdit->text()) && !m_findEdit->text().isEmpty())
            tell(tr("The text \"%1\" was not found").arg(m_findEdit->text()));
    });
    // Return in the field triggers the action, so both ways run the same search and go on from the
    // last match.
    connect(m_findEdit, &QLineEdit::returnPressed, findAction, &QAction::trigger);
    QAction *outline = add(QStringLiteral("actOutline"), tr("Outline"), [this] { m_outline->setVisible(!m_outline->isVisible()); });
    outline->setCheckable(true);
    QAction *tools = add(QStringLiteral("actTools"), tr("Tools"), [this] {
        if (QWidget *w = buttonOf(action(QStringLiteral("actTools"))))
            action(QStringLiteral("actTools"))->menu()->popup(w->mapToGlobal(QPoint(0, w->height())));
    });
    auto *toolsMenu = new QMenu(this);
    toolsMenu->setObjectName(QStringLiteral("mnuTools"));
    QAction *toggleOutline = toolsMenu->addAction(tr("Show outline"));
    connect(toggleOutline, &QAction::triggered, outline, &QAction::trigger);
    QAction *firstPage = toolsMenu->addAction(tr("Find from the first page"));
    connect(firstPage, &QAction::triggered, this, [this] {
        // Without a match, find starts at the top of the page shown, which is the first one after
        // the next line.
        m_match = {};
        showPage(0);
    });
    tools->setMenu(toolsMenu);
}

// An action sits in one of the two bars, so both are asked. The result is null when it has no
// button, and callers test for that.
QWidget *ReportPreview::buttonOf(QAction *action) const
{
    if (!action)
        return nullptr;
    if (QWidget *w = m_toolBar->widgetForAction(action))
        return w;
    return m_navBar->widgetForAction(action);
}

// Searches by exact object name among the children and gives null for an unknown one. Most callers
// in this class use the result without a test, so renaming an action means changing its users too.
QAction *ReportPreview::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

QWidget *ReportPreview::pageWidget() const
{
    return m_canvas;
}

// Brings the bars in line with the session's switches, or with the defaults when there is no
// session, and builds the host's own buttons anew. It must run again whenever the session is
// replaced.
void ReportPreview::applyButtons()
{
    const PreviewButtons b = m_session ? m_session->buttons : PreviewButtons{};
    const std::pair<const char *, bool> shown[] = {
        {"actPrint", b.print},       {"actOpen", b.open},           {"actSave", b.save},
        {"actExport", b.exportButton}, {"actQuickExport", b.quickExport}, {"actFind", b.find},
        {"actFindText", b.find},     {"actOutline", b.outline},     {"actPageSetup", b.pageSetup},
        {"actTools", b.tools},       {"actEdit", b.edit},
    };
    for (const auto &[name, on] : shown)
        action(QString::fromLatin1(name))->setVisible(on);
    for (const char *name : {"actZoomWhole", "actZoomWidth", "actZoom100", "actZoomIn", "actZoomOut"})
        action(QString::fromLatin1(name))->setVisible(b.zoom);
    for (QAction *a : m_navigator)
        a->setVisible(b.navigator);
    // Editing a prepared page only where the host allows it.
    action(QStringLiteral("actEdit"))->setEnabled(m_session && m_session->allowEditing);
    // Page setup prepares the report again: only a host that can.
    action(QStringLiteral("actPageSetup"))->setEnabled(m_session && m_session->prepareWithPageSetup);

    // Deleting an action also takes it off the tool bar, so the buttons of the previous session do
    // not pile up.
    qDeleteAll(m_hostActions);
    m_hostActions.clear();
    if (!m_session)
        return;
    for (const ToolBarButton &button : m_session->toolBar) {
        auto *a = new QAction(button.glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(button.glyph)), button.hint, this);
        a->setObjectName(QStringLiteral("actHost%1").arg(m_hostActions.size()));
        a->setToolTip(button.hint);
        // A copy of the host's function, so that the click does not reach back into the session's
        // list. It may be empty, and then the button does nothing.
        const auto run = button.action;
        connect(a, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
        m_toolBar->addAction(a);
        m_hostActions << a;
    }
}

// Moves the preview to another session or, with null, to none. The old session loses its callback
// before the pointer is replaced, otherwise it would go on reporting changes here. Pages opened
// from a file are dropped in favour of the session's.
void ReportPreview::setSession(PreviewSession *session)
{
    if (m_session)
        m_session->pagesChanged = {};
    m_session = session;
    m_ownPages.reset();
    m_hostPages = session ? session->pages : nullptr;
    if (m_session)
        m_session->pagesChanged = [this] { pagesChanged(); };
    applyButtons();
    showPagesFresh();
}

// Drops an opened file, too. The report is not copied, so it must live as long as it is shown.
// While a session is set, pages() prefers the session's pages to these.
void ReportPreview::setPages(const PreparedReport *pages)
{
    m_ownPages.reset();
    m_hostPages = pages;
    showPagesFresh();
}

// Replaces the pages only when the bytes could be read. On failure it returns false, with the
// reason in error if that is not null, and what was shown stays.
bool ReportPreview::loadFromBytes(const QByteArray &bytes, QString *error)
{
    try {
        // Read into a local first, so an exception leaves m_ownPages as it was.
        PreparedReport read = PreparedReport::fromBytes(bytes);
        m_ownPages = std::move(read);
    } catch (const ReportError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    showPagesFresh();
    return true;
}

bool ReportPreview::loadFromStream(QIODevice &device, QString *error)
{
    return loadFromBytes(device.readAll(), error);
}

// An opened or loaded report goes first, then the session's, then the one from setPages. The
// result can be null and can change with the next load, so callers fetch it anew instead of
// keeping it.
const PreparedReport *ReportPreview::pages() const
{
    if (m_ownPages)
        return &*m_ownPages;
    if (m_session)
        return m_session->pages;
    return m_hostPages;
}

int ReportPreview::pageCount() const
{
    return pages() ? pages()->pageCount() : 0;
}

// For a different report: goes back to the first page and forgets the match, whose page and item
// numbers belong to the old one.
void ReportPreview::showPagesFresh()
{
    m_page = 0;
    m_match = {};
    rebuildOutline();
    layoutCanvas();
    updateCounter();
    m_canvas->update();
}

// For the same report prepared anew or extended: unlike showPagesFresh it stays on the page shown
// where that still exists. The match is dropped, since its item number may now mean something
// else.
void ReportPreview::pagesChanged()
{
    m_match = {};
    // From the ninth page of a report that now has five, the fifth is shown. With no pages left
    // the number is 0, not -1.
    if (m_page >= pageCount())
        m_page = qMax(0, pageCount() - 1);
    rebuildOutline();
    layoutCanvas();
    updateCounter();
    m_canvas->update();
}

void ReportPreview::rebuildOutline()
{
    m_outline->clear();
    const PreparedReport *r = pages();
    if (!r)
        return;
    // Each entry under the last one of a lower level before it.
    QVector<std::pair<int, QTreeWidgetItem *>> parents;
    for (const OutlineEntry &e : r->outline) {
        // Takes away entries of the same or a deeper level, so the last one left is the parent.
        // With the levels 0, 1, 2, 1 the last entry removes the 2 and the first 1 and lands under
        // the 0.
        while (!parents.isEmpty() && parents.last().first >= e.level)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.last().second);
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, e.page);
        parents.append({e.level, item});
    }
    m_outline->expandAll();
}

// Returns false for a page that does not exist and leaves the view alone, so the navigator may ask
// for one page before the first.
bool ReportPreview::showPage(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    // Pages may differ in size, so the canvas is laid out anew for another page.
    if (index != m_page) {
        m_page = index;
        layoutCanvas();
    }
    updateCounter();
    // Repaints even on the same page, because the mark of a match may have to appear or go.
    m_canvas->update();
    return true;
}

QString ReportPreview::pageCounterText() const
{
    return m_counter->text();
}

// Brings the page field, the label and the four navigator buttons in line with the page number.
// The number is counted from 0 inside and from 1 for the user. Needed after any change of page or
// of the report.
void ReportPreview::updateCounter()
{
    const int n = pageCount();
    m_pageEdit->setText(n ? QString::number(m_page + 1) : QString());
    m_counter->setText(n ? tr("%1 of %2").arg(m_page + 1).arg(n) : tr("No pages"));
    action(QStringLiteral("actFirst"))->setEnabled(m_page > 0);
    action(QStringLiteral("actPrior"))->setEnabled(m_page > 0);
    action(QStringLiteral("actNext"))->setEnabled(m_page + 1 < n);
    action(QStringLiteral("actLast"))->setEnabled(m_page + 1 < n);
}

// At zoom 1 on a 96 dpi screen this is about 3.78, the paper's real size as far as the screen
// reports its resolution.
double ReportPreview::pixelsPerMm() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

// Works out the zoom in the fitting modes, keeps it within limits and sizes the canvas to the page
// plus its margins. Without a page it assumes 210 by 297 mm.
void ReportPreview::layoutCanvas()
{
    const PreparedReport *r = pages();
    const double w = (r && m_page < r->pageCount()) ? r->pages[m_page].width : 210;
    const double h = (r && m_page < r->pageCount()) ? r->pages[m_page].height : 297;
    const double base = logicalDpiX() / 25.4;
    const QSize view = m_scroll->viewport()->size();
    // With no more room than the two margins the fitted zoom would be zero or negative, so the
    // last one is kept.
    if (m_zoomMode != ZoomMode::Factor && view.width() > 2 * kPaperMargin && view.height() > 2 * kPaperMargin) {
        // At 96 dpi, A4 in a view of 800 by 600 gives 776 / 793.7, about 0.98, by width and 576 /
        // 1122.5, about 0.51, by height. Whole page takes the smaller, page width the first.
        const double byWidth = (view.width() - 2 * kPaperMargin) / (w * base);
        const double byHeight = (view.height() - 2 * kPaperMargin) / (h * base);
        m_zoom = m_zoomMode == ZoomMode::WholePage ? qMin(byWidth, byHeight) : byWidth;
    }
    // Applies to fitted and chosen zooms alike, and its result is stored: asking for 11.25 leaves
    // 10 as the base of the next step.
    m_zoom = qBound(0.05, m_zoom, 10.0);
    const double k = pixelsPerMm();
    // Rounded up, so that the last part of a pixel at the right and lower edge still belongs to
    // the canvas.
    m_canvas->resize(int(std::ceil(w * k)) + 2 * kPaperMargin, int(std::ceil(h * k)) + 2 * kPaperMargin);
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    layoutCanvas();
    m_canvas->update();
}

// Switches to a fixed factor first; in a fitting mode layoutCanvas would overwrite it at once.
void ReportPreview::setZoom(double factor)
{
    m_zoomMode = ZoomMode::Factor;
    m_zoom = factor;
    layoutCanvas();
    m_canvas->update();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A fixed zoom does not depend on the window, so there is nothing to work out for it.
    if (m_zoomMode != ZoomMode::Factor)
        layoutCanvas();
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoomMode != ZoomMode::Factor)
        layoutCanvas();
    // The event is only watched, not taken: the scroll area still needs it to adjust its bars.
    return QWidget::eventFilter(watched, event);
}

// The opposite of the conversion in PageCanvas::mousePressEvent, in pixels of the canvas and not
// of the viewport.
QPoint ReportPreview::pointOf(const QPointF &mm) const
{
    const double k = pixelsPerMm();
    return QPoint(int(std::lround(kPaperMargin + mm.x() * k)), int(std::lround(kPaperMargin + mm.y() * k)));
}

// Looks for the next item that contains the text, ignoring case, and goes round from the last page
// to the first. It remembers the match, so calling it again with the same text moves on. False
// means an empty text, no pages or no match.
bool ReportPreview::find(const QString &text)
{
    const PreparedReport *r = pages();
    if (!r || text.isEmpty() || r->pageCount() == 0)
        return false;
    // Another text starts from the page shown, not from behind the match of the previous text.
    if (text != m_lastFind) {
        m_lastFind = text;
        m_match = {};
    }
    // From just after the current match, or from the top of the page shown.
    int page = m_match.page >= 0 ? m_match.page : m_page;
    int item = m_match.page >= 0 ? m_match.item + 1 : 0;
    const int total = r->pageCount();
    // One turn more than there are pages, so the first page is searched twice: with 3 pages and a
    // match at item 4 of page 1, it looks at page 1 from item 5, then at pages 2 and 0, then at
    // page 1 from the top. A single match is thus found again.
    for (int step = 0; step <= total; ++step) {
        const PreparedPage &p = r->pages[page];
        for (; item < p.items.size(); ++item) {
            const PreparedItem &it = p.items[item];
            if ((it.kind == ItemKind::Text || it.kind == ItemKind::RichText)
                && itemText(it).contains(text, Qt::CaseInsensitive)) {
                m_match = {page, item};
                // Must come before the position is worked out, since changing the page can change
                // the fitted zoom and with it the pixels per millimetre.
                showPage(page);
                // The match in sight.
                const QPoint at = pointOf(it.rect.center());
                m_scroll->ensureVisible(at.x(), at.y());
                m_canvas->update();
                return true;
            }
        }
        page = (page + 1) % total;
        item = 0;
    }
    return false;
}

// Finds the item under a click and hands it to the session with the button used. It goes from the
// last item to the first, as later ones are drawn on top, but a text under the point wins over
// other kinds.
void ReportPreview::clickedAt(const QPointF &mm, Qt::MouseButton button)
{
    const PreparedReport *r = pages();
    if (!r || m_page >= r->pageCount() || !m_session || !m_session->onClickObject)
        return;
    const PreparedPage &page = r->pages[m_page];
    const PreparedItem *hit = nullptr;
    for (int i = int(page.items.size()) - 1; i >= 0; --i) {
        const PreparedItem &it = page.items[i];
        // A line's rectangle is the box around its diagonal, so a point within it need not be
        // anywhere near the line.
        if (it.kind == ItemKind::Line || !it.rect.contains(mm))
            continue;
        // Texts before the frames and backgrounds drawn with them.
        if (it.kind == ItemKind::Text || it.kind == ItemKind::RichText) {
            // Ends the search: the uppermost text is the answer, even if a shape above it was
            // noted before.
            hit = &it;
            break;
        }
        // A named object (a barcode or QR code under its bars) before the
        // bars and shapes that draw it.
        if (!hit || (hit->name.isEmpty() && !it.name.isEmpty()))
            hit = &it;
    }
    if (hit)
        m_session->onClickObject(*hit, button);
}

void ReportPreview::tell(const QString &text) const
{
    ui::messageBox(text, ui::MsgKind::Warning);
}

// Asks for a file name, suggesting the report's own. An empty result means that the user
// cancelled, and callers then stop without a message.
QString ReportPreview::askSavePath(const QString &title, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // Added by the dialog when the name typed has no suffix.
    dialog.setDefaultSuffix(suffix);
    const PreparedReport *r = pages();
    if (r && !r->name.isEmpty())
        dialog.selectFile(r->name + QLatin1Char('.') + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Prints on the printer the session names, with its number of copies; without a session it asks
// for "Default" and one copy.
void ReportPreview::printReport()
{
    const PreparedReport *r = pages();
    if (!r || r->pageCount() == 0)
        return;
    QString error;
    std::unique_ptr<QPrinter> printer =
        ReportPrinter::printerNamed(m_session ? m_session->printerName : QStringLiteral("Default"), &error);
    if (!printer) {
        tell(error);
        return;
    }
    PrintRange range;
    range.copies = m_session ? m_session->copies : 1;
    // A false result with an empty error is passed over in silence; only a failure with words of
    // its own is shown.
    if (!ReportPrinter::printWithDialog(*r, *printer, range, this, &error) && !error.isEmpty())
        tell(error);
}

// Replaces the pages shown by a file's. From then on pages() prefers them to the host's, until a
// new session or setPages drops them.
void ReportPreview::openFile()
{
    QFileDialog dialog(this, tr("Open prepared report"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Prepared reports (*.fp3)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        PreparedReport read = PreparedReport::fromFile(dialog.selectedFiles().constFirst());
        m_ownPages = std::move(read);
    } catch (const ReportError &e) {
        // The reader's own words; the pages shown stay.
        tell(e.message());
        return;
    }
    showPagesFresh();
}

void ReportPreview::saveFile()
{
    const PreparedReport *r = pages();
    if (!r)
        return;
    const QString path = askSavePath(tr("Save prepared report"), tr("Prepared reports (*.fp3)"), QStringLiteral("fp3"));
    if (path.isEmpty())
        return;
    try {
        r->saveToFile(path);
    } catch (const ReportError &e) {
        tell(e.message());
    }
}

// Asks where to save and runs the export. The suffix is used for the filter, as in "HTML (*.htm)",
// and for the name suggested.
void ReportPreview::exportAs(const QString &kind)
{
    const PreparedReport *r = pages();
    if (!r)
        return;
    const QString suffix = suffixOf(kind);
    const QString path = askSavePath(tr("Export to %1").arg(kind), QStringLiteral("%1 (*.%2)").arg(kind, suffix), suffix);
    if (path.isEmpty())
        return;
    QString error;
    if (!exportByKind(*r, kind, path, &error))
        tell(error);
}

void ReportPreview::quickExport()
{
    exportAs(QStringLiteral("PDF"));
}

// Lets the user choose paper and margins, starting from the page shown, and passes the choice to
// the session, which prepares the report again. Nothing in the pages is changed here.
void ReportPreview::pageSetup()
{
    if (!m_session || !m_session->prepareWithPageSetup)
        return;
    const PreparedReport *r = pages();
    QPrinter printer(QPrinter::HighResolution);
    if (r && r->pageCount()) {
        const PreparedPage &p = r->pages[m_page];
        // QPrinter wants the upright size and the orientation separately: a page of 297 by 210 mm
        // is set as 210 by 297 in landscape. Passing the wide size as well would turn it twice.
        const bool landscape = p.width > p.height;
        printer.setPageSize(QPageSize(landscape ? QSizeF(p.height, p.width) : QSizeF(p.width, p.height), QPageSize::Millimeter));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout chosen = printer.pageLayout();
    PageSetup setup;
    // The page size does not include the orientation, so A4 on its side still gives 210 by 297,
    // with landscape set to true beside it.
    const QSizeF size = chosen.pageSize().size(QPageSize::Millimeter);
    setup.paperWidth = size.width();
    setup.paperHeight = size.height();
    setup.landscape = chosen.orientation() == QPageLayout::Landscape;
    const QMarginsF m = chosen.margins(QPageLayout::Millimeter);
    setup.marginLeft = m.left();
    setup.marginTop = m.top();
    setup.marginRight = m.right();
    setup.marginBottom = m.bottom();
    m_session->prepareWithPageSetup(setup);
}

void ReportPreview::editPage()
{
    if (!m_session || !m_session->allowEditing)
        return;
    tell(tr("Editing prepared pages is not available yet"));
}

// --- the modal preview

ReportPreviewDialog::ReportPreviewDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(tr("Preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new ReportPreview(this);
    layout->addWidget(m_preview);
    // The size from the last time, or 900 by 1000 when none is stored; done writes these two
    // values.
    const QSize size(settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewWidth")), 900).toInt(),
                     settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewHeight")), 1000).toInt());
    // Wide enough for both bars without their overflow, where the screen
    // has the room.
    const int bars = qMax(m_preview->findChild<QToolBar *>(QStringLiteral("ToolBar"))->sizeHint().width(),
                          m_preview->findChild<QToolBar *>(QStringLiteral("NavigatorBar"))->sizeHint().width());
    // Limits what was stored before using it. The upper limit comes first and the lower one last,
    // so the lower one wins: a stored 200 by 100 becomes at least 300 by 300, or wider if the bars
    // need it.
    resize(size.boundedTo(QSize(4000, 3000)).expandedTo(QSize(qMax(300, bars + 8), 300)));
    // The stored or first size may be larger than a laptop's screen.
    ui::keepOnScreen(this);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

// QDialog comes through here on accepting, rejecting and closing, so the size is kept whichever
// way the user leaves.
void ReportPreviewDialog::done(int result)
{
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewWidth")), width());
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewHeight")), height());
    // Takes the preview off the session before control returns to the caller, so the session no
    // longer calls into a dialog that is about to go.
    m_preview->setSession(nullptr);
    QDialog::done(result);
}

} // namespace report
