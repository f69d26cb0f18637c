/*
 * Turns a layout and the rows of the bound datasets into pages of positioned items. The
 * constructor compiles the layout into a tree of parsed expressions and numbered totals that
 * points back into the layout; prepare() then walks that tree row by row, printing bands downward
 * and breaking pages. Bands, groups, subreports and page headers share one cursor, one table of
 * accumulators and the current row of each dataset, so the order of reset, feed and print decides
 * what a total shows. A two-pass layout walks everything twice, the first time placing nothing and
 * counting pages. A stop unwinds the walk by an exception, and the page it reached still gets its
 * footer.
 */
#include "engine.h"

#include "barcode.h"
#include "platform/db/decimal.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <QDate>
#include <QTime>

namespace report {

namespace {

// Text is measured on a device of this resolution, whatever it is drawn on
// later, so that every output breaks lines alike.
constexpr double kMeasureDpi = 1200;
// Widths inside the measuring code are pixels of that device, while rectangles, heights and
// margins are millimetres. A box of 50 mm is 50 / (25.4 / 1200), about 2362 pixels, wide.
constexpr double kPxToMm = 25.4 / kMeasureDpi;
// A page that holds itself as a subreport would otherwise recurse without end. Eight levels print,
// and a subreport object met inside the eighth prints nothing.
constexpr int kMaxSubReportDepth = 8;

// Thrown to leave the walk from any depth of nested bands. It has no base class, so a handler for
// std::exception does not swallow it; run() finishes the page and rethrows it, and prepare() ends
// the pass there.
struct StopPreparing {};

// Group conditions may be written as a template value or as a bare expression: "[Orders.City]" and
// "Orders.City" both give "Orders.City".
QString stripBrackets(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return t;
}

// Blank text gives a null pointer rather than an error. Users of the result read null as "no
// condition" (the band prints) or, through eval(), as a null value.
std::unique_ptr<Expression> parseOptional(const QString &text)
{
    return text.trimmed().isEmpty() ? nullptr : Expression::parse(text);
}

// Unlike an expression, a text of blanks is kept: its spaces are content to print. Just the empty
// text gives null.
std::unique_ptr<TextTemplate> parseTemplate(const QString &text)
{
    return text.isEmpty() ? nullptr : TextTemplate::parse(text);
}

} // namespace

// The running state of one aggregate. Decimals and floating values are summed apart, so a total of
// decimals stays exact; once a floating value arrives the result is given as a double of both
// halves. With 0.10 and 0.20 as decimals and 1.5 as a double, sum is 0.30, doubleSum 1.5 and the
// total 1.8.
struct Accumulator {
    AggregateKind kind = AggregateKind::Sum;
    // Evaluated by feed() against the current row. When it is null, feed() counts each row without
    // looking at a value.
    const ExprNode *argument = nullptr;
    db::Decimal sum;
    double doubleSum = 0;
    bool isDouble = false;
    qint64 count = 0;
    QVariant min, max;
    // Kind and argument stay, so the same slot serves the next group or the next run.
    void reset()
    {
        sum = db::Decimal();
        doubleSum = 0;
        isDouble = false;
        count = 0;
        min = max = QVariant();
    }
};

// The object pointer leads into the engine's own copy of the layout. That copy must stay unchanged
// once compiled: adding to or copying on write one of its lists would move the objects and leave
// these pointers dangling.
struct CompiledObject {
    const ReportObject *object = nullptr;
    std::unique_ptr<TextTemplate> text, url;
    std::unique_ptr<Expression> printWhen, expression;
    std::unique_ptr<Expression> rows, columns; // cross-tab
    // True when the content may change the height in either direction, which means the object must
    // be evaluated even in a pass that just measures.
    bool grows() const { return object->canGrow || object->canShrink; }
};

struct CompiledBand {
    const Band *band = nullptr;
    std::unique_ptr<Expression> printWhen;
    std::unique_ptr<TextTemplate> outline;
    // Expressions run for their effect before the band is laid out; their results are dropped.
    std::vector<std::unique_ptr<Expression>> beforePrint;
    std::vector<CompiledObject> objects;
    bool stretches = false; // its height depends on what it holds
    bool isDataHeader = false;
    QString where;          // how an error names the band
    int level = 0;
    bool isEmpty() const { return !band || band->isEmpty(); }
};

// The compiled form of a group. "last" is the value of the condition on the row printed before,
// and a different value on the next row closes the group. resetSlots holds the totals of its
// header and footer, which start over each time the group begins.
struct CompiledGroup {
    std::unique_ptr<Expression> condition;
    QString where;
    CompiledBand header, footer;
    QVector<int> resetSlots;
    QVariant last;
};

// A data band with its groups and nested details. resetSlots is cleared once at the start of each
// walk over the dataset; feedSlots is fed for every row printed and also holds the totals of the
// groups and, for a page's first data band, those of the page's own bands. masterFields and
// detailFields pair by position.
struct CompiledData {
    const DataBand *data = nullptr;
    CompiledBand band, header, footer;
    std::vector<CompiledGroup> groups;
    std::vector<CompiledData> details;
    QVector<int> resetSlots, feedSlots;
    QStringList masterFields, detailFields;
};

struct CompiledPage {
    const ReportPage *page = nullptr;
    CompiledBand title, summary, pageHeader, pageFooter;
    std::vector<CompiledData> data;
    // Cleared when the page is printed as a subreport. For a page printed on its own, run() clears
    // all accumulators instead.
    QVector<int> resetSlots;
};

struct FontCache {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    double lineHeight = 0, ascent = 0; // mm
    // The advance of each printable ASCII character (device pixels): the
    // sum over a line tells without shaping it that it fits its box.
    std::array<double, 128> ascii{};
    // Device pixels, like the table above. Multiplied by a line's length it gives an upper bound
    // for its width in a single step.
    double widest = 0;
};

// Holds the compiled layout and the state of a run, and answers the expressions' questions about
// fields, names, totals and functions. Since expressions are evaluated while the walk is under
// way, each answer depends on where the walk stands: the row of the dataset, the page number, the
// totals fed so far.
struct ReportEngine::Impl : public EvalContext {
    ReportEngine &engine;
    std::vector<CompiledPage> pages;
    std::vector<Accumulator> accumulators;
    // Keyed by the upper-case name, so a later variable of the same name replaces the earlier one.
    // A variable with a blank value is stored with a null expression and is then treated as
    // unknown by nameValue().
    std::map<QString, std::pair<const Variable *, std::unique_ptr<Expression>>> variables;
    QImage measureDevice;
    std::map<int, FontCache> fontCache; // by the prepared report's font index

    // the run
    PreparedReport *out = nullptr;
    // Stays the page being printed while a subreport runs inside it, so the subreport's bands use
    // the margins, headers and footer of the page around them.
    const CompiledPage *page = nullptr;
    double y = 0, bottom = 0;     // mm below the top margin
    bool pageEmpty = true;        // nothing but headers on the current page yet
    bool firstPass = false;
    // Set while the title, page header, repeated headers or footer print. It switches off page
    // breaks and stop requests in printBand(), without which a header too tall for its page would
    // start page after page.
    bool inPageBand = false;
    int pageNo = 0, totalPages = 0;
    qint64 line = 0;
    int variableDepth = 0;
    int subReportDepth = 0;
    // Headers to repeat on each new page, outermost first, because a header is added when its data
    // or group begins and removed once the matching footer has printed.
    std::vector<const CompiledBand *> reprint;
    // Column numbers by dataset and field, so that a name is looked up once rather than for each
    // row. A field that does not exist is remembered too, as a negative number.
    QHash<QString, QHash<QString, int>> fieldIndexes;
    // The data bands being walked, each with the row it printed last: a
    // page footer shows the rows of its own page, not the row that did
    // not fit on it.
    struct Walk {
        ReportDataSet *dataSet;
        int printed;
    };
    std::vector<Walk> walks;
    std::vector<Walk> stoppedWalks;
    qint64 bandsPrinted = 0;
    // Negative means no limit. After a first pass that was stopped it holds the number of bands
    // that pass printed.
    qint64 stopLimit = -1;

    explicit Impl(ReportEngine &e) : engine(e), measureDevice(1, 1, QImage::Format_RGB32)
    {
        // An image counts its resolution in dots per metre: 1200 / 0.0254 is 47244.09, rounded to
        // 47244. Nothing is drawn on this one-pixel image; it exists to give fonts and text
        // layouts their resolution.
        measureDevice.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        measureDevice.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
    }

    // ---- compiling

    [[noreturn]] void compileError(const QString &where, const QString &text, const ExpressionError &e)
    {
        throw ReportError(QStringLiteral("%1: the expression \"%2\" does not read: %3").arg(where, text, e.message()));
    }

    // Gives each aggregate of an expression an accumulator and writes its index back through
    // ref.slot, the number aggregateValue() is later asked for. With three accumulators already
    // there, the next aggregate gets slot 3. Indexes are used because the vector moves its
    // elements as it grows. "reset" names the list that starts the total over, "feed" the list of
    // the rows that add to it; either may be null.
    int registerAggregates(const Expression *e, QVector<int> *reset, QVector<int> *feed)
    {
        if (!e)
            return 0;
        for (const AggregateRef &ref : e->aggregates()) {
            Accumulator a;
            a.kind = ref.kind;
            a.argument = ref.argument;
            *ref.slot = int(accumulators.size());
            accumulators.push_back(a);
            if (reset)
                reset->append(*ref.slot);
            if (feed)
                feed->append(*ref.slot);
        }
        return 0;
    }
    void registerTemplate(const TextTemplate *t, QVector<int> *reset, QVector<int> *feed)
    {
        if (!t)
            return;
        for (const auto &part : t->parts())
            registerAggregates(part.expression.get(), reset, feed);
    }

    // Parses what a band holds and registers its totals. The caller chooses through "reset" and
    // "feed" how long a total runs and over which rows; the band itself knows neither. "level"
    // goes into the outline: 0 for page bands, 1 for data bands of a page, one more for each
    // nested detail.
    void compileBand(CompiledBand &cb, const Band &band, int level, QVector<int> *reset, QVector<int> *feed)
    {
        cb.band = &band;
        cb.level = level;
        cb.where = QStringLiteral("band %1").arg(band.name);
        const QString &where = cb.where;
        try {
            cb.printWhen = parseOptional(band.printWhen);
            cb.outline = parseTemplate(band.outline);
            for (const QString &call : band.beforePrint)
                if (!call.trimmed().isEmpty())
                    cb.beforePrint.push_back(Expression::parse(call));
        } catch (const ExpressionError &e) {
            compileError(where, band.printWhen, e);
        }
        registerAggregates(cb.printWhen.get(), reset, feed);
        registerTemplate(cb.outline.get(), reset, feed);
        cb.stretches = band.canGrow || band.canShrink;
        for (const ReportObject &o : band.objects) {
            CompiledObject co;
            co.object = &o;
            // Follows the text being parsed, so that the handler below can quote the one that
            // failed.
            QString current;
            try {
                current = o.printWhen;
                co.printWhen = parseOptional(o.printWhen);
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText) {
                    current = o.text;
                    co.text = parseTemplate(o.text);
                    current = o.url;
                    co.url = parseTemplate(o.url);
                } else if (!(o.kind == ObjectKind::Picture && o.pictureSource != PictureSource::File)) {
                    // A picture from the host or from a field is left out above: its expression is
                    // either unused or a plain "DATASET.FIELD" reference that pictureOf() takes
                    // apart itself.
                    current = o.expression;
                    co.expression = parseOptional(o.expression);
                }
                if (o.kind == ObjectKind::CrossTab || o.kind == ObjectKind::Chart) {
                    current = o.rowExpression;
                    co.rows = parseOptional(o.rowExpression);
                    current = o.columnExpression;
                    co.columns = parseOptional(o.columnExpression);
                }
            } catch (const ExpressionError &e) {
                compileError(QStringLiteral("%1").arg(o.name), current, e);
            }
            registerAggregates(co.printWhen.get(), reset, feed);
            registerAggregates(co.expression.get(), reset, feed);
            registerTemplate(co.text.get(), reset, feed);
            registerTemplate(co.url.get(), reset, feed);
            // Such a band cannot be moved to a new page by its design height alone; printBand()
            // lays it out first and then decides.
            if (co.grows() || o.kind == ObjectKind::SubReport || o.kind == ObjectKind::CrossTab)
                cb.stretches = true;
            cb.objects.push_back(std::move(co));
        }
    }

    // Compiles a data band and, by recursion, its details. Each band feeds the totals of its own
    // feedSlots, so a total in a master's footer adds up master rows and is not repeated for the
    // detail rows under them.
    void compileData(CompiledData &cd, const DataBand &d, int level, QVector<int> *pageReset)
    {
        cd.data = &d;
        cd.masterFields = d.masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        cd.detailFields = d.detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "id; region" becomes ID and REGION: split at the semicolon, trimmed and put in upper
        // case.
        for (QString &f : cd.masterFields)
            f = f.trimmed().toUpper();
        for (QString &f : cd.detailFields)
            f = f.trimmed().toUpper();
        // matchesMaster() uses one index for both lists, so lists of different length would read
        // past the end of the shorter one.
        if (cd.masterFields.size() != cd.detailFields.size())
            throw ReportError(QStringLiteral("band %1: the master and detail fields do not pair").arg(d.band.name));
        // Header, band and footer share one reset list: their totals all run from the start of the
        // dataset's walk to its end, whatever groups change in between.
        compileBand(cd.header, d.header, level, &cd.resetSlots, &cd.feedSlots);
        cd.header.isDataHeader = true;
        compileBand(cd.band, d.band, level, &cd.resetSlots, &cd.feedSlots);
        compileBand(cd.footer, d.footer, level, &cd.resetSlots, &cd.feedSlots);
        for (const GroupBand &g : d.groups) {
            CompiledGroup cg;
            cg.where = QStringLiteral("the group of %1").arg(d.band.name);
            try {
                cg.condition = Expression::parse(stripBrackets(g.condition));
            } catch (const ExpressionError &e) {
                compileError(QStringLiteral("the group of %1").arg(d.band.name), g.condition, e);
            }
            // The totals of a group start over with the group but grow with the rows of the data
            // band, hence two different owners for the two lists.
            compileBand(cg.header, g.header, level, &cg.resetSlots, &cd.feedSlots);
            compileBand(cg.footer, g.footer, level, &cg.resetSlots, &cd.feedSlots);
            cd.groups.push_back(std::move(cg));
        }
        for (const DataBand &child : d.details) {
            CompiledData cc;
            compileData(cc, child, level + 1, pageReset);
            cd.details.push_back(std::move(cc));
        }
        Q_UNUSED(pageReset);
    }

    void compile(const Layout &layout)
    {
        for (const ReportPage &p : layout.pages) {
            CompiledPage cp;
            cp.page = &p;
            // The data bands must all be in place before the page's own bands are compiled. Those
            // take a pointer to the first data band's feedSlots, and a vector that grew afterwards
            // would leave it dangling.
            for (const DataBand &d : p.dataBands) {
                CompiledData cd;
                compileData(cd, d, 1, &cp.resetSlots);
                cp.data.push_back(std::move(cd));
            }
            // Totals of the title, summary and page bands run over the
            // page's first data band.
            QVector<int> *feed = cp.data.empty() ? nullptr : &cp.data.front().feedSlots;
            compileBand(cp.title, p.title, 0, &cp.resetSlots, feed);
            compileBand(cp.summary, p.summary, 0, &cp.resetSlots, feed);
            compileBand(cp.pageHeader, p.pageHeader, 0, &cp.resetSlots, feed);
            compileBand(cp.pageFooter, p.pageFooter, 0, &cp.resetSlots, feed);
            pages.push_back(std::move(cp));
        }
        for (const VariableCategory &c : layout.categories) {
            for (const Variable &v : c.variables) {
                std::unique_ptr<Expression> e;
                try {
                    e = parseOptional(v.value);
                } catch (const ExpressionError &err) {
                    compileError(QStringLiteral("variable %1").arg(v.name), v.value, err);
                }
                variables[v.name.toUpper()] = {&v, std::move(e)};
            }
        }
    }

    // ---- EvalContext

    ReportDataSet *dataSet(const QString &name)
    {
        // Expressions hold their dataset names in upper case already.
        const auto it = engine.m_dataSets.constFind(name);
        if (it != engine.m_dataSets.constEnd())
            return it.value();
        // Names that come from the layout itself, such as the dataset of a data band, may be in
        // any case and are caught by this second lookup.
        return engine.m_dataSets.value(name.toUpper(), nullptr);
    }

    // An unknown dataset or field is an error even when there are no rows. Past the last row the
    // value is null, so bands printed over an empty dataset show blanks instead of failing.
    QVariant fieldValue(const QString &set, const QString &field) override
    {
        ReportDataSet *ds = dataSet(set);
        if (!ds)
            throw ExpressionError(QStringLiteral("the dataset %1 is not available").arg(set));
        QHash<QString, int> &indexes = fieldIndexes[set];
        auto it = indexes.find(field);
        if (it == indexes.end())
            it = indexes.insert(field, ds->fieldIndex(field));
        if (it.value() < 0)
            throw ExpressionError(QStringLiteral("the dataset %1 has no field %2").arg(set, field));
        if (ds->eof())
            return {};
        return ds->value(it.value());
    }

    // Resolves a name in a fixed order: the built-in names, then the host's handler, then the
    // layout's variables. A host can therefore override a variable of the layout but not PAGE or
    // DATE. TOTALPAGES reads 0 throughout a first pass and throughout a single-pass run, since the
    // count is known only when the pass has ended.
    QVariant nameValue(const QString &name) override
    {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("PAGE"))
            return qint64(pageNo);
        if (upper == QLatin1String("TOTALPAGES"))
            return qint64(totalPages);
        if (upper == QLatin1String("LINE"))
            return line;
        if (upper == QLatin1String("DATE"))
            return QDate::currentDate();
        if (upper == QLatin1String("TIME"))
            return QTime::currentTime();
        if (engine.m_valueHandler) {
            QVariant v;
            if (engine.m_valueHandler(name, &v))
                return v;
        }
        const auto it = variables.find(upper);
        if (it != variables.end() && it->second.second) {
            // A variable may use other variables, and two that use each other would recurse until
            // the stack is full. The 33rd nested evaluation throws instead. The throw skips the
            // decrements of the calls around it, so the counter goes back to 0 first.
            if (++variableDepth > 32) {
                variableDepth = 0;
                throw ExpressionError(QStringLiteral("the variable %1 refers to itself").arg(name));
            }
            const QVariant v = it->second.second->evaluate(*this);
            --variableDepth;
            return v;
        }
        throw ExpressionError(QStringLiteral("unknown name %1").arg(name));
    }

    // Gives the total as it stands now, not the final one: in a header it covers the rows fed
    // before that header printed. Without any rows a sum is 0 and a count 0, while minimum,
    // maximum and average are null; the average tests the count first because it divides by it.
    QVariant aggregateValue(int slot) override
    {
        const Accumulator &a = accumulators[size_t(slot)];
        switch (a.kind) {
        case AggregateKind::Sum:
            return a.isDouble ? QVariant(a.doubleSum + a.sum.toDouble()) : QVariant::fromValue(a.sum);
        case AggregateKind::Count:
            return a.count;
        case AggregateKind::Min:
            return a.min;
        case AggregateKind::Max:
            return a.max;
        case AggregateKind::Avg:
            if (a.count == 0)
                return QVariant();
            if (a.isDouble)
                return (a.doubleSum + a.sum.toDouble()) / double(a.count);
            return QVariant::fromValue((a.sum / db::Decimal(a.count)).normalized());
        }
        return {};
    }

    // Matches names without regard to case, and the first declaration of a name wins. The
    // arguments go through the declaration's complete() before the host sees them, and the host
    // gets the name in upper case however the expression wrote it.
    QVariant callFunction(const QString &name, const QVariantList &args) override
    {
        for (const FunctionDeclaration &f : engine.m_functions) {
            if (f.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const QVariantList all = f.complete(args);
            if (!engine.m_functionHandler)
                throw ExpressionError(QStringLiteral("%1 is not available yet").arg(f.name));
            return engine.m_functionHandler(f.name.toUpper(), all);
        }
        throw ExpressionError(QStringLiteral("unknown function %1").arg(name));
    }

    // ---- evaluation with the object named on failure

    template <typename F>
    auto guarded(const QString &where, const QString &text, F &&f) -> decltype(f())
    {
        // Two kinds of exception pass through untouched: a stop is no failure, and a ReportError
        // from a nested evaluation would otherwise have its message wrapped a second time.
        // Anything else gets the place and the expression added.
        try {
            return f();
        } catch (const StopPreparing &) {
            throw;
        } catch (const ReportError &) {
            throw;
        } catch (const std::exception &e) {
            throw ReportError(QStringLiteral("%1: the expression \"%2\" failed: %3").arg(where, text, QString::fromUtf8(e.what())));
        }
    }

    QVariant eval(const Expression *e, const QString &where)
    {
        // An object without an expression evaluates to null, which later prints as an empty text.
        if (!e)
            return {};
        return guarded(where, e->text(), [&] { return e->evaluate(*this); });
    }

    // The text of a template, each value formatted by the object's format.
    QString render(const TextTemplate *t, const ReportObject *o, QVariant *single, bool escapeHtml = false)
    {
        if (!t)
            return QString();
        QString out;
        for (const auto &part : t->parts()) {
            if (!part.expression) {
                out += part.literal;
                continue;
            }
            const QVariant v = eval(part.expression.get(), o ? o->name : QStringLiteral("an outline"));
            // The raw value is handed back just for a template that is one expression and nothing
            // else. For a text such as "Total: [Sum]" the caller's variant stays invalid, and the
            // item is plain text without a cell value.
            if (single && t->single())
                *single = v;
            QString s = o ? formatValue(o, v) : valueText(v);
            if (o && (o->format == FormatKind::None || o->format == FormatKind::Text) && isDateOrTime(v))
                fieldDisplay(part.expression.get(), v, &s);
            // Only the values are escaped, not the literals, because in a rich text the literals
            // are the markup. A value holding "<" or "&" thus shows as it is stored and cannot
            // change the formatting around it.
            out += escapeHtml ? s.toHtmlEscaped() : s;
        }
        return out;
    }

    static bool isDateOrTime(const QVariant &v)
    {
        const int t = v.userType();
        return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
    }

    // A text without a format of its own shows a date or time field as
    // its dataset shows it (the master's date-times "dd/mm/yyyy hh:mm
    // AMPM").
    QString fieldDisplayFormat(const Expression *e)
    {
        QString set, field;
        // Computed values such as a sum or a concatenation have no field to take a format from.
        // Neither that nor a missing dataset or field is an error here; the empty result means
        // "keep the default text".
        if (!e || !e->isField(&set, &field))
            return QString();
        ReportDataSet *ds = dataSet(set);
        if (!ds)
            return QString();
        QHash<QString, int> &indexes = fieldIndexes[set];
        auto it = indexes.find(field);
        if (it == indexes.end())
            it = indexes.insert(field, ds->fieldIndex(field));
        if (it.value() < 0)
            return QString();
        return ds->displayFormat(it.value());
    }

    void fieldDisplay(const Expression *e, const QVariant &v, QString *text)
    {
        const QString format = fieldDisplayFormat(e);
        if (format.isEmpty())
            return;
        // The C locale keeps month names and AM/PM marks the same on every machine, whatever
        // language it is set to.
        const QLocale c = QLocale::c();
        switch (v.userType()) {
        case QMetaType::QDateTime: *text = c.toString(v.toDateTime(), format); break;
        case QMetaType::QDate: *text = c.toString(v.toDate(), format); break;
        default: *text = c.toString(v.toTime(), format); break;
        }
    }

    // The spreadsheet format of a text's value: its own format and pattern
    // as a spreadsheet writes them, else its field's display format (dates).
    QString cellFormat(const CompiledObject &co, const QVariant &v)
    {
        const ReportObject *o = co.object;
        const bool date = isDateOrTime(v);
        // The kind of the value counts before the object's format. An amount in a currency object
        // without a pattern gives "#,##0.00", but a date in the same object drops out of the
        // switch and gets a date format below, since a number format would show it as a serial
        // number.
        switch (o->format) {
        case FormatKind::Number:
            if (!date)
                return o->pattern;
            break;
        case FormatKind::Currency:
            if (!date)
                return o->pattern.isEmpty() ? QStringLiteral("#,##0.00") : o->pattern;
            break;
        case FormatKind::Date:
        case FormatKind::Time:
            if (date)
                return spreadsheetDateFormat(o->pattern.isEmpty() ? (o->format == FormatKind::Date ? QStringLiteral("dd/mm/yyyy")
                                                                                                 : QStringLiteral("hh:nn:ss"))
                                                                  : o->pattern,
                                             false);
            break;
        default:
            break;
        }
        if (!date)
            return QString();
        const QString display = co.text ? fieldDisplayFormat(co.text->single()) : QString();
        if (!display.isEmpty())
            return spreadsheetDateFormat(display, true);
        switch (v.userType()) {
        case QMetaType::QDate: return QStringLiteral("dd/mm/yyyy");
        case QMetaType::QTime: return QStringLiteral("hh:mm:ss");
        default: return QStringLiteral("dd/mm/yyyy hh:mm");
        }
    }

    // A report's date pattern ("dd/mm/yyyy hh:nn AMPM") or a field's Qt
    // display format ("dd/MM/yyyy hh:mm AP") as a spreadsheet writes it.
    static QString spreadsheetDateFormat(const QString &pattern, bool qtFormat)
    {
        // Walks the pattern once, copying separators and translating letters. "dd/mm/yyyy hh:nn
        // AMPM" from a report and "dd/MM/yyyy hh:mm AP" from Qt both come out as "dd/mm/yyyy hh:mm
        // AM/PM".
        QString out;
        for (int i = 0; i < pattern.size();) {
            const QChar c = pattern[i];
            // Quoted text is copied with its letters untouched, so a "d" or "m" inside it is not
            // taken for a date part. A quote that is not closed runs to the end of the pattern.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const int close = pattern.indexOf(c, i + 1);
                const int stop = close < 0 ? int(pattern.size()) : close;
                out += QLatin1Char('"') + pattern.mid(i + 1, stop - i - 1) + QLatin1Char('"');
                i = stop + 1;
                continue;
            }
            if (!qtFormat && pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("AM/PM");
                i += 4;
                continue;
            }
            if (!qtFormat && pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("AM/PM");
                i += 5;
                continue;
            }
            if (qtFormat && (c == QLatin1Char('A') || c == QLatin1Char('a'))) {
                out += QStringLiteral("AM/PM");
                i += (i + 1 < pattern.size() && pattern[i + 1].toLower() == QLatin1Char('p')) ? 2 : 1;
                continue;
            }
            // Minutes ("n" in a report) and months ("M" in Qt) both become "m". A spreadsheet
            // tells the two apart by the hours or seconds next to them.
            if (!qtFormat && c.toLower() == QLatin1Char('n'))
                out += QLatin1Char('m');
            else if (qtFormat && c == QLatin1Char('M'))
                out += QLatin1Char('m');
            else
                out += c.toLower();
            ++i;
        }
        return out;
    }

    static QString formatValue(const ReportObject *o, const QVariant &v)
    {
        // Tested before the format is, so a null amount prints as nothing rather than as 0.00.
        if (isNull(v))
            return QString();
        switch (o->format) {
        case FormatKind::Number:
            return o->pattern.isEmpty() ? valueText(v) : formatNumber(o->pattern, v);
        case FormatKind::Currency:
            return formatNumber(o->pattern.isEmpty() ? QStringLiteral("#,##0.00") : o->pattern, v);
        case FormatKind::Date:
            return formatDateTime(o->pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : o->pattern, v);
        case FormatKind::Time:
            return formatDateTime(o->pattern.isEmpty() ? QStringLiteral("hh:nn:ss") : o->pattern, v);
        case FormatKind::Text:
        case FormatKind::None:
            break;
        }
        return valueText(v);
    }

    // ---- text measurement

    FontCache &font(int index)
    {
        // The index counts the fonts of the prepared report and means something else once that
        // report is cleared, which is why run() empties this cache too. References handed out stay
        // valid while further fonts are added, as a std::map does not move its entries.
        auto it = fontCache.find(index);
        if (it != fontCache.end())
            return it->second;
        FontCache fc;
        fc.font = resolvedFont(out->fonts[index]);
        fc.metrics = std::make_unique<QFontMetricsF>(fc.font, &measureDevice);
        fc.lineHeight = fc.metrics->height() * kPxToMm;
        fc.ascent = fc.metrics->ascent() * kPxToMm;
        for (int c = 32; c < 127; ++c)
            fc.ascii[size_t(c)] = fc.metrics->horizontalAdvance(QChar(c));
        fc.widest = fc.metrics->maxWidth();
        return fontCache.emplace(index, std::move(fc)).first->second;
    }

    // Fills the item's lines, their widths and its line metrics from a text. The item's font and
    // alignment must be set beforehand: the first picks the metrics, the second decides whether
    // widths are needed at all. "width" is in millimetres. An empty text still gives one empty
    // line, so a box that shrinks to its text keeps the height of one line.
    void breakLines(PreparedItem &item, const QString &text, double width, bool wrap)
    {
        FontCache &fc = font(item.font);
        item.lineHeight = fc.lineHeight;
        item.ascent = fc.ascent;
        const QStringList paragraphs = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                                           ? QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))
                                           : QStringList{text};
        const double widthPx = width / kPxToMm;
        // A left-aligned line is drawn from its left edge and needs no
        // width, unless it may be wider than its box: a line that short
        // is not measured.
        const bool aligned = item.alignment & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify);
        for (const QString &para : paragraphs) {
            if (!wrap && !aligned && surelyFits(fc, para, widthPx)) {
                item.lines.append(para);
                // The 0 means "not measured", not "empty". Code that needs the real width must ask
                // for an alignment other than left, as the barcode labels do.
                item.lineWidths.append(0);
                continue;
            }
            const double w = fc.metrics->horizontalAdvance(para);
            if (w <= widthPx || para.isEmpty()) {
                item.lines.append(para);
                item.lineWidths.append(w * kPxToMm);
                continue;
            }
            if (!wrap) {
                // Cut at its box, never running into the next column.
                const QString cut = fittingPrefix(*fc.metrics, para, widthPx);
                item.lines.append(cut);
                item.lineWidths.append(fc.metrics->horizontalAdvance(cut) * kPxToMm);
                continue;
            }
            QTextLayout layout(para, fc.font, &measureDevice);
            QTextOption option;
            // Breaks between words, and inside a word that is wider than the whole box, so that no
            // line sticks out into the next column.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (;;) {
                QTextLine l = layout.createLine();
                if (!l.isValid())
                    break;
                l.setLineWidth(widthPx);
                QString part = para.mid(l.textStart(), l.textLength());
                // The space at which a line was broken belongs to it in the layout. Left in, it
                // would count in the width and shift right-aligned or centred lines.
                while (part.endsWith(QLatin1Char(' ')))
                    part.chop(1);
                item.lines.append(part);
                item.lineWidths.append(fc.metrics->horizontalAdvance(part) * kPxToMm);
            }
            layout.endLayout();
        }
    }

    // True when the line is narrower than Width without measuring it: by
    // its characters' own advances with room for kerning, or by the
    // widest glyph of the font.
    static bool surelyFits(const FontCache &fc, const QString &text, double width)
    {
        // False just means that the line has to be measured. In a box of 1000 pixels, ten
        // characters in a font whose widest glyph is 90 pass at once with 900.
        if (text.size() * fc.widest <= width)
            return true;
        double sum = 0;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 32 || u >= 127)
                return false;
            sum += fc.ascii[u];
        }
        // Three percent and one pixel of reserve. A sum of 950 gives 979.5 and passes a width of
        // 1000; a sum of 980 gives 1010.4 and is measured properly.
        return sum * 1.03 + 1 <= width;
    }

    // The longest start of Text no wider than Width.
    static QString fittingPrefix(const QFontMetricsF &metrics, const QString &text, double width)
    {
        // A binary search over the length. Rounding mid up makes "low = mid" advance when low and
        // high are neighbours; rounded down, the loop would not end. With five characters of which
        // three fit: mid 3 fits, mid 4 does not, and the result is 3. When not even the first
        // character fits, the text becomes empty.
        int low = 0, high = int(text.size());
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(text.left(mid)) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        // Never half of a surrogate pair.
        if (low > 0 && text.at(low - 1).isHighSurrogate())
            --low;
        return text.left(low);
    }

    // ---- bands

    struct Placed {
        const CompiledObject *object;
        // top and height are the values after growing and shifting, in the band's coordinates.
        // designBottom keeps the bottom edge as designed, by which layoutBand() tells what was
        // below an object before anything moved.
        double top, height, designBottom;
        std::vector<PreparedItem> items; // relative to the object's top left
    };

    // A stop is due once asked for, and in the second pass of a report
    // stopped in its first at the band the first pass ended with, so that
    // both passes keep the same rows.
    bool stopDue() const { return engine.m_stopRequested || (stopLimit >= 0 && bandsPrinted >= stopLimit); }
    [[noreturn]] void stopHere(bool bandKept)
    {
        // The copy is needed because each runData() takes its entry off "walks" while the
        // exception passes through it, so the list would be empty by the time run() prints the
        // last footer.
        stoppedWalks = walks;
        // The innermost row stands where the band that asked printed it.
        if (bandKept && !stoppedWalks.empty() && !stoppedWalks.back().dataSet->eof())
            stoppedWalks.back().printed = stoppedWalks.back().dataSet->recNo();
        throw StopPreparing();
    }

    // Decides whether a band prints: first the stop, then the print-when, then the calls. The
    // calls run just for a band that does print, and before its objects are evaluated, so that
    // what they change shows in the same band. Both passes run them, so in a two-pass report a
    // call with side effects in the host happens twice.
    bool runBeforePrint(const CompiledBand &cb)
    {
        // Page bands always finish: the page they belong to is kept.
        if (!inPageBand && stopDue())
            stopHere(false);
        if (cb.printWhen && !valueBool(eval(cb.printWhen.get(), cb.where)))
            return false;
        for (const auto &call : cb.beforePrint)
            eval(call.get(), cb.where);
        return true;
    }

    // An empty box over the whole object, named, under its bars: a click
    // anywhere on a barcode or QR code finds the object.
    static void clickTarget(std::vector<PreparedItem> &items, const ReportObject *o, double w, double h)
    {
        PreparedItem it;
        it.kind = ItemKind::Rectangle;
        it.rect = QRectF(0, 0, w, h);
        it.name = o->name;
        it.object = o->kind;
        items.push_back(std::move(it));
    }

    void addFrame(std::vector<PreparedItem> &items, const ReportObject *o, double w, double h)
    {
        if (!o->frame || o->frameWidth <= 0)
            return;
        // Each side is a line of its own, so any combination of sides can be drawn. Callers pass
        // the height after growing, not the design height.
        auto line = [&](double x1, double y1, double x2, double y2) {
            PreparedItem it;
            it.kind = ItemKind::Line;
            it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
            it.color = o->frameColor;
            it.penWidth = o->frameWidth;
            items.push_back(it);
        };
        if (o->frame & FrameLeft) line(0, 0, 0, h);
        if (o->frame & FrameTop) line(0, 0, w, 0);
        if (o->frame & FrameRight) line(w, 0, w, h);
        if (o->frame & FrameBottom) line(0, h, w, h);
    }

    void textItem(std::vector<PreparedItem> &items, const QString &text, const FontSpec &spec, const QColor &color,
                  double left, double top, double width, double height, int align, bool wrap)
    {
        PreparedItem it;
        it.kind = ItemKind::Text;
        it.font = out->fontIndex(spec);
        it.color = color;
        it.alignment = align;
        it.rect = QRectF(left, top, width, height);
        breakLines(it, text, width, wrap);
        items.push_back(std::move(it));
    }

    QImage pictureOf(const CompiledObject &co)
    {
        const ReportObject *o = co.object;
        switch (o->pictureSource) {
        case PictureSource::Host:
            return engine.m_pictures.value(o->name.toUpper());
        case PictureSource::File: {
            const QString path = valueText(eval(co.expression.get(), o->name)).trimmed();
            // Pictures come from files only; an address is the runner's to
            // download.
            if (path.isEmpty() || path.contains(QLatin1String("://")))
                return QImage();
            return QImage(path);
        }
        case PictureSource::Field: {
            const QString ref = o->expression.trimmed();
            // "ORDERS.PHOTO" splits at the first dot into the dataset ORDERS and the field PHOTO;
            // quotes around the field name are taken off below. Without a dot, without that
            // dataset or past its last row there is no picture, but a field that does not exist is
            // an error.
            const int dot = ref.indexOf(QLatin1Char('.'));
            ReportDataSet *ds = dot > 0 ? dataSet(ref.left(dot)) : nullptr;
            if (!ds || ds->eof())
                return QImage();
            QString field = ref.mid(dot + 1);
            if (field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')) && field.size() > 1)
                field = field.mid(1, field.size() - 2);
            const int index = ds->fieldIndex(field);
            if (index < 0)
                throw ReportError(QStringLiteral("%1: the dataset %2 has no field %3").arg(o->name, ref.left(dot), field));
            QImage image;
            image.loadFromData(ds->blob(index));
            return image;
        }
        }
        return QImage();
    }

    // The items of one object at its design size or grown; false when its
    // print-when says no.
    bool layoutObject(const CompiledObject &co, Placed &p, bool measureOnly)
    {
        const ReportObject *o = co.object;
        if (co.printWhen && !valueBool(eval(co.printWhen.get(), o->name)))
            return false;
        p.object = &co;
        p.top = o->top;
        p.height = o->height;
        p.designBottom = o->top + o->height;
        const double w = o->width, h = o->height;
        auto &items = p.items;
        switch (o->kind) {
        case ObjectKind::Text: {
            // A text of fixed height cannot move anything, so a measuring pass does not evaluate
            // it. An error in its expression therefore comes up in the second pass.
            if (measureOnly && !co.grows())
                return true;
            QVariant single;
            const QString text = render(co.text.get(), o, &single);
            PreparedItem it;
            it.kind = ItemKind::Text;
            it.font = out->fontIndex(o->font);
            it.color = o->color;
            it.fill = o->fill;
            it.alignment = int(o->align);
            // Beside the printed text a number or date keeps its raw value and a spreadsheet
            // format, so that an export can write a real cell rather than text.
            if (isDateOrTime(single) || isNumber(single)) {
                it.value = single;
                it.format = cellFormat(co, single);
            }
            breakLines(it, text, w, o->wordWrap);
            // Three lines of 4 mm need 12 mm: a 10 mm box that may grow becomes 12 mm high. One
            // line needs 4 mm, and a box that may shrink goes down to that. Without either setting
            // it stays at 10 mm.
            const double needed = it.lines.size() * it.lineHeight;
            double height = h;
            if ((o->canGrow && needed > h) || (o->canShrink && needed < h))
                height = needed;
            // Lines wholly below a box that does not grow are not there
            // (the drawing clips the one cut across).
            if (!(o->align & (Qt::AlignVCenter | Qt::AlignBottom)))
                while (it.lines.size() > 1 && (it.lines.size() - 1) * it.lineHeight >= height - 1e-6) {
                    // With lines of 4 mm in a box of 10 mm, a fourth line would start at 12 mm and
                    // is dropped, while the third starts at 8 mm and stays. Centred and
                    // bottom-aligned texts skip this, since there the lines outside the box are
                    // not simply the last ones.
                    it.lines.removeLast();
                    it.lineWidths.removeLast();
                }
            p.height = height;
            it.rect = QRectF(0, 0, w, height);
            if (co.url)
                it.url = render(co.url.get(), o, nullptr);
            it.name = o->name;
            items.push_back(std::move(it));
            addFrame(items, o, w, height);
            return true;
        }
        case ObjectKind::RichText: {
            const QString html = render(co.text.get(), o, nullptr, true);
            QTextDocument doc;
            doc.setDocumentMargin(0);
            doc.setDefaultFont(resolvedFont(o->font));
            doc.setHtml(html);
            // The document is laid out in units of 1/72 inch: 50 mm become about 141.7 units, and
            // the height it reports is converted back to millimetres. Its own margin is set to 0
            // above, or it would add to the height needed.
            doc.setTextWidth(w * 72 / 25.4);
            const double needed = doc.size().height() * 25.4 / 72;
            double height = h;
            if ((o->canGrow && needed > h) || (o->canShrink && needed < h))
                height = needed;
            p.height = height;
            if (measureOnly)
                return true;
            PreparedItem it;
            it.kind = ItemKind::RichText;
            it.rect = QRectF(0, 0, w, height);
            it.text = html;
            it.font = out->fontIndex(o->font);
            it.lines = doc.toPlainText().split(QLatin1Char('\n'));
            items.push_back(std::move(it));
            addFrame(items, o, w, height);
            return true;
        }
        default:
            break;
        }
        // The remaining kinds keep their design height. Returning here spares the first pass
        // loading pictures, drawing codes and walking whole datasets for charts.
        if (measureOnly)
            return true;
        switch (o->kind) {
        case ObjectKind::Picture: {
            if (o->fill.isValid()) {
                PreparedItem bg;
                bg.kind = ItemKind::Rectangle;
                bg.rect = QRectF(0, 0, w, h);
                bg.fill = o->fill;
                items.push_back(bg);
            }
            const QImage image = pictureOf(co);
            if (!image.isNull()) {
                QRectF r(0, 0, w, h);
                if (o->keepAspect && image.width() > 0 && image.height() > 0) {
                    // The smaller scale makes the whole picture fit. A picture of 200 by 100
                    // pixels in a box of 40 by 30 mm has scales 0.2 and 0.3; with 0.2 it is 40 by
                    // 20 mm and sits 5 mm from the top.
                    const double s = qMin(w / image.width(), h / image.height());
                    const double iw = image.width() * s, ih = image.height() * s;
                    r = QRectF((w - iw) / 2, (h - ih) / 2, iw, ih);
                }
                PreparedItem it;
                it.kind = ItemKind::Image;
                it.rect = r;
                it.image = out->imageIndex(image);
                items.push_back(it);
            }
            break;
        }
        case ObjectKind::Barcode: {
            clickTarget(items, o, w, h);
            const QString data = valueText(eval(co.expression.get(), o->name));
            const BarcodeDrawing d = drawBarcode(o->symbology, data, o->showText, w, h);
            if (!d.error.isEmpty()) {
                // The report goes on with zint's reason in the frame.
                FontSpec small = o->font;
                small.size = qMin(small.size, 8.0);
                textItem(items, d.error, small, Qt::red, 0, 0, w, h, int(Qt::AlignLeft | Qt::AlignTop), true);
                PreparedItem frame;
                frame.kind = ItemKind::Rectangle;
                frame.rect = QRectF(0, 0, w, h);
                frame.color = Qt::red;
                frame.penWidth = 0.2;
                items.push_back(frame);
                break;
            }
            for (const QRectF &bar : d.bars) {
                PreparedItem it;
                it.kind = ItemKind::Bar;
                it.rect = bar;
                it.color = Qt::black;
                items.push_back(it);
            }
            for (const QRectF &dot : d.dots) {
                PreparedItem it;
                it.kind = ItemKind::Ellipse;
                it.rect = dot;
                it.fill = Qt::black;
                items.push_back(it);
            }
            for (const auto &label : d.labels) {
                FontSpec spec = o->font;
                spec.size = qMax(1.0, label.sizeMm * 72 / 25.4);
                PreparedItem it;
                it.kind = ItemKind::Text;
                it.font = out->fontIndex(spec);
                it.alignment = int(Qt::AlignHCenter | Qt::AlignTop);
                // A width of a million millimetres means the label is not cut. The centred
                // alignment set above makes breakLines() measure the line, and its width is needed
                // next.
                breakLines(it, label.text, 1e6, false);
                const double tw = it.lineWidths.value(0);
                // The drawing gives the middle of the baseline, an item wants its top left corner:
                // half the width to the left, and one ascent up.
                it.rect = QRectF(label.baseline.x() - tw / 2, label.baseline.y() - it.ascent, tw, it.lineHeight);
                items.push_back(std::move(it));
            }
            break;
        }
        case ObjectKind::QrCode: {
            clickTarget(items, o, w, h);
            const QString data = valueText(eval(co.expression.get(), o->name));
            const QImage code = qrCodeImage(data, o->quietZone, o->errorLevel);
            if (code.isNull()) {
                textItem(items, QStringLiteral("The text cannot be put in a QR code"), o->font, Qt::red, 0, 0, w, h,
                         int(Qt::AlignLeft | Qt::AlignTop), true);
                break;
            }
            // Modules stay square, so the shorter side of the box sets their size and the code is
            // centred along the longer one. A code 25 modules wide in a box of 50 by 60 mm has
            // modules of 2 mm and starts 5 mm from the top.
            const double module = qMin(w, h) / code.width();
            const double x0 = (w - module * code.width()) / 2, y0 = (h - module * code.height()) / 2;
            PreparedItem bg;
            bg.kind = ItemKind::Bar;
            bg.rect = QRectF(x0, y0, module * code.width(), module * code.height());
            bg.color = Qt::white;
            items.push_back(bg);
            for (int row = 0; row < code.height(); ++row) {
                int col = 0;
                while (col < code.width()) {
                    if (qRed(code.pixel(col, row)) != 0) {
                        ++col;
                        continue;
                    }
                    // Dark modules that touch in a row become a single bar: three modules of 2 mm
                    // make one bar of 6 mm. That keeps the number of items down and leaves no
                    // seams between neighbours when they are drawn.
                    const int start = col;
                    while (col < code.width() && qRed(code.pixel(col, row)) == 0)
                        ++col;
                    PreparedItem it;
                    it.kind = ItemKind::Bar;
                    it.rect = QRectF(x0 + start * module, y0 + row * module, (col - start) * module, module);
                    it.color = Qt::black;
                    items.push_back(it);
                }
            }
            break;
        }
        case ObjectKind::Line: {
            PreparedItem it;
            it.kind = ItemKind::Line;
            it.rect = QRectF(0, 0, w, h);
            it.color = o->color;
            it.penWidth = o->lineWidth;
            items.push_back(it);
            break;
        }
        case ObjectKind::Rectangle:
        case ObjectKind::Ellipse: {
            PreparedItem it;
            it.kind = o->kind == ObjectKind::Rectangle ? ItemKind::Rectangle : ItemKind::Ellipse;
            it.rect = QRectF(0, 0, w, h);
            it.color = o->color;
            it.fill = o->fill;
            it.penWidth = o->lineWidth;
            items.push_back(it);
            break;
        }
        case ObjectKind::CheckBox: {
            PreparedItem it;
            it.kind = ItemKind::CheckBox;
            it.rect = QRectF(0, 0, w, h);
            it.color = o->color;
            it.checked = valueBool(eval(co.expression.get(), o->name));
            items.push_back(it);
            break;
        }
        case ObjectKind::Chart: {
            PreparedItem it;
            it.kind = ItemKind::Chart;
            it.name = o->name;
            it.object = ObjectKind::Chart;
            it.rect = QRectF(0, 0, w, h);
            it.chart = o->chartType;
            it.text = o->text;
            it.font = out->fontIndex(o->font);
            chartData(co, &it.lines, &it.lineWidths);
            items.push_back(it);
            break;
        }
        case ObjectKind::Gradient: {
            PreparedItem it;
            it.kind = ItemKind::Gradient;
            it.rect = QRectF(0, 0, w, h);
            it.color = o->color;
            it.color2 = o->color2;
            it.vertical = o->vertical;
            items.push_back(it);
            break;
        }
        default:
            break;
        }
        // The width and height of a line give its far end, not a box, so a frame around them would
        // make no sense.
        if (o->kind != ObjectKind::Line)
            addFrame(items, o, w, h);
        return true;
    }

    // Lays the band out; returns its height.
    double layoutBand(const CompiledBand &cb, std::vector<Placed> &placed, std::vector<const CompiledObject *> &subReports,
                      bool measureOnly)
    {
        placed.clear();
        subReports.clear();
        const Band &band = *cb.band;
        bool moved = false;
        for (const CompiledObject &co : cb.objects) {
            // Subreports and cross-tabs print bands or rows of their own and may break pages. They
            // are handed back to printBand(), which runs them once the band itself has its place.
            if (co.object->kind == ObjectKind::SubReport || co.object->kind == ObjectKind::CrossTab) {
                if (!co.printWhen || valueBool(eval(co.printWhen.get(), co.object->name)))
                    subReports.push_back(&co);
                continue;
            }
            Placed p;
            if (!layoutObject(co, p, measureOnly))
                continue;
            if (p.height != co.object->height)
                moved = true;
            placed.push_back(std::move(p));
        }
        // Works from the top down, so that each object's top already includes its own shift when
        // those below it are computed. A text at 0 mm designed 5 mm high that grew to 12 mm shifts
        // an object at 6 mm by 7 mm, to 13 mm.
        if (moved) {
            // What lies below an object that grew or shrank moves with it.
            std::vector<size_t> order(placed.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return placed[a].top < placed[b].top; });
            for (size_t i = 0; i < order.size(); ++i) {
                Placed &p = placed[order[i]];
                double shift = 0;
                bool any = false;
                for (size_t j = 0; j < i; ++j) {
                    const Placed &q = placed[order[j]];
                    if (q.designBottom <= p.object->object->top + 0.01) {
                        const double s = q.top + q.height - q.designBottom;
                        // The largest shift of all objects above counts. The first one is taken as
                        // it is, because when everything above has shrunk the shifts are negative,
                        // and a maximum with the initial 0 would lose them.
                        shift = any ? qMax(shift, s) : s;
                        any = true;
                    }
                }
                p.top += shift;
            }
        }
        double height = band.height;
        if (band.canGrow || band.canShrink) {
            double bottomMost = 0;
            for (const Placed &p : placed)
                bottomMost = qMax(bottomMost, p.top + p.height);
            for (const CompiledObject *s : subReports)
                bottomMost = qMax(bottomMost, s->object->top + s->object->height);
            // For a band of 10 mm: content down to 14 mm gives 14 if it may grow, else 10; content
            // down to 6 mm gives 6 if it may shrink, else 10. Subreports and cross-tabs count with
            // their design height, as their real length is not known yet.
            if ((band.canGrow && bottomMost > height) || band.canShrink)
                height = band.canShrink && !band.canGrow ? qMin(height, bottomMost) : (band.canShrink ? bottomMost : qMax(height, bottomMost));
        }
        return height;
    }

    // Adds the page's margins, the offset of a surrounding subreport and the object's own position
    // to items that so far were relative to their object. The items are moved out, so a list can
    // be placed once. In a first pass nothing is placed; page breaks depend on y alone.
    void place(std::vector<Placed> &placed, double xOffset, double top)
    {
        if (firstPass)
            return;
        PreparedPage &pg = out->pages.last();
        const double left = page->page->marginLeft + xOffset;
        const double absTop = page->page->marginTop + top;
        for (Placed &p : placed) {
            const ReportObject *o = p.object->object;
            for (PreparedItem &item : p.items) {
                item.rect.translate(left + o->left, absTop + p.top);
                pg.items.append(std::move(item));
            }
        }
    }

    // A text's lines from First on, Count of them, as an object of its own
    // at Top (band coordinates), with the object's frame.
    Placed textPart(const Placed &p, const PreparedItem &text, int first, int count, double top)
    {
        Placed part;
        part.object = p.object;
        part.top = top;
        part.height = count * text.lineHeight;
        part.designBottom = p.designBottom;
        PreparedItem it = text;
        it.lines = text.lines.mid(first, count);
        it.lineWidths = text.lineWidths.mid(first, count);
        it.rect = QRectF(0, 0, text.rect.width(), part.height);
        part.items.push_back(std::move(it));
        addFrame(part.items, p.object->object, text.rect.width(), part.height);
        return part;
    }

    // Places a band taller than the room left over as many pages as it
    // needs: what fits goes on this page, a text that crosses the page's
    // end goes on line by line on the next one, anything else that crosses
    // it moves there whole (when it fits a page). Returns the band's
    // height with the room its moved parts took.
    double placeSplit(std::vector<Placed> &placed, double xOffset, double height)
    {
        double offset = 0; // the band's own coordinate at this page's top
        std::vector<Placed> rest = std::move(placed);
        for (int guard = 0;; ++guard) {
            const double room = bottom - y;
            // The point of the band, in its own coordinates, at which this page ends. Take bottom
            // at 250, y at 200 and a band of 120 mm: this page takes it down to 50. If the next
            // page's headers end at 10, the rest is placed at 10 - 50 = -40, so that an object at
            // 50 lands at 10, and y ends at 10 + 120 - 50 = 80.
            const double breakAt = offset + qMax(room, 0.0);
            if (height <= breakAt + 1e-6 || guard > 10000) {
                place(rest, xOffset, y - offset);
                y += height - offset;
                return height;
            }
            std::vector<Placed> now, later;
            double shift = 0;
            bool progress = false;
            for (Placed &p : rest) {
                const double end = p.top + p.height;
                if (end <= breakAt + 1e-6) {
                    now.push_back(std::move(p));
                    progress = true;
                    continue;
                }
                if (p.top >= breakAt - 1e-6) {
                    later.push_back(std::move(p));
                    continue;
                }
                const PreparedItem *text = nullptr;
                for (const PreparedItem &it : p.items)
                    if (it.kind == ItemKind::Text && it.lineHeight > 0)
                        text = &it;
                if (text && !text->lines.isEmpty()) {
                    const int lines = int(text->lines.size());
                    // A text at 30 mm with lines of 6 mm and a break at 50 mm keeps floor(20 / 6)
                    // = 3 lines here. The small addition keeps a line that fits exactly from being
                    // lost to rounding.
                    const int fit = qBound(0, int(std::floor((breakAt - p.top) / text->lineHeight + 1e-6)), lines);
                    if (fit > 0) {
                        now.push_back(textPart(p, *text, 0, fit, p.top));
                        progress = true;
                    }
                    if (fit < lines) {
                        later.push_back(textPart(p, *text, fit, lines - fit, breakAt));
                        // In that example the fourth line would have begun at 48 mm but now begins
                        // at 50 mm, so the rest of the text ends 2 mm lower than planned.
                        shift = qMax(shift, breakAt - (p.top + fit * text->lineHeight));
                    }
                    continue;
                }
                // A picture or code cannot be cut, so it moves on whole, provided it is no higher
                // than a page and something else already stands on this one. Otherwise moving
                // would gain nothing, and it prints here across the edge.
                if (p.height <= bottom && (progress || !pageEmpty)) {
                    shift = qMax(shift, breakAt - p.top);
                    p.top = breakAt;
                    later.push_back(std::move(p));
                } else {
                    now.push_back(std::move(p));
                    progress = true;
                }
            }
            // What lay below a part carried to the next page moves down as
            // far as that part did.
            for (Placed &p : later)
                if (p.top > breakAt + 1e-6)
                    p.top += shift;
            // The band has become longer by that much, and what prints after it must start below
            // its real end.
            height += shift;
            if (!progress && (guard > 0 || pageEmpty)) {
                // Not even a line fits a new page (its headers fill it):
                // the rest prints here rather than on page after page.
                for (Placed &p : later)
                    now.push_back(std::move(p));
                place(now, xOffset, y - offset);
                y += height - offset;
                return height;
            }
            place(now, xOffset, y - offset);
            // Set before newPage() because this page now holds part of the band.
            pageEmpty = false;
            newPage();
            offset = breakAt;
            rest = std::move(later);
        }
    }

    // The room a new page leaves for data: under its page header and the
    // headers it repeats, above its footer.
    double freshRoom() const
    {
        // With 270 mm between the margins, a footer of 10, a page header of 15 and one repeated
        // header of 8 mm, 237 mm are left. Headers count with their design height. The title is
        // not considered, as it stands on the first page alone.
        double room = printable() - (page->pageFooter.isEmpty() ? 0 : page->pageFooter.band->height);
        if (!page->pageHeader.isEmpty())
            room -= page->pageHeader.band->height;
        for (const CompiledBand *b : reprint)
            room -= b->band->height;
        return room;
    }

    double printable() const
    {
        return page->page->height() - page->page->marginTop - page->page->marginBottom;
    }

    void printBand(const CompiledBand &cb, double xOffset = 0)
    {
        // Prints one band at the cursor and moves the cursor below it. The steps depend on each
        // other: the before-print calls come first, a page break comes before the values are read
        // where possible, and subreports follow when the band's place is known. A band without
        // objects is still entered if it has calls to run.
        if (cb.isEmpty() && cb.beforePrint.empty())
            return;
        if (!runBeforePrint(cb))
            return;
        // On a page that holds just its headers the break is skipped, or it would leave a blank
        // page behind.
        if (cb.band->startNewPage && !pageEmpty && !inPageBand)
            newPage();
        std::vector<Placed> placed;
        std::vector<const CompiledObject *> subs;
        // A band of fixed height moves to a new page before its values are
        // read, so that Page shows the page it lands on.
        if (!cb.stretches && y + cb.band->height > bottom + 1e-6 && !pageEmpty && !inPageBand)
            newPage();
        const bool measureOnly = firstPass;
        double height = layoutBand(cb, placed, subs, measureOnly);
        // A band that fits a new page moves there whole; one taller than
        // that starts here and goes on over the pages it needs.
        if (cb.stretches && y + height > bottom + 1e-6 && !pageEmpty && !inPageBand && height <= freshRoom() + 1e-6) {
            newPage();
            // Laid out again because page number and totals may read differently on the new page,
            // and the height with them. The print-when and the before-print calls are not
            // repeated; the objects' expressions are.
            height = layoutBand(cb, placed, subs, measureOnly);
        }
        // Remembered before the band is split: its outline entry must lead to the page and height
        // where it begins, not where it ends.
        const double top = y;
        const int firstPage = out->pageCount() - 1;
        if (!inPageBand && y + height > bottom + 1e-6) {
            // Taller than a page: split over pages, never under the footer.
            height = placeSplit(placed, xOffset, height);
        } else {
            place(placed, xOffset, top);
            y = top + height;
        }
        if (cb.outline && !firstPass) {
            OutlineEntry e;
            e.text = render(cb.outline.get(), nullptr, nullptr);
            e.page = firstPage;
            e.top = page->page->marginTop + top;
            e.level = cb.level;
            out->outline.append(e);
        }
        // A page with only its headers on it is still empty: a band that
        // starts a new page does not leave it behind.
        if (!inPageBand && !cb.isDataHeader)
            pageEmpty = false;
        for (const CompiledObject *s : subs) {
            // A cross-tab of a band printed while a page begins (the
            // title) follows once the page's headers are in place, so that
            // it may go on to further pages.
            if (s->object->kind == ObjectKind::CrossTab && inPageBand)
                pendingCrossTabs.push_back({s, xOffset, top});
            else if (s->object->kind == ObjectKind::CrossTab)
                printCrossTab(*s, xOffset, top);
            else
                printSubReport(*s, xOffset, top);
        }
        // The band that asked for a stop is kept, then preparing ends.
        if (!inPageBand) {
            // Page bands are left out, so the count depends on the rows printed and not on where
            // pages break. If the first pass stops after 40 bands, the second stops at the same
            // row once it has counted 40.
            ++bandsPrinted;
            if (stopDue())
                stopHere(true);
        }
    }

    // A chart's sums of its value by category over its dataset, the
    // categories in the order they come.
    void chartData(const CompiledObject &co, QStringList *categories, QVector<double> *values)
    {
        const ReportObject *o = co.object;
        ReportDataSet *ds = engine.m_dataSets.value(o->dataSet.toUpper(), nullptr);
        if (!ds || !co.rows || !co.expression)
            return;
        // The map sorts by text, so the separate list keeps the categories in the order of the
        // rows. A category whose values are all null is still listed, with the sum 0.
        std::map<QString, Accumulator> sums;
        // The chart may use the very dataset whose rows are being printed, and the loop leaves
        // that one at its end. Its row is therefore put back afterwards; a dataset that was at its
        // end already simply stays there.
        const int was = ds->eof() ? -1 : ds->recNo();
        for (ds->first(); !ds->eof(); ds->next()) {
            const QString category = valueText(eval(co.rows.get(), o->name));
            const QVariant v = eval(co.expression.get(), o->name);
            auto found = sums.find(category);
            if (found == sums.end()) {
                *categories << category;
                found = sums.emplace(category, Accumulator()).first;
            }
            if (!isNull(v))
                accumulate(found->second, v);
        }
        if (was >= 0)
            ds->moveTo(was);
        for (const QString &c : *categories) {
            const Accumulator &a = sums[c];
            values->append(a.doubleSum + a.sum.toDouble());
        }
    }

    // A cross-tab: the sums of its value by row and column over its
    // dataset, a total column and a total row; one row of cells at a time,
    // so that the table carries on over pages.
    void printCrossTab(const CompiledObject &co, double xOffset, double bandTop)
    {
        const ReportObject *o = co.object;
        ReportDataSet *ds = engine.m_dataSets.value(o->dataSet.toUpper(), nullptr);
        if (!ds || !co.rows || !co.columns || !co.expression)
            return;
        // Rows and columns come out in the order of their text, as the maps sort them: "10" stands
        // before "9". A row of data with a null value is passed over entirely, so it opens neither
        // a row nor a column of the table.
        std::map<QString, std::map<QString, Accumulator>> cells;
        std::map<QString, Accumulator> rowTotals, columnTotals;
        Accumulator grand;
        const int was = ds->eof() ? -1 : ds->recNo();
        for (ds->first(); !ds->eof(); ds->next()) {
            const QString row = valueText(eval(co.rows.get(), o->name));
            const QString column = valueText(eval(co.columns.get(), o->name));
            const QVariant v = eval(co.expression.get(), o->name);
            if (isNull(v))
                continue;
            accumulate(cells[row][column], v);
            accumulate(rowTotals[row], v);
            accumulate(columnTotals[column], v);
            accumulate(grand, v);
        }
        if (was >= 0)
            ds->moveTo(was);
        auto text = [o](const Accumulator &a) {
            const QVariant v = a.isDouble ? QVariant(a.doubleSum + a.sum.toDouble()) : QVariant::fromValue(a.sum);
            return std::make_pair(formatValue(o, v), v);
        };
        // One column for the row headings and one for the totals come on top. Three column values
        // in an object 100 mm wide give five cells of 20 mm each.
        const int columns = int(columnTotals.size()) + 2;
        const double cellWidth = o->width / columns;
        const double h = o->height > 0 ? o->height : 5;
        // Starts where the object was designed, but not above the cursor, which stands below the
        // band by now. Several cross-tabs in one band follow each other this way.
        y = qMax(y, bandTop + o->top);
        QStringList head{o->text};
        for (const auto &c : columnTotals)
            head << c.first;
        head << QStringLiteral("Total");
        // A std::function because the lambda calls itself to repeat the headings after a page
        // break. It recognises the heading row by its address, so that a heading row which itself
        // caused the break is not printed twice.
        std::function<void(const QStringList &, const QVector<QVariant> &)> printRow;
        printRow = [&](const QStringList &texts, const QVector<QVariant> &values) {
            if (y + h > bottom + 1e-6 && !pageEmpty && !inPageBand) {
                newPage();
                // The column headings again at the top of each page.
                if (&texts != &head)
                    printRow(head, {});
            }
            if (!firstPass) {
                PreparedPage &pg = out->pages.last();
                const double left = page->page->marginLeft + xOffset + o->left;
                const double top = page->page->marginTop + y;
                for (int i = 0; i < texts.size(); ++i) {
                    PreparedItem it;
                    it.kind = ItemKind::Text;
                    it.name = o->name;
                    it.font = out->fontIndex(o->font);
                    it.color = o->color;
                    it.fill = o->fill;
                    it.alignment = int(i == 0 ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignRight | Qt::AlignTop));
                    if (i < values.size() && isNumber(values[i]))
                        it.value = values[i];
                    breakLines(it, texts[i], cellWidth, false);
                    it.rect = QRectF(left + i * cellWidth, top, cellWidth, h);
                    pg.items.append(std::move(it));
                }
            }
            y += h;
            pageEmpty = false;
        };
        printRow(head, {});
        for (const auto &[row, byColumn] : cells) {
            QStringList texts{row};
            QVector<QVariant> values{QVariant()};
            for (const auto &c : columnTotals) {
                const auto it = byColumn.find(c.first);
                // No data for this pair of row and column: the cell stays blank rather than
                // showing 0, but it has to be added so that the cells after it keep their columns.
                if (it == byColumn.end()) {
                    texts << QString();
                    values << QVariant();
                    continue;
                }
                const auto [t, v] = text(it->second);
                texts << t;
                values << v;
            }
            const auto [t, v] = text(rowTotals[row]);
            texts << t;
            values << v;
            printRow(texts, values);
        }
        QStringList totals{QStringLiteral("Total")};
        QVector<QVariant> values{QVariant()};
        for (const auto &c : columnTotals) {
            const auto [t, v] = text(c.second);
            totals << t;
            values << v;
        }
        const auto [t, v] = text(grand);
        totals << t;
        values << v;
        printRow(totals, values);
    }

    void printSubReport(const CompiledObject &co, double xOffset, double bandTop)
    {
        const ReportObject *o = co.object;
        const CompiledPage *sub = nullptr;
        // The page is found by its name in any case, and the last match wins. An unknown name
        // prints nothing.
        for (const CompiledPage &p : pages)
            if (p.page->name.compare(o->subReportPage, Qt::CaseInsensitive) == 0)
                sub = &p;
        if (!sub || subReportDepth >= kMaxSubReportDepth)
            return;
        ++subReportDepth;
        const double bandBottom = y;
        // The subreport's first band starts at the object's own top inside the band around it, and
        // all of it moves right by the object's left edge. Its totals are reset, so each printing
        // starts afresh. Its data bands get no master and print all their rows.
        y = bandTop + o->top;
        const double x = xOffset + o->left;
        resetSlots(sub->resetSlots);
        printBand(sub->title, x);
        for (const CompiledData &d : sub->data)
            runData(d, nullptr, x);
        printBand(sub->summary, x);
        y = qMax(y, bandBottom);
        --subReportDepth;
    }

    void resetSlots(const QVector<int> &list)
    {
        for (int s : list)
            accumulators[size_t(s)].reset();
    }

    // Adds the current row to the totals listed. Null values are skipped before counting: for 10,
    // null and 5 the sum is 15, the count of the argument 2 and the average 7.5. A minimum or
    // maximum starts with the first value that is not null.
    void feed(const QVector<int> &list)
    {
        for (int s : list) {
            Accumulator &a = accumulators[size_t(s)];
            if (!a.argument) {
                ++a.count;
                continue;
            }
            const QVariant v = guarded(QStringLiteral("a total"), QString(), [&] { return Expression::evaluateNode(a.argument, *this); });
            if (isNull(v))
                continue;
            ++a.count;
            if (a.kind == AggregateKind::Min) {
                if (isNull(a.min) || compareValues(v, a.min) < 0)
                    a.min = v;
                continue;
            }
            if (a.kind == AggregateKind::Max) {
                if (isNull(a.max) || compareValues(v, a.max) > 0)
                    a.max = v;
                continue;
            }
            if (a.kind == AggregateKind::Count)
                continue;
            accumulate(a, v);
        }
    }

    // Adds a value to a sum: NUMERIC values as decimals, floating ones as
    // doubles.
    static void accumulate(Accumulator &a, const QVariant &v)
    {
        // Chooses the sum by the value's type and leaves the count alone, which is feed()'s
        // business. Whole numbers join the decimal sum exactly.
        if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
            a.isDouble = true;
            a.doubleSum += v.toDouble();
        } else if (isNumber(v)) {
            try {
                a.sum += v.userType() == qMetaTypeId<db::Decimal>() ? v.value<db::Decimal>() : db::Decimal(v.toLongLong());
            } catch (const db::DecimalOverflow &) {
                throw ReportError(QStringLiteral("A total is out of range"));
            }
        } else {
            db::Decimal d;
            // Text that reads as a number, such as "12.50", is added as a decimal. Any other text
            // ends the report with an error instead of counting as 0 and giving a wrong total.
            if (!db::Decimal::fromString(valueText(v).trimmed(), &d))
                throw ReportError(QStringLiteral("A total of \"%1\": it is not a number").arg(valueText(v)));
            a.sum += d;
        }
    }

    bool matchesMaster(const CompiledData &cd, ReportDataSet *ds, ReportDataSet *master)
    {
        // A band without a master row above it, or without linking fields, takes every row of its
        // dataset.
        if (!master || cd.masterFields.isEmpty())
            return true;
        for (int i = 0; i < cd.masterFields.size(); ++i) {
            const int mi = master->fieldIndex(cd.masterFields[i]);
            const int di = ds->fieldIndex(cd.detailFields[i]);
            if (mi < 0 || di < 0)
                throw ReportError(QStringLiteral("band %1: the fields %2 and %3 do not link").arg(cd.data->band.name,
                                                                                                  cd.masterFields[i], cd.detailFields[i]));
            if (compareValues(master->value(mi), ds->value(di)) != 0)
                return false;
        }
        return true;
    }

    void printGroupFooters(CompiledData &cd, int from)
    {
        // Goes from the innermost group outwards. With three groups and "from" 1, the footers of
        // groups 2 and 1 print and group 0 stays open. A group's header leaves the repeat list
        // after its footer has printed, so that a footer moved to a new page still stands under
        // its heading.
        for (int g = int(cd.groups.size()) - 1; g >= from; --g) {
            printBand(cd.groups[size_t(g)].footer);
            if (cd.groups[size_t(g)].header.band->reprintOnNewPage)
                popReprint(&cd.groups[size_t(g)].header);
        }
    }

    void popReprint(const CompiledBand *b)
    {
        const auto it = std::find(reprint.begin(), reprint.end(), b);
        if (it != reprint.end())
            reprint.erase(it);
    }

    void runData(const CompiledData &constData, ReportDataSet *master, double xOffset)
    {
        // The walk writes to the compiled tree in one respect: each group's last value.
        CompiledData &cd = const_cast<CompiledData &>(constData);
        ReportDataSet *ds = dataSet(cd.data->dataSet);
        if (!ds)
            return;
        const bool current = cd.data->range == DataRange::CurrentRecord;
        // A detail band starts over for each row of its master and tests every row of its own
        // dataset. For 100 master rows and 1000 detail rows that makes 100000 comparisons, so
        // linked datasets should be small or already restricted.
        if (!current)
            ds->first();
        // Skip to the first row that belongs to the master row.
        while (!ds->eof() && !matchesMaster(cd, ds, master))
            ds->next();
        // Without a single matching row neither header nor footer prints.
        if (ds->eof())
            return;
        resetSlots(cd.resetSlots);
        printBand(cd.header, xOffset);
        // Added after the header has printed. Added before, a page break caused by the header
        // itself would print it twice.
        if (cd.header.band->reprintOnNewPage)
            reprint.push_back(&cd.header);
        qint64 row = 0;
        bool firstRow = true;
        int lastRec = -1;
        // An index and not a reference: the details below add entries of their own to the same
        // vector, which may move it.
        const size_t walk = walks.size();
        walks.push_back({ds, -1});
        // The destructor takes the entry off again on every way out, including the exception of a
        // stop.
        struct PopWalk {
            std::vector<Walk> &w;
            size_t at;
            ~PopWalk() { w.resize(at); }
        } popWalk{walks, walk};
        while (!ds->eof()) {
            if (!matchesMaster(cd, ds, master)) {
                if (current)
                    break;
                ds->next();
                continue;
            }
            // Group changes: footers of the groups left, with the rows they
            // close, then headers of the groups begun.
            int changed = int(cd.groups.size());
            std::vector<QVariant> values(cd.groups.size());
            for (size_t g = 0; g < cd.groups.size(); ++g) {
                values[g] = eval(cd.groups[g].condition.get(), cd.groups[g].where);
                // The outermost group that differs decides, and all groups inside it begin anew as
                // well. With groups by country and city, a new country changes group 0 and also
                // restarts the city, even if the city's name is the same. The loop goes on after a
                // change because every value is needed for "last".
                if (changed == int(cd.groups.size()) && (firstRow || compareValues(values[g], cd.groups[g].last) != 0))
                    changed = int(g);
            }
            if (changed < int(cd.groups.size())) {
                if (!firstRow) {
                    // The walk already stands on the first row of the new group, so it steps back
                    // for the footers of the old one. The totals are neither reset nor fed at this
                    // point and therefore still cover just the closed group.
                    const int here = ds->recNo();
                    ds->moveTo(lastRec);
                    printGroupFooters(cd, changed);
                    ds->moveTo(here);
                }
                for (size_t g = size_t(changed); g < cd.groups.size(); ++g) {
                    cd.groups[g].last = values[g];
                    // Reset before the header prints and before the row is fed, so the new group's
                    // totals begin with its first row.
                    resetSlots(cd.groups[g].resetSlots);
                    printBand(cd.groups[g].header, xOffset);
                    if (cd.groups[g].header.band->reprintOnNewPage)
                        reprint.push_back(&cd.groups[g].header);
                }
            }
            firstRow = false;
            line = ++row;
            // Fed before the band prints, so a running total in the band includes its own row. A
            // page header printed because this band moves on also sees the row included.
            feed(cd.feedSlots);
            printBand(cd.band, xOffset);
            // Noted after the band has printed. If the band moved to a new page, the footer of the
            // page before must still show the row before.
            walks[walk].printed = ds->recNo();
            for (const CompiledData &child : cd.details) {
                runData(child, ds, xOffset);
                // The detail band counted its own lines in the same variable; this gives the
                // master's number back to whatever prints next.
                line = row;
            }
            lastRec = ds->recNo();
            if (current)
                break;
            ds->next();
        }
        // The footers after the data, and the last page's footer, show
        // the last row.
        if (lastRec >= 0 && !current)
            ds->moveTo(lastRec);
        printGroupFooters(cd, 0);
        for (CompiledGroup &g : cd.groups)
            g.last = QVariant();
        printBand(cd.footer, xOffset);
        popReprint(&cd.header);
    }

    void printPageFooter()
    {
        const CompiledBand &footer = page->pageFooter;
        if (footer.isEmpty())
            return;
        inPageBand = true;
        // The footer stands at the bottom margin however short the page is: with 277 mm between
        // the margins and a footer of 10 mm it starts at 267 mm, the value startPage() gave
        // "bottom".
        y = printable() - footer.band->height;
        // Rows already moved on to the one that goes to the next page are
        // taken back to the last one printed here while the footer prints.
        struct Back {
            ReportDataSet *dataSet;
            int row;
            bool eof;
        };
        std::vector<Back> back;
        for (const Walk &w : walks) {
            // Nothing to take back when no row has printed yet or the dataset still stands on the
            // row it printed.
            if (w.printed < 0 || (!w.dataSet->eof() && w.dataSet->recNo() == w.printed))
                continue;
            back.push_back({w.dataSet, w.dataSet->recNo(), w.dataSet->eof()});
            w.dataSet->moveTo(w.printed);
        }
        printBand(footer);
        // In reverse, because one dataset may be walked by two nested bands. Its first saved
        // position is the true one and must be restored last. A dataset that was past its end is
        // moved to the saved row and stepped on once more.
        for (auto it = back.rbegin(); it != back.rend(); ++it) {
            it->dataSet->moveTo(it->row);
            if (it->eof)
                it->dataSet->next();
        }
        inPageBand = false;
    }

    void newPage()
    {
        // The footer goes first: it belongs to the old page and needs that page's number, rows and
        // totals.
        printPageFooter();
        startPage();
    }

    void startPage()
    {
        // Opens a page and prints what stands at its top: the title on the first page of a layout
        // page, then the page header, then the repeated headers. "bottom" is set before any of
        // them, with the footer's height kept free.
        ++pageNo;
        if (!firstPass) {
            PreparedPage pg;
            pg.width = page->page->width();
            pg.height = page->page->height();
            out->pages.append(pg);
        }
        if (engine.m_progress)
            engine.m_progress(pageNo);
        y = 0;
        bottom = printable() - (page->pageFooter.isEmpty() ? 0 : page->pageFooter.band->height);
        inPageBand = true;
        if (titlePending) {
            titlePending = false;
            printBand(page->title);
        }
        printBand(page->pageHeader);
        // Headers that reprint keep their place at the top of the page.
        const auto again = reprint;
        for (const CompiledBand *b : again)
            printBand(*b);
        inPageBand = false;
        // Set after the headers and before the pending cross-tabs, whose rows do count as content.
        pageEmpty = true;
        // Taken out of the member first. A cross-tab longer than the page calls newPage() and
        // comes back here, where a list still filled would print the same table again.
        const auto pending = std::move(pendingCrossTabs);
        pendingCrossTabs.clear();
        for (const PendingCrossTab &p : pending)
            printCrossTab(*p.object, p.xOffset, p.top);
    }
    bool titlePending = false;
    struct PendingCrossTab {
        const CompiledObject *object;
        double xOffset, top;
    };
    std::vector<PendingCrossTab> pendingCrossTabs;

    // One pass over all pages of the layout. The page number runs on from one layout page to the
    // next, while totals start over with each. Everything a pass leaves behind is cleared here, so
    // that the second pass makes the same decisions as the first.
    void run(bool pass1)
    {
        firstPass = pass1;
        pageNo = 0;
        line = 0;
        bandsPrinted = 0;
        reprint.clear();
        out->clear();
        out->name = engine.m_layout.name;
        // Its keys are font numbers of the report just cleared.
        fontCache.clear();
        for (const CompiledPage &cp : pages) {
            // These pages print through the objects that name them and not on their own.
            if (cp.page->subReport)
                continue;
            page = &cp;
            for (Accumulator &a : accumulators)
                a.reset();
            // The title is printed by startPage(), above the page header, so it is only announced
            // here.
            titlePending = !cp.title.isEmpty();
            // The data stands on its first row before the first page
            // header prints, in each pass: a header shows the row printed
            // under it, never the end the pass before left behind.
            walks.clear();
            for (const CompiledData &d : cp.data) {
                ReportDataSet *ds = dataSet(d.data->dataSet);
                if (ds && d.data->range != DataRange::CurrentRecord)
                    ds->first();
            }
            // Every page of the layout begins a page of its own.
            try {
                startPage();
                for (const CompiledData &d : cp.data)
                    runData(d, nullptr, 0);
                printBand(cp.summary);
            } catch (const StopPreparing &) {
                // The last page kept is finished with its footer, over
                // the rows printed on it.
                walks = stoppedWalks;
                inPageBand = false;
                printPageFooter();
                walks.clear();
                throw;
            }
            printPageFooter();
        }
    }

};

// Compiles the member and not the argument, because the compiled tree keeps pointers into it. An
// expression that does not parse throws a ReportError from here; datasets, functions and values
// may be bound later, as they are looked up when a report is prepared.
ReportEngine::ReportEngine(Layout layout) : m_layout(std::move(layout)), m_impl(std::make_unique<Impl>(*this))
{
    db::Decimal::registerMetaType();
    m_impl->compile(m_layout);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs for deleting it.
ReportEngine::~ReportEngine() = default;

// Keeps the plain pointer, so the dataset must outlive the engine's use of it. Binding a name
// again replaces the dataset and drops the remembered column numbers, which may differ in the new
// one.
void ReportEngine::bindDataSet(const QString &name, ReportDataSet *dataSet)
{
    m_dataSets.insert(name.toUpper(), dataSet);
    m_impl->fieldIndexes.remove(name.toUpper());
}

void ReportEngine::bindDataSet(const QString &name, db::DataSet &dataSet)
{
    // The adapter belongs to the engine, since the table of datasets holds no ownership.
    m_adapters.push_back(std::make_unique<DbDataSetAdapter>(dataSet));
    bindDataSet(name, m_adapters.back().get());
}

void ReportEngine::declareFunction(const QString &declaration, const QString &category, const QString &description)
{
    // A faulty declaration is reported as a ReportError, the same type the constructor throws for
    // a faulty layout.
    try {
        FunctionDeclaration f = FunctionDeclaration::parse(declaration);
        f.category = category;
        f.description = description;
        m_functions.append(f);
    } catch (const ExpressionError &e) {
        throw ReportError(e.message());
    }
}

bool ReportEngine::hasObject(const QString &objectName) const
{
    return m_layout.findObject(objectName) != nullptr;
}

bool ReportEngine::setPicture(const QString &objectName, const QImage &image)
{
    const ReportObject *o = m_layout.findObject(objectName);
    if (!o || o->kind != ObjectKind::Picture)
        return false;
    // Stored under the object's own name in upper case, the key pictureOf() reads. The image shows
    // if the object takes its picture from the host.
    m_pictures.insert(o->name.toUpper(), image);
    return true;
}

// Runs one pass or two and reports failure by its result and "error", which may be null. A request
// to stop made before this call is forgotten. A stopped report still counts as success, with
// m_stopped telling the difference; after an error, m_prepared holds whatever was made up to then.
bool ReportEngine::prepare(QString *error)
{
    m_stopRequested = false;
    m_stopped = false;
    m_prepared.clear();
    m_impl->out = &m_prepared;
    m_impl->totalPages = 0;
    m_impl->stopLimit = -1;
    try {
        if (m_layout.twoPass) {
            try {
                m_impl->run(true);
            } catch (const StopPreparing &) {
                // The second pass ends where the first did, so that
                // TotalPages counts the pages kept.
                m_stopped = true;
                // The request itself is cleared below, or the second pass would end at its first
                // band; the limit stops it at the right one.
                m_impl->stopLimit = m_impl->bandsPrinted;
                m_stopRequested = false;
            }
            m_impl->totalPages = m_impl->pageNo;
        }
        try {
            m_impl->run(false);
        } catch (const StopPreparing &) {
            m_stopped = true;
        }
        // In a single pass the count comes too late for the items already made and serves just
        // what asks for it afterwards.
        if (!m_layout.twoPass)
            m_impl->totalPages = m_impl->pageNo;
    } catch (const ReportError &e) {
        if (error)
            *error = e.message();
        return false;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

} // namespace report
