#pragma once

#include "host/engine.h"

#include <QWidget>

#include <memory>

namespace orvanta {

// The program's top-level window: it starts the engine with the project, puts
// the engine's view inside itself and registers the native plug-ins. It stays
// hidden until the application has drawn its first frame.
class HostWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the window at `origin` with `size`, in logical units, hidden.
    // False when the engine or its view cannot be created.
    bool create(const QString& title, const QPoint& origin, const QSize& size);

    ViewController* viewController() const { return controller_.get(); }

signals:
    // The application drew its first frame and the window was shown.
    void firstFrameShown();

protected:
    bool event(QEvent* event) override;

private:
    bool onCreate();
    void onDestroy();

    EngineProject project_;
    std::unique_ptr<ViewController> controller_;
};

} // namespace orvanta
