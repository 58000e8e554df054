#pragma once

#include <QWidget>

#include <functional>

namespace orvanta {

// The Import page: what can be imported, and the one button that starts the
// import. Every outcome is reported by the import itself.
class ImportView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::function<void()> onImport;
    };

    explicit ImportView(Inputs inputs, QWidget* parent = nullptr);

private:
    Inputs inputs_;
};

} // namespace orvanta
