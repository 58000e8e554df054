/*
 * Loads the application library, resolves its entry and runs it on the next event-loop turn with a
 * QtEngine that serves both the host (Engine) and the application (EngineBinding). Frame requests
 * are coalesced into one drawFrame, which renders off screen while the view is hidden, then runs
 * and clears the queued callbacks. Plug-ins share one FacilityRegistry that also carries the
 * window they act on. QtViewController owns library, engine and view; any load failure gives a
 * FailedViewController with neither engine nor view.
 */
#include "app/platform/engine_binding.h"
#include "app/platform/plugin_registrar.h"
#include "host/engine.h"
#include "host/facility_map.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QImage>
#include <QLayout>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace orvanta {

namespace {

class FacilityRegistry final : public FacilityMap {
public:
    explicit FacilityRegistry(QWidget* hostWindow) : hostWindow_(hostWindow) {}

    QWidget* hostWindow() const override { return hostWindow_; }

private:
    // A QPointer, so hostWindow() returns null once that window is destroyed rather than a
    // dangling pointer.
    QPointer<QWidget> hostWindow_;
};

class QtEngine final : public Engine, public EngineBinding {
public:
    QtEngine(EngineProject project, QWidget* hostWindow, AppEntryFunction entry, QWidget* view)
        : project_(std::move(project)), registry_(hostWindow), entry_(entry), view_(view) {}

    // The name is ignored: every plug-in gets this same registry.
    PluginRegistrar& registrarForPlugin(std::string_view) override { return registry_; }

    // Only queues the callback; unlike addPostFrameCallback it schedules no frame, so the host
    // follows it with forceRedraw.
    void setNextFrameCallback(std::function<void()> callback) override {
        frameCallbacks_.push_back(std::move(callback));
    }
    void forceRedraw() override { scheduleFrame(); }

    void reloadSystemFonts() override {
        if (view_) {
            view_->setFont(QApplication::font());
            view_->update();
        }
    }

    QWidget* view() const override { return view_; }
    const PluginRegistrar& plugins() const override { return registry_; }
    const std::vector<std::string>& arguments() const override {
        return project_.entrypointArguments;
    }
    // The library sits directly in the data folder, so its parent is that folder.
    std::filesystem::path dataFolder() const override {
        return project_.appLibraryPath.parent_path();
    }
    std::filesystem::path assetFolder() const override { return project_.assetsPath; }
    void addPostFrameCallback(std::function<void()> callback) override {
        frameCallbacks_.push_back(std::move(callback));
        scheduleFrame();
    }

    void startApplication() {
        // The view is the timer's context, so the entry never runs if the view is deleted before
        // the loop turns.
        QTimer::singleShot(0, view_, [this] {
            entry_(*this);
            scheduleFrame();
        });
    }

private:
    // The view's window is still hidden before the first frame, so Qt would not
    // paint it; the frame is drawn off screen instead, which also polishes and
    // lays out the whole tree before the window appears.
    void scheduleFrame() {
        // A second request before drawFrame runs adds no timer, so many requests make one frame.
        if (frameScheduled_ || !view_) {
            return;
        }
        frameScheduled_ = true;
        QTimer::singleShot(0, view_, [this] { drawFrame(); });
    }

    void drawFrame() {
        // Cleared first so that a callback asking for a frame schedules a new one.
        frameScheduled_ = false;
        if (!view_) {
            return;
        }
        if (!view_->isVisible()) {
            view_->ensurePolished();
            if (QLayout* layout = view_->layout()) {
                layout->activate();
            }
            // At least one pixel each way, even for a view of zero size.
            QImage frame(view_->size().expandedTo(QSize(1, 1)),
                         QImage::Format_ARGB32_Premultiplied);
            view_->render(&frame);
        } else {
            view_->repaint();
        }
        // Swapped out before running, so callbacks added during this loop wait for the next frame
        // and cannot disturb the iteration.
        std::vector<std::function<void()>> callbacks;
        callbacks.swap(frameCallbacks_);
        for (auto& callback : callbacks) {
            callback();
        }
    }

    EngineProject project_;
    FacilityRegistry registry_;
    AppEntryFunction entry_;
    QPointer<QWidget> view_;
    std::vector<std::function<void()>> frameCallbacks_;
    bool frameScheduled_ = false;
};

class QtViewController final : public ViewController {
public:
    QtViewController(std::unique_ptr<QLibrary> library, std::unique_ptr<QtEngine> engine,
                     QWidget* view)
        : library_(std::move(library)), engine_(std::move(engine)), view_(view) {}

    ~QtViewController() override {
        // The view's widgets come from the application library's code, so they
        // go before the engine and the library are released.
        delete view_;
        engine_.reset();
    }

    Engine* engine() const override { return engine_.get(); }
    QWidget* view() const override { return view_; }

private:
    // Never unloaded: objects of the application may outlive the view (static
    // state, queued events), and unloading buys nothing at exit.
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<QtEngine> engine_;
    QPointer<QWidget> view_;
};

class FailedViewController final : public ViewController {
public:
    Engine* engine() const override { return nullptr; }
    QWidget* view() const override { return nullptr; }
};

} // namespace

std::unique_ptr<ViewController> createViewController(const EngineProject& project,
                                                     QWidget* hostWindow, int width, int height) {
    auto library =
        std::make_unique<QLibrary>(QString::fromStdString(project.appLibraryPath.string()));
    if (!library->load()) {
        qWarning().noquote() << "Cannot load the application library:" << library->errorString();
        return std::make_unique<FailedViewController>();
    }
    // Both failure paths log the QLibrary error text and return a controller whose engine and view
    // are null.
    const auto entry = reinterpret_cast<AppEntryFunction>(library->resolve(kAppEntrySymbol));
    if (entry == nullptr) {
        qWarning().noquote() << "The application library has no entry:" << library->errorString();
        return std::make_unique<FailedViewController>();
    }
    // Created without a parent; the controller deletes it, and its QPointer turns null if a parent
    // deleted it first.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("engineView"));
    view->resize(width, height);
    // Without a host window the plug-ins act on the view itself.
    auto engine = std::make_unique<QtEngine>(project, hostWindow ? hostWindow : view, entry, view);
    engine->startApplication();
    return std::make_unique<QtViewController>(std::move(library), std::move(engine), view);
}

} // namespace orvanta
