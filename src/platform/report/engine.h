#pragma once
// The band engine: fills a layout from bound datasets into prepared pages.
// Runs without a window (the output queue, the web service, the tests).

#include "layout.h"
#include "prepared.h"
#include "reportdata.h"

#include <QHash>
#include <QImage>
#include <atomic>
#include <functional>
#include <memory>

namespace db {
class DataSet;
}

namespace report {

class ReportEngine {
public:
    // The host's declared functions: the name upper-cased, the arguments
    // completed with their defaults. Throws to fail the report.
    using FunctionHandler = std::function<QVariant(const QString &name, const QVariantList &args)>;
    // A variable's value the host knows: true with the value set.
    using ValueHandler = std::function<bool(const QString &name, QVariant *value)>;
    // Called with the number of each page as it is begun.
    using ProgressHandler = std::function<void(int page)>;

    // The layout's expressions are parsed here, once; throws ReportError
    // naming the object of an expression that does not read.
    explicit ReportEngine(Layout layout);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    const Layout &layout() const { return m_layout; }

    // Datasets by the names bands and expressions use ("MD_", "DD_1" …);
    // not owned. A band over a name never bound prints nothing.
    void bindDataSet(const QString &name, ReportDataSet *dataSet);
    void bindDataSet(const QString &name, db::DataSet &dataSet);

    // Throws ReportError on a declaration that does not read.
    void declareFunction(const QString &declaration, const QString &category, const QString &description = QString());
    const QVector<FunctionDeclaration> &declaredFunctions() const { return m_functions; }
    void setFunctionHandler(FunctionHandler handler) { m_functionHandler = std::move(handler); }
    void setValueHandler(ValueHandler handler) { m_valueHandler = std::move(handler); }
    // No handler: no progress shown (queue mode).
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    // The picture a picture object of that name shows, set by the host
    // (GenerateQRCode); false when the layout has no such picture object.
    bool setPicture(const QString &objectName, const QImage &image);
    bool hasObject(const QString &objectName) const;

    // Ends preparation at the next band, keeping the pages made so far;
    // safe to call from a function handler while preparing.
    void requestStop() { m_stopRequested = true; }
    bool wasStopped() const { return m_stopped; }

    // Prepares the pages again from the start, clearing those made before.
    // False with Error set (naming the object and the expression) when
    // preparation fails; the pages made until then stay.
    bool prepare(QString *error = nullptr);
    const PreparedReport &prepared() const { return m_prepared; }
    PreparedReport takePrepared() { return std::move(m_prepared); }

private:
    struct Impl;
    Layout m_layout;
    std::unique_ptr<Impl> m_impl;
    QHash<QString, ReportDataSet *> m_dataSets;
    std::vector<std::unique_ptr<ReportDataSet>> m_adapters;
    QVector<FunctionDeclaration> m_functions;
    FunctionHandler m_functionHandler;
    ValueHandler m_valueHandler;
    ProgressHandler m_progress;
    QHash<QString, QImage> m_pictures;
    std::atomic<bool> m_stopRequested{false};
    bool m_stopped = false;
    PreparedReport m_prepared;
};

} // namespace report
