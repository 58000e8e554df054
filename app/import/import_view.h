#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace orvanta {

struct ImportReport;
class Theme;

// The Import page: what can be imported, the button that starts the import,
// and below it the report of the last text import. Every change goes to the
// host through the callbacks; the page keeps neither the exam nor the report.
class ImportView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        std::function<void()> onImport;
        // Imports what the repair reader made of the skipped blocks.
        std::function<void()> onRepair;
    };

    // A report list shows at most this many skipped blocks; a count stands for the rest.
    static constexpr int kListedBlocks = 200;

    explicit ImportView(Inputs inputs, QWidget* parent = nullptr);

    // While an import runs, the button says so and takes no press.
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

    // Shows the report of the text import of `fileName` in a card below the
    // import card; null removes the card. The report is copied where needed.
    void showReport(const ImportReport* report, const QString& fileName);

private:
    QWidget* reportCard(const ImportReport& report, const QString& fileName);

    Inputs inputs_;
    QPushButton* importButton_;
    QVBoxLayout* page_;
    QWidget* reportCard_ = nullptr;
    bool busy_ = false;
};

} // namespace orvanta
